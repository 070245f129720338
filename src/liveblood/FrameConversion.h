#pragma once

#include <QImage>

namespace cv {
class Mat;
}

// A captured frame (8-bit blue-green-red, also grey or with alpha) as an
// RGB888 image that owns its pixels. An empty matrix, or one of another
// depth or layout, gives a null image.
QImage matToImage(const cv::Mat &frame);

// A deep copy of an image's pixels as an 8-bit three-channel matrix in
// red-green-blue order; other formats are converted first. A null image
// gives an empty matrix.
cv::Mat imageToRgbMat(const QImage &image);
