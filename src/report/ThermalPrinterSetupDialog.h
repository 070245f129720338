#pragma once

#include "report/PrinterListing.h"
#include "report/ReceiptHtml.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class PrintRun;
class PrinterDirectory;
class PrintSystemWait;
class QComboBox;
class QLabel;
class QPushButton;
class WorkstationContext;

// Thermal Printer Setup: pick an installed printer, review what the print
// system reports about it, send an 80 mm test receipt and save it as the
// configured receipt printer (configuration key default_printer). Saving is
// the only way the configured printer changes.
class ThermalPrinterSetupDialog : public QDialog
{
    Q_OBJECT

public:
    ThermalPrinterSetupDialog(WorkstationContext &context, const PrinterDirectory &printers, const QString &clinicName,
                              const QString &configuredPrinter, QWidget *parent = nullptr);

    // Reads the printers again (off the window's thread when that asks the
    // print system; while it waits, Refresh stops waiting), then refreshes
    // the current-printer card, refills the printer list (keeping the
    // selection when it is still installed) and the details. A list that
    // could not be read says why.
    void printerStatusSummary();
    // Fills the details and the status line for the selected printer.
    void classifyPrinterStatus();
    void printTestReceipt();
    void saveDefaultPrinter();

private:
    void setStatus(const QString &text, const char *kind);
    // The configured printer and whether it is still installed.
    void refreshCurrentPrinter();
    // Fills the list and the details from the printers just read.
    void showListing(const QString &preferred);
    // Switches the test button on or off. Switched off with the focus on
    // it, it hands the focus to "Save printer" (else the printer list), so
    // the focus never falls to Cancel, where the next Enter would drop the
    // operator's choice.
    void setTestEnabled(bool enabled);

    WorkstationContext &m_context;
    const PrinterDirectory &m_printers;
    // The printers as last read; the dialog asks nothing else.
    PrinterListing m_listing;
    PrintSystemWait *m_read = nullptr;
    QString m_clinicName;
    QString m_configuredPrinter;
    QLabel *m_current = nullptr;
    QComboBox *m_printerBox = nullptr;
    QPushButton *m_refresh = nullptr;
    QLabel *m_model = nullptr;
    QLabel *m_location = nullptr;
    QLabel *m_state = nullptr;
    QLabel *m_default = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_test = nullptr;
    QPushButton *m_save = nullptr;
    // The test receipt under way, held loosely: it is the application's.
    QPointer<PrintRun> m_run;
};

// The words a receipt-printer selector shows of its own, from their English
// (a window in the report's language translates them); unset: English.
using ReceiptListWords = std::function<QString(const char *english)>;

// Fills a receipt-printer selector: the placeholder "Select an installed 58
// mm printer" first, then the installed printers; keeps the current choice
// or preselects the configured printer; enables the button only with a
// printer chosen.
void fillReceiptPrinterList(QComboBox *box, QPushButton *button, const PrinterListing &printers,
                            const QString &configuredPrinter, const ReceiptListWords &words = {});

// fillReceiptPrinterList for a window: the printers are read off the
// window's thread when that asks the print system (readPrinterListing),
// with the box and the button off meanwhile. After a second without an
// answer the status label says "Waiting for the print system…" and refresh
// reads "Stop waiting" (calling this again while it waits stops waiting). A
// list that could not be read keeps only the placeholder, the button stays
// off and the label says why; status and refresh may be null.
void refreshReceiptPrinterList(QComboBox *box, QPushButton *button, QLabel *status, QPushButton *refresh,
                               const PrinterDirectory &printers, const QString &configuredPrinter,
                               const ReceiptListWords &words = {});
