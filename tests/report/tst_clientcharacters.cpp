// The client's words whole to the last character: every cut and wrap of
// client text (the engine's excerpt, the four-page report's clamp, the 58 mm
// wrap) ends between characters as a reader sees them, and every 58 mm
// summary, its receipt and the tools print the client's strings whole, in
// every report language; only the writer's marked lines are headings, and
// the marks never leave the program.

#include "ClientWordsIntakes.h"
#include "ReportFixtures.h"
#include "TestSupport.h"

#include "consultation/core/ConsultationReportHtml.h"
#include "consultation/core/ConsultationSummaryText.h"
#include "consultation/core/ReportTranslation.h"
#include "engine/IntakeWellnessEngine.h"
#include "knowledge/SummaryHeading.h"
#include "knowledge/TermMatching.h"
#include "platform/TextCharacters.h"
#include "report/BodyReportSummary.h"
#include "report/ReceiptHtml.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// No half of a surrogate pair on its own: the text is valid UTF-8 when
// written.
bool wholeSurrogates(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (text.at(i).isSurrogate())
            return false;
    }
    return QString::fromUtf8(text.toUtf8()) == text;
}

// The text's first characters, cut where one character ends (boundaries:
// the text's characterBoundaries).
bool startsWithWholeCharacters(const QString &text, const QVector<int> &boundaries, const QString &start)
{
    return text.startsWith(start) && std::binary_search(boundaries.begin(), boundaries.end(), start.size());
}

// A control character other than a line break.
bool holdsControlCharacter(const QString &text)
{
    for (const QChar c : text) {
        if (c != QLatin1Char('\n') && c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

// The client strings cut at every length: a run of each string long enough
// for every budget, shifted by a few letters so a cut meets each position
// inside a character.
QStringList cutInputs(const QString &unit)
{
    QStringList inputs;
    for (int shift = 0; shift < 12; ++shift) {
        for (int repeat = 1; repeat <= 300; repeat += repeat < 20 ? 1 : 23)
            inputs << QString(shift, QLatin1Char('x')) + unit.repeated(repeat);
    }
    return inputs;
}

const QString kRosario = QStringLiteral("Rosario Dimaculangan-Pangilinanvillanueva-Buenaventura");

// Markup as the text a reader sees: tags become blanks, entities their
// characters.
QString plainText(const QString &html)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString text = QString(html).replace(tag, QStringLiteral(" "));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&#39;"), QLatin1String("'"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text.simplified();
}

// The receipt's text as a reader sees it, its style sheet left out.
QString receiptText(const QString &html)
{
    return plainText(html.mid(html.indexOf(QLatin1String("<body>"))));
}

// The texts of every heading paragraph of a receipt.
QStringList receiptHeadings(const QString &html)
{
    static const QString heading = QStringLiteral("<p style='font-size:9.5pt;font-weight:600;margin:5px 0 5px;'>");
    QStringList headings;
    for (int at = html.indexOf(heading); at >= 0; at = html.indexOf(heading, at + 1)) {
        const int start = at + heading.size();
        headings << html.mid(start, html.indexOf(QStringLiteral("</p>"), start) - start);
    }
    return headings;
}

// Every string a JSON value holds, with the key that holds it.
void collectStrings(const QJsonValue &value, const QString &key, QVector<QPair<QString, QString>> &strings)
{
    if (value.isString()) {
        strings.append({key, value.toString()});
    } else if (value.isArray()) {
        for (const QJsonValue &element : value.toArray())
            collectStrings(element, key, strings);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            collectStrings(it.value(), it.key(), strings);
    }
}

} // namespace

class ClientCharactersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyCutOfClientTextEndsBetweenCharacters_data();
    void everyCutOfClientTextEndsBetweenCharacters();
    void theEnginesExcerptsEndBetweenCharacters();
    void summariesAndReceiptsPrintTheClientsStringsWhole_data();
    void summariesAndReceiptsPrintTheClientsStringsWhole();
    void aLongNameAndAnAddressPrintWholeOnEveryReceipt_data();
    void aLongNameAndAnAddressPrintWholeOnEveryReceipt();
    void theToolsWriteNoMarkAndNoControlCharacter();
};

void ClientCharactersTest::everyCutOfClientTextEndsBetweenCharacters_data()
{
    QTest::addColumn<QString>("unit");
    QTest::newRow("emoji run") << QString::fromUtf8("\U0001F4A7");
    QTest::newRow("ZWJ family") << QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466");
    QTest::newRow("flag") << QString::fromUtf8("\U0001F1F5\U0001F1ED");
    QTest::newRow("flag after an emoji") << QString::fromUtf8("\U0001F4A7\U0001F1F5\U0001F1ED");
    QTest::newRow("skin tone") << QString::fromUtf8("\U0001F44D\U0001F3FD");
    QTest::newRow("decomposed accent") << QString::fromUtf8("e\u0302\u0303");
    QTest::newRow("name and emoji") << QString::fromUtf8("Nguye\u0302\u0303n Thi\u0323 Hoa \U0001F60A ");
    QTest::newRow("54-letter hyphenated name") << kRosario + QLatin1Char(' ');
    QTest::newRow("e-mail address") << QStringLiteral("rosario.dimaculangan@bayanihan-wellness.example.ph ");
}

void ClientCharactersTest::everyCutOfClientTextEndsBetweenCharacters()
{
    QFETCH(QString, unit);
    for (const QString &input : cutInputs(unit)) {
        const QString simplified = input.simplified();
        const QVector<int> boundaries = characterBoundaries(simplified);
        const int length = boundaries.size() - 1;

        // The engine's excerpt: 180 characters, or 177 and "...".
        const QString excerpt = truncateExcerpt(input);
        QVERIFY(wholeSurrogates(excerpt));
        if (length <= 180) {
            QCOMPARE(excerpt, simplified);
        } else {
            QVERIFY(excerpt.endsWith(QLatin1String("...")));
            QVERIFY2(startsWithWholeCharacters(simplified, boundaries, excerpt.chopped(3)), qPrintable(excerpt));
            QCOMPARE(characterCount(excerpt.chopped(3)), 177);
        }

        // The four-page report's clamp at its budgets.
        for (int budget : {16, 55, 90, 180, 240}) {
            const QString clamped = clampReportText(input, budget);
            QVERIFY(wholeSurrogates(clamped));
            QVERIFY2(characterCount(clamped) <= budget, qPrintable(clamped));
            if (length <= budget) {
                QCOMPARE(clamped, simplified);
            } else {
                QVERIFY(clamped.endsWith(QLatin1String(" [...]")));
                QVERIFY2(startsWithWholeCharacters(simplified, boundaries, clamped.chopped(6)), qPrintable(clamped));
            }
        }

        // The 58 mm wrap: lines of at most 32 characters, each piece of a cut
        // word whole characters, and the words joined again as typed.
        const QStringList lines = wrapTextToWidth(input, 32).split(QLatin1Char('\n'));
        QString joined;
        bool inWord = false;
        for (const QString &line : lines) {
            QVERIFY(wholeSurrogates(line));
            const QString printed = withoutSummaryMarks(line);
            QVERIFY2(characterCount(printed) <= 32, qPrintable(line));
            if (!joined.isEmpty() && !inWord)
                joined += QLatin1Char(' ');
            QVERIFY2(std::binary_search(boundaries.begin(), boundaries.end(), joined.size()), qPrintable(line));
            joined += printed;
            inWord = endsInsideCutWord(line);
        }
        QVERIFY(!inWord);
        QCOMPARE(joined, simplified);
    }
}

void ClientCharactersTest::theEnginesExcerptsEndBetweenCharacters()
{
    // A goal longer than an excerpt that ends in emoji, at each shift.
    for (int shift = 0; shift < 12; ++shift) {
        const QString goal = QStringLiteral("I want to drink more water and sleep better ") + QString(shift, 'z')
                             + QStringLiteral(" ") + QString::fromUtf8("\U0001F4A7").repeated(160);
        QJsonObject client = vornexa::test::clientWordsBase(QStringLiteral("Ana"));
        client.insert(QStringLiteral("wellness_goals"), goal);
        client.insert(QStringLiteral("concerns"), QStringLiteral("Always thirsty, I drink water ") + goal);
        const IntakeEngineResult engine = buildIntakeWellnessReport(client);
        QVERIFY2(engine.ok, qPrintable(engine.message));
        QVector<QPair<QString, QString>> strings;
        collectStrings(engine.document, QString(), strings);
        int excerpts = 0;
        for (const auto &entry : strings) {
            QVERIFY2(wholeSurrogates(entry.second), qPrintable(entry.first));
            if (entry.first == QLatin1String("recorded_excerpt") && entry.second.endsWith(QLatin1String("..."))) {
                ++excerpts;
                QCOMPARE(characterCount(entry.second), 180);
            }
        }
        QVERIFY2(excerpts > 0, "no shortened excerpt");
    }
}

void ClientCharactersTest::summariesAndReceiptsPrintTheClientsStringsWhole_data()
{
    vornexa::test::addCharacterLanguageRows();
}

void ClientCharactersTest::summariesAndReceiptsPrintTheClientsStringsWhole()
{
    QFETCH(QString, language);
    QFETCH(bool, extended);
    QFETCH(QJsonObject, client);
    const IntakeEngineResult engine = buildIntakeWellnessReport(client);
    QVERIFY2(engine.ok, qPrintable(engine.message));
    const QJsonObject record{{QStringLiteral("client"), client},
                             {QStringLiteral("session_id"), QStringLiteral("s-56")},
                             {QStringLiteral("created_at"), QStringLiteral("2026-03-14T09:05:00Z")}};
    const QString summary = composeConsultationSummaryText(record, engine.document, extended, language);

    // Every line whole characters, at most 32 of them but for a translated
    // heading.
    QStringList marked;
    for (const QString &line : summary.split(QLatin1Char('\n'))) {
        QVERIFY(wholeSurrogates(line));
        if (isSummaryHeading(line))
            marked << summaryHeadingText(line);
        else
            QVERIFY2(characterCount(withoutSummaryMarks(line)) <= 32, qPrintable(line));
    }

    // The receipt: the name, the concern and the goal as typed; no mark, no
    // control character, no replacement character; the writer's marked lines
    // and only they are headings.
    const QString html = buildReceiptHtml(summary);
    QVERIFY(wholeSurrogates(html));
    QVERIFY(!holdsControlCharacter(html));
    QVERIFY(!html.contains(QChar(QChar::ReplacementCharacter)));
    const QString text = receiptText(html);
    const QString name = client.value(QStringLiteral("name")).toString();
    QVERIFY2(text.contains(extended ? name.toUpper() : name), qPrintable(name + QLatin1Char('\n') + text));
    for (const char *key : {"concerns", "wellness_goals"}) {
        const QString typed = client.value(QLatin1String(key)).toString().simplified();
        QVERIFY2(text.contains(typed), qPrintable(typed + QLatin1Char('\n') + text));
    }
    const QStringList headings = receiptHeadings(html);
    QCOMPARE(headings.size(), marked.size());
    for (int i = 0; i < headings.size(); ++i) {
        const QString heading = plainText(headings.at(i));
        QVERIFY2(heading.endsWith(marked.at(i), Qt::CaseInsensitive), qPrintable(heading + " / " + marked.at(i)));
    }
}

void ClientCharactersTest::aLongNameAndAnAddressPrintWholeOnEveryReceipt_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("form"); // 0 concise, 1 extended, 2 the body report's summary
    for (const char *language : {"en", "tl", "cb"}) {
        for (int form : {0, 1, 2}) {
            if (form == 2 && QLatin1String(language) != QLatin1String("en"))
                continue;
            QTest::addRow("%s %s", language,
                          form == 0   ? "concise"
                          : form == 1 ? "extended"
                                      : "body report")
                << QString::fromLatin1(language) << form;
        }
    }
}

void ClientCharactersTest::aLongNameAndAnAddressPrintWholeOnEveryReceipt()
{
    QFETCH(QString, language);
    QFETCH(int, form);
    const QString address = QStringLiteral("rosario.dimaculangan.pangilinan@bayanihan-wellness.example.ph");
    QJsonObject client = reportfixtures::adultClient();
    client.insert(QStringLiteral("name"), kRosario);
    client.insert(QStringLiteral("concerns"), QStringLiteral("Please send the plan to ") + address);
    const QJsonObject record = reportfixtures::completedScan(QJsonArray(), true, client);
    const IntakeEngineResult engine = buildIntakeWellnessReport(client);
    QVERIFY2(engine.ok, qPrintable(engine.message));
    const QString summary = form == 2 ? buildConsultationSummaryText(record)
                                      : composeConsultationSummaryText(record, engine.document, form == 1, language);
    const QString text = receiptText(buildReceiptHtml(summary));
    QVERIFY2(text.contains(form == 1 ? kRosario.toUpper() : kRosario), qPrintable(text));
    if (form != 2)
        QVERIFY2(text.contains(address), qPrintable(text));
    // No piece of either is set apart by a blank.
    for (const QString &piece : {QStringLiteral("Pangilinanvillanuev a"), QStringLiteral("PANGILINANVILLANUEV A")})
        QVERIFY(!text.contains(piece));
}

void ClientCharactersTest::theToolsWriteNoMarkAndNoControlCharacter()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QJsonObject client = vornexa::test::clientCharacterIntakes().first().client;
    QJsonObject record = reportfixtures::completedScan(QJsonArray(), true, client);
    const IntakeEngineResult engine = buildIntakeWellnessReport(client);
    QVERIFY2(engine.ok, qPrintable(engine.message));
    record.insert(QStringLiteral("wellness_consultation"), engine.document);
    QFile file(dir.filePath(QStringLiteral("record.json")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(record).toJson());
    file.close();

    QVector<QPair<QString, QStringList>> runs{
        {QStringLiteral(VORNEXA_BIN_DIR "/vornexa-body-report"), {QStringLiteral("summary"), file.fileName()}}};
    for (const char *language : {"en", "tl", "cb"}) {
        runs.append({QStringLiteral(VORNEXA_BIN_DIR "/vornexa-consultation-docs"),
                     {QStringLiteral("summary"), file.fileName(), QString::fromLatin1(language)}});
        runs.append({QStringLiteral(VORNEXA_BIN_DIR "/vornexa-consultation-docs"),
                     {QStringLiteral("summary"), file.fileName(), QString::fromLatin1(language),
                      QStringLiteral("--extended")}});
    }
    for (const auto &run : runs) {
        const vornexa::test::ProcessResult result = vornexa::test::runProcess(run.first, run.second);
        QVERIFY(result.finished);
        QCOMPARE(result.exitCode, 0);
        const QString printed = QString::fromUtf8(result.standardOutput);
        QVERIFY2(printed.toUtf8() == result.standardOutput, qPrintable(run.second.join(' ')));
        QVERIFY2(printed.contains(QStringLiteral("WELLNESS CONSULTATION SUMMARY")), qPrintable(printed));
        QVERIFY2(!holdsControlCharacter(printed), qPrintable(run.second.join(' ')));
    }
}

VORNEXA_TEST_MAIN_CORE(ClientCharactersTest)
#include "tst_clientcharacters.moc"
