#pragma once

#include <QFrame>

class VornActivityChart;

// The "REAL-TIME SCAN LOAD" strip under the activity console: the rolling
// activity chart of the device packets and the scan progress.
class LiveTelemetryCard : public QFrame
{
    Q_OBJECT

public:
    explicit LiveTelemetryCard(QWidget *parent = nullptr);

    VornActivityChart *chart() const { return m_chart; }

private:
    VornActivityChart *m_chart = nullptr;
};
