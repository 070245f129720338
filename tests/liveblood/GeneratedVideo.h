#pragma once

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <QString>

// An MJPG AVI of a red square on noise, written by OpenCV itself: the
// camera stand-in of the tests (there is no camera device here).
inline QString writeRedSquareVideo(const QString &folder, int frames, const cv::Size &size)
{
    const QString path = folder + QStringLiteral("/field.avi");
    cv::VideoWriter writer(path.toStdString(), cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 25.0, size);
    if (!writer.isOpened())
        return {};
    cv::RNG rng(7);
    for (int i = 0; i < frames; ++i) {
        cv::Mat frame(size, CV_8UC3);
        rng.fill(frame, cv::RNG::UNIFORM, 0, 120);
        cv::rectangle(frame, cv::Rect(size.width / 4, size.height / 4, size.width / 2, size.height / 2),
                      cv::Scalar(0, 0, 255), cv::FILLED);
        writer.write(frame);
    }
    writer.release();
    return path;
}
