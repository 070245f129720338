#include "sections/PhilippineLifestylePlan.h"

#include "sections/SectionsConstants.h"

#include "knowledge/SectionRecords.h"
#include "knowledge/TermText.h"

#include <QStringList>

namespace C = SectionsConstants;
namespace L = SectionsConstants::Lifestyle;

namespace {

// Worked out once per call, before any list is built.
struct LifestylePlanSignals
{
    QString clientContextText;
    bool bloodPressureContext = false;
    bool glucoseContext = false;
    bool digestiveContext = false;
    bool fluidCaution = false;
    bool medicinesOrSupplements = false;
    bool allergyRecorded = false;
    QString allergyText;
    bool pregnancyContext = false;
    bool safetyRecordComplete = false;
    bool safetyHold = false;
    QStringList resultFocusAreas;
};

bool acceptsAnyTerm(const QString &clientText, const char *terms)
{
    return containsAnyTerm(clientText, QString::fromUtf8(terms).split(QLatin1Char('|')));
}

LifestylePlanSignals workOutSignals(const QJsonObject &intake, const QJsonArray &bodySystems)
{
    LifestylePlanSignals s;
    const QStringList parts{joinedIntakeList(intake, QStringLiteral("concerns")),
                            joinedIntakeList(intake, QStringLiteral("wellness_goals")),
                            joinedIntakeList(intake, QStringLiteral("consultation_notes")),
                            joinedIntakeList(intake, QStringLiteral("conditions"))};
    s.clientContextText = markSentenceBoundaries(parts.join(QStringLiteral(". ")));

    s.bloodPressureContext = parseBloodPressure(joinedIntakeList(intake, QStringLiteral("blood_pressure")))
                             || acceptsAnyTerm(s.clientContextText, L::kBloodPressureTerms);
    s.glucoseContext = readJsonNumber(intake.value(QStringLiteral("blood_sugar")))
                       || acceptsAnyTerm(s.clientContextText, L::kGlucoseTerms);
    s.digestiveContext = acceptsAnyTerm(s.clientContextText, L::kDigestiveTerms);
    s.fluidCaution = acceptsAnyTerm(s.clientContextText, L::kFluidTerms);

    // A placeholder ("Unknown", "Not sure") records nothing: it is neither a
    // none-answer that clears the plan nor a recorded medicine or allergy; it
    // leaves the safety record incomplete, so the hold stays.
    const QString medications = joinedIntakeList(intake, QStringLiteral("medications"));
    const QString supplements = joinedIntakeList(intake, QStringLiteral("supplements"));
    s.allergyText = joinedIntakeList(intake, QStringLiteral("allergies"));
    const auto namesSomething = [&intake](const char *key, const QString &text) {
        return isRecordedAnswer(intake.value(QLatin1String(key))) && !isNoneAnswer(text);
    };
    s.medicinesOrSupplements = namesSomething("medications", medications) || namesSomething("supplements", supplements);
    s.allergyRecorded = namesSomething("allergies", s.allergyText);
    const QString pregnancy = normalizeTermText(joinedIntakeList(intake, QStringLiteral("pregnancy_status")));
    s.pregnancyContext = !pregnancy.isEmpty();
    for (const char *answer : L::kNoPregnancyAnswers)
        if (pregnancy == QLatin1String(answer))
            s.pregnancyContext = false;
    s.safetyRecordComplete = true;
    for (const char *key : {"medications", "supplements", "allergies", "pregnancy_status"})
        s.safetyRecordComplete = s.safetyRecordComplete && isRecordedAnswer(intake.value(QLatin1String(key)));
    s.safetyHold = s.fluidCaution || !s.safetyRecordComplete || s.medicinesOrSupplements || s.pregnancyContext
                   || s.allergyRecorded;

    for (const QJsonValue &value : bodySystems) {
        if (s.resultFocusAreas.size() >= L::kFocusLimit)
            break;
        const QJsonObject system = value.toObject();
        const QString status = system.value(QStringLiteral("status")).toString();
        if (status != QLatin1String(C::kStatusDiscussionPriority) && status != QLatin1String(C::kStatusWellnessSupport))
            continue;
        const QString name = system.value(QStringLiteral("name")).toString().trimmed();
        if (!name.isEmpty() && !s.resultFocusAreas.contains(name))
            s.resultFocusAreas.append(name);
    }
    return s;
}

QJsonObject threeKeys(const char *k1, const QString &v1, const char *k2, const QString &v2, const char *k3,
                      const QString &v3)
{
    QJsonObject item;
    item.insert(QLatin1String(k1), v1);
    item.insert(QLatin1String(k2), v2);
    item.insert(QLatin1String(k3), v3);
    return item;
}

QJsonObject foodItem(const L::FoodRow &row, const char *lastKey)
{
    return threeKeys("title", QString::fromUtf8(row.title), "detail", QString::fromUtf8(row.detail), lastKey,
                     QString::fromUtf8(row.basis));
}

QJsonObject beverageItem(const L::BeverageRow &row)
{
    return threeKeys("title", QString::fromUtf8(row.title), "recipe", QString::fromUtf8(row.recipe), "frequency",
                     QString::fromUtf8(row.frequency));
}

QJsonObject limitItem(const QString &title, const QString &detail, const char *priority, const char *basis)
{
    QJsonObject item = threeKeys("title", title, "detail", detail, "intake_basis", QString::fromUtf8(basis));
    item.insert(QStringLiteral("priority"), QString::fromUtf8(priority));
    return item;
}

QJsonObject starterItem(const char *period, const QString &action)
{
    QJsonObject item;
    item.insert(QStringLiteral("period"), QString::fromUtf8(period));
    item.insert(QStringLiteral("action"), action);
    return item;
}

QJsonObject hydrationPlan(const QJsonObject &intake, bool fluidCaution)
{
    const QString answer = joinedIntakeList(intake, QStringLiteral("hydration"));
    const QString hydration = normalizeTermText(answer);
    QString guide;
    QString step;
    if (fluidCaution) {
        guide = QString::fromUtf8(L::kGuideNoTarget);
        step = QString::fromUtf8(L::kStepFluid);
    } else {
        const bool male =
            normalizeTermText(joinedIntakeList(intake, QStringLiteral("gender"))) == QLatin1String("male");
        guide = QString::fromUtf8(L::kGuideTarget).arg(QString::fromUtf8(male ? L::kGlassesMale : L::kGlassesOther));
        step = QString::fromUtf8(hydration.contains(QLatin1String("under 4")) ? L::kStepUnderFour
                                 : hydration.contains(QLatin1String("4 6"))   ? L::kStepFourToSix
                                                                              : L::kStepDefault);
    }
    QJsonArray schedule;
    for (const L::ScheduleRow &row : L::kSchedule) {
        QJsonObject entry;
        entry.insert(QStringLiteral("time"), QString::fromUtf8(row.time));
        entry.insert(QStringLiteral("action"), QString::fromUtf8(fluidCaution ? row.withCaution : row.without));
        schedule.append(entry);
    }
    QJsonObject plan;
    plan.insert(QStringLiteral("recorded_pattern"), answer.isEmpty() ? QString::fromUtf8(C::kNotRecorded) : answer);
    plan.insert(QStringLiteral("status"),
                QString::fromUtf8(fluidCaution ? L::kHydrationLimited : L::kHydrationGeneral));
    plan.insert(QStringLiteral("daily_guide"), guide);
    plan.insert(QStringLiteral("starting_step"), step);
    plan.insert(QStringLiteral("schedule"), schedule);
    return plan;
}

} // namespace

QJsonObject buildPhilippineLifestylePlan(const QJsonObject &intake, const QJsonArray &bodySystems,
                                         const QJsonObject &personalizedConsultation)
{
    const LifestylePlanSignals s = workOutSignals(intake, bodySystems);

    QJsonArray tags;
    if (s.bloodPressureContext)
        tags.append(QString::fromUtf8(L::kTagBloodPressure));
    if (s.glucoseContext)
        tags.append(QString::fromUtf8(L::kTagGlucose));
    if (s.digestiveContext)
        tags.append(QString::fromUtf8(L::kTagDigestive));
    if (s.fluidCaution)
        tags.append(QString::fromUtf8(L::kTagFluid));
    for (const QString &area : s.resultFocusAreas)
        tags.append(QString::fromUtf8(L::kTagFocus).arg(area));
    if (tags.isEmpty())
        tags.append(QString::fromUtf8(L::kTagDefault));

    QJsonArray prioritize;
    prioritize.append(foodItem(L::kVegetables, "intake_basis"));
    prioritize.append(foodItem(L::kGrowFood, "intake_basis"));
    prioritize.append(foodItem(s.glucoseContext ? L::kGoGlucose : L::kGoDefault, "intake_basis"));
    prioritize.append(foodItem(s.digestiveContext ? L::kFiber : L::kWholeFruit, "intake_basis"));

    QJsonArray limit;
    if (s.allergyRecorded)
        limit.append(limitItem(QString::fromUtf8(L::kAllergyTitle),
                               QString::fromUtf8(L::kAllergyDetail).arg(s.allergyText), L::kPriorityAvoid,
                               L::kAllergyBasis));
    limit.append(limitItem(QString::fromUtf8(L::kSweetTitle),
                           QString::fromUtf8(s.glucoseContext ? L::kSweetDetailGlucose : L::kSweetDetail),
                           s.glucoseContext ? L::kPriorityDiscuss : L::kPriorityLimit,
                           s.glucoseContext ? L::kSweetBasisGlucose : L::kSweetBasis));
    limit.append(limitItem(QString::fromUtf8(L::kSaltyTitle), QString::fromUtf8(L::kSaltyDetail),
                           s.bloodPressureContext ? L::kPriorityDiscuss : L::kPriorityLimit,
                           s.bloodPressureContext ? L::kSaltyBasisPressure : L::kSaltyBasis));
    limit.append(limitItem(QString::fromUtf8(L::kFriedTitle), QString::fromUtf8(L::kFriedDetail), L::kPriorityLimit,
                           L::kFriedBasis));

    QJsonArray options;
    options.append(beverageItem(L::kWater));
    options.append(beverageItem(s.glucoseContext ? L::kFruitInsteadOfJuice : L::kSmallBlend));
    options.append(threeKeys("title", QString::fromUtf8(L::kSoupTitle), "recipe",
                             QString::fromUtf8(s.bloodPressureContext ? L::kSoupRecipePressure : L::kSoupRecipe),
                             "frequency", QString::fromUtf8(L::kSoupFrequency)));
    QJsonObject beverages;
    beverages.insert(QStringLiteral("strategy"),
                     QString::fromUtf8(s.glucoseContext ? L::kStrategyGlucose : L::kStrategy));
    beverages.insert(QStringLiteral("options"), options);

    QJsonArray supports;
    supports.append(foodItem(L::kAromatics, "status"));
    supports.append(foodItem(L::kEvening, "status"));
    supports.append(foodItem(L::kOutdoor, "status"));
    supports.append(foodItem(s.safetyHold ? L::kHerbalHold : L::kSalabat, "status"));

    const QJsonArray todayActions = personalizedConsultation.value(QStringLiteral("today_actions")).toArray();
    const QString firstAction = todayActions.isEmpty() ? QString() : todayActions.first().toString().trimmed();
    QJsonArray starter;
    starter.append(starterItem(L::kDayOne, QString::fromUtf8(L::kDayOneAction)));
    starter.append(starterItem(L::kDaysTwoToSix, firstAction.isEmpty()
                                                     ? QString::fromUtf8(L::kDefaultAction)
                                                     : QString::fromUtf8(L::kLinkedAction).arg(firstAction)));
    starter.append(starterItem(L::kDaySeven, QString::fromUtf8(L::kDaySevenAction)));

    QJsonObject safety;
    safety.insert(QStringLiteral("complete"), s.safetyRecordComplete);
    safety.insert(QStringLiteral("medicines_or_supplements_recorded"), s.medicinesOrSupplements);
    safety.insert(QStringLiteral("allergy_or_sensitivity_recorded"), s.allergyRecorded);
    safety.insert(QStringLiteral("pregnancy_or_breastfeeding_context"), s.pregnancyContext);
    safety.insert(QStringLiteral("fluid_caution_recorded"), s.fluidCaution);
    safety.insert(QStringLiteral("message"), QString::fromUtf8(L::kSafetyMessage));

    QJsonArray sources;
    for (const char *id : L::kSourceIds)
        sources.append(QString::fromUtf8(id));

    QJsonObject section;
    section.insert(QStringLiteral("title"), QString::fromUtf8(L::kTitle));
    section.insert(QStringLiteral("status"), QString::fromUtf8(s.safetyHold ? L::kStatusHold : L::kStatusReady));
    section.insert(QStringLiteral("focus_tags"), tags);
    section.insert(QStringLiteral("result_focus_areas"), QJsonArray::fromStringList(s.resultFocusAreas));
    section.insert(QStringLiteral("hydration_plan"), hydrationPlan(intake, s.fluidCaution));
    section.insert(QStringLiteral("foods_to_prioritize"), prioritize);
    section.insert(QStringLiteral("foods_to_limit"), limit);
    section.insert(QStringLiteral("juice_and_beverage_plan"), beverages);
    section.insert(QStringLiteral("natural_home_supports"), supports);
    section.insert(QStringLiteral("seven_day_starter"), starter);
    section.insert(QStringLiteral("safety_review"), safety);
    section.insert(QStringLiteral("source_ids"), sources);
    section.insert(QStringLiteral("scope"), QString::fromUtf8(L::kScope));
    return section;
}
