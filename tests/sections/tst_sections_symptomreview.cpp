// Symptom conversation review: reported wording by the 16-area vocabulary
// with negation and family scope closed at sentence ends, the two structured
// answers, confirmation questions for focus systems, excerpts and large text.

#include "TestSupport.h"

#include "sections/SymptomConversationReview.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>

namespace {

// Collects the ids in the order of the section, so comparing the list also reveals a wrong order
// or a repeated area.
QStringList reportedIds(const QJsonObject &section)
{
    QStringList ids;
    for (const QJsonValue &value : section.value(QStringLiteral("reported_symptoms")).toArray())
        ids << value.toObject().value(QStringLiteral("id")).toString();
    return ids;
}

// On an empty array at(0) gives an undefined value and so an empty object. A missing entry
// therefore fails the comparisons that follow instead of crashing the test.
QJsonObject firstReported(const QJsonObject &section)
{
    return section.value(QStringLiteral("reported_symptoms")).toArray().at(0).toObject();
}

// Builds a body system record whose name and basis are derived from the id, so text copied into a
// question can be traced back: "digestive" gives "digestive name" and "Basis of digestive". Having
// two parameters keeps it apart from the C library's system(const char *).
QJsonObject system(const QString &id, const QString &status)
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), id + QStringLiteral(" name")},
                       {QStringLiteral("status"), status},
                       {QStringLiteral("basis"), QStringLiteral("Basis of ") + id}};
}

} // namespace

// Checks the section that buildSymptomConversationReview makes from an intake object and an array
// of body systems. The intake leads to the reported entries and the systems to the confirmation
// questions, so most tests leave one of the two empty to look at the other alone. The helpers
// above read the entries back from the section. No state is kept between the tests, and the last
// one prints its running time without judging it.
class SymptomReviewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reportedWordingIsFoundByTheVocabulary_data();
    void reportedWordingIsFoundByTheVocabulary();
    void theFirstFieldAndTermDecideTheEntry();
    void structuredAnswersAddWhatTheWordingDidNot();
    void excerptsAreCappedAt180Characters_data();
    void excerptsAreCappedAt180Characters();
    void questionsFollowTheFocusStatuses();
    void anIntakeWithoutWordingReportsNothing();
    void aMegabyteOfConcernsStaysQuick();
};

void SymptomReviewTest::reportedWordingIsFoundByTheVocabulary_data()
{
    QTest::addColumn<QJsonObject>("intake");
    QTest::addColumn<QStringList>("expected");

    const auto concerns = [](const char *text) {
        return QJsonObject{{QStringLiteral("concerns"), QString::fromUtf8(text)}};
    };
    QTest::newRow("chest pain when climbing stairs")
        << concerns("I get chest pain when climbing stairs") << QStringList{"reported-heart-circulation"};
    // The denial carries on across "or". If it stopped at the first term, dizziness would be
    // reported.
    QTest::newRow("no chest pain or dizziness: both denied") << concerns("No chest pain or dizziness") << QStringList();
    // Here "No" belongs to fever only. Without the stop at the full stop it would reach chest
    // pain, and the list would be empty.
    QTest::newRow("a sentence end closes the denial")
        << concerns("No fever. Chest pain at night.") << QStringList{"reported-heart-circulation"};
    // "Frequent urination" is an accepted term of two areas, so one phrase gives two entries,
    // while dizziness before the semicolon remains denied.
    QTest::newRow("a semicolon closes it too")
        << concerns("No dizziness; frequent urination lately")
        << QStringList{"reported-metabolism-blood-sugar", "reported-kidney-urinary"};
    // The wording is a symptom phrase without any denial. It is left out because the sentence is
    // about the mother, not the client.
    QTest::newRow("family history does not count") << concerns("My mother has frequent headache") << QStringList();
    // Two phrases lead to four ids because a term can belong to more than one area, and still no
    // area appears twice.
    QTest::newRow("shared terms give one entry per area, in table order")
        << concerns("Shortness of breath and blurred vision")
        << QStringList{"reported-heart-circulation", "reported-metabolism-blood-sugar", "reported-respiratory",
                       "reported-eyes-vision"};
    QTest::newRow("movement context is read")
        << QJsonObject{{QStringLiteral("movement_context"), QStringLiteral("Knee joint pain on stairs")}}
        << QStringList{"reported-muscle-bone-joint"};
    // Neither the number in concerns nor the array in sleep is text. Both are passed over as if
    // there were no answer, and the section is still built.
    QTest::newRow("a non-text concerns value is skipped")
        << QJsonObject{{QStringLiteral("concerns"), 42}, {QStringLiteral("sleep"), QJsonArray()}} << QStringList();
}

void SymptomReviewTest::reportedWordingIsFoundByTheVocabulary()
{
    QFETCH(QJsonObject, intake);
    QFETCH(QStringList, expected);
    // The systems array is empty, so the result depends on the intake alone.
    const QJsonObject section = buildSymptomConversationReview(intake, QJsonArray());
    QCOMPARE(reportedIds(section), expected);
    // The list, its count and the status text have to agree. An empty list goes with a count of 0
    // and the "no phrase detected" status; one entry is enough for the other status.
    QCOMPARE(section.value(QStringLiteral("reported_symptom_count")).toInt(), expected.size());
    QCOMPARE(section.value(QStringLiteral("reported_status")).toString(),
             expected.isEmpty() ? QStringLiteral("no_reviewed_symptom_phrase_detected")
                                : QStringLiteral("client_reported_wording_available"));
}

void SymptomReviewTest::theFirstFieldAndTermDecideTheEntry()
{
    // Reported in every field: concerns give the entry, with the first
    // accepted term of the area's order.
    const QJsonObject intake{{QStringLiteral("concerns"), QStringLiteral("I get chest pain after meals")},
                             {QStringLiteral("consultation_notes"), QStringLiteral("Chest pain also noted here")},
                             {QStringLiteral("movement_context"), QStringLiteral("Palpitation while jogging")}};
    QJsonObject entry = firstReported(buildSymptomConversationReview(intake, QJsonArray()));
    // All three fields would give an entry for the same area. The source field shows that concerns
    // won, and the term shows that its own wording was used, not the "Palpitation" of
    // movement_context.
    QCOMPARE(entry.value(QStringLiteral("source_field")).toString(), QStringLiteral("concerns"));
    QCOMPARE(entry.value(QStringLiteral("recorded_term")).toString(), QStringLiteral("chest pain"));
    QCOMPARE(entry.value(QStringLiteral("label")).toString(), QStringLiteral("Circulation-related experience"));
    QCOMPARE(entry.value(QStringLiteral("status")).toString(), QStringLiteral("client_reported_wording"));
    QCOMPARE(entry.value(QStringLiteral("scope")).toString(),
             QString::fromUtf8(u8"The client\u2019s own recorded wording is shown without assigning a cause, "
                               u8"severity, or diagnosis."));

    // Denied in concerns, reported in the notes: the notes give the entry.
    const QJsonObject denied{{QStringLiteral("concerns"), QStringLiteral("No chest pain")},
                             {QStringLiteral("consultation_notes"), QStringLiteral("  Racing   heart at night ")}};
    // A denial in concerns does not settle the area. The search goes on to the next field, which
    // here reports the symptom.
    entry = firstReported(buildSymptomConversationReview(denied, QJsonArray()));
    QCOMPARE(entry.value(QStringLiteral("source_field")).toString(), QStringLiteral("consultation_notes"));
    // The term is found although three blanks separate its words, and it is given in the lower
    // case of the vocabulary, not as "Racing".
    QCOMPARE(entry.value(QStringLiteral("recorded_term")).toString(), QStringLiteral("racing heart"));
    // The excerpt keeps the client's capital letter, but blanks at the ends are removed and runs
    // inside are reduced to one: "  Racing   heart at night " becomes "Racing heart at night".
    QCOMPARE(entry.value(QStringLiteral("recorded_excerpt")).toString(), QStringLiteral("Racing heart at night"));
}

void SymptomReviewTest::structuredAnswersAddWhatTheWordingDidNot()
{
    // The blanks around "poor" must not prevent the match. Moderate is an answer too, but one that
    // adds no entry.
    QJsonObject intake{{QStringLiteral("sleep"), QStringLiteral(" poor ")},
                       {QStringLiteral("stress"), QStringLiteral("Moderate")}};
    QJsonObject section = buildSymptomConversationReview(intake, QJsonArray());
    QCOMPARE(reportedIds(section), QStringList{"reported-sleep-recovery"});
    const QJsonObject entry = firstReported(section);
    QCOMPARE(entry.value(QStringLiteral("status")).toString(), QStringLiteral("client_reported_structured_answer"));
    // The recorded term is the trimmed answer, while the label is a fixed phrase for the entry.
    QCOMPARE(entry.value(QStringLiteral("recorded_term")).toString(), QStringLiteral("poor"));
    QCOMPARE(entry.value(QStringLiteral("label")).toString(), QStringLiteral("Poor sleep quality"));

    // "Trouble sleeping" now reports the sleep area through the wording while the answer "poor" is
    // still in the intake. Inserting stress again replaces the earlier Moderate.
    intake.insert(QStringLiteral("concerns"), QStringLiteral("Trouble sleeping most nights"));
    intake.insert(QStringLiteral("stress"), QStringLiteral("HIGH"));
    section = buildSymptomConversationReview(intake, QJsonArray());
    // Sleep appears once although both the wording and the answer point to it. The second id comes
    // from the stress answer alone, as the concerns do not mention it.
    QCOMPARE(reportedIds(section), (QStringList{"reported-sleep-recovery", "reported-brain-nervous"}));
    // When both sources name an area, the wording gives the entry, so the status is no longer the
    // structured one seen above.
    QCOMPARE(firstReported(section).value(QStringLiteral("status")).toString(),
             QStringLiteral("client_reported_wording"));
    // HIGH is matched regardless of case, yet the excerpt shows it as the client entered it.
    QCOMPARE(section.value(QStringLiteral("reported_symptoms"))
                 .toArray()
                 .at(1)
                 .toObject()
                 .value(QStringLiteral("recorded_excerpt"))
                 .toString(),
             QStringLiteral("HIGH"));
}

void SymptomReviewTest::excerptsAreCappedAt180Characters_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("excerptLength");
    // The limit is inclusive: 180 characters pass unchanged, while 181 already lose their last
    // four characters to make room for three dots.
    QTest::newRow("300 characters") << 300 << 180;
    QTest::newRow("exactly 180") << 180 << 180;
    QTest::newRow("181") << 181 << 180;
}

void SymptomReviewTest::excerptsAreCappedAt180Characters()
{
    QFETCH(int, length);
    QFETCH(int, excerptLength);
    // The note must begin with a reported symptom, otherwise there is no entry and no excerpt to
    // measure. The padding is made of letters because runs of blanks would be reduced and change
    // the length.
    QString note = QStringLiteral("Cough at night ");
    while (note.size() < length)
        note += QLatin1Char('x');
    // Padding adds one character at a time, so the rows given here already have the exact length.
    // Cutting matters only for a length below the 15 characters of the opening words.
    note.truncate(length);
    const QJsonObject entry =
        firstReported(buildSymptomConversationReview(QJsonObject{{QStringLiteral("consultation_notes"), note}}, {}));
    const QString excerpt = entry.value(QStringLiteral("recorded_excerpt")).toString();
    QCOMPARE(excerpt.size(), excerptLength);
    // 177 characters and three dots make 180, so the dots count towards the limit.
    if (length > 180)
        QCOMPARE(excerpt, note.left(177) + QStringLiteral("..."));
    else
        QCOMPARE(excerpt, note);
}

void SymptomReviewTest::questionsFollowTheFocusStatuses()
{
    // Of these eight elements only digestive and respiratory lead to a question. Context and
    // baseline statuses give none, the text "odd" is skipped, and unknown-area gets none despite
    // its priority status. The ears-balance id occurs twice: its first status would earn a
    // question, but the later baseline entry leaves it without one.
    const QJsonArray systems{system("digestive", "discussion_priority"),
                             system("respiratory", "wellness_support"),
                             system("skin-hair-nails", "context_available"),
                             system("oral-dental", "baseline"),
                             system("ears-balance", "wellness_support"),
                             system("ears-balance", "baseline"),
                             QStringLiteral("odd"),
                             system("unknown-area", "discussion_priority")};
    const QJsonObject section = buildSymptomConversationReview(QJsonObject(), systems);
    const QJsonArray questions = section.value(QStringLiteral("confirmation_questions")).toArray();
    QCOMPARE(questions.size(), 2);
    QCOMPARE(section.value(QStringLiteral("confirmation_question_count")).toInt(), 2);
    const QJsonObject digestive = questions.at(0).toObject();
    QCOMPARE(digestive.value(QStringLiteral("id")).toString(), QStringLiteral("ask-digestive"));
    // The name and the reason asked are copied from the system record, unlike the examples and the
    // prompt below, which the record does not contain and the builder supplies for the area.
    QCOMPARE(digestive.value(QStringLiteral("body_system_name")).toString(), QStringLiteral("digestive name"));
    QCOMPARE(digestive.value(QStringLiteral("why_asked")).toString(), QStringLiteral("Basis of digestive"));
    QCOMPARE(digestive.value(QStringLiteral("examples")).toArray(),
             (QJsonArray{QStringLiteral("abdominal discomfort"), QStringLiteral("bloating or heartburn"),
                         QStringLiteral("nausea"), QStringLiteral("constipation or diarrhea")}));
    QCOMPARE(digestive.value(QStringLiteral("prompt")).toString(),
             QString::fromUtf8(u8"Are you experiencing abdominal discomfort, bloating, heartburn, nausea, "
                               u8"constipation, or diarrhea\u2014and when does it happen?"));
    QCOMPARE(digestive.value(QStringLiteral("display_status")).toString(), QStringLiteral("ask_do_not_assume"));
    QCOMPARE(questions.at(1).toObject().value(QStringLiteral("id")).toString(), QStringLiteral("ask-respiratory"));
    // No reported wording was needed for a question.
    QCOMPARE(section.value(QStringLiteral("reported_symptom_count")).toInt(), 0);
}

void SymptomReviewTest::anIntakeWithoutWordingReportsNothing()
{
    // Both structured fields are filled in, but Good and Low are not answers that add an entry,
    // and a baseline system asks no question. The section is still complete, with its counts at 0
    // and its fixed texts in place.
    const QJsonObject section =
        buildSymptomConversationReview(QJsonObject{{QStringLiteral("sleep"), QStringLiteral("Good")},
                                                   {QStringLiteral("stress"), QStringLiteral("Low")}},
                                       QJsonArray{system("digestive", "baseline")});
    QCOMPARE(section.value(QStringLiteral("reported_status")).toString(),
             QStringLiteral("no_reviewed_symptom_phrase_detected"));
    QCOMPARE(section.value(QStringLiteral("reported_symptom_count")).toInt(), 0);
    QCOMPARE(section.value(QStringLiteral("confirmation_question_count")).toInt(), 0);
    QCOMPARE(section.value(QStringLiteral("inference_status")).toString(),
             QStringLiteral("no_unreported_symptom_inferred"));
    QCOMPARE(section.value(QStringLiteral("urgent_symptom_boundary")).toString(),
             QString::fromUtf8(u8"This wellness review does not assess urgency. If a client reports a current severe, "
                               u8"sudden, or rapidly worsening symptom, pause the routine consultation and follow the "
                               u8"organization\u2019s emergency procedure."));
    // The number of keys is fixed, so adding or removing a field of the section has to be matched
    // here.
    QCOMPARE(section.size(), 9);
}

void SymptomReviewTest::aMegabyteOfConcernsStaysQuick()
{
    // About a megabyte of ordinary words with one reported symptom at the end.
    QString concerns;
    // The sentence has 31 characters, so the loop runs 33,826 times and ends at 1,048,606. Each
    // copy ends with a full stop, which makes the review close tens of thousands of sentences.
    while (concerns.size() < 1024 * 1024)
        concerns += QStringLiteral("walking daily and eating well. ");
    // The only symptom stands in the last sentence, so the review has to get through the whole
    // text to find it.
    concerns += QStringLiteral("Some bloating after dinner.");
    QElapsedTimer timer;
    timer.start();
    const QJsonObject section =
        buildSymptomConversationReview(QJsonObject{{QStringLiteral("concerns"), concerns}}, QJsonArray());
    // The time is read right after the call so that the comparisons below are not part of it.
    const qint64 elapsed = timer.elapsed();
    QCOMPARE(reportedIds(section), QStringList{"reported-digestive"});
    // The text is far longer than the limit, so the excerpt must have exactly the capped length.
    QCOMPARE(firstReported(section).value(QStringLiteral("recorded_excerpt")).toString().size(), 180);
    // Linear work: a rescan per token would take minutes here, past the
    // test's time-out; the figure is printed, not held to a bound.
    qInfo("reviewed in %lld ms", elapsed);
}

VORNEXA_TEST_MAIN_CORE(SymptomReviewTest)
#include "tst_sections_symptomreview.moc"
