#pragma once

#include "liveblood/MorphologyFinding.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class CameraView;
class MicroscopePage;
class QScrollArea;
class QStackedLayout;
class ScannerWorkspace;
class SystemMonitorWidget;
struct ActiveClient;

// The right pane's card: the microscope page (live view and morphology
// note) and the scanner workspace (in a pane that scrolls it) on one stack, with the system monitor
// over the bottom right corner of the live view.
class CameraCard : public QWidget
{
    Q_OBJECT

public:
    explicit CameraCard(QWidget *parent = nullptr);

    MicroscopePage *microscopePage() const { return m_microscopePage; }
    CameraView *liveView() const { return m_liveView; }
    ScannerWorkspace *scannerWorkspace() const { return m_scannerWorkspace; }

    // The microscope page, its note shown or not, with the monitor.
    void showMicroscope(bool noteShown);
    // The scanner workspace, without the monitor.
    void showScanner();
    bool showsMicroscope() const;
    // The welcome picture in the live view for the given gender; the
    // monitor goes when it is painted anew.
    void showWelcomePicture(const QString &gender);
    void showMonitor();
    // A taken camera frame in the live view with the client line and the
    // marked findings, and the monitor over it.
    void showLiveFrame(const QImage &frame, const ActiveClient &client, const MorphologyFindings &findings);
    // Paints the last frame again with the present markers, so cleared
    // markers leave the view even while no new frame comes.
    void repaintLiveFrame(const ActiveClient &client, const MorphologyFindings &findings);
    // Sizes and places the monitor after the card or the view changed.
    void relayout();

private:
    void placeMonitor();

    QStackedLayout *m_stack = nullptr;
    MicroscopePage *m_microscopePage = nullptr;
    CameraView *m_liveView = nullptr;
    QScrollArea *m_scannerPane = nullptr;
    ScannerWorkspace *m_scannerWorkspace = nullptr;
    QPointer<SystemMonitorWidget> m_monitor;
    // The last frame shown (shares its pixels with the frame given).
    QImage m_lastFrame;
};
