/*
 * Tests the guidance controller with narration packs written to disk for each case. The controller
 * checks its pack in the background and announces the end with packChecked; the voice card and the
 * guide both use that single outcome, whichever of them is asked for first. Until it arrives the
 * guide counts the pack as invalid and plays nothing. The cases therefore differ mainly in when
 * the guide is made and when a clip is damaged, and the order of those steps is what they test.
 */
#include "TestSupport.h"

#include "NarrationPackFixture.h"
#include "Watchdog.h"

#include "narration/GuidanceController.h"
#include "narration/OfflineNarrationGuide.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <sys/stat.h>

// The main window's guidance without a window: which cue tells the current
// state, the default language, and the one check of the narration pack.
class GuidanceControllerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rows follow the order of precedence: a pending scan, a running scan, a missing client, a
    // missing device, then the programmed state. Each sets the later conditions so that a wrong
    // order would give another cue.
    void stateCueFollowsTheSession_data()
    {
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("remaining");
        QTest::addColumn<bool>("hasClient");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("cue");
        // The scan is pending while there is neither client nor device, so each later rule would
        // choose a different cue.
        QTest::newRow("starting wins over everything") << true << false << 60 << false << false << "unknown"
                                                       << "scan_preparing";
        // 31 and 30 seconds stand on either side of the limit: 30 already counts as halfway.
        QTest::newRow("first half of the scan") << false << true << 31 << true << true << "on"
                                                << "scan_started";
        QTest::newRow("halfway at 30 seconds left") << false << true << 30 << true << true << "on"
                                                    << "scan_halfway";
        // The device is connected and on, yet the missing client decides.
        QTest::newRow("no client") << false << false << 60 << false << true << "on"
                                   << "app_ready";
        // The programmed state still says "on" here; a device that is away must win over it.
        QTest::newRow("client, device away") << false << false << 60 << true << false << "on"
                                             << "device_disconnected";
        QTest::newRow("device on") << false << false << 60 << true << true << "on"
                                   << "scan_ready";
        QTest::newRow("device connected, not on") << false << false << 60 << true << true << "off"
                                                  << "device_connected";
        // Only "on" gives scan_ready. An unknown state is treated like "off", so the guidance does
        // not announce readiness it cannot confirm.
        QTest::newRow("state not yet known") << false << false << 60 << true << true << "unknown"
                                             << "device_connected";
    }

    void stateCueFollowsTheSession()
    {
        QFETCH(bool, pending);
        QFETCH(bool, active);
        QFETCH(int, remaining);
        QFETCH(bool, hasClient);
        QFETCH(bool, connected);
        QFETCH(QString, state);
        QFETCH(QString, cue);
        GuidanceSituation situation;
        situation.scanPending = pending;
        situation.scanActive = active;
        situation.remainingSeconds = remaining;
        situation.hasClient = hasClient;
        situation.deviceConnected = connected;
        situation.programmedState = state;
        QCOMPARE(GuidanceController::stateCue(situation), cue);
    }

    void defaultLanguageWordGivesTheGuideLanguage_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("code");
        QTest::newRow("cebuano") << "cebuano"
                                 << "cb";
        QTest::newRow("tagalog") << "tagalog"
                                 << "tl";
        QTest::newRow("english") << "english"
                                 << "en";
        // A word outside the known three falls back to English and is not refused.
        QTest::newRow("anything else is English") << "ilocano"
                                                  << "en";
    }

    void defaultLanguageWordGivesTheGuideLanguage()
    {
        QFETCH(QString, word);
        QFETCH(QString, code);
        QCOMPARE(GuidanceController::languageForWord(word), code);
    }

    void noGuideIsMadeUntilNeededAndAnAdoptedOneIsKept()
    {
        GuidanceController guidance(QStringLiteral("cebuano"));
        QVERIFY(!guidance.guide());
        QVERIFY(guidance.isIdle());
        // Adopting null yields no guide, and the controller does not make one of its own in its
        // place.
        QVERIFY(!guidance.adoptGuide(nullptr));
    }

    void theCardsPackCheckIsTheOneTheGuideIsMadeWith()
    {
        NarrationPackFixture pack;
        pack.addCue(QStringLiteral("app_ready"));
        // Two cues, so that one can be damaged later; with a clip in each of three languages they
        // make the six files counted below.
        pack.addCue(QStringLiteral("scan_ready"));
        QVERIFY(pack.write());
        GuidanceController guidance(QStringLiteral("english"), nullptr, pack.folder());
        QSignalSpy checked(&guidance, &GuidanceController::packChecked);
        // The check runs off the caller's thread; the card follows its end.
        QTRY_VERIFY(guidance.isPackChecked());
        // The check must end exactly once; a second signal would mean that the pack was read
        // again.
        QCOMPARE(checked.count(), 1);
        QVERIFY(guidance.voiceCardState().packValid);

        // A clip damaged after the card's check: a guide that checked the
        // pack again would find it; the guide made with the card's check
        // does not read the pack a second time.
        QVERIFY(pack.tamper(QStringLiteral("scan_ready"), QStringLiteral("en")));
        // Made only after the damage, so a valid pack here proves that the guide took over the
        // earlier outcome.
        OfflineNarrationGuide *guide = guidance.ensureGuide();
        QVERIFY(guide->isPackValid());
        QCOMPARE(guide->packStatus().fileCount, 6);
        QVERIFY(guidance.voiceCardState().packValid);
        // The clip check before each playback still refuses the damaged clip.
        QVERIFY(!guide->playCue(QStringLiteral("scan_ready"), true));
    }

    void aGuideMadeFirstGivesTheCardItsCheck()
    {
        NarrationPackFixture pack;
        pack.addCue(QStringLiteral("app_ready"));
        QVERIFY(pack.write());
        // Damaged before the controller exists, so the check is bound to find it, whenever it
        // runs.
        QVERIFY(pack.tamper(QStringLiteral("app_ready"), QStringLiteral("cb")));
        GuidanceController guidance(QStringLiteral("english"), nullptr, pack.folder());
        // Made at once, before the check can have ended: it plays nothing
        // until the check's outcome reaches it.
        OfflineNarrationGuide *guide = guidance.ensureGuide();
        // Invalid here only means not yet checked; the same test after the wait reports the real
        // damage.
        QVERIFY(!guide->isPackValid());
        QTRY_VERIFY(guidance.isPackChecked());
        QVERIFY(!guide->isPackValid());
        // Guide and controller must report the same error, as both take it from one check. The
        // text begins with the cue and the language of the bad clip.
        QCOMPARE(guide->packStatus().error, guidance.packStatus().error);
        QVERIFY2(guide->packStatus().error.startsWith(QStringLiteral("Cue app_ready (cb): ")),
                 qPrintable(guide->packStatus().error));
        QVERIFY(!guidance.voiceCardState().packValid);
    }

    void aGuideMadeBeforeTheCheckEndsPlaysOnceItHasEnded()
    {
        NarrationPackFixture pack;
        pack.addCue(QStringLiteral("app_ready"));
        QVERIFY(pack.write());
        GuidanceController guidance(QStringLiteral("english"), nullptr, pack.folder());
        // Made without waiting, so the guide must take up the outcome later, without being made
        // anew.
        OfflineNarrationGuide *guide = guidance.ensureGuide();
        QTRY_VERIFY(guidance.isPackChecked());
        QVERIFY(guide->isPackValid());
        // One cue in three languages gives three files.
        QCOMPARE(guide->packStatus().fileCount, 3);
        QVERIFY(guide->canPlayCue(QStringLiteral("app_ready")));
        QCOMPARE(guide->cueText(QStringLiteral("app_ready")), NarrationPackFixture::caption("app_ready", "en"));
    }

    // Each row replaces one file of a good pack with something that would be slow or endless to
    // read, and gives the reason expected in the error.
    void aDamagedPackNeverHoldsTheCaller_data()
    {
        QTest::addColumn<QString>("file"); // relative to the pack
        QTest::addColumn<QString>("reason");
        QTest::newRow("named pipe as the manifest") << "manifest.json"
                                                    << "is a named pipe, not a regular file";
        QTest::newRow("clip of 4 GiB") << "en/app_ready.wav"
                                       << "is larger than a clip can be";
    }

    void aDamagedPackNeverHoldsTheCaller()
    {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        NarrationPackFixture pack;
        pack.addCue(QStringLiteral("app_ready"));
        QVERIFY(pack.write());
        const QString path = pack.folder() + QLatin1Char('/') + file;
        // The good file has to go first, because mkfifo fails on a path that already exists.
        QVERIFY(QFile::remove(path));
        if (file.endsWith(QLatin1String(".json"))) {
            // Opening a named pipe for reading normally waits for a writer, and none ever comes
            // here. The check must therefore look at the file's type before it opens it.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            QFile sparse(path);
            // Resizing sets the length without writing data, so the file reports 4294967296 bytes
            // and, where sparse files are supported, takes hardly any disk space. The LL suffix is
            // needed because the shift would overflow an int.
            QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.resize(4LL << 30));
        }

        {
            // Everything the window asks of the guidance returns at once.
            const vornexa::test::Watchdog watchdog(vornexa::test::waitBoundMs(),
                                                   "the window's calls on a damaged pack");
            // Declared after the watchdog and so destroyed before it, which puts the controller's
            // destruction under the time limit too.
            GuidanceController guidance(QStringLiteral("english"), nullptr, pack.folder());
            QSignalSpy spy(&guidance, &GuidanceController::packChecked);
            // Asked before the check can have been delivered, so the card must answer at once with
            // an invalid pack and not wait.
            QVERIFY(!guidance.voiceCardState().packValid);
            OfflineNarrationGuide *guide = guidance.ensureGuide();
            QVERIFY(!guide->playCue(QStringLiteral("app_ready"), true));
            // Runs the event loop until the check has ended; even a pack like this must lead to
            // one packChecked signal.
            QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, vornexa::test::waitBoundMs());
            const NarrationPackManifest status = guidance.packStatus();
            QVERIFY(!status.valid);
            // The refusal names the file and says why.
            const QString shown = file == QLatin1String("manifest.json") ? QDir::toNativeSeparators(path)
                                                                         : QDir::toNativeSeparators(file);
            // The manifest is named by its full path and a clip by its path within the pack, for
            // example "en/app_ready.wav is larger than a clip can be".
            QVERIFY2(status.error.contains(shown + QLatin1Char(' ') + reason), qPrintable(status.error));
            QCOMPARE(guide->packStatus().error, status.error);
            QVERIFY(!guidance.voiceCardState().packValid);
        }
    }
};

VORNEXA_TEST_MAIN_CORE(GuidanceControllerTest)
#include "tst_guidancecontroller.moc"
