// Building the whole result workspace offscreen from the full fixture
// record, then showing and painting it once, against a bare dialog with the
// same number of frames and labels in nested box layouts and the same style
// sheet set once at the end. The two sides take turns.
//
//   bench_result_workspace [--runs N] [record.json]

#include "results/ResultWorkspaceContext.h"
#include "results/ResultWorkspaceDialog.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QJsonDocument>
#include <QLabel>
#include <QTextStream>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

struct Stats
{
    double min = 0;
    double median = 0;
    double max = 0;
};

Stats stats(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    Stats result;
    if (samples.empty())
        return result;
    result.min = samples.front();
    result.max = samples.back();
    result.median = samples[samples.size() / 2];
    return result;
}

// Builds, shows and paints the dialog once; returns milliseconds.
double timeOnce(const std::function<std::unique_ptr<QDialog>()> &build)
{
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QDialog> dialog = build();
    dialog->resize(1920, 1080);
    dialog->show();
    QImage image(dialog->size(), QImage::Format_ARGB32_Premultiplied);
    dialog->render(&image);
    const double elapsed = clock.nsecsElapsed() / 1e6;
    dialog.reset();
    QCoreApplication::processEvents();
    return elapsed;
}

// The baseline: frames of plain labels in nested box layouts, as many as
// the workspace holds, and the same style sheet set once at the end.
std::unique_ptr<QDialog> bareDialog(int frames, int labels, const QString &styleSheet)
{
    auto dialog = std::make_unique<QDialog>();
    auto *root = new QVBoxLayout(dialog.get());
    const int labelsPerFrame = std::max(1, labels / std::max(1, frames));
    for (int f = 0; f < frames; ++f) {
        auto *frame = new QFrame;
        auto *column = new QVBoxLayout(frame);
        auto *row = new QHBoxLayout;
        column->addLayout(row);
        for (int l = 0; l < labelsPerFrame; ++l) {
            auto *label = new QLabel(QStringLiteral("Label %1 of frame %2 with a few words").arg(l).arg(f));
            label->setWordWrap(true);
            (l % 2 ? static_cast<QBoxLayout *>(row) : static_cast<QBoxLayout *>(column))->addWidget(label);
        }
        root->addWidget(frame);
    }
    dialog->setStyleSheet(styleSheet);
    return dialog;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Halcyrentix"));
    QCoreApplication::setApplicationName(QStringLiteral("HalcyrentixBench"));
    int runs = 7;
    QString path = QStringLiteral(VORNEXA_RESULTS_FIXTURES "/full-record.json");
    const QStringList arguments = app.arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--runs") && i + 1 < arguments.size())
            runs = std::max(1, arguments.at(++i).toInt());
        else
            path = arguments.at(i);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "cannot read " << path << '\n';
        return 2;
    }
    ResultWorkspaceContext context;
    context.record = QJsonDocument::fromJson(file.readAll()).object();
    context.completed = true;
    context.sessionId = context.record.value(QStringLiteral("session_id")).toString();
    context.preferencesOrganisation = QStringLiteral("Bench Clinic");

    const auto ours = [&context] {
        std::unique_ptr<ResultWorkspaceDialog> dialog = ResultWorkspaceDialog::build(context);
        return std::unique_ptr<QDialog>(dialog.release());
    };
    // Count what the workspace builds, for a baseline of the same size.
    int frames = 0;
    int labels = 0;
    {
        std::unique_ptr<QDialog> probe = ours();
        frames = probe->findChildren<QFrame *>().size() - probe->findChildren<QLabel *>().size();
        labels = probe->findChildren<QLabel *>().size();
    }
    const QString sheet = ResultWorkspaceDialog::windowStyleSheet();
    const auto bare = [&] { return bareDialog(frames, labels, sheet); };

    timeOnce(bare); // warm both sides once
    timeOnce(ours);
    std::vector<double> bareSamples;
    std::vector<double> ourSamples;
    for (int run = 0; run < runs; ++run) {
        bareSamples.push_back(timeOnce(bare));
        ourSamples.push_back(timeOnce(ours));
    }
    const Stats b = stats(bareSamples);
    const Stats o = stats(ourSamples);
    QTextStream out(stdout);
    out << QStringLiteral("result workspace: %1 frames, %2 labels, %3 runs, build + show + one paint at 1920x1080\n")
               .arg(frames)
               .arg(labels)
               .arg(runs);
    out << QStringLiteral("ours  min %1 / median %2 / max %3 ms\n")
               .arg(o.min, 0, 'f', 1)
               .arg(o.median, 0, 'f', 1)
               .arg(o.max, 0, 'f', 1);
    out << QStringLiteral("bare  min %1 / median %2 / max %3 ms\n")
               .arg(b.min, 0, 'f', 1)
               .arg(b.median, 0, 'f', 1)
               .arg(b.max, 0, 'f', 1);
    out << QStringLiteral("ratio of medians %1 (aim: at most 2; ours under 1500 ms warm)\n")
               .arg(b.median > 0 ? o.median / b.median : 0.0, 0, 'f', 2);
    return 0;
}
