#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

class QLabel;
class VornReportImportHost;

// The device report import: the operator picks a CSV, JSON or text export
// of the sensor software; it is checked, stored as a session record, turned
// into the four-page offline consultation PDF, recorded in the client's
// report history and shown in the review dialog. Every check stops the
// import with a warning box and writes nothing; only a failed PDF comes
// after the session was stored. Runs synchronously on the GUI thread.
class VornReportImport
{
public:
    explicit VornReportImport(VornReportImportHost &host);

    // The whole import, from the file dialog to the closed review dialog.
    // Does nothing unless the device mode is "vorn".
    void run();

    // The import of one chosen file (everything after the file dialog).
    // True when the review dialog was shown.
    bool importFile(const QString &path);

    // A failed check: the box's title and text; an empty title passed.
    struct Check
    {
        QString title;
        QString text;
    };

    // The file checks before the session import: readable, 1 byte to 2 MiB,
    // no zero byte, and JSON that parses when the suffix says JSON. bytes
    // receives the file's content.
    static Check checkReportFile(const QString &path, QByteArray *bytes);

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

private:
    void warn(const QString &title, const QString &text);

    VornReportImportHost &m_host;
};
