/*
 * Launches the built program as a child process with a made-up device list, then checks its exit
 * code, its exact output lines and how long it ran. initTestCase() fills one temporary folder that
 * the rows share, and m_program points into it. probe_data() supplies the device list and the
 * expected result, and probe() passes that list to the child through FAKE_HID_DEVICES.
 */
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

// Runs "vornexa --vorn-probe" from a folder that holds a copy of the program
// and the fake hidapi library beside it, so the fake is the library found.
class VornProbeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void probe_data();
    void probe();

private:
    QTemporaryDir m_folder;
    QString m_program;
};

void VornProbeTest::initTestCase()
{
    QVERIFY(m_folder.isValid());
    m_program = m_folder.filePath(QStringLiteral("vornexa"));
    QVERIFY(QFile::copy(QStringLiteral(VORNEXA_PROGRAM), m_program));
    QVERIFY(QFile::copy(QStringLiteral(FAKE_HID_DIR "/libhidapi-hidraw.so.0"),
                        m_folder.filePath(QStringLiteral("libhidapi-hidraw.so.0"))));
    // The execute bit is added to the bits the copy already has, because the child cannot be
    // started without it.
    QFile::setPermissions(m_program, QFile::permissions(m_program) | QFileDevice::ExeOwner);
}

void VornProbeTest::probe_data()
{
    QTest::addColumn<QString>("devices");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("exitCode");
    const QString notVisible =
        QStringLiteral("DISCONNECTED VORN 5608:0808 is not visible to the operating system. Check device power, use a "
                       "data-capable USB cable, try another port, then reconnect it.");
    // Both entries carry the same ids and differ in path and last field, yet one CONNECTED line is
    // expected.
    QTest::newRow("sensor present") << "5608:0808:/dev/hidraw0:VORN Sensor:ff00;5608:0808:/dev/hidraw1:VORN Sensor:0001"
                                    << QStringList{"DISCONNECTED VORN monitoring stopped.", "CONNECTED VORN connected.",
                                                   "DISCONNECTED VORN monitoring stopped.", "STATUS CONNECTED"}
                                    << 0;
    QTest::newRow("no device") << ""
                               << QStringList{"DISCONNECTED VORN monitoring stopped.", notVisible,
                                              "DISCONNECTED VORN monitoring stopped.", "STATUS DISCONNECTED"}
                               << 3;
    // A list that is not empty but holds product 0909 must end like the empty one, with exit code
    // 3.
    QTest::newRow("another product only") << "5608:0909:/dev/hidraw0:Other"
                                          << QStringList{"DISCONNECTED VORN monitoring stopped.", notVisible,
                                                         "DISCONNECTED VORN monitoring stopped.", "STATUS DISCONNECTED"}
                                          << 3;
}

void VornProbeTest::probe()
{
    QFETCH(QString, devices);
    QFETCH(QStringList, lines);
    QFETCH(int, exitCode);
    QElapsedTimer timer;
    timer.start();
    const vornexa::test::ProcessResult result = vornexa::test::runProcess(
        m_program, {QStringLiteral("--vorn-probe")},
        {QStringLiteral("FAKE_HID_DEVICES=") + devices, QStringLiteral("QT_QPA_PLATFORM=offscreen")}, 30000);
    QVERIFY2(result.finished, result.standardError.constData());
    QCOMPARE(result.exitCode, exitCode);
    // Skipping empty parts keeps the newline after the last line from adding an empty entry to the
    // comparison.
    const QStringList output = QString::fromUtf8(result.standardOutput).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(output, lines);
    // Five percent off 5000 ms is 4750 ms, so 4700 leaves another 50 ms.
    QVERIFY(timer.elapsed() >= 4700); // about five seconds (a coarse timer may fire 5% early)
}

VORNEXA_TEST_MAIN_CORE(VornProbeTest)
#include "tst_vornprobe.moc"
