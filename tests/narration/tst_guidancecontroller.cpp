#include "TestSupport.h"

#include "NarrationPackFixture.h"

#include "narration/GuidanceController.h"
#include "narration/OfflineNarrationGuide.h"

#include <QCoreApplication>

// The main window's guidance without a window: which cue tells the current
// state, the default language, and the one check of the narration pack.
class GuidanceControllerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stateCueFollowsTheSession_data()
    {
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("remaining");
        QTest::addColumn<bool>("hasClient");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("cue");
        QTest::newRow("starting wins over everything") << true << false << 60 << false << false << "unknown"
                                                       << "scan_preparing";
        QTest::newRow("first half of the scan") << false << true << 31 << true << true << "on"
                                                << "scan_started";
        QTest::newRow("halfway at 30 seconds left") << false << true << 30 << true << true << "on"
                                                    << "scan_halfway";
        QTest::newRow("no client") << false << false << 60 << false << true << "on"
                                   << "app_ready";
        QTest::newRow("client, device away") << false << false << 60 << true << false << "on"
                                             << "device_disconnected";
        QTest::newRow("device on") << false << false << 60 << true << true << "on"
                                   << "scan_ready";
        QTest::newRow("device connected, not on") << false << false << 60 << true << true << "off"
                                                  << "device_connected";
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
        QVERIFY(!guidance.adoptGuide(nullptr));
    }

    void theCardsPackCheckIsTheOneTheGuideIsMadeWith()
    {
        NarrationPackFixture pack;
        pack.addCue(QStringLiteral("app_ready"));
        pack.addCue(QStringLiteral("scan_ready"));
        QVERIFY(pack.write());
        GuidanceController guidance(QStringLiteral("english"), nullptr, pack.folder());
        QVERIFY(guidance.voiceCardState().packValid);

        // A clip damaged after the card's check: a guide that checked the
        // pack again would find it; the guide made with the card's check
        // does not read the pack a second time.
        QVERIFY(pack.tamper(QStringLiteral("scan_ready"), QStringLiteral("en")));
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
        QVERIFY(pack.tamper(QStringLiteral("app_ready"), QStringLiteral("cb")));
        GuidanceController guidance(QStringLiteral("english"), nullptr, pack.folder());
        OfflineNarrationGuide *guide = guidance.ensureGuide();
        QVERIFY(!guide->isPackValid());
        QVERIFY(!guidance.voiceCardState().packValid);
    }
};

VORNEXA_TEST_MAIN_CORE(GuidanceControllerTest)
#include "tst_guidancecontroller.moc"
