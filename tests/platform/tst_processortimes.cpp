/*
 * Checks how processor time counters are taken from the kernel's statistics text. Parsing is
 * tested on fixed texts with sums worked out by hand, reading on the running system's own file and
 * on paths that cannot be opened. In both, failure has to be reported with a message, and the
 * parser must also leave the caller's values alone.
 */
#include "platform/ProcessorTimes.h"

#include "TestSupport.h"

#include <QTemporaryDir>

class TestProcessorTimes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void readsTheKernelCounters();
    void unreadableFileFails_data();
    void unreadableFileFails();
};

void TestProcessorTimes::parse_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint64>("idle");
    // In the first row idle is 800 + 20 = 820, the idle and iowait fields, and total is the sum of
    // the first eight fields, 981. The guest fields 40 and 4 are left out because the kernel
    // already counts them in user and nice.
    QTest::addColumn<quint64>("total");

    // user nice system idle iowait irq softirq steal guest guest_nice
    QTest::newRow("full line, guest time not counted twice")
        << QByteArray("cpu  100 5 50 800 20 3 2 1 40 4\ncpu0 50 2 25 400 10 1 1 0 20 2\n") << true << quint64(820)
        << quint64(981);
    QTest::newRow("old kernel with four fields")
        << QByteArray("cpu 10 0 10 80\n") << true << quint64(80) << quint64(100);
    QTest::newRow("aggregate line after other lines")
        << QByteArray("intr 1 2 3\ncpu 1 1 1 7 0 0 0 0 0 0\n") << true << quint64(7) << quint64(10);
    // The label must match as a whole: cpu0 begins with the same letters but counts one processor
    // only.
    QTest::newRow("per-processor lines only") << QByteArray("cpu0 1 2 3 4 5\n") << false << quint64(0) << quint64(0);
    // Four fields, as in the old kernel's row, are the least accepted, since idle is the fourth.
    QTest::newRow("too few fields") << QByteArray("cpu 1 2 3\n") << false << quint64(0) << quint64(0);
    QTest::newRow("field that is no number") << QByteArray("cpu 1 2 x 4 5\n") << false << quint64(0) << quint64(0);
    QTest::newRow("empty") << QByteArray() << false << quint64(0) << quint64(0);
}

void TestProcessorTimes::parse()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QFETCH(quint64, idle);
    QFETCH(quint64, total);

    ProcessorTimes times;
    // Values that no row expects, so a parser that clears or half fills the result on failure is
    // noticed.
    times.idle = 11;
    times.total = 22;
    QString error;
    QCOMPARE(parseProcessorTimes(text, &times, &error), ok);
    if (ok) {
        QCOMPARE(times.idle, idle);
        QCOMPARE(times.total, total);
        QVERIFY(error.isEmpty());
    } else {
        // A failed read leaves the last good values alone.
        QCOMPARE(times.idle, quint64(11));
        QCOMPARE(times.total, quint64(22));
        QVERIFY(!error.isEmpty());
    }
}

void TestProcessorTimes::readsTheKernelCounters()
{
    ProcessorTimes first;
    QString error;
    QVERIFY2(readProcessorTimes(&first, defaultProcessorStatPath(), &error), qPrintable(error));
    QVERIFY(first.total > 0);
    QVERIFY(first.idle <= first.total);
    // The counters move on with the kernel's clock tick, idle time included.
    ProcessorTimes second;
    // Two readings within one clock tick can be equal, so the second is repeated until the total
    // has grown or the time is up.
    QTRY_VERIFY_WITH_TIMEOUT(readProcessorTimes(&second) && second.total > first.total, vornexa::test::waitBoundMs());
    QVERIFY(second.total >= first.total);
}

void TestProcessorTimes::unreadableFileFails_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::newRow("missing file") << QStringLiteral("absent/stat");
    // The parent of this path is a regular file, so opening fails although something exists there.
    QTest::newRow("path below a regular file") << QStringLiteral("file/stat");
}

void TestProcessorTimes::unreadableFileFails()
{
    QFETCH(QString, relativePath);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A line the parser would accept, so the failure can only come from the path.
    file.write("cpu 1 1 1 1\n");
    file.close();

    ProcessorTimes times;
    QString error;
    QVERIFY(!readProcessorTimes(&times, dir.filePath(relativePath), &error));
    QVERIFY(error.contains(relativePath));
    QCOMPARE(times.total, quint64(0));
}

VORNEXA_TEST_MAIN_CORE(TestProcessorTimes)
#include "tst_processortimes.moc"
