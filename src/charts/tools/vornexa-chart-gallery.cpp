// vornexa-chart-gallery: paints the charts of one consultation document into
// PNG pictures, so the charts can be looked at and checked without the result
// workspace. What it does, its arguments and its exit statuses are in the
// help text below (vornexa-chart-gallery --help).

#include "charts/BmiRangeWidget.h"
#include "charts/BodySystemProfileChart.h"
#include "charts/ChartColors.h"
#include "charts/ChartConstants.h"
#include "charts/ConsultationCaseVisuals.h"
#include "charts/ConsultationDomainCompass.h"
#include "charts/IntakeCoverageRadar.h"
#include "charts/ReportPresentation.h"
#include "charts/ResultTraceabilityChart.h"
#include "charts/VornActivityChart.h"
#include "charts/VornFrequencyBars.h"
#include "charts/WellnessDriverChart.h"
#include "charts/WellnessOverviewGauge.h"
#include "platform/CoreDumps.h"
#include "platform/PrivateFolders.h"
#include "storage/PrivateFiles.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTextStream>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

using namespace vornexa::charts;

namespace {

// Kept apart from the help because a wrong argument list prints this line alone on stderr, while
// --help prints it and kGalleryHelp together on stdout.
constexpr char kGalleryUsage[] = "Usage: vornexa-chart-gallery <document.json> <output folder>";

// Starts with a newline because kGalleryUsage ends without one and the two are written back to
// back. The exit statuses listed here have to stay in step with the return values in main.
constexpr char kGalleryHelp[] =
    "\n       vornexa-chart-gallery -h | --help\n"
    "\n"
    "Paints every result chart, the case visuals, the scanner panel and the\n"
    "activity strip of one consultation document into PNG pictures in the output\n"
    "folder, each animation run to its last frame. The document is an IntakeWellnessReport, or the\n"
    "output of vornexa-intake-report ({\"engine\": {\"document\": ...}}). Besides\n"
    "one PNG per chart it writes index.json: one entry per picture with file,\n"
    "object_name, width, height, accessible_name and accessible_description.\n"
    "\n"
    "Exit status:\n"
    "  0  every picture and the index written\n"
    "  1  the output folder or a file could not be written\n"
    "  2  a bad argument, or a document that cannot be read or is not a JSON\n"
    "     object\n";

// Serves both checks in main: the file's top level and the document wrapped inside "engine".
constexpr char kGalleryNotObject[] = "The document %1 is not a JSON object.";
constexpr char kGalleryWriteFailed[] = "Cannot write %1: %2";

// The dark card the workspace puts the BMI bar on; its light labels are
// drawn for it.
constexpr QRgb kDarkCard = colors::bmi::kCard;
constexpr QRgb kPageBackground = colors::kPage;

// The stream is built at first use and buffers its text. Messages end in '\n' without a flush, so
// they reach stderr when the static is destroyed after main returns.
QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// One output picture. The widget pointer does not own: its lifetime belongs to main's owned list
// or, for the case visuals, to the page that is their parent.
struct Picture
{
    QString file;
    QWidget *widget = nullptr;
    QRgb background = kPageBackground;
};

// Lets zero-delay passes and posted layout requests run.
void settle()
{
    // One round can post events that the next has to handle. The fixed count keeps a widget that
    // goes on posting events from holding the tool here.
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

// The size a chart shows at: the gallery width within its limits, and its
// fixed height, else its hint, else its largest bounded height.
void sizeChart(QWidget *widget)
{
    const int width = std::clamp(kGalleryWidth, widget->minimumWidth(), widget->maximumWidth());
    // A plain widget without a layout or a hint of its own reports -1 here, which the height <= 0
    // branch below catches.
    int height = widget->sizeHint().height();
    // Equal limits are what a fixed height leaves behind, and they win over the hint.
    // QWIDGETSIZE_MAX further down is Qt's value for "no maximum set".
    if (widget->minimumHeight() == widget->maximumHeight())
        height = widget->minimumHeight();
    else if (height <= 0)
        height = widget->maximumHeight() < QWIDGETSIZE_MAX ? widget->maximumHeight() : widget->minimumHeight();
    // Needed for the hint, which may lie outside the limits: a hint of 120 with a minimum of 200
    // becomes 200.
    height = std::clamp(height, widget->minimumHeight(), widget->maximumHeight());
    // With no hint, no maximum and a minimum of 0 the height would be 0; a zero-height image is
    // null and cannot be saved, so it gets one pixel.
    widget->resize(width, std::max(height, 1));
}

// Encodes the whole PNG in memory before touching the disk, so a failed encoding never reaches the
// commit. Returns true on Committed alone; otherwise the caller puts *error into its message.
bool writePicture(const QString &path, const QImage &image, QString *error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        *error = QStringLiteral("the picture could not be encoded as PNG");
        return false;
    }
    return commitPrivateFile(path, bytes, error) == PrivateCommitResult::Committed;
}

} // namespace

// Works in a fixed order: protect the process, read and unwrap the document, build the widgets,
// lay them out, run the animations, then write. The first failed write ends the run, leaving the
// pictures already committed in place.
int main(int argc, char **argv)
{
    // The help only prints.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        // fputs adds no newline of its own, so the two texts join as one.
        std::fputs(kGalleryUsage, stdout);
        std::fputs(kGalleryHelp, stdout);
        return 0;
    }
    // Before any client data is read: a crash leaves no core file.
    keepOutOfCoreDumps();
    // What the tool writes (reports, the knowledge base, their folders) is
    // owner-only whatever the umask it was started with.
    keepNewFilesPrivate();
    // The platform plugin is chosen while QApplication is constructed, so this has to come first.
    // A value the caller has set wins; unset or empty selects offscreen, which needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    // Read after QApplication has taken out the options it recognises, such as -style, so those do
    // not count below.
    const QStringList args = QCoreApplication::arguments();
    // Three means the program name, the document and the output folder.
    if (args.size() != 3 || args.at(1).isEmpty() || args.at(2).isEmpty()) {
        err() << kGalleryUsage << '\n';
        return 2;
    }
    const QString documentPath = args.at(1);
    const QString outputFolder = args.at(2);

    QFile input(documentPath);
    if (!input.open(QIODevice::ReadOnly)) {
        err() << QString::fromUtf8("Cannot read the document %1: %2").arg(documentPath, input.errorString()) << '\n';
        return 2;
    }
    // Broken or empty JSON gives a null document, so it takes the same exit as a top-level array.
    const QJsonDocument parsed = QJsonDocument::fromJson(input.readAll());
    if (!parsed.isObject()) {
        err() << QString::fromUtf8(kGalleryNotObject).arg(documentPath) << '\n';
        return 2;
    }
    QJsonObject document = parsed.object();
    // An object under "engine" marks the wrapped form, which must then hold a document object:
    // {"engine": {}} ends with status 2. Any other value there, or none, leaves the root itself as
    // the report.
    const QJsonValue engine = document.value(QStringLiteral("engine"));
    if (engine.isObject()) {
        const QJsonValue inner = engine.toObject().value(QStringLiteral("document"));
        if (!inner.isObject()) {
            err() << QString::fromUtf8(kGalleryNotObject).arg(documentPath) << '\n';
            return 2;
        }
        document = inner.toObject();
    }
    // Comes after the document has been accepted, so a bad document creates no folder.
    if (!makeMissingFoldersPrivate(outputFolder)) {
        err() << QString::fromUtf8("Cannot create the output folder %1.").arg(outputFolder) << '\n';
        return 1;
    }

    // Missing keys and values of another type turn into empty arrays and objects here, so a sparse
    // document still gets its pictures.
    const QJsonArray bodySystems = document.value(QStringLiteral("body_systems")).toArray();
    const QJsonObject bmi = document.value(QStringLiteral("bmi_profile")).toObject();
    // toInt takes whole numbers alone: 72 stays 72, while 72.5 or a string gives 0.
    const int coverage = document.value(QStringLiteral("consultation_brief"))
                             .toObject()
                             .value(QStringLiteral("coverage_percent"))
                             .toInt(0);
    // Keeps both shares passed to the gauge between 0 and 100: 72 gives 28 and 72, and 130 gives 0
    // and 100.
    const int clamped = std::clamp(coverage, 0, 100);

    // Declared after app so that the widgets are destroyed before QApplication at each return
    // below.
    std::vector<std::unique_ptr<QWidget>> owned;
    // Takes ownership of a widget without a parent and hands the pointer back as a plain QWidget.
    // Charts that need calls of their own type later are therefore also held in typed variables.
    auto keep = [&owned](QWidget *widget) {
        owned.emplace_back(widget);
        return widget;
    };

    QList<Picture> pictures;
    pictures << Picture{QStringLiteral("bmi-range.png"),
                        keep(new BmiRangeWidget(bmi.value(QStringLiteral("available")).toBool(),
                                                bmi.value(QStringLiteral("value")).toDouble(0.0),
                                                bmi.value(QStringLiteral("classification")).toString())),
                        kDarkCard};
    auto *gauge = new WellnessOverviewGauge(coverage, 100 - clamped, clamped, 0, 0);
    pictures << Picture{QStringLiteral("overview-gauge.png"), keep(gauge)};
    auto *profile = new BodySystemProfileChart(bodySystems);
    pictures << Picture{QStringLiteral("body-system-profile.png"), keep(profile)};
    pictures << Picture{QStringLiteral("result-traceability.png"), keep(new ResultTraceabilityChart(bodySystems))};
    pictures << Picture{
        QStringLiteral("domain-compass.png"),
        keep(new ConsultationDomainCompass(document.value(QStringLiteral("consultation_domains")).toObject()))};
    pictures << Picture{QStringLiteral("coverage-radar.png"),
                        keep(new IntakeCoverageRadar(document.value(QStringLiteral("personalized_consultation"))
                                                         .toObject()
                                                         .value(QStringLiteral("consultation_completeness"))
                                                         .toArray()))};
    pictures << Picture{
        QStringLiteral("wellness-drivers.png"),
        keep(new WellnessDriverChart(document.value(QStringLiteral("routine_driver_profile")).toObject()))};

    // The case visuals live on a report page: a root with its presentation.
    auto *page = keep(new QWidget);
    // The style sheet below selects the page by this name; changing one without the other loses
    // the page background.
    page->setObjectName(QStringLiteral("vornGalleryPage"));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto *visuals = new ConsultationCaseVisuals(document, page);
    pageLayout->addWidget(visuals);
    auto *presentation = new ReportPresentation(page);
    visuals->setPresentation(presentation);
    // Not passed to keep: the page already owns the visuals, and a second owner would delete them
    // twice.
    pictures << Picture{QStringLiteral("case-visuals.png"), visuals};

    // The two parts are joined without a separator, so the constant has to bring its own leading
    // slash.
    const QString imageFolder = QCoreApplication::applicationDirPath() + QLatin1String(kScanAnatomyFolder);
    auto *idlePanel = new VornFrequencyBars(imageFolder);
    idlePanel->setAnatomyProfile(QStringLiteral("neutral"));
    pictures << Picture{QStringLiteral("scanner-panel-idle.png"), keep(idlePanel)};
    auto *livePanel = new VornFrequencyBars(imageFolder);
    livePanel->setAnatomyProfile(QStringLiteral("neutral"));
    livePanel->setScanning(true);
    livePanel->setProgress(0.5);
    pictures << Picture{QStringLiteral("scanner-panel-live.png"), keep(livePanel)};
    auto *activity = new VornActivityChart;
    activity->setLinked(true);
    activity->setScanning(true);
    activity->setProgress(0.5);
    pictures << Picture{QStringLiteral("activity-chart.png"), keep(activity)};

    // Sizes, then animations to their last frame.
    for (const Picture &picture : qAsConst(pictures)) {
        // The page's layout sets the size of the visuals, so they are sized with the page below.
        if (picture.widget == visuals)
            continue;
        if (qobject_cast<VornFrequencyBars *>(picture.widget))
            picture.widget->resize(kGalleryWidth, kGalleryPanelHeight);
        else
            sizeChart(picture.widget);
    }
    // The page settles in a few passes: each pass fixes wrapped-label heights
    // for the widths the previous layout gave.
    page->setStyleSheet(
        QStringLiteral("QWidget#vornGalleryPage{background:%1;}"
                       "QFrame[visualCard=\"true\"]{background:%2;border:1px solid %3;border-radius:10px;}"
                       "QLabel[visualHeading=\"true\"]{font-weight:700;color:%4;}")
            .arg(QColor(kPageBackground).name(), QColor(colors::kWhite).name(), QColor(colors::gallery::kOutline).name(),
                 QColor(colors::gallery::kTitle).name()));
    // 800 is just a starting height; the passes below replace it with the height the content
    // needs.
    page->resize(kGalleryWidth, 800);
    page->show();
    settle();
    // Changes to type sizes alter the label heights, so this comes before the height is measured.
    presentation->applyReportTypography(1.0);
    for (int pass = 0; pass < 6; ++pass) {
        settle();
        page->layout()->activate();
        // heightForWidth is -1 when the layout does not depend on width, and then the minimum
        // wins. If 1430 is wanted at height 800, the page is resized; once a pass wants 1430
        // again, the loop stops, after six passes at the latest.
        const int wanted = std::max(page->layout()->minimumSize().height(), page->heightForWidth(kGalleryWidth));
        if (wanted == page->height())
            break;
        page->resize(kGalleryWidth, wanted);
    }
    settle();

    // The animations are ended or stepped by hand from here on, so the pictures do not depend on
    // how much time has passed.
    gauge->finishAnimation();
    profile->finishReveal();
    livePanel->loadBodySystemCatalogue(livePanel->anatomyProfile());
    // Each round pulses first and then ticks, so the bars advance by a fixed 60 steps.
    for (int i = 0; i < 60; ++i) {
        livePanel->triggerPulse();
        livePanel->tickFrequencyBars();
    }
    // Gives the strip an uneven but repeatable load: samples 0 to 4 get 0, 7, 14, 21 and 4
    // packets. The pattern repeats after 24 samples, so 72 show it three times.
    for (int i = 0; i < 72; ++i) {
        for (int p = 0; p < (i * 7) % 24; ++p)
            activity->notePacket();
        activity->sampleActivity();
    }

    QJsonArray index;
    for (const Picture &picture : qAsConst(pictures)) {
        QWidget *widget = picture.widget;
        QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(picture.background));
        // DrawChildren without DrawWindowBackground leaves the filled colour visible behind the
        // chart. render also works on the charts that were never shown.
        widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        QString error;
        const QString path = QDir(outputFolder).filePath(picture.file);
        if (!writePicture(path, image, &error)) {
            err() << QString::fromUtf8(kGalleryWriteFailed).arg(path, error) << '\n';
            return 1;
        }
        index.append(QJsonObject{
            {QStringLiteral("file"), picture.file},
            {QStringLiteral("object_name"), widget->objectName()},
            {QStringLiteral("width"), widget->width()},
            {QStringLiteral("height"), widget->height()},
            {QStringLiteral("accessible_name"), widget->accessibleName()},
            {QStringLiteral("accessible_description"), widget->accessibleDescription()},
        });
    }

    // The index comes last, so the entries it lists belong to pictures already committed.
    const QString indexPath = QDir(outputFolder).filePath(QLatin1String(kGalleryIndexFile));
    QString reason;
    if (commitPrivateFile(indexPath, QJsonDocument(index).toJson(QJsonDocument::Indented), &reason)
        != PrivateCommitResult::Committed) {
        err() << QString::fromUtf8(kGalleryWriteFailed).arg(indexPath, reason) << '\n';
        return 1;
    }
    return 0;
}
