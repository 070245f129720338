#pragma once

#include "platform/WorkerThread.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QWidget;
class WorkstationContext;

// The priority topics of a consultation document as numbered HTML sections
// (every value escaped in one pass), or the no-rule paragraph.
QString intakePrioritiesHtml(const QJsonObject &document);
// The result page around the topics.
QString intakeResultPage(const QString &prioritiesHtml);

// The dialog's subtitle: the client's name (HTML-escaped here), the number of
// priority topics ("1 priority topic", "2 priority topics") and the intake
// completeness in percent.
QString intakeResultSubtitle(const QString &clientName, int topics, int completeness);
// The dialog size on an available screen area (null: no screen), never below
// 720 x 520.
QSize intakeResultDialogSize(const QRect *availableArea);
// The history with the entry in front, cut to the newest 500.
QJsonArray prependWellnessAssessment(const QJsonArray &history, const QJsonObject &entry);

// The intake-only wellness result: the four-page PDF of the active client's
// intake, recorded in the report history, the client list and the
// wellness-assessment history, then the priority topics in a modal dialog.
// A record the store does not take (an unreadable history is kept as it is)
// adds an activity-log line and a warning box; the PDF stands.
//
// The three records are written on a thread of the result's own while the
// dialog is open: the histories grow with every report, and loading,
// encrypting and saving them would hold the window. Their outcome comes
// back on the window's thread; what was not saved is told once the dialog
// has closed. The object lives as long as the window: going away, it waits
// for the records still being written.
class IntakeWellnessResult : public QObject
{
    Q_OBJECT

public:
    // Runs the dialog; a test closes it instead.
    using DialogRunner = std::function<void(QDialog &dialog)>;
    // One line of the window's activity log.
    using ActivityLog = std::function<void(const QString &tag, const QString &message)>;

    explicit IntakeWellnessResult(WorkstationContext *workstation, QObject *parent = nullptr);
    ~IntakeWellnessResult() override;

    void setDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }
    void setActivityLog(ActivityLog log) { m_activityLog = std::move(log); }

    // The whole run; returns the committed PDF path, or empty when a box
    // stopped it. The records may still be being written: recordsSaved()
    // tells when they are.
    QString showIntakeWellnessResult(QWidget *parent);

    // Records being written.
    bool isRecording() const { return m_thread.isBusy(); }

Q_SIGNALS:
    // The records of one result are written (or refused), after their
    // failures were logged and, once no dialog was open, shown; failures is
    // empty when all three were saved.
    void recordsSaved(const QStringList &failures);

private:
    // The three records, on the records' thread: the failures, one line
    // each; savedClients receives the client list when it was written.
    static QStringList writeRecords(const QJsonObject &intake, const QJsonObject &document, const QString &id,
                                    const QString &pdfPath, QJsonArray *savedClients);
    static bool recordAssessment(const QJsonObject &intake, const QJsonObject &document, const QString &id,
                                 const QString &pdfPath, QString *error);
    void onRecordsWritten(const QStringList &failures, const QJsonArray &savedClients);
    // Tells the operator of the records the store did not take.
    void reportUnsavedRecords(const QStringList &failures, QWidget *parent);
    void showResultDialog(QWidget *parent, const QJsonObject &intake, const QJsonObject &document,
                          const QString &pdfPath);

    WorkstationContext *m_workstation = nullptr;
    DialogRunner m_runDialog;
    ActivityLog m_activityLog;
    // Where the boxes go, and failures that arrived while the dialog was
    // open.
    QPointer<QWidget> m_parent;
    int m_dialogsOpen = 0;
    QList<QStringList> m_heldFailures;
    WorkerThread m_thread;
};
