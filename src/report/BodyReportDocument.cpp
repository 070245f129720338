/*
 * Assembles the body report as one HTML string from the scan record (client answers and recording
 * time) and the model built from that record. buildReportDocumentHtml is the entry: it opens the
 * document with the style sheet, turns away a model that is not ready or a section out of range,
 * then appends the overview, topic pages or both. The page builders put the client header first
 * and then string together fragments from the card, population and readings builders. Fragments
 * are finished markup, so they must not be escaped again; plain text is escaped at the point where
 * it is inserted. The html and body tags opened by the style sheet are closed by
 * buildReportDocumentHtml on each of its returns.
 */
#include "report/BodyReportDocument.h"

#include "knowledge/AssessmentRenderers.h"
#include "platform/ClientValue.h"
#include "platform/PaperFonts.h"
#include "report/BodyReportModel.h"
#include "report/ReportColors.h"
#include "report/ReportConstants.h"
#include "report/ReportText.h"
#include "storage/ClientIntakeRecord.h"
#include "storage/JsonValues.h"

#include <QJsonValue>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

using namespace ReportConstants;

namespace {

// A recorded value as shown and set apart from the program's words beside
// it, or the fallback when it shows nothing.
QString valueTextOr(const QJsonValue &value, const QString &fallback)
{
    // The result is plain text, not HTML: callers pass it through reportHtmlEscape before they
    // insert it.
    return ClientValue(reportValueText(value)).quotedOr(fallback);
}

// A one-cell table carries the background colour and the padding. Both arguments go in as they
// stand, so content has to be finished, escaped markup and colour one of the Latin-1 constants.
QString colourBox(const char *colour, const QString &content)
{
    return QStringLiteral("<table width='100%' cellspacing='0' cellpadding='12' bgcolor='") + QLatin1String(colour)
           + QStringLiteral("'><tr><td>") + content + QStringLiteral("</td></tr></table>");
}

// Returns a bare table cell, so the caller must open and close the row; two cells of 50% fill it.
// An absent metric arrives as an empty object and still gives a cell with empty texts, which keeps
// the grid in shape.
QString overviewCard(const QJsonObject &metric)
{
    return QStringLiteral("<td width='50%' bgcolor='") + QLatin1String(ReportColors::kInfoSurface)
           + QStringLiteral("' valign='top'><b>") + reportHtmlEscape(stringMember(metric, "name"))
           + QStringLiteral("</b><p><font size='4' color='") + QLatin1String(ReportColors::kAccent)
           + QStringLiteral("'>") + reportHtmlEscape(stringMember(metric, "value"))
           + QStringLiteral("</font></p><small>") + reportHtmlEscape(stringMember(metric, "kind"))
           + QStringLiteral("</small><p>") + reportHtmlEscape(stringMember(metric, "interpretation"))
           + QStringLiteral("</p></td>");
}

// One half of an index row: a title cell of 42% and a count cell of 8%, so two calls make up the
// full width. The position is zero-based and only picks the category; the number in the link and
// title is read from the category itself.
QString indexHalf(const QJsonObject &model, int position, const QString &colour)
{
    const QJsonArray categories = model.value(QStringLiteral("categories")).toArray();
    // Two empty cells keep the row at four columns. With 47 categories this happens once: the last
    // row asks for positions 23 and 47, and 47 is past the end.
    if (position >= categories.size())
        return QStringLiteral("<td></td><td></td>");
    const QJsonObject category = categories.at(position).toObject();
    // A missing number reads as 0, for which formatCategoryTitle gives the overview title without
    // a number in front.
    const int number = category.value(QStringLiteral("number")).toInt(0);
    return QStringLiteral("<td width='42%' bgcolor='") + colour + QStringLiteral("'><a href='vorn:")
           + QString::number(number) + QStringLiteral("'>") + reportHtmlEscape(formatCategoryTitle(number))
           + QStringLiteral("</a></td><td width='8%' bgcolor='") + colour + QStringLiteral("'>")
           + QString::number(category.value(QStringLiteral("recorded_count")).toInt(0)) + QLatin1Char('/')
           + QString::number(category.value(QStringLiteral("field_count")).toInt(0)) + QStringLiteral("</td>");
}

// Reads a number the same way whatever the machine's regional settings: "5.6" is accepted and
// "5,6" is not. The output is written only on success, so the caller's start value survives a
// failure.
bool parseCNumber(const QString &textValue, double *out)
{
    // Set up once, on the first call. Without RejectGroupSeparator the C locale would take the
    // comma in "1,200" as a thousands mark and read 1200; with it the text is refused.
    static const QLocale cLocale = [] {
        QLocale locale = QLocale::c();
        locale.setNumberOptions(QLocale::RejectGroupSeparator);
        return locale;
    }();
    bool ok = false;
    const double number = cLocale.toDouble(textValue, &ok);
    if (!ok || !std::isfinite(number))
        return false;
    *out = number;
    return true;
}

} // namespace

// Leaves the html and body tags open; whoever uses it has to append the closing pair. The paper
// font comes first in the family list, with the other two as fallbacks. The text passes through
// arg(), so a percent sign directly followed by a digit would be taken for a place marker.
QString reportDocumentStyleSheet()
{
    return QStringLiteral(
        "<html><head><meta charset='utf-8'/><style>body{font-family:%1,'Segoe "
        "UI',sans-serif;font-size:10pt;color:#233d46;}h2{font-size:15pt;color:#163d43;margin-top:10px;margin-bottom:"
        "6px;}h3{font-size:12pt;color:#176b67;margin-top:10px;margin-bottom:5px;}p{line-height:normal;margin-top:5px;"
        "margin-bottom:7px;}a{color:#087579;text-decoration:none;}td{vertical-align:top;}th{text-align:left;}</"
               "style></head><body>")
        .arg(paperFontFamilyCss(QStringLiteral("DejaVu Sans")));
}

// The banner with the title, then the client line. Name, age and gender come from the answers
// after readClientAnswers has gone over them, while the recording time comes from the scan record
// itself. The title is escaped here, so callers hand it over as plain text.
QString buildClientHeaderHtml(const QJsonObject &scanRecord, const QString &title)
{
    const QJsonObject client = readClientAnswers(scanRecord.value(QStringLiteral("client")).toObject());
    const QString notRecorded = QString::fromUtf8(kNotRecorded);
    // Escaping comes last, so that it also covers whatever quotedOr sets around the answer and the
    // fallback words.
    const QString name = reportHtmlEscape(valueTextOr(client.value(QStringLiteral("name")), notRecorded));
    const QString age = reportHtmlEscape(valueTextOr(client.value(QStringLiteral("age")), notRecorded));
    const QString gender = reportHtmlEscape(valueTextOr(client.value(QStringLiteral("gender")), notRecorded));
    const QString created = reportHtmlEscape(valueTextOr(scanRecord.value(QStringLiteral("created_at")), notRecorded));
    return QStringLiteral("<table width='100%' cellspacing='0' cellpadding='13' bgcolor='")
           + QLatin1String(ReportColors::kBanner)
           + QStringLiteral("'><tr><td><font "
                            "color='")
           + QLatin1String(ReportColors::kOnBanner) + QStringLiteral("'><b>VORNEXA</b><br/><font size='5'>")
           + reportHtmlEscape(title) + QStringLiteral("</font></font></td><td align='right'><font color='")
           + QLatin1String(ReportColors::kOnBannerMuted)
           + QStringLiteral("'>USB SESSION "
                            "COMPLETE<br/>OFFLINE WELLNESS REPORT</font></td></tr></table>")
           + QStringLiteral("<p><b>") + name + QStringLiteral("</b> &nbsp; | &nbsp; Age ") + age
           + QStringLiteral(" &nbsp; | &nbsp; ") + gender + QStringLiteral("<br/><span style='color:")
           + QLatin1String(ReportColors::kMutedText) + QStringLiteral("'>Recorded ") + created
           + QStringLiteral("</span></p>");
}

// Returns a fragment without the document's opening or closing tags. It does not look at the
// model's ready flag, which buildReportDocumentHtml tests beforehand; with an empty model the
// texts would simply be blank and the index would consist of empty cells.
QString buildWellnessOverviewHtml(const QJsonObject &scanRecord, const QJsonObject &model)
{
    const QJsonObject assessment = model.value(QStringLiteral("intake_assessment")).toObject();
    const QJsonObject consultation = assessment.value(QStringLiteral("consultation")).toObject();

    QString html = buildClientHeaderHtml(scanRecord, QString::fromUtf8(kOverviewTitle));
    html += colourBox(ReportColors::kInfoSurface,
                      QStringLiteral("<b>What this report means</b><p>Your USB session completed. The calculations "
                                     "below use your recorded intake; USB packets do not measure or validate these "
                                     "medical values. This is wellness and screening information, not a "
                                     "diagnosis.</p>"));

    QString listLines;
    // Lifts three kinds of action into a box near the top. They appear in the order of the actions
    // array, not in the order of the ids tested below. The consultation itself is left untouched
    // and goes whole to buildConsultationPlanHtml further down.
    for (const QJsonValue &actionValue : consultation.value(QStringLiteral("actions")).toArray()) {
        const QJsonObject action = actionValue.toObject();
        const QString id = stringMember(action, "id");
        if (id != QLatin1String("glucose-screening") && id != QLatin1String("existing-diabetes")
            && id != QLatin1String("reported-concerns"))
            continue;
        listLines += QStringLiteral("<p><b>") + reportHtmlEscape(stringMember(action, "title"))
                     + QStringLiteral(":</b> ") + reportHtmlEscape(stringMember(action, "reason")) + QLatin1Char(' ')
                     + reportHtmlEscape(stringMember(action, "action")) + QStringLiteral("</p>");
    }
    // Without a matching action the box is left out, since its heading would stand over nothing.
    if (!listLines.isEmpty())
        html += colourBox(ReportColors::kWarningSurface,
                          QStringLiteral("<b>Keep these on your consultation list</b>") + listLines);

    html += buildWellnessScoreHtml(assessment.value(QStringLiteral("wellness_score")).toObject());
    html += QStringLiteral("<h2>Your measurements and screening checks</h2><p>These checks answer different "
                           "questions. They do not add or subtract habits-score points.</p><table width='100%' "
                           "cellspacing='5' cellpadding='10'>");
    // These are member names of the assessment, and their order is the order of the cards: bmi and
    // waist in the first row, diabetes and activity in the second.
    const char *metrics[] = {"bmi", "waist", "diabetes", "activity"};
    // Indexes 0 and 2 open a row, 1 and 3 close it. The bound repeats the length of the list
    // above, so both change together, and an odd number of cards would need its last row closed
    // separately.
    for (int index = 0; index < 4; ++index) {
        if (index % 2 == 0)
            html += QStringLiteral("<tr>");
        html += overviewCard(assessment.value(QString::fromLatin1(metrics[index])).toObject());
        if (index % 2 == 1)
            html += QStringLiteral("</tr>");
    }
    // The link numbers are topic numbers written out by hand: 29 is Obesity, 13 is Blood sugar and
    // 22 is Basic physical quality. They rest on the order of the topic names in the model, so
    // moving a name there means changing the link here.
    html += QStringLiteral("</table><p><a href='vorn:29'>Body size details</a> &nbsp; <a href='vorn:13'>Blood sugar "
                           "screening details</a> &nbsp; <a href='vorn:22'>Movement details</a></p>");
    html += buildConsultationPlanHtml(consultation);
    html += QStringLiteral("<h2 style='page-break-before:always'>47 topics for your consultation</h2><p>The fraction "
                           "is <b>recorded context fields / listed fields</b>, not a health score. \"Context only\" "
                           "means no supported patient calculation is available for that category.</p>");
    html += QStringLiteral("<table width='100%' cellspacing='2' cellpadding='4'>");
    // The index reads down the left column and then down the right. Row 0 holds positions 0 and
    // 24, which are topics 1 and 25; row 23 holds topic 24 and, for position 47, the blank half.
    // The 24 rows give 48 places for 47 topics.
    for (int row = 0; row < 24; ++row) {
        const QString colour =
            row % 2 == 1 ? QLatin1String(ReportColors::kRowAlternate) : QLatin1String(ReportColors::kRowSurface);
        html += QStringLiteral("<tr>") + indexHalf(model, row, colour) + indexHalf(model, row + 24, colour)
                + QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table><p>Global reference pack ")
            + reportHtmlEscape(stringMember(assessment, "evidence_version")) + QStringLiteral(" | Calculation model ")
            + reportHtmlEscape(stringMember(assessment, "model_version"))
            + QStringLiteral(". All 47 category names follow the commercial guide, not validated organ tests.</p>");
    return html;
}

// Takes the same kind of metric object as overviewCard and adds how the number is obtained and a
// link. Here the "source" member is the link target, unlike in buildPopulationContextHtml, where
// it is the link's text. The break at the end keeps the next card apart.
QString buildMeasurementCardHtml(const QJsonObject &metric)
{
    // The kind is put in capitals before it is escaped; afterwards the change would also hit the
    // letters of the HTML entities.
    const QString content =
        QStringLiteral("<p style='color:") + QLatin1String(ReportColors::kEyebrowText) + QStringLiteral("'><b>")
        + reportHtmlEscape(stringMember(metric, "kind").toUpper())
        + QStringLiteral("</b></p><table width='100%' cellpadding='0' cellspacing='0'><tr><td width='65%'><h2>")
        + reportHtmlEscape(stringMember(metric, "name"))
        + QStringLiteral("</h2></td><td width='35%' align='right'><font size='5' color='")
        + QLatin1String(ReportColors::kAccent) + QStringLiteral("'><b>")
        + reportHtmlEscape(stringMember(metric, "value")) + QStringLiteral("</b></font></td></tr></table>")
        + QStringLiteral("<p>") + reportHtmlEscape(stringMember(metric, "interpretation"))
        + QStringLiteral("</p><p><b>How this is obtained:</b> ") + reportHtmlEscape(stringMember(metric, "method"))
        + QStringLiteral("</p>") + QStringLiteral("<p><a href='") + reportHtmlEscape(stringMember(metric, "source"))
        + QStringLiteral("'>Calculation reference</a> <span style='color:") + QLatin1String(ReportColors::kMutedText)
        + QStringLiteral("'>(stored rules work offline; opening "
                         "the reference needs internet)</span></p>");
    return colourBox(ReportColors::kInfoSurface, content) + QStringLiteral("<br/>");
}

// Shows a figure about a population, worded throughout so that it is not taken for the client's
// own. The link target comes from "url" and its text from "source".
QString buildPopulationContextHtml(const QJsonObject &statistic)
{
    // A missing flag counts as false, which is why the second sentence covers both an age outside
    // the range and an age that was not recorded.
    const bool includesPatient = statistic.value(QStringLiteral("age_group_includes_patient")).toBool(false);
    const QString ageSentence =
        includesPatient ? QStringLiteral("Your recorded age is inside this broad population range. This is not "
                                         "matched to your exact age, sex, country or medical history.")
                        : QStringLiteral("Your age is outside this population range, or was not recorded. This "
                                         "statistic is background information only.");
    // Value and unit are joined without a space, so "12" and "%" read "12%"; a unit that needs a
    // gap has to bring it along. The year must be a JSON number, as text or a missing member reads
    // as 0. The snapshot date is a literal in this text and is not taken from the statistic.
    const QString content =
        QStringLiteral("<p><b>GLOBAL POPULATION CONTEXT - NOT YOUR RESULT</b></p><p><font size='5' "
                       "color='")
        + QLatin1String(ReportColors::kWarningText) + QStringLiteral("'><b>")
        + reportHtmlEscape(reportValueText(statistic.value(QStringLiteral("value"))))
        + reportHtmlEscape(stringMember(statistic, "unit")) + QStringLiteral("</b></font> &nbsp; ")
        + reportHtmlEscape(stringMember(statistic, "label")) + QStringLiteral("</p>") + QStringLiteral("<p>")
        + reportHtmlEscape(stringMember(statistic, "population")) + QStringLiteral(". Data year: ")
        + QString::number(statistic.value(QStringLiteral("year")).toInt(0)) + QStringLiteral(".</p>")
        + QStringLiteral("<p>") + reportHtmlEscape(ageSentence)
        + QStringLiteral(" It is not your chance of having the condition and is not used to invent a patient "
                         "value.</p>")
        + QStringLiteral("<p><a href='") + reportHtmlEscape(stringMember(statistic, "url")) + QStringLiteral("'>")
        + reportHtmlEscape(stringMember(statistic, "source"))
        + QStringLiteral("</a> | Offline snapshot: 2026-09-22</p>");
    return colourBox(ReportColors::kWarningSurface, content) + QStringLiteral("<br/>");
}

// Each step needs the one before it: a value is there, it is a plain number, the reference is a
// range of two numbers, the range is in order, and only then are they compared. The unit is not
// looked at, so value and range are taken to share one.
QString compareWithSourceRange(const QJsonObject &reading)
{
    const QString valueText = reportValueText(reading.value(QStringLiteral("value")));
    if (valueText.isEmpty())
        return QStringLiteral("No result supplied");
    double value = 0.0;
    // A value with anything besides the number, such as "<5" or "5 mg", stops here rather than
    // being compared by its digits.
    if (!parseCNumber(valueText, &value))
        return QStringLiteral("Not comparable");

    // One number with an optional sign, fraction and exponent; "5", "5.", ".5" and "5e-1" all fit.
    // The outer group is the only capturing one, so that groups 1 and 2 of the full pattern are
    // the two ends. Another capturing group in here would shift the numbers used below.
    static const QString number = QStringLiteral("([+-]?(?:\\d+(?:\\.\\d*)?|\\.\\d+)(?:[eE][+-]?\\d+)?)");
    // The pattern is anchored at both ends, so "<5" or "3-5 mmol" gives no match and counts as no
    // comparable range. The separator may be a hyphen, either dash or "to" in any letter case. A
    // minus sign is told from the separator by its place: "-5--1" is read as -5 and -1.
    static const QRegularExpression range(QStringLiteral("^\\s*") + number
                                              + QStringLiteral("\\s*(?:-|\u2013|\u2014|to)\\s*") + number
                                              + QStringLiteral("\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = range.match(reportValueText(reading.value(QStringLiteral("reference"))));
    if (!match.hasMatch())
        return QStringLiteral("No comparable range");
    double low = 0.0;
    double high = 0.0;
    // Fitting the pattern is not enough: "1e999" has the right form but no finite value. A range
    // written backwards, such as "10-5", is refused too, while equal ends are allowed and admit
    // just that one value.
    if (!parseCNumber(match.captured(1), &low) || !parseCNumber(match.captured(2), &high) || low > high)
        return QStringLiteral("Invalid source range");
    // Both ends belong to the range. For "3.9-6.1", a value of 3.9 or 6.1 is within it, 3.8 is
    // below and 6.2 is above.
    if (value < low)
        return QStringLiteral("Below source range");
    if (value > high)
        return QStringLiteral("Above source range");
    return QStringLiteral("Within source range");
}

// An empty array gives a sentence in place of a table. Both callers in this file test for
// emptiness first, so they leave the part out instead of printing that sentence.
QString buildSourceReportedValuesHtml(const QJsonArray &readings)
{
    if (readings.isEmpty())
        return QStringLiteral("<p>No medical measurements were decoded from USB packets.</p>");
    const QString notRecorded = QString::fromUtf8(kNotRecorded);
    QString html =
        QStringLiteral(
            "<h3>Separate source-reported values</h3><p>Source ranges are not independently validated clinical "
            "findings.</p><table width='100%' cellpadding='6' cellspacing='1' bgcolor='")
        + QLatin1String(ReportColors::kReadingsRule)
        + QStringLiteral("'><tr "
                         "bgcolor='")
        + QLatin1String(ReportColors::kTableHeader)
        + QStringLiteral("'><th>Indicator</th><th>Value / unit</th><th>Source range</th><th>Arithmetic "
                         "comparison</th></tr>");
    for (const QJsonValue &readingValue : readings) {
        // An entry that is not an object becomes an empty one and still gets its row, with the
        // fallback words in it and "No result supplied" as the comparison.
        const QJsonObject reading = readingValue.toObject();
        // The unit has no fallback, so a missing one leaves nothing after the value. The
        // comparison works on the reading's own members and not on the quoted texts shown in the
        // cells beside it.
        html += QStringLiteral("<tr bgcolor='") + QLatin1String(ReportColors::kRowSurface) + QStringLiteral("'><td>")
                + reportHtmlEscape(valueTextOr(reading.value(QStringLiteral("name")), notRecorded))
                + QStringLiteral("</td><td>")
                + reportHtmlEscape(valueTextOr(reading.value(QStringLiteral("value")), notRecorded)) + QLatin1Char(' ')
                + reportHtmlEscape(reportValueText(reading.value(QStringLiteral("unit")))) + QStringLiteral("</td><td>")
                + reportHtmlEscape(valueTextOr(reading.value(QStringLiteral("reference")), notRecorded))
                + QStringLiteral("</td><td>") + reportHtmlEscape(compareWithSourceRange(reading))
                + QStringLiteral("</td></tr>");
    }
    return html + QStringLiteral("</table>");
}

// The topic counts from 1 and the categories from 0. The category is picked by its position while
// the title is made from the topic number, so the two agree as long as the model keeps its
// categories in topic order.
QString buildCategoryTopicHtml(const QJsonObject &scanRecord, const QJsonObject &model, int topic)
{
    // Bounds-checked: a model with fewer categories reads an empty one.
    const QJsonObject category = reportCategoryAt(model, topic - 1);
    const QJsonObject assessment = model.value(QStringLiteral("intake_assessment")).toObject();

    QString html = buildClientHeaderHtml(scanRecord, formatCategoryTitle(topic));
    html += QStringLiteral("<p><b>") + reportHtmlEscape(stringMember(category, "focus")) + QStringLiteral("</b> | ")
            + reportHtmlEscape(stringMember(category, "status")) + QStringLiteral("</p>");
    html += colourBox(ReportColors::kInfoSurface,
                      QStringLiteral("<b>Read this topic in three steps</b><p>1. Look at your recorded answers and any "
                                     "calculated number.<br/>2. Read what it means and what information is "
                                     "missing.<br/>3. Choose a question or next step to discuss. Population "
                                     "statistics below describe groups, not your personal result.</p>"));
    // The summary topic also carries the score and the plan for the whole assessment, the same
    // parts the overview shows. Its own category parts follow as for other topics.
    if (topic == kSummaryTopic) {
        html += buildWellnessScoreHtml(assessment.value(QStringLiteral("wellness_score")).toObject());
        html += buildConsultationPlanHtml(assessment.value(QStringLiteral("consultation")).toObject());
    }

    const QJsonArray metrics = category.value(QStringLiteral("patient_metrics")).toArray();
    // A missing number is stated in words, so that a gap on the page is not read as a normal
    // result.
    if (metrics.isEmpty()) {
        html += QStringLiteral("<h3>Patient number: not estimated</h3><p>No validated individual organ or laboratory "
                               "value can be generated for this category from the available intake. A missing "
                               "number does not mean normal.</p>");
    } else {
        for (const QJsonValue &metric : metrics)
            html += buildMeasurementCardHtml(metric.toObject());
    }

    // A missing flag counts as not applicable, and the category's note is then printed after the
    // counts.
    const bool applicable = category.value(QStringLiteral("applicable")).toBool(false);
    // Both counts come from the category as the model holds them; they are not counted from the
    // context rows below. The table opened at the end of this text is closed after the branches
    // that follow.
    html += QStringLiteral("<h3>Your recorded context</h3><p>")
            + QString::number(category.value(QStringLiteral("recorded_count")).toInt(0)) + QStringLiteral(" / ")
            + QString::number(category.value(QStringLiteral("field_count")).toInt(0))
            + QStringLiteral(" fields recorded (documentation only, not a health score). ")
            + (applicable ? QString() : reportHtmlEscape(stringMember(category, "applicability_note")))
            + QStringLiteral("</p><table width='100%' cellspacing='1' cellpadding='7' bgcolor='")
            + QLatin1String(ReportColors::kAnswersRule) + QStringLiteral("'>");
    const QJsonArray context = category.value(QStringLiteral("context")).toArray();
    // Either branch adds at least one row, so the table is not left empty.
    if (context.isEmpty()) {
        html += QStringLiteral("<tr bgcolor='") + QLatin1String(ReportColors::kRowSurface)
                + QStringLiteral("'><td>No related answers were recorded.</td></tr>");
    } else {
        for (const QJsonValue &entryValue : context) {
            const QJsonObject entry = entryValue.toObject();
            // Line breaks are put into the answer after it has been escaped. The other way round,
            // the break tags would be escaped as well and show up as text.
            html += QStringLiteral("<tr bgcolor='") + QLatin1String(ReportColors::kRowSurface)
                    + QStringLiteral("'><td width='38%'><b>") + reportHtmlEscape(stringMember(entry, "label"))
                    + QStringLiteral("</b></td><td>")
                    // The client's answer as shown, each of its lines on a line.
                    + reportHtmlEscape(ClientValue(stringMember(entry, "value")).quotedLines())
                          .replace(QLatin1Char('\n'), QStringLiteral("<br/>"))
                    + QStringLiteral("</td></tr>");
        }
    }
    html += QStringLiteral("</table>");

    QStringList missing;
    for (const QJsonValue &entry : category.value(QStringLiteral("missing")).toArray())
        missing << entry.toString();
    // The labels are joined first and escaped once as a whole. With nothing missing, the paragraph
    // is left out.
    if (!missing.isEmpty())
        html += QStringLiteral("<p><b>Not recorded:</b> ") + reportHtmlEscape(missing.join(QStringLiteral(", ")))
                + QStringLiteral(".</p>");

    html += QStringLiteral("<h3>Discuss together</h3><p>") + reportHtmlEscape(stringMember(category, "guidance"))
            + QStringLiteral("</p>");

    const QJsonArray population = category.value(QStringLiteral("population_context")).toArray();
    if (population.isEmpty()) {
        html += QStringLiteral("<p style='color:") + QLatin1String(ReportColors::kMutedText)
                + QStringLiteral("'>No directly mapped population statistic is included in this "
                                 "offline reference pack for this category.</p>");
    } else {
        for (const QJsonValue &statistic : population)
            html += buildPopulationContextHtml(statistic.toObject());
    }

    // These are the readings that buildBodyReportModel assigned to this category. A topic without
    // any prints nothing here.
    const QJsonArray readings = category.value(QStringLiteral("readings")).toArray();
    if (!readings.isEmpty())
        html += buildSourceReportedValuesHtml(readings);
    return html;
}

// The checks come before any content, readiness first: a model that is not ready gives its message
// whatever section is asked for. After them, -1 gives the overview with the origin of the
// calculation, 0 the overview and the full run of topics, and 13, for example, topic 13 alone.
QString buildReportDocumentHtml(const QJsonObject &scanRecord, const QJsonObject &model, int section)
{
    QString html = reportDocumentStyleSheet();
    // A missing ready flag counts as not ready, so an empty model ends here too, with an empty
    // message.
    if (!model.value(QStringLiteral("ready")).toBool(false)) {
        return html + QStringLiteral("<h2>Report unavailable</h2><p>")
               + reportHtmlEscape(model.value(QStringLiteral("message")).toString())
               + QStringLiteral("</p></body></html>");
    }
    // Past this line a section is from -1 to kTopicCount, which the tests below rely on: 0 or less
    // can then only mean -1 or 0.
    if (section < -1 || section > kTopicCount)
        return html + QStringLiteral("<p>Select one of the 47 report categories.</p></body></html>");

    if (section <= 0)
        html += buildWellnessOverviewHtml(scanRecord, model);
    if (section == -1) {
        return html + QStringLiteral("<p>")
               + reportHtmlEscape(model.value(QStringLiteral("assessment_origin")).toString())
               + QStringLiteral(".</p></body></html>");
    }
    if (section == 0) {
        // The page break sits on an empty paragraph of its own. It comes before topic 1 as well,
        // so that this topic does not run on from the overview.
        for (int topic = 1; topic <= kTopicCount; ++topic) {
            html += QStringLiteral("<p style='page-break-before:always'></p>");
            html += buildCategoryTopicHtml(scanRecord, model, topic);
        }
        // Readings that matched no topic have no page of their own. They are listed here, at the
        // end of the full report, and do not appear in the overview or in a single topic.
        const QJsonArray unassigned = model.value(QStringLiteral("unassigned")).toArray();
        if (!unassigned.isEmpty())
            html += QStringLiteral("<h2>Unassigned source entries</h2>") + buildSourceReportedValuesHtml(unassigned);
    } else {
        html += buildCategoryTopicHtml(scanRecord, model, section);
    }
    return html + QStringLiteral("</body></html>");
}
