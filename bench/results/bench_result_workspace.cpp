// Five cases on the result workspace of the full fixture record, each
// against a plain baseline, the two sides taking turns:
//  open      from "Open Results" to the workspace painted at 1920x1080 (the
//            first section built, the rest left to the idle slices),
//            against one section's worth of frames and word-wrapped labels
//            in a scroll area with the same style sheet, shown and painted;
//  reopen    "Open Results" again as the operator triggers it: the viewer's
//            call that builds, shows full screen and runs the workspace
//            modally, to its first section built and painted (then it is
//            closed; the empty frame's first paint before it is printed
//            apart), against the bare section of "open" shown full screen
//            and run modally the same way;
//  switch    the report language switched on the shown workspace as the
//            operator does it (Tagalog and back in turns), to the page
//            settled (every label in the language, laid out and painted),
//            with the view's first paint and the window's longest wait,
//            against the same section's worth of bare labels given their
//            other texts, laid out and painted again;
//  scroll    the shown page from top to bottom in 1-pixel steps, each step's
//            events processed (the progress wiring's 32 ms throttle and
//            range changes included), against the same page moved into a
//            bare QScrollArea of the same size;
//  language  the language pass in Tagalog over a freshly built English
//            workspace, against a bare walk over another one that reads each
//            text the pass looks at and sets it back unchanged;
//  textsize  a text-size step on the shown workspace, every section built,
//            to the page settled, with the view's first paint, the window's
//            longest wait and the busy time after it, against the same
//            labels in a bare scroll area given the font;
//  gaps      the window's longest wait (a 1 ms timer) from Open Results to
//            5 s after the first paint, and across a language switch and a
//            text-size step, each to the page settled; the idle slices'
//            whole turns of the event loop.
//
//   bench_result_workspace [--runs N] [--case open|reopen|switch|scroll|language|textsize|gaps|all] [record.json]

#include "EventLoopGapProbe.h"
#include "consultation/core/ReportLanguageUi.h"
#include "consultation/core/ReportTranslation.h"
#include "results/ResultWorkspaceContext.h"
#include "results/ResultWorkspaceDialog.h"
#include "results/SmoothReportScrollArea.h"
#include "results/WorkspaceLanguagePass.h"
#include "results/WorkspaceSectionScheduler.h"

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
#include <QSettings>
#include <QTextEdit>
#include <QTextStream>
#include <QTimer>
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

// A dialog that notes its first paint.
class PaintNotingDialog : public QDialog
{
public:
    bool painted = false;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QDialog::paintEvent(event);
        painted = true;
    }
};

// Events until the condition holds (or 20 s pass).
void waitFor(const std::function<bool()> &condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The baseline: one section's worth of frames of plain word-wrapped labels
// in nested box layouts, in a scroll area, with the same style sheet.
std::unique_ptr<PaintNotingDialog> bareSection(int frames, int labels, const QString &styleSheet)
{
    auto dialog = std::make_unique<PaintNotingDialog>();
    auto *root = new QVBoxLayout(dialog.get());
    root->setContentsMargins(0, 0, 0, 0);
    auto *area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    const int labelsPerFrame = std::max(1, labels / std::max(1, frames));
    for (int f = 0; f < frames; ++f) {
        auto *frame = new QFrame;
        auto *frameColumn = new QVBoxLayout(frame);
        auto *row = new QHBoxLayout;
        frameColumn->addLayout(row);
        for (int l = 0; l < labelsPerFrame; ++l) {
            auto *label = new QLabel(QStringLiteral("Label %1 of frame %2 with a few words").arg(l).arg(f));
            label->setWordWrap(true);
            (l % 2 ? static_cast<QBoxLayout *>(row) : static_cast<QBoxLayout *>(frameColumn))->addWidget(label);
        }
        column->addWidget(frame);
    }
    area->setWidget(page);
    root->addWidget(area);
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

QString verdict(bool met)
{
    return met ? QStringLiteral("met") : QStringLiteral("not met");
}

// Both sides and the ratio of medians with a note on what it covers (the
// case prints its aims beside).
void report(QTextStream &out, const std::vector<double> &ourSamples, const std::vector<double> &bareSamples,
            const QString &note)
{
    const Stats o = stats(ourSamples);
    const Stats b = stats(bareSamples);
    printStats(out, "ours", o);
    printStats(out, "bare", b);
    out << QStringLiteral("ratio of medians %1 (%2)\n")
               .arg(b.median > 0 ? o.median / b.median : 0.0, 0, 'f', 2)
               .arg(note);
}

// Both sides, the ratio of medians and the aim for ours at the median.
void report(QTextStream &out, const std::vector<double> &ourSamples, const std::vector<double> &bareSamples,
            double oursUnderMs)
{
    const double median = stats(ourSamples).median;
    report(out, ourSamples, bareSamples,
           QStringLiteral("aim: ours under %1 ms at the median: %2")
               .arg(oursUnderMs, 0, 'f', 0)
               .arg(verdict(median < oursUnderMs)));
}

std::unique_ptr<ResultWorkspaceDialog> openPainted(const ResultWorkspaceContext &context)
{
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        ResultWorkspaceDialog::build(context, ResultWorkspaceDialog::Sections::FirstThenIdle);
    bool painted = false;
    QObject::connect(dialog.get(), &ResultWorkspaceDialog::firstPainted, [&painted] { painted = true; });
    dialog->resize(1920, 1080);
    dialog->show();
    waitFor([&painted] { return painted; });
    return dialog;
}

// One section's worth of the workspace: its frames and labels over eight.
void sectionSize(const ResultWorkspaceContext &context, int *frames, int *labels)
{
    std::unique_ptr<ResultWorkspaceDialog> probe = ResultWorkspaceDialog::build(context);
    *frames = (probe->findChildren<QFrame *>().size() - probe->findChildren<QLabel *>().size()) / 8;
    *labels = probe->findChildren<QLabel *>().size() / 8;
}

void runOpenCase(const ResultWorkspaceContext &context, int runs, QTextStream &out)
{
    int frames = 0;
    int labels = 0;
    sectionSize(context, &frames, &labels);
    const QString sheet = ResultWorkspaceDialog::windowStyleSheet();
    const auto timeOurs = [&context] {
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<ResultWorkspaceDialog> dialog = openPainted(context);
        const double elapsed = clock.nsecsElapsed() / 1e6;
        dialog.reset();
        ResultWorkspaceDialog::releaseClosedWorkspaceMemory();
        return elapsed;
    };
    const auto timeBare = [&] {
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<PaintNotingDialog> dialog = bareSection(frames, labels, sheet);
        dialog->resize(1920, 1080);
        dialog->show();
        waitFor([&dialog] { return dialog->painted; });
        const double elapsed = clock.nsecsElapsed() / 1e6;
        dialog.reset();
        QCoreApplication::processEvents();
        return elapsed;
    };
    timeBare(); // warm both sides once
    timeOurs();
    std::vector<double> bareSamples;
    std::vector<double> ourSamples;
    for (int run = 0; run < runs; ++run) {
        bareSamples.push_back(timeBare());
        ourSamples.push_back(timeOurs());
    }
    out << QStringLiteral("open to painted at 1920x1080: ours the workspace (first section), bare %1 frames and %2 "
                          "labels in a scroll area, %3 runs\n")
               .arg(frames)
               .arg(labels)
               .arg(runs);
    report(out, ourSamples, bareSamples, 1000);
}

// Notes the first paint of the next workspace shown (its empty frame) and
// the first paint of its first section once built, and closes it then: the
// section is the work the bare side does.
class FirstSectionCloser : public QObject
{
public:
    QElapsedTimer clock;
    double framePaintedMs = -1;
    double sectionPaintedMs = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *dialog = qobject_cast<ResultWorkspaceDialog *>(watched)) {
                m_dialog = dialog;
                m_firstHost = dialog->sections()->host(0);
                QObject::connect(dialog, &ResultWorkspaceDialog::firstPainted, dialog, [this] {
                    if (framePaintedMs < 0)
                        framePaintedMs = clock.nsecsElapsed() / 1e6;
                });
            }
        } else if (event->type() == QEvent::Paint && watched == m_firstHost && m_dialog && m_dialog->isSectionBuilt(0)
                   && sectionPaintedMs < 0) {
            sectionPaintedMs = clock.nsecsElapsed() / 1e6;
            QMetaObject::invokeMethod(m_dialog, "reject", Qt::QueuedConnection);
            m_dialog = nullptr;
            m_firstHost = nullptr;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    ResultWorkspaceDialog *m_dialog = nullptr;
    QObject *m_firstHost = nullptr;
};

void runReopenCase(ResultWorkspaceContext context, int runs, QTextStream &out)
{
    int frames = 0;
    int labels = 0;
    sectionSize(context, &frames, &labels);
    const QString sheet = ResultWorkspaceDialog::windowStyleSheet();
    // The main window the workspace opens over, full screen as it runs.
    QWidget viewer;
    viewer.showFullScreen();
    waitFor([&viewer] { return viewer.isVisible(); });
    settle();
    context.viewer = &viewer;
    FirstSectionCloser closer;
    qApp->installEventFilter(&closer);
    std::vector<double> framePainted;
    const auto timeOurs = [&] {
        closer.framePaintedMs = -1;
        closer.sectionPaintedMs = -1;
        closer.clock.start();
        ResultWorkspaceDialog::run(context);
        settle();
        framePainted.push_back(closer.framePaintedMs);
        return closer.sectionPaintedMs;
    };
    const auto timeBare = [&] {
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<PaintNotingDialog> dialog = bareSection(frames, labels, sheet);
        dialog->setParent(&viewer, Qt::Dialog);
        dialog->setModal(true);
        double painted = -1;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, dialog.get(), [&] {
            if (dialog->painted && painted < 0) {
                painted = clock.nsecsElapsed() / 1e6;
                dialog->reject();
            }
        });
        poll.start(0);
        dialog->setGeometry(viewer.geometry());
        dialog->showFullScreen();
        dialog->exec();
        dialog.reset();
        settle();
        return painted;
    };
    timeBare(); // warm both sides once
    timeOurs();
    std::vector<double> bareSamples;
    std::vector<double> ourSamples;
    for (int run = 0; run < runs; ++run) {
        bareSamples.push_back(timeBare());
        ourSamples.push_back(timeOurs());
    }
    qApp->removeEventFilter(&closer);
    out << QStringLiteral("Open Results again to its first section painted, as the operator triggers it (built, "
                          "shown full screen over the viewer and run modally): bare %1 frames and %2 labels in a "
                          "scroll area run the same way, %3 runs\n")
               .arg(frames)
               .arg(labels)
               .arg(runs);
    report(out, ourSamples, bareSamples, 1000);
    framePainted.erase(framePainted.begin()); // the warm-up run
    printStats(out, "ours, the empty frame painted", stats(framePainted));
}

// Notes the first paint of a widget after arm().
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *widget) { widget->installEventFilter(this); }
    void arm(const vornexa::test::EventLoopGapProbe *probe)
    {
        m_probe = probe;
        paintedMs = -1;
    }
    double paintedMs = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_probe && paintedMs < 0)
            paintedMs = m_probe->elapsedMs();
        return QObject::eventFilter(watched, event);
    }

private:
    const vornexa::test::EventLoopGapProbe *m_probe = nullptr;
};

// Events for ms milliseconds.
void runFor(double ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.nsecsElapsed() / 1e6 < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void runSwitchCase(const ResultWorkspaceContext &context, int runs, QTextStream &out)
{
    int frames = 0;
    int labels = 0;
    sectionSize(context, &frames, &labels);
    std::unique_ptr<ResultWorkspaceDialog> ours = openPainted(context);
    // The operator switches once the workspace is up and its sections built.
    waitFor([&ours] { return ours->isSectionBuilt(ours->sectionCount() - 1); });
    std::unique_ptr<PaintNotingDialog> bare = bareSection(frames, labels, ResultWorkspaceDialog::windowStyleSheet());
    bare->resize(1920, 1080);
    bare->show();
    waitFor([&bare] { return bare->painted; });
    const QList<QLabel *> bareLabels = bare->findChildren<QLabel *>();
    QStringList english;
    QStringList tagalog;
    for (QLabel *label : bareLabels) {
        english << label->text();
        tagalog << translateText(label->text(), QStringLiteral("tl"), {}, 0) + QStringLiteral(" *");
    }
    bool toTagalog = true;
    // Ours until the page has settled: every label in the language, laid
    // out and painted (the labels away from the view follow in idle
    // slices); the view's first paint and the longest wait of the window's
    // loop are noted on the way.
    vornexa::test::EventLoopGapProbe probe;
    PaintWatch watch(ours->scrollArea()->viewport());
    std::vector<double> paintedSamples;
    std::vector<double> gapSamples;
    const auto timeOurs = [&] {
        probe.start();
        watch.arm(&probe);
        ours->saveReportLanguageChoice(toTagalog ? QStringLiteral("tl") : QStringLiteral("en"));
        probe.mark();
        waitFor([&] { return ours->isPageSettled() && watch.paintedMs >= 0; });
        settle();
        ours->repaint();
        const double elapsed = probe.elapsedMs();
        probe.stop();
        paintedSamples.push_back(watch.paintedMs);
        gapSamples.push_back(probe.longestMs());
        return elapsed;
    };
    const auto timeBare = [&] {
        QElapsedTimer clock;
        clock.start();
        const QStringList &texts = toTagalog ? tagalog : english;
        for (int i = 0; i < bareLabels.size(); ++i)
            bareLabels.at(i)->setText(texts.at(i));
        settle();
        bare->repaint();
        return clock.nsecsElapsed() / 1e6;
    };
    std::vector<double> bareSamples;
    std::vector<double> ourSamples;
    for (int run = 0; run < runs; ++run) {
        bareSamples.push_back(timeBare());
        ourSamples.push_back(timeOurs());
        toTagalog = !toTagalog;
        runFor(200);
    }
    out << QStringLiteral("language switch to the page settled (Tagalog and back in turns), every section built: bare "
                          "%1 labels given their other texts, laid out and painted, %2 runs\n")
               .arg(bareLabels.size())
               .arg(runs);
    report(out, ourSamples, bareSamples, QStringLiteral("the whole page; its labels away from the view follow idle"));
    const Stats painted = stats(paintedSamples);
    const Stats gaps = stats(gapSamples);
    out << QStringLiteral("view painted again  min %1 / median %2 / max %3 ms (aim: under 300 ms: %4)\n")
               .arg(painted.min, 0, 'f', 1)
               .arg(painted.median, 0, 'f', 1)
               .arg(painted.max, 0, 'f', 1)
               .arg(painted.max < 300 ? QStringLiteral("met") : QStringLiteral("not met"));
    out << QStringLiteral("longest gap to settled  min %1 / median %2 / max %3 ms (aim: under 100 ms: %4)\n")
               .arg(gaps.min, 0, 'f', 1)
               .arg(gaps.median, 0, 'f', 1)
               .arg(gaps.max, 0, 'f', 1)
               .arg(gaps.max < 100 ? QStringLiteral("met") : QStringLiteral("not met"));
    QSettings(QStringLiteral("Bench Clinic"), QStringLiteral("ReportPreferences")).clear();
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
    const double ratio = b.median > 0 ? o.median / b.median : 0.0;
    out << QStringLiteral("ratio of medians %1 (aim: at most 1.5): %2\n")
               .arg(ratio, 0, 'f', 2)
               .arg(verdict(ratio > 0 && ratio <= 1.5));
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
    const double ratio = b.median > 0 ? o.median / b.median : 0.0;
    out << QStringLiteral("ratio of medians %1 (aim: at most 3; ours under 200 ms warm): %2\n")
               .arg(ratio, 0, 'f', 2)
               .arg(verdict(ratio > 0 && ratio <= 3 && o.median < 200));
}

// The text size stepped on the shown workspace as the operator does it
// (100 %, 124 %, 200 %, 112 % in turns), every section built and the page
// scrolled to a third of its height: to the page settled (the labels away
// from the view follow in idle slices), and the window's busy time over the
// next 400 ms (the later put-backs of the reading position). The bare side
// is a page of the same frames and word-wrapped labels with the same texts
// in a scroll area, given the scaled font at once, laid out and painted.
void runTextSizeCase(const ResultWorkspaceContext &context, int runs, QTextStream &out)
{
    QSettings(QStringLiteral("Bench Clinic"), QStringLiteral("ReportPreferences")).clear();
    std::unique_ptr<ResultWorkspaceDialog> ours = ResultWorkspaceDialog::build(context);
    ours->resize(1920, 1080);
    ours->show();
    waitFor([&ours] { return ours->isVisible(); });
    QElapsedTimer warm;
    warm.start();
    while (warm.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ours->smoothScrollingAction()->setChecked(false);
    QScrollBar *bar = ours->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum() / 3);
    settle();
    const QList<QLabel *> ourLabels = ours->page()->findChildren<QLabel *>();
    const int frames = ours->page()->findChildren<QFrame *>().size() - ourLabels.size();

    auto bare = std::make_unique<PaintNotingDialog>();
    auto *root = new QVBoxLayout(bare.get());
    root->setContentsMargins(0, 0, 0, 0);
    auto *area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto *barePage = new QWidget;
    auto *column = new QVBoxLayout(barePage);
    const int perFrame = std::max(1, int(ourLabels.size()) / std::max(1, frames));
    QVBoxLayout *frameColumn = nullptr;
    for (int i = 0; i < ourLabels.size(); ++i) {
        if (i % perFrame == 0) {
            auto *frame = new QFrame;
            frameColumn = new QVBoxLayout(frame);
            column->addWidget(frame);
        }
        auto *label = new QLabel(ourLabels.at(i)->text());
        label->setWordWrap(true);
        frameColumn->addWidget(label);
    }
    area->setWidget(barePage);
    root->addWidget(area);
    bare->setStyleSheet(ResultWorkspaceDialog::windowStyleSheet());
    bare->resize(1920, 1080);
    bare->show();
    waitFor([&bare] { return bare->painted; });
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() / 3);
    settle();

    const double scales[] = {1.24, 2.0, 1.12, 1.0};
    const auto busyAfter = [] {
        double busy = 0;
        QElapsedTimer span;
        span.start();
        while (span.elapsed() < 400) {
            QElapsedTimer turn;
            turn.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            const double ms = turn.nsecsElapsed() / 1e6;
            if (ms > 2)
                busy += ms;
        }
        return busy;
    };
    int step = 0;
    // Ours until the page has settled: every label at the new size, laid
    // out with the reader's place kept, and painted; the view's first paint
    // and the longest wait of the window's loop are noted on the way, and
    // the busy time of the 400 ms after it (the later put-backs).
    vornexa::test::EventLoopGapProbe probe;
    PaintWatch watch(ours->scrollArea()->viewport());
    std::vector<double> paintedSamples;
    std::vector<double> gapSamples;
    const auto timeOurs = [&] {
        QAction *preset = nullptr;
        for (QAction *action : ours->textSizeGroup()->actions()) {
            if (qFuzzyCompare(action->data().toDouble(), scales[step % 4]))
                preset = action;
        }
        probe.start();
        watch.arm(&probe);
        preset->trigger();
        probe.mark();
        waitFor([&] { return ours->isPageSettled() && watch.paintedMs >= 0; });
        settle();
        ours->repaint();
        const double elapsed = probe.elapsedMs();
        probe.stop();
        paintedSamples.push_back(watch.paintedMs);
        gapSamples.push_back(probe.longestMs());
        return elapsed;
    };
    const auto timeBare = [&] {
        QElapsedTimer clock;
        clock.start();
        QFont font = barePage->font();
        font.setPointSizeF(10.5 * scales[step % 4]);
        barePage->setFont(font);
        settle();
        bare->repaint();
        return clock.nsecsElapsed() / 1e6;
    };
    std::vector<double> bareSamples;
    std::vector<double> ourSamples;
    std::vector<double> ourBusy;
    std::vector<double> bareBusy;
    for (int run = 0; run < runs; ++run) {
        bareSamples.push_back(timeBare());
        bareBusy.push_back(busyAfter());
        ourSamples.push_back(timeOurs());
        ourBusy.push_back(busyAfter());
        ++step;
    }
    out << QStringLiteral("text size step to the page settled (124, 200, 112, 100 % in turns), every section built: "
                          "bare %1 labels in %2 frames given the font, laid out and painted, %3 runs\n")
               .arg(ourLabels.size())
               .arg(frames)
               .arg(runs);
    report(out, ourSamples, bareSamples, QStringLiteral("the whole page; its labels away from the view follow idle"));
    const Stats painted = stats(paintedSamples);
    const Stats gaps = stats(gapSamples);
    out << QStringLiteral("view painted again  min %1 / median %2 / max %3 ms (aim: under 300 ms: %4)\n")
               .arg(painted.min, 0, 'f', 1)
               .arg(painted.median, 0, 'f', 1)
               .arg(painted.max, 0, 'f', 1)
               .arg(painted.max < 300 ? QStringLiteral("met") : QStringLiteral("not met"));
    out << QStringLiteral("longest gap to settled  min %1 / median %2 / max %3 ms (aim: under 100 ms: %4)\n")
               .arg(gaps.min, 0, 'f', 1)
               .arg(gaps.median, 0, 'f', 1)
               .arg(gaps.max, 0, 'f', 1)
               .arg(gaps.max < 100 ? QStringLiteral("met") : QStringLiteral("not met"));
    out << QStringLiteral("busy in the 400 ms after the page settled\n");
    report(out, ourBusy, bareBusy, QStringLiteral("the later put-backs"));
    QSettings(QStringLiteral("Bench Clinic"), QStringLiteral("ReportPreferences")).clear();
}

// The window's thread as the operator feels it, through a 1 ms timer on it:
// the longest time the event loop did not come back, layout and paint
// included, in each of these, every round on a fresh workspace shown full
// screen over a viewer at 1920x1080:
//  open      from "Open Results" to 5 s after the first paint (the idle
//            build of the other sections runs in it), and the time to the
//            first paint;
//  switch    Tagalog chosen once every section is built, to the page
//            settled and 1 s more, and the time to the view painted again;
//  textsize  the 200 % preset, then, the same;
// against the bare section of "open" shown and painted the same way.
void runGapsCase(ResultWorkspaceContext context, int runs, QTextStream &out)
{
    using vornexa::test::EventLoopGapProbe;
    int frames = 0;
    int labels = 0;
    sectionSize(context, &frames, &labels);
    const QString sheet = ResultWorkspaceDialog::windowStyleSheet();
    QWidget viewer;
    viewer.resize(1920, 1080);
    viewer.show();
    runFor(200);
    context.viewer = &viewer;
    EventLoopGapProbe probe;
    std::vector<double> openGap, openPaint, switchGap, switchPaint, switchSettled, sizeGap, sizePaint, sizeSettled,
        bareGap, sliceMs, turnMs;
    std::vector<int> openOver;
    QSettings stored(QStringLiteral("Bench Clinic"), QStringLiteral("ReportPreferences"));
    const auto settleFor = [&](ResultWorkspaceDialog *dialog, std::vector<double> &settled) {
        QElapsedTimer clock;
        clock.start();
        while (!dialog->isPageSettled() && clock.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        settled.push_back(probe.elapsedMs());
        runFor(1000);
    };
    for (int run = 0; run < runs; ++run) {
        stored.clear();
        stored.sync();
        {
            probe.start();
            std::unique_ptr<PaintNotingDialog> bare = bareSection(frames, labels, sheet);
            bare->setGeometry(viewer.geometry());
            bare->show();
            waitFor([&bare] { return bare->painted; });
            runFor(1000);
            bareGap.push_back(probe.longestMs());
        }
        probe.start();
        std::unique_ptr<ResultWorkspaceDialog> dialog =
            ResultWorkspaceDialog::build(context, ResultWorkspaceDialog::Sections::InSlices);
        double painted = -1;
        QObject::connect(dialog.get(), &ResultWorkspaceDialog::firstPainted,
                         [&painted, &probe] { painted = probe.elapsedMs(); });
        dialog->holdWaitCursorUntilPainted();
        dialog->showOnViewerScreen(&viewer);
        waitFor([&painted] { return painted >= 0; });
        runFor(5000);
        openGap.push_back(probe.longestMs());
        sliceMs.push_back(dialog->sections()->longestIdleSliceMs());
        turnMs.push_back(dialog->sections()->longestIdleTurnMs());
        openPaint.push_back(painted);
        openOver.push_back(probe.countOver(100));
        const double busy = probe.busyShare(painted, painted + 5000);
        if (qEnvironmentVariableIsSet("BENCH_GAPS_DETAIL")) {
            QStringList detail;
            for (const EventLoopGapProbe::Gap &gap : probe.gaps()) {
                if (gap.ms > 40)
                    detail << QStringLiteral("%1@%2").arg(gap.ms, 0, 'f', 0).arg(gap.endMs, 0, 'f', 0);
            }
            QStringList slices;
            for (const auto &slice : dialog->sections()->idleSlices())
                slices << QStringLiteral("%1:%2/%3").arg(slice.section).arg(slice.ms, 0, 'f', 0).arg(slice.turnMs, 0, 'f', 0);
            out << "  gaps over 40 ms (ms@end): " << detail.join(QLatin1Char(' '))
                << "\n  slices (section:slice/whole turn ms): " << slices.join(QLatin1Char(' ')) << "\n";
        }
        waitFor([&dialog] { return dialog->isSectionBuilt(dialog->sectionCount() - 1); });
        runFor(500);
        out << QStringLiteral("  round %1: open painted %2 ms, longest gap %3 ms, %4 gaps over 100 ms, busy %5 %\n")
                   .arg(run + 1)
                   .arg(painted, 0, 'f', 0)
                   .arg(openGap.back(), 0, 'f', 0)
                   .arg(openOver.back())
                   .arg(busy * 100, 0, 'f', 0);

        PaintWatch watch(dialog->scrollArea()->viewport());
        probe.start();
        watch.arm(&probe);
        dialog->saveReportLanguageChoice(QStringLiteral("tl"));
        probe.mark();
        waitFor([&watch] { return watch.paintedMs >= 0; });
        switchPaint.push_back(watch.paintedMs);
        settleFor(dialog.get(), switchSettled);
        switchGap.push_back(probe.longestMs());
        if (qEnvironmentVariableIsSet("BENCH_GAPS_DETAIL")) {
            QStringList detail;
            for (const EventLoopGapProbe::Gap &gap : probe.gaps()) {
                if (gap.ms > 30)
                    detail << QStringLiteral("%1@%2").arg(gap.ms, 0, 'f', 0).arg(gap.endMs, 0, 'f', 0);
            }
            out << "  switch gaps over 30 ms: " << detail.join(QLatin1Char(' ')) << "\n";
        }

        probe.start();
        watch.arm(&probe);
        for (QAction *action : dialog->textSizeGroup()->actions()) {
            if (qFuzzyCompare(action->data().toDouble(), 2.0))
                action->trigger();
        }
        probe.mark();
        waitFor([&watch] { return watch.paintedMs >= 0; });
        sizePaint.push_back(watch.paintedMs);
        settleFor(dialog.get(), sizeSettled);
        sizeGap.push_back(probe.longestMs());
        if (qEnvironmentVariableIsSet("BENCH_GAPS_DETAIL")) {
            QStringList detail;
            for (const EventLoopGapProbe::Gap &gap : probe.gaps()) {
                if (gap.ms > 30)
                    detail << QStringLiteral("%1@%2").arg(gap.ms, 0, 'f', 0).arg(gap.endMs, 0, 'f', 0);
            }
            out << "  text size gaps over 30 ms: " << detail.join(QLatin1Char(' ')) << "\n";
        }
        dialog.reset();
        ResultWorkspaceDialog::releaseClosedWorkspaceMemory();
        runFor(200);
    }
    stored.clear();
    out << QStringLiteral("the window's longest gap (1 ms timer), fresh workspace shown over a viewer at 1920x1080, "
                          "%1 runs; bare: %2 frames and %3 labels shown and painted\n")
               .arg(runs)
               .arg(frames)
               .arg(labels);
    const auto verdict = [&out](const char *what, const std::vector<double> &samples, double aim) {
        const Stats s = stats(samples);
        out << QStringLiteral("%1  min %2 / median %3 / max %4 ms  (aim: under %5 ms: %6)\n")
                   .arg(QLatin1String(what))
                   .arg(s.min, 0, 'f', 1)
                   .arg(s.median, 0, 'f', 1)
                   .arg(s.max, 0, 'f', 1)
                   .arg(aim, 0, 'f', 0)
                   .arg(s.max < aim ? QStringLiteral("met") : QStringLiteral("not met"));
    };
    verdict("open: first paint           ", openPaint, 1000);
    verdict("open: longest gap to +5 s   ", openGap, 100);
    verdict("bare: longest gap to +1 s   ", bareGap, 100);
    printStats(out, "open: longest idle slice  ", stats(sliceMs));
    verdict("open: longest whole turn    ", turnMs, 100);
    verdict("switch: view painted again  ", switchPaint, 300);
    verdict("switch: longest gap         ", switchGap, 100);
    printStats(out, "switch: page settled       ", stats(switchSettled));
    verdict("text size: painted again    ", sizePaint, 300);
    verdict("text size: longest gap      ", sizeGap, 100);
    printStats(out, "text size: page settled    ", stats(sizeSettled));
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
    if (wanted("open"))
        runOpenCase(context, runs, out);
    if (wanted("reopen"))
        runReopenCase(context, runs, out);
    if (wanted("switch"))
        runSwitchCase(context, runs, out);
    if (wanted("scroll"))
        runScrollCase(context, runs, out);
    if (wanted("language"))
        runLanguageCase(context, runs, out);
    if (wanted("textsize"))
        runTextSizeCase(context, runs, out);
    if (wanted("gaps"))
        runGapsCase(context, runs, out);
    if (which == QLatin1String("profile")) {
        // One open with its idle build, for a profiler's run (not in "all").
        std::unique_ptr<ResultWorkspaceDialog> dialog = openPainted(context);
        waitFor([&dialog] { return dialog->isSectionBuilt(dialog->sectionCount() - 1); });
        runFor(300);
        out << QStringLiteral("labels %1\n").arg(dialog->findChildren<QLabel *>().size());
        for (int section : {7, 3, 0}) {
            for (int round = 0; round < 3; ++round) {
                vornexa::test::EventLoopGapProbe probe;
                probe.start();
                auto *extra = new QLabel(QStringLiteral("One more line of text"));
                dialog->sections()->column(section)->addWidget(extra);
                runFor(300);
                out << QStringLiteral("a label added to section %1: longest gap %2 ms\n")
                           .arg(section)
                           .arg(probe.longestMs(), 0, 'f', 1);
            }
        }
    }
    return 0;
}
