/*
 * Checks the widget that shows processor load and link state. The load tests point it at text in
 * the format of the kernel's stat file and call updateMetrics() once per sample; the load comes
 * from the difference between samples, so the widget carries state and their order matters. The
 * link, colour and text rules are tested as static functions, without a widget. The remaining
 * tests look at a fresh widget, its painted pixels and the counters of the running machine.
 */
#include "platform/ProcessorTimes.h"
#include "workspace/SystemMonitorWidget.h"

#include "TestSupport.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// WORKSPACE_TEST_DATA must be a string literal, because it is joined to the slash at compile time.
QString fixture(const char *name)
{
    return QStringLiteral(WORKSPACE_TEST_DATA "/") + QLatin1String(name);
}

// Fields follow the kernel's order: user, nice, system, idle, iowait, then five more. Nice and the
// last five are zero, so the total is the sum of the four arguments.
QString cpuLine(quint64 user, quint64 system, quint64 idle, quint64 iowait = 0)
{
    return QStringLiteral("cpu  %1 0 %2 %3 %4 0 0 0 0 0\n").arg(user).arg(system).arg(idle).arg(iowait);
}

} // namespace

class TestSystemMonitorWidget : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startsAtZeroAndOfflineWithARunningTimer();
    void loadFromTwoSamplesOfTheKernelFile();
    void loadOverSampleSequences_data();
    void loadOverSampleSequences();
    void onlinePredicate_data();
    void onlinePredicate();
    void gaugeColourAndText_data();
    void gaugeColourAndText();
    void paintsBadgeByLinkState();
    void samplesTheRealMachine();
};

void TestSystemMonitorWidget::startsAtZeroAndOfflineWithARunningTimer()
{
    // No sample is taken and no event loop runs here, so these are the values the constructor
    // leaves.
    SystemMonitorWidget widget;
    QCOMPARE(widget.processorLoad(), 0.0);
    QVERIFY(!widget.isOnline());
    QCOMPARE(widget.minimumSize(), QSize(200, 100));
    QCOMPARE(widget.processorStatPath(), QStringLiteral("/proc/stat"));
    const QList<QTimer *> timers = widget.findChildren<QTimer *>();
    QCOMPARE(timers.size(), 1);
    QVERIFY(timers.first()->isActive());
    QCOMPARE(timers.first()->interval(), 2000);
    QVERIFY(!timers.first()->isSingleShot());
}

void TestSystemMonitorWidget::loadFromTwoSamplesOfTheKernelFile()
{
    SystemMonitorWidget widget;
    widget.setProcessorStatPath(fixture("stat-first.txt"));
    widget.updateMetrics();
    QCOMPARE(widget.processorLoad(), 0.0); // the first sample only sets the baseline
    // The path changes between the samples, yet the baseline from the first file must survive for
    // the difference to be taken.
    widget.setProcessorStatPath(fixture("stat-second.txt"));
    widget.updateMetrics();
    // 1000 ticks passed, 600 of them idle or waiting for I/O.
    QCOMPARE(widget.processorLoad(), 40.0);
}

void TestSystemMonitorWidget::loadOverSampleSequences_data()
{
    QTest::addColumn<QStringList>("samples"); // empty text: no file
    // One expected load per sample; the test reads both lists with the same index, so their
    // lengths must match.
    QTest::addColumn<QList<double>>("loads");

    // From the first to the second sample the total grows by 100 and idle by 25, giving 75%; then
    // all 100 new ticks are idle, giving 0%.
    QTest::newRow("busy then idle") << QStringList{cpuLine(100, 0, 100), cpuLine(175, 0, 125), cpuLine(175, 0, 225)}
                                    << QList<double>{0, 75, 0};
    // The total grows by 100 and iowait by 50, giving 50%; counted as busy time, the wait would
    // make it 100%.
    QTest::newRow("iowait counts as idle")
        << QStringList{cpuLine(0, 0, 0, 10), cpuLine(50, 0, 0, 60)} << QList<double>{0, 50};
    // Idle falls from 150 to 10, so the load stays at 50. The last step gives 100 only if the
    // reset sample became the new baseline: 100 more ticks, none idle.
    QTest::newRow("idle counter reset keeps the load")
        << QStringList{cpuLine(100, 0, 100), cpuLine(150, 0, 150), cpuLine(300, 0, 10), cpuLine(400, 0, 10)}
        << QList<double>{0, 50, 50, 100};
    // With no ticks between two samples there is nothing to divide by, so the earlier 100% stands.
    QTest::newRow("total unchanged keeps the load")
        << QStringList{cpuLine(10, 0, 10), cpuLine(20, 10, 10), cpuLine(20, 10, 10)} << QList<double>{0, 100, 100};
    QTest::newRow("total going back keeps the load")
        << QStringList{cpuLine(10, 0, 30), cpuLine(20, 0, 40), cpuLine(5, 0, 40)} << QList<double>{0, 50, 50};
    // Measured from zero, the second sample would already read 50%. The expected 0 shows that it
    // only sets the baseline, and the third gives 10 busy ticks of 20.
    QTest::newRow("all-zero counters are no baseline")
        << QStringList{cpuLine(0, 0, 0), cpuLine(10, 0, 10), cpuLine(20, 0, 20)} << QList<double>{0, 0, 50};
    QTest::newRow("unreadable file keeps the load")
        << QStringList{cpuLine(10, 0, 10), cpuLine(40, 0, 20), QString(), QStringLiteral("garbage\n")}
        << QList<double>{0, 75, 75, 75};
}

void TestSystemMonitorWidget::loadOverSampleSequences()
{
    QFETCH(QStringList, samples);
    QFETCH(QList<double>, loads);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SystemMonitorWidget widget;
    for (int i = 0; i < samples.size(); ++i) {
        const QString path = dir.filePath(QStringLiteral("stat-%1").arg(i));
        // Only a null string means no file; an empty string that is not null would be written as
        // an empty file.
        if (!samples.at(i).isNull()) {
            // The file object must go out of scope before updateMetrics(), since closing it
            // flushes the text the widget is about to read.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(samples.at(i).toLatin1());
        }
        widget.setProcessorStatPath(path);
        widget.updateMetrics();
        // qFuzzyCompare() compares relative to the size of its operands and is no use against 0,
        // so both sides are shifted by 1.
        QVERIFY2(qFuzzyCompare(widget.processorLoad() + 1.0, loads.at(i) + 1.0),
                 qPrintable(QStringLiteral("sample %1: %2").arg(i).arg(widget.processorLoad())));
    }
}

void TestSystemMonitorWidget::onlinePredicate_data()
{
    using F = QNetworkInterface::InterfaceFlag;
    using Flags = QNetworkInterface::InterfaceFlags;
    QTest::addColumn<QList<Flags>>("interfaces");
    QTest::addColumn<bool>("online");
    QTest::newRow("no interfaces") << QList<Flags>{} << false;
    QTest::newRow("loop-back only") << QList<Flags>{Flags(F::IsUp | F::IsRunning | F::IsLoopBack)} << false;
    // The adapter is up but not running, and the running loop-back does not count: one interface
    // must meet all the conditions itself.
    QTest::newRow("adapter up but unplugged")
        << QList<Flags>{Flags(F::IsUp | F::IsLoopBack | F::IsRunning), Flags(F::IsUp | F::CanBroadcast)} << false;
    QTest::newRow("adapter down") << QList<Flags>{Flags(F::IsRunning | F::CanBroadcast)} << false;
    QTest::newRow("working adapter after loop-back")
        << QList<Flags>{Flags(F::IsUp | F::IsRunning | F::IsLoopBack),
                        Flags(F::IsUp | F::IsRunning | F::CanBroadcast | F::CanMulticast)}
        << true;
    // Broadcast is not required, so a link without it, such as a tunnel, still counts as online.
    QTest::newRow("point-to-point link") << QList<Flags>{Flags(F::IsUp | F::IsRunning | F::IsPointToPoint)} << true;
}

void TestSystemMonitorWidget::onlinePredicate()
{
    QFETCH(QList<QNetworkInterface::InterfaceFlags>, interfaces);
    QFETCH(bool, online);
    QCOMPARE(SystemMonitorWidget::isLinkOnline(interfaces), online);
}

void TestSystemMonitorWidget::gaugeColourAndText_data()
{
    QTest::addColumn<double>("load");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("text");
    const QColor green(76, 175, 80), amber(255, 193, 7), red(244, 67, 54);
    QTest::newRow("idle") << 0.0 << green << "0%";
    // The colour follows the exact load and the text the rounded one, so the two may seem to
    // disagree near a limit: 49.6 is below 50 yet reads 50%.
    QTest::newRow("49.6 reads 50 but stays green") << 49.6 << green << "50%";
    QTest::newRow("49.9 green") << 49.9 << green << "50%";
    QTest::newRow("exactly 50 amber") << 50.0 << amber << "50%";
    QTest::newRow("79.9 amber") << 79.9 << amber << "80%";
    QTest::newRow("exactly 80 red") << 80.0 << red << "80%";
    QTest::newRow("37 percent") << 37.2 << green << "37%";
    QTest::newRow("full") << 100.0 << red << "100%";
}

void TestSystemMonitorWidget::gaugeColourAndText()
{
    QFETCH(double, load);
    QFETCH(QColor, color);
    QFETCH(QString, text);
    QCOMPARE(SystemMonitorWidget::loadColor(load), color);
    QCOMPARE(SystemMonitorWidget::loadText(load), text);
}

void TestSystemMonitorWidget::paintsBadgeByLinkState()
{
    SystemMonitorWidget widget;
    // The pixel positions below hold for this size only.
    widget.resize(240, 100);
    QImage image(widget.size(), QImage::Format_ARGB32);
    // Black is none of the expected colours, so a spot the widget leaves unpainted fails the
    // comparison.
    image.fill(Qt::black);
    widget.render(&image);
    // The badge spans x 170..230, y 15..75; a point inside it, clear of the text.
    const QColor expected = widget.isOnline() ? QColor(76, 175, 80) : QColor(244, 67, 54);
    QCOMPARE(image.pixelColor(200, 24), expected);
    // The gauge's background ring at 12 o'clock is grey while the load is 0.
    QCOMPARE(image.pixelColor(130, 16), QColor(80, 80, 80));
}

void TestSystemMonitorWidget::samplesTheRealMachine()
{
    SystemMonitorWidget widget;
    widget.updateMetrics();
    // The second sample needs the kernel's counters to have moved on.
    ProcessorTimes first;
    // Read after the widget's own sample: once the total passes this one, it has also passed the
    // widget's baseline, and the next update has ticks to divide by.
    QVERIFY(readProcessorTimes(&first));
    ProcessorTimes now;
    QTRY_VERIFY_WITH_TIMEOUT(readProcessorTimes(&now) && now.total > first.total, vornexa::test::waitBoundMs());
    widget.updateMetrics();
    // The real load cannot be known in advance, so only its range is checked.
    QVERIFY(widget.processorLoad() >= 0.0 && widget.processorLoad() <= 100.0);
    QCOMPARE(widget.isOnline(), SystemMonitorWidget::isLinkOnline());
}

VORNEXA_TEST_MAIN_WIDGETS(TestSystemMonitorWidget)
#include "tst_systemmonitorwidget.moc"
