// Shows the main window as start-up does (theme installed and applied, full
// screen) and, with --shot FILE, saves a picture of the screen after a short
// while and quits. --client fills in a sample active client; --width and
// --height show a normal window of that size instead of full screen. A tool
// for looking at the window, not a test.

#include "GeneratedVideo.h"
#include "storage/Branding.h"
#include "storage/ClientIntakeRecord.h"
#include "storage/WorkstationSettings.h"
#include "workspace/CameraViewer.h"
#include "workspace/ClinicTheme.h"
#include "workspace/session/ScanSession.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QElapsedTimer>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QWindow>

#include <algorithm>

// Brings the theme, settings and branding up in order, then builds a real CameraViewer and drives
// it from the command line. The --measure branch creates and deletes its own widgets, prints
// medians and returns before the preview window exists. Otherwise the sample client and the demo
// scan are applied at once, while the camera, menu, live and picture steps are single-shot timers
// that fire only inside app.exec(). Their order comes from their delays: 300 ms camera, 500 ms
// menu, 600 ms live and, unless --delay says otherwise, 1500 ms for the picture. The picture step
// also quits; without --shot the window stays open until it is closed.
int main(int argc, char **argv)
{
    // Started before QApplication is built, so the time printed later covers application start,
    // option parsing and theme set-up as well as showing the window.
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    // Qt derives its default settings location and standard paths from these two names, so they
    // are set before loadWorkstationSettings() runs.
    QCoreApplication::setOrganizationName(QStringLiteral("Halcyrentix"));
    QCoreApplication::setApplicationName(QStringLiteral("Halcyrentix"));
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("shot"), QStringLiteral("Picture file."), QStringLiteral("file")});
    // The last argument is a default: without --delay, value() still gives 1500. Options declared
    // without a value name are plain switches and are only asked for with isSet().
    parser.addOption({QStringLiteral("delay"), QStringLiteral("Milliseconds before the picture."), QStringLiteral("ms"),
                      QStringLiteral("1500")});
    parser.addOption({QStringLiteral("client"), QStringLiteral("Show a sample active client.")});
    parser.addOption(
        {QStringLiteral("client-name"), QStringLiteral("With --client: the client's name."), QStringLiteral("text")});
    parser.addOption(
        {QStringLiteral("concern"), QStringLiteral("With --client: the client's concern."), QStringLiteral("text")});
    parser.addOption({QStringLiteral("width"), QStringLiteral("Window width."), QStringLiteral("px")});
    parser.addOption({QStringLiteral("height"), QStringLiteral("Window height."), QStringLiteral("px")});
    parser.addOption(
        {QStringLiteral("demo"), QStringLiteral("Run a demo scan to this many seconds."), QStringLiteral("seconds")});
    parser.addOption({QStringLiteral("menu"), QStringLiteral("Open the tools menu before the picture.")});
    parser.addOption({QStringLiteral("camera"), QStringLiteral("Show the camera workspace with its welcome picture.")});
    parser.addOption(
        {QStringLiteral("live"),
         QStringLiteral("With --camera: start the camera (HALCYRENTIX_CAMERA_SOURCE) and mark two findings.")});
    parser.addOption({QStringLiteral("measure"), QStringLiteral("Time start-up against a bare full-screen widget.")});
    // On an unknown option or a missing value process() prints an error and ends the program, so
    // nothing below has to handle that.
    parser.process(app);

    installClinicTheme(&app);
    loadWorkstationSettings();
    applyBrandingGlobals();
    applyClinicTheme(&app);

    if (parser.isSet(QStringLiteral("measure"))) {
        // Time from construction to the first painted full-screen frame, for
        // a bare widget and for the main window, five rounds each.
        const auto showAndPaint = [](QWidget *widget) {
            widget->showFullScreen();
            if (QScreen *screen = QGuiApplication::primaryScreen())
                widget->setGeometry(screen->geometry());
            // app.exec() is not running yet, so events are pumped by hand; without this the window
            // would never be reported as exposed and the wait would not end.
            while (!widget->windowHandle() || !widget->windowHandle()->isExposed())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            // repaint() paints before it returns, whereas update() would only queue the work and
            // leave it out of the measured time.
            widget->repaint();
        };
        // One value per round, in microseconds. The third list holds the event pass that follows
        // the main window's first frame.
        QList<qint64> bare, viewer, guide;
        for (int round = 0; round < 5; ++round) {
            QElapsedTimer timer;
            timer.start();
            auto *plain = new QWidget;
            showAndPaint(plain);
            bare << timer.nsecsElapsed() / 1000;
            // Deleted, and its remaining events handled, before the next timer starts, so that the
            // bare widget's clean-up is not charged to the main window.
            delete plain;
            QCoreApplication::processEvents();

            timer.restart();
            auto *main = new CameraViewer;
            showAndPaint(main);
            viewer << timer.nsecsElapsed() / 1000;
            timer.restart();
            QCoreApplication::processEvents(); // the deferred set-up after the first frame
            guide << timer.nsecsElapsed() / 1000;
            delete main;
            QCoreApplication::processEvents();
        }
        // With five sorted values index 2 is the median, so one slow round, such as a cold first
        // one, does not move the result. Dividing by 1000.0 turns microseconds into milliseconds:
        // 84500 prints as 84.5.
        std::sort(bare.begin(), bare.end());
        std::sort(viewer.begin(), viewer.end());
        std::sort(guide.begin(), guide.end());
        QTextStream(stdout) << "bare full-screen widget, median " << bare.at(2) / 1000.0 << " ms\n"
                            << "main window to first frame, median " << viewer.at(2) / 1000.0 << " ms\n"
                            << "ratio " << double(viewer.at(2)) / double(bare.at(2)) << "\n"
                            << "deferred set-up after the first frame, median " << guide.at(2) / 1000.0 << " ms\n";
        return 0;
    }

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
        answers.setValue("name", parser.isSet(QStringLiteral("client-name"))
                                     ? parser.value(QStringLiteral("client-name"))
                                     : QStringLiteral("Maria Lourdes Santos"));
        answers.setValue("age", QStringLiteral("47"));
        answers.setValue("height", QStringLiteral("158"));
        answers.setValue("weight", QStringLiteral("61"));
        answers.male = false;
        answers.concerns = parser.isSet(QStringLiteral("concern"))
                               ? parser.value(QStringLiteral("concern"))
                               : QStringLiteral("Low energy in the afternoons and interrupted sleep after late meals");
        answers.goal = QStringLiteral("Steadier energy through the day and a regular bedtime");
        // The answers have to be complete here: the summary and the workflow status are refreshed
        // only after the active client has been filled.
        applyActiveClient(answers, window.activeClient());
        window.showClientSummary();
        window.updateWorkflowStatus();
    }

    if (parser.isSet(QStringLiteral("demo"))) {
        ScanSession *session = window.scanSession();
        session->setDemoMode(true);
        window.updateWorkflowStatus();
        session->requestScan();
        session->startAcquisition();
        // The ticks are called directly instead of waiting for real time: --demo 20 runs
        // onScanTick() twenty times in a row before the event loop starts. A value that is not a
        // number reads as 0 and gives no tick.
        for (int second = 0; second < parser.value(QStringLiteral("demo")).toInt(); ++second)
            session->onScanTick();
    }

    if (parser.isSet(QStringLiteral("camera"))) {
        // The mode is changed in the settings first, then applied. At 300 ms this comes before the
        // live step at 600 ms, which retries the camera connection.
        QTimer::singleShot(300, &window, [&window] {
            workstationSettings().deviceMode = QStringLiteral("microscope");
            window.applyWorkspaceMode();
        });
    }
    // Declared at function level because the folder is deleted with this object; a generated video
    // must stay on disk while app.exec() runs.
    QTemporaryDir videoFolder;
    if (parser.isSet(QStringLiteral("live"))) {
        // A source already set in the environment wins. Otherwise a video is generated and its
        // path exported now, before the timer below retries the connection.
        if (qEnvironmentVariableIsEmpty("HALCYRENTIX_CAMERA_SOURCE"))
            qputenv("HALCYRENTIX_CAMERA_SOURCE", writeMicroscopeVideo(videoFolder.path()).toUtf8());
        QTimer::singleShot(600, &window, [&window] {
            window.retryCameraConnection();
            const auto mark = [&window](const QString &name, int severity, const QPoint &at) {
                MorphologyFinding finding;
                finding.name = name;
                finding.severity = severity;
                finding.position = at;
                finding.markedAt = QDateTime::currentDateTime().addSecs(-2);
                window.markedFindings().append(finding);
            };
            mark(QStringLiteral("Rouleaux Formation"), 4, QPoint(480, 300));
            mark(QStringLiteral("Microcytes"), 2, QPoint(300, 420));
            // The findings were appended straight to the window's list, so the note is refreshed
            // by hand, once for both.
            window.updateMorphologyNote();
        });
    }
    if (parser.isSet(QStringLiteral("menu"))) {
        QTimer::singleShot(500, &window, [&window] {
            // The button is looked up by object name; if that name changes in the window, --menu
            // does nothing and reports no error.
            if (auto *button = window.findChild<QPushButton *>(QStringLiteral("workspaceMenuButton")))
                button->click();
        });
    }

    const QString shot = parser.value(QStringLiteral("shot"));
    if (!shot.isEmpty()) {
        // Capturing the locals by reference works because main() is still inside app.exec() when
        // the timer fires.
        QTimer::singleShot(parser.value(QStringLiteral("delay")).toInt(), &app, [&] {
            QScreen *screen = QGuiApplication::primaryScreen();
            // Grabbing window 0 takes the whole screen, which includes separate popups such as the
            // opened tools menu; window.grab() draws this window only.
            const QPixmap picture = screen ? screen->grabWindow(0) : window.grab();
            // Takes the larger value per dimension: a hint of 900 x 500 and a set minimum of 800 x
            // 600 give 900 x 600.
            const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize());
            QTextStream(stdout) << "window " << window.width() << " x " << window.height() << ", least "
                                << least.width() << " x " << least.height() << ", screen "
                                << (screen ? screen->availableGeometry().width() : 0) << " x "
                                << (screen ? screen->availableGeometry().height() : 0) << "\n";
            // Each panel of the left column and the scanner page: its height
            // and the least it asks for.
            for (const char *name : {"leftWorkspaceColumn", "vornMainWorkspace"}) {
                const auto *pane = window.findChild<QWidget *>(QLatin1String(name));
                if (!pane)
                    continue;
                // The pane itself comes first, then its direct children only, so that nested
                // widgets do not fill the listing.
                QList<const QWidget *> parts{pane};
                for (const QWidget *panel : pane->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                    parts << panel;
                for (const QWidget *part : parts) {
                    if (!part->isVisible())
                        continue;
                    QTextStream(stdout) << "  "
                                        << (part->objectName().isEmpty() ? part->metaObject()->className()
                                                                         : part->objectName())
                                        << " " << part->width() << " x " << part->height() << ", least "
                                        << part->minimumSizeHint().height() << "\n";
                }
            }
            picture.save(shot);
            app.quit();
        });
    }
    return app.exec();
}
