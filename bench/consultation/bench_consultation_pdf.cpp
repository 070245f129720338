// The four-page consultation PDF of a record with a stored document, against
// the same four HTML pages printed by bare QTextDocuments to a 96 dpi PDF
// (no fit check, no footer, no temporary file or commit). The two sides
// take turns. Run by hand: bench/bench_consultation_pdf [rounds].

#include "BenchSides.h"
#include "consultation/ConsultationPagePainter.h"
#include "consultation/ConsultationReportPdf.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>

namespace {

using vornexa::bench::Side;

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
    const vornexa::bench::IsolatedHome home;
    QGuiApplication app(argc, argv);
    vornexa::bench::useProgramIdentity();
    const int rounds = argc > 1 ? std::max(3, atoi(argv[1])) : 20;

    QFile file(QStringLiteral(VORNEXA_SOURCE_DIR "/tests/consultation/data/summary-rich-record.json"));
    if (!home.isValid() || !file.open(QIODevice::ReadOnly))
        return 1;
    const QJsonObject record = QJsonDocument::fromJson(file.readAll()).object();
    const QString ourPath = home.path() + QStringLiteral("/ours.pdf");
    const QString plainPath = home.path() + QStringLiteral("/plain.pdf");

    // Warm both sides (fonts, translation tables) and take the pages once.
    const ConsultationReportResult warm = createConsultationPdf(record, ourPath, QStringLiteral("en"));
    if (!warm.ok || !printBare(warm.pages, plainPath)) {
        std::fprintf(stderr, "warm-up failed: %s\n", qPrintable(warm.statusMessage));
        return 1;
    }

    Side ours, plain;
    bool ok = true;
    for (int round = 0; round < rounds && ok; ++round) {
        vornexa::bench::takeTimedTurns(
            round, plain, [&] { ok = printBare(warm.pages, plainPath) && ok; }, ours,
            [&] { ok = createConsultationPdf(record, ourPath, QStringLiteral("en")).ok && ok; });
    }
    if (!ok)
        return 1;
    std::printf("record with a stored document, 4 pages, %d rounds\n", rounds);
    vornexa::bench::printSide("createConsultationPdf", ours, "ms", 1.0, 24);
    vornexa::bench::printSide("bare QTextDocument pages", plain, "ms", 1.0, 24);
    vornexa::bench::printRatio(ours, plain, 1.5);
    return 0;
}
