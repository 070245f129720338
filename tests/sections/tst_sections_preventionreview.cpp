// The prevention review: the blood-pressure confirmation with its adult-age
// condition, one opportunity per scenario, and the clarify notes in order.

#include "JsonFixture.h"
#include "TestSupport.h"

#include "sections/PreventionReview.h"

using vornexa::test::jsonObject;
using vornexa::test::strings;

namespace {

// Both notes are compared as whole strings, so a change to a single character in the review's
// wording fails these tests until the constant is changed with it.
const QString kBloodPressureNote = QStringLiteral(
    "Blood pressure: no usable reading is recorded. Arrange a proper blood-pressure check; symptoms alone cannot rule "
    "out hypertension.");
const QString kAgeNote = QStringLiteral(
    "Adult blood-pressure interpretation is not applied without a recorded age of at least 20; use age-appropriate "
    "clinical review.");

// A baseline that raises no note of its own, which lets tests count or list the notes exactly. Age
// and blood pressure are left out on purpose: each test inserts them or relies on their absence.
QJsonObject routineAnswers()
{
    return jsonObject(R"({"smoking": "Never", "activity": "Light", "diet": "Balanced", "alcohol": "None"})");
}

} // namespace

class PreventionReviewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row,
    // so the two must be renamed together.
    void bloodPressureNeedsAnAdultAgeUnlessVeryHigh_data();
    void bloodPressureNeedsAnAdultAgeUnlessVeryHigh();
    void missingAgeAndReadingGiveBothNotesInOrder();
    void emptyRoutineFieldsAddOneNoteEachInOrder();
    void dietLabelsNeedDetail_data();
    void dietLabelsNeedDetail();
    void opportunitiesFollowTheFinishedDocumentsScenarios();
};

void PreventionReviewTest::bloodPressureNeedsAnAdultAgeUnlessVeryHigh_data()
{
    // QJsonValue lets one column hold an age as text, as a number, or as Undefined for no age at
    // all.
    QTest::addColumn<QJsonValue>("age");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("priority"); // empty: no confirmation
    QTest::addColumn<bool>("readingNote");
    // Each number is one below its limit of 140 or 90, and 20 is the lowest adult age, so this row
    // pins three boundaries at once.
    QTest::newRow("139/89") << QJsonValue(QStringLiteral("20")) << "139/89"
                            << "" << false;
    // One number at its limit is enough: here 140 with a low 70, in the next row 90 with a normal
    // 120.
    QTest::newRow("140/70") << QJsonValue(QStringLiteral("45")) << "140/70"
                            << "confirm_reading" << false;
    QTest::newRow("120/90") << QJsonValue(QStringLiteral("45")) << "120/90"
                            << "confirm_reading" << false;
    // The higher tier works the same way, with 180 or 120 alone raising the priority to
    // prompt_review.
    QTest::newRow("180/80") << QJsonValue(QStringLiteral("45")) << "180/80"
                            << "prompt_review" << false;
    QTest::newRow("150/120") << QJsonValue(QStringLiteral("45")) << "150/120"
                             << "prompt_review" << false;
    // Extreme values must come through as entered, neither capped nor rejected.
    QTest::newRow("300/200 unchanged") << QJsonValue(QStringLiteral("45")) << "300/200"
                                       << "prompt_review" << false;
    // The blanks are tolerated when the numbers are read, yet the recorded text must still contain
    // them.
    QTest::newRow("blanks around slash") << QJsonValue(QStringLiteral("45")) << "150 / 95"
                                         << "confirm_reading" << false;
    QTest::newRow("numeric age 20") << QJsonValue(20) << "140/90"
                                    << "confirm_reading" << false;
    // A very high reading is named at any age, beside the age note; below
    // that, a reading without an adult age gets no confirmation.
    QTest::newRow("age 19 with 190/125 still prompts") << QJsonValue(QStringLiteral("19")) << "190/125"
                                                       << "prompt_review" << false;
    QTest::newRow("age missing with 185/110 still prompts") << QJsonValue(QJsonValue::Undefined) << "185/110"
                                                            << "prompt_review" << false;
    QTest::newRow("age in words with 190/125 still prompts") << QJsonValue(QStringLiteral("forty")) << "190/125"
                                                             << "prompt_review" << false;
    // Just under the very-high tier: 170 is below 180 and 119 is below 120. The reading counts as
    // usable, so only the age note appears.
    QTest::newRow("age 19 with 170/119") << QJsonValue(QStringLiteral("19")) << "170/119"
                                         << "" << false;
    QTest::newRow("age missing with 150/95") << QJsonValue(QJsonValue::Undefined) << "150/95"
                                             << "" << false;
    // A reading that cannot be used gives the blood-pressure note and no confirmation, even for an
    // adult.
    QTest::newRow("dash reading") << QJsonValue(QStringLiteral("45")) << "120-80"
                                  << "" << true;
    QTest::newRow("four digits") << QJsonValue(QStringLiteral("45")) << "1200/80"
                                 << "" << true;
}

void PreventionReviewTest::bloodPressureNeedsAnAdultAgeUnlessVeryHigh()
{
    QFETCH(QJsonValue, age);
    QFETCH(QString, reading);
    QFETCH(QString, priority);
    QFETCH(bool, readingNote);
    QJsonObject intake = routineAnswers();
    // Undefined rows leave the key out altogether, so the review sees an intake that has no age
    // field.
    if (!age.isUndefined())
        intake.insert(QStringLiteral("age"), age);
    intake.insert(QStringLiteral("blood_pressure"), reading);
    const QJsonObject review = buildPreventionReview(intake, QJsonObject());
    const QJsonArray confirmations = review.value(QStringLiteral("confirmations")).toArray();
    // Checked ahead of the early return below, so the count is compared with the array in rows
    // without a confirmation too.
    QCOMPARE(review.value(QStringLiteral("confirmation_count")).toInt(), confirmations.size());
    const QStringList clarify = strings(review.value(QStringLiteral("clarify")).toArray());
    QCOMPARE(clarify.contains(kBloodPressureNote), readingNote);
    // The expected age note is worked out from the row instead of having its own column. Going
    // through text handles both "20" and 20, while "forty" and Undefined convert to 0 and count as
    // not adult.
    const bool adult = age.toVariant().toString().toDouble() >= 20;
    QCOMPARE(clarify.contains(kAgeNote), !adult);
    if (!adult)
        QCOMPARE(clarify.first(), kAgeNote); // explains why the reading is not interpreted
    // Rows without a confirmation stop here, because the checks below read the first array entry.
    if (priority.isEmpty()) {
        QCOMPARE(confirmations.size(), 0);
        return;
    }
    QCOMPARE(confirmations.size(), 1);
    const QJsonObject item = confirmations.first().toObject();
    QCOMPARE(item.value(QStringLiteral("priority")).toString(), priority);
    // Compared with the raw input, so "150 / 95" must not come back as "150/95".
    QCOMPARE(item.value(QStringLiteral("recorded")).toString(), reading);
    const bool prompt = priority == QLatin1String("prompt_review");
    QCOMPARE(item.value(QStringLiteral("title")).toString(),
             prompt ? QString::fromUtf8("Very high entered blood pressure — review promptly")
                    : QStringLiteral("Confirm the entered blood pressure"));
    // Tested in both directions: a confirm_reading item must not open with the prompt wording.
    QCOMPARE(
        item.value(QStringLiteral("action")).toString().startsWith(QLatin1String("Arrange prompt clinical review")),
        prompt);
}

void PreventionReviewTest::missingAgeAndReadingGiveBothNotesInOrder()
{
    const QJsonObject review = buildPreventionReview(routineAnswers(), QJsonObject());
    // Comparing the whole list fixes the order and rules out extra notes. With no reading at all,
    // the blood-pressure note comes before the age note.
    QCOMPARE(strings(review.value(QStringLiteral("clarify")).toArray()), (QStringList{kBloodPressureNote, kAgeNote}));
    QCOMPARE(review.value(QStringLiteral("clarification_count")).toInt(), 2);
    QCOMPARE(review.value(QStringLiteral("schema")).toString(), QStringLiteral("intake-prevention-review-v1"));
}

void PreventionReviewTest::emptyRoutineFieldsAddOneNoteEachInOrder()
{
    // Three ways of being empty: smoking and alcohol are absent, activity is a number instead of
    // text, and diet is only blanks. The valid age and reading keep the other notes out of the
    // list.
    const QJsonObject review = buildPreventionReview(
        jsonObject(R"({"age": "30", "blood_pressure": "118/76", "activity": 3, "diet": "  "})"), QJsonObject());
    QCOMPARE(strings(review.value(QStringLiteral("clarify")).toArray()),
             (QStringList{"smoking: not recorded; clarify before selecting prevention topics.",
                          "activity: not recorded; clarify before selecting prevention topics.",
                          "diet: not recorded; clarify before selecting prevention topics.",
                          "alcohol: not recorded; clarify before selecting prevention topics."}));
}

void PreventionReviewTest::dietLabelsNeedDetail_data()
{
    QTest::addColumn<QString>("diet");
    QTest::addColumn<bool>("note");
    QTest::newRow("High-Carb") << "High-Carb" << true;
    // Letter case, outer blanks and repeated inner blanks must not matter, just as the hyphen
    // above does not.
    QTest::newRow("high fat") << " HIGH   fat " << true;
    // Sharing a word with a matched label is not enough to ask for detail.
    QTest::newRow("carb heavy") << "carb heavy" << false;
    QTest::newRow("balanced") << "Balanced" << false;
}

void PreventionReviewTest::dietLabelsNeedDetail()
{
    QFETCH(QString, diet);
    QFETCH(bool, note);
    QJsonObject intake = routineAnswers();
    // An adult age and a normal reading silence the other notes, so the size check below can only
    // be counting the diet note.
    intake.insert(QStringLiteral("age"), 40);
    intake.insert(QStringLiteral("blood_pressure"), QStringLiteral("118/76"));
    intake.insert(QStringLiteral("diet"), diet);
    const QStringList clarify =
        strings(buildPreventionReview(intake, QJsonObject()).value(QStringLiteral("clarify")).toArray());
    QCOMPARE(clarify.size(), note ? 1 : 0);
}

void PreventionReviewTest::opportunitiesFollowTheFinishedDocumentsScenarios()
{
    // The first scenario fills the fields that are copied across; the second has little beyond its
    // ids and title, to show what happens when they are missing.
    const QJsonObject document = jsonObject(R"({"lifestyle_continuation_scenarios": {"scenarios": [
      {"id": "tobacco-continuation", "driver_id": "tobacco", "title": "Tobacco", "recorded_pattern": "Daily",
       "population_association": "Association", "potential_topics": ["Lungs"], "protective_direction": "Quit",
       "source_ids": ["WHO-TOBACCO-2026"]},
      {"id": "other", "driver_id": "sleep", "title": "Sleep"}]}})");
    const QJsonObject review = buildPreventionReview(routineAnswers(), document);
    const QJsonArray opportunities = review.value(QStringLiteral("opportunities")).toArray();
    QCOMPARE(review.value(QStringLiteral("opportunity_count")).toInt(), 2);
    const QJsonObject first = opportunities.first().toObject();
    // The values are carried over under new names: recorded_pattern becomes recorded,
    // population_association becomes if_continued, and protective_direction becomes action.
    QCOMPARE(first.value(QStringLiteral("recorded")).toString(), QStringLiteral("Daily"));
    QCOMPARE(first.value(QStringLiteral("if_continued")).toString(), QStringLiteral("Association"));
    QCOMPARE(first.value(QStringLiteral("action")).toString(), QStringLiteral("Quit"));
    // This sentence appears nowhere in the scenario, so the review has to supply it. The sleep
    // scenario gets an empty track and still counts as an opportunity.
    QCOMPARE(first.value(QStringLiteral("track")).toString(),
             QStringLiteral("Track tobacco use and exposure triggers; choose a quit-support step together."));
    QCOMPARE(opportunities.last().toObject().value(QStringLiteral("track")).toString(), QString());
    QCOMPARE(opportunities.last().toObject().value(QStringLiteral("prediction_status")).toString(),
             QStringLiteral("not_predicted"));
    // The same answers without a document give none, so opportunities come from the scenarios and
    // not from the intake.
    QCOMPARE(buildPreventionReview(routineAnswers(), QJsonObject()).value(QStringLiteral("opportunity_count")).toInt(),
             0);
}

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included here, after the
// class definition, or its meta-object code would be missing at link time.
VORNEXA_TEST_MAIN_CORE(PreventionReviewTest)
#include "tst_sections_preventionreview.moc"
