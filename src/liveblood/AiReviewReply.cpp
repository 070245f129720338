#include "liveblood/AiReviewReply.h"

#include "liveblood/LiveBloodConstants.h"
#include "liveblood/LiveBloodMessages.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QSet>

#include <cmath>

namespace C = LiveBloodConstants;

namespace {

// A JSON number with no fractional part, clamped to 0..100; anything else
// reads as 0.
int confidenceOf(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::floor(number) != number)
        return 0;
    if (number < 0.0)
        return 0;
    if (number > 100.0)
        return 100;
    return static_cast<int>(number);
}

AiReviewOutcome box(AiReviewOutcome::Kind kind, const QString &title, const QString &text)
{
    AiReviewOutcome outcome;
    outcome.kind = kind;
    outcome.title = title;
    outcome.text = text;
    return outcome;
}

} // namespace

QString aiReviewStatusLine(const CaptureMeasures &measures, const QString &reason)
{
    return C::statusLinePattern().arg(QString::number(measures.focus, 'f', 0),
                                      QString::number(measures.brightness, 'f', 0),
                                      QString::number(measures.contrast, 'f', 0), reason);
}

AiReviewOutcome parseAiReviewReply(const QByteArray &body, bool failed, const QString &errorDescription,
                                   const QStringList &allowedNames, const CaptureMeasures &measures)
{
    const QJsonObject root = QJsonDocument::fromJson(body).object();
    if (failed) {
        const QString message =
            root.value(QStringLiteral("error")).toObject().value(QStringLiteral("message")).toString();
        return box(AiReviewOutcome::Kind::Critical, C::openAiErrorTitle(),
                   message.isEmpty() ? errorDescription : message);
    }

    const QJsonArray choices = root.value(QStringLiteral("choices")).toArray();
    if (choices.isEmpty())
        return box(AiReviewOutcome::Kind::Critical, C::parseErrorTitle(), C::noResultText());

    const QJsonObject message = choices.first().toObject().value(QStringLiteral("message")).toObject();
    const QString refusal = message.value(QStringLiteral("refusal")).toString();
    if (!refusal.isEmpty())
        return box(AiReviewOutcome::Kind::Information, C::refusalTitle(), refusal);

    QJsonParseError error;
    const QJsonDocument content =
        QJsonDocument::fromJson(message.value(QStringLiteral("content")).toString().trimmed().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !content.isObject())
        return box(AiReviewOutcome::Kind::Critical, C::parseErrorTitle(), C::notValidatedText());

    const QJsonObject result = content.object();
    const QJsonObject quality = result.value(QStringLiteral("image_quality")).toObject();
    const QString reason = quality.value(QStringLiteral("reason")).toString();
    const QJsonValue acceptable = quality.value(QStringLiteral("acceptable"));
    if (!(acceptable.isBool() && acceptable.toBool()))
        return box(AiReviewOutcome::Kind::Warning, C::recaptureTitle(), C::unsuitableText() + reason);

    AiReviewOutcome outcome;
    outcome.kind = AiReviewOutcome::Kind::Review;
    const QSet<QString> allowed(allowedNames.cbegin(), allowedNames.cend());
    const QJsonArray findings = result.value(QStringLiteral("findings")).toArray();
    for (const QJsonValue &element : findings) {
        if (!element.isObject())
            continue;
        const QJsonObject finding = element.toObject();
        MorphologyCandidate candidate;
        candidate.name = finding.value(QStringLiteral("name")).toString().trimmed();
        candidate.confidence = confidenceOf(finding.value(QStringLiteral("confidence")));
        candidate.visualBasis = finding.value(QStringLiteral("visual_basis")).toString().trimmed();
        if (allowed.contains(candidate.name) && candidate.confidence >= C::kMinimumCandidateConfidence
            && !candidate.visualBasis.isEmpty())
            outcome.candidates.append(candidate);
    }
    outcome.statusLine = aiReviewStatusLine(measures, reason);
    return outcome;
}

void handleAiImageReviewReply(const AiReviewReplyContext &context)
{
    QNetworkReply *reply = context.reply.data();
    if (!reply)
        return;
    const QByteArray body = reply->readAll();
    QFile::remove(context.fieldImagePath);

    const AiReviewOutcome outcome = parseAiReviewReply(body, reply->error() != QNetworkReply::NoError,
                                                       reply->errorString(), context.allowedNames, context.measures);
    LiveBloodMessages *messages = context.messages;
    switch (outcome.kind) {
    case AiReviewOutcome::Kind::Critical:
        if (messages)
            messages->critical(outcome.title, outcome.text);
        break;
    case AiReviewOutcome::Kind::Information:
        if (messages)
            messages->information(outcome.title, outcome.text);
        break;
    case AiReviewOutcome::Kind::Warning:
        if (messages)
            messages->warning(outcome.title, outcome.text);
        break;
    case AiReviewOutcome::Kind::Review:
        if (context.review)
            context.review(outcome.candidates, outcome.statusLine);
        break;
    }
    reply->deleteLater();
}
