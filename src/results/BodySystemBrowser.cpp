/*
 * Builds and drives a section that pairs a searchable list of body systems with a stack of
 * explanation pages. Construction comes in two parts: the frame, filters and empty state first,
 * then one list row and one page per step until every system is in. Row numbers and page indexes
 * are kept equal, with the empty state after the last page, so a change of row can pick its page
 * directly. Filtering hides rows without removing them, which keeps that pairing intact. Previous,
 * Next and the position text therefore work from the rows' hidden flags.
 */
#include "results/BodySystemBrowser.h"

#include "charts/ReportPresentation.h"
#include "platform/PlainTextWidgets.h"
#include "results/BodySystemPage.h"
#include "results/ReportPositionLabel.h"
#include "results/ResultCardBuilders.h"
#include "results/ResultsColors.h"
#include "results/ResultsConstants.h"
#include "results/SmoothReportScrollArea.h"
#include "results/StateIcons.h"
#include "results/WorkspaceBuild.h"
#include "storage/JsonValues.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace K = vornexa::results;
namespace W = vornexa::results::browser;
using B = ResultCardBuilders;

namespace {

// Attention labels by level 1..4 (index 0 is level 1).
constexpr const char *kAttentionLabels[] = {"Baseline review", "Monitor", "Support focus", "Priority attention"};
constexpr char kPositionFormat[] = "%1 of %2";
constexpr char kNoMatches[] = "No matches";

// A status other than priority or support, including an empty one, gets the information icon.
QStyle::StandardPixmap statusIcon(const QString &status)
{
    if (status == QLatin1String(K::kStatusPriority))
        return QStyle::SP_MessageBoxWarning;
    if (status == QLatin1String(K::kStatusSupport))
        return QStyle::SP_DialogApplyButton;
    return QStyle::SP_FileDialogInfoView;
}

// The style sheet pads and borders each row; the base size hint wraps the
// text at the width it is given, so a name that wraps would lose its label
// line when measured too wide. Rows are measured, and painted, at the width
// the list's viewport gives them now: the widget's own rect also holds the
// list's frame, padding and scroll bar, and the view lays its rows out again
// whenever the viewport's width changes.
class WrappingRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Measures the text at the row's width less the style's box, and never below one pixel, so
    // that a very narrow viewport cannot give a zero or negative width. Outside a list view the
    // option's own rectangle is narrowed instead, if it is valid.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem narrower(option);
        const int row = rowWidth(option);
        if (row > 0)
            narrower.rect = QRect(0, 0, qMax(1, row - W::kItemBoxWidth), qMax(1, option.rect.height()));
        else if (narrower.rect.isValid())
            narrower.rect.setWidth(qMax(1, narrower.rect.width() - W::kItemBoxWidth));
        return QStyledItemDelegate::sizeHint(narrower, index);
    }

    // Uses the full row width, without taking off the box width as sizeHint() does, because here
    // the rectangle covers the whole item, padding and border included.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem row(option);
        const int width = rowWidth(option);
        if (width > 0)
            row.rect.setWidth(width);
        QStyledItemDelegate::paint(painter, row, index);
    }

private:
    // The width a row gets in the list's viewport, or 0 outside a view.
    static int rowWidth(const QStyleOptionViewItem &option)
    {
        const auto *view = qobject_cast<const QListView *>(option.widget);
        if (!view || !view->viewport())
            return 0;
        // The list's spacing lies on both sides of a row, so it is taken off twice: a viewport of
        // 280 with a spacing of 3 leaves 274.
        return view->viewport()->width() - 2 * view->spacing();
    }
};

} // namespace

int defaultAttentionLevel(const QString &status)
{
    if (status == QLatin1String(K::kStatusPriority))
        return 4;
    if (status == QLatin1String(K::kStatusSupport))
        return 3;
    if (status == QLatin1String(K::kStatusMonitor))
        return 2;
    return 1;
}

// The level stored in the report wins over the one derived from the status. The derived one is
// used when the stored value is missing or not a whole number, and the clamp then brings an
// out-of-range stored value to the nearest limit.
int bodySystemAttentionLevel(const QJsonObject &system)
{
    const int fallback = defaultAttentionLevel(stringMember(system, K::kKeyStatus));
    const int level = system.value(QLatin1String(W::kKeyAttentionLevel)).toInt(fallback);
    return std::clamp(level, W::kMinimumLevel, W::kMaximumLevel);
}

QString defaultAttentionLabel(int level)
{
    // The clamp comes before the subtraction so that the index stays inside the label table. With
    // limits of 1 and 4, a level of 7 reads entry 3, "Priority attention". Widening the limits
    // requires more labels in the table.
    return B::tr(kAttentionLabels[std::clamp(level, W::kMinimumLevel, W::kMaximumLevel) - 1]);
}

QString bodySystemAttentionLabel(const QJsonObject &system, int level)
{
    // A blank label would leave the row with a name over an empty line.
    const QString label = stringMember(system, W::kKeyAttentionLabel);
    return label.trimmed().isEmpty() ? defaultAttentionLabel(level) : label;
}

// An id that is not in the table gets the fallback picture, so the result always names a file.
QString anatomyImageFile(const QString &id)
{
    for (const W::AnatomyImage &image : W::kAnatomyImages) {
        if (id == QLatin1String(image.id))
            return QString::fromLatin1(image.file);
    }
    return QString::fromUtf8(W::kAnatomyFallbackFile);
}

// Builds the path from the application's own folder, not the working directory. Whether the file
// exists is not checked here.
QString anatomyImagePath(const QString &id)
{
    return QCoreApplication::applicationDirPath() + QLatin1String(W::kAnatomyFolder) + anatomyImageFile(id);
}

QJsonObject fallbackBodySystem()
{
    return QJsonObject{
        {QStringLiteral("name"), B::tr("Body-system review unavailable")},
        {QStringLiteral("status"), QLatin1String(W::kStatusBaseline)},
        {QStringLiteral("status_label"), B::tr("Intake required")},
        {QStringLiteral("basis"), B::tr("The saved intake could not be mapped for this session.")},
        {QStringLiteral("explanation"), B::tr("Return to the client record, confirm the intake, and run a new scan.")},
        {QStringLiteral("discussion_points"), QJsonArray{B::tr("Confirm the active client intake")}}};
}

// The row text holds the name and the attention label, so a search for "monitor" also finds rows
// labelled "Monitor". The focus filter looks at the status instead, and a row must pass both
// tests. A search of blanks alone matches every row.
bool bodySystemRowMatches(const QString &rowText, const QString &status, const QString &search, bool focusOnly)
{
    const QString needle = search.trimmed();
    // A plain substring: brackets, stars and backslashes stand for themselves.
    if (!needle.isEmpty() && !rowText.contains(needle, Qt::CaseInsensitive))
        return false;
    return !focusOnly || status == QLatin1String(K::kStatusPriority) || status == QLatin1String(K::kStatusSupport);
}

// Walks from the current row in the direction of step, wraps at either end and skips hidden rows.
// With three rows and row 1 hidden, a step of +1 from row 0 gives 2, and so does a step of -1. If
// the current row is the only visible one, the walk comes back to it; if all are hidden or there
// are none, the result is -1.
int steppedVisibleRow(const QVector<bool> &hidden, int current, int step)
{
    const int count = hidden.size();
    int row = current;
    for (int tries = 0; tries < count; ++tries) {
        // The remainder operator keeps the sign of its left operand, so count is added again
        // before the second remainder to bring a negative result back into range.
        row = ((row + count + step) % count + count) % count;
        if (!hidden.at(row))
            return row;
    }
    return -1;
}

// Returns the scroll value that brings a section into view with the least movement: unchanged if
// it is fully visible, its head at the top if it lies above or is too tall to fit with its
// margins, otherwise its foot at the bottom. For value 100, viewport 500, top 700, height 200 and
// margin 10 the result is 410, which puts the viewport's lower edge at 910, ten below the section.
// The result is not limited to the scroll bar's range; the caller does that.
int sectionRevealValue(int value, int viewportHeight, int top, int height, int margin)
{
    if (top >= value && top + height <= value + viewportHeight)
        return value;
    if (top < value || height + 2 * margin > viewportHeight)
        return top - margin;
    return top + height + margin - viewportHeight;
}

// The section is also the QObject parent, so the browser is deleted together with the widgets it
// drives.
BodySystemBrowser::BodySystemBrowser(QFrame *section)
    : QObject(section)
    , m_section(section)
{ }

BodySystemBrowser *BodySystemBrowser::buildBodySystemBrowser(const QJsonObject &report, const WorkspaceBuild &build)
{
    BodySystemBrowser *browser = beginBodySystemBrowser(report, build);
    while (!browser->buildNextSystem(build)) { }
    return browser;
}

// Creates the whole frame with its filters, empty state and connections, but no rows. The caller
// must go on calling buildNextSystem() until it returns true, since the last of those calls
// selects the first row and applies the filters.
BodySystemBrowser *BodySystemBrowser::beginBodySystemBrowser(const QJsonObject &report, const WorkspaceBuild &build)
{
    QFrame *section = B::frame(QStringLiteral("vornResultSection"));
    auto *browser = new BodySystemBrowser(section);
    browser->m_bodySystems = report.value(QLatin1String(K::kKeyBodySystems)).toArray();
    browser->m_systemsToBuild = browser->m_bodySystems;
    if (browser->m_systemsToBuild.isEmpty())
        browser->m_systemsToBuild.append(fallbackBodySystem());
    QStyle *st = QApplication::style();
    QVBoxLayout *column = B::vbox(section, 18, 15, 18, 17, 12);

    // Header: title and guidance, Previous / Next and the badge.
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(B::propertyLabel(B::tr("Whole-body wellness consultation"), "resultSectionTitle", true));
    titles->addWidget(B::propertyLabel(
        B::tr("Choose a body system from the list. Begin with Priority areas, explain why each area is "
              "highlighted, then agree on simple wellness support."),
        "resultBodyText", true));
    header->addLayout(titles, 1);
    browser->m_previous = new QPushButton(st->standardIcon(QStyle::SP_ArrowBack), B::tr("Previous"));
    browser->m_previous->setObjectName(QStringLiteral("vornPreviousSystem"));
    browser->m_next = new QPushButton(st->standardIcon(QStyle::SP_ArrowForward), B::tr("Next"));
    browser->m_next->setObjectName(QStringLiteral("vornNextSystem"));
    for (QPushButton *button : {browser->m_previous, browser->m_next}) {
        button->setProperty("resultNav", true);
        header->addWidget(button, 0, Qt::AlignTop);
    }
    header->addWidget(B::label(B::tr("INTAKE MAPPED"), QStringLiteral("vornResultMappedBadge"), false), 0,
                      Qt::AlignTop);
    column->addLayout(header);

    // Filter row.
    auto *filters = new QHBoxLayout;
    filters->setSpacing(8);
    browser->m_search = new QLineEdit;
    browser->m_search->setObjectName(QStringLiteral("vornSystemSearch"));
    browser->m_search->setPlaceholderText(B::tr("Search body systems\u2026"));
    browser->m_search->setClearButtonEnabled(true);
    filters->addWidget(browser->m_search, 1);
    browser->m_focus =
        new QPushButton(StateIcons::withCheckedColour(st->standardIcon(QStyle::SP_FileDialogContentsView),
                                                      QColor(QLatin1String(K::colors::icons::kOnFill)),
                                                      st->pixelMetric(QStyle::PM_ButtonIconSize)),
                        B::tr("Focus areas only"));
    browser->m_focus->setObjectName(QStringLiteral("vornFocusFilter"));
    browser->m_focus->setCheckable(true);
    filters->addWidget(browser->m_focus);
    // As wide as its widest text, so the focus filter beside it keeps its
    // place while the count changes.
    const int systems = int(browser->m_systemsToBuild.size());
    // Lists the texts the label may have to show. Ten digits are tried because their widths can
    // differ between fonts: for 12 systems the candidates run from "00 of 00" to "99 of 99",
    // together with the text for no matches.
    browser->m_position = new ReportPositionLabel(
        [systems] {
            QStringList texts{B::tr(kNoMatches)};
            const int digits = QString::number(systems).size();
            for (char digit = '0'; digit <= '9'; ++digit) {
                const QString number(digits, QLatin1Char(digit));
                texts << B::tr(kPositionFormat).arg(number, number);
            }
            return texts;
        },
        0);
    showPlainText(browser->m_position);
    browser->m_position->setObjectName(QStringLiteral("vornSystemPosition"));
    filters->addWidget(browser->m_position);
    column->addLayout(filters);

    // The list beside the page stack.
    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName(QStringLiteral("vornSystemBrowser"));
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(W::kSplitterHandleWidth);
    splitter->setMinimumHeight(W::kSplitterMinimumHeight);
    browser->m_list = new QListWidget;
    browser->m_list->setObjectName(QStringLiteral("vornBodySystemList"));
    browser->m_list->setMinimumWidth(W::kListMinimumWidth);
    browser->m_list->setMaximumWidth(W::kListMaximumWidth);
    browser->m_list->setSpacing(W::kListSpacing);
    browser->m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    browser->m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Long and translated names wrap instead of losing their end.
    browser->m_list->setWordWrap(true);
    browser->m_list->setItemDelegate(new WrappingRowDelegate(browser->m_list));
    browser->m_pages = new QStackedWidget;
    browser->m_pages->setObjectName(QStringLiteral("vornBodySystemPages"));
    splitter->addWidget(browser->m_list);
    splitter->addWidget(browser->m_pages);
    // The list starts at its initial width and has stretch factor 0, so extra width goes to the
    // pages.
    splitter->setSizes({W::kListInitialWidth, W::kPagesInitialWidth});
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    if (build.presentation)
        build.presentation->registerWidget(splitter, W::kSplitterStackWidth);
    column->addWidget(splitter, 1);

    // Empty state.
    auto *empty = new QWidget;
    empty->setObjectName(QStringLiteral("vornSystemEmptyState"));
    QVBoxLayout *emptyColumn =
        B::vbox(empty, W::kEmptyStateMargin, W::kEmptyStateMargin, W::kEmptyStateMargin, W::kEmptyStateMargin, 10);
    emptyColumn->setAlignment(Qt::AlignTop);
    emptyColumn->addWidget(
        B::label(B::tr("No body systems match this filter"), QStringLiteral("vornSystemEmptyTitle")));
    emptyColumn->addWidget(
        B::label(B::tr("Try a shorter search or clear the filters to show all available body-system explanations."),
                 QStringLiteral("vornSystemEmptyText")));
    auto *clear = new QPushButton(st->standardIcon(QStyle::SP_BrowserReload), B::tr("Clear filters"));
    clear->setObjectName(QStringLiteral("vornClearSystemFilters"));
    emptyColumn->addWidget(clear, 0, Qt::AlignLeft);
    browser->m_empty = empty;
    // The empty state is the first widget in the stack and so starts at index 0. Each system page
    // is later inserted before it, which is why the stored index has to be refreshed after every
    // insertion.
    browser->m_emptyIndex = browser->m_pages->addWidget(empty);

    // Search text and focus button lead to the same slot, which reads both controls afresh. Either
    // change therefore applies the two filters together.
    connect(browser->m_search, &QLineEdit::textChanged, browser, &BodySystemBrowser::filterBodySystemList);
    connect(browser->m_focus, &QPushButton::toggled, browser, &BodySystemBrowser::filterBodySystemList);
    connect(clear, &QPushButton::clicked, browser, &BodySystemBrowser::clearFilters);
    connect(browser->m_list, &QListWidget::currentRowChanged, browser, &BodySystemBrowser::onCurrentRowChanged);
    QListWidget *list = browser->m_list;
    // The browser is the context object of both lambdas, so the connections end with it and the
    // captured list pointer is not used afterwards.
    connect(browser->m_previous, &QPushButton::clicked, browser, [list] { stepVisibleListRow(list, -1); });
    connect(browser->m_next, &QPushButton::clicked, browser, [list] { stepVisibleListRow(list, +1); });

    // The position reads from the start as it will once every system is in
    // (the first of all), so that it is typeset with its text.
    browser->m_position->setText(B::tr(kPositionFormat).arg(1).arg(browser->m_systemsToBuild.size()));
    // Both buttons start disabled because there is no row to step to yet. updatePosition() enables
    // them when more than one row is visible.
    browser->m_previous->setEnabled(false);
    browser->m_next->setEnabled(false);
    if (build.page)
        build.page->addWidget(section, 1);
    return browser;
}

// Adds one system per call and returns true once all are in, so the caller can spread the work
// over several turns. A call after completion changes nothing and returns true again. Rows must be
// added in document order, because selection by id uses the position in the report as the row
// number.
bool BodySystemBrowser::buildNextSystem(const WorkspaceBuild &build)
{
    if (isComplete())
        return true;
    // One row and one page per system, in document order: page index = row,
    // the empty state staying after the last page.
    const QJsonObject system = m_systemsToBuild.at(m_built++).toObject();
    const int level = bodySystemAttentionLevel(system);
    const QString label = bodySystemAttentionLabel(system, level);
    const QString status = stringMember(system, K::kKeyStatus);
    QStyle *st = QApplication::style();
    auto *item = new QListWidgetItem(st->standardIcon(statusIcon(status)),
                                     stringMember(system, K::kKeyName) + QLatin1Char('\n') + label);
    item->setData(Qt::UserRole, status);
    QWidget *page = BodySystemPage::buildBodySystemPage(system, level, label,
                                                        anatomyImagePath(stringMember(system, W::kKeyId)), build);
    const int row = m_list->count();
    {
        // The first row becomes current only once the browser is complete.
        const QSignalBlocker blocker(m_list);
        m_list->addItem(item);
    }
    m_pages->insertWidget(row, page);
    // Inserting the page has moved the empty state one place further, so its index is read again.
    // A stale index would show the last system page when no row matches.
    m_emptyIndex = m_pages->indexOf(m_empty);
    if (build.placed)
        build.placed->append(page);
    // With the list's signals blocked, adding a row does not switch the page. The stack would stay
    // on the empty state, which was current before the insertion, so the first page is brought
    // forward by hand while the others are still to come.
    if (!isComplete()) {
        if (row == 0)
            m_pages->setCurrentIndex(0);
        return false;
    }
    // Selecting the row outside the blocker lets its signal switch the page. The filter pass that
    // follows applies whatever the controls hold by then, and moves on to the first match if row 0
    // is hidden.
    m_list->setCurrentRow(0);
    filterBodySystemList();
    return true;
}

// Hides the rows that fail the filters and keeps the current row if it is still visible; otherwise
// the first match becomes current. With no match the selection is cleared and the empty state
// shown.
void BodySystemBrowser::filterBodySystemList()
{
    const QString search = m_search->text();
    const bool focusOnly = m_focus->isChecked();
    int first = -1;
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem *item = m_list->item(row);
        const bool match = bodySystemRowMatches(item->text(), item->data(Qt::UserRole).toString(), search, focusOnly);
        item->setHidden(!match);
        if (match && first < 0)
            first = row;
    }
    QListWidgetItem *current = m_list->currentItem();
    if (first >= 0 && (!current || current->isHidden()))
        m_list->setCurrentRow(first);
    if (first < 0) {
        m_list->setCurrentRow(-1);
        // Set directly as well, because the list sends no signal when its current row was already
        // -1.
        m_pages->setCurrentIndex(m_emptyIndex);
    }
    // Needed even if the selection stayed the same: no row signal arrives then, yet the number of
    // visible rows may have changed.
    updatePosition();
}

// Copies the hidden flags into a plain vector so that the wrapping logic in steppedVisibleRow()
// needs no widget. An empty list, or one with every row hidden, leaves the selection alone.
void BodySystemBrowser::stepVisibleListRow(QListWidget *list, int step)
{
    if (!list || list->count() == 0)
        return;
    QVector<bool> hidden(list->count());
    for (int row = 0; row < list->count(); ++row)
        hidden[row] = list->item(row)->isHidden();
    const int row = steppedVisibleRow(hidden, list->currentRow(), step);
    if (row < 0)
        return;
    list->setCurrentRow(row);
    list->scrollToItem(list->item(row));
}

// Opens a system from elsewhere in the report and brings the section into view. An index outside
// the rows added so far is ignored, and that includes systems not built yet.
void BodySystemBrowser::selectReportListRow(int index)
{
    if (index < 0 || index >= m_list->count())
        return;
    // Both filters are reset before the row is selected, since the requested row may be hidden by
    // them. The changes run the filter slot through their signals.
    m_search->clear();
    m_focus->setChecked(false);
    m_list->setCurrentRow(index);
    m_list->scrollToItem(m_list->item(index), QAbstractItemView::PositionAtCenter);
    if (m_navButton)
        m_navButton->setChecked(true);
    // Without a scroll area that really contains the section, the work ends with the selection,
    // because mapTo() below needs the scrolled widget to be an ancestor.
    if (!m_scroll || !m_scroll->widget() || !m_scroll->widget()->isAncestorOf(m_section))
        return;
    if (m_hold) {
        // In the workspace the sections above may have been built just now
        // and not yet fitted to their width, and one near the page's end
        // waits for those built below: the section's head is held at the
        // top, as a section jump holds its section, until the page settles.
        m_hold(m_section, W::kSectionTopMargin);
        return;
    }
    // The running scroll is stopped before the bar is read, since the reveal calculation starts
    // from the bar's current value.
    if (auto *smooth = qobject_cast<SmoothReportScrollArea *>(m_scroll.data()))
        smooth->stopSmoothScroll();
    QScrollBar *bar = m_scroll->verticalScrollBar();
    // Position within the scrolled content, which does not depend on how far the page is scrolled
    // and uses the same scale as the bar's value.
    const int top = m_section->mapTo(m_scroll->widget(), QPoint(0, 0)).y();
    const int value = sectionRevealValue(bar->value(), m_scroll->viewport()->height(), top, m_section->height(),
                                         W::kSectionTopMargin);
    // A section near either end can ask for a value beyond the range: top 4 with margin 10 gives
    // -6, which becomes the bar's minimum.
    bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
}

// Finds the first system with this id and selects the row of the same index. An empty or unknown
// id changes nothing.
void BodySystemBrowser::selectReportListRow(const QString &id)
{
    if (id.isEmpty())
        return;
    for (int index = 0; index < m_bodySystems.size(); ++index) {
        if (m_bodySystems.at(index).toObject().value(QLatin1String(W::kKeyId)).toString() == id) {
            selectReportListRow(index);
            return;
        }
    }
}

void BodySystemBrowser::clearFilters()
{
    m_search->clear();
    m_focus->setChecked(false);
    // Called directly because the two controls send signals only when their value really changes.
    filterBodySystemList();
    m_search->setFocus(Qt::OtherFocusReason);
}

// Supplies what selectReportListRow() needs to mark the section's button and scroll to it. Until
// it is called, that method can select a row but not scroll. A hold function, if given, replaces
// the scroll calculation there.
void BodySystemBrowser::setSectionNavigation(QAbstractButton *button, QScrollArea *scroll, SectionHold hold)
{
    m_navButton = button;
    m_scroll = scroll;
    m_hold = std::move(hold);
}

// Row and page share one index. A cleared selection, reported as -1, leads to the empty state.
void BodySystemBrowser::onCurrentRowChanged(int row)
{
    m_pages->setCurrentIndex(row >= 0 && row < m_list->count() ? row : m_emptyIndex);
    updatePosition();
}

// Counts visible rows, and those up to the current one, so the text follows the filtered list.
// With five rows, 1 and 3 hidden and row 2 current, it reads "2 of 3".
void BodySystemBrowser::updatePosition()
{
    const int current = m_list->currentRow();
    int visible = 0;
    int upToCurrent = 0;
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->isHidden())
            continue;
        ++visible;
        if (row <= current)
            ++upToCurrent;
    }
    m_position->setText(visible == 0 ? B::tr(kNoMatches) : B::tr(kPositionFormat).arg(upToCurrent).arg(visible));
    // With a single visible row, stepping would come back to the same row, so both buttons need at
    // least two.
    m_previous->setEnabled(visible > 1);
    m_next->setEnabled(visible > 1);
}
