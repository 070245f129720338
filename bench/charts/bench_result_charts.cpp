// Paint time of each result chart and the case visuals at 1920 px wide and
// their own height, each against a bare widget of the same size that paints
// one filled rectangle and one text line per row, in the same run: once as a
// repaint (the chart copies its kept picture) and once drawn from scratch.
// Then one full repaint of every chart of the document, the case visuals, and
// one glide step of the
// report scroll area on a 20,000 px page against a plain scroll area.
//
//   bench_result_charts [--frames N] [document.json]
//
// Without a document it uses the full checked-in chart fixture.

#include "charts/BmiRangeWidget.h"
#include "charts/BodySystemProfileChart.h"
#include "charts/ConsultationCaseVisuals.h"
#include "charts/ConsultationDomainCompass.h"
#include "charts/IntakeCoverageRadar.h"
#include "charts/ResultTraceabilityChart.h"
#include "charts/WellnessDriverChart.h"
#include "charts/WellnessOverviewGauge.h"
#include "results/SmoothReportScrollArea.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QScrollBar>
#include <QTextStream>
#include <QVariantAnimation>
#include <QVector>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The plain baseline: one filled rectangle and one text line per row.
class BareWidget : public QWidget
{
public:
    BareWidget(int rows, QSize size)
        : m_rows(std::max(rows, 1))
    {
        resize(size);
        setAttribute(Qt::WA_OpaquePaintEvent, true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(QStringLiteral("#FBFDFB")));
        const double rowHeight = double(height()) / m_rows;
        for (int i = 0; i < m_rows; ++i)
            painter.drawText(QRectF(10, i * rowHeight, width() - 20, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("Row %1 of the baseline").arg(i));
    }

private:
    int m_rows = 1;
};

struct Stats
{
    double min = 0;
    double median = 0;
    double max = 0;
};

Stats stats(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    const int n = values.size();
    if (n == 0)
        return {};
    return {values.first(), n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2.0, values.last()};
}

struct Timing
{
    Stats bare;
    Stats ours;
    double ratio() const { return bare.median > 0 ? ours.median / bare.median : 0.0; }
};

// The two sides take turns, frame by frame, so a busy machine slows both alike.
Timing measure(const std::function<void()> &bare, const std::function<void()> &ours, int frames)
{
    for (int i = 0; i < 5; ++i) {
        bare();
        ours();
    }
    QVector<double> bareTimes;
    QVector<double> ourTimes;
    QElapsedTimer timer;
    for (int i = 0; i < frames; ++i) {
        timer.start();
        bare();
        bareTimes.append(timer.nsecsElapsed() / 1e6);
        timer.start();
        ours();
        ourTimes.append(timer.nsecsElapsed() / 1e6);
    }
    return {stats(bareTimes), stats(ourTimes)};
}

QString line(const QString &label, const Timing &t)
{
    return QStringLiteral("%1 ours %2 / %3 / %4 ms   bare %5 / %6 / %7 ms   ratio %8\n")
        .arg(label, -34)
        .arg(t.ours.min, 0, 'f', 3)
        .arg(t.ours.median, 0, 'f', 3)
        .arg(t.ours.max, 0, 'f', 3)
        .arg(t.bare.min, 0, 'f', 3)
        .arg(t.bare.median, 0, 'f', 3)
        .arg(t.bare.max, 0, 'f', 3)
        .arg(t.ratio(), 0, 'f', 2);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    int frames = 200;
    QString documentPath = QStringLiteral(VORNEXA_CHART_FIXTURES "/full.json");
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--frames") && i + 1 < args.size())
            frames = std::max(10, args.at(++i).toInt());
        else
            documentPath = args.at(i);
    }
    QFile file(documentPath);
    if (!file.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "cannot read " << documentPath << '\n';
        return 2;
    }
    QJsonObject document = QJsonDocument::fromJson(file.readAll()).object();
    if (document.value(QStringLiteral("engine")).isObject())
        document = document.value(QStringLiteral("engine")).toObject().value(QStringLiteral("document")).toObject();

    const QJsonArray systems = document.value(QStringLiteral("body_systems")).toArray();
    const QJsonObject bmi = document.value(QStringLiteral("bmi_profile")).toObject();
    const int coverage = document.value(QStringLiteral("consultation_brief"))
                             .toObject()
                             .value(QStringLiteral("coverage_percent"))
                             .toInt();

    struct Case
    {
        QString name;
        std::unique_ptr<QWidget> widget;
        int rows;
    };
    std::vector<Case> cases;
    auto *gauge = new WellnessOverviewGauge(coverage, 100 - coverage, coverage, 0, 0);
    gauge->finishAnimation();
    auto *profile = new BodySystemProfileChart(systems);
    profile->finishReveal();
    auto *trace = new ResultTraceabilityChart(systems);
    auto *drivers = new WellnessDriverChart(document.value(QStringLiteral("routine_driver_profile")).toObject());
    cases.push_back({QStringLiteral("BMI range"),
                     std::unique_ptr<QWidget>(new BmiRangeWidget(
                         bmi.value(QStringLiteral("available")).toBool(), bmi.value(QStringLiteral("value")).toDouble(),
                         bmi.value(QStringLiteral("classification")).toString())),
                     4});
    cases.push_back({QStringLiteral("overview gauge"), std::unique_ptr<QWidget>(gauge), 3});
    cases.push_back(
        {QStringLiteral("body-system profile"), std::unique_ptr<QWidget>(profile), int(profile->rows().size()) + 2});
    cases.push_back(
        {QStringLiteral("result traceability"), std::unique_ptr<QWidget>(trace), int(trace->rows().size()) + 1});
    cases.push_back({QStringLiteral("domain compass"),
                     std::unique_ptr<QWidget>(new ConsultationDomainCompass(
                         document.value(QStringLiteral("consultation_domains")).toObject())),
                     5});
    cases.push_back(
        {QStringLiteral("coverage radar"),
         std::unique_ptr<QWidget>(new IntakeCoverageRadar(document.value(QStringLiteral("personalized_consultation"))
                                                              .toObject()
                                                              .value(QStringLiteral("consultation_completeness"))
                                                              .toArray())),
         7});
    cases.push_back(
        {QStringLiteral("wellness drivers"), std::unique_ptr<QWidget>(drivers), int(drivers->rows().size()) + 1});

    QTextStream out(stdout);
    out << QStringLiteral("frames per case: %1; min / median / max, bare and ours take turns\n").arg(frames);
    double allMedians = 0.0;
    for (Case &c : cases) {
        QWidget *widget = c.widget.get();
        // 1920 wide where the chart allows it, at its own height.
        const int width = std::clamp(1920, widget->minimumWidth(), widget->maximumWidth());
        int height = widget->minimumHeight();
        if (widget->sizeHint().height() > 0)
            height = std::clamp(widget->sizeHint().height(), widget->minimumHeight(), widget->maximumHeight());
        else if (widget->maximumHeight() < QWIDGETSIZE_MAX)
            height = widget->maximumHeight();
        widget->resize(width, std::max(height, 1));
        BareWidget bare(c.rows, widget->size());
        QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
        const Timing t = measure([&] { bare.render(&image); }, [&] { widget->render(&image); }, frames);
        allMedians += t.ours.median;
        out << line(QStringLiteral("%1 %2x%3:").arg(c.name).arg(widget->width()).arg(widget->height()), t);
        // The same chart drawn from scratch each time: a width that changes
        // by one pixel every frame defeats the kept picture.
        const QSize size = widget->size();
        int turn = 0;
        const Timing scratch = measure(
            [&] {
                bare.resize(size.width() - (turn % 2), size.height());
                bare.render(&image);
            },
            [&] {
                widget->resize(size.width() - (++turn % 2), size.height());
                widget->render(&image);
            },
            frames);
        widget->resize(size);
        out << line(QStringLiteral("  same, drawn from scratch:"), scratch);
    }
    out << QStringLiteral("sum of chart medians: %1 ms (aim: under 16 ms): %2\n")
               .arg(allMedians, 0, 'f', 3)
               .arg((allMedians < 16.0 ? QStringLiteral("met") : QStringLiteral("not met")));

    // All charts of the document in one repaint, as the result page shows them.
    {
        QVector<double> times;
        QElapsedTimer timer;
        for (int i = 0; i < frames; ++i) {
            timer.start();
            for (Case &c : cases) {
                QImage image(c.widget->size(), QImage::Format_ARGB32_Premultiplied);
                c.widget->render(&image);
            }
            times.append(timer.nsecsElapsed() / 1e6);
        }
        const Stats s = stats(times);
        out << QStringLiteral("%1 %2 / %3 / %4 ms (aim: under 16 ms at the median): %5\n")
                   .arg(QStringLiteral("full repaint of every chart:"), -34)
                   .arg(s.min, 0, 'f', 3)
                   .arg(s.median, 0, 'f', 3)
                   .arg(s.max, 0, 'f', 3)
                   .arg((s.median < 16.0 ? QStringLiteral("met") : QStringLiteral("not met")));
    }

    // The case visuals at 1920 wide, against a bare widget of the same size.
    {
        ConsultationCaseVisuals visuals(document);
        visuals.resize(1920, std::max(visuals.sizeHint().height(), 400));
        visuals.show();
        QCoreApplication::processEvents();
        BareWidget bare(20, visuals.size());
        QImage image(visuals.size(), QImage::Format_ARGB32_Premultiplied);
        const Timing t =
            measure([&] { bare.render(&image); }, [&] { visuals.render(&image); }, std::max(10, frames / 4));
        out << line(QStringLiteral("case visuals %1x%2:").arg(visuals.width()).arg(visuals.height()), t);
    }

    // One glide step on a 20,000 px page: the animation writes the scroll
    // bar and the viewport repaints; the baseline sets a plain scroll bar.
    {
        auto makePage = [] {
            auto *page = new QWidget;
            page->setFixedHeight(20000);
            return page;
        };
        SmoothReportScrollArea area;
        area.setWidgetResizable(true);
        area.setWidget(makePage());
        area.resize(1920, 1000);
        area.show();
        QScrollArea plain;
        plain.setWidgetResizable(true);
        plain.setWidget(makePage());
        plain.resize(1920, 1000);
        plain.show();
        QCoreApplication::processEvents();
        area.verticalScrollBar()->setValue(10000);
        area.setTargetValue(12000);
        area.animateScrollTo(170);
        // Driving the animation's clock by hand makes each step one frame.
        auto &animation = const_cast<QVariantAnimation &>(area.scrollAnimation());
        animation.pause();
        int step = 0;
        int plainValue = 10000;
        const Timing t = measure(
            [&] {
                plainValue = plainValue == 10000 ? 10012 : 10000;
                plain.verticalScrollBar()->setValue(plainValue);
                plain.viewport()->repaint();
            },
            [&] {
                step = (step + 1) % 170;
                animation.setCurrentTime(step);
                area.viewport()->repaint();
            },
            frames);
        out << line(QStringLiteral("glide step, 20000 px page:"), t);
        out << QStringLiteral("(aim: a glide step under 2 ms at the median): %1\n")
                   .arg((t.ours.median < 2.0 ? QStringLiteral("met") : QStringLiteral("not met")));
    }
    return 0;
}
