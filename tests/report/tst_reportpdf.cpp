// Real PDFs of the body report and of receipts, read back with poppler:
// pages, footers, receipt page geometry, and the atomic save with its
// failures. A printed page range is read back from the print system's job
// (tst_reportprintsystem).

#include "PdfInspection.h"
#include "ReportFixtures.h"
#include "TestSupport.h"

#include "consultation/core/ConsultationSummaryText.h"
#include "report/BodyReportModel.h"
#include "report/BodyReportSummary.h"
#include "report/PrinterDirectory.h"
#include "report/ReceiptPrinting.h"
#include "report/ReportPrinting.h"

#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace reportfixtures;
using vornexa::test::pdfPageCount;
using vornexa::test::pdfText;
using vornexa::test::runProcess;

namespace {

// One millimetre is about 2.835 points, so an 80 mm roll comes to 226.77 points, the figure the
// width rows below expect.
constexpr double kPointsPerMm = 72.0 / 25.4;
// The A4 tests match this word for word on each page, and the overview test also uses it as the
// mark where body text ends. A change to the drawn footer must be made here too.
const QString kFooter = QStringLiteral("VORNEXA | S-2026-0042 | Intake model v4 | References 2026-09-22");

// Page size in points as stored in the file (Qt writes whole points).
QSizeF pageSizePoints(const QString &path, int page)
{
    // Giving the same page as first and last limits pdfinfo to that page and makes it print "Page
    // N size:" with the number, the form the pattern below needs.
    const auto result = runProcess(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QString::number(page),
                                                               QStringLiteral("-l"), QString::number(page), path});
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Page\\s+\\d+ size:\\s+([0-9.]+) x ([0-9.]+)"))
            .match(QString::fromUtf8(result.standardOutput));
    // When nothing matches, for instance because pdfinfo failed, the default QSizeF is -1 by -1,
    // so the callers' size comparisons fail instead of passing on a missing value.
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

// The lowest text bottom on a page, in points from the top.
double lowestTextBottom(const QString &path, int page)
{
    // With -bbox, pdftotext writes a box for each word instead of plain text, and the closing "-"
    // sends it to standard output, where the yMax values are picked out.
    const auto result = runProcess(QStringLiteral("pdftotext"),
                                   {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                    QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")});
    // A page without words gives 0, which makes the gap in the height test as large as the page
    // and so fails its upper bound.
    double lowest = 0.0;
    const QRegularExpression word(QStringLiteral("yMax=\"([0-9.]+)\""));
    auto it = word.globalMatch(QString::fromUtf8(result.standardOutput));
    while (it.hasNext())
        lowest = std::max(lowest, it.next().captured(1).toDouble());
    return lowest;
}

// Poppler ends each page with a form feed, so the split leaves one empty piece after the last
// page. Only that one is dropped: "a\f\f" gives "a" and an empty second page, so a blank last page
// still counts.
QStringList pageTexts(const QString &path)
{
    QStringList pages = pdfText(path).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Hidden files are listed so that a leftover temporary file with a leading dot is noticed too.
// Folders are left out, which lets the failure tests keep a folder named folder.pdf beside the
// file they check.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Returns an empty listing, so the refusal test gives the same result whatever printers the
// machine has.
class NoPrinters : public PrinterDirectory
{
public:
    PrinterListing listing() const override { return {}; }
};

// Paragraphs are numbered from 0, so 900 of them end with "Paragraph 899", which the caller looks
// for to prove that the end of the text was not lost.
QString longSummary(int paragraphs)
{
    QString text = QStringLiteral("VORNEXA\nWELLNESS CONSULTATION SUMMARY\nClient: Ana\n---\nNOTES\n");
    for (int index = 0; index < paragraphs; ++index)
        text += QStringLiteral("- Paragraph %1 of the long receipt with a few words to wrap.\n").arg(index);
    return text;
}

} // namespace

// The complete report is exported once, in initTestCase, and its path and page count are kept for
// the A4 test. The other tests write their own files, and the failure tests use a fresh folder for
// each row because they compare the whole list of files left behind.
class ReportPdfTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void completeReportHasEveryTopicOnA4WithAFooterOnEachPage();
    void overviewEndsWithTheAssessmentOrigin();
    void exportFailuresLeaveTheTargetAndNoTemporaryFile_data();
    void exportFailuresLeaveTheTargetAndNoTemporaryFile();
    void receiptPagesAreAsWideAsThePaper_data();
    void receiptPagesAreAsWideAsThePaper();
    void receiptPageHeightFollowsTheContent();
    void veryLongReceiptsContinueOnMaximumPages();
    void receiptFailuresAreReportedAndLeaveNoFile_data();
    void receiptFailuresAreReportedAndLeaveNoFile();
    void printingOnAnUnknownPrinterIsRefused();
    void accentsStayOnTheirLettersWhereTheReceiptBreaksAWord();

private:
    // Shared by the tests that succeed in saving, so each uses its own file name. The two width
    // rows share receipt.pdf, and the second replaces the first.
    QTemporaryDir m_dir;
    QString m_completePdf;
    int m_completePages = 0;
};

// Qt Test runs this before the other slots and skips them all if it fails, so they may rely on the
// exported file.
void ReportPdfTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_completePdf = m_dir.filePath(QStringLiteral("complete.pdf"));
    QString error;
    // Section 0 is the whole report, -1 the overview and 1 to 47 a single topic.
    QVERIFY2(exportReportPdf(completedScan(), m_completePdf, &error, 0), qPrintable(error));
    m_completePages = pdfPageCount(m_completePdf);
}

void ReportPdfTest::completeReportHasEveryTopicOnA4WithAFooterOnEachPage()
{
    QVERIFY2(m_completePages >= 49, qPrintable(QString::number(m_completePages)));
    // A4 is 210 x 297 mm, or 595.28 x 841.89 points, which reads 595x842 in whole points.
    QCOMPARE(vornexa::test::pdfPageSize(m_completePdf, 1), QStringLiteral("595x842"));
    QCOMPARE(vornexa::test::pdfPageSize(m_completePdf, m_completePages), QStringLiteral("595x842"));
    QCOMPARE(vornexa::test::pdfInfoField(m_completePdf, QStringLiteral("Title")),
             QStringLiteral("VORNEXA Wellness Report"));
    const QStringList pages = pageTexts(m_completePdf);
    // Must hold before the loop: only with one text per page does index + 1 equal the printed page
    // number.
    QCOMPARE(pages.size(), m_completePages);
    for (int page = 0; page < pages.size(); ++page) {
        QVERIFY2(pages.at(page).contains(kFooter), qPrintable(QString::number(page + 1)));
        // The index starts at 0 and the printed number at 1: with 50 pages, index 2 must show "3 /
        // 50".
        QVERIFY2(pages.at(page).contains(QStringLiteral("%1 / %2").arg(page + 1).arg(m_completePages)),
                 qPrintable(QString::number(page + 1)));
    }
    // A long title may wrap on the page. Collapsing all white space here and in the expected title
    // lets the two match across a line break.
    const QString text = pages.join(QString()).simplified();
    for (int topic = 1; topic <= 47; ++topic)
        QVERIFY2(text.contains(formatCategoryTitle(topic).simplified()), qPrintable(formatCategoryTitle(topic)));
}

void ReportPdfTest::overviewEndsWithTheAssessmentOrigin()
{
    const QString path = m_dir.filePath(QStringLiteral("overview.pdf"));
    QString error;
    QVERIFY2(exportReportPdf(completedScan(QJsonArray(), false), path, &error, -1), qPrintable(error));
    const QStringList pages = pageTexts(path);
    QVERIFY(!pages.isEmpty());
    QString last = pages.last();
    // Drops the footer and whatever is extracted after it, so that endsWith looks at the last line
    // of the body.
    last = last.left(last.indexOf(kFooter)).simplified();
    QVERIFY2(last.endsWith(QStringLiteral("Recalculated from the saved intake using the current model.")),
             qPrintable(last.right(120)));
}

void ReportPdfTest::exportFailuresLeaveTheTargetAndNoTemporaryFile_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("section");
    QTest::addColumn<QString>("message");

    QTest::newRow("not ready") << "demo" << 0
                               << "Complete a live 60-second USB scan with recorded packet activity before generating "
                                  "this report. Demo scans and intake-only previews do not unlock patient reports.";
    // 48 and -2 lie just outside the accepted range of -1 to 47, so these two rows pin both of its
    // ends.
    QTest::newRow("bad section") << "ready" << 48 << "Select a valid report section.";
    QTest::newRow("section -2") << "ready" << -2 << "Select a valid report section.";
    // The target lies below report.pdf, which is a regular file. No folder can be made there
    // whatever the user's rights, so the row also fails as it should for root.
    QTest::newRow("unwritable folder") << "folder under a file" << 3 << "Could not prepare the PDF file.";
    // The temporary folder's path is known only at run time, so %1 stands for the target until the
    // test fills it in.
    QTest::newRow("target is a folder") << "target folder" << 3
                                        << "Could not write the PDF. The previous file was retained. %1: Is a "
                                           "directory.";
}

// Each row first puts "previous report" in report.pdf, then makes the export fail and checks the
// message, the unchanged bytes and the list of files. Two situations move the target elsewhere,
// but report.pdf is still the file that must survive.
void ReportPdfTest::exportFailuresLeaveTheTargetAndNoTemporaryFile()
{
    QFETCH(QString, situation);
    QFETCH(int, section);
    QFETCH(QString, message);

    QTemporaryDir folder;
    QJsonObject record = completedScan();
    if (situation == QLatin1String("demo"))
        record.insert(QStringLiteral("demo"), true);
    QString target = folder.filePath(QStringLiteral("report.pdf"));
    QFile existing(target);
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("previous report");
    existing.close();
    if (situation == QLatin1String("folder under a file"))
        target = folder.filePath(QStringLiteral("report.pdf/inner.pdf"));
    if (situation == QLatin1String("target folder")) {
        // The target itself is created as a folder, so the PDF can be prepared but cannot take its
        // place.
        target = folder.filePath(QStringLiteral("folder.pdf"));
        QVERIFY(QDir().mkpath(target));
    }

    QString error;
    QVERIFY(!exportReportPdf(record, target, &error, section));
    // A file that refused the save is named.
    QCOMPARE(error, message.contains(QLatin1String("%1")) ? message.arg(target) : message);
    QFile kept(folder.filePath(QStringLiteral("report.pdf")));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("previous report"));
    QStringList left = filesIn(folder.path());
    QCOMPARE(left, QStringList{QStringLiteral("report.pdf")});
    // Without an error pointer the export still refuses.
    QVERIFY(!exportReportPdf(record, target, nullptr, section));
}

void ReportPdfTest::receiptPagesAreAsWideAsThePaper_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("points");
    // Width in points is millimetres x 72 / 25.4: 58 gives 164.409 and 80 gives 226.772.
    QTest::newRow("58 mm") << 58.0 << 164.409;
    QTest::newRow("80 mm") << 80.0 << 226.772;
}

void ReportPdfTest::receiptPagesAreAsWideAsThePaper()
{
    QFETCH(double, width);
    QFETCH(double, points);
    const QString path = m_dir.filePath(QStringLiteral("receipt.pdf"));
    const ReceiptJobResult job =
        saveReceiptPdf(QStringLiteral("VORNEXA\nWELLNESS CONSULTATION SUMMARY\nClient: Ana"), path, width);
    QVERIFY2(job.ok, qPrintable(job.message));
    // QString::arg writes the double 58.0 as "58", without a decimal part, so the message reads
    // "58 mm receipt PDF saved."
    QCOMPARE(job.message, QStringLiteral("%1 mm receipt PDF saved.").arg(width));
    QCOMPARE(job.detail, path);
    const QSizeF size = pageSizePoints(path, 1);
    // Half a point allows for the rounding to whole points: 164.409 is stored as 164 and 226.772
    // as 227.
    QVERIFY2(std::abs(size.width() - points) <= 0.5, qPrintable(QString::number(size.width())));
    // Short content: the 80 mm minimum height.
    QVERIFY2(std::abs(size.height() - 80.0 * kPointsPerMm) <= 0.5, qPrintable(QString::number(size.height())));
    QCOMPARE(pdfPageCount(path), 1);
    QVERIFY(pdfText(path).contains(QStringLiteral("Client: Ana")));
}

void ReportPdfTest::receiptPageHeightFollowsTheContent()
{
    const QString path = m_dir.filePath(QStringLiteral("long.pdf"));
    const QString summary = buildConsultationSummaryText(completedScan());
    QVERIFY(saveReceiptPdf58(summary, path).ok);
    QCOMPARE(pdfPageCount(path), 1);
    const QSizeF size = pageSizePoints(path, 1);
    // Far above the 80 mm minimum, so the page must have grown with its text.
    QVERIFY(size.height() > 300.0 * kPointsPerMm);
    // Content plus 12 mm: 4 mm bottom margin and 8 mm of slack below the
    // last line, give or take the last paragraph's own margin.
    const double gapMm = (size.height() - lowestTextBottom(path, 1)) / kPointsPerMm;
    // For example, a page 1000 points high with its lowest text at 972 leaves 28 points, or 9.9
    // mm, and passes.
    QVERIFY2(gapMm > 6.0 && gapMm < 12.0, qPrintable(QString::number(gapMm)));
    QVERIFY(pdfText(path).simplified().contains(QStringLiteral("01 / Recorded and calculated values")));
}

void ReportPdfTest::veryLongReceiptsContinueOnMaximumPages()
{
    const QString path = m_dir.filePath(QStringLiteral("verylong.pdf"));
    const ReceiptJobResult job = saveReceiptPdf58(longSummary(900), path);
    QVERIFY2(job.ok, qPrintable(job.message));
    const int pages = pdfPageCount(path);
    // With a single page the loop below would not show that a receipt continues at all.
    QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
    // 2000 mm is 5669.29 points. The last page is checked as well: once a receipt is split, that
    // page keeps the full height and is not cut to its content.
    for (int page = 1; page <= pages; ++page)
        QVERIFY(std::abs(pageSizePoints(path, page).height() - 2000.0 * kPointsPerMm) <= 0.5);
    QVERIFY(pdfText(path).contains(QStringLiteral("Paragraph 899 ")));
}

void ReportPdfTest::receiptFailuresAreReportedAndLeaveNoFile_data()
{
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("target"); // relative to a fresh folder holding "old.pdf"
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("detailIsTarget");

    // White space alone counts as no content. The target here is a good one, so the row also shows
    // that the text is refused before old.pdf is touched.
    QTest::newRow("empty text") << " \n "
                                << "old.pdf"
                                << "There is no content to print." << false;
    QTest::newRow("blank file name") << "Text"
                                     << "   "
                                     << "Choose a PDF file name." << false;
    QTest::newRow("unwritable folder") << "Text"
                                       << "old.pdf/receipt.pdf"
                                       << "Could not prepare the receipt file." << false;
    QTest::newRow("target is a folder") << "Text"
                                        << "folder.pdf"
                                        << "Could not save the receipt PDF. %1: Is a directory." << true;
}

void ReportPdfTest::receiptFailuresAreReportedAndLeaveNoFile()
{
    QFETCH(QString, summary);
    QFETCH(QString, target);
    QFETCH(QString, message);
    QFETCH(bool, detailIsTarget);

    QTemporaryDir folder;
    QFile old(folder.filePath(QStringLiteral("old.pdf")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old receipt");
    old.close();
    // Made for every row, though only the last one saves to it. The file list at the end does not
    // include folders.
    QDir().mkpath(folder.filePath(QStringLiteral("folder.pdf")));
    // A blank name is passed on as it is. Joined to the folder it would become a path that is no
    // longer blank, and the row would not reach the refusal it is about.
    const QString path = target.trimmed().isEmpty() ? target : folder.filePath(target);

    const ReceiptJobResult job = saveReceiptPdf80(summary, path);
    QVERIFY(!job.ok);
    QCOMPARE(job.message, message.contains(QLatin1String("%1")) ? message.arg(path) : message);
    // The detail is compared only where the save itself was refused, the one row that expects the
    // path there.
    if (detailIsTarget)
        QCOMPARE(job.detail, path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old receipt"));
    QCOMPARE(filesIn(folder.path()), QStringList{QStringLiteral("old.pdf")});
}

void ReportPdfTest::printingOnAnUnknownPrinterIsRefused()
{
    // The blanks around the name are deliberate: the detail must give the name back as it was
    // passed, not trimmed.
    const ReceiptJobResult job = printReceipt(QStringLiteral(" Nowhere "), QStringLiteral("Text"), 58.0, NoPrinters());
    QVERIFY(!job.ok);
    QCOMPARE(job.message, QStringLiteral("Select an available receipt printer in Thermal Printer Setup."));
    QCOMPARE(job.detail, QStringLiteral(" Nowhere "));
}

// The class is declared in this source file, so its moc output has to be included here. The
// accents test defined further down is a declared slot like the others and runs with them.
VORNEXA_TEST_MAIN_WIDGETS(ReportPdfTest)
#include "tst_reportpdf.moc"

void ReportPdfTest::accentsStayOnTheirLettersWhereTheReceiptBreaksAWord()
{
    // A schwa with an acute has no precomposed form; 26 of them make a word
    // the 58 mm receipt has to break.
    const QString letter = QString::fromUtf8("\u0259\u0301");
    // Each letter is two QChars, the schwa and its combining accent, so the word is 52 units long.
    // A break that counts units instead of whole letters could part the two.
    const QString word = letter.repeated(26);
    const QJsonObject record{{QStringLiteral("client"), QJsonObject{{QStringLiteral("name"), QStringLiteral("Ana")},
                                                                    {QStringLiteral("wellness_goals"),
                                                                     QStringLiteral("Drink more water\n") + word}}}};
    const QString path = m_dir.filePath(QStringLiteral("accents.pdf"));
    const ReceiptJobResult job =
        saveReceiptPdf58(composeConsultationSummaryText(record, QJsonObject(), false, QStringLiteral("en")), path);
    QVERIFY2(job.ok, qPrintable(job.message));

    // Read as laid out: each accent on the line of its letter, right after
    // it; every line of the word starts with a letter, never an accent.
    const QString text = pdfText(path);
    QString joined = text;
    // With all white space gone, the pieces of the broken word join up again and must give the 26
    // pairs in their order.
    joined.remove(QRegularExpression(QStringLiteral("\\s")));
    QVERIFY2(joined.contains(word), qPrintable(text));
    int lines = 0;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString core = line.trimmed();
        // Either character alone is enough to keep a line, so an accent stranded without its
        // letter is checked too and not skipped.
        if (!core.contains(QChar(0x0259)) && !core.contains(QChar(0x0301)))
            continue;
        ++lines;
        // A line of 15 letters has 30 units and must equal the pair repeated 15 times. A line that
        // starts with an accent, or has an odd unit, cannot match.
        QVERIFY2(core == letter.repeated(core.size() / 2), qPrintable(line));
    }
    // Fewer than two lines would mean the word was never broken, and the checks above would have
    // proved nothing.
    QVERIFY2(lines >= 2, qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Drink more water")));
}
