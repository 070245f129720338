#include "report/ThermalSummaryDialog.h"

#include "charts/ReportControls.h"
#include "consultation/core/ConsultationSummaryText.h"
#include "consultation/core/PdfFileName.h"
#include "consultation/core/ReportTextTable.h"
#include "consultation/core/ReportTranslation.h"
#include "platform/PlatformConstants.h"
#include "report/DialogScreenFit.h"
#include "report/DocumentsFilePath.h"
#include "report/PrintJobFollower.h"
#include "report/PrintRun.h"
#include "report/PrinterDirectory.h"
#include "report/ReceiptPrinting.h"
#include "report/ReportConstants.h"
#include "report/ReportPrinting.h"
#include "report/SystemPrinterDirectory.h"
#include "report/ThermalPrinterSetupDialog.h"
#include "storage/WorkstationContext.h"
#include "storage/WorkstationSettings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

using namespace ReportConstants;

ThermalSummaryDialog::ThermalSummaryDialog(WorkstationContext &context, const PrinterDirectory &printers,
                                           const QString &configuredPrinter, Composer composer, QWidget *parent,
                                           const QString &languageCode)
    : QDialog(parent)
    , m_context(context)
    , m_printers(printers)
    , m_configuredPrinter(configuredPrinter)
    , m_composer(std::move(composer))
    , m_language(normalizeReportLanguage(languageCode))
{
    m_summary = m_composer ? m_composer(false) : QString();
    m_context.playGuidanceCue(QString::fromUtf8(kCueThermalReady));

    setObjectName(QStringLiteral("vornReceiptPreview"));
    setProperty(platform::kPreserveLocalThemeProperty, true);
    setWindowTitle(text("58 mm consultation summary"));
    setModal(true);
    // The preview scrolls inside, so on a short screen the dialog keeps its
    // buttons on screen rather than its preferred height.
    DialogScreenFit::fitDialog(this, QSize(kSummaryDialogWidth, kSummaryDialogHeight),
                               QSize(kSummaryDialogMinimumSide, kSummaryDialogMinimumSide), parent);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 16);
    layout->setSpacing(9);

    const std::pair<const char *, const char *> heads[] = {
        {"58 MM THERMAL SUMMARY", "eyebrow"},
        {"Review before printing", "title"},
        {"A concise client handout designed for 58 mm paper with a safe 48 mm printing width. A4 provides a four-page "
         "summary; full details remain in the scan report.",
         "subtitle"}};
    for (const auto &head : heads) {
        auto *label = new QLabel(text(head.first), this);
        label->setProperty("role", QString::fromLatin1(head.second));
        label->setWordWrap(true);
        layout->addWidget(label);
    }

    m_content = new QComboBox(this);
    m_content->setObjectName(QStringLiteral("vornReceiptContent"));
    m_content->addItem(text("Concise take-home summary"), false);
    m_content->addItem(text("Extended consultation summary \u00b7 more paper"), true);
    m_content->setAccessibleName(text("Receipt content"));
    m_content->setToolTip(
        text("Choose a short client handout or a longer discussion summary. Use A4 for the four-page summary."));
    layout->addWidget(m_content);

    auto *printerRow = new QHBoxLayout;
    auto *printerLabel = new QLabel(text("Printer"), this);
    m_printerBox = new QComboBox(this);
    m_printerBox->setObjectName(QStringLiteral("vornReceiptPrinter"));
    m_printerBox->setAccessibleName(text("58 mm receipt printer"));
    m_printerBox->setMinimumContentsLength(20);
    m_printerBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    printerLabel->setBuddy(m_printerBox);
    auto *refresh = new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload), text(kRefresh), this);
    refresh->setObjectName(QStringLiteral("vornReceiptRefresh"));
    printerRow->addWidget(printerLabel);
    printerRow->addWidget(m_printerBox, 1);
    printerRow->addWidget(refresh);
    layout->addLayout(printerRow);
    m_printerStatus = new QLabel(this);
    m_printerStatus->setObjectName(QStringLiteral("vornReceiptPrinterStatus"));
    m_printerStatus->setWordWrap(true);
    m_printerStatus->setVisible(false);
    layout->addWidget(m_printerStatus);

    m_preview = new QTextBrowser(this);
    m_preview->setObjectName(QStringLiteral("vornReceiptText"));
    m_preview->setReadOnly(true);
    m_preview->setLineWrapMode(QTextEdit::WidgetWidth);
    m_preview->setHtml(buildReceiptHtml(m_summary));
    layout->addWidget(m_preview, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    QPushButton *cancel = buttons->button(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("vornReceiptCancel"));
    cancel->setText(text("Cancel"));
    m_print = buttons->addButton(text("Print 58 mm Summary"), QDialogButtonBox::AcceptRole);
    m_print->setObjectName(QStringLiteral("vornReceiptPrint"));
    m_print->setIcon(loadScaledIcon(QString::fromUtf8(kPrinterIcon), 24));
    m_print->setProperty("variant", QStringLiteral("success"));
    QPushButton *save = buttons->addButton(text(kSavePdf), QDialogButtonBox::ActionRole);
    save->setObjectName(QStringLiteral("vornReceiptSave"));
    save->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    // Printing is the main step, drawn as such; none of the three is the
    // default (Enter on a selector prints nothing), so the other two are
    // drawn plain.
    for (QPushButton *quiet : {cancel, save})
        quiet->setProperty("variant", QStringLiteral("secondary"));
    layout->addWidget(buttons);

    connect(m_content, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { setExtended(m_content->currentData().toBool()); });
    connect(refresh, &QPushButton::clicked, this, [this, refresh] {
        refreshReceiptPrinterList(m_printerBox, m_print, m_printerStatus, refresh, m_printers, m_configuredPrinter,
                                  [this](const char *english) { return text(english); });
    });
    connect(m_printerBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { m_print->setEnabled(!m_printerBox->currentData().toString().isEmpty()); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The print button is an accept-role button: it prints and closes only on
    // success, so the box's accepted signal is not wired to accept().
    connect(m_print, &QPushButton::clicked, this, [this] { printSummary(); });
    connect(save, &QPushButton::clicked, this, [this] { saveThermalSummaryPdf(); });

    // The printers are read off the window's thread; meanwhile Print is off.
    refreshReceiptPrinterList(m_printerBox, m_print, m_printerStatus, refresh, m_printers, m_configuredPrinter,
                              [this](const char *english) { return text(english); });
    setStyleSheet(QString::fromUtf8(kSummarySheet));
    polishReportControls(this);
}

QString ThermalSummaryDialog::text(const char *english) const
{
    const QString source = QString::fromUtf8(english);
    return m_language == QLatin1String("en") ? source : translateText(source, m_language);
}

void ThermalSummaryDialog::keyPressEvent(QKeyEvent *event)
{
    if (!pressFocusedButtonOnEnter(this, event))
        QDialog::keyPressEvent(event);
}

void ThermalSummaryDialog::showEvent(QShowEvent *event)
{
    // The button box makes its first accept button the default as it is
    // shown; the dialog has none, so no button is drawn as one.
    QDialog::showEvent(event);
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setDefault(false);
}

void ThermalSummaryDialog::setExtended(bool extended)
{
    m_summary = m_composer ? m_composer(extended) : QString();
    m_preview->setHtml(buildReceiptHtml(m_summary));
}

void ThermalSummaryDialog::printSummary()
{
    // One press, one print: the receipt is drawn and sent off the window's
    // thread, and the job must not be sent twice.
    if (printUnderWay(m_run))
        return;
    const QString printer = m_printerBox->currentData().toString();
    m_print->setEnabled(false);
    // Like the A4 print: the operator reads what became of the job, and the
    // dialog closes only when it printed. The print is the application's:
    // closing the dialog while the job is sent or followed leaves it to
    // print, and a failure to the workstation to tell.
    m_run = printReceiptOnScreen(printer, m_summary, kNarrowPaperMm, m_printers, this, this, [this](const auto &job) {
        m_print->setEnabled(!m_printerBox->currentData().toString().isEmpty());
        // The job's end replaces the "may still print" shown before it.
        if (job.settlesUnknown && !job.ok)
            m_context.messages().closeShownMessage();
        if (job.ok) {
            showReceiptPrintOutcome(m_context, job, this);
            accept();
            return;
        }
        // A job that may still print is not "unavailable", nor is one the
        // printer took and failed: the title says which it is, so the
        // operator checks the printer before trying again.
        const char *title = printJobStillWaiting(job)     ? kReceiptWaitingTitle
                            : printJobOutcomeUnknown(job) ? "Receipt may still print"
                            : job.jobId > 0               ? kReceiptPrintingTitle
                                                          : "58 mm printing unavailable";
        m_context.messages().showDetailedMessage(MessagePresenter::Kind::Warning, text(title), job.message, job.detail,
                                                 this);
    });
}

void ThermalSummaryDialog::saveThermalSummaryPdf()
{
    const QString chosen =
        m_context.chooseSaveFileName(text("Save 58 mm receipt"), documentsFilePath(QString::fromUtf8(kSave58Name)),
                                     QString::fromUtf8("PDF files (*.pdf)"), this);
    if (chosen.isEmpty())
        return;
    const ReceiptJobResult job = saveReceiptPdf58(m_summary, withPdfSuffix(chosen));
    if (job.ok)
        m_context.openExternally(QUrl::fromLocalFile(job.detail), text(kOpenFailedTitle), text(kOpenFailedText), this);
    else
        m_context.showMessage(MessagePresenter::Kind::Warning, text("Receipt could not be saved"), job.message, this);
}

void showThermalSummaryDialog(WorkstationContext &context, QWidget *parent, const QJsonObject &scanRecord,
                              const QString &languageCode)
{
    showThermalSummaryDialog(context, systemPrinterDirectory(), parent, scanRecord, languageCode);
}

void showThermalSummaryDialog(WorkstationContext &context, const PrinterDirectory &printers, QWidget *parent,
                              const QJsonObject &scanRecord, const QString &languageCode)
{
    const QJsonObject consultation = scanRecord.value(QStringLiteral("wellness_consultation")).toObject();
    ThermalSummaryDialog dialog(
        context, printers, workstationSettings().defaultPrinterName,
        [scanRecord, consultation, languageCode](bool extended) {
            return composeConsultationSummaryText(scanRecord, consultation, extended, languageCode);
        },
        parent, languageCode);
    dialog.exec();
}
