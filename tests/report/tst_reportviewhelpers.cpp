// The shared view helpers: emptying a layout and the hover height filter.

#include "TestSupport.h"

#include "report/ClearLayout.h"
#include "report/HoverExpandFilter.h"

#include <QApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

class ReportViewHelpersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clearLayoutEmptiesNestedLayoutsAndDefersWidgetDeletion();
    void clearLayoutOfNothingDoesNothing();
    void hoverGrowsAndShrinksThePanelAndPassesEventsOn();
};

void ReportViewHelpersTest::clearLayoutEmptiesNestedLayoutsAndDefersWidgetDeletion()
{
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    QPointer<QLabel> top = new QLabel(QStringLiteral("top"), &host);
    layout->addWidget(top);
    auto *nested = new QHBoxLayout;
    QPointer<QLabel> inner = new QLabel(QStringLiteral("inner"), &host);
    nested->addWidget(inner);
    layout->addLayout(nested);
    QPointer<QObject> nestedGuard = nested;
    layout->addStretch();

    clearLayout(layout);
    QCOMPARE(layout->count(), 0);
    QVERIFY(nestedGuard.isNull());
    // The widgets go at the next turn of the event loop, not at once.
    QVERIFY(!top.isNull());
    QVERIFY(!inner.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(top.isNull());
    QVERIFY(inner.isNull());
}

void ReportViewHelpersTest::clearLayoutOfNothingDoesNothing()
{
    clearLayout(nullptr);
}

void ReportViewHelpersTest::hoverGrowsAndShrinksThePanelAndPassesEventsOn()
{
    QWidget panel;
    panel.setMaximumHeight(40);
    HoverExpandFilter filter(&panel, 40, 160);
    panel.installEventFilter(&filter);

    QEvent enter(QEvent::Enter);
    QVERIFY(!filter.eventFilter(&panel, &enter));
    QTRY_COMPARE_WITH_TIMEOUT(panel.maximumHeight(), 160, vornexa::test::waitBoundMs());
    QEvent leave(QEvent::Leave);
    QVERIFY(!filter.eventFilter(&panel, &leave));
    QTRY_COMPARE_WITH_TIMEOUT(panel.maximumHeight(), 40, vornexa::test::waitBoundMs());

    // Events of other objects are ignored.
    QWidget other;
    other.setMaximumHeight(10);
    QVERIFY(!filter.eventFilter(&other, &enter));
    // A second panel's grow, started after, has run its course by the time
    // it is at full height: a grow the first event started would have too.
    QWidget witness;
    witness.setMaximumHeight(40);
    HoverExpandFilter witnessFilter(&witness, 40, 160);
    QVERIFY(!witnessFilter.eventFilter(&witness, &enter));
    QTRY_COMPARE_WITH_TIMEOUT(witness.maximumHeight(), 160, vornexa::test::waitBoundMs());
    QCOMPARE(other.maximumHeight(), 10);
    QCOMPARE(panel.maximumHeight(), 40);
}

VORNEXA_TEST_MAIN_WIDGETS(ReportViewHelpersTest)
#include "tst_reportviewhelpers.moc"
