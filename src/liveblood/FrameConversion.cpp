/*
 * Converts both ways by wrapping the source pixels without copying them and then taking a deep
 * copy, so a result never points into memory that goes away with a local matrix or image.
 */
#include "liveblood/FrameConversion.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

QImage matToImage(const cv::Mat &frame)
{
    if (frame.empty() || frame.depth() != CV_8U || frame.dims != 2)
        return {};
    int code = -1;
    switch (frame.channels()) {
    case 1: code = cv::COLOR_GRAY2RGB; break;
    case 3: code = cv::COLOR_BGR2RGB; break;
    case 4: code = cv::COLOR_BGRA2RGB; break;
    default: return {};
    }
    cv::Mat rgb;
    cv::cvtColor(frame, rgb, code);
    // The row length in bytes is passed because QImage otherwise assumes rows padded to 4 bytes: 5
    // pixels take 15 bytes here, but 16 would be assumed.
    const QImage wrapped(rgb.data, rgb.cols, rgb.rows, static_cast<int>(rgb.step), QImage::Format_RGB888);
    return wrapped.copy();
}

cv::Mat imageToRgbMat(const QImage &image)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return {};
    const QImage rgb = image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_RGB888);
    const cv::Mat wrapped(rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar *>(rgb.constBits()),
                          static_cast<size_t>(rgb.bytesPerLine()));
    return wrapped.clone();
}
