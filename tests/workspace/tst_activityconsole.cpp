// The activity console's DEVICE lines as the programmed state flips: at most
// one line per quiet time, and the last line always names the state the
// device settled on.

#include "TestSupport.h"
#include "WordOrder.h"

#include "platform/ShownClientText.h"
#include "workspace/ActivityConsole.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

class TestActivityConsole : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deviceLinesEndOnTheSettledState_data();
    void deviceLinesEndOnTheSettledState();
    void theClientLineReadsInItsOrderBesideAValueThatTurns_data();
    void theClientLineReadsInItsOrderBesideAValueThatTurns();
};

void TestActivityConsole::deviceLinesEndOnTheSettledState_data()
{
    // Steps "ms state": a report at that wall-clock time, or "ms settle" for
    // the end of a quiet time (the held timer must be running). The first
    // step is the first report, which writes the four opening lines.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("deviceLines"); // after the opening lines
    const QString on = QStringLiteral("Programmed device state changed to ON");
    const QString off = QStringLiteral("Programmed device state changed to OFF");
    const QString unknown = QStringLiteral("Programmed device state changed to UNKNOWN");
    QTest::newRow("a transient UNKNOWN is followed by the settled ON")
        << QStringList{"0 on", "2000 unknown", "2400 on", "3500 settle"} << QStringList{unknown, on};
    QTest::newRow("a flip back within the quiet time adds no line")
        << QStringList{"0 on", "2000 off", "2300 on", "2600 off", "3500 settle"} << QStringList{off};
    QTest::newRow("changes a quiet time apart are logged at once")
        << QStringList{"0 unknown", "2000 on", "4000 off"} << QStringList{on, off};
    QTest::newRow("the settled line starts a new quiet time")
        << QStringList{"0 on", "2000 off", "2500 on", "3500 settle", "4000 off", "5000 settle"}
        << QStringList{off, on, off};
    QTest::newRow("flips within the quiet time that end where they began add no line")
        << QStringList{"0 unknown", "100 on", "200 off", "300 on", "400 off", "500 unknown", "600 on", "1600 settle"}
        << QStringList{on};
    QTest::newRow("a lost mapping within the quiet time is logged when it ends")
        << QStringList{"0 on", "2000 off", "2500 not_configured", "3500 settle"}
        << QStringList{off, QStringLiteral("ON/OFF packet mapping is not configured")};
}

void TestActivityConsole::deviceLinesEndOnTheSettledState()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, deviceLines);

    ActivityConsole console;
    qint64 now = 0;
    console.setClock([&now] { return now; });
    for (const QString &step : qAsConst(steps)) {
        const QStringList parts = step.split(QLatin1Char(' '));
        // 0 is the clock's "never logged"; the times start one past it.
        now = parts.at(0).toLongLong() + 1;
        const QString state = parts.at(1);
        if (state == QLatin1String("settle")) {
            QVERIFY2(console.settleTimer()->isActive(), qPrintable(step));
            console.logSettledState();
            continue;
        }
        const bool mapping = state != QLatin1String("not_configured");
        console.reportStatus(true, mapping, state, QString(), QString(), QStringLiteral("ready"));
    }
    QVERIFY(!console.settleTimer()->isActive());

    const QStringList lines = console.log()->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(lines.size() >= 4);
    QStringList device;
    for (const QString &line : lines.mid(4)) {
        const QString prefix = QStringLiteral("DEVICE    ");
        const int at = line.indexOf(prefix);
        if (at >= 0)
            device << line.mid(at + prefix.size());
    }
    QCOMPARE(device, deviceLines);
}

void TestActivityConsole::theClientLineReadsInItsOrderBesideAValueThatTurns_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sex");
    QTest::newRow("a name starting with U+202E") << QString::fromUtf8("\u202EMaria Santos") << QStringLiteral("Female");
    QTest::newRow("a name ending in U+200F") << QString::fromUtf8("Maria Santos\u200F") << QStringLiteral("Female");
    QTest::newRow("an Arabic name") << QString::fromUtf8("مريم سانتوس") << QStringLiteral("Female");
    QTest::newRow("an override in the sex") << QStringLiteral("Maria Santos") << QString::fromUtf8("\u202Efemale");
}

void TestActivityConsole::theClientLineReadsInItsOrderBesideAValueThatTurns()
{
    QFETCH(QString, name);
    QFETCH(QString, sex);
    ActivityConsole console;
    console.reportStatus(true, true, QStringLiteral("on"), QString(), QString(), QStringLiteral("ready"));
    console.reportStatus(true, true, QStringLiteral("on"), name, sex, QStringLiteral("ready"));
    const QStringList lines = console.log()->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString prefix = QStringLiteral("Client profile loaded: ");
    const QString last = lines.last();
    QVERIFY2(last.contains(prefix), qPrintable(last));
    // The line as the console's font lays it out: the program's words in
    // their order, the name and the sex each in its own direction.
    QLabel line(last.mid(last.indexOf(prefix)));
    line.setFont(console.log()->font());
    QString why;
    QVERIFY2(vornexa::test::labelPiecesInOrder(&line,
                                               {{QStringLiteral("Client profile loaded:"), true},
                                                {shownClientLine(name), false},
                                                {QStringLiteral("\u00b7"), true},
                                                {shownClientLine(sex).toLower(), false},
                                                {QStringLiteral("profile"), true}},
                                               &why),
             qPrintable(why + QStringLiteral(" in ") + line.text()));
}

VORNEXA_TEST_MAIN_WIDGETS(TestActivityConsole)
#include "tst_activityconsole.moc"
