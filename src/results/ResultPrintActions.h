#pragma once

#include "consultation/core/PdfFileName.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QMenu;
class QPushButton;
class QUrl;
class QWidget;
class MessagePresenter;
class ReportHost;

// A client name made safe for a file name: each of \ / : * ? " < > | becomes
// "-"; an empty name is "Client".
QString cleanReportFileName(const QString &name);
// The consultation summary text of the consultation document, followed by
// the prevention / screening review when there is one.
QString consultationSummaryClipboardText(const QJsonObject &consultation);

// The result workspace's client-facing outputs: the summary on the
// clipboard, the four-page A4 summary (preview or PDF), the 58 mm summary
// and the complete scan report. Messages, cues and save dialogs go through
// the report host, so a test answers them without a modal box.
class ResultPrintActions : public QObject
{
    Q_OBJECT

public:
    using RecordSource = std::function<QJsonObject()>;
    // Asks whether to open the saved PDF (the OK / Open box).
    using OpenQuestion = std::function<bool(QWidget *parent, const QString &pdfPath)>;
    using UrlOpener = std::function<bool(const QUrl &url)>;

    ResultPrintActions(ReportHost &host, QWidget *dialog, RecordSource record, QJsonObject consultation,
                       QString language, QObject *parent = nullptr);

    // Fills the Print / Export menu in its order and wires Copy.
    void attach(QPushButton *copyButton, QPushButton *printButton);
    QMenu *menu() const { return m_menu; }

    void copyConsultationSummary();
    void previewA4Consultation();
    // Returns the committed PDF path, or empty when cancelled or failed.
    QString saveA4ConsultationPdf();
    void showThermalSummary();
    QString exportCompleteScanReportPdf();

    // The Documents-folder path proposed for the A4 save.
    QString proposedA4Path() const;
    // The Documents-folder path proposed for the complete report.
    static QString proposedCompletePath();

    void setOpenQuestion(OpenQuestion question) { m_openQuestion = std::move(question); }
    void setUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }
    // Where a finished export says so (with its path and an open button);
    // without one the report host shows the message.
    void setMessagePresenter(MessagePresenter *presenter) { m_presenter = presenter; }
    // The report language of the A4 and 58 mm outputs, with the
    // consultation document in that language for the copied summary.
    void setLanguage(const QString &language, const QJsonObject &consultation)
    {
        m_language = language;
        m_consultation = consultation;
    }

private:
    void openSavedPdf(const QString &path);

    ReportHost &m_host;
    QPointer<QWidget> m_dialog;
    RecordSource m_record;
    QJsonObject m_consultation;
    QString m_language;
    QPointer<QPushButton> m_copyButton;
    QMenu *m_menu = nullptr;
    OpenQuestion m_openQuestion;
    UrlOpener m_openUrl;
    MessagePresenter *m_presenter = nullptr;
};
