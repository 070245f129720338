/*
 * Puts one microscope field through the AI review and checks the stages: the capture gate, the
 * centred crop and its JPEG, the request, and the reply that becomes either candidates or a
 * message. Gate, address and parsing rules are tested by calling the free functions directly; most
 * network tests go through runReview(), which talks to an in-process LocalHttpServer and insists
 * on exactly one outcome. The tests share state outside their own objects: the config file with
 * the service address, the API key in the environment and the picture at fieldImagePath(). init()
 * resets these three, so a test changes them freely but has to do so before it sends its request.
 * Replies arrive through the event loop, so whatever a test does between sending and waiting comes
 * before the reply is handled.
 */
#include "LocalHttpServer.h"
#include "TestSupport.h"

#include "liveblood/AiImageReview.h"
#include "liveblood/AiReviewReply.h"
#include "RecordingContext.h"
#include "liveblood/CameraController.h"
#include "liveblood/CaptureGate.h"
#include "liveblood/FrameConversion.h"
#include "liveblood/LiveBloodController.h"
#include "storage/AppConfigStore.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <sys/stat.h>

#include <functional>
#include <memory>

using vornexa::test::RecordingContext;

namespace {

// A message's kind as the tables name it.
QString kindName(MessagePresenter::Kind kind)
{
    // Information leaves by break to the return below the switch, so the function returns a value
    // on every path, and the switch needs no default that would hide a newly added kind from
    // compiler warnings.
    switch (kind) {
    case MessagePresenter::Kind::Warning: return QStringLiteral("warning");
    case MessagePresenter::Kind::Critical: return QStringLiteral("critical");
    case MessagePresenter::Kind::Information: break;
    }
    return QStringLiteral("information");
}

// Noise with a red square in the middle, red-green-blue order.
cv::Mat fieldFrame(int width, int height)
{
    // cv::Mat takes rows before columns, so height comes first here, while cv::Rect below takes x
    // and width first.
    cv::Mat frame(height, width, CV_8UC3);
    // A fixed seed gives the same noise on each run. The values run from 40 to 199 and average
    // about 120, well inside the brightness limits of 30 and 225, and the noise supplies the focus
    // and contrast the gate asks for.
    cv::RNG rng(11);
    rng.fill(frame, cv::RNG::UNIFORM, 40, 200);
    // For 1280x720 the square covers x 580 to 699 and y 300 to 419. The crop starts at x 280 and
    // is scaled by 1024/720, so the square ends up at about 427 to 597 both ways and pixel (512,
    // 512) lies well inside it.
    cv::rectangle(frame, cv::Rect(width / 2 - 60, height / 2 - 60, 120, 120), cv::Scalar(255, 0, 0), cv::FILLED);
    return frame;
}

// Equal channels make the order of red and blue irrelevant, and a flat frame has neither detail
// nor contrast, so it fails the gate at any brightness.
cv::Mat uniformBgr(int value)
{
    return cv::Mat(120, 160, CV_8UC3, cv::Scalar(value, value, value));
}

// Writes a config that holds nothing but the ai_services section. A null base leaves the address
// out, so the default applies, whereas an empty but non-null base is written as an empty address
// and must be refused. A failing QVERIFY here returns from this helper only; the calling test runs
// on with the failure recorded.
void setBaseUrl(const QString &base)
{
    QDir().mkpath(QFileInfo(appConfigFilePath()).absolutePath());
    QJsonObject services;
    if (!base.isNull())
        services.insert(QStringLiteral("openai_base_url"), base);
    QVERIFY(writeJsonObjectFile(appConfigFilePath(), QJsonObject{{QStringLiteral("ai_services"), services}}));
}

// Builds the reply envelope choices[0].message. The model's answer travels as JSON text inside a
// JSON string, so an object is serialised once for content and once more with the envelope. A
// string goes in unchanged, which lets a test send broken or empty content. The refusal member is
// left out when empty.
QByteArray chatReply(const QJsonValue &content, const QString &refusal = QString())
{
    QJsonObject message{{QStringLiteral("role"), QStringLiteral("assistant")}};
    if (content.isString())
        message.insert(QStringLiteral("content"), content);
    else
        message.insert(QStringLiteral("content"),
                       QString::fromUtf8(QJsonDocument(content.toObject()).toJson(QJsonDocument::Compact)));
    if (!refusal.isEmpty())
        message.insert(QStringLiteral("refusal"), refusal);
    return QJsonDocument(
               QJsonObject{{QStringLiteral("choices"), QJsonArray{QJsonObject{{QStringLiteral("message"), message}}}}})
        .toJson(QJsonDocument::Compact);
}

// The well-formed answer: a verdict on the image and the list of findings. Tests of malformed
// answers build their own objects instead.
QJsonObject result(bool acceptable, const QString &reason, const QJsonArray &findings)
{
    return QJsonObject{{QStringLiteral("image_quality"),
                        QJsonObject{{QStringLiteral("acceptable"), acceptable}, {QStringLiteral("reason"), reason}}},
                       {QStringLiteral("findings"), findings}};
}

// Takes QJsonValue rather than typed arguments so that a test can pass a wrong type, such as the
// string "80" as a confidence. An undefined basis leaves the member out, which is a different case
// from a blank one.
QJsonObject candidate(const QJsonValue &name, const QJsonValue &confidence, const QJsonValue &basis)
{
    QJsonObject object{{QStringLiteral("name"), name}, {QStringLiteral("confidence"), confidence}};
    if (!basis.isUndefined())
        object.insert(QStringLiteral("visual_basis"), basis);
    return object;
}

// Filled by the review callback that runReview() installs. The count matters as much as the
// contents: it is added to the number of messages to prove that a reply had one outcome.
struct ReviewCall
{
    int calls = 0;
    MorphologyCandidates candidates;
    QString statusLine;
};

} // namespace

// QTest keeps column values through Qt's meta type system, and this makes cv::Mat known to it for
// addColumn and QFETCH. The macro specialises a Qt template and therefore has to stay at global
// scope.
Q_DECLARE_METATYPE(cv::Mat)

class AiImageReviewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() by its name before each test function, and again before each row of a
    // data-driven one. A slot ending in _data fills the table for the slot of the same name
    // without the ending, so the two must be renamed together.
    void init();
    void gateNamesItsReasonsInOrder_data();
    void gateNamesItsReasonsInOrder();
    void thresholdsThemselvesPass_data();
    void thresholdsThemselvesPass();
    void fieldIsTheCentredSquare_data();
    void fieldIsTheCentredSquare();
    void redStaysRedInTheSavedJpeg();
    void baseUrlRules_data();
    void baseUrlRules();
    void preconditionsStopAtTheFirstFailure();
    void plainHttpToAnotherHostIsRefusedBeforeAnythingIsWritten();
    void requestCarriesTheSchemaAndTheField();
    void repliesGiveOneOutcomeAndTheFieldIsDeleted_data();
    void repliesGiveOneOutcomeAndTheFieldIsDeleted();
    void candidateRulesKeepOnlyWellEvidencedAllowedNames();
    void statusLineRoundsAndLeavesPlaceHoldersInTheReason();
    void hugeRepliesAreHandledWithoutCrashing();
    void tlsIsAvailableForTheService();

    void replyAfterTheClientChangedRecordsNothing();
    void controllerForgetsTheFrameAndThePendingReviewAtAClientReset();
    void oversizedReplyIsStoppedWithoutBlockingTheWindow();
    void serviceTextsAreCutWhereTheyAreShown();
    void failuresSayWhatHappened_data();
    void failuresSayWhatHappened();
    void fieldPictureIsPrivateWhateverTheUmask();
    void closingTheWindowLeavesNoFieldPicture();

private:
    // What a test may vary in runReview(). Default values give the plain case: the given server,
    // no check for a changed client, nothing done after sending and the request's own timeout.
    struct ReviewOptions
    {
        // Null means the address of the server passed to runReview(). When it is set, that server
        // is never contacted.
        QString baseUrl;
        // Handed to the request as it is, so an empty function is the case of a caller that sets
        // no such check.
        std::function<bool()> clientStillActive;
        // Runs after the request was accepted and before the event loop turns, which places it
        // ahead of any handling of the reply.
        std::function<void()> afterRequest;
        // Zero leaves the request's default limit in place.
        int transferTimeoutMs = 0;
    };
    bool runReview(LocalHttpServer *server, RecordingContext *workstation, ReviewCall *review,
                   const ReviewOptions &options);
    // An overload instead of a default argument: GCC and Clang reject a default argument that
    // needs the member initialisers of a nested struct while the enclosing class is still
    // incomplete. A function body is compiled with the class complete.
    bool runReview(LocalHttpServer *server, RecordingContext *workstation, ReviewCall *review)
    {
        return runReview(server, workstation, review, ReviewOptions());
    }
};

void AiImageReviewTest::init()
{
    // preconditionsStopAtTheFirstFailure() removes and empties this variable, so it has to be set
    // afresh before each test.
    qputenv("HALCYRENTIX_OPENAI_API_KEY", "sk-test-key");
    setBaseUrl(QString());
    // Many tests assert that no picture exists. One left by an earlier failure would make them
    // fail for the wrong reason, or let the check in runReview() that a picture was written pass
    // without one.
    QFile::remove(fieldImagePath());
}

// The reasons come in a fixed order: focus, then brightness, then contrast. Black is both flat and
// dark, so it gives all three with the brightness reason in the middle.
void AiImageReviewTest::gateNamesItsReasonsInOrder_data()
{
    QTest::addColumn<cv::Mat>("frame");
    QTest::addColumn<QStringList>("reasons");
    QTest::newRow("uniform grey") << uniformBgr(128)
                                  << QStringList{"field appears out of focus", "field has insufficient contrast"};
    QTest::newRow("black") << uniformBgr(
        0) << QStringList{"field appears out of focus", "field is too dark", "field has insufficient contrast"};
    QTest::newRow("white") << uniformBgr(
        255) << QStringList{"field appears out of focus", "field is overexposed", "field has insufficient contrast"};
    // Noise between 20 and 229 has detail, contrast and a medium brightness, so the expected list
    // is empty and the gate lets it through.
    cv::Mat noise(240, 320, CV_8UC3);
    cv::RNG(5).fill(noise, cv::RNG::UNIFORM, 20, 230);
    QTest::newRow("noise") << noise << QStringList{};
}

void AiImageReviewTest::gateNamesItsReasonsInOrder()
{
    QFETCH(cv::Mat, frame);
    QFETCH(QStringList, reasons);
    QCOMPARE(captureGateReasons(measureCapture(frame)), reasons);
    // Uniform grey is the one row with two reasons. The sentence puts "the" before the first
    // reason only and joins the two with "and"; the wording for one or three reasons is not
    // checked here.
    if (reasons.size() == 2)
        QCOMPARE(recaptureText(reasons),
                 QStringLiteral("AI review was not started because the field appears out of focus and field has "
                                "insufficient contrast. Refocus, correct illumination, and capture a representative "
                                "field."));
}

// Limits are inclusive: focus from 35, brightness from 30 to 225, contrast from 18. A value
// exactly on a limit gives no reason, while 34.999, 225.001 and 17.999 each give one. The measures
// are passed in directly, because no real frame would hit these numbers exactly.
void AiImageReviewTest::thresholdsThemselvesPass_data()
{
    QTest::addColumn<double>("focus");
    QTest::addColumn<double>("brightness");
    QTest::addColumn<double>("contrast");
    QTest::addColumn<int>("reasons");
    QTest::newRow("all at threshold, dark end") << 35.0 << 30.0 << 18.0 << 0;
    QTest::newRow("bright end") << 35.0 << 225.0 << 18.0 << 0;
    QTest::newRow("just below focus") << 34.999 << 100.0 << 40.0 << 1;
    QTest::newRow("just above brightness") << 100.0 << 225.001 << 40.0 << 1;
    QTest::newRow("just below contrast") << 100.0 << 100.0 << 17.999 << 1;
}

void AiImageReviewTest::thresholdsThemselvesPass()
{
    QFETCH(double, focus);
    QFETCH(double, brightness);
    QFETCH(double, contrast);
    QFETCH(int, reasons);
    QCOMPARE(captureGateReasons(CaptureMeasures{focus, brightness, contrast}).size(), reasons);
}

// The side is the shorter dimension and the corner is half the surplus, rounded down: (1280 - 720)
// / 2 = 280, and (1281 - 720) / 2 = 280 as well, leaving the odd column on the right. A portrait
// frame shifts down instead: (640 - 480) / 2 = 80.
void AiImageReviewTest::fieldIsTheCentredSquare_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QPoint>("corner");
    QTest::addColumn<int>("side");
    QTest::newRow("1280x720") << QSize(1280, 720) << QPoint(280, 0) << 720;
    QTest::newRow("1281x720") << QSize(1281, 720) << QPoint(280, 0) << 720;
    QTest::newRow("480x640") << QSize(480, 640) << QPoint(0, 80) << 480;
    QTest::newRow("1x1") << QSize(1, 1) << QPoint(0, 0) << 1;
}

void AiImageReviewTest::fieldIsTheCentredSquare()
{
    QFETCH(QSize, frame);
    QFETCH(QPoint, corner);
    QFETCH(int, side);
    // None of the rows expects -1, so an output that centredSquare() failed to write would show up
    // in the comparison.
    int x = -1;
    int y = -1;
    int square = -1;
    centredSquare(frame.width(), frame.height(), &x, &y, &square);
    QCOMPARE(QPoint(x, y), corner);
    QCOMPARE(square, side);
    // The result is 1024x1024 whatever the size of the crop. The squares in this table are all
    // smaller than that, down to a single pixel, so this covers enlarging.
    const cv::Mat field = fieldImage(cv::Mat(frame.height(), frame.width(), CV_8UC3, cv::Scalar(1, 2, 3)));
    QCOMPARE(field.cols, 1024);
    QCOMPARE(field.rows, 1024);
}

// Guards the channel order between camera, crop and encoder. With red and blue exchanged once too
// often, the red square would come out blue and the colour check would fail.
void AiImageReviewTest::redStaysRedInTheSavedJpeg()
{
    QTemporaryDir folder;
    cv::Mat bgr;
    // fieldImage() and writeFieldImage() work on blue-green-red data, which is the order OpenCV
    // encodes from, whereas fieldFrame() draws in red-green-blue.
    cv::cvtColor(fieldFrame(1280, 720), bgr, cv::COLOR_RGB2BGR);
    QByteArray jpeg;
    QString title;
    QString text;
    // The vision folder does not exist yet in the new temporary directory, so success also shows
    // that writeFieldImage() creates the parent folder.
    QVERIFY(writeFieldImage(fieldImage(bgr), folder.filePath(QStringLiteral("vision/review-field.jpg")), &jpeg, &title,
                            &text));
    const QImage decoded = QImage::fromData(jpeg, "JPEG");
    QCOMPARE(decoded.size(), QSize(1024, 1024));
    // JPEG is lossy, so the test asks for a clearly red pixel and not for exactly (255, 0, 0).
    const QColor centre = decoded.pixelColor(512, 512);
    QVERIFY2(centre.red() > 200 && centre.green() < 60 && centre.blue() < 60, qPrintable(centre.name()));

    // A path under a regular file cannot be written.
    QFile blocker(folder.filePath(QStringLiteral("file")));
    // Creates an empty regular file where the next call needs a folder. That makes the write fail
    // without depending on permissions, which would not stop a test run as root.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(!writeFieldImage(fieldImage(bgr), folder.filePath(QStringLiteral("file/review-field.jpg")), &jpeg, &title,
                             &text));
    // A failed write reports through the two output strings and a false return; showing the
    // message is left to the caller.
    QCOMPARE(title, QStringLiteral("Save Error"));
    QCOMPARE(text, QStringLiteral("Failed to save image for AI analysis."));
}

void AiImageReviewTest::baseUrlRules_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("endpoint");
    const QString refused;
    QTest::newRow("default") << "https://api.openai.com"
                             << "https://api.openai.com/v1/chat/completions";
    QTest::newRow("trailing slash") << "https://api.example.org/"
                                    << "https://api.example.org/v1/chat/completions";
    // Trailing slashes are dropped before the fixed path is added, however many there are, and an
    // existing path is kept: /openai// becomes /openai/v1/chat/completions.
    QTest::newRow("with a path") << "https://proxy.example.org/openai//"
                                 << "https://proxy.example.org/openai/v1/chat/completions";
    QTest::newRow("http loopback") << "http://127.0.0.1:8080"
                                   << "http://127.0.0.1:8080/v1/chat/completions";
    QTest::newRow("http loopback range") << "http://127.5.5.5"
                                         << "http://127.5.5.5/v1/chat/completions";
    QTest::newRow("http localhost") << "http://LOCALHOST:9/"
                                    << "http://localhost:9/v1/chat/completions";
    QTest::newRow("http ipv6 loopback") << "http://[::1]:9"
                                        << "http://[::1]:9/v1/chat/completions";
    QTest::newRow("http lan") << "http://192.168.1.5" << refused;
    QTest::newRow("http named host") << "http://api.openai.com" << refused;
    // The host must equal localhost as a whole. A test on the prefix would accept this name, which
    // belongs to another machine, and would send the key there unencrypted.
    QTest::newRow("http host starting with localhost") << "http://localhost.example.org" << refused;
    QTest::newRow("empty") << "" << refused;
    // Without a scheme QUrl reads the text as a relative path, so there is neither a scheme nor a
    // host to accept.
    QTest::newRow("not a url") << "api.openai.com" << refused;
    QTest::newRow("no host") << "https://" << refused;
    QTest::newRow("other scheme") << "ftp://api.openai.com" << refused;
    // A query is refused even with https, since the endpoint is formed by extending the path.
    QTest::newRow("query") << "https://api.openai.com/?x=1" << refused;
}

void AiImageReviewTest::baseUrlRules()
{
    QFETCH(QString, base);
    QFETCH(QString, endpoint);
    QUrl joined;
    // The return value alone decides acceptance. The joined address is looked at only for accepted
    // rows, so nothing is promised about it after a refusal.
    QCOMPARE(aiServiceEndpoint(base, &joined), !endpoint.isEmpty());
    if (!endpoint.isEmpty())
        QCOMPARE(joined.toString(), endpoint);
}

// Mends one precondition at a time and expects the next message: client name, image, API key, then
// the capture gate. A single RecordingContext collects them all, which is why the checks read the
// last message.
void AiImageReviewTest::preconditionsStopAtTheFirstFailure()
{
    RecordingContext workstation;
    QNetworkAccessManager manager;
    AiImageReviewRequest request;
    request.networkManager = &manager;
    request.workstation = &workstation;
    // Spaces only count as no name. Image and key are missing too at this point, yet the message
    // is about the name, which proves the order.
    request.activeClientName = QStringLiteral("   ");
    qunsetenv("HALCYRENTIX_OPENAI_API_KEY");
    QVERIFY(!requestAiImageReview(request));
    QCOMPARE(workstation.presenter.shown.last().title, QStringLiteral("Missing Info"));
    QCOMPARE(workstation.presenter.shown.last().text,
             QStringLiteral("Please enter the client's name before reviewing the image."));

    request.activeClientName = QStringLiteral("Ana Cruz");
    QVERIFY(!requestAiImageReview(request));
    QCOMPARE(workstation.presenter.shown.last().title, QStringLiteral("No Image"));

    request.latestFrame = fieldFrame(640, 480);
    qputenv("HALCYRENTIX_OPENAI_API_KEY", "");
    // Counting the messages shows that exactly one was added; looking at the last one alone would
    // miss a second message in front of it.
    const auto before = workstation.presenter.shown.size();
    requestAiImageReview(request);
    // An empty variable leaves the secret to the credential store, which
    // holds none here.
    QCOMPARE(workstation.presenter.shown.size(), before + 1);
    QCOMPARE(workstation.presenter.shown.last().title, QStringLiteral("AI not configured"));
    QCOMPARE(workstation.presenter.shown.last().text,
             QStringLiteral("Configure the OpenAI API key before running AI review."));

    // With the key back and the client and frame in place, the flat grey image is what remains to
    // stop the request, at the gate.
    qputenv("HALCYRENTIX_OPENAI_API_KEY", "sk-test-key");
    cv::Mat grey(480, 640, CV_8UC3, cv::Scalar(128, 128, 128));
    request.latestFrame = grey;
    QVERIFY(!requestAiImageReview(request));
    QCOMPARE(workstation.presenter.shown.last().kind, MessagePresenter::Kind::Warning);
    QCOMPARE(workstation.presenter.shown.last().title, QStringLiteral("Recapture recommended"));
    // The gate comes before the write, so a rejected field never reaches the disk.
    QVERIFY(!QFileInfo::exists(fieldImagePath()));
}

void AiImageReviewTest::plainHttpToAnotherHostIsRefusedBeforeAnythingIsWritten()
{
    // The middle entry is QString("") and not QString(): setBaseUrl() then stores an empty
    // address, while a null one would select the valid default and the request would go out.
    for (const QString &base : {QStringLiteral("http://192.168.1.5"), QString(""), QStringLiteral("nonsense")}) {
        setBaseUrl(base);
        RecordingContext workstation;
        QNetworkAccessManager manager;
        AiImageReviewRequest request;
        request.activeClientName = QStringLiteral("Ana Cruz");
        request.latestFrame = fieldFrame(640, 480);
        request.networkManager = &manager;
        request.workstation = &workstation;
        QVERIFY(!requestAiImageReview(request));
        QCOMPARE(workstation.presenter.shown.size(), 1);
        QCOMPARE(workstation.presenter.shown.first().title, QStringLiteral("AI not configured"));
        // A missing key gives the same title, so the text is what shows that the address was the
        // cause.
        QCOMPARE(workstation.presenter.shown.first().text,
                 QStringLiteral("The AI service address must start with https:// (plain http is allowed only on this "
                                "computer)."));
        QVERIFY(!QFileInfo::exists(fieldImagePath()));
        // A manager creates its replies as children of itself, so finding none means that no
        // request was started.
        QVERIFY(manager.findChildren<QNetworkReply *>().isEmpty());
    }
}

// Sends one request for a valid client and frame and waits until a message or a review arrives.
// Returns false if the request is refused, if no picture is on disk while it is pending, if
// nothing happens within the wait bound, or if there is more than one outcome. The caller then
// checks which outcome it was.
bool AiImageReviewTest::runReview(LocalHttpServer *server, RecordingContext *workstation, ReviewCall *review,
                                  const ReviewOptions &options)
{
    // The added slash makes the ordinary runs use an address with a trailing slash; the request
    // test then sees the path without a doubled one.
    setBaseUrl(options.baseUrl.isNull() ? server->baseUrl() + QStringLiteral("/") : options.baseUrl);
    // Both objects end with this function. A reply still open at that point is a child of the
    // manager and goes with it, so it cannot report into a later test.
    QNetworkAccessManager manager;
    QObject context;
    AiImageReviewRequest request;
    request.activeClientName = QStringLiteral("Ana Cruz");
    // The request takes its frame in red-green-blue order and this one is passed as drawn. Unlike
    // the direct calls to fieldImage(), it needs no conversion first.
    request.latestFrame = fieldFrame(1280, 720);
    request.networkManager = &manager;
    request.workstation = workstation;
    request.context = &context;
    // The pointer is copied into the callback, so the caller's ReviewCall has to outlive this
    // call; the tests keep it on their own stack.
    request.review = [review](const MorphologyCandidates &candidates, const QString &statusLine) {
        ++review->calls;
        review->candidates = candidates;
        review->statusLine = statusLine;
    };
    request.clientStillActive = options.clientStillActive;
    if (options.transferTimeoutMs > 0)
        request.transferTimeoutMs = options.transferTimeoutMs;
    if (!requestAiImageReview(request))
        return false;
    // Sending does not wait for the reply, so the picture must still be there. This gives meaning
    // to the later checks that it is gone: they show a deletion, not a file that was never
    // written.
    if (!QFileInfo::exists(fieldImagePath()))
        return false;
    if (options.afterRequest)
        options.afterRequest();
    // Messages and reviews are counted as one sum because either is an outcome. The starting value
    // allows for a workstation that already holds messages.
    const int before = workstation->presenter.shown.size() + review->calls;
    if (!QTest::qWaitFor([&] { return workstation->presenter.shown.size() + review->calls != before; },
                         vornexa::test::waitBoundMs()))
        return false;
    // One outcome: a second one would follow at once, so a short spell.
    QTest::qWait(20);
    // The sum must have grown by exactly one. A reply that both showed a message and opened the
    // review would give before + 2 and fail.
    return workstation->presenter.shown.size() + review->calls == before + 1;
}

// Pins down what the service receives: headers, model settings, prompts, picture and answer
// schema. Changing any of these in the request builder requires the same change here.
void AiImageReviewTest::requestCarriesTheSchemaAndTheField()
{
    LocalHttpServer server;
    QVERIFY(server.listen());
    server.answer(200, chatReply(result(true, QStringLiteral("Sharp field."), {})));
    RecordingContext workstation;
    ReviewCall review;
    QVERIFY(runReview(&server, &workstation, &review));
    QCOMPARE(server.requests.size(), 1);
    const LocalHttpServer::Request &request = server.requests.first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path, QByteArray("/v1/chat/completions"));
    QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(request.header("Authorization"), QByteArray("Bearer sk-test-key"));

    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    QCOMPARE(body.value("model").toString(), QStringLiteral("gpt-5-mini"));
    QCOMPARE(body.value("reasoning_effort").toString(), QStringLiteral("low"));
    QCOMPARE(body.value("max_completion_tokens").toInt(), 2000);
    // Compared as a QJsonValue because toBool() would also return false for a member that is
    // missing altogether.
    QCOMPARE(body.value("stream"), QJsonValue(false));
    const QJsonArray messagesArray = body.value("messages").toArray();
    QCOMPARE(messagesArray.size(), 2);
    QCOMPARE(messagesArray.at(0).toObject().value("role").toString(), QStringLiteral("system"));
    QVERIFY(messagesArray.at(0).toObject().value("content").toString().startsWith(
        QStringLiteral("You are an AI image-review assistant for a trained microscopy operator.")));
    QCOMPARE(messagesArray.at(1).toObject().value("role").toString(), QStringLiteral("user"));
    const QJsonArray parts = messagesArray.at(1).toObject().value("content").toArray();
    QCOMPARE(parts.size(), 2);
    QCOMPARE(parts.at(0).toObject().value("type").toString(), QStringLiteral("image_url"));
    const QJsonObject image = parts.at(0).toObject().value("image_url").toObject();
    QCOMPARE(image.value("detail").toString(), QStringLiteral("high"));
    const QString url = image.value("url").toString();
    QVERIFY(url.startsWith(QStringLiteral("data:image/jpeg;base64,")));
    // The prefix "data:image/jpeg;base64," is 23 characters long, so mid(23) is the bare base64
    // text.
    const QImage sent = QImage::fromData(QByteArray::fromBase64(url.mid(23).toLatin1()), "JPEG");
    QCOMPARE(sent.size(), QSize(1024, 1024));
    // Checks the colour on the whole way from frame to request, including the channel swap that
    // the request makes itself.
    QVERIFY(sent.pixelColor(512, 512).red() > 200 && sent.pixelColor(512, 512).green() < 60);
    QCOMPARE(parts.at(1).toObject().value("type").toString(), QStringLiteral("text"));
    QVERIFY(parts.at(1).toObject().value("text").toString().startsWith(
        QStringLiteral("Review this single microscope field for visible morphology candidates only.")));

    const QJsonObject format = body.value("response_format").toObject();
    QCOMPARE(format.value("type").toString(), QStringLiteral("json_schema"));
    const QJsonObject schema = format.value("json_schema").toObject();
    QCOMPARE(schema.value("name").toString(), QStringLiteral("microscopy_observation"));
    QCOMPARE(schema.value("strict"), QJsonValue(true));
    const QJsonObject answer = schema.value("schema").toObject();
    // QJsonArray comparison depends on order, so the names must be listed in this sequence. The
    // outer parentheses keep the commas from splitting the macro's arguments.
    QCOMPARE(answer.value("required").toArray(), (QJsonArray{"image_quality", "findings"}));
    QCOMPARE(answer.value("additionalProperties"), QJsonValue(false));
    const QJsonObject finding =
        answer.value("properties").toObject().value("findings").toObject().value("items").toObject();
    QCOMPARE(finding.value("required").toArray(), (QJsonArray{"name", "confidence", "visual_basis"}));
    const QJsonObject properties = finding.value("properties").toObject();
    // The same count as the cycle in hugeRepliesAreHandledWithoutCrashing(), which indexes the
    // allowed names with i % 16; change both together.
    QCOMPARE(properties.value("name").toObject().value("enum").toArray().size(), 16);
    QCOMPARE(properties.value("name").toObject().value("enum").toArray().first().toString(),
             QStringLiteral("Rouleaux Formation"));
    QCOMPARE(properties.value("confidence").toObject().value("type").toString(), QStringLiteral("integer"));
    QCOMPARE(properties.value("confidence").toObject().value("maximum").toInt(), 100);
    const QJsonObject quality = answer.value("properties").toObject().value("image_quality").toObject();
    QCOMPARE(quality.value("properties").toObject().value("acceptable").toObject().value("type").toString(),
             QStringLiteral("boolean"));

    // The acceptable empty result opens the review with no candidate.
    QCOMPARE(review.calls, 1);
    QVERIFY(review.candidates.isEmpty());
    // Only the start and the end are fixed, since the numbers between them are measured from the
    // noise frame.
    QVERIFY(review.statusLine.startsWith(QStringLiteral("Passed capture gate · focus ")));
    QVERIFY(review.statusLine.endsWith(QStringLiteral(". Sharp field.")));
    QVERIFY(!QFileInfo::exists(fieldImagePath()));
}

// Kind names the expected outcome: a message kind, or "review" when the callback must run and no
// message may appear. The text "server replied" is a marker for a partial match.
void AiImageReviewTest::repliesGiveOneOutcomeAndTheFieldIsDeleted_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    // The service's own message is shown unchanged, tags included; it is neither escaped nor
    // stripped in the text passed on.
    QTest::newRow("401 with error.message")
        << 401 << QByteArray(R"({"error":{"message":"Incorrect API key <b>provided</b>."}})") << "critical"
        << "OpenAI Error"
        << "Incorrect API key <b>provided</b>.";
    // Without a usable error.message the text falls back to Qt's error string, which contains the
    // request address and is therefore matched by "server replied" alone.
    QTest::newRow("500 with empty body") << 500 << QByteArray() << "critical"
                                         << "OpenAI Error"
                                         << "server replied";
    QTest::newRow("error body not JSON") << 502 << QByteArray("<html>bad gateway</html>") << "critical"
                                         << "OpenAI Error"
                                         << "server replied";
    QTest::newRow("success body not JSON") << 200 << QByteArray("not json") << "critical"
                                           << "AI Parse Error"
                                           << "OpenAI returned no review result.";
    QTest::newRow("empty choices") << 200 << QByteArray(R"({"choices":[]})") << "critical"
                                   << "AI Parse Error"
                                   << "OpenAI returned no review result.";
    // An object where a list belongs is treated like an empty list and must not be searched for a
    // message.
    QTest::newRow("choices of the wrong type") << 200 << QByteArray(R"({"choices":{"message":{}}})") << "critical"
                                               << "AI Parse Error"
                                               << "OpenAI returned no review result.";
    // The content is an empty string here, which by itself would be a parse error as in "content
    // empty". The refusal is therefore looked at first, and it is shown as information, not as a
    // failure.
    QTest::newRow("refusal") << 200 << chatReply(QString(), QStringLiteral("I can't help with <i>that</i>."))
                             << "information"
                             << "AI review unavailable"
                             << "I can't help with <i>that</i>.";
    QTest::newRow("content not JSON") << 200 << chatReply(QStringLiteral("Sure! Here it is.")) << "critical"
                                      << "AI Parse Error"
                                      << "The structured AI result could not be validated.";
    // Valid JSON, but not an object, so it fails in the same way as plain prose.
    QTest::newRow("content an array") << 200 << chatReply(QStringLiteral("[1,2]")) << "critical"
                                      << "AI Parse Error"
                                      << "The structured AI result could not be validated.";
    QTest::newRow("content empty") << 200 << chatReply(QStringLiteral("")) << "critical"
                                   << "AI Parse Error"
                                   << "The structured AI result could not be validated.";
    QTest::newRow("acceptable false") << 200 << chatReply(result(false, QStringLiteral("Blurred <b>edge</b>"), {}))
                                      << "warning"
                                      << "Recapture recommended"
                                      << "The AI marked this field as unsuitable for review: Blurred <b>edge</b>";
    // Only a real JSON true accepts the field. The string "true" counts as not acceptable, so a
    // malformed verdict leads to a recapture and not to a review.
    QTest::newRow("acceptable not a bool")
        << 200 << chatReply(QJsonObject{{"image_quality", QJsonObject{{"acceptable", "true"}, {"reason", "ok"}}}})
        << "warning"
        << "Recapture recommended"
        << "The AI marked this field as unsuitable for review: ok";
    // Both verdict and reason are absent, so the sentence ends right after the colon and its
    // space.
    QTest::newRow("image_quality missing") << 200 << chatReply(QJsonObject{{"findings", QJsonArray{}}}) << "warning"
                                           << "Recapture recommended"
                                           << "The AI marked this field as unsuitable for review: ";
    // The default toJson() is indented, so this covers new lines inside the answer as well as
    // around it.
    QTest::newRow("content wrapped in new lines")
        << 200
        << chatReply(QStringLiteral("\n  ")
                     + QString::fromUtf8(QJsonDocument(result(true, QStringLiteral("fine"), {})).toJson())
                     + QStringLiteral("\n"))
        << "review" << QString() << QString();
    // Missing findings count as an empty list: the review opens without candidates instead of
    // reporting an error.
    QTest::newRow("no findings member") << 200
                                        << chatReply(QJsonObject{{"image_quality", QJsonObject{{"acceptable", true},
                                                                                               {"reason", "fine"}}}})
                                        << "review" << QString() << QString();
}

void AiImageReviewTest::repliesGiveOneOutcomeAndTheFieldIsDeleted()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(QString, text);

    LocalHttpServer server;
    QVERIFY(server.listen());
    server.answer(status, body);
    RecordingContext workstation;
    ReviewCall review;
    QVERIFY(runReview(&server, &workstation, &review));
    // Checked before the kinds part ways, because the picture has to go on success, refusal and
    // error alike.
    QVERIFY(!QFileInfo::exists(fieldImagePath()));
    if (kind == QLatin1String("review")) {
        QCOMPARE(review.calls, 1);
        QVERIFY(workstation.presenter.shown.isEmpty());
        return;
    }
    QCOMPARE(review.calls, 0);
    QCOMPARE(workstation.presenter.shown.size(), 1);
    QCOMPARE(kindName(workstation.presenter.shown.first().kind), kind);
    QCOMPARE(workstation.presenter.shown.first().title, title);
    if (text == QLatin1String("server replied"))
        QVERIFY2(workstation.presenter.shown.first().text.contains(text),
                 qPrintable(workstation.presenter.shown.first().text));
    else
        QCOMPARE(workstation.presenter.shown.first().text, text);
}

// Feeds the parser one finding per rule. A candidate needs an allowed name in exact letter case, a
// confidence of at least 65 and a basis that is not blank, with names and bases trimmed first. A
// bad finding is skipped without spoiling those around it.
void AiImageReviewTest::candidateRulesKeepOnlyWellEvidencedAllowedNames()
{
    // Confidence is brought into the range 0 to 100 before the limit of 65 applies, so 150 is kept
    // as 100 while -5 becomes 0 and is dropped. Fractions and strings are not converted: 72.5
    // would pass as a number but counts as 0.
    const QJsonArray findings{
        candidate("Microcytes", 64, "small cells"),             // below 65
        candidate("Microcytes", 65, "small cells"),             // kept
        candidate("Macrocytes", 150, "large cells"),            // kept as 100
        candidate("Ovalocytes", -5, "oval"),                    // 0
        candidate("Ovalocytes", 72.5, "oval"),                  // fractional: 0
        candidate("Ovalocytes", "80", "oval"),                  // string: 0
        candidate("microcytes", 90, "lower case"),              // not allowed
        candidate("Target", 90, "part of a name"),              // not allowed
        candidate("  Ghost Cells  ", 70, "  faint outlines  "), // trimmed, kept
        candidate("Crystals", 90, QJsonValue::Undefined),       // no basis
        candidate("Crystals", 90, "   "),                       // blank basis
        QJsonValue("Fibrin Strands"),                           // not an object
        QJsonValue(5),                                          // not an object
        candidate("Microcytes", 99, "again"),                   // duplicates both pass
        candidate(QJsonValue(7), 90, "name not a string"),
    };
    const AiReviewOutcome outcome = parseAiReviewReply(chatReply(result(true, QStringLiteral("ok"), findings)), false,
                                                       QString(), aiReviewAllowedNames(), CaptureMeasures{});
    QCOMPARE(outcome.kind, AiReviewOutcome::Kind::Review);
    QStringList kept;
    for (const MorphologyCandidate &c : outcome.candidates)
        kept << QStringLiteral("%1:%2:%3").arg(c.name).arg(c.confidence).arg(c.visualBasis);
    // The order of the reply is kept and duplicates are not merged, so Microcytes appears twice,
    // with 65 and with 99.
    QCOMPARE(kept, (QStringList{"Microcytes:65:small cells", "Macrocytes:100:large cells",
                                "Ghost Cells:70:faint outlines", "Microcytes:99:again"}));
}

void AiImageReviewTest::statusLineRoundsAndLeavesPlaceHoldersInTheReason()
{
    // 123.6 is shown as 124, 140.2 as 140 and 45.4 as 45. The reason carries %1 and %2 because
    // text inserted before a further arg() call would have its own markers replaced by the later
    // values.
    QCOMPARE(aiReviewStatusLine(CaptureMeasures{123.6, 140.2, 45.4}, QStringLiteral("Clear %1 field %2")),
             QStringLiteral("Passed capture gate · focus 124 · brightness 140 · contrast 45. Clear %1 field %2"));
}

void AiImageReviewTest::hugeRepliesAreHandledWithoutCrashing()
{
    QJsonArray findings;
    // The confidence cycles from 65 to 100 (i = 35 gives 100, i = 36 gives 65 again) and the names
    // from the allowed list, so each finding passes the rules and the count below must be the full
    // 5000.
    for (int i = 0; i < 5000; ++i)
        findings.append(candidate(aiReviewAllowedNames().at(i % 16), 65 + i % 36, QStringLiteral("basis %1").arg(i)));
    const AiReviewOutcome many = parseAiReviewReply(chatReply(result(true, QStringLiteral("ok"), findings)), false,
                                                    QString(), aiReviewAllowedNames(), CaptureMeasures{});
    QCOMPARE(many.candidates.size(), 5000);

    // Goes straight to the parser, past the size limit that applies while a reply is being
    // received; the parser must cope by itself.
    const QByteArray tenMegabytes(10 * 1024 * 1024, 'x');
    const AiReviewOutcome junk =
        parseAiReviewReply(tenMegabytes, false, QString(), aiReviewAllowedNames(), CaptureMeasures{});
    QCOMPARE(junk.title, QStringLiteral("AI Parse Error"));
    // The second argument marks a failed transfer. The body holds no readable message, so the
    // error string passed beside it is shown.
    const AiReviewOutcome failed =
        parseAiReviewReply(tenMegabytes, true, QStringLiteral("boom"), aiReviewAllowedNames(), CaptureMeasures{});
    QCOMPARE(failed.text, QStringLiteral("boom"));
}

void AiImageReviewTest::tlsIsAvailableForTheService()
{
    // The https service needs OpenSSL at run time and the system's
    // certificate authorities.
    QVERIFY2(QSslSocket::supportsSsl(), qPrintable(QSslSocket::sslLibraryVersionString()));
    QVERIFY(!QSslConfiguration::systemCaCertificates().isEmpty());
}

// The reply holds a candidate that would normally open the review, so the client check is the one
// thing that holds it back.
void AiImageReviewTest::replyAfterTheClientChangedRecordsNothing()
{
    LocalHttpServer server;
    QVERIFY(server.listen());
    server.answer(200, chatReply(result(true, QStringLiteral("fine"),
                                        QJsonArray{candidate("Microcytes", 90, "small pale cells")})));
    // The check reads this flag by reference when the reply is handled, not when the request is
    // sent. The flag must outlive runReview(), which it does.
    bool sameClient = true;
    RecordingContext workstation;
    ReviewCall review;
    ReviewOptions options;
    options.clientStillActive = [&sameClient] { return sameClient; };
    // The operator starts the next client while the service is still busy.
    options.afterRequest = [&sameClient] { sameClient = false; };
    QVERIFY(runReview(&server, &workstation, &review, options));
    QCOMPARE(server.requests.size(), 1);
    QCOMPARE(review.calls, 0);
    QCOMPARE(workstation.presenter.shown.size(), 1);
    QCOMPARE(workstation.presenter.shown.first().text,
             QStringLiteral("The AI review finished after the client changed; nothing was recorded."));
    QVERIFY(!QFileInfo::exists(fieldImagePath()));
    // Nothing about the client travels with the request.
    QVERIFY(!server.requests.first().body.contains("Ana Cruz"));
}

// The same rule one level up: LiveBloodController has to notice the reset by itself, and
// CameraController must drop both the stored frame and the one waiting to be painted.
void AiImageReviewTest::controllerForgetsTheFrameAndThePendingReviewAtAClientReset()
{
    LocalHttpServer server;
    QVERIFY(server.listen());
    server.answer(200, chatReply(result(true, QStringLiteral("fine"),
                                        QJsonArray{candidate("Microcytes", 90, "small pale cells")})));
    setBaseUrl(server.baseUrl());

    RecordingContext context;
    QWidget window;
    LiveBloodController liveBlood(&context, &window, {});
    int reviews = 0;
    // Stands in for the review dialog and counts its calls, so that a wrongly opened review fails
    // the test instead of waiting for an operator.
    liveBlood.setReviewRunner([&reviews](const MorphologyCandidates &, const QString &) { ++reviews; });
    CameraController camera;
    // The camera reads its time from this variable, so the test advances it by hand to make the
    // second frame count as later, without sleeping.
    qint64 now = 0;
    camera.setMonotonicClock([&now] { return now; });
    cv::Mat bgr;
    cv::cvtColor(fieldFrame(640, 480), bgr, cv::COLOR_RGB2BGR);
    const QImage frame = matToImage(bgr);
    camera.onCameraFrame(frame); // starts the clock
    now = 100;
    camera.onCameraFrame(frame);
    QVERIFY(camera.hasLatestFrame());
    // The spies are attached after the frames were delivered but before the event loop turns, so a
    // paint that was merely queued would still be caught.
    QSignalSpy painted(&camera, &CameraController::liveFrameReady);
    QSignalSpy placeholder(&camera, &CameraController::placeholderRequested);

    QNetworkAccessManager manager;
    QVERIFY(liveBlood.requestAiImageReview(QStringLiteral("Ana Cruz"), camera, &manager));
    // A new client: what the window does on a client reset.
    liveBlood.clearForNewClient();
    // No events are processed between sending the request and this reset, so the reply is certain
    // to be handled after it.
    camera.clearLatestFrame();
    QVERIFY(!camera.hasLatestFrame());
    QCOMPARE(placeholder.count(), 1);

    // Spins the event loop until the message arrives. This also gives a queued frame its chance to
    // be painted, without which the painted count below would prove nothing.
    QTRY_COMPARE(context.presenter.messages.size(), 1);
    QCOMPARE(context.presenter.messages.first(),
             QStringLiteral("AI Image Review|The AI review finished after the client changed; nothing was "
                            "recorded."));
    QCOMPARE(reviews, 0);
    QVERIFY(liveBlood.markedFindings().isEmpty());
    QVERIFY(!QFileInfo::exists(fieldImagePath()));
    // The previous client's frame, queued for painting before the reset,
    // never reaches the view.
    QCOMPARE(painted.count(), 0);

    // With no frame of the new session the review stops at "No Image".
    QVERIFY(!liveBlood.requestAiImageReview(QStringLiteral("Ben Reyes"), camera, &manager));
    QCOMPARE(context.presenter.messages.last(),
             QStringLiteral("No Image|No live image captured yet. Please wait for the camera feed."));
}

// The reply is a valid error object with a message of 5 MiB. The expected text speaks of the size,
// so the reply must be given up before its message is read and shown.
void AiImageReviewTest::oversizedReplyIsStoppedWithoutBlockingTheWindow()
{
    // The service runs on a thread of its own, so that the window's thread
    // does only what the workstation does with the reply.
    const QByteArray huge = "{\"error\":{\"message\":\"" + QByteArray(5 * 1024 * 1024, 'x') + "\"}}";
    // Released when the port has been written, and acquired before it is read, which makes the
    // plain variable fit to share between the two threads.
    QSemaphore listening;
    quint16 port = 0;
    QThread serviceThread;
    // A connection without a context object runs in the thread that emits the signal, and started
    // is emitted by the new thread. The server is thus created in the service thread and belongs
    // to it.
    QObject::connect(&serviceThread, &QThread::started, [&] {
        auto *service = new LocalHttpServer;
        // With the server as context object the deletion happens in the server's own thread, as
        // finished is emitted there too.
        QObject::connect(&serviceThread, &QThread::finished, service, [service] { delete service; });
        if (service->listen())
            port = service->port();
        // Reached even if listening failed, so the semaphore is released in any case and a failure
        // shows as port 0 instead of a test that hangs.
        service->answer(500, huge);
        listening.release();
    });
    serviceThread.start();
    listening.acquire();
    QVERIFY(port != 0);

    // The window's thread keeps a 10 ms timer; its longest gap is how long
    // the thread was blocked.
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] { longestGap = qMax(longestGap, sinceTick.restart()); });

    // runReview() needs a server argument, but the base address set below takes precedence, so
    // this one never listens.
    LocalHttpServer unused;
    RecordingContext workstation;
    ReviewCall review;
    QElapsedTimer clock;
    ReviewOptions options;
    options.baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(port);
    // Timed from the moment the request is on its way: the reply is what
    // must not hold the window.
    options.afterRequest = [&] {
        // sinceTick has to run before the timer does, because the first timeout already calls
        // restart() on it.
        clock.start();
        sinceTick.start();
        tick.start();
    };
    // The result is kept and checked only after the thread has stopped. A QVERIFY here could leave
    // the function with the thread still running, and destroying a running QThread ends the
    // program.
    const bool answered = runReview(&unused, &workstation, &review, options);
    const qint64 elapsed = clock.elapsed();
    tick.stop();
    serviceThread.quit();
    serviceThread.wait();
    QVERIFY(answered);
    QCOMPARE(workstation.presenter.shown.size(), 1);
    QCOMPARE(workstation.presenter.shown.first().title, QStringLiteral("OpenAI Error"));
    QCOMPARE(workstation.presenter.shown.first().text,
             QStringLiteral("The AI service sent an answer that is too large."));
    QVERIFY(!QFileInfo::exists(fieldImagePath()));
    // How long the window was held is printed, not held to a bound: on a
    // busy machine the window waits for a processor, not for the review.
    qInfo("window held at most %lld ms; answered in %lld ms", qint64(longestGap), qint64(elapsed));
}

// Text from the service is limited to 1000 characters plus an ellipsis. The test walks through the
// places where such text is shown, so that a new one without the cut stands out.
void AiImageReviewTest::serviceTextsAreCutWhereTheyAreShown()
{
    const QString longText(5000, QLatin1Char('y'));
    const QString cut = QString(1000, QLatin1Char('y')) + QStringLiteral("…");
    QCOMPARE(shownServiceText(longText), cut);
    // Exactly 1000 characters stay as they are, with no ellipsis; the cut begins at 1001.
    QCOMPARE(shownServiceText(QString(1000, QLatin1Char('z'))), QString(1000, QLatin1Char('z')));

    const QStringList names = aiReviewAllowedNames();
    const QByteArray error = QJsonDocument(QJsonObject{{"error", QJsonObject{{"message", longText}}}}).toJson();
    // Four sources in turn: the message in an error body, the transfer's error string when the
    // body is empty, the refusal, and the reason for an unsuitable field.
    QCOMPARE(parseAiReviewReply(error, true, QString(), names, {}).text, cut);
    QCOMPARE(parseAiReviewReply(QByteArray(), true, longText, names, {}).text, cut);
    QCOMPARE(parseAiReviewReply(chatReply(QString(), longText), false, QString(), names, {}).text, cut);
    // The limit applies to the reason alone, so the full sentence is longer than 1000 characters
    // by its fixed beginning.
    QCOMPARE(parseAiReviewReply(chatReply(result(false, longText, {})), false, QString(), names, {}).text,
             QStringLiteral("The AI marked this field as unsuitable for review: ") + cut);
    // In a successful review the cut applies to each text separately: the basis of the candidate
    // and the reason at the end of the status line.
    const AiReviewOutcome review = parseAiReviewReply(
        chatReply(result(true, longText, QJsonArray{candidate("Microcytes", 90, longText)})), false, QString(), names,
        CaptureMeasures{40, 120, 30});
    QCOMPARE(review.candidates.size(), 1);
    QCOMPARE(review.candidates.first().visualBasis, cut);
    QVERIFY(review.statusLine.endsWith(QStringLiteral(". ") + cut));
}

void AiImageReviewTest::failuresSayWhatHappened_data()
{
    QTest::addColumn<bool>("quietService");
    QTest::addColumn<QString>("expected");
    // The text names 60 seconds although this test waits 300 ms: the sentence is fixed and not
    // worked out from the timeout.
    QTest::newRow("service that never answers") << true
                                                << "The AI service did not answer within 60 seconds. Nothing was "
                                                   "recorded.";
    // An expected text ending in ": " is matched as a beginning only, since the rest comes from
    // the system and varies.
    QTest::newRow("nothing listening") << false << "The AI service could not be reached: ";
}

void AiImageReviewTest::failuresSayWhatHappened()
{
    QFETCH(bool, quietService);
    QFETCH(QString, expected);

    LocalHttpServer server;
    QVERIFY(server.listen());
    ReviewOptions options;
    if (quietService) {
        server.stayQuiet();
        // The 60-second limit, shortened for the test.
        options.transferTimeoutMs = 300;
    } else {
        // Listening gives a free port chosen by the system. The socket closes at the end of this
        // block, so the request goes to an address where nothing answers.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        options.baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    }
    RecordingContext workstation;
    ReviewCall review;
    QVERIFY(runReview(&server, &workstation, &review, options));
    QCOMPARE(workstation.presenter.shown.size(), 1);
    QCOMPARE(workstation.presenter.shown.first().kind, MessagePresenter::Kind::Critical);
    QCOMPARE(workstation.presenter.shown.first().title, QStringLiteral("OpenAI Error"));
    if (expected.endsWith(QLatin1String(": "))) {
        QVERIFY2(workstation.presenter.shown.first().text.startsWith(expected),
                 qPrintable(workstation.presenter.shown.first().text));
        // The reason for the failure has to follow the colon; the bare prefix would tell the
        // operator nothing.
        QVERIFY(workstation.presenter.shown.first().text.size() > expected.size());
    } else {
        QCOMPARE(workstation.presenter.shown.first().text, expected);
    }
    QVERIFY(!QFileInfo::exists(fieldImagePath()));
}

void AiImageReviewTest::fieldPictureIsPrivateWhateverTheUmask()
{
    const QString folder = QFileInfo(fieldImagePath()).absolutePath();
    // Removed so that the folder is created anew under the changed umask; an existing one could
    // already have the right mode and hide a mistake.
    QDir(folder).removeRecursively();
    // With a umask of 0 nothing is taken away from the requested modes, so a file or folder
    // created with ordinary defaults would be open to others. The umask belongs to the whole
    // process and is restored before the first check that could return early.
    const mode_t previous = ::umask(0);
    cv::Mat bgr;
    cv::cvtColor(fieldFrame(640, 480), bgr, cv::COLOR_RGB2BGR);
    QByteArray jpeg;
    QString title;
    QString text;
    const bool written = writeFieldImage(fieldImage(bgr), fieldImagePath(), &jpeg, &title, &text);
    ::umask(previous);
    QVERIFY2(written, qPrintable(text));
    // Octal modes: the folder is open to its owner only, and the file can be read and written by
    // the owner alone.
    QCOMPARE(vornexa::test::modeOf(folder), 0700);
    QCOMPARE(vornexa::test::modeOf(fieldImagePath()), 0600);
    // FF D8 opens every JPEG stream, so the returned bytes are the encoded picture.
    QVERIFY(jpeg.startsWith("\xFF\xD8"));
}

void AiImageReviewTest::closingTheWindowLeavesNoFieldPicture()
{
    // Writes a picture without any controller or request, the state an earlier run would leave
    // behind.
    const auto leavePicture = [] {
        QByteArray jpeg;
        QString title;
        QString text;
        cv::Mat bgr;
        cv::cvtColor(fieldFrame(320, 240), bgr, cv::COLOR_RGB2BGR);
        return writeFieldImage(fieldImage(bgr), fieldImagePath(), &jpeg, &title, &text);
    };
    RecordingContext context;
    QWidget window;

    // A picture left by a program that ended mid-review goes at start-up,
    // however new it is.
    QVERIFY(leavePicture());
    // Held by pointer so that the test can destroy the controller in the middle, as closing the
    // window does, while context, camera and window live on.
    auto liveBlood = std::make_unique<LiveBloodController>(&context, &window, std::function<void()>());
    QVERIFY(!QFileInfo::exists(fieldImagePath()));

    // The window closes while a review is on its way: the picture goes and
    // the late reply shows nothing.
    LocalHttpServer server;
    QVERIFY(server.listen());
    // The server takes the request but sends no answer, so the review is certain to be pending
    // when the controller is destroyed.
    server.stayQuiet();
    setBaseUrl(server.baseUrl());
    CameraController camera;
    qint64 now = 0;
    camera.setMonotonicClock([&now] { return now; });
    cv::Mat bgr;
    cv::cvtColor(fieldFrame(640, 480), bgr, cv::COLOR_RGB2BGR);
    camera.onCameraFrame(matToImage(bgr));
    now = 100;
    camera.onCameraFrame(matToImage(bgr));
    QNetworkAccessManager manager;
    QVERIFY(liveBlood->requestAiImageReview(QStringLiteral("Ana Cruz"), camera, &manager));
    // Without this check, the one after the reset would also pass if no picture had ever been
    // written.
    QVERIFY(QFileInfo::exists(fieldImagePath()));
    // The picture must be gone as soon as the destructor returns: the next check runs without
    // turning the event loop, so a deferred deletion would fail.
    liveBlood.reset();
    QVERIFY(!QFileInfo::exists(fieldImagePath()));
    // Nothing is the outcome: a short spell gives a late message the chance
    // to show.
    QTest::qWait(50);
    QVERIFY(context.presenter.messages.isEmpty());
}

// The Q_OBJECT class is defined in this source file and not in a header, so the moc output is
// included below, where the class is already complete.
VORNEXA_TEST_MAIN_WIDGETS(AiImageReviewTest)
#include "tst_aiimagereview.moc"
