#pragma once

#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

class PrintRun;
class PrintSystemWait;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextBrowser;
class QUrl;
class QWidget;
class WorkstationContext;

// The on-screen 47-topic body report: the patient overview and each topic,
// with search, filters, stepping, text sizes, a Patient view for a shared
// screen, and PDF, A4 and receipt output. Each page's HTML is built once and
// kept; a text size change only rewrites its font sizes. Rows are hidden, not
// removed, when filtering.
class VornBodyReportWidget : public QWidget
{
    Q_OBJECT

public:
    // context: messages, file choices and opened links.
    VornBodyReportWidget(const QJsonObject &scanRecord, WorkstationContext &context, QWidget *parent = nullptr);

    void renderCurrentTopic();
    void refreshCategories();
    void stepSelection(int step);
    // -2 none, -1 overview, 0 overview and all topics, 1..47 one topic.
    int selectedExportSection() const;
    void savePatientReportPdf();
    void printA4();
    void showThermalReceiptDialog();
    // A link clicked in the page.
    void openAnchor(const QUrl &url);

private:
    void setPatientView(bool on);
    void updateHorizontalScrollBar();
    void focusSearch();
    void printReceiptFromDialog(int paper, const QString &summary, QWidget *dialog);
    void saveReceiptPdfFromDialog(int paper, const QString &summary, QWidget *dialog);

    QJsonObject m_scanRecord;
    QJsonObject m_model;
    WorkstationContext &m_context;
    QHash<int, QString> m_pageCache;
    QHash<int, int> m_scrollMemory;
    QCheckBox *m_patientView = nullptr;
    QWidget *m_navigation = nullptr;
    QLineEdit *m_search = nullptr;
    QComboBox *m_filter = nullptr;
    QListWidget *m_categories = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    QLabel *m_position = nullptr;
    QComboBox *m_textSize = nullptr;
    QTextBrowser *m_browser = nullptr;
    QComboBox *m_exportScope = nullptr;
    // The prints this page started, held loosely: each belongs to the
    // application and outlives the page. A press on a print control is
    // ignored while its print (or the printer list and choice before it)
    // is under way.
    QPointer<PrintRun> m_a4Print;
    QPointer<PrintRun> m_receiptPrint;
    QPointer<PrintSystemWait> m_receiptPrinters;
    bool m_choosingReceiptPrinter = false;
};
