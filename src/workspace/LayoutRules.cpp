#include "workspace/LayoutRules.h"

#include "workspace/MainWindowConstants.h"

#include <QLabel>
#include <QSplitter>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace C = MainWindowConstants;

namespace {

// Labels hidden below a width of the left column (object name, shown when W > limit).
struct WidthRule
{
    const char *objectName;
    int limit;
};

// The maximum height a blank left-column caption had before it was given
// none; restored when the caption gets text.
constexpr char BlankCaptionMaximumProperty[] = "blankCaptionMaximumHeight";

constexpr WidthRule ColumnRules[] = {
    {"workspaceBrandTagline", 449},    {"workspaceBrandAddress", 489}, {"workspaceBrandContact", 579},
    {"workspaceDateTimeCaption", 519}, {"primaryActionsHint", 539},    {"patientSummarySubtitle", 599},
};

} // namespace

QList<int> LayoutRules::splitterSizesFor(int availableScreenWidth)
{
    const int width = availableScreenWidth < 0
                          ? C::kSplitterFallbackWidth
                          : std::max(availableScreenWidth - C::kSplitterScreenAllowance, C::kSplitterMinimumWidth);
    return {int(std::lround(C::kSplitterLeftShare * width)), int(std::lround(C::kSplitterRightShare * width))};
}

QList<int> LayoutRules::squareFittedSizes(const QList<int> &sizes, int scannerHeight, int leftMinimum)
{
    // The scanner frame keeps its content square and centred; a right pane
    // wider than it is tall leaves empty strips beside the square. That width
    // goes to the left column instead. A narrower pane is left as it is.
    if (sizes.size() != 2 || scannerHeight <= 0)
        return sizes;
    const int surplus = sizes.at(1) - scannerHeight;
    if (surplus <= 0)
        return sizes;
    const int left = std::max(sizes.at(0) + surplus, leftMinimum);
    return {left, sizes.at(0) + sizes.at(1) - left};
}

int LayoutRules::clientSizeClassFor(int leftColumnWidth)
{
    if (leftColumnWidth < C::kClientSizeMediumFrom)
        return 0;
    if (leftColumnWidth < C::kClientSizeWideFrom)
        return 1;
    return 2;
}

void LayoutRules::applyColumnRules(QWidget *window, int columnWidth)
{
    for (const WidthRule &rule : ColumnRules) {
        if (auto *widget = window->findChild<QWidget *>(QLatin1String(rule.objectName))) {
            widget->setVisible(columnWidth > rule.limit);
            // A caption with no text (no address or contact in the branding)
            // shows nothing, yet an empty label still takes a line of the
            // column's height from the activity console: it gets none.
            if (auto *label = qobject_cast<QLabel *>(widget)) {
                const bool blank = label->text().trimmed().isEmpty() && label->pixmap(Qt::ReturnByValue).isNull();
                const QVariant kept = label->property(BlankCaptionMaximumProperty);
                if (blank && !kept.isValid()) {
                    label->setProperty(BlankCaptionMaximumProperty, label->maximumHeight());
                    label->setMaximumHeight(0);
                } else if (!blank && kept.isValid()) {
                    label->setMaximumHeight(kept.toInt());
                    label->setProperty(BlankCaptionMaximumProperty, QVariant());
                }
            }
        }
    }
}

void LayoutRules::fitScannerToSquare(QSplitter *splitter, QWidget *scannerFrame, int leftMinimum)
{
    const QList<int> sizes = splitter->sizes();
    // Never below the frame's own minimum, which the splitter keeps anyway.
    const int side = std::max(scannerFrame->height(), scannerFrame->minimumWidth());
    const QList<int> fitted = squareFittedSizes(sizes, side, leftMinimum);
    if (fitted != sizes)
        splitter->setSizes(fitted);
}
