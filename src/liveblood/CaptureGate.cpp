/*
 * Judges whether a captured field is usable and prepares its square crop. measureCapture produces
 * the numbers, captureGateReasons compares them with the thresholds, and recaptureText joins the
 * resulting reasons into one message. fieldImage is independent of that chain and takes its crop
 * from centredSquare. No state is kept between calls.
 */
#include "liveblood/CaptureGate.h"

#include "liveblood/LiveBloodConstants.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace C = LiveBloodConstants;

CaptureMeasures measureCapture(const cv::Mat &bgrFrame)
{
    CaptureMeasures measures;
    if (bgrFrame.empty())
        return measures;
    cv::Mat grey;
    cv::cvtColor(bgrFrame, grey, cv::COLOR_BGR2GRAY);
    cv::Mat laplacian;
    // The Laplacian has negative values at edges; CV_64F keeps them, while an 8-bit result would
    // cut them to 0 and distort the variance.
    cv::Laplacian(grey, laplacian, CV_64F, 1, 1.0, 0.0, cv::BORDER_DEFAULT);
    cv::Scalar mean;
    cv::Scalar deviation;
    // meanStdDev divides by the pixel count: population values.
    cv::meanStdDev(laplacian, mean, deviation);
    measures.focus = deviation[0] * deviation[0];
    cv::meanStdDev(grey, mean, deviation);
    measures.brightness = mean[0];
    measures.contrast = deviation[0];
    return measures;
}

QStringList captureGateReasons(const CaptureMeasures &measures)
{
    QStringList reasons;
    if (measures.focus < C::kMinimumFocus)
        reasons << QStringLiteral("field appears out of focus");
    if (measures.brightness < C::kMinimumBrightness)
        reasons << QStringLiteral("field is too dark");
    if (measures.brightness > C::kMaximumBrightness)
        reasons << QStringLiteral("field is overexposed");
    if (measures.contrast < C::kMinimumContrast)
        reasons << QStringLiteral("field has insufficient contrast");
    return reasons;
}

QString recaptureText(const QStringList &reasons)
{
    return QStringLiteral("AI review was not started because the ") + reasons.join(QStringLiteral(" and "))
           + QStringLiteral(". Refocus, correct illumination, and capture a representative field.");
}

void centredSquare(int width, int height, int *x, int *y, int *side)
{
    // A 1920 x 1080 frame gives side 1080 at x 420, y 0. An odd remainder leaves the extra pixel
    // on the right or at the bottom.
    const int square = std::min(width, height);
    *side = square;
    *x = (width - square) / 2;
    *y = (height - square) / 2;
}

cv::Mat fieldImage(const cv::Mat &bgrFrame)
{
    int x = 0;
    int y = 0;
    int side = 0;
    centredSquare(bgrFrame.cols, bgrFrame.rows, &x, &y, &side);
    cv::Mat scaled;
    // An empty frame gives side 0 and an empty result, since cv::resize throws on an empty source.
    if (side <= 0)
        return scaled;
    cv::resize(bgrFrame(cv::Rect(x, y, side, side)), scaled, cv::Size(C::kFieldSide, C::kFieldSide), 0, 0,
               cv::INTER_LINEAR);
    return scaled;
}
