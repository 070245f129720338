/*
 * Checks how FlowLayout arranges its items, using stub items that record the rectangle they are
 * given, so expected positions can be written as exact numbers. The data-driven tests first ask
 * heightForWidth for the height, then call setGeometry and compare what the stubs recorded. Both
 * arrangements are covered: plain flow, and equal columns once a minimum column width above zero
 * is set. The remaining tests cover clamped settings, spacing taken from a style or outer layout,
 * size hints and item ownership. The last one repeats the flow with real buttons in a shown
 * window.
 */
#include "charts/FlowLayout.h"

#include "TestSupport.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// A layout item of a fixed preferred size that records where it was put.
class BoxItem : public QLayoutItem
{
public:
    // A default QSize() is invalid (-1 x -1), so leaving out the minimum gives 0 x 0. A ratio of 0
    // leaves the item without height for width.
    BoxItem(QSize hint, QSize minimum = QSize(), bool empty = false, int heightForWidthRatio = 0)
        : m_hint(hint)
        , m_minimum(minimum.isValid() ? minimum : QSize(0, 0))
        , m_empty(empty)
        , m_ratio(heightForWidthRatio)
    { }

    QSize sizeHint() const override { return m_hint; }
    QSize minimumSize() const override { return m_minimum; }
    QSize maximumSize() const override { return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX); }
    Qt::Orientations expandingDirections() const override { return {}; }
    // Counts calls as well as keeping the rectangle, so a test can tell an item that was never
    // placed from one placed at a null rectangle.
    void setGeometry(const QRect &rect) override
    {
        m_rect = rect;
        ++placements;
    }
    QRect geometry() const override { return m_rect; }
    bool isEmpty() const override { return m_empty; }
    // The ratio acts as an area: 4000 gives height 40 at width 100 and 20 at width 200.
    bool hasHeightForWidth() const override { return m_ratio > 0; }
    // Text-like: the narrower, the taller.
    int heightForWidth(int width) const override { return width > 0 ? m_ratio / width : m_ratio; }

    int placements = 0;

private:
    QSize m_hint;
    QSize m_minimum;
    bool m_empty;
    int m_ratio;
    QRect m_rect;
};

} // namespace

// QTest stores column values by metatype, which addColumn and QFETCH look up for these list types.
Q_DECLARE_METATYPE(QList<QSize>)
Q_DECLARE_METATYPE(QList<QRect>)

class TestFlowLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void plainFlow_data();
    void plainFlow();
    void uniformColumns_data();
    void uniformColumns();
    void heightForWidthNeverMovesItems();
    void heightForWidthItemsGrowTheirLine();
    void emptyLayoutHeight_data();
    void emptyLayoutHeight();
    void settersClampAndSwitchMode();
    void spacingFromStyleOrParent();
    void sizeHintIsLargestMinimumPlusMargins();
    void itemAccessAndOwnership();
    void wrapsRealButtonsInAWindow();
};

// The width and height columns include the margins. The rects list has one entry per item, and a
// null rectangle means the item must not be placed at all.
void TestFlowLayout::plainFlow_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<QList<QSize>>("items"); // width 0: an empty (hidden) item
    QTest::addColumn<QList<QRect>>("rects");
    QTest::addColumn<int>("height");

    // The third box would start at 226 and end at 326, past the right edge of 290. It wraps to y =
    // 10 + 30 + 8 = 48, and the height is 48 + 30 + 10 = 88.
    QTest::newRow("wraps the third") << 300 << 10 << 8 << QList<QSize>{{100, 30}, {100, 30}, {100, 30}}
                                     << QList<QRect>{{10, 10, 100, 30}, {118, 10, 100, 30}, {10, 48, 100, 30}} << 88;
    // 100 + 8 + 108 is exactly 216, so reaching the edge is still a fit; the next row adds one
    // pixel and must wrap.
    QTest::newRow("exact fit stays on the line") << 216 << 0 << 8 << QList<QSize>{{100, 20}, {108, 20}}
                                                 << QList<QRect>{{0, 0, 100, 20}, {108, 0, 108, 20}} << 20;
    QTest::newRow("one pixel too wide wraps")
        << 216 << 0 << 8 << QList<QSize>{{100, 20}, {109, 20}} << QList<QRect>{{0, 0, 100, 20}, {0, 28, 109, 20}} << 48;
    // The second line starts below the 44 px box, at 44 + 5 = 49, although the last box on the
    // first line is only 10 high.
    QTest::newRow("line height is the tallest item")
        << 200 << 0 << 5 << QList<QSize>{{60, 20}, {60, 44}, {60, 10}, {60, 12}}
        << QList<QRect>{{0, 0, 60, 20}, {65, 0, 60, 44}, {130, 0, 60, 10}, {0, 49, 60, 12}} << 61;
    // Margins of 4 leave 192, the width the 500 px box is cut to. The next box starts at 4 + 20 +
    // 6 = 30.
    QTest::newRow("wider than the layout is shrunk, first never wraps")
        << 200 << 4 << 6 << QList<QSize>{{500, 20}, {50, 20}} << QList<QRect>{{4, 4, 192, 20}, {4, 30, 50, 20}} << 54;
    // The empty item adds no spacing either: the last box is at 100 + 8 = 108, not 116.
    QTest::newRow("empty items are skipped") << 300 << 0 << 8 << QList<QSize>{{100, 30}, {0, 0}, {100, 30}}
                                             << QList<QRect>{{0, 0, 100, 30}, {}, {108, 0, 100, 30}} << 30;
    QTest::newRow("zero spacing") << 100 << 0 << 0 << QList<QSize>{{50, 10}, {50, 10}, {50, 10}}
                                  << QList<QRect>{{0, 0, 50, 10}, {50, 0, 50, 10}, {0, 10, 50, 10}} << 20;
}

void TestFlowLayout::plainFlow()
{
    QFETCH(int, width);
    QFETCH(int, margin);
    QFETCH(int, spacing);
    QFETCH(QList<QSize>, items);
    QFETCH(QList<QRect>, rects);
    QFETCH(int, height);

    FlowLayout layout(nullptr, margin, spacing, spacing);
    QList<BoxItem *> boxes;
    for (const QSize &size : items) {
        // The layout takes ownership of each box; the list only keeps pointers for reading the
        // recorded rectangles, so it must not delete them.
        auto *box = new BoxItem(size, QSize(), size.width() == 0);
        boxes.append(box);
        layout.addItem(box);
    }
    // Asked before any placement, so the height has to come from the width alone and agree with
    // the rectangles checked below.
    QCOMPARE(layout.heightForWidth(width), height);
    layout.setGeometry(QRect(0, 0, width, height));
    for (int i = 0; i < boxes.size(); ++i) {
        if (rects.at(i).isNull())
            QCOMPARE(boxes.at(i)->placements, 0);
        else
            QCOMPARE(boxes.at(i)->geometry(), rects.at(i));
    }

    // The same layout moved down and right keeps its shape.
    layout.setGeometry(QRect(30, 40, width, height));
    for (int i = 0; i < boxes.size(); ++i) {
        if (!rects.at(i).isNull())
            QCOMPARE(boxes.at(i)->geometry(), rects.at(i).translated(30, 40));
    }
}

// With spacing 10, n columns need n minimum widths plus n - 1 gaps. The columns then share the
// whole width, so items end up wider or narrower than their preferred 80, and a short last row is
// centred.
void TestFlowLayout::uniformColumns_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("minimumColumn");
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<QRect>>("rects");
    QTest::addColumn<int>("height");

    // Items 80 x 30, margin 0, spacings 10.
    QTest::newRow("7 items in 3 columns, last one centred")
        << 320 << 100 << 1.0 << 7
        << QList<QRect>{{0, 0, 100, 30},    {110, 0, 100, 30},  {220, 0, 100, 30}, {0, 40, 100, 30},
                        {110, 40, 100, 30}, {220, 40, 100, 30}, {110, 80, 100, 30}}
        << 110;
    // Four columns fit, since 4 x 100 + 30 = 430, but three still need only two rows. Each is (430
    // - 20) / 3 = 136 wide, and the 2 px left over put the first at x = 1. The second row takes
    // 282 px and starts at (430 - 282) / 2 = 74.
    QTest::newRow("5 items with room for 4 become 3 + 2")
        << 430 << 100 << 1.0 << 5
        << QList<QRect>{{1, 0, 136, 30}, {147, 0, 136, 30}, {293, 0, 136, 30}, {74, 40, 136, 30}, {220, 40, 136, 30}}
        << 70;
    // The minimum becomes 150, so two columns fit instead of three, each (320 - 10) / 2 = 155
    // wide. The third item is centred at (320 - 155) / 2, rounded down to 82.
    QTest::newRow("factor widens the minimum")
        << 320 << 100 << 1.5 << 3 << QList<QRect>{{0, 0, 155, 30}, {165, 0, 155, 30}, {82, 40, 155, 30}} << 70;
    // Nine columns would fit, but two items use only two: (1000 - 10) / 2 = 495 each.
    QTest::newRow("fewer items than columns")
        << 1000 << 100 << 1.0 << 2 << QList<QRect>{{0, 0, 495, 30}, {505, 0, 495, 30}} << 30;
    QTest::newRow("narrower than one column keeps one")
        << 50 << 100 << 1.0 << 2 << QList<QRect>{{0, 0, 50, 30}, {0, 40, 50, 30}} << 70;
}

void TestFlowLayout::uniformColumns()
{
    QFETCH(int, width);
    QFETCH(int, minimumColumn);
    QFETCH(double, factor);
    QFETCH(int, count);
    QFETCH(QList<QRect>, rects);
    QFETCH(int, height);

    FlowLayout layout(nullptr, 0, 10, 10);
    // A minimum above zero is what switches the layout from plain flow to columns.
    layout.setUniformColumnMinimumWidth(minimumColumn);
    layout.setColumnWidthFactor(factor);
    QList<BoxItem *> boxes;
    for (int i = 0; i < count; ++i) {
        boxes.append(new BoxItem(QSize(80, 30)));
        layout.addItem(boxes.last());
    }
    QCOMPARE(layout.heightForWidth(width), height);
    layout.setGeometry(QRect(0, 0, width, height));
    for (int i = 0; i < count; ++i)
        QCOMPARE(boxes.at(i)->geometry(), rects.at(i));
}

// Qt may ask for heights at several widths while it settles a window, so the query must leave the
// items alone. Column minimum 0 runs plain flow, 100 runs columns.
void TestFlowLayout::heightForWidthNeverMovesItems()
{
    for (int columns : {0, 100}) {
        FlowLayout layout(nullptr, 6, 4, 4);
        layout.setUniformColumnMinimumWidth(columns);
        auto *box = new BoxItem(QSize(120, 20));
        layout.addItem(box);
        layout.addItem(new BoxItem(QSize(120, 20)));
        QVERIFY(layout.heightForWidth(100) > 0);
        QVERIFY(layout.heightForWidth(1000) > 0);
        QCOMPARE(box->placements, 0);
        QVERIFY(layout.hasHeightForWidth());
        QCOMPARE(layout.expandingDirections(), Qt::Orientations());
    }
}

// The height is asked for the width the item really gets: at 100 the 200 px box is shrunk first,
// at 400 it keeps its 200.
void TestFlowLayout::heightForWidthItemsGrowTheirLine()
{
    // Plain flow: an item's line is at least as tall as its height for its width.
    FlowLayout flow(nullptr, 0, 0, 0);
    flow.addItem(new BoxItem(QSize(200, 10), QSize(), false, 4000)); // 4000 / 100 = 40
    QCOMPARE(flow.heightForWidth(100), 40);
    QCOMPARE(flow.heightForWidth(400), 20); // 4000 / 200 = 20 beats 10

    // Columns: the row height is the largest of minimum and height for the column width.
    FlowLayout grid(nullptr, 0, 10, 10);
    grid.setUniformColumnMinimumWidth(100);
    // The minimum height 55 beats the hint of 30 but loses to the 90 of the next item.
    grid.addItem(new BoxItem(QSize(80, 30), QSize(10, 55)));
    grid.addItem(new BoxItem(QSize(80, 30), QSize(), false, 9000)); // 9000 / 100 = 90
    QCOMPARE(grid.heightForWidth(210), 90);
    // The first item needs only 55, yet its row also counts as 90: the tallest item sets the
    // height of all rows, otherwise this would be 155.
    QCOMPARE(grid.heightForWidth(100), 90 + 10 + 90); // one column, two rows
}

void TestFlowLayout::emptyLayoutHeight_data()
{
    QTest::addColumn<int>("columns");
    QTest::newRow("plain flow") << 0;
    QTest::newRow("uniform columns") << 120;
}

// With nothing to place, the height is the top and bottom margins, 7 + 11 = 18, with no spacing
// added. An empty item must not change that, whatever its size hint.
void TestFlowLayout::emptyLayoutHeight()
{
    QFETCH(int, columns);
    FlowLayout layout(nullptr, 0, 8, 8);
    layout.setContentsMargins(3, 7, 5, 11);
    layout.setUniformColumnMinimumWidth(columns);
    QCOMPARE(layout.heightForWidth(500), 18);
    layout.addItem(new BoxItem(QSize(10, 10), QSize(), true));
    QCOMPARE(layout.heightForWidth(500), 18);
}

void TestFlowLayout::settersClampAndSwitchMode()
{
    FlowLayout layout;
    layout.setColumnWidthFactor(3.5);
    QCOMPARE(layout.columnWidthFactor(), 2.0);
    layout.setColumnWidthFactor(0.5);
    QCOMPARE(layout.columnWidthFactor(), 1.0);
    layout.setColumnWidthFactor(1.25);
    QCOMPARE(layout.columnWidthFactor(), 1.25);

    layout.setUniformColumnMinimumWidth(150);
    QCOMPARE(layout.uniformColumnMinimumWidth(), 150);
    layout.addItem(new BoxItem(QSize(60, 20)));
    layout.addItem(new BoxItem(QSize(60, 20)));
    // Two columns of at least 150 cannot fit in 200, so the items stack. A layout without a parent
    // can report a spacing of -1, which counts as 0 here.
    QCOMPARE(layout.heightForWidth(200), 20 * 2 + qMax(layout.verticalSpacing(), 0));
    // A negative minimum is stored as 0, which also brings back plain flow.
    layout.setUniformColumnMinimumWidth(-20);
    QCOMPARE(layout.uniformColumnMinimumWidth(), 0);
    QCOMPARE(layout.heightForWidth(200), 20); // plain flow: both on one line
}

// A spacing of -1 means "ask elsewhere": the parent widget's style, or the outer layout when
// nested. Zero is a real spacing and must not be treated as unset.
void TestFlowLayout::spacingFromStyleOrParent()
{
    QWidget widget;
    auto *layout = new FlowLayout(&widget, 0, -1, -1);
    QCOMPARE(layout->horizontalSpacing(),
             widget.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, &widget));
    QCOMPARE(layout->verticalSpacing(),
             widget.style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, &widget));

    FlowLayout fixed(nullptr, 0, 3, 0);
    QCOMPARE(fixed.horizontalSpacing(), 3);
    QCOMPARE(fixed.verticalSpacing(), 0);

    // With no parent there is nothing to ask, so -1 comes back unchanged.
    FlowLayout orphan(nullptr, 0, -1, -1);
    QCOMPARE(orphan.horizontalSpacing(), -1);

    QWidget host;
    auto *outer = new QVBoxLayout(&host);
    outer->setSpacing(13);
    auto *inner = new FlowLayout(nullptr, 0, -1, -1);
    // The inner layout gets its parent only here, after construction, so its spacing has to be
    // looked up when asked and not fixed in the constructor.
    outer->addLayout(inner);
    QCOMPARE(inner->horizontalSpacing(), 13);
    QCOMPARE(inner->verticalSpacing(), 13);
}

// Width and height come from different items: 1 + 40 + 3 = 44 from the first, 2 + 25 + 4 = 31 from
// the second. The preferred 300 x 300 plays no part.
void TestFlowLayout::sizeHintIsLargestMinimumPlusMargins()
{
    FlowLayout layout(nullptr, 0, 4, 4);
    layout.setContentsMargins(1, 2, 3, 4);
    layout.addItem(new BoxItem(QSize(300, 300), QSize(40, 10)));
    layout.addItem(new BoxItem(QSize(300, 300), QSize(20, 25)));
    layout.addItem(new BoxItem(QSize(300, 300), QSize(90, 90), true)); // empty: ignored
    QCOMPARE(layout.minimumSize(), QSize(44, 31));
    QCOMPARE(layout.sizeHint(), layout.minimumSize());
}

void TestFlowLayout::itemAccessAndOwnership()
{
    auto *layout = new FlowLayout;
    auto *first = new BoxItem(QSize(1, 1));
    auto *second = new BoxItem(QSize(2, 2));
    layout->addItem(first);
    layout->addItem(second);
    QCOMPARE(layout->count(), 2);
    QCOMPARE(layout->itemAt(0), first);
    // Out-of-range indexes must give null on both sides: Qt walks a layout's items by index until
    // it gets null.
    QCOMPARE(layout->itemAt(2), nullptr);
    QCOMPARE(layout->itemAt(-1), nullptr);
    QCOMPARE(layout->takeAt(5), nullptr);
    QCOMPARE(layout->takeAt(0), first);
    QCOMPARE(layout->count(), 1);
    QCOMPARE(layout->itemAt(0), second);
    delete first;  // ours now
    delete layout; // deletes second; a leak or double delete shows under the sanitizers
}

void TestFlowLayout::wrapsRealButtonsInAWindow()
{
    QWidget window;
    auto *layout = new FlowLayout(&window, 0, 8, 8);
    QList<QPushButton *> buttons;
    for (int i = 0; i < 6; ++i) {
        auto *button = new QPushButton(QStringLiteral("Action %1").arg(i));
        button->setFixedSize(100, 30);
        layout->addWidget(button);
        buttons.append(button);
    }
    // Hidden before the first show, so the layout treats its item as empty from the start.
    buttons.at(4)->hide();
    window.resize(330, 200);
    window.show();
    // The window's layout has been applied once it is exposed, so the geometries are read only
    // after this.
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    // Three per line: 3 x 100 + 2 x 8 = 316 <= 330; the hidden one takes no room.
    QCOMPARE(buttons.at(0)->geometry(), QRect(0, 0, 100, 30));
    QCOMPARE(buttons.at(2)->geometry(), QRect(216, 0, 100, 30));
    QCOMPARE(buttons.at(3)->geometry(), QRect(0, 38, 100, 30));
    // Button 5 follows button 3 directly, at 100 + 8 = 108, in the place button 4 would have had.
    QCOMPARE(buttons.at(5)->geometry(), QRect(108, 38, 100, 30));
    QCOMPARE(layout->heightForWidth(330), 68);
    // One button per line for the five that are visible: 150 + 32 = 182.
    QCOMPARE(layout->heightForWidth(100), 5 * 30 + 4 * 8);
}

VORNEXA_TEST_MAIN_WIDGETS(TestFlowLayout)
#include "tst_flowlayout.moc"
