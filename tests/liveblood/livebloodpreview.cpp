// Shows a piece of the live-blood review the way an operator sees it and,
// with --shot FILE, saves a picture of it after a short while and quits.
// --scene: "live" (a generated microscope video in the live view beside the
// morphology note and the related-video strip), "connected" (the camera
// notice), "review" and "empty" (the review dialog), "pictures" (the 20
// finding pictures). A tool for looking at the pieces, not a test.

#include "GeneratedVideo.h"
#include "liveblood/CameraController.h"
#include "liveblood/FindingsCatalogue.h"
#include "liveblood/LiveBloodColours.h"
#include "liveblood/MorphologyNotePanel.h"
#include "liveblood/MorphologyReviewDialog.h"
#include "liveblood/WellnessClipsBox.h"
#include "workspace/MainWindowConstants.h"
#include "workspace/WorkspaceContext.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <QApplication>
#include <QCommandLineParser>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Builds a finding from the three values the drawing below uses; other fields keep their defaults.
// The position is in pixels of the full camera frame, not of the scaled view.
MorphologyFinding marked(const QString &name, int severity, const QPoint &position)
{
    MorphologyFinding finding;
    finding.name = name;
    finding.severity = severity;
    finding.position = position;
    return finding;
}

} // namespace

// Builds one scene, starts a single timer and enters the event loop; the timer takes the picture
// and ends the program.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // QSettings and QStandardPaths derive their locations from these names, so they are set before
    // any other object is created.
    QCoreApplication::setOrganizationName(QStringLiteral("Halcyrentix"));
    QCoreApplication::setApplicationName(QStringLiteral("Halcyrentix"));
    QCommandLineParser parser;
    parser.addOption(
        {QStringLiteral("scene"), QStringLiteral("What to show."), QStringLiteral("name"), QStringLiteral("live")});
    parser.addOption({QStringLiteral("shot"), QStringLiteral("Picture file."), QStringLiteral("file")});
    parser.addOption({QStringLiteral("delay"), QStringLiteral("Milliseconds before the picture."), QStringLiteral("ms"),
                      QStringLiteral("2000")});
    // An unknown option makes process() print an error and end the program here.
    parser.process(app);
    // The name is not checked: anything other than the four names tested below is treated like
    // "live".
    const QString scene = parser.value(QStringLiteral("scene"));
    const QString shot = parser.value(QStringLiteral("shot"));

    // The folder and the generated video in it are deleted when main returns, so the camera has to
    // be stopped before that.
    QTemporaryDir folder;
    QWidget *shown = nullptr;
    // Without --shot nothing is saved, but the program still quits once the delay has passed. The
    // picture format follows from the file's suffix.
    auto capture = [&shot](QWidget *widget) {
        if (!shot.isEmpty() && widget)
            widget->grab().save(shot);
        QCoreApplication::quit();
    };

    const FindingsCatalogue catalogue;
    CameraController controller;
    QWidget window;
    // Its address may be handed to the controller below, so it has to live until the event loop
    // has ended.
    WorkspaceContext messages(nullptr, nullptr);

    if (scene == QLatin1String("pictures")) {
        auto *grid = new QGridLayout(&window);
        int index = 0;
        for (const char *file : {"rouleaux_formation",   "microcytes",   "macrocytes",     "echinocytes",
                                 "target_cells",         "wbc_clumping", "fibrin_strands", "cholesterol_crystals",
                                 "platelet_aggregation", "ovalocytes",   "crenated_cells", "target_platelets",
                                 "ghost_cells",          "crystals",     "symplasts",      "protoplasts",
                                 "bacterial_forms",      "parasites",    "yeast_fungal",   "mycoplasma"}) {
            auto *label = new QLabel(&window);
            // A picture that cannot be loaded gives a null pixmap, which leaves its cell blank and
            // so easy to spot in the grid.
            label->setPixmap(QPixmap(FindingsCatalogue::anomalyImagePath(QLatin1String(file) + QStringLiteral(".png")))
                                 .scaled(240, 240, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            // Five pictures per row: index 7, cholesterol_crystals, lands in row 1, column 2,
            // counting from zero.
            grid->addWidget(label, index / 5, index % 5);
            ++index;
        }
        shown = &window;
    } else if (scene == QLatin1String("review") || scene == QLatin1String("empty")) {
        MorphologyCandidates candidates;
        // For "empty" the list stays without entries, which shows the dialog with nothing to
        // review. The last description carries bold tags, so the picture reveals how the dialog
        // treats markup in a text.
        if (scene == QLatin1String("review"))
            candidates = {{QStringLiteral("Rouleaux Formation"), 88,
                           QStringLiteral("Several red cells stacked in short coin-like chains in the upper half.")},
                          {QStringLiteral("Microcytes"), 72,
                           QStringLiteral("A group of cells noticeably smaller than their neighbours.")},
                          {QStringLiteral("Target Cells (Codocytes)"), 66,
                           QStringLiteral("Two cells with a dark centre inside a pale ring <b>near the edge</b>.")}};
        auto *dialog = new MorphologyReviewDialog(candidates,
                                                  QStringLiteral("Passed capture gate · focus 124 · brightness 140 · "
                                                                 "contrast 45. The field is evenly lit and in focus."),
                                                  &window);
        // show() returns at once, so the timer below still gets set up; exec() would block here.
        // The parent window stays hidden in this scene and deletes the dialog when it is
        // destroyed.
        dialog->show();
        shown = dialog;
    } else {
        // "live" and "connected": the camera on a generated video.
        qputenv("HALCYRENTIX_CAMERA_SOURCE", writeMicroscopeVideo(folder.path()).toUtf8());
        const QString videos = folder.path() + QStringLiteral("/videos");
        auto *layout = new QHBoxLayout(&window);
        auto *liveView = new QLabel(&window);
        liveView->setMinimumSize(640, 480);
        liveView->setAlignment(Qt::AlignCenter);
        liveView->setStyleSheet(QLatin1String(MainWindowConstants::kCameraLabelSheet));
        // The view and the note share spare width 3 to 2, beyond their minimum widths of 640 and
        // 420.
        layout->addWidget(liveView, 3);
        auto *panel = new MorphologyNotePanel(&window);
        panel->setMinimumWidth(420);
        layout->addWidget(panel, 2);
        EducationVideoLibrary library;
        // Only titles and file names are supplied, no clips are written, so this shows the strip's
        // choice and layout but not playback.
        for (const char *title : {"Rouleaux Formation Explained", "Garlic For Circulation", "Malunggay Iron Tonic",
                                  "Deep Breathing For Circulation", "Sleep Basics"})
            library.append(EducationVideo{QLatin1String(title), QLatin1String(title) + QStringLiteral(".mp4")});
        panel->clipsBox()->setLibrary(library);
        const MorphologyFindings findings{marked(QStringLiteral("Rouleaux Formation"), 4, QPoint(300, 240)),
                                          marked(QStringLiteral("Microcytes"), 2, QPoint(620, 400))};
        panel->updateMorphologyNote(findings, catalogue.anomalyDescriptions());
        // The label is the context object, so the connection ends with it. The findings are
        // captured by value and drawn again on each frame.
        QObject::connect(
            &controller, &CameraController::liveFrameReady, liveView, [liveView, findings](const QImage &frame) {
                // The picture is fitted eight pixels smaller than the label in each direction,
                // keeping its proportions, so it may fill only one of the two.
                QPixmap picture = QPixmap::fromImage(frame.scaled(liveView->size() - QSize(8, 8), Qt::KeepAspectRatio));
                QPainter painter(&picture);
                painter.setRenderHint(QPainter::Antialiasing);
                // Maps frame pixels to view pixels. A frame 1280 wide shown 632 wide gives
                // 0.49375, so the finding at (300, 240) is drawn near (148, 119). The cast
                // prevents integer division, which would give 0.
                const double scale = double(picture.width()) / frame.width();
                for (const MorphologyFinding &finding : findings) {
                    const QPointF at = QPointF(finding.position) * scale;
                    // Severity up to 2 takes the first colour, 3 the second and anything higher
                    // the third; the two sample findings, 4 and 2, show the third and the first.
                    const int level = finding.severity <= 2 ? 0 : finding.severity == 3 ? 1 : 2;
                    painter.setPen(QPen(QColor(QLatin1String(LiveBloodColours::live::kSeries[level])), 2));
                    painter.drawEllipse(at, 6, 6);
                    painter.drawText(at + QPointF(10, -8),
                                     QStringLiteral("%1 (S%2)").arg(finding.name).arg(finding.severity));
                }
                liveView->setPixmap(picture);
            });
        // Only "connected" passes a context; the plain live view runs with none.
        controller.setWorkstation(scene == QLatin1String("connected") ? &messages : nullptr, &window);
        // Comes last in this branch: the video source, the frame connection and the workstation
        // are in place before the camera is asked to start.
        controller.retryCameraConnection(0, QSize(1280, 720));
        shown = &window;
    }

    // The grid needs 5 x 240 = 1200 by 4 x 240 = 960 pixels for its pictures, which leaves 60 and
    // 50 for margins and gaps.
    window.resize(scene == QLatin1String("pictures") ? 1260 : 1280, scene == QLatin1String("pictures") ? 1010 : 760);
    if (shown == &window)
        window.show();
    // Text that is not a number becomes 0, so the picture is then taken as soon as the event loop
    // runs.
    const int delay = parser.value(QStringLiteral("delay")).toInt();
    // Capturing by reference is sound because main's locals outlive app.exec(). The timer also
    // fires inside the nested loop of a modal box, so an open notice does not hold it up.
    QTimer::singleShot(delay, &app, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        // In "connected" the notice is the subject, so it is grabbed in place of the window; if
        // none is open, the window is used. The grab comes before close(), while the notice is
        // still on screen.
        capture(scene == QLatin1String("connected") && modal ? modal : shown);
        if (modal)
            modal->close();
    });
    const int result = app.exec();
    // Stops the camera while the controller, the widgets and the temporary video still exist; they
    // are destroyed when main returns.
    controller.stopCamera();
    return result;
}
