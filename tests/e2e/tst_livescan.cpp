// One live scan from end to end: the real workstation process on the X
// display, a device peer on loopback UDP that keeps sending the programmed
// ON packet, F5 through the window, the 7 s start delay and the full
// 60-second acquisition, ending in a protected, decryptable scan record that
// passes the completed-scan test and carries the consultation document.

#include "TestSupport.h"
#include "WorkstationProcess.h"

#include "consultation/core/WellnessDocumentKeys.h"
#include "report/CompletedUsbScan.h"
#include "storage/ClientIntakeRecord.h"
#include "storage/ProtectedDataStore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>

namespace {

const QByteArray onPacket = QByteArray::fromHex("A55A01");
const QByteArray offPacket = QByteArray::fromHex("A55A00");
const QString clientName = QStringLiteral("MARIA SANTOS");

// A free loopback UDP port for the workstation to bind (released again at
// once; nothing else on this machine races for it in practice).
quint16 freeUdpPort()
{
    QUdpSocket probe;
    if (!probe.bind(QHostAddress::LocalHost, 0))
        return 0;
    return probe.localPort();
}

QJsonObject intakeRecord()
{
    ClientIntakeAnswers answers;
    answers.setValue("name", QStringLiteral("Maria Santos"));
    answers.setValue("age", QStringLiteral("42"));
    answers.setValue("height", QStringLiteral("160"));
    answers.setValue("weight", QStringLiteral("62"));
    answers.setValue("sleep", QStringLiteral("Poor"));
    answers.setValue("stress", QStringLiteral("High"));
    answers.male = false;
    answers.concerns = QStringLiteral("Tired in the afternoons, trouble sleeping");
    answers.goal = QStringLiteral("More energy at work");
    return buildClientIntakeRecord(answers);
}

} // namespace

class TestLiveScan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void liveScanEndsInAStoredCompletedRecord();
};

void TestLiveScan::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("Needs an X display (scripts/test.sh provides one).");
    if (vornexa::test::runProcess("xdotool", {"version"}).exitCode != 0)
        QSKIP("Needs xdotool.");
}

void TestLiveScan::liveScanEndsInAStoredCompletedRecord()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    WorkstationProcess::shareHomeWith(home);

    const quint16 port = freeUdpPort();
    QVERIFY(port != 0);
    QVERIFY(WorkstationProcess::seedLoopbackDevice(home, port, onPacket, offPacket));
    const QString endpoint = QStringLiteral("udp://127.0.0.1:%1").arg(port);

    // The client whose intake the operator saved last; the workstation takes
    // it up as the active client at start (its scripted-session switch).
    QString error;
    QVERIFY(prepareProtectedStorage(&error));
    QVERIFY2(saveClientIntakeRecord(intakeRecord(), &error), qPrintable(error));

    WorkstationProcess workstation(home, {"VORNEXA_RESUME_STORED_CLIENT=1"});
    QVERIFY(workstation.waitForStarted());
    const QString window = workstation.waitForWindow(WorkstationProcess::mainWindowTitlePattern());
    QVERIFY2(!window.isEmpty(), "the main window did not show");

    // The device: one ON packet every 200 ms to the workstation's socket.
    QUdpSocket peer;
    int sent = 0;
    QTimer sender;
    sender.setInterval(200);
    connect(&sender, &QTimer::timeout, &peer, [&] {
        if (peer.writeDatagram(onPacket, QHostAddress::LocalHost, port) == onPacket.size())
            ++sent;
    });
    sender.start();

    // Opened 100 ms after the window shows (later on a busy machine); two
    // equal ON packets make the state stable. Then F5, pressed again while
    // the start delay runs in case the first press came before the device was
    // ready (a press during the delay is ignored by the workstation).
    QTRY_VERIFY2_WITH_TIMEOUT(vornexa::test::loopbackSocketInTable(QStringLiteral("/proc/net/udp"), port),
                              "the workstation did not open the device socket", vornexa::test::waitBoundMs());
    const int sentWhenBound = sent;
    QTRY_VERIFY_WITH_TIMEOUT(sent >= sentWhenBound + 3, vornexa::test::waitBoundMs());
    QElapsedTimer sinceStart;
    sinceStart.start();
    for (int press = 0; press < 3; ++press) {
        vornexa::test::runProcess("xdotool", {"windowfocus", "--sync", window}, {}, 5000);
        vornexa::test::runProcess("xdotool", {"key", "--window", window, "F5"}, {}, 5000);
        QTest::qWait(1000); // paces the presses across the start delay on purpose
    }

    // 7 s delay + 60 s acquisition; the record is written at completion.
    QJsonArray history;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < vornexa::test::waitBoundMs() && workstation.process.state() == QProcess::Running) {
        QString loadError;
        const QJsonDocument stored = loadProtectedJson(QStringLiteral("vorn_scan_results.json"), &loadError);
        QVERIFY2(loadError.isEmpty(), qPrintable(loadError));
        if (stored.isArray() && !stored.array().isEmpty()) {
            history = stored.array();
            break;
        }
        QTest::qWait(500); // the next look at the stored file, not a settle
    }
    const qint64 untilStored = sinceStart.elapsed();
    sender.stop();
    QVERIFY2(workstation.process.state() == QProcess::Running, "the workstation ended during the scan");
    QVERIFY2(!history.isEmpty(), "no scan record was stored within 90 s of F5");

    QCOMPARE(history.size(), 1);
    const QJsonObject record = history.first().toObject();
    QVERIFY2(isCompletedUsbScanResult(record), QJsonDocument(record).toJson().left(3000).constData());
    QCOMPARE(record.value("schema").toString(), QStringLiteral("halcyrentix.vorn.scan-result.v1"));
    QCOMPARE(record.value("source_type").toString(), QStringLiteral("usb_live"));
    QCOMPARE(record.value("client").toObject().value("name").toString(), clientName);
    QCOMPARE(record.value("device").toObject().value("hardware_id").toString(), endpoint);

    // The full minute ran, fed by the peer: about five packets a second and
    // no gap near the 5 s stop limit.
    const QJsonObject acquisition = record.value("acquisition").toObject();
    QVERIFY(acquisition.value("elapsed_ms").toDouble() >= 60000);
    QVERIFY(acquisition.value("max_packet_gap_ms").toDouble() < 2000);
    const int packets = acquisition.value("packet_count").toInt();
    QVERIFY2(packets >= 200 && packets <= sent, qPrintable(QString::number(packets)));
    // The start delay and the minute: the scan cannot have been shorter.
    QVERIFY2(untilStored >= 64000, qPrintable(QString::number(untilStored)));

    const QJsonObject consultation = record.value("wellness_consultation").toObject();
    QCOMPARE(consultation.value("schema").toString(), QStringLiteral("halcyrentix-intake-wellness-v10"));
    QVERIFY2(isCompleteWellnessDocument(consultation), qPrintable(consultation.keys().join(QLatin1Char(','))));
    QVERIFY(!record.value("intake_assessment_47").toObject().isEmpty());

    // Shortly after the record is stored the gate opens the result workspace
    // by itself, full screen on the workstation's screen.
    const QString report = workstation.waitForWindow(QStringLiteral("^VORNEXA \u00b7 Scan report$"));
    QVERIFY2(!report.isEmpty(), "the result workspace did not open after the scan");
    const QByteArray screen = vornexa::test::runProcess("xdotool", {"getdisplaygeometry"}).standardOutput.trimmed();
    // The window manager may apply the full-screen size a moment later.
    const auto reportSize = [&report] {
        const QList<QByteArray> lines =
            vornexa::test::runProcess("xdotool", {"getwindowgeometry", "--shell", report}).standardOutput.split('\n');
        QByteArray width;
        QByteArray height;
        for (const QByteArray &line : lines) {
            if (line.startsWith("WIDTH="))
                width = line.mid(6);
            else if (line.startsWith("HEIGHT="))
                height = line.mid(7);
        }
        return width + ' ' + height;
    };
    QTRY_COMPARE_WITH_TIMEOUT(reportSize(), screen, vornexa::test::waitBoundMs());

    workstation.process.terminate();
    QVERIFY(workstation.process.waitForFinished(vornexa::test::waitBoundMs()));
}

VORNEXA_TEST_MAIN_CORE(TestLiveScan)
#include "tst_livescan.moc"
