/*
 * Turns two finished JSON objects, the habits score and the consultation plan, into HTML and plain
 * text. Each object has one builder per format, and the HTML builders pass every string they take
 * from the JSON through escapeAssessmentHtml, while the text builders leave it unescaped. Scores,
 * eligibility and advice are taken as given; the one choice made here is which improvement steps
 * to show. The builders share no state and can be called in any order.
 */
#include "knowledge/AssessmentRenderers.h"

#include "knowledge/AssessmentConstants.h"
#include "knowledge/KnowledgeColors.h"
#include "knowledge/SummaryHeading.h"
#include "platform/ClientValue.h"
#include "platform/ShownClientText.h"
#include "storage/JsonValues.h"

#include <QJsonArray>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

QString html(const QJsonObject &object, const char *key)
{
    return escapeAssessmentHtml(stringMember(object, key));
}

// Rounds for display, so 66.7 reads 67. The selection and sorting of the next steps use the
// unrounded points.
QString wholePoints(const QJsonObject &domain)
{
    return QString::number(domain.value(QStringLiteral("points")).toDouble(), 'f', 0);
}

// A missing or non-array member gives an empty list, and the caller then leaves out its paragraph.
QStringList missingNames(const QJsonObject &score)
{
    QStringList names;
    const QJsonArray missing = score.value(QStringLiteral("missing")).toArray();
    for (const QJsonValue &name : missing)
        names.append(name.toString());
    return names;
}

} // namespace

// Qt's toHtmlEscaped leaves the apostrophe alone, but the builders below put attribute values in
// single quotes, where an apostrophe in a link would end the attribute early. The replacement has
// to come second: done first, its ampersand would be escaped again and the reader would see &#39;
// as text.
QString escapeAssessmentHtml(const QString &plain)
{
    return plain.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#39;"));
}

QString buildWellnessScoreHtml(const QJsonObject &score)
{
    // Tests for the key and not its value, so a score of 0 still counts as scored and reads "0 /
    // 100". The value must be a whole number, because toInt falls back to 0 for a fraction.
    const bool scored = score.contains(assessment::kNumericValue);
    const bool eligible = score.value(QStringLiteral("eligible")).toBool();
    // A recorded score wins over eligibility. Without one, an eligible client is asked for more
    // information, and the others are told that the intake is not scored.
    const QString headline =
        scored     ? QString::number(score.value(assessment::kNumericValue).toInt()) + QStringLiteral(" / 100")
        : eligible ? QStringLiteral("More information needed")
                   : QStringLiteral("Not scored for this intake");

    QString out;
    out += QStringLiteral("<h2>") + html(score, "title")
           + QStringLiteral("</h2><table width='100%' cellpadding='12' cellspacing='0' bgcolor='")
           + QLatin1String(KnowledgeColors::kInfoSurface)
           + QStringLiteral("'><tr><td>"
                            "<font size='6' color='")
           + QLatin1String(KnowledgeColors::kAccent) + QStringLiteral("'><b>") + escapeAssessmentHtml(headline)
           + QStringLiteral("</b></font><p>") + html(score, "status") + QStringLiteral("</p><p><b>Data coverage:</b> ")
           + QString::number(score.value(QStringLiteral("recorded_domains")).toInt())
           + QStringLiteral(" of 4 habits recorded. Coverage describes the information available, not your "
                            "health.</p></td></tr></table>");
    out += QStringLiteral("<p>") + html(score, "notice")
           + QStringLiteral("</p><h3>What contributes to your score</h3><table width='100%' cellspacing='1' "
                            "cellpadding='6' bgcolor='")
           + QLatin1String(KnowledgeColors::kTableRule) + QStringLiteral("'><tr bgcolor='")
           + QLatin1String(KnowledgeColors::kTableHeader)
           + QStringLiteral("'><th>Habit</th><th>Your "
                            "answer</th><th>Points / 100</th></tr>");

    const QJsonArray domains = score.value(QStringLiteral("domains")).toArray();
    std::vector<QJsonObject> candidates;
    // One pass writes the table rows and collects the habits with room for improvement. An
    // unavailable habit gets a row but is no candidate, since it has no score to improve. With
    // points of 100, 40 and 70 and a fourth habit unavailable, the candidates are 40 and 70.
    for (const QJsonValue &value : domains) {
        const QJsonObject domain = value.toObject();
        const bool available = domain.value(QStringLiteral("available")).toBool();
        out += QStringLiteral("<tr bgcolor='") + QLatin1String(KnowledgeColors::kRowSurface) + QStringLiteral("'><td>")
               + html(domain, "name") + QStringLiteral("</td><td>")
               + escapeAssessmentHtml(ClientValue(stringMember(domain, "input")).quoted()) + QStringLiteral("</td><td>")
               + (available ? wholePoints(domain) : QStringLiteral("Not scored")) + QStringLiteral("</td></tr>");
        if (available && domain.value(QStringLiteral("points")).toDouble() < 100.0)
            candidates.push_back(domain);
    }
    out += QStringLiteral("</table><h3>Your next small steps</h3>");

    if (eligible) {
        // Lowest points first, because only the first two are shown. The stable sort keeps habits
        // with equal points in document order: 60, 30, 60 shows the 30 and then the first 60, the
        // same way on every run.
        std::stable_sort(candidates.begin(), candidates.end(), [](const QJsonObject &a, const QJsonObject &b) {
            return a.value(QStringLiteral("points")).toDouble() < b.value(QStringLiteral("points")).toDouble();
        });
        // Also reached when no habit was available at all, which is why the text mentions missing
        // answers as well as supportive habits.
        if (candidates.empty()) {
            out += QStringLiteral("<p>Keep the supportive habits you have recorded and review any missing answers or "
                                  "ongoing concerns.</p>");
        } else {
            for (std::size_t i = 0; i < candidates.size() && i < 2; ++i)
                out += QStringLiteral("<p><b>") + html(candidates[i], "name") + QStringLiteral(":</b> ")
                       + html(candidates[i], "action") + QStringLiteral("</p>");
        }
    } else {
        out += QStringLiteral("<p>Ask your practitioner for an age- or pregnancy-appropriate wellness review.</p>");
    }

    // Shown whatever the eligibility, so an intake that is not scored still lists what to
    // complete.
    const QStringList missing = missingNames(score);
    if (!missing.isEmpty())
        out += QStringLiteral("<p><b>Complete or confirm:</b> ")
               + escapeAssessmentHtml(missing.join(QStringLiteral(", "))) + QStringLiteral(".</p>");

    out += QStringLiteral("<h3>How to read this estimate</h3><p>Higher points mean more supportive recorded habits. "
                          "Compare scores only with the same domains and model.</p><p>")
           + html(score, "method") + QStringLiteral("</p>");
    // A second pass over the same habits gives the rule behind each one, including those that were
    // not scored.
    for (const QJsonValue &value : domains) {
        const QJsonObject domain = value.toObject();
        out += QStringLiteral("<p><b>") + html(domain, "name") + QStringLiteral(":</b> ") + html(domain, "rule")
               + QStringLiteral("</p>");
    }
    out +=
        QStringLiteral("<p>Reference: <a href='") + escapeAssessmentHtml(QString(assessment::kWhoPhysicalActivityUrl))
        + QStringLiteral("'>WHO adult movement guidance</a>. The weighting and point scales are app-defined, not WHO "
                         "scoring rules. Model: wellness-habits-v1.</p>");
    return out;
}

// Follows the HTML version but does not look at eligibility: both unscored cases read "Not
// scored". It also leaves out the next steps, the missing answers and the rules.
QString buildWellnessScoreText(const QJsonObject &score)
{
    QStringList lines;
    lines << markSummaryHeading(QStringLiteral("ESTIMATED WELLNESS HABITS SCORE"));
    lines << (score.contains(assessment::kNumericValue)
                  ? QString::number(score.value(assessment::kNumericValue).toInt()) + QStringLiteral(" / 100")
                  : QStringLiteral("Not scored"));
    lines << stringMember(score, "status");
    lines << QStringLiteral("Coverage: ") + QString::number(score.value(QStringLiteral("recorded_domains")).toInt())
                 + QStringLiteral(" / 4 habits");
    const QJsonArray domains = score.value(QStringLiteral("domains")).toArray();
    for (const QJsonValue &value : domains) {
        const QJsonObject domain = value.toObject();
        lines << stringMember(domain, "name") + QStringLiteral(": ")
                     + ClientValue(stringMember(domain, "input")).quoted() + QStringLiteral("; ")
                     + (domain.value(QStringLiteral("available")).toBool()
                            ? wholePoints(domain) + QStringLiteral(" / 100")
                            : QStringLiteral("not scored"));
    }
    lines << stringMember(score, "notice");
    lines << QStringLiteral("Model: wellness-habits-v1");
    // The empty last entry plus the newline added after the join end the text with a blank line,
    // which separates it from whatever is appended.
    lines << QString();
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The goal, the checks and the source links are left out when empty, while the introduction and
// the closing notice are always written. The goal is quoted first and escaped last, so that the
// markup characters of the finished text are covered.
QString buildConsultationPlanHtml(const QJsonObject &plan)
{
    QString out = QStringLiteral("<h2>Your consultation plan</h2><p><b>Draft for practitioner review.</b> Prepared "
                                 "offline from recorded answers and supported calculations. This is not a "
                                 "diagnosis.</p>");
    // A goal that shows nothing is no goal.
    const QString goal = ClientValue(stringMember(plan, "patient_goal")).quoted();
    if (!goal.isEmpty())
        out += QStringLiteral("<p><b>Your stated goal:</b> ") + escapeAssessmentHtml(goal) + QStringLiteral("</p>");

    const QJsonArray checks = plan.value(QStringLiteral("checks")).toArray();
    if (!checks.isEmpty()) {
        out += QStringLiteral("<h3>Information to confirm</h3><ul>");
        for (const QJsonValue &check : checks)
            out += QStringLiteral("<li>") + escapeAssessmentHtml(check.toString()) + QStringLiteral("</li>");
        out += QStringLiteral("</ul>");
    }

    const QJsonArray actions = plan.value(QStringLiteral("actions")).toArray();
    for (const QJsonValue &value : actions) {
        const QJsonObject action = value.toObject();
        out += QStringLiteral("<p><b><font color='") + QLatin1String(KnowledgeColors::kActionTitle)
               + QStringLiteral("'>") + html(action, "title") + QStringLiteral("</font></b><br/><b>Why:</b> ")
               + html(action, "reason") + QStringLiteral("<br/>") + html(action, "action") + QStringLiteral("</p>");
        // The source is optional. An action without one keeps its title, reason and advice and
        // just gets no link.
        const QString source = stringMember(action, "source");
        if (!source.isEmpty())
            out += QStringLiteral("<p><a href='") + escapeAssessmentHtml(source)
                   + QStringLiteral("'>Supporting reference</a></p>");
    }
    out += QStringLiteral("<p>Review these proposals with the practitioner before acting. The engine does not infer "
                          "diagnoses from free text or change prescribed treatment.</p>");
    return out;
}

// Carries the goal, checks and actions of the HTML version, but not the source links. The "DISCUSS
// TOGETHER" heading is written even when there are no actions.
QString buildConsultationPlanText(const QJsonObject &plan)
{
    QStringList lines;
    lines << markSummaryHeading(QStringLiteral("DRAFT CONSULTATION PLAN"))
          << QStringLiteral("Practitioner review required.");
    const QString goal = ClientValue(stringMember(plan, "patient_goal")).quoted();
    if (!goal.isEmpty())
        lines << QStringLiteral("Patient goal: ") + goal;
    const QJsonArray checks = plan.value(QStringLiteral("checks")).toArray();
    if (!checks.isEmpty()) {
        lines << QString() << markSummaryHeading(QStringLiteral("INFORMATION TO CONFIRM"));
        for (const QJsonValue &check : checks)
            lines << QStringLiteral("- ") + check.toString();
    }
    lines << QString() << markSummaryHeading(QStringLiteral("DISCUSS TOGETHER"));
    const QJsonArray actions = plan.value(QStringLiteral("actions")).toArray();
    for (const QJsonValue &value : actions) {
        const QJsonObject action = value.toObject();
        // Each action takes four entries: title, reason, advice and an empty one. The empty entry
        // separates it from the next action, and the last one from the closing sentence.
        lines << QStringLiteral("- ") + stringMember(action, "title")
              << QStringLiteral("Why: ") + stringMember(action, "reason") << stringMember(action, "action")
              << QString();
    }
    lines << QStringLiteral("Evidence-linked offline rules; not a trained clinical AI. No diagnosis or treatment "
                            "change.");
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
