#pragma once

#include <QString>
#include <QStringList>

namespace cv {
class Mat;
}

// The capture measures of a whole field, before any cropping, unrounded.
struct CaptureMeasures
{
    // Variance of the Laplacian of the grey image.
    double focus = 0.0;
    // Mean grey level, 0..255.
    double brightness = 0.0;
    // Population standard deviation of the grey level.
    double contrast = 0.0;
};

// Measures an 8-bit three-channel frame in blue-green-red order.
CaptureMeasures measureCapture(const cv::Mat &bgrFrame);
// The reasons the field fails the gate, in test order; empty when it
// passes. A value equal to its threshold passes.
QStringList captureGateReasons(const CaptureMeasures &measures);
// "AI review was not started because the <reasons joined by " and ">. ..."
QString recaptureText(const QStringList &reasons);
// The top-left corner of the centred square crop of a frame.
void centredSquare(int width, int height, int *x, int *y, int *side);
// The centred square of a blue-green-red frame scaled to 1024 x 1024.
cv::Mat fieldImage(const cv::Mat &bgrFrame);
