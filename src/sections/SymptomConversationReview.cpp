/*
 * Turns the intake into two separate lists: entries for what the client has reported, and
 * questions still to be asked. The free-text fields are prepared first, then a fixed vocabulary of
 * areas is searched for in them, and the structured answers follow with the same seen set and
 * reported array. The questions take no part in that search: they depend on the status of the body
 * system that has the area's id. The area table drives both the search and the questions, so its
 * ids must agree with the body-system ids and its order carries over to the entries.
 */
#include "sections/SymptomConversationReview.h"

#include "knowledge/SectionRecords.h"
#include "knowledge/TermMatching.h"
#include "knowledge/TermText.h"
#include "sections/SectionText.h"
#include "sections/SectionsConstants.h"

#include <QSet>

namespace {

// One area of the symptom vocabulary. Terms and examples are "|" separated
// and tried or listed in order.
struct SymptomArea
{
    // Must equal a body system's "id" for the area to yield a question. It also forms the entry
    // ids: "digestive" becomes "reported-digestive" and "ask-digestive".
    const char *id;
    const char *label;
    // The first accepted term is the one recorded, so the order is a priority: a note that reports
    // both constipation and bloating is recorded under "bloating", which stands earlier in the
    // digestive terms.
    const char *terms;
    // Goes into the question entries and is not matched against the intake. An example may contain
    // commas, as in "joint, muscle or back discomfort", because only "|" separates.
    const char *examples;
    const char *prompt;
};

// Areas may share a term, and each area is searched on its own: a reported "blurred vision" gives
// one entry for metabolism-blood-sugar and another for eyes-vision. Ids must stay unique, because
// a second row with the same id could add no further free-text entry but would still add a second
// question.
constexpr SymptomArea kSymptomAreas[] = {
    {"heart-circulation", "Circulation-related experience",
     "chest pain|chest discomfort|palpitation|racing heart|shortness of breath|dizziness|ankle swelling",
     "chest discomfort|unusual heartbeat awareness|breathlessness|dizziness or swelling",
     "Have you recently noticed chest discomfort, an unusual heartbeat, breathlessness, dizziness, or swelling?"},
    {"blood-nutrient-transport", "Energy or blood-related experience",
     "fatigue|tired|low energy|weakness|pale|easy bruising", "unusual tiredness|weakness|pale appearance|easy bruising",
     "Have you noticed unusual tiredness, weakness, paleness, or easy bruising?"},
    {"metabolism-blood-sugar", "Energy, thirst or urination experience",
     "very thirsty|unusual thirst|frequent urination|urinating often|blurred vision|unexplained weight loss|"
     "unexplained weight gain",
     "unusual thirst|frequent urination|blurred vision|unexpected weight change",
     "Have you noticed unusual thirst, urinating more often, blurred vision, or an unexpected weight change?"},
    {"digestive", "Digestive comfort experience",
     "abdominal pain|stomach pain|bloating|heartburn|indigestion|constipation|diarrhea|nausea|vomiting",
     "abdominal discomfort|bloating or heartburn|nausea|constipation or diarrhea",
     u8"Are you experiencing abdominal discomfort, bloating, heartburn, nausea, constipation, or diarrhea\u2014and "
     u8"when does it happen?"},
    {"liver-gallbladder", "Upper-abdominal or appetite experience",
     "upper abdominal pain|right upper abdominal pain|loss of appetite|yellow skin|yellow eyes|dark urine|jaundice",
     "upper-abdominal discomfort|appetite change|yellowing of skin or eyes|dark urine",
     "Have you noticed upper-abdominal discomfort, appetite change, yellowing of the skin or eyes, or unusually dark "
     "urine?"},
    {"kidney-urinary", "Urinary or fluid-balance experience",
     "urinary frequency|frequent urination|painful urination|burning urination|blood in urine|foamy urine|"
     "flank pain|leg swelling",
     "change in urination|burning or discomfort|flank discomfort|swelling",
     "Have you noticed a change in urination, burning or discomfort, flank discomfort, or swelling?"},
    {"respiratory", "Breathing experience",
     "cough|wheezing|shortness of breath|breathing difficulty|breathlessness|chest tightness",
     "cough|wheezing|shortness of breath|chest tightness",
     "Have you recently had cough, wheezing, shortness of breath, chest tightness, or reduced activity because of "
     "breathing?"},
    {"brain-nervous", "Head, nerve or concentration experience",
     "headache|migraine|dizziness|numbness|tingling|memory problem|poor concentration|brain fog",
     "headache or dizziness|numbness or tingling|memory or concentration change",
     "Have you noticed headaches, dizziness, numbness or tingling, or a change in memory or concentration?"},
    {"sleep-recovery", "Sleep and daytime recovery experience",
     "poor sleep|insomnia|difficulty sleeping|trouble sleeping|unrefreshed|daytime sleepiness|snoring",
     "difficulty falling or staying asleep|waking unrefreshed|daytime sleepiness|snoring",
     "Do you have difficulty falling or staying asleep, wake unrefreshed, feel sleepy in the daytime, or snore "
     "regularly?"},
    {"muscle-bone-joint", "Movement comfort experience",
     "joint pain|muscle pain|back pain|stiffness|muscle weakness|limited mobility|cramp",
     "joint, muscle or back discomfort|stiffness|weakness|reduced mobility",
     "Have you noticed joint, muscle, or back discomfort, stiffness, weakness, or reduced mobility?"},
    {"immune-resilience", "Recovery or infection-pattern experience",
     "frequent infection|frequent infections|frequent cold|frequent colds|fever|swollen glands|slow recovery",
     "frequent or prolonged infections|fever|swollen glands|slower-than-usual recovery",
     "Have you had frequent or prolonged infections, fever, swollen glands, or slower-than-usual recovery?"},
    {"hormonal-reproductive", "Hormonal or reproductive experience",
     "irregular period|irregular periods|menstrual change|hot flashes|temperature intolerance|libido change|"
     "sexual function",
     "menstrual or sexual-function change|hot flashes|temperature-tolerance change",
     "Have you noticed a menstrual, reproductive, sexual-function, hot-flash, or temperature-tolerance change you "
     "want to discuss?"},
    {"skin-hair-nails", "Skin, hair or nail experience",
     "rash|itching|itchy skin|dry skin|acne|hair loss|brittle nails|nail change",
     "rash or itching|dryness|hair change|nail change",
     u8"Have you noticed a rash, itching, dryness, hair change, or nail change\u2014and when did it begin?"},
    {"oral-dental", "Mouth or dental experience",
     "tooth pain|gum pain|bleeding gums|mouth sore|mouth sores|chewing pain|bad breath",
     "tooth or gum discomfort|bleeding gums|mouth sores|chewing discomfort",
     "Have you noticed tooth or gum discomfort, bleeding gums, mouth sores, or difficulty chewing?"},
    {"eyes-vision", "Eye or vision experience",
     "blurred vision|double vision|eye pain|eye redness|flashes|floaters|night vision|eye strain",
     "blurred or double vision|eye pain or redness|flashes or floaters|eye strain",
     "Have you noticed blurred or double vision, eye pain or redness, flashes or floaters, or persistent eye "
     "strain?"},
    {"ears-balance", "Hearing or balance experience",
     "hearing loss|hearing change|ringing ears|ringing in ears|tinnitus|vertigo|ear pain|ear fullness|balance problem",
     "hearing change|ringing|vertigo or imbalance|ear pain or fullness",
     "Have you noticed a hearing change, ringing, vertigo or imbalance, or ear pain or fullness?"},
};

// The two structured answers that count as reported experiences.
struct StructuredSymptomAnswer
{
    // Has to be an id from kSymptomAreas, since the seen set is keyed by it and links an answer to
    // wording already found for the same area.
    const char *areaId;
    const char *label;
    const char *field;
    const char *expectedAnswer;
};

constexpr StructuredSymptomAnswer kStructuredSymptomAnswers[] = {
    {"sleep-recovery", "Poor sleep quality", "sleep", "Poor"},
    {"brain-nervous", "High reported stress", "stress", "High"},
};

using namespace SectionsConstants;

// One free-text field, prepared once: a long note is marked, split and
// shortened a single time however many terms are tried on it.
struct SymptomField
{
    QString name;
    // Words of the sentence-marked text, used for matching alone.
    QStringList tokens;
    QString excerpt;
};

// Keeps the order of kSymptomFields, which later decides the source when several fields mention an
// area. Blank fields are left out, so an intake with only movement_context filled gives a list of
// one, and an intake without free text gives an empty list and no vocabulary matches.
QList<SymptomField> prepareFields(const QJsonObject &intake)
{
    QList<SymptomField> fields;
    for (const char *name : kSymptomFields) {
        // A missing or non-text value reads as an empty text, and trimming makes a note of spaces
        // count as empty too.
        const QString text = intake.value(QLatin1String(name)).toString().trimmed();
        if (text.isEmpty())
            continue;
        SymptomField field;
        field.name = QString::fromUtf8(name);
        // A sentence end closes every negation scope, so "No fever. Chest
        // pain at night." still reports the chest pain.
        field.tokens = markSentenceBoundaries(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Taken from the trimmed text and not from the marked one, so the sentence marks stay out
        // of the wording that is shown.
        field.excerpt = truncateExcerpt(text);
        fields.append(field);
    }
    return fields;
}

// Combines the area's fixed id and label with the field and term of the match. The status values
// are constants, so an entry is presented as unverified whatever the wording says.
QJsonObject reportedEntry(const SymptomArea &area, const SymptomField &field, const QString &term)
{
    const QString areaId = QString::fromUtf8(area.id);
    QJsonObject entry;
    entry.insert(QStringLiteral("id"), QString::fromUtf8(kReportedIdPrefix) + areaId);
    entry.insert(QStringLiteral("label"), QString::fromUtf8(area.label));
    entry.insert(QStringLiteral("body_system_id"), areaId);
    entry.insert(QStringLiteral("recorded_term"), term);
    // The excerpt was made once per field without regard to the term, so two areas found in the
    // same field carry the same excerpt.
    entry.insert(QStringLiteral("recorded_excerpt"), field.excerpt);
    entry.insert(QStringLiteral("source_field"), field.name);
    entry.insert(QStringLiteral("status"), QString::fromUtf8(kReportedStatusWording));
    entry.insert(QStringLiteral("confirmation_status"), QString::fromUtf8(kReportedConfirmation));
    entry.insert(QStringLiteral("source_ids"), QJsonArray{QString::fromUtf8(kSourceSymptoms)});
    entry.insert(
        QStringLiteral("scope"),
        QStringLiteral(
            "The client\u2019s own recorded wording is shown without assigning a cause, severity, or diagnosis."));
    return entry;
}

// Takes the prompt and examples from the vocabulary, and the name and reason from the body system.
// A system without a "name" or "basis" text leaves that value empty and still gets its question.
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
    // Stays "not_recorded" even when the area also has a reported entry, because the two lists are
    // not checked against each other.
    entry.insert(QStringLiteral("answer_status"), QString::fromUtf8(kQuestionAnswerStatus));
    entry.insert(QStringLiteral("display_status"), QString::fromUtf8(kQuestionDisplayStatus));
    entry.insert(QStringLiteral("source_ids"), QJsonArray{QString::fromUtf8(kSourceSymptoms)});
    entry.insert(QStringLiteral("scope"), QStringLiteral("A conversation prompt only. None of the example symptoms is "
                                                         "treated as present until the client confirms it."));
    return entry;
}

} // namespace

QJsonObject buildSymptomConversationReview(const QJsonObject &intake, const QJsonArray &bodySystems)
{
    const QList<SymptomField> fields = prepareFields(intake);

    // Ids of the areas that already have an entry, shared by the free-text pass and the structured
    // answers.
    QSet<QString> seen;
    QJsonArray reported;
    for (const SymptomArea &area : kSymptomAreas) {
        const QString areaId = QString::fromUtf8(area.id);
        const QStringList terms = splitPipeList(QString::fromUtf8(area.terms));
        bool found = false;
        // Fields are the outer loop, so an earlier field beats an earlier term. With "wheezing" in
        // concerns and "cough" in consultation_notes, the respiratory area is recorded as wheezing
        // from concerns, although cough comes first in its terms.
        for (const SymptomField &field : fields) {
            for (const QString &term : terms) {
                const TermMatchVerdict verdict = matchTermWithNegationScope(field.tokens, term);
                // A rejected term does not end the search for the area. With "no cough" in
                // concerns and "wheezing at night" in consultation_notes, the later field can
                // still supply the entry.
                if (verdict.kind != TermMatchVerdict::Accepted)
                    continue;
                if (!seen.contains(areaId)) {
                    reported.append(reportedEntry(area, field, verdict.term));
                    seen.insert(areaId);
                }
                // The break below leaves only the term loop; found carries the result outward so
                // that the remaining fields are skipped too.
                found = true;
                break;
            }
            if (found)
                break;
        }
    }
    // Has to follow the free-text pass, so that seen already names the areas found there. For a
    // client who wrote "insomnia" and answered "Poor" for sleep, sleep-recovery is in the set by
    // now.
    for (const StructuredSymptomAnswer &answer : kStructuredSymptomAnswers)
        buildReportedSymptomEntries(intake, seen, reported, QString::fromUtf8(answer.areaId),
                                    QString::fromUtf8(answer.label), QString::fromUtf8(answer.field),
                                    QString::fromUtf8(answer.expectedAnswer));

    const QMap<QString, QJsonObject> systemsById = indexObjectsById(bodySystems);
    QJsonArray questions;
    // Walks the vocabulary and not the body systems, so questions come in table order and a focus
    // system without an area here gets none.
    for (const SymptomArea &area : kSymptomAreas) {
        const auto system = systemsById.constFind(QString::fromUtf8(area.id));
        // The end test must come first, because the iterator cannot be dereferenced when no body
        // system has the area's id. An area whose system is merely "baseline" is skipped as well.
        if (system != systemsById.constEnd() && isFocusStatus(system->value(QStringLiteral("status")).toString()))
            questions.append(questionEntry(area, *system));
    }

    // The same keys are written for every input, so a reader finds empty lists and counts of 0
    // instead of missing values.
    QJsonObject section;
    section.insert(QStringLiteral("reported_symptoms"), reported);
    section.insert(QStringLiteral("reported_symptom_count"), reported.size());
    section.insert(QStringLiteral("confirmation_questions"), questions);
    section.insert(QStringLiteral("confirmation_question_count"), questions.size());
    // Read after both passes, so an entry from a structured answer alone is enough to change the
    // status.
    section.insert(QStringLiteral("reported_status"),
                   QString::fromUtf8(reported.isEmpty() ? kSymptomStatusNone : kSymptomStatusReported));
    section.insert(QStringLiteral("inference_status"), QString::fromUtf8(kSymptomInferenceStatus));
    section.insert(QStringLiteral("source"), QString::fromUtf8(kSymptomSource));
    section.insert(
        QStringLiteral("urgent_symptom_boundary"),
        QStringLiteral(
            "This wellness review does not assess urgency. If a client reports a current severe, sudden, or rapidly "
            "worsening symptom, pause the routine consultation and follow the organization\u2019s emergency "
            "procedure."));
    section.insert(
        QStringLiteral("scope"),
        QStringLiteral(
            "Separates exact client-reported symptom wording from questions suggested for confirmation. It does not "
            "diagnose, predict, score severity, or create symptoms from VORN/USB activity."));
    return section;
}
