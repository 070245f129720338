// Shows one body-system page of the full fixture (its details open) in a
// window styled like the workspace, and then its enlarged visual guide, for
// a look on a real X display. Each is saved as a PNG once it has painted:
//   bodysystem_screenshots <folder> <system index> <width>x<height> <picture>

#include "ResultsFixtures.h"

#include "charts/ReportPresentation.h"
#include "results/BodySystemImagePreview.h"
#include "results/BodySystemPage.h"
#include "results/ResultNarrationButtons.h"
#include "results/ResultWorkspaceDialog.h"
#include "results/WorkspaceBuild.h"
#include "results/WorkspaceValues.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QJsonArray>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Runs a fixed number of event passes, since one pass can post more work: a layout request, for
// example, leads to a resize and then a paint. It returns early in time if nothing is queued, and
// it does not wait for running timers.
void settle()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // Five entries are the program name and the four parameters. QApplication has already taken
    // out the options it handles itself, such as -platform, so those do not count here.
    if (arguments.size() != 5)
        return 2;
    const QString folder = arguments.at(1);
    QDir().mkpath(folder);
    const QStringList size = arguments.at(3).split(QLatin1Char('x'));
    const QString picture = arguments.at(4);

    const WorkspaceValues values =
        WorkspaceValues::derive(vornexa::test::resultFixture(QStringLiteral("full")), QStringLiteral("en"));
    const QJsonObject system = values.bodySystems.at(arguments.at(2).toInt()).toObject();

    // Declared after the application object, so it is destroyed first, as widgets must be. The
    // layout, scroll area and content created with new below go with it.
    QWidget window;
    window.setObjectName(QStringLiteral("vornResultWorkspace"));
    window.setStyleSheet(ResultWorkspaceDialog::windowStyleSheet());
    auto *outer = new QVBoxLayout(&window);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    // Lets the content follow the view's width, so the page is laid out for the requested window
    // size.
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("vornResultPage"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 16, 16, 16);
    scroll->setWidget(content);
    auto *presentation = new ReportPresentation(content);
    auto *narration = new ResultNarrationButtons(content, nullptr, QJsonObject());
    const WorkspaceBuild build{values, layout, presentation, nullptr, narration, nullptr};
    const QString status = system.value(QStringLiteral("status")).toString();
    // A status matching none of the three, or a missing one, gives level 1. For example,
    // "wellness_support" gives level 3, and labels[2] is "Support focus".
    const int level = status == QLatin1String("discussion_priority") ? 4
                      : status == QLatin1String("wellness_support")  ? 3
                      : status == QLatin1String("context_available") ? 2
                                                                     : 1;
    const char *labels[] = {"Baseline review", "Monitor", "Support focus", "Priority attention"};
    QWidget *page =
        BodySystemPage::buildBodySystemPage(system, level, QLatin1String(labels[level - 1]), picture, build);
    layout->addWidget(page);
    for (QPushButton *button : page->findChildren<QPushButton *>()) {
        // Buttons without this property yield an invalid variant, which reads as false, so they
        // stay as they are.
        if (button->property("bodySystemDetailsToggle").toBool())
            button->setChecked(true);
    }
    window.setGeometry(0, 0, size.value(0).toInt(), size.value(1).toInt());
    window.show();
    settle();
    window.grab().save(folder + QStringLiteral("/page-top.png"));
    // The maximum is read only after the first settle, when the layout with the opened details has
    // set the scroll range.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    settle();
    window.grab().save(folder + QStringLiteral("/page-end.png"));

    QDialog *preview = BodySystemImagePreview::createBodySystemImagePreview(
        picture, system.value(QStringLiteral("name")).toString(), &window);
    // Shown with show() rather than exec(), which would block here until someone closed the
    // dialog.
    preview->show();
    settle();
    preview->grab().save(folder + QStringLiteral("/preview.png"));
    preview->close();
    settle();
    return 0;
}
