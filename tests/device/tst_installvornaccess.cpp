/*
 * Runs the udev rule installer as a child process and checks its exit code, the rule file it
 * writes and its greeting on standard output. Each row gives the arguments, the expected exit code
 * and the USB ids the file must hold. Rows expected to succeed need root and are skipped
 * otherwise, while the refusals run for any user.
 */
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

// Runs support/linux/install-vorn-access.sh against a private rules folder.
class InstallVornAccessTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void install_data();
    void install();
};

void InstallVornAccessTest::install_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("ids"); // vid:pid pairs in the rule file
    QTest::newRow("sensor only") << QStringList{} << 0 << QStringList{"5608:0808"};
    // The sensor's own id is written even when another is asked for, and the extra one ends up in
    // lower case.
    QTest::newRow("extra id, upper case") << QStringList{"1A2B:3C4D"} << 0 << QStringList{"5608:0808", "1a2b:3c4d"};
    // A repeated id is written once: two rule lines are expected, not four.
    QTest::newRow("sensor id given again") << QStringList{"5608:0808"} << 0 << QStringList{"5608:0808"};
    QTest::newRow("malformed id") << QStringList{"12345:678"} << 2 << QStringList{};
    // The argument holds a double quote, which would end the quoted value in a udev rule if it
    // were copied there.
    QTest::newRow("shell text refused") << QStringList{"1a2b:3c4d\";rm"} << 2 << QStringList{};
    // Each id is well formed by itself; it is the second argument that is refused.
    QTest::newRow("two ids") << QStringList{"1a2b:3c4d", "5608:0808"} << 2 << QStringList{};
}

void InstallVornAccessTest::install()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QStringList, ids);
    if (exitCode == 0 && geteuid() != 0)
        QSKIP("installing needs root");
    QTemporaryDir rules;
    const QString script = QStringLiteral(VORNEXA_SOURCE_DIR "/support/linux/install-vorn-access.sh");
    // The arguments go to the script as a list, so no shell splits or expands them on the way and
    // the quote and semicolon arrive as written.
    const vornexa::test::ProcessResult result =
        vornexa::test::runProcess(QStringLiteral("/bin/sh"), QStringList{script} + arguments,
                                  {QStringLiteral("VORN_UDEV_RULES_DIR=") + rules.path()});
    QVERIFY(result.finished);
    QCOMPARE(result.exitCode, exitCode);
    QFile file(rules.filePath(QStringLiteral("70-vornexa-sensor.rules")));
    // A refusal must come before anything is written, so the rules folder has to be without the
    // file.
    if (exitCode != 0) {
        QVERIFY(!file.exists());
        return;
    }
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(file.readAll());
    int ruleLines = 0;
    for (const QString &line : content.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.startsWith(QLatin1Char('#')))
            ++ruleLines;
    // Two rules per id, one for hidraw and one for usb: two ids make four lines. This also catches
    // extra rules that the contains() checks below would miss.
    QCOMPARE(ruleLines, ids.size() * 2);
    for (const QString &pair : ids) {
        const QString vid = pair.section(QLatin1Char(':'), 0, 0);
        const QString pid = pair.section(QLatin1Char(':'), 1, 1);
        // ATTRS also searches the parent devices, which a hidraw node needs because the ids belong
        // to the USB device above it. The usb rule matches that device itself, hence ATTR.
        QVERIFY(content.contains(QStringLiteral("SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"%1\", "
                                                "ATTRS{idProduct}==\"%2\", MODE=\"0660\", TAG+=\"uaccess\"")
                                     .arg(vid, pid)));
        QVERIFY(content.contains(QStringLiteral("SUBSYSTEM==\"usb\", ATTR{idVendor}==\"%1\", "
                                                "ATTR{idProduct}==\"%2\", MODE=\"0660\", TAG+=\"uaccess\"")
                                     .arg(vid, pid)));
    }
    QVERIFY(QString::fromUtf8(result.standardOutput).startsWith(QStringLiteral("Installed ")));
}

VORNEXA_TEST_MAIN_CORE(InstallVornAccessTest)
#include "tst_installvornaccess.moc"
