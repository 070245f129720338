#pragma once

#include "liveblood/CaptureGate.h"
#include "liveblood/MorphologyFinding.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QNetworkReply;
class QWidget;
class WorkstationContext;

// What the request hands to the reply handler.
struct AiReviewReplyContext
{
    QPointer<QNetworkReply> reply;
    QString fieldImagePath;
    // Where the outcome is told, over dialogParent; may be null.
    WorkstationContext *workstation = nullptr;
    QWidget *dialogParent = nullptr;
    QStringList allowedNames;
    CaptureMeasures measures;
    // Runs the review dialog; the reply is released after it returns.
    MorphologyReviewRunner review;
    // False once the client the review was asked for is no longer the
    // active one; unset, the client never changes.
    std::function<bool()> clientStillActive;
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
// anything unusable becomes one of the boxes. Texts from the service are
// cut to 1,000 characters.
AiReviewOutcome parseAiReviewReply(const QByteArray &body, bool failed, const QString &errorDescription,
                                   const QStringList &allowedNames, const CaptureMeasures &measures);

// A text from the service as it may be shown: at most 1,000 characters,
// "…" marking a cut.
QString shownServiceText(const QString &text);

// The box for a reply that failed before the service answered (too large,
// timed out, not reached); false when the reply is to be read.
bool aiReviewTransportFailure(int networkError, bool tooLarge, const QString &errorDescription, QString *text);

// "Passed capture gate · focus %1 · brightness %2 · contrast %3. %4",
// filled in one pass so a place-holder inside the reason stays as it is.
QString aiReviewStatusLine(const CaptureMeasures &measures, const QString &reason);

// Stops a reply whose body grows past 1 MB (its header or the bytes
// received so far); the finished reply then reports it as too large.
void limitAiReviewReplySize(QNetworkReply *reply);

// Receiver of the reply's finished signal: deletes the field picture,
// shows the outcome (or runs the review) and releases the reply once. A
// reply for a client that is no longer active records nothing.
void handleAiImageReviewReply(const AiReviewReplyContext &context);
