#pragma once

#include <QFrame>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QTime;
class QTimer;

// The "SYSTEM ACTIVITY" console: the operator's event record, one line per
// event, and the link state label in its header. It reports the workstation
// state once in full and afterwards only what changed.
class ActivityConsole : public QFrame
{
    Q_OBJECT

public:
    explicit ActivityConsole(QWidget *parent = nullptr);

    QPlainTextEdit *log() const { return m_log; }

    // Appends "[HH:mm:ss]  TAG       message" and keeps the newest line in
    // view; an empty message is dropped.
    void append(const QString &tag, const QString &message);
    // Logs the link, programmed state and client as they change (the first
    // call logs all four lines) and shows the state label for the link and
    // the scan phase. stateText is "on", "off", "unknown" or
    // "not_configured".
    void reportStatus(bool connected, bool mappingConfigured, const QString &stateText, const QString &clientName,
                      const QString &clientSex, const QString &phase);
    // The console's height at which its log shows that many whole lines
    // (with the caption line under the log).
    int heightForLogLines(int lines) const;
    // Keeps the newest event in view after the console changed size.
    void scrollToNewest();

    // State changes within the quiet time after a logged one are held; when
    // the time ends the latest is logged once if it differs from the last
    // logged state, so the log's last word is the settled state.
    void logSettledState();
    // The wall clock in milliseconds that the quiet time is measured on.
    void setClock(std::function<qint64()> clock);
    QTimer *settleTimer() const { return m_settleTimer; }

    // "[HH:mm:ss]  TAG       message" (tag upper-cased, cut and padded to 8).
    static QString activityLogLine(const QTime &time, const QString &tag, const QString &message);

protected:
    // A console lower than its full form (a low screen, where the cards
    // above keep their text whole) drops its caption line under the log.
    void resizeEvent(QResizeEvent *event) override;

private:
    void logState(const QString &stateText, bool mappingConfigured, qint64 now);

    QPlainTextEdit *m_log = nullptr;
    QLabel *m_scope = nullptr;
    QLabel *m_stateLabel = nullptr;
    bool m_reported = false;
    bool m_lastConnected = false;
    QString m_lastState;
    QString m_lastClientKey;
    qint64 m_lastStateLogMs = 0;
    // The state of the last DEVICE line, and the one held for the end of
    // the quiet time.
    QString m_loggedState;
    QString m_heldState;
    bool m_heldMappingConfigured = false;
    QTimer *m_settleTimer = nullptr;
    std::function<qint64()> m_clock;
};
