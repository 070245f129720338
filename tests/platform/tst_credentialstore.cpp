/*
 * Tests storing and reading secrets through the desktop's Secret Service, both when it works and
 * when it cannot be used. The round-trip tests need a session bus and are skipped without one;
 * they cross-check results with the secret-tool program. For the failure cases the program starts
 * itself again through bash in a prepared environment, and an environment variable tells the child
 * which role it has. The child measures its own calls, and the parent reads the outcome from its
 * exit code and output.
 */
#include "TestSupport.h"

#include "platform/CredentialStore.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUuid>

namespace {

const QString kUser = QStringLiteral("Halcyrentix");

// A new UUID per call keeps tests apart from each other and from items left in the keyring by
// earlier runs.
QString uniqueTarget()
{
    return QStringLiteral("Halcyrentix/test_%1").arg(QUuid::createUuid().toString(QUuid::Id128));
}

// Looks only at the variable; it does not tell whether a Secret Service answers on that bus.
bool keyringSession()
{
    return !qgetenv("DBUS_SESSION_BUS_ADDRESS").isEmpty();
}

// Looks an item up through the desktop's own tool, by both attributes.
QByteArray lookupWithSecretTool(const QString &target, const QString &user)
{
    const auto result = vornexa::test::runProcess(
        QStringLiteral("secret-tool"),
        {QStringLiteral("lookup"), QStringLiteral("target"), target, QStringLiteral("user"), user}, {}, 10000);
    // A missing item and a failed run both give an empty array, so an empty result alone does not
    // tell them apart.
    return result.exitCode == 0 ? result.standardOutput : QByteArray();
}

} // namespace

class TestCredentialStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The session's keyring creates its collection on first use; let a
        // desktop client wait for that before the bounded calls run.
        if (keyringSession() && qgetenv("VORNEXA_CHILD_NO_SERVICE").isEmpty())
            lookupWithSecretTool(QStringLiteral("Halcyrentix/warm-up"), kUser);
    }

    void writeThenRead_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("api key") << QStringLiteral("sk-test-0123456789");
        QTest::newRow("unicode") << QStringLiteral("pässwörd ñ 漢字");
        QTest::newRow("with spaces and quotes") << QStringLiteral(" a \"b\" c ");
    }
    void writeThenRead()
    {
        if (!keyringSession())
            QSKIP("needs the test session's keyring (scripts/test.sh)");
        QFETCH(QString, value);
        const QString target = uniqueTarget();
        QVERIFY(CredentialStore::write(target, kUser, value));
        QCOMPARE(CredentialStore::read(target), value);
        // The output is compared untrimmed, so the stored bytes must match exactly, including the
        // outer spaces of the third row.
        QCOMPARE(QString::fromUtf8(lookupWithSecretTool(target, kUser)), value);
    }

    // The target alone identifies an item. Writing with another user name must remove the earlier
    // entry, not leave two under one target, which would make read() ambiguous.
    void writeReplacesEarlierItemOfTarget()
    {
        if (!keyringSession())
            QSKIP("needs the test session's keyring (scripts/test.sh)");
        const QString target = uniqueTarget();
        QVERIFY(CredentialStore::write(target, QStringLiteral("someone-else"), QStringLiteral("old")));
        QVERIFY(CredentialStore::write(target, kUser, QStringLiteral("new")));
        QCOMPARE(CredentialStore::read(target), QStringLiteral("new"));
        QVERIFY(lookupWithSecretTool(target, QStringLiteral("someone-else")).isEmpty());
        QVERIFY(CredentialStore::write(target, kUser, QStringLiteral("newer")));
        QCOMPARE(CredentialStore::read(target), QStringLiteral("newer"));
    }

    void missingTargetReadsEmpty()
    {
        if (!keyringSession())
            QSKIP("needs the test session's keyring (scripts/test.sh)");
        QVERIFY(CredentialStore::read(uniqueTarget()).isEmpty());
        QVERIFY(CredentialStore::read(QString()).isEmpty());
        // An empty target is refused on writing, in line with reading it as empty.
        QVERIFY(!CredentialStore::write(QString(), kUser, QStringLiteral("x")));
    }

    // Without a usable Secret Service the calls fail at once: no waiting,
    // no prompt, no service started on demand.
    void withoutSecretServiceFailsFast_data()
    {
        QTest::addColumn<QString>("command"); // bash; $CHILD is this test program
        // Covers only the two calls, not the start of the shell, bus or daemon around them.
        QTest::addColumn<int>("boundMs");     // for the child's read and write together
        QTest::newRow("dead bus socket") << QStringLiteral(
            "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/vornexa-bus exec \"$CHILD\" childWithoutService")
                                         << 1000;
        QTest::newRow("no bus address, no runtime folder, a display") << QStringLiteral(
            "unset DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR; DISPLAY=:99 exec \"$CHILD\" childWithoutService")
                                                                      << 1000;
        // dbus-run-session gives the child a private bus, so the tester's own keyring is out of
        // reach.
        QTest::newRow("bus without a Secret Service")
            << QStringLiteral("exec dbus-run-session -- \"$CHILD\" childWithoutService") << 1000;
        QTest::newRow("keyring that was never unlocked")
            << QStringLiteral("exec dbus-run-session -- bash -c 'gnome-keyring-daemon --start --components=secrets "
                              ">/dev/null; exec \"$CHILD\" childWithoutService'")
            << 2000;
        // A service that holds every call: the first call gives up after its
        // bound, later ones fail at once.
        QTest::newRow("service that never answers")
            << QStringLiteral("exec dbus-run-session -- bash -c '\"$FAKE\" > \"$HOME/ready\" & "
                              "for i in $(seq 100); do grep -q ready \"$HOME/ready\" && break; sleep 0.05; done; "
                              "\"$CHILD\" childWithoutService; rc=$?; kill $!; wait $!; exit $rc'")
            << 3000;
    }
    void withoutSecretServiceFailsFast()
    {
        // Keeps a child from starting further children if it is ever asked to run this test.
        if (!qgetenv("VORNEXA_CHILD_NO_SERVICE").isEmpty())
            QSKIP("not inside a child");
        QFETCH(QString, command);
        QFETCH(int, boundMs);
        // A fresh home for each row, so a keyring daemon finds no existing keyring and the ready
        // file cannot be left over from another row.
        QTemporaryDir keyringHome;
        const QStringList environment{
            QStringLiteral("VORNEXA_CHILD_NO_SERVICE=1"),
            QStringLiteral("VORNEXA_CHILD_BOUND_MS=%1").arg(boundMs),
            QStringLiteral("FAKE=%1").arg(QStringLiteral(FAKE_SILENT_SECRETS)),
            QStringLiteral("CHILD=%1").arg(QCoreApplication::applicationFilePath()),
            QStringLiteral("HOME=%1").arg(keyringHome.path()),
            QStringLiteral("XDG_DATA_HOME=%1/data").arg(keyringHome.path()),
        };
        QElapsedTimer timer;
        timer.start();
        const auto result =
            vornexa::test::runProcess(QStringLiteral("bash"), {QStringLiteral("-c"), command}, environment, 30000);
        QVERIFY2(result.exitCode == 0, (result.standardOutput + result.standardError).constData());
        // A skipped test also exits with 0, so the PASS line is needed to prove that the child
        // really ran its checks.
        QVERIFY(result.standardOutput.contains("PASS   : TestCredentialStore::childWithoutService"));
        // Allows 6 seconds on top for starting the processes: a bound of 3000 gives a limit of
        // 9000 ms.
        QVERIFY2(timer.elapsed() < boundMs + 6000, qPrintable(QString::number(timer.elapsed())));
    }

    void childWithoutService()
    {
        if (qgetenv("VORNEXA_CHILD_NO_SERVICE").isEmpty())
            QSKIP("runs only as a child of withoutSecretServiceFailsFast");
        QElapsedTimer timer;
        timer.start();
        QVERIFY(CredentialStore::read(QStringLiteral("Halcyrentix/openai_api_key")).isEmpty());
        QVERIFY(!CredentialStore::write(QStringLiteral("Halcyrentix/openai_api_key"), kUser, QStringLiteral("v")));
        const qint64 elapsed = timer.elapsed();
        // Both calls share one limit, so a service that hangs may cost one wait but not two.
        // Without the variable toInt() gives 0 and the check fails.
        QVERIFY2(elapsed < qgetenv("VORNEXA_CHILD_BOUND_MS").toInt(), qPrintable(QString::number(elapsed)));
    }
};

VORNEXA_TEST_MAIN_CORE(TestCredentialStore)
#include "tst_credentialstore.moc"
