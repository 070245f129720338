#pragma once

#include "liveblood/CaptureGate.h"
#include "liveblood/LiveBloodConstants.h"
#include "liveblood/MorphologyFinding.h"

#include <opencv2/core.hpp>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QObject;
class QWidget;
class WorkstationContext;

// What the AI image review needs of the main window.
struct AiImageReviewRequest
{
    QString activeClientName;
    // A copy of the newest camera frame, 8-bit red-green-blue; empty when
    // no frame was taken yet.
    cv::Mat latestFrame;
    QNetworkAccessManager *networkManager = nullptr;
    // Where the review tells the operator something, over dialogParent.
    WorkstationContext *workstation = nullptr;
    QWidget *dialogParent = nullptr;
    // The reply is handled only while this object exists (the window).
    QObject *context = nullptr;
    MorphologyReviewRunner review;
    // False once the client asked for is no longer the active one (kept
    // locally; nothing of it is sent).
    std::function<bool()> clientStillActive;
    // The request is abandoned after this long without data.
    int transferTimeoutMs = LiveBloodConstants::kTransferTimeoutMs; // ms
};

// The 16 names the service may give a finding, in schema order.
QStringList aiReviewAllowedNames();

// The service base from config.json (ai_services.openai_base_url), else
// "https://api.openai.com".
QString aiServiceBaseUrl();
// base + "/v1/chat/completions" when base is https, or plain http to this
// computer (127.0.0.0/8, ::1, "localhost"); false for anything else, so
// the key never leaves the machine unencrypted.
bool aiServiceEndpoint(const QString &base, QUrl *endpoint);

// The chat-completions body with the strict schema microscopy_observation.
// dataUrl: "data:image/jpeg;base64,..." (ASCII).
QByteArray aiReviewRequestBody(const QString &model, const QString &reasoningEffort, const QByteArray &dataUrl);

// The JPEG of the field image, written owner-only (0600, in a 0700 folder)
// to path and read back; false with the box to show (title, text) when a
// step fails.
bool writeFieldImage(const cv::Mat &bgrField, const QString &path, QByteArray *jpeg, QString *title, QString *text);
// <cache>/vision/review-field.jpg
QString fieldImagePath();
// Deletes a field picture that no review is waiting for (start-up, the
// window closing).
void removeFieldImage();

// Checks the client, the frame and the key, measures the field against
// the capture gate, saves the field and posts the request. True once the
// request is on its way; false after one box.
bool requestAiImageReview(const AiImageReviewRequest &request);
