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
    const QString areaId = QString::fromUtf8(area.id);
    QJsonObject entry;
    entry.insert(QStringLiteral("id"), QString::fromUtf8(kReportedIdPrefix) + areaId);
    entry.insert(QStringLiteral("label"), QString::fromUtf8(area.label));
    entry.insert(QStringLiteral("body_system_id"), areaId);
    entry.insert(QStringLiteral("recorded_term"), term);
    entry.insert(QStringLiteral("recorded_excerpt"), field.excerpt);
    entry.insert(QStringLiteral("source_field"), field.name);
    entry.insert(QStringLiteral("status"), QString::fromUtf8(kReportedStatusWording));
    entry.insert(QStringLiteral("confirmation_status"), QString::fromUtf8(kReportedConfirmation));
    entry.insert(QStringLiteral("source_ids"), QJsonArray{QString::fromUtf8(kSourceSymptoms)});
    entry.insert(QStringLiteral("scope"), QString::fromUtf8(kReportedWordingScope));
    return entry;
}

QJsonObject questionEntry(const SymptomArea &area, const QJsonObject &system)
{
    const QString areaId = QString::fromUtf8(area.id);
    QJsonObject entry;
    entry.insert(QStringLiteral("id"), QString::fromUtf8(kQuestionIdPrefix) + areaId);
    entry.insert(QStringLiteral("body_system_id"), areaId);
    entry.insert(QStringLiteral("body_system_name"), system.value(QStringLiteral("name")).toString());
    entry.insert(QStringLiteral("prompt"), QString::fromUtf8(area.prompt));
    entry.insert(QStringLiteral("examples"), sectionTextList(area.examples));
    entry.insert(QStringLiteral("why_asked"), system.value(QStringLiteral("basis")).toString());
    entry.insert(QStringLiteral("answer_status"), QString::fromUtf8(kQuestionAnswerStatus));
    entry.insert(QStringLiteral("display_status"), QString::fromUtf8(kQuestionDisplayStatus));
    entry.insert(QStringLiteral("source_ids"), QJsonArray{QString::fromUtf8(kSourceSymptoms)});
    entry.insert(QStringLiteral("scope"), QString::fromUtf8(kQuestionScope));
    return entry;
}

} // namespace

QJsonObject buildSymptomConversationReview(const QJsonObject &intake, const QJsonArray &bodySystems)
{
    const QList<SymptomField> fields = prepareFields(intake);

    QSet<QString> seen;
    QJsonArray reported;
    for (const SymptomArea &area : kSymptomAreas) {
        const QString areaId = QString::fromUtf8(area.id);
        const QStringList terms = splitPipeList(QString::fromUtf8(area.terms));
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
        buildReportedSymptomEntries(intake, seen, reported, QString::fromUtf8(answer.areaId),
                                    QString::fromUtf8(answer.label), QString::fromUtf8(answer.field),
                                    QString::fromUtf8(answer.expectedAnswer));

    const QMap<QString, QJsonObject> systemsById = indexObjectsById(bodySystems);
    QJsonArray questions;
    for (const SymptomArea &area : kSymptomAreas) {
        const auto system = systemsById.constFind(QString::fromUtf8(area.id));
        if (system != systemsById.constEnd() && isFocusStatus(system->value(QStringLiteral("status")).toString()))
            questions.append(questionEntry(area, *system));
    }

    QJsonObject section;
    section.insert(QStringLiteral("reported_symptoms"), reported);
    section.insert(QStringLiteral("reported_symptom_count"), reported.size());
    section.insert(QStringLiteral("confirmation_questions"), questions);
    section.insert(QStringLiteral("confirmation_question_count"), questions.size());
    section.insert(QStringLiteral("reported_status"),
                   QString::fromUtf8(reported.isEmpty() ? kSymptomStatusNone : kSymptomStatusReported));
    section.insert(QStringLiteral("inference_status"), QString::fromUtf8(kSymptomInferenceStatus));
    section.insert(QStringLiteral("source"), QString::fromUtf8(kSymptomSource));
    section.insert(QStringLiteral("urgent_symptom_boundary"), QString::fromUtf8(kUrgentSymptomBoundary));
    section.insert(QStringLiteral("scope"), QString::fromUtf8(kSymptomScope));
    return section;
}
