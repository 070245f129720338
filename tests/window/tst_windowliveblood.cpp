// The live-blood review inside the main window on the X display: the camera
// on a generated MJPG video through the tools menu's retry, the live view
// with its frame and markers, the morphology note, Clear Markers, the close
// refused while the camera does not stop, and the AI image review against a
// local HTTP server up to the review dialog.
#include "GeneratedVideo.h"
#include "LocalHttpServer.h"
#include "LogRecorder.h"
#include "RecordingContext.h"
#include "ScriptedFrameSource.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "liveblood/AiImageReview.h"
#include "liveblood/CameraController.h"
#include "liveblood/LiveBloodController.h"
#include "liveblood/LiveFramePainter.h"
#include "liveblood/MorphologyNotePanel.h"
#include "liveblood/MorphologyReviewDialog.h"
#include "liveblood/WellnessClipsBox.h"
#include "narration/SimpleClipNarrator.h"
#include "storage/AppConfigStore.h"
#include "storage/WorkstationSettings.h"

#include <opencv2/core.hpp>

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTableWidget>
#include <QTemporaryDir>

#include <atomic>

namespace {

using vornexa::test::RecordingMessagePresenter;

// A label without a picture gives a null image and so an invalid colour, which isRed rejects. That
// lets a QTRY loop poll this before the first frame is painted.
QColor centrePixel(const QLabel *label)
{
    const QImage image = label->pixmap(Qt::ReturnByValue).toImage();
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

// The limits are wide because MJPG is lossy and the picture is scaled for the view, so pure red
// does not survive exactly. The validity check comes first because an invalid colour has no
// meaningful channels.
bool isRed(const QColor &colour)
{
    return colour.isValid() && colour.red() > 180 && colour.green() < 90 && colour.blue() < 90;
}

// The marking time is set five seconds back because a marker fades in with age:
// liveFramePainterCropsAndMarks gets 0.5 at 500 ms and 1.0 at 3 s. A fresh time would leave the
// ring transparent on the first paint and the pixel checks would fail.
MorphologyFinding finding(const QString &name, int severity, const QPoint &position)
{
    MorphologyFinding marked;
    marked.name = name;
    marked.severity = severity;
    marked.position = position;
    marked.markedAt = QDateTime::currentDateTime().addSecs(-5);
    return marked;
}

// Builds a chat completion reply in two layers. The review result is serialised to text first and
// then placed as a string in choices[0].message.content, so the client has to parse JSON twice.
// Putting the object there directly would not match that format.
QByteArray reviewReply()
{
    const QJsonArray findings{
        QJsonObject{{QStringLiteral("name"), QStringLiteral("Rouleaux Formation")},
                    {QStringLiteral("confidence"), 88},
                    {QStringLiteral("visual_basis"), QStringLiteral("Cells stacked in chains.")}}};
    // The reason text here must come back in the review dialog's status line, and the single
    // finding must become its single row.
    const QJsonObject result{
        {QStringLiteral("image_quality"),
         QJsonObject{{QStringLiteral("acceptable"), true}, {QStringLiteral("reason"), QStringLiteral("Even light.")}}},
        {QStringLiteral("findings"), findings}};
    const QJsonObject message{
        {QStringLiteral("role"), QStringLiteral("assistant")},
        {QStringLiteral("content"), QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Compact))}};
    return QJsonDocument(
               QJsonObject{{QStringLiteral("choices"), QJsonArray{QJsonObject{{QStringLiteral("message"), message}}}}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

// Drives a real CameraViewer through its public calls and clicks, with a recording presenter in
// place of message boxes where messages matter. The window tests build their own window, but the
// workstation settings and the environment are shared by the process, so init and cleanup put them
// back around each test.
class TestWindowLiveBlood : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void generatedVideoReachesTheLiveViewBesideTheNote();
    void markedFindingIsNotedAndClearMarkersEmptiesIt();
    void closeIsRefusedWhileTheCameraDoesNotStop();
    void aiReviewReachesTheReviewDialogAndRecordsTheTickedFinding();
    void deviceButtonOutsideTheSensorWorkspaceIsTheAiReview();
    void clientResetEmptiesTheMarkedFindings();
    void liveFramePainterCropsAndMarks();

private:
    // Owns the generated video's folder and deletes it on destruction, so it has to live as long
    // as the tests that open the file.
    QTemporaryDir m_folder;
    QString m_video;
};

// Runs once before the tests. If a check fails here, Qt Test skips the test functions, so none of
// them runs without a video. The 640 by 480 size is relied on later: the connection message quotes
// it, and markers at (320, 240) sit at its centre.
void TestWindowLiveBlood::initTestCase()
{
    QVERIFY(m_folder.isValid());
    m_video = writeRedSquareVideo(m_folder.path(), 400, cv::Size(640, 480));
    QVERIFY(!m_video.isEmpty());
}

// Runs before each test. The settings are rebuilt from defaults because a test may leave another
// device mode behind, as the first one does with "vorn". The camera source is set here so that it
// is in place before a window exists.
void TestWindowLiveBlood::init()
{
    workstationSettings() = WorkstationSettings();
    workstationSettings().deviceMode = QStringLiteral("microscope");
    qputenv("HALCYRENTIX_CAMERA_SOURCE", m_video.toUtf8());
}

// Runs after each test even when a check failed and returned early, so the video path does not
// stay in the environment.
void TestWindowLiveBlood::cleanup()
{
    qunsetenv("HALCYRENTIX_CAMERA_SOURCE");
}

// Follows one window from placeholder to live picture, then to a stopped camera with markers, and
// last to the sensor workspace. The order matters: the marker checks need a last frame to redraw
// and no new frames arriving.
void TestWindowLiveBlood::generatedVideoReachesTheLiveViewBesideTheNote()
{
    CameraViewer window;
    RecordingMessagePresenter messages;
    window.setMessagePresenter(&messages);
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    // Past the window's own first switch to the configured workspace.
    QTRY_VERIFY_WITH_TIMEOUT(window.workspaceModeSwitches() > 0, vornexa::test::waitBoundMs());
    window.applyWorkspaceMode();
    auto *liveView = window.findChild<QLabel *>(QStringLiteral("cameraViewLabel"));
    auto *panel = window.findChild<MorphologyNotePanel *>();
    QVERIFY(liveView && panel);
    QVERIFY(liveView->isVisible());
    QVERIFY(panel->isVisible());
    // Beside the view, not over it.
    QVERIFY(panel->geometry().left() >= liveView->geometry().right());
    // The placeholder flag must be set before the retry, otherwise its clearing further down would
    // prove nothing.
    QVERIFY(liveView->property("doctorPlaceholderActive").toBool());

    window.retryCameraConnection();
    // Messages are recorded as title, bar, text. value(0) gives an empty string while the list is
    // empty, so polling before the camera connects is harmless.
    QTRY_COMPARE(messages.messages.value(0),
                 QStringLiteral("Camera connected|The microscope is ready at 640 × 480 (25 fps)."));
    QTRY_VERIFY(!liveView->property("doctorPlaceholderActive").toBool());
    // The red square fills the middle of the frame and of the view.
    QTRY_VERIFY(isRed(centrePixel(liveView)));
    // The pixmap fills the label's contents exactly, so the middle of the pixmap is also the
    // middle of the view.
    QCOMPARE(liveView->pixmap(Qt::ReturnByValue).size(), liveView->contentsRect().size());
    QVERIFY(window.cameraController()->hasLatestFrame());
    const cv::Mat frame = window.cameraController()->latestFrame();
    QCOMPARE(frame.cols, 640);
    QCOMPARE(frame.rows, 480);

    // With the camera stopped, marking and clearing still redraw the view:
    // a mild finding's green ring around the centre, then the field alone.
    QVERIFY(window.cameraController()->stopCamera());
    // Frames the worker sent before it stopped still come through the
    // controller's queue, each queueing its paint there: a queued call that
    // queues another ends behind all of them.
    CameraController *controller = window.cameraController();
    bool drained = false;
    // With frames F1 and F2 still queued, the outer call runs after both, when their paints P1 and
    // P2 are already queued. The inner call then lands behind P2. A single queued call would run
    // before the paints, and a late one could overwrite the picture under test.
    QMetaObject::invokeMethod(
        controller,
        [controller, &drained] {
            QMetaObject::invokeMethod(
                controller, [&drained] { drained = true; }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    QTRY_VERIFY_WITH_TIMEOUT(drained, vornexa::test::waitBoundMs());
    const QImage before = liveView->pixmap(Qt::ReturnByValue).toImage();
    // Six pixels right of the centre lies on the marker's ring. A finding at (320, 240) is the
    // centre of the 640 by 480 frame, and a centred crop keeps it at the centre of the view
    // whatever the label's size.
    const QPoint ring(before.width() / 2 + 6, before.height() / 2);
    // Establishes that this pixel is red without a marker, so that the change to green can be put
    // down to the ring.
    QVERIFY2(
        isRed(before.pixelColor(ring)),
        qPrintable(before.pixelColor(ring).name() + QStringLiteral(" %1x%2").arg(before.width()).arg(before.height())));
    // markedFindings() hands out the window's own list, so the append changes it directly, but the
    // view and note follow when updateMorphologyNote is called.
    window.markedFindings().append(finding(QStringLiteral("Microcytes"), 1, QPoint(320, 240)));
    window.updateMorphologyNote();
    const QColor marked = liveView->pixmap(Qt::ReturnByValue).toImage().pixelColor(ring);
    // Comparing the channels is enough: the unmarked pixel passed isRed, with red above 180 and
    // green below 90, so it could not pass here.
    QVERIFY2(marked.green() > marked.red(), qPrintable(marked.name()));
    window.clearMarkers();
    QVERIFY(isRed(liveView->pixmap(Qt::ReturnByValue).toImage().pixelColor(ring)));

    // The sensor workspace stops the camera and hides the note.
    workstationSettings().deviceMode = QStringLiteral("vorn");
    window.applyWorkspaceMode();
    QVERIFY(!window.cameraController()->captureWorker());
    QVERIFY(!panel->isVisible());
    QVERIFY(window.close());
}

// Checks the note text, the clear button and the explain button without a camera. The window works
// from the marked list alone here.
void TestWindowLiveBlood::markedFindingIsNotedAndClearMarkersEmptiesIt()
{
    CameraViewer window;
    RecordingMessagePresenter messages;
    window.setMessagePresenter(&messages);
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    window.applyWorkspaceMode();
    auto *panel = window.findChild<MorphologyNotePanel *>();
    QVERIFY(panel);
    QCOMPARE(panel->noteLabel()->text(), QStringLiteral("—"));

    window.markedFindings().append(finding(QStringLiteral("Rouleaux Formation"), 4, QPoint(320, 240)));
    // Differs from the first entry in case and a trailing space as well as severity. The note must
    // still show one line, so names are matched after such differences are removed.
    window.markedFindings().append(finding(QStringLiteral("rouleaux formation "), 2, QPoint(100, 100)));
    window.updateMorphologyNote();
    QCOMPARE(panel->noteLabel()->text(),
             QStringLiteral("<b>Rouleaux Formation</b> — Red blood cells appear stacked together like a roll of "
                            "coins or a chain."));
    QVERIFY(panel->cautionLabel(0)->text().startsWith(QStringLiteral("Confirm every label")));
    // The related-video strip was ranked (no videos folder here).
    QCOMPARE(panel->clipsBox()->strip()->count(), 1);

    // Taken just before the click so that the later check measures the difference. Refreshes from
    // window start-up do not count, and the clear must cause exactly one.
    const int refreshes = window.workflowRefreshCount();
    QTest::mouseClick(panel->clearButton(), Qt::LeftButton);
    QVERIFY(window.markedFindings().isEmpty());
    QCOMPARE(panel->noteLabel()->text(), QStringLiteral("—"));
    QCOMPARE(panel->cautionLabel(2)->text(), QStringLiteral("—"));
    QCOMPARE(window.workflowRefreshCount(), refreshes + 1);

    // Nothing marked: Explain Session says so and plays nothing.
    QTest::mouseClick(panel->explainButton(), Qt::LeftButton);
    // The whole list is compared, which also shows that Clear Markers raised no message of its
    // own.
    QCOMPARE(messages.messages,
             QStringList{QStringLiteral("Explain Session|No active markers to explain. Add markers first.")});
    QVERIFY(!window.liveBlood()->isNarrating());

    // A marked finding whose clips are not installed here: each missing
    // clip is logged, nothing plays, and the next press explains again
    // instead of stopping a narration that never ran.
    window.markedFindings().append(finding(QStringLiteral("Microcytes"), 2, QPoint(-1, -1)));
    {
        // The recorder lives in its own block, so it covers the warnings of this one press and not
        // those of earlier steps.
        vornexa::test::LogRecorder log;
        QTest::mouseClick(panel->explainButton(), Qt::LeftButton);
        QVERIFY(!window.liveBlood()->isNarrating());
        QVERIFY2(log.warnings.contains(QStringLiteral("[Narrator] Playlist empty. Check audio files.")),
                 qPrintable(log.warnings.join(QLatin1Char('\n'))));
        // Severity 2 selects the mild cause clip, and its path in the warning shows which file was
        // looked for.
        QVERIFY(!log.warnings.filter(QStringLiteral("/anomalies/microcytes/cause_mild.wav")).isEmpty());
    }
    QCOMPARE(window.liveBlood()->narrator()->languageFolder(), QStringLiteral("ceb"));
    // Still the one message from the empty press: missing clips go to the log and not to the
    // operator.
    QCOMPARE(messages.messages.size(), 1);
}

// A scripted camera blocks inside a read, so the worker cannot finish and the window has to refuse
// the close. Releasing the hold at the end lets the same window close normally.
void TestWindowLiveBlood::closeIsRefusedWhileTheCameraDoesNotStop()
{
    CameraViewer window;
    RecordingMessagePresenter messages;
    window.setMessagePresenter(&messages);
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    window.applyWorkspaceMode();
    // Shared ownership, because the script reads the flag on the camera's thread and may still do
    // so after a failed check has left this function.
    auto hold = std::make_shared<std::atomic_bool>(true);
    auto camera = std::make_shared<ScriptedCamera>();
    camera->script = [hold](int) {
        // Polls the test's hold on the camera's own thread.
        while (hold->load())
            QThread::msleep(5);
        return ScriptedCamera::Read{};
    };
    // Must be installed before the retry, which opens the source. The factory wraps the same
    // ScriptedCamera, so the test can watch its read count from outside.
    window.cameraController()->setSourceFactory([camera] { return std::make_unique<ScriptedFrameSource>(camera); });
    window.retryCameraConnection();
    // Waits until the worker is really inside the blocked read. Closing sooner could stop the
    // camera before it got stuck, and the close would succeed.
    QTRY_VERIFY(camera->reads.load() > 0);

    // close() returns false when the window ignores the close event, and the window then stays on
    // screen.
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    QCOMPARE(messages.messages.value(0),
             QStringLiteral("Camera is still stopping|The camera did not stop within 3.5 seconds. Disconnect and "
                            "reconnect the device, then try again.\n\nPlease wait a moment and close the "
                            "application again."));
    // A retry while it is stuck starts nothing.
    CameraCaptureWorker *stuck = window.cameraController()->captureWorker();
    window.retryCameraConnection();
    QCOMPARE(messages.messages.value(1).section(QLatin1Char('|'), 0, 0), QStringLiteral("Camera unavailable"));
    // The same pointer means the refused retry neither replaced the stuck worker nor dropped it.
    QCOMPARE(window.cameraController()->captureWorker(), stuck);

    // The pending read now returns, the worker can end, and the second close goes through and
    // leaves no worker behind.
    hold->store(false);
    QVERIFY(window.close());
    QVERIFY(!window.cameraController()->captureWorker());
}

// Walks the review through its two refusals, then through one complete request to the local
// server. The steps build on each other: client name first, then a frame, then the reply, the
// dialog and the marked finding.
void TestWindowLiveBlood::aiReviewReachesTheReviewDialogAndRecordsTheTickedFinding()
{
    LocalHttpServer server;
    QVERIFY(server.listen());
    // The answer is prepared before the window exists, so the request finds it ready.
    server.answer(200, reviewReply());
    QDir().mkpath(QFileInfo(appConfigFilePath()).absolutePath());
    // Points the AI service at the local server, so the request stays on this machine. It is
    // written before the window is built.
    QVERIFY(writeJsonObjectFile(appConfigFilePath(),
                                QJsonObject{{QStringLiteral("ai_services"),
                                             QJsonObject{{QStringLiteral("openai_base_url"), server.baseUrl()}}}}));
    qputenv("HALCYRENTIX_OPENAI_API_KEY", "sk-window-test");

    CameraViewer window;
    RecordingMessagePresenter messages;
    window.setMessagePresenter(&messages);
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    window.applyWorkspaceMode();

    // The review dialog is built as the window would, then accepted by hand.
    int dialogs = 0;
    QStringList rows;
    QString status;
    // Replaces the way the dialog is run, since a modal one would wait for an operator. The lambda
    // holds local variables by reference, so it is valid only while this function runs.
    window.liveBlood()->setReviewRunner([&](const MorphologyCandidates &candidates, const QString &statusLine) {
        ++dialogs;
        MorphologyReviewDialog dialog(candidates, statusLine, &window);
        status = statusLine;
        for (int row = 0; row < dialog.table()->rowCount(); ++row) {
            QStringList cells;
            // item() is null for a cell without an item, and an empty string then keeps the
            // columns aligned in the joined row.
            for (int column = 0; column < dialog.table()->columnCount(); ++column)
                cells << (dialog.table()->item(row, column) ? dialog.table()->item(row, column)->text() : QString());
            rows << cells.join(QLatin1Char('|'));
        }
        // The operator presses "Add selected reviewed findings".
        dialog.addButton()->click();
        // Reads the choice from the dialog after the button press and while the dialog still
        // exists; it is destroyed when the runner returns.
        recordReviewedFindings(window.liveBlood(), dialog);
    });

    // No client yet: refused before anything is sent.
    window.requestAiImageReview();
    QCOMPARE(messages.messages.value(0).section(QLatin1Char('|'), 0, 0), QStringLiteral("Missing Info"));
    window.activeClient()->name = QStringLiteral("ANA CRUZ");
    // No frame yet.
    window.requestAiImageReview();
    QCOMPARE(messages.messages.value(1).section(QLatin1Char('|'), 0, 0), QStringLiteral("No Image"));
    // Both refusals came before any network use, so the server has not seen a connection.
    QCOMPARE(server.connections, 0);

    window.retryCameraConnection();
    QTRY_VERIFY(window.cameraController()->hasLatestFrame());
    window.requestAiImageReview();
    // The reply arrives asynchronously. The macro keeps the event loop running until the runner
    // has been called, and the checks below depend on that.
    QTRY_COMPARE_WITH_TIMEOUT(dialogs, 1, vornexa::test::waitBoundMs());
    QCOMPARE(server.requests.size(), 1);
    QCOMPARE(server.requests.first().path, QByteArray("/v1/chat/completions"));
    QCOMPARE(server.requests.first().header("Authorization"), QByteArray("Bearer sk-window-test"));
    QCOMPARE(rows.size(), 1);
    QVERIFY2(rows.first().contains(QStringLiteral("Rouleaux Formation")), qPrintable(rows.join(',')));
    QVERIFY(status.contains(QStringLiteral("Even light.")));
    // The field image must be gone from disk once the review has ended.
    QVERIFY(!QFileInfo::exists(fieldImagePath()));

    // The pre-ticked candidate is now a marked finding, noted beside the view.
    QCOMPARE(window.markedFindings().size(), 1);
    // The source tag tells findings that came through the AI review from others.
    QCOMPARE(window.markedFindings().first().source, QStringLiteral("ai-reviewed"));
    auto *panel = window.findChild<MorphologyNotePanel *>();
    // The test did not call updateMorphologyNote itself, so recording the reviewed finding has to
    // refresh the note.
    QVERIFY(panel->noteLabel()->text().startsWith(QStringLiteral("<b>Rouleaux Formation</b>")));
    qunsetenv("HALCYRENTIX_OPENAI_API_KEY");
    QVERIFY(window.close());
}

// init chose the microscope mode, in which the device button carries the AI review's text, tooltip
// and shortcut.
void TestWindowLiveBlood::deviceButtonOutsideTheSensorWorkspaceIsTheAiReview()
{
    CameraViewer window;
    RecordingMessagePresenter messages;
    window.setMessagePresenter(&messages);
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    window.applyWorkspaceMode();
    QPushButton *button = buttonWithText(&window, QStringLiteral("AI Image Review"));
    QVERIFY(button);
    // Switched from the live USB sensor at run time, it is back in the row.
    QVERIFY(button->isVisible());
    QCOMPARE(button->toolTip(), QStringLiteral("Review the current microscope field with AI; operator approval is "
                                               "required"));
    QCOMPARE(button->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+A")));
    button->click();
    // There is no frame either, yet the missing name is the one message: the client check comes
    // first and ends the request.
    QCOMPARE(messages.messages,
             QStringList{QStringLiteral("Missing Info|Please enter the client's name before reviewing the image.")});
}

// Findings belong to one client's session, so they must not carry over into the next.
void TestWindowLiveBlood::clientResetEmptiesTheMarkedFindings()
{
    CameraViewer window;
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    window.markedFindings().append(finding(QStringLiteral("Microcytes"), 3, QPoint(10, 10)));
    window.resetScanForNewSession();
    QVERIFY(window.markedFindings().isEmpty());
}

// Calls the painter's static functions directly, without a window or camera. One fixed time is
// passed in, so the opacity results do not depend on how fast the test runs.
void TestWindowLiveBlood::liveFramePainterCropsAndMarks()
{
    // A 400 x 200 frame in a 200 x 200 view keeps the middle 200 x 200.
    QCOMPARE(LiveFramePainter::cropFor(QSize(400, 200), QSize(200, 200)), QRect(100, 0, 200, 200));
    // The other direction: the view is twice as wide as high, so the full width of 200 allows a
    // height of 100, and the top edge is (400 - 100) / 2 = 150.
    QCOMPARE(LiveFramePainter::cropFor(QSize(200, 400), QSize(400, 200)), QRect(0, 150, 200, 100));
    // The crop's left edge is taken off first, then the scale is applied: (200 - 100) * 400 / 200
    // = 200 across and 100 * 400 / 200 = 200 down.
    QCOMPARE(LiveFramePainter::mapToView(QPoint(200, 100), QRect(100, 0, 200, 200), QSize(400, 400)),
             QPointF(200, 200));
    const QDateTime now = QDateTime::currentDateTime();
    // A marker starts invisible, is half opaque after 500 ms and has stopped at 1.0 by three
    // seconds. That is why finding() dates its markers back.
    QCOMPARE(LiveFramePainter::markerOpacity(now, now), 0.0);
    QCOMPARE(LiveFramePainter::markerOpacity(now.addMSecs(-500), now), 0.5);
    QCOMPARE(LiveFramePainter::markerOpacity(now.addSecs(-3), now), 1.0);
    QCOMPARE(LiveFramePainter::clientLine(QStringLiteral("ANA CRUZ"), QStringLiteral("34")),
             QStringLiteral("ANA CRUZ  •  34 yrs"));

    QImage frame(400, 200, QImage::Format_RGB888);
    // On plain white, a reddish pixel can come only from the marker.
    frame.fill(Qt::white);
    // The second finding has a position outside the frame, and the picture must still come out
    // right with it in the list.
    MorphologyFindings marks{finding(QStringLiteral("Microcytes"), 5, QPoint(200, 100)),
                             finding(QStringLiteral("Macrocytes"), 5, QPoint(-1, -1))};
    // The crop is (100, 0, 200, 200) and the view has the same size, so the scale is 1 and the
    // marker at (200, 100) lands at (100, 100).
    const QImage picture = LiveFramePainter::paint(frame, QSize(200, 200), QString(), marks, now);
    QCOMPARE(picture.size(), QSize(200, 200));
    // The ring of radius 6 around the centre is red (severity above 3).
    const QColor ring = picture.pixelColor(106, 100);
    // The pixel at x = 106 is the centre plus the radius. Low green separates red from the white
    // background, whose red channel is high too.
    QVERIFY2(ring.red() > 150 && ring.green() < 120, qPrintable(ring.name()));
    // The ring is hollow, so the marked cell stays visible inside it.
    QCOMPARE(picture.pixelColor(100, 100), QColor(Qt::white));
    // A null frame gives a null picture and not a blank one of the view's size.
    QVERIFY(LiveFramePainter::paint(QImage(), QSize(10, 10), QString(), {}, now).isNull());
}

// The test class is declared in a .cpp with Q_OBJECT, so its moc output has to be included below,
// after the class is defined.
VORNEXA_TEST_MAIN_WIDGETS(TestWindowLiveBlood)
#include "tst_windowliveblood.moc"
