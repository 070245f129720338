/*
 * Fits one child widget into the frame as its largest centred square. The constructor adopts the
 * widget and gives it a first position, and resizeEvent repeats the placement through the same
 * contentGeometry calculation.
 */
#include "charts/SquareScannerFrame.h"

#include "charts/ChartConstants.h"

#include <algorithm>

using namespace vornexa::charts;

SquareScannerFrame::SquareScannerFrame(QWidget *content, QWidget *parent)
    : QWidget(parent)
    , m_content(content)
{
    setObjectName(QStringLiteral("squareScannerFrame"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(kScannerFrameMinimumSide, kScannerFrameMinimumSide);
    if (m_content) {
        m_content->setParent(this);
        m_content->setGeometry(contentGeometry(size()));
        m_content->show();
    }
}

SquareScannerFrame::~SquareScannerFrame() = default;

QSize SquareScannerFrame::sizeHint() const
{
    return QSize(kScannerFrameHintSide, kScannerFrameHintSide);
}

QSize SquareScannerFrame::minimumSizeHint() const
{
    return QSize(kScannerFrameMinimumSide, kScannerFrameMinimumSide);
}

QRect SquareScannerFrame::contentGeometry(const QSize &frame)
{
    // The shorter side decides, and even an empty frame yields a side of 1 px. A 300 by 200 frame
    // gives a side of 200 at x 50, y 0.
    const int side = std::max(1, std::min(frame.width(), frame.height()));
    return QRect((frame.width() - side) / 2, (frame.height() - side) / 2, side, side);
}

void SquareScannerFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The content may have been deleted or moved elsewhere meanwhile.
    if (m_content && m_content->parentWidget() == this)
        m_content->setGeometry(contentGeometry(size()));
}
