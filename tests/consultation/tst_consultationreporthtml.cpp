// The four HTML pages of the consultation report, their text helpers, and
// the translation of a page's visible text.

#include "TestSupport.h"

#include "consultation/core/ConsultationReportHtml.h"
#include "consultation/core/ReportTranslation.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// The header holds an encoded ampersand and the word "Sleep", which the Tagalog translation would
// otherwise change. Any escaping or translation applied to it would show up in the byte-for-byte
// checks.
const QString kHeader = QStringLiteral(
    "<table width='100%' cellspacing='0' cellpadding='5'><tr><td width='72%'><p style='font-size:16pt;'>Sleep "
    "&amp; Health Clinic</p><p class='small'>Your wellness goals, together</p></td><td align='right' "
    "width='28%'></td></tr></table>");

// The path starts at the source directory, so the working directory does not matter. If the file
// cannot be opened the result is an empty object, and the failure shows up later in the text
// assertions instead of here.
QJsonObject richRecord()
{
    QFile file(QStringLiteral(VORNEXA_SOURCE_DIR "/tests/consultation/data/summary-rich-record.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Fixes the header and font so that the tests vary only the data, the language and the layout.
// Page n of the report is at index n - 1 of the result.
QStringList pagesOf(const QJsonObject &record, const QJsonObject &document, const QString &language = "en",
                    ReportPageLayout layout = ReportPageLayout::Normal)
{
    return buildConsultationReportHtml(record, document, kHeader, "Noto Sans", layout, language);
}

// Builds a system with a name that follows its index, so a test can tell from the page text
// exactly which rows were printed. The status is always the same; systems with another status are
// written out in the tests.
QJsonObject systemWithEvidence(int index, const QJsonArray &evidence)
{
    return QJsonObject{{"id", QString("s%1").arg(index)},
                       {"name", QString("System %1").arg(index)},
                       {"status", "wellness_support"},
                       {"evidence", evidence}};
}

} // namespace

class TestConsultationReportHtml : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot ending in _data with the slot of the same name and runs the latter once
    // per row. The column names must match the names given to QFETCH.
    void clampingCutsAtAWordAndMarksTheCut_data();
    void clampingCutsAtAWordAndMarksTheCut();
    void scalarsAndListsPrintAsTheReaderExpects();
    void clientListsAreShortenedOnlyBetweenEntries_data();
    void clientListsAreShortenedOnlyBetweenEntries();
    void safetyListsOnPageOneFollowTheLayout();
    void everyPrintedClientListIsProtected();
    void everyConsultationGivesFourCompletePages();
    void twentySystemsGiveSixteenRowsTheNoteAndTheFigureTwenty();
    void linkedFieldsAreListedOnceWithTheirLabels();
    void confirmationsAndPhasesAreLimited();
    void cardTitleBeforeASlashBecomesTheEyebrow();
    void percentSignsInTheWordsPrintAsWritten_data();
    void percentSignsInTheWordsPrintAsWritten();
    void compactPagesUseTheSmallerBudgets();
    void tagalogPagesKeepTheHeaderByteForByte();
    void clientWordsWithADashStayUntranslated();
    void wrongTypesAndAHugeConcernNeverBreakThePages();
    void htmlTranslationTouchesOnlyTheVisibleText_data();
    void htmlTranslationTouchesOnlyTheVisibleText();
};

void TestConsultationReportHtml::clampingCutsAtAWordAndMarksTheCut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("expected");

    // This sentence is 39 characters long and replaces a blank text whole, whatever the budget:
    // the "blank" row gets all of it at a budget of 16.
    const QString notRecorded = "Not recorded - clarify with the client.";
    QTest::newRow("empty") << "" << 80 << notRecorded;
    QTest::newRow("blank") << " \n\t " << 16 << notRecorded;
    // The text is simplified before it is measured, so 9 characters with padding become 3 and fit
    // without a marker.
    QTest::newRow("fits after simplifying") << "  a   b  " << 3 << "a b";
    // 230 characters, a space, then a 29-character word: 260 in all.
    const QString concern = QString(230, 'a') + " " + QString(29, 'b');
    // The marker with its leading space takes 6 characters, which leaves 234 for text. The last
    // space before that is at 230, so the second word goes entirely.
    QTest::newRow("260 characters at budget 240") << concern << 240 << QString(230, 'a') + " [...]";
    const QString words = QString(60, 'a') + " " + QString(10, 'b') + " " + QString(60, 'c');
    // The text has 132 characters and the budget leaves 124. The spaces are at 60 and 71, so the
    // later one is the cut and the result has 77 characters.
    QTest::newRow("compact budget 130 cuts at the space before 124")
        << words << 130 << QString(60, 'a') + " " + QString(10, 'b') + " [...]";
    // The only space is at position 2. Cutting there would lose nearly everything, so the text is
    // cut at 124 inside the word: 3 + 121 + 6 gives exactly 130.
    QTest::newRow("space in the first half cuts hard")
        << "ab " + QString(200, 'c') << 130 << "ab " + QString(121, 'c') + " [...]";
    // With no space at all the cut is hard as well: 49 characters and the marker make 55.
    QTest::newRow("100-character word at 55") << QString(100, 'w') << 55 << QString(49, 'w') + " [...]";
    // A text of exactly the budget is not shortened; the room for the marker is taken only when
    // something is cut.
    QTest::newRow("exactly the budget") << QString(40, 'x') << 40 << QString(40, 'x');
}

void TestConsultationReportHtml::clampingCutsAtAWordAndMarksTheCut()
{
    QFETCH(QString, text);
    QFETCH(int, max);
    QFETCH(QString, expected);
    QCOMPARE(clampReportText(text, max), expected);
}

void TestConsultationReportHtml::scalarsAndListsPrintAsTheReaderExpects()
{
    QCOMPARE(jsonScalarText(QJsonValue(true)), QString("Yes"));
    QCOMPARE(jsonScalarText(QJsonValue(72)), QString("72"));
    // Numbers print with at most eight significant digits, which turns large values into exponent
    // form, as in the next check. A whole number such as 72 gets no decimals.
    QCOMPARE(jsonScalarText(QJsonValue(1.0 / 3.0)), QString("0.33333333"));
    QCOMPARE(jsonScalarText(QJsonValue(123456789012.0)), QString("1.2345679e+11"));
    // An object has no scalar form and gives an empty text, which callers can treat like a missing
    // answer.
    QCOMPARE(jsonScalarText(QJsonObject{}), QString());
    // Elements are converted one by one and joined with semicolons. Blank ones are dropped, but
    // false is an answer and prints as "No".
    QCOMPARE(jsonClampedText(QJsonArray{"Poor sleep", "  ", 5, false}, 80), QString("Poor sleep; 5; No"));
    // Non-breaking hyphens, en dashes and em dashes all print as a plain hyphen. Protected terms
    // have to use this printed spelling, which clientWordsWithADashStayUntranslated relies on.
    QCOMPARE(htmlText(QString::fromUtf8("a\u2011b\u2013c\u2014d <e> & \"f\"\ng")),
             QString("a-b-c-d &lt;e&gt; &amp; &quot;f&quot;<br>g"));
    QCOMPARE(paragraphHtml("  "), QString());
    // Most keys can be read by replacing underscores and raising the first letter, but some have
    // wording of their own, as the next key shows.
    QCOMPARE(reportFieldLabel("sleep_hours"), QString("Sleep hours"));
    QCOMPARE(reportFieldLabel("recorded_excerpt"), QString("Client's recorded wording"));
    QCOMPARE(optionListHtml({}, 3, 180), QString("<p>No specific options recorded. Review preferences together.</p>"));
    // The number under "detail" is passed over and "guidance" is used instead. Without a title the
    // entry is headed "Option".
    QCOMPARE(optionListHtml(QJsonArray{QJsonObject{{"detail", 5}, {"guidance", "Walk"}}}, 3, 180),
             QString("<p><b>Option:</b> Walk</p>"));
}

void TestConsultationReportHtml::clientListsAreShortenedOnlyBetweenEntries_data()
{
    QTest::addColumn<QJsonValue>("list");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("expected");

    const QString allergies = "Penicillin (rash and swelling), sulfa drugs, shellfish (hives), latex gloves, and a "
                              "suspected aspirin reaction";
    // The full list is exactly 110 characters, so this row also tests the upper limit.
    QTest::newRow("whole when it fits") << QJsonValue(allergies) << 110 << allergies;
    // A budget of 100 leaves 94 for entries. Four of them end at 76 and the fifth would end at
    // 110, so the result is 82 characters. At 70, three entries end at 62 of the 64 available.
    QTest::newRow("four whole entries at 100")
        << QJsonValue(allergies) << 100
        << "Penicillin (rash and swelling), sulfa drugs, shellfish (hives), latex gloves [...]";
    QTest::newRow("three whole entries at 70")
        << QJsonValue(allergies) << 70 << "Penicillin (rash and swelling), sulfa drugs, shellfish (hives) [...]";
    // The limit is 34. The first entry, brackets included, has 27 characters, and adding "sulfa
    // drugs" would bring it to 40.
    QTest::newRow("a comma in brackets is inside the entry")
        << QJsonValue("Penicillin (rash, swelling), sulfa drugs, latex") << 40 << "Penicillin (rash, swelling) [...]";
    // After the marker 24 characters remain. The first medicine takes 14 and the second would end
    // at 32, so one entry is left.
    QTest::newRow("semicolons separate entries")
        << QJsonValue("Losartan 50 mg; metformin 500 mg; aspirin") << 30 << "Losartan 50 mg [...]";
    // A comma between two digits belongs to a figure.
    QTest::newRow("a figure with a comma stays whole") << QJsonValue("Fish oil 1,000 mg, vitamin D 2,000 IU, magnesium")
                                                       << 45 << "Fish oil 1,000 mg, vitamin D 2,000 IU [...]";
    QTest::newRow("a figure with a comma is one entry")
        << QJsonValue("Amoxicillin 1,000 mg, shrimp, dust mites") << 30 << "Amoxicillin 1,000 mg [...]";
    // Here a blank follows the comma, so it is a separator even though digits stand on both sides.
    // "Vitamin D 1" has 11 characters and fits in 14; with the next entry it would be 22.
    QTest::newRow("a comma before a blank still separates")
        << QJsonValue("Vitamin D 1, 2 tablets, zinc") << 20 << "Vitamin D 1 [...]";
    // Simplifying removes repeated white space only; the single blank before the comma stays as
    // the client wrote it.
    QTest::newRow("white space simplified") << QJsonValue("  sulfa \n drugs ,  latex  ") << 80 << "sulfa drugs , latex";
    // The blank element is dropped and the others are joined with semicolons. Two elements take 21
    // + 2 + 16 = 39 characters, exactly what a budget of 45 leaves, so the limit itself still
    // fits.
    QTest::newRow("array entries are its elements")
        << QJsonValue(QJsonArray{"Losartan 50 mg, daily", "  ", "Metformin 500 mg", "Aspirin"}) << 45
        << "Losartan 50 mg, daily; Metformin 500 mg [...]";
    // The comma inside an array element is not a separator, otherwise "Losartan 50 mg" with 14
    // characters would just fit. The element is clamped like ordinary text instead, at the space
    // before "mg".
    QTest::newRow("array element longer than the budget is cut at a word")
        << QJsonValue(QJsonArray{"Losartan 50 mg, daily", "Metformin"}) << 20 << "Losartan 50 [...]";
    // With a single entry there is nothing to drop, so it is cut at a word: 28 characters fit in
    // 34, and "swelling" would end at 37.
    QTest::newRow("one long entry is cut at a word")
        << QJsonValue("Penicillin causes a rash and swelling of the lips and the throat") << 40
        << "Penicillin causes a rash and [...]";
    QTest::newRow("blank") << QJsonValue(" ") << 100 << "Not recorded - clarify with the client.";
    QTest::newRow("array of blanks") << QJsonValue(QJsonArray{"", " "}) << 100
                                     << "Not recorded - clarify with the client.";
    QTest::newRow("number") << QJsonValue(3) << 100 << "3";
}

void TestConsultationReportHtml::clientListsAreShortenedOnlyBetweenEntries()
{
    QFETCH(QJsonValue, list);
    QFETCH(int, max);
    QFETCH(QString, expected);
    const QString shortened = clampClientList(list, max);
    QCOMPARE(shortened, expected);
    // The budget includes the marker. Only the fixed sentence for a missing answer may exceed it,
    // because that sentence is not shortened.
    QVERIFY(shortened.size() <= max || shortened == "Not recorded - clarify with the client.");
}

namespace {

// Returns the client object itself, not a whole record, so the tests put it under "client". An
// unreadable file gives an empty object here too.
QJsonObject safetyClient()
{
    QFile file(QStringLiteral(VORNEXA_SOURCE_DIR "/tests/consultation/data/safety-rich-client.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

void TestConsultationReportHtml::safetyListsOnPageOneFollowTheLayout()
{
    const QJsonObject client = safetyClient();
    const QJsonObject record{{"client", client}};
    const QString allergies = client.value("allergies").toString();
    // Only the last layout may print this shortened form; the other two must print the fixture's
    // allergies in full. The closing tag in the expected text ensures that nothing follows the
    // marker.
    const QString shortAllergies =
        "<b>Allergies:</b> Penicillin (rash and swelling), sulfa drugs, shellfish (hives), latex gloves [...]</p>";
    const QString conditions =
        "<b>Reported conditions:</b> Hypertension (since 2019), type 2 diabetes, asthma, osteoarthritis of the knees, "
        "GERD [...]</p>";
    // Going compact shortens other texts first: the allergies stay whole in both of these layouts,
    // and the conditions are cut at the same entry.
    for (const ReportPageLayout layout : {ReportPageLayout::Normal, ReportPageLayout::Compact}) {
        const QString page = pagesOf(record, {}, "en", layout).at(0);
        QVERIFY2(page.contains("<b>Allergies:</b> " + allergies + "</p>"), qPrintable(page));
        QVERIFY(page.contains(conditions));
    }
    // Medicines and supplements share one line of 145 characters, 100 when
    // compact: the longer list gives up whole entries first.
    QJsonObject longLists = client;
    longLists.insert("supplements", "Vitamin D 1000 IU, fish oil, magnesium glycinate, turmeric capsules, probiotic");
    const QString normal = pagesOf(QJsonObject{{"client", longLists}}, {}, "en", ReportPageLayout::Normal).at(0);
    // The medicines take 70 characters with their marker and the supplements 54, which with the 3
    // of the slash makes 127. One more supplement, "turmeric capsules", would add 19 and go past
    // 145.
    QVERIFY2(normal.contains("<b>Medicines / supplements:</b> Losartan 50 mg, metformin 500 mg twice daily, "
                             "salbutamol inhaler [...]<span> / </span>Vitamin D 1000 IU, fish oil, magnesium "
                             "glycinate [...]</p>"),
             qPrintable(normal.mid(normal.indexOf("Medicines"), 200)));
    const QString compact = pagesOf(QJsonObject{{"client", longLists}}, {}, "en", ReportPageLayout::Compact).at(0);
    // The compact line shows more supplements than the normal one because the medicines are down
    // to a single entry: 20 + 3 + 73 gives 96 of 100. The lists share the room; neither has a
    // fixed half.
    QVERIFY2(compact.contains("<b>Medicines / supplements:</b> Losartan 50 mg [...]<span> / </span>Vitamin D 1000 "
                              "IU, fish oil, magnesium glycinate, turmeric capsules [...]</p>"),
             qPrintable(compact.mid(compact.indexOf("Medicines"), 200)));
    // This layout shortens the allergies as well, to four whole entries, while the conditions stay
    // as they were in the other layouts.
    const QString last = pagesOf(record, {}, "en", ReportPageLayout::CompactShortAllergies).at(0);
    QVERIFY(last.contains(shortAllergies));
    QVERIFY(last.contains(conditions));
}

void TestConsultationReportHtml::everyPrintedClientListIsProtected()
{
    // The answers are words that also occur in the report's own wording, such as "Sleep" and
    // "Overview". Without protection the translation would replace them inside the client's lists.
    const QJsonObject client{{"name", "ANA"},
                             {"concerns", QJsonArray{"Sleep", "  "}},
                             {"allergies", QJsonArray{"Sleep & recovery", "Overview", "Diet"}},
                             {"medications", "Sleep, Diet, Overview"}};
    const QStringList terms = reportProtectedTerms(client);
    // Protection works on the text as printed, so the joined list and its shortened forms must all
    // be among the terms. If only the full list were protected, a shortened one would be
    // translated.
    QVERIFY(terms.contains("Sleep & recovery; Overview; Diet"));
    QVERIFY(terms.contains("Sleep & recovery [...]"));
    QVERIFY(terms.contains("Sleep [...]"));
    // A blank answer prints as fixed wording, which is translated.
    QVERIFY(!terms.contains("Not recorded - clarify with the client."));

    const QString page = pagesOf(QJsonObject{{"client", client}}, {}, "tl").at(0);
    // The expected text begins after the label because the label itself is translated. The
    // ampersand is escaped on the page but not in the protected term.
    QVERIFY2(page.contains(":</b> Sleep &amp; recovery; Overview; Diet</p>"), qPrintable(page));
    // The missing supplements are fixed wording beside the client's list.
    QVERIFY(page.contains(":</b> Sleep, Diet, Overview<span> / </span>Hindi naitala - linawin sa kliyente.</p>"));
    QVERIFY(!page.contains("Not recorded"));
}

void TestConsultationReportHtml::everyConsultationGivesFourCompletePages()
{
    const QJsonObject record = richRecord();
    // The second pass uses an empty document, so the four pages and their frame must not depend on
    // a saved consultation.
    for (const QJsonObject &document : {record.value("wellness_consultation").toObject(), QJsonObject()}) {
        const QStringList pages = pagesOf(record, document);
        QCOMPARE(pages.size(), 4);
        for (const QString &page : pages) {
            QVERIFY(page.startsWith(
                "<!doctype html><html><head><meta charset='utf-8'><style>body{font-family:'Noto Sans','Symbola';"));
            QVERIFY(page.endsWith("</body></html>"));
            QVERIFY(page.contains("Four-page summary of the saved consultation."));
            // The note about original wording belongs to translated pages; the Tagalog test looks
            // for its counterpart on every page.
            QVERIFY(!page.contains("Client answers stay in their original wording."));
        }
        QVERIFY(pages.at(0).contains(kHeader));
        // The fixed label stands apart from the client's name, so a page
        // translates it alone.
        QVERIFY(pages.at(1).contains("<p class='note'><span>WELLNESS CONSULTATION</span> / MARIA LOURDES "
                                     "SANTOS</p><h1>2. Body-system summary</h1>"));
        QVERIFY(pages.at(3).contains("<h1>4. Actions &amp; follow-up</h1>"));
    }
    // These lines follow single values from the record to their page: a joined list, a missing
    // reading, topic names and meal ideas with their titles in bold.
    const QStringList rich = pagesOf(record, record.value("wellness_consultation").toObject());
    QVERIFY(rich.at(0).contains("<p>Poor sleep; Headaches</p>"));
    QVERIFY(rich.at(0).contains("<p><b>Recorded blood glucose:</b> Not recorded - clarify with the client.</p>"));
    QVERIFY(rich.at(0).contains("Sleep and recovery; Respiratory comfort"));
    QVERIFY(rich.at(2).contains("<p><b>Saba banana:</b> A snack instead of bread.</p>"));
    QVERIFY(rich.at(2).contains("<p><b>Calamansi water:</b> Juice of two calamansi in a glass of water.</p>"));
    // With nothing but a name, each section prints a sentence of its own in place of the missing
    // data, so no heading stands above an empty space.
    const QStringList empty = pagesOf(QJsonObject{{"client", QJsonObject{{"name", "ANA"}}}}, {});
    QVERIFY(empty.at(0).contains("Consultation starting point"));
    QVERIFY(empty.at(1).contains("No body-system topics were included in this saved result."));
    QVERIFY(empty.at(3).contains("Choose a practical review schedule together; no phased plan was saved."));
    QVERIFY(empty.at(3).contains("No specific confirmation item was saved."));
}

void TestConsultationReportHtml::twentySystemsGiveSixteenRowsTheNoteAndTheFigureTwenty()
{
    QJsonArray systems;
    for (int i = 1; i <= 20; ++i)
        systems.append(systemWithEvidence(i, {}));
    const QStringList pages =
        pagesOf(QJsonObject{{"client", QJsonObject{{"name", "ANA"}}}}, QJsonObject{{"body_systems", systems}});
    // Rows alternate between two background colours, so both have to be counted to get the number
    // of rows. An odd or even total would otherwise hide a missing row.
    QCOMPARE(pages.at(1).count("<tr bgcolor='#FFFFFF'>") + pages.at(1).count("<tr bgcolor='#F5F8F6'>"), 16);
    QVERIFY(pages.at(1).contains("System 16</b>"));
    // The closing tag is part of the search so that the number is matched to its end. The key
    // figure on page one still counts all twenty systems, not just the sixteen listed.
    QVERIFY(!pages.at(1).contains("System 17</b>"));
    QVERIFY(pages.at(1).contains("<p class='note'>Additional topics are available in the full scan report.</p>"));
    QVERIFY(pages.at(0).contains("font-weight:600;margin:0;'>20</p><p style='font-size:8.5pt;color:#52675C;margin:3px "
                                 "0 0;'>BODY-SYSTEM TOPICS</p>"));
}

void TestConsultationReportHtml::linkedFieldsAreListedOnceWithTheirLabels()
{
    // The first system repeats "bmi" and has an empty field name. The row must read "BMI, Sleep
    // quality": first occurrences in their order, without a gap for the empty one.
    const QJsonArray systems{
        systemWithEvidence(1, {QJsonObject{{"field", "bmi"}}, QJsonObject{{"field", "sleep_quality"}},
                               QJsonObject{{"field", "bmi"}}, QJsonObject{{"field", ""}}}),
        systemWithEvidence(2, {}),
        QJsonObject{
            {"name", "Heart"},
            {"status", "discussion_priority"},
            {"evidence", QJsonArray{QJsonObject{{"field", "bp_systolic"}}, QJsonObject{{"field", "bp_diastolic"}}}}},
        QJsonObject{{"name", "Other"}, {"status", "unknown"}}};
    const QString page =
        pagesOf(QJsonObject{{"client", QJsonObject{{"name", "ANA"}}}}, QJsonObject{{"body_systems", systems}}).at(1);
    QVERIFY(page.contains("<tr bgcolor='#FFFFFF'><td><b>System 1</b></td><td bgcolor='#DEEEE3'>Wellness "
                          "support</td><td>BMI, Sleep quality</td></tr>"));
    QVERIFY(page.contains("<tr bgcolor='#F5F8F6'><td><b>System 2</b></td><td bgcolor='#DEEEE3'>Wellness "
                          "support</td><td>No linked intake recorded</td></tr>"));
    // Each status has its own wording and cell colour. An unrecognised status, as in the last
    // system, falls back to "Clarify intake" in the check below.
    QVERIFY(page.contains("<td bgcolor='#F3E7CF'>Discuss first</td><td>Systolic pressure, Diastolic pressure</td>"));
    QVERIFY(page.contains("<td bgcolor='#F0F4F1'>Clarify intake</td>"));
}

void TestConsultationReportHtml::confirmationsAndPhasesAreLimited()
{
    const QJsonObject record = richRecord();
    const QString page = pagesOf(record, record.value("wellness_consultation").toObject()).at(3);
    QVERIFY(page.contains("<p><b>Blood pressure:</b> Recheck at the next visit.</p>"));
    QVERIFY(page.contains("<p><b>Asthma plan:</b> Confirm the inhaler plan.</p>"));
    // Two confirmations are printed, and the sentence checked next points to the rest. This check
    // and the one for "Not shown" say something only while the fixture holds such entries.
    QVERIFY(!page.contains("<b>Third:</b>"));
    QVERIFY(page.contains("Additional confirmation items must be reviewed in the full report."));
    // Phase rows alternate in colour as well, so the two counts are added; five is the most the
    // page shows for this record.
    QCOMPARE(page.count("<tr bgcolor='#EAF2ED'>") + page.count("<tr bgcolor='#F4F7F5'>"), 5);
    QVERIFY(page.contains("Keep what works"));
    QVERIFY(!page.contains("Not shown"));
}

void TestConsultationReportHtml::cardTitleBeforeASlashBecomesTheEyebrow()
{
    // The part before the slash is printed in capitals as a small line above the rest of the
    // title. The number passed last becomes the cell padding.
    const QString withEyebrow = reportCard("Sleep / Evening routine", "<p>x</p>", "#275E43", 6);
    QVERIFY(withEyebrow.contains("<p style='font-size:8pt;color:#526D60;margin:0 0 3px;'>SLEEP</p><p "
                                 "style='color:#275E43;font-size:12pt;font-weight:600;margin:0;'>Evening routine</p>"));
    QVERIFY(withEyebrow.startsWith("<table class='card' width='100%' cellspacing='0' cellpadding='6'>"));
    // The card ends with an empty gap paragraph outside its table, which separates it from
    // whatever follows; callers need not add one.
    QVERIFY(withEyebrow.endsWith("<tr><td><p>x</p></td></tr></table><p class='gap'></p>"));
    // Nothing stands before this slash, so there is no small line and the slash stays in the
    // title. Both spellings are accepted because the leading blank is not what is tested.
    const QString leading = reportCard(" / Evening", "", "#275E43", 6);
    QVERIFY(!leading.contains("font-size:8pt"));
    QVERIFY(leading.contains(">/ Evening</p>") || leading.contains("> / Evening</p>"));
}

void TestConsultationReportHtml::percentSignsInTheWordsPrintAsWritten_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");

    // The templates take their colours through numbered markers; words that
    // look like markers are filled in once, never read as markers.
    const QJsonObject client{{"name", "ANA %2 %3 %4"}};
    const QJsonArray systems{QJsonObject{{"name", "Heart %1 %3"}, {"status", "discussion_priority"}}};
    const QJsonObject program{
        {"phases", QJsonArray{QJsonObject{{"period_label", "Week %1"}, {"lifestyle_action", "Walk %2 %3"}}}}};
    const QStringList pages = pagesOf(QJsonObject{{"client", client}},
                                      QJsonObject{{"body_systems", systems}, {"wellness_program_90_days", program}});
    QTest::newRow("banner name") << pages.at(0) << "font-size:20pt;font-weight:600;'>ANA %2 %3 %4</p>";
    QTest::newRow("body system") << pages.at(1) << "<td><b>Heart %1 %3</b></td><td bgcolor='#F3E7CF'>";
    QTest::newRow("follow-up phase") << pages.at(3)
                                     << "<td width='20%'><b>Week %1</b></td><td width='80%'>Walk %2 %3</td>";
    // The small line is put in capitals, which leaves "%2" as it is. The card body is inserted as
    // HTML, so its tags are kept along with its percent signs.
    QTest::newRow("card") << reportCard("Sleep %2 / Evening %6", "<p>%3 %5</p>", "#275E43", 6)
                          << "0 3px;'>SLEEP %2</p><p style='color:#275E43;font-size:12pt;font-weight:600;margin:0;'>"
                             "Evening %6</p></td></tr></thead><tr><td><p>%3 %5</p></td>";
    QTest::newRow("key figure") << statTile(
        "%4", "%5 LABEL") << "margin:0;'>%4</p><p style='font-size:8.5pt;color:#52675C;margin:3px 0 0;'>%5 LABEL</p>";
}

void TestConsultationReportHtml::percentSignsInTheWordsPrintAsWritten()
{
    QFETCH(QString, html);
    QFETCH(QString, expected);
    QVERIFY2(html.contains(expected), qPrintable(html));
}

void TestConsultationReportHtml::compactPagesUseTheSmallerBudgets()
{
    // The text has 193 characters with spaces at 60, 71 and 132. It fits the normal budget; in the
    // compact layout the cut falls at 71, as in the clamping row for 130.
    const QString concern = QString(60, 'a') + " " + QString(10, 'b') + " " + QString(60, 'c') + " " + QString(60, 'd');
    const QJsonObject record{{"client", QJsonObject{{"name", "ANA"}, {"concerns", concern}}}};
    QVERIFY(pagesOf(record, {}, "en", ReportPageLayout::Normal).at(0).contains("<p>" + concern + "</p>"));
    QVERIFY(pagesOf(record, {}, "en", ReportPageLayout::Compact)
                .at(0)
                .contains("<p>" + QString(60, 'a') + " " + QString(10, 'b') + " [...]</p>"));
}

void TestConsultationReportHtml::tagalogPagesKeepTheHeaderByteForByte()
{
    const QJsonObject record = richRecord();
    const QStringList english = pagesOf(record, record.value("wellness_consultation").toObject());
    const QStringList tagalog = pagesOf(record, record.value("wellness_consultation").toObject(), "tl");
    QCOMPARE(tagalog.size(), 4);
    // The header must survive translation unchanged, and the placeholder checked next must not be
    // left on the page once the header is in place.
    QVERIFY(tagalog.at(0).contains(kHeader));
    QVERIFY(!tagalog.at(0).contains("<!--ORIGINAL_BRANDING-->"));
    // Fixed wording is translated, the client's name is not.
    QVERIFY(english.at(0).contains("Your reported concerns"));
    QVERIFY(!tagalog.at(0).contains("Your reported concerns"));
    QVERIFY(tagalog.at(0).contains("MARIA LOURDES SANTOS"));
    QVERIFY(tagalog.at(0).contains("<p>Poor sleep; Headaches</p>"));
    for (const QString &page : tagalog)
        QVERIFY(page.contains("Nananatili ang orihinal na sagot ng kliyente."));
    // The style block is markup, never text.
    QCOMPARE(tagalog.at(1).left(tagalog.at(1).indexOf("</style>")),
             english.at(1).left(english.at(1).indexOf("</style>")));
}

void TestConsultationReportHtml::clientWordsWithADashStayUntranslated()
{
    // The client recorded "Sleep – poor"; the page prints it with a plain
    // dash, and "Sleep" must not turn into "Tulog" there.
    const QJsonObject record{
        {"client", QJsonObject{{"name", "ANA"}, {"sleep", QString::fromUtf8("Sleep \u2013 poor")}}}};
    const QJsonObject document{
        {"prevention_review",
         QJsonObject{{"confirmations", QJsonArray{QJsonObject{{"title", QString::fromUtf8("Sleep \u2013 poor")},
                                                              {"action", "Review together."}}}}}}};
    const QString page = pagesOf(record, document, "tl").at(3);
    QVERIFY2(page.contains("<p><b>Sleep - poor:</b>"), qPrintable(page.mid(page.indexOf("<b>Sleep"), 80)));
    // The list has to contain the spelling with the plain hyphen. Protecting only the recorded en
    // dash would match nothing on the page, and "Sleep" would be translated.
    QVERIFY(reportProtectedTerms(record.value("client").toObject()).contains("Sleep - poor"));
    // Guards the test itself: if "Sleep" had no translation, the checks above would pass even
    // without protection.
    QVERIFY(translateText("Sleep", "tl") != "Sleep"); // the word alone is translated
}

void TestConsultationReportHtml::wrongTypesAndAHugeConcernNeverBreakThePages()
{
    const QString huge(1024 * 1024, QLatin1Char('x'));
    // The age is an array on purpose and prints like any other list, as "1; Yes" in the last
    // check.
    const QJsonObject record{{"client", QJsonObject{{"name", "ANA"}, {"concerns", huge}, {"age", QJsonArray{1, true}}}},
                             {"session_id", QJsonObject{}}};
    // Each section has a type its reader cannot use, or a list with unusable elements. Such values
    // must act like missing ones, so the report still has four pages.
    const QJsonObject document{{"body_systems", "none"},
                               {"consultation_brief", QJsonArray{}},
                               {"philippine_lifestyle_plan", 7},
                               {"wellness_program_90_days", QJsonObject{{"phases", QJsonArray{1, "x"}}}},
                               {"prevention_review", QJsonObject{{"confirmations", QJsonArray{QJsonArray{}}}}}};
    const QStringList pages = pagesOf(record, document);
    QCOMPARE(pages.size(), 4);
    // One mebibyte of text must be clamped before it enters the page. With no space to cut at, 234
    // characters and the marker fill the budget of 240.
    QVERIFY(pages.at(0).size() < 40000);
    QVERIFY(pages.at(0).contains(QString(234, 'x') + " [...]"));
    QVERIFY(pages.at(0).contains("Age / sex:</span> 1; Yes<span> / </span>Not recorded"));
}

void TestConsultationReportHtml::htmlTranslationTouchesOnlyTheVisibleText_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("expected");

    const QString page = "<style>p{color:red} /* Sleep */</style><p title='Sleep'>Sleep</p>";
    // The row uses "fr", and the input has to come back unchanged, not decoded and encoded again.
    QTest::newRow("english is byte for byte") << page << "fr" << page;
    // "Sleep" occurs in a style comment, in an attribute and as text; only the last becomes
    // "Tulog".
    QTest::newRow("style and attributes stay") << page << "tl"
                                               << "<style>p{color:red} /* Sleep */</style><p title='Sleep'>Tulog</p>";
    // Text is decoded before it is looked up and encoded again afterwards; without the second step
    // a bare ampersand would end up in the page.
    QTest::newRow("ampersand round trip") << "<b>A &amp; B</b>"
                                          << "tl"
                                          << "<b>A &amp; B</b>";
    // Encoding again covers only what text needs, so the apostrophe comes back as a plain
    // character. The bytes differ, but the displayed text does not.
    QTest::newRow("apostrophe decoded, not re-encoded") << "<i>Ana&#39;s</i>"
                                                        << "tl"
                                                        << "<i>Ana's</i>";
    // Decoding must happen exactly once. A second pass would turn the inner entity into a real
    // angle bracket, and the page would show something else.
    QTest::newRow("entity of an entity") << "<i>&amp;lt;</i>"
                                         << "tl"
                                         << "<i>&amp;lt;</i>";
    // The quoted tag inside the script must not be read as markup, or the rest of the script would
    // count as visible text.
    QTest::newRow("script block stays") << "<script>var Sleep = '<p>';</script>"
                                        << "tl"
                                        << "<script>var Sleep = '<p>';</script>";
}

void TestConsultationReportHtml::htmlTranslationTouchesOnlyTheVisibleText()
{
    QFETCH(QString, html);
    QFETCH(QString, language);
    QFETCH(QString, expected);
    QCOMPARE(translateHtmlText(html, language), expected);
}

// These tests handle strings and JSON and create no widgets, hence the core variant of the main
// macro. The meta-object code follows the class for the same reason as in the explorer test.
VORNEXA_TEST_MAIN_CORE(TestConsultationReportHtml)
#include "tst_consultationreporthtml.moc"
