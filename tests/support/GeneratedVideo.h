#pragma once

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <QString>

#include <vector>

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

// Pink cells with pale centres drifting slowly over a light field, for
// looking at the live view.
inline QString writeMicroscopeVideo(const QString &folder)
{
    const QString path = folder + QStringLiteral("/field.avi");
    const cv::Size size(960, 720);
    cv::VideoWriter writer(path.toStdString(), cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 25.0, size);
    cv::RNG rng(4);
    std::vector<cv::Point> cells;
    for (int i = 0; i < 60; ++i)
        cells.emplace_back(rng.uniform(30, size.width - 30), rng.uniform(30, size.height - 30));
    for (int frame = 0; frame < 250; ++frame) {
        cv::Mat image(size, CV_8UC3, cv::Scalar(200, 222, 238));
        for (size_t i = 0; i < cells.size(); ++i) {
            const cv::Point at = cells[i] + cv::Point(frame % 40 - 20, (frame / 2) % 20 - 10);
            cv::circle(image, at, 26, cv::Scalar(70, 70, 200), cv::FILLED, cv::LINE_AA);
            cv::circle(image, at, 11, cv::Scalar(150, 150, 235), cv::FILLED, cv::LINE_AA);
        }
        writer.write(image);
    }
    return path;
}
