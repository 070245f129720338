#pragma once

#include <QDialog>
#include <QPointer>

class PrintJobFollower;
class PrinterDirectory;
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

    // Refreshes the current-printer card, refills the printer list (keeping
    // the selection when it is still installed), then the details.
    void printerStatusSummary();
    // Fills the details and the status line for the selected printer.
    void classifyPrinterStatus();
    void printTestReceipt();
    void saveDefaultPrinter();

private:
    void setStatus(const QString &text, const char *kind);
    // The configured printer and whether it is still installed.
    void refreshCurrentPrinter();

    WorkstationContext &m_context;
    const PrinterDirectory &m_printers;
    QString m_clinicName;
    QString m_configuredPrinter;
    QLabel *m_current = nullptr;
    QComboBox *m_printerBox = nullptr;
    QLabel *m_model = nullptr;
    QLabel *m_location = nullptr;
    QLabel *m_state = nullptr;
    QLabel *m_default = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_test = nullptr;
    QPushButton *m_save = nullptr;
    // The test receipt's job while it is followed.
    QPointer<PrintJobFollower> m_follower;
};

// Fills a receipt-printer selector: the placeholder "Select an installed 58
// mm printer" first, then the installed printers; keeps the current choice
// or preselects the configured printer; enables the button only with a
// printer chosen.
void fillReceiptPrinterList(QComboBox *box, QPushButton *button, const PrinterDirectory &printers,
                            const QString &configuredPrinter);
