#include "consultation/core/ConsultationSummaryText.h"

#include "consultation/core/CollectJsonStrings.h"
#include "consultation/core/ConsultationBrief.h"
#include "consultation/core/ConsultationCoreConstants.h"
#include "consultation/core/ConsultationReportHtml.h"
#include "consultation/core/LifestyleProgram.h"
#include "consultation/core/ReportTextTable.h"
#include "consultation/core/ReportTranslation.h"
#include "knowledge/BmiSection.h"
#include "knowledge/KnowledgeConstants.h"
#include "knowledge/SummaryHeading.h"
#include "platform/ClientValue.h"
#include "platform/ShownClientText.h"
#include "platform/StoredTimeText.h"
#include "platform/TextCharacters.h"
#include "sections/PreventionReviewText.h"
#include "storage/Branding.h"
#include "storage/ClientIntakeConstants.h"
#include "storage/ClientIntakeRecord.h"
#include "storage/JsonValues.h"

#include <QDateTime>
#include <QJsonValue>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace K = ConsultationCoreConstants;

namespace {

constexpr char kSumDateLabel[] = "DATE: ";
constexpr char kDateLabelWord[] = "DATE";
// The table's key of a month word is the short month and this suffix.
constexpr char kMonthRowSuffix[] = " (month)";
constexpr char kExtDash[] = "--";
constexpr char kExtBasisLead[] = "Based on recorded client intake.";
constexpr char kExtBasisScope[] = "Not a diagnosis or risk prediction, organ score, or VORN measurement.";
// The blank the client writes the review date on.
constexpr char kWriteInBlank[] = "______________";

constexpr char kSummaryExtendedDateFormat[] = "MMM dd yyyy  hh:mm AP";
constexpr char kSumNotRecorded[] = "Not recorded";
constexpr char kSumPreventionHeading[] = "PREVENTION / SCREENING";

// The writer's rule between sections, marked as its own.
QString separator()
{
    return markSummaryRule(QString(K::kSummaryWidth, QLatin1Char('-')));
}

// Wrapped lines with the last write-in blank in them marked as the blank to
// write on (the lines are the program's own wording).
QString withMarkedBlank(const QString &wrapped)
{
    const QString blank = QString::fromUtf8(kWriteInBlank);
    const int at = wrapped.lastIndexOf(blank);
    return at < 0 ? wrapped : wrapped.left(at) + markSummaryBlank(blank) + wrapped.mid(at + blank.size());
}

QString wrap(const QString &text)
{
    return wrapTextToWidth(text, K::kSummaryWidth);
}

// The value when it is a string, else the fallback (an empty string stays
// empty).
QString numberText(double number)
{
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

// A JSON number as a whole number: missing or wrong types give 0; a
// fraction is cut toward zero and the value kept in int range.
int integerOf(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    if (number >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (number <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(number);
}

QString oneDecimal(const QJsonValue &value)
{
    return QString::number(value.toDouble(), 'f', 1);
}

QString localDate(const QJsonValue &value, const char *format)
{
    if (!value.isString())
        return QString();
    const QDateTime parsed = storedTimeFromText(value.toString());
    if (!parsed.isValid())
        return QString();
    return QLocale::c().toString(parsed.toLocalTime(), QString::fromUtf8(format));
}

// The sex the intake records is one of its two fixed choices: the
// program's word, which the translation gives in the report's language.
// Any other recorded value is the client's and prints as typed.
bool isProgramSexWord(const QJsonValue &value)
{
    return value.isString()
           && (value.toString() == QLatin1String(intake::kSexMale)
               || value.toString() == QLatin1String(intake::kSexFemale));
}

void appendWrapped(QStringList &lines, const QString &text)
{
    lines << wrap(text);
}

// A heading the receipt prints as one: marked here, where it is written.
QString heading(const char *text)
{
    return markSummaryHeading(QString::fromUtf8(text));
}

// Client wording on the slip, shortened at the budget the four-page report
// uses for the same field and with its marker, so a long concern prints a
// few lines, not a roll of paper. An answer within the budget stays as
// typed, its lines included; a blank value stays as it is.
QString clampedClientText(const QString &text, int budget)
{
    const QString simplified = text.simplified();
    return simplified.isEmpty() || shownCharacterCount(simplified) <= budget ? text : clampReportText(text, budget);
}

// A client's answer line by line as typed, each line wrapped on its own
// and marked as the client's, so no translation touches it.
void appendClientLines(QStringList &lines, const QString &answer)
{
    for (const QString &line : answer.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            appendWrapped(lines, markClientText(ClientValue(line).quoted()));
    }
}

// The first `limit` non-blank strings of an array.
QStringList firstTexts(const QJsonArray &values, int limit)
{
    QStringList texts;
    for (const QJsonValue &value : values) {
        if (texts.size() >= limit)
            break;
        if (value.isString() && !value.toString().trimmed().isEmpty())
            texts << value.toString();
    }
    return texts;
}

QString composeConcise(const QJsonObject &record, const QJsonObject &document, const Branding &branding)
{
    const QJsonObject client = readClientAnswers(record.value(QStringLiteral("client")).toObject());
    const QJsonObject brief = document.contains(QStringLiteral("consultation_brief"))
                                  ? document.value(QStringLiteral("consultation_brief")).toObject()
                                  : buildConsultationBrief(client, document);
    const QJsonObject plan = document.value(QStringLiteral("philippine_lifestyle_plan")).toObject();
    const QJsonObject bmi = document.value(QStringLiteral("bmi_profile")).toObject();

    QStringList lines;
    appendWrapped(lines, branding.clinicName);
    lines << QString::fromUtf8(KnowledgeConstants::kSummaryTitle);
    appendWrapped(
        lines,
        QString::fromUtf8("Client: ")
            + markClientText(isolatedClientLine(singleLineText(clampedClientText(
                shownClientLine(clientAnswerText(client.value(QStringLiteral("name")), QString::fromUtf8("Client"))),
                K::kSlipNameBudget)))));
    appendWrapped(
        lines, QString::fromUtf8("Session ref: ")
                   + isolatedClientLine(leftCharacters(
                       stringMember(record, "session_id", QString::fromUtf8(kSumNotRecorded)), K::kSessionRefLength)));
    appendWrapped(
        lines,
        QString::fromUtf8("Age / sex: ")
            + markClientText(isolatedClientLine(singleLineText(clampedClientText(
                shownClientLine(clientAgeText(client.value(QStringLiteral("age")), QString())), K::kSlipAgeBudget))))
            + QStringLiteral(" / ")
            + (isProgramSexWord(client.value(QStringLiteral("gender")))
                   ? client.value(QStringLiteral("gender")).toString()
                   : markClientText(isolatedClientLine(singleLineText(clampedClientText(
                       shownClientLine(clientAnswerText(client.value(QStringLiteral("gender")), QString())),
                       K::kSlipGenderBudget))))));
    QString date = localDate(record.value(QStringLiteral("created_at")), "dd MMM yyyy  hh:mm AP");
    if (date.isEmpty())
        date = QString::fromUtf8(kSumNotRecorded);
    appendWrapped(lines, QString::fromUtf8(kSumDateLabel) + date);

    // The client's answers as typed (clamped as on the four-page report);
    // the fallbacks are the program's words.
    const auto answerOr = [](const QJsonValue &value, const char *fallback, int budget) {
        const QString answer = shownClientText(clientAnswerText(value, QString()));
        if (answer.trimmed().isEmpty())
            return value.isString() ? QString() : QString::fromUtf8(fallback);
        return markClientText(isolatedClientText(clampedClientText(answer, budget)));
    };
    appendSummarySection(
        lines, QString::fromUtf8("YOUR MAIN CONCERN"),
        answerOr(client.value(QStringLiteral("concerns")), kSumNotRecorded, K::kNormalBudgets.concerns));
    appendSummarySection(
        lines, QString::fromUtf8("YOUR GOAL"),
        answerOr(client.value(QStringLiteral("wellness_goals")), "Confirm together", K::kNormalBudgets.general));
    // Without a BMI, the one reason for none when there is one.
    const QString withheld = bmiProfileShown(bmi, client) ? QString() : bmiProfileWithheldReason(bmi, client);
    const QString bmiText =
        bmiProfileShown(bmi, client)
            ? QString::fromUtf8("%1 kg/m2 - %2. Adult intake reference only.")
                  .arg(oneDecimal(bmi.value(QStringLiteral("value"))), stringMember(bmi, "classification"))
            : QString::fromUtf8("Not calculated from this intake.")
                  + (withheld.isEmpty() ? QString() : QLatin1Char(' ') + withheld);
    appendSummarySection(lines, QString::fromUtf8("BMI CONTEXT"), bmiText);

    QStringList priorities;
    for (const QJsonValue &priority : brief.value(QStringLiteral("priorities")).toArray())
        priorities << priority.toObject().value(QStringLiteral("name")).toString();
    appendSummarySection(lines, QString::fromUtf8("DISCUSS TOGETHER"),
                         priorities.isEmpty() ? QString::fromUtf8("Clarify the recorded concerns first.")
                                              : priorities.join(QStringLiteral("; ")));
    appendSummarySection(lines, QString::fromUtf8("ONE STEP TO CHOOSE"), stringMember(brief, "first_action"));
    appendSummarySection(lines, QString::fromUtf8(kSumPreventionHeading),
                         formatPreventionReview(document.value(QStringLiteral("prevention_review")).toObject()));
    appendSummarySection(lines, QString::fromUtf8("HYDRATION"),
                         stringMember(plan.value(QStringLiteral("hydration_plan")).toObject(), "starting_step"));
    appendSummarySection(lines, QString::fromUtf8("FOOD TO PRIORITIZE"),
                         firstItemSummary(plan.value(QStringLiteral("foods_to_prioritize")).toArray()));
    appendSummarySection(lines, QString::fromUtf8("FOOD TO LIMIT"),
                         firstItemSummary(plan.value(QStringLiteral("foods_to_limit")).toArray()));
    appendSummarySection(lines, QString::fromUtf8("REVIEW TOGETHER"),
                         QString::fromUtf8("Choose a practical follow-up date and one daily observation to "
                                           "track.\nReview date: ")
                             + QString::fromUtf8(kWriteInBlank));
    for (int i = lines.size() - 1; i >= 0; --i) {
        if (lines.at(i).contains(QString::fromUtf8(kWriteInBlank))) {
            lines[i] = withMarkedBlank(lines.at(i));
            break;
        }
    }
    appendSummarySection(lines, QString::fromUtf8("REPORT BASIS"),
                         QString::fromUtf8("Recorded intake only. Not a diagnosis, organ measurement or disease "
                                           "prediction. Missing answers are not normal findings."));
    QString contact = branding.phone;
    if (!branding.address.isEmpty())
        contact += QStringLiteral(" - ") + branding.address;
    appendSummarySection(lines, QString::fromUtf8("CONTACT"), contact);

    return lines.join(QLatin1Char('\n')) + QStringLiteral("\n\n");
}

QString composeExtended(const QJsonObject &record, const QJsonObject &document, const Branding &branding)
{
    const QJsonObject client = readClientAnswers(record.value(QStringLiteral("client")).toObject());
    const QJsonObject pc = document.value(QStringLiteral("personalized_consultation")).toObject();
    const QJsonObject bmi = document.value(QStringLiteral("bmi_profile")).toObject();
    const QJsonObject plan = document.value(QStringLiteral("philippine_lifestyle_plan")).toObject();
    const QString sep = separator();

    const QStringList focus = firstTexts(pc.value(QStringLiteral("focus_areas")).toArray(), K::kExtFocusLimit);
    const QStringList today = firstTexts(pc.value(QStringLiteral("today_actions")).toArray(), K::kExtTodayLimit);
    const QStringList tracking =
        firstTexts(pc.value(QStringLiteral("tracking_prompts")).toArray(), K::kExtTrackingLimit);
    QString date = localDate(record.value(QStringLiteral("created_at")), kSummaryExtendedDateFormat);
    if (date.trimmed().isEmpty())
        date = QLocale::c().toString(QDateTime::currentDateTime(), QString::fromUtf8(kSummaryExtendedDateFormat));

    QStringList lines;
    appendWrapped(lines, branding.clinicName.toUpper());
    lines << QString::fromUtf8(KnowledgeConstants::kSummaryTitle) << sep << QString::fromUtf8(kSumDateLabel) + date;
    lines << heading("CLIENT");
    const QJsonValue name = client.value(QStringLiteral("name"));
    appendWrapped(
        lines, name.isString() ? markClientText(isolatedClientLine(
                   singleLineText(clampedClientText(shownClientLine(name.toString()), K::kSlipNameBudget)).toUpper()))
                               : QString::fromUtf8(kSumNotRecorded).toUpper());
    lines << QString::fromUtf8("AGE/SEX: ")
                 + markClientText(isolatedClientLine(singleLineText(clampedClientText(
                     shownClientLine(clientAgeText(client.value(QStringLiteral("age")), QString::fromUtf8(kExtDash))),
                     K::kSlipAgeBudget))))
                 + QStringLiteral(" / ")
                 + (isProgramSexWord(client.value(QStringLiteral("gender")))
                        ? client.value(QStringLiteral("gender")).toString()
                        : markClientText(wrap(isolatedClientLine(
                            clampedClientText(shownClientLine(clientAnswerText(client.value(QStringLiteral("gender")),
                                                                               QString::fromUtf8(kExtDash))),
                                              K::kSlipGenderBudget)))));
    lines << sep;

    lines << heading("BMI SCREENING");
    if (bmiProfileShown(bmi, client)) {
        lines << QString::fromUtf8("BMI: %1 KG/M2").arg(oneDecimal(bmi.value(QStringLiteral("value"))));
        appendWrapped(lines, stringMember(bmi, "classification").toUpper());
    } else {
        // "Required" only when a height or weight is missing or was not
        // accepted; otherwise the reason the engine gives for no adult BMI.
        const QString reason = bmiProfileWithheldReason(bmi, client);
        if (reason.isEmpty()) {
            lines << QString::fromUtf8("HEIGHT/WEIGHT REQUIRED");
        } else {
            lines << QString::fromUtf8("NOT CALCULATED");
            appendWrapped(lines, reason);
        }
    }
    lines << QString::fromUtf8("Screening index; not diagnosis.") << sep;

    lines << heading("POTENTIAL CONSIDERATIONS");
    const QJsonArray considerations = document.value(QStringLiteral("potential_health_considerations")).toArray();
    for (int i = 0; i < qMin(K::kExtFirstItems, considerations.size()); ++i)
        appendWrapped(lines,
                      QStringLiteral("- ") + considerations.at(i).toObject().value(QStringLiteral("title")).toString());
    if (considerations.isEmpty())
        lines << QString::fromUtf8("- No specific item highlighted");
    appendWrapped(lines, QString::fromUtf8("Associations only; not confirmed."));
    lines << sep;

    lines << heading("IF PATTERNS CONTINUE");
    const QJsonArray scenarios = document.value(QStringLiteral("lifestyle_continuation_scenarios"))
                                     .toObject()
                                     .value(QStringLiteral("scenarios"))
                                     .toArray();
    for (int i = 0; i < qMin(K::kExtFirstItems, scenarios.size()); ++i) {
        const QJsonObject scenario = scenarios.at(i).toObject();
        appendWrapped(lines, QStringLiteral("- ") + scenario.value(QStringLiteral("title")).toString());
        const QJsonArray topics = scenario.value(QStringLiteral("potential_topics")).toArray();
        if (!topics.isEmpty()) {
            QStringList topicTexts;
            for (const QJsonValue &topic : topics)
                topicTexts << topic.toString();
            appendWrapped(lines, QString::fromUtf8("Possible: ") + topicTexts.join(QStringLiteral(", ")));
        }
    }
    if (scenarios.isEmpty())
        lines << QString::fromUtf8("- No reviewed scenario shown");
    lines << QString::fromUtf8("Not a personal forecast.") << sep;

    lines << heading("SYMPTOM CONVERSATION");
    const QJsonObject symptoms = document.value(QStringLiteral("symptom_conversation_review")).toObject();
    const QJsonArray reported = symptoms.value(QStringLiteral("reported_symptoms")).toArray();
    for (int i = 0; i < qMin(K::kExtFirstItems, reported.size()); ++i)
        appendWrapped(lines, QString::fromUtf8("REPORTED: ")
                                 + reported.at(i).toObject().value(QStringLiteral("label")).toString());
    if (reported.isEmpty())
        lines << QString::fromUtf8("REPORTED: NONE RECORDED");
    const QJsonArray questions = symptoms.value(QStringLiteral("confirmation_questions")).toArray();
    for (int i = 0; i < qMin(K::kExtFirstItems, questions.size()); ++i)
        appendWrapped(lines, QString::fromUtf8("ASK: ")
                                 + questions.at(i).toObject().value(QStringLiteral("prompt")).toString());
    lines << QString::fromUtf8("Ask and confirm; do not assume.") << sep;

    lines << heading("ACTION BOARD");
    const QJsonArray rows =
        document.value(QStringLiteral("consultation_action_matrix")).toObject().value(QStringLiteral("rows")).toArray();
    for (int i = 0; i < qMin(K::kExtFirstItems, rows.size()); ++i) {
        const QJsonObject row = rows.at(i).toObject();
        appendWrapped(lines, QStringLiteral("%1. %2")
                                 .arg(integerOf(row.value(QStringLiteral("rank"))))
                                 .arg(row.value(QStringLiteral("focus")).toString().toUpper()));
        appendWrapped(lines, QString::fromUtf8("START: ") + row.value(QStringLiteral("start_action")).toString());
        appendWrapped(lines, QString::fromUtf8("TRACK: ") + row.value(QStringLiteral("track_next")).toString());
    }
    if (rows.isEmpty())
        lines << QString::fromUtf8("Complete intake and goal first.");
    lines << sep;

    lines << heading("DISCUSSION GUIDE");
    const QJsonObject guide = document.value(QStringLiteral("client_discussion_guide")).toObject();
    QStringList steps;
    for (const QJsonValue &step : guide.value(QStringLiteral("conversation_steps")).toArray())
        steps << step.toObject().value(QStringLiteral("title")).toString();
    appendWrapped(lines, steps.join(QString::fromUtf8(" > ")));
    const QJsonObject teachBack = guide.value(QStringLiteral("teach_back")).toObject();
    if (!teachBack.isEmpty())
        appendWrapped(lines, QString::fromUtf8("CHECK: ") + teachBack.value(QStringLiteral("prompt")).toString());
    lines << sep;

    lines << heading("PH LIFESTYLE STARTER");
    lines << heading("HYDRATION");
    appendWrapped(lines, stringMember(plan.value(QStringLiteral("hydration_plan")).toObject(), "starting_step",
                                      QString::fromUtf8("Record the usual water routine.")));
    const QJsonArray prioritize = plan.value(QStringLiteral("foods_to_prioritize")).toArray();
    if (!prioritize.isEmpty()) {
        lines << heading("PRIORITIZE");
        appendWrapped(lines, itemDisplayTitle(prioritize.first().toObject(), QString()));
    }
    const QJsonArray limit = plan.value(QStringLiteral("foods_to_limit")).toArray();
    if (!limit.isEmpty()) {
        lines << heading("LIMIT / AVOID");
        appendWrapped(lines, itemDisplayTitle(limit.first().toObject(), QString()));
    }
    lines << heading("DRINK PLAN");
    appendWrapped(lines, stringMember(plan.value(QStringLiteral("juice_and_beverage_plan")).toObject(), "strategy",
                                      QString::fromUtf8("Water first; keep drinks unsweetened.")));
    lines << QString::fromUtf8("Client chooses 1-2 changes.") << sep;

    lines << heading("CONSULTATION PREPARATION");
    const QJsonObject preparation = pc.value(QStringLiteral("consultation_preparation")).toObject();
    lines << QString::number(integerOf(preparation.value(QStringLiteral("score"))))
                 + QString::fromUtf8("% CONTEXT READY");
    appendWrapped(lines, stringMember(preparation, "label", QString::fromUtf8("Complete more intake context")));
    const QJsonObject decision = document.value(QStringLiteral("decision_support")).toObject();
    lines << QString::fromUtf8("INTEGRITY: %1%  PLAN: %2%")
                 .arg(integerOf(document.value(QStringLiteral("context_integrity"))
                                    .toObject()
                                    .value(QStringLiteral("integrity_score"))))
                 .arg(integerOf(decision.value(QStringLiteral("plan_coherence_percent"))));
    lines << QString::fromUtf8("OPEN QUESTIONS: %1")
                 .arg(integerOf(decision.value(QStringLiteral("open_question_count"))));
    appendWrapped(lines, QString::fromUtf8("Context readiness only; not a health score."));
    lines << sep;

    const QJsonObject voice = pc.value(QStringLiteral("client_voice")).toObject();
    // The document's copy of an answer, else the intake's; the program's
    // fallback only when neither was recorded.
    const auto voiceOr = [&voice, &client](const char *voiceKey, const char *clientKey, int budget) {
        const QString answer =
            shownClientText(clientAnswerText(voice.value(QString::fromUtf8(voiceKey)),
                                             clientAnswerText(client.value(QString::fromUtf8(clientKey)), QString())));
        return answer.trimmed().isEmpty() ? QString() : clampedClientText(answer, budget);
    };
    lines << heading("CLIENT'S MAIN CONCERN");
    const QString concern = voiceOr("primary_concern", "concerns", K::kNormalBudgets.concerns);
    if (concern.isEmpty())
        lines << QString::fromUtf8(kSumNotRecorded);
    appendClientLines(lines, concern);
    lines << heading("WELLNESS GOAL");
    const QString goal = voiceOr("wellness_goal", "wellness_goals", K::kNormalBudgets.general);
    if (goal.isEmpty())
        lines << QString::fromUtf8(kSumNotRecorded);
    appendClientLines(lines, goal);
    lines << sep;

    lines << heading("TOP DISCUSSION AREAS");
    for (const QString &entry : focus)
        appendWrapped(lines, QStringLiteral("- ") + entry);
    if (focus.isEmpty())
        lines << QString::fromUtf8("- Complete the client intake");
    lines << sep;

    lines << heading("AGREED STARTING PLAN");
    for (int i = 0; i < today.size(); ++i)
        appendWrapped(lines, QStringLiteral("%1. %2").arg(i + 1).arg(today.at(i)));
    if (today.isEmpty())
        lines << QString::fromUtf8("- Choose one practical action");
    lines << sep;

    lines << heading("SIMPLE TRACKING");
    for (const QString &entry : tracking)
        appendWrapped(lines, QStringLiteral("- ") + entry);
    if (tracking.isEmpty())
        lines << QString::fromUtf8("- Record one daily observation");
    const QJsonArray timeline = pc.value(QStringLiteral("action_timeline")).toArray();
    lines << heading("REVIEW");
    QString review = timeline.size() >= 3 ? timeline.at(2).toObject().value(QStringLiteral("detail")).toString()
                                          : QString::fromUtf8("Choose a practical review time");
    // The entry opens with the client's follow-up answer: marked, so that it
    // stays as typed whatever the sentence after it becomes.
    const QString followup = clientAnswerText(client.value(QStringLiteral("followup_preference")), QString()).trimmed();
    // The engine quotes it set apart; a document written before it did
    // holds it as typed.
    const QString quotedFollowup = ClientValue(followup).quoted();
    const QString dot = QString::fromUtf8(" \u00b7 ");
    if (!followup.isEmpty() && review.startsWith(quotedFollowup + dot))
        review = markClientText(quotedFollowup) + review.mid(quotedFollowup.size());
    else if (!followup.isEmpty() && review.startsWith(followup + dot))
        review = markClientText(quotedFollowup) + review.mid(followup.size());
    appendWrapped(lines, review);
    lines << sep;

    lines << heading("WELLNESS CONSULTATION ONLY");
    const QString prevention = formatPreventionReview(document.value(QStringLiteral("prevention_review")).toObject());
    if (!prevention.isEmpty()) {
        lines << heading(kSumPreventionHeading);
        // Item by item, as the concise form writes it: each is an entry of
        // its own, so the receipt prints it as its own paragraph.
        for (const QString &item : prevention.split(QLatin1Char('\n'))) {
            if (!item.trimmed().isEmpty())
                appendWrapped(lines, item);
        }
        lines << sep;
    }
    lines << QString::fromUtf8(kExtBasisLead);
    appendWrapped(lines, QString::fromUtf8(kExtBasisScope));
    if (!branding.phone.trimmed().isEmpty()) {
        lines << sep;
        appendWrapped(lines, branding.phone);
    }
    lines << sep;

    return lines.join(QLatin1Char('\n')).trimmed() + QStringLiteral("\n\n");
}

QString composeEnglish(const QJsonObject &record, const QJsonObject &consultation, bool extended)
{
    const QJsonObject document = buildLifestyleProgram(consultation);
    const Branding branding = loadBranding();
    // The client's values stay marked until the lines are translated.
    return extended ? composeExtended(record, document, branding) : composeConcise(record, document, branding);
}

// The client's marks and the summary's off a line, for reading the marks
// that end it.
QString lineEnd(const QString &line)
{
    return withoutClientMarks(line);
}

// True when the next line goes on with the entry this line is part of.
bool carriesOn(const QString &line)
{
    return endsInsideEntry(lineEnd(line)) || endsInsideCutWord(lineEnd(line));
}

// The date's month word in the report's language. The table keys a month
// with a suffix of its own, so that no other text that reads like a short
// month ("May", a date in a cell) is ever taken for one.
QString translatedDateWords(const QString &date, const QString &code)
{
    QStringList words = date.split(QLatin1Char(' '));
    for (QString &word : words) {
        for (int month = 1; month <= 12; ++month) {
            if (word != QLocale::c().monthName(month, QLocale::ShortFormat))
                continue;
            const QString key = word + QString::fromUtf8(kMonthRowSuffix);
            const QString translated = translateText(key, code);
            if (translated != key)
                word = translated;
            break;
        }
    }
    return words.join(QLatin1Char(' '));
}

// A label line's value with the program's own words in it translated: the
// client's marked words stay as written, and of the rest only a piece
// between the " / " separators that is exactly one of the program's values
// (the intake's sex choices, the placeholder for a missing value) is a word
// to translate, and on the date line the month; the figures of the date and
// the session reference stay as written.
QString translatedLabelValue(const QString &value, const QString &code, bool dateLine)
{
    const auto programWords = [&](const QString &plain) {
        QStringList pieces = plain.split(QStringLiteral(" / "));
        for (QString &piece : pieces) {
            const QString word = piece.trimmed();
            if (word == QLatin1String(intake::kSexMale) || word == QLatin1String(intake::kSexFemale)
                || word == QLatin1String(kSumNotRecorded))
                piece.replace(piece.indexOf(word), word.size(), translateText(word, code));
            else if (dateLine)
                piece = translatedDateWords(piece, code);
        }
        return pieces.join(QStringLiteral(" / "));
    };
    QString out;
    int index = 0;
    while (index < value.size()) {
        const int open = value.indexOf(QChar(K::kClientMarkOpen), index);
        out += programWords(value.mid(index, open < 0 ? -1 : open - index));
        if (open < 0)
            break;
        const int close = value.indexOf(QChar(K::kClientMarkClose), open + 1);
        const int end = close < 0 ? value.size() : close + 1;
        out += value.mid(open, end - open);
        index = end;
    }
    return withoutClientMarks(out);
}

// The English summary with its fixed wording translated: the header up to
// the title stays, the tag follows it, each entry (its first line and the
// lines the wrap carried over from it) is translated whole and wrapped
// again, headings are translated alone, rules and empty lines stay.
QString translateSummaryLines(const QString &english, const QString &code, const QStringList &protectedTerms)
{
    static const QRegularExpression labelLine(
        QString::fromUtf8("^(Client|Session ref|Age / sex|AGE/SEX|DATE|Review date):"));
    const QStringList lines = english.split(QLatin1Char('\n'));
    QStringList output;
    int index = 0;
    bool titleSeen = false;
    for (; index < lines.size() && !titleSeen; ++index) {
        output << lines.at(index);
        if (lines.at(index) == QString::fromUtf8(KnowledgeConstants::kSummaryTitle)) {
            output << markSummaryLanguageTag(summaryLanguageTag(code));
            titleSeen = true;
        }
    }

    // A label line is its label, translated alone, and the recorded value
    // after it, which stays as written but for the program's own words.
    const auto translateParagraph = [&](const QString &paragraph) {
        const QRegularExpressionMatch match = labelLine.match(paragraph);
        // Runs of blanks that set figures apart on the English line are
        // one blank in the table's wording, as on the printed line.
        if (!match.hasMatch())
            return translateText(paragraph.simplified(), code, protectedTerms);
        return translateText(match.captured(1), code, protectedTerms) + QLatin1Char(':')
               + translatedLabelValue(paragraph.mid(match.capturedEnd(0)), code,
                                      match.captured(1) == QLatin1String(kDateLabelWord));
    };
    QStringList entry;
    const auto flush = [&]() {
        if (entry.isEmpty())
            return;
        // A line of the client's answer stands as it was printed in
        // English: never joined to a paragraph, translated or wrapped again.
        if (std::all_of(entry.cbegin(), entry.cend(), isMarkedClientLine)) {
            for (const QString &line : qAsConst(entry))
                output << withoutClientMarks(line);
            entry.clear();
            return;
        }
        QString paragraph;
        bool cut = false;
        bool blank = false;
        for (const QString &line : qAsConst(entry)) {
            if (!paragraph.isEmpty() && !cut)
                paragraph += QLatin1Char(' ');
            paragraph += withoutSummaryMarks(line);
            cut = endsInsideCutWord(lineEnd(line));
            blank = blank || line.contains(summaryBlankMark());
        }
        // Wrapped as one value, so a mark the client typed is measured and
        // kept as the character it is, never taken for the program's.
        const QString wrapped = withoutClientMarks(wrap(markClientText(translateParagraph(paragraph).simplified())));
        output << (blank ? withMarkedBlank(wrapped) : wrapped);
        entry.clear();
    };
    for (; index < lines.size(); ++index) {
        const QString &line = lines.at(index);
        if (!entry.isEmpty() && carriesOn(entry.last())) {
            entry << line;
            continue;
        }
        flush();
        if (line.isEmpty() || isSummaryRule(line))
            output << line;
        else if (isSummaryHeading(line))
            output << markSummaryHeading(translateText(summaryHeadingText(line), code, protectedTerms));
        else
            entry << line;
    }
    flush();
    return output.join(QLatin1Char('\n'));
}

} // namespace

QString composeConsultationSummaryText(const QJsonObject &sessionRecord, const QJsonObject &consultation, bool extended,
                                       const QString &language)
{
    const QString code = normalizeReportLanguage(language);
    if (code == QString::fromUtf8(K::kLanguageEnglish))
        return withoutClientMarks(composeEnglish(sessionRecord, consultation, extended));

    const QStringList protectedTerms =
        collectClientTextForms(readClientAnswers(sessionRecord.value(QStringLiteral("client")).toObject()));
    const QJsonObject translated = translateJsonValue(consultation, code, protectedTerms).toObject();
    // The lines come back without the client's marks; a mark the client
    // typed is kept as typed.
    return translateSummaryLines(composeEnglish(sessionRecord, translated, extended), code, protectedTerms);
}

namespace {

// A character that opens or closes a run of its own direction (an isolate,
// an embedding, an override), or marks a direction: it takes no room.
bool isDirectionMark(QChar c)
{
    const char16_t u = c.unicode();
    return isDirectionControl(u) || u == 0x200E || u == 0x200F || u == 0x061C;
}

// The marks around a client's value, and the second half of a typed mark
// written inside one (the escape before it stands for the character shown),
// so the two halves count as one character and stay on one line. The
// direction marks of a set-apart value take no room either.
bool isMark(QChar c)
{
    const char16_t u = c.unicode();
    return u == K::kClientMarkOpen || u == K::kClientMarkClose
           || (u >= K::kClientMarkOpen + K::kClientMarkShift && u <= K::kClientMarkEscape + K::kClientMarkShift)
           || isDirectionMark(c);
}

// The word as measured: without the marks above, so a typed mark (its escape
// and its second half) counts as the one character it stands for.
QString withoutMarks(const QString &word)
{
    QString plain;
    plain.reserve(word.size());
    for (const QChar c : word) {
        if (!isMark(c))
            plain += c;
    }
    return plain;
}

// Characters a reader sees: the marks around a client's value take no room,
// an emoji or a letter with its accent is one, and a character that draws
// nothing (a direction mark, a zero-width space) is none.
int visibleLength(const QString &word)
{
    return shownCharacterCount(withoutMarks(word));
}

// A word longer than limit in pieces of exactly limit characters a reader
// sees (the last shorter), each ending on a character boundary; a character
// that draws nothing stays with the piece before it, and a mark goes with
// the piece it stands in.
QStringList cutWord(const QString &word, int limit)
{
    const QString plain = withoutMarks(word);
    const QVector<int> starts = characterBoundaries(plain);
    // Where each piece after the first starts, in code units of the word
    // without its marks: before the character that would be one too many.
    QVector<int> cuts;
    int shown = 0;
    for (int i = 0; i + 1 < starts.size(); ++i) {
        if (shownCharacterCount(plain.mid(starts.at(i), starts.at(i + 1) - starts.at(i))) == 0)
            continue;
        if (shown == limit) {
            cuts << starts.at(i);
            shown = 0;
        }
        ++shown;
    }
    QStringList pieces;
    QString piece;
    int visible = 0; // code units of the word without its marks
    int nextCut = 0;
    for (const QChar c : word) {
        if (!isMark(c)) {
            if (nextCut < cuts.size() && visible == cuts.at(nextCut)) {
                pieces << piece;
                piece.clear();
                ++nextCut;
            }
            ++visible;
        }
        piece += c;
    }
    pieces << piece;
    return pieces;
}

// Each line closes the marks it opened and reopens them on the next line,
// so a wrapped value is marked on every line it fills; so are the isolates,
// embeddings and overrides of a set-apart value, so that each line is set
// apart on its own and no line turns the next.
QStringList balanceMarks(const QStringList &lines)
{
    QStringList out;
    bool open = false;
    QString directions; // the direction runs open, outermost first
    for (const QString &line : lines) {
        QString reopened = directions;
        if (!directions.isEmpty())
            reopened.prepend(QChar(0x200E)); // the line stays the program's left-to-right line
        QString balanced = open ? QChar(K::kClientMarkOpen) + reopened + line : reopened + line;
        for (const QChar c : line) {
            if (c.unicode() == K::kClientMarkOpen) {
                open = true;
                continue;
            }
            if (c.unicode() == K::kClientMarkClose) {
                open = false;
                continue;
            }
            switch (c.direction()) {
            case QChar::DirLRE:
            case QChar::DirLRO:
            case QChar::DirRLE:
            case QChar::DirRLO:
            case QChar::DirLRI:
            case QChar::DirRLI:
            case QChar::DirFSI: directions += c; break;
            case QChar::DirPDF:
                if (!directions.isEmpty() && directions.back().direction() < QChar::DirLRI)
                    directions.chop(1);
                break;
            case QChar::DirPDI:
                while (!directions.isEmpty()) {
                    const bool isolate = directions.back().direction() >= QChar::DirLRI;
                    directions.chop(1);
                    if (isolate)
                        break;
                }
                break;
            default: break;
            }
        }
        for (int i = directions.size() - 1; i >= 0; --i)
            balanced += QChar(directions.at(i).direction() >= QChar::DirLRI ? 0x2069 : 0x202C);
        if (open)
            balanced += QChar(K::kClientMarkClose);
        balanced.remove(QString(QChar(K::kClientMarkOpen)) + QChar(K::kClientMarkClose));
        out << balanced;
    }
    return out;
}

// The mark at the end of a line (the cut mark inside a word, the wrap mark
// at a blank), inside the client's marks so the line still reads as the
// client's.
QString withEndMark(const QString &line, QChar mark)
{
    if (line.endsWith(QChar(K::kClientMarkClose)))
        return line.left(line.size() - 1) + mark + QChar(K::kClientMarkClose);
    return line + mark;
}

} // namespace

QString wrapTextToWidth(const QString &text, int width)
{
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n\\t]+"));
    const QString simplified = withoutSummaryMarks(text).replace(breaks, QStringLiteral(" ")).simplified();
    if (simplified.isEmpty())
        return QString();
    const int limit = qMax(1, width);

    QStringList lines;
    QVector<bool> cutInside; // per line: it ends inside a word
    QString current;
    int currentLength = 0;
    const auto closeCurrent = [&] {
        if (!current.isEmpty()) {
            lines << current;
            cutInside << false;
        }
        current.clear();
        currentLength = 0;
    };
    for (const QString &word : simplified.split(QLatin1Char(' '))) {
        const int length = visibleLength(word);
        if (length > limit) {
            closeCurrent();
            const QStringList pieces = cutWord(word, limit);
            for (int i = 0; i < pieces.size(); ++i) {
                lines << pieces.at(i);
                cutInside << (i + 1 < pieces.size());
            }
            continue;
        }
        if (current.isEmpty()) {
            current = word;
            currentLength = length;
        } else if (length == 0 || currentLength == 0) {
            // Marks alone are no word: they go with the word beside them,
            // with no blank between.
            current += word;
            currentLength += length;
        } else if (currentLength + 1 + length <= limit) {
            current += QLatin1Char(' ') + word;
            currentLength += 1 + length;
        } else {
            closeCurrent();
            current = word;
            currentLength = length;
        }
    }
    closeCurrent();
    QStringList balanced = balanceMarks(lines);
    // Every line but the last goes on on the next one: inside a cut word, or
    // after the blank the wrap broke at.
    for (int i = 0; i + 1 < balanced.size(); ++i)
        balanced[i] = withEndMark(balanced.at(i), cutInside.at(i) ? summaryWordCutMark() : summaryWrapMark());
    return balanced.join(QLatin1Char('\n'));
}

void appendSummarySection(QStringList &lines, const QString &heading, const QString &text)
{
    if (text.trimmed().isEmpty())
        return;
    lines << separator() << markSummaryHeading(heading);
    for (const QString &part : text.split(QLatin1Char('\n'))) {
        if (part.isEmpty())
            continue;
        lines << wrap(part) << QString();
    }
}

QString firstItemSummary(const QJsonArray &items)
{
    if (items.isEmpty())
        return QString();
    const QJsonObject first = items.first().toObject();
    return itemDisplayTitle(first, QString()) + QStringLiteral(": ") + first.value(QStringLiteral("detail")).toString();
}

QString itemDisplayTitle(const QJsonObject &item, const QString &fallback)
{
    for (const char *name : K::kItemTitleKeys) {
        const QJsonValue value = item.value(QString::fromUtf8(name));
        if (value.isString() && !value.toString().trimmed().isEmpty())
            return value.toString();
    }
    return fallback;
}

QString singleLineText(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n\\t]+"));
    return withoutSummaryMarks(text).replace(breaks, QStringLiteral(" ")).simplified();
}

QString clientAnswerText(const QJsonValue &value, const QString &fallback)
{
    if (value.isString())
        return value.toString();
    if (value.isArray()) {
        QStringList parts;
        for (const QJsonValue &element : value.toArray()) {
            if (element.isString() && !element.toString().trimmed().isEmpty())
                parts << element.toString();
        }
        if (!parts.isEmpty())
            return parts.join(QString::fromUtf8("; "));
    }
    return fallback;
}

QString clientAgeText(const QJsonValue &value, const QString &fallback)
{
    if (value.isDouble())
        return numberText(value.toDouble());
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return clientAnswerText(value, fallback);
}
