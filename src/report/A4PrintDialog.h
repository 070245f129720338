#pragma once

#include "report/PrinterListing.h"
#include "storage/PrintChoice.h"

#include <QDialog>

class PrintSystemWait;
class PrinterDirectory;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The program's own A4 print dialog: the installed printers, read off the
// window's thread (readPrinterListing), and the copies, page range and
// sides that travel with the job. It never makes a toolkit printer or opens
// the toolkit's print dialog, which ask the print system themselves without
// a time bound. The sides offered are those the print system lists for the
// chosen queue. Its words go through tr(), so they follow the report
// language wherever the report's translator is installed. While the print system is slow to answer it says it waits
// ("Waiting for the print system…") and offers "Stop waiting"; a list that
// could not be read says why, and Print stays off until a printer is
// chosen.
class A4PrintDialog : public QDialog
{
    Q_OBJECT

public:
    // pageCount: the document's pages (0 or less: not known); the system
    // default printer is preselected, else the first.
    A4PrintDialog(const PrinterDirectory &printers, const QString &title, int pageCount, QWidget *parent = nullptr);

    PrintChoice choice() const;
    // Reads the printer list again.
    void refresh();

private:
    // Print: accepted unless a range box holds a page it cannot take.
    void printIfTheRangeHolds();
    void listRead(const PrinterListing &listing);
    void stopWaiting();
    void setStatus(const QString &text);
    void updatePrintButton();
    void showSidesOfPrinter();

    const PrinterDirectory &m_printers;
    QComboBox *m_printerBox = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_stopWaiting = nullptr;
    QPushButton *m_refresh = nullptr;
    QSpinBox *m_copies = nullptr;
    QRadioButton *m_allPages = nullptr;
    QRadioButton *m_range = nullptr;
    QSpinBox *m_fromPage = nullptr;
    QSpinBox *m_toPage = nullptr;
    QComboBox *m_sides = nullptr;
    QPushButton *m_print = nullptr;
    // Reads the printers off the window's thread; an answer the operator
    // stopped waiting for is not read.
    PrintSystemWait *m_read = nullptr;
    bool m_stopped = false;
    // The print system's answer that filled the list.
    PrinterListing m_listing;
};
