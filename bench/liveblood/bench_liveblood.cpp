// Live-blood review: three paths against a plain baseline, the two sides
// taking turns in one run. Prints min, median and max of both and the ratio
// of the medians, each path's aims with whether the run met them.
// - frame slot at 1920x1080 against two bare QImage deep copies
//   (aim: at most 1.3x, under 4 ms);
// - capture gate, field image, data URL and request body for a 1920x1080
//   frame against a bare cv::imencode of the 1024x1024 crop at quality 92
//   (aim: at most 3x, under 80 ms);
// - ranking 500 titles against three markers against a plain lower-case
//   substring pass (aim: under 100 ms).

#include "BenchSides.h"
#include "liveblood/AiImageReview.h"
#include "liveblood/CameraController.h"
#include "liveblood/CaptureGate.h"
#include "liveblood/EducationVideos.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using vornexa::bench::Side;

double timeMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// The aims of one path: the ratio of medians (0: none) and ours at the
// median, in ms.
struct Aims
{
    double ratio;
    double oursMs;
};

void compare(const char *name, int rounds, Aims aims, const std::function<void()> &ours,
             const std::function<void()> &baseline, const std::function<void()> &between = {})
{
    Side oursMs;
    Side baseMs;
    for (int round = 0; round < rounds; ++round) {
        vornexa::bench::takeTurns(
            round, [&] { baseMs.add(timeMs(baseline)); },
            [&] {
                oursMs.add(timeMs(ours));
                // Unmeasured: what the side queued (a deferred paint) runs.
                if (between)
                    between();
            });
    }
    std::printf("%s\n", name);
    vornexa::bench::printSide("ours", oursMs, "ms", 1.0, 10, 3);
    vornexa::bench::printSide("baseline", baseMs, "ms", 1.0, 10, 3);
    vornexa::bench::printRatio(oursMs, baseMs, aims.ratio);
    vornexa::bench::printUnder("ours at the median", oursMs.median(), aims.oursMs, "ms");
    std::printf("\n");
}

cv::Mat noiseFrame(int width, int height)
{
    cv::Mat frame(height, width, CV_8UC3);
    cv::RNG(3).fill(frame, cv::RNG::UNIFORM, 30, 220);
    cv::rectangle(frame, cv::Rect(width / 2 - 80, height / 2 - 80, 160, 160), cv::Scalar(255, 0, 0), cv::FILLED);
    return frame;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rounds = 41;

    // Frame slot: every call takes its frame (the clock moves 20 ms).
    {
        CameraController controller;
        qint64 now = 0;
        controller.setMonotonicClock([&now] { return now += 20; });
        QImage frame(1920, 1080, QImage::Format_RGB888);
        frame.fill(Qt::darkCyan);
        controller.onCameraFrame(frame); // starts the clock
        compare(
            "frame slot 1920x1080", rounds, {1.3, 4}, [&] { controller.onCameraFrame(frame); },
            [&] {
                const QImage first = frame.copy();
                const QImage second = frame.copy();
                Q_UNUSED(first)
                Q_UNUSED(second)
            },
            [] { QCoreApplication::processEvents(); });
    }

    // Gate, field image, data URL and body.
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("vision/review-field.jpg"));
        const cv::Mat rgb = noiseFrame(1920, 1080);
        cv::Mat crop;
        cv::resize(rgb(cv::Rect(420, 0, 1080, 1080)), crop, cv::Size(1024, 1024));
        size_t bytes = 0;
        compare(
            "gate + field + body 1080p", 21, {3, 80},
            [&] {
                cv::Mat bgr;
                cv::cvtColor(rgb, bgr, cv::COLOR_RGB2BGR);
                const CaptureMeasures measures = measureCapture(bgr);
                if (!captureGateReasons(measures).isEmpty())
                    std::abort();
                QByteArray jpeg;
                QString title;
                QString text;
                if (!writeFieldImage(fieldImage(bgr), path, &jpeg, &title, &text))
                    std::abort();
                const QByteArray dataUrl = QByteArrayLiteral("data:image/jpeg;base64,") + jpeg.toBase64();
                bytes += static_cast<size_t>(
                    aiReviewRequestBody(QStringLiteral("gpt-5-mini"), QStringLiteral("low"), dataUrl).size());
            },
            [&] {
                std::vector<uchar> jpeg;
                cv::imencode(".jpg", crop, jpeg, {cv::IMWRITE_JPEG_QUALITY, 92});
                bytes += jpeg.size();
            });
        std::printf("(%zu bytes made)\n\n", bytes);
    }

    // Ranking 500 titles against three markers.
    {
        const char *words[] = {"garlic",     "iron",  "tonic", "circulation", "walking",  "lemon",
                               "water",      "liver", "detox", "breathing",   "rouleaux", "formation",
                               "microcytes", "sleep", "green", "juice"};
        EducationVideoLibrary library;
        cv::RNG rng(9);
        for (int i = 0; i < 500; ++i) {
            QStringList title;
            for (int w = 0; w < 3 + rng.uniform(0, 3); ++w)
                title << QString::fromLatin1(words[rng.uniform(0, 16)]);
            library.append(EducationVideo{humanizeFileTitle(title.join(QLatin1Char('_'))), QStringLiteral("v.mp4")});
        }
        const QStringList markers{QStringLiteral("Rouleaux Formation"), QStringLiteral("Microcytes"),
                                  QStringLiteral("Target Cells (Codocytes)")};
        const RelatedVideoRanker ranker; // the table is compiled once
        int offered = 0;
        compare(
            "ranking 500 x 3 markers", rounds, {0, 100}, [&] { offered += ranker.rank(markers, library).size(); },
            [&] {
                for (const EducationVideo &video : library) {
                    const QString lower = video.title.toLower();
                    for (const QString &marker : markers)
                        offered += lower.contains(marker.toLower()) ? 1 : 0;
                }
            });
        std::printf("(%d offered)\n", offered);
    }
    return 0;
}
