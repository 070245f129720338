// Shows the main window as start-up does (theme installed and applied, full
// screen) and, with --shot FILE, saves a picture of the screen after a short
// while and quits. --client fills in a sample active client; --width and
// --height show a normal window of that size instead of full screen. A tool
// for looking at the window, not a test.

#include "storage/Branding.h"
#include "storage/ClientIntakeRecord.h"
#include "storage/WorkstationSettings.h"
#include "workspace/CameraViewer.h"
#include "workspace/ClinicTheme.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>
#include <QTimer>

int main(int argc, char **argv)
{
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Halcyrentix"));
    QCoreApplication::setApplicationName(QStringLiteral("Halcyrentix"));
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("shot"), QStringLiteral("Picture file."), QStringLiteral("file")});
    parser.addOption({QStringLiteral("delay"), QStringLiteral("Milliseconds before the picture."), QStringLiteral("ms"), QStringLiteral("1500")});
    parser.addOption({QStringLiteral("client"), QStringLiteral("Show a sample active client.")});
    parser.addOption({QStringLiteral("width"), QStringLiteral("Window width."), QStringLiteral("px")});
    parser.addOption({QStringLiteral("height"), QStringLiteral("Window height."), QStringLiteral("px")});
    parser.process(app);

    installClinicTheme(&app);
    loadWorkstationSettings();
    applyBrandingGlobals();
    applyClinicTheme(&app);

    CameraViewer window;
    if (parser.isSet(QStringLiteral("width"))) {
        window.showNormal();
        window.resize(parser.value(QStringLiteral("width")).toInt(), parser.value(QStringLiteral("height")).toInt());
    } else {
        window.showFullScreen();
        // Without a window manager (Xvfb) full screen is only a request.
        if (QScreen *screen = QGuiApplication::primaryScreen())
            window.setGeometry(screen->geometry());
    }
    QTextStream(stdout) << "window shown after " << clock.elapsed() << " ms\n";

    if (parser.isSet(QStringLiteral("client"))) {
        ClientIntakeAnswers answers;
        answers.setValue("name", QStringLiteral("Maria Lourdes Santos"));
        answers.setValue("age", QStringLiteral("47"));
        answers.setValue("height", QStringLiteral("158"));
        answers.setValue("weight", QStringLiteral("61"));
        answers.male = false;
        answers.concerns = QStringLiteral("Low energy in the afternoons and interrupted sleep after late meals");
        answers.goal = QStringLiteral("Steadier energy through the day and a regular bedtime");
        applyActiveClient(answers, window.activeClient());
        window.showClientSummary();
        window.updateWorkflowStatus();
    }

    const QString shot = parser.value(QStringLiteral("shot"));
    if (!shot.isEmpty()) {
        QTimer::singleShot(parser.value(QStringLiteral("delay")).toInt(), &app, [&] {
            QScreen *screen = QGuiApplication::primaryScreen();
            const QPixmap picture = screen ? screen->grabWindow(0) : window.grab();
            picture.save(shot);
            app.quit();
        });
    }
    return app.exec();
}
