#include "results/WorkspaceTranslator.h"

#include "consultation/core/ReportTranslation.h"
#include "results/WorkspaceLanguagePass.h"

WorkspaceTranslator::WorkspaceTranslator(const QString &languageCode, const QStringList &protectedTerms,
                                         WorkspaceLanguagePass *pass)
    : ReportLanguageUi(languageCode, protectedTerms)
    , m_pass(pass)
{ }

QString WorkspaceTranslator::translate(const char *, const char *sourceText, const char *, int) const
{
    if (m_held)
        return QString();
    // A source text is the program's: an answer that reads the same as it
    // does not keep it English.
    if (isEmpty() || !sourceText)
        return QString();
    const QString source = QString::fromUtf8(sourceText);
    const QString translated =
        translateText(source, languageCode(), WorkspaceLanguagePass::clientWordsInside(source, protectedTerms()), 0);
    const QString result = translated == source ? QString() : translated;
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
