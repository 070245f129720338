// The four-page consultation PDF of a record with a stored document, against
// the same four HTML pages printed by bare QTextDocuments to a 96 dpi PDF
// (no fit check, no footer, no temporary file or commit). The two sides
// take turns. Run by hand: bench/bench_consultation_pdf [rounds].

#include "consultation/ConsultationPagePainter.h"
#include "consultation/ConsultationReportPdf.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Stats
{
    double min = 0, median = 0, max = 0;
};

Stats statsOf(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return {samples.front(), samples[samples.size() / 2], samples.back()};
}

// The plain side: each page a QTextDocument at 10 pt on an A4 page of the
// same printer set-up, drawn once per sheet.
bool printBare(const QStringList &pages, const QString &path)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(96);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(14, 14, 14, 14), QPageLayout::Millimeter);
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0)
            printer.newPage();
        QTextDocument document;
        document.setDefaultFont(QFont(QStringLiteral("Noto Sans"), 10));
        document.documentLayout()->setPaintDevice(&printer);
        document.setHtml(pages.at(i));
        document.setTextWidth(page.width());
        document.drawContents(&painter, QRectF(0, 0, page.width(), page.height() - 30));
    }
    return painter.end();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(3, atoi(argv[1])) : 20;

    QTemporaryDir folder;
    qputenv("HALCYRENTIX_DATA_ROOT", folder.filePath(QStringLiteral("data")).toLocal8Bit());
    QFile file(QStringLiteral(VORNEXA_SOURCE_DIR "/tests/consultation/data/summary-rich-record.json"));
    if (!folder.isValid() || !file.open(QIODevice::ReadOnly))
        return 1;
    const QJsonObject record = QJsonDocument::fromJson(file.readAll()).object();
    const QString ourPath = folder.filePath(QStringLiteral("ours.pdf"));
    const QString plainPath = folder.filePath(QStringLiteral("plain.pdf"));

    // Warm both sides (fonts, translation tables) and take the pages once.
    const ConsultationReportResult warm = createConsultationPdf(record, ourPath, QStringLiteral("en"));
    if (!warm.ok || !printBare(warm.pages, plainPath)) {
        std::fprintf(stderr, "warm-up failed: %s\n", qPrintable(warm.statusMessage));
        return 1;
    }

    std::vector<double> ours, plain;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        const bool ok = createConsultationPdf(record, ourPath, QStringLiteral("en")).ok;
        ours.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        const bool plainOk = printBare(warm.pages, plainPath);
        plain.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!ok || !plainOk)
            return 1;
    }
    const Stats a = statsOf(ours);
    const Stats b = statsOf(plain);
    std::printf("record with a stored document, 4 pages, %d rounds\n", rounds);
    std::printf("createConsultationPdf     min %8.2f  median %8.2f  max %8.2f ms\n", a.min, a.median, a.max);
    std::printf("bare QTextDocument pages  min %8.2f  median %8.2f  max %8.2f ms\n", b.min, b.median, b.max);
    std::printf("ratio of medians %.2f (aim: at most 1.5)\n", a.median / b.median);
    return 0;
}
