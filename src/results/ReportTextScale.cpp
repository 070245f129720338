/*
 * Plain calculations for the text size and the window size of the result workspace, which keep
 * their results within fixed limits.
 */
#include "results/ReportTextScale.h"

#include "results/ResultCardBuilders.h"
#include "results/ResultsConstants.h"

#include <QtGlobal>

#include <cmath>

namespace K = vornexa::results;

double clampReportTextScale(double scale)
{
    if (!std::isfinite(scale))
        return K::kDefaultTextScale;
    return qBound(K::kMinimumTextScale, scale, K::kMaximumTextScale);
}

double textScalePreset(double scale)
{
    // The first rule that matches wins, so the table has to run from the highest threshold down:
    // 1.4 passes over 1.75, stops at 1.37 and gives 1.5.
    for (const K::TextPresetThreshold &rule : K::kTextPresetThresholds) {
        if (scale >= rule.from)
            return rule.preset;
    }
    return K::kMinimumTextScale;
}

QString textSizeButtonText(double scale)
{
    return ResultCardBuilders::tr("Text \u00b7 %1%").arg(qRound(clampReportTextScale(scale) * 100.0));
}

int steppedIndex(int current, int step, int count)
{
    // With no entries there is no valid index, and the upper bound below would be -1.
    if (count <= 0)
        return -1;
    // With 4 entries, a step of 1 from 3 stays at 3, and a step of -1 from 0 stays at 0.
    return qBound(0, qMax(current, 0) + step, count - 1);
}

QSize windowedWorkspaceSize(const QRect *availableArea)
{
    if (!availableArea)
        return QSize(K::kWindowedMaxWidth, K::kWindowedMaxHeight);
    return QSize(qMin(availableArea->width() - K::kWindowedMargin, K::kWindowedMaxWidth),
                 qMin(availableArea->height() - K::kWindowedMargin, K::kWindowedMaxHeight));
}
