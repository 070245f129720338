/*
 * Builds a review request for one microscope frame and sends it to a chat-completions service.
 * requestAiImageReview drives the work: it checks the client, frame, key and service address, then
 * measures the picture, and posts only if all of these pass. On the way the field picture goes to
 * disk as a JPEG, is read back, and travels as base64 inside a JSON body that carries a strict
 * answer schema. The answer arrives later through the reply's finished signal, so what the handler
 * needs is copied into a context captured by that connection. The list of allowed names goes both
 * into the schema and to the handler, which keeps the two in step.
 */
#include "liveblood/AiImageReview.h"

#include "liveblood/AiReviewReply.h"
#include "liveblood/LiveBloodConstants.h"
#include "storage/AiServicesConfig.h"
#include "storage/AppConfigStore.h"
#include "storage/PrivateFiles.h"
#include "storage/SecretStore.h"
#include "storage/WorkstationContext.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>

#include <vector>

namespace C = LiveBloodConstants;

namespace {

// Title shared by two refusals: no stored key, and a service address that aiServiceEndpoint turns
// down.
constexpr char kNotConfiguredTitle[] = "AI not configured";

// What the service is told, in the system and the user message of every
// review.
constexpr char kSystemPrompt[] =
    "You are an AI image-review assistant for a trained microscopy operator. Report observable morphology candidates "
    "only. Never claim to diagnose, never invent a location, and prefer an empty findings list over a weak guess.";
// Sent as the text part next to the picture. The limits it words are backed by the schema's name
// list and by the filter in parseAiReviewReply, so rewording it does not widen what can reach the
// operator.
constexpr char kUserPrompt[] =
    "Review this single microscope field for visible morphology candidates only. This is not a diagnosis. Use only "
    "the allow-listed non-organism morphology labels. Do not infer disease, causes, severity, microorganisms, toxins, "
    "organ status, or nutrient status. Abstain when uncertain. Confidence must reflect visible image evidence only, "
    "not a health probability. Explain the visual basis briefly. The operator will independently review all "
    "candidates.";

// Decides from the text alone, without a DNS lookup: a name that merely resolves to this computer
// does not count.
bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // QHostAddress parses only literal addresses, so any other host name gives a null address and
    // is refused.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QJsonObject stringType()
{
    return QJsonObject{{QStringLiteral("type"), QStringLiteral("string")}};
}

// Strict structured output wants every property listed as required and additional ones forbidden,
// on each nested object too. A field added here must therefore also enter its "required" array,
// and parseAiReviewReply must read it under the same key.
QJsonObject observationSchema()
{
    // One finding. The enum comes from the same function that fills the handler's allowed names,
    // and the 0 to 100 range matches the clamp applied to the confidence when the reply is read.
    QJsonObject finding{
        {QStringLiteral("type"), QStringLiteral("object")},
        {QStringLiteral("properties"),
         QJsonObject{
             {QStringLiteral("name"),
              QJsonObject{{QStringLiteral("type"), QStringLiteral("string")},
                          {QStringLiteral("enum"), QJsonArray::fromStringList(aiReviewAllowedNames())}}},
             {QStringLiteral("confidence"), QJsonObject{{QStringLiteral("type"), QStringLiteral("integer")},
                                                        {QStringLiteral("minimum"), 0},
                                                        {QStringLiteral("maximum"), 100}}},
             {QStringLiteral("visual_basis"), stringType()},
         }},
        {QStringLiteral("required"),
         QJsonArray{QStringLiteral("name"), QStringLiteral("confidence"), QStringLiteral("visual_basis")}},
        {QStringLiteral("additionalProperties"), false},
    };
    // The service's own verdict on the picture. Anything but a true "acceptable" ends the review
    // with a recapture box, which shows "reason"; otherwise the reason closes the status line.
    QJsonObject quality{
        {QStringLiteral("type"), QStringLiteral("object")},
        {QStringLiteral("properties"),
         QJsonObject{{QStringLiteral("acceptable"), QJsonObject{{QStringLiteral("type"), QStringLiteral("boolean")}}},
                     {QStringLiteral("reason"), stringType()}}},
        {QStringLiteral("required"), QJsonArray{QStringLiteral("acceptable"), QStringLiteral("reason")}},
        {QStringLiteral("additionalProperties"), false},
    };
    // The findings array has no minimum length, so an empty list is a valid answer and the service
    // can abstain as the prompts ask.
    return QJsonObject{
        {QStringLiteral("type"), QStringLiteral("object")},
        {QStringLiteral("properties"),
         QJsonObject{{QStringLiteral("image_quality"), quality},
                     {QStringLiteral("findings"), QJsonObject{{QStringLiteral("type"), QStringLiteral("array")},
                                                              {QStringLiteral("items"), finding}}}}},
        {QStringLiteral("required"), QJsonArray{QStringLiteral("image_quality"), QStringLiteral("findings")}},
        {QStringLiteral("additionalProperties"), false},
    };
}

} // namespace

// The spelling matters: a finding is kept only if its trimmed name equals one of these exactly,
// upper and lower case included.
QStringList aiReviewAllowedNames()
{
    return {QStringLiteral("Rouleaux Formation"),
            QStringLiteral("Microcytes"),
            QStringLiteral("Macrocytes"),
            QStringLiteral("Echinocytes (Spicules)"),
            QStringLiteral("Target Cells (Codocytes)"),
            QStringLiteral("White Blood Cell Clumping"),
            QStringLiteral("Fibrin Strands"),
            QStringLiteral("Cholesterol Crystals"),
            QStringLiteral("Platelet Aggregation"),
            QStringLiteral("Ovalocytes"),
            QStringLiteral("Crenated Cells"),
            QStringLiteral("Target Platelets"),
            QStringLiteral("Ghost Cells"),
            QStringLiteral("Crystals"),
            QStringLiteral("Symplasts"),
            QStringLiteral("Protoplasts")};
}

QString aiServiceBaseUrl()
{
    // A missing section or key needs no check of its own: each lookup on an absent value gives an
    // empty object or an undefined value, which ends in the default below.
    const QJsonValue base =
        readAppConfig().value(QLatin1String(C::kAiServicesKey)).toObject().value(QLatin1String(C::kBaseUrlKey));
    // Only a value that is not a string falls back to the default. A string is returned as it
    // stands, even an unusable one, and aiServiceEndpoint then refuses it.
    return base.isString() ? base.toString() : QString::fromUtf8(C::kDefaultBaseUrl);
}

bool aiServiceEndpoint(const QString &base, QUrl *endpoint)
{
    // Strict mode rejects malformed text instead of repairing it; only blanks around the address
    // are forgiven.
    const QUrl url(base.trimmed(), QUrl::StrictMode);
    // The completions path is appended to the base's path, so a base that already carries a query
    // or fragment cannot be extended meaningfully.
    if (!url.isValid() || url.host().isEmpty() || !url.query().isEmpty() || !url.fragment().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && !(scheme == QLatin1String("http") && isLoopbackHost(url.host())))
        return false;
    // Drops trailing slashes so that the join has exactly one: "/proxy/" becomes "/proxy" and then
    // "/proxy/v1/chat/completions", while a bare "/" becomes empty first.
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    // Copying the parsed address keeps its host and port; only the path changes.
    QUrl joined = url;
    joined.setPath(path + QLatin1String(C::kCompletionsPath));
    // A null endpoint is allowed, for a caller that only wants to know whether the base is
    // acceptable.
    if (endpoint)
        *endpoint = joined;
    return true;
}

QByteArray aiReviewRequestBody(const QString &model, const QString &reasoningEffort, const QByteArray &dataUrl)
{
    // The picture (over a megabyte of base64) is spliced into the encoded
    // body instead of travelling through QString and the JSON writer; base64
    // and its prefix need no JSON escaping.
    static const QByteArray placeholder = QByteArrayLiteral("@@field-image-data-url@@");
    const QJsonArray userContent{
        QJsonObject{{QStringLiteral("type"), QStringLiteral("image_url")},
                    {QStringLiteral("image_url"), QJsonObject{{QStringLiteral("url"), QLatin1String(placeholder)},
                                                              {QStringLiteral("detail"), QStringLiteral("high")}}}},
        QJsonObject{{QStringLiteral("type"), QStringLiteral("text")},
                    {QStringLiteral("text"), QString::fromUtf8(kUserPrompt)}},
    };
    // With "stream" off the answer comes as one JSON document, which parseAiReviewReply relies on,
    // since it parses the body in a single step.
    const QJsonObject body{
        {QStringLiteral("model"), model},
        {QStringLiteral("reasoning_effort"), reasoningEffort},
        {QStringLiteral("max_completion_tokens"), C::kMaxCompletionTokens},
        {QStringLiteral("messages"),
         QJsonArray{
             QJsonObject{{QStringLiteral("role"), QStringLiteral("system")},
                         {QStringLiteral("content"), QString::fromUtf8(kSystemPrompt)}},
             QJsonObject{{QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("content"), userContent}}}},
        {QStringLiteral("stream"), false},
        {QStringLiteral("response_format"),
         QJsonObject{
             {QStringLiteral("type"), QStringLiteral("json_schema")},
             {QStringLiteral("json_schema"), QJsonObject{{QStringLiteral("name"), QLatin1String(C::kSchemaName)},
                                                         {QStringLiteral("strict"), true},
                                                         {QStringLiteral("schema"), observationSchema()}}}}},
    };
    QByteArray encoded = QJsonDocument(body).toJson(QJsonDocument::Compact);
    // The marker holds no character that JSON escapes, so it appears in the encoded text exactly
    // as written. Only this first occurrence is replaced.
    const int at = encoded.indexOf(placeholder);
    encoded.replace(at, placeholder.size(), dataUrl);
    return encoded;
}

QString fieldImagePath()
{
    // The path is fixed, so a new picture replaces the previous one and pictures do not pile up in
    // the cache.
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QLatin1String(C::kVisionFolder)
           + QLatin1String(C::kFieldFileName);
}

void removeFieldImage()
{
    // The result is ignored on purpose: having no picture to delete is a normal case.
    QFile::remove(fieldImagePath());
}

bool writeFieldImage(const cv::Mat &bgrField, const QString &path, QByteArray *jpeg, QString *title, QString *text)
{
    // The client's blood field is private: an owner-only folder and file,
    // whatever the umask, written in one atomic step.
    const std::vector<int> options{cv::IMWRITE_JPEG_QUALITY, C::kJpegQuality};
    // OpenCV encodes into memory first, so that the private commit below, not the image library,
    // creates the file.
    std::vector<uchar> encoded;
    // The order counts: an empty picture stops the chain before imencode, which raises an error on
    // one, and the folder must exist before the commit.
    bool written = !bgrField.empty() && makePrivateFolder(QFileInfo(path).absolutePath())
                   && cv::imencode(".jpg", bgrField, encoded, options);
    // Filled only by the commit. If it is still empty after a failure, the folder or the encoding
    // failed and the box keeps its general text.
    QString reason;
    if (written) {
        const QByteArray bytes(reinterpret_cast<const char *>(encoded.data()), static_cast<int>(encoded.size()));
        written = commitPrivateFile(path, bytes, &reason) == PrivateCommitResult::Committed;
    }
    if (!written) {
        *title = QStringLiteral("Save Error");
        *text = QStringLiteral("Failed to save image for AI analysis.");
        // The file refused it: which file, and the system's reason.
        if (!reason.isEmpty())
            *text = refusedFileText(*text, path, reason);
        return false;
    }
    // Reading the file back means the bytes sent are the bytes that were stored.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *title = QStringLiteral("AI Error");
        *text = QStringLiteral("Could not read saved image.");
        return false;
    }
    *jpeg = file.readAll();
    return true;
}

// The checks run from cheap to costly and each failure returns at once, so the operator sees one
// box at a time and neither file nor network is touched before the gate has passed.
bool requestAiImageReview(const AiImageReviewRequest &request)
{
    WorkstationContext *workstation = request.workstation;
    // These two cases return without a box: there is no workstation to show it, or no manager to
    // send with.
    if (!workstation || !request.networkManager)
        return false;
    // The name only has to be present; it is not put into the request body.
    if (request.activeClientName.trimmed().isEmpty()) {
        workstation->showMessage(MessagePresenter::Kind::Warning, QStringLiteral("Missing Info"),
                                 QStringLiteral("Please enter the client's name before reviewing the image."),
                                 request.dialogParent);
        return false;
    }
    if (request.latestFrame.empty()) {
        workstation->showMessage(MessagePresenter::Kind::Warning, QStringLiteral("No Image"),
                                 QStringLiteral("No live image captured yet. Please wait for the camera feed."),
                                 request.dialogParent);
        return false;
    }
    // Read anew for each request, so a key stored since the last attempt is picked up.
    const QString key = readProtectedSecret(QLatin1String(C::kSecretKey));
    if (key.isEmpty()) {
        workstation->showMessage(MessagePresenter::Kind::Warning, QString::fromUtf8(kNotConfiguredTitle),
                                 QStringLiteral("Configure the OpenAI API key before running AI review."),
                                 request.dialogParent);
        return false;
    }
    QUrl endpoint;
    if (!aiServiceEndpoint(aiServiceBaseUrl(), &endpoint)) {
        workstation->showMessage(
            MessagePresenter::Kind::Warning, QString::fromUtf8(kNotConfiguredTitle),
            QStringLiteral("The AI service address must start with https:// (plain http is allowed only on this "
                           "computer)."),
            request.dialogParent);
        return false;
    }

    // Conversion goes into a separate matrix, leaving the caller's frame untouched. OpenCV's
    // encoder expects blue-green-red, so without this step red and blue would be swapped in the
    // JPEG.
    cv::Mat working;
    cv::cvtColor(request.latestFrame, working, cv::COLOR_RGB2BGR);
    // Kept beyond the gate: the same numbers travel in the context to the status line of the
    // review.
    const CaptureMeasures measures = measureCapture(working);
    // One entry per failed criterion; an empty list means the field passed.
    const QStringList reasons = captureGateReasons(measures);
    if (!reasons.isEmpty()) {
        workstation->showMessage(MessagePresenter::Kind::Warning, C::recaptureTitle(), recaptureText(reasons),
                                 request.dialogParent);
        return false;
    }

    const QString path = fieldImagePath();
    QByteArray jpeg;
    QString title;
    QString text;
    if (!writeFieldImage(fieldImage(working), path, &jpeg, &title, &text)) {
        workstation->showMessage(MessagePresenter::Kind::Critical, title, text, request.dialogParent);
        return false;
    }
    // Base64 turns 3 bytes into 4 characters, so a JPEG of 900,000 bytes adds 1,200,000 characters
    // to the body.
    const QByteArray dataUrl = QByteArray(C::kDataUrlPrefix) + jpeg.toBase64();

    const AiServicesConfig config = readAiServicesConfig();
    QNetworkRequest post(endpoint);
    post.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    post.setRawHeader("Authorization", QByteArrayLiteral("Bearer ") + key.toUtf8());
    // When this expires Qt aborts the reply with OperationCanceledError, which
    // aiReviewTransportFailure reports as a time-out.
    post.setTransferTimeout(request.transferTimeoutMs);
    QNetworkReply *reply = request.networkManager->post(
        post, aiReviewRequestBody(config.openaiModel, reasoningEffortForModel(config.openaiModel), dataUrl));
    // Attached before control returns to the event loop, so the size watch is in place before any
    // part of the answer is delivered.
    limitAiReviewReplySize(reply);

    AiReviewReplyContext context;
    context.reply = reply;
    context.fieldImagePath = path;
    context.workstation = workstation;
    context.dialogParent = request.dialogParent;
    context.allowedNames = aiReviewAllowedNames();
    context.measures = measures;
    context.review = request.review;
    context.clientStillActive = request.clientStillActive;
    // The lambda owns a copy of the context, so the request may go away after this call. If the
    // receiver object is destroyed first, Qt drops the connection and the handler does not run.
    QObject::connect(reply, &QNetworkReply::finished, request.context ? request.context : reply,
                     [context] { handleAiImageReviewReply(context); });
    // Says only that the request was posted; failures from here on are told by the reply handler.
    return true;
}
