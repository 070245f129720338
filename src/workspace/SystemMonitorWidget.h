#pragma once

#include <QColor>
#include <QList>
#include <QNetworkInterface>
#include <QString>
#include <QWidget>

class QTimer;

// The status strip: processor load as a ring gauge ("CPU") and whether the
// workstation has a working network link as a badge ("NET"), sampled every
// 2 seconds.
class SystemMonitorWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SystemMonitorWidget(QWidget *parent = nullptr);

    double processorLoad() const { return m_processorLoad; }
    bool isOnline() const { return m_online; }

    // Where the processor counters are read (the kernel's /proc/stat unless
    // set otherwise).
    void setProcessorStatPath(const QString &path);
    QString processorStatPath() const { return m_statPath; }

    // True when one interface is up, running and not a loop-back interface.
    static bool isLinkOnline(const QList<QNetworkInterface::InterfaceFlags> &interfaceFlags);
    static bool isLinkOnline();
    // Gauge colour and text for a load in percent.
    static QColor loadColor(double load);
    static QString loadText(double load);

public Q_SLOTS:
    void updateMetrics();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer *m_timer = nullptr;
    double m_processorLoad = 0.0;
    bool m_online = false;
    quint64 m_previousTotal = 0;
    quint64 m_previousIdle = 0;
    QString m_statPath;
};
