/*
 * Turns the service's finished reply into either one message box or a run of the review dialog.
 * handleAiImageReviewReply leads: it reads the body, deletes the stored picture, checks that the
 * client is still active, sorts out transport failures, and hands the rest to parseAiReviewReply,
 * which judges the content without touching network or screen. limitAiReviewReplySize works
 * earlier, during the download, and leaves its verdict as a property on the reply, which the
 * handler reads later. The service's answer is checked again here even though the request carried
 * a schema.
 */
#include "liveblood/AiReviewReply.h"

#include "liveblood/LiveBloodConstants.h"
#include "platform/TextCharacters.h"
#include "storage/WorkstationContext.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>

#include <cmath>

namespace C = LiveBloodConstants;

namespace {

// Used for failures without an answer as well as for errors the service itself reports.
constexpr char kOpenAiErrorTitle[] = "OpenAI Error";
constexpr char kParseErrorTitle[] = "AI Parse Error";

// A JSON number with no fractional part, clamped to 0..100; anything else
// reads as 0.
int confidenceOf(const QJsonValue &value)
{
    // No conversion from text: the string "85" reads as 0, and so does the number 85.5 in the next
    // check.
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::floor(number) != number)
        return 0;
    // Out-of-range whole numbers are clamped before the cast, since converting a double that does
    // not fit an int is undefined: -5 gives 0 and 140 gives 100.
    if (number < 0.0)
        return 0;
    if (number > 100.0)
        return 100;
    return static_cast<int>(number);
}

// Leaves candidates and status line empty; those belong to the Review kind alone.
AiReviewOutcome box(AiReviewOutcome::Kind kind, const QString &title, const QString &text)
{
    AiReviewOutcome outcome;
    outcome.kind = kind;
    outcome.title = title;
    outcome.text = text;
    return outcome;
}

} // namespace

QString shownServiceText(const QString &text)
{
    const QString shown = leftCharacters(text, C::kMaxServiceTextLength);
    // Equal lengths mean nothing was cut, so the ellipsis is added only to shortened text.
    return shown.size() == text.size() ? text : shown + QStringLiteral("…");
}

bool aiReviewTransportFailure(int networkError, bool tooLarge, const QString &errorDescription, QString *text)
{
    // Must come first: stopping an oversized reply also gives it the cancelled error, and it would
    // otherwise be reported as a time-out.
    if (tooLarge) {
        *text = QStringLiteral("The AI service sent an answer that is too large.");
        return true;
    }
    // The transfer time-out ends a silent request as a cancelled one; the
    // only other cancel is the size limit above.
    if (networkError == QNetworkReply::OperationCanceledError) {
        *text = QStringLiteral("The AI service did not answer within 60 seconds. Nothing was recorded.");
        return true;
    }
    // Connection and proxy failures: no answer came from the service. HTTP
    // error statuses (content, protocol and server errors) carry its answer.
    if (networkError != QNetworkReply::NoError && networkError < QNetworkReply::ContentAccessDenied) {
        *text = QStringLiteral("The AI service could not be reached: ") + shownServiceText(errorDescription);
        return true;
    }
    // Reached on success and on HTTP error statuses. A 401, for instance, is
    // AuthenticationRequiredError (204), above ContentAccessDenied (201), so its body goes on to
    // parseAiReviewReply for the service's own message.
    return false;
}

void limitAiReviewReplySize(QNetworkReply *reply)
{
    // Shared by both watchers below, either of which may fire again; the property makes sure the
    // reply is aborted once.
    const auto stop = [reply] {
        if (reply->property(C::kReplyTooLargeProperty).toBool())
            return;
        // Set before the abort, because abort() emits finished and the handler looks for this mark
        // there.
        reply->setProperty(C::kReplyTooLargeProperty, true);
        reply->abort();
    };
    // Refuses an oversized answer by its announced length, before the body is downloaded.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, stop] {
        // Stays false when the header is absent or not a number; the count of received bytes then
        // has to catch the excess.
        bool known = false;
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && length > C::kMaxReplyBytes)
            stop();
    });
    // Exactly the limit is still accepted, here as in the header check and in the handler.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [stop](qint64 received, qint64) {
        if (received > C::kMaxReplyBytes)
            stop();
    });
}

QString aiReviewStatusLine(const CaptureMeasures &measures, const QString &reason)
{
    // The measures are shown without decimals, so a focus of 123.6 reads "124".
    return QStringLiteral("Passed capture gate · focus %1 · brightness %2 · contrast %3. %4")
        .arg(QString::number(measures.focus, 'f', 0), QString::number(measures.brightness, 'f', 0),
             QString::number(measures.contrast, 'f', 0), reason);
}

AiReviewOutcome parseAiReviewReply(const QByteArray &body, bool failed, const QString &errorDescription,
                                   const QStringList &allowedNames, const CaptureMeasures &measures)
{
    // A body that is not a JSON object gives an empty one here. A failed reply then falls back to
    // the network layer's text, and a successful one ends at the missing choices.
    const QJsonObject root = QJsonDocument::fromJson(body).object();
    if (failed) {
        const QString message =
            root.value(QStringLiteral("error")).toObject().value(QStringLiteral("message")).toString();
        return box(AiReviewOutcome::Kind::Critical, QString::fromUtf8(kOpenAiErrorTitle),
                   shownServiceText(message.isEmpty() ? errorDescription : message));
    }

    const QJsonArray choices = root.value(QStringLiteral("choices")).toArray();
    if (choices.isEmpty())
        return box(AiReviewOutcome::Kind::Critical, QString::fromUtf8(kParseErrorTitle),
                   QStringLiteral("OpenAI returned no review result."));

    // Only the first choice is read; further ones are ignored.
    const QJsonObject message = choices.first().toObject().value(QStringLiteral("message")).toObject();
    // Looked at before the content, because a refusal comes without a usable result and would
    // otherwise be shown as a validation error.
    const QString refusal = message.value(QStringLiteral("refusal")).toString();
    if (!refusal.isEmpty())
        return box(AiReviewOutcome::Kind::Information, QStringLiteral("AI review unavailable"),
                   shownServiceText(refusal));

    QJsonParseError error;
    // The result is JSON inside a JSON string, so it needs a second parse of its own.
    const QJsonDocument content =
        QJsonDocument::fromJson(message.value(QStringLiteral("content")).toString().trimmed().toUtf8(), &error);
    // A valid document that is an array is turned down too, as the fields below are looked up by
    // key.
    if (error.error != QJsonParseError::NoError || !content.isObject())
        return box(AiReviewOutcome::Kind::Critical, QString::fromUtf8(kParseErrorTitle),
                   QStringLiteral("The structured AI result could not be validated."));

    const QJsonObject result = content.object();
    const QJsonObject quality = result.value(QStringLiteral("image_quality")).toObject();
    const QString reason = shownServiceText(quality.value(QStringLiteral("reason")).toString());
    // Only a real boolean true passes. A missing field, or the string "true", counts as
    // unsuitable.
    const QJsonValue acceptable = quality.value(QStringLiteral("acceptable"));
    if (!(acceptable.isBool() && acceptable.toBool()))
        return box(AiReviewOutcome::Kind::Warning, C::recaptureTitle(),
                   QStringLiteral("The AI marked this field as unsuitable for review: ") + reason);

    AiReviewOutcome outcome;
    outcome.kind = AiReviewOutcome::Kind::Review;
    const QSet<QString> allowed(allowedNames.cbegin(), allowedNames.cend());
    const QJsonArray findings = result.value(QStringLiteral("findings")).toArray();
    // Unusable findings are skipped one by one, so a bad entry does not cost the good ones. Order
    // is kept and repeated names are not merged.
    for (const QJsonValue &element : findings) {
        if (!element.isObject())
            continue;
        const QJsonObject finding = element.toObject();
        MorphologyCandidate candidate;
        candidate.name = finding.value(QStringLiteral("name")).toString().trimmed();
        candidate.confidence = confidenceOf(finding.value(QStringLiteral("confidence")));
        candidate.visualBasis = shownServiceText(finding.value(QStringLiteral("visual_basis")).toString().trimmed());
        // All three conditions must hold: an allowed name, enough confidence, and some text saying
        // what was seen.
        if (allowed.contains(candidate.name) && candidate.confidence >= C::kMinimumCandidateConfidence
            && !candidate.visualBasis.isEmpty())
            outcome.candidates.append(candidate);
    }
    // Set even if no candidate survived: an empty list is still a review, not an error.
    outcome.statusLine = aiReviewStatusLine(measures, reason);
    return outcome;
}

void handleAiImageReviewReply(const AiReviewReplyContext &context)
{
    // The guarded pointer is null if the reply has already been destroyed, and then there is
    // nothing to read or release.
    QNetworkReply *reply = context.reply.data();
    if (!reply)
        return;
    // One byte past the limit is enough to know the body is too large. A
    // reply stopped on its way (aborted) has nothing left to read.
    const QByteArray body = reply->isOpen() ? reply->read(C::kMaxReplyBytes + 1) : QByteArray();
    // Done ahead of the client, transport and parse branches, so the picture goes whichever of
    // them ends the handling.
    QFile::remove(context.fieldImagePath);
    WorkstationContext *workstation = context.workstation;

    // Tested before any error, so an answer for a former client shows neither its findings nor its
    // failure.
    if (context.clientStillActive && !context.clientStillActive()) {
        if (workstation)
            workstation->showMessage(
                MessagePresenter::Kind::Information, QStringLiteral("AI Image Review"),
                QStringLiteral("The AI review finished after the client changed; nothing was recorded."),
                context.dialogParent);
        // Deferred deletion is needed because this runs inside the reply's own finished signal.
        reply->deleteLater();
        return;
    }

    QString failure;
    // The property covers replies stopped on the way; the size test covers a body that arrived
    // with one byte or more over the limit.
    const bool tooLarge =
        reply->property(C::kReplyTooLargeProperty).toBool() || body.size() > C::kMaxReplyBytes;
    if (aiReviewTransportFailure(reply->error(), tooLarge, reply->errorString(), &failure)) {
        if (workstation)
            workstation->showMessage(MessagePresenter::Kind::Critical, QString::fromUtf8(kOpenAiErrorTitle), failure,
                                     context.dialogParent);
        reply->deleteLater();
        return;
    }

    // Whatever error is left at this point comes with an answer from the service, so it is passed
    // on as a flag together with the body.
    const AiReviewOutcome outcome = parseAiReviewReply(body, reply->error() != QNetworkReply::NoError,
                                                       reply->errorString(), context.allowedNames, context.measures);
    switch (outcome.kind) {
    case AiReviewOutcome::Kind::Critical:
        if (workstation)
            workstation->showMessage(MessagePresenter::Kind::Critical, outcome.title, outcome.text,
                                     context.dialogParent);
        break;
    case AiReviewOutcome::Kind::Information:
        if (workstation)
            workstation->showMessage(MessagePresenter::Kind::Information, outcome.title, outcome.text,
                                     context.dialogParent);
        break;
    case AiReviewOutcome::Kind::Warning:
        if (workstation)
            workstation->showMessage(MessagePresenter::Kind::Warning, outcome.title, outcome.text,
                                     context.dialogParent);
        break;
    case AiReviewOutcome::Kind::Review:
        // The runner gets the candidates even if there are none. Without a runner the outcome is
        // dropped silently.
        if (context.review)
            context.review(outcome.candidates, outcome.statusLine);
        break;
    }
    // Common end of all outcomes; the two early exits above release the reply themselves.
    reply->deleteLater();
}
