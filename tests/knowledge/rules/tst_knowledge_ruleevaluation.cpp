// Rule evaluation: every match kind, the evidence it leaves, and the
// evidence register.

#include "TestSupport.h"

#include "knowledge/RuleEvaluation.h"

#include <QSqlField>
#include <QSqlRecord>

namespace {

// Builds a rule row in memory, so the rule can be evaluated with no database or query. The two
// limits default to 0, which lets tests of text kinds leave them out; numeric kinds must pass
// them.
QSqlRecord ruleRow(const QString &field, const QString &kind, const QString &value, double minimum = 0,
                   double maximum = 0)
{
    QSqlRecord record;
    // Each value sits in a QVariant, which remembers whether a QString or a double went in. The
    // loop below relies on that to give each field its type.
    const QList<QPair<QString, QVariant>> columns = {{QStringLiteral("field_name"), field},
                                                     {QStringLiteral("match_kind"), kind},
                                                     {QStringLiteral("match_value"), value},
                                                     {QStringLiteral("minimum"), minimum},
                                                     {QStringLiteral("maximum"), maximum}};
    for (const auto &column : columns) {
        // Typing the field from its own value keeps a limit such as 18.5 a double, instead of text
        // or a whole number, on its way to the rule.
        QSqlField sqlField(column.first, column.second.type());
        sqlField.setValue(column.second);
        record.append(sqlField);
    }
    return record;
}

} // namespace

// QtTest runs the private slots as test functions. Where a slot has a twin ending in _data, the
// twin runs first and the slot then runs once per row of its table. Each slot builds its own
// texts, numbers and evidence, so the tests do not depend on their order.
class RuleEvaluationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matchKinds_data();
    void matchKinds();
    void joinedExcerptsShowEachPartOnce_data();
    void joinedExcerptsShowEachPartOnce();
    void evidenceIsResetPerEvaluation();
    void evidenceRegister();
};

// A row reads in three parts: the rule (field, kind, value, limits), what the client recorded, and
// the expected result with its evidence. Values must follow the order of the addColumn calls.
// Limits are written 0.0, not 0, because QtTest checks the type of each value against its column
// and an int does not fit a double column.
void RuleEvaluationTest::matchKinds_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QString>("recordedText");  // empty: the field has no text
    QTest::addColumn<double>("recordedNumber"); // NaN: the field has no number
    QTest::addColumn<bool>("matched");
    QTest::addColumn<QString>("decision");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("method");
    QTest::addColumn<bool>("negationChecked");

    // NaN marks "no number" because 0 could be a real reading and so could not stand for a missing
    // one.
    const double none = qQNaN();
    // Presence finds no particular word, so the term stays empty although the rule is accepted.
    // The excerpt still shows the recorded "105".
    QTest::newRow("present") << "blood_sugar"
                             << "present"
                             << "" << 0.0 << 0.0 << "105" << none << true << "accepted"
                             << ""
                             << "validated_presence" << false;
    // "--" is not an empty string, so it does reach the rule as recorded text. The rule itself has
    // to see that punctuation alone is no answer.
    QTest::newRow("present punctuation only") << "blood_sugar"
                                              << "present"
                                              << "" << 0.0 << 0.0 << "--" << none << false << ""
                                              << ""
                                              << "" << false;
    // Both sides are normalised before they are compared: "3+ daily" and "3+ Daily" become "3
    // daily". The term holds that normalised form, while the excerpt keeps the client's own
    // spelling.
    QTest::newRow("equals normalised") << "caffeine"
                                       << "equals"
                                       << "3+ daily" << 0.0 << 0.0 << "3+ Daily" << none << true << "accepted"
                                       << "3 daily"
                                       << "exact_category" << false;
    QTest::newRow("equals other") << "sleep"
                                  << "equals"
                                  << "poor" << 0.0 << 0.0 << "good" << none << false << ""
                                  << ""
                                  << "" << false;
    // Rule value and answer are both empty here. Two empty strings are equal, yet an unanswered
    // field must not match.
    QTest::newRow("equals empty field") << "sleep"
                                        << "equals"
                                        << "" << 0.0 << 0.0 << "" << none << false << ""
                                        << ""
                                        << "" << false;
    // Only "No" equals the rule value once case is ignored; the other answers say no in different
    // words. not_equal has to reject them too, or "never" would count as smoking. The answer goes
    // into the row name so that a failure shows which one broke.
    for (const char *answer : {"No", "none", "never", "non-smoker", "not currently"})
        QTest::newRow(qPrintable(QStringLiteral("not_equal %1").arg(QLatin1String(answer))))
            << "smoking"
            << "not_equal"
            << "no" << 0.0 << 0.0 << answer << none << false << ""
            << ""
            << "" << false;
    // For not_equal the term is the client's answer in lower case, not the rule's "no", since the
    // answer is what made the rule match.
    QTest::newRow("not_equal occasionally") << "smoking"
                                            << "not_equal"
                                            << "no" << 0.0 << 0.0 << "Occasionally" << none << true << "accepted"
                                            << "occasionally"
                                            << "structured_category" << false;
    QTest::newRow("not_equal yes") << "smoking"
                                   << "not_equal"
                                   << "no" << 0.0 << 0.0 << "yes" << none << true << "accepted"
                                   << "yes"
                                   << "structured_category" << false;
    // The value is a list of alternatives separated by "|". The term names the one that was found,
    // here "insomnia", not the whole list.
    QTest::newRow("contains accepted") << "goal_text"
                                       << "contains_any"
                                       << "sleep|insomnia|rest" << 0.0 << 0.0 << "Trouble with insomnia" << none << true
                                       << "accepted"
                                       << "insomnia"
                                       << "exact_term_with_negation_scope" << true;
    // A negated term does not match, but it still leaves a full record: decision, term, method and
    // negationChecked are filled although the result is false. Callers must not read a non-empty
    // decision as a match.
    QTest::newRow("contains negated") << "goal_text"
                                      << "contains_any"
                                      << "sleep|insomnia|rest" << 0.0 << 0.0 << "I never have insomnia" << none << false
                                      << "suppressed_negated"
                                      << "insomnia"
                                      << "exact_term_with_negation_scope" << true;
    // The condition belongs to a relative, so the result is false. It gets a decision of its own,
    // which keeps it apart from a denial by the client.
    QTest::newRow("contains family") << "goal_text"
                                     << "contains_any"
                                     << "sleep|insomnia|rest" << 0.0 << 0.0 << "My mother has insomnia" << none << false
                                     << "context_only_family_history"
                                     << "insomnia"
                                     << "exact_term_with_negation_scope" << true;
    // "sleep" is negated in the first sentence, but the search must go on: the negation does not
    // reach into the second sentence, where "rest" is accepted. The evidence then describes "rest"
    // and not the suppressed term.
    QTest::newRow("contains later term accepted")
        << "goal_text"
        << "contains_any"
        << "sleep|rest" << 0.0 << 0.0 << "No sleep issue. Want rest" << none << true << "accepted"
        << "rest"
        << "exact_term_with_negation_scope" << true;
    // Terms may be stems: "hydrat" is found at the start of "hydrated". The evidence names the
    // stem from the rule, not the whole word.
    QTest::newRow("contains stem") << "goal_text"
                                   << "contains_any"
                                   << "hydrat|water" << 0.0 << 0.0 << "Stay hydrated" << none << true << "accepted"
                                   << "hydrat"
                                   << "exact_term_with_negation_scope" << true;
    // With no term found there is nothing to check for negation, so the flag stays false and the
    // record blank, unlike in the suppressed cases above.
    QTest::newRow("contains nothing") << "goal_text"
                                      << "contains_any"
                                      << "sleep|rest" << 0.0 << 0.0 << "energy" << none << false << ""
                                      << ""
                                      << "" << false;
    // The limit itself counts: 140 meets a minimum of 140. A numeric field has no recorded text
    // here, so the number written as text serves as both term and excerpt.
    QTest::newRow("at_least equal") << "bp_systolic"
                                    << "at_least"
                                    << "" << 140.0 << 0.0 << "" << 140.0 << true << "accepted"
                                    << "140"
                                    << "validated_numeric_threshold" << false;
    QTest::newRow("at_least below") << "bp_systolic"
                                    << "at_least"
                                    << "" << 140.0 << 0.0 << "" << 139.0 << false << ""
                                    << ""
                                    << "" << false;
    // The minimum is 0 on purpose. If a missing number were read as 0 it would pass this
    // threshold, so the row shows that missing and zero are kept apart.
    QTest::newRow("at_least missing") << "bp_systolic"
                                      << "at_least"
                                      << "" << 0.0 << 0.0 << "" << none << false << ""
                                      << ""
                                      << "" << false;
    // The lower end belongs to the range, so 18.5 matches 18.5 to 23.
    QTest::newRow("range lower end") << "bmi"
                                     << "range"
                                     << "" << 18.5 << 23.0 << "" << 18.5 << true << "accepted"
                                     << "18.5"
                                     << "validated_numeric_range" << false;
    QTest::newRow("range inside") << "bmi"
                                  << "range"
                                  << "" << 18.5 << 23.0 << "" << 22.99 << true << "accepted"
                                  << "22.99"
                                  << "validated_numeric_range" << false;
    // The upper end does not belong to the range. Two ranges that meet at 23 therefore never both
    // claim a value of exactly 23.
    QTest::newRow("range upper end excluded") << "bmi"
                                              << "range"
                                              << "" << 18.5 << 23.0 << "" << 23.0 << false << ""
                                              << ""
                                              << "" << false;
    // The term is written with six significant digits, so 24.9999999 appears as "25". The limits
    // are far apart to leave the text as the point of this row.
    QTest::newRow("range six digits") << "bmi"
                                      << "range"
                                      << "" << 0.0 << 200.0 << "" << 24.9999999 << true << "accepted"
                                      << "25"
                                      << "validated_numeric_range" << false;
    // Rule value and answer are both "poor", so a fallback to plain equality would match. An
    // unknown kind must match nothing and leave no evidence.
    QTest::newRow("unknown kind") << "sleep"
                                  << "similar"
                                  << "poor" << 0.0 << 0.0 << "poor" << none << false << ""
                                  << ""
                                  << "" << false;
}

void RuleEvaluationTest::matchKinds()
{
    QFETCH(QString, field);
    QFETCH(QString, kind);
    QFETCH(QString, value);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(QString, recordedText);
    QFETCH(double, recordedNumber);
    QFETCH(bool, matched);
    QFETCH(QString, decision);
    QFETCH(QString, term);
    QFETCH(QString, method);
    QFETCH(bool, negationChecked);

    // An empty text is left out of the map instead of being stored as an empty string, so these
    // rows test a field that is absent.
    FieldTexts texts;
    if (!recordedText.isEmpty())
        texts.insert(field, recordedText);
    FieldNumbers numbers;
    // NaN differs from itself, so comparing with the marker value would not work; qIsNaN is needed
    // to recognise it.
    if (!qIsNaN(recordedNumber))
        numbers.insert(field, recordedNumber);

    RuleEvidence evidence;
    QCOMPARE(evaluateIntakeRule(ruleRow(field, kind, value, minimum, maximum), texts, numbers, &evidence), matched);
    QCOMPARE(evidence.decision, decision);
    QCOMPARE(evidence.term, term);
    QCOMPARE(evidence.method, method);
    QCOMPARE(evidence.negationChecked, negationChecked);
    if (!decision.isEmpty()) {
        // The excerpt is the recorded text, or the term when there is none.
        const QString expected = recordedText.simplified().isEmpty() ? term : recordedText.simplified();
        QCOMPARE(evidence.recordedExcerpt, expected);
    }
    // Without an evidence record the result is the same.
    QCOMPARE(evaluateIntakeRule(ruleRow(field, kind, value, minimum, maximum), texts, numbers), matched);
}

// Every recorded text must hold one of the terms sleep, water, rest or insomnia without a
// negation, because the test expects a match before it looks at the excerpt. A new row without
// such a term fails there.
void RuleEvaluationTest::joinedExcerptsShowEachPartOnce_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("recordedText");
    QTest::addColumn<QString>("excerpt");
    // The joined texts carry ". " joints for the matcher; the excerpt a client
    // reads joins the non-empty parts once, without a doubled stop.
    QTest::newRow("empty conditions and concerns") << "client_narrative"
                                                   << ". . Drink more water"
                                                   << "Drink more water";
    // The concern ends in its own stop and the joint adds another, which gives "..". The excerpt
    // keeps one of them.
    QTest::newRow("concern with its own stop") << "concern_goal_text"
                                               << "Wakes up at night.. Better sleep"
                                               << "Wakes up at night. Better sleep";
    // Here the joint's stop follows "!". The stop goes and the client's exclamation mark stays.
    QTest::newRow("concern ending in an exclamation") << "concern_goal_text"
                                                      << "Always tired!. More rest"
                                                      << "Always tired! More rest";
    // The empty goal leaves a trailing joint, which is dropped together with its stop.
    QTest::newRow("goal left empty") << "goal_text"
                                     << "Trouble with insomnia. "
                                     << "Trouble with insomnia";
    // The ". " after "Dr" looks just like a joint. The text has to come through unchanged all the
    // same.
    QTest::newRow("inner sentences stay") << "client_narrative"
                                          << "Asthma. Gout. Dr. Cruz said rest. Sleep more"
                                          << "Asthma. Gout. Dr. Cruz said rest. Sleep more";
    // This field is not a joined one, so ".." is the client's own typing and stays. The same two
    // characters are reduced in concern_goal_text above, which means the clean-up depends on the
    // field and not on the text alone.
    QTest::newRow("a single answer keeps its text") << "allergies"
                                                    << "Dust.. and more rest"
                                                    << "Dust.. and more rest";
}

void RuleEvaluationTest::joinedExcerptsShowEachPartOnce()
{
    QFETCH(QString, field);
    QFETCH(QString, recordedText);
    QFETCH(QString, excerpt);
    FieldTexts texts;
    texts.insert(field, recordedText);
    RuleEvidence evidence;
    // One contains_any rule with four terms serves all rows of the table. QVERIFY leaves the
    // function on failure, so the excerpt is compared only after a real match.
    QVERIFY(evaluateIntakeRule(
        ruleRow(field, QStringLiteral("contains_any"), QStringLiteral("sleep|water|rest|insomnia"), 0.0, 0.0), texts,
        FieldNumbers(), &evidence));
    QCOMPARE(evidence.decision, QStringLiteral("accepted"));
    QCOMPARE(evidence.recordedExcerpt, excerpt);
    // The matcher's own text is left as it was.
    QCOMPARE(texts.value(field), recordedText);
}

void RuleEvaluationTest::evidenceIsResetPerEvaluation()
{
    FieldTexts texts{{QStringLiteral("goal_text"), QStringLiteral("I never have insomnia")},
                     {QStringLiteral("concerns"), QStringLiteral("fine")}};
    // The same record is passed to both evaluations on purpose; a fresh one for the second call
    // would hide anything left over from the first.
    RuleEvidence evidence;
    QVERIFY(!evaluateIntakeRule(
        ruleRow(QStringLiteral("goal_text"), QStringLiteral("contains_any"), QStringLiteral("insomnia")), texts, {},
        &evidence));
    QCOMPARE(evidence.decision, QStringLiteral("suppressed_negated"));

    // A later rule that does not match must not carry the earlier record; if
    // it did, the register would file "insomnia" under the later field.
    QVERIFY(!evaluateIntakeRule(
        ruleRow(QStringLiteral("concerns"), QStringLiteral("contains_any"), QStringLiteral("sleep")), texts, {},
        &evidence));
    QVERIFY(evidence.decision.isEmpty());
    QVERIFY(evidence.term.isEmpty());
    // A blank record must add no entry, so callers can pass on the evidence of each rule without
    // asking first whether it matched.
    EvidenceMap map;
    appendEvidenceRecord(QStringLiteral("concerns"), evidence, &map);
    QVERIFY(map.isEmpty());
}

void RuleEvaluationTest::evidenceRegister()
{
    EvidenceMap map;
    // The members are filled by position: term, excerpt, method, decision, negation flag. The
    // first four are strings, so swapping two of them would still compile.
    RuleEvidence presence{QString(), QStringLiteral("105"), QStringLiteral("validated_presence"),
                          QStringLiteral("accepted"), false};
    appendEvidenceRecord(QStringLiteral("blood_sugar"), presence, &map);
    // This record has a term, unlike the one before. It is kept out as well, so a term alone is
    // not enough to be registered; both have the negation flag false.
    RuleEvidence category{QStringLiteral("poor"), QStringLiteral("poor"), QStringLiteral("exact_category"),
                          QStringLiteral("accepted"), false};
    appendEvidenceRecord(QStringLiteral("sleep"), category, &map);
    QVERIFY(map.isEmpty()); // only free-text matches are registered

    RuleEvidence first{QStringLiteral("sleep"), QStringLiteral("first"), QStringLiteral("m"),
                       QStringLiteral("accepted"), true};
    // The copy differs only in its excerpt, so both records lead to the same key and the later one
    // replaces the earlier.
    RuleEvidence second = first;
    second.recordedExcerpt = QStringLiteral("second");
    RuleEvidence negated{QStringLiteral("asthma"), QStringLiteral("no asthma"), QStringLiteral("m"),
                         QStringLiteral("suppressed_negated"), true};
    appendEvidenceRecord(QStringLiteral("goal_text"), first, &map);
    appendEvidenceRecord(QStringLiteral("goal_text"), second, &map);
    appendEvidenceRecord(QStringLiteral("client_narrative"), negated, &map);
    // A null register must be accepted without a crash and without effect on the real one.
    appendEvidenceRecord(QStringLiteral("client_narrative"), negated, nullptr);

    // Two records share one key and the negated one has its own, which makes 2. Suppressed matches
    // are registered too, not just accepted ones.
    QCOMPARE(map.size(), 2);
    // The key is decision, field and term with the control character U+001F between them, which
    // keeps the parts apart where a printable separator could also occur in a term.
    const QString key =
        QStringLiteral("accepted") + QChar(0x1F) + QStringLiteral("goal_text") + QChar(0x1F) + QStringLiteral("sleep");
    QVERIFY(map.contains(key));
    QCOMPARE(map.value(key).value(QStringLiteral("recorded_excerpt")).toString(), QStringLiteral("second"));
    QCOMPARE(map.value(key).value(QStringLiteral("field")).toString(), QStringLiteral("goal_text"));
    // QMap keeps its keys sorted, and the decision comes first in the key, so entries are grouped
    // by decision.
    QCOMPARE(map.firstKey(), key); // "accepted" sorts before "suppressed_negated"
}

VORNEXA_TEST_MAIN_CORE(RuleEvaluationTest)
#include "tst_knowledge_ruleevaluation.moc"
