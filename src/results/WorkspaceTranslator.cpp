#include "results/WorkspaceTranslator.h"

#include "consultation/core/ReportTextTable.h"
#include "consultation/core/ReportTranslation.h"
#include "results/ResultsConstants.h"
#include "results/WorkspaceLanguagePass.h"
#include "storage/JsonValues.h"

#include <QCoreApplication>
#include <QJsonArray>

namespace {

// Members of the report the engine fills with one of the client's answers
// as typed, or with a sentence of its own when the answer is blank: which
// one it holds is known by comparing with the answer, never by reading the
// text.
struct AnswerCopy
{
    const char *reportKey;
    const char *clientKey;
};
constexpr AnswerCopy kAnswerCopies[] = {
    {"review_window", "followup_preference"},
};

// The translated value with every copied answer put back as the English
// report holds it.
QJsonValue withCopiedAnswers(const QJsonValue &english, const QJsonValue &translated, const QJsonObject &client)
{
    if (english.isArray() && translated.isArray()) {
        const QJsonArray source = english.toArray();
        QJsonArray shown = translated.toArray();
        for (int i = 0; i < source.size() && i < shown.size(); ++i)
            shown[i] = withCopiedAnswers(source.at(i), shown.at(i), client);
        return shown;
    }
    if (!english.isObject() || !translated.isObject())
        return translated;
    const QJsonObject source = english.toObject();
    QJsonObject shown = translated.toObject();
    for (auto it = shown.begin(); it != shown.end(); ++it) {
        const QJsonValue original = source.value(it.key());
        bool copied = false;
        for (const AnswerCopy &copy : kAnswerCopies) {
            const QString answer = stringMember(client, copy.clientKey).trimmed();
            copied = copied
                     || (it.key() == QLatin1String(copy.reportKey) && original.isString() && !answer.isEmpty()
                         && original.toString().trimmed() == answer);
        }
        it.value() = copied ? original : withCopiedAnswers(original, it.value(), client);
    }
    return shown;
}

} // namespace

WorkspaceTranslator::WorkspaceTranslator(const QString &languageCode, const QStringList &protectedTerms,
                                         WorkspaceLanguagePass *pass)
    : ReportLanguageUi(languageCode, protectedTerms)
    , m_pass(pass)
{
    // English answers with its sources, so it is installed too (the base
    // installs every other language).
    if (isEmpty())
        QCoreApplication::installTranslator(this);
}

WorkspaceTranslator::~WorkspaceTranslator()
{
    WorkspaceTranslator *self = this;
    s_building.compare_exchange_strong(self, nullptr);
}

std::atomic<WorkspaceTranslator *> WorkspaceTranslator::s_building{nullptr};

QString WorkspaceTranslator::translate(const char *, const char *sourceText, const char *, int) const
{
    // Another workspace is building: its own translator answers.
    const WorkspaceTranslator *building = s_building.load();
    if (!sourceText || (building && building != this))
        return QString();
    const QString source = QString::fromUtf8(sourceText);
    // Held, the page is being made of its English sources, which the
    // language pass shows in the language afterwards.
    if (m_held || isEmpty())
        return source;
    // A source text is the program's: an answer that reads the same as it
    // does not keep it English.
    const QString translated =
        translateText(source, languageCode(), WorkspaceLanguagePass::clientWordsInside(source, protectedTerms()), 0);
    if (m_pass && translated != source)
        m_pass->noteTranslation(source, translated);
    return translated;
}

QJsonObject WorkspaceTranslator::reportInLanguage(const QJsonObject &report, const QString &languageCode,
                                                  const QStringList &protectedTerms, const QJsonObject &client)
{
    if (normalizeReportLanguage(languageCode) == QLatin1String(vornexa::results::kDefaultReportLanguage))
        return report;
    return withCopiedAnswers(report, translateJsonValue(report, languageCode, protectedTerms), client).toObject();
}

WorkspaceTranslator::Hold::Hold(WorkspaceTranslator *translator)
    : m_translator(translator)
    , m_wasBuilding(s_building.load())
    , m_wasHeld(translator && translator->isHeld())
{
    if (m_translator) {
        m_translator->setHeld(true);
        s_building = m_translator;
    }
}

WorkspaceTranslator::Hold::~Hold()
{
    if (m_translator) {
        m_translator->setHeld(m_wasHeld);
        s_building = m_wasBuilding;
    }
}
