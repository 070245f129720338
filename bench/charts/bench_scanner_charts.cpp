// Paint time of the scanner panel against a bare widget of the same size
// that repaints a cached picture with a gradient, measured in the same run
// with the two taking turns frame by frame. Prints min, median and max of
// each side and the ratio of the medians.
//
//   bench_scanner_charts [--frames N] [--all] [--snapshots FOLDER] [--profile N]
//
// By default it times the live scene at the panel's sizes on screen: 1040x723
// in the workspace of a 1920x1080 screen and 728x395 on a 1366x768 screen,
// with each side's frames starting 33 ms apart as the panel's timer paces
// them (a processor that rests between frames starts each one slower, so
// this is the cost of a frame on screen), with the half-resolution soft
// layers and with every layer at full resolution.
//
// With --all it also times, unpaced, the panel full screen (welcome card,
// scanning, drawn from scratch), a 1366x768 panel and the live activity
// strip against a bare widget drawing one filled rectangle and a 72-point
// polyline.
//
// With --profile it only paints N frames of the live scene at 1040x723
// after the warm-up (with --full-resolution, every layer at full
// resolution), in profiledFrames, for an instruction count that does
// not depend on a busy machine:
//   valgrind --tool=callgrind --collect-atstart=no
//       --toggle-collect='*profiledFrames*' bench_scanner_charts --profile 60
//
// With --snapshots it also writes the panel (welcome, scanning at 0, 50 and
// 100 %) and the strip with traffic as PNG pictures into FOLDER.

#include "BarePanelPicture.h"
#include "charts/ChartColors.h"
#include "charts/VornActivityChart.h"
#include "charts/VornFrequencyBars.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

namespace scanner = vornexa::charts::colors::scanner;

// The bare side of the strip's cases: one filled rectangle and a 72-point
// polyline.
class BareWidget : public QWidget
{
public:
    explicit BareWidget(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent, true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.fillRect(rect(), QColor::fromRgba(scanner::panel::kSurface));
        QPolygonF line;
        for (int i = 0; i < 72; ++i)
            line << QPointF(width() * i / 71.0, height() * (0.5 + 0.35 * std::sin(i * 0.3 + m_step * 0.05)));
        ++m_step;
        painter.setPen(QPen(QColor::fromRgba(scanner::band::kSeries), 2.0));
        painter.drawPolyline(line);
    }

private:
    int m_step = 0;
};

// Minimum, median and maximum of one side's frame times in milliseconds.
struct Spread
{
    double min = 0.0;
    double median = 0.0;
    double max = 0.0;
};

Spread spreadOf(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    const int n = values.size();
    if (n == 0)
        return {};
    const double middle = n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2.0;
    return {values.first(), middle, values.last()};
}

// One render of the bare widget and of ours per frame, after a few warm-up
// frames. The two take turns frame by frame, so that a busy machine slows
// both alike and the ratio of their medians stays meaningful.
struct Timing
{
    Spread bare;
    Spread ours;
    double ratio() const { return bare.median > 0.0 ? ours.median / bare.median : 0.0; }
};

Timing measure(QWidget &bare, QWidget &widget, QImage &image, int frames, const std::function<void()> &step)
{
    for (int i = 0; i < 5; ++i) {
        bare.render(&image);
        step();
        widget.render(&image);
    }
    QVector<double> bareTimes;
    QVector<double> ourTimes;
    bareTimes.reserve(frames);
    ourTimes.reserve(frames);
    QElapsedTimer timer;
    for (int i = 0; i < frames; ++i) {
        timer.start();
        bare.render(&image);
        bareTimes.append(timer.nsecsElapsed() / 1e6);
        step();
        timer.start();
        widget.render(&image);
        ourTimes.append(timer.nsecsElapsed() / 1e6);
    }
    return {spreadOf(bareTimes), spreadOf(ourTimes)};
}

// As measure, with each side's frames starting 33 ms apart, as the panel's
// timer paces them: the bare frame on the beat, ours half a beat later. A
// warm-up of one breath (about 6 s of frames) comes first, so that the
// sprites the panel keeps for a scan are all made, as after the first
// seconds of a scan on screen.
Timing measurePaced(QWidget &bare, QWidget &widget, QImage &image, int frames, const std::function<void()> &step)
{
    constexpr qint64 kBeatNs = 33'000'000;
    for (int i = 0; i < 190; ++i) {
        step();
        widget.render(&image);
    }
    QVector<double> bareTimes;
    QVector<double> ourTimes;
    bareTimes.reserve(frames);
    ourTimes.reserve(frames);
    QElapsedTimer clock;
    clock.start();
    const auto waitUntil = [&clock](qint64 ns) {
        const qint64 left = ns - clock.nsecsElapsed();
        if (left > 0)
            QThread::usleep(static_cast<unsigned long>(left / 1000));
    };
    QElapsedTimer timer;
    for (int i = 0; i < frames; ++i) {
        waitUntil((i + 1) * kBeatNs);
        timer.start();
        bare.render(&image);
        bareTimes.append(timer.nsecsElapsed() / 1e6);
        step();
        waitUntil((i + 1) * kBeatNs + kBeatNs / 2);
        timer.start();
        widget.render(&image);
        ourTimes.append(timer.nsecsElapsed() / 1e6);
    }
    return {spreadOf(bareTimes), spreadOf(ourTimes)};
}

QString spreadText(const Spread &spread)
{
    return QStringLiteral("%1 / %2 / %3")
        .arg(spread.min, 7, 'f', 3)
        .arg(spread.median, 7, 'f', 3)
        .arg(spread.max, 7, 'f', 3);
}

QString line(const QString &label, const Timing &timing)
{
    return QStringLiteral("%1 ours %2   bare %3   ratio %4\n")
        .arg(label, -46)
        .arg(spreadText(timing.ours), spreadText(timing.bare))
        .arg(timing.ratio(), 0, 'f', 2);
}

// Kept out of line, so that a profiler can count only these frames.
__attribute__((noinline)) void profiledFrames(QWidget &widget, QImage &image, int frames,
                                              const std::function<void()> &step)
{
    for (int i = 0; i < frames; ++i) {
        step();
        widget.render(&image);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    int frames = 300;
    QString snapshots;
    bool all = false;
    int profile = 0;
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--frames") && i + 1 < args.size())
            frames = std::max(10, args.at(++i).toInt());
        else if (args.at(i) == QLatin1String("--snapshots") && i + 1 < args.size())
            snapshots = args.at(++i);
        else if (args.at(i) == QLatin1String("--all"))
            all = true;
        else if (args.at(i) == QLatin1String("--profile") && i + 1 < args.size())
            profile = std::max(1, args.at(++i).toInt());
    }

    const QString pictures = QStringLiteral(VORNEXA_BIN_DIR "/assets/images/scan-anatomy/");
    QTextStream out(stdout);
    out << QStringLiteral("frames per case: %1; ms per frame as min / median / max; bare and ours take turns;\n"
                          "ratio = our median / bare median\n")
               .arg(frames);
    out.flush();

    VornFrequencyBars panel(pictures);
    panel.setAnatomyProfile(QStringLiteral("female"));
    panel.setScanning(true);
    panel.setProgress(0.5);
    int tick = 0;
    const auto frame = [&] {
        if (++tick % 3 == 0)
            panel.triggerPulse();
        panel.tickFrequencyBars();
    };

    if (profile > 0) {
        // One body-system picture, so that no random rotation changes what
        // is counted from one run to the next.
        QTemporaryDir single;
        QFile::copy(pictures + QStringLiteral("heart.png"), single.filePath(QStringLiteral("heart.png")));
        VornFrequencyBars counted(single.path());
        // The backdrop's clock moves one frame per step.
        qint64 now = 0;
        counted.setTimeSource([&now] { return now; });
        counted.setScanning(true);
        counted.setProgress(0.5);
        counted.resize(1040, 723);
        counted.setHalfResolutionLayers(!args.contains(QLatin1String("--full-resolution")));
        QImage image(counted.size(), QImage::Format_ARGB32_Premultiplied);
        int step = 0;
        const auto countedFrame = [&] {
            now += 33;
            if (++step % 3 == 0)
                counted.triggerPulse();
            counted.tickFrequencyBars();
        };
        for (int i = 0; i < 190; ++i) {
            countedFrame();
            counted.render(&image);
        }
        profiledFrames(counted, image, profile, countedFrame);
        out << QStringLiteral("profiled %1 frames of the live scene at 1040x723\n").arg(profile);
        return 0;
    }

    // The live scene at the panel's sizes on screen, paced as on screen.
    struct OnScreen
    {
        QSize size;
        const char *label;
    };
    const OnScreen onScreen[] = {{QSize(1040, 723), "panel 1040x723 (1920x1080 screen), 33 ms apart:"},
                                 {QSize(728, 395), "panel 728x395 (1366x768 screen), 33 ms apart:"}};
    for (const OnScreen &screen : onScreen) {
        panel.resize(screen.size);
        BarePanelPicture bare;
        bare.resize(screen.size);
        QImage image(screen.size, QImage::Format_ARGB32_Premultiplied);
        panel.setHalfResolutionLayers(true);
        const Timing half = measurePaced(bare, panel, image, frames, frame);
        out << line(QString::fromLatin1(screen.label), half);
        if (screen.size == QSize(1040, 723)) {
            // The frame the operator's screen waits for, 30 times a second.
            out << QStringLiteral("  aim: median under 3 ms: %1\n")
                       .arg(half.ours.median < 3.0 ? QStringLiteral("met") : QStringLiteral("not met"));
        }
        out.flush();
        panel.setHalfResolutionLayers(false);
        const Timing full = measurePaced(bare, panel, image, frames, frame);
        out << line(QStringLiteral("  same, every layer at full resolution:"), full);
        out.flush();
        panel.setHalfResolutionLayers(true);
    }

    if (all) {
        const QSize screen(1920, 1080);
        QImage image(screen, QImage::Format_ARGB32_Premultiplied);
        BareWidget bare;
        bare.resize(screen);
        VornFrequencyBars idle(pictures);
        idle.resize(screen);
        const Timing welcome = measure(bare, idle, image, frames, [] {});
        panel.resize(screen);
        const Timing scanning = measure(bare, panel, image, frames, frame);
        panel.setLayerCaching(false);
        const Timing uncached = measure(bare, panel, image, frames, frame);
        panel.setLayerCaching(true);
        const QSize laptop(1366, 768);
        panel.resize(laptop);
        bare.resize(laptop);
        QImage laptopImage(laptop, QImage::Format_ARGB32_Premultiplied);
        const Timing scanningLaptop = measure(bare, panel, laptopImage, frames, frame);

        VornActivityChart chart;
        chart.setSamplingEnabled(false);
        chart.resize(1920, 96);
        chart.setLinked(true);
        chart.setScanning(true);
        chart.setProgress(0.5);
        BareWidget bareStrip;
        bareStrip.resize(chart.size());
        QImage strip(chart.size(), QImage::Format_ARGB32_Premultiplied);
        int window = 0;
        const auto sample = [&] {
            for (int i = 0; i < (window * 7) % 25; ++i)
                chart.notePacket();
            ++window;
            chart.sampleActivity();
        };
        const Timing chartTime = measure(bareStrip, chart, strip, frames, sample);
        chart.setLayerCaching(false);
        const Timing chartUncached = measure(bareStrip, chart, strip, frames, sample);
        chart.setLayerCaching(true);

        out << QStringLiteral("unpaced, against a filled rectangle and a 72-point polyline:\n");
        out << line(QStringLiteral("panel 1920x1080, welcome:"), welcome);
        out << line(QStringLiteral("panel 1920x1080, scanning:"), scanning);
        out << line(QStringLiteral("  same, drawn from scratch:"), uncached);
        out << line(QStringLiteral("panel 1366x768, scanning:"), scanningLaptop);
        out << line(QStringLiteral("activity strip 1920x96:"), chartTime);
        out << line(QStringLiteral("  same, drawn from scratch:"), chartUncached);
        out.flush();
    }

    if (!snapshots.isEmpty()) {
        QDir().mkpath(snapshots);
        const auto save = [&](QWidget &widget, const QString &name) {
            if (!widget.grab().save(QDir(snapshots).filePath(name)))
                out << QStringLiteral("cannot write %1\n").arg(name);
        };
        // The scan clock advances one frame per tick, so that the pictures
        // of two builds can be compared pixel by pixel.
        qint64 now = 0;
        VornFrequencyBars shown(pictures);
        shown.setTimeSource([&now] { return now; });
        shown.resize(1600, 1000);
        save(shown, QStringLiteral("panel-welcome.png"));
        shown.setAnatomyProfile(QStringLiteral("male"));
        shown.setScanning(true);
        for (const double progress : {0.0, 0.5, 1.0}) {
            for (int i = 0; i < 45; ++i) {
                if (i % 4 == 0)
                    shown.triggerPulse();
                now += 33;
                shown.tickFrequencyBars();
            }
            shown.setProgress(progress);
            save(shown, QStringLiteral("panel-scanning-%1.png").arg(int(progress * 100)));
        }
        VornActivityChart traffic;
        traffic.setSamplingEnabled(false);
        traffic.resize(1200, 90);
        traffic.setLinked(true);
        for (int i = 0; i < 90; ++i) {
            for (int k = 0; k < int(12 + 11 * std::sin(i * 0.21)); ++k)
                traffic.notePacket();
            traffic.sampleActivity();
        }
        traffic.notePacket();
        traffic.setProgress(0.62);
        save(traffic, QStringLiteral("activity-traffic.png"));
        out << QStringLiteral("pictures written to %1\n").arg(snapshots);
    }
    return 0;
}
