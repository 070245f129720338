// HTML and plain text of the habits score and the consultation plan.
#include "AssessmentTestSupport.h"
#include "TestSupport.h"

#include "knowledge/AssessmentRenderers.h"

#include <QJsonArray>

// Compares the HTML and plain text of the habits score and the consultation plan with complete
// expected strings, so markup, wording, order and blank lines are all fixed. The input is
// hand-made JSON, which keeps these tests independent of the calculations. nextSteps varies points
// and eligibility to cover the choice of suggestions, and the last two tests cover left-out
// sections and HTML escaping.
class TestAssessmentRenderers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scoreHtmlExact();
    void scoreTextExact();
    void nextSteps_data();
    void nextSteps();
    void planHtmlExact();
    void planTextExact();
    void planWithoutChecksOrSources();
    void escaping_data();
    void escaping();
};

namespace {

// Builds one habit record. Negative points mean unavailable: "available" is false and there is no
// "points" key, whereas 0 is a real and lowest score. The suffix makes the rule and action texts
// recognisable, so "Action T" in the output can only come from the record built with "T".
QJsonObject domain(const QString &name, const QString &input, double points, const QString &suffix)
{
    QJsonObject record{{"name", name},
                       {"input", input},
                       {"rule", "Rule " + suffix},
                       {"action", "Action " + suffix},
                       {"available", points >= 0}};
    if (points >= 0)
        record.insert("points", points);
    return record;
}

// A score as the habits score writes it, with an answer that carries markup.
QJsonObject fixtureScore()
{
    // Movement gets 66.67 points so that rounding shows in the output, sleep carries quotes, an
    // ampersand and tags, stress has a true zero, and smoking is not recorded. The renderers print
    // numeric_value as given and do not work it out from the points.
    return QJsonObject{
        {"title", "Estimated wellness habits score"},
        {"status", "Provisional — one habit missing"},
        {"notice", "Notice & more"},
        {"method", "Method"},
        {"eligible", true},
        {"recorded_domains", 3},
        {"numeric_value", 56},
        {"missing", QJsonArray{"Smoking"}},
        {"domains", QJsonArray{domain("Movement", "100 min/week", 100.0 / 150.0 * 100.0, "M"),
                               domain("Sleep quality", R"(<b>"Good" & 'fine'</b>)", 100, "S"),
                               domain("Stress support", "High", 0, "T"), domain("Smoking", "Not recorded", -1, "K")}},
    };
}

QJsonObject fixturePlan()
{
    // Covers both kinds of action: the first has a source with an ampersand and single quotes, the
    // second an empty one that must produce no link. The goal and the check also hold characters
    // that HTML must escape.
    return QJsonObject{
        {"patient_goal", "Walk <more> & 'rest'"},
        {"checks", QJsonArray{"Check A & B"}},
        {"actions",
         QJsonArray{QJsonObject{{"id", "one"},
                                {"title", "T1"},
                                {"reason", "R1"},
                                {"action", "A1"},
                                {"source", "https://x.example/a?b=1&c='2'"}},
                    QJsonObject{{"id", "two"}, {"title", "T2"}, {"reason", "R2"}, {"action", "A2"}, {"source", ""}}}},
    };
}

// Returns the text between the first "from" and the next "to" after it. In "<b>50 / 100</b>" the
// opening tag is at 0 with length 3 and the closing tag at 11, so 11 - 0 - 3 = 8 characters are
// returned: "50 / 100".
QString between(const QString &text, const QString &from, const QString &to)
{
    const int start = text.indexOf(from);
    // Returns a visible marker instead of an empty string, so a failed comparison names the piece
    // of markup that was not found.
    if (start < 0)
        return QStringLiteral("<missing %1>").arg(from);
    const int end = text.indexOf(to, start + from.size());
    // When "to" does not follow, the length -1 makes mid() return the rest of the text.
    return text.mid(start + from.size(), end < 0 ? -1 : end - start - from.size());
}

} // namespace

void TestAssessmentRenderers::scoreHtmlExact()
{
    // Three results are worth tracing. 66.67 points are shown as 67. The next steps start with the
    // lowest score, so stress support at 0 comes before movement at 67, and sleep at 100 gets no
    // step. Smoking has no points, so it reads "Not scored" in the table and is named under
    // "Complete or confirm" instead of among the steps.
    const QString expected = QStringLiteral(
        "<h2>Estimated wellness habits score</h2>"
        "<table width='100%' cellpadding='12' cellspacing='0' bgcolor='#e9f3ef'><tr><td>"
        "<font size='6' color='#176b67'><b>56 / 100</b></font><p>Provisional — one habit missing</p>"
        "<p><b>Data coverage:</b> 3 of 4 habits recorded. Coverage describes the information available, not your "
        "health.</p>"
        "</td></tr></table>"
        "<p>Notice &amp; more</p><h3>What contributes to your score</h3>"
        "<table width='100%' cellspacing='1' cellpadding='6' bgcolor='#dce5eb'>"
        "<tr bgcolor='#eaf1f4'><th>Habit</th><th>Your answer</th><th>Points / 100</th></tr>"
        "<tr bgcolor='white'><td>Movement</td><td>100 min/week</td><td>67</td></tr>"
        "<tr bgcolor='white'><td>Sleep quality</td><td>&lt;b&gt;&quot;Good&quot; &amp; "
        "&#39;fine&#39;&lt;/b&gt;</td><td>100</td></tr>"
        "<tr bgcolor='white'><td>Stress support</td><td>High</td><td>0</td></tr>"
        "<tr bgcolor='white'><td>Smoking</td><td>Not recorded</td><td>Not scored</td></tr>"
        "</table><h3>Your next small steps</h3>"
        "<p><b>Stress support:</b> Action T</p><p><b>Movement:</b> Action M</p>"
        "<p><b>Complete or confirm:</b> Smoking.</p>"
        "<h3>How to read this estimate</h3><p>Higher points mean more supportive recorded habits. "
        "Compare scores only with the same domains and model.</p><p>Method</p>"
        "<p><b>Movement:</b> Rule M</p><p><b>Sleep quality:</b> Rule S</p><p><b>Stress support:</b> Rule T</p>"
        "<p><b>Smoking:</b> Rule K</p>"
        "<p>Reference: <a href='https://www.who.int/news-room/fact-sheets/detail/physical-activity'>WHO adult "
        "movement guidance</a>. The weighting and point scales are app-defined, not WHO scoring rules. "
        "Model: wellness-habits-v1.</p>");
    QCOMPARE(buildWellnessScoreHtml(fixtureScore()), expected);
}

// The text form differs from the HTML in more than layout: the title is in capitals, and the sleep
// answer keeps its tags, quotes and ampersand, because escaping belongs to the HTML output alone.
// The points are rounded the same way, 66.67 to 67.
void TestAssessmentRenderers::scoreTextExact()
{
    // "\036" is the heading mark (markSummaryHeading) the receipts read.
    const QString expected = QStringLiteral("\036ESTIMATED WELLNESS HABITS SCORE\n"
                                            "56 / 100\n"
                                            "Provisional — one habit missing\n"
                                            "Coverage: 3 / 4 habits\n"
                                            "Movement: 100 min/week; 67 / 100\n"
                                            "Sleep quality: <b>\"Good\" & 'fine'</b>; 100 / 100\n"
                                            "Stress support: High; 0 / 100\n"
                                            "Smoking: Not recorded; not scored\n"
                                            "Notice & more\n"
                                            "Model: wellness-habits-v1\n"
                                            "\n");
    QCOMPARE(buildWellnessScoreText(fixtureScore()), expected);

    QJsonObject unscored = fixtureScore();
    unscored.remove("numeric_value");
    QCOMPARE(buildWellnessScoreText(unscored).section('\n', 1, 1), QStringLiteral("Not scored"));
}

void TestAssessmentRenderers::nextSteps_data()
{
    QTest::addColumn<QList<double>>("points"); // Movement, Sleep quality, Stress support, Smoking; -1 unavailable
    QTest::addColumn<bool>("eligible");
    QTest::addColumn<bool>("scored");
    QTest::addColumn<QString>("headline");
    QTest::addColumn<QString>("steps");

    const QString keep = QStringLiteral(
        "<p>Keep the supportive habits you have recorded and review any missing answers or ongoing concerns.</p>");
    // Three habits are below 100 but two steps are expected, so the list stops at two. The lowest
    // comes first, and of the two at 50 the earlier domain, Movement, wins over Sleep quality.
    QTest::newRow("equal points keep domain order")
        << QList<double>{50, 50, 0, 100} << true << true << "50 / 100"
        << "<p><b>Stress support:</b> Action T</p><p><b>Movement:</b> Action M</p>";
    // The limit is applied to the unrounded points, so 99.5 still earns a suggestion.
    QTest::newRow("only below 100 are candidates") << QList<double>{100, 100, 99.5, 100} << true << true << "50 / 100"
                                                   << "<p><b>Stress support:</b> Action T</p>";
    QTest::newRow("all 100 keep habits") << QList<double>{100, 100, 100, 100} << true << true << "50 / 100" << keep;
    // Without any points there is nothing to improve, so the keep-habits text appears, just as
    // when all are at 100. The headline differs because no numeric_value is given.
    QTest::newRow("nothing available keep habits")
        << QList<double>{-1, -1, -1, -1} << true << false << "More information needed" << keep;
    // Ineligibility overrides the points: four habits at 0 would be candidates, but a referral to
    // the practitioner replaces the steps.
    QTest::newRow("ineligible") << QList<double>{0, 0, 0, 0} << false << false << "Not scored for this intake"
                                << "<p>Ask your practitioner for an age- or pregnancy-appropriate wellness review.</p>";
}

void TestAssessmentRenderers::nextSteps()
{
    QFETCH(QList<double>, points);
    QFETCH(bool, eligible);
    QFETCH(bool, scored);
    QFETCH(QString, headline);
    QFETCH(QString, steps);

    const QStringList names{"Movement", "Sleep quality", "Stress support", "Smoking"};
    const QStringList suffixes{"M", "S", "T", "K"};
    QJsonArray domains;
    QJsonArray missing;
    for (int i = 0; i < 4; ++i) {
        domains.append(domain(names[i], "answer", points[i], suffixes[i]));
        // Mirrors domain(): a habit with negative points is unavailable there and must also be in
        // "missing", from which recorded_domains is worked out below.
        if (points[i] < 0)
            missing.append(names[i]);
    }
    QJsonObject score{{"title", "T"},       {"status", "S"},        {"notice", "N"},
                      {"method", "M"},      {"eligible", eligible}, {"recorded_domains", 4 - missing.size()},
                      {"missing", missing}, {"domains", domains}};
    // The same 50 is used whatever the points are, so a headline of "50 / 100" must come from
    // numeric_value.
    if (scored)
        score.insert("numeric_value", 50);

    const QString html = buildWellnessScoreHtml(score);
    // The headline is the first bold text in the document. The short values "T", "S", "N" and "M"
    // put no tag of their own ahead of it.
    QCOMPARE(between(html, "<b>", "</b>"), headline);
    // The paragraph "Complete or confirm" stands in the same section after the steps, so section()
    // cuts it off. If it is absent, the whole section is returned.
    QCOMPARE(between(html, "<h3>Your next small steps</h3>", "<h3>How to read").section("<p><b>Complete", 0, 0), steps);
    // Every domain row and rule is listed whoever the client is.
    for (const QString &name : names) {
        QVERIFY(html.contains("<tr bgcolor='white'><td>" + name + "</td>"));
        QVERIFY(html.contains("<p><b>" + name + ":</b> Rule "));
    }
    // The paragraph must appear exactly when at least one answer is missing.
    QCOMPARE(html.contains("<p><b>Complete or confirm:</b> "), !missing.isEmpty());
    if (points[0] < 0)
        QVERIFY(html.contains("<td>Movement</td><td>answer</td><td>Not scored</td>"));
}

void TestAssessmentRenderers::planHtmlExact()
{
    // The link attribute is in single quotes, so an apostrophe in the address has to become &#39;
    // or it would end the attribute early. The second action has an empty source and therefore
    // goes straight to the closing paragraph without a link.
    const QString expected = QStringLiteral(
        "<h2>Your consultation plan</h2><p><b>Draft for practitioner review.</b> Prepared offline from recorded "
        "answers and supported calculations. This is not a diagnosis.</p>"
        "<p><b>Your stated goal:</b> Walk &lt;more&gt; &amp; &#39;rest&#39;</p>"
        "<h3>Information to confirm</h3><ul><li>Check A &amp; B</li></ul>"
        "<p><b><font color='#086d70'>T1</font></b><br/><b>Why:</b> R1<br/>A1</p>"
        "<p><a href='https://x.example/a?b=1&amp;c=&#39;2&#39;'>Supporting reference</a></p>"
        "<p><b><font color='#086d70'>T2</font></b><br/><b>Why:</b> R2<br/>A2</p>"
        "<p>Review these proposals with the practitioner before acting. The engine does not infer diagnoses from "
        "free text or change prescribed treatment.</p>");
    QCOMPARE(buildConsultationPlanHtml(fixturePlan()), expected);
}

void TestAssessmentRenderers::planTextExact()
{
    // Sources are not printed in the text form, not even for the first action, which has one. The
    // heading mark is written in octal because such an escape ends after three digits; in
    // hexadecimal the D of DRAFT would be read as part of the number.
    const QString expected =
        QStringLiteral("\036DRAFT CONSULTATION PLAN\n"
                       "Practitioner review required.\n"
                       "Patient goal: Walk <more> & 'rest'\n"
                       "\n"
                       "\036INFORMATION TO CONFIRM\n"
                       "- Check A & B\n"
                       "\n"
                       "\036DISCUSS TOGETHER\n"
                       "- T1\n"
                       "Why: R1\n"
                       "A1\n"
                       "\n"
                       "- T2\n"
                       "Why: R2\n"
                       "A2\n"
                       "\n"
                       "Evidence-linked offline rules; not a trained clinical AI. No diagnosis or treatment change.\n");
    QCOMPARE(buildConsultationPlanText(fixturePlan()), expected);
}

void TestAssessmentRenderers::planWithoutChecksOrSources()
{
    // An empty goal, check list and source must remove their whole section, heading included, and
    // not leave an empty one. In the text below, the blank line ahead of the actions stays even
    // without a goal.
    const QJsonObject plan{
        {"patient_goal", ""},
        {"checks", QJsonArray()},
        {"actions", QJsonArray{QJsonObject{
                        {"id", "review-context"}, {"title", "T"}, {"reason", "R"}, {"action", "A"}, {"source", ""}}}}};
    const QString html = buildConsultationPlanHtml(plan);
    QVERIFY(!html.contains("Information to confirm"));
    QVERIFY(!html.contains("<a href"));
    QVERIFY(!html.contains("Your stated goal"));
    QCOMPARE(
        buildConsultationPlanText(plan),
        QStringLiteral(
            "\036DRAFT CONSULTATION PLAN\nPractitioner review required.\n\n\036DISCUSS TOGETHER\n- T\nWhy: R\nA\n\n"
            "Evidence-linked offline rules; not a trained clinical AI. No diagnosis or treatment change.\n"));
}

void TestAssessmentRenderers::escaping_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("angle brackets") << "<script>"
                                    << "&lt;script&gt;";
    QTest::newRow("ampersand") << "a & b"
                               << "a &amp; b";
    QTest::newRow("double quote") << "say \"hi\""
                                  << "say &quot;hi&quot;";
    QTest::newRow("single quote") << "x' onclick='y"
                                  << "x&#39; onclick=&#39;y";
    // Input that looks like an entity is still plain text, so its ampersand is escaped again. When
    // escaping by successive replacement, the ampersand has to go first, or "<" would end as
    // "&amp;lt;".
    QTest::newRow("entity stays text") << "&amp;"
                                       << "&amp;amp;";
    QTest::newRow("non-ASCII kept") << "kg/m² — ok"
                                    << "kg/m² — ok";
}

void TestAssessmentRenderers::escaping()
{
    QFETCH(QString, plain);
    QFETCH(QString, escaped);
    // Checks the function by itself, then the same text as a link source, to show that the plan
    // renderer applies the escaping there too. The plan has no goal or checks keys at all, which
    // the renderer must accept.
    QCOMPARE(escapeAssessmentHtml(plain), escaped);
    // A source with a quote cannot leave the link's attribute.
    const QJsonObject plan{
        {"actions", QJsonArray{QJsonObject{{"title", "T"}, {"reason", "R"}, {"action", "A"}, {"source", plain}}}}};
    QVERIFY(buildConsultationPlanHtml(plan).contains("<p><a href='" + escaped + "'>Supporting reference</a></p>"));
}

// As in any .cpp file that defines a Q_OBJECT class, the moc include must stay below the class
// definition.
VORNEXA_TEST_MAIN_CORE(TestAssessmentRenderers)
#include "tst_assessment_renderers.moc"
