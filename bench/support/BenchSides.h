#pragma once

// What every benchmark shares: the samples of one side with their min,
// median and max, the turn order of two sides (or of several, rotated), the
// printed lines (each side, then the ratio of medians against an aim, or the
// ratios taken within each round, each aim with whether the run met it), and
// a home of its own (HOME, the XDG folders and the data root in a temporary
// folder) so that a run never reads or writes the operator's files.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace vornexa::bench {

// The samples of one side, in the unit the benchmark measures.
struct Side
{
    std::vector<double> values;

    void add(double value) { values.push_back(value); }
    double min() const { return *std::min_element(values.begin(), values.end()); }
    double max() const { return *std::max_element(values.begin(), values.end()); }
    double median() const
    {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
};

// Runs both sides once in a round, the first side changing every round, so
// that neither always runs on a warm or a cold cache.
template<typename Baseline, typename Ours> void takeTurns(int round, Baseline baseline, Ours ours)
{
    if (round % 2 == 0) {
        baseline();
        ours();
    } else {
        ours();
        baseline();
    }
}

// Runs every side once in a round, in turns: the order starts one side later
// each round, so that each side in turn runs first and last.
inline void takeRotatedTurns(int round, const std::vector<std::function<void()>> &sides)
{
    const std::size_t count = sides.size();
    for (std::size_t i = 0; i < count; ++i)
        sides[(std::size_t(round) + i) % count]();
}

// Runs work and adds its wall time, in milliseconds, to side.
template<typename Work> void addMs(Side &side, Work work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    side.add(timer.nsecsElapsed() / 1e6);
}

// One round of both sides in the order of takeTurns, each timed in
// milliseconds.
template<typename Baseline, typename Ours>
void takeTimedTurns(int round, Side &baselineSide, Baseline baseline, Side &oursSide, Ours ours)
{
    takeTurns(
        round, [&] { addMs(baselineSide, baseline); }, [&] { addMs(oursSide, ours); });
}

// "  <name>  min …  median …  max … <unit>", each value divided by scale
// (1000 prints nanoseconds as microseconds).
inline void printSide(const char *name, const Side &side, const char *unit, double scale = 1.0, int nameWidth = 40,
                      int decimals = 2)
{
    std::printf("  %-*s min %8.*f  median %8.*f  max %8.*f %s\n", nameWidth, name, decimals, side.min() / scale,
                decimals, side.median() / scale, decimals, side.max() / scale, unit);
}

inline double ratioOfMedians(const Side &ours, const Side &baseline)
{
    return ours.median() / baseline.median();
}

// The ratio of ours to the baseline within each round, one value a round
// (both sides hold one sample a round, in the same order): each compares two
// runs made close together, so a load that changes between rounds moves both
// sides of a ratio alike.
inline Side roundRatios(const Side &ours, const Side &baseline)
{
    Side ratios;
    const std::size_t rounds = std::min(ours.values.size(), baseline.values.size());
    for (std::size_t i = 0; i < rounds; ++i)
        ratios.add(ours.values[i] / baseline.values[i]);
    return ratios;
}

// What every printed aim ends with: whether this run met it.
inline const char *aimVerdict(bool met)
{
    return met ? "met" : "not met";
}

// "  ratio of medians 1.12x (aim <= 1.50x): met"; no aim (0) prints the
// ratio alone.
inline void printRatio(const Side &ours, const Side &baseline, double aim = 0)
{
    const double ratio = ratioOfMedians(ours, baseline);
    if (aim <= 0)
        std::printf("  ratio of medians %.2fx\n", ratio);
    else
        std::printf("  ratio of medians %.2fx (aim <= %.2fx): %s\n", ratio, aim, aimVerdict(ratio <= aim));
}

// "  <what>, within each round: min 0.91x  median 0.97x  max 1.10x (aim <= 1.30x):
// met", judged by the median of the rounds' ratios; no aim (0) prints the
// ratios alone.
inline void printRoundRatios(const char *what, const Side &ratios, double aim = 0)
{
    std::printf("  %s, within each round: min %.2fx  median %.2fx  max %.2fx", what, ratios.min(), ratios.median(),
                ratios.max());
    if (aim <= 0)
        std::printf("\n");
    else
        std::printf(" (aim <= %.2fx): %s\n", aim, aimVerdict(ratios.median() <= aim));
}

// "  ours at the median 3.210 ms (aim: under 4 ms): met"
inline void printUnder(const char *what, double value, double aim, const char *unit)
{
    std::printf("  %s %.3f %s (aim: under %g %s): %s\n", what, value, unit, aim, unit, aimVerdict(value < aim));
}

// A temporary home for the run: HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and
// XDG_CACHE_HOME inside it, and the data root at <home>/data. Made before
// the application object, which reads them.
class IsolatedHome
{
public:
    IsolatedHome()
    {
        const QString home = m_dir.path();
        qputenv("HOME", home.toUtf8());
        for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            qputenv(name, (home + QLatin1Char('/') + QLatin1String(name)).toUtf8());
        qputenv("HALCYRENTIX_DATA_ROOT", dataRoot().toUtf8());
    }

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString dataRoot() const { return m_dir.path() + QStringLiteral("/data"); }

private:
    QTemporaryDir m_dir;
};

// The organisation and application names the program runs under, so the
// settings and data folders are the program's own (inside the home above).
inline void useProgramIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Halcyrentix"));
    QCoreApplication::setApplicationName(QStringLiteral("Halcyrentix"));
}

} // namespace vornexa::bench
