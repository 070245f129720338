#pragma once

// The animated ring of the result workspace that shows how much of the key
// intake was recorded, as a number out of 100. It is not a health score.

#include <QTimer>

#include "charts/CachedChartWidget.h"

#include <array>

class WellnessOverviewGauge : public CachedChartWidget
{
    Q_OBJECT

public:
    WellnessOverviewGauge(int coverage, int count1, int count2, int count3, int count4, QWidget *parent = nullptr);
    ~WellnessOverviewGauge() override;

    int coverage() const { return m_coverage; }
    int shownValue() const { return m_shownValue; }
    int frame() const { return m_frame; }
    double eased() const { return m_eased; }
    bool isAnimating() const { return m_timer.isActive(); }
    // Jumps to the last frame (pictures and tests that need the end state).
    void finishAnimation();

public Q_SLOTS:
    // One animation step; the 24 ms timer runs it.
    void advanceFrame();

private:
    void paintChart(QPainter &painter, const QRect &exposed) const override;
    bool isStill() const override;

    QTimer m_timer;
    int m_coverage = 0;
    int m_shownValue = 0;
    int m_frame = 0;
    double m_eased = 0.0;
    std::array<int, 4> m_counts{};
};
