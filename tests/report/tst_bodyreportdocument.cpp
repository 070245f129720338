// The body report's HTML: the overview and topic pages against reference
// files read by hand, escaping of client text, the topic index of a model
// with fewer categories, the section documents, the source comparison and
// the summary text.

#include "JsonFixture.h"
#include "ReportFixtures.h"
#include "TestSupport.h"

#include "report/BodyReportDocument.h"
#include "report/BodyReportModel.h"
#include "report/BodyReportSummary.h"
#include "report/ReportText.h"

#include <QFile>
#include <QRegularExpression>

using namespace reportfixtures;

namespace {

// The path leads into the source tree and not the build folder, so a rewrite changes the files
// that are kept with the code.
QString goldenPath(const QString &name)
{
    return QStringLiteral(VORNEXA_SOURCE_DIR "/tests/report/golden/") + name;
}

// VORNEXA_UPDATE_GOLDEN=1 rewrites the reference files (then read them).
void compareWithGolden(const QString &html, const QString &name)
{
    // In update mode the page is written first and then read back and compared like any other run,
    // so the test passes on whatever the page now holds; that is why the files have to be read
    // afterwards. Only the value 1 turns this on: an unset or non-numeric variable reads as 0.
    const QString path = goldenPath(name);
    if (qEnvironmentVariableIntValue("VORNEXA_UPDATE_GOLDEN") == 1) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(html.toUtf8());
    }
    // The writer above has left its scope and is closed by now, so its text is on disk. Neither
    // file is opened in text mode, so line endings are compared as they are.
    QFile in(path);
    QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(path));
    QCOMPARE(html, QString::fromUtf8(in.readAll()));
}

// The record behind all three reference files, so a change here means rewriting them. Its two
// readings name their system in different ways and write their range once with a dash and once
// with "to". By the rules tested further down, 3200 lies below 3500 - 4500 and 410 within 400 to
// 600.
QJsonObject goldenRecord()
{
    return completedScan(
        QJsonArray{reading(QStringLiteral("Vital capacity"), QStringLiteral("3200"), QStringLiteral("ml"),
                           QStringLiteral("3500 - 4500"), {{"system", "07 Lung function"}}),
                   reading(QStringLiteral("Peak flow"), QStringLiteral("410"), QStringLiteral("L/min"),
                           QStringLiteral("400 to 600"), {{"system", "lungs"}})});
}

} // namespace

// Most tests take the same path: a record from the fixtures, buildBodyReportModel to turn it into
// a model, then a builder that is given both. Where a state does not come up in a finished scan,
// the test edits the model between those steps. Pages are checked whole against the reference
// files and otherwise by the pieces of HTML that matter to the rule.
class BodyReportDocumentTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pagesMatchTheirReferenceFiles_data();
    void pagesMatchTheirReferenceFiles();
    void clientTextIsEscapedEverywhereIncludingAttributes();
    void indexOfThirtyCategoriesLeavesTheRightHalfEmptyAndLinksByNumber();
    void sectionDocumentsFollowTheSectionId_data();
    void sectionDocumentsFollowTheSectionId();
    void topicWithNothingRecordedShowsTheNotices();
    void onlyTopicFortyFiveCarriesTheScoreAndPlan();
    void sourceValuesAreComparedArithmetically_data();
    void sourceValuesAreComparedArithmetically();
    void sourceValueRowsFillGaps();
    void populationStatisticJoinsValueAndUnit();
    void summaryTextNamesClientSessionAndOrigin();
    void summaryTextIsEmptyForARecordThatIsNotReady();
    void summaryTextTakesAValueThatShowsNothingAsNoValue_data();
    void summaryTextTakesAValueThatShowsNothingAsNoValue();
    void elideTextCutsWithAnEllipsis_data();
    void elideTextCutsWithAnEllipsis();
    void aMegabyteTextValueBuildsAPage();
};

void BodyReportDocumentTest::pagesMatchTheirReferenceFiles_data()
{
    // Topic 0 is this table's own sign for the overview, which has a builder of its own; it is not
    // passed on as a topic.
    QTest::addColumn<int>("topic");
    QTest::addColumn<QString>("file");
    QTest::newRow("overview") << 0 << QStringLiteral("overview.html");
    QTest::newRow("topic 7") << 7 << QStringLiteral("topic-07.html");
    QTest::newRow("topic 45") << 45 << QStringLiteral("topic-45.html");
}

void BodyReportDocumentTest::pagesMatchTheirReferenceFiles()
{
    QFETCH(int, topic);
    QFETCH(QString, file);
    const QJsonObject record = goldenRecord();
    const QJsonObject model = buildBodyReportModel(record);
    // Checked first so that a record the model refuses fails here, and in update mode does not
    // overwrite a reference file.
    QVERIFY(model.value(QStringLiteral("ready")).toBool());
    const QString html =
        topic == 0 ? buildWellnessOverviewHtml(record, model) : buildCategoryTopicHtml(record, model, topic);
    compareWithGolden(html, file);
}

void BodyReportDocumentTest::clientTextIsEscapedEverywhereIncludingAttributes()
{
    QJsonObject client = adultClient();
    // One name with each character that HTML treats specially: an apostrophe, angle brackets,
    // double quotes and an ampersand.
    client.insert(QStringLiteral("name"), QStringLiteral("O'Brien <b>\"Jo\"</b> & co"));
    const QJsonObject record = completedScan(QJsonArray(), true, client);
    const QJsonObject model = buildBodyReportModel(record);
    const QString header = buildClientHeaderHtml(record, QStringLiteral("A <title>"));
    // The ampersand has to be replaced before the others or in the same pass. Done last, it would
    // turn &lt; into &amp;lt; and the client would read the code instead of the sign.
    QVERIFY(header.contains(QStringLiteral("O&#39;Brien &lt;b&gt;&quot;Jo&quot;&lt;/b&gt; &amp; co")));
    QVERIFY(header.contains(QStringLiteral("A &lt;title&gt;")));

    // A source address with an apostrophe cannot end the href attribute.
    const QString card = buildMeasurementCardHtml(vornexa::test::jsonObject(
        R"({"name":"N","value":"1","kind":"k","method":"m","interpretation":"i","source":"https://x.example/a'><script>"})"));
    QVERIFY(card.contains(QStringLiteral("<a href='https://x.example/a&#39;&gt;&lt;script&gt;'>")));
    // The address and the link text are two separate fields, and each must be escaped. The href
    // stands in single quotes, so escaping double quotes alone would let this address add an
    // attribute of its own.
    const QString statistic = buildPopulationContextHtml(
        vornexa::test::jsonObject(R"({"url":"https://x.example/'onmouseover='x","source":"S'<i>"})"));
    QVERIFY(
        statistic.contains(QStringLiteral("<a href='https://x.example/&#39;onmouseover=&#39;x'>S&#39;&lt;i&gt;</a>")));
    // An ordinary link is written as it stands.
    const QString plain =
        buildPopulationContextHtml(vornexa::test::jsonObject(R"({"url":"https://www.who.int/data","source":"WHO"})"));
    QVERIFY(plain.contains(QStringLiteral("<a href='https://www.who.int/data'>WHO</a>")));
    // The pieces above were built one by one; this looks for the unescaped name in a whole
    // document.
    QVERIFY(!buildReportDocumentHtml(record, model, 0).contains(QStringLiteral("<b>\"Jo\"")));
}

void BodyReportDocumentTest::indexOfThirtyCategoriesLeavesTheRightHalfEmptyAndLinksByNumber()
{
    const QJsonObject record = completedScan();
    QJsonObject model = buildBodyReportModel(record);
    QJsonArray categories = model.value(QStringLiteral("categories")).toArray();
    // A full model has 47 categories. Taking them from the end leaves 1 to 30 in place.
    while (categories.size() > 30)
        categories.removeLast();
    // Qt's JSON types hand out copies, so the changed category goes back into the array and the
    // array back into the model; without both steps the page would show the old number.
    QJsonObject first = categories.at(0).toObject();
    first.insert(QStringLiteral("number"), 33);
    categories.replace(0, first);
    model.insert(QStringLiteral("categories"), categories);

    const QString overview = buildWellnessOverviewHtml(record, model);
    // The index is found by its exact opening tag, so a change to the table's attributes has to be
    // made here too. indexOf gives -1 when the tag is missing.
    const int start = overview.indexOf(QStringLiteral("<table width='100%' cellspacing='2' cellpadding='4'>"));
    QVERIFY(start > 0);
    const QString index = overview.mid(start, overview.indexOf(QStringLiteral("</table>"), start) - start);
    // The piece before the first row is the table's own opening tag; mid(1) drops it, so
    // rows.at(0) is the first row.
    const QStringList rows = index.split(QStringLiteral("<tr>"), Qt::SkipEmptyParts).mid(1);
    // The table keeps the 24 rows that 47 categories need in two columns, even when there are
    // fewer.
    QCOMPARE(rows.size(), 24);
    for (int row = 0; row < 24; ++row) {
        // The left half takes categories 1 to 24 and the right half starts with the 25th. With 30
        // there are six on the right, in rows 0 to 5, so from row 6 on the two right cells are
        // empty.
        QCOMPARE(rows.at(row).endsWith(QStringLiteral("<td></td><td></td></tr>")), row >= 6);
        // Rows are shaded in turn, starting with an unshaded row 0; the empty right half does not
        // upset the pattern.
        QCOMPARE(rows.at(row).contains(QStringLiteral("bgcolor='#f1f6f8'")), row % 2 == 1);
    }
    // Links use each category's own number, not its position.
    QVERIFY(rows.at(0).startsWith(
        QStringLiteral("<td width='42%' bgcolor='#ffffff'><a href='vorn:33'>33  Prostate (male)</a>")));
    // Row 5 on the right is position 5 + 24 = 29 counted from 0, which is the 30th and last
    // category.
    QVERIFY(rows.at(5).contains(QStringLiteral("<a href='vorn:30'>30  Channels and collaterals</a>")));

    // A topic beyond the model's categories reads an empty category.
    const QString topic = buildCategoryTopicHtml(record, model, 40);
    QVERIFY(topic.contains(QStringLiteral("Patient number: not estimated")));
    QVERIFY(topic.contains(QStringLiteral("No related answers were recorded.")));
}

void BodyReportDocumentTest::sectionDocumentsFollowTheSectionId_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<int>("section");
    QTest::addColumn<QString>("ending");

    // The answer for a section id outside the known ones: 48 is one above the last topic and -2
    // one below the overview, which is -1.
    const QString select = QStringLiteral("<p>Select one of the 47 report categories.</p></body></html>");
    QTest::newRow("section 48") << completedScan() << 48 << select;
    QTest::newRow("section -2") << completedScan() << -2 << select;
    QTest::newRow("overview ends with the saved origin")
        << completedScan() << -1 << QStringLiteral("<p>Saved at scan completion.</p></body></html>");
    QTest::newRow("overview ends with the recalculated origin")
        << completedScan(QJsonArray(), false) << -1
        << QStringLiteral("<p>Recalculated from the saved intake using the current model.</p></body></html>");
    // Section 48 would bring the prompt to select a category, but the record is not ready.
    // Readiness is looked at first, so the reason for the missing report wins over the wrong
    // section.
    QJsonObject demo = completedScan();
    demo.insert(QStringLiteral("demo"), true);
    QTest::newRow("not ready reports its own message first")
        << demo << 48
        << QStringLiteral("<h2>Report unavailable</h2><p>Complete a live 60-second USB scan with recorded packet "
                          "activity before generating this report. Demo scans and intake-only previews do not "
                          "unlock patient reports.</p></body></html>");
}

void BodyReportDocumentTest::sectionDocumentsFollowTheSectionId()
{
    QFETCH(QJsonObject, record);
    QFETCH(int, section);
    QFETCH(QString, ending);
    const QString html = buildReportDocumentHtml(record, buildBodyReportModel(record), section);
    QVERIFY(html.startsWith(reportDocumentStyleSheet()));
    // The endings run to the closing html tag, so they also show that nothing follows the text. On
    // a failure the last 200 characters are printed, as the whole page would be too long to read.
    QVERIFY2(html.endsWith(ending), qPrintable(html.right(200)));
}

void BodyReportDocumentTest::topicWithNothingRecordedShowsTheNotices()
{
    const QJsonObject record = completedScan();
    QJsonObject model = buildBodyReportModel(record);
    QJsonArray categories = model.value(QStringLiteral("categories")).toArray();
    // Positions count from 0 and topics from 1, so position 8 is topic 9. Apart from its number
    // the category has no fields, and each part of the page has to manage without its own.
    categories.replace(8, QJsonObject{{QStringLiteral("number"), 9}});
    model.insert(QStringLiteral("categories"), categories);
    const QString html = buildCategoryTopicHtml(record, model, 9);
    QVERIFY(html.contains(QStringLiteral("<h3>Patient number: not estimated</h3>")));
    QVERIFY(html.contains(QStringLiteral("<tr bgcolor='#ffffff'><td>No related answers were recorded.</td></tr>")));
    // Parts without data differ: some show a notice, while the list of missing answers and the
    // source table are left out with their headings. The discussion part keeps its heading and an
    // empty paragraph.
    QVERIFY(!html.contains(QStringLiteral("Not recorded:")));
    QVERIFY(html.contains(QStringLiteral("No directly mapped population statistic")));
    QVERIFY(!html.contains(QStringLiteral("Separate source-reported values")));
    QVERIFY(html.contains(QStringLiteral("<h3>Discuss together</h3><p></p>")));

    // Two context lines are separated by a line break.
    categories.replace(8,
                       vornexa::test::jsonObject(
                           R"({"number":9,"context":[{"label":"Sleep","value":"Late\nShort"}],"missing":["a","b"]})"));
    model.insert(QStringLiteral("categories"), categories);
    const QString withContext = buildCategoryTopicHtml(record, model, 9);
    QVERIFY(withContext.contains(QStringLiteral("<td>Late<br/>Short</td>")));
    QVERIFY(withContext.contains(QStringLiteral("<p><b>Not recorded:</b> a, b.</p>")));
}

void BodyReportDocumentTest::onlyTopicFortyFiveCarriesTheScoreAndPlan()
{
    const QJsonObject record = completedScan();
    const QJsonObject model = buildBodyReportModel(record);
    for (int topic = 1; topic <= 47; ++topic) {
        const QString html = buildCategoryTopicHtml(record, model, topic);
        // Compares both ways: the plan must be on topic 45 and must be missing on the other 46.
        QCOMPARE(html.contains(QStringLiteral("<h2>Your consultation plan</h2>")), topic == 45);
    }
    const QString summary = buildCategoryTopicHtml(record, model, 45);
    QVERIFY(summary.indexOf(QStringLiteral("Read this topic in three steps"))
            < summary.indexOf(QStringLiteral("<h2>Your consultation plan</h2>")));
}

// The columns hold QJsonValue and not QString, because a value may come as text or as a number, or
// not at all.
void BodyReportDocumentTest::sourceValuesAreComparedArithmetically_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QJsonValue>("reference");
    QTest::addColumn<QString>("verdict");

    QTest::newRow("within") << QJsonValue("5.4") << QJsonValue("3.9-6.1") << "Within source range";
    // Both ends belong to the range: 6.1 is within 3.9-6.1 and 6.2 is the first row above it.
    QTest::newRow("upper bound") << QJsonValue("6.1") << QJsonValue("3.9-6.1") << "Within source range";
    QTest::newRow("above") << QJsonValue("6.2") << QJsonValue("3.9-6.1") << "Above source range";
    QTest::newRow("below") << QJsonValue("3.8") << QJsonValue("3.9-6.1") << "Below source range";
    QTest::newRow("numeric value") << QJsonValue(5) << QJsonValue("3.9-6.1") << "Within source range";
    QTest::newRow("word to") << QJsonValue("5") << QJsonValue("3.9 TO 6.1") << "Within source range";
    QTest::newRow("en dash") << QJsonValue("5") << QJsonValue("3.9 \u2013 6.1") << "Within source range";
    // Read as numbers, this is 5 within 1 to 10. The minus sign that may stand in an exponent must
    // not be confused with the dash between the bounds.
    QTest::newRow("exponent") << QJsonValue("5e0") << QJsonValue("1e0-1e1") << "Within source range";
    // A comparison needs two bounds and nothing else in the text, so a one-sided limit or a
    // trailing unit gives no verdict, even where the number would fit.
    QTest::newRow("leading less-than") << QJsonValue("5") << QJsonValue("<6.1") << "No comparable range";
    QTest::newRow("unit after range") << QJsonValue("5") << QJsonValue("3.9-6.1 mmol/L") << "No comparable range";
    QTest::newRow("empty reference") << QJsonValue("5") << QJsonValue("") << "No comparable range";
    // Bounds in the wrong order are reported and not swapped, since one of them may be mistyped.
    QTest::newRow("reversed range") << QJsonValue("5") << QJsonValue("6.1-3.9") << "Invalid source range";
    // The value must be a finite number by itself. 5.4 lies within the range, but with a unit
    // behind it nothing shows that both are in the same unit, so no verdict is given.
    QTest::newRow("unit after value") << QJsonValue("5.4 mmol/L") << QJsonValue("3.9-6.1") << "Not comparable";
    QTest::newRow("word value") << QJsonValue("high") << QJsonValue("3.9-6.1") << "Not comparable";
    QTest::newRow("comma decimal") << QJsonValue("5,4") << QJsonValue("3.9-6.1") << "Not comparable";
    QTest::newRow("infinite value") << QJsonValue("inf") << QJsonValue("3.9-6.1") << "Not comparable";
    // Blanks count as no value. This is a different answer from "Not comparable", which is for a
    // value that is there but cannot be read as a number.
    QTest::newRow("empty value") << QJsonValue("  ") << QJsonValue("3.9-6.1") << "No result supplied";
    QTest::newRow("missing value") << QJsonValue(QJsonValue::Undefined) << QJsonValue("3.9-6.1")
                                   << "No result supplied";
}

void BodyReportDocumentTest::sourceValuesAreComparedArithmetically()
{
    QFETCH(QJsonValue, value);
    QFETCH(QJsonValue, reference);
    QFETCH(QString, verdict);
    QJsonObject reading{{QStringLiteral("reference"), reference}};
    // For the missing value the key is left out altogether, as in a record that never had one.
    if (!value.isUndefined())
        reading.insert(QStringLiteral("value"), value);
    QCOMPARE(compareWithSourceRange(reading), verdict);
}

void BodyReportDocumentTest::sourceValueRowsFillGaps()
{
    QCOMPARE(buildSourceReportedValuesHtml(QJsonArray()),
             QStringLiteral("<p>No medical measurements were decoded from USB packets.</p>"));
    const QString html =
        buildSourceReportedValuesHtml(QJsonArray{QJsonObject{{QStringLiteral("value"), QStringLiteral("5")}}});
    // Only the value is given. Name and reference get the placeholder, the blank after 5 is the
    // one that parts it from its absent unit, and without a reference there is no range to compare
    // with.
    QVERIFY(html.contains(QStringLiteral("<tr bgcolor='#ffffff'><td>Not recorded</td><td>5 </td><td>Not "
                                         "recorded</td><td>No comparable range</td></tr>")));
}

void BodyReportDocumentTest::populationStatisticJoinsValueAndUnit()
{
    const QString html = buildPopulationContextHtml(vornexa::test::jsonObject(
        R"({"value":12.5,"unit":"%","label":"Adults","population":"Adults 18+","age_group_includes_patient":true})"));
    // Value and unit stand together without a blank here, 12.5%, unlike in the table of source
    // values. The number comes as a JSON number and keeps its one decimal.
    QVERIFY(html.contains(QStringLiteral("<b>12.5%</b></font> &nbsp; Adults</p>")));
    QVERIFY(html.contains(QStringLiteral("Adults 18+. Data year: 0.")));
    QVERIFY(html.contains(QStringLiteral("Your recorded age is inside this broad population range.")));
}

void BodyReportDocumentTest::summaryTextNamesClientSessionAndOrigin()
{
    QJsonObject client = adultClient();
    // With the age gone its place is filled by the placeholder, so the line keeps both halves
    // around the slash.
    client.remove(QStringLiteral("age"));
    const QString text = buildConsultationSummaryText(completedScan(QJsonArray(), true, client));
    const QStringList lines = text.split(QLatin1Char('\n'));
    QCOMPARE(lines.at(0), QStringLiteral("VORNEXA"));
    QCOMPARE(lines.at(1), QStringLiteral("WELLNESS CONSULTATION SUMMARY"));
    QCOMPARE(lines.at(2), QStringLiteral("Client: Ramon Dela Cruz"));
    QCOMPARE(lines.at(3), QStringLiteral("Age / sex: Not recorded / Male"));
    QCOMPARE(lines.at(5), QStringLiteral("Session ref: S-2026-0042"));
    // "\036" marks a heading for the receipt (markSummaryHeading), "\034" the
    // writer's rule (markSummaryRule).
    QVERIFY(text.contains(QStringLiteral("\n\n---\034\n\036RECORDED AND CALCULATED VALUES\n\036ESTIMATED WELLNESS "
                                         "HABITS SCORE\n")));
    QVERIFY(text.contains(QStringLiteral("---\034\n\036DRAFT CONSULTATION PLAN\n")));
    QVERIFY(text.endsWith(
        QStringLiteral("Model: intake-47-v4 / offline-consultation-v1\nAssessment: Saved at scan completion.\n")));
}

void BodyReportDocumentTest::summaryTextIsEmptyForARecordThatIsNotReady()
{
    // The source type alone is enough to make a record not ready; the table of sections does the
    // same with the demo flag. The summary is then empty instead of carrying a message.
    QJsonObject record = completedScan();
    record.insert(QStringLiteral("source_type"), QStringLiteral("demo"));
    QVERIFY(buildConsultationSummaryText(record).isEmpty());
}

void BodyReportDocumentTest::summaryTextTakesAValueThatShowsNothingAsNoValue_data()
{
    QTest::addColumn<QString>("typed");
    // Unicode classes these fillers as letters, so trimming white space does not remove them
    // although nothing is seen.
    QTest::newRow("Hangul fillers") << QString::fromUtf8("\u3164\u115F\uFFA0");
    QTest::newRow("zero-width and word joiner") << QString::fromUtf8("\u200B\u2060\uFEFF");
    // A mark with no letter to stand on.
    QTest::newRow("one combining mark") << QString::fromUtf8("\u0301");
    // The Braille blank is classed as a symbol; trimming takes the blanks around it and leaves it
    // behind.
    QTest::newRow("Braille blank between blanks") << QString::fromUtf8(" \u2800 ");
    QTest::newRow("direction marks and an override") << QString::fromUtf8("\u200F\u202E\u2067");
    QTest::newRow("a bell and a noncharacter") << QString::fromUtf8("\a\uFDD0");
}

// A name or sex that shows nothing is no value: a record whose name shows
// nothing has no summary, as one with no name, and a sex that shows nothing
// prints the placeholder an empty one gets, never a label with nothing after
// it.
void BodyReportDocumentTest::summaryTextTakesAValueThatShowsNothingAsNoValue()
{
    QFETCH(QString, typed);
    const auto summary = [](const QJsonValue &name, const QJsonValue &gender) {
        QJsonObject client = adultClient();
        client.insert(QStringLiteral("name"), name);
        client.insert(QStringLiteral("gender"), gender);
        return buildConsultationSummaryText(completedScan(QJsonArray(), true, client));
    };
    // An empty name sets the answer the typed one must match. The next check shows that the same
    // record with a real name does have a summary, so the name is what empties it.
    QVERIFY(summary(QString(), QStringLiteral("Male")).isEmpty());
    QVERIFY(!summary(QStringLiteral("Ramon"), QStringLiteral("Male")).isEmpty());
    QCOMPARE(summary(typed, QStringLiteral("Male")), QString());

    const QStringList emptySex = summary(QStringLiteral("Ramon"), QString()).split(QLatin1Char('\n'));
    QCOMPARE(emptySex.at(3), QStringLiteral("Age / sex: 52 / Not recorded"));
    QCOMPARE(summary(QStringLiteral("Ramon"), typed).split(QLatin1Char('\n')), emptySex);
}

void BodyReportDocumentTest::elideTextCutsWithAnEllipsis_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("result");
    QTest::newRow("blanks") << "   \t " << 10 << "N/A";
    QTest::newRow("empty") << "" << 10 << "N/A";
    QTest::newRow("ten of ten") << "abcdefghij" << 10 << "abcdefghij";
    // The maximum includes the ellipsis, so four leaves room for three letters.
    QTest::newRow("cut to four") << "abcdefghij" << 4 << "abc\u2026";
    // The first three characters are "ab" and a blank; the blank goes before the ellipsis is
    // added, so the result is shorter than the maximum.
    QTest::newRow("trailing blank trimmed") << "ab cdefghij" << 4 << "ab\u2026";
    // At least one character of the text is kept, so for a maximum of one or zero the result is
    // two long.
    QTest::newRow("maximum one") << "abcdefghij" << 1 << "a\u2026";
    QTest::newRow("maximum zero") << "abcdefghij" << 0 << "a\u2026";
    QTest::newRow("white space collapsed") << "  a \n\t b  " << 10 << "a b";
    // Lengths are characters as a reader sees them: an emoji is one, and
    // never cut in half.
    const QString drop = QString::fromUtf8("\U0001F4A7");
    const QString family = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    // Ten droplets are 20 code units but ten characters, so they fit and get no ellipsis.
    QTest::newRow("ten emoji of ten") << drop.repeated(10) << 10 << drop.repeated(10);
    QTest::newRow("emoji cut to four") << drop.repeated(10) << 4 << drop.repeated(3) + "\u2026";
    QTest::newRow("a family is one character") << family.repeated(3) << 2 << family + "\u2026";
}

void BodyReportDocumentTest::elideTextCutsWithAnEllipsis()
{
    QFETCH(QString, text);
    QFETCH(int, maximum);
    QFETCH(QString, result);
    QCOMPARE(elideText(text, maximum), result);
}

void BodyReportDocumentTest::aMegabyteTextValueBuildsAPage()
{
    QJsonObject record = completedScan(QJsonArray{
        reading(QString(1 << 20, QLatin1Char('x')), QStringLiteral("1"), QString(), QString(), {{"system", "Liver"}})});
    const QJsonObject model = buildBodyReportModel(record);
    const QString html = buildReportDocumentHtml(record, model, 3);
    // The page is longer than the name, so the reading did land in this section and its name was
    // not shortened. The closing tags then show that the page was built to its end.
    QVERIFY(html.size() > (1 << 20));
    QVERIFY(html.endsWith(QStringLiteral("</body></html>")));
}

VORNEXA_TEST_MAIN_CORE(BodyReportDocumentTest)
#include "tst_bodyreportdocument.moc"
