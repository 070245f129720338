#include "results/SectionProgress.h"

#include "results/ResultCardBuilders.h"
#include "results/ResultsConstants.h"

#include <QtGlobal>

#include <cmath>

namespace K = vornexa::results;

int reportProgressValue(int value, int minimum, int maximum)
{
    int span = maximum - minimum;
    if (span < 2)
        span = 1;
    const long long scaled = std::llround(static_cast<double>(value - minimum) * K::kProgressRange / span);
    return static_cast<int>(qBound<long long>(0, scaled, K::kProgressRange));
}

int sectionProbe(int value, int viewportHeight)
{
    return value + qRound(K::kProgressProbeShare * viewportHeight);
}

int currentSectionIndex(const QList<int> &sectionTops, int probe)
{
    int current = 0;
    for (int i = 0; i < sectionTops.size(); ++i) {
        if (sectionTops.at(i) >= 0 && sectionTops.at(i) <= probe)
            current = i;
    }
    return current;
}

QString sectionPositionText(const QString &title, int index, int count, const QString &languageCode)
{
    // The report text table has no words for the rail's position, so the
    // two report languages' forms of it are written here.
    const QString format =
        languageCode == QLatin1String(K::kLanguageTagalog)   ? QString::fromUtf8("%1  \u00b7  SEKSIYON %2 NG %3")
        : languageCode == QLatin1String(K::kLanguageCebuano) ? QString::fromUtf8("%1  \u00b7  SEKSYON %2 SA %3")
                                                             : ResultCardBuilders::tr("%1  \u00b7  SECTION %2 OF %3");
    // One pass: a "%2" inside the title is text, not a place for a number.
    return format.arg(title, QString::number(index + 1), QString::number(count));
}

int steppedSection(int checked, int step, int count)
{
    if (count <= 0)
        return -1;
    return qBound(0, qMax(checked, 0) + step, count - 1);
}
