/*
 * Checks how the clinic's branding is read from the configuration file: which key wins, what a bad
 * value falls back to, and how colours, font sizes and logo paths are brought into their final
 * form. Most tests write a JSON configuration, call loadBranding(), flatten the result into
 * "member=value" lines and compare them with the default lines plus the changes the case names.
 * The application name is state shared by the whole process: under "Halcyrentix" the file has no
 * effect, so tests that want its values honoured switch to another name before loading. Colour and
 * logo resolution are also tested on their own, without a configuration.
 */
#include "TestSupport.h"

#include "storage/AppConfigStore.h"
#include "storage/Branding.h"
#include "storage/WorkstationSettings.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

using vornexa::test::writeBytes;

// The path is asked for at the time of the call, so a test that changes the application name does
// so first. The result must be checked by the caller, or a failed write would leave a test reading
// an older configuration.
bool writeConfig(const QJsonObject &object)
{
    return writeBytes(appConfigFilePath(), QJsonDocument(object).toJson());
}

// Flattened to text so that QCOMPARE can point at the first differing member with both values. The
// order is fixed, since defaults() spells out the same sequence, and the part up to "=" is the key
// withChanges() searches for. A member added to Branding has to be added here too, or no
// comparison made through this list would notice it.
QStringList describe(const Branding &b)
{
    return {QStringLiteral("clinic=") + b.clinicName,    QStringLiteral("product=") + b.productName,
            QStringLiteral("tagline=") + b.tagline,      QStringLiteral("footer=") + b.footerText,
            QStringLiteral("address=") + b.address,      QStringLiteral("phone=") + b.phone,
            QStringLiteral("email=") + b.email,          QStringLiteral("website=") + b.website,
            QStringLiteral("primary=") + b.primaryColor, QStringLiteral("accent=") + b.accentColor,
            QStringLiteral("logo=") + b.logoPath,        QStringLiteral("font=") + QString::number(b.fontSize)};
}

// Every member of b, with the given lines replacing the default ones.
QStringList withChanges(const QStringList &changes)
{
    // Starting from the defaults lets a row name just what it expects to change, while a member
    // that changes without being named still fails the comparison.
    QStringList lines = describe(defaultBranding());
    for (const QString &change : changes) {
        // The prefix ends at the first "=" and keeps it: "font=13" gives "font=", which finds
        // "font=10" and replaces the whole line. A further "=" inside a value does no harm,
        // because the complete change is copied, not its pieces.
        const QString member = change.section(QLatin1Char('='), 0, 0) + QLatin1Char('=');
        for (QString &line : lines) {
            // A prefix that matches no line leaves the list as it was, so the member names in the
            // rows must be spelled as in describe().
            if (line.startsWith(member))
                line = change;
        }
    }
    return lines;
}

// Each value differs from its default, so one that is wrongly ignored, or wrongly used under the
// workstation name, shows up. The font size 13 lies inside the accepted range of 9 to 14 and comes
// through unclamped. There is no logo_path, so the logo stays at its default.
const QJsonObject kFullBranding{
    {QStringLiteral("clinic_name"), QStringLiteral("Lotus Clinic")},
    {QStringLiteral("product_name"), QStringLiteral("Lotus Desk")},
    {QStringLiteral("tagline"), QStringLiteral("Calm")},
    {QStringLiteral("footer_text"), QStringLiteral("Footer")},
    {QStringLiteral("address"), QStringLiteral("1 Main St")},
    {QStringLiteral("phone"), QStringLiteral("555")},
    {QStringLiteral("email"), QStringLiteral("a@b.c")},
    {QStringLiteral("website"), QStringLiteral("lotus.example")},
    {QStringLiteral("primary_color"), QStringLiteral("#112233")},
    {QStringLiteral("accent_color"), QStringLiteral("#445566")},
    {QStringLiteral("font_size"), 13},
};

} // namespace

// Qt Test finds the private slots by name: initTestCase() and cleanupTestCase() frame the whole
// run, init() runs before each test and data row, and a slot ending in _data fills the table for
// the slot of the same name.
class TestBranding : public QObject
{
    Q_OBJECT

    QString m_logoName;
    // Absolute path of the logo placed in the images folder beside the executable; m_logoName is
    // the bare file name of the same file. Both are set once in initTestCase() and not changed
    // afterwards.
    QString m_logoInAssets;

private Q_SLOTS:
    // The logo has to lie beside the executable, because that is where the tests expect a bare
    // name to be looked up.
    void initTestCase()
    {
        // The process id keeps two runs from the same build folder apart: process 4711 uses
        // vornexa-branding-test-4711.png, and its cleanup does not delete the file of another run.
        m_logoName = QStringLiteral("vornexa-branding-test-%1.png").arg(QCoreApplication::applicationPid());
        m_logoInAssets = QCoreApplication::applicationDirPath() + QStringLiteral("/assets/images/") + m_logoName;
        // Three bytes of text are enough, as the tests expect a path to be accepted because the
        // file exists, not because it decodes as an image.
        QVERIFY(writeBytes(m_logoInAssets, "png"));
    }
    void cleanupTestCase()
    {
        // The file goes first: while it is there the images folder is not empty and rmpath() would
        // leave it standing.
        QFile::remove(m_logoInAssets);
        QDir(QCoreApplication::applicationDirPath()).rmpath(QStringLiteral("assets/images")); // only when empty
        QCoreApplication::setApplicationName(QStringLiteral("Halcyrentix"));
    }
    // Runs before each data row as well, so a name set by otherApplicationName() or logoPaths()
    // does not reach the test after it.
    void init() { QCoreApplication::setApplicationName(QStringLiteral("Halcyrentix")); }

    void defaults()
    {
        const Branding b = defaultBranding();
        // The texts are written out here because the other tests compare against defaultBranding()
        // itself and would silently follow a changed default. The parentheses around the list are
        // needed: the preprocessor would otherwise split the macro's arguments at the commas
        // inside the braces.
        QCOMPARE(
            describe(b),
            (QStringList{QStringLiteral("clinic=VORNEXA Wellness Center"),
                         QStringLiteral("product=Wellness Consultation Workspace"),
                         QStringLiteral("tagline=Clear observations. Better wellness conversations."),
                         QStringLiteral("footer=Educational wellness information only. Not diagnosis or treatment."),
                         QStringLiteral("address="), QStringLiteral("phone="), QStringLiteral("email="),
                         QStringLiteral("website="), QStringLiteral("primary=#3D8050"),
                         QStringLiteral("accent=#6FA86E"), QStringLiteral("logo="), QStringLiteral("font=10")}));
    }

    // init() has set the workstation's name, so a complete and valid configuration must be
    // ignored. It carries a font size at both levels, 13 inside branding and 12 outside, and
    // neither may show through.
    void workstationNameAlwaysShowsDefaults()
    {
        QJsonObject config{{QStringLiteral("branding"), kFullBranding}, {QStringLiteral("font_size"), 12}};
        QVERIFY(writeConfig(config));
        QCOMPARE(describe(loadBranding()), describe(defaultBranding()));
        // Set to something other than the default first. If it already held 10, the check below
        // would pass even when applyBrandingGlobals() wrote nothing.
        workstationSettings().fontPointSize = 12;
        applyBrandingGlobals();
        QCOMPARE(workstationSettings().fontPointSize, 10);
        QCOMPARE(clinicName(), QStringLiteral("VORNEXA Wellness Center"));
    }

    // Each row pairs a configuration with the lines expected to differ from the defaults. An empty
    // list of changes means that whatever the file says must leave the defaults in place.
    void otherApplicationName_data()
    {
        QTest::addColumn<QJsonObject>("config");
        QTest::addColumn<QStringList>("changes");
        // The empty object is the signal for otherApplicationName() to write no file at all.
        QTest::newRow("no file") << QJsonObject() << QStringList();
        QTest::newRow("everything set") << QJsonObject{{QStringLiteral("branding"), kFullBranding}}
                                        << QStringList{QStringLiteral("clinic=Lotus Clinic"),
                                                       QStringLiteral("product=Lotus Desk"),
                                                       QStringLiteral("tagline=Calm"),
                                                       QStringLiteral("footer=Footer"),
                                                       QStringLiteral("address=1 Main St"),
                                                       QStringLiteral("phone=555"),
                                                       QStringLiteral("email=a@b.c"),
                                                       QStringLiteral("website=lotus.example"),
                                                       QStringLiteral("primary=#112233"),
                                                       QStringLiteral("accent=#445566"),
                                                       QStringLiteral("font=13")};
        // Three digits are doubled one by one, so #abc becomes #AABBCC, and a colour keyword
        // becomes its hex value. Both end up as "#" and six upper-case digits.
        QTest::newRow("short hex colour and keyword")
            << QJsonObject{{QStringLiteral("branding"),
                            QJsonObject{{QStringLiteral("primary_color"), QStringLiteral("#abc")},
                                        {QStringLiteral("accent_color"), QStringLiteral("darkgreen")}}}}
            << QStringList{QStringLiteral("primary=#AABBCC"), QStringLiteral("accent=#006400")};
        // A text that names no colour and a number in place of a text are treated alike: both
        // members keep their defaults.
        QTest::newRow("colours that are not colours")
            << QJsonObject{{QStringLiteral("branding"),
                            QJsonObject{{QStringLiteral("primary_color"), QStringLiteral("teal-ish")},
                                        {QStringLiteral("accent_color"), 255}}}}
            << QStringList{};
        // Qt reads eight digits as alpha, red, green, blue. In #80a1b2c3 the leading 80 is
        // therefore the alpha part, and #A1B2C3 is left.
        QTest::newRow("alpha is dropped, case raised")
            << QJsonObject{{QStringLiteral("branding"),
                            QJsonObject{{QStringLiteral("primary_color"), QStringLiteral("#80a1b2c3")},
                                        {QStringLiteral("accent_color"), QStringLiteral("#a1b2c3")}}}}
            << QStringList{QStringLiteral("primary=#A1B2C3"), QStringLiteral("accent=#A1B2C3")};
        // A whole number outside the range is moved to the nearest bound rather than rejected: 20
        // becomes 14 here, and 3 becomes 9 in the next row.
        QTest::newRow("font size above range")
            << QJsonObject{{QStringLiteral("branding"), QJsonObject{{QStringLiteral("font_size"), 20}}}}
            << QStringList{QStringLiteral("font=14")};
        QTest::newRow("font size below range")
            << QJsonObject{{QStringLiteral("branding"), QJsonObject{{QStringLiteral("font_size"), 3}}}}
            << QStringList{QStringLiteral("font=9")};
        QTest::newRow("font size only at top level")
            << QJsonObject{{QStringLiteral("font_size"), 12}} << QStringList{QStringLiteral("font=12")};
        // The text "13" is not converted to a number. The search goes on to the top level and
        // finds 11, rather than stopping at the default of 10.
        QTest::newRow("branding font size of wrong type falls back to top level") << QJsonObject{
            {QStringLiteral("branding"), QJsonObject{{QStringLiteral("font_size"), QStringLiteral("13")}}},
            {QStringLiteral("font_size"), 11}} << QStringList{QStringLiteral("font=11")};
        // 12.5 is neither rounded nor cut to 12. With no size at the top level either, the default
        // of 10 remains.
        QTest::newRow("fractional font size is ignored")
            << QJsonObject{{QStringLiteral("branding"), QJsonObject{{QStringLiteral("font_size"), 12.5}}}}
            << QStringList{QStringLiteral("font=10")};
        // Blank texts are not all treated alike: the clinic and product names fall back to their
        // defaults, while a blank tagline is accepted and becomes empty, so a clinic can do
        // without one.
        QTest::newRow("blank clinic name and tagline")
            << QJsonObject{{QStringLiteral("branding"),
                            QJsonObject{{QStringLiteral("clinic_name"), QStringLiteral("   ")},
                                        {QStringLiteral("tagline"), QStringLiteral("  ")},
                                        {QStringLiteral("product_name"), QStringLiteral(" ")}}}}
            << QStringList{QStringLiteral("tagline=")};
        // Three cases in one: the clinic name inside branding is a number, so the top-level one is
        // used; the footer is missing there and is also taken from the top level; the address is
        // found inside. Blanks around the text are removed from either source.
        QTest::newRow("top-level fallbacks, trimmed")
            << QJsonObject{{QStringLiteral("clinic_name"), QStringLiteral("  Top Clinic ")},
                           {QStringLiteral("footer_text"), QStringLiteral(" Top footer")},
                           {QStringLiteral("branding"),
                            QJsonObject{{QStringLiteral("clinic_name"), 5},
                                        {QStringLiteral("address"), QStringLiteral("  2 Side St  ")}}}}
            << QStringList{QStringLiteral("clinic=Top Clinic"), QStringLiteral("footer=Top footer"),
                           QStringLiteral("address=2 Side St")};
        QTest::newRow("branding object wins over top level")
            << QJsonObject{{QStringLiteral("clinic_name"), QStringLiteral("Top")},
                           {QStringLiteral("branding"),
                            QJsonObject{{QStringLiteral("clinic_name"), QStringLiteral("Inner")}}}}
            << QStringList{QStringLiteral("clinic=Inner")};
        // Stored texts that match earlier defaults count as not customised and give way to the
        // present ones. The blanks around the clinic name show that trimming comes before the
        // comparison.
        QTest::newRow("texts of the earlier generation")
            << QJsonObject{{QStringLiteral("branding"),
                            QJsonObject{
                                {QStringLiteral("clinic_name"), QStringLiteral(" Halcyrentix Clinic ")},
                                {QStringLiteral("product_name"), QStringLiteral("Clinical Workspace")},
                                {QStringLiteral("tagline"),
                                 QStringLiteral("Clear insights. Better patient conversations.")},
                                {QStringLiteral("footer_text"),
                                 QStringLiteral("AI-assisted wellness information. Clinical review is recommended.")}}}}
            << QStringList{};
        QTest::newRow("earlier clinic name, other spelling")
            << QJsonObject{{QStringLiteral("clinic_name"), QStringLiteral("Halcyrentix Wellness Center")}}
            << QStringList{};
        // Differs from a recognised earlier name in case alone, and so is kept as the clinic's own
        // text.
        QTest::newRow("earlier texts compare exactly")
            << QJsonObject{{QStringLiteral("branding"),
                            QJsonObject{{QStringLiteral("clinic_name"), QStringLiteral("halcyrentix clinic")}}}}
            << QStringList{QStringLiteral("clinic=halcyrentix clinic")};
        // A branding value of the wrong type counts as absent, so the top-level name still
        // applies.
        QTest::newRow("branding that is no object")
            << QJsonObject{{QStringLiteral("branding"), QStringLiteral("Lotus")},
                           {QStringLiteral("clinic_name"), QStringLiteral("Top")}}
            << QStringList{QStringLiteral("clinic=Top")};
    }
    void otherApplicationName()
    {
        QFETCH(QJsonObject, config);
        QFETCH(QStringList, changes);
        QCoreApplication::setApplicationName(QStringLiteral("VornexaBrandingTest"));
        // The file outlives a row, so without this the "no file" row could read what an earlier
        // test wrote.
        QFile::remove(appConfigFilePath());
        if (!config.isEmpty())
            QVERIFY(writeConfig(config));
        QCOMPARE(describe(loadBranding()), withChanges(changes));
    }

    // The steps build on each other: the files on disk and the configuration change in between, so
    // their order matters.
    void logoPaths()
    {
        QCoreApplication::setApplicationName(QStringLiteral("VornexaBrandingTest"));
        QTemporaryDir cwd;
        // The current folder belongs to the whole process, so it is remembered here and put back
        // at the end. The fresh temporary folder ensures that the bare logo name is not found
        // there by accident.
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(cwd.path()));

        // Not found relative to the current folder: the top-level name is
        // looked up in the application's images folder.
        QVERIFY(writeConfig({{QStringLiteral("branding"), QJsonObject{{QStringLiteral("logo_path"), m_logoName}}},
                             {QStringLiteral("logo_path"), m_logoName}}));
        QCOMPARE(loadBranding().logoPath, m_logoInAssets);

        // Found relative to the current folder: kept as written.
        QVERIFY(writeBytes(cwd.path() + QLatin1Char('/') + m_logoName, "png"));
        // The configuration is the same as for the check before; the new file in the current
        // folder is the one thing that changed the answer.
        QCOMPARE(loadBranding().logoPath, m_logoName);

        // An absolute path that exists is kept; nothing found gives empty.
        const QString absolute = cwd.path() + QStringLiteral("/abs.png");
        QVERIFY(writeBytes(absolute, "png"));
        QVERIFY(writeConfig({{QStringLiteral("branding"), QJsonObject{{QStringLiteral("logo_path"), absolute}}}}));
        QCOMPARE(loadBranding().logoPath, absolute);
        QVERIFY(writeConfig(
            {{QStringLiteral("branding"), QJsonObject{{QStringLiteral("logo_path"), QStringLiteral("none.png")}}},
             {QStringLiteral("logo_path"), QStringLiteral("none.png")}}));
        // QCOMPARE treats a null and an empty QString as equal, so either would do as "no logo".
        QCOMPARE(loadBranding().logoPath, QString());
        // The folder is left before cwd goes out of scope and deletes it; Windows refuses to
        // delete the current folder of a running process.
        QDir::setCurrent(previous);
    }

    // NAME and %1 are placeholders that resolveLogo() fills in with the bare name and the full
    // path of the test's logo.
    void resolveLogo_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected"); // %1: the file in the images folder
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("name in images folder") << QStringLiteral("NAME") << QStringLiteral("%1");
        QTest::newRow("absolute existing") << QStringLiteral("%1") << QStringLiteral("%1");
        QTest::newRow("absolute missing") << QStringLiteral("/nonexistent/logo.png") << QString();
        QTest::newRow("relative missing") << QStringLiteral("missing.png") << QString();
        // The path exists but is a folder, so existence alone must not be enough.
        QTest::newRow("folder is no file") << QStringLiteral("..") << QString();
    }
    void resolveLogo()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        // replace() works in place, and rows without a placeholder pass through unchanged. For
        // process 4711, NAME becomes vornexa-branding-test-4711.png and the expected %1 the full
        // path ending in that name.
        path.replace(QStringLiteral("NAME"), m_logoName).replace(QStringLiteral("%1"), m_logoInAssets);
        expected.replace(QStringLiteral("%1"), m_logoInAssets);
        QCOMPARE(resolveLogoPath(path), expected);
    }

    // The fallback #FALLBK is not a colour itself, so seeing it in a result proves that it was
    // handed back as given, without being parsed or changed.
    void colourNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QString() << QStringLiteral("#FALLBK");
        QTest::newRow("three digits") << QStringLiteral("#abc") << QStringLiteral("#AABBCC");
        QTest::newRow("keyword") << QStringLiteral("darkgreen") << QStringLiteral("#006400");
        // Twelve digits give four to a channel: ffff, 0000 and 0000 are reduced to FF, 00 and 00.
        QTest::newRow("twelve digits") << QStringLiteral("#ffff00000000") << QStringLiteral("#FF0000");
        QTest::newRow("nonsense") << QStringLiteral("#12") << QStringLiteral("#FALLBK");
        // Blanks are not removed at this level, so a single leading one turns a valid colour into
        // the fallback.
        QTest::newRow("not trimmed") << QStringLiteral(" #abc") << QStringLiteral("#FALLBK");
    }
    void colourNames()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(normalizedColorName(text, QStringLiteral("#FALLBK")), expected);
    }
};

// The moc include after this line is needed because the Q_OBJECT class is declared in a .cpp file;
// without it the class's meta-object code would be missing at link time.
VORNEXA_TEST_MAIN_CORE(TestBranding)
#include "tst_branding.moc"
