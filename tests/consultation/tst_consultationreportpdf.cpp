// The four-page consultation PDF and its page painter, on real PDF files
// read back with pdfinfo, pdftotext and pdftoppm.

#include "ClientWordsIntakes.h"
#include "PdfInspection.h"
#include "TestSupport.h"

#include "consultation/ConsultationPagePainter.h"
#include "consultation/ConsultationReportPdf.h"
#include "consultation/core/ConsultationReportHtml.h"
#include "consultation/core/ReportTextTable.h"
#include "consultation/core/ReportTranslation.h"
#include "engine/IntakeWellnessEngine.h"
#include "knowledge/BmiSection.h"
#include "knowledge/IntakeFieldLabel.h"
#include "platform/ShownClientText.h"
#include "storage/AppConfigStore.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>

using namespace vornexa::test;

namespace {

// The path is built from VORNEXA_SOURCE_DIR at compile time, so the working directory of the test
// run does not matter. A file that cannot be opened, or text that is not a JSON object, gives an
// empty object and no failure here; the calling test sees it only through its own checks.
QJsonObject richRecord()
{
    QFile file(QStringLiteral(VORNEXA_SOURCE_DIR "/tests/consultation/data/summary-rich-record.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// A client with five allergies, seven medicines and eight conditions.
QJsonObject safetyRecord()
{
    QFile file(QStringLiteral(VORNEXA_SOURCE_DIR "/tests/consultation/data/safety-rich-client.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The data file holds the client alone, so the session id and the time are set here. There is
    // no "wellness_consultation" key: a report made from this record cannot lean on a stored
    // document, unlike the tests below that put an engine document in the record.
    return QJsonObject{{"session_id", "7d1e2c3b-0a4f-4e8d-9c6b-5a2f1e0d3c4b"},
                       {"created_at", "2026-03-14T01:05:00Z"},
                       {"client", QJsonDocument::fromJson(file.readAll()).object()}};
}

// Page text as a reader copies it: ligatures as letters, one blank between
// words, line breaks gone.
QString readerText(const QString &pdfText)
{
    // NFKC turns the single character for "fi" into the two letters and a superscript two into a
    // plain 2; simplified() then folds line breaks and runs of blanks into one blank. An expected
    // text with such characters has to pass through here too, or it will not match. Lines can no
    // longer be told apart afterwards, so a check on single lines needs the raw pdfText().
    return pdfText.normalized(QString::NormalizationForm_KC).simplified();
}

// The entries of a comma-separated answer.
QStringList entriesOf(const QString &answer)
{
    // The separator is a comma with a blank, so "1,000 mg" stays one entry. An empty answer gives
    // a list with one empty entry, not an empty list.
    QStringList entries;
    for (const QString &entry : answer.split(", "))
        entries << entry.trimmed();
    return entries;
}

// The printed list is the whole answer, or its first entries whole followed
// by " [...]"; returns how many entries are printed (0: neither form found).
int printedEntries(const QString &text, const QStringList &entries)
{
    // The longest form is tried first, so the result is the largest number of whole entries. With
    // the answer "A, B, C" and "A, B [...]" on the page, count 3 looks for "A, B, C" and fails,
    // then count 2 finds "A, B [...]". A list cut inside an entry, such as "A, B, C wo [...]",
    // matches no count and gives 0.
    for (int count = entries.size(); count >= 1; --count) {
        const QString printed = entries.mid(0, count).join(", ") + (count < entries.size() ? " [...]" : "");
        if (text.contains(printed))
            return count;
    }
    return 0;
}

// A file that is missing and a file that is empty both give an empty array, so a test that cares
// about the difference has to check for the file itself.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // The parent folder is made first, so a test can name a path such as out/summary.pdf in a new
    // folder. The result of mkpath() is not looked at: if the folder could not be made, opening
    // the file fails and the function returns false.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QStringList leftovers(const QString &folder)
{
    // The names start with a dot, which makes them hidden files on Unix, and without QDir::Hidden
    // the list would be empty whatever lay in the folder. A folder that does not exist gives an
    // empty list as well.
    return QDir(folder).entryList({".wellness-report-*"}, QDir::Files | QDir::Hidden);
}

// Four plain pages, one of which may hold an image of the given size.
ConsultationReportResult pagesResult(const QString &language = "en", const QSize &imageOnPageTwo = QSize())
{
    // The result is put together by hand, without createConsultationPdf(), so the painter can be
    // tested without the engine, the HTML builder or a client record. The text "Sheet body N" lets
    // a test tell from the PDF which sheet it is looking at.
    ConsultationReportResult result;
    result.reportLanguage = language;
    result.footerTitle = "ANA REYES  |  session-1";
    for (int page = 1; page <= 4; ++page)
        result.pages << QString("<html><body><p>Sheet body %1</p></body></html>").arg(page);
    // A default QSize is -1 by -1 and therefore not valid, which keeps the plain text on sheet 2.
    if (imageOnPageTwo.isValid()) {
        QImage image(imageOnPageTwo, QImage::Format_RGB32);
        image.fill(Qt::red);
        // The key has to be the same string as the src of the img tag below, as the name is the
        // only link between the page and its picture.
        result.imageResources.insert("test://block", image);
        result.pages[1] = QString("<html><body><img src='test://block' width='%1' height='%2'></body></html>")
                              .arg(imageOnPageTwo.width())
                              .arg(imageOnPageTwo.height());
    }
    return result;
}

// The sheets as the export and the print draw them: on a PDF writer in
// memory. painted: what the painter returned.
QByteArray paintedPdf(const ConsultationReportResult &result, bool *painted, int fromPage = 0, int toPage = 0)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives in its own block so that it is destroyed before the buffer is read; the
        // bytes returned are then the finished file. When the painter refuses the job the tests
        // expect an empty array here. A range of 0 to 0 stands for no range, which paints the
        // whole document.
        QPdfWriter writer(&buffer);
        *painted = paintTextDocumentPages(result, &writer, fromPage, toPage);
    }
    return buffer.data();
}

// The usable page of the painter's set-up: width W and body height B.
QSizeF bodySize()
{
    // The writer is painted on once only to let the painter put its own resolution and margins on
    // it; the page rectangle is read from the writer afterwards. Reading it before the call would
    // give the writer's defaults. The body is that rectangle with 30 taken off its height.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    paintTextDocumentPages(pagesResult(), &writer);
    const QRect page = writer.pageLayout().paintRectPixels(writer.resolution());
    return QSizeF(page.width(), page.height() - 30);
}

QStringList footerPageNumbers(const QString &path)
{
    QStringList numbers;
    // The total must be 4 even when fewer sheets were painted, so a footer that counted only the
    // sheets in a range would not be found. The numbers come back in the order of the text in the
    // file, which lets the tests compare the order of the sheets as well.
    QRegularExpressionMatchIterator it =
        QRegularExpression("(?:Page|Pahina|Panid) (\\d) (?:of|sa) 4").globalMatch(pdfText(path));
    while (it.hasNext())
        numbers << it.next().captured(1);
    return numbers;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with init() before and cleanup()
// after each test or data row; a slot ending in _data gives the rows to the test of the same name.
// Most tests go the whole way: a client record goes into createConsultationPdf() or
// createIntakeSessionPdf(), and the written file is read back with the external PDF tools. The
// painter tests near the end skip the record and hand ready pages to paintTextDocumentPages().
class TestConsultationReportPdf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void consultationPdfHasFourA4PagesWithTitleAndFooters_data();
    void consultationPdfHasFourA4PagesWithTitleAndFooters();
    void defaultPathIsTheCleanedSessionIdOrANewUuid();
    void blankClientNameFailsWithoutCreatingAFolder();
    void folderThatIsAFileIsNotWritable();
    void pagesThatOverflowInEveryLayoutLeaveTheOldPdf();
    void pagesThatOverflowOnceAreRebuiltCompact();
    void aPageThatCannotFitNamesNoPreviousPdfWhenThereWasNone();
    void everyClientGetsTheFourPageDocument_data();
    void everyClientGetsTheFourPageDocument();
    void pagesThatStillOverflowCompactShortenTheAllergies();
    void pageOneShowsEverySafetyEntryWholeAndTheFixedSentences_data();
    void pageOneShowsEverySafetyEntryWholeAndTheFixedSentences();
    void pageOneGivesTheOneReasonForNoBmi_data();
    void pageOneGivesTheOneReasonForNoBmi();
    void pageOneKeepsAnswersThatAreTablePhrases_data();
    void pageOneKeepsAnswersThatAreTablePhrases();
    void clientWordsAsTypedAndProgramTextsInTheLanguageOnPagesOneAndTwo_data();
    void clientWordsAsTypedAndProgramTextsInTheLanguageOnPagesOneAndTwo();
    void pageTwoNamesEveryLinkedFieldByItsLabelInTheLanguage_data();
    void pageTwoNamesEveryLinkedFieldByItsLabelInTheLanguage();
    void compactPagesShortenTheSameTextsInEveryLanguage();
    void engineFailureIsTheStatusMessage();
    void intakeSessionsGetTheirOwnIdsAndFiles();
    void logoIsReadScaledOntoTheWhiteCanvas();
    void headerLeavesOutEmptyBrandingLines_data();
    void headerLeavesOutEmptyBrandingLines();
    void toolWritesThePdfAndPrintsTwoLines();
    void threePagesAreRefusedWithTheWriterUntouched();
    void slightlyTallPageShrinksCentredAndATallerOneIsRefused();
    void imageWiderThanThePageIsRefused();
    void aPageRangeKeepsItsSheetsAndTheirNumbers();
    void footerTextFollowsTheReportLanguage_data();
    void footerTextFollowsTheReportLanguage();
    void reportFontIsTheFirstInstalledPreferredFamily_data();
    void reportFontIsTheFirstInstalledPreferredFamily();

private:
    // The folder for one test or data row, null between two of them. Files named through it must
    // not be used after cleanup().
    QScopedPointer<QTemporaryDir> root;
};

void TestConsultationReportPdf::init()
{
    // A new folder for each run, so that a PDF or a default file made by one test cannot be found
    // by the next. QTemporaryDir makes the folder in its constructor, hence the check straight
    // after.
    root.reset(new QTemporaryDir);
    QVERIFY(root->isValid());
    // The default report path and the clinic's data then lie under the temporary folder and not in
    // the user's own data. It has to be set again each time: the folder name changes, and
    // engineFailureIsTheStatusMessage() points the variable at a path that cannot be used.
    qputenv("HALCYRENTIX_DATA_ROOT", (root->path() + "/data").toLocal8Bit());
}

void TestConsultationReportPdf::cleanup()
{
    // Destroying the QTemporaryDir also deletes the folder with all that the test wrote into it.
    root.reset();
}

void TestConsultationReportPdf::consultationPdfHasFourA4PagesWithTitleAndFooters_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("footer");
    QTest::newRow("en") << "en"
                        << "Page 2 of 4";
    // The three rows spell the language in different ways, a code, a capitalised name and a
    // lower-case name, so the test also covers how a language name is recognised.
    QTest::newRow("tl") << "Tagalog"
                        << "Pahina 2 sa 4";
    QTest::newRow("cb") << "cebuano"
                        << "Panid 2 sa 4";
}

void TestConsultationReportPdf::consultationPdfHasFourA4PagesWithTitleAndFooters()
{
    QFETCH(QString, language);
    QFETCH(QString, footer);
    // The folder "out" does not exist yet; the export has to make it.
    const QString path = root->filePath("out/summary.pdf");
    const ConsultationReportResult result = createConsultationPdf(richRecord(), path, language);
    QVERIFY2(result.ok, qPrintable(result.statusMessage));
    QCOMPARE(result.statusMessage,
             QString("Four-page consultation summary created. Full details remain in the scan report."));
    QCOMPARE(result.pdfPath, path);
    QCOMPARE(result.pages.size(), 4);
    QCOMPARE(result.html, result.pages.join('\n'));
    QCOMPARE(result.footerTitle, QString("MARIA LOURDES SANTOS  |  5f0c2a9e-7b1d-4c3e-9a8f-2d6b1e4c7a90"));
    QVERIFY(result.consultation.contains("consultation_brief"));

    QCOMPARE(pdfPageCount(path), 4);
    // The size is in points, 72 to the inch, as whole numbers: 210 mm / 25.4 * 72 is 595.3 and 297
    // mm gives 841.9, which round to 595 and 842.
    for (int page = 1; page <= 4; ++page)
        QCOMPARE(pdfPageSize(path, page), QString("595x842"));
    QCOMPARE(pdfInfoField(path, "Title"), QString("Wellness consultation - MARIA LOURDES SANTOS"));
    const QString second = pdfText(path, 2, 2);
    QVERIFY2(second.contains(footer), qPrintable(second));
    // The title is printed with two blanks on each side of the bar, but text read back from a PDF
    // may come with one, so both forms are accepted.
    QVERIFY(second.contains("MARIA LOURDES SANTOS | 5f0c2a9e") || second.contains("MARIA LOURDES SANTOS  |  5f0c2a9e"));
    QVERIFY(pdfText(path, 1, 1).contains("14 Mar 2026 9:05 AM"));
    QVERIFY(leftovers(QFileInfo(path).absolutePath()).isEmpty());
}

void TestConsultationReportPdf::defaultPathIsTheCleanedSessionIdOrANewUuid()
{
    QJsonObject record = richRecord();
    // The slash, the blank and the question mark each become a hyphen, giving "A-B-c-". The slash
    // matters most: left in, it would make "A" a folder and put the file one level too deep.
    record.insert("session_id", "A/B c?");
    ConsultationReportResult result = createConsultationPdf(record, QString(), "en");
    QVERIFY2(result.ok, qPrintable(result.statusMessage));
    QCOMPARE(result.pdfPath, root->path() + "/data/reports/A-B-c-.pdf");
    QCOMPARE(pdfPageCount(result.pdfPath), 4);

    record.insert("session_id", "");
    // With no id to build a name from, the file gets a fresh UUID: lower-case hexadecimal in
    // groups of 8, 4, 4, 4 and 12, without the braces QUuid::toString() adds by default. The id
    // differs on each run, so only its form can be checked.
    result = createConsultationPdf(record, QString(), "en");
    QVERIFY2(result.ok, qPrintable(result.statusMessage));
    QVERIFY2(QRegularExpression("/data/reports/[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\.pdf$")
                 .match(result.pdfPath)
                 .hasMatch(),
             qPrintable(result.pdfPath));
    QVERIFY(QFileInfo::exists(result.pdfPath));
}

void TestConsultationReportPdf::blankClientNameFailsWithoutCreatingAFolder()
{
    QJsonObject record = richRecord();
    // toObject() gives a copy, so the changed client has to be inserted into the record again or
    // the test would run with the original name.
    QJsonObject client = record.value("client").toObject();
    client.insert("name", "   ");
    record.insert("client", client);
    const ConsultationReportResult result = createConsultationPdf(record, QString(), "en");
    QVERIFY(!result.ok);
    QCOMPARE(result.statusMessage, QString("A client intake record is required."));
    QVERIFY(result.pdfPath.isEmpty());
    // The data folder is where a default path would lead. That it is missing shows the name is
    // checked before any folder is made, so a refused request leaves nothing on the disk.
    QVERIFY(!QFileInfo::exists(root->path() + "/data"));
}

void TestConsultationReportPdf::folderThatIsAFileIsNotWritable()
{
    // A plain file stands where the report's folder should be, so the folder can be neither found
    // nor made. The last check makes sure that the file in the way keeps its content.
    QVERIFY(writeFile(root->filePath("plain-file"), "x"));
    const ConsultationReportResult result =
        createConsultationPdf(richRecord(), root->filePath("plain-file/summary.pdf"), "en");
    QVERIFY(!result.ok);
    QCOMPARE(result.statusMessage, QString("The report folder is not writable."));
    QCOMPARE(fileBytes(root->filePath("plain-file")), QByteArray("x"));
}

void TestConsultationReportPdf::pagesThatOverflowInEveryLayoutLeaveTheOldPdf()
{
    const QString path = root->filePath("out/summary.pdf");
    QVERIFY(writeFile(path, "%PDF-1.4 the previous report"));
    QList<int> layouts;
    // This takes the place of the HTML builder. It notes the layout asked for on each call and
    // returns four pages that cannot fit, so the list shows the whole series of attempts. The list
    // is captured by reference and must outlive the export call.
    const ConsultationPageBuilder overflowing = [&layouts](const QJsonObject &, const QJsonObject &, const QString &,
                                                           const QString &, ReportPageLayout layout, const QString &) {
        layouts << int(layout);
        // Wider than the sheet: no layout and no scale fits it.
        QStringList pages;
        // The body is about 687 wide, so a table of 2400 would have to shrink to about 29 % of its
        // size. slightlyTallPageShrinksCentredAndATallerOneIsRefused() shows that the painter
        // already refuses a page that needs about 89 %.
        for (int i = 0; i < 4; ++i)
            pages << QString("<table width='2400'><tr><td>%1</td></tr></table>").arg(QString("Long line ").repeated(4));
        return pages;
    };
    const ConsultationReportResult result = createConsultationPdf(richRecord(), path, "en", overflowing);
    QVERIFY(!result.ok);
    QCOMPARE(result.statusMessage,
             QString("The four-page summary could not be fitted safely. The previous PDF was retained."));
    // Compact with the allergies whole before the allergies are shortened.
    QCOMPARE(layouts, (QList<int>{int(ReportPageLayout::Normal), int(ReportPageLayout::Compact),
                                  int(ReportPageLayout::CompactShortAllergies)}));
    // The old file is compared byte by byte; it need not be a real PDF for that. Together with the
    // listing below it shows that the failed attempts neither touched the old report nor left a
    // second file, hidden or not, beside it.
    QCOMPARE(fileBytes(path), QByteArray("%PDF-1.4 the previous report"));
    QVERIFY(leftovers(root->filePath("out")).isEmpty());
    QCOMPARE(QDir(root->filePath("out")).entryList(QDir::Files | QDir::Hidden), QStringList{"summary.pdf"});
}

void TestConsultationReportPdf::aPageThatCannotFitNamesNoPreviousPdfWhenThereWasNone()
{
    // Unlike the test before, nothing lies at this path. The operator's message must then not
    // speak of a retained PDF, so its second sentence depends on whether a file was there.
    const QString path = root->filePath("out/summary.pdf");
    const ConsultationPageBuilder overflowing = [](const QJsonObject &, const QJsonObject &, const QString &,
                                                   const QString &, ReportPageLayout, const QString &) {
        // Wider than the sheet: no layout and no scale fits it.
        const QString page = QString("<table width='2400'><tr><td>%1</td></tr></table>").arg(QString("Long line "));
        return QStringList{page, page, page, page};
    };
    const ConsultationReportResult result = createConsultationPdf(richRecord(), path, "en", overflowing);
    QVERIFY(!result.ok);
    QCOMPARE(result.statusMessage, QString("The four-page summary could not be fitted safely. No PDF was written."));
    QVERIFY(!QFile::exists(path));
    QVERIFY(leftovers(root->filePath("out")).isEmpty());
}

void TestConsultationReportPdf::everyClientGetsTheFourPageDocument_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en";
    QTest::newRow("tl") << "tl";
    QTest::newRow("cb") << "cb";
}

void TestConsultationReportPdf::everyClientGetsTheFourPageDocument()
{
    QFETCH(QString, language);
    // A 300-letter word in the concern, and the client-value marks typed in
    // the name, the goal and the safety lists: a character the report font
    // lacks is drawn from another font, whose taller lines add up on page 1
    // whatever the budgets cut.
    const QString open(QChar(0xFDD0));
    const QString close(QChar(0xFDD1));
    // The piece has 24 letters, so 13 copies give 312 and left() cuts them to 300. There is no
    // blank in it, so a line cannot be broken between words.
    const QString word = QString("Pneumonoultramicroscopic").repeated(13).left(300);
    const QJsonObject client = withAnswers(
        clientWordsBase("Ana " + open + "Maria" + close + " " + open + "Cruz" + close),
        {{"concerns", "Tired " + word},
         {"wellness_goals", "Sleep " + open + "better" + close + " and " + open + "walk" + close},
         {"medications", "Metformin " + close + "500 mg" + open},
         {"supplements", "Fish " + open + "oil" + close},
         {"allergies", "Shrimp " + open + "hives" + close},
         {"conditions", QJsonArray{"Asthma " + open + "mild" + close}}});
    const QString path = root->filePath("new/summary.pdf");
    // The client goes in alone, with no session id, time or stored document, so this runs the path
    // of the intake-only handout in each language.
    const ConsultationReportResult result = createIntakeSessionPdf(client, path, language);
    QVERIFY2(result.ok, qPrintable(result.statusMessage));
    QCOMPARE(result.pdfPath, path);
    QCOMPARE(pdfPageCount(path), 4);
    QVERIFY(pdfInfoField(path, "Page size").contains("(A4)"));
    // The concern is there, shortened as the budget says, and every page
    // ends with its footer.
    const QString text = readerText(pdfText(path));
    QVERIFY2(text.contains("Tired Pneumonoultramicroscopic"), qPrintable(text));
    QVERIFY2(text.contains("[...]"), qPrintable(text));
    // The expected footer comes from pageFooterText() and follows any change made there; the
    // wording itself is pinned down in footerTextFollowsTheReportLanguage().
    for (int page = 1; page <= 4; ++page)
        QVERIFY2(text.contains(pageFooterText(page, 4, language)), qPrintable(text));
    QVERIFY(leftovers(root->filePath("new")).isEmpty());
}

void TestConsultationReportPdf::pagesThatOverflowOnceAreRebuiltCompact()
{
    const QString path = root->filePath("summary.pdf");
    // The real builder does the work and the pages are changed afterwards, so everything but the
    // added filler is what the export would print.
    const ConsultationPageBuilder builder = [](const QJsonObject &record, const QJsonObject &document,
                                               const QString &header, const QString &font, ReportPageLayout layout,
                                               const QString &language) {
        QStringList pages = buildConsultationReportHtml(record, document, header, font, layout, language);
        // 200 extra paragraphs make the third sheet far too tall, but in the Normal layout only.
        // The export has to notice that one page of four does not fit and build all of them again
        // as Compact.
        if (layout == ReportPageLayout::Normal)
            pages[2] += QString("<p>filler</p>").repeated(200);
        return pages;
    };
    const ConsultationReportResult result = createConsultationPdf(richRecord(), path, "en", builder);
    QVERIFY2(result.ok, qPrintable(result.statusMessage));
    // The result must carry the pages that were printed. Filler in the html would mean that it
    // still held the first attempt, although the PDF was made from the second.
    QVERIFY(!result.html.contains("filler"));
    QCOMPARE(pdfPageCount(path), 4);
}

void TestConsultationReportPdf::pagesThatStillOverflowCompactShortenTheAllergies()
{
    const QString path = root->filePath("summary.pdf");
    const ConsultationPageBuilder builder = [](const QJsonObject &record, const QJsonObject &document,
                                               const QString &header, const QString &font, ReportPageLayout layout,
                                               const QString &language) {
        QStringList pages = buildConsultationReportHtml(record, document, header, font, layout, language);
        // The filler is added for Normal and for Compact, so both are refused and the third layout
        // is the only one that can succeed. It goes on page 1, the page that holds the allergies.
        if (layout != ReportPageLayout::CompactShortAllergies)
            pages[0] += QString("<p>filler</p>").repeated(200);
        return pages;
    };
    const ConsultationReportResult result = createConsultationPdf(safetyRecord(), path, "en", builder);
    QVERIFY2(result.ok, qPrintable(result.statusMessage));
    QVERIFY(!result.html.contains("filler"));
    const QString text = readerText(pdfText(path, 1, 1));
    // Four of the five allergies are printed whole and the mark stands in place of the fifth. Even
    // in this last layout the cut falls between two entries and not inside the words of one, so
    // that no allergy is printed half.
    QVERIFY2(text.contains("Allergies: Penicillin (rash and swelling), sulfa drugs, shellfish (hives), latex gloves "
                           "[...]"),
             qPrintable(text));
}

void TestConsultationReportPdf::pageOneShowsEverySafetyEntryWholeAndTheFixedSentences_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en";
    QTest::newRow("tl") << "tl";
    QTest::newRow("cb") << "cb";
}

void TestConsultationReportPdf::pageOneShowsEverySafetyEntryWholeAndTheFixedSentences()
{
    QFETCH(QString, language);
    const QJsonObject record = safetyRecord();
    const QJsonObject client = record.value("client").toObject();
    const QString path = root->filePath("safety.pdf");
    const ConsultationReportResult result = createConsultationPdf(record, path, language);
    QVERIFY2(result.ok, qPrintable(result.statusMessage));
    const QString page = readerText(pdfText(path, 1, 1));

    // Every allergy, and the list exactly as the client wrote it.
    const QStringList allergies = entriesOf(client.value("allergies").toString());
    QCOMPARE(allergies.size(), 5);
    for (const QString &allergy : allergies)
        QVERIFY2(page.contains(allergy), qPrintable(allergy + "\n" + page));
    // The loop above finds each allergy wherever it stands; this asks for the order and the commas
    // as well, with no [...] in between.
    QVERIFY(page.contains(client.value("allergies").toString()));
    // Other lists lose whole entries only.
    const QStringList conditions = entriesOf(client.value("conditions").toString());
    const QStringList medicines = entriesOf(client.value("medications").toString());
    QCOMPARE(conditions.size(), 8);
    QCOMPARE(medicines.size(), 7);
    // These lists may be shortened to fit, so the exact number is left open. A result of 0 would
    // mean that the first entry was cut or missing, or that a later cut fell inside an entry.
    QVERIFY2(printedEntries(page, conditions) >= 1, qPrintable(page));
    QVERIFY2(printedEntries(page, medicines) >= 1, qPrintable(page));
    QVERIFY(page.contains(client.value("supplements").toString()));

    // Fixed safety wording, whole, in the report language.
    for (const char *sentence :
         {"Review the complete intake before selecting lifestyle changes; shortened text is not a complete safety "
          "review.",
          "Current severe, sudden or rapidly worsening symptoms need urgent care, not a wellness session. This report "
          "does not assess or rule out emergencies."}) {
        // Both sides pass through readerText(), so it does not matter where the page breaks the
        // sentence into lines.
        const QString expected = readerText(translateText(QString::fromUtf8(sentence), language));
        QVERIFY2(page.contains(expected), qPrintable(expected + "\n" + page));
    }
    // The entered 150/95 asks for a confirmation, printed whole.
    const QString action = readerText(translateText(
        "Repeat with correct technique and arrange clinical confirmation. Lifestyle support complements care; it does "
        "not replace assessment or prescribed medicines.",
        language));
    const QString pageFour = readerText(pdfText(path, 4, 4));
    QVERIFY2(pageFour.contains(action), qPrintable(action + "\n" + pageFour));
    // The check above finds the translated sentence but would also pass if the English one were
    // printed beside it. Its last words stand for the whole English sentence here.
    if (language != "en")
        QVERIFY(!pageFour.contains("prescribed medicines"));
}

void TestConsultationReportPdf::pageOneGivesTheOneReasonForNoBmi_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QJsonValue>("height");
    QTest::addColumn<QJsonValue>("weight");
    QTest::addColumn<QString>("reason");
    // Whether the record keeps a document written while the engine still
    // asked for a height and weight its validation had refused.
    QTest::addColumn<bool>("asking");
    // 260 kg at 160 cm gives 260 / (1.6 * 1.6) = 101.6, above the limit of 100, though the height
    // and the weight are each inside the adult range. That is why this reason is separate from the
    // one for the range.
    const QString implausible =
        "The recorded height and weight give a value outside what a body-mass index can be (above 5 and below 100); "
        "check the units: height in centimetres, weight in kilograms.";
    const QString range =
        QString::fromUtf8("Adult BMI uses a height of 100–250 cm and a weight of 20–500 kg; the recorded values are "
                          "outside it.");
    for (const char *language : {"en", "tl", "cb"}) {
        // 160 cm and 260 kg (pounds typed as kilograms) are both in the
        // adult range but give no value a BMI can have.
        QTest::addRow("%s 160 cm and 260 kg", language)
            << language << QJsonValue(160) << QJsonValue(260) << implausible << false;
        // Outside what the intake keeps: refused by the engine's
        // validation, yet given.
        QTest::addRow("%s 250.1 cm", language) << language << QJsonValue(250.1) << QJsonValue(80) << range << false;
        // 60 / (0.299 * 0.299) is about 671, so this row breaks both rules, the range of the
        // height and the limit of the value. The reason expected is the range: it has to be tested
        // before the value is judged.
        QTest::addRow("%s 29.9 cm", language) << language << QJsonValue(29.9) << QJsonValue(60) << range << false;
        // Here too both rules are broken, as 500.1 kg at 180 cm gives about 154, and the range is
        // again the reason expected.
        QTest::addRow("%s 500.1 kg", language) << language << QJsonValue(180) << QJsonValue(500.1) << range << false;
        // Height and weight are strings in this row and numbers in the rows above, since a record
        // may hold either; hence the QJsonValue columns.
        QTest::addRow("%s a height typed as .5", language)
            << language << QJsonValue(".5") << QJsonValue("70") << range << false;
        QTest::addRow("%s 250.1 cm, a stored document asking for both", language)
            << language << QJsonValue(250.1) << QJsonValue(80) << range << true;
    }
}

// A height and weight that give no adult BMI: page one says why in the
// report language, the reason every other output gives, and asks for
// nothing that was given; the age stored as a number is printed.
void TestConsultationReportPdf::pageOneGivesTheOneReasonForNoBmi()
{
    QFETCH(QString, language);
    QFETCH(QJsonValue, height);
    QFETCH(QJsonValue, weight);
    QFETCH(QString, reason);
    QFETCH(bool, asking);
    // The age is a number, where other clients in these tests have it as a string; the last check
    // expects it on the page as "44 / Male".
    const QJsonObject client{{"name", "Ramon Dizon"}, {"age", 44},        {"gender", "Male"},
                             {"height", height},      {"weight", weight}, {"concerns", "Low energy"}};
    QJsonObject record{{"session_id", "s-56"}, {"client", client}};
    if (asking) {
        const IntakeEngineResult engine = buildIntakeWellnessReport(client);
        QVERIFY2(engine.ok, qPrintable(engine.message));
        QJsonObject document = engine.document;
        // The engine's own section is replaced by the one for a missing height and weight. The
        // stored document then contradicts the client's answers, and the page has to go by the
        // answers.
        document.insert("bmi_profile", buildBmiSection(false, 0));
        record.insert("wellness_consultation", document);
    }
    const QString path = root->filePath("bmi.pdf");
    const ConsultationReportResult result = createConsultationPdf(record, path, language);
    QVERIFY2(result.ok, qPrintable(result.statusMessage));
    const QString page = readerText(pdfText(path, 1, 1));
    // readerText() leaves the en dash U+2013 as it is, while the page shows the range with a plain
    // hyphen, so the expected text is changed to match. In "100–250 cm" this gives "100-250 cm".
    const QString shownReason = readerText(translateText(reason, language)).replace(QChar(0x2013), '-');
    // The two sentences are joined with one blank and searched for as one text, so the reason has
    // to follow straight after the statement and not merely stand somewhere on the page.
    QVERIFY2(page.contains(readerText(translateText("Not calculated from the available intake.", language)) + " "
                           + shownReason),
             qPrintable(shownReason + "\n" + page));
    if (language != "en")
        QVERIFY2(!page.contains(readerText(reason).left(30)), qPrintable(page));
    // Both the English and the translated request are looked for, without regard to case, because
    // a text missed by the translation would show up in English.
    for (const QString &asked : {QStringLiteral("Height and weight required"),
                                 translateText(QStringLiteral("Height and weight required"), language)})
        QVERIFY2(!page.contains(asked, Qt::CaseInsensitive), qPrintable(page));
    // A printed value would bring its unit along, so the unit must be absent. readerText() turns
    // the superscript two into a 2, and the search stops before it. The next check looks for
    // 101.6, the value that 160 cm and 260 kg would give.
    QVERIFY2(!page.contains("kg/m"), qPrintable(page));
    QVERIFY2(!page.contains("101.6"), qPrintable(page));
    QVERIFY2(page.contains("44 / Male"), qPrintable(page));
}

void TestConsultationReportPdf::pageOneKeepsAnswersThatAreTablePhrases_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("tl") << "tl";
    QTest::newRow("cb") << "cb";
}

void TestConsultationReportPdf::pageOneKeepsAnswersThatAreTablePhrases()
{
    QFETCH(QString, language);
    // Several of these answers are also phrases of the program, such as "Overview" or "Monitor".
    // If the translation ran over the finished page and not over the program's own texts, these
    // client words would be changed too.
    const QJsonObject client{{"name", "ANA REYES"},       {"age", "41"},
                             {"gender", "Female"},        {"concerns", "Sleep"},
                             {"wellness_goals", "Diet"},  {"blood_pressure", "Blood pressure"},
                             {"blood_sugar", "Overview"}, {"conditions", "Sleep & recovery"},
                             {"allergies", "Monitor"},    {"medications", "Hydration"}};
    const QString path = root->filePath("phrases.pdf");
    const ConsultationReportResult result =
        createConsultationPdf(QJsonObject{{"session_id", "s-1"}, {"client", client}}, path, language);
    QVERIFY2(result.ok, qPrintable(result.statusMessage));
    const QString page = readerText(pdfText(path, 1, 1));
    // Gives the label as the page should print it. The expected lines below join a translated
    // label to an untranslated answer, so a line matches only if the one was translated and the
    // other was left alone.
    const auto label = [&language](const char *english) {
        return readerText(translateText(QString::fromUtf8(english), language));
    };
    for (const QString &line :
         {label("Recorded blood pressure") + ": Blood pressure", label("Recorded blood glucose") + ": Overview",
          label("Reported conditions") + ": Sleep & recovery", label("Allergies") + ": Monitor"}) {
        QVERIFY2(page.contains(line), qPrintable(line + "\n" + page));
    }
    // The client gave medicines but no supplements. The two share one line, with the answer before
    // the slash as typed and the program's sentence for a missing answer, translated, after it.
    QVERIFY2(page.contains(": Hydration / " + label("Not recorded - clarify with the client.")), qPrintable(page));
    // The concern and the goal cards hold the answer alone.
    QStringList lines;
    // readerText() would remove the line breaks, so the raw text is split instead. An answer that
    // fills a line alone shows that no label or translated word was added to it in the card.
    for (const QString &line : pdfText(path, 1, 1).split('\n'))
        lines << line.trimmed();
    QVERIFY(lines.contains("Sleep"));
    QVERIFY(lines.contains("Diet"));
    // Guards the test itself: if this label had no translation, the checks above would compare
    // English with English and prove nothing about the difference between labels and answers.
    QVERIFY(label("Recorded blood pressure") != "Recorded blood pressure");
}

void TestConsultationReportPdf::clientWordsAsTypedAndProgramTextsInTheLanguageOnPagesOneAndTwo_data()
{
    // The shared helper sets up the columns "language" and "client" that the test fetches, as none
    // are added here, and fills in the rows for the languages given.
    addClientWordsRows({"en", "tl", "cb"});
}

void TestConsultationReportPdf::clientWordsAsTypedAndProgramTextsInTheLanguageOnPagesOneAndTwo()
{
    QFETCH(QString, language);
    QFETCH(QJsonObject, client);
    // The engine runs here and its document goes into the record, so the priorities read from it
    // further down are those of the document the report was given.
    const IntakeEngineResult engine = buildIntakeWellnessReport(client);
    QVERIFY2(engine.ok, qPrintable(engine.message));
    const QString path = root->filePath("words.pdf");
    const ConsultationReportResult result = createConsultationPdf(
        QJsonObject{{"session_id", "s-48"}, {"client", client}, {"wellness_consultation", engine.document}}, path,
        language);
    QVERIFY2(result.ok, qPrintable(result.statusMessage));
    const QString pageOne = readerText(pdfText(path, 1, 1));
    const QString pageTwo = readerText(pdfText(path, 2, 2));
    const auto program = [&language](const QString &english) { return readerText(translateText(english, language)); };

    // The client's answers as typed (a page prints an answer on one line):
    // every character on the page as written, and in the PDF every character
    // a font can show (a noncharacter the client pasted has no glyph).
    const QString pageOneHtml = buildConsultationReportHtml(
        QJsonObject{{"session_id", "s-48"}, {"client", client}}, engine.document, QString(), "Noto Sans",
        ReportPageLayout::Normal, language).first();
    // Each answer is looked for twice. The HTML must hold it escaped and complete; the PDF text
    // can hold only what a font draws, so characters without a visible glyph are taken out of the
    // expected text there.
    for (const char *key : {"concerns", "wellness_goals"}) {
        // As shown: a typed U+FDD0/U+FDD1 is the invisible word joiner.
        const QString answer = shownClientLine(client.value(key).toString()).simplified();
        QVERIFY2(pageOneHtml.contains(answer.toHtmlEscaped()), qPrintable(key + ("\n" + pageOneHtml)));
        // U+2060 is the invisible word joiner and U+FDD0 to U+FDEF are noncharacters. They were
        // present in the HTML check above, so removing them here does not hide the loss of a
        // character on the way into the page.
        QVERIFY2(
            pageOne.contains(QString(answer).remove(QRegularExpression(QString::fromUtf8("[\u2060\uFDD0-\uFDEF]")))),
            qPrintable(key + ("\n" + pageOne)));
    }
    // These checks run only for a client whose allergies contain "1,000 mg". The comma inside the
    // number is the point: taken as a separator, it would split the dose into two entries.
    const QString allergies = client.value("allergies").toString();
    if (allergies.contains("1,000 mg")) {
        QVERIFY2(pageOne.contains(program("Allergies") + ": " + allergies), qPrintable(pageOne));
        QVERIFY2(
            pageOne.contains(client.value("medications").toString() + " / " + client.value("supplements").toString()),
            qPrintable(pageOne));
    }
    // The program's words as the table gives them, whatever the client
    // typed: the card titles, the session label, the focus names.
    for (const char *title : {"Your reported concerns", "What you want to improve"})
        QVERIFY2(pageOne.contains(program(title)), title);
    QVERIFY2(pageOne.contains(program("Session") + ": s-48"), qPrintable(pageOne));
    const ReportTextTable &table = reportTextTable();
    const QJsonArray priorities = engine.document.value("consultation_brief").toObject().value("priorities").toArray();
    QStringList focus;
    // At most three priorities are named on page one, in the order of the engine's list and joined
    // by a semicolon and a blank. With fewer than three, qMin() keeps the loop inside the array;
    // with none, the check is left out.
    for (int i = 0; i < qMin(3, priorities.size()); ++i)
        focus << program(priorities.at(i).toObject().value("name").toString());
    if (!focus.isEmpty())
        QVERIFY2(pageOne.contains(focus.join("; ")), qPrintable(focus.join("; ") + "\n" + pageOne));
    if (language == "en")
        return;
    // Page 2: every body-system name and every single linked field that is a
    // text of the table is printed as its translation.
    for (int row = 0; row < table.rowCount(); ++row) {
        const QString english = table.english(row);
        for (const QString &cell : {QStringLiteral("Diet"), QStringLiteral("Sleep & recovery"),
                                    QStringLiteral("Heart & circulation"), QStringLiteral("Overview")}) {
            // A cell is checked only if it is a text of the table, as only then is there a
            // translation to expect. The pattern asks for a character that is not a letter, or the
            // edge of the text, on both sides: "Diet" counts as left in English, but a longer word
            // such as "Dietary" does not.
            if (english == cell)
                QVERIFY2(!pageTwo.contains(
                             QRegularExpression("(^|[^\\p{L}])" + QRegularExpression::escape(cell) + "([^\\p{L}&]|$)")),
                         qPrintable(cell + "\n" + pageTwo));
        }
    }
}

void TestConsultationReportPdf::pageTwoNamesEveryLinkedFieldByItsLabelInTheLanguage_data()
{
    // English is left out because the labels are English themselves, so there would be no
    // translation to look for.
    addClientWordsRows({"tl", "cb"});
}

void TestConsultationReportPdf::pageTwoNamesEveryLinkedFieldByItsLabelInTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QJsonObject, client);
    const IntakeEngineResult engine = buildIntakeWellnessReport(client);
    QVERIFY2(engine.ok, qPrintable(engine.message));
    const QString path = root->filePath("fields.pdf");
    const QJsonObject record{{"session_id", "s-56"}, {"client", client}, {"wellness_consultation", engine.document}};
    const ConsultationReportResult result = createConsultationPdf(record, path, language);
    QVERIFY2(result.ok, qPrintable(result.statusMessage));
    const QString pageTwo = readerText(pdfText(path, 2, 2));
    // The cells as the page wrote them, before the PDF set them in columns.
    const QString html = buildConsultationReportHtml(record, engine.document, QString(), "Noto Sans",
                                                     ReportPageLayout::Normal, language)
                             .at(1);
    // Narrow table cells break a label over several lines, and the text read back may mix in
    // blanks at those places. With all whitespace removed from both sides, only the letters and
    // their order are compared.
    const auto compact = [](QString text) { return text.remove(QRegularExpression("\\s")); };

    // Every field of the first sixteen topics is named by its label: a label
    // the table has is printed as its translation, in a cell of several
    // labels too, and no key is turned into words.
    const QJsonArray systems = engine.document.value("body_systems").toArray();
    // Counts the topics that link to more than one label. The check after the loop fails if there
    // were none, because the case of several labels in one cell would then never have been tried.
    int severalLabels = 0;
    for (int i = 0; i < qMin(16, systems.size()); ++i) {
        QStringList labels;
        for (const QJsonValue &item : systems.at(i).toObject().value("evidence").toArray()) {
            const QString field = item.toObject().value("field").toString();
            // The key blood_pressure becomes "blood pressure". If the label of a field reads the
            // same apart from its capitals, finding those words on the page proves nothing, so the
            // check is made only where key and label differ.
            const QString words = QString(field).replace('_', ' ');
            if (field.contains('_') && intakeFieldLabel(field).compare(words, Qt::CaseInsensitive) != 0)
                QVERIFY2(!pageTwo.contains(words, Qt::CaseInsensitive), qPrintable(field + "\n" + pageTwo));
            // Two fields can have the same label, and a topic can name a field twice. Keeping each
            // label once makes the count of labels, and with it severalLabels, right.
            if (!labels.contains(intakeFieldLabel(field)))
                labels << intakeFieldLabel(field);
        }
        severalLabels += labels.size() > 1 ? 1 : 0;
        for (const QString &label : labels) {
            const QString translated = translateText(label, language);
            if (translated == label)
                continue;
            QVERIFY2(!pageTwo.contains(QRegularExpression("(^|[^\\p{L}])" + QRegularExpression::escape(label)
                                                          + "([^\\p{L}&]|$)")),
                     qPrintable(label + "\n" + pageTwo));
            // Only the first label of a topic is required to appear in translation. For the later
            // ones the check above, that their English form is gone, is the whole test.
            if (labels.indexOf(label) == 0) {
                QVERIFY2(html.contains(translated.toHtmlEscaped()), qPrintable(translated + "\n" + html));
                QVERIFY2(compact(pageTwo).contains(compact(readerText(translated))),
                         qPrintable(translated + "\n" + pageTwo));
            }
        }
    }
    QVERIFY(severalLabels > 0);
}

void TestConsultationReportPdf::compactPagesShortenTheSameTextsInEveryLanguage()
{
    // The places where the compact pages shorten a text, in page order: a
    // text of the table is printed whole in every language, so a place is
    // shortened in all three languages or in none.
    const QJsonObject record = richRecord();
    const QJsonObject document = record.value("wellness_consultation").toObject();
    // Gives the page and paragraph number of each text that carries the mark of a cut. The HTML is
    // read directly, without making a PDF, so the numbers do not depend on how lines or columns
    // fall on the sheet.
    const auto shortened = [&](const QString &language) {
        QStringList places;
        const QStringList pages =
            buildConsultationReportHtml(record, document, QString(), "Noto Sans", ReportPageLayout::Compact, language);
        for (int page = 0; page < pages.size(); ++page) {
            // The pattern takes "<p>" and "<p class=" but not a longer tag such as "<pre>". Part 0
            // is what stands before the first paragraph, so the first paragraph has the number 1.
            // Comparing languages this way also needs each page to have its paragraphs in the same
            // order.
            const QStringList paragraphs = pages.at(page).split(QRegularExpression("<p[ >]"));
            for (int i = 0; i < paragraphs.size(); ++i) {
                if (paragraphs.at(i).contains("[...]"))
                    places << QString("page %1 paragraph %2").arg(page + 1).arg(i);
            }
        }
        return places;
    };
    const QStringList english = shortened("en");
    QCOMPARE(shortened("tl"), english);
    QCOMPARE(shortened("cb"), english);
    // A table sentence the compact budget would have cut in Tagalog is whole.
    const QString pages =
        buildConsultationReportHtml(record, document, QString(), "Noto Sans", ReportPageLayout::Compact, "tl")
            .join(QString());
    const QString hydration = document.value("philippine_lifestyle_plan")
                                  .toObject()
                                  .value("hydration_plan")
                                  .toObject()
                                  .value("starting_step")
                                  .toString();
    const QString translated = translateText(hydration, "tl");
    // If the text comes back unchanged there is no translation to look for, and the check is left
    // out.
    if (translated != hydration)
        QVERIFY2(pages.contains(translated.toHtmlEscaped()), qPrintable(translated));
}

void TestConsultationReportPdf::engineFailureIsTheStatusMessage()
{
    // A data root under a plain file: the default knowledge base cannot be
    // created, so the engine refuses and its own text reaches the operator.
    QVERIFY(writeFile(root->filePath("plain-file"), "x"));
    // init() has already set the variable for this test; this replaces it until init() sets it
    // again for the next. The client has a name, since a blank one would be refused with the
    // message about a missing intake record before the engine had its turn.
    qputenv("HALCYRENTIX_DATA_ROOT", root->filePath("plain-file/data").toLocal8Bit());
    const ConsultationReportResult result =
        createConsultationPdf(QJsonObject{{"client", QJsonObject{{"name", "ANA"}}}}, root->filePath("a.pdf"), "en");
    QVERIFY(!result.ok);
    // The wording belongs to the engine, so the test asks only that a text is there. No PDF may
    // exist after it.
    QVERIFY(!result.statusMessage.isEmpty());
    QVERIFY(!QFileInfo::exists(root->filePath("a.pdf")));
}

void TestConsultationReportPdf::intakeSessionsGetTheirOwnIdsAndFiles()
{
    const QJsonObject intake{{"name", "ANA REYES"}, {"age", "41"}, {"height", "160"}, {"weight", "60"}};
    // The record is checked by itself first: the answers are kept as they came, there are no
    // readings, the time is in UTC to the second with a final Z, and the id has no braces, as it
    // also serves as a file name.
    const QJsonObject record = buildIntakeSessionRecord(intake);
    QCOMPARE(record.value("schema").toString(), QString("halcyrentix-intake-session-v1"));
    QCOMPARE(record.value("status").toString(), QString("completed"));
    QCOMPARE(record.value("source_type").toString(), QString("client_intake"));
    QCOMPARE(record.value("client").toObject(), intake);
    QCOMPARE(record.value("readings").toArray(), QJsonArray());
    QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$")
                .match(record.value("created_at").toString())
                .hasMatch());
    QVERIFY(!record.value("session_id").toString().contains('{'));

    // The same answers are used twice on purpose. File name and footer title are both made from
    // the session id, so a new id for each call keeps the second handout from overwriting the
    // first.
    const ConsultationReportResult first = createIntakeSessionPdf(intake, QString(), "en");
    const ConsultationReportResult second = createIntakeSessionPdf(intake, QString(), "en");
    QVERIFY2(first.ok && second.ok, qPrintable(first.statusMessage + " / " + second.statusMessage));
    QVERIFY(first.pdfPath != second.pdfPath);
    QVERIFY(first.footerTitle != second.footerTitle);
    QCOMPARE(pdfPageCount(first.pdfPath), 4);
}

void TestConsultationReportPdf::logoIsReadScaledOntoTheWhiteCanvas()
{
    // The workstation's own identity always uses the built-in branding; a
    // clinic installation under another name has its own logo.
    const QString identity = QCoreApplication::applicationName();
    // The application name is shared by the whole process, so it has to be put back or the tests
    // that follow would run under the clinic's name.
    QCoreApplication::setApplicationName("Bayanihan Wellness");
    // A failed QVERIFY returns from the test at once, and the guard still runs then. It removes
    // the config file first, while the application name is the one under which the file was
    // written, and only then restores the name.
    const auto restore = qScopeGuard([&identity] {
        QFile::remove(appConfigFilePath());
        QCoreApplication::setApplicationName(identity);
    });
    const auto useLogo = [](const QString &logo) {
        const QByteArray config = QJsonDocument(QJsonObject{{"branding", QJsonObject{{"logo_path", logo}}}}).toJson();
        return writeFile(appConfigFilePath(), config);
    };

    // The picture is 4 to 1 and the canvas 640 x 256. Width decides the scale, 640 / 4000 = 0.16,
    // which gives a band of 640 x 160 and leaves 48 rows of white above and below it.
    QImage wide(4000, 1000, QImage::Format_RGB32);
    wide.fill(QColor("#204080"));
    QVERIFY(wide.save(root->filePath("wide.png")));
    QVERIFY(useLogo(root->filePath("wide.png")));
    ConsultationReportResult result = createConsultationPdf(richRecord(), root->filePath("logo.pdf"), "en");
    QVERIFY2(result.ok, qPrintable(result.statusMessage));
    const QImage canvas = result.imageResources.value("halcyrentix://branding/logo");
    QCOMPARE(canvas.size(), QSize(640, 256));
    QCOMPARE(canvas.format(), QImage::Format_ARGB32_Premultiplied);
    // The middle of the canvas lies inside the band and has the colour of the logo; the point at
    // 2, 2 lies in the white rows above it.
    QCOMPARE(QColor(canvas.pixel(320, 128)).name(), QString("#204080"));
    QCOMPARE(QColor(canvas.pixel(2, 2)).name(), QString("#ffffff")); // 640 x 160 band, centred
    // The canvas is four times as wide and as high as the space it fills on the page, so the logo
    // keeps detail when the PDF is printed or enlarged.
    QVERIFY(result.pages.at(0).contains("<img src='halcyrentix://branding/logo' width='160' height='64'>"));

    // A file that is no picture must not stop the report. The page is then made without a logo,
    // with neither an image resource nor an img tag that would point to nothing.
    QVERIFY(writeFile(root->filePath("not-an-image.png"), "plain text, not a picture"));
    QVERIFY(useLogo(root->filePath("not-an-image.png")));
    result = createConsultationPdf(richRecord(), root->filePath("logo.pdf"), "en");
    QVERIFY2(result.ok, qPrintable(result.statusMessage));
    QVERIFY(result.imageResources.isEmpty());
    QVERIFY(!result.pages.at(0).contains("<img"));
}

void TestConsultationReportPdf::headerLeavesOutEmptyBrandingLines_data()
{
    QTest::addColumn<QJsonObject>("branding");
    QTest::addColumn<QStringList>("contactLines"); // as printed, in order

    const QString address = "12 Mabini St, Cebu City";
    const QString phone = "+63 32 555 0101";
    QTest::newRow("default branding: no address, no phone") << QJsonObject() << QStringList();
    QTest::newRow("address only") << QJsonObject{{"address", address}} << QStringList{address};
    QTest::newRow("phone only") << QJsonObject{{"phone", phone}} << QStringList{phone};
    // An address of blanks only counts as empty, so the phone has to stand alone, without an empty
    // line before it.
    QTest::newRow("blank address, phone") << QJsonObject{{"address", "   "}, {"phone", phone}} << QStringList{phone};
    QTest::newRow("address and phone") << QJsonObject{{"address", address}, {"phone", phone}}
                                       << QStringList{address, phone};
    // QString::arg() takes "%4" for a placeholder. The row makes sure that an address containing
    // one comes out as typed and is not swapped for another part of the header.
    QTest::newRow("address with a percent sign")
        << QJsonObject{{"address", "Unit %4, " + address}} << QStringList{"Unit %4, " + address};
}

// The header is the clinic's letterhead: an empty branding line is left out
// rather than printed as a field to clarify with the client, in the scan
// handout and in the intake-only one.
void TestConsultationReportPdf::headerLeavesOutEmptyBrandingLines()
{
    QFETCH(QJsonObject, branding);
    QFETCH(QStringList, contactLines);

    const QString identity = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName("Bayanihan Wellness");
    const auto restore = qScopeGuard([&identity] {
        QFile::remove(appConfigFilePath());
        QCoreApplication::setApplicationName(identity);
    });
    QVERIFY(writeFile(appConfigFilePath(), QJsonDocument(QJsonObject{{"branding", branding}}).toJson()));

    QString header;
    // The header reaches the test through the page builder, which is handed it as finished HTML.
    // The real builder is called with the same arguments, so the PDF is the normal one; if the
    // export builds the pages more than once, the header of the last call is kept.
    const ConsultationPageBuilder capture = [&header](const QJsonObject &record, const QJsonObject &document,
                                                      const QString &headerHtml, const QString &font,
                                                      ReportPageLayout layout, const QString &language) {
        header = headerHtml;
        return buildConsultationReportHtml(record, document, headerHtml, font, layout, language);
    };
    const QString path = root->filePath("header.pdf");
    const ConsultationReportResult result = createConsultationPdf(richRecord(), path, "en", capture);
    QVERIFY2(result.ok, qPrintable(result.statusMessage));

    QVERIFY(!header.isEmpty());
    QVERIFY2(!header.contains("Not recorded"), qPrintable(header));
    QVERIFY2(!header.contains("<p class='small'></p>"), qPrintable(header));
    QVERIFY(result.pages.at(0).contains(header));
    QStringList escapedLines;
    for (const QString &line : contactLines)
        escapedLines << line.toHtmlEscaped();
    // The contact lines share one paragraph, each escaped and with a break between them. Without
    // any line the whole paragraph is expected to be gone, not left empty.
    const QString contact =
        contactLines.isEmpty() ? QString() : "<p class='small'>" + escapedLines.join("<br>") + "</p>";
    // One small paragraph belongs to the header in any case, and the contact paragraph is the
    // second, so the count is 1 without contact lines and 2 with them.
    QCOMPARE(header.count("<p class='small'>"), contactLines.isEmpty() ? 1 : 2);
    if (!contact.isEmpty())
        QCOMPARE(header.count(contact), 1);

    // The printed page shows each contact line once.
    const QString firstPage = pdfText(path, 1, 1);
    for (const QString &line : contactLines)
        QCOMPARE(firstPage.count(line), 1);

    // The intake-only handout has the same letterhead.
    const ConsultationReportResult intake =
        createIntakeSessionPdf(QJsonObject{{"name", "ANA REYES"}, {"age", "41"}}, QString(), "en");
    QVERIFY2(intake.ok, qPrintable(intake.statusMessage));
    // The header captured from the scan handout is looked for as it stands in the intake-only
    // pages, so the two may not differ even in their markup.
    QVERIFY(intake.pages.at(0).contains(header));
}

void TestConsultationReportPdf::toolWritesThePdfAndPrintsTwoLines()
{
    const QString tool = QStringLiteral(VORNEXA_BIN_DIR "/vornexa-consultation-docs");
    const QString recordPath = QStringLiteral(VORNEXA_SOURCE_DIR "/tests/consultation/data/summary-rich-record.json");
    // The tool is a process of its own; the data root is handed over in its environment so that
    // its default paths also end up in this test's folder.
    const QStringList environment{"HALCYRENTIX_DATA_ROOT=" + root->path() + "/data"};
    ProcessResult run = runProcess(tool, {"pdf", recordPath, root->filePath("tool.pdf"), "tl"}, environment);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QString::fromUtf8(run.standardOutput),
             "Four-page consultation summary created. Full details remain in the scan report.\n"
                 + root->filePath("tool.pdf") + "\n");
    QVERIFY(pdfText(root->filePath("tool.pdf"), 4, 4).contains("Pahina 4 sa 4"));

    QVERIFY(writeFile(root->filePath("blank.json"), R"({"name": " "})"));
    // The empty argument asks for the default path. On failure the tool still prints two lines,
    // the message and an empty path, which is why the output ends in two line breaks and a caller
    // can always read the path from the second line.
    run = runProcess(tool, {"intake-pdf", root->filePath("blank.json"), "", "en"}, environment);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QString::fromUtf8(run.standardOutput), QString("A client intake record is required.\n\n"));

    QVERIFY(writeFile(root->filePath("intake.json"), R"({"name": "ANA", "age": 41})"));
    run = runProcess(tool, {"intake-pdf", root->filePath("intake.json"), "", "tl"}, environment);
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = QString::fromUtf8(run.standardOutput).split('\n');
    // value(1) gives an empty string if the tool printed a single line, so the check fails in the
    // normal way where at(1) would stop the program.
    QVERIFY(lines.value(1).startsWith(root->path() + "/data/reports/"));
    QCOMPARE(pdfPageCount(lines.value(1)), 4);

    // Output path and language are left out. Exit code 2 marks a wrong call and keeps it apart
    // from code 1, a report that was refused.
    QCOMPARE(runProcess(tool, {"pdf", recordPath}).exitCode, 2);
}

void TestConsultationReportPdf::threePagesAreRefusedWithTheWriterUntouched()
{
    ConsultationReportResult result = pagesResult();
    // One page too few. The writer's settings are noted below before the call, to show that the
    // number of pages is checked before the painter changes anything on the writer.
    result.pages.removeLast();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    const int resolution = writer.resolution();
    const QMarginsF margins = writer.pageLayout().margins();
    QVERIFY(!paintTextDocumentPages(result, &writer));
    // Here the pages are in order and the writer is missing; the painter has to return false and
    // not use the null pointer.
    QVERIFY(!paintTextDocumentPages(pagesResult(), nullptr));
    QCOMPARE(writer.resolution(), resolution);
    QCOMPARE(writer.pageLayout().margins(), margins);
    // An empty buffer means that painting was never begun, as even a PDF without content would
    // have written some bytes.
    QCOMPARE(buffer.size(), 0);
}

void TestConsultationReportPdf::slightlyTallPageShrinksCentredAndATallerOneIsRefused()
{
    const QSizeF body = bodySize();
    // A4 less 14 mm on each side is 182 x 269 mm. At 96 dpi that is 687.9 x 1016.7, and with 30
    // taken off the height about 987 remains. One unit of play allows for rounding to whole
    // pixels.
    QVERIFY2(qAbs(body.width() - 687) <= 1 && qAbs(body.height() - 987) <= 1,
             qPrintable(QString("%1 x %2").arg(body.width()).arg(body.height())));

    // A full-width red table whose laid-out height is a given share of the
    // body, measured the way the painter lays pages out.
    const auto tallResult = [&body](double share) {
        ConsultationReportResult result = pagesResult();
        QImage spacer(4, 4, QImage::Format_RGB32);
        spacer.fill(Qt::red);
        result.imageResources.insert("test://spacer", spacer);
        QBuffer probeBytes;
        probeBytes.open(QIODevice::WriteOnly);
        QPdfWriter probe(&probeBytes);
        // The probe only lends its resolution to the layout and nothing is painted on it. Heights
        // come out in the units of bodySize() only if the resolution is the same.
        probe.setResolution(96);
        QString html;
        // The height of an image follows from the font and the table in ways not worth working out
        // by hand, so it is searched for. Steps of 2 overshoot the target by very little: for a
        // share of 1.05 the target is about 1036.
        for (int height = 100; height < 3000; height += 2) {
            html = QString("<table width='100%' cellspacing='0' cellpadding='0' bgcolor='#FF0000'><tr><td>"
                           "<img src='test://spacer' width='4' height='%1'></td></tr></table>")
                       .arg(height);
            // These settings have to stay the same as the painter's: no document margin, the
            // report font at 10 points, the device of the probe and the width of the body. If they
            // drift apart, the share measured here is no longer the share the painter sees. The
            // text width must be set before the height is read.
            QTextDocument document;
            document.setDocumentMargin(0);
            document.setDefaultFont(QFont(chooseReportFontFamily(), 10));
            document.documentLayout()->setPaintDevice(&probe);
            document.addResource(QTextDocument::ImageResource, QUrl("test://spacer"), spacer);
            document.setHtml(html);
            document.setTextWidth(body.width());
            if (document.size().height() >= body.height() * share)
                break;
        }
        result.pages[1] = html;
        return result;
    };

    const QString path = root->filePath("tall.pdf");
    bool painted = false;
    // At 1.05 times the body height the page fits when scaled by 1 / 1.05 = 0.952, which the
    // painter accepts.
    QVERIFY(writeFile(path, paintedPdf(tallResult(1.05), &painted)));
    QVERIFY(painted);

    // Sheet 2 at 96 dpi: the red table is about 95 % of the body width, with
    // equal room on both sides.
    const ProcessResult render =
        runProcess("pdftoppm", {"-r", "96", "-f", "2", "-l", "2", "-png", "-singlefile", path, root->filePath("tall")});
    QCOMPARE(render.exitCode, 0);
    const QImage sheet(root->filePath("tall.png"));
    QVERIFY(!sheet.isNull());
    // The table runs over nearly the whole height, so the middle row of the sheet is sure to cross
    // it. The leftmost and the rightmost red pixel then give its two edges.
    const int row = sheet.height() / 2;
    int left = -1;
    int right = -1;
    for (int x = 0; x < sheet.width(); ++x) {
        const QColor c = sheet.pixelColor(x, row);
        // The limits are loose because rendering can soften the colour at the edges of the table.
        if (c.red() > 200 && c.green() < 60 && c.blue() < 60) {
            if (left < 0)
                left = x;
            right = x;
        }
    }
    QVERIFY(left > 0);
    // Both edge pixels belong to the table, hence the + 1. The table was as wide as the body, so
    // this ratio is the scale itself, expected near 0.952.
    const double ratio = double(right - left + 1) / body.width();
    QVERIFY2(ratio > 0.94 && ratio < 0.96, qPrintable(QString::number(ratio)));
    const double margin = 14 / 25.4 * 96;
    // Shrinking a body of about 687 to 654 leaves some 33 pixels, or about 16 on each side when
    // centred. A page pushed to the left margin would leave almost nothing here and all of it on
    // the right.
    const double roomLeft = left - margin;
    const double roomRight = margin + body.width() - (right + 1);
    QVERIFY2(roomLeft > 10 && qAbs(roomLeft - roomRight) <= 2,
             qPrintable(QString("%1 / %2").arg(roomLeft).arg(roomRight)));

    // A taller page stops the job before its first sheet: nothing is drawn.
    QVERIFY(paintedPdf(tallResult(1.12), &painted).isEmpty());
    // This page would need a scale of 1 / 1.12 = 0.89. With the accepted 0.95 above, the smallest
    // scale the painter allows lies between the two.
    QVERIFY(!painted);
}

void TestConsultationReportPdf::imageWiderThanThePageIsRefused()
{
    // Starts as true, so the false expected below can only have come from the painter.
    bool painted = true;
    // The image is not too high but about three times as wide as the body, so the width has to be
    // measured as well as the height. The pages before it would fit, and still nothing may be
    // painted.
    QVERIFY(paintedPdf(pagesResult("en", QSize(2000, 100)), &painted).isEmpty());
    QVERIFY(!painted);
}

void TestConsultationReportPdf::aPageRangeKeepsItsSheetsAndTheirNumbers()
{
    // The range the print dialog hands over: from 2 to past the last.
    const QString path = root->filePath("range.pdf");
    bool painted = false;
    // The upper end lies past the last sheet and is taken as 4, so sheets 2, 3 and 4 are painted.
    // The first page of this PDF is therefore sheet 2, and its footer has to say 2 and not 1.
    QVERIFY(writeFile(path, paintedPdf(pagesResult(), &painted, 2, 9)));
    QVERIFY(painted);
    QCOMPARE(pdfPageCount(path), 3);
    QCOMPARE(footerPageNumbers(path), (QStringList{"2", "3", "4"}));
    QVERIFY(pdfText(path, 1, 1).contains("Sheet body 2"));

    // No range: every sheet, in order, with the footer in the report
    // language and the footer title on each.
    const QString whole = root->filePath("whole.pdf");
    QVERIFY(writeFile(whole, paintedPdf(pagesResult("tl"), &painted)));
    QVERIFY(painted);
    QCOMPARE(footerPageNumbers(whole), (QStringList{"1", "2", "3", "4"}));
    QVERIFY(pdfText(whole, 4, 4).contains("Pahina 4 sa 4"));
    QVERIFY(pdfText(whole, 4, 4).contains("ANA REYES"));
}

void TestConsultationReportPdf::footerTextFollowsTheReportLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("expected");
    QTest::newRow("tl") << "tl"
                        << "Pahina 2 sa 4";
    QTest::newRow("cebuano") << "cebuano"
                             << "Panid 2 sa 4";
    // A language the report does not have, like an empty one, gets the English footer.
    QTest::newRow("fr") << "fr"
                        << "Page 2 of 4";
    QTest::newRow("empty") << ""
                           << "Page 2 of 4";
}

void TestConsultationReportPdf::footerTextFollowsTheReportLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, expected);
    QCOMPARE(pageFooterText(2, 4, language), expected);
}

void TestConsultationReportPdf::reportFontIsTheFirstInstalledPreferredFamily_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("expected"); // empty: the system's general font

    // The order of preference belongs to the program, not to the list of installed fonts: Inter
    // comes first in this list and DejaVu Sans is still chosen.
    QTest::newRow("DejaVu before Inter") << QStringList{"Inter", "DejaVu Sans", "Liberation Serif"} << "DejaVu Sans";
    QTest::newRow("Noto first") << QStringList{"Segoe UI", "Noto Sans"} << "Noto Sans";
    // A different case or a longer family name is not a match, so neither of these counts as one
    // of the preferred fonts.
    QTest::newRow("names are exact") << QStringList{"noto sans", "DejaVu Sans Mono"} << "";
    QTest::newRow("none") << QStringList{} << "";
}

void TestConsultationReportPdf::reportFontIsTheFirstInstalledPreferredFamily()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, expected);
    const QString chosen = chooseReportFontFamily(installed);
    QVERIFY(!chosen.isEmpty());
    // Without a preferred family the answer is the system's general font, which differs between
    // machines; there the test can ask only for a name that is not empty.
    if (!expected.isEmpty())
        QCOMPARE(chosen, expected);
    // fonts-noto-core is in the package list, so the pages use Noto Sans here.
    QCOMPARE(chooseReportFontFamily(), QString("Noto Sans"));
}

// Fonts and text layout in Qt need a QGuiApplication, so this is the GUI form of the test main.
// The class is declared in a .cpp file, which is why the moc output is included after it.
VORNEXA_TEST_MAIN_GUI(TestConsultationReportPdf)
#include "tst_consultationreportpdf.moc"
