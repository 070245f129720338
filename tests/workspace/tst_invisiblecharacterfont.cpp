/*
 * Checks that characters with no visible form, such as direction marks and zero-width spaces,
 * neither change a label's size nor disturb the text around them. The font made for them is
 * examined glyph by glyph, then real context cards are built from client records and their labels
 * measured or read. Cards with and without the marks are compared for size, and names that run
 * right to left are checked beside the program's own words. A last test lays out joined emoji and
 * looks for a single glyph, drawn in colour. The theme and the font are installed once, before any
 * of this.
 */
#include "workspace/ClinicTheme.h"

#include "TestSupport.h"
#include "WordOrder.h"

#include "charts/ReportPresentation.h"
#include "platform/InvisibleCharacterFont.h"
#include "platform/ShownClientText.h"
#include "results/ClientContextCards.h"
#include "results/ResultWorkspaceDialog.h"
#include "results/WorkspaceBuild.h"
#include "results/WorkspaceValues.h"
#include "workspace/WorkspaceConstants.h"

#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QJsonObject>
#include <QLabel>
#include <QPainterPath>
#include <QGlyphRun>
#include <QImage>
#include <QRawFont>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// The client context card of the result workspace, as the workspace styles
// it, built for one client.
struct ContextCard
{
    // Owns the whole card; the two label pointers below point into it and are valid only as long
    // as it lives.
    std::unique_ptr<QDialog> dialog = std::make_unique<QDialog>();
    QLabel *primary = nullptr; // name, age, sex, measures
    QLabel *body = nullptr;    // concern, wellness goal, background

    // Builds the card without showing it. The style sheet goes on first and the widgets are
    // polished by hand, because Qt otherwise applies styles only on show and the labels would be
    // measured in the wrong font.
    explicit ContextCard(const QJsonObject &client)
    {
        dialog->setStyleSheet(ResultWorkspaceDialog::windowStyleSheet());
        QJsonObject record;
        record.insert(QStringLiteral("client"), client);
        record.insert(QStringLiteral("wellness_consultation"), QJsonObject());
        const WorkspaceValues values = WorkspaceValues::derive(record, QStringLiteral("en"));
        auto *page = new QVBoxLayout(dialog.get());
        auto *presentation = new ReportPresentation(dialog.get());
        const WorkspaceBuild build{values, page, presentation, dialog.get(), nullptr, nullptr};
        page->addWidget(ClientContextCards::build(build));
        dialog->ensurePolished();
        for (QLabel *label : dialog->findChildren<QLabel *>()) {
            label->ensurePolished();
            // Labels are recognised by a property being set, whatever its value, and the first
            // match is kept. If none matches, the pointer stays null, which the tests check before
            // using it.
            if (!primary && label->property("resultPrimaryText").isValid())
                primary = label;
            if (!body && label->property("resultBodyText").isValid())
                body = label;
        }
    }
};

// Only the name and the concern vary, so two cards can differ in nothing else. The fixed values
// return as "Age 44", "Female" and "160 cm / 55 kg" in the reading order test.
QJsonObject client(const QString &name, const QString &concern)
{
    return QJsonObject{{"name", name},
                       {"age", "44"},
                       {"gender", "Female"},
                       {"height", "160"},
                       {"weight", "55"},
                       {"concerns", concern},
                       {"wellness_goals", "Sleep better"}};
}

} // namespace

class InvisibleCharacterFontTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        installClinicTheme(qApp);
        QVERIFY(installInvisibleCharacterFont());
    }

    // The font is loaded from its raw data, not through the font database, so no fallback font can
    // supply a glyph that is missing.
    void theFontHasEveryCharacterItNamesAndNoInk()
    {
        QRawFont font(invisibleCharacterFontData(QStringLiteral("Probe")), 40);
        QVERIFY(font.isValid());
        for (const char32_t c : invisibleCharacterFontCharacters()) {
            QVERIFY2(font.supportsCharacter(uint(c)), qPrintable(QString::number(c, 16)));
            // One 16-bit unit holds the character, so this check works only for characters up to
            // U+FFFF.
            const QChar character{char16_t(c)};
            quint32 glyph = 0;
            int count = 1;
            QVERIFY(font.glyphIndexesForChars(&character, 1, &glyph, &count));
            QCOMPARE(count, 1);
            // Glyph 0 is the font's "missing" glyph, so a character mapped to it is not really
            // covered.
            QVERIFY(glyph != 0);
            QVERIFY(font.pathForGlyph(glyph).isEmpty());
            // An empty outline alone could still leave a gap like a space; zero advance means the
            // character takes no width.
            QCOMPARE(font.advancesForGlyphIndexes(QVector<quint32>{glyph}).first().x(), 0.0);
        }
        // Ordinary letters must stay out, or this font could be picked for normal text and make it
        // vanish.
        QVERIFY(!font.supportsCharacter(uint('a')));
    }

    void anInvisibleCharacterNeverChangesALabelsSize_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("plain");
        const QString concern = QStringLiteral("Ubo ug sip-on");
        // A mark after the words, where it turns none of them around, so
        // the letters and their order are the same as without it.
        const struct
        {
            const char *name;
            char16_t mark;
        } marks[] = {
            {"LRM", 0x200E},
            {"RLM", 0x200F},
            {"ALM", 0x061C},
            {"LRE", 0x202A},
            {"RLE", 0x202B},
            {"PDF", 0x202C},
            {"LRO", 0x202D},
            {"RLO", 0x202E},
            {"LRI", 0x2066},
            {"RLI", 0x2067},
            {"FSI", 0x2068},
            {"PDI", 0x2069},
            {"zero-width space", 0x200B},
        };
        for (const auto &row : marks)
            QTest::newRow(row.name) << concern + QChar(row.mark) << concern;
        // Here the marks sit inside the text, but both pairs are left-to-right around a
        // left-to-right word, so the order still does not change.
        QTest::newRow("LRI and PDI around a word") << QString::fromUtf8("Ubo \u2066ug\u2069 sip-on") << concern;
        QTest::newRow("LRE and PDF around a word") << QString::fromUtf8("Ubo \u202Aug\u202C sip-on") << concern;
        // The closing marks PDF and PDI are left out, so the embeddings, overrides and isolates
        // stay open to the end of the typed text.
        QTest::newRow("every mark at once")
            << concern + QString::fromUtf8("\u200E\u200F\u061C\u202A\u202B\u202D\u202E\u2066\u2067\u2068") << concern;
    }

    void anInvisibleCharacterNeverChangesALabelsSize()
    {
        QFETCH(QString, typed);
        QFETCH(QString, plain);
        // The typed value is set apart by the isolates the program adds;
        // neither they nor the client's marks change the label.
        QString marks;
        // Collects the marks of the typed concern so the same ones can be put on the name. That
        // way each row tests both labels of the card, not just the body.
        for (const QChar c : typed) {
            if (c.category() == QChar::Other_Format)
                marks += c;
        }
        const ContextCard marked(client(QStringLiteral("Maria Santos") + marks, typed));
        const ContextCard unmarked(client(QStringLiteral("Maria Santos"), plain));
        QVERIFY(marked.primary && marked.body && unmarked.primary && unmarked.body);
        // Without this, the size checks would pass for nothing if the marks were dropped before
        // reaching the label.
        QVERIFY2(marked.body->text() != unmarked.body->text(), "the marks reach the label");
        QCOMPARE(marked.body->sizeHint(), unmarked.body->sizeHint());
        // The size hint alone could hide a changed line break; a fixed width of 220 also compares
        // the height once the text wraps.
        QCOMPARE(marked.body->heightForWidth(220), unmarked.body->heightForWidth(220));
        QCOMPARE(marked.primary->sizeHint(), unmarked.primary->sizeHint());
        QCOMPARE(marked.primary->heightForWidth(220), unmarked.primary->heightForWidth(220));
    }

    // Each name either runs right to left or carries a mark that could pull the text after it
    // along. The override and the embedding are never closed within the name.
    void theProgramsWordsReadInTheirOrderBesideAValueThatTurns_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("an override at the start") << QString::fromUtf8("\u202EMaria Lourdes Santos");
        QTest::newRow("a right-to-left mark at the end") << QString::fromUtf8("Maria Santos\u200F");
        QTest::newRow("an embedding left open") << QString::fromUtf8("\u202BMaria Santos");
        QTest::newRow("Arabic") << QString::fromUtf8("مريم سانتوس");
        QTest::newRow("Hebrew") << QString::fromUtf8("מרים סנטוס");
    }

    void theProgramsWordsReadInTheirOrderBesideAValueThatTurns()
    {
        QFETCH(QString, name);
        const ContextCard card(client(name, QStringLiteral("Cough")));
        QVERIFY(card.primary);
        // The name first, in whatever direction it reads; the program's
        // words after it in their order, each from left to right.
        QString why;
        // The name is looked for in the form shownClientLine gives it, not as typed. Its flag is
        // false because it may read either way, while the program's words must each read left to
        // right.
        QVERIFY2(vornexa::test::labelPiecesInOrder(card.primary,
                                                   {{shownClientLine(name), false},
                                                    {QStringLiteral("Age 44"), true},
                                                    {QStringLiteral("Female"), true},
                                                    {QStringLiteral("160 cm / 55 kg"), true}},
                                                   &why),
                 qPrintable(why + QStringLiteral(" in ") + card.primary->text()));
    }

    // A joined emoji reads as one on screen: a family, a flag and a skin
    // tone are one picture of the colour font, with the name around it in
    // the interface font.
    void aJoinedEmojiIsOneGlyphOnScreen_data()
    {
        QTest::addColumn<QString>("emoji");
        // Five code points, three people and two U+200D joiners, have to become one glyph. The
        // flag is two regional indicators, the skin tone a hand followed by a modifier.
        QTest::newRow("family") << QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467");
        QTest::newRow("flag") << QString::fromUtf8("\U0001F1F5\U0001F1ED");
        QTest::newRow("skin tone") << QString::fromUtf8("\U0001F44D\U0001F3FD");
    }

    void aJoinedEmojiIsOneGlyphOnScreen()
    {
        QFETCH(QString, emoji);
        const QString emojiFamily = QString::fromUtf8(WorkspaceConstants::kScreenEmojiFontFamily);
        // Without this font another one would be used for the emoji, and the checks below would
        // fail for a reason that has nothing to do with joining.
        QVERIFY2(QFontDatabase().families().contains(emojiFamily),
                 "the colour emoji font is missing: install the packages of scripts/packages.txt");
        QLabel label(QStringLiteral("Ana ") + emoji + QStringLiteral(" Cruz"));
        QTextLayout layout(label.text(), label.font());
        // Glyph runs exist only for lines that have been laid out, so one line is created before
        // they are read.
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        QStringList drawn;
        for (const QGlyphRun &run : layout.glyphRuns()) {
            drawn << run.rawFont().familyName() + QLatin1Char(':') + QString::number(run.glyphIndexes().size());
            // A sequence that fell apart would give a run of several glyphs. This check is skipped
            // when no run uses the emoji font, so the one after the loop demands that such a run
            // exists.
            if (run.rawFont().familyName() == emojiFamily)
                QCOMPARE(run.glyphIndexes().size(), 1);
        }
        QVERIFY2(drawn.contains(emojiFamily + QStringLiteral(":1")), qPrintable(drawn.join(QLatin1Char(' '))));
        // Drawn, in colour.
        label.adjustSize();
        const QImage shown = label.grab().toImage();
        bool coloured = false;
        for (int y = 0; y < shown.height() && !coloured; ++y) {
            for (int x = 0; x < shown.width() && !coloured; ++x) {
                const QColor c = shown.pixelColor(x, y);
                // Grey has equal channels, so a gap above 40 counts as colour: (255, 200, 60) has
                // gaps of 55 and 140. The loops stop at the first such pixel.
                coloured = qAbs(c.red() - c.green()) > 40 || qAbs(c.green() - c.blue()) > 40;
            }
        }
        QVERIFY(coloured);
    }
};

VORNEXA_TEST_MAIN_WIDGETS(InvisibleCharacterFontTest)
#include "tst_invisiblecharacterfont.moc"
