/*
 * Keeps the findings vocabulary in two constant tables and derives the lookups from them. Pictures
 * and descriptions are keyed by the exact display name, while clip folders are keyed by its
 * lower-case form, which lookupKey reproduces from a recorded name. explainFolderForMarker joins
 * these steps: it normalises each marked name, finds its folder and merges findings that share
 * one. A separate helper decides which mouse events the live view swallows.
 */
#include "liveblood/FindingsCatalogue.h"

#include "liveblood/LiveBloodConstants.h"
#include "liveblood/LiveBloodLogging.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QRegularExpression>

namespace C = LiveBloodConstants;

MorphologyFindingsSink::~MorphologyFindingsSink() = default;

// The pictures live in a static library: pull their resource in.
static void initAnomalyPictures()
{
    // The static's initialiser runs the registration on the first call only. The macro has to be
    // used outside any namespace, because it declares an external function that would otherwise
    // get a name the linker cannot find.
    static const bool done = [] {
        Q_INIT_RESOURCE(anomalies);
        return true;
    }();
    Q_UNUSED(done)
}

namespace {

// The row order is the order displayNames and mainFindings return. Names and descriptions are
// decoded as UTF-8 (the Ghost Cells text holds a long dash); folder and file names are decoded as
// Latin-1, so keep those plain ASCII.
const FindingsCatalogue::Entry MainFindings[] = {
    {"Rouleaux Formation", "rouleaux", "rouleaux_formation.png",
     "Red blood cells appear stacked together like a roll of coins or a chain."},
    {"Microcytes", "microcytes", "microcytes.png", "Very small, round red blood cells with a compact appearance."},
    {"Macrocytes", "macrocytes", "macrocytes.png", "Unusually large, round or slightly oval red blood cells."},
    {"Echinocytes (Spicules)", "echinocytes", "echinocytes.png",
     "Red cells with evenly spaced, short, sharp projections all around the edge."},
    {"Target Cells (Codocytes)", "target_cells", "target_cells.png",
     "Red cells with a dark central spot, surrounded by a clear ring, forming a bullseye shape."},
    {"White Blood Cell Clumping", "wbc_clumping", "wbc_clumping.png",
     "White blood cells appear in tight clusters, grouped together like a bunch."},
    {"Fibrin Strands", "fibrin_strands", "fibrin_strands.png",
     "Long, thin, thread-like or web-like strands crossing the plasma."},
    {"Cholesterol Crystals", "chol_crystals", "cholesterol_crystals.png",
     "Flat, sharp-edged rectangular or plate-like structures with reflective surfaces."},
    {"Platelet Aggregation", "platelet_agg", "platelet_aggregation.png",
     "Small dots clumped tightly together, forming dense grainy masses."},
    {"Ovalocytes", "ovalocytes", "ovalocytes.png",
     "Red cells stretched into elongated or oval shapes, instead of round."},
    {"Crenated Cells", "crenated_cells", "crenated_cells.png",
     "Red blood cells with scalloped, jagged, or wrinkled outer edges."},
    {"Target Platelets", "target_platelets", "target_platelets.png",
     "Small circular structures with a central dark dot, like a mini target."},
    {"Ghost Cells", "ghost_cells", "ghost_cells.png",
     "Faint, hollow outlines of red cells—lacking internal color or structure."},
    {"Crystals", "crystals", "crystals.png", "Sharp, star-shaped or angular forms with distinct geometric edges."},
    {"Symplasts", "symplasts", "symplasts.png",
     "Thick, irregularly shaped blobs with grainy texture and uneven borders."},
    {"Protoplasts", "protoplasts", "protoplasts.png", "Solid, round, dark clumps that lack a clear membrane or edge."},
};

struct OrganismFinding
{
    // Becomes a table key as written, without lower-casing, so it must be lower case with single
    // blanks or no result of lookupKey can equal it.
    const char *tableName;
    const char *clipFolder;
};

const OrganismFinding OrganismFindings[] = {
    {"yeast or fungal forms", "yeast"},
    {"bacterial forms", "bacteria"},
    {"parasites", "parasites"},
    {"mycoplasma", "mycoplasma"},
};

QString ownFolder(const QString &applicationFolder)
{
    // The fallback path needs the application object to exist already, so a catalogue with no
    // folder given is built after it.
    return applicationFolder.isEmpty() ? QCoreApplication::applicationDirPath() : applicationFolder;
}

} // namespace

FindingsCatalogue::FindingsCatalogue(const QString &applicationFolder)
{
    // Each main finding gets a key in both maps even when its picture is missing; test the path
    // for emptiness, not the key for presence.
    for (const Entry &entry : MainFindings) {
        const QString name = QString::fromUtf8(entry.displayName);
        m_images.insert(name, anomalyImagePath(QLatin1String(entry.pictureFile), applicationFolder));
        m_descriptions.insert(name, QString::fromUtf8(entry.description));
    }
}

QStringList FindingsCatalogue::displayNames()
{
    QStringList names;
    for (const Entry &entry : MainFindings)
        names << QString::fromUtf8(entry.displayName);
    return names;
}

QList<FindingsCatalogue::Entry> FindingsCatalogue::mainFindings()
{
    // The copied entries hold pointers to string literals, so they stay valid for the whole run.
    return QList<Entry>(std::begin(MainFindings), std::end(MainFindings));
}

QString FindingsCatalogue::anomalyImagePath(const QString &pictureFile, const QString &applicationFolder)
{
    // Must come before the ":/" path is tested, or a compiled-in picture could be taken for
    // missing.
    initAnomalyPictures();
    // A file on disk overrides the compiled picture of the same name. With folder "/opt/app" and
    // "crystals.png", "/opt/app/assets/anomalies/crystals.png" is tried first, then
    // ":/assets/anomalies/crystals.png".
    const QString beside = ownFolder(applicationFolder) + QLatin1String(C::kAnomalyFolder) + pictureFile;
    if (QFileInfo::exists(beside))
        return beside;
    const QString compiled = QLatin1String(C::kAnomalyResourcePrefix) + pictureFile;
    if (QFileInfo::exists(compiled))
        return compiled;
    return {};
}

const QHash<QString, QString> &FindingsCatalogue::anomalyDisplayNames()
{
    // Filled by the GUI thread on first use; no other thread reads it.
    static QHash<QString, QString> table;
    static bool filled = false;
    if (!filled) {
        // "Target Cells (Codocytes)" is stored as "target cells (codocytes)" and leads to
        // "target_cells".
        for (const Entry &entry : MainFindings)
            table.insert(QString::fromUtf8(entry.displayName).toLower(), QLatin1String(entry.clipFolder));
        for (const OrganismFinding &entry : OrganismFindings)
            table.insert(QLatin1String(entry.tableName), QLatin1String(entry.clipFolder));
        filled = true;
    }
    return table;
}

QString FindingsCatalogue::lookupKey(const QString &name)
{
    // Static, so the pattern is compiled once. "  Ghost \t Cells " is trimmed and lower-cased,
    // then its inner run shrinks to one blank, giving "ghost cells".
    static const QRegularExpression whiteRuns(QStringLiteral("[ \\t\\n\\v\\f\\r]+"));
    QString key = name.trimmed().toLower();
    key.replace(whiteRuns, QStringLiteral(" "));
    return key;
}

QList<ExplainTag> FindingsCatalogue::explainFolderForMarker(const MorphologyFindings &findings)
{
    const QHash<QString, QString> &table = anomalyDisplayNames();
    // The hash holds the highest severity per folder; the list remembers the order of first
    // appearance, since a QHash iterates in no defined order. Ghost Cells 2, Parasites 4, Ghost
    // Cells 5 gives ghost_cells 5, then parasites 4.
    QHash<QString, int> severities;
    QStringList order;
    QList<ExplainTag> tags;
    for (const MorphologyFinding &finding : findings) {
        const auto folder = table.constFind(lookupKey(finding.name));
        if (folder == table.constEnd()) {
            qCWarning(lcExplain).noquote()
                << "No folder mapping for marker:" << QLatin1Char('"') + finding.name + QLatin1Char('"');
            continue;
        }
        auto known = severities.find(*folder);
        if (known == severities.end()) {
            severities.insert(*folder, finding.severity);
            order << *folder;
        } else if (finding.severity > *known) {
            *known = finding.severity;
        }
    }
    for (const QString &folder : qAsConst(order))
        tags.append(ExplainTag{folder, severities.value(folder)});
    return tags;
}

bool FindingsCatalogue::consumesLiveViewEvent(QObject *watched, QObject *liveView, QEvent *event)
{
    // The null test on the watched object matters: without it, a null object would match a null
    // live view. A double-click has its own event type and passes.
    if (!watched || watched != liveView || !event || event->type() != QEvent::MouseButtonPress)
        return false;
    // The cast relies on the type test above, as a button press arrives as a QMouseEvent.
    return static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
}
