#pragma once

#include "workspace/VornImportWorker.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
struct stat;
class VornReportImportHost;
class WorkstationContext;

// The device report import: the operator picks a CSV, JSON or text export
// of the sensor software; it is checked, stored as a session record, turned
// into the four-page offline consultation PDF, recorded in the client's
// report history and shown in the review dialog. Every check stops the
// import with a warning box and writes nothing; only a failed PDF comes
// after the session was stored.
//
// The window never waits on the file or the store: reading, checking,
// parsing, saving the session and building the PDF run on the import's
// worker thread, and what comes back is shown on the window's thread, one
// import after another.
class VornReportImport : public QObject
{
    Q_OBJECT

public:
    // host: the window's side of the import; context: where its warnings
    // go, over the host's parent widget.
    VornReportImport(VornReportImportHost &host, WorkstationContext &context, QObject *parent = nullptr);
    // Waits for an import still being saved.
    ~VornReportImport() override;

    // From the file dialog to the hand-over of the chosen file. Does nothing
    // unless the device mode is "vorn".
    void run();

    // Starts the import of one chosen file (everything after the file
    // dialog) and returns; finished() tells how it ended.
    void importFile(const QString &path);

    // Replaces how the worker stores the session record (tests); see
    // VornImportWorker::setSaveFunction.
    void setSaveFunction(VornImportWorker::SaveFunction save);

    // An import is being read, checked, saved or built.
    bool isBusy() const;
    // Blocks until no import is left on the worker, at most timeoutMs
    // (negative: no limit); true when none is left.
    bool waitUntilIdle(int timeoutMs);

    // A failed check: the box's title and text; an empty title passed.
    struct Check
    {
        QString title;
        QString text;
    };

    // The file checks before the session import: a regular file (links
    // followed) that opens, 1 byte to 2 MiB, UTF-8 text without a zero
    // byte, and JSON that parses when the suffix says JSON. bytes receives
    // the file's content. Never waits on a pipe or a device. The file is
    // taken only as it was when read whole: its size and modification time
    // before and after the read agree with the bytes read, and a file
    // changed a moment ago is looked at again once it has stood still
    // (the caller's thread waits for that, at most kReportSettleMs); else
    // the report changed, or was cut short, while it was read. afterRead
    // (when given) runs once the bytes are read, before they are checked:
    // for tests, to act as the device's software writing on.
    static Check checkReportFile(const QString &path, QByteArray *bytes, const std::function<void()> &afterRead = {});

    // Whether the open file (fd, at path, as before was taken before the
    // read) is still the one whose bytes were read.
    static Check checkReadWhole(const QString &path, int fd, const struct stat &before, const QByteArray &bytes);

    // The folder the file dialog opens in: the last import folder when it
    // still exists, else the user's documents folder.
    static QString startFolder();

    // Rewrites vorn_last_import in the configuration (file name, SHA-256,
    // import time); its other members stay.
    static void recordLastImport(QJsonObject &configuration, const QString &path, const QByteArray &bytes);

    // The report-loaded card on the camera view label.
    static void showReportLoadedCard(QLabel *label, const QString &fileName);

    // The client and device objects handed to the session import.
    QJsonObject clientObject() const;
    static QJsonObject deviceObject();

Q_SIGNALS:
    // One import ended on the window's thread: reviewed is true when the
    // review dialog was shown (and has closed).
    void finished(bool reviewed);

private:
    void onPrepared(const VornImportOutcome &outcome);
    void presentNext();
    bool present(const VornImportOutcome &outcome);
    void warn(const QString &title, const QString &text);

    VornReportImportHost &m_host;
    WorkstationContext &m_context;
    VornImportWorker *m_worker;
    // Outcomes waiting while an earlier one is still on screen.
    QList<VornImportOutcome> m_outcomes;
    bool m_presenting = false;
};
