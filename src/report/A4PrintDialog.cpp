#include "report/A4PrintDialog.h"

#include "platform/PlainTextWidgets.h"
#include "platform/PlatformConstants.h"
#include "report/PrintSystemWait.h"
#include "report/PrinterDirectory.h"
#include "report/ReportConstants.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

using namespace ReportConstants;

namespace {

constexpr int kMostCopies = 99;
constexpr int kMostPages = 9999;

// The sides the dialog can offer, by the print system's keyword.
struct SidesChoice
{
    const char *keyword;
    const char *text;
    PrintChoice::Sides sides;
};
constexpr SidesChoice kSidesChoices[] = {
    {"one-sided", QT_TRANSLATE_NOOP("A4PrintDialog", "One-sided"), PrintChoice::Sides::OneSided},
    {"two-sided-long-edge", QT_TRANSLATE_NOOP("A4PrintDialog", "Two-sided, long edge"),
     PrintChoice::Sides::TwoSidedLongEdge},
    {"two-sided-short-edge", QT_TRANSLATE_NOOP("A4PrintDialog", "Two-sided, short edge"),
     PrintChoice::Sides::TwoSidedShortEdge},
};

} // namespace

A4PrintDialog::A4PrintDialog(const PrinterDirectory &printers, const QString &title, int pageCount, QWidget *parent)
    : QDialog(parent)
    , m_printers(printers)
{
    setObjectName(QStringLiteral("a4PrintDialog"));
    // The button Enter presses (Print, unless the focus is on another
    // button) is drawn as the default, also over a window whose own button
    // look draws every button alike (the result workspace). Set before any
    // control is made, so every one is polished with it; kept by the
    // clinic theme, which would otherwise drop it.
    setProperty(platform::kPreserveLocalThemeProperty, true);
    setStyleSheet(QString::fromUtf8(kPrintDialogSheet));
    setWindowTitle(title);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;

    auto *printerRow = new QHBoxLayout;
    m_printerBox = new QComboBox(this);
    m_printerBox->setObjectName(QStringLiteral("a4PrintPrinter"));
    m_printerBox->setAccessibleName(tr("Printer"));
    m_printerBox->setMinimumContentsLength(24);
    m_printerBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_refresh = new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload), tr(kRefresh), this);
    m_refresh->setObjectName(QStringLiteral("a4PrintRefresh"));
    printerRow->addWidget(m_printerBox, 1);
    printerRow->addWidget(m_refresh);
    form->addRow(tr("Printer"), printerRow);

    m_copies = new QSpinBox(this);
    m_copies->setObjectName(QStringLiteral("a4PrintCopies"));
    m_copies->setRange(1, kMostCopies);
    form->addRow(tr("Copies"), m_copies);

    const int lastPage = pageCount > 0 ? pageCount : kMostPages;
    auto *pagesRow = new QHBoxLayout;
    m_allPages = new QRadioButton(tr("All"), this);
    m_allPages->setObjectName(QStringLiteral("a4PrintAllPages"));
    m_allPages->setChecked(true);
    m_range = new QRadioButton(tr("From"), this);
    m_range->setObjectName(QStringLiteral("a4PrintPageRange"));
    m_fromPage = new QSpinBox(this);
    m_fromPage->setObjectName(QStringLiteral("a4PrintFromPage"));
    m_fromPage->setRange(1, lastPage);
    m_toPage = new QSpinBox(this);
    m_toPage->setObjectName(QStringLiteral("a4PrintToPage"));
    if (pageCount > 0) {
        m_toPage->setRange(1, lastPage);
        m_toPage->setValue(lastPage);
    } else {
        // Pages not yet counted: the range runs to the document's last page
        // unless the operator names one.
        m_toPage->setRange(0, lastPage);
        m_toPage->setSpecialValueText(tr("last"));
        m_toPage->setValue(0);
    }
    pagesRow->addWidget(m_allPages);
    pagesRow->addWidget(m_range);
    pagesRow->addWidget(m_fromPage);
    pagesRow->addWidget(new QLabel(tr("to"), this));
    pagesRow->addWidget(m_toPage);
    pagesRow->addStretch(1);
    form->addRow(tr("Pages"), pagesRow);

    // Filled for the chosen printer with the sides its queue prints.
    m_sides = new QComboBox(this);
    m_sides->setObjectName(QStringLiteral("a4PrintSides"));
    m_sides->setAccessibleName(tr("Sides"));
    form->addRow(tr("Sides"), m_sides);
    layout->addLayout(form);

    auto *statusRow = new QHBoxLayout;
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("a4PrintStatus"));
    // It may quote the print system's error text: shown as written.
    showPlainText(m_status);
    m_status->setWordWrap(true);
    m_stopWaiting = new QPushButton(tr(kStopWaiting), this);
    m_stopWaiting->setObjectName(QStringLiteral("a4PrintStopWaiting"));
    m_stopWaiting->setVisible(false);
    statusRow->addWidget(m_status, 1);
    statusRow->addWidget(m_stopWaiting);
    layout->addLayout(statusRow);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("a4PrintCancel"));
    m_print = buttons->addButton(tr("Print"), QDialogButtonBox::AcceptRole);
    m_print->setObjectName(QStringLiteral("a4PrintButton"));
    m_print->setDefault(true);
    layout->addWidget(buttons);

    // A page the box cannot take ("0", typed and not yet done) becomes the
    // nearest it can as soon as the box is left or Enter is pressed in it,
    // so the box shows the page that prints.
    for (QSpinBox *box : {m_fromPage, m_toPage})
        box->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);

    const auto rangeChosen = [this] { m_range->setChecked(true); };
    connect(m_fromPage, QOverload<int>::of(&QSpinBox::valueChanged), this, rangeChosen);
    connect(m_toPage, QOverload<int>::of(&QSpinBox::valueChanged), this, rangeChosen);
    connect(m_printerBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
        showSidesOfPrinter();
        updatePrintButton();
    });
    connect(m_refresh, &QPushButton::clicked, this, &A4PrintDialog::refresh);
    connect(m_stopWaiting, &QPushButton::clicked, this, &A4PrintDialog::stopWaiting);
    connect(buttons, &QDialogButtonBox::accepted, this, &A4PrintDialog::printIfTheRangeHolds);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // An answer slower than a moment is shown as a wait, with the means to
    // stop.
    m_read = new PrintSystemWait(this);
    connect(m_read, &PrintSystemWait::waitingForPrintSystem, this, [this](bool waiting) {
        if (waiting)
            setStatus(tr(kWaitingForPrintSystem));
        m_stopWaiting->setVisible(waiting);
    });
    showSidesOfPrinter();
    refresh();
    // The same first control however the dialog was opened: the printer
    // selector is off while the list is read, so the focus would otherwise
    // land there or on Copies by how fast the print system answered.
    m_copies->setFocus(Qt::OtherFocusReason);
}

PrintChoice A4PrintDialog::choice() const
{
    PrintChoice choice;
    choice.printer = m_printerBox->currentData().toString();
    choice.copies = m_copies->value();
    if (m_range->isChecked()) {
        const int from = m_fromPage->value();
        const int to = m_toPage->value();
        // 0: to the last page, whichever page that is.
        choice.fromPage = to == 0 ? from : std::min(from, to);
        choice.toPage = to == 0 ? 0 : std::max(from, to);
    }
    choice.sides = PrintChoice::Sides(m_sides->currentData().toInt());
    return choice;
}

void A4PrintDialog::printIfTheRangeHolds()
{
    if (m_range->isChecked()) {
        for (QSpinBox *box : {m_fromPage, m_toPage}) {
            if (box->hasAcceptableInput())
                continue;
            // Never a range other than the one the boxes show.
            setStatus(tr("The page range is not a page of this document. Name pages from %1 to %2.")
                          .arg(box->minimum() > 0 ? box->minimum() : 1)
                          .arg(m_fromPage->maximum()));
            box->setFocus(Qt::OtherFocusReason);
            box->selectAll();
            return;
        }
    }
    accept();
}

void A4PrintDialog::refresh()
{
    if (m_read->isRunning())
        return;
    m_stopped = false;
    m_printerBox->clear();
    m_printerBox->setEnabled(false);
    m_refresh->setEnabled(false);
    setStatus(tr("Reading the installed printers\u2026"));
    updatePrintButton();
    // A list held in memory answers before this returns.
    readPrinterListing(m_read, m_printers, [this](const PrinterListing &listing) { listRead(listing); });
}

void A4PrintDialog::listRead(const PrinterListing &listing)
{
    m_stopWaiting->setVisible(false);
    m_refresh->setEnabled(true);
    m_listing = listing;
    // A print system that cannot be asked is not a missing printer.
    const QString reason = m_stopped ? tr("You stopped waiting for the print system.") : listing.unreachable;
    if (!reason.isEmpty()) {
        // The print system's reason as it gave it, after the translation.
        setStatus(tr("The printers could not be read. %1").arg(reason));
        updatePrintButton();
        return;
    }
    const QStringList names = availablePrinterNames(listing);
    if (names.isEmpty()) {
        setStatus(tr("No installed printers were found. Add the printer in the operating system, "
                     "then choose Refresh."));
        updatePrintButton();
        return;
    }
    for (const QString &name : names)
        m_printerBox->addItem(name, name);
    const int preferred = m_printerBox->findData(listing.systemDefault.trimmed(), Qt::UserRole, Qt::MatchFixedString);
    m_printerBox->setCurrentIndex(preferred >= 0 ? preferred : 0);
    m_printerBox->setEnabled(true);
    setStatus(QString());
    updatePrintButton();
}

void A4PrintDialog::showSidesOfPrinter()
{
    // What the print system lists for the queue, in the dialog's order; a
    // queue that lists none, or no printer at all, prints one side.
    const QString name = m_printerBox->currentData().toString();
    PrinterDetails details;
    const QStringList listed = m_listing.findPrinter(name, &details) ? details.sides : QStringList();
    const QVariant kept = m_sides->currentData();
    m_sides->clear();
    for (const SidesChoice &choice : kSidesChoices) {
        if (listed.contains(QLatin1String(choice.keyword)))
            m_sides->addItem(tr(choice.text), int(choice.sides));
    }
    if (m_sides->count() == 0)
        m_sides->addItem(tr(kSidesChoices[0].text), int(kSidesChoices[0].sides));
    const int index = m_sides->findData(kept);
    m_sides->setCurrentIndex(index >= 0 ? index : 0);
    m_sides->setEnabled(m_sides->count() > 1);
}

void A4PrintDialog::stopWaiting()
{
    if (!m_read->isRunning())
        return;
    // The answer may still come; it is not read.
    m_stopped = true;
    m_read->stopWaiting();
}

void A4PrintDialog::setStatus(const QString &text)
{
    m_status->setText(text);
    m_status->setVisible(!text.isEmpty());
}

void A4PrintDialog::updatePrintButton()
{
    m_print->setEnabled(!m_read->isRunning() && !m_printerBox->currentData().toString().isEmpty());
}
