#include "charts/ReportPresentation.h"

#include "charts/ChartConstants.h"
#include "charts/LabelWordBreaks.h"
#include "platform/PlatformConstants.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QMap>
#include <QResizeEvent>
#include <QSplitter>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

using namespace vornexa::charts;

namespace {

const char kFillWhenStacked[] = "reportFillWhenStacked";
const char kBasePointSize[] = "reportBasePointSize";
const char kBaseLocalStyle[] = "reportBaseLocalStyle";
const char kCompactBaseSize[] = "reportCompactBaseSize";
const char kCompactBaseStyle[] = "reportCompactBaseStyle";
// Set on a wrapped label whose text, at the width it was last fitted to,
// has a word wider than the label: it paints that word broken.
const char kBreaksWords[] = "reportBreaksWords";

QWidget *parentWidgetOf(const QLayout *layout)
{
    return layout ? layout->parentWidget() : nullptr;
}

bool isCaptionLabel(const QLabel *label)
{
    const QString name = label->objectName();
    if (name.contains(QLatin1String("Eyebrow")) || name.contains(QLatin1String("Caption"))
        || name.contains(QLatin1String("Badge")))
        return true;
    for (const QByteArray &property : label->dynamicPropertyNames()) {
        const QString lower = QString::fromLatin1(property).toLower();
        if (lower.contains(QLatin1String("caption")) || lower.endsWith(QLatin1String("period"))
            || lower.endsWith(QLatin1String("eyebrow")))
            return true;
    }
    return false;
}

bool isBodyLabel(const QLabel *label)
{
    static const char *const endings[] = {"text", "prompt", "examples", "body", "explanation", "question", "help"};
    for (const QByteArray &property : label->dynamicPropertyNames()) {
        const QString lower = QString::fromLatin1(property).toLower();
        if (lower.contains(QLatin1String("primary")))
            return true;
        for (const char *ending : endings) {
            if (lower.endsWith(QLatin1String(ending)))
                return true;
        }
    }
    return false;
}

QLayoutItem *findWidgetItem(QLayout *layout, const QWidget *widget)
{
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget)
            return item;
        if (QLayoutItem *inner = findWidgetItem(item->layout(), widget))
            return inner;
    }
    return nullptr;
}

// The item that places the widget in its parent's layout, when one does
// and it places it with no margins of its own.
QLayoutItem *layoutItemOf(const QWidget *widget)
{
    QWidget *parent = widget->parentWidget();
    QLayoutItem *item = parent ? findWidgetItem(parent->layout(), widget) : nullptr;
    return item && item->geometry().width() == widget->width() ? item : nullptr;
}

double labelPointSize(const QLabel *label)
{
    const double size = label->font().pointSizeF();
    return size > 0 ? size : 0.0;
}

} // namespace

QString preferredUiFontFamily()
{
    static const char *const preferred[] = {"Inter", "Segoe UI", "Noto Sans", "DejaVu Sans"};
    const QStringList installed = QFontDatabase().families();
    for (const char *family : preferred) {
        for (const QString &name : installed) {
            if (name.compare(QLatin1String(family), Qt::CaseInsensitive) == 0)
                return QString::fromLatin1(family);
        }
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

ReportPresentation::ReportPresentation(QWidget *root)
    : QObject(root)
    , m_root(root)
{
    if (root)
        root->installEventFilter(this);
}

ReportPresentation::~ReportPresentation() = default;

void ReportPresentation::registerWidget(QSplitter *splitter, int stackBelowWidth)
{
    if (!splitter)
        return;
    m_fitAll = true;
    m_splitterRules.append(SplitterRule{splitter, stackBelowWidth});
    splitter->installEventFilter(this);
    if (auto *root = qobject_cast<QWidget *>(m_root.data()); root && root->parentWidget())
        root->parentWidget()->installEventFilter(this);
    scheduleApply();
}

void ReportPresentation::adaptBoxLayout(QBoxLayout *layout, int stackBelowWidth)
{
    if (!layout)
        return;
    m_fitAll = true;
    for (const BoxLayoutRule &rule : qAsConst(m_boxRules)) {
        if (rule.layout && rule.layout == layout)
            return;
    }
    BoxLayoutRule rule;
    rule.layout = layout;
    rule.stackBelowWidth = stackBelowWidth;
    for (int i = 0; i < layout->count(); ++i) {
        rule.stretches.append(layout->stretch(i));
        QWidget *widget = layout->itemAt(i)->widget();
        rule.maxWidths.append(widget ? widget->maximumWidth() : kReportUnlimited);
    }
    m_boxRules.append(rule);
    if (QWidget *parent = parentWidgetOf(layout))
        parent->installEventFilter(this);
    scheduleApply();
}

void ReportPresentation::adaptGridLayout(QGridLayout *layout, int minColumnWidth)
{
    if (!layout)
        return;
    for (const GridLayoutRule &rule : qAsConst(m_gridRules)) {
        if (rule.layout && rule.layout == layout)
            return;
    }
    // A negative column width, or a zero one without spacing, would give a
    // divisor of zero (or below) in the column count; such a grid is left as
    // the page built it.
    const int spacing = layout->horizontalSpacing() < 1 ? 0 : layout->horizontalSpacing();
    if (minColumnWidth < 0 || (minColumnWidth == 0 && spacing == 0))
        return;

    QMap<QPair<int, int>, QWidget *> cells;
    int maxColumns = 1;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        int row = 0;
        int column = 0;
        int rowSpan = 0;
        int columnSpan = 0;
        layout->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        if (!item || !item->widget() || rowSpan != 1 || columnSpan != 1)
            return;
        cells.insert(qMakePair(row, column), item->widget());
        maxColumns = std::max(maxColumns, column + 1);
    }
    m_fitAll = true;
    GridLayoutRule rule;
    rule.layout = layout;
    rule.minColumnWidth = minColumnWidth;
    rule.maxColumns = maxColumns;
    for (QWidget *widget : qAsConst(cells))
        rule.widgets.append(widget);
    m_gridRules.append(rule);
    if (QWidget *parent = parentWidgetOf(layout))
        parent->installEventFilter(this);
    scheduleApply();
}

int ReportPresentation::gridColumns(const QGridLayout *layout) const
{
    for (const GridLayoutRule &rule : m_gridRules) {
        if (rule.layout && rule.layout == layout)
            return rule.currentColumns;
    }
    return -1;
}

bool ReportPresentation::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        // A label with a word wider than itself breaks that word rather than
        // cut it off at its edge.
        auto *label = qobject_cast<QLabel *>(watched);
        if (label && label->wordWrap()) {
            const auto fit = m_labelFits.constFind(label);
            const bool measured = fit != m_labelFits.constEnd() && fit->width == label->width()
                                  && fit->text == label->text()
                                  && qFuzzyCompare(fit->points, label->font().pointSizeF());
            if (measured ? label->property(kBreaksWords).toBool() : labelNeedsWordBreaks(label)) {
                paintLabelWithWordBreaks(label);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
        if (auto *label = qobject_cast<QLabel *>(watched)) {
            // A label of its own: only it is checked again.
            m_labelsToFit.insert(label, label);
        } else if (event->type() == QEvent::Resize
                   && static_cast<QResizeEvent *>(event)->oldSize().width()
                          == static_cast<QResizeEvent *>(event)->size().width()) {
            // A page, row or grid that only grew or shrank in height keeps
            // its arrangement and every label's width (a long page grows
            // with each part built into it).
            return QObject::eventFilter(watched, event);
        } else {
            m_fitAll = true;
        }
        scheduleApply();
    }
    return QObject::eventFilter(watched, event);
}

void ReportPresentation::scheduleApply()
{
    if (m_applyPending)
        return;
    m_applyPending = true;
    QTimer::singleShot(0, this, [this] {
        m_applyPending = false;
        adaptStackedReportLayout();
    });
}

void ReportPresentation::adaptStackedReportLayout()
{
    auto *root = qobject_cast<QWidget *>(m_root.data());
    if (!root)
        return;
    ++m_applyPassCount;
    arrangeRows(root);
    fitWrappedLabels(root);
    root->updateGeometry();
}

void ReportPresentation::applyPendingNow()
{
    auto *root = qobject_cast<QWidget *>(m_root.data());
    if (!root)
        return;
    // The pass the typography scheduled runs here, so the page is laid out
    // once: rows and grids arranged for the scale, one layout, then the
    // wrapped labels checked at the widths it gave them.
    m_applyPending = false;
    ++m_applyPassCount;
    arrangeRows(root);
    settleLayouts();
    fitWrappedLabels(root);
    settleLayouts();
}

void ReportPresentation::settleLayouts()
{
    // Layout requests run nested (a card's, then its section's, then the
    // page's and its scroll area's); a few rounds settle them.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void ReportPresentation::arrangeRows(QWidget *root)
{
    const double s = m_scale;

    const double rootScale = std::sqrt(s);

    // 1. Splitters.
    int available = root->width();
    if (root->parentWidget())
        available = std::min(available, root->parentWidget()->width());
    for (const SplitterRule &rule : qAsConst(m_splitterRules)) {
        QSplitter *splitter = rule.splitter;
        if (!splitter)
            continue;
        const bool stacked = double(available) < rootScale * rule.stackBelowWidth;
        const Qt::Orientation wanted = stacked ? Qt::Vertical : Qt::Horizontal;
        if (splitter->orientation() == wanted)
            continue;
        splitter->setOrientation(wanted);
        if (QWidget *first = splitter->widget(0)) {
            first->setMaximumWidth(stacked ? kReportUnlimited : 340);
            first->setMaximumHeight(stacked ? 190 : kReportUnlimited);
        }
        splitter->setSizes(stacked ? QList<int>{190, 800} : QList<int>{290, 820});
    }

    // 2. Box layouts.
    bool rowsChanged = false;
    for (const BoxLayoutRule &rule : qAsConst(m_boxRules)) {
        QBoxLayout *layout = rule.layout;
        if (!layout || !layout->parentWidget())
            continue;
        // A row out of sight (on a page of a stack not shown) has not been
        // given a width since it was last shown: it waits stacked, which
        // needs the least width (a stack is as wide as its widest page,
        // shown or not), and is arranged for its width once it shows.
        const bool shown = layout->parentWidget()->isVisibleTo(root);
        const int w = layout->contentsRect().width();
        if (shown && w <= 0)
            continue;
        const bool stacked = !shown || double(w) < rootScale * rule.stackBelowWidth;
        const QBoxLayout::Direction wanted = stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
        if (layout->direction() == wanted)
            continue;
        layout->setDirection(wanted);
        rowsChanged = true;
        for (int i = 0; i < layout->count(); ++i) {
            layout->setStretch(i, stacked ? 0 : rule.stretches.value(i, 0));
            QWidget *widget = layout->itemAt(i)->widget();
            if (widget && widget->property(kFillWhenStacked).toBool())
                widget->setMaximumWidth(stacked ? kReportUnlimited : rule.maxWidths.value(i, kReportUnlimited));
        }
    }

    // 3. Grids; they use the scale itself where rows use its square root.
    for (GridLayoutRule &rule : m_gridRules) {
        QGridLayout *layout = rule.layout;
        if (!layout || !layout->parentWidget())
            continue;
        const int w = layout->contentsRect().width();
        if (w <= 0)
            continue;
        int spacing = layout->horizontalSpacing();
        if (spacing < 1)
            spacing = 0;
        const double divisor = rule.minColumnWidth * s + spacing;
        if (divisor <= 0)
            continue;
        const double fit = (w + spacing) / divisor;
        int columns = fit >= double(rule.maxColumns) ? rule.maxColumns : int(fit);
        columns = std::max(std::min(columns, rule.maxColumns), 1);
        if (columns == rule.currentColumns)
            continue;
        const int oldColumns = layout->columnCount();
        const int oldRows = layout->rowCount();
        for (const QPointer<QWidget> &widget : qAsConst(rule.widgets)) {
            if (widget)
                layout->removeWidget(widget);
        }
        for (int c = 0; c < oldColumns; ++c) {
            layout->setColumnStretch(c, 0);
            layout->setColumnMinimumWidth(c, 0);
        }
        for (int r = 0; r < oldRows; ++r) {
            layout->setRowStretch(r, 0);
            layout->setRowMinimumHeight(r, 0);
        }
        int n = 0;
        for (const QPointer<QWidget> &widget : qAsConst(rule.widgets)) {
            if (!widget)
                continue;
            widget->setMinimumWidth(0);
            layout->addWidget(widget, n / columns, n % columns);
            ++n;
        }
        for (int c = 0; c < columns; ++c)
            layout->setColumnStretch(c, 1);
        rule.currentColumns = columns;
        rowsChanged = true;
    }

    // 4. A splitter passes a new minimum of what it holds (a row of one of
    // its pages stacked) on to the layout around it only while it is shown;
    // one changed while hidden would keep the page as wide as the row was.
    if (rowsChanged) {
        for (const SplitterRule &rule : qAsConst(m_splitterRules)) {
            if (rule.splitter)
                rule.splitter->updateGeometry();
        }
    }
}

void ReportPresentation::fitWrappedLabels(QWidget *root)
{
    // Wrapped labels get the height their text needs at their width. A
    // label whose layout already gives it that height is left alone, and a
    // label is measured again only when its width, font, text or height
    // changed since it was last measured: measuring lays its text out.
    // Every label after a change of width or arrangement; otherwise the
    // labels typeset or resized since the last check (finding every label
    // of a long page costs as much as checking them).
    QList<QLabel *> labels;
    if (m_fitAll) {
        m_fitAll = false;
        labels = root->findChildren<QLabel *>();
    } else {
        for (auto it = m_labelsToFit.cbegin(); it != m_labelsToFit.cend(); ++it) {
            if (it.value())
                labels.append(it.value());
        }
    }
    m_labelsToFit.clear();
    for (QLabel *label : qAsConst(labels)) {
        if (!label->wordWrap() || label->text().isEmpty() || label->width() < 1)
            continue;
        LabelFit &fit = m_labelFits[label];
        const QString text = label->text();
        const double points = label->font().pointSizeF();
        if (fit.width == label->width() && fit.height == label->height() && fit.minimumHeight == label->minimumHeight()
            && qFuzzyCompare(fit.points, points) && fit.text == text)
            continue;
        // A word wider than the label is broken between characters, in as
        // many lines as that takes. A label no minimum height holds yet is
        // asked through its layout's item, which keeps the heights the
        // layout has just measured (a label's own answer lays its text out
        // again, twice when its text is selectable).
        const bool breaksWords = labelNeedsWordBreaks(label);
        QLayoutItem *item = label->minimumHeight() <= 0 ? layoutItemOf(label) : nullptr;
        const int needed = breaksWords ? labelHeightWithWordBreaks(label, label->width())
                           : item      ? item->heightForWidth(label->width())
                                       : label->heightForWidth(label->width());
        if (needed > 0 && !(label->height() == needed && label->minimumHeight() <= needed)
            && needed != label->minimumHeight())
            label->setMinimumHeight(needed);
        fit.width = label->width();
        fit.height = label->height();
        fit.minimumHeight = label->minimumHeight();
        fit.points = points;
        fit.text = text;
        if (label->property(kBreaksWords).toBool() != breaksWords)
            label->setProperty(kBreaksWords, breaksWords);
    }
}

void ReportPresentation::setScale(double requestedScale, bool *unchanged)
{
    const double newScale = std::max(
        std::min(std::isnan(requestedScale) ? kReportMinScale : requestedScale, kReportMaxScale), kReportMinScale);
    *unchanged = qFuzzyCompare(m_scale, newScale);
    m_scale = newScale;
}

void ReportPresentation::applyReportTypography(double requestedScale)
{
    bool scaleUnchanged = false;
    setScale(requestedScale, &scaleUnchanged);
    m_pendingLabels.clear();
    m_fitAll = true;
    auto *root = qobject_cast<QWidget *>(m_root.data());
    if (!root)
        return;
    typesetLabels(root->findChildren<QLabel *>(), scaleUnchanged);
    scheduleApply();
}

void ReportPresentation::applyReportTypographyInSteps(double requestedScale, const QList<QLabel *> &now,
                                                      const QList<QLabel *> &later)
{
    bool scaleUnchanged = false;
    setScale(requestedScale, &scaleUnchanged);
    m_pendingLabels.clear();
    for (QLabel *label : later)
        m_pendingLabels.append(label);
    typesetLabels(now, scaleUnchanged);
    scheduleApply();
}

bool ReportPresentation::typesetPendingSlice(int budgetMs, int maxLabels)
{
    QElapsedTimer clock;
    clock.start();
    QList<QLabel *> slice;
    while (!m_pendingLabels.isEmpty()) {
        const QPointer<QLabel> label = m_pendingLabels.takeFirst();
        if (!label)
            continue;
        slice.append(label);
        typesetLabels({label.data()}, false);
        if (clock.elapsed() >= budgetMs || slice.size() >= maxLabels)
            break;
    }
    if (!slice.isEmpty())
        scheduleApply();
    return !m_pendingLabels.isEmpty();
}

void ReportPresentation::applyReportTypographyTo(QWidget *subtree)
{
    if (!subtree)
        return;
    typesetLabels(subtree->findChildren<QLabel *>(), false);
    scheduleApply();
}

void ReportPresentation::applyReportTypographyTo(const QList<QLabel *> &labels)
{
    if (labels.isEmpty())
        return;
    typesetLabels(labels, false);
    scheduleApply();
}

void ReportPresentation::typesetLabels(const QList<QLabel *> &labels, bool scaleUnchanged)
{
    // A label's style sheet is set only when its text changes; the size
    // sits in it, as the window style sheet names sizes too.
    if (m_family.isEmpty())
        m_family = preferredUiFontFamily();
    const QString &family = m_family;
    const QString declarations = QStringLiteral(";font-family:'%1';font-size:%2pt;letter-spacing:0px;");
    for (QLabel *label : labels) {
        m_labelsToFit.insert(label, label);
        const QString text = label->text();
        if (!label->wordWrap() && text.size() >= 28 && label->maximumWidth() > 159)
            label->setWordWrap(true);

        if (!label->wordWrap() && text.size() >= 4 && label->maximumWidth() > 159) {
            if (!label->property(kCompactBaseSize).isValid()) {
                label->ensurePolished();
                label->setProperty(platform::kPreserveLocalThemeProperty, true);
                label->setProperty(kCompactBaseSize, std::max(labelPointSize(label), 9.5));
                label->setProperty(kCompactBaseStyle, label->styleSheet());
                label->installEventFilter(this);
            }
            const double size = label->property(kCompactBaseSize).toDouble() * std::min(m_scale, 1.25);
            const QString style =
                label->property(kCompactBaseStyle).toString() + declarations.arg(family, QString::number(size, 'f', 2));
            if (style != label->styleSheet())
                label->setStyleSheet(style);
            continue;
        }

        if (!label->wordWrap() || text.trimmed().isEmpty())
            continue;

        const bool caption = isCaptionLabel(label);
        if (!label->property(kBasePointSize).isValid()) {
            label->installEventFilter(this);
            label->ensurePolished();
            label->setProperty(platform::kPreserveLocalThemeProperty, true);
            label->setProperty(kBasePointSize, std::max(labelPointSize(label), caption ? 9.5 : 10.5));
            label->setProperty(kBaseLocalStyle, label->styleSheet());
        }
        label->setAlignment((label->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
        QFont font = label->font();
        font.setFamily(family);
        label->setFont(font);
        label->setMinimumWidth(0);
        if (!scaleUnchanged)
            label->setMinimumHeight(0);
        label->setMaximumHeight(kReportUnlimited);
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Minimum);
        policy.setHorizontalStretch(1);
        policy.setHeightForWidth(true);
        if (label->sizePolicy() != policy)
            label->setSizePolicy(policy);

        const double base = label->property(kBasePointSize).toDouble();
        double size = base * m_scale;
        if (caption)
            size = std::min(size, 14.0);
        else if (base >= 18.0)
            size = std::min(size, 30.0);
        const bool light = isBodyLabel(label) || (base < 14.0 && text.size() > 85);
        const QString style = label->property(kBaseLocalStyle).toString()
                              + declarations.arg(family, QString::number(size, 'f', 2))
                              + (light ? QStringLiteral("font-weight:400;") : QString());
        if (style != label->styleSheet())
            label->setStyleSheet(style);
        const Qt::TextInteractionFlags flags = Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse;
        if (label->textInteractionFlags() != flags)
            label->setTextInteractionFlags(flags);
    }
}
