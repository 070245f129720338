#include "sections/SymptomConversationReview.h"

#include "knowledge/SectionRecords.h"
#include "knowledge/TermMatching.h"
#include "knowledge/TermText.h"
#include "sections/SectionText.h"
#include "sections/SectionsConstants.h"

#include <QSet>

namespace {

using namespace SectionsConstants;

// One free-text field, prepared once: a long note is marked, split and
// shortened a single time however many terms are tried on it.
struct SymptomField
{
    QString name;
    QStringList tokens;
    QString excerpt;
};

QList<SymptomField> prepareFields(const QJsonObject &intake)
{
    QList<SymptomField> fields;
    for (const char *name : kSymptomFields) {
        const QString text = intake.value(QLatin1String(name)).toString().trimmed();
        if (text.isEmpty())
            continue;
        SymptomField field;
        field.name = QString::fromUtf8(name);
        // A sentence end closes every negation scope, so "No fever. Chest
        // pain at night." still reports the chest pain.
        field.tokens = markSentenceBoundaries(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        field.excerpt = truncateExcerpt(text);
        fields.append(field);
    }
    return fields;
}

QJsonObject reportedEntry(const SymptomArea &area, const SymptomField &field, const QString &term)
{
    const QString areaId = sectionText(area.id);
    QJsonObject entry;
    entry.insert(QStringLiteral("id"), sectionText(kReportedIdPrefix) + areaId);
    entry.insert(QStringLiteral("label"), sectionText(area.label));
    entry.insert(QStringLiteral("body_system_id"), areaId);
    entry.insert(QStringLiteral("recorded_term"), term);
    entry.insert(QStringLiteral("recorded_excerpt"), field.excerpt);
    entry.insert(QStringLiteral("source_field"), field.name);
    entry.insert(QStringLiteral("status"), sectionText(kReportedStatusWording));
    entry.insert(QStringLiteral("confirmation_status"), sectionText(kReportedConfirmation));
    entry.insert(QStringLiteral("source_ids"), QJsonArray{sectionText(kSourceSymptoms)});
    entry.insert(QStringLiteral("scope"), sectionText(kReportedWordingScope));
    return entry;
}

QJsonObject questionEntry(const SymptomArea &area, const QJsonObject &system)
{
    const QString areaId = sectionText(area.id);
    QJsonObject entry;
    entry.insert(QStringLiteral("id"), sectionText(kQuestionIdPrefix) + areaId);
    entry.insert(QStringLiteral("body_system_id"), areaId);
    entry.insert(QStringLiteral("body_system_name"), system.value(QStringLiteral("name")).toString());
    entry.insert(QStringLiteral("prompt"), sectionText(area.prompt));
    entry.insert(QStringLiteral("examples"), sectionTextList(area.examples));
    entry.insert(QStringLiteral("why_asked"), system.value(QStringLiteral("basis")).toString());
    entry.insert(QStringLiteral("answer_status"), sectionText(kQuestionAnswerStatus));
    entry.insert(QStringLiteral("display_status"), sectionText(kQuestionDisplayStatus));
    entry.insert(QStringLiteral("source_ids"), QJsonArray{sectionText(kSourceSymptoms)});
    entry.insert(QStringLiteral("scope"), sectionText(kQuestionScope));
    return entry;
}

} // namespace

QJsonObject buildSymptomConversationReview(const QJsonObject &intake, const QJsonArray &bodySystems)
{
    const QList<SymptomField> fields = prepareFields(intake);

    QSet<QString> seen;
    QJsonArray reported;
    for (const SymptomArea &area : kSymptomAreas) {
        const QString areaId = sectionText(area.id);
        const QStringList terms = splitPipeList(sectionText(area.terms));
        bool found = false;
        for (const SymptomField &field : fields) {
            for (const QString &term : terms) {
                const TermMatchVerdict verdict = matchTermWithNegationScope(field.tokens, term);
                if (verdict.kind != TermMatchVerdict::Accepted)
                    continue;
                if (!seen.contains(areaId)) {
                    reported.append(reportedEntry(area, field, verdict.term));
                    seen.insert(areaId);
                }
                found = true;
                break;
            }
            if (found)
                break;
        }
    }
    for (const StructuredSymptomAnswer &answer : kStructuredSymptomAnswers)
        buildReportedSymptomEntries(intake, seen, reported, sectionText(answer.areaId), sectionText(answer.label),
                                    sectionText(answer.field), sectionText(answer.expectedAnswer));

    const QMap<QString, QJsonObject> systemsById = indexObjectsById(bodySystems);
    QJsonArray questions;
    for (const SymptomArea &area : kSymptomAreas) {
        const auto system = systemsById.constFind(sectionText(area.id));
        if (system != systemsById.constEnd() && isFocusStatus(system->value(QStringLiteral("status")).toString()))
            questions.append(questionEntry(area, *system));
    }

    QJsonObject section;
    section.insert(QStringLiteral("reported_symptoms"), reported);
    section.insert(QStringLiteral("reported_symptom_count"), reported.size());
    section.insert(QStringLiteral("confirmation_questions"), questions);
    section.insert(QStringLiteral("confirmation_question_count"), questions.size());
    section.insert(QStringLiteral("reported_status"),
                   sectionText(reported.isEmpty() ? kSymptomStatusNone : kSymptomStatusReported));
    section.insert(QStringLiteral("inference_status"), sectionText(kSymptomInferenceStatus));
    section.insert(QStringLiteral("source"), sectionText(kSymptomSource));
    section.insert(QStringLiteral("urgent_symptom_boundary"), sectionText(kUrgentSymptomBoundary));
    section.insert(QStringLiteral("scope"), sectionText(kSymptomScope));
    return section;
}
