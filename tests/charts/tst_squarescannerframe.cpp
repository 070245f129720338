/*
 * Checks that a frame widget keeps its content in the largest centred square that fits. A static
 * function gives the square for a frame size, and the tests compare it first with fixed numbers
 * and then with the geometry a shown frame gives its label. The rest covers ownership: the frame
 * takes the label over, deletes it with itself, and lets go of it when the label is deleted or
 * moved to another parent.
 */
#include "TestSupport.h"

#include "charts/SquareScannerFrame.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

class TestSquareScannerFrame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The side is the shorter edge but at least 1, and the spare length is halved rounding down:
    // 1001x600 leaves 401 spare pixels, so x is 200 and 201 pixels stay on the right.
    void contentGeometry_data()
    {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QRect>("content");
        QTest::newRow("wide") << QSize(500, 300) << QRect(100, 0, 300, 300);
        QTest::newRow("tall") << QSize(360, 900) << QRect(0, 270, 360, 360);
        QTest::newRow("square") << QSize(820, 820) << QRect(0, 0, 820, 820);
        QTest::newRow("odd spare pixel stays right") << QSize(361, 360) << QRect(0, 0, 360, 360);
        QTest::newRow("odd spare pixels") << QSize(1001, 600) << QRect(200, 0, 600, 600);
        QTest::newRow("full screen beside a panel") << QSize(1368, 1016) << QRect(176, 0, 1016, 1016);
        QTest::newRow("empty") << QSize(0, 0) << QRect(0, 0, 1, 1);
        QTest::newRow("one pixel high") << QSize(400, 1) << QRect(199, 0, 1, 1);
    }

    void contentGeometry()
    {
        QFETCH(QSize, frame);
        QFETCH(QRect, content);
        QCOMPARE(SquareScannerFrame::contentGeometry(frame), content);

        // The real frame keeps its content there whenever it can be that size.
        if (frame.width() < 360 || frame.height() < 360)
            return;
        auto *label = new QLabel(QStringLiteral("stage"));
        SquareScannerFrame square(label);
        square.resize(frame);
        square.show();
        // A hidden widget gets its resize event when it is shown, so the label's geometry is read
        // after that.
        QVERIFY(QTest::qWaitForWindowExposed(&square, vornexa::test::waitBoundMs()));
        QCOMPARE(label->geometry(), content);
    }

    void followsResizes()
    {
        auto *label = new QLabel;
        SquareScannerFrame square(label);
        square.show();
        QVERIFY(QTest::qWaitForWindowExposed(&square, vornexa::test::waitBoundMs()));
        const QList<QSize> sizes{{400, 400}, {900, 500}, {500, 900}, {1200, 1200}, {360, 361}};
        for (const QSize &size : sizes) {
            // No turn of the event loop follows, so the label must already be in place when
            // resize() returns.
            square.resize(size);
            QCOMPARE(label->geometry(), SquareScannerFrame::contentGeometry(size));
            QCOMPARE(label->width(), label->height());
        }
    }

    void takesTheContentIn()
    {
        QWidget window;
        auto *label = new QLabel(&window);
        label->hide();
        auto *square = new SquareScannerFrame(label, &window);
        QCOMPARE(square->objectName(), QStringLiteral("squareScannerFrame"));
        QCOMPARE(label->parentWidget(), square);
        // The window is never shown, so isVisible() would be false either way; isHidden() tells
        // whether the label itself is still marked hidden.
        QVERIFY(!label->isHidden());
        QCOMPARE(square->content(), label);
        QCOMPARE(square->sizeHint(), QSize(820, 820));
        QCOMPARE(square->minimumSizeHint(), QSize(360, 360));
        QCOMPARE(square->minimumSize(), QSize(360, 360));
        QCOMPARE(square->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(square->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);

        // The frame owns its content now.
        QPointer<QLabel> watched(label);
        delete square;
        QVERIFY(watched.isNull());
    }

    void survivesWithoutContent()
    {
        SquareScannerFrame empty;
        empty.resize(500, 400);
        QVERIFY(empty.content() == nullptr);

        auto *label = new QLabel;
        SquareScannerFrame square(label);
        square.show();
        QVERIFY(QTest::qWaitForWindowExposed(&square, vornexa::test::waitBoundMs()));
        // The frame must notice this deletion: a kept pointer would dangle in the resize that
        // follows.
        delete label;
        square.resize(700, 500);
        QVERIFY(square.content() == nullptr);

        // Content taken elsewhere is left where it went.
        QWidget other;
        auto *moved = new QLabel;
        SquareScannerFrame frame(moved);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame, vornexa::test::waitBoundMs()));
        moved->setParent(&other);
        // A rectangle the frame would not choose: for 800x600 it would set 100, 0, 600, 600.
        moved->setGeometry(1, 2, 3, 4);
        frame.resize(800, 600);
        QCOMPARE(moved->geometry(), QRect(1, 2, 3, 4));
    }
};

VORNEXA_TEST_MAIN_WIDGETS(TestSquareScannerFrame)
#include "tst_squarescannerframe.moc"
