// Three cases on the result workspace of the full fixture record, each
// against a plain baseline, the two sides taking turns:
//  build     building the whole workspace offscreen, then showing and
//            painting it once, against a bare dialog with the same number of
//            frames and labels in nested box layouts and the same style sheet
//            set once at the end;
//  scroll    the shown page from top to bottom in 1-pixel steps, each step's
//            events processed (the progress wiring's 32 ms throttle and
//            range changes included), against the same page moved into a
//            bare QScrollArea of the same size;
//  language  the language pass in Tagalog over a freshly built English
//            workspace, against a bare walk over another one that reads each
//            text the pass looks at and sets it back unchanged.
//
//   bench_result_workspace [--runs N] [--case build|scroll|language|all] [record.json]

#include "consultation/core/ReportLanguageUi.h"
#include "results/ResultWorkspaceContext.h"
#include "results/ResultWorkspaceDialog.h"
#include "results/SmoothReportScrollArea.h"
#include "results/WorkspaceLanguagePass.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QJsonDocument>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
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

void printStats(QTextStream &out, const char *name, const Stats &s)
{
    out << QStringLiteral("%1  min %2 / median %3 / max %4 ms\n")
               .arg(QLatin1String(name))
               .arg(s.min, 0, 'f', 1)
               .arg(s.median, 0, 'f', 1)
               .arg(s.max, 0, 'f', 1);
}

void settle()
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

// Top to bottom (or to the given depth) in 1-pixel steps, every step's
// events processed; ms. Each step repaints the viewport, so one pass over a
// page of about 15000 px takes a minute or two offscreen.
double scrollThrough(QScrollBar *bar, int depth = -1)
{
    bar->setValue(0);
    settle();
    const int end = depth < 0 ? bar->maximum() : std::min(depth, bar->maximum());
    QElapsedTimer clock;
    clock.start();
    for (int value = bar->minimum() + 1; value <= end; ++value) {
        bar->setValue(value);
        QCoreApplication::processEvents();
    }
    return clock.nsecsElapsed() / 1e6;
}

// What the language pass reads and sets, set back as it was: label texts,
// button texts, combo items with signals blocked, read-only text views,
// tool tips and action texts.
void bareTextWalk(QWidget *root)
{
    const QList<QWidget *> widgets = root->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            label->setText(label->text());
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            button->setText(button->text());
        } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            const bool blocked = combo->blockSignals(true);
            for (int i = 0; i < combo->count(); ++i)
                combo->setItemText(i, combo->itemText(i));
            combo->blockSignals(blocked);
        } else if (auto *edit = qobject_cast<QTextEdit *>(widget)) {
            if (edit->isReadOnly())
                edit->setHtml(edit->toHtml());
        }
        widget->setToolTip(widget->toolTip());
    }
    const QList<QAction *> actions = root->findChildren<QAction *>();
    for (QAction *action : actions)
        action->setText(action->text());
}

void runBuildCase(const ResultWorkspaceContext &context, int runs, QTextStream &out)
{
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
    out << QStringLiteral("result workspace: %1 frames, %2 labels, %3 runs, build + show + one paint at 1920x1080\n")
               .arg(frames)
               .arg(labels)
               .arg(runs);
    printStats(out, "ours", o);
    printStats(out, "bare", b);
    out << QStringLiteral("ratio of medians %1 (aim: at most 2; ours under 1500 ms warm)\n")
               .arg(b.median > 0 ? o.median / b.median : 0.0, 0, 'f', 2);
}

void runScrollCase(const ResultWorkspaceContext &context, int runs, QTextStream &out)
{
    // Ours: the workspace as built, smooth scrolling on (a value set from
    // outside stops any glide, as a scroll-bar drag does).
    std::unique_ptr<ResultWorkspaceDialog> ours = ResultWorkspaceDialog::build(context);
    ours->resize(1920, 1080);
    ours->show();
    settle();
    QScrollBar *ourBar = ours->scrollArea()->verticalScrollBar();

    // Bare: a second workspace's page in a plain scroll area of the same
    // viewport size, in a plain dialog.
    std::unique_ptr<ResultWorkspaceDialog> donor = ResultWorkspaceDialog::build(context);
    QWidget *page = donor->scrollArea()->takeWidget();
    QDialog bare;
    auto *column = new QVBoxLayout(&bare);
    column->setContentsMargins(0, 0, 0, 0);
    auto *area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    area->setWidget(page);
    column->addWidget(area);
    bare.setStyleSheet(ResultWorkspaceDialog::windowStyleSheet());
    bare.resize(1920, ours->scrollArea()->viewport()->height());
    bare.show();
    settle();
    QScrollBar *bareBar = area->verticalScrollBar();

    scrollThrough(bareBar, 1000); // warm both sides on the first screens
    scrollThrough(ourBar, 1000);
    std::vector<double> bareSamples;
    std::vector<double> ourSamples;
    for (int run = 0; run < runs; ++run) {
        bareSamples.push_back(scrollThrough(bareBar));
        ourSamples.push_back(scrollThrough(ourBar));
    }
    const Stats b = stats(bareSamples);
    const Stats o = stats(ourSamples);
    out << QStringLiteral("scroll: %1 px page (ours), %2 px (bare), viewport %3 px, 1-pixel steps, %4 runs\n")
               .arg(ourBar->maximum())
               .arg(bareBar->maximum())
               .arg(ours->scrollArea()->viewport()->height())
               .arg(runs);
    printStats(out, "ours", o);
    printStats(out, "bare", b);
    out << QStringLiteral("ratio of medians %1 (aim: at most 1.5)\n")
               .arg(b.median > 0 ? o.median / b.median : 0.0, 0, 'f', 2);
}

void runLanguageCase(const ResultWorkspaceContext &context, int runs, QTextStream &out)
{
    // The workspaces are built in English (the stored language is not
    // touched) and never shown, as the builder runs the pass before showing.
    const auto fresh = [&context] { return ResultWorkspaceDialog::build(context); };
    const auto timeOurs = [&] {
        std::unique_ptr<ResultWorkspaceDialog> dialog = fresh();
        const ReportLanguageUi languageUi(QStringLiteral("tl"), dialog->values().clientStrings);
        QElapsedTimer clock;
        clock.start();
        translateWorkspaceWidgets(languageUi, dialog.get());
        return clock.nsecsElapsed() / 1e6;
    };
    const auto timeBare = [&] {
        std::unique_ptr<ResultWorkspaceDialog> dialog = fresh();
        QElapsedTimer clock;
        clock.start();
        bareTextWalk(dialog.get());
        return clock.nsecsElapsed() / 1e6;
    };
    int widgets = 0;
    {
        std::unique_ptr<ResultWorkspaceDialog> dialog = fresh();
        widgets = dialog->findChildren<QWidget *>().size();
    }
    timeBare(); // warm both sides once (the translation tables are built here)
    timeOurs();
    std::vector<double> bareSamples;
    std::vector<double> ourSamples;
    for (int run = 0; run < runs; ++run) {
        bareSamples.push_back(timeBare());
        ourSamples.push_back(timeOurs());
    }
    const Stats b = stats(bareSamples);
    const Stats o = stats(ourSamples);
    out << QStringLiteral("language pass: Tagalog over %1 widgets of the English workspace, %2 runs\n")
               .arg(widgets)
               .arg(runs);
    printStats(out, "ours", o);
    printStats(out, "bare", b);
    out << QStringLiteral("ratio of medians %1 (aim: at most 3; ours under 200 ms warm)\n")
               .arg(b.median > 0 ? o.median / b.median : 0.0, 0, 'f', 2);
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
    QString which = QStringLiteral("all");
    QString path = QStringLiteral(VORNEXA_RESULTS_FIXTURES "/full-record.json");
    const QStringList arguments = app.arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--runs") && i + 1 < arguments.size())
            runs = std::max(1, arguments.at(++i).toInt());
        else if (arguments.at(i) == QLatin1String("--case") && i + 1 < arguments.size())
            which = arguments.at(++i);
        else
            path = arguments.at(i);
    }
    const auto wanted = [&which](const char *name) {
        return which == QLatin1String("all") || which == QLatin1String(name);
    };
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

    QTextStream out(stdout);
    if (wanted("build"))
        runBuildCase(context, runs, out);
    if (wanted("scroll"))
        runScrollCase(context, runs, out);
    if (wanted("language"))
        runLanguageCase(context, runs, out);
    return 0;
}
