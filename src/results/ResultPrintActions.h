#pragma once

#include "consultation/core/PdfFileName.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>

class PrintRun;
class QImage;
class QMenu;
class QPushButton;
class QWidget;
class WaitCursor;
class WorkstationContext;
struct ConsultationReportResult;

// A client name made safe for a file name: each of \ / : * ? " < > | becomes
// "-"; an empty name is "Client".
QString cleanReportFileName(const QString &name);
// The consultation summary text of the consultation document, followed by
// the prevention / screening review when there is one.
QString consultationSummaryClipboardText(const QJsonObject &consultation);

// The result workspace's client-facing outputs: the summary on the
// clipboard, the four-page A4 summary (preview or PDF), the 58 mm summary
// and the complete scan report. Messages, cues, save dialogs and opening a
// saved PDF go through the workstation context, so a test answers them
// without a modal box.
class ResultPrintActions : public QObject
{
    Q_OBJECT

public:
    using RecordSource = std::function<QJsonObject()>;

    ResultPrintActions(WorkstationContext &context, QWidget *dialog, RecordSource record, QJsonObject consultation,
                       QString language, QObject *parent = nullptr);
    ~ResultPrintActions() override;

    // Fills the Print / Export menu in its order and wires Copy.
    void attach(QPushButton *copyButton, QPushButton *printButton);
    QMenu *menu() const { return m_menu; }

    void copyConsultationSummary();
    // Builds the four-page summary and draws its pages on a thread of its
    // own, so the window keeps answering, then opens the preview: this
    // returns at once. Asked again while the pages are drawn, it does
    // nothing.
    void previewA4Consultation();
    // The preview's pages are being drawn.
    bool isPreparingPreview() const { return m_previewWait != nullptr; }
    // Returns the committed PDF path, or empty when cancelled or failed.
    QString saveA4ConsultationPdf();
    void showThermalSummary();
    QString exportCompleteScanReportPdf();

    // The Documents-folder path proposed for the A4 save.
    QString proposedA4Path() const;
    // The Documents-folder path proposed for the complete report.
    static QString proposedCompletePath();

    // The report language of the A4 and 58 mm outputs, with the
    // consultation document in that language for the copied summary.
    void setLanguage(const QString &language, const QJsonObject &consultation)
    {
        m_language = language;
        m_consultation = consultation;
    }

private:
    void openSavedPdf(const QString &path);
    void showA4Preview(const std::shared_ptr<const ConsultationReportResult> &result, const QVector<QImage> &pages);

    WorkstationContext &m_context;
    QPointer<QWidget> m_dialog;
    RecordSource m_record;
    QJsonObject m_consultation;
    QString m_language;
    QPointer<QPushButton> m_copyButton;
    QMenu *m_menu = nullptr;
    // The A4 print under way, held loosely: it is the application's.
    QPointer<PrintRun> m_a4Print;
    std::unique_ptr<WaitCursor> m_previewWait;
    // Tells the preview's drawing under way that this went: it draws no
    // pages for nobody.
    std::shared_ptr<std::atomic_bool> m_gone = std::make_shared<std::atomic_bool>(false);
};
