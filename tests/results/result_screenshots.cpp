// Renders the result workspace of a fixture record at a given size, one PNG
// per page section (scrolled to it), for a look on a real X display:
//   result_screenshots <folder> <full|empty|edge|record.json> <width>x<height>
// (a record file is shown under its base name; the report language is the
// one stored for "Screens Clinic"), or, as an operator sees it straight
// after it opens (the sections still being built while the window idles),
// one PNG of the whole window on open and after each jump through the
// section selector, then once more when everything is built, at a text
// scale, in a report language and with another client name:
//   result_screenshots <folder> <full|empty|edge> <width>x<height> opening <scale> <en|tl|cb> [name]
// or, to be driven from outside (the keyboard of the X display) like the
// workstation's own: full screen and modal until closed, reopened in the new
// language when the language changes:
//   result_screenshots <folder> <full|empty|edge> <width>x<height> live <en|tl|cb>

#include "RecordingContext.h"
#include "ResultsFixtures.h"

#include "engine/IntakeWellnessEngine.h"
#include "knowledge/IntakeAssessment.h"
#include "results/BodySystemBrowser.h"
#include "results/ReportPreferences.h"
#include "results/ResultWorkspaceContext.h"
#include "results/ResultWorkspaceDialog.h"
#include "results/ResultsConstants.h"
#include "results/SmoothReportScrollArea.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

int shootOpening(const QString &folder, ResultWorkspaceContext context, const QStringList &arguments)
{
    const QStringList size = arguments.at(3).split(QLatin1Char('x'));
    ReportPreferences preferences(context.preferencesOrganisation);
    preferences.setResultTextScale(arguments.value(5).toDouble());
    preferences.setReportLanguage(arguments.value(6));
    if (arguments.size() > 7) {
        QJsonObject client = context.record.value(QStringLiteral("client")).toObject();
        client.insert(QStringLiteral("name"), arguments.at(7));
        context.record.insert(QStringLiteral("client"), client);
    }
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        ResultWorkspaceDialog::build(context, ResultWorkspaceDialog::Sections::FirstThenIdle);
    if (!dialog)
        return 1;
    dialog->setGeometry(0, 0, size.value(0).toInt(), size.value(1).toInt());
    dialog->show();
    const auto shoot = [&](const QString &name) {
        // The jump's glide lands first, then the rail follows it.
        QElapsedTimer glide;
        glide.start();
        while (dialog->scrollArea()->isGliding() && glide.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTimer *railPass = nullptr;
        for (QTimer *timer : dialog->findChildren<QTimer *>()) {
            if (timer->isSingleShot() && timer->interval() == vornexa::results::kProgressThrottleMs)
                railPass = timer;
        }
        while (railPass && railPass->isActive() && glide.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
        dialog->grab().save(QStringLiteral("%1/open-%2.png").arg(folder, name));
        qInfo("%s: %s", qPrintable(name), qPrintable(dialog->positionLabel()->text()));
    };
    shoot(QStringLiteral("00"));
    QComboBox *selector = dialog->sectionSelector();
    for (int i = 1; i < selector->count(); ++i) {
        Q_EMIT selector->activated(i);
        shoot(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    }
    // Once everything is built and typeset: the same jumps again.
    QElapsedTimer idle;
    idle.start();
    while ((!dialog->isPageSettled() || !dialog->isSectionBuilt(dialog->sectionCount() - 1)) && idle.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    for (int i = 0; i < selector->count(); ++i) {
        Q_EMIT selector->activated(i);
        shoot(QStringLiteral("settled-%1").arg(i, 2, 10, QLatin1Char('0')));
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Halcyrentix"));
    QCoreApplication::setApplicationName(QStringLiteral("HalcyrentixScreens"));
    const QStringList arguments = app.arguments();
    const bool opening = arguments.value(4) == QLatin1String("opening");
    const bool live = arguments.value(4) == QLatin1String("live");
    if (arguments.size() != 4 && !(opening && arguments.size() >= 7) && !(live && arguments.size() == 6))
        return 2;
    const QString folder = arguments.at(1);
    const QStringList size = arguments.at(3).split(QLatin1Char('x'));
    QDir().mkpath(folder);
    vornexa::test::RecordingContext workstation;
    ResultWorkspaceContext context;
    context.workstation = &workstation;
    const QFileInfo recordFile(arguments.at(2));
    if (recordFile.suffix() == QLatin1String("json")) {
        QFile file(recordFile.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return 2;
        context.record = QJsonDocument::fromJson(file.readAll()).object();
        // A record written by hand gets the document and the assessment
        // the program makes for its client.
        if (!context.record.contains(QStringLiteral("wellness_consultation"))) {
            const QJsonObject client = context.record.value(QStringLiteral("client")).toObject();
            context.record.insert(QStringLiteral("wellness_consultation"), buildIntakeWellnessReport(client).document);
            context.record.insert(QStringLiteral("intake_assessment_47"), buildIntakeAssessment(client));
        }
    } else {
        context.record = vornexa::test::resultFixture(arguments.at(2));
    }
    const QString shotName = recordFile.completeBaseName();
    context.completed = true;
    context.sessionId = context.record.value(QStringLiteral("session_id")).toString();
    context.scanTime = QDateTime::currentDateTime();
    context.preferencesOrganisation = QStringLiteral("Screens Clinic");
    if (opening)
        return shootOpening(folder, context, arguments);
    if (live) {
        ReportPreferences(context.preferencesOrganisation).setReportLanguage(arguments.at(5));
        for (;;) {
            std::unique_ptr<ResultWorkspaceDialog> shown = ResultWorkspaceDialog::build(context);
            if (!shown)
                return 1;
            shown->showOnViewerScreen(nullptr);
            if (shown->exec() != vornexa::results::kReopenCode)
                return 0;
        }
    }
    std::unique_ptr<ResultWorkspaceDialog> dialog = ResultWorkspaceDialog::build(context);
    if (!dialog)
        return 1;
    dialog->setGeometry(0, 0, size.value(0).toInt(), size.value(1).toInt());
    dialog->show();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    QVBoxLayout *page = dialog->pageLayout();
    QScrollBar *bar = dialog->scrollArea()->verticalScrollBar();
    int shot = 0;
    for (int i = 0; i < page->count(); ++i) {
        QWidget *section = page->itemAt(i)->widget();
        if (!section)
            continue;
        bar->setValue(section->y());
        for (int k = 0; k < 5; ++k)
            QCoreApplication::processEvents();
        dialog->grab().save(QStringLiteral("%1/%2-%3-%4.png")
                                .arg(folder, shotName)
                                .arg(shot++, 2, 10, QLatin1Char('0'))
                                .arg(section->objectName()));
        // A section taller than the view gets a second picture of its end.
        const int viewHeight = dialog->scrollArea()->viewport()->height();
        if (section->height() > viewHeight) {
            bar->setValue(section->y() + section->height() - viewHeight);
            for (int k = 0; k < 5; ++k)
                QCoreApplication::processEvents();
            dialog->grab().save(QStringLiteral("%1/%2-%3-%4-end.png")
                                    .arg(folder, shotName)
                                    .arg(shot - 1, 2, 10, QLatin1Char('0'))
                                    .arg(section->objectName()));
        }
    }
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    dialog->grab().save(QStringLiteral("%1/%2-99-end.png").arg(folder, shotName));

    // The body-system browser as a chart row opens it, with the focus filter
    // on, and in its empty state.
    if (auto *browser = dialog->findChild<BodySystemBrowser *>()) {
        const auto shoot = [&](const char *name) {
            for (int k = 0; k < 5; ++k)
                QCoreApplication::processEvents();
            dialog->grab().save(QStringLiteral("%1/%2-browser-%3.png").arg(folder, shotName, QLatin1String(name)));
        };
        bar->setValue(0);
        browser->selectReportListRow(qMin(3, browser->list()->count() - 1));
        shoot("row");
        browser->focusFilter()->setChecked(true);
        browser->nextButton()->click();
        shoot("focus");
        browser->searchField()->setText(QStringLiteral("no such system"));
        shoot("empty");
    }
    return 0;
}
