#pragma once

#include "liveblood/FrameSource.h"

#include <opencv2/core.hpp>

#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

// A camera the test scripts: whether it opens, and per read (numbered from
// 0) whether a frame comes and how long the read blocks first. Counters are
// shared so the test still sees them after the worker is gone.
struct ScriptedCamera
{
    struct Read
    {
        bool frame = true;
        int blockMs = 0;
    };

    bool opens = true;
    double framesPerSecond = 0.0;
    cv::Size size{64, 48};
    std::function<Read(int index)> script = [](int) { return Read{}; };

    std::atomic_int openCalls{0};
    std::atomic_int lastBackend{-1};
    std::atomic_int firstBackend{-1};
    std::atomic_int reads{0};
    std::atomic_bool released{false};
};

class ScriptedFrameSource : public FrameSource
{
public:
    explicit ScriptedFrameSource(std::shared_ptr<ScriptedCamera> camera)
        : m_camera(std::move(camera))
    { }

    bool open(int, int backend) override
    {
        if (m_camera->openCalls.fetch_add(1) == 0)
            m_camera->firstBackend = backend;
        m_camera->lastBackend = backend;
        m_opened = m_camera->opens;
        return m_opened;
    }
    bool isOpened() const override { return m_opened; }
    bool read(cv::Mat *frame) override
    {
        const ScriptedCamera::Read step = m_camera->script(m_camera->reads.fetch_add(1));
        if (step.blockMs > 0) // a camera that hangs in its read, as the script says
            QThread::msleep(static_cast<unsigned long>(step.blockMs));
        if (!step.frame) {
            frame->release();
            return false;
        }
        *frame = cv::Mat(m_camera->size, CV_8UC3, cv::Scalar(0, 0, 255)); // red in BGR
        return true;
    }
    void setProperty(int, double) override { }
    double property(int) const override { return m_camera->framesPerSecond; }
    void release() override
    {
        m_opened = false;
        m_camera->released = true;
    }

private:
    std::shared_ptr<ScriptedCamera> m_camera;
    bool m_opened = false;
};
