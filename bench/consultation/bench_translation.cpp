// Tagalog translation of a complete consultation document, warm, against a
// plain walk over the same document that does one hash lookup and the 12
// glossary scans per string (the least any phrase translation must do).
// The two sides take turns. Run by hand: bench/bench_translation [rounds].

#include "BenchSides.h"
#include "consultation/core/CollectJsonStrings.h"
#include "consultation/core/ReportTextTable.h"
#include "consultation/core/ReportTranslation.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Returns an empty object when the file cannot be opened or does not hold a JSON object.
QJsonObject readObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The engine's document for the full intake, with the sections that the
// later builders add (scenarios, prevention review) and table wording in
// lists, so that every translation step has work.
QJsonObject completeDocument()
{
    QJsonObject document = readObject(QStringLiteral(VORNEXA_SOURCE_DIR "/tests/engine/golden/full-intake.json"))
                               .value(QStringLiteral("document"))
                               .toObject();
    const QJsonObject extra =
        readObject(QStringLiteral(VORNEXA_SOURCE_DIR "/tests/consultation/data/mindmap-consultation.json"));
    // Insert replaces an existing key, so where both files have a section, the one from the mind
    // map data wins.
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        document.insert(it.key(), it.value());
    const ReportTextTable &table = reportTextTable();
    QJsonArray phrases;
    // Takes rows 0, 3, 6 and so on, which gives the document strings that match the table exactly.
    for (int row = 0; row < table.rowCount(); row += 3)
        phrases.append(table.english(row));
    document.insert(QStringLiteral("guide_phrases"), phrases);
    return document;
}

// Holds the lookup data for the plain side. It is filled once in the constructor, and walk only
// reads it, so the rounds time the searching and not the setup.
struct Baseline
{
    QHash<QString, int> index;
    QVector<QRegularExpression> scans;

    Baseline()
    {
        const ReportTextTable &table = reportTextTable();
        QStringList alternatives;
        for (int row = 0; row < table.rowCount(); ++row) {
            // Keys are case-folded, so walk must fold its text in the same way to find them. If
            // two rows fold to the same text, the later row replaces the earlier one.
            index.insert(table.english(row).toCaseFolded(), row);
            alternatives.append(QLatin1Char('(') + QRegularExpression::escape(table.english(row)) + QLatin1Char(')'));
            // A group closes at 24 phrases or at the last row, so a short remainder is not lost:
            // 50 rows would give groups of 24, 24 and 2.
            if (alternatives.size() == 24 || row + 1 == table.rowCount()) {
                // The lookarounds demand that no letter, digit or underscore touches the phrase:
                // "tea" matches in "tea, warm" but not in "steam". Escaping each phrase above
                // keeps its punctuation literal.
                QRegularExpression expression(
                    QStringLiteral("(?<![\\p{L}\\p{N}_])(?:") + alternatives.join(QLatin1Char('|'))
                        + QStringLiteral(")(?![\\p{L}\\p{N}_])"),
                    QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
                // Compiles the pattern here, so that the first walk does not pay for it.
                expression.optimize();
                scans.append(expression);
                alternatives.clear();
            }
        }
    }

    // Goes through arrays and objects recursively and returns the number of hits. Object keys are
    // not searched, and numbers, booleans and nulls count as 0.
    int walk(const QJsonValue &value) const
    {
        if (value.isString()) {
            const QString text = value.toString();
            // The lookup tests the whole trimmed string and adds at most one hit. A match does not
            // end the work: the scans still run, so a string equal to a table phrase is normally
            // counted again there.
            int hits = index.contains(text.trimmed().toCaseFolded()) ? 1 : 0;
            for (const QRegularExpression &scan : scans) {
                QRegularExpressionMatchIterator it = scan.globalMatch(text);
                while (it.hasNext()) {
                    it.next();
                    ++hits;
                }
            }
            return hits;
        }
        int hits = 0;
        if (value.isArray()) {
            for (const QJsonValue &element : value.toArray())
                hits += walk(element);
        } else if (value.isObject()) {
            const QJsonObject object = value.toObject();
            for (auto it = object.constBegin(); it != object.constEnd(); ++it)
                hits += walk(it.value());
        }
        return hits;
    }
};

using vornexa::bench::Side;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(3, atoi(argv[1])) : 40;
    const QJsonObject client = readObject(QStringLiteral(VORNEXA_SOURCE_DIR "/tests/engine/intakes/full-intake.json"));
    // The client's own strings are passed to each translation as the protected terms that the
    // summary line counts.
    const QStringList terms = collectJsonStrings(client);
    const QJsonObject document = completeDocument();
    const Baseline baseline;

    // Warm both sides: the translation tables are built on first use.
    volatile int sink = translateJsonValue(document, QStringLiteral("tl"), terms).toObject().size();
    // One untimed walk matches the untimed translation above. sink is volatile, so the compiler
    // must carry out each store and cannot drop the results as unused.
    sink = sink + baseline.walk(document);

    Side ours, plain;
    for (int round = 0; round < rounds; ++round) {
        vornexa::bench::takeTimedTurns(
            round, plain, [&] { sink = sink + baseline.walk(document); }, ours,
            [&] { sink = sink + translateJsonValue(document, QStringLiteral("tl"), terms).toObject().size(); });
    }
    std::printf("document: %d top-level sections, %d protected terms, %d rounds\n", int(document.size()),
                int(terms.size()), rounds);
    vornexa::bench::printSide("translateJsonValue (tl)", ours, "ms", 1.0, 24, 3);
    vornexa::bench::printSide("hash + 12 scans baseline", plain, "ms", 1.0, 24, 3);
    vornexa::bench::printRatio(ours, plain, 3.0);
    // The limit applies to our side alone, and the warm-up call is not among the timed samples.
    vornexa::bench::printUnder("ours warm at the median", ours.median(), 50, "ms");
    return 0;
}
