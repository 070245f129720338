#pragma once

// The bare side of the scanner panel's benchmarks: a picture with the
// panel's card gradient, made once for the widget's size, drawn over the
// whole widget at every paint.

#include "charts/ChartColors.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

class BarePanelPicture : public QWidget
{
public:
    explicit BarePanelPicture(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent, true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        namespace scanner = vornexa::charts::colors::scanner;
        if (m_picture.size() != size() * devicePixelRatioF()) {
            m_picture = QPixmap(size() * devicePixelRatioF());
            m_picture.setDevicePixelRatio(devicePixelRatioF());
            QPainter painter(&m_picture);
            QLinearGradient fill(QPointF(0, 0), QPointF(width(), height()));
            fill.setColorAt(0.0, QColor::fromRgba(scanner::panel::kCardSurfaceStart));
            fill.setColorAt(0.48, QColor::fromRgba(scanner::panel::kCardSurfaceMiddle));
            fill.setColorAt(1.0, QColor::fromRgba(scanner::panel::kCardSurfaceEnd));
            painter.fillRect(rect(), fill);
        }
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
};
