#include "results/ResultPrintActions.h"

#include "consultation/ConsultationPagePainter.h"
#include "consultation/ConsultationReportPdf.h"
#include "platform/DetachedWork.h"
#include "report/DialogScreenFit.h"
#include "report/DocumentsFilePath.h"
#include "report/PrintRun.h"
#include "report/ReportConstants.h"
#include "report/ReportPrinting.h"
#include "report/ThermalSummaryDialog.h"
#include "results/ResultCardBuilders.h"
#include "results/ResultsConstants.h"
#include "results/WaitCursor.h"
#include "sections/PreventionReviewText.h"
#include "sections/SectionsConstants.h"
#include "storage/ClientIntakeRecord.h"
#include "storage/WorkstationContext.h"
#include "storage/WorkstationSettings.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace K = vornexa::results;
using B = ResultCardBuilders;

namespace {

constexpr char kA4Unavailable[] = "A4 report unavailable";

constexpr char kOpenPdf[] = "Open";

constexpr char kReportExportTitle[] = "Report export";
constexpr char kCompleteSavedText[] = "Complete report saved.";

} // namespace

QString cleanReportFileName(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("Client");
    const QString forbidden = QString::fromUtf8(K::kFileNameForbidden);
    QString cleaned = name;
    for (QChar &c : cleaned) {
        if (forbidden.contains(c))
            c = QLatin1Char('-');
    }
    return cleaned;
}

QString consultationSummaryClipboardText(const QJsonObject &consultation)
{
    const QJsonObject personalized = consultation.value(QLatin1String(K::kKeyPersonalized)).toObject();
    QString text = personalized.value(QLatin1String(SectionsConstants::Personalized::kKeySummaryText)).toString();
    const QString review =
        formatPreventionReview(consultation.value(QLatin1String(K::kKeyPreventionReview)).toObject());
    if (!review.isEmpty())
        text += QStringLiteral("\n\nPREVENTION / SCREENING\n") + review;
    return text;
}

ResultPrintActions::ResultPrintActions(WorkstationContext &context, QWidget *dialog, RecordSource record,
                                       QJsonObject consultation, QString language, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_dialog(dialog)
    , m_record(std::move(record))
    , m_consultation(std::move(consultation))
    , m_language(std::move(language))
{ }

ResultPrintActions::~ResultPrintActions()
{
    m_gone->store(true);
}

void ResultPrintActions::attach(QPushButton *copyButton, QPushButton *printButton)
{
    m_copyButton = copyButton;
    if (copyButton) {
        copyButton->setToolTip(B::tr("Copy the consultation summary to the clipboard"));
        connect(copyButton, &QPushButton::clicked, this, &ResultPrintActions::copyConsultationSummary);
    }
    if (!printButton)
        return;
    QStyle *style = QApplication::style();
    m_menu = new QMenu(printButton);
    m_menu->addAction(style->standardIcon(QStyle::SP_FileDialogDetailedView),
                      B::tr("Preview and print 4-page A4 summary"), this, &ResultPrintActions::previewA4Consultation);
    m_menu->addAction(style->standardIcon(QStyle::SP_DialogSaveButton), B::tr("Save 4-page A4 summary as PDF"), this,
                      [this] { saveA4ConsultationPdf(); });
    m_menu->addSeparator();
    m_menu->addAction(loadScaledIcon(QLatin1String(K::kPrinterIcon), K::kToolIconSize), B::tr("Preview 58 mm summary"),
                      this, &ResultPrintActions::showThermalSummary);
    m_menu->addSeparator();
    QAction *complete = m_menu->addAction(B::tr("Save wellness overview + all 47 topics as PDF"), this,
                                          [this] { exportCompleteScanReportPdf(); });
    complete->setObjectName(QString::fromUtf8(K::kCompleteReportAction));
    printButton->setMenu(m_menu);
}

void ResultPrintActions::copyConsultationSummary()
{
    if (m_copyButton && !m_copyButton->isEnabled())
        return;
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(consultationSummaryClipboardText(m_consultation));
    if (!m_copyButton)
        return;
    QPushButton *button = m_copyButton;
    button->setText(B::tr("Copied"));
    button->setEnabled(false);
    QTimer::singleShot(K::kCopiedMs, button, [button] {
        button->setText(B::tr(K::kCopy));
        button->setEnabled(true);
    });
}

void ResultPrintActions::previewA4Consultation()
{
    // One press, one print: while the last print is under way, or its
    // preview is being drawn, a press is ignored.
    if (printUnderWay(m_a4Print) || m_previewWait)
        return;
    m_previewWait = std::make_unique<WaitCursor>();
    // The rule engine, the document and its pages (text laid out and
    // painted on pictures) take up to seconds: they run on a pool thread
    // with their own copies of the record and the language, and the preview
    // opens on the window's thread once they are done. Closing the
    // workspace meanwhile never waits for them: the pictures of a workspace
    // that went are dropped, and one that went before they were begun are
    // not drawn.
    const QJsonObject record = m_record();
    const QString language = m_language;
    const std::shared_ptr<std::atomic_bool> gone = m_gone;
    runDetached(this, [this, record, language, gone]() -> std::function<void()> {
        auto result = std::make_shared<ConsultationReportResult>(createConsultationPdf(record, QString(), language));
        QVector<QImage> pages;
        if (gone->load())
            return {};
        if (result->ok)
            pages = textDocumentPageImages(*result, K::kA4PreviewDpi, K::kA4PreviewPictureScale);
        return [this, result, pages] { showA4Preview(result, pages); };
    });
}

void ResultPrintActions::showA4Preview(const std::shared_ptr<const ConsultationReportResult> &shared,
                                       const QVector<QImage> &images)
{
    const ConsultationReportResult &result = *shared;
    m_previewWait.reset();
    if (!result.ok) {
        m_context.showMessage(MessagePresenter::Kind::Warning, B::tr(kA4Unavailable), result.statusMessage, m_dialog);
        return;
    }
    // The preview is the program's own: the pages drawn as pictures. Its
    // print goes to the print system as a job of this process, and the
    // operator reads what became of it.
    m_context.playGuidanceCue(QString::fromUtf8(K::kCuePrintPreview));
    PrintChoice choice;
    // Each page again at the width it is shown at, from the same document,
    // as sharp at 300 % and at a screen scale of 2 as at page width.
    const auto drawPage = [shared](int page, int pixelWidth) {
        return textDocumentPageImage(*shared, page + 1, K::kA4PreviewDpi, pixelWidth);
    };
    if (!m_context.previewPrint(B::tr("A4 wellness consultation preview"),
                                DialogScreenFit::fittedSize(QSize(K::kA4PreviewWidth, K::kA4PreviewHeight),
                                                            DialogScreenFit::availableArea(m_dialog)),
                                images, &choice, m_dialog, drawPage))
        return;
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                             QMarginsF(K::kA4MarginMm, K::kA4MarginMm, K::kA4MarginMm, K::kA4MarginMm),
                             QPageLayout::Millimeter);
    // The print is the application's: closing the workspace neither ends
    // nor cancels it.
    m_a4Print = printOnPrintQueueOnScreen(
        choice, QString::fromUtf8(ReportConstants::kReportDocumentName), layout,
        [&result, &choice](QPdfWriter *pdf) {
            return paintTextDocumentPages(result, pdf, choice.fromPage, choice.toPage);
        },
        this, m_dialog,
        [this](const ReceiptJobResult &outcome) { showReportPrintOutcome(m_context, outcome, m_dialog); });
}

QString ResultPrintActions::proposedA4Path() const
{
    const QJsonObject client = readClientAnswers(m_record().value(QLatin1String(K::kKeyClient)).toObject());
    const QJsonValue name = client.value(QLatin1String(K::kKeyName));
    const QString clientName = name.isString() ? name.toString() : QStringLiteral("Client");
    return documentsFolder() + QLatin1String(K::kA4FilePrefix) + cleanReportFileName(clientName) + QLatin1Char('-')
           + m_language + QLatin1String(K::kPdfSuffix);
}

QString ResultPrintActions::proposedCompletePath()
{
    // The working directory of a desktop start may be the program folder.
    return documentsFolder() + QLatin1Char('/') + QLatin1String(K::kCompleteFileName);
}

QString ResultPrintActions::saveA4ConsultationPdf()
{
    const QString chosen = m_context.chooseSaveFileName(B::tr("Save A4 wellness consultation"), proposedA4Path(),
                                                        B::tr("PDF document (*.pdf)"), m_dialog);
    if (chosen.isEmpty())
        return QString();
    WaitCursor wait;
    const ConsultationReportResult result = createConsultationPdf(m_record(), withPdfSuffix(chosen), m_language);
    wait.release();
    if (!result.ok) {
        m_context.showMessage(MessagePresenter::Kind::Warning, B::tr(kA4Unavailable), result.statusMessage, m_dialog);
        return QString();
    }
    m_context.playGuidanceCue(QString::fromUtf8(K::kCueReportSaved));
    if (m_context.messages().offerToOpen(B::tr("A4 report saved"), B::tr("The consultation report is ready."),
                                         QString(), B::tr(kOpenPdf), m_dialog))
        openSavedPdf(result.pdfPath);
    return result.pdfPath;
}

void ResultPrintActions::openSavedPdf(const QString &path)
{
    // Without a PDF viewer the operator still needs to know where it is.
    m_context.openExternally(QUrl::fromLocalFile(path), B::tr(K::kOpenFailedTitle), B::tr(K::kOpenFailedText),
                             m_dialog);
}

void ResultPrintActions::showThermalSummary()
{
    // The dialog composes its summary before it shows; the cursor goes
    // once it is up and waits for the operator.
    auto wait = std::make_shared<WaitCursor>();
    QTimer::singleShot(0, [wait] { wait->release(); });
    showThermalSummaryDialog(m_context, m_dialog, m_record(), m_language);
}

QString ResultPrintActions::exportCompleteScanReportPdf()
{
    const QString chosen = m_context.chooseSaveFileName(B::tr("Save complete scan report"), proposedCompletePath(),
                                                        B::tr("PDF (*.pdf)"), m_dialog);
    if (chosen.isEmpty())
        return QString();
    const QString path = withPdfSuffix(chosen);
    QString error;
    WaitCursor wait;
    const bool saved = exportReportPdf(m_record(), path, &error, K::kCompleteReportSection);
    wait.release();
    if (!saved) {
        m_context.showMessage(MessagePresenter::Kind::Warning, B::tr(kReportExportTitle), error, m_dialog);
        return QString();
    }
    m_context.playGuidanceCue(QString::fromUtf8(K::kCueReportSaved));
    if (m_context.messages().offerToOpen(B::tr(kReportExportTitle), B::tr(kCompleteSavedText),
                                         QDir::toNativeSeparators(path), B::tr(kOpenPdf), m_dialog))
        openSavedPdf(path);
    return path;
}
