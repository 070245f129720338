#pragma once

#include "liveblood/FrameSource.h"

#include <opencv2/videoio.hpp>

#include <QString>

// The camera through cv::VideoCapture. When HALCYRENTIX_CAMERA_SOURCE is
// set, that source (a video file, an image pattern such as "f%03d.jpg", or
// a pipeline) is opened instead of the camera index.
class OpenCvFrameSource : public FrameSource
{
public:
    OpenCvFrameSource();
    ~OpenCvFrameSource() override;

    bool open(int index, int backend) override;
    bool isOpened() const override;
    bool read(cv::Mat *frame) override;
    void setProperty(int property, double value) override;
    double property(int property) const override;
    void release() override;

    // Bounds OpenCV's V4L2 wait on a stalled camera (1 s) unless the user
    // set it; OpenCV reads the variable once per process, so this runs
    // before the first open.
    static void limitV4lSelectTimeout();

private:
    cv::VideoCapture m_capture;
    QString m_overrideSource;
};
