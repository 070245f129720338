// The main window from start to end under the offscreen platform: closing
// and destruction around a camera worker on a real thread (a scripted
// camera behind the frame-source seam), the header clock,
// F11, and the welcome picture of the camera view.
#include "LogRecorder.h"
#include "RecordingContext.h"
#include "ScriptedFrameSource.h"
#include "TestSupport.h"
#include "ThreadSleepClock.h"
#include "WindowTestSupport.h"
#include "liveblood/CameraCaptureWorker.h"
#include "liveblood/CameraController.h"
#include "report/PrintRun.h"
#include "storage/WorkstationSettings.h"
#include "workspace/CameraViewer.h"
#include "workspace/WelcomePicture.h"
#include "workspace/session/ScanHistoryWriter.h"
#include "workspace/session/ScanSessionController.h"

#include <opencv2/core.hpp>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <cmath>
#include <memory>

namespace {

// A camera whose reads block while the test holds them: stands in for a
// camera that does not let go when asked to stop.
std::shared_ptr<ScriptedCamera> heldCamera(CameraViewer &window, std::shared_ptr<std::atomic_bool> hold)
{
    auto camera = std::make_shared<ScriptedCamera>();
    camera->script = [hold](int) {
        // Polls the test's hold on the camera's own thread.
        while (hold->load())
            QThread::msleep(5);
        return ScriptedCamera::Read{};
    };
    window.cameraController()->setSourceFactory([camera] { return std::make_unique<ScriptedFrameSource>(camera); });
    return camera;
}

bool writePng(const QString &path, const QColor &colour, const QSize &size = QSize(300, 400))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, "PNG");
}

} // namespace

class TestWindowLifecycle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void closeWithoutCameraClosesAtOnce();
    void closeWhileWorkerHangsKeepsTheWindow();
    void closeWaitsForTheHistorySave();
    void closeRefusedWhileTheHistorySaveHangs();
    void destroyingWithHangingWorkerLeavesTheThreadRunning();
    void sensorWorkspaceStopsTheCamera();
    void cameraNoticesFromTheWorker();
    void headerClockTicks();
    void functionElevenTwiceRestores();
    void welcomeLayout_data();
    void welcomeLayout();
    void welcomePhotoRegion_data();
    void welcomePhotoRegion();
    void welcomePhotoChoice_data();
    void welcomePhotoChoice();
    void welcomePictureWithoutPhotoStillPaints();
    void welcomeTextsKeepTheirContrastOverALightPhoto_data();
    void welcomeTextsKeepTheirContrastOverALightPhoto();
    void cameraWorkspaceShowsTheWelcomePicture();
    void aPrintFailingAfterItsWindowWentIsToldOverTheWorkstation();
};

void TestWindowLifecycle::init()
{
    workstationSettings() = WorkstationSettings();
}

void TestWindowLifecycle::closeWithoutCameraClosesAtOnce()
{
    CameraViewer window;
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    vornexa::test::ThreadSleepClock slept;
    slept.start();
    QVERIFY(window.close());
    // Not the 3.5 s a camera stop may wait: nothing was waited for. The
    // window's thread may wait for a core on a busy machine, which is no
    // wait of the close's own, so its sleep is what counts.
    QVERIFY2(slept.sleptMs() < 3400, qPrintable(QString::number(slept.sleptMs())));
    QVERIFY(!window.isVisible());
}

void TestWindowLifecycle::closeWhileWorkerHangsKeepsTheWindow()
{
    // The camera runs in the camera workspace; the sensor workspace would stop it.
    workstationSettings().deviceMode = QStringLiteral("microscope");
    CameraViewer window;
    vornexa::test::RecordingMessagePresenter messages;
    window.setMessagePresenter(&messages);
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    // Past the window's own first switch to the configured workspace.
    QTRY_VERIFY_WITH_TIMEOUT(window.workspaceModeSwitches() > 0, vornexa::test::waitBoundMs());
    auto hold = std::make_shared<std::atomic_bool>(true);
    auto camera = heldCamera(window, hold);
    CameraController *controller = window.cameraController();
    QVERIFY(controller->startCameraCaptureThread(0, QSize(640, 480)));
    QTRY_VERIFY(camera->reads.load() > 0);
    CameraCaptureWorker *worker = controller->captureWorker();
    // A second worker is refused while one is in place.
    QVERIFY(!controller->startCameraCaptureThread(0, QSize(640, 480)));

    auto log = std::make_unique<vornexa::test::LogRecorder>();
    QElapsedTimer clock;
    clock.start();
    vornexa::test::ThreadSleepClock slept;
    slept.start();
    QVERIFY(!window.close());
    const double sleptMs = slept.sleptMs();
    QVERIFY2(log->warnings.contains(QStringLiteral("[Camera] The camera did not stop within 3.5 seconds. "
                                                   "Disconnect and reconnect the device, then try again.")),
             qPrintable(log->warnings.join(QLatin1Char('\n'))));
    log.reset();
    QVERIFY(clock.elapsed() >= 3400);
    // The stop's wait is a sleep of the window's thread, as the check of a
    // close that waits for nothing reads it.
    QVERIFY2(sleptMs >= 3000, qPrintable(QString::number(sleptMs)));
    QVERIFY(window.isVisible());
    QCOMPARE(messages.messages,
             QStringList{QStringLiteral("Camera is still stopping|The camera did not stop within 3.5 seconds. "
                                        "Disconnect and reconnect the device, then try again.\n\nPlease wait a "
                                        "moment and close the application again.")});
    QCOMPARE(messages.kinds.value(0), MessagePresenter::Kind::Warning);
    QCOMPARE(controller->captureWorker(), worker);
    QVERIFY(controller->cameraThread()->isRunning());

    // Once the camera lets go, the next close succeeds and deletes the worker.
    QPointer<CameraCaptureWorker> guard(worker);
    hold->store(false);
    QVERIFY(window.close());
    QVERIFY(guard.isNull());
    QVERIFY(!controller->captureWorker());
    QVERIFY(!controller->cameraThread()->isRunning());
    QVERIFY(!window.isVisible());
    QVERIFY(camera->released.load());
}

void TestWindowLifecycle::closeWaitsForTheHistorySave()
{
    CameraViewer window;
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    ScanHistoryWriter *writer = window.sessionController()->historyWriter();
    std::atomic<bool> saved{false};
    writer->setSaveFunction([&saved](const QJsonObject &, QString *) {
        // A slow save on purpose: the close has to wait for it.
        QThread::msleep(800);
        saved.store(true);
        return true;
    });
    writer->enqueue(QJsonObject{{QStringLiteral("session_id"), QStringLiteral("A")}});
    ModalAnswerer answerer(QMessageBox::Ok);
    QVERIFY(window.close());
    QVERIFY(saved.load());
    QVERIFY(answerer.seen.isEmpty());
    QVERIFY(!window.isVisible());
}

void TestWindowLifecycle::closeRefusedWhileTheHistorySaveHangs()
{
    CameraViewer window;
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    ScanHistoryWriter *writer = window.sessionController()->historyWriter();
    std::atomic<bool> hang{true};
    writer->setSaveFunction([&hang](const QJsonObject &, QString *) {
        // Polls the test's hold on the writer's own thread.
        while (hang.load())
            QThread::msleep(10);
        return true;
    });
    writer->enqueue(QJsonObject{{QStringLiteral("session_id"), QStringLiteral("A")}});

    ModalAnswerer answerer(QMessageBox::Ok);
    auto log = std::make_unique<vornexa::test::LogRecorder>();
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!window.close());
    QVERIFY(clock.elapsed() >= 3400);
    const QString text = QStringLiteral("The completed scan did not finish saving to the protected scan history "
                                        "within 3.5 seconds.");
    QVERIFY2(log->warnings.contains(QStringLiteral("[Report history] ") + text),
             qPrintable(log->warnings.join(QLatin1Char('\n'))));
    log.reset();
    QVERIFY(window.isVisible());
    QCOMPARE(answerer.seen, QStringList{QStringLiteral("QMessageBox: Scan result is still being saved")});
    QCOMPARE(answerer.texts,
             QStringList{text + QStringLiteral("\n\nPlease wait a moment and close the application again.")});

    // Once the save ends, the next close goes through.
    hang.store(false);
    QVERIFY(window.close());
    QVERIFY(!window.isVisible());
}

void TestWindowLifecycle::destroyingWithHangingWorkerLeavesTheThreadRunning()
{
    workstationSettings().deviceMode = QStringLiteral("microscope");
    auto *window = new CameraViewer;
    QVERIFY(QTest::qWaitForWindowExposed(window, vornexa::test::waitBoundMs()));
    // Past the window's own first switch to the configured workspace.
    QTRY_VERIFY_WITH_TIMEOUT(window->workspaceModeSwitches() > 0, vornexa::test::waitBoundMs());
    auto hold = std::make_shared<std::atomic_bool>(true);
    auto camera = heldCamera(*window, hold);
    QVERIFY(window->cameraController()->startCameraCaptureThread(0, QSize(640, 480)));
    QTRY_VERIFY(camera->reads.load() > 0);
    QPointer<QThread> thread(window->cameraController()->cameraThread());
    QPointer<CameraCaptureWorker> guard(window->cameraController()->captureWorker());

    // Destroying a running QThread aborts the process; the window leaves it.
    {
        vornexa::test::LogRecorder log;
        delete window;
        QVERIFY(!log.warnings.filter(QRegularExpression(QStringLiteral("^\\[Camera\\] The camera did not stop")))
                     .isEmpty());
    }
    QVERIFY(thread);
    QVERIFY(thread->isRunning());
    QVERIFY(guard);

    // When the camera lets go, the thread and the worker delete themselves.
    hold->store(false);
    QTRY_VERIFY_WITH_TIMEOUT(thread.isNull(), vornexa::test::waitBoundMs());
    QTRY_VERIFY(guard.isNull());
}

void TestWindowLifecycle::sensorWorkspaceStopsTheCamera()
{
    workstationSettings().deviceMode = QStringLiteral("microscope");
    CameraViewer window;
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    // Past the window's own first switch to the configured workspace.
    QTRY_VERIFY_WITH_TIMEOUT(window.workspaceModeSwitches() > 0, vornexa::test::waitBoundMs());
    auto hold = std::make_shared<std::atomic_bool>(false);
    auto camera = heldCamera(window, hold);
    QVERIFY(window.cameraController()->startCameraCaptureThread(0, QSize(640, 480)));
    QPointer<CameraCaptureWorker> guard(window.cameraController()->captureWorker());
    QTRY_VERIFY(camera->reads.load() > 0);
    // The camera workspace keeps it running; the sensor workspace stops it.
    window.applyWorkspaceMode();
    QVERIFY(!guard.isNull());
    workstationSettings().deviceMode = QStringLiteral("vorn");
    window.applyWorkspaceMode();
    QVERIFY(guard.isNull());
    QVERIFY(!window.cameraController()->cameraThread()->isRunning());
}

void TestWindowLifecycle::cameraNoticesFromTheWorker()
{
    // The camera runs in the camera workspace; the sensor workspace would stop it.
    workstationSettings().deviceMode = QStringLiteral("microscope");
    CameraViewer window;
    vornexa::test::RecordingMessagePresenter messages;
    window.setMessagePresenter(&messages);
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    // Past the window's own first switch to the configured workspace.
    QTRY_VERIFY_WITH_TIMEOUT(window.workspaceModeSwitches() > 0, vornexa::test::waitBoundMs());
    auto hold = std::make_shared<std::atomic_bool>(false);
    auto camera = heldCamera(window, hold);
    camera->size = cv::Size(1280, 720);

    // The tools menu's retry starts the configured camera and announces it.
    window.retryCameraConnection();
    QTRY_COMPARE(messages.messages,
                 QStringList{QStringLiteral("Camera connected|The microscope is ready at 1280 × 720 (30 fps).")});
    QCOMPARE(messages.kinds.value(0), MessagePresenter::Kind::Information);

    // A camera that cannot be opened is logged and shown as a failed connection.
    camera->opens = false;
    {
        vornexa::test::LogRecorder log;
        window.retryCameraConnection();
        QTRY_COMPARE(messages.messages.size(), 2);
        const QString failure = QStringLiteral("Camera 0 could not be opened. It may be disconnected or in use by "
                                               "another application.");
        QTRY_VERIFY_WITH_TIMEOUT(log.warnings.contains(QStringLiteral("[Camera] ") + failure),
                                 vornexa::test::waitBoundMs());
        QCOMPARE(messages.messages.at(1), QStringLiteral("Camera connection failed|") + failure);
    }
    QVERIFY(window.close());
}

void TestWindowLifecycle::headerClockTicks()
{
    CameraViewer window;
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    auto *clock = window.findChild<QLabel *>(QStringLiteral("workspaceDateTimeValue"));
    QVERIFY(clock);
    const QString first = clock->text();
    QVERIFY(!first.isEmpty());
    // The seconds move on within about one timer interval (later on a busy
    // machine).
    QTRY_VERIFY_WITH_TIMEOUT(clock->text() != first, vornexa::test::waitBoundMs());
}

void TestWindowLifecycle::functionElevenTwiceRestores()
{
    CameraViewer window;
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    window.showNormal();
    QTRY_VERIFY(!window.isFullScreen());
    QTest::keyClick(&window, Qt::Key_F11);
    QTRY_VERIFY(window.isFullScreen());
    QTest::keyClick(&window, Qt::Key_F11);
    QTRY_VERIFY(!window.isFullScreen());
    // A key that reaches the window itself does nothing.
    QTest::keyClick(&window, Qt::Key_A);
    QVERIFY(!window.isFullScreen());
    QVERIFY(window.isVisible());
}

void TestWindowLifecycle::welcomeLayout_data()
{
    QTest::addColumn<QSize>("contents");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("rightPart");
    QTest::addColumn<QRect>("photoTarget");
    QTest::addColumn<bool>("subtitle");
    QTest::addColumn<QRect>("titleBox");
    QTest::addColumn<QRect>("badge");

    // Too small a label is painted at 800 x 520: ratio 1.54, right part.
    QTest::newRow("40 x 400") << QSize(40, 400) << QSize(800, 520) << true << QRect(344, 0, 456, 520) << true
                              << QRect(44, 414, 712, 36) << QRect(44, 21, 150, 30);
    QTest::newRow("1000 x 600") << QSize(1000, 600) << QSize(1000, 600) << true << QRect(430, 0, 570, 600) << true
                                << QRect(55, 489, 890, 36) << QRect(55, 25, 170, 30);
    // Ratio 1.38 but narrower than 700: the photo fills everything.
    QTest::newRow("690 x 500") << QSize(690, 500) << QSize(690, 500) << false << QRect(0, 0, 690, 500) << true
                               << QRect(38, 395, 614, 36) << QRect(38, 20, 150, 30);
    // Below 250 high the subtitle is left out and the title sits lower.
    QTest::newRow("900 x 240") << QSize(900, 240) << QSize(900, 240) << true << QRect(387, 0, 513, 240) << false
                               << QRect(50, 184, 800, 36) << QRect(50, 14, 153, 24);
    QTest::newRow("2000 x 1200") << QSize(2000, 1200) << QSize(2000, 1200) << true << QRect(860, 0, 1140, 1200) << true
                                 << QRect(64, 1080, 1872, 36) << QRect(64, 28, 194, 30);
}

void TestWindowLifecycle::welcomeLayout()
{
    QFETCH(QSize, contents);
    QFETCH(QSize, size);
    QFETCH(bool, rightPart);
    QFETCH(QRect, photoTarget);
    QFETCH(bool, subtitle);
    QFETCH(QRect, titleBox);
    QFETCH(QRect, badge);

    QCOMPARE(WelcomePicture::pictureSize(contents), size);
    const WelcomePicture::Layout layout = WelcomePicture::layoutFor(size);
    QCOMPARE(layout.rightPart, rightPart);
    QCOMPARE(layout.photoTarget, photoTarget);
    QCOMPARE(layout.subtitleShown, subtitle);
    QCOMPARE(layout.titleBox, titleBox);
    QCOMPARE(layout.badge, badge);
    QVERIFY(layout.titlePointSize >= 12 && layout.titlePointSize <= 24);
    QVERIFY(layout.badgePointSize >= 7 && layout.badgePointSize <= 8);
}

void TestWindowLifecycle::welcomePhotoRegion_data()
{
    QTest::addColumn<QSize>("photo");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<QRect>("region");

    // A tall photo for a wide target: full width, centred at 0.38 of the height.
    QTest::newRow("tall photo, wide target") << QSize(1000, 1500) << QSize(570, 600) << QRect(0, 44, 1000, 1052);
    // A wide photo for a square target: full height, centred horizontally.
    QTest::newRow("wide photo, square target") << QSize(1600, 900) << QSize(500, 500) << QRect(350, 0, 900, 900);
    QTest::newRow("tall photo, narrow band") << QSize(1000, 3000) << QSize(1000, 300) << QRect(0, 990, 1000, 300);
    QTest::newRow("wide band") << QSize(1000, 1000) << QSize(1000, 100) << QRect(0, 330, 1000, 100);
    // Centred at 0.38 the region would cross the top edge: moved back inside.
    QTest::newRow("moved back inside") << QSize(1000, 1000) << QSize(1000, 1400) << QRect(143, 0, 714, 1000);
    QTest::newRow("tall target") << QSize(1000, 1000) << QSize(500, 900) << QRect(222, 0, 555, 1000);
}

void TestWindowLifecycle::welcomePhotoRegion()
{
    QFETCH(QSize, photo);
    QFETCH(QSize, target);
    QFETCH(QRect, region);
    QCOMPARE(WelcomePicture::photoSourceRect(photo, target), region);
}

void TestWindowLifecycle::welcomePhotoChoice_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("gender");
    QTest::addColumn<QStringList>("candidates");

    const QStringList both{"female-a.png", "female-b.png", "male-a.png", "notes.txt", "female-c.jpg"};
    QTest::newRow("female") << both << "female" << QStringList{"female-a.png", "female-b.png"};
    QTest::newRow("male any case") << both << "MALE" << QStringList{"male-a.png"};
    QTest::newRow("other word is female") << both << "other" << QStringList{"female-a.png", "female-b.png"};
    QTest::newRow("no female: male") << QStringList{"male-b.png", "male-a.png"} << "female"
                                     << QStringList{"male-a.png", "male-b.png"};
    QTest::newRow("none") << QStringList{"doctor.png"} << "female" << QStringList{};
}

void TestWindowLifecycle::welcomePhotoChoice()
{
    QFETCH(QStringList, files);
    QFETCH(QString, gender);
    QFETCH(QStringList, candidates);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString &name : files)
        QVERIFY(writePng(dir.filePath(name), Qt::gray));
    // A folder with a matching name is not a photograph.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("female-folder.png")));
    QStringList expected;
    for (const QString &name : candidates)
        expected << dir.filePath(name);
    QCOMPARE(WelcomePicture::candidatePhotographs(dir.path(), gender), expected);
    const QString chosen = WelcomePicture::choosePhotograph(dir.path(), gender);
    if (expected.isEmpty())
        QVERIFY(chosen.isEmpty());
    else
        QVERIFY(expected.contains(chosen));
}

void TestWindowLifecycle::welcomePictureWithoutPhotoStillPaints()
{
    const QImage bare = WelcomePicture::paint(QSize(1000, 600), QString(), QFont());
    QCOMPARE(bare.size(), QSize(1000, 600));
    // Light ground at the top left, darker shade at the bottom, white badge.
    QVERIFY(qGray(bare.pixel(5, 5)) > 220);
    QVERIFY(qGray(bare.pixel(500, 598)) < 120);
    QVERIFY(qGray(bare.pixel(55 + 170 - 4, 25 + 15)) > 235);

    // With a photo the right part shows it, the faded left side does not.
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("female-1.png"));
    QVERIFY(writePng(photo, QColor(200, 30, 30), QSize(600, 900)));
    const QImage picture = WelcomePicture::paint(QSize(1000, 600), photo, QFont());
    const QColor right = picture.pixelColor(900, 100);
    const QColor left = picture.pixelColor(100, 100);
    QVERIFY(right.red() > 150 && right.green() < 80);
    QCOMPARE(left, QColor(232, 241, 229));
    QVERIFY(bare.pixelColor(100, 100) != left);
}

void TestWindowLifecycle::welcomeTextsKeepTheirContrastOverALightPhoto_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("photo");
    // The photograph on the right part, and filling the whole picture.
    for (const QSize &size : {QSize(1000, 600), QSize(640, 560), QSize(820, 300)}) {
        for (const QColor &photo : {QColor(Qt::white), QColor(236, 240, 232), QColor(40, 60, 45)}) {
            QTest::addRow("%dx%d %s", size.width(), size.height(), qPrintable(photo.name())) << size << photo;
        }
    }
}

void TestWindowLifecycle::welcomeTextsKeepTheirContrastOverALightPhoto()
{
    QFETCH(QSize, size);
    QFETCH(QColor, photo);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("female-1.png"));
    QVERIFY(writePng(path, photo, QSize(900, 900)));
    const QImage picture = WelcomePicture::paint(size, path, QFont());
    const WelcomePicture::Layout layout = WelcomePicture::layoutFor(size);
    const auto luminance = [](const QColor &colour) {
        const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
    };
    // The title's letters are the light columns of its box, their smoothed
    // edges the columns next to them; every other column of it is the
    // ground beside them, which keeps the contrast of normal text (4.5:1)
    // against the white title everywhere.
    const QRect box = layout.titleBox.intersected(picture.rect());
    QVector<double> lightest(box.width(), 0.0);
    for (int x = box.left(); x <= box.right(); ++x) {
        for (int y = box.top(); y <= box.bottom(); ++y)
            lightest[x - box.left()] = qMax(lightest[x - box.left()], luminance(picture.pixelColor(x, y)));
    }
    int groundColumns = 0;
    double lightestGround = 0;
    for (int i = 0; i < lightest.size(); ++i) {
        bool nearLetter = false;
        for (int j = qMax(0, i - 3); j <= qMin(int(lightest.size()) - 1, i + 3); ++j)
            nearLetter = nearLetter || lightest.at(j) > 0.6;
        if (nearLetter)
            continue;
        ++groundColumns;
        lightestGround = qMax(lightestGround, lightest.at(i));
    }
    QVERIFY2(groundColumns > box.width() / 3,
             qPrintable(QStringLiteral("only %1 of %2 columns are darker ground").arg(groundColumns).arg(box.width())));
    const double ratio = 1.05 / (lightestGround + 0.05);
    QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("contrast %1:1").arg(ratio, 0, 'f', 2)));
    // Above the texts a light picture stays light.
    if (photo.lightness() > 200)
        QVERIFY(qGray(picture.pixel(5, 5)) > 200);
}

void TestWindowLifecycle::cameraWorkspaceShowsTheWelcomePicture()
{
    workstationSettings().deviceMode = QStringLiteral("microscope");
    CameraViewer window;
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    window.applyWorkspaceMode();
    auto *label = window.findChild<QLabel *>(QStringLiteral("cameraViewLabel"));
    QVERIFY(label && label->isVisible());
    QVERIFY(label->property("doctorPlaceholderActive").toBool());
    QCOMPARE(label->pixmap(Qt::ReturnByValue).size(), WelcomePicture::pictureSize(label->contentsRect().size()));
    QCOMPARE(window.doctorPlaceholderSize(), label->pixmap(Qt::ReturnByValue).size());
    // This test program's folder has no photographs.
    QVERIFY(window.doctorPlaceholderPath().isEmpty());

    // Back in the sensor workspace the card replaces the picture.
    workstationSettings().deviceMode = QStringLiteral("vorn");
    window.applyWorkspaceMode();
    QVERIFY(!label->property("doctorPlaceholderActive").toBool());
}

void TestWindowLifecycle::aPrintFailingAfterItsWindowWentIsToldOverTheWorkstation()
{
    // A print whose window went before its outcome: the workstation tells
    // the failure over itself; a print that went well, or one whose window
    // is still there to tell it, adds nothing here.
    CameraViewer window;
    vornexa::test::RecordingMessagePresenter messages;
    window.setMessagePresenter(&messages);
    const ReceiptJobResult failed{false, QStringLiteral("The printer driver reported a failed or cancelled job."),
                                  QStringLiteral("The receipt printer does not answer.")};
    const auto finishAfterItsWindow = [](const ReceiptJobResult &outcome, bool windowGoes) {
        auto shownBy = std::make_unique<QObject>();
        PrintRun *run = PrintRun::create();
        run->toldBy(shownBy.get());
        if (windowGoes)
            shownBy.reset();
        const QPointer<PrintRun> running(run);
        run->finishWith(outcome);
        return QTest::qWaitFor([running] { return !running; }, vornexa::test::waitBoundMs());
    };
    QVERIFY(finishAfterItsWindow(ReceiptJobResult{true, QStringLiteral("Receipt sent."), QString()}, true));
    QVERIFY(finishAfterItsWindow(failed, false));
    QCOMPARE(messages.shown.size(), 0);
    QVERIFY(finishAfterItsWindow(failed, true));
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().kind, MessagePresenter::Kind::Warning);
    QCOMPARE(messages.shown.first().title, QStringLiteral("Print from a closed window"));
    QCOMPARE(messages.shown.first().text, failed.message);
    QCOMPARE(messages.shown.first().informativeText, failed.detail);
}

VORNEXA_TEST_MAIN_WIDGETS(TestWindowLifecycle)
#include "tst_windowlifecycle.moc"
