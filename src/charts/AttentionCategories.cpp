#include "charts/AttentionCategories.h"

#include "charts/ChartColors.h"

#include <QCoreApplication>

namespace vornexa::charts {

const QStringList &attentionCategoryLabels()
{
    // Built once, on first use, and never changed afterwards.
    static const QStringList labels{
        QCoreApplication::translate("AttentionCategories", "Discuss first"),
        QCoreApplication::translate("AttentionCategories", "Wellness support"),
        QCoreApplication::translate("AttentionCategories", "Context available"),
        QCoreApplication::translate("AttentionCategories", "Clarify intake"),
    };
    return labels;
}

const QStringList &attentionCategoryColors()
{
    static const QStringList colours{
        QLatin1String(colors::attention::kDiscuss),
        QLatin1String(colors::attention::kSupport),
        QLatin1String(colors::attention::kContext),
        QLatin1String(colors::attention::kClarify),
    };
    return colours;
}

} // namespace vornexa::charts
