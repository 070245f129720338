/*
 * Stacks the microscope page and the scrolling scanner page in one area and floats a small monitor
 * over the microscope's corner. The monitor is a child of the card but not of the stack, so its
 * size, place and order on top are kept by hand here. Live frames are painted at the view's size
 * before they are handed over, and the last unpainted frame is kept so it can be drawn again with
 * other client details or findings.
 */
#include "workspace/CameraCard.h"

#include "liveblood/LiveFramePainter.h"
#include "storage/ClientIntakeRecord.h"
#include "workspace/CameraView.h"
#include "workspace/MainWindowConstants.h"
#include "workspace/MicroscopePage.h"
#include "workspace/ScannerWorkspace.h"
#include "workspace/SystemMonitorWidget.h"

#include <QDateTime>
#include <QScrollArea>
#include <QStackedLayout>

namespace C = MainWindowConstants;

CameraCard::CameraCard(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("cameraCard"));
    setProperty(C::kPropCard, true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);

    m_microscopePage = new MicroscopePage(this);
    m_liveView = m_microscopePage->liveView();
    m_stack->addWidget(m_microscopePage);
    // The scanner page scrolls up and down when its pane is lower than the
    // page needs (a small screen, a large scale), so no control is left out;
    // it is never wider than the pane.
    m_scannerPane = new QScrollArea(this);
    m_scannerPane->setObjectName(QStringLiteral("vornScannerPane"));
    m_scannerPane->setFrameShape(QFrame::NoFrame);
    m_scannerPane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scannerPane->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scannerPane->setWidgetResizable(true);
    m_scannerPane->viewport()->setAutoFillBackground(false);
    m_scannerWorkspace = new ScannerWorkspace(m_scannerPane);
    m_scannerPane->setWidget(m_scannerWorkspace);
    m_stack->addWidget(m_scannerPane);

    auto *monitor = new SystemMonitorWidget(this);
    monitor->setMinimumSize(240, 100);
    // Clicks pass through to the page beneath, so the monitor blocks none of its controls.
    monitor->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_monitor = monitor;
    placeMonitor();
    monitor->raise();
    monitor->show();
}

void CameraCard::showMicroscope(bool noteShown)
{
    // The page is switched first, because placeMonitor(), reached through relayout(), asks which
    // page is current.
    m_stack->setCurrentWidget(m_microscopePage);
    m_microscopePage->setNoteShown(noteShown);
    showMonitor();
    relayout();
}

void CameraCard::showScanner()
{
    m_stack->setCurrentWidget(m_scannerPane);
    m_microscopePage->setNoteShown(false);
    if (m_monitor)
        m_monitor->hide();
}

bool CameraCard::showsMicroscope() const
{
    return m_stack->currentWidget() == m_microscopePage;
}

void CameraCard::showWelcomePicture(const QString &gender)
{
    // The view is always asked first; the monitor is hidden only if it reports success.
    if (m_liveView->showWelcomePicture(gender) && m_monitor)
        m_monitor->hide();
}

void CameraCard::showMonitor()
{
    if (!m_monitor)
        return;
    // The stack raises its current page; the monitor stays on top of it.
    m_monitor->raise();
    m_monitor->show();
}

void CameraCard::showLiveFrame(const QImage &frame, const ActiveClient &client, const MorphologyFindings &findings)
{
    // A view without any area has nothing to paint into; such a frame is not kept either.
    const QSize size = m_liveView->contentsRect().size();
    if (size.isEmpty())
        return;
    const QImage picture = LiveFramePainter::paint(frame, size, LiveFramePainter::clientLine(client.name, client.age),
                                                   findings, QDateTime::currentDateTime());
    // The frame is kept as it came, without the painted texts, so a repaint does not draw over old
    // ones. On a repaint, frame refers to m_lastFrame itself, and assigning a QImage to itself is
    // harmless.
    m_lastFrame = frame;
    showMonitor();
    m_liveView->showLiveFrame(picture);
}

void CameraCard::repaintLiveFrame(const ActiveClient &client, const MorphologyFindings &findings)
{
    // Nothing is drawn before a first frame, behind the scanner page, or over a welcome picture,
    // which it would replace.
    if (!m_lastFrame.isNull() && showsMicroscope() && !m_liveView->welcomePictureShown())
        showLiveFrame(m_lastFrame, client, findings);
}

void CameraCard::relayout()
{
    if (!m_monitor)
        return;
    // resize() keeps to the minimum of 240 by 100 set in the constructor: a card of 1000 by 600
    // asks for 250 by 72 and gets 250 by 100. Placing comes after it, since it uses the new size.
    m_monitor->resize(int(width() * 0.25), int(height() * 0.12));
    placeMonitor();
}

void CameraCard::placeMonitor()
{
    if (!m_monitor)
        return;
    // Over the live view's corner, so the note beside it stays readable.
    QRect area = rect();
    // Until the live view is on screen, as during construction, the whole card serves as the area.
    if (showsMicroscope() && m_liveView->isVisible())
        area = QRect(m_liveView->mapTo(this, QPoint(0, 0)), m_liveView->size());
    // QRect::right() and bottom() name the last pixel inside, hence the + 1. With an area 800 wide
    // from 0, a monitor of 240 and a margin of 10, x is 799 + 1 - 240 - 10 = 550.
    m_monitor->move(area.right() + 1 - m_monitor->width() - C::kOverlayMargin,
                    area.bottom() + 1 - m_monitor->height() - C::kOverlayMargin);
}
