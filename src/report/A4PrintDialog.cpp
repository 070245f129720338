#include "report/A4PrintDialog.h"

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

} // namespace

A4PrintDialog::A4PrintDialog(const PrinterDirectory &printers, const QString &title, int pageCount, QWidget *parent)
    : QDialog(parent)
    , m_printers(printers)
{
    setObjectName(QStringLiteral("a4PrintDialog"));
    setWindowTitle(title);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;

    auto *printerRow = new QHBoxLayout;
    m_printerBox = new QComboBox(this);
    m_printerBox->setObjectName(QStringLiteral("a4PrintPrinter"));
    m_printerBox->setAccessibleName(QString::fromUtf8("Printer"));
    m_printerBox->setMinimumContentsLength(24);
    m_printerBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_refresh = new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload), QString::fromUtf8(kRefresh), this);
    m_refresh->setObjectName(QStringLiteral("a4PrintRefresh"));
    printerRow->addWidget(m_printerBox, 1);
    printerRow->addWidget(m_refresh);
    form->addRow(QString::fromUtf8("Printer"), printerRow);

    m_copies = new QSpinBox(this);
    m_copies->setObjectName(QStringLiteral("a4PrintCopies"));
    m_copies->setRange(1, kMostCopies);
    form->addRow(QString::fromUtf8("Copies"), m_copies);

    const int lastPage = pageCount > 0 ? pageCount : kMostPages;
    auto *pagesRow = new QHBoxLayout;
    m_allPages = new QRadioButton(QString::fromUtf8("All"), this);
    m_allPages->setObjectName(QStringLiteral("a4PrintAllPages"));
    m_allPages->setChecked(true);
    m_range = new QRadioButton(QString::fromUtf8("From"), this);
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
        m_toPage->setSpecialValueText(QString::fromUtf8("last"));
        m_toPage->setValue(0);
    }
    pagesRow->addWidget(m_allPages);
    pagesRow->addWidget(m_range);
    pagesRow->addWidget(m_fromPage);
    pagesRow->addWidget(new QLabel(QString::fromUtf8("to"), this));
    pagesRow->addWidget(m_toPage);
    pagesRow->addStretch(1);
    form->addRow(QString::fromUtf8("Pages"), pagesRow);

    m_sides = new QComboBox(this);
    m_sides->setObjectName(QStringLiteral("a4PrintSides"));
    m_sides->addItem(QString::fromUtf8("One-sided"), int(PrintChoice::Sides::OneSided));
    m_sides->addItem(QString::fromUtf8("Two-sided, long edge"), int(PrintChoice::Sides::TwoSidedLongEdge));
    m_sides->addItem(QString::fromUtf8("Two-sided, short edge"), int(PrintChoice::Sides::TwoSidedShortEdge));
    form->addRow(QString::fromUtf8("Sides"), m_sides);
    layout->addLayout(form);

    auto *statusRow = new QHBoxLayout;
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("a4PrintStatus"));
    // It may quote the print system's error text: shown as written.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    m_stopWaiting = new QPushButton(QString::fromUtf8(kStopWaiting), this);
    m_stopWaiting->setObjectName(QStringLiteral("a4PrintStopWaiting"));
    m_stopWaiting->setVisible(false);
    statusRow->addWidget(m_status, 1);
    statusRow->addWidget(m_stopWaiting);
    layout->addLayout(statusRow);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_print = buttons->addButton(QString::fromUtf8("Print"), QDialogButtonBox::AcceptRole);
    m_print->setObjectName(QStringLiteral("a4PrintButton"));
    m_print->setDefault(true);
    layout->addWidget(buttons);

    const auto rangeChosen = [this] { m_range->setChecked(true); };
    connect(m_fromPage, QOverload<int>::of(&QSpinBox::valueChanged), this, rangeChosen);
    connect(m_toPage, QOverload<int>::of(&QSpinBox::valueChanged), this, rangeChosen);
    connect(m_printerBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { updatePrintButton(); });
    connect(m_refresh, &QPushButton::clicked, this, &A4PrintDialog::refresh);
    connect(m_stopWaiting, &QPushButton::clicked, this, &A4PrintDialog::stopWaiting);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // An answer slower than a moment is shown as a wait, with the means to
    // stop.
    m_read = new PrintSystemWait(this);
    connect(m_read, &PrintSystemWait::waitingForPrintSystem, this, [this](bool waiting) {
        if (waiting)
            setStatus(QString::fromUtf8(kWaitingForPrintSystem));
        m_stopWaiting->setVisible(waiting);
    });
    refresh();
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

void A4PrintDialog::refresh()
{
    if (m_read->isRunning())
        return;
    m_stopped = false;
    m_printerBox->clear();
    m_printerBox->setEnabled(false);
    m_refresh->setEnabled(false);
    setStatus(QString::fromUtf8("Reading the installed printers\u2026"));
    updatePrintButton();
    // A list held in memory answers before this returns.
    readPrinterListing(m_read, m_printers, [this](const PrinterListing &listing) { listRead(listing); });
}

void A4PrintDialog::listRead(const PrinterListing &listing)
{
    m_stopWaiting->setVisible(false);
    m_refresh->setEnabled(true);
    // A print system that cannot be asked is not a missing printer.
    const QString reason =
        m_stopped ? QString::fromUtf8("You stopped waiting for the print system.") : listing.unreachableReason();
    if (!reason.isEmpty()) {
        setStatus(QString::fromUtf8("The printers could not be read. %1").arg(reason));
        updatePrintButton();
        return;
    }
    const QStringList names = availablePrinterNames(listing);
    if (names.isEmpty()) {
        setStatus(QString::fromUtf8("No installed printers were found. Add the printer in the operating system, "
                                    "then choose Refresh."));
        updatePrintButton();
        return;
    }
    for (const QString &name : names)
        m_printerBox->addItem(name, name);
    const int preferred =
        m_printerBox->findData(listing.defaultPrinterName().trimmed(), Qt::UserRole, Qt::MatchFixedString);
    m_printerBox->setCurrentIndex(preferred >= 0 ? preferred : 0);
    m_printerBox->setEnabled(true);
    setStatus(QString());
    updatePrintButton();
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
