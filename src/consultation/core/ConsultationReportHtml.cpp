/*
 * Prints one saved consultation as four HTML documents, one for each page.
 * buildConsultationReportHtml fills a shared PageContext, and the page builders only read it. A
 * client's wording is shortened first, then marked, then escaped, and the marks stay in the page
 * until the last step: English pages drop them, other languages need them so that translation
 * leaves those words alone. Document texts are translated before the pages are laid out, so
 * budgets measure the wording that is printed; the pages' own fixed wording is translated
 * afterwards, on the finished HTML.
 */
#include "consultation/core/ConsultationReportHtml.h"

#include "consultation/core/CollectJsonStrings.h"
#include "consultation/core/ConsultationCoreColors.h"
#include "consultation/core/ConsultationCoreConstants.h"
#include "consultation/core/ConsultationSummaryText.h"
#include "consultation/core/ReportTextTable.h"
#include "consultation/core/ReportTranslation.h"
#include "knowledge/BmiSection.h"
#include "knowledge/IntakeFieldLabel.h"
#include "platform/PaperFonts.h"
#include "platform/ShownClientText.h"
#include "platform/TextCharacters.h"
#include "storage/ClientIntakeRecord.h"
#include "storage/JsonValues.h"

#include <QSet>
#include <QVector>

#include <limits>

namespace K = ConsultationCoreConstants;
namespace Colors = ConsultationCoreColors;

namespace {

// What pageTwo prints for a system's status: the label goes into the category cell and the colour
// becomes that cell's background.
struct SystemCategory
{
    const char *status; // empty: any other status
    const char *label;
    const char *colour;
};
struct FieldLabel
{
    const char *key;
    const char *label;
};
// Six characters long, which is the room K::kClampMarkRoom sets aside. Change the two together, or
// shortened texts will overrun their budgets.
constexpr char kClampMark[] = " [...]";
// Closes the body and html elements that PageContext::head opens.
constexpr char kPageEnd[] = "</body></html>";
constexpr char kTableClose[] = "</table>";
// The entry with the empty status must stay last, because pageTwo starts from the last entry and
// replaces it only when a named status matches.
constexpr SystemCategory kSystemCategories[] = {
    {"discussion_priority", "Discuss first", Colors::systems::kSeriesBackground[0]},
    {"wellness_support", "Wellness support", Colors::systems::kSeriesBackground[1]},
    {"context_available", "Context available", Colors::systems::kSeriesBackground[2]},
    {"", "Clarify intake", Colors::systems::kSeriesBackground[3]},
};
// Labels are not unique: "recorded" and "recorded_value" both read "Recorded answer". Code that
// lists fields therefore has to drop repeats by label, as linkedFieldsText does.
constexpr FieldLabel kReportFieldLabels[] = {
    {"basis", "Recorded basis"},
    {"recorded_excerpt", "Client's recorded wording"},
    {"source_ids", "Reference IDs"},
    {"why_asked", "Why discuss this"},
    {"if_continued", "Why change matters"},
    {"potential_topics", "Associated topics - not a personal forecast"},
    {"possible_topics", "Topics to discuss - not confirmed conditions"},
    {"intake_coverage_percent", "Recorded intake coverage (%)"},
    {"explanation_confidence_percent", "Intake traceability (%)"},
    {"wellness_attention_scope", "Meaning of this indicator"},
    {"scope", "How to interpret this"},
    {"recorded_value", "Recorded answer"},
    {"status_label", "Discussion category"},
    {"naturopathic_guidance", "Wellness guidance"},
    {"missing_context_fields", "Information to clarify"},
    {"recorded", "Recorded answer"},
    {"context_to_confirm", "Confirm the context"},
    {"review_prompt", "Review together"},
    {"proposed_action", "Action to consider"},
    {"start_action", "Starting action"},
    {"track_next", "What to track"},
    {"source_field", "Intake field"},
    {"source_id", "Reference ID"},
    {"field", "Intake field"},
    {"url", "Source link"},
};

// Doubles as a sentinel. clientValue, reportProtectedTerms and buildConsultationReportHtml
// recognise a blank answer by comparing with this exact text, so a blank answer must print through
// this constant and not through a copy of its wording.
constexpr char kNotRecordedClarify[] = "Not recorded - clarify with the client.";

// The card in this report's accent and padding. The title is plain text that gets escaped, while
// the body must already be HTML.
QString card(const char *title, const QString &body)
{
    return reportCard(QString::fromUtf8(title), body, QLatin1String(Colors::card::kAccent), K::kCardPadding);
}

QString withPlainDashes(QString text)
{
    // Non-breaking hyphen, en dash and em dash. Each is replaced by one character, so the length
    // of the text stays the same.
    for (const QChar dash : {QChar(0x2011), QChar(0x2013), QChar(0x2014)})
        text.replace(dash, QLatin1Char('-'));
    return text;
}

// Large enough that no text is cut.
constexpr int kWhole = std::numeric_limits<int>::max();

// A client's value as printed, set apart from the program's words around
// it and marked so that the page's translation keeps it; the fixed "Not
// recorded" text for a blank answer is the program's.
QString clientValue(const QString &printed)
{
    // The comparison needs the bare text, so it comes before any wrapping. Pass text that is
    // already shortened: a cut made after this step could take away the closing mark.
    return printed == QString::fromUtf8(kNotRecordedClarify) ? printed : markClientText(isolatedClientText(printed));
}

// Every text of the table, in each of its languages.
const QSet<QString> &tableTexts()
{
    // Collected once, on the first call. The three languages are needed because the document is
    // already translated when budgets are chosen, and a lookup by English wording alone would miss
    // those texts. Blanks are simplified here in the same way as in budgetFor, so both sides
    // compare alike.
    static const QSet<QString> texts = [] {
        QSet<QString> all;
        const ReportTextTable &table = reportTextTable();
        for (int row = 0; row < table.rowCount(); ++row)
            all << table.english(row).simplified() << table.tagalog(row).simplified()
                << table.cebuano(row).simplified();
        return all;
    }();
    return texts;
}

// The budget for a document text: a text of the table is printed whole, in
// every language, since a budget that fits its English may cut its
// translation; any other text is cut to the budget.
int budgetFor(const QString &text, int budget)
{
    // kWhole means no cut takes place, so the caller's budget limits only texts that are not in
    // the table.
    return tableTexts().contains(text.simplified()) ? kWhole : budget;
}

QString clampDocumentText(const QString &text, int budget)
{
    return clampReportText(text, budgetFor(text, budget));
}

// A client's list answer as printed, and the positions between its entries:
// the text before such a position is a run of whole entries.
struct ClientListText
{
    QString text;
    // Ascending positions of the separators in text. clampClientList relies on the order to stop
    // at the first one that does not fit. "Asthma, gout, eczema" has the cuts 6 and 12.
    QVector<int> cuts;
};

// A comma between two digits is part of a figure ("Fish oil 1,000 mg"),
// not a separator between entries.
bool isFigureComma(const QString &text, int at)
{
    // The bounds are tested before the neighbours are read, so a comma at either end of the text
    // counts as a separator. A semicolon always does, even between digits.
    return text.at(at) == QLatin1Char(',') && at > 0 && at + 1 < text.size() && text.at(at - 1).isDigit()
           && text.at(at + 1).isDigit();
}

// An array brings its own entries, so the cuts come from joining them. A text answer has to be
// searched for separators instead.
ClientListText clientListText(const QJsonValue &value)
{
    ClientListText list;
    if (value.isArray()) {
        for (const QJsonValue &element : value.toArray()) {
            // Each entry set apart on its own: one entry's direction never
            // runs on into the next.
            const QString entry = isolatedClientLine(jsonScalarText(element).simplified());
            // Blank entries, nulls and nested values come out empty; they add neither text nor a
            // cut, so no doubled "; " appears.
            if (entry.isEmpty())
                continue;
            if (!list.text.isEmpty()) {
                // Taken before the separator is appended, so the text left of the cut ends with
                // the previous entry and not with "; ".
                list.cuts.append(list.text.size());
                list.text += QStringLiteral("; ");
            }
            list.text += entry;
        }
        return list;
    }
    list.text = jsonScalarText(value).simplified();
    const QString separators = QString::fromUtf8(K::kListEntrySeparators);
    const QString opening = QString::fromUtf8(K::kListOpenBrackets);
    const QString closing = QString::fromUtf8(K::kListCloseBrackets);
    // Separators inside brackets belong to their entry: "Aspirin (81 mg, daily), zinc" has its one
    // cut at 22, after the closing bracket. The kinds of bracket are not matched against each
    // other, and a stray closing one leaves the depth at 0 instead of turning it negative.
    int depth = 0;
    for (int i = 0; i < list.text.size(); ++i) {
        const QChar c = list.text.at(i);
        if (opening.contains(c))
            ++depth;
        else if (closing.contains(c))
            depth = qMax(0, depth - 1);
        else if (depth == 0 && separators.contains(c) && !isFigureComma(list.text, i))
            list.cuts.append(i);
    }
    return list;
}

// The safety lists of page 1 as printed, each shortened between entries.
struct SafetyLines
{
    QString conditions;
    QString medicines;
    QString supplements;
    QString allergies;
};

SafetyLines safetyLines(const QJsonObject &client, ReportPageLayout layout, int medicinesBudget)
{
    SafetyLines lines;
    // Cuts follow whole entries, so a reader does not meet half a medicine or allergy unless the
    // first entry alone is longer than its budget.
    lines.conditions = clampClientList(client.value(QStringLiteral("conditions")), K::kConditionsBudget);
    // Allergies print whole in the other layouts; only CompactShortAllergies gives them a limit.
    lines.allergies = clampClientList(client.value(QStringLiteral("allergies")),
                                      layout == ReportPageLayout::CompactShortAllergies ? K::kAllergiesBudget : kWhole);
    // Medicines and supplements share one line: when both do not fit, the
    // longer gives up entries first.
    const QJsonValue medicines = client.value(QStringLiteral("medications"));
    const QJsonValue supplements = client.value(QStringLiteral("supplements"));
    lines.medicines = clampClientList(medicines, K::kMedicineListBudget);
    lines.supplements = clampClientList(supplements, K::kMedicineListBudget);
    // The printed " / " takes three characters of the shared line, so the compact budget of 100
    // leaves 97 for the two lists.
    const int room = medicinesBudget - int(qstrlen(" / "));
    if (lines.medicines.size() + lines.supplements.size() > room) {
        // With 97 to share, half is 48. If medicines take 70 characters and supplements 39,
        // supplements stay as they are and medicines are cut again to 58. Both lists are shortened
        // from the original answer, not from the earlier cut, so no text gets two clamp marks.
        const int half = room / 2;
        if (lines.supplements.size() <= half) {
            lines.medicines = clampClientList(medicines, room - lines.supplements.size());
        } else if (lines.medicines.size() <= half) {
            lines.supplements = clampClientList(supplements, room - lines.medicines.size());
        } else {
            // Medicines go first because the supplements' share depends on the length they end up
            // with: if whole entries stop at 40 of the 48 characters, supplements may use 57 of
            // the 97.
            lines.medicines = clampClientList(medicines, half);
            lines.supplements = clampClientList(supplements, room - lines.medicines.size());
        }
    }
    return lines;
}

// What the four pages share. It has to be complete before the first page is built, since the pages
// only read it.
struct PageContext
{
    QJsonObject client;
    // Already in the report's language, with quoted client words in their shown form. Texts taken
    // from it therefore need no translation of their own on the pages.
    QJsonObject document;
    // Ready HTML from the caller, printed unescaped at the top of page one only.
    QString header;
    // From the doctype up to the opening body tag, including the style sheet whose "note" and
    // "gap" classes the helpers use.
    QString head;
    QString closingNotes;
    K::ReportBudgets budgets;
    // Already shortened for the layout; print these as they are.
    SafetyLines safety;
    QString language; // normalised
};

// Frame for pages two to four. The three texts go into one arg() call, which fills the place
// markers in a single pass, so a "%2" typed in a client's name stays as typed. The body is
// appended afterwards and is never searched for place markers.
QString reportPage(const PageContext &context, int number, const char *title, const QString &body)
{
    return context.head
           // Fixed labels stand in a span of their own, apart from the client's words
           // after them, so a translated page translates the label alone.
           + QString::fromUtf8("<p class='note'><span>WELLNESS CONSULTATION</span> / %1</p><h1>%2. %3</h1>")
                 .arg(htmlText(clientValue(jsonClampedText(context.client.value(QStringLiteral("name")), 80))),
                      QString::number(number), htmlText(QString::fromUtf8(title)))
           + body + context.closingNotes + QString::fromUtf8(kPageEnd);
}

// Builds its own frame because it opens with the caller's header and a banner in place of the
// numbered title. Missing document members read as empty, so an old or partial record still gives
// a complete page.
QString pageOne(const PageContext &c, const QJsonObject &session)
{
    const QJsonObject brief = c.document.value(QStringLiteral("consultation_brief")).toObject();
    const QJsonObject bmi = c.document.value(QStringLiteral("bmi_profile")).toObject();
    const int general = c.budgets.general;
    QString body = c.header;
    // The order for a client's value is clamp, mark, escape. Escaping first would let a cut fall
    // inside an entity such as &amp;amp; and would count its letters against the budget.
    body += QString::fromUtf8(
                "<table width='100%' cellpadding='9' cellspacing='0'><tr><td bgcolor='%2'><p "
                "style='color:%3;font-size:8.5pt;'>PERSONAL WELLNESS CONSULTATION</p><p "
                "style='color:%4;font-size:20pt;font-weight:600;'>%1</p><p style='color:%4;'>Wellness "
                "consultation report - four-page summary</p></td></tr></table>")
                .arg(htmlText(clientValue(jsonClampedText(c.client.value(QStringLiteral("name")), 90))),
                     QLatin1String(Colors::kBanner), QLatin1String(Colors::kOnBannerMuted),
                     QLatin1String(Colors::kOnBanner));
    // The session's date is handled like a client's value so that translation copies it unchanged.
    body += QString::fromUtf8("<p><span>Age / sex:</span> %1<span> / </span>%2<span> | </span>%3</p>")
                .arg(htmlText(clientValue(jsonClampedText(c.client.value(QStringLiteral("age")), 16))),
                     htmlText(clientValue(jsonClampedText(c.client.value(QStringLiteral("gender")), 24))),
                     htmlText(clientValue(jsonClampedText(session.value(QStringLiteral("created_at")), 40))));
    body += QString::fromUtf8("<p class='note'><span>Session:</span> <a name='%1'>%2</a></p>")
                .arg(QString::fromUtf8(K::kSessionReferenceAnchor),
                     htmlText(clientValue(jsonClampedText(session.value(QStringLiteral("session_id")), 50))));
    // Comes from the brief stored in the document; without one the tile shows 0%.
    const int coverage = int(brief.value(QStringLiteral("coverage_percent")).toDouble());
    // The "4" is fixed text. It has to agree with the list of pages in
    // buildConsultationReportHtml, the page numbers and the banner and closing notes that speak of
    // four pages.
    body += QString::fromUtf8("<table width='100%' cellpadding='7' cellspacing='4'><tr>")
            + statTile(QString::number(coverage) + QLatin1Char('%'), QString::fromUtf8("KEY INTAKE FIELDS RECORDED"))
            + statTile(QString::number(c.document.value(QStringLiteral("body_systems")).toArray().size()),
                       QString::fromUtf8("BODY-SYSTEM TOPICS"))
            + statTile(QString::fromUtf8("4"), QString::fromUtf8("PRINTED PAGES")) + QString::fromUtf8("</tr></table>");
    // Concerns have a budget of their own, 240 characters or 130 in the compact layouts; the goals
    // below take the general one, 180 or 110.
    body += card(
        "Your reported concerns",
        paragraphHtml(clientValue(jsonClampedText(c.client.value(QStringLiteral("concerns")), c.budgets.concerns))));
    body +=
        card("What you want to improve",
             paragraphHtml(clientValue(jsonClampedText(c.client.value(QStringLiteral("wellness_goals")), general))));

    QStringList names;
    const QJsonArray priorities = brief.value(QStringLiteral("priorities")).toArray();
    // The brief lists its priorities in ranked order, so these are the leading ones. A topic
    // without a name still adds the "Not recorded" sentence, which means names is empty only when
    // there are no priorities.
    for (int i = 0; i < qMin(K::kFocusNameLimit, priorities.size()); ++i)
        names << clampReportText(stringMember(priorities.at(i).toObject(), "name"), 55);
    const QString focusNote = noteParagraph(
        QString::fromUtf8("Discussion priorities from recorded intake, not diagnoses or organ-health measurements."));
    body += names.isEmpty()
                ? card("Consultation starting point",
                       paragraphHtml(QString::fromUtf8("Review the intake together")) + focusNote)
                : card("Primary consultation focus", paragraphHtml(names.join(QStringLiteral("; "))) + focusNote);

    // Without a BMI, the one reason for none when there is one, whole.
    const bool bmiShown = bmiProfileShown(bmi, c.client);
    // (A reason the decision gives now, not the document's, is put in the
    // page's language here, before the page prints its dashes plain.)
    const QString withheld = bmiShown ? QString() : translateText(bmiProfileWithheldReason(bmi, c.client), c.language);
    const QString bmiText = bmiShown ? stringMember(bmi, "display")
                                     : QString::fromUtf8("Not calculated from the available intake.")
                                           + (withheld.isEmpty() ? QString() : QLatin1Char(' ') + withheld);
    // The BMI line is cut at 100 characters only when no reason for a missing BMI follows. The two
    // readings are cut to 35 before they are marked and then passed with kWhole, because a second
    // cut on marked text could part a value from its closing mark.
    body += card(
        "BMI & recorded measurements",
        labelledValue(QString::fromUtf8("BMI"), bmiText, withheld.isEmpty() ? 100 : kWhole)
            + labelledValue(QString::fromUtf8("Recorded blood pressure"),
                            clientValue(jsonClampedText(c.client.value(QStringLiteral("blood_pressure")), 35)), kWhole)
            + labelledValue(QString::fromUtf8("Recorded blood glucose"),
                            clientValue(jsonClampedText(c.client.value(QStringLiteral("blood_sugar")), 35)), kWhole)
            + noteParagraph(QString::fromUtf8("BMI is an adult screening index, not a diagnosis. Readings need their "
                                              "original units, timing and measurement context.")));
    // The lists are already shortened between entries; they are not cut
    // again here.
    body += card("Safety context from intake",
                 labelledValue(QString::fromUtf8("Reported conditions"), clientValue(c.safety.conditions), kWhole)
                     // The two lists in runs of their own, so that a "Not recorded" beside the
                     // client's list is translated.
                     + QString::fromUtf8("<p><b>%1:</b> %2<span> / </span>%3</p>")
                           .arg(htmlText(QString::fromUtf8("Medicines / supplements")),
                                htmlText(clientValue(c.safety.medicines)), htmlText(clientValue(c.safety.supplements)))
                     + labelledValue(QString::fromUtf8("Allergies"), clientValue(c.safety.allergies), kWhole)
                     + labelledValue(
                         QString::fromUtf8("Pregnancy / breastfeeding"),
                         clientValue(jsonClampedText(c.client.value(QStringLiteral("pregnancy_status")), 70)), kWhole)
                     + noteParagraph(QString::fromUtf8("Review the complete intake before selecting lifestyle changes; "
                                                       "shortened text is not a complete safety review.")));
    body +=
        noteParagraph(QString::fromUtf8("Current severe, sudden or rapidly worsening symptoms need urgent care, not a "
                                        "wellness session. This report does not assess or rule out emergencies."));
    return c.head + body + c.closingNotes + QString::fromUtf8(kPageEnd);
}

// The fields named by their labels, each translated on its own (a list of
// labels is no row of the table, each label may be one), then joined and
// shortened to the budget.
QString linkedFieldsText(const QJsonArray &evidence, int budget, const QString &language)
{
    QStringList labels;
    for (const QJsonValue &item : evidence) {
        const QString field = item.toObject().value(QStringLiteral("field")).toString();
        // The intake's own label is preferred; the report's table and its spelled-out key serve
        // only fields that have none.
        QString label = intakeFieldLabel(field);
        if (label.isEmpty())
            label = reportFieldLabel(field);
        // Repeats are dropped by the untranslated label, since different keys may share one. An
        // empty key gives an empty label and is left out.
        if (!label.isEmpty() && !labels.contains(label))
            labels << label;
    }
    // Returned untranslated: as a fixed sentence of its own in a table cell, it is left to the
    // translation of the finished page.
    if (labels.isEmpty())
        return QString::fromUtf8("No linked intake recorded");
    for (QString &label : labels)
        label = translateText(label, language);
    // Shortened after translation, so the budget holds for the words that are printed, whatever
    // their length was in English.
    return clampReportText(labels.join(QStringLiteral(", ")), budget);
}

// One table row for each body system up to the limit, in the document's order and not in the
// brief's ranking. The header row prints even when there are no systems, followed by a sentence
// that says so.
QString pageTwo(const PageContext &c)
{
    const QJsonArray systems = c.document.value(QStringLiteral("body_systems")).toArray();
    QString body = paragraphHtml(QString::fromUtf8("Discussion categories describe the available intake, not organ "
                                                   "function, disease severity or a personal disease forecast."))
                   + QString::fromUtf8("<table width='100%' cellpadding='6' cellspacing='0'><tr bgcolor='%1'><td "
                                       "width='36%'><b>Body system</b></td><td width='25%'><b>Discussion "
                                       "category</b></td><td width='39%'><b>Linked intake fields</b></td></tr>")
                         .arg(QLatin1String(Colors::systems::kTableHeader));
    for (int i = 0; i < qMin(K::kSystemRowLimit, systems.size()); ++i) {
        const QJsonObject system = systems.at(i).toObject();
        const QString status = stringMember(system, "status");
        // Starts from the fallback, so an unknown, empty or missing status ends up as "Clarify
        // intake".
        const SystemCategory *category = &kSystemCategories[std::size(kSystemCategories) - 1];
        for (const SystemCategory &candidate : kSystemCategories) {
            // The first test skips the entry with the empty status, which is the default already.
            if (*candidate.status && status == QLatin1String(candidate.status)) {
                category = &candidate;
                break;
            }
        }
        // Rows alternate by position, while the category cell sets its own background over the
        // row's.
        body += QString::fromUtf8("<tr bgcolor='%1'><td><b>%2</b></td><td bgcolor='%3'>%4</td><td>%5</td></tr>")
                    .arg(QLatin1String(i % 2 == 0 ? Colors::systems::kRowSurface : Colors::systems::kRowAlternate),
                         htmlText(clampReportText(stringMember(system, "name"), 70)),
                         QString::fromUtf8(category->colour), htmlText(QString::fromUtf8(category->label)),
                         htmlText(linkedFieldsText(system.value(QStringLiteral("evidence")).toArray(),
                                                   c.budgets.linkedFields, c.language)));
    }
    body += QString::fromUtf8(kTableClose);
    if (systems.isEmpty())
        body += paragraphHtml(QString::fromUtf8("No body-system topics were included in this saved result."));
    // Tells the reader that rows were left out; without it a full table would look like the
    // complete list.
    if (systems.size() > K::kSystemRowLimit)
        body += noteParagraph(QString::fromUtf8("Additional topics are available in the full scan report."));
    body +=
        card("How to read the categories",
             paragraphHtml(QString::fromUtf8(
                 "Discuss first: review the recorded concern together. Wellness support: explore a practical habit. "
                 "Context available: background intake is present. Clarify intake: ask for missing information."))
                 + noteParagraph(QString::fromUtf8("No highlighted topic is not a clean bill of health. Linked fields "
                                                   "explain the discussion basis; they are not device measurements.")));
    return reportPage(c, 2, "Body-system summary", body);
}

// Prints a small fixed number of options from the saved plan. A missing plan or section reads as
// empty: single texts then show the "Not recorded" sentence, and lists show the one from
// optionListHtml.
QString pageThree(const PageContext &c)
{
    const QJsonObject plan = c.document.value(QStringLiteral("philippine_lifestyle_plan")).toObject();
    const QJsonObject juice = plan.value(QStringLiteral("juice_and_beverage_plan")).toObject();
    const int general = c.budgets.general;
    QString body = noteParagraph(
        QString::fromUtf8("Selected starting options from the saved plan. Confirm medicines, allergies, food tolerance "
                          "and any fluid or dietary restrictions before choosing changes."));
    // Document texts go through clampDocumentText, so known table wording is printed whole and
    // only other wording is cut to the general budget.
    body += card(
        "Hydration",
        paragraphHtml(clampDocumentText(
            plan.value(QStringLiteral("hydration_plan")).toObject().value(QStringLiteral("starting_step")).toString(),
            general)));
    body += card("Foods to prioritize",
                 optionListHtml(plan.value(QStringLiteral("foods_to_prioritize")).toArray(), 3, general));
    body += card("Foods to limit", optionListHtml(plan.value(QStringLiteral("foods_to_limit")).toArray(), 2, general));
    // The drinks sit one level deeper, under juice_and_beverage_plan, and combine one strategy
    // text with a single option.
    body += card("Drinks & juice", paragraphHtml(clampDocumentText(stringMember(juice, "strategy"), general))
                                       + optionListHtml(juice.value(QStringLiteral("options")).toArray(), 1, general));
    body += card("Natural home supports",
                 optionListHtml(plan.value(QStringLiteral("natural_home_supports")).toArray(), 2, general));
    body += noteParagraph(
        QString::fromUtf8("These are options to discuss, not confirmed prescriptions or a replacement for prescribed "
                          "treatment. Review the full lifestyle plan for further options and cautions."));
    return reportPage(c, 3, "Your lifestyle starting plan", body);
}

QString pageFour(const PageContext &c)
{
    const QJsonObject brief = c.document.value(QStringLiteral("consultation_brief")).toObject();
    const int general = c.budgets.general;
    // Takes the action from the stored brief, so the page names the same starting step as other
    // readers of that brief.
    QString body = card("One starting action to choose",
                        paragraphHtml(clampDocumentText(stringMember(brief, "first_action"), general)));

    body += QString::fromUtf8("<h2>7-90 day follow-up</h2><table width='100%' cellpadding='6' cellspacing='0'>");
    const QJsonArray phases = c.document.value(QStringLiteral("wellness_program_90_days"))
                                  .toObject()
                                  .value(QStringLiteral("phases"))
                                  .toArray();
    // Phases keep their saved order; any beyond the limit are not printed.
    for (int i = 0; i < qMin(K::kPhaseRowLimit, phases.size()); ++i) {
        const QJsonObject phase = phases.at(i).toObject();
        body += QString::fromUtf8("<tr bgcolor='%1'><td width='20%'><b>%2</b></td><td width='80%'>%3</td></tr>")
                    .arg(QLatin1String(i % 2 == 0 ? Colors::followUp::kRowSurface : Colors::followUp::kRowAlternate),
                         htmlText(clampDocumentText(stringMember(phase, "period_label"), 35)),
                         htmlText(clampDocumentText(stringMember(phase, "lifestyle_action"), general)));
    }
    body += QString::fromUtf8(kTableClose);
    if (phases.isEmpty())
        body +=
            paragraphHtml(QString::fromUtf8("Choose a practical review schedule together; no phased plan was saved."));

    const QJsonArray confirmations = c.document.value(QStringLiteral("prevention_review"))
                                         .toObject()
                                         .value(QStringLiteral("confirmations"))
                                         .toArray();
    QString prevention;
    // The texts pass through clampReportText with kWhole, which cuts nothing but still joins
    // broken lines and prints the "Not recorded" sentence for an empty title or action.
    for (int i = 0; i < qMin(K::kConfirmationLimit, confirmations.size()); ++i) {
        const QJsonObject item = confirmations.at(i).toObject();
        // Confirmations are fixed safety wording: never cut, in any
        // language; the layouts leave room for them.
        prevention += QString::fromUtf8("<p><b>%1:</b> %2</p>")
                          .arg(htmlText(clampReportText(stringMember(item, "title"), kWhole)),
                               htmlText(clampReportText(stringMember(item, "action"), kWhole)));
    }
    if (confirmations.isEmpty())
        prevention += paragraphHtml(QString::fromUtf8(
            "Review missing intake and the client's concerns. No specific confirmation item was saved."));
    // The note is what tells the operator that more confirmations exist, as only the leading ones
    // are printed.
    if (confirmations.size() > K::kConfirmationLimit)
        prevention +=
            noteParagraph(QString::fromUtf8("Additional confirmation items must be reviewed in the full report."));
    prevention += noteParagraph(
        QString::fromUtf8("Early detection requires appropriate clinical screening, not USB connection status. Discuss "
                          "suitable checks with a health professional, including when the client feels well."));
    body += card("Prevention & intake review", prevention);

    body +=
        card("Track & review together",
             paragraphHtml(QString::fromUtf8(
                 "Track one agreed habit and an observable change in daily energy, sleep or comfort. Review what "
                 "was manageable; do not wait for day 90 if a concern persists or worsens."))
                 + paragraphHtml(QString::fromUtf8("Chosen action: __________________________________________"))
                 // Two fields on one line, each label in a span of its own so each is
                 // translated alone.
                 + QString::fromUtf8(
                     "<p><span>Review date:</span> __________________  <span>Operator:</span> __________________</p>"));
    body +=
        noteParagraph(QString::fromUtf8("Report basis: saved client intake and offline consultation rules. No "
                                        "diagnosis, organ measurement or individual disease probability is "
                                        "established. Population statistics do not predict an individual's outcome."));
    body += noteParagraph(
        QString::fromUtf8("References and detailed evidence: see the Sources section of the full scan report. This "
                          "four-page handout is a summary, not the full consultation record."));
    return reportPage(c, 4, "Actions & follow-up", body);
}

} // namespace

// Collects the client's wording in the forms a page may print it, so that translation can
// recognise it. The list keeps the order of insertion, and the set beside it only filters repeats.
QStringList reportProtectedTerms(const QJsonObject &client)
{
    QStringList terms;
    QSet<QString> seen;
    // A blank answer prints as the fixed "Not recorded" text, which is not
    // the client's wording.
    const QString notRecorded = QString::fromUtf8(kNotRecordedClarify);
    const auto add = [&terms, &seen, &notRecorded](const QString &term) {
        if (term != notRecorded && !seen.contains(term)) {
            seen.insert(term);
            terms << term;
        }
    };
    // The page prints typographic dashes as "-"; the client's words must be
    // recognised in that form too.
    const auto addForms = [&add](const QStringList &forms) {
        // Both spellings are kept: a term typed with an en dash reaches the page with "-", because
        // htmlText replaces the dash.
        for (const QString &form : forms) {
            add(form);
            add(withPlainDashes(form));
        }
    };
    for (const QString &text : collectClientTextForms(client)) {
        QStringList forms{text};
        // Covers the client's texts as they look after being shortened. A page that starts cutting
        // client wording at a new budget needs that number in kProtectedClampBudgets, or the
        // shortened form will not be among the terms. Budgets longer than the text return it
        // unchanged, and add() drops those repeats.
        for (int budget : K::kProtectedClampBudgets)
            forms << clampReportText(text, budget);
        addForms(forms);
    }
    // Lists cut between entries end at other places than texts cut at a word, so their shortened
    // forms are collected separately.
    for (const char *name : K::kClientListKeys) {
        const QJsonValue list = client.value(QString::fromUtf8(name));
        if (clientListText(list).text.isEmpty())
            continue;
        QStringList forms{clampClientList(list, kWhole)};
        for (int budget : K::kProtectedClampBudgets)
            forms << clampClientList(list, budget);
        addForms(forms);
    }
    return terms;
}

// Shortens a list by dropping entries from its end. The budget counts shown characters, clamp mark
// included. A blank answer gives the fixed "Not recorded" sentence whatever the budget is.
QString clampClientList(const QJsonValue &value, int max)
{
    const ClientListText list = clientListText(value);
    if (list.text.isEmpty())
        return QString::fromUtf8(kNotRecordedClarify);
    if (shownCharacterCount(list.text) <= max)
        return list.text;
    QString shortened;
    // Keeps the last cut that still leaves room for the mark. "Asthma, gout, eczema" has 20
    // characters; with a budget of 18 the limit is 12, so the cut at 12 is accepted and "Asthma,
    // gout [...]" is exactly 18 long.
    for (int cut : list.cuts) {
        if (shownCharacterCount(list.text.left(cut)) > max - K::kClampMarkRoom)
            break;
        const QString entries = list.text.left(cut).trimmed();
        // A text that begins with a separator has a cut with nothing before it; skipping it avoids
        // printing a lone clamp mark.
        if (!entries.isEmpty())
            shortened = entries + QString::fromUtf8(kClampMark);
    }
    // A first entry longer than the whole budget is one long text, cut at a
    // word like any other.
    return shortened.isEmpty() ? clampReportText(list.text, max) : shortened;
}

// The order of steps matters: answers, budgets, safety lists, protected terms, translated
// document, then pages. Each step uses results of the earlier ones, and a change of layout alters
// the protected terms as well as the look.
QStringList buildConsultationReportHtml(const QJsonObject &sessionRecord, const QJsonObject &consultation,
                                        const QString &headerHtml, const QString &fontFamily, ReportPageLayout layout,
                                        const QString &language)
{
    const QString code = normalizeReportLanguage(language);
    const bool english = code == QString::fromUtf8(K::kLanguageEnglish);
    // Both layouts other than Normal share the compact budgets; they differ only in how
    // safetyLines treats the allergies.
    const bool compact = layout != ReportPageLayout::Normal;

    PageContext context;
    context.client = readClientAnswers(sessionRecord.value(QStringLiteral("client")).toObject());
    context.budgets = compact ? K::kCompactBudgets : K::kNormalBudgets;
    context.language = code;
    context.safety = safetyLines(context.client, layout, context.budgets.medicines);
    QStringList protectedTerms = reportProtectedTerms(context.client);
    // The lists exactly as this layout prints them.
    for (const QString &line :
         {context.safety.conditions, context.safety.medicines, context.safety.supplements, context.safety.allergies}) {
        // The shared medicines line can lead to budgets such as 58, which kProtectedClampBudgets
        // does not hold, so the finished lines are added themselves. The "Not recorded" sentence
        // is left out because it has to be translated.
        if (line != QString::fromUtf8(kNotRecordedClarify))
            protectedTerms << line << withPlainDashes(line);
    }
    // The document quotes the client's words (excerpts, the client's voice):
    // shown as every output shows them.
    const QJsonObject shown = shownClientStrings(consultation).toObject();
    // Translated before any page is built, so that clampDocumentText finds the translated wording
    // in the table and budgets apply to what is printed.
    context.document = english ? shown : translateJsonValue(shown, code, protectedTerms).toObject();
    context.header = headerHtml;
    context.head =
        QString::fromUtf8(
            "<!doctype html><html><head><meta "
            "charset='utf-8'><style>body{font-family:%1;font-size:10pt;color:#253C31;}p{margin:3px 0 "
            "5px;}h1{font-size:21pt;color:#174B36;margin:6px 0 10px;}h2{font-size:12pt;color:#275E43;margin:8px 0 "
            "5px;}td{vertical-align:top;}.note,.small{font-size:8.5pt;color:#50665A;} "
            ".gap{font-size:2pt;margin:1px;}</style></head><body>")
            .arg(paperFontFamilyCss(fontFamily));
    // Added to the end of each of the four pages; it explains the [...] mark that the clamps
    // leave.
    context.closingNotes = noteParagraph(
        QString::fromUtf8("Four-page summary of the saved consultation. Selected guidance is shown; [...] marks "
                          "shortened text. Full explanations, intake and references remain in the scan report."));
    if (!english)
        context.closingNotes +=
            noteParagraph(QString::fromUtf8("Client answers stay in their original wording. Some detailed guidance and "
                                            "source references remain in English."));

    // The order of this list is the order of the printed pages.
    QStringList pages{pageOne(context, sessionRecord), pageTwo(context), pageThree(context), pageFour(context)};
    // English needs no translation, but the marks around client values are still in the HTML and
    // have to be taken out.
    if (english) {
        for (QString &page : pages)
            page = withoutClientMarks(page);
        return pages;
    }

    const QString marker = QString::fromUtf8(K::kBrandingMarker);
    for (QString &page : pages) {
        // The caller's header is swapped for a comment during translation, so its wording comes
        // back exactly as given. The test for an empty header is needed because replacing an empty
        // text would insert the marker between the characters of the page.
        if (!headerHtml.isEmpty())
            page.replace(headerHtml, marker);
        page = translateHtmlText(page, code, protectedTerms);
        if (!headerHtml.isEmpty())
            page.replace(marker, headerHtml);
    }
    return pages;
}

QString htmlText(const QString &text)
{
    // The order counts: line breaks become tags only after escaping, otherwise the tags would be
    // escaped too and show up as text.
    return withPlainDashes(text).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

// Shortens one text at a word. The result has no line breaks, since blanks are simplified first,
// and a blank text becomes the "Not recorded" sentence even where that is longer than the budget,
// as for an age limited to 16.
QString clampReportText(const QString &text, int max)
{
    const QString simplified = text.simplified();
    if (simplified.isEmpty())
        return QString::fromUtf8(kNotRecordedClarify);
    // Budgets and cuts count the characters a reader sees: a direction mark
    // or another character that draws nothing takes no letter's place, and
    // a cut never falls inside an emoji, a conjunct or between a letter and
    // its accent.
    if (shownCharacterCount(simplified) <= max)
        return simplified;
    const int hardCut = qMax(0, max - K::kClampMarkRoom);
    // With a budget of 20, "Walk after dinner every evening" is first cut at 14 to "Walk after
    // din". That splits a word, so the last blank, at 10, is taken and the result is "Walk after
    // [...]".
    QString cut = leftShownCharacters(simplified, hardCut);
    // A cut that ends a word stays; else it goes back to the last blank.
    const int blank = simplified.at(cut.size()) == QLatin1Char(' ') ? cut.size() : cut.lastIndexOf(QLatin1Char(' '));
    // Going back to a blank is accepted only if at least half the budget remains; otherwise one
    // very long word would leave almost nothing, and it is broken instead.
    if (blank >= 0 && shownCharacterCount(cut.left(blank)) >= max / 2)
        cut = cut.left(blank);
    // A cut inside a client's set-apart value closes it before the mark.
    return closedClientDirection(cut) + QString::fromUtf8(kClampMark);
}

QString jsonScalarText(const QJsonValue &value)
{
    switch (value.type()) {
    // A client's answer as every output shows it.
    case QJsonValue::String: return shownClientLine(value.toString());
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
    // Eight significant digits without trailing zeros: 70.50 prints as 70.5. Numbers from
    // 100000000 upwards change to exponent form.
    case QJsonValue::Double: return QString::number(value.toDouble(), 'g', 8);
    // Null, absent values, arrays and objects print nothing here; the clamping callers turn that
    // into the "Not recorded" sentence.
    default: return QString();
    }
}

// For answers where a cut inside an entry is acceptable: entries are joined first and shortened as
// one text. The safety lists use clampClientList instead, which cuts between entries.
QString jsonClampedText(const QJsonValue &value, int max)
{
    if (value.isArray()) {
        QStringList parts;
        // A list answer prints its recorded entries; blank ones are not
        // entries.
        for (const QJsonValue &element : value.toArray()) {
            const QString text = jsonScalarText(element);
            if (!text.trimmed().isEmpty())
                parts << isolatedClientLine(text);
        }
        // An array with no recorded entries joins to an empty text and so prints as "Not
        // recorded".
        return clampReportText(parts.join(QStringLiteral("; ")), max);
    }
    return clampReportText(jsonScalarText(value), max);
}

QString paragraphHtml(const QString &text)
{
    // A blank text yields no paragraph at all, so callers can append the result without leaving an
    // empty gap.
    if (text.trimmed().isEmpty())
        return QString();
    return QStringLiteral("<p>") + htmlText(text) + QStringLiteral("</p>");
}

QString noteParagraph(const QString &text)
{
    return QStringLiteral("<p class='note'>") + htmlText(text) + QStringLiteral("</p>");
}

// Both parts are plain text: they are shortened and escaped here. A blank value prints the "Not
// recorded" sentence, so a label never stands alone. Pass kWhole for a value that is already
// shortened or marked.
QString labelledValue(const QString &label, const QString &value, int max)
{
    return QStringLiteral("<p><b>") + htmlText(clampReportText(label, 90)) + QStringLiteral(":</b> ")
           + htmlText(clampReportText(value, max)) + QStringLiteral("</p>");
}

// Returns a bare table cell, so the caller has to open and close the table and its row. The width
// suits three tiles side by side.
QString statTile(const QString &value, const QString &label)
{
    return QString::fromUtf8("<td width='33%' bgcolor='%3' valign='top'><p "
                             "style='font-size:20pt;color:%4;font-weight:600;margin:0;'>%1</p><p "
                             "style='font-size:8.5pt;color:%5;margin:3px 0 0;'>%2</p></td>")
        .arg(htmlText(value), htmlText(label), QLatin1String(Colors::tile::kSurface),
             QLatin1String(Colors::tile::kValueText), QLatin1String(Colors::tile::kCaption));
}

// A title may carry a small caption before " / ": "Sleep / Evening routine" prints "SLEEP" above
// the heading "Evening routine". The title is escaped here, but the body is inserted as HTML and
// must be escaped by whoever builds it.
QString reportCard(const QString &title, const QString &body, const QString &accent, int cellPadding)
{
    QString eyebrow;
    QString heading = title;
    const int split = title.indexOf(QStringLiteral(" / "));
    // A separator at the very start would give an empty caption, so such a title is kept whole.
    if (split > 0) {
        // Upper-cased before escaping, since the reverse would also change the letters inside
        // entities.
        eyebrow = QString::fromUtf8("<p style='font-size:8pt;color:%2;margin:0 0 3px;'>%1</p>")
                      .arg(htmlText(title.left(split).toUpper()), QLatin1String(Colors::card::kEyebrowText));
        heading = title.mid(split + 3);
    }
    return QString::fromUtf8("<table class='card' width='100%' cellspacing='0' cellpadding='%1'><thead><tr><td "
                             "bgcolor='%6'>%2<p "
                             "style='color:%3;font-size:12pt;font-weight:600;margin:0;'>%4</p></td></tr></"
                             "thead><tr><td>%5</td></tr></table><p class='gap'></p>")
        .arg(QString::number(cellPadding), eyebrow, accent, htmlText(heading), body,
             QLatin1String(Colors::card::kHeaderSurface));
}

QString optionListHtml(const QJsonArray &items, int itemLimit, int max)
{
    // Only an empty array gets this sentence; entries without details are still printed, with "Not
    // recorded" as their value.
    if (items.isEmpty())
        return paragraphHtml(QString::fromUtf8("No specific options recorded. Review preferences together."));
    QString html;
    for (int i = 0; i < qMin(itemLimit, items.size()); ++i) {
        const QJsonObject item = items.at(i).toObject();
        QString detail;
        for (const char *name : {"detail", "guidance", "recipe"}) {
            const QJsonValue value = item.value(QString::fromUtf8(name));
            // The first of the three members that is a text wins, even an empty one; the later
            // ones are then not looked at.
            if (value.isString()) {
                detail = value.toString();
                break;
            }
        }
        // The budget is chosen for each entry: table wording prints whole, other details are cut
        // to max.
        html += labelledValue(itemDisplayTitle(item, QString::fromUtf8("Option")), detail, budgetFor(detail, max));
    }
    return html;
}

// Searches the fixed labels first and otherwise spells out the key, so an unlisted field still
// gets a readable name: "energy_level" becomes "Energy level".
QString reportFieldLabel(const QString &fieldKey)
{
    for (const FieldLabel &entry : kReportFieldLabels) {
        if (fieldKey == QLatin1String(entry.key))
            return QString::fromUtf8(entry.label);
    }
    QString label = fieldKey;
    label.replace(QLatin1Char('_'), QLatin1Char(' '));
    // The check keeps an empty key from being indexed; it returns an empty label, which
    // linkedFieldsText leaves out.
    if (!label.isEmpty())
        label[0] = label.at(0).toUpper();
    return label;
}
