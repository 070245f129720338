#pragma once

#include "liveblood/CaptureGate.h"
#include "liveblood/MorphologyFinding.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>

class LiveBloodMessages;
class QNetworkReply;

// What the request hands to the reply handler.
struct AiReviewReplyContext
{
    QPointer<QNetworkReply> reply;
    QString fieldImagePath;
    LiveBloodMessages *messages = nullptr;
    QStringList allowedNames;
    CaptureMeasures measures;
    // Runs the review dialog; the reply is released after it returns.
    MorphologyReviewRunner review;
};

// The one visible outcome of a reply.
struct AiReviewOutcome
{
    enum class Kind { Critical, Information, Warning, Review };
    Kind kind = Kind::Critical;
    QString title;
    QString text;
    MorphologyCandidates candidates;
    QString statusLine;
};

// Reads a finished reply's body. failed: the reply carries an error code;
// errorDescription: the network layer's own text for it. Never fails:
// anything unusable becomes one of the boxes.
AiReviewOutcome parseAiReviewReply(const QByteArray &body, bool failed, const QString &errorDescription,
                                   const QStringList &allowedNames, const CaptureMeasures &measures);

// "Passed capture gate · focus %1 · brightness %2 · contrast %3. %4",
// filled in one pass so a place-holder inside the reason stays as it is.
QString aiReviewStatusLine(const CaptureMeasures &measures, const QString &reason);

// Receiver of the reply's finished signal: deletes the field picture,
// shows the outcome (or runs the review) and releases the reply once.
void handleAiImageReviewReply(const AiReviewReplyContext &context);
