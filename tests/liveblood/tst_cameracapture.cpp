/*
 * Runs the capture worker and its controller together and checks what reaches the GUI thread. Most
 * tests put a scripted camera behind the controller, start a run, wait for signals or counters,
 * and end with a stop. One test feeds a generated video instead, and the frame slot and the image
 * conversion are also called directly, without a thread. Reads happen on the capture thread while
 * the checks run on the GUI thread, so shared counters are atomic, and nothing queued arrives
 * until the test lets the event loop run.
 */
#include "GeneratedVideo.h"
#include "PlainBaseline.h"
#include "RecordingContext.h"
#include "ScriptedFrameSource.h"
#include "TestSupport.h"

#include "liveblood/CameraCaptureWorker.h"
#include "liveblood/CameraController.h"
#include "liveblood/FrameConversion.h"
#include "workspace/WorkspaceContext.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <QElapsedTimer>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

using vornexa::test::RecordingContext;

namespace {

// The factory and the test hold the same camera object, so a test can change the script and read
// the counters while a source uses them. The factory makes a fresh source on each call, but the
// camera outlives it, so counts such as reads and openCalls carry on across restarts. Call it
// before the capture thread starts, so that the run gets its source from here.
std::shared_ptr<ScriptedCamera> scriptedCamera(CameraController *controller)
{
    auto camera = std::make_shared<ScriptedCamera>();
    controller->setSourceFactory([camera] { return std::make_unique<ScriptedFrameSource>(camera); });
    return camera;
}

// The QImage constructor leaves the pixels uninitialised, so the fill is what gives the image
// defined contents.
QImage solidImage(const QSize &size, QImage::Format format, const QColor &colour)
{
    QImage image(size, format);
    image.fill(colour);
    return image;
}

} // namespace

class CameraCaptureTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Clears any value inherited from the environment. Otherwise the later check that the variable
    // reads "1" could pass without a camera open having set it.
    void initTestCase() { qunsetenv("OPENCV_VIDEOIO_V4L_SELECT_TIMEOUT"); }
    void workerDeclaresItsSignalsAndSlotsInOrder();
    void generatedVideoReachesTheLatestFrameAndEndsWithOneStoppedMessage();
    void cameraThatOpensWithNeitherBackendNamesItsIndex();
    void readsBlockingForTheirTimeOutStillStopWithinTheWait();
    void stopSentRightAfterTheThreadStartsEndsTheRun();
    void oneGoodReadBetweenFailuresRestartsTheCount();
    void busyGuiThreadNeverHoldsMoreThanTwoFrames();
    void frameSlotTakesAFrameAtMostEverySixteenMilliseconds();
    void frameSlotShowsThePlaceholderForEmptyFramesAndConvertsOtherFormats();
    void frameConversionHandlesOtherLayouts();
    void retryAnnouncesTheCameraWithItsDeliveredSize();
    void retryReportsAFailedOpenOnlyForTheCurrentWorker();
    void retryWhileAWorkerIsStuckStartsNothing();
    void failureClosesAReadyNoticeStillOpenInsteadOfStackingOnIt();
};

void CameraCaptureTest::workerDeclaresItsSignalsAndSlotsInOrder()
{
    // methodOffset() skips what QObject itself declares, so the count and the indexes cover the
    // worker's own methods. The meta object lists signals before slots, each group in declaration
    // order, so adding, removing or reordering one fails here.
    const QMetaObject &meta = CameraCaptureWorker::staticMetaObject;
    const int first = meta.methodOffset();
    const QStringList expected{QStringLiteral("frameCaptured(QImage)"), QStringLiteral("cameraReady(QSize,double)"),
                               QStringLiteral("cameraError(QString)"),  QStringLiteral("captureStopped()"),
                               QStringLiteral("captureLoop()"),         QStringLiteral("stopCapture()")};
    QCOMPARE(meta.methodCount() - first, expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(QString::fromLatin1(meta.method(first + i).methodSignature()), expected.at(i));
}

void CameraCaptureTest::generatedVideoReachesTheLatestFrameAndEndsWithOneStoppedMessage()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString video = writeRedSquareVideo(folder.path(), 40, cv::Size(320, 240));
    QVERIFY2(!video.isEmpty(), "OpenCV could not write the MJPG video");
    // The variable has to be set before the start. The frames then come from the video, and index
    // 7 is seen only in the error text.
    qputenv("HALCYRENTIX_CAMERA_SOURCE", video.toUtf8());

    CameraController controller;
    QVERIFY(controller.startCameraCaptureThread(7, QSize(1280, 720)));
    CameraCaptureWorker *worker = controller.captureWorker();
    QSignalSpy ready(worker, &CameraCaptureWorker::cameraReady);
    QSignalSpy errors(worker, &CameraCaptureWorker::cameraError);
    QSignalSpy stopped(worker, &CameraCaptureWorker::captureStopped);
    QSignalSpy painted(&controller, &CameraController::liveFrameReady);
    QVERIFY(stopped.wait(vornexa::test::waitBoundMs()));
    // Takes the events still queued for the GUI thread, so that a pending paint is counted below.
    QCoreApplication::processEvents();
    // Removed before the value checks, because a failed QCOMPARE returns at once and would leave
    // the variable set for the tests that follow.
    qunsetenv("HALCYRENTIX_CAMERA_SOURCE");

    QCOMPARE(ready.count(), 1);
    // The size announced is the one the video delivers, not the 1280 by 720 that was asked for.
    QCOMPARE(ready.first().at(0).toSize(), QSize(320, 240));
    // The end of the video counts as a camera that has gone silent, so it gives one error rather
    // than a quiet finish.
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.first().at(0).toString(), QStringLiteral("Camera 7 stopped delivering frames."));
    QVERIFY(!painted.isEmpty());
    // The first real open bounded OpenCV's V4L2 wait to one second.
    QCOMPARE(qgetenv("OPENCV_VIDEOIO_V4L_SELECT_TIMEOUT"), QByteArray("1"));

    const cv::Mat frame = controller.latestFrame();
    QCOMPARE(frame.type(), CV_8UC3);
    QCOMPARE(frame.cols, 320);
    const cv::Vec3b centre = frame.at<cv::Vec3b>(120, 160); // red, green, blue
    // at() takes the row first, so (120, 160) is the middle of a 320 by 240 frame. The limits are
    // loose because MJPG is lossy. With OpenCV's usual blue, green, red order the first channel
    // would be low and the check would fail.
    QVERIFY2(centre[0] > 200 && centre[1] < 70 && centre[2] < 70,
             qPrintable(QStringLiteral("%1,%2,%3").arg(centre[0]).arg(centre[1]).arg(centre[2])));
    QVERIFY(controller.stopCamera());
    QVERIFY(!controller.captureWorker());
}

void CameraCaptureTest::cameraThatOpensWithNeitherBackendNamesItsIndex()
{
    CameraController controller;
    auto camera = scriptedCamera(&controller);
    camera->opens = false;
    QVERIFY(controller.startCameraCaptureThread(0, QSize(1280, 720)));
    QSignalSpy errors(controller.captureWorker(), &CameraCaptureWorker::cameraError);
    QSignalSpy stopped(controller.captureWorker(), &CameraCaptureWorker::captureStopped);
    QVERIFY(stopped.wait(vornexa::test::waitBoundMs()));
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.first().at(0).toString(),
             QStringLiteral("Camera 0 could not be opened. It may be disconnected or in use by another application."));
    // One failed start makes two open attempts, first with backend value 200 and then with 0, yet
    // the operator gets a single error.
    QCOMPARE(camera->openCalls.load(), 2);
    QCOMPARE(camera->firstBackend.load(), 200);
    QCOMPARE(camera->lastBackend.load(), 0);
    // The thread may still be winding down when captureStopped arrives, so its end is polled for.
    QTRY_VERIFY(controller.cameraThread()->isFinished());
    QVERIFY(controller.captureWorker()); // kept until the next stop
    QVERIFY(controller.stopCamera());
}

void CameraCaptureTest::readsBlockingForTheirTimeOutStillStopWithinTheWait()
{
    CameraController controller;
    auto camera = scriptedCamera(&controller);
    // Each read blocks for 1500 ms and then fails. Thirty failures in a row would take 45 s, so
    // the failure limit cannot end the run within the time allowed below; the stop has to.
    camera->script = [](int) { return ScriptedCamera::Read{false, 1500}; };
    QVERIFY(controller.startCameraCaptureThread(0, QSize(640, 480)));
    QTRY_VERIFY(camera->reads.load() >= 1);
    QElapsedTimer clock;
    clock.start();
    QString message;
    QVERIFY2(controller.stopCamera(&message), qPrintable(message));
    // The stop waits for the blocked read (1.5 s), never past its own 3.5 s
    // wait; the margin is for a busy machine.
    QVERIFY2(clock.elapsed() < 3500 + 10000, qPrintable(QString::number(clock.elapsed())));
    // A successful stop also means that the source has let go of the camera.
    QVERIFY(camera->released.load());
}

void CameraCaptureTest::stopSentRightAfterTheThreadStartsEndsTheRun()
{
    // The stop may meet the new thread before, during or after its first steps. Twenty rounds give
    // different timings a chance to occur.
    for (int round = 0; round < 20; ++round) {
        CameraController controller;
        auto camera = scriptedCamera(&controller);
        // A plain thread stopped the same way, under the machine's load of
        // this moment.
        const qint64 plainMs = vornexa::test::plainThreadStopMs();
        QVERIFY(controller.startCameraCaptureThread(0, QSize(640, 480)));
        QElapsedTimer clock;
        clock.start();
        QString message;
        QVERIFY2(controller.stopCamera(&message), qPrintable(message));
        // The run ended rather than being waited out: on an idle machine
        // well inside the stop's own 3.5 s wait, stretched by how long the
        // plain thread took to end now.
        const qint64 boundMs = 2000 + 4 * plainMs;
        QVERIFY2(clock.elapsed() < boundMs,
                 qPrintable(QStringLiteral("%1 ms, a plain thread's stop %2 ms").arg(clock.elapsed()).arg(plainMs)));
        // The controller starts again after a stop, and the new run reads.
        const int readsBefore = camera->reads.load();
        // The read counter continues from the first run, so only a value above readsBefore shows
        // that the second run is reading.
        QVERIFY(controller.startCameraCaptureThread(0, QSize(640, 480)));
        QTRY_VERIFY(camera->reads.load() > readsBefore);
        QVERIFY(controller.stopCamera());
    }
}

void CameraCaptureTest::oneGoodReadBetweenFailuresRestartsTheCount()
{
    CameraController controller;
    auto camera = scriptedCamera(&controller);
    // Reads 0 to 28 fail, read 29 succeeds, reads 30 to 58 fail, and all from 59 on succeed. That
    // makes two runs of 29 failures, each one short of the limit of 30. If the good read did not
    // restart the count, read 30 would be the thirtieth failure and would raise an error. Waiting
    // for more than 65 reads makes sure that both runs are over.
    camera->script = [](int index) { return ScriptedCamera::Read{index == 29 || index >= 59, 0}; };
    QVERIFY(controller.startCameraCaptureThread(0, QSize(640, 480)));
    QSignalSpy errors(controller.captureWorker(), &CameraCaptureWorker::cameraError);
    QTRY_VERIFY_WITH_TIMEOUT(camera->reads.load() > 65, vornexa::test::waitBoundMs());
    QVERIFY(controller.stopCamera());
    QCOMPARE(errors.count(), 0);
}

void CameraCaptureTest::busyGuiThreadNeverHoldsMoreThanTwoFrames()
{
    CameraController controller;
    auto camera = scriptedCamera(&controller);
    QVERIFY(controller.startCameraCaptureThread(0, QSize(640, 480)));
    CameraCaptureWorker *worker = controller.captureWorker();
    std::atomic_int emitted{0};
    // The direct connection runs the lambda on the thread that emits, so frames are counted even
    // while the GUI thread takes no events. A queued connection would count deliveries instead.
    connect(
        worker, &CameraCaptureWorker::frameCaptured, worker, [&emitted] { emitted.fetch_add(1); },
        Qt::DirectConnection);
    QTRY_VERIFY(emitted.load() >= 3);

    // Let the queue drain, then keep the GUI thread busy (no event taken)
    // while the loop reads more than ten frames.
    QTRY_VERIFY_WITH_TIMEOUT(worker->undeliveredFrames() == 0, vornexa::test::waitBoundMs());
    const int emittedBefore = emitted.load();
    const int readsBefore = camera->reads.load();
    QElapsedTimer held;
    held.start();
    // A plain sleep is needed here. QTest::qWait would process events, deliver the queued frames
    // and so make room for new ones.
    while (camera->reads.load() - readsBefore <= 10 && held.elapsed() < vornexa::test::waitBoundMs())
        QThread::msleep(5);
    // More than ten frames were read but at most two emitted. The loop goes on reading while two
    // frames are undelivered and drops the surplus instead of queueing it.
    const int emittedDuring = emitted.load() - emittedBefore;
    QVERIFY2(camera->reads.load() - readsBefore > 10, "the loop kept reading");
    QVERIFY2(emittedDuring <= 2, qPrintable(QString::number(emittedDuring)));
    QVERIFY(worker->undeliveredFrames() <= 2);

    // Once the GUI thread takes the frames, they flow again.
    QTRY_VERIFY(emitted.load() > emittedBefore + 4);
    QVERIFY(controller.stopCamera());
}

void CameraCaptureTest::frameSlotTakesAFrameAtMostEverySixteenMilliseconds()
{
    CameraController controller;
    qint64 now = 1000;
    // The slot reads the time from this local variable, so the intervals below are exact and do
    // not depend on the machine's speed.
    controller.setMonotonicClock([&now] { return now; });
    QSignalSpy painted(&controller, &CameraController::liveFrameReady);
    const QImage red = solidImage(QSize(8, 6), QImage::Format_RGB888, Qt::red);
    const QImage blue = solidImage(QSize(8, 6), QImage::Format_RGB888, Qt::blue);

    controller.onCameraFrame(red);
    QVERIFY(!controller.hasLatestFrame()); // the first frame only starts the clock
    now += 10;
    controller.onCameraFrame(red);
    QVERIFY(!controller.hasLatestFrame()); // 10 ms later: dropped
    // The time is now 1016. The frame dropped at 1010 must not have restarted the interval, or
    // this one would be only 6 ms late and be dropped too.
    now += 6;
    controller.onCameraFrame(red);
    QVERIFY(controller.hasLatestFrame()); // 16 ms after the clock started
    // An accepted frame does restart the interval: 1031 is 15 ms after 1016, one short of the 16
    // needed.
    now += 15;
    controller.onCameraFrame(blue); // 15 ms later: dropped, the red one stays
    QCOMPARE(controller.latestFrame().at<cv::Vec3b>(0, 0), cv::Vec3b(255, 0, 0));
    QCOMPARE(painted.count(), 0); // the paint is queued
    // Polling runs the event loop, which delivers the queued paint. The blue frame must not add a
    // second one.
    QTRY_COMPARE(painted.count(), 1);
    QCOMPARE(painted.first().at(0).value<QImage>().pixelColor(0, 0), QColor(Qt::red));
}

void CameraCaptureTest::frameSlotShowsThePlaceholderForEmptyFramesAndConvertsOtherFormats()
{
    CameraController controller;
    // Starting at zero also checks that a reading of 0 counts as a started clock. If 0 meant "not
    // started", the red frame at 20 would be taken for the first one and dropped.
    qint64 now = 0;
    controller.setMonotonicClock([&now] { return now; });
    QSignalSpy placeholder(&controller, &CameraController::placeholderRequested);
    // A null image and one with a format but no width are both treated as empty: each asks for the
    // placeholder and neither becomes the latest frame.
    controller.onCameraFrame(QImage());
    controller.onCameraFrame(QImage(0, 5, QImage::Format_RGB888));
    QCOMPARE(placeholder.count(), 2);
    QVERIFY(!controller.hasLatestFrame());

    controller.onCameraFrame(solidImage(QSize(1, 1), QImage::Format_ARGB32, Qt::green)); // starts the clock
    now += 20;
    controller.onCameraFrame(solidImage(QSize(1, 1), QImage::Format_ARGB32, Qt::red));
    // The ARGB32 input is stored as three channels in red, green, blue order, the same layout as
    // frames that arrive as RGB888.
    const cv::Mat frame = controller.latestFrame();
    QCOMPARE(frame.rows, 1);
    QCOMPARE(frame.at<cv::Vec3b>(0, 0), cv::Vec3b(255, 0, 0));
}

void CameraCaptureTest::frameConversionHandlesOtherLayouts()
{
    QVERIFY(matToImage(cv::Mat()).isNull());
    // The matrix has 2 rows and 3 columns, hence the image size of 3 by 2. The scalar is in blue,
    // green, red order, so (255, 0, 0) must come out as blue. Each matrix row takes 9 bytes, while
    // QImage pads its rows to 12, so the pixel checked in the second row also depends on the row
    // stride.
    const QImage fromBgr = matToImage(cv::Mat(2, 3, CV_8UC3, cv::Scalar(255, 0, 0)));
    QCOMPARE(fromBgr.format(), QImage::Format_RGB888);
    QCOMPARE(fromBgr.size(), QSize(3, 2));
    QCOMPARE(fromBgr.pixelColor(2, 1), QColor(Qt::blue));
    QCOMPARE(matToImage(cv::Mat(2, 2, CV_8UC1, cv::Scalar(200))).pixelColor(0, 0), QColor(200, 200, 200));
    QCOMPARE(matToImage(cv::Mat(2, 2, CV_8UC4, cv::Scalar(0, 0, 255, 255))).pixelColor(1, 1), QColor(Qt::red));
    // Sixteen-bit channels and two-channel data have no conversion and give a null image, so
    // callers have to check for that.
    QVERIFY(matToImage(cv::Mat(2, 2, CV_16UC3, cv::Scalar(1, 2, 3))).isNull());
    QVERIFY(matToImage(cv::Mat(2, 2, CV_8UC2, cv::Scalar(1, 2))).isNull());
}

void CameraCaptureTest::retryAnnouncesTheCameraWithItsDeliveredSize()
{
    CameraController controller;
    RecordingContext workstation;
    controller.setWorkstation(&workstation, nullptr);
    auto camera = scriptedCamera(&controller);
    camera->size = cv::Size(320, 240);
    // A camera that reports a rate of 0 is announced with 30 fps, as the text below shows.
    camera->framesPerSecond = 0.0;
    QVERIFY(controller.retryCameraConnection(0, QSize(1280, 720)));
    QTRY_COMPARE(workstation.presenter.shown.size(), 1);
    QCOMPARE(workstation.presenter.shown.first().kind, MessagePresenter::Kind::Information);
    QCOMPARE(workstation.presenter.shown.first().title, QStringLiteral("Camera connected"));
    QCOMPARE(workstation.presenter.shown.first().text,
             QStringLiteral("The microscope is ready at 320 × 240 (30 fps)."));
    QVERIFY(controller.stopCamera());
}

void CameraCaptureTest::retryReportsAFailedOpenOnlyForTheCurrentWorker()
{
    CameraController controller;
    RecordingContext workstation;
    controller.setWorkstation(&workstation, nullptr);
    auto camera = scriptedCamera(&controller);
    camera->opens = false;
    QVERIFY(controller.retryCameraConnection(3, QSize(1280, 720)));
    QTRY_COMPARE(workstation.presenter.shown.size(), 1);
    QCOMPARE(workstation.presenter.shown.first().title, QStringLiteral("Camera connection failed"));
    QCOMPARE(workstation.presenter.shown.first().text,
             QStringLiteral("Camera 3 could not be opened. It may be disconnected or in use by another application."));

    // A failure queued by a worker that a retry has since replaced is not
    // shown: the second worker's error is still queued when the third
    // retry deletes it.
    QTRY_VERIFY(controller.cameraThread()->isFinished());
    workstation.presenter.shown.clear();
    // A failed start opens twice, once per backend, so two more calls mean that camera 4 has been
    // tried with both.
    const int opensBefore = camera->openCalls.load();
    QVERIFY(controller.retryCameraConnection(4, QSize(1280, 720)));
    std::atomic_bool errorQueued{false};
    // The direct connection sets the flag on the worker's thread, so the wait below can see the
    // error being raised without processing any event.
    connect(
        controller.captureWorker(), &CameraCaptureWorker::cameraError, this, [&errorQueued] { errorQueued = true; },
        Qt::DirectConnection);
    // The GUI thread takes no event meanwhile, so the error stays queued.
    QElapsedTimer held;
    held.start();
    while ((camera->openCalls.load() < opensBefore + 2 || !errorQueued)
           && held.elapsed() < vornexa::test::waitBoundMs())
        QThread::msleep(5);
    QVERIFY(controller.retryCameraConnection(5, QSize(1280, 720)));
    QTRY_VERIFY(controller.cameraThread()->isFinished());
    // The stale error was queued before the one of camera 5.
    QTRY_VERIFY_WITH_TIMEOUT(!workstation.presenter.shown.isEmpty(), vornexa::test::waitBoundMs());
    QCOMPARE(workstation.presenter.shown.size(), 1);
    QVERIFY(workstation.presenter.shown.first().text.startsWith(QStringLiteral("Camera 5 ")));
    QVERIFY(controller.stopCamera());
}

void CameraCaptureTest::retryWhileAWorkerIsStuckStartsNothing()
{
    CameraController controller;
    RecordingContext workstation;
    controller.setWorkstation(&workstation, nullptr);
    auto camera = scriptedCamera(&controller);
    // The first read blocks for 8 s. Each stop attempt waits up to 3.5 s, so the retry gives up at
    // about 3.5 s and the first close at about 7 s, while the second close, which could wait until
    // 10.5 s, sees the read return. A shorter block would let an earlier attempt succeed.
    camera->script = [](int index) { return ScriptedCamera::Read{true, index == 0 ? 8000 : 0}; };
    QVERIFY(controller.startCameraCaptureThread(0, QSize(640, 480)));
    QTRY_VERIFY(camera->reads.load() >= 1);
    CameraCaptureWorker *stuck = controller.captureWorker();

    QVERIFY(!controller.retryCameraConnection(0, QSize(640, 480)));
    QCOMPARE(workstation.presenter.shown.size(), 1);
    QCOMPARE(workstation.presenter.shown.first().title, QStringLiteral("Camera unavailable"));
    QCOMPARE(workstation.presenter.shown.first().text,
             QStringLiteral("The camera did not stop within 3.5 seconds. Disconnect and "
                            "reconnect the device, then try again."));
    // The stuck worker must stay in place, since its thread is still inside the read. Replacing it
    // would put a second worker on the same camera.
    QCOMPARE(controller.captureWorker(), stuck);
    QVERIFY(!controller.stopForClose());
    QCOMPARE(workstation.presenter.shown.last().title, QStringLiteral("Camera is still stopping"));
    QVERIFY(workstation.presenter.shown.last().text.endsWith(
        QStringLiteral("\n\nPlease wait a moment and close the application again.")));

    // A later stop sequence ends it.
    QVERIFY(controller.stopForClose());
    QVERIFY(!controller.captureWorker());
}

void CameraCaptureTest::failureClosesAReadyNoticeStillOpenInsteadOfStackingOnIt()
{
    CameraController controller;
    QWidget window;
    // The window's own context: real message boxes over the window.
    WorkspaceContext workstation(nullptr, nullptr);
    controller.setWorkstation(&workstation, &window);
    auto camera = scriptedCamera(&controller);
    // Three frames, then nothing: "Camera connected" opens, and the failure
    // after 30 empty reads arrives while the operator has not closed it yet.
    camera->script = [](int index) { return ScriptedCamera::Read{index < 3, 0}; };

    QStringList shown;
    int mostOpenAtOnce = 0;
    // Declared after the two variables that its lambda changes by reference, so it is destroyed
    // before them and cannot fire into dead locals.
    QTimer watcher;
    watcher.setInterval(10);
    connect(&watcher, &QTimer::timeout, [&] {
        QList<QMessageBox *> open;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
                open << box;
        // Records the highest number of boxes visible in one look. Two at once would mean that the
        // failure was stacked on the ready notice.
        mostOpenAtOnce = qMax(mostOpenAtOnce, open.size());
        for (QMessageBox *box : open) {
            // A box stays open over several looks, so its title is added only when it differs from
            // the last one recorded.
            if (shown.isEmpty() || shown.last() != box->windowTitle())
                shown << box->windowTitle();
            // The operator reads the failure and closes it.
            if (box->windowTitle() == QLatin1String("Camera connection failed"))
                box->accept();
        }
    });
    watcher.start();
    QVERIFY(controller.retryCameraConnection(0, QSize(640, 480)));
    QTRY_VERIFY_WITH_TIMEOUT(shown.contains(QStringLiteral("Camera connection failed")), vornexa::test::waitBoundMs());
    QTRY_VERIFY(controller.cameraThread()->isFinished());
    // The watcher has looked at the open boxes twice more: a further box
    // would have been seen.
    QSignalSpy looks(&watcher, &QTimer::timeout);
    QTRY_VERIFY_WITH_TIMEOUT(looks.size() >= 2, vornexa::test::waitBoundMs());
    // The watcher never closes the "Camera connected" box, so it must have been closed from the
    // controller's side before the failure box appeared.
    QCOMPARE(shown, (QStringList{"Camera connected", "Camera connection failed"}));
    QCOMPARE(mostOpenAtOnce, 1);
    QVERIFY(controller.stopCamera());
}

// QWidget and QMessageBox need a QApplication, hence the widgets form of the main macro. The moc
// output is included below because the Q_OBJECT class is defined in this source file.
VORNEXA_TEST_MAIN_WIDGETS(CameraCaptureTest)
#include "tst_cameracapture.moc"
