// The report presentation on real, shown widgets: rows and grids switch at
// their thresholds for the text scale, passes coalesce, typography always
// scales from a label's own base, and grids it cannot reflow are left alone.

#include "TestSupport.h"

#include "charts/ReportPresentation.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// A page with one box row and one 2 x 2 card grid, both as wide as the page.
struct Page
{
    // Held by value and parent of the rest: the hosts, their labels and the layouts are owned
    // through it, so the raw pointers below stay valid only while it lives and nobody deletes them
    // by hand.
    QWidget root;
    QWidget *rowHost = nullptr;
    QHBoxLayout *row = nullptr;
    QWidget *gridHost = nullptr;
    QGridLayout *grid = nullptr;
    ReportPresentation *presentation = nullptr;

    // Margins are zeroed at every level so that both hosts are exactly as wide as the page. The
    // tests check thresholds to the pixel, and a style's default margins would shift them.
    Page()
    {
        auto *layout = new QVBoxLayout(&root);
        layout->setContentsMargins(0, 0, 0, 0);
        rowHost = new QWidget(&root);
        row = new QHBoxLayout(rowHost);
        row->setContentsMargins(0, 0, 0, 0);
        // The unequal stretches matter: a test reads the second one to see that 2 comes back after
        // stacking.
        row->addWidget(new QLabel(QStringLiteral("a"), rowHost), 1);
        row->addWidget(new QLabel(QStringLiteral("b"), rowHost), 2);
        layout->addWidget(rowHost);
        gridHost = new QWidget(&root);
        grid = new QGridLayout(gridHost);
        grid->setContentsMargins(0, 0, 0, 0);
        // Fixed because it enters the column arithmetic: two cards of 340 and one gap of 10 need
        // 690.
        grid->setHorizontalSpacing(10);
        for (int i = 0; i < 4; ++i)
            grid->addWidget(new QLabel(QStringLiteral("card %1").arg(i), gridHost), i / 2, i % 2);
        layout->addWidget(gridHost);
        presentation = new ReportPresentation(&root);
    }

    void showAt(int width)
    {
        root.resize(width, 300);
        root.show();
        settle();
    }

    // Passes are queued, not run at once, and a pass can change layouts that then post events of
    // their own. The first round runs the queued work, activate() applies the resulting geometry
    // at once, and the second round handles whatever that set off.
    void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        root.layout()->activate();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    void widthTo(int width)
    {
        root.resize(width, 300);
        settle();
    }
};

// Reads the style sheet straight after the call with no event processing between, so typography
// has to be written immediately and not in the queued pass.
QString styleAfter(QLabel &label, ReportPresentation &presentation, double scale)
{
    presentation.applyReportTypography(scale);
    return label.styleSheet();
}

} // namespace

class TestReportPresentation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The limit is 900 times the square root of the scale, and only widths below it stack. At
    // scale 2 that is about 1272.8, so 1272 stacks and 1273 does not; at scale 1 exactly 900 stays
    // side by side.
    void rowsStackBelowTheirWidthTimesTheRootOfTheScale_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("stacked");
        QTest::newRow("scale 1 at 899") << 1.0 << 899 << true;
        QTest::newRow("scale 1 at 900") << 1.0 << 900 << false;
        QTest::newRow("scale 2 at 1272") << 2.0 << 1272 << true;
        QTest::newRow("scale 2 at 1273") << 2.0 << 1273 << false;
    }
    void rowsStackBelowTheirWidthTimesTheRootOfTheScale()
    {
        QFETCH(double, scale);
        QFETCH(int, width);
        QFETCH(bool, stacked);
        Page page;
        QWidget *filling = page.row->itemAt(0)->widget();
        // Opts this item into filling the stacked row. Its maximum of 300 is set before
        // registration so there is a value to restore.
        filling->setProperty("reportFillWhenStacked", true);
        filling->setMaximumWidth(300);
        page.presentation->applyReportTypography(scale);
        page.presentation->adaptBoxLayout(page.row, 900);
        // Starts on the far side of the limit where it can: the 900 case begins stacked at 899, so
        // the checks below see stretch and width restored, not merely left untouched. At scale 2
        // both cases begin stacked, and only 1273 crosses back.
        page.showAt(width == 900 ? 899 : 900);
        page.widthTo(width);
        QCOMPARE(page.row->direction(), stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        // Stretches are dropped while stacked and come back side by side.
        QCOMPARE(page.row->stretch(1), stacked ? 0 : 2);
        // A filling item spans the stacked row and gets its width back after.
        QCOMPARE(filling->maximumWidth(), stacked ? 16777215 : 300);
    }

    // The card width grows with the scale itself, not its root, while the gap stays fixed: at 1.5
    // two cards need 2 x 510 + 10 = 1030. At 2400 more would fit, but the grid keeps to the two
    // columns it was built with.
    void gridsTakeAsManyColumnsAsFitUpToTheirMaximum_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("690 fits two") << 1.0 << 690 << 2;
        QTest::newRow("689 fits one") << 1.0 << 689 << 1;
        QTest::newRow("never more than its two") << 1.0 << 2400 << 2;
        QTest::newRow("scale 1.5 needs 1030") << 1.5 << 1030 << 2;
        QTest::newRow("scale 1.5 at 1029") << 1.5 << 1029 << 1;
    }
    void gridsTakeAsManyColumnsAsFitUpToTheirMaximum()
    {
        QFETCH(double, scale);
        QFETCH(int, width);
        QFETCH(int, columns);
        Page page;
        page.presentation->applyReportTypography(scale);
        page.presentation->adaptGridLayout(page.grid, 340);
        page.showAt(width);
        QCOMPARE(page.presentation->gridColumns(page.grid), columns);
        // The cards are laid out row by row in that many columns.
        int row = 0;
        int column = 0;
        int span = 0;
        // Card 3 is the last one created, so it moves furthest: row 1, column 1 with two columns,
        // or row 3, column 0 with one. Both span results go into one variable because they are not
        // checked.
        page.grid->getItemPosition(page.grid->indexOf(page.gridHost->findChildren<QLabel *>().at(3)), &row, &column,
                                   &span, &span);
        QCOMPARE(row, 3 / columns);
        QCOMPARE(column, 3 % columns);
    }

    // A spanning item has no single cell to be moved to, and a card width plus spacing of zero or
    // less gives no usable column count.
    void gridsThatCannotBeReflowedAreNotRegistered_data()
    {
        QTest::addColumn<bool>("spanning");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("spacing");
        QTest::newRow("a spanning item") << true << 340 << 10;
        QTest::newRow("zero width without spacing") << false << 0 << 0;
        QTest::newRow("negative width") << false << -20 << 10;
    }
    void gridsThatCannotBeReflowedAreNotRegistered()
    {
        QFETCH(bool, spanning);
        QFETCH(int, minimum);
        QFETCH(int, spacing);
        Page page;
        page.grid->setHorizontalSpacing(spacing);
        if (spanning)
            page.grid->addWidget(new QLabel(QStringLiteral("wide"), page.gridHost), 2, 0, 1, 2);
        page.presentation->adaptGridLayout(page.grid, minimum);
        // For the spanning case 400 is well under the 690 that two columns need, so a registered
        // grid would have moved card 1 to column 0.
        page.showAt(400);
        // -1 is the answer for a grid that is not registered.
        QCOMPARE(page.presentation->gridColumns(page.grid), -1);
        int row = 0;
        int column = 0;
        int span = 0;
        page.grid->getItemPosition(page.grid->indexOf(page.gridHost->findChildren<QLabel *>().at(1)), &row, &column,
                                   &span, &span);
        QCOMPARE(column, 1);
    }

    // The root sits inside another widget's layout, so its width changes through that layout and
    // not by a direct resize. The limit is 1000: at 900 the panes stack and the first is held to
    // 190 high, at 1100 they stand side by side and it is held to 340 wide.
    void splittersStackAndResizeTheirFirstPane()
    {
        QWidget outer;
        auto *layout = new QVBoxLayout(&outer);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *root = new QWidget(&outer);
        auto *rootLayout = new QVBoxLayout(root);
        rootLayout->setContentsMargins(0, 0, 0, 0);
        auto *splitter = new QSplitter(Qt::Horizontal, root);
        splitter->addWidget(new QLabel(QStringLiteral("navigation"), splitter));
        splitter->addWidget(new QLabel(QStringLiteral("content"), splitter));
        rootLayout->addWidget(splitter);
        layout->addWidget(root);
        auto *presentation = new ReportPresentation(root);
        presentation->registerWidget(splitter, 1000);
        outer.resize(900, 600);
        outer.show();
        // Retries because the switch happens in a queued pass; the pane limit is then read without
        // waiting, so it must be in place together with the new orientation.
        QTRY_COMPARE(splitter->orientation(), Qt::Vertical);
        QCOMPARE(splitter->widget(0)->maximumHeight(), 190);
        outer.resize(1100, 600);
        QTRY_COMPARE(splitter->orientation(), Qt::Horizontal);
        QCOMPARE(splitter->widget(0)->maximumWidth(), 340);
    }

    // Five triggers arrive before the event loop runs again: two layouts, one splitter and two
    // resizes. They must share one pass.
    void manyTriggersInOneTurnRunOnePass()
    {
        Page page;
        // Lets the passes caused by showing the page finish first, otherwise they would be counted
        // against the triggers below.
        page.showAt(800);
        const int before = page.presentation->applyPassCount();
        QVERIFY(!page.presentation->isApplyPending());
        page.presentation->adaptBoxLayout(page.row, 900);
        page.presentation->adaptGridLayout(page.grid, 340);
        auto *splitter = new QSplitter(&page.root);
        page.presentation->registerWidget(splitter, 900);
        // Sent by hand, these events reach the presentation synchronously and leave the page's
        // real size alone, so no layout work adds triggers.
        QResizeEvent first(QSize(810, 300), QSize(800, 300));
        QResizeEvent second(QSize(820, 300), QSize(810, 300));
        QCoreApplication::sendEvent(&page.root, &first);
        QCoreApplication::sendEvent(&page.root, &second);
        QVERIFY(page.presentation->isApplyPending());
        QCoreApplication::processEvents();
        QCOMPARE(page.presentation->applyPassCount(), before + 1);
        // The pass must not leave another one queued behind it, or it would keep rescheduling
        // itself.
        QVERIFY(!page.presentation->isApplyPending());
    }

    void typographyScalesFromEachLabelsOwnBase_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<double>("pointSize");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("light");
        // 12 x 1.5 is 18 and 12 x 2 is 24, yet both captions stop at 14; labels named "title" or
        // "body" have no such cap.
        QTest::newRow("caption capped at 14 at 1.5")
            << "sectionEyebrow" << 12.0 << 40 << true << 1.5 << "14.00" << false;
        QTest::newRow("caption capped at 14 at 2") << "summaryCaption" << 12.0 << 40 << true << 2.0 << "14.00" << false;
        // The cap of 30 depends on the base size and not on the result: 20 pt stops at 30 instead
        // of 40, while the 16 pt row below is allowed to reach 32.
        QTest::newRow("large text capped at 30") << "title" << 20.0 << 40 << true << 2.0 << "30.00" << false;
        QTest::newRow("16 pt text doubles") << "title" << 16.0 << 40 << true << 2.0 << "32.00" << false;
        // A short label without word wrap follows the scale only up to 1.25, so 10 pt gives 12.50
        // here and also at scale 2.
        QTest::newRow("compact label at 1.25") << "compact" << 10.0 << 12 << false << 1.25 << "12.50" << false;
        QTest::newRow("compact label capped at 1.25") << "compact" << 10.0 << 12 << false << 2.0 << "12.50" << false;
        // The light weight starts just above this length, and these rows leave 85 characters
        // itself open.
        QTest::newRow("84 characters keep their weight") << "body" << 12.0 << 84 << true << 1.0 << "12.00" << false;
        QTest::newRow("86 characters are set light") << "body" << 12.0 << 86 << true << 1.0 << "12.00" << true;
        // Scales are clamped to the range 1 to 2: 11 pt at 3 gives 22, and at 0.5 it stays 11.
        QTest::newRow("scale 3 is taken as 2") << "body" << 11.0 << 40 << true << 3.0 << "22.00" << false;
        QTest::newRow("scale 0.5 is taken as 1") << "body" << 11.0 << 40 << true << 0.5 << "11.00" << false;
        QTest::newRow("a body property sets it light") << "bodyText" << 11.0 << 40 << true << 1.0 << "11.00" << true;
    }
    void typographyScalesFromEachLabelsOwnBase()
    {
        QFETCH(QString, objectName);
        QFETCH(double, pointSize);
        QFETCH(int, length);
        QFETCH(bool, wrap);
        QFETCH(double, scale);
        QFETCH(QString, size);
        QFETCH(bool, light);
        QWidget root;
        auto *label = new QLabel(QString(length, QLatin1Char('x')), &root);
        label->setObjectName(objectName);
        if (objectName == QLatin1String("bodyText"))
            label->setProperty("sectionBodyText", true);
        label->setWordWrap(wrap);
        QFont font = label->font();
        font.setPointSizeF(pointSize);
        // Has to be set before typography is first applied, since the size found then becomes the
        // label's base.
        label->setFont(font);
        label->setStyleSheet(QStringLiteral("color:#123456;"));
        // Declared after the root so that it is destroyed first. It belongs to the root, which
        // would otherwise try to delete an object living on the stack.
        ReportPresentation presentation(&root);
        const QString style = styleAfter(*label, presentation, scale);
        // The double semicolon is expected: a separator is always added after the label's own
        // style, so one without a closing semicolon would still join correctly.
        QVERIFY2(style.startsWith(QStringLiteral("color:#123456;;font-family:'")), qPrintable(style));
        QVERIFY2(style.contains(QStringLiteral("font-size:%1pt;letter-spacing:0px;").arg(size)), qPrintable(style));
        QCOMPARE(style.endsWith(QStringLiteral("font-weight:400;")), light);
        QCOMPARE(label->property("preserveLocalTheme").toBool(), true);
    }

    // Scales up twice and then back. Working from the current size would make the second call 18 x
    // 2 = 36 instead of 24, and the last could never return to 12.
    void typographyIsNotCumulativeAcrossCalls()
    {
        QWidget root;
        auto *label = new QLabel(QStringLiteral("A wrapped report paragraph of some length."), &root);
        label->setWordWrap(true);
        QFont font = label->font();
        font.setPointSizeF(12);
        label->setFont(font);
        ReportPresentation presentation(&root);
        QVERIFY(styleAfter(*label, presentation, 1.5).contains(QStringLiteral("font-size:18.00pt")));
        QVERIFY(styleAfter(*label, presentation, 2.0).contains(QStringLiteral("font-size:24.00pt")));
        QVERIFY(styleAfter(*label, presentation, 1.0).contains(QStringLiteral("font-size:12.00pt")));
        QCOMPARE(label->property("reportBasePointSize").toDouble(), 12.0);
        QCOMPARE(presentation.scale(), 1.0);
        // With this policy the label's size hint no longer counts for its width, so long text
        // cannot keep a page from becoming narrow.
        QCOMPARE(label->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
        QVERIFY(label->textInteractionFlags() & Qt::TextSelectableByMouse);
    }

    void aDestroyedLayoutIsSkippedAndAGoneRootStopsEveryPass()
    {
        Page page;
        page.presentation->adaptGridLayout(page.grid, 340);
        // Takes the registered grid with it, so the passes run by showAt() meet a layout that is
        // gone. After this page.grid dangles, which is why the query below passes null instead.
        delete page.gridHost;
        page.showAt(800);
        QCOMPARE(page.presentation->gridColumns(nullptr), -1);

        auto *root = new QWidget;
        QPointer<ReportPresentation> presentation = new ReportPresentation(root);
        // Leaves a pass queued when the root is deleted. The presentation must die with the root,
        // and processing events afterwards proves that the queued call does not reach it.
        presentation->scheduleApply();
        delete root;
        QVERIFY(presentation.isNull());
        QCoreApplication::processEvents();
    }

    void preferredFamilyIsAnInstalledOne()
    {
        const QString family = preferredUiFontFamily();
        QVERIFY(!family.isEmpty());
        // The second alternative covers a system font whose reported family name is not in the
        // database's list.
        QVERIFY(QFontDatabase().families().contains(family, Qt::CaseInsensitive)
                || family == QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    }
};

VORNEXA_TEST_MAIN_WIDGETS(TestReportPresentation)
#include "tst_reportpresentation.moc"
