/*
 * Lets the operator pick an installed receipt printer, print a test receipt on it and save it as
 * the configured one. A reading of the printers runs through a PrintSystemWait and ends in a
 * callback that stores the listing, refills the box and then sets details, status and buttons for
 * the selected entry. The listing, the box's item data and the print under way together decide
 * whether testing and saving are possible. The free functions at the end do the same reading for a
 * box owned by a caller and keep their wait as a child of that box.
 */
#include "report/ThermalPrinterSetupDialog.h"

#include "knowledge/SummaryHeading.h"
#include "platform/PlainTextWidgets.h"
#include "report/PrintJobFollower.h"
#include "report/PrintRun.h"
#include "report/PrintSystemWait.h"
#include "report/PrinterDirectory.h"
#include "report/ReceiptPrinting.h"
#include "report/ReportConstants.h"
#include "report/ReportLogging.h"
#include "storage/WorkstationContext.h"
#include "storage/WorkstationSettings.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace ReportConstants;

namespace {

constexpr char kNoValue[] = "\u2014";
// A list the print system did not give (%1: why).
constexpr char kPrinterListUnread[] = "The printer list could not be read. %1 Choose Refresh to ask again.";
// Also the text the test button returns to after it has offered to stop waiting.
constexpr char kTestReceipt[] = "Print test receipt";

// Qt does not evaluate style sheet rules on a dynamic property again when the property changes.
// Taking the style off and putting it back makes the new value show, so this has to follow a
// property change on a widget already on screen.
void repolish(QWidget *widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

QLabel *roleLabel(const char *content, const char *role, QWidget *parent)
{
    auto *label = new QLabel(QString::fromUtf8(content), parent);
    label->setProperty("role", QString::fromLatin1(role));
    return label;
}

QLabel *fieldLabel(const char *content, QWidget *parent)
{
    auto *label = new QLabel(QString::fromUtf8(content), parent);
    label->setProperty("printerFieldLabel", true);
    return label;
}

// What the print system says (names, models, locations, states and their
// messages, error texts) is shown as written, markup and all.
QLabel *fieldValue(QWidget *parent)
{
    auto *label = new QLabel(QString::fromUtf8(kNoValue), parent);
    showPlainText(label);
    label->setProperty("printerFieldValue", true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

// The order matters: widgets are built first, then connected, and the first reading starts last,
// because printerStatusSummary uses the box, the buttons and m_read.
ThermalPrinterSetupDialog::ThermalPrinterSetupDialog(WorkstationContext &context, const PrinterDirectory &printers,
                                                     const QString &clinicName, const QString &configuredPrinter,
                                                     QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_printers(printers)
    , m_clinicName(clinicName)
    , m_configuredPrinter(configuredPrinter)
{
    m_context.playGuidanceCue(QString::fromUtf8(kCuePrinterSetup));

    setObjectName(QStringLiteral("thermalPrinterDialog"));
    setWindowTitle(QString::fromUtf8("Thermal Printer Setup"));
    setModal(true);
    setMinimumSize(kSetupMinWidth, kSetupMinHeight);
    resize(kSetupWidth, kSetupHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(8);

    layout->addWidget(roleLabel("DEVICE & OUTPUT", "eyebrow", this));
    layout->addWidget(roleLabel("Thermal printer setup", "title", this));
    QLabel *subtitle = roleLabel(
        "Choose an installed receipt printer, verify its system details, and send a test receipt before saving.",
        "subtitle", this);
    subtitle->setWordWrap(true);
    layout->addWidget(subtitle);

    auto *currentCard = new QFrame(this);
    currentCard->setObjectName(QStringLiteral("thermalPrinterCurrentCard"));
    currentCard->setProperty("printerActiveCard", true);
    auto *currentLayout = new QHBoxLayout(currentCard);
    currentLayout->setContentsMargins(10, 8, 10, 8);
    currentLayout->addWidget(fieldLabel("CURRENT PRINTER", currentCard));
    currentLayout->addStretch();
    m_current = new QLabel(currentCard);
    m_current->setObjectName(QStringLiteral("thermalPrinterCurrent"));
    showPlainText(m_current);
    m_current->setTextInteractionFlags(Qt::TextSelectableByMouse);
    currentLayout->addWidget(m_current);
    layout->addWidget(currentCard);

    auto *installedCard = new QFrame(this);
    installedCard->setProperty("card", true);
    auto *installedLayout = new QVBoxLayout(installedCard);
    installedLayout->setContentsMargins(10, 9, 10, 10);
    installedLayout->setSpacing(7);
    installedLayout->addWidget(fieldLabel("INSTALLED PRINTER", installedCard));
    auto *pickRow = new QHBoxLayout;
    m_printerBox = new QComboBox(installedCard);
    m_printerBox->setObjectName(QStringLiteral("thermalPrinterList"));
    m_printerBox->setMinimumHeight(36);
    m_printerBox->setAccessibleName(QString::fromUtf8("Installed thermal printer"));
    pickRow->addWidget(m_printerBox, 1);
    m_refresh =
        new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload), QString::fromUtf8(kRefresh), installedCard);
    m_refresh->setObjectName(QStringLiteral("thermalPrinterRefresh"));
    m_refresh->setProperty("variant", QStringLiteral("secondary"));
    pickRow->addWidget(m_refresh);
    installedLayout->addLayout(pickRow);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(5);
    grid->setColumnStretch(1, 1);
    m_model = fieldValue(installedCard);
    m_location = fieldValue(installedCard);
    m_state = fieldValue(installedCard);
    m_default = fieldValue(installedCard);
    m_model->setObjectName(QStringLiteral("thermalPrinterModel"));
    m_location->setObjectName(QStringLiteral("thermalPrinterLocation"));
    m_state->setObjectName(QStringLiteral("thermalPrinterState"));
    m_default->setObjectName(QStringLiteral("thermalPrinterDefault"));
    // Caption and value label are paired so that one row number places both; a further detail
    // needs only one more entry here.
    const std::pair<const char *, QLabel *> rows[] = {{"MODEL / DRIVER", m_model},
                                                      {"LOCATION", m_location},
                                                      {"SYSTEM STATE", m_state},
                                                      {"SYSTEM DEFAULT", m_default}};
    int row = 0;
    for (const auto &entry : rows) {
        grid->addWidget(fieldLabel(entry.first, installedCard), row, 0);
        grid->addWidget(entry.second, row, 1);
        ++row;
    }
    installedLayout->addLayout(grid);
    installedLayout->addStretch();
    layout->addWidget(installedCard, 1);

    auto *statusRow = new QHBoxLayout;
    m_status = new QLabel(QString::fromUtf8("Select a printer to review its status."), this);
    m_status->setObjectName(QStringLiteral("thermalPrinterStatus"));
    showPlainText(m_status);
    m_status->setProperty("printerStatus", true);
    m_status->setWordWrap(true);
    statusRow->addWidget(m_status, 1);
    m_test = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QString::fromUtf8(kTestReceipt),
                             this);
    m_test->setObjectName(QStringLiteral("thermalPrinterTest"));
    m_test->setProperty("variant", QStringLiteral("tonal"));
    statusRow->addWidget(m_test);
    layout->addLayout(statusRow);

    auto *footer = new QHBoxLayout;
    footer->addWidget(roleLabel("Printers must first be installed in the operating system.", "subtitle", this));
    footer->addStretch();
    auto *cancel =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QString::fromUtf8("Cancel"), this);
    cancel->setObjectName(QStringLiteral("thermalPrinterCancel"));
    cancel->setProperty("variant", QStringLiteral("secondary"));
    m_save =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QString::fromUtf8("Save printer"), this);
    m_save->setObjectName(QStringLiteral("thermalPrinterSave"));
    m_save->setProperty("variant", QStringLiteral("success"));
    // Return presses this button unless another push button has the focus. That is why it is
    // switched off while a list is being read or a test receipt is under way.
    m_save->setDefault(true);
    m_save->setMinimumWidth(130);
    footer->addWidget(cancel);
    footer->addWidget(m_save);
    layout->addLayout(footer);

    // This serves the operator's own picks. showListing blocks the signal while it refills the box
    // and calls classifyPrinterStatus itself.
    connect(m_printerBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { classifyPrinterStatus(); });
    connect(m_refresh, &QPushButton::clicked, this, [this] { printerStatusSummary(); });
    connect(m_test, &QPushButton::clicked, this, [this] { printTestReceipt(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, [this] { saveDefaultPrinter(); });

    // The printers are read off the window's thread; a print system slow to
    // answer is said to be waited for, and Refresh stops waiting.
    m_read = new PrintSystemWait(this);
    // When the wait ends, only the button text is put back here; the status line is replaced once
    // the listing is shown.
    connect(m_read, &PrintSystemWait::waitingForPrintSystem, this, [this](bool waiting) {
        m_refresh->setText(QString::fromUtf8(waiting ? kStopWaiting : kRefresh));
        if (waiting)
            setStatus(QString::fromUtf8(kWaitingForPrintSystem), kKindWorking);
    });
    // The box is still empty at this point, so the configured printer becomes the preferred entry
    // of the first reading.
    printerStatusSummary();
}

// Text and kind are set together and repolished. Writing to m_status directly would leave a new
// message in the styling of the previous one.
void ThermalPrinterSetupDialog::setStatus(const QString &statusText, const char *kind)
{
    m_status->setText(statusText);
    m_status->setProperty("printerStatusKind", QString::fromLatin1(kind));
    repolish(m_status);
}

// Judges the configured printer, not the one picked in the box, against the last listing. The
// unreachable case has to be tested before availability, or a failed reading could report an
// installed printer as unavailable.
void ThermalPrinterSetupDialog::refreshCurrentPrinter()
{
    // Trimmed, so that a configured name of blanks only counts as not configured.
    const QString configured = m_configuredPrinter.trimmed();
    if (configured.isEmpty()) {
        m_current->setText(QString::fromUtf8("Not configured"));
        m_current->setProperty("role", QStringLiteral("statusWarning"));
    } else if (!m_listing.unreachable.isEmpty()) {
        // Without the print system's list nobody can say whether it is
        // still installed.
        m_current->setText(configured + QString::fromUtf8(" \u00b7 cannot be checked"));
        m_current->setProperty("role", QStringLiteral("statusWarning"));
    } else {
        // A configured "Till" found in the listing reads "Till · available" in the success role;
        // when it is not found, it reads "Till · unavailable" in the error role.
        const bool available = isAvailablePrinter(m_listing, configured);
        m_current->setText(configured + QString::fromUtf8(available ? " \u00b7 available" : " \u00b7 unavailable"));
        m_current->setProperty("role", available ? QStringLiteral("statusSuccess") : QStringLiteral("statusError"));
    }
    repolish(m_current);
}

// Starts a new reading, or stops the wait when Refresh is pressed during a slow one. The result
// arrives in the callback below, so code after a call to this method must not count on m_listing
// or the box being up to date.
void ThermalPrinterSetupDialog::printerStatusSummary()
{
    if (m_read->isRunning()) {
        // Refresh reads "Stop waiting" while the print system is waited for.
        if (m_read->isWaitingForPrintSystem())
            m_read->stopWaiting();
        // A press during a reading not yet reported as slow does nothing, so m_read never carries
        // two readings at once.
        return;
    }
    // The pick survives a refresh: with "Kitchen" selected and "Till" configured, "Kitchen" stays
    // preferred. Placeholder entries carry empty data, so after a failed reading the configured
    // "Till" is preferred again.
    const QString selected = m_printerBox->currentData().toString();
    const QString preferred = m_printerBox->currentIndex() >= 0 && !selected.isEmpty() ? selected : m_configuredPrinter;
    // Nothing is picked, tested or saved from a list being read again.
    m_printerBox->setEnabled(false);
    setTestEnabled(false);
    m_save->setEnabled(false);
    // The listing is stored first, because showListing and the methods it calls read m_listing and
    // take no listing of their own.
    readPrinterListing(m_read, m_printers, [this, preferred](const PrinterListing &listing) {
        m_listing = listing;
        showListing(preferred);
    });
}

// Fills the box from m_listing and chooses the entry: the preferred printer if it is still listed,
// else the system default, else the first. The choice must stand before classifyPrinterStatus
// runs, which reads it back from the box.
void ThermalPrinterSetupDialog::showListing(const QString &preferred)
{
    refreshCurrentPrinter();

    // Clearing, adding and selecting can each emit currentIndexChanged, which would classify a
    // half-filled box. With the signals blocked, the classification happens once, at the end.
    const QSignalBlocker blocker(m_printerBox);
    m_printerBox->clear();
    const QStringList names = m_listing.names;
    for (const QString &name : names)
        m_printerBox->addItem(name, name);
    if (!names.isEmpty()) {
        m_printerBox->setEnabled(true);
        // The search goes by item data, exactly and by case: a preferred "till" does not select
        // "Till" but falls through to the system default.
        int index = m_printerBox->findData(preferred, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index < 0)
            index = m_printerBox->findData(m_listing.systemDefault, Qt::UserRole,
                                           Qt::MatchExactly | Qt::MatchCaseSensitive);
        // With A, B and C listed, the preferred printer gone and B the system default, index 1 is
        // chosen; without a listed default it is 0.
        m_printerBox->setCurrentIndex(index >= 0 ? index : 0);
    } else if (!m_listing.unreachable.isEmpty()) {
        // A print system that does not answer is not a printer gone.
        m_printerBox->addItem(QString::fromUtf8("Printers could not be read"), QString());
        m_printerBox->setEnabled(false);
        setStatus(QString::fromUtf8(kPrinterListUnread).arg(m_listing.unreachable), kKindError);
    } else {
        // The placeholder's empty data marks it as no printer, which keeps testing and saving off.
        m_printerBox->addItem(QString::fromUtf8("No installed printers found"), QString());
        m_printerBox->setEnabled(false);
        setStatus(QString::fromUtf8("No printers were detected. Install or reconnect the device, then choose Refresh."),
                  kKindWarning);
    }
    // For a placeholder this returns before it touches the status, so the message set above stays
    // readable.
    classifyPrinterStatus();
}

// Sets details, status and both buttons for the selected entry. Usable means only that the name is
// in m_listing: a printer that refuses jobs or reports an error is told in the status but can
// still be tested and saved.
void ThermalPrinterSetupDialog::classifyPrinterStatus()
{
    const QString name = m_printerBox->currentData().toString();
    PrinterDetails details;
    // details is filled by this lookup, so it is read only after the return for an unusable entry.
    const bool usable = !name.isEmpty() && m_listing.findPrinter(name, &details);
    setTestEnabled(usable && !printUnderWay(m_run));
    // Nothing is saved while a test receipt is under way: a second press
    // meant for the test never lands on "Save printer".
    m_save->setEnabled(usable && !printUnderWay(m_run));
    if (!usable) {
        m_model->setText(QString::fromUtf8(kNoValue));
        m_location->setText(QString::fromUtf8(kNoValue));
        // "Unavailable" is said only when the list was read and the printer is not in it. After a
        // failed reading the state is unknown, so the dash stands instead.
        m_state->setText(m_listing.unreachable.isEmpty() ? QString::fromUtf8("Unavailable")
                                                         : QString::fromUtf8(kNoValue));
        m_default->setText(QString::fromUtf8(kNoValue));
        return;
    }
    // A driver text of blanks only counts as missing and gives way to the description; any other
    // text is shown untrimmed.
    m_model->setText(details.makeAndModel.trimmed().isEmpty() ? details.description : details.makeAndModel);
    m_location->setText(details.location.trimmed().isEmpty() ? QString::fromUtf8("Local / not specified")
                                                             : details.location);
    m_state->setText(printerStateText(details));
    m_default->setText(QString::fromUtf8(details.isDefault ? "Yes" : "No"));
    // The first match wins: a printer that refuses jobs and is also in the error state is told as
    // refusing, together with its state. Whether it looks like a receipt printer is asked only
    // when neither applies.
    if (printerRefusesJobs(details))
        setStatus(QString::fromUtf8(kReceiptPrinterUnavailable) + QLatin1Char(' ') + printerStateText(details),
                  kKindError);
    else if (details.state == PrinterState::Error)
        setStatus(QString::fromUtf8("The operating system reports a printer error."), kKindError);
    else if (looksLikeReceiptPrinter(m_listing, name))
        setStatus(QString::fromUtf8("Thermal printer is available for a test receipt."), kKindReady);
    else
        setStatus(QString::fromUtf8("System printer is available. Confirm it is a receipt printer before testing."),
                  kKindWarning);
}

// Prints on the printer selected in the box, which need not be saved yet. The method returns once
// the run is started and connected; the outcome comes through the run's signals, and the finished
// handler sets the buttons again.
void ThermalPrinterSetupDialog::printTestReceipt()
{
    // While the print system is waited for, the test button stops waiting;
    // otherwise it is off while the receipt prints.
    if (printUnderWay(m_run)) {
        if (m_run->isWaitingForPrintSystem())
            m_run->stopWaiting();
        return;
    }
    const QString printer = m_printerBox->currentData().toString();
    // The values go in through a single arg call, which replaces the markers in one pass. A clinic
    // named "A %3" therefore prints as written; with chained calls, a later one would put the
    // printer name into it.
    const QString receipt =
        QString::fromUtf8("%1\nTHERMAL PRINTER TEST\n%2\nPrinter: %3\nDate: %4\nStatus: "
                          "Connection verified\n\nIf this text is clear and aligned, the printer is ready.\n")
            .arg(m_clinicName, markSummaryRule(QStringLiteral("-----------------------------")), printer,
                 QDateTime::currentDateTime().toString(QLatin1String(kTestReceiptDateFormat)));
    setStatus(QString::fromUtf8("Sending test receipt\u2026"), kKindWorking);
    // The receipt is drawn and sent off the window's thread, then followed
    // to its end; the button is off meanwhile so the receipt is not sent
    // twice. The print is the application's: closing the dialog leaves it
    // to print. A press meant for the test stays with it: "Save printer" is
    // off too, and the focus rests on the dialog itself, where Return and
    // Space press nothing, until the test's outcome is shown.
    PrintRun *run = startReceiptPrint(printer, receipt, kWidePaperMm, m_printers);
    // Stored before the handlers are connected, since they and classifyPrinterStatus use m_run to
    // tell whether a print is under way.
    m_run = run;
    // Saving goes off and the focus moves to the dialog before setTestEnabled(false). That call
    // passes the focus of the test button on to an enabled "Save printer" or to the printer box,
    // where the next key press would act.
    m_save->setEnabled(false);
    if (m_test->hasFocus())
        setFocus(Qt::OtherFocusReason);
    setTestEnabled(false);
    run->toldBy(this);
    // A print system slow to answer is said to be waited for, and the test
    // button stops waiting.
    connect(run, &PrintRun::waitingForPrintSystem, this, [this](bool waiting) {
        // When a wait ends, the status changes to printing only if the job is already being
        // followed. In another phase the text stays until the following or finished handler
        // replaces it.
        if (waiting)
            setStatus(QString::fromUtf8(kWaitingForPrintSystem), kKindWorking);
        else if (m_run && m_run->phase() == PrintRun::Phase::Following)
            setStatus(QString::fromUtf8(kPrinting), kKindWorking);
        // During the print the test button is on only while it offers to stop waiting. If the wait
        // ends with the print still under way, it goes off again; if the print is over, it is left
        // alone, because the finished handler decides by the selected printer.
        m_test->setText(QString::fromUtf8(waiting ? kStopWaiting : kTestReceipt));
        if (waiting || printUnderWay(m_run))
            setTestEnabled(waiting);
    });
    // The printer counts as verified only when the print system says the
    // receipt printed; meanwhile the dialog answers and says so.
    connect(run, &PrintRun::following, this,
            [this](const ReceiptJobResult &) { setStatus(QString::fromUtf8(kPrinting), kKindWorking); });
    // Whether the dialog held the focus is noted before the buttons change: focusWidget() is null
    // when no child has it, and the dialog itself after printTestReceipt moved it there. If the
    // operator has gone on to another control, the focus is not taken away.
    connect(run, &PrintRun::finished, this, [this](const ReceiptJobResult &job) {
        // Put back here too, in case the run ends while the button still offers to stop waiting.
        m_test->setText(QString::fromUtf8(kTestReceipt));
        // The outcome first, then the buttons for what comes next.
        const bool dialogHeldFocus = focusWidget() == nullptr || focusWidget() == this;
        // On success the standard advice to confirm the paper output is left out and the message
        // stands alone. Another detail is appended, so "Printed." and "Tray low." read "Printed.
        // Tray low."
        if (job.ok)
            setStatus(job.detail == QString::fromUtf8(kReceiptConfirmOutput)
                          ? job.message
                          : job.message + QLatin1Char(' ') + job.detail,
                      kKindSuccess);
        else
            // A job that may still print is a warning, not an error: the
            // operator checks the printer before testing again.
            setStatus(job.detail.isEmpty() ? job.message : job.message + QLatin1Char(' ') + job.detail,
                      printJobStillWaiting(job) || printJobOutcomeUnknown(job) ? kKindWarning : kKindError);
        // Looked up again, because the box stays usable during the test and the listing may have
        // been read anew. The entry selected now decides the buttons, not the name the receipt was
        // sent to. The print under way is not asked about, since it has just ended.
        const QString name = m_printerBox->currentData().toString();
        const bool usable = !name.isEmpty() && m_listing.findPrinter(name, nullptr);
        setTestEnabled(usable);
        m_save->setEnabled(usable);
        // Told, the keyboard goes on where it went before the test: to
        // "Save printer", whose Enter saves the tested printer.
        if (dialogHeldFocus && m_save->isEnabled())
            m_save->setFocus(Qt::OtherFocusReason);
        else if (dialogHeldFocus && m_test->isEnabled())
            m_test->setFocus(Qt::OtherFocusReason);
    });
}

// The test button is switched only through here, so that the keyboard goes to a chosen place when
// the button goes off: to "Save printer" if that is on, else to the printer box. Callers that want
// neither must move the focus beforehand, as printTestReceipt does.
void ThermalPrinterSetupDialog::setTestEnabled(bool enabled)
{
    if (!enabled && m_test->hasFocus()) {
        if (m_save->isEnabled())
            m_save->setFocus(Qt::OtherFocusReason);
        else if (m_printerBox->isEnabled())
            m_printerBox->setFocus(Qt::OtherFocusReason);
    }
    // Comes last: Qt passes the focus on by tab order as soon as a focused widget is disabled, and
    // the check above would then find nothing to move.
    m_test->setEnabled(enabled);
}

// Relies on "Save printer" being off unless the selected entry is in the listing; the name is not
// checked again here. The dialog closes as accepted only when the configuration was written. On
// failure it stays open with m_configuredPrinter unchanged, so the operator can try again.
void ThermalPrinterSetupDialog::saveDefaultPrinter()
{
    const QString printer = m_printerBox->currentData().toString();
    QString error;
    if (saveDefaultPrinterToConfig(printer, &error)) {
        // Set before accept, so that code reacting to the acceptance already finds the new name.
        m_configuredPrinter = printer;
        accept();
        return;
    }
    qCWarning(lcPrinterSettings) << error;
    setStatus(QString::fromUtf8("Could not save the printer configuration. ") + error, kKindError);
}

// Refills a caller's box and keeps its choice, which goes before the configured printer. If
// "Kitchen" was chosen, "Till" is configured and only "Till" is listed, the box falls back to the
// prompt, not to "Till". The system default is not used either, so the operator has to pick.
void fillReceiptPrinterList(QComboBox *box, QPushButton *button, const PrinterListing &printers,
                            const QString &configuredPrinter, const ReceiptListWords &words)
{
    // Holding words by reference is enough here, because word is not used after this call returns.
    const auto word = [&words](const char *english) { return words ? words(english) : QString::fromUtf8(english); };
    if (!box)
        return;
    // Read before the box is cleared, which drops the current data.
    QString preferred = box->currentData().toString();
    if (preferred.isEmpty())
        preferred = configuredPrinter;
    {
        // Listeners of the box hear nothing of the refill, not even when the choice changed with
        // it. Code that depends on the choice has to read it after the call, as the button does
        // below.
        const QSignalBlocker blocker(box);
        box->clear();
        box->addItem(word("Select an installed 58 mm printer"), QString());
        for (const QString &name : availablePrinterNames(printers))
            box->addItem(name, name);
        const int index = box->findData(preferred, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        box->setCurrentIndex(index >= 0 ? index : 0);
    }
    // The prompt's data is empty, so the button goes on only for a real printer. No connection is
    // made here: switching the button on later picks is left to the caller.
    if (button)
        button->setEnabled(!box->currentData().toString().isEmpty());
}

// Reads the printers for a caller's box, which is off together with its button until the answer
// arrives. That comes after this function has returned, so the widgets used later are held by
// guarded pointers. Without a box nothing happens; status, button and refresh may each be null.
void refreshReceiptPrinterList(QComboBox *box, QPushButton *button, QLabel *status, QPushButton *refresh,
                               const PrinterDirectory &printers, const QString &configuredPrinter,
                               const ReceiptListWords &words)
{
    // Copied, unlike in fillReceiptPrinterList, because the handlers below keep it beyond this
    // call.
    const auto word = [words](const char *english) { return words ? words(english) : QString::fromUtf8(english); };
    if (!box)
        return;
    // The status may quote the print system's error text.
    if (status)
        showPlainText(status);
    const QPointer<QLabel> said(status);
    const QPointer<QPushButton> refreshing(refresh);
    const auto say = [said](const QString &text) {
        if (!said)
            return;
        // An empty text also hides the label, so a successful reading leaves no blank line behind.
        said->setText(text);
        said->setVisible(!text.isEmpty());
    };
    // One reading at a time per box; the wait goes with the box.
    auto *read = box->findChild<PrintSystemWait *>(QStringLiteral("receiptPrinterListRead"));
    // Created on the first call for a box and found by its object name afterwards. The connection
    // is made only then, so it keeps the status label, refresh button and wording of that first
    // call; later calls for the same box should pass the same ones.
    if (!read) {
        read = new PrintSystemWait(box);
        read->setObjectName(QStringLiteral("receiptPrinterListRead"));
        QObject::connect(read, &PrintSystemWait::waitingForPrintSystem, box, [say, refreshing, word](bool waiting) {
            if (refreshing)
                refreshing->setText(word(waiting ? kStopWaiting : kRefresh));
            if (waiting)
                say(word(kWaitingForPrintSystem));
        });
    } else if (read->isRunning()) {
        // A call during a reading starts no second one: it ends a wait reported as slow, and
        // otherwise changes nothing.
        if (read->isWaitingForPrintSystem())
            read->stopWaiting();
        return;
    }
    // The box keeps its choice meanwhile, which stays preferred.
    box->setEnabled(false);
    if (button)
        button->setEnabled(false);
    // The button may be gone before the answer arrives, hence the guarded pointer. The box is
    // captured plainly because the wait is its child.
    const QPointer<QPushButton> printButton(button);
    readPrinterListing(
        read, printers, [box, printButton, say, configuredPrinter, words, word](const PrinterListing &listing) {
            // The box comes back on even after a failed reading. A listing without names leaves
            // just the prompt in it and the button off, and the next refresh then prefers the
            // configured printer.
            box->setEnabled(true);
            fillReceiptPrinterList(box, printButton, listing, configuredPrinter, words);
            // A print system that does not answer is not a
            // printer gone: the list says why it is empty.
            say(listing.unreachable.isEmpty() ? QString() : word(kPrinterListUnread).arg(listing.unreachable));
        });
}
