// The body report against plain baselines, the two sides taking turns:
//  1. the complete report (section 0) exported to PDF, against a bare
//     QTextDocument of the same HTML printed to a PDF QPrinter (aim: at most
//     1.5x; ours also paints the footers, checks the file and commits it);
//  2. the model plus the complete report's HTML, warm (aim: under 30 ms),
//     against the model alone;
//  3. a 58 mm receipt PDF, against a bare print of the same receipt HTML to a
//     PDF QPrinter (aim: at most 1.5x).
// Run by hand: bench/bench_report [rounds].

#include "BenchSides.h"
#include "knowledge/IntakeAssessment.h"
#include "report/BodyReportDocument.h"
#include "report/BodyReportModel.h"
#include "report/BodyReportSummary.h"
#include "report/ReceiptHtml.h"
#include "report/ReceiptPrinting.h"
#include "report/ReportPrinting.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QPrinter>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Makes one fixed scan record and times three report paths on it, each beside a simpler job. main
// derives the model, HTML and summary from the record once, before any timing, and the lambdas
// capture them by reference. compare() takes each pair of lambdas through an untimed run and then
// the timed rounds, collects one Side for each and prints them against the aims. The PDFs go into
// the temporary home's folder, where each round writes to the same names again.
QJsonObject scanRecord()
{
    const QJsonObject client{{QStringLiteral("name"), QStringLiteral("Ramon Dela Cruz")},
                             {QStringLiteral("age"), 52},
                             {QStringLiteral("gender"), QStringLiteral("Male")},
                             {QStringLiteral("height"), 170},
                             {QStringLiteral("weight"), 82},
                             {QStringLiteral("waist_cm"), 96},
                             {QStringLiteral("activity_minutes_week"), 90},
                             {QStringLiteral("sleep"), QStringLiteral("Average")},
                             {QStringLiteral("stress"), QStringLiteral("High")},
                             {QStringLiteral("smoking"), QStringLiteral("No")},
                             {QStringLiteral("concerns"), QStringLiteral("Tired after lunch")},
                             {QStringLiteral("wellness_goals"), QStringLiteral("Sleep better")}};
    QJsonArray readings;
    // Values run from 1 to 9 in turn against the reference text "2-6", so the table mixes readings
    // inside and outside it: index 0 gives 1, index 4 gives 5 and index 8 gives 9. System numbers
    // wrap after 47, so indexes 48 to 59 give systems 0 to 11 a second reading.
    for (int index = 0; index < 60; ++index)
        readings.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("Reading %1").arg(index)},
                                    {QStringLiteral("value"), QString::number(index % 9 + 1)},
                                    {QStringLiteral("reference"), QStringLiteral("2-6")},
                                    {QStringLiteral("system_number"), index % 48}});
    // The assessment is computed here from the same client object, so the two agree and its cost
    // stays outside every timed call.
    return QJsonObject{
        {QStringLiteral("schema"), QStringLiteral("halcyrentix.vorn.scan-result.v1")},
        {QStringLiteral("session_id"), QStringLiteral("BENCH-1")},
        {QStringLiteral("created_at"), QStringLiteral("2026-03-01T08:15:30Z")},
        {QStringLiteral("client"), client},
        {QStringLiteral("device"), QJsonObject{{QStringLiteral("hardware_id"), QStringLiteral("USB")},
                                               {QStringLiteral("programmed_state"), QStringLiteral("on")}}},
        {QStringLiteral("acquisition"), QJsonObject{{QStringLiteral("status"), QStringLiteral("complete")},
                                                    {QStringLiteral("duration_seconds"), 60},
                                                    {QStringLiteral("packet_count"), 60}}},
        {QStringLiteral("readings"), readings},
        {QStringLiteral("intake_assessment_47"), buildIntakeAssessment(client)}};
}

void barePdf(const QString &html, const QString &path, const QPageSize &size)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // Must be set before print(): the document has no page size of its own, so it is paginated to
    // the printer's page.
    printer.setPageSize(size);
    printer.setOutputFileName(path);
    QTextDocument document;
    document.setHtml(html);
    // Parsing, layout and writing the PDF all happen inside this function, so the baseline's time
    // covers all three.
    document.print(&printer);
}

using vornexa::bench::Side;

// Aims: the ratio of medians (0: none) and ours at the median in ms (0:
// none).
struct Aims
{
    double ratio;
    double oursMs;
};

void compare(const char *title, int rounds, const std::function<void()> &ours, const std::function<void()> &baseline,
             Aims aims)
{
    Side ourTimes;
    Side baseTimes;
    // One unmeasured run of each side first, so that one-time work such as loading fonts does not
    // land in the first sample.
    ours();
    baseline();
    for (int round = 0; round < rounds; ++round)
        vornexa::bench::takeTimedTurns(round, baseTimes, baseline, ourTimes, ours);
    std::printf("%s\n", title);
    vornexa::bench::printSide("ours", ourTimes, "ms", 1.0, 8);
    vornexa::bench::printSide("baseline", baseTimes, "ms", 1.0, 8);
    vornexa::bench::printRatio(ourTimes, baseTimes, aims.ratio);
    // An aim of 0 would print as a limit no run can meet, so the line is left out; the two PDF
    // cases pass 0 here.
    if (aims.oursMs > 0)
        vornexa::bench::printUnder("ours at the median", ourTimes.median(), aims.oursMs, "ms");
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
    // Has to be in place before QApplication is constructed, which is when the platform plugin is
    // chosen. A value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared before the application, so it is destroyed after it and its folder outlasts
    // everything that writes there.
    const vornexa::bench::IsolatedHome home;
    QApplication app(argc, argv);
    vornexa::bench::useProgramIdentity();
    // Text that is not a number counts as 0 and is raised to 1, so each Side has at least one
    // sample.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    const QDir dir(home.path());
    const QJsonObject record = scanRecord();
    const QJsonObject model = buildBodyReportModel(record);
    // Built once for the bare side, which therefore measures only printing. The export gets the
    // record instead and does its own preparation within its time.
    const QString html = buildReportDocumentHtml(record, model, 0);
    const QString summary = buildConsultationSummaryText(record);

    compare(
        "Complete report PDF (section 0) vs bare QTextDocument print of the same HTML", rounds,
        [&] {
            QString error;
            exportReportPdf(record, dir.filePath(QStringLiteral("ours.pdf")), &error, 0);
        },
        [&] { barePdf(html, dir.filePath(QStringLiteral("bare.pdf")), QPageSize(QPageSize::A4)); }, {1.5, 0});

    // Four times the rounds, 28 by default. Our side rebuilds the model on each call instead of
    // using the one above, so the difference between the sides is the cost of the HTML. There is
    // no ratio aim, only the 30 ms one.
    compare(
        "Model + complete report HTML, warm, vs the model alone", rounds * 4,
        [&] { buildReportDocumentHtml(record, buildBodyReportModel(record), 0); },
        [&] { buildBodyReportModel(record); }, {0, 30});

    compare(
        "58 mm receipt PDF vs bare print of the same receipt HTML", rounds,
        [&] { saveReceiptPdf58(summary, dir.filePath(QStringLiteral("ours58.pdf"))); },
        [&] {
            // Unlike the first case, the receipt HTML is built inside the timed call, so both
            // sides start from the same summary text. The page is 58 mm wide and 600 mm long.
            barePdf(buildReceiptHtml(summary), dir.filePath(QStringLiteral("bare58.pdf")),
                    QPageSize(QSizeF(58, 600), QPageSize::Millimeter));
        },
        {1.5, 0});
    // The exit code is 0 whether or not the aims were met; the verdicts are only in the printed
    // lines.
    return 0;
}
