#pragma once

namespace cv {
class Mat;
}

// What the capture loop needs of a camera: open it, read frames, set and
// ask properties, release it. OpenCvFrameSource is the real one; tests put
// a scripted source behind the same seam. Used by the camera thread alone.
class FrameSource
{
public:
    virtual ~FrameSource();

    // Opens camera `index` through OpenCV back end `backend` (0 any).
    virtual bool open(int index, int backend) = 0;
    virtual bool isOpened() const = 0;
    // True with a frame; false when the camera gave none.
    virtual bool read(cv::Mat *frame) = 0;
    // Whether the camera accepts the value is not reported.
    virtual void setProperty(int property, double value) = 0;
    virtual double property(int property) const = 0;
    virtual void release() = 0;
};
