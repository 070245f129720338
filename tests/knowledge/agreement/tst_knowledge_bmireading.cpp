// One record, one reading: the rule engine's document, the intake
// assessment, the concise and extended 58 mm summaries, the body-report
// summary and the receipts made of them, the four-page report's pages and the
// complete report's HTML run on every fixture intake and must agree on
// whether an adult BMI exists, on its one-decimal value and its band, on a
// very high blood pressure and on the focus areas and their order; who gets
// a BMI and from which height and weight, as tables; the shared rounding as a
// table.

#include "ReportFixtures.h"
#include "TestSupport.h"

#include "consultation/core/ConsultationReportHtml.h"
#include "consultation/core/ConsultationSummaryText.h"
#include "consultation/core/ReportTranslation.h"
#include "engine/IntakeWellnessEngine.h"
#include "knowledge/BmiSection.h"
#include "knowledge/BodyMassIndex.h"
#include "knowledge/IntakeAssessment.h"
#include "knowledge/KnowledgeConstants.h"
#include "knowledge/SummaryHeading.h"
#include "knowledge/TermText.h"
#include "report/BodyReportDocument.h"
#include "report/BodyReportModel.h"
#include "report/BodyReportSummary.h"
#include "report/ReceiptHtml.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// The adjacent literals are joined at compile time, so the fixtures are found in the source tree
// whatever directory the test is started from.
const QString kTests = QStringLiteral(VORNEXA_SOURCE_DIR "/tests");

// A file that can't be opened, broken JSON and a top-level array all give an empty object. The
// caller therefore has to check isEmpty() before it trusts a result.
QJsonObject readObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The assessment shows "22.5 kg/m²"; the number in front of the unit.
QString assessmentTenth(const QJsonObject &metric)
{
    // The first field before a blank is taken, so "22.5 kg/m²" gives "22.5". "Not calculated"
    // would give "Not", so this is called only after a BMI is known to exist.
    return metric.value(QStringLiteral("value")).toString().section(QLatin1Char(' '), 0, 0);
}

// The text of one section of the 58 mm summary: the wrapped lines after its
// marked heading up to the empty line, the separator or the next heading,
// joined again.
QString summarySection(const QString &text, const QString &heading)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    // The whole line has to equal the marked heading, so the same words inside a sentence are not
    // taken for it. Without the heading the result is empty, which fails every comparison with a
    // non-empty text.
    const int at = lines.indexOf(markSummaryHeading(heading));
    if (at < 0)
        return QString();
    QStringList body;
    for (int i = at + 1; i < lines.size() && !lines.at(i).isEmpty() && !lines.at(i).startsWith(QLatin1String("---"))
                         && !isSummaryHeading(lines.at(i));
         ++i)
        body << plainSummaryText(lines.at(i));
    // One blank stands for each line break. Expected texts have to be wrapped and joined in the
    // same way before they are compared with this result.
    return body.join(QLatin1Char(' '));
}

// The extended summary's items of one section: the lines after the heading
// that start with "- ", without it; wrapped continuations joined back.
QStringList summaryItems(const QString &text, const QString &heading)
{
    QStringList items;
    const QStringList lines = text.split(QLatin1Char('\n'));
    const int at = lines.indexOf(markSummaryHeading(heading));
    // Without the heading the index starts at the end and the list stays empty. Unlike in
    // summarySection, an empty line does not end the section; only the separator or the next
    // heading does.
    for (int i = at < 0 ? lines.size() : at + 1;
         i < lines.size() && !lines.at(i).startsWith(QLatin1String("---")) && !isSummaryHeading(lines.at(i)); ++i) {
        // A line starting with "- " opens an item and any other line continues the last one, so "-
        // Sleep and" followed by "rest" gives "Sleep and rest". Lines before the first item are
        // dropped.
        const QString line = plainSummaryText(lines.at(i));
        if (line.startsWith(QLatin1String("- ")))
            items << line.mid(2);
        else if (!items.isEmpty())
            items.last() += QLatin1Char(' ') + line;
    }
    return items;
}

// The engine's height-and-weight context, as the plan shows it.
QString bmiContextOf(const QJsonObject &document)
{
    // A missing level yields an empty object and in the end an empty string. That equals neither
    // "Not calculated" nor a number, so a lost key shows up as a failure.
    return document.value(QStringLiteral("personalized_consultation"))
        .toObject()
        .value(QStringLiteral("profile"))
        .toObject()
        .value(QStringLiteral("bmi_context"))
        .toString();
}

// The codes of the engine's priorities, in order.
QStringList priorityCodes(const QJsonObject &document)
{
    QStringList codes;
    for (const QJsonValue &topic : document.value(QStringLiteral("priorities")).toArray())
        codes << topic.toObject().value(QStringLiteral("code")).toString();
    return codes;
}

QStringList namesOf(const QJsonArray &topics)
{
    QStringList names;
    for (const QJsonValue &topic : topics)
        names << topic.toObject().value(QStringLiteral("name")).toString();
    return names;
}

// The four-page report's pages, English, normal layout.
QString reportPages(const QJsonObject &record, const QJsonObject &document)
{
    // The pages are joined into one string, so a search covers all of them and does not depend on
    // which page a text falls on.
    return buildConsultationReportHtml(record, document, QString(), QStringLiteral("Inter"), ReportPageLayout::Normal,
                                       QStringLiteral("en"))
        .join(QLatin1Char('\n'));
}

// The bands as the texts name them, written out here on the one-decimal value.
QString expectedWhoBand(double tenth)
{
    // The order of the tests matters, since each one relies on the lower cuts having failed. The
    // argument has to be the rounded value: 24.95 rounds to 25.0 and is overweight, while the
    // unrounded number would fall in the band below.
    return tenth < 18.5   ? QStringLiteral("Underweight range")
           : tenth < 25.0 ? QStringLiteral("WHO reference range")
           : tenth < 30.0 ? QStringLiteral("Overweight range")
                          : QStringLiteral("Obesity range");
}

QString expectedAssessmentCategoryStart(double tenth)
{
    // These are only the starts of the category. The last one stops before the class number, so
    // the caller compares with startsWith. The cuts are those of expectedWhoBand, but the words
    // differ.
    return tenth < 18.5   ? QStringLiteral("Underweight")
           : tenth < 25.0 ? QStringLiteral("Healthy weight")
           : tenth < 30.0 ? QStringLiteral("Overweight")
                          : QStringLiteral("Obesity, class ");
}

QString expectedAsiaPacific(double tenth)
{
    // This grouping has a cut of its own at 23.0 and ends at 25.0. A BMI of 22.95 rounds to 23.0
    // and is already in the increased-risk group, although the WHO band stays the reference range
    // up to 24.9.
    return tenth < 18.5   ? QStringLiteral("Below adult reference")
           : tenth < 23.0 ? QStringLiteral("Within Asia-Pacific reference grouping")
           : tenth < 25.0 ? QStringLiteral("Asia-Pacific increased-risk grouping")
                          : QStringLiteral("Asia-Pacific high-BMI grouping");
}

// What a reader sees of an HTML page or receipt: the tags removed, the
// entities the pages write decoded, the white space collapsed.
QString visibleText(const QString &html)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString text = html;
    // Each tag becomes a blank and not nothing, so the words of neighbouring cells don't run
    // together; simplified() later collapses the extra blanks. Tags have to go before the entities
    // are decoded, or a decoded "<" could be taken for the start of a tag.
    text.replace(tag, QStringLiteral(" "));
    // The ampersand is decoded last. If it came first, "&amp;lt;" would turn into "&lt;" and then
    // into "<", although the reader sees "&lt;".
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "))
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text.simplified();
}

} // namespace

// Compares texts and JSON made from one intake by separate builders. Most tests follow the same
// path: build the engine's document, put it into a completed scan record, compose the slips,
// receipts and reports from that record, then cut the BMI part out with the helpers above. The
// expected bands and values come from the tables and helpers here, so a mistake that all outputs
// share still shows.
class BmiReadingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void roundsHalvesUpOnTheDecimalValue_data();
    void roundsHalvesUpOnTheDecimalValue();
    void everyReadingAgreesOnEveryFixture_data();
    void everyReadingAgreesOnEveryFixture();
    void oneRangeForAnAdultBmi_data();
    void oneRangeForAnAdultBmi();
    void oneEligibilityTestForEveryReading_data();
    void oneEligibilityTestForEveryReading();
    void oneBmiDecisionOnEveryOutput_data();
    void oneBmiDecisionOnEveryOutput();
    void measuresStoredAsNumbersReadAsTyped_data();
    void measuresStoredAsNumbersReadAsTyped();

private:
    // Owned by the running row: init() creates it and cleanup() deletes it, because Qt Test calls
    // both around every data row.
    QTemporaryDir *m_dir = nullptr;
};

// Each row gets a data root of its own, so nothing a row may leave on disk can reach the next one.
// The variable has to be set before the test body runs any builder.
void BmiReadingTest::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    // Only the path is named here; the "root" folder itself is not created. encodeName gives the
    // bytes the file system expects, which matters when the temporary path is not plain ASCII.
    qputenv("HALCYRENTIX_DATA_ROOT", QFile::encodeName(m_dir->filePath(QStringLiteral("root"))));
}

// The variable is taken back before the directory goes, so it never names a deleted folder.
// Deleting the QTemporaryDir also removes its contents from disk.
void BmiReadingTest::cleanup()
{
    qunsetenv("HALCYRENTIX_DATA_ROOT");
    delete m_dir;
    m_dir = nullptr;
}

// Many decimal halves have no exact double, so 22.45 is held slightly below the half and plain
// rounding could give 22.4. The rows mix bare values with results of bodyMassIndex, whose division
// adds an error of its own.
void BmiReadingTest::roundsHalvesUpOnTheDecimalValue_data()
{
    QTest::addColumn<double>("bmi");
    QTest::addColumn<double>("rounded");
    QTest::newRow("22.45, stored just below the half") << 22.45 << 22.5;
    QTest::newRow("22.95 carries into the unit") << 22.95 << 23.0;
    // 89.8 / 2.00² is 22.45, so the half comes out of a division here and is not typed in as it is
    // in the first row.
    QTest::newRow("200 cm and 89.8 kg") << bodyMassIndex(200, 89.8) << 22.5;
    QTest::newRow("180 cm and 80.838 kg, exactly 24.95") << bodyMassIndex(180, 80.838) << 25.0;
    QTest::newRow("200 cm and 99.8 kg, exactly 24.95") << bodyMassIndex(200, 99.8) << 25.0;
    QTest::newRow("160 cm and 72.32 kg, exactly 28.25") << bodyMassIndex(160, 72.32) << 28.3;
    // 28.03382 / 1.1236 is exactly 24.95. The weight needs all five decimals: cut to 28.03 it
    // would give about 24.947 and round to 24.9, one band lower.
    QTest::newRow("106 cm and 28.03382 kg, five places, exactly 24.95") << bodyMassIndex(106, 28.03382) << 25.0;
    QTest::newRow("150.123456 cm and 60.5 kg") << bodyMassIndex(150.123456, 60.5) << 26.8;
    // 80.837 / 3.24 is about 24.9497. This is the counterpart of the 80.838 row: a tolerance wide
    // enough to lift this value as well would be too generous.
    QTest::newRow("180 cm and 80.837 kg, below the half") << bodyMassIndex(180, 80.837) << 24.9;
    QTest::newRow("160 cm and 64 kg, exactly 25") << bodyMassIndex(160, 64) << 25.0;
    QTest::newRow("200 cm and 91.8 kg") << bodyMassIndex(200, 91.8) << 23.0;
    // 65 / 2.89 is about 22.491, which is nearer to 22.5 than to 22.4, so it goes up without any
    // help for halves.
    QTest::newRow("170 cm and 65 kg, below the half") << bodyMassIndex(170, 65) << 22.5;
    QTest::newRow("just below a half stays down") << 22.4499 << 22.4;
    QTest::newRow("18.45, stored just below the half") << 18.45 << 18.5;
    // The stored error can also lie on the upper side. The correction for halves must not push
    // such a value a further tenth up.
    QTest::newRow("33.35, stored just above the half") << 33.35 << 33.4;
    QTest::newRow("24.96 rounds to 25") << 24.96 << 25.0;
    QTest::newRow("exactly 30") << 30.0 << 30.0;
    QTest::newRow("already one decimal") << 18.5 << 18.5;
    QTest::newRow("below one") << 0.05 << 0.1;
    QTest::newRow("negative half goes away from zero") << -22.45 << -22.5;
}

void BmiReadingTest::roundsHalvesUpOnTheDecimalValue()
{
    QFETCH(double, bmi);
    QFETCH(double, rounded);
    QCOMPARE(roundBmiToTenth(bmi), rounded);
    // QCOMPARE treats doubles as equal within a small tolerance. The printed form is compared too,
    // since the one-decimal text is what the outputs show.
    QCOMPARE(QString::number(roundBmiToTenth(bmi), 'f', 1), QString::number(rounded, 'f', 1));
}

void BmiReadingTest::everyReadingAgreesOnEveryFixture_data()
{
    QTest::addColumn<QString>("path");
    // The row name takes the folder above "intakes", so the two sets read "engine/..." and
    // "assessment/..." and files of the same name stay apart.
    for (const QString &folder : {QStringLiteral("/engine/intakes"), QStringLiteral("/knowledge/assessment/intakes")}) {
        const QDir dir(kTests + folder);
        // Sorting by name keeps the order of the rows the same on every file system.
        const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
        // An empty or moved folder would otherwise add no rows, and the agreement would go
        // unchecked without any failure.
        QVERIFY(files.size() >= 6);
        for (const QString &file : files)
            QTest::newRow(qPrintable(folder.section(QLatin1Char('/'), -2, -2) + QLatin1Char('/') + file))
                << dir.filePath(file);
    }
}

// Builds every output from one fixture and compares them in turn: blood pressure, focus areas,
// whether a BMI exists, then its value and band. The engine's document is the reference, and a
// fixture without a BMI leaves the function halfway.
void BmiReadingTest::everyReadingAgreesOnEveryFixture()
{
    QFETCH(QString, path);
    const QJsonObject intake = readObject(path);
    QVERIFY(!intake.isEmpty());

    const IntakeEngineResult engine = buildIntakeWellnessReport(intake);
    QVERIFY2(engine.ok, qPrintable(engine.message));
    const QJsonObject &document = engine.document;
    const bool engineHasBmi = document.value(QStringLiteral("bmi_available")).toBool();
    const QJsonObject profile = document.value(QStringLiteral("bmi_profile")).toObject();
    // The document states the BMI twice, at the top level and inside bmi_profile. Both are
    // compared first, because the later checks read now one and now the other.
    QCOMPARE(profile.value(QStringLiteral("available")).toBool(), engineHasBmi);
    QCOMPARE(document.value(QStringLiteral("bmi")), profile.value(QStringLiteral("value")));
    const QString bmiContext = bmiContextOf(document);

    const QJsonObject metric = buildIntakeAssessment(intake).value(QStringLiteral("bmi")).toObject();
    // The presence of the numeric key is the sign of a BMI here, not the displayed text, which is
    // filled in either case.
    const bool assessmentHasBmi = metric.contains(QStringLiteral("numeric_value"));

    QJsonObject record = reportfixtures::completedScan(QJsonArray(), true, intake);
    // The record has to carry the engine's document, because the body report and the complete
    // report are given only the record, while the slips get the document as an argument too.
    record.insert(QStringLiteral("wellness_consultation"), document);
    const QString receipt = composeConsultationSummaryText(record, document, false, QStringLiteral("en"));
    const QString receiptBmi = summarySection(receipt, QStringLiteral("BMI CONTEXT"));
    const QString extended = composeConsultationSummaryText(record, document, true, QStringLiteral("en"));
    const QString extendedBmi = summarySection(extended, QStringLiteral("BMI SCREENING"));
    const QString bodyReport = buildConsultationSummaryText(record);
    QVERIFY(!bodyReport.isEmpty());
    // Everything after the label is taken, then its first line. If the label were gone the result
    // would be empty and match neither a value nor "Not calculated".
    const QString bodyReportBmi =
        bodyReport.section(QStringLiteral("- Adult BMI: "), 1).section(QLatin1Char('\n'), 0, 0);
    const QString pages = reportPages(record, document);
    const QString completeReport = buildReportDocumentHtml(record, buildBodyReportModel(record), -1);
    const QString receipts = buildReceiptHtml(receipt) + buildReceiptHtml(extended) + buildReceiptHtml(bodyReport);

    // A very high blood pressure: one rule, one message, on every output.
    double systolic = 0, diastolic = 0;
    // A reading every output accepts: systolic above diastolic, in the
    // plan's plausible ranges.
    const bool veryHigh =
        parseBloodPressure(intake.value(QStringLiteral("blood_pressure")).toString(), &systolic, &diastolic)
        && systolic > diastolic && systolic >= 60 && systolic <= 300 && diastolic >= 30 && diastolic <= 200
        && isVeryHighBloodPressure(systolic, diastolic);
    const QString veryHighTitle = QString::fromUtf8(KnowledgeConstants::kVeryHighBloodPressureTitle);
    // The document lists its titles under prevention_review and the assessment lists them under
    // its plan's actions. They are gathered separately so that each source is held to the rule by
    // itself.
    QStringList documentTitles;
    for (const QJsonValue &item : document.value(QStringLiteral("prevention_review"))
                                      .toObject()
                                      .value(QStringLiteral("confirmations"))
                                      .toArray())
        documentTitles << item.toObject().value(QStringLiteral("title")).toString();
    QStringList planTitles;
    for (const QJsonValue &action : buildIntakeAssessment(intake)
                                        .value(QStringLiteral("consultation"))
                                        .toObject()
                                        .value(QStringLiteral("actions"))
                                        .toArray())
        if (action.toObject().value(QStringLiteral("id")).toString() == QLatin1String("blood-pressure"))
            planTitles << action.toObject().value(QStringLiteral("title")).toString();
    // Comparing with veryHigh works in both directions: the title has to be there when the reading
    // calls for it and absent when it doesn't. A missing or unreadable blood pressure counts as
    // not very high.
    QCOMPARE(documentTitles.contains(veryHighTitle), veryHigh);
    QCOMPARE(planTitles.contains(veryHighTitle), veryHigh);
    // (The slips wrap their lines; the title is read across the breaks. The
    // four-page report prints its dashes plain.)
    const QStringList outputs{receipt, extended, bodyReport, completeReport, receipts};
    for (int i = 0; i < outputs.size(); ++i)
        QVERIFY2(plainSummaryText(outputs.at(i)).simplified().contains(veryHighTitle) == veryHigh,
                 qPrintable(QString::number(i)));
    // The pages are still HTML at this point, so the title has to go through the same htmlText
    // before it is searched for.
    QCOMPARE(pages.contains(htmlText(veryHighTitle)), veryHigh);
    // Below very high each keeps its own wording, but none names prompt review.
    if (!veryHigh)
        QVERIFY(!bodyReport.contains(QStringLiteral("review promptly")));

    // One focus list: the engine's focus areas, in its order, everywhere.
    QStringList focus;
    // At most three areas count and blank ones are skipped without using up a place. Of "Sleep",
    // "", "Stress", "Diet" and "Movement", the first, third and fourth remain.
    for (const QJsonValue &area : document.value(QStringLiteral("personalized_consultation"))
                                      .toObject()
                                      .value(QStringLiteral("focus_areas"))
                                      .toArray())
        if (focus.size() < 3 && !area.toString().trimmed().isEmpty())
            focus << area.toString();
    const QJsonObject brief = document.value(QStringLiteral("consultation_brief")).toObject();
    // This runs for an empty list too: no focus areas must mean no priorities in the brief. Only
    // the slips and the pages are left out in that case.
    QCOMPARE(namesOf(brief.value(QStringLiteral("priorities")).toArray()), focus);
    if (!focus.isEmpty()) {
        // The three outputs lay the list out differently: the concise slip as one text with
        // semicolons, the extended slip as separate items, and the pages as one paragraph. The
        // surrounding tags in the last check make sure nothing else stands in that paragraph.
        QCOMPARE(summarySection(receipt, QStringLiteral("DISCUSS TOGETHER")), focus.join(QStringLiteral("; ")));
        QCOMPARE(summaryItems(extended, QStringLiteral("TOP DISCUSSION AREAS")), focus);
        QVERIFY2(
            pages.contains(QStringLiteral("<p>") + htmlText(focus.join(QStringLiteral("; "))) + QStringLiteral("</p>")),
            qPrintable(focus.join(QStringLiteral("; "))));
    }

    // Whether a BMI exists: the same answer everywhere, decided by one test.
    QCOMPARE(assessmentHasBmi, engineHasBmi);
    // Being eligible is not enough for a BMI, because the height or weight may still be missing or
    // unusable. The displayed value is therefore asked as well.
    QCOMPARE(isAdultBmiEligible(intake)
                 && metric.value(QStringLiteral("value")).toString() != QLatin1String("Not calculated"),
             engineHasBmi);
    if (!engineHasBmi) {
        // The slip gives the engine's reason for none, when it has one.
        const QString reason = profile.value(QStringLiteral("display")).toString();
        // The general text that asks for both measures is left out of the concise slip, which then
        // keeps its short sentence. Any other display text is added to it. The expected text is
        // wrapped at 32 characters and joined again, so that it has been through the same line
        // breaks as the slip.
        QCOMPARE(
            receiptBmi,
            reason == QLatin1String(KnowledgeConstants::kBmiUnavailableDisplay)
                ? QStringLiteral("Not calculated from this intake.")
                : plainSummaryText(wrapTextToWidth(QStringLiteral("Not calculated from this intake. ") + reason, 32))
                      .replace(QLatin1Char('\n'), QLatin1Char(' ')));
        QVERIFY(!bodyReport.contains(QStringLiteral("Height and weight required")));
        QCOMPARE(bodyReportBmi, QStringLiteral("Not calculated"));
        QCOMPARE(bmiContext, QStringLiteral("Not calculated"));
        QVERIFY(!pages.contains(QStringLiteral(" kg/m²")));
        // The extended summary asks for a height and weight only when one is
        // missing or was not accepted; otherwise it gives the engine's reason.
        const QString display = profile.value(QStringLiteral("display")).toString();
        // Two openings tell the reader what to do: "HEIGHT/WEIGHT REQUIRED" asks for a measure,
        // while "NOT CALCULATED" gives a reason that measuring again would not remove, such as the
        // client's age.
        if (display == QLatin1String(KnowledgeConstants::kBmiUnavailableDisplay))
            QVERIFY2(extendedBmi.startsWith(QStringLiteral("HEIGHT/WEIGHT REQUIRED ")), qPrintable(extendedBmi));
        else
            QCOMPARE(extendedBmi,
                     QStringLiteral("NOT CALCULATED ")
                         + plainSummaryText(wrapTextToWidth(display, 32)).replace(QLatin1Char('\n'), QLatin1Char(' '))
                         + QStringLiteral(" Screening index; not diagnosis."));
        // All checks below need a number; without a BMI the document holds none to compare with.
        return;
    }

    // One one-decimal value ...
    const double tenth = document.value(QStringLiteral("bmi")).toDouble();
    // The fixed format keeps the zero, so 25 is compared as "25.0", the way the slips and the body
    // report print it.
    const QString tenthText = QString::number(tenth, 'f', 1);
    QCOMPARE(assessmentTenth(metric), tenthText);
    // The assessment's number is rounded here before it is compared, so it may carry more decimals
    // than the engine's as long as both land on the same tenth.
    QCOMPARE(roundBmiToTenth(metric.value(QStringLiteral("numeric_value")).toDouble()), tenth);
    // Each output has its own spelling of the unit: "kg/m2" on the concise slip, "KG/M2" on the
    // extended one and "kg/m²" in the body report.
    QVERIFY2(receiptBmi.startsWith(tenthText + QStringLiteral(" kg/m2 - ")), qPrintable(receiptBmi));
    QCOMPARE(bodyReportBmi, tenthText + QStringLiteral(" kg/m²"));
    QVERIFY2(extendedBmi.startsWith(QStringLiteral("BMI: ") + tenthText + QStringLiteral(" KG/M2 ")),
             qPrintable(extendedBmi));
    QVERIFY2(pages.contains(profile.value(QStringLiteral("display")).toString()), qPrintable(bmiContext));
    // The plan's context prints the number without a fixed decimal, so 25.0 appears as "25 · " and
    // 22.5 as "22.5 · ". Using tenthText here would fail on whole values.
    QVERIFY2(bmiContext.startsWith(QString::number(tenth) + QStringLiteral(" · ")), qPrintable(bmiContext));

    // ... and one band, read on that value by every text.
    const QString band = profile.value(QStringLiteral("classification")).toString();
    QCOMPARE(band, expectedWhoBand(tenth));
    QVERIFY2(receiptBmi.contains(QStringLiteral(" - ") + band + QLatin1Char('.')), qPrintable(receiptBmi));
    QVERIFY2(extendedBmi.contains(band.toUpper()), qPrintable(extendedBmi));
    // The category is the first sentence of the interpretation. Splitting at a point followed by a
    // blank keeps a decimal point inside a number from ending it early.
    const QString category =
        metric.value(QStringLiteral("interpretation")).toString().section(QStringLiteral(". "), 0, 0);
    QVERIFY2(category.startsWith(expectedAssessmentCategoryStart(tenth)), qPrintable(category));
    QCOMPARE(profile.value(QStringLiteral("asia_pacific_context")).toString(), expectedAsiaPacific(tenth));
}

// These limits are narrower than those of the intake, which takes a height from 30 cm and a weight
// from 1 kg. Each refused row breaks one limit only.
void BmiReadingTest::oneRangeForAnAdultBmi_data()
{
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("weight");
    QTest::addColumn<bool>("inRange");
    // 35 / 0.98² is about 36.4, an ordinary BMI, so nothing but the height can be the reason for
    // refusing it.
    QTest::newRow("98 cm and 35 kg") << 98.0 << 35.0 << false;
    QTest::newRow("99.9 cm") << 99.9 << 30.0 << false;
    QTest::newRow("100 cm and 20 kg, the lower ends") << 100.0 << 20.0 << true;
    QTest::newRow("250 cm and 500 kg, the upper ends") << 250.0 << 500.0 << true;
    // 19.9 / 1.80² is about 6.1, still a value that could be printed, so it is the weight limit
    // that decides.
    QTest::newRow("19.9 kg") << 180.0 << 19.9 << false;
    QTest::newRow("180 cm and 80 kg") << 180.0 << 80.0 << true;
}

// Sends a height and weight through the range test, the engine, the assessment and the outputs. In
// range, the extended slip has to start with a BMI; out of range, the same sentence has to appear
// as the reason.
void BmiReadingTest::oneRangeForAnAdultBmi()
{
    QFETCH(double, height);
    QFETCH(double, weight);
    QFETCH(bool, inRange);
    QCOMPARE(isAdultBmiMeasurementInRange(height, weight), inRange);
    // Age 35 and gender male pass the other conditions for an adult BMI, so the result depends on
    // the height and weight alone.
    const QJsonObject intake{{QStringLiteral("name"), QStringLiteral("Andres Lim")},
                             {QStringLiteral("age"), 35},
                             {QStringLiteral("gender"), QStringLiteral("Male")},
                             {QStringLiteral("height"), height},
                             {QStringLiteral("weight"), weight}};
    // The intake is accepted either way: validation keeps both values.
    const IntakeEngineResult engine = buildIntakeWellnessReport(intake);
    QVERIFY2(engine.ok, qPrintable(engine.message));
    const QJsonObject profile = engine.document.value(QStringLiteral("bmi_profile")).toObject();
    QCOMPARE(engine.document.value(QStringLiteral("bmi_available")).toBool(), inRange);
    const QJsonObject metric = buildIntakeAssessment(intake).value(QStringLiteral("bmi")).toObject();
    QCOMPARE(metric.contains(QStringLiteral("numeric_value")), inRange);
    QJsonObject record = reportfixtures::completedScan(QJsonArray(), true, intake);
    record.insert(QStringLiteral("wellness_consultation"), engine.document);
    const QString concise = composeConsultationSummaryText(record, engine.document, false, QStringLiteral("en"));
    const QString extended = composeConsultationSummaryText(record, engine.document, true, QStringLiteral("en"));
    if (inRange) {
        QVERIFY(summarySection(extended, QStringLiteral("BMI SCREENING")).startsWith(QStringLiteral("BMI: ")));
        return;
    }
    // Outside the range the engine says why, and every output follows.
    QCOMPARE(profile.value(QStringLiteral("display")).toString(), adultBmiRangeText());
    QCOMPARE(metric.value(QStringLiteral("interpretation")).toString(), adultBmiRangeText());
    // The reason is longer than one 32-character line, so the expected text takes the same way
    // through wrapping and joining as the slip.
    QCOMPARE(
        summarySection(concise, QStringLiteral("BMI CONTEXT")),
        plainSummaryText(wrapTextToWidth(QStringLiteral("Not calculated from this intake. ") + adultBmiRangeText(), 32))
            .replace(QLatin1Char('\n'), QLatin1Char(' ')));
    const QString extendedBmi = summarySection(extended, QStringLiteral("BMI SCREENING"));
    QVERIFY2(extendedBmi.startsWith(QStringLiteral("NOT CALCULATED Adult BMI uses a height of 100")),
             qPrintable(extendedBmi));
    const QString bodyReport = buildConsultationSummaryText(record);
    QCOMPARE(bodyReport.section(QStringLiteral("- Adult BMI: "), 1).section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("Not calculated"));
    QVERIFY(!reportPages(record, engine.document).contains(QStringLiteral(" kg/m²")));

    // A record saved before the shared range, whose document still carries a
    // BMI, prints none on the slip either.
    const QJsonObject stale = buildBmiSection(true, bodyMassIndex(height, weight));
    QJsonObject oldDocument = engine.document;
    oldDocument.insert(QStringLiteral("bmi_profile"), stale);
    QVERIFY(summarySection(composeConsultationSummaryText(record, oldDocument, false, QStringLiteral("en")),
                           QStringLiteral("BMI CONTEXT"))
                .startsWith(QStringLiteral("Not calculated from this intake. Adult BMI uses")));
    QVERIFY(summarySection(composeConsultationSummaryText(record, oldDocument, true, QStringLiteral("en")),
                           QStringLiteral("BMI SCREENING"))
                .startsWith(QStringLiteral("NOT CALCULATED Adult BMI uses")));
}

// Height and weight stay the same in every row, so age, gender and pregnancy status alone decide.
// The age column is a QJsonValue because it may be stored as a number or as text.
void BmiReadingTest::oneEligibilityTestForEveryReading_data()
{
    QTest::addColumn<QString>("gender");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QJsonValue>("age");
    QTest::addColumn<bool>("eligible");
    const QJsonValue adultAge(41);
    QTest::newRow("woman pregnant") << "Female"
                                    << "Pregnant" << adultAge << false;
    // The status may have words after "Pregnant", so comparing it with that one word would wrongly
    // let this row through.
    QTest::newRow("woman pregnant, 20 weeks") << "Female"
                                              << "Pregnant, 20 weeks" << adultAge << false;
    QTest::newRow("woman currently pregnant in capitals") << "female"
                                                          << "CURRENTLY PREGNANT" << adultAge << false;
    // For a woman, an open answer counts as no: a declined, missing or unknown status gives no
    // BMI. The same declined answer does not hold a man back further down.
    QTest::newRow("woman prefer not to say") << "Female"
                                             << "Prefer not to say" << adultAge << false;
    QTest::newRow("woman without status") << "Female"
                                          << "" << adultAge << false;
    QTest::newRow("woman unknown") << "Female"
                                   << "Unknown" << adultAge << false;
    QTest::newRow("woman not pregnant") << "Female"
                                        << "Not pregnant" << adultAge << true;
    // Case and extra blanks are ignored inside the text as well as around it. A plain search for
    // "pregnant" would refuse this row, since "not pregnant" contains it.
    QTest::newRow("woman not pregnant with blanks") << "Female"
                                                    << "  not   PREGNANT " << adultAge << true;
    QTest::newRow("woman breastfeeding") << "Female"
                                         << "Breastfeeding" << adultAge << true;
    QTest::newRow("woman not applicable") << "Female"
                                          << "Not applicable" << QJsonValue(52) << true;
    QTest::newRow("man without status") << "Male"
                                        << "" << adultAge << true;
    QTest::newRow("man prefer not to say") << "Male"
                                           << "Prefer not to say" << adultAge << true;
    // A recorded pregnancy rules the BMI out whatever the gender says.
    QTest::newRow("man recorded pregnant") << "Male"
                                           << "Pregnant" << adultAge << false;
    // "Not pregnant" does not help here: the gender itself has to be one the rule accepts.
    QTest::newRow("other gender") << "Other"
                                  << "Not pregnant" << adultAge << false;
    QTest::newRow("age 19") << "Male"
                            << "" << QJsonValue(19) << false;
    // 45.5 lies well inside the adult ages, so the row fails only because the age is not a whole
    // number.
    QTest::newRow("age 45.5") << "Male"
                              << "" << QJsonValue(45.5) << false;
    // The highest accepted age, given as text, has to count like a number. The next row shows that
    // 121 is one too many.
    QTest::newRow("age 120 as text") << "Male"
                                     << "" << QJsonValue(QStringLiteral("120")) << true;
    QTest::newRow("age 121") << "Male"
                             << "" << QJsonValue(121) << false;
}

// Checks the eligibility test directly, then requires the engine and the assessment to follow it.
// Ineligible rows go on to compare the reason and are run a second time without a height.
void BmiReadingTest::oneEligibilityTestForEveryReading()
{
    QFETCH(QString, gender);
    QFETCH(QString, status);
    QFETCH(QJsonValue, age);
    QFETCH(bool, eligible);
    QJsonObject intake{{QStringLiteral("name"), QStringLiteral("Liza Manalo")},
                       {QStringLiteral("age"), age},
                       {QStringLiteral("gender"), gender},
                       {QStringLiteral("height"), 160},
                       {QStringLiteral("weight"), 72.45}};
    // An empty status leaves the key out, so these rows stand for an intake without the answer and
    // not for one with an empty text.
    if (!status.isEmpty())
        intake.insert(QStringLiteral("pregnancy_status"), status);
    QCOMPARE(isAdultBmiEligible(intake), eligible);

    const IntakeEngineResult engine = buildIntakeWellnessReport(intake);
    // The engine has to accept the intake in every row, the ages 19, 45.5 and 121 included.
    // Ineligibility takes away the BMI, not the report.
    QVERIFY2(engine.ok, qPrintable(engine.message));
    const QJsonObject &document = engine.document;
    QCOMPARE(document.value(QStringLiteral("bmi_available")).toBool(), eligible);
    const QStringList codes = priorityCodes(document);
    const QJsonObject profile = document.value(QStringLiteral("bmi_profile")).toObject();
    const QJsonObject metric = buildIntakeAssessment(intake).value(QStringLiteral("bmi")).toObject();
    if (eligible) {
        // 72.45 / 2.56 is about 28.3008, so 28.3 is expected. That is in the overweight band,
        // which is why the BMI-HIGH priority has to follow.
        QCOMPARE(document.value(QStringLiteral("bmi")).toDouble(), 28.3);
        QCOMPARE(metric.value(QStringLiteral("value")).toString(), QString::fromUtf8("28.3 kg/m²"));
        QVERIFY2(codes.contains(QStringLiteral("BMI-HIGH")), qPrintable(codes.join(QLatin1Char(','))));
        return;
    }
    QVERIFY(document.value(QStringLiteral("bmi")).isNull());
    QCOMPARE(metric.value(QStringLiteral("value")).toString(), QStringLiteral("Not calculated"));
    // A priority built on the BMI must go with it, or the plan would discuss a value that the
    // document says it did not calculate.
    QVERIFY2(!codes.contains(QStringLiteral("BMI-HIGH")), qPrintable(codes.join(QLatin1Char(','))));
    // The height and weight are usable: the document says why there is no BMI,
    // in the assessment's words, and keeps the keys of its unavailable form.
    QCOMPARE(profile.keys(), buildBmiSection(false, 0).keys());
    QCOMPARE(profile.value(QStringLiteral("classification")).toString(), QStringLiteral("Not calculated"));
    QCOMPARE(profile.value(QStringLiteral("display")).toString(), adultBmiRequirementText());
    QCOMPARE(profile.value(QStringLiteral("scope")).toString(), adultBmiRequirementText());
    QCOMPARE(metric.value(QStringLiteral("interpretation")).toString(), adultBmiRequirementText());

    // Without a usable height the document keeps its own words.
    intake.remove(QStringLiteral("height"));
    const IntakeEngineResult noHeight = buildIntakeWellnessReport(intake);
    QVERIFY2(noHeight.ok, qPrintable(noHeight.message));
    QCOMPARE(
        noHeight.document.value(QStringLiteral("bmi_profile")).toObject().value(QStringLiteral("display")).toString(),
        QStringLiteral("Height and weight required"));
}

// The rows sit on both sides of two bounds that the printed value must stay between, so 5.1 and
// 99.9 are shown while 5.0 and 100.0 are not. Further rows break the height and weight range or
// leave the weight out.
void BmiReadingTest::oneBmiDecisionOnEveryOutput_data()
{
    QTest::addColumn<QJsonValue>("height");
    QTest::addColumn<QJsonValue>("weight");
    // The one-decimal value every output prints, or a negative number for
    // none; then the reason for none (empty: a height or weight is missing).
    QTest::addColumn<double>("tenth");
    QTest::addColumn<QString>("reason");
    const QString implausible = adultBmiImplausibleText();
    // 260 / 2.56 is about 101.6. Height and weight are each within their own limits, so only the
    // resulting value gives the slip away.
    QTest::newRow("160 cm and 260 kg, pounds typed as kilograms")
        << QJsonValue(160) << QJsonValue(260) << -1.0 << implausible;
    QTest::newRow("150 cm and 225 kg, exactly 100") << QJsonValue(150) << QJsonValue(225) << -1.0 << implausible;
    QTest::newRow("100 cm and 500 kg") << QJsonValue(100) << QJsonValue(500) << -1.0 << implausible;
    QTest::newRow("250 cm and 20 kg, 3.2") << QJsonValue(250) << QJsonValue(20) << -1.0 << implausible;
    QTest::newRow("250 cm and 31.25 kg, exactly 5") << QJsonValue(250) << QJsonValue(31.25) << -1.0 << implausible;
    QTest::newRow("as typed text, 160 and 260")
        << QJsonValue(QStringLiteral("160")) << QJsonValue(QStringLiteral("260")) << -1.0 << implausible;
    // The bound reads the value as printed: one that rounds to 100.0 or 5.0
    // is none, whatever lies behind the decimal.
    QTest::newRow("200 cm and 399.8 kg, exactly 99.95 prints 100.0")
        << QJsonValue(200) << QJsonValue(399.8) << -1.0 << implausible;
    // This is the plain case beside the row above: 400 / 4 is 100 without any rounding, and the
    // bound itself is already refused.
    QTest::newRow("200 cm and 400 kg, exactly 100.00") << QJsonValue(200) << QJsonValue(400) << -1.0 << implausible;
    // 31.5 / 6.25 is 5.04. The unrounded number is above 5, but it prints as 5.0, so it is
    // refused.
    QTest::newRow("250 cm and 31.5 kg, 5.04 prints 5.0")
        << QJsonValue(250) << QJsonValue(31.5) << -1.0 << implausible;
    // 31.1875 / 6.25 is 4.99, which prints as 5.0 too. This value reaches the bound from below and
    // the row before from above, with the same result.
    QTest::newRow("250 cm and 31.1875 kg, exactly 4.99")
        << QJsonValue(250) << QJsonValue(31.1875) << -1.0 << implausible;
    // 399.79 / 4 is 99.9475 and rounds down to 99.9, so it is kept. The row with 399.8 kg, one
    // hundredth of a kilogram more, prints 100.0 and is refused.
    QTest::newRow("200 cm and 399.79 kg, 99.9475 prints 99.9")
        << QJsonValue(200) << QJsonValue(399.79) << 99.9 << QString();
    // 31.5625 / 6.25 is exactly 5.05. The half goes up to 5.1, which puts the value just inside
    // the lower bound.
    QTest::newRow("250 cm and 31.5625 kg, exactly 5.05 prints 5.1")
        << QJsonValue(250) << QJsonValue(31.5625) << 5.1 << QString();
    // Every typed decimal counts: five places after the point still give
    // the exact half.
    QTest::newRow("106 cm and 28.03382 kg, exactly 24.95")
        << QJsonValue(106) << QJsonValue(28.03382) << 25.0 << QString();
    QTest::newRow("as typed text, 106 and 28.03382")
        << QJsonValue(QStringLiteral("106")) << QJsonValue(QStringLiteral("28.03382")) << 25.0 << QString();
    // One millionth of a kilogram less than the exact half gives about 24.949999, which has to
    // stay at 24.9. Together with the row above it leaves almost no room for a tolerance.
    QTest::newRow("106 cm and 28.033819 kg, just below the half")
        << QJsonValue(106) << QJsonValue(28.033819) << 24.9 << QString();
    QTest::newRow("160 cm and 255 kg, 99.6") << QJsonValue(160) << QJsonValue(255) << 99.6 << QString();
    QTest::newRow("250 cm and 32 kg, 5.1") << QJsonValue(250) << QJsonValue(32) << 5.1 << QString();
    QTest::newRow("170 cm and 65 kg") << QJsonValue(170) << QJsonValue(65) << 22.5 << QString();
    QTest::newRow("100 cm and 20 kg") << QJsonValue(100) << QJsonValue(20) << 20.0 << QString();
    QTest::newRow("250 cm and 500 kg") << QJsonValue(250) << QJsonValue(500) << 80.0 << QString();
    QTest::newRow("98 cm and 35 kg, outside the range")
        << QJsonValue(98) << QJsonValue(35) << -1.0 << adultBmiRangeText();
    // Outside what the intake keeps as well: the engine's validation refuses
    // the value, yet it was given, and is read as given.
    QTest::newRow("250.1 cm") << QJsonValue(250.1) << QJsonValue(80) << -1.0 << adultBmiRangeText();
    QTest::newRow("29.9 cm") << QJsonValue(29.9) << QJsonValue(60) << -1.0 << adultBmiRangeText();
    QTest::newRow("500.1 kg") << QJsonValue(180) << QJsonValue(500.1) << -1.0 << adultBmiRangeText();
    // Text without a leading zero still counts as the number 0.5. The reason is therefore the
    // range and not a missing height.
    QTest::newRow("a height typed as .5")
        << QJsonValue(QStringLiteral(".5")) << QJsonValue(QStringLiteral("70")) << -1.0 << adultBmiRangeText();
    // A null weight makes the test leave the key out. The empty reason stands for the general
    // request for height and weight.
    QTest::newRow("no weight") << QJsonValue(160) << QJsonValue() << -1.0 << QString();
}

// One pair of height and weight goes through the range test, the engine, the assessment, both
// slips, the body report, their receipts and the two HTML reports. The checks common to all rows
// come first, then those for a printed value, then those for a missing measure, and last the
// reason in three languages.
void BmiReadingTest::oneBmiDecisionOnEveryOutput()
{
    QFETCH(QJsonValue, height);
    QFETCH(QJsonValue, weight);
    QFETCH(double, tenth);
    QFETCH(QString, reason);
    QJsonObject intake{{QStringLiteral("name"), QStringLiteral("Ramon Dizon")},
                       {QStringLiteral("age"), 44},
                       {QStringLiteral("gender"), QStringLiteral("Male")},
                       {QStringLiteral("height"), height},
                       {QStringLiteral("concerns"), QStringLiteral("Low energy after lunch")},
                       {QStringLiteral("wellness_goals"), QStringLiteral("Walk every morning")}};
    if (!weight.isNull())
        intake.insert(QStringLiteral("weight"), weight);
    // Every negative tenth means that no BMI is expected. The text made from it below is used only
    // when there is one.
    const bool hasBmi = tenth >= 0;
    const QString tenthText = QString::number(tenth, 'f', 1);
    QString bmiFromRange;
    QCOMPARE(isAdultBmiMeasurementInRange(height.toVariant().toDouble(), weight.toVariant().toDouble(), &bmiFromRange),
             hasBmi);
    // Without a weight, the helper was handed a 0 that nobody recorded, so the reason it gives for
    // that is not compared.
    if (!weight.isNull())
        QCOMPARE(bmiFromRange, reason);

    // The engine and its sections.
    const IntakeEngineResult engine = buildIntakeWellnessReport(intake);
    QVERIFY2(engine.ok, qPrintable(engine.message));
    const QJsonObject &document = engine.document;
    const QJsonObject profile = document.value(QStringLiteral("bmi_profile")).toObject();
    QCOMPARE(document.value(QStringLiteral("bmi_available")).toBool(), hasBmi);
    QCOMPARE(profile.value(QStringLiteral("available")).toBool(), hasBmi);
    const QString bmiContext = bmiContextOf(document);
    const QStringList codes = priorityCodes(document);

    // The assessment and its plan.
    const QJsonObject assessment = buildIntakeAssessment(intake);
    const QJsonObject metric = assessment.value(QStringLiteral("bmi")).toObject();
    QCOMPARE(metric.contains(QStringLiteral("numeric_value")), hasBmi);
    QStringList checks;
    for (const QJsonValue &check :
         assessment.value(QStringLiteral("consultation")).toObject().value(QStringLiteral("checks")).toArray())
        checks << check.toString();

    // The slips, their receipts, the four-page report, the body report.
    QJsonObject record = reportfixtures::completedScan(QJsonArray(), true, intake);
    record.insert(QStringLiteral("wellness_consultation"), document);
    // The assessment is stored in the record as well, so that outputs reading it from there work
    // from the same intake as the engine's document.
    record.insert(QStringLiteral("intake_assessment_47"), assessment);
    const QString concise = composeConsultationSummaryText(record, document, false, QStringLiteral("en"));
    const QString extended = composeConsultationSummaryText(record, document, true, QStringLiteral("en"));
    const QString conciseBmi = summarySection(concise, QStringLiteral("BMI CONTEXT"));
    const QString extendedBmi = summarySection(extended, QStringLiteral("BMI SCREENING"));
    const QString bodyReport = buildConsultationSummaryText(record);
    QVERIFY(!bodyReport.isEmpty());
    // The cut is at the empty line and not at the first line break, because the reason stands on
    // the line below the value and is compared too.
    const QString bodyReportBmi =
        bodyReport.section(QStringLiteral("- Adult BMI: "), 1).section(QStringLiteral("\n\n"), 0, 0);
    // Tags and entities are removed here, so the searches below see what a reader sees and a text
    // split by markup is still found.
    const QString pages = visibleText(reportPages(record, document));
    const QString completeReport = visibleText(buildReportDocumentHtml(record, buildBodyReportModel(record), -1));
    const QStringList receipts{visibleText(buildReceiptHtml(concise)), visibleText(buildReceiptHtml(extended)),
                               visibleText(buildReceiptHtml(bodyReport))};

    // Never a request for what was given, never a second value.
    const QStringList everything = QStringList{concise, extended, bodyReport, pages, completeReport} + receipts;
    for (const QString &output : everything) {
        // Without a weight the request for height and weight is justified, so these two checks
        // apply only when both were given.
        if (!weight.isNull()) {
            QVERIFY2(!output.contains(QStringLiteral("Height and weight required"), Qt::CaseInsensitive),
                     qPrintable(output));
            QVERIFY2(!output.contains(QStringLiteral("HEIGHT/WEIGHT REQUIRED")), qPrintable(output));
        }
        // The class may appear only from 40.0 on. Rows without a BMI have -1.0 and so must not
        // show it anywhere, which catches an output that works out a band by itself.
        QVERIFY2(!output.contains(QStringLiteral("Obesity, class 3")) || tenth >= 40, qPrintable(output));
    }

    if (hasBmi) {
        QCOMPARE(document.value(QStringLiteral("bmi")).toDouble(), tenth);
        QCOMPARE(metric.value(QStringLiteral("value")).toString(), tenthText + QString::fromUtf8(" kg/m²"));
        QVERIFY2(conciseBmi.startsWith(tenthText + QStringLiteral(" kg/m2 - ")), qPrintable(conciseBmi));
        QVERIFY2(extendedBmi.startsWith(QStringLiteral("BMI: ") + tenthText + QStringLiteral(" KG/M2 ")),
                 qPrintable(extendedBmi));
        // The line break is part of the comparison: nothing may stand between the unit and the end
        // of the line.
        QVERIFY2(bodyReportBmi.startsWith(tenthText + QString::fromUtf8(" kg/m²\n")), qPrintable(bodyReportBmi));
        QVERIFY2(pages.contains(profile.value(QStringLiteral("display")).toString()), qPrintable(pages));
        QVERIFY2(bmiContext.startsWith(QString::number(tenth) + QString::fromUtf8(" · ")), qPrintable(bmiContext));
        for (const QString &receipt : receipts)
            QVERIFY2(receipt.contains(tenthText), qPrintable(receipt));
        return;
    }

    // None: "not calculated" with the one reason, the same words everywhere.
    QVERIFY(document.value(QStringLiteral("bmi")).isNull());
    QCOMPARE(profile.value(QStringLiteral("classification")).toString(), QStringLiteral("Not calculated"));
    QCOMPARE(profile.value(QStringLiteral("display")).toString(),
             reason.isEmpty() ? QStringLiteral("Height and weight required") : reason);
    QCOMPARE(bmiContext, QStringLiteral("Not calculated"));
    QVERIFY2(!codes.contains(QStringLiteral("BMI-HIGH")), qPrintable(codes.join(QLatin1Char(','))));
    QCOMPARE(metric.value(QStringLiteral("value")).toString(), QStringLiteral("Not calculated"));
    // The body report takes its explanation from the assessment's interpretation, so it can't
    // drift from the assessment even when the reason is the general one.
    QCOMPARE(bodyReportBmi,
             QStringLiteral("Not calculated\n") + metric.value(QStringLiteral("interpretation")).toString());
    QVERIFY(!pages.contains(QString::fromUtf8(" kg/m²")));
    // With a measure missing there is no particular reason to follow through the outputs, so the
    // slips' two general texts are enough.
    if (reason.isEmpty()) {
        QCOMPARE(conciseBmi, QStringLiteral("Not calculated from this intake."));
        QVERIFY2(extendedBmi.startsWith(QStringLiteral("HEIGHT/WEIGHT REQUIRED ")), qPrintable(extendedBmi));
        return;
    }
    QCOMPARE(profile.value(QStringLiteral("scope")).toString(), reason);
    QCOMPARE(metric.value(QStringLiteral("interpretation")).toString(), reason);
    // The plan lists the reason among its checks under a label, so the whole entry is compared and
    // not just the sentence.
    QVERIFY2(checks.contains(QStringLiteral("Adult BMI: ") + reason), qPrintable(checks.join(QLatin1Char('|'))));
    // Wraps at the slip's width of 32 and joins again. The slip text went through the same steps,
    // so a break inside a long word would change both sides alike.
    const auto joined = [](const QString &text) {
        return plainSummaryText(wrapTextToWidth(text, 32)).replace(QLatin1Char('\n'), QLatin1Char(' '));
    };
    QCOMPARE(conciseBmi, joined(QStringLiteral("Not calculated from this intake. ") + reason));
    QCOMPARE(extendedBmi,
             QStringLiteral("NOT CALCULATED ") + joined(reason) + QStringLiteral(" Screening index; not diagnosis."));
    // A record saved while the document still asked for a height and weight
    // that were given prints the same reason.
    QJsonObject asking = document;
    // The section for "no BMI" is built without a reason and so asks for both measures. It
    // replaces only the profile in a copy; the record keeps the measures, and the reason has to be
    // found from them.
    asking.insert(QStringLiteral("bmi_profile"), buildBmiSection(false, 0));
    QCOMPARE(summarySection(composeConsultationSummaryText(record, asking, false, QStringLiteral("en")),
                            QStringLiteral("BMI CONTEXT")),
             conciseBmi);
    QCOMPARE(summarySection(composeConsultationSummaryText(record, asking, true, QStringLiteral("en")),
                            QStringLiteral("BMI SCREENING")),
             extendedBmi);
    // The complete visible text of the pages is compared, so the older document may not change
    // anything else on them either.
    QCOMPARE(visibleText(reportPages(record, asking)), pages);
    // (The four-page report prints its dashes plain.)
    QVERIFY2(pages.contains(QStringLiteral("BMI: Not calculated from the available intake. ")
                            + QString(reason).replace(QChar(0x2013), QLatin1Char('-'))),
             qPrintable(pages));
    QVERIFY2(completeReport.contains(reason), qPrintable(completeReport));
    for (const QString &receipt : receipts)
        QVERIFY2(receipt.contains(reason), qPrintable(receipt));

    // In Tagalog and Cebuano the same reason, in the table's words, on the
    // slips, their receipts and the four-page report.
    for (const QString &language : {QStringLiteral("tl"), QStringLiteral("cb")}) {
        const QString translated = translateText(reason, language);
        // A reason without an entry in the table could come back empty or unchanged. An empty text
        // would be found in any output, and an unchanged one would clash with the check that the
        // English is gone.
        QVERIFY2(!translated.isEmpty() && translated != reason, qPrintable(language));
        // False composes the concise slip and true the extended one.
        for (bool form : {false, true}) {
            const QString slip = composeConsultationSummaryText(record, document, form, language);
            // A record whose document still asks for both reads the same.
            QCOMPARE(composeConsultationSummaryText(record, asking, form, language), slip);
            // The slip breaks the sentence over several lines, so its white space is collapsed
            // before the search. The receipt gets the same treatment inside visibleText.
            for (const QString &output : {plainSummaryText(slip).simplified(), visibleText(buildReceiptHtml(slip))}) {
                QVERIFY2(output.contains(translated), qPrintable(output));
                // The English sentence must be gone and not merely joined by the translation.
                QVERIFY2(!output.contains(reason), qPrintable(output));
                QVERIFY2(!output.contains(QStringLiteral("HEIGHT/WEIGHT REQUIRED")), qPrintable(output));
            }
        }
        const QString translatedPages =
            visibleText(buildConsultationReportHtml(record, document, QString(), QStringLiteral("Inter"),
                                                    ReportPageLayout::Normal, language)
                            .join(QLatin1Char('\n')));
        // The pages print a plain hyphen where the table has an en dash, so the expected text is
        // changed in the same way. Without this, a reason that names a range would never be found.
        QVERIFY2(translatedPages.contains(QString(translated).replace(QChar(0x2013), QLatin1Char('-'))),
                 qPrintable(translatedPages));
        QVERIFY2(!translatedPages.contains(QString::fromUtf8(" kg/m²")), qPrintable(translatedPages));
        QCOMPARE(visibleText(buildConsultationReportHtml(record, asking, QString(), QStringLiteral("Inter"),
                                                         ReportPageLayout::Normal, language)
                                 .join(QLatin1Char('\n'))),
                 translatedPages);
    }
}

// The columns are text and the test makes the numbers from them, so both forms start from the same
// figures. One row has a BMI, one breaks the height range and one fails on age.
void BmiReadingTest::measuresStoredAsNumbersReadAsTyped_data()
{
    QTest::addColumn<QString>("age");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("weight");
    // 72.25 / 2.89 is exactly 25, a value on the edge of a band and one that loses its decimal
    // when it is printed without a fixed format.
    QTest::newRow("44, 170 cm and 72.25 kg, a BMI of 25.0") << "44"
                                                            << "170"
                                                            << "72.25";
    QTest::newRow("250.1 cm, no BMI") << "44"
                                      << "250.1"
                                      << "80";
    QTest::newRow("age 19, no BMI") << "19"
                                    << "170"
                                    << "65";
}

// An import may store the age, height and weight as JSON numbers: every
// output reads them as the client who typed the same figures as text, the
// values beside the BMI made from them included.
void BmiReadingTest::measuresStoredAsNumbersReadAsTyped()
{
    QFETCH(QString, age);
    QFETCH(QString, height);
    QFETCH(QString, weight);
    // Returns the outputs for one intake as a flat list in a fixed order, so two lists can be
    // compared position by position. It holds 16 texts: three from the engine, five for each of
    // two languages and three from the body and complete reports.
    const auto outputsOf = [](const QJsonValue &ageValue, const QJsonValue &heightValue,
                              const QJsonValue &weightValue) {
        const QJsonObject intake{{QStringLiteral("name"), QStringLiteral("Ramon Dizon")},
                                 {QStringLiteral("age"), ageValue},
                                 {QStringLiteral("gender"), QStringLiteral("Male")},
                                 {QStringLiteral("height"), heightValue},
                                 {QStringLiteral("weight"), weightValue},
                                 {QStringLiteral("concerns"), QStringLiteral("Low energy after lunch")},
                                 {QStringLiteral("wellness_goals"), QStringLiteral("Walk every morning")}};
        // Not const, because the time stamp is overwritten below. Two runs a second apart would
        // otherwise carry different documents.
        IntakeEngineResult engine = buildIntakeWellnessReport(intake);
        // The one member that tells when the document was made.
        engine.document.insert(QStringLiteral("generated_at"), QStringLiteral("2026-03-02T09:15:00Z"));
        QJsonObject record = reportfixtures::completedScan(QJsonArray(), true, intake);
        record.insert(QStringLiteral("wellness_consultation"), engine.document);
        record.insert(QStringLiteral("intake_assessment_47"), buildIntakeAssessment(intake));
        // These three come first, so the English concise slip is at position 3, which the last
        // check of the test relies on. Adding a text before it means changing that index.
        QStringList outputs{
            engine.message, bmiContextOf(engine.document),
            QString::fromUtf8(QJsonDocument(engine.document.value(QStringLiteral("bmi_profile")).toObject()).toJson())};
        for (const QString &language : {QStringLiteral("en"), QStringLiteral("tl")}) {
            for (bool extended : {false, true}) {
                const QString slip = composeConsultationSummaryText(record, engine.document, extended, language);
                outputs << slip << visibleText(buildReceiptHtml(slip));
            }
            outputs << visibleText(buildConsultationReportHtml(record, engine.document, QString(),
                                                               QStringLiteral("Inter"), ReportPageLayout::Normal,
                                                               language)
                                       .join(QLatin1Char('\n')));
        }
        const QString bodyReport = buildConsultationSummaryText(record);
        outputs << bodyReport << visibleText(buildReceiptHtml(bodyReport))
                << visibleText(buildReportDocumentHtml(record, buildBodyReportModel(record), -1));
        return outputs;
    };
    // A QString passed here becomes a JSON string and a double becomes a JSON number. That is the
    // only difference between the two calls.
    const QStringList typed = outputsOf(age, height, weight);
    const QStringList stored = outputsOf(age.toDouble(), height.toDouble(), weight.toDouble());
    // The lengths are compared before the loop, so stored.at(i) can't run past the end of a
    // shorter list.
    QCOMPARE(stored.size(), typed.size());
    for (int i = 0; i < typed.size(); ++i)
        QCOMPARE(stored.at(i), typed.at(i));
    // The slips show the age as recorded.
    QVERIFY2(plainSummaryText(stored.at(3)).contains(QStringLiteral("Age / sex: ") + age + QStringLiteral(" / Male")),
             qPrintable(stored.at(3)));
}

VORNEXA_TEST_MAIN_CORE(BmiReadingTest)
#include "tst_knowledge_bmireading.moc"
