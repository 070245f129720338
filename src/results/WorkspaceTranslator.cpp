#include "results/WorkspaceTranslator.h"

#include "results/WorkspaceLanguagePass.h"

WorkspaceTranslator::WorkspaceTranslator(const QString &languageCode, const QStringList &protectedTerms,
                                         WorkspaceLanguagePass *pass)
    : ReportLanguageUi(languageCode, protectedTerms)
    , m_pass(pass)
{ }

QString WorkspaceTranslator::translate(const char *context, const char *sourceText, const char *disambiguation,
                                       int n) const
{
    if (m_held)
        return QString();
    const QString result = ReportLanguageUi::translate(context, sourceText, disambiguation, n);
    if (m_pass && !result.isEmpty())
        m_pass->noteTranslation(QString::fromUtf8(sourceText), result);
    return result;
}

WorkspaceTranslator::Hold::Hold(WorkspaceTranslator *translator)
    : m_translator(translator)
    , m_wasHeld(translator && translator->isHeld())
{
    if (m_translator)
        m_translator->setHeld(true);
}

WorkspaceTranslator::Hold::~Hold()
{
    if (m_translator)
        m_translator->setHeld(m_wasHeld);
}
