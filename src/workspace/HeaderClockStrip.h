#pragma once

#include <QFrame>

class QDateTime;
class QLabel;
class QTimer;

// The "LOCAL DATE & TIME" strip under the brand bar with its clock, which
// ticks once a second once started.
class HeaderClockStrip : public QFrame
{
    Q_OBJECT

public:
    explicit HeaderClockStrip(QWidget *parent = nullptr);

    // Shows the time now and keeps it current.
    void start();
    void updateClock();
    // The clock text for a strip width: the long form when it fits.
    static QString clockText(const QDateTime &now, int stripWidth);

private:
    QLabel *m_value = nullptr;
    QTimer *m_timer = nullptr;
};
