/*
 * Connects the report translation to Qt's translator lookup. The constructor normalizes the
 * language code before it asks isEmpty, which reads that code to decide on installation; the code
 * then steers each lookup.
 */
#include "consultation/core/ReportLanguageUi.h"

#include "consultation/core/ConsultationCoreConstants.h"
#include "consultation/core/ReportTextTable.h"
#include "consultation/core/ReportTranslation.h"

#include <QCoreApplication>

ReportLanguageUi::ReportLanguageUi(const QString &languageCode, const QStringList &protectedTerms, QObject *parent)
    : QTranslator(parent)
    , m_languageCode(normalizeReportLanguage(languageCode))
    , m_protectedTerms(protectedTerms)
{
    if (!isEmpty())
        QCoreApplication::installTranslator(this);
}

ReportLanguageUi::~ReportLanguageUi()
{
    // Harmless when it was never installed; a stale translator would keep
    // translating after the workspace that owned it is gone.
    QCoreApplication::removeTranslator(this);
}

// Context, disambiguation and plural count are ignored, so equal source texts are translated alike
// wherever they appear, and a count selects no separate form.
QString ReportLanguageUi::translate(const char *, const char *sourceText, const char *, int) const
{
    if (!sourceText)
        return QString();
    const QString source = QString::fromUtf8(sourceText);
    const QString result = translateText(source, m_languageCode, m_protectedTerms, 0);
    return result == source ? QString() : result;
}

bool ReportLanguageUi::isEmpty() const
{
    return m_languageCode == QLatin1String(ConsultationCoreConstants::kLanguageEnglish);
}
