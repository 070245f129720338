// A character the client typed is shown the same way on every output: the
// four-page consultation document (title, footer and body), the complete
// report, the consultation and body summaries and their 58 mm receipts, and
// the result workspace's labels (its title and the goal cards among them).
// Each row's typed intake must draw exactly as the intake of a client who
// typed what the outputs show: a control character drawn nowhere, a typed
// break one blank (no words glued, no word split, no line added), U+FDD0 and
// U+FDD1 opening or closing no line. The A4 pages and the receipts are
// compared as a viewer draws them (pdftoppm), not only as text.

#include "ClientWordsIntakes.h"
#include "PdfInspection.h"
#include "RecordingContext.h"
#include "ReportFixtures.h"
#include "ResultsFixtures.h"
#include "TestSupport.h"
#include "WordOrder.h"

#include "consultation/ConsultationPagePainter.h"
#include "consultation/ConsultationReportPdf.h"
#include "consultation/HealthMindMapDialog.h"
#include "consultation/HealthMindMapScene.h"
#include "consultation/core/CollectJsonStrings.h"
#include "consultation/core/ConsultationSummaryText.h"
#include "engine/IntakeWellnessEngine.h"
#include "knowledge/SummaryHeading.h"
#include "platform/ShownClientText.h"
#include "report/BodyReportDocument.h"
#include "report/BodyReportModel.h"
#include "report/BodyReportSummary.h"
#include "report/ReceiptPrinting.h"
#include "report/ReportPrinting.h"
#include "results/IntakeWellnessResult.h"
#include "results/ResultWorkspaceDialog.h"
#include "workspace/ClinicTheme.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QGlyphRun>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

using namespace vornexa::test;

namespace {

// The lines of one text that the other lacks, for a failure's message.
QString differentLines(const QString &first, const QString &second)
{
    const QStringList a = first.split(QLatin1Char('\n'));
    const QStringList b = second.split(QLatin1Char('\n'));
    QStringList out;
    for (const QString &line : a) {
        if (!b.contains(line))
            out << QStringLiteral("typed: ") + line.toHtmlEscaped();
    }
    for (const QString &line : b) {
        if (!a.contains(line))
            out << QStringLiteral("shown: ") + line.toHtmlEscaped();
    }
    return out.join(QLatin1Char('\n'));
}

// A completed scan of the client with the engine's document, as the
// workstation stores it.
QJsonObject scanOf(const QJsonObject &client)
{
    QJsonObject record = reportfixtures::completedScan(QJsonArray(), true, client);
    const IntakeEngineResult engine = buildIntakeWellnessReport(client);
    record.insert(QStringLiteral("wellness_consultation"), engine.document);
    return record;
}

// Any control character but the line feed of a text's own lines.
bool holdsControl(const QString &text)
{
    for (const QChar c : text) {
        if (c != QLatin1Char('\n') && c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

QString nameOf(const QJsonObject &client)
{
    return client.value(QStringLiteral("name")).toString();
}

// What a reader reads of a shown value, letter by letter: a reader of the
// page sets a stack of marks apart from its letter, so the marks and the
// blanks are not compared.
QString readable(const QString &text)
{
    QString letters;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (!c.isSpace() && c.category() != QChar::Mark_NonSpacing)
            letters += c;
    }
    return letters;
}

// A scan of a client with the directions table's session reference.
QJsonObject directionScanOf(const QJsonObject &client)
{
    QJsonObject record = scanOf(client);
    record.insert(QStringLiteral("session_id"), QString::fromLatin1(kDirectionSessionId));
    return record;
}

// The text's lines with their runs of blanks as one blank, so that a
// reader's spacing does not count.
QStringList readLines(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n')))
        lines << line.simplified();
    return lines;
}

// True when a line of the text starts with the words: the program's
// label stands where it wrote it, first on its line.
bool aLineStartsWith(const QStringList &lines, const QString &words)
{
    return std::any_of(lines.cbegin(), lines.cend(), [&words](const QString &line) { return line.startsWith(words); });
}

bool aLineHolds(const QStringList &lines, const QString &words)
{
    return std::any_of(lines.cbegin(), lines.cend(), [&words](const QString &line) { return line.contains(words); });
}

// No page printed as its own markup.
bool holdsMarkup(const QString &text)
{
    return text.contains(QLatin1String("<!doctype"), Qt::CaseInsensitive)
           || text.contains(QLatin1String("</body>"), Qt::CaseInsensitive)
           || text.contains(QLatin1String("<html"), Qt::CaseInsensitive);
}

// The pieces of the first block of the page that holds them all in this
// order, as the page lays the block out.
bool blockPiecesInOrder(const QString &page, const QVector<Piece> &pieces, QString *why)
{
    QTextDocument document;
    document.setHtml(page);
    document.setTextWidth(700);
    document.size(); // lays every block out
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        int from = 0;
        for (const Piece &piece : pieces) {
            from = block.text().indexOf(piece.text, from);
            if (from < 0)
                break;
            from += piece.text.size();
        }
        if (from >= 0)
            return piecesInOrder(*block.layout(), block.text(), pieces, why);
    }
    *why = QStringLiteral("no block holds \"%1\" …").arg(pieces.first().text);
    return false;
}

// True when one of the client's strings holds a right-to-left letter: a
// reader of the page's text (pdftotext) then orders the line itself, so
// the line is checked as laid out instead.
bool holdsRightToLeftLetters(const QJsonObject &client)
{
    for (const QString &text : collectJsonStrings(client)) {
        for (const QChar c : text) {
            if (c.direction() == QChar::DirR || c.direction() == QChar::DirAL)
                return true;
        }
    }
    return false;
}

// The client's list entries and one-line values as the outputs show them.
QString shownEntry(const QJsonValue &value)
{
    return shownClientLine(value.toString());
}

} // namespace

class TypedCharactersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void theFourPageDocumentDrawsTheTypedValueAsShown_data() { addRows(); }
    void theFourPageDocumentDrawsTheTypedValueAsShown();
    void theCompleteReportDrawsTheTypedValueAsShown_data() { addRows(); }
    void theCompleteReportDrawsTheTypedValueAsShown();
    void theSummariesAndTheirReceiptsShowTheTypedValueAsShown_data() { addRows(); }
    void theSummariesAndTheirReceiptsShowTheTypedValueAsShown();
    void theWorkspaceLabelsShowTheTypedValueAsShown_data() { addRows(); }
    void theWorkspaceLabelsShowTheTypedValueAsShown();
    void theProgramsWordsReadInTheirOrderBesideATypedDirection_data();
    void theProgramsWordsReadInTheirOrderBesideATypedDirection();
    void aSentenceQuotingTheClientReadsInItsOrder_data();
    void aSentenceQuotingTheClientReadsInItsOrder();
    void aPageWithHalfASurrogatePairIsThePageComposed_data();
    void aPageWithHalfASurrogatePairIsThePageComposed();
    void aNameThatShowsNothingIsNoName();
    void theSessionReferenceCopiesOutAsPrinted_data();
    void theSessionReferenceCopiesOutAsPrinted();
    void aClientsEmojiIsDrawnFromAFontThatHasIt();
    void aLongNameKeepsTheSessionReferenceOnEveryPage();

private:
    static void addRows()
    {
        QTest::addColumn<QJsonObject>("typed");
        QTest::addColumn<QJsonObject>("shown");
        for (const TypedCharacterIntake &intake : typedCharacterIntakes())
            QTest::newRow(qPrintable(intake.name)) << intake.typed << intake.shown;
    }

    QTemporaryDir m_folder;
};

void TypedCharactersTest::initTestCase()
{
    QVERIFY(m_folder.isValid());
}

void TypedCharactersTest::theFourPageDocumentDrawsTheTypedValueAsShown()
{
    QFETCH(QJsonObject, typed);
    QFETCH(QJsonObject, shown);
    for (const char *language : {"en", "cb"}) {
        QByteArrayList pages[2];
        QString text[2];
        int side = 0;
        for (const QJsonObject &client : {typed, shown}) {
            const QString path = m_folder.filePath(QStringLiteral("four-page-%1-%2.pdf").arg(language).arg(side));
            const ConsultationReportResult result =
                createConsultationPdf(scanOf(client), path, QString::fromLatin1(language));
            QVERIFY2(result.ok, qPrintable(result.statusMessage));
            QVERIFY(!holdsControl(result.footerTitle));
            pages[side] = pdfPageRenders(path);
            text[side] = pdfText(path);
            ++side;
        }
        QVERIFY2(text[0] == text[1], qPrintable(differentLines(text[0], text[1])));
        QCOMPARE(pages[0].size(), 4);
        // Title, footer and body drawn alike, page by page.
        for (int page = 0; page < 4; ++page)
            QVERIFY2(pages[0].at(page) == pages[1].at(page),
                     qPrintable(QStringLiteral("%1 page %2").arg(language).arg(page + 1)));
        // The name whole on one line of the title.
        QVERIFY2(readable(text[0]).contains(readable(nameOf(shown))), qPrintable(text[0]));
    }
}

void TypedCharactersTest::theCompleteReportDrawsTheTypedValueAsShown()
{
    QFETCH(QJsonObject, typed);
    QFETCH(QJsonObject, shown);
    QByteArrayList pages[2];
    QString text[2];
    int side = 0;
    for (const QJsonObject &client : {typed, shown}) {
        const QString path = m_folder.filePath(QStringLiteral("complete-%1.pdf").arg(side));
        QString error;
        QVERIFY2(exportReportPdf(scanOf(client), path, &error, 0), qPrintable(error));
        pages[side] = pdfPageRenders(path, 30);
        text[side] = pdfText(path);
        ++side;
    }
    QVERIFY2(text[0] == text[1], qPrintable(differentLines(text[0], text[1])));
    QVERIFY(!pages[0].isEmpty());
    QCOMPARE(pages[0].size(), pages[1].size());
    for (int page = 0; page < pages[0].size(); ++page)
        QVERIFY2(pages[0].at(page) == pages[1].at(page), qPrintable(QStringLiteral("page %1").arg(page + 1)));
    QVERIFY2(readable(text[0]).contains(readable(nameOf(shown))), qPrintable(text[0]));
}

void TypedCharactersTest::theSummariesAndTheirReceiptsShowTheTypedValueAsShown()
{
    QFETCH(QJsonObject, typed);
    QFETCH(QJsonObject, shown);
    const QJsonObject typedScan = scanOf(typed);
    const QJsonObject shownScan = scanOf(shown);

    // The body report's summary, as marked and as the tool prints it.
    const QString typedBody = buildConsultationSummaryText(typedScan);
    QVERIFY(!typedBody.isEmpty());
    QVERIFY2(typedBody == buildConsultationSummaryText(shownScan),
             qPrintable(differentLines(typedBody, buildConsultationSummaryText(shownScan))));
    QVERIFY2(plainSummaryText(typedBody).split(QLatin1Char('\n')).contains(QStringLiteral("Client: ") + nameOf(shown)),
             qPrintable(plainSummaryText(typedBody)));
    QStringList summaries[2]{{typedBody}, {buildConsultationSummaryText(shownScan)}};

    // The consultation summary in each language and form.
    for (const char *language : {"en", "tl", "cb"}) {
        for (bool extended : {false, true}) {
            const QString typedText = composeConsultationSummaryText(
                typedScan, typedScan.value(QStringLiteral("wellness_consultation")).toObject(), extended,
                QString::fromLatin1(language));
            const QString shownText = composeConsultationSummaryText(
                shownScan, shownScan.value(QStringLiteral("wellness_consultation")).toObject(), extended,
                QString::fromLatin1(language));
            QVERIFY2(typedText == shownText,
                     qPrintable(QStringLiteral("%1 %2\n").arg(language, extended ? "extended" : "concise")
                                + differentLines(typedText, shownText)));
            summaries[0] << typedText;
            summaries[1] << shownText;
        }
    }

    // Each receipt drawn alike.
    for (int i = 0; i < summaries[0].size(); ++i) {
        QByteArrayList pages[2];
        for (int side = 0; side < 2; ++side) {
            const QString path = m_folder.filePath(QStringLiteral("receipt-%1.pdf").arg(side));
            const ReceiptJobResult result = saveReceiptPdf58(summaries[side].at(i), path);
            QVERIFY2(result.ok, qPrintable(result.message + QLatin1Char(' ') + result.detail));
            pages[side] = pdfPageRenders(path, 40);
        }
        QVERIFY(!pages[0].isEmpty());
        QVERIFY2(pages[0] == pages[1], qPrintable(QStringLiteral("receipt %1").arg(i)));
    }
}

void TypedCharactersTest::theWorkspaceLabelsShowTheTypedValueAsShown()
{
    QFETCH(QJsonObject, typed);
    QFETCH(QJsonObject, shown);
    RecordingContext workstation[2];
    std::unique_ptr<ResultWorkspaceDialog> dialogs[2];
    int side = 0;
    for (const QJsonObject &client : {typed, shown}) {
        dialogs[side] = ResultWorkspaceDialog::build(contextFor(scanOf(client), &workstation[side]));
        QVERIFY(dialogs[side]);
        dialogs[side]->resize(1280, 900);
        dialogs[side]->ensureAllSections();
        ++side;
    }
    auto *title = dialogs[0]->findChild<QLabel *>(QStringLiteral("vornResultTitle"));
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("Scan report for ") + nameOf(shown));

    // Every label says the same, and the ones with the client's words draw
    // the same.
    const QList<QLabel *> typedLabels = dialogs[0]->findChildren<QLabel *>();
    const QList<QLabel *> shownLabels = dialogs[1]->findChildren<QLabel *>();
    QCOMPARE(typedLabels.size(), shownLabels.size());
    const QString goalWords =
        readable(shown.value(QStringLiteral("wellness_goals")).toString()).section(QLatin1Char('\n'), 0, 0);
    int withGoal = 0;
    for (int i = 0; i < typedLabels.size(); ++i) {
        const QString text = typedLabels.at(i)->text();
        QVERIFY2(!holdsControl(text), qPrintable(text));
        QVERIFY2(!text.contains(QChar(0xFDD0)) && !text.contains(QChar(0xFDD1)), qPrintable(text));
        QCOMPARE(text, shownLabels.at(i)->text());
        if ((!goalWords.isEmpty() && readable(text).contains(goalWords)) || typedLabels.at(i) == title) {
            ++withGoal;
            typedLabels.at(i)->resize(600, typedLabels.at(i)->heightForWidth(600));
            shownLabels.at(i)->resize(600, shownLabels.at(i)->heightForWidth(600));
            QCOMPARE(typedLabels.at(i)->grab().toImage(), shownLabels.at(i)->grab().toImage());
        }
    }
    // The title, and the goal's cards when there is a goal.
    QVERIFY(withGoal >= (goalWords.isEmpty() ? 1 : 2));
}

void TypedCharactersTest::theProgramsWordsReadInTheirOrderBesideATypedDirection_data()
{
    QTest::addColumn<QJsonObject>("client");
    for (const DirectionIntake &intake : directionIntakes())
        QTest::newRow(intake.name) << intake.client;
}

void TypedCharactersTest::theProgramsWordsReadInTheirOrderBesideATypedDirection()
{
    QFETCH(QJsonObject, client);
    const QJsonObject scan = directionScanOf(client);
    const QString session = QString::fromLatin1(kDirectionSessionId);
    const QString name = shownEntry(client.value(QStringLiteral("name")));
    const QJsonArray conditions = client.value(QStringLiteral("conditions")).toArray();
    const bool rightToLeft = holdsRightToLeftLetters(client);
    QString why;

    // The four-page document, as drawn and as a reader reads it.
    for (const char *language : {"en", "tl"}) {
        const QString path = m_folder.filePath(QStringLiteral("direction-%1.pdf").arg(language));
        const ConsultationReportResult result = createConsultationPdf(scan, path, QString::fromLatin1(language));
        QVERIFY2(result.ok, qPrintable(result.statusMessage));
        QCOMPARE(pdfPageRenders(path).size(), 4);
        for (int page = 1; page <= 4; ++page) {
            const QString text = pdfText(path, page, page);
            const QStringList lines = readLines(text);
            QVERIFY2(!holdsMarkup(text), qPrintable(text));
            QVERIFY2(aLineHolds(lines, pageFooterText(page, 4, QString::fromLatin1(language))), qPrintable(text));
            // The footer: the session reference whole after the name.
            if (!rightToLeft)
                QVERIFY2(aLineHolds(lines, QStringLiteral("| ") + session), qPrintable(text));
        }
        // The footer as the painter lays it out.
        QTextLayout footer(result.footerTitle, QFont(chooseReportFontFamily(), 8));
        footer.beginLayout();
        footer.createLine().setLineWidth(1e6);
        footer.endLayout();
        QVERIFY2(piecesInOrder(footer, result.footerTitle, {{name, false}, {"|", true}, {session, true}}, &why),
                 qPrintable(why));
        if (QLatin1String(language) != QLatin1String("en"))
            continue;
        const QStringList lines = readLines(pdfText(path, 1, 1));
        QVERIFY2(aLineStartsWith(lines, QStringLiteral("Age / sex: 44 / Female |")), qPrintable(lines.join('\n')));
        QVERIFY2(aLineStartsWith(lines, QStringLiteral("Session: ") + session), qPrintable(lines.join('\n')));
        for (const char *label : {"Reported conditions:", "Medicines / supplements:", "Allergies:",
                                  "Recorded blood pressure:", "Pregnancy / breastfeeding:"})
            QVERIFY2(aLineStartsWith(lines, QString::fromUtf8(label)), qPrintable(lines.join('\n')));
        // Each list entry is a run of its own: the separators stand between
        // the entries, the supplements after the medicines.
        QVector<Piece> conditionPieces{{QStringLiteral("Reported conditions:"), true}};
        for (int i = 0; i < conditions.size(); ++i) {
            if (i > 0)
                conditionPieces.append({QStringLiteral(";"), true});
            conditionPieces.append({shownEntry(conditions.at(i)), false});
        }
        QVERIFY2(blockPiecesInOrder(result.pages.at(0), conditionPieces, &why), qPrintable(why));
        QVERIFY2(blockPiecesInOrder(result.pages.at(0),
                                    {{QStringLiteral("Medicines / supplements:"), true},
                                     {shownEntry(client.value(QStringLiteral("medications"))), false},
                                     {QStringLiteral("/"), true},
                                     {QStringLiteral("None"), false}},
                                    &why),
                 qPrintable(why));
        QVERIFY2(blockPiecesInOrder(result.pages.at(0),
                                    {{QStringLiteral("Age / sex:"), true},
                                     {QStringLiteral("44"), true},
                                     {QStringLiteral("Female"), true},
                                     {QStringLiteral("01 Mar 2026"), true}},
                                    &why),
                 qPrintable(why));
    }

    // The complete report and its overview: every banner reads as written.
    const QString report = m_folder.filePath(QStringLiteral("direction-complete.pdf"));
    QString error;
    QVERIFY2(exportReportPdf(scan, report, &error, 0), qPrintable(error));
    const QString reportText = pdfText(report);
    QVERIFY(!holdsMarkup(reportText));
    const QStringList reportLines = readLines(reportText);
    // (A reader orders a line with right-to-left letters itself: the name
    // may come out after the bar before the age.)
    const QString banner = rightToLeft ? QStringLiteral("Age 44 | Female") : QStringLiteral("| Age 44 | Female");
    const int banners = int(std::count_if(reportLines.cbegin(), reportLines.cend(),
                                          [&banner](const QString &line) { return line.contains(banner); }));
    QCOMPARE(banners, 48);
    QVERIFY2(aLineStartsWith(reportLines, QStringLiteral("Recorded ")), qPrintable(reportText));
    // The topics' tables list each recorded condition as a run of its own.
    QVector<Piece> listed;
    for (int i = 0; i < conditions.size(); ++i) {
        if (i > 0)
            listed.append({QStringLiteral(","), true});
        listed.append({shownEntry(conditions.at(i)), false});
    }
    QVERIFY2(blockPiecesInOrder(buildReportDocumentHtml(scan, buildBodyReportModel(scan), 0), listed, &why),
             qPrintable(why));

    // The summaries' receipts as drawn.
    // The sex is the intake's own choice: the program's word, in the
    // summary's language.
    const struct
    {
        QString summary;
        QString ageAndSex;
    } summaries[] = {
        {buildConsultationSummaryText(scan), QStringLiteral("44 / Female")},
        {composeConsultationSummaryText(scan, scan.value(QStringLiteral("wellness_consultation")).toObject(), false,
                                        QStringLiteral("en")),
         QStringLiteral("44 / Female")},
        {composeConsultationSummaryText(scan, scan.value(QStringLiteral("wellness_consultation")).toObject(), true,
                                        QStringLiteral("cb")),
         QStringLiteral("44 / Babaye")}};
    for (const auto &[summary, ageAndSex] : summaries) {
        const QString path = m_folder.filePath(QStringLiteral("direction-receipt.pdf"));
        const ReceiptJobResult receipt = saveReceiptPdf58(summary, path);
        QVERIFY2(receipt.ok, qPrintable(receipt.message + QLatin1Char(' ') + receipt.detail));
        const QString text = pdfText(path);
        QVERIFY(!holdsMarkup(text));
        // The reference after its label, in its order, where the summary
        // names it; the age as written.
        const QString whole = readLines(text).join(QLatin1Char(' '));
        if (plainSummaryText(summary).contains(QLatin1String("Session ref: ")))
            QVERIFY2(whole.contains(QStringLiteral("Session ref: ") + session.left(12)), qPrintable(text));
        QVERIFY2(whole.contains(ageAndSex), qPrintable(text));
    }

    // The workspace: the title and the client's context lines.
    RecordingContext workstation;
    const std::unique_ptr<ResultWorkspaceDialog> dialog = ResultWorkspaceDialog::build(contextFor(scan, &workstation));
    QVERIFY(dialog);
    dialog->resize(1280, 900);
    dialog->ensureAllSections();
    auto *title = dialog->findChild<QLabel *>(QStringLiteral("vornResultTitle"));
    QVERIFY(title);
    QVERIFY2(labelPiecesInOrder(title, {{QStringLiteral("Scan report for"), true}, {name, false}}, &why),
             qPrintable(why));
    int contextLines = 0;
    for (const QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label->text().contains(QLatin1String("Age 44"))) {
            ++contextLines;
            QVERIFY2(labelPiecesInOrder(label,
                                        {{name, false},
                                         {QStringLiteral("Age 44"), true},
                                         {QStringLiteral("Female"), true},
                                         {QStringLiteral("cm"), true},
                                         {QStringLiteral("kg"), true}},
                                        &why),
                     qPrintable(why));
        }
        if (label->text().startsWith(QLatin1String("Concern:"))) {
            ++contextLines;
            QVERIFY2(labelPiecesInOrder(label, {{QStringLiteral("Concern:"), true}}, &why), qPrintable(why));
            QVector<Piece> background{{QStringLiteral("Reported background:"), true}};
            for (int i = 0; i < conditions.size(); ++i) {
                if (i > 0)
                    background.append({QStringLiteral(","), true});
                background.append({shownEntry(conditions.at(i)), false});
            }
            QVERIFY2(labelPiecesInOrder(label, background, &why), qPrintable(why));
        }
    }
    QCOMPARE(contextLines, 2);
}

void TypedCharactersTest::aSentenceQuotingTheClientReadsInItsOrder_data()
{
    QTest::addColumn<QJsonObject>("client");
    for (const DirectionIntake &intake : directionIntakes())
        QTest::newRow(intake.name) << intake.client;
}

void TypedCharactersTest::aSentenceQuotingTheClientReadsInItsOrder()
{
    QFETCH(QJsonObject, client);
    const QJsonObject scan = directionScanOf(client);
    const QJsonObject consultation = scan.value(QStringLiteral("wellness_consultation")).toObject();
    const QString name = shownEntry(client.value(QStringLiteral("name")));
    QString why;

    // The mind map as a reader of its PDF reads it: a value on one line of
    // a card never turns the card's labels on the lines after it.
    const QString mindMap = m_folder.filePath(QStringLiteral("direction-mind-map.pdf"));
    QString error;
    QVERIFY2(exportHealthMindMapPdf(mindMap, client, consultation, QStringLiteral("en"), &error), qPrintable(error));
    const QString mindMapText = pdfText(mindMap);
    QVERIFY(!holdsMarkup(mindMapText));
    const QStringList mindMapLines = readLines(mindMapText);
    // (The reader sets the cards side by side, each label first on its line.)
    for (const char *label : {"Client:", "Reported conditions", "Blood pressure:", "Blood sugar:"})
        QVERIFY2(aLineStartsWith(mindMapLines, QString::fromUtf8(label)), qPrintable(mindMapText));
    // The client's card as the map lays it out.
    QGraphicsScene scene;
    buildHealthMindMapScene(&scene, client, consultation, QStringLiteral("en"));
    QTextDocument *card = nullptr;
    for (QGraphicsItem *item : scene.items()) {
        auto *text = dynamic_cast<QGraphicsTextItem *>(item);
        if (text && text->toPlainText().contains(QLatin1String("Blood sugar")))
            card = text->document();
    }
    QVERIFY(card);
    card->size(); // lays the card out
    const QTextBlock block = card->findBlock(card->toPlainText().indexOf(QLatin1String("Client:")));
    QVERIFY2(piecesInOrder(*block.layout(), block.text(), {{QStringLiteral("Client:"), true}, {name, false}}, &why),
             qPrintable(why));
    QVERIFY2(piecesInOrder(*block.layout(), block.text(), {{QStringLiteral("Blood pressure:"), true}}, &why),
             qPrintable(why));
    QVERIFY2(piecesInOrder(*block.layout(), block.text(), {{QStringLiteral("Reported conditions"), true}}, &why),
             qPrintable(why));

    // The intake result's line under its title.
    QLabel subtitle(intakeResultSubtitle(client.value(QStringLiteral("name")).toString(), 2, 80));
    QVERIFY2(labelPiecesInOrder(&subtitle,
                                {{name, false},
                                 {QStringLiteral("\u00b7 2 priority topics \u00b7"), true},
                                 {QStringLiteral("80% intake completeness"), true}},
                                &why),
             qPrintable(why));

    // The workspace's line of safety answers: each answer after its label,
    // the separators between them.
    RecordingContext workstation;
    const std::unique_ptr<ResultWorkspaceDialog> dialog = ResultWorkspaceDialog::build(contextFor(scan, &workstation));
    QVERIFY(dialog);
    dialog->resize(1280, 900);
    dialog->ensureAllSections();
    auto *safety = dialog->findChild<QLabel *>(QStringLiteral("vornPersonalSafety"));
    QVERIFY(safety);
    QVector<Piece> answers{{QStringLiteral("CONSULTATION SAFETY CONTEXT"), true}};
    const QJsonArray entries = consultation.value(QStringLiteral("personalized_consultation"))
                                   .toObject()
                                   .value(QStringLiteral("safety_context"))
                                   .toArray();
    QVERIFY(!entries.isEmpty());
    for (const QJsonValue &entry : entries) {
        answers.append({entry.toObject().value(QStringLiteral("label")).toString() + QLatin1Char(':'), true});
        answers.append({shownEntry(entry.toObject().value(QStringLiteral("value"))), false});
    }
    QVERIFY2(labelPiecesInOrder(safety, answers, &why), qPrintable(why + QStringLiteral(" in ") + safety->text()));
}

void TypedCharactersTest::aPageWithHalfASurrogatePairIsThePageComposed_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QJsonObject>("client");
    const QString half(QChar(0xD800));
    const QJsonObject inName = clientWordsBase(QStringLiteral("Maria") + half + QStringLiteral(" Santos"));
    const QJsonObject inConcern =
        withAnswers(clientWordsBase(QStringLiteral("Maria Santos")),
                    {{QStringLiteral("concerns"), QStringLiteral("Ubo") + half + QStringLiteral(" ug sip-on")}});
    for (const char *language : {"en", "tl", "cb"}) {
        QTest::addRow("%s in the name", language) << QString::fromLatin1(language) << inName;
        QTest::addRow("%s in a concern", language) << QString::fromLatin1(language) << inConcern;
    }
}

void TypedCharactersTest::aPageWithHalfASurrogatePairIsThePageComposed()
{
    QFETCH(QString, language);
    QFETCH(QJsonObject, client);
    const QString path = m_folder.filePath(QStringLiteral("half-pair.pdf"));
    const ConsultationReportResult result = createConsultationPdf(scanOf(client), path, language);
    QVERIFY2(result.ok, qPrintable(result.statusMessage));
    QCOMPARE(pdfPageRenders(path).size(), 4);
    const QString text = pdfText(path);
    QVERIFY2(!holdsMarkup(text), qPrintable(text.left(400)));
    // The half pair reads as the replacement character.
    QVERIFY2(text.contains(QString::fromUtf8("Maria\uFFFD Santos")) || text.contains(QString::fromUtf8("Ubo\uFFFD ug")),
             qPrintable(text));
    // So do the tools' summaries.
    const QString summary = plainSummaryText(composeConsultationSummaryText(
        scanOf(client), scanOf(client).value(QStringLiteral("wellness_consultation")).toObject(), true, language));
    QVERIFY(!summary.contains(QChar(0xD800)));
    QVERIFY(summary.contains(QChar(QChar::ReplacementCharacter)));
}

// A 2,000-letter name without a blank: every footer of the four pages
// still ends in the whole session reference, copied out as printed (no
// ligature joins its "ff"), and the mind map keeps its print size.
void TypedCharactersTest::aLongNameKeepsTheSessionReferenceOnEveryPage()
{
    const QString name = QStringLiteral("Mariaconcepcion").repeated(134).left(2000);
    QJsonObject scan = scanOf(clientWordsBase(name));
    const QString session = QStringLiteral("c0ffee5a1d2b");
    scan.insert(QStringLiteral("session_id"), session);
    const QString path = m_folder.filePath(QStringLiteral("long-name.pdf"));
    const ConsultationReportResult result = createConsultationPdf(scan, path, QStringLiteral("en"));
    QVERIFY2(result.ok, qPrintable(result.statusMessage));
    for (int page = 1; page <= 4; ++page) {
        const QString text = pdfText(path, page, page);
        QVERIFY2(text.contains(QStringLiteral("| ") + session), qPrintable(QString::number(page) + text.right(300)));
    }
}

void TypedCharactersTest::aNameThatShowsNothingIsNoName()
{
    for (const char *name : {"", "   ", "\u200B\u2060\uFEFF", "\u2800\u3164\u115F", "\uFFFE\u200E"}) {
        const QJsonObject client = clientWordsBase(QString::fromUtf8(name));
        const IntakeEngineResult engine = buildIntakeWellnessReport(client);
        QVERIFY(!engine.ok);
        QCOMPARE(engine.message, QStringLiteral("A client intake record is required."));
        const QString path = m_folder.filePath(QStringLiteral("no-name.pdf"));
        const ConsultationReportResult result = createConsultationPdf(scanOf(client), path, QStringLiteral("en"));
        QVERIFY(!result.ok);
        QCOMPARE(result.statusMessage, QStringLiteral("A client intake record is required."));
        QVERIFY(!QFile::exists(path));
    }
}

void TypedCharactersTest::theSessionReferenceCopiesOutAsPrinted_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << QStringLiteral("en");
    QTest::newRow("tl") << QStringLiteral("tl");
}

// The session reference's "ff" is never joined into one ligature, neither
// on the first page's session line nor in the footers: what is copied out of
// the PDF is the reference as printed.
void TypedCharactersTest::theSessionReferenceCopiesOutAsPrinted()
{
    QFETCH(QString, language);
    QJsonObject scan = scanOf(clientWordsBase(QStringLiteral("Ana Reyes")));
    const QString session = QStringLiteral("c0ffee5a1d2b");
    scan.insert(QStringLiteral("session_id"), session);
    const QString path = m_folder.filePath(QStringLiteral("session-reference.pdf"));
    const ConsultationReportResult result = createConsultationPdf(scan, path, language);
    QVERIFY2(result.ok, qPrintable(result.statusMessage));
    const QString first = pdfText(path, 1, 1);
    // Once on the page's session line, once in its footer.
    QVERIFY2(first.count(session) == 2, qPrintable(first));
    for (int page = 2; page <= 4; ++page) {
        const QString text = pdfText(path, page, page);
        QVERIFY2(text.contains(QStringLiteral("| ") + session), qPrintable(text.right(300)));
    }
}

namespace {

// A program's standard output, or empty when it did not finish well.
QString programOutput(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(vornexa::test::waitBoundMs()) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The names, without blanks, of the fonts a PDF embeds.
QStringList embeddedFontNames(const QString &path)
{
    QStringList names;
    const QStringList lines = programOutput(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n'));
    for (const QString &line : lines.mid(2)) {
        const QStringList columns = line.simplified().split(QLatin1Char(' '));
        if (columns.size() > 3 && columns.contains(QStringLiteral("yes")))
            names << columns.first().section(QLatin1Char('+'), -1);
    }
    return names;
}

} // namespace

// A client's emoji is drawn on paper from an installed font that has it,
// embedded in the PDF (an outline font the PDF writer can embed), never as
// the box of a font that lacks it: on the four-page document, the
// consultation summary's receipt and the body report summary's receipt.
void TypedCharactersTest::aClientsEmojiIsDrawnFromAFontThatHasIt()
{
    const QString flower = QString::fromUtf8("\U0001F33A");
    // As in the running program: the interface font is the theme's and
    // falls back to the colour emoji font on screen, which paper must never
    // take its emoji from.
    installClinicTheme(qobject_cast<QApplication *>(QCoreApplication::instance()));
    QVERIFY(installInvisibleCharacterFont());
    // The outline families fontconfig knows to hold the emoji, as the PDF
    // names them: a colour font's bitmaps print nothing.
    QStringList holders;
    for (const QString &family : programOutput(QStringLiteral("fc-list"),
                                               {QStringLiteral(":charset=1f33a:color=false"), QStringLiteral("family")})
             .split(QRegularExpression(QStringLiteral("[\n,]")), Qt::SkipEmptyParts))
        holders << family.simplified().remove(QLatin1Char(' '));
    QVERIFY2(!holders.isEmpty(), "no installed font has U+1F33A: install the packages of scripts/packages.txt");
    const auto drawnFromAHolder = [&holders](const QString &path) {
        for (const QString &name : embeddedFontNames(path)) {
            for (const QString &holder : holders) {
                if (name.startsWith(holder))
                    return true;
            }
        }
        return false;
    };

    QJsonObject client = clientWordsBase(QStringLiteral("Ana ") + flower + QStringLiteral(" Reyes"));
    client.insert(QStringLiteral("concerns"), QStringLiteral("Tired ") + flower + QStringLiteral(" most days"));
    const QJsonObject scan = scanOf(client);

    const QString document = m_folder.filePath(QStringLiteral("emoji.pdf"));
    const ConsultationReportResult result = createConsultationPdf(scan, document, QStringLiteral("en"));
    QVERIFY2(result.ok, qPrintable(result.statusMessage));
    QVERIFY2(drawnFromAHolder(document), qPrintable(embeddedFontNames(document).join(QLatin1Char(' '))));

    const QString concise = composeConsultationSummaryText(
        scan, scan.value(QStringLiteral("wellness_consultation")).toObject(), false, QStringLiteral("en"));
    const QString body = buildConsultationSummaryText(scan);
    QVERIFY(!body.isEmpty());
    for (const QString &summary : {concise, body}) {
        const QString receipt = m_folder.filePath(QStringLiteral("emoji-receipt.pdf"));
        const ReceiptJobResult printed = saveReceiptPdf58(summary, receipt);
        QVERIFY2(printed.ok, qPrintable(printed.message + QLatin1Char(' ') + printed.detail));
        QVERIFY2(drawnFromAHolder(receipt), qPrintable(embeddedFontNames(receipt).join(QLatin1Char(' '))));
    }

    // Every text of the map that holds the emoji draws it from an outline
    // font, never as a missing glyph (index 0, a box).
    QGraphicsScene scene;
    buildHealthMindMapScene(&scene, client, scan.value(QStringLiteral("wellness_consultation")).toObject(),
                            QStringLiteral("en"));
    int emojiTexts = 0;
    for (QGraphicsItem *item : scene.items()) {
        auto *text = dynamic_cast<QGraphicsTextItem *>(item);
        if (!text || !text->toPlainText().contains(flower))
            continue;
        ++emojiTexts;
        QTextDocument *document = text->document();
        document->documentLayout()->documentSize();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            for (int line = 0; line < block.layout()->lineCount(); ++line) {
                for (const QGlyphRun &run : block.layout()->lineAt(line).glyphRuns()) {
                    const QString family = run.rawFont().familyName();
                    QVERIFY2(!run.glyphIndexes().contains(0), qPrintable(family + QStringLiteral(": ") + block.text()));
                }
            }
        }
    }
    QVERIFY(emojiTexts > 0);

    const QString mindMap = m_folder.filePath(QStringLiteral("emoji-mind-map.pdf"));
    QString error;
    QVERIFY2(exportHealthMindMapPdf(mindMap, client, scan.value(QStringLiteral("wellness_consultation")).toObject(),
                                    QStringLiteral("en"), &error),
             qPrintable(error));
    QVERIFY2(drawnFromAHolder(mindMap), qPrintable(embeddedFontNames(mindMap).join(QLatin1Char(' '))));
}

VORNEXA_TEST_MAIN_WIDGETS(TypedCharactersTest)
#include "tst_typedcharacters.moc"
