/*
 * Keeps the findings as a compile-time table and turns it into the lookup form the struct offers.
 * load() walks the rows once, so the name list keeps their order, while picture paths and
 * descriptions go into hashes keyed by the same display name. No picture is opened here; a path is
 * only put together as text.
 */
#include "workspace/FindingsTable.h"

namespace {

// The name doubles as the hash key, so it has to be unique: a repeated one would be listed twice
// but keep only the later row's picture and description.
struct FindingEntry
{
    const char *name;
    const char *file;
    const char *description;
};

constexpr FindingEntry Findings[] = {
    {"Rouleaux Formation", "rouleaux_formation.png",
     "Red blood cells appear stacked together like a roll of coins or a chain."},
    {"Microcytes", "microcytes.png", "Very small, round red blood cells with a compact appearance."},
    {"Macrocytes", "macrocytes.png", "Unusually large, round or slightly oval red blood cells."},
    {"Echinocytes (Spicules)", "echinocytes.png",
     "Red cells with evenly spaced, short, sharp projections all around the edge."},
    {"Target Cells (Codocytes)", "target_cells.png",
     "Red cells with a dark central spot, surrounded by a clear ring, forming a bullseye shape."},
    {"White Blood Cell Clumping", "wbc_clumping.png",
     "White blood cells appear in tight clusters, grouped together like a bunch."},
    {"Fibrin Strands", "fibrin_strands.png", "Long, thin, thread-like or web-like strands crossing the plasma."},
    {"Cholesterol Crystals", "cholesterol_crystals.png",
     "Flat, sharp-edged rectangular or plate-like structures with reflective surfaces."},
    {"Platelet Aggregation", "platelet_aggregation.png",
     "Small dots clumped tightly together, forming dense grainy masses."},
    {"Ovalocytes", "ovalocytes.png", "Red cells stretched into elongated or oval shapes, instead of round."},
    {"Crenated Cells", "crenated_cells.png", "Red blood cells with scalloped, jagged, or wrinkled outer edges."},
    {"Target Platelets", "target_platelets.png",
     "Small circular structures with a central dark dot, like a mini target."},
    {"Ghost Cells", "ghost_cells.png",
     "Faint, hollow outlines of red cells—lacking internal color or structure."},
    {"Crystals", "crystals.png", "Sharp, star-shaped or angular forms with distinct geometric edges."},
    {"Symplasts", "symplasts.png", "Thick, irregularly shaped blobs with grainy texture and uneven borders."},
    {"Protoplasts", "protoplasts.png", "Solid, round, dark clumps that lack a clear membrane or edge."},
};

} // namespace

FindingsTable FindingsTable::load(const QString &pictureFolder)
{
    FindingsTable table;
    for (const FindingEntry &entry : Findings) {
        const QString name = QString::fromUtf8(entry.name);
        table.names.append(name);
        // Folder and file are joined without a separator, so the folder must end in one: "pics/"
        // gives "pics/microcytes.png", but "pics" gives "picsmicrocytes.png".
        table.imagePaths.insert(name, pictureFolder + QLatin1String(entry.file));
        // Decoded as UTF-8 because the Ghost Cells text holds a long dash.
        table.descriptions.insert(name, QString::fromUtf8(entry.description));
    }
    return table;
}
