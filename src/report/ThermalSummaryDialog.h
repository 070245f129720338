#pragma once

#include <QDialog>
#include <QJsonObject>
#include <QPointer>

#include <functional>

class PrintRun;
class PrinterDirectory;
class QComboBox;
class QLabel;
class QPushButton;
class QTextBrowser;
class WorkstationContext;

// The 58 mm thermal summary dialog: the consultation summary as it will come
// out of a 58 mm receipt printer, concise or extended, with the receipt
// printer choice, printing and saving as PDF. The summary comes from the
// composer (extended flag in, plain summary text out), asked again whenever
// the content choice changes.
class ThermalSummaryDialog : public QDialog
{
    Q_OBJECT

public:
    using Composer = std::function<QString(bool extended)>;

    // languageCode is the report's language: the dialog's own words and its
    // message boxes follow it where the report text table has a row.
    ThermalSummaryDialog(WorkstationContext &context, const PrinterDirectory &printers,
                         const QString &configuredPrinter, Composer composer, QWidget *parent = nullptr,
                         const QString &languageCode = QString());

    // The text the preview, printing and saving use now.
    QString summaryText() const { return m_summary; }
    // Prints on the selected printer and follows the job to its end; the
    // operator is told the outcome, and success closes the dialog.
    void printSummary();
    void saveThermalSummaryPdf();

protected:
    // Enter presses the focused button and no other: on the content or the
    // printer selector it sends nothing to the printer.
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setExtended(bool extended);
    // An English text of the dialog in the report language.
    QString text(const char *english) const;

    WorkstationContext &m_context;
    const PrinterDirectory &m_printers;
    QString m_configuredPrinter;
    Composer m_composer;
    QString m_summary;
    QString m_language;
    QComboBox *m_content = nullptr;
    QComboBox *m_printerBox = nullptr;
    // Why the printer list is empty or not yet read, when it is.
    QLabel *m_printerStatus = nullptr;
    QTextBrowser *m_preview = nullptr;
    QPushButton *m_print = nullptr;
    // The print under way, held loosely: it is the application's.
    QPointer<PrintRun> m_run;
};

// Opens the dialog modally on the scan result record's consultation summary
// in the report language, with the system's printers and the configured
// receipt printer preselected.
void showThermalSummaryDialog(WorkstationContext &context, QWidget *parent, const QJsonObject &scanRecord,
                              const QString &languageCode);
// The same, listing the given printers.
void showThermalSummaryDialog(WorkstationContext &context, const PrinterDirectory &printers, QWidget *parent,
                              const QJsonObject &scanRecord, const QString &languageCode);
