// The application font after start-up, read from the real workstation
// process through its start-up probe. It is the branding's font size, never
// the configuration file's own font_size; and since the workstation runs
// under the application name "Halcyrentix", the branding is the built-in
// one whatever the file's branding object says: 10 pt.

#include "TestSupport.h"
#include "WorkstationProcess.h"

#include <QRegularExpression>
#include <QTemporaryDir>

class TestStartupFont : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void applicationFontIsTheBrandingSize_data();
    void applicationFontIsTheBrandingSize();
};

void TestStartupFont::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("Needs an X display (scripts/test.sh provides one).");
}

void TestStartupFont::applicationFontIsTheBrandingSize_data()
{
    QTest::addColumn<QByteArray>("config"); // empty: the installed default
    QTest::addColumn<int>("pointSize");

    QTest::newRow("installed default") << QByteArray() << 10;
    QTest::newRow("file font_size only") << QByteArray(R"({"font_size": 13})") << 10;
    QTest::newRow("file font_size and a branding size")
        << QByteArray(R"({"font_size": 13, "branding": {"font_size": 11, "clinic_name": "Elsewhere"}})") << 10;
}

void TestStartupFont::applicationFontIsTheBrandingSize()
{
    QFETCH(QByteArray, config);
    QFETCH(int, pointSize);

    QTemporaryDir home;
    if (!config.isEmpty())
        QVERIFY(WorkstationProcess::seedConfig(home, config));

    WorkstationProcess workstation(home, {"VORNEXA_STARTUP_PROBE=1"});
    QVERIFY(workstation.waitForStarted());
    QVERIFY2(workstation.process.waitForFinished(vornexa::test::waitBoundMs()), "the probe did not end the program");
    QCOMPARE(workstation.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(workstation.process.exitCode(), 0);

    const QString output = QString::fromUtf8(workstation.process.readAllStandardOutput());
    const QRegularExpression marker(
        QStringLiteral("^VORNEXA_STARTUP_PROBE first_paint_ms=(\\d+) font_point_size=(\\d+)$"),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = marker.match(output);
    QVERIFY2(match.hasMatch(), qPrintable("no probe line in: " + output));
    QCOMPARE(match.captured(2).toInt(), pointSize);
    // A paint time of zero would mean the line came before any paint.
    QVERIFY(match.captured(1).toInt() > 0);
}

VORNEXA_TEST_MAIN_CORE(TestStartupFont)
#include "tst_startupfont.moc"
