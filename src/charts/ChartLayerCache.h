#pragma once

// A still picture of a chart, kept between repaints. A result chart changes
// only when its size or its small state (hover, selection, finished
// animation) changes, so most repaints can copy the picture instead of
// drawing every text and curve again. Very tall charts are not cached (the
// picture would cost more memory than drawing costs time); they draw only
// their exposed rows instead.

#include <QPixmap>
#include <QtGlobal>

#include <functional>

class QPainter;
class QWidget;

class ChartLayerCache
{
public:
    // Largest picture kept, in device pixels (a 1920 x 2200 chart).
    static constexpr qint64 kMaximumPixels = 1920LL * 2200LL;

    // Whether a widget of this size is drawn through the cache.
    static bool fits(const QWidget *widget);

    // Draws the picture for this state, painting it first with paint (which
    // draws in widget coordinates) when the size or state differs from the
    // kept one.
    void draw(QPainter &painter, const QWidget *widget, quint64 state, const std::function<void(QPainter &)> &paint);
    void invalidate() { m_valid = false; }
    bool isValid() const { return m_valid; }

private:
    QPixmap m_picture;
    quint64 m_state = 0;
    bool m_valid = false;
};
