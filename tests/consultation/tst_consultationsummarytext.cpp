// The 58 mm consultation summary text: the word wrap as a table, and the
// concise and extended texts of two saved records against goldens read by
// hand (UTC, C locale, default branding).

#include "ClientWordsIntakes.h"
#include "TestSupport.h"

#include "consultation/core/ConsultationReportHtml.h"
#include "consultation/core/ConsultationSummaryText.h"
#include "consultation/core/ReportTextTable.h"
#include "consultation/core/ReportTranslation.h"
#include "engine/IntakeWellnessEngine.h"
#include "knowledge/BmiSection.h"
#include "knowledge/BodyMassIndex.h"
#include "knowledge/SummaryHeading.h"
#include "platform/ShownClientText.h"
#include "platform/TextCharacters.h"
#include "storage/AppConfigStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>

#include <ctime>
#include <functional>

namespace {

QString dataPath(const QString &name)
{
    return QStringLiteral(VORNEXA_SOURCE_DIR "/tests/consultation/data/") + name;
}

QJsonObject readRecord(const QString &name)
{
    QFile file(dataPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString readGolden(const QString &name)
{
    QFile file(dataPath(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing golden>");
}

QString summaryOf(const QJsonObject &record, bool extended, const QString &language = QStringLiteral("en"))
{
    return composeConsultationSummaryText(record, record.value("wellness_consultation").toObject(), extended, language);
}

bool writeBranding(const QJsonObject &branding)
{
    QDir().mkpath(QFileInfo(appConfigFilePath()).absolutePath());
    QSaveFile file(appConfigFilePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(QJsonObject{{"branding", branding}}).toJson());
    return file.commit();
}

// The width of a summary line as printed: characters as a reader sees them,
// without the summary's marks.
int printedWidth(const QString &line)
{
    return characterCount(plainSummaryText(line));
}

// A translated heading may be wider than the receipt; every other line fits.
bool isHeading(const QString &line)
{
    return line == line.toUpper() && line != line.toLower();
}

} // namespace

class TestConsultationSummaryText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void wrapFillsLinesGreedilyAndCutsLongWords_data();
    void wrapFillsLinesGreedilyAndCutsLongWords();
    void savedRecordsGiveTheGoldenTexts_data();
    void savedRecordsGiveTheGoldenTexts();
    void everyLineFitsTheReceiptExceptTranslatedHeadings();
    void listAnswersAndNumericAgesPrintAsRecorded();
    void unreadableDateIsNotRecordedOrNowInTheExtendedForm();
    void contactFollowsTheBrandingOfTheMomentOfEachCall();
    void tagalogKeepsTheHeaderTagsTheLanguageAndLeavesSeparators();
    void wrongTypesAndAHugeConcernIsClampedAndNeverBreaksTheText();
    void toolPrintsTheSummaryExactly();
    void theClientsLinesPrintAsTypedAndTheProgramsWordsInTheLanguage_data();
    void theClientsLinesPrintAsTypedAndTheProgramsWordsInTheLanguage();
    void extendedSummarySaysWhyThereIsNoBmi_data();
    void extendedSummarySaysWhyThereIsNoBmi();
    void aLongConcernIsClampedAsOnTheFourPageReport();
    void typedMarkerCharactersAreDrawnNowhereInEveryLanguage_data();
    void typedMarkerCharactersAreDrawnNowhereInEveryLanguage();
    void theToolPrintsTheTextAReaderReadsInEveryLanguage_data();
    void theToolPrintsTheTextAReaderReadsInEveryLanguage();
    void theIntakesSexAndTheMissingValuesReadInTheLanguage_data();
    void theIntakesSexAndTheMissingValuesReadInTheLanguage();
    void anImportedNumberOrBooleanAnswerReadsAsItsTextOnEveryOutput_data();
    void anImportedNumberOrBooleanAnswerReadsAsItsTextOnEveryOutput();
    void theProgramsOwnLinesReadInTheLanguage_data();
    void theProgramsOwnLinesReadInTheLanguage();
    void theDateLinesMonthReadsInTheLanguage_data();
    void theDateLinesMonthReadsInTheLanguage();
};

void TestConsultationSummaryText::initTestCase()
{
    qputenv("TZ", "UTC");
    tzset();
    QCOMPARE(QDateTime::fromString("2026-03-14T09:05:00Z", Qt::ISODate).toLocalTime().time().hour(), 9);
}

void TestConsultationSummaryText::cleanup()
{
    QFile::remove(appConfigFilePath());
}

void TestConsultationSummaryText::wrapFillsLinesGreedilyAndCutsLongWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");

    // Every piece of a cut word but the last ends in the cut mark, every
    // other line but the last in the wrap mark.
    const QString cut(summaryWordCutMark());
    const QString carried(summaryWrapMark());
    const QString seventy(70, QLatin1Char('a'));
    QTest::newRow("70-character word") << seventy << 32
                                       << QString(32, 'a') + cut + "\n" + QString(32, 'a') + cut + "\n"
                                              + QString(6, 'a');
    QTest::newRow("32-character word fits") << QString(32, 'b') << 32 << QString(32, 'b');
    QTest::newRow("long word closes the current line")
        << "ab " + QString(40, 'c') + " d" << 32
        << "ab" + carried + "\n" + QString(32, 'c') + cut + "\n" + QString(8, 'c') + carried + "\nd";
    QTest::newRow("exact fill") << "aaaa bbbb" << 9 << "aaaa bbbb";
    QTest::newRow("one over") << "aaaa bbbbb" << 9 << "aaaa" + carried + "\nbbbbb";
    QTest::newRow("breaks and tabs collapse") << "  one\r\n\ttwo   three " << 32 << "one two three";
    QTest::newRow("double blank collapses") << "DATE: 14 Mar 2026  09:05 AM" << 32 << "DATE: 14 Mar 2026 09:05 AM";
    // A client's value marked for translation: the marks take no room and
    // every line it fills is marked on its own.
    const auto marked = [](const QString &value) { return markClientText(value); };
    QTest::newRow("marked 40-character word")
        << marked(QString(40, 'w')) << 32 << marked(QString(32, 'w') + cut) + "\n" + marked(QString(8, 'w'));
    QTest::newRow("marked value after a label")
        << "Client: " + marked("Ana Maria Santos de la Cruz") << 32
        << "Client: " + marked("Ana Maria Santos de la" + carried) + "\n" + marked("Cruz");
    // A value set apart from the program's words: its direction marks take
    // no room, and each line it fills is set apart on its own, so that no
    // line turns the next.
    const QString arabic = QString::fromUtf8("ضغط الدم");
    const QString lrm = QString::fromUtf8("\u200E");
    const QString fsi = QString::fromUtf8("\u2068");
    const QString pdi = QString::fromUtf8("\u2069");
    QTest::newRow("set-apart value over two lines")
        << "Concern: " + isolatedClientLine(arabic + " " + arabic + " " + arabic) << 20
        << "Concern: " + lrm + fsi + arabic + pdi + carried + "\n" + lrm + fsi + arabic + " " + arabic + pdi;
    QTest::newRow("set-apart override over two lines")
        << marked(isolatedClientLine(QString::fromUtf8("\u202E") + QString(40, 'w'))) << 32
        << marked(lrm + fsi + QString::fromUtf8("\u202E") + QString(32, 'w') + QString::fromUtf8("\u202C") + pdi + cut)
               + "\n"
               + marked(lrm + fsi + QString::fromUtf8("\u202E") + QString(8, 'w') + QString::fromUtf8("\u202C") + pdi);
    // A character that draws nothing takes no room on the paper: a dose
    // after 130 of them still fits its line, and a word of 32 letters with
    // invisibles inside is not cut.
    const QString zeroWidth = QString(130, QChar(0x200B));
    QTest::newRow("130 zero-width spaces cost nothing")
        << "Amlodipine " + zeroWidth + "5 mg" << 32 << "Amlodipine " + zeroWidth + "5 mg";
    QTest::newRow("invisibles inside a word of 32 letters")
        << QString(16, 'a') + QString(40, QChar(0x2060)) + QString(16, 'a') << 32
        << QString(16, 'a') + QString(40, QChar(0x2060)) + QString(16, 'a');
    QTest::newRow("invisibles stay before the cut") << QString(32, 'a') + QString(3, QChar(0xFEFF)) + "bb" << 32
                                                    << QString(32, 'a') + QString(3, QChar(0xFEFF)) + cut + "\nbb";
    // A cut falls between characters a reader sees as one: a conjunct, a
    // joined emoji family, a flag.
    const QString conjunct = QString::fromUtf8("\u0915\u094D\u0937");
    QTest::newRow("conjunct at the cut") << QString(31, 'a') + conjunct + "bb" << 32
                                         << QString(31, 'a') + conjunct + cut + "\nbb";
    QTest::newRow("conjunct across the cut")
        << QString(32, 'a') + conjunct + "b" << 32 << QString(32, 'a') + cut + "\n" + conjunct + "b";
    const QString family = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    QTest::newRow("joined emoji at the cut")
        << QString(31, 'a') + family + family << 32 << QString(31, 'a') + family + cut + "\n" + family;
    const QString flag = QString::fromUtf8("\U0001F1F5\U0001F1ED");
    QTest::newRow("flag at the cut") << QString(31, 'a') + flag + flag << 32
                                     << QString(31, 'a') + flag + cut + "\n" + flag;
    // A typed mark of the summary is no mark: dropped, it breaks nothing.
    QTest::newRow("typed marks") << "a\035 b\034\032 c\031" << 32 << "a b c";
    QTest::newRow("blank") << " \n\t " << 32 << "";
    QTest::newRow("empty") << "" << 32 << "";
}

void TestConsultationSummaryText::wrapFillsLinesGreedilyAndCutsLongWords()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QCOMPARE(wrapTextToWidth(text, width), expected);
}

void TestConsultationSummaryText::savedRecordsGiveTheGoldenTexts_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<bool>("extended");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("golden");

    QTest::newRow("rich concise") << "summary-rich-record.json" << false << "en"
                                  << "summary-rich-concise.txt";
    QTest::newRow("rich extended") << "summary-rich-record.json" << true << "en"
                                   << "summary-rich-extended.txt";
    QTest::newRow("sparse concise") << "summary-sparse-record.json" << false << "en"
                                    << "summary-sparse-concise.txt";
    QTest::newRow("sparse extended") << "summary-sparse-record.json" << true << "en"
                                     << "summary-sparse-extended.txt";
    QTest::newRow("rich concise tagalog, no sentence half translated")
        << "summary-rich-record.json" << false << "Tagalog"
        << "summary-rich-concise-tl.txt";
}

void TestConsultationSummaryText::savedRecordsGiveTheGoldenTexts()
{
    QFETCH(QString, record);
    QFETCH(bool, extended);
    QFETCH(QString, language);
    QFETCH(QString, golden);

    QString text = summaryOf(readRecord(record), extended, language);
    // The sparse record's date cannot be read, so the extended form shows the
    // moment of printing.
    if (record.startsWith("summary-sparse") && extended) {
        QStringList lines = text.split('\n');
        for (QString &line : lines) {
            if (line.startsWith("DATE: "))
                line = "DATE: <now>";
        }
        text = lines.join('\n');
    }
    QCOMPARE(text, readGolden(golden));
    QVERIFY(text.endsWith("\n\n"));
}

void TestConsultationSummaryText::everyLineFitsTheReceiptExceptTranslatedHeadings()
{
    const QJsonObject record = readRecord("summary-rich-record.json");
    for (bool extended : {false, true}) {
        const QStringList lines = summaryOf(record, extended).split('\n');
        int rules = 0;
        for (const QString &line : lines) {
            QVERIFY2(printedWidth(line) <= 32, qPrintable(line));
            if (isSummaryRule(line)) {
                QCOMPARE(plainSummaryText(line), QString(32, '-'));
                ++rules;
            }
        }
        QVERIFY(rules > 5);
    }
}

void TestConsultationSummaryText::listAnswersAndNumericAgesPrintAsRecorded()
{
    const QJsonObject record{{"client", QJsonObject{{"name", "ANA"},
                                                    {"age", 61.5},
                                                    {"concerns", QJsonArray{"Poor sleep", " ", 7, "Headaches"}},
                                                    {"wellness_goals", QJsonArray{" ", ""}}}}};
    const QString concise = composeConsultationSummaryText(record, {}, false, "en");
    QVERIFY(concise.contains("\nAge / sex: 61.5 /\n"));
    // A number in a list reads as its text, as on the four-page report.
    QVERIFY(concise.contains("YOUR MAIN CONCERN\nPoor sleep; 7; Headaches\n"));
    QVERIFY(concise.contains("YOUR GOAL\nConfirm together\n"));

    const QString extended = composeConsultationSummaryText(record, {}, true, "en");
    QVERIFY(extended.contains("\nAGE/SEX: 61.5 / --\n"));
    QVERIFY(extended.contains("CLIENT'S MAIN CONCERN\nPoor sleep; 7; Headaches\n"));
    QVERIFY(extended.contains("WELLNESS GOAL\nNot recorded\n"));
}

void TestConsultationSummaryText::unreadableDateIsNotRecordedOrNowInTheExtendedForm()
{
    const QJsonObject record{{"client", QJsonObject{{"name", "ANA"}}}, {"created_at", "yesterday"}};
    QVERIFY(composeConsultationSummaryText(record, {}, false, "en").contains("\nDATE: Not recorded\n"));
    const QDateTime before = QDateTime::currentDateTime();
    const QString extended = composeConsultationSummaryText(record, {}, true, "en");
    const QString expected = "DATE: " + QLocale::c().toString(before, "MMM dd yyyy  hh:mm AP");
    const QString later = "DATE: " + QLocale::c().toString(QDateTime::currentDateTime(), "MMM dd yyyy  hh:mm AP");
    QVERIFY2(extended.contains(expected) || extended.contains(later), qPrintable(extended.left(120)));
}

void TestConsultationSummaryText::contactFollowsTheBrandingOfTheMomentOfEachCall()
{
    const QJsonObject record{{"client", QJsonObject{{"name", "ANA"}}}};
    QVERIFY(!composeConsultationSummaryText(record, {}, false, "en").contains("CONTACT"));

    // The workstation's own identity always shows the built-in branding; an
    // installation under another name reads its configured clinic.
    const QString identity = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName("Bayanihan Wellness");
    const auto restore = qScopeGuard([&identity] {
        QFile::remove(appConfigFilePath());
        QCoreApplication::setApplicationName(identity);
    });
    QVERIFY(writeBranding(QJsonObject{
        {"clinic_name", "Bayanihan Clinic"}, {"phone", "0917 555 0101"}, {"address", "12 Rizal St, Cebu City"}}));
    const QString concise = composeConsultationSummaryText(record, {}, false, "en");
    QVERIFY(concise.startsWith("Bayanihan Clinic\nWELLNESS CONSULTATION SUMMARY\n"));
    QCOMPARE(concise.mid(concise.lastIndexOf("CONTACT")),
             QString("CONTACT\n0917 555 0101 - 12 Rizal St,") + summaryWrapMark() + "\nCebu City\n\n\n");
    const QString extended = composeConsultationSummaryText(record, {}, true, "en");
    QVERIFY(extended.startsWith("BAYANIHAN CLINIC\n"));
    const QString rule = markSummaryRule(QString(32, '-'));
    QVERIFY(extended.endsWith(rule + "\n0917 555 0101\n" + rule + "\n\n"));
}

void TestConsultationSummaryText::tagalogKeepsTheHeaderTagsTheLanguageAndLeavesSeparators()
{
    const QJsonObject record = readRecord("summary-rich-record.json");
    for (bool extended : {false, true}) {
        const QString english = summaryOf(record, extended);
        const QString tagalog = summaryOf(record, extended, "tl");
        const QStringList lines = tagalog.split('\n');
        QCOMPARE(lines.at(0), english.split('\n').at(0));
        QCOMPARE(lines.at(1), QString("WELLNESS CONSULTATION SUMMARY"));
        QCOMPARE(lines.at(2), markSummaryLanguageTag("[report-language:tl]"));
        const QString rule = markSummaryRule(QString(32, '-'));
        QCOMPARE(tagalog.count(rule), english.count(rule));
        QCOMPARE(summaryOf(record, extended, "bisaya").split('\n').at(2),
                 markSummaryLanguageTag("[report-language:cb]"));
    }
    const QString concise = summaryOf(record, false, "tl");
    QVERIFY(concise.contains("\nKliyente: MARIA LOURDES SANTOS\n"));
    // The client's own words stay as recorded.
    QVERIFY(concise.contains("\nPoor sleep; Headaches\n"));
}

void TestConsultationSummaryText::wrongTypesAndAHugeConcernIsClampedAndNeverBreaksTheText()
{
    const QString huge(1024 * 1024, QLatin1Char('x'));
    const QJsonObject record{
        {"client", QJsonObject{{"name", QJsonArray{"A"}}, {"concerns", huge}, {"age", QJsonObject{}}}},
        {"session_id", QJsonArray{}},
        {"created_at", 5}};
    const QJsonObject document{{"bmi_profile", "x"},
                               {"consultation_brief", 3},
                               {"personalized_consultation", QJsonArray{}},
                               {"consultation_action_matrix", QJsonObject{{"rows", QJsonArray{1, "a"}}}},
                               {"prevention_review", QJsonArray{}},
                               {"philippine_lifestyle_plan", QJsonObject{{"foods_to_prioritize", QJsonArray{"x"}}}}};
    for (bool extended : {false, true}) {
        const QString text = composeConsultationSummaryText(record, document, extended, "en");
        for (const QString &line : text.split('\n'))
            QVERIFY(printedWidth(line) <= 32);
        // Shortened as on the four-page report: a few lines and its marker,
        // not a roll of paper.
        QVERIFY2(text.count(QString(32, 'x')) <= 8, qPrintable(text.left(400)));
        QVERIFY(text.contains(QStringLiteral("[...]")));
    }
}

void TestConsultationSummaryText::toolPrintsTheSummaryExactly()
{
    const vornexa::test::ProcessResult result = vornexa::test::runProcess(
        QStringLiteral(VORNEXA_BIN_DIR "/vornexa-consultation-docs"),
        {"summary", dataPath("summary-rich-record.json"), "en", "--extended"}, {"TZ=UTC", "LC_ALL=C"});
    QVERIFY(result.finished);
    QCOMPARE(result.exitCode, 0);
    // The summary as the receipt reads it carries its writer's marks; the
    // tool writes the text without them.
    const QString printed = QString::fromUtf8(result.standardOutput);
    QCOMPARE(printed, plainSummaryText(readGolden("summary-rich-extended.txt")));
    QVERIFY(readGolden("summary-rich-extended.txt").contains(QChar(0x1e)));
    for (const QChar c : printed)
        QVERIFY2(c == QLatin1Char('\n') || c.category() != QChar::Other_Control,
                 qPrintable(QString::number(c.unicode())));

    const vornexa::test::ProcessResult usage = vornexa::test::runProcess(
        QStringLiteral(VORNEXA_BIN_DIR "/vornexa-consultation-docs"), {"summary", dataPath("missing.json"), "en"});
    QCOMPARE(usage.exitCode, 2);
}

void TestConsultationSummaryText::extendedSummarySaysWhyThereIsNoBmi_data()
{
    QTest::addColumn<QJsonObject>("client");
    QTest::addColumn<QJsonObject>("profile");
    QTest::addColumn<QString>("expected"); // the lines between "BMI SCREENING" and the note

    const QString required = "NOT CALCULATED\nRequires age 20–120, valid\nheight (cm), weight (kg), and\n"
                             "explicit pregnancy status for\nwomen.";
    QTest::newRow("pregnant, height and weight given")
        << QJsonObject{{"name", "Liza"}, {"age", 29},   {"gender", "Female"}, {"pregnancy_status", "Pregnant"},
                       {"height", 160},  {"weight", 64}}
        << buildIneligibleBmiSection() << required;
    QTest::newRow("sex empty, height and weight given")
        << QJsonObject{{"name", "Maria"}, {"age", 34}, {"gender", ""}, {"height", 158}, {"weight", 55}}
        << buildIneligibleBmiSection() << required;
    QTest::newRow("weight written with its unit is not accepted")
        << QJsonObject{{"name", "Ramil"}, {"age", 41}, {"gender", "Male"}, {"height", 170}, {"weight", "81.5 kg"}}
        << buildBmiSection(false, 0) << "HEIGHT/WEIGHT REQUIRED";
    QTest::newRow("98 cm and 35 kg, outside the adult range")
        << QJsonObject{{"name", "Andres"}, {"age", 35}, {"gender", "Male"}, {"height", 98}, {"weight", 35}}
        << buildIneligibleBmiSection(adultBmiRangeText())
        << "NOT CALCULATED\nAdult BMI uses a height of\n100–250 cm and a weight of\n20–500 kg; the recorded values\n"
           "are outside it.";
    QTest::newRow("a stale BMI of a record outside the range is withheld")
        << QJsonObject{{"name", "Andres"}, {"age", 35}, {"gender", "Male"}, {"height", 98}, {"weight", 35}}
        << buildBmiSection(true, bodyMassIndex(98, 35))
        << "NOT CALCULATED\nAdult BMI uses a height of\n100–250 cm and a weight of\n20–500 kg; the recorded values\n"
           "are outside it.";
    QTest::newRow("180 cm and 80.838 kg, exactly 24.95")
        << QJsonObject{{"name", "Ramon"}, {"age", 40}, {"gender", "Male"}, {"height", 180}, {"weight", 80.838}}
        << buildBmiSection(true, bodyMassIndex(180, 80.838)) << "BMI: 25.0 KG/M2\nOVERWEIGHT RANGE";
}

void TestConsultationSummaryText::extendedSummarySaysWhyThereIsNoBmi()
{
    QFETCH(QJsonObject, client);
    QFETCH(QJsonObject, profile);
    QFETCH(QString, expected);
    const QJsonObject record{{"client", client}};
    const QString text = composeConsultationSummaryText(record, QJsonObject{{"bmi_profile", profile}}, true, "en");
    const QString block = text.section(QStringLiteral("BMI SCREENING\n"), 1).section("\nScreening index;", 0, 0);
    QCOMPARE(plainSummaryText(block), expected);
}

void TestConsultationSummaryText::aLongConcernIsClampedAsOnTheFourPageReport()
{
    const QString words = QStringLiteral("Tired in the afternoons and short of breath on the stairs, ");
    const QString concern = words.repeated(100).left(3999);
    const QJsonObject record{{"client", QJsonObject{{"name", "Rosa"}, {"concerns", concern}}}};
    // The four-page report's budget for the concern and its marker.
    const QString clamped = clampReportText(concern, 240);
    QVERIFY(clamped.endsWith(QStringLiteral(" [...]")));
    QVERIFY(clamped.size() <= 240);

    const QString concise = composeConsultationSummaryText(record, QJsonObject(), false, "en");
    QVERIFY2(concise.contains(QStringLiteral("YOUR MAIN CONCERN\n") + wrapTextToWidth(clamped, 32) + "\n\n"),
             qPrintable(concise));
    const QString extended = composeConsultationSummaryText(record, QJsonObject(), true, "en");
    QVERIFY2(extended.contains(QStringLiteral("CLIENT'S MAIN CONCERN\n") + wrapTextToWidth(clamped, 32) + "\n"),
             qPrintable(extended));
    // A few lines each, not 229.
    QVERIFY(concise.count(QLatin1Char('\n')) < 80);
    QVERIFY(extended.count(QLatin1Char('\n')) < 130);
}

void TestConsultationSummaryText::typedMarkerCharactersAreDrawnNowhereInEveryLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("extended");
    for (const char *language : {"en", "tl", "cb"}) {
        for (bool extended : {false, true})
            QTest::addRow("%s %s", language, extended ? "extended" : "concise")
                << QString::fromLatin1(language) << extended;
    }
}

void TestConsultationSummaryText::typedMarkerCharactersAreDrawnNowhereInEveryLanguage()
{
    QFETCH(QString, language);
    QFETCH(bool, extended);
    // The program marks a client's value with these two characters while it
    // translates; typed by the client they are the client's.
    const QString name = QString::fromUtf8("Lea \uFDD0Cruz\uFDD1 Ramos");
    const QString concern = QString::fromUtf8("\uFDD0Sleep\uFDD1");
    const QString goal = QString::fromUtf8("Walk \uFDD1daily\uFDD0");
    QJsonObject client = vornexa::test::clientWordsBase(name);
    client.insert("concerns", concern);
    client.insert("wellness_goals", goal);
    const IntakeEngineResult engine = buildIntakeWellnessReport(client);
    QVERIFY2(engine.ok, qPrintable(engine.message));
    const QJsonObject record{{"client", client}, {"session_id", "s-61"}, {"created_at", "2026-03-14T09:05:00Z"}};
    const QString text = plainSummaryText(composeConsultationSummaryText(record, engine.document, extended, language));
    const QString joined = QString(text).replace('\n', ' ');
    // Shown as every output shows them: drawn nowhere, so that they open
    // and close no line of a layout; the letters as typed.
    const auto shown = [](QString typed) { return typed.remove(QChar(0xFDD0)).remove(QChar(0xFDD1)); };
    QVERIFY2(joined.contains(extended ? shown(name).toUpper() : shown(name)), qPrintable(text));
    for (const QString &typed : {concern, goal})
        QVERIFY2(text.split('\n').contains(shown(typed)), qPrintable(typed + "\n" + text));
}

void TestConsultationSummaryText::theToolPrintsTheTextAReaderReadsInEveryLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("extended");
    for (const char *language : {"en", "tl", "cb"}) {
        for (bool extended : {false, true})
            QTest::addRow("%s %s", language, extended ? "extended" : "concise")
                << QString::fromLatin1(language) << extended;
    }
}

void TestConsultationSummaryText::theToolPrintsTheTextAReaderReadsInEveryLanguage()
{
    QFETCH(QString, language);
    QFETCH(bool, extended);
    // A goal with lines that read like the receipt's own: the reader gets
    // them as typed, and no tag of the writer's.
    QJsonObject record = readRecord("summary-rich-record.json");
    QJsonObject client = record.value("client").toObject();
    const QString goal = "Sleep better\n[report-language:cb]\n-----";
    client.insert("wellness_goals", goal);
    record.insert("client", client);
    // The extended form reads the document's copy of the answer.
    QJsonObject document = record.value("wellness_consultation").toObject();
    QJsonObject consultation = document.value("personalized_consultation").toObject();
    QJsonObject voice = consultation.value("client_voice").toObject();
    voice.insert("wellness_goal", goal);
    consultation.insert("client_voice", voice);
    document.insert("personalized_consultation", consultation);
    record.insert("wellness_consultation", document);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath("record.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(record).toJson());
    file.close();

    QStringList arguments{"summary", file.fileName(), language};
    if (extended)
        arguments << "--extended";
    const vornexa::test::ProcessResult result = vornexa::test::runProcess(
        QStringLiteral(VORNEXA_BIN_DIR "/vornexa-consultation-docs"), arguments, {"TZ=UTC", "LC_ALL=C"});
    QVERIFY(result.finished);
    QCOMPARE(result.exitCode, 0);
    const QString printed = QString::fromUtf8(result.standardOutput);
    const QString summary = summaryOf(record, extended, language);
    QCOMPARE(printed, plainSummaryText(summary));
    // The writer's tag is the receipt's; the client's line is the client's.
    const QStringList lines = printed.split('\n');
    QCOMPARE(lines.count("[report-language:cb]"), 1);
    QCOMPARE(lines.filter(QRegularExpression("^\\[report-language:")).size(), 1);
    QVERIFY(lines.contains("-----"));
    QCOMPARE(lines.at(1), QString("WELLNESS CONSULTATION SUMMARY"));
    for (const QChar c : printed)
        QVERIFY(c == QLatin1Char('\n') || c.category() != QChar::Other_Control);
}
void TestConsultationSummaryText::theIntakesSexAndTheMissingValuesReadInTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("gender");
    // The label lines as a reader reads them (wrapped lines joined by a
    // blank), the concise form's and the extended form's.
    QTest::addColumn<QString>("concise");
    QTest::addColumn<QString>("extended");
    QTest::addColumn<QStringList>("missing");
    const struct
    {
        const char *language;
        const char *label;
        const char *extendedLabel;
        const char *male;
        const char *female;
        const char *session;
        const char *date;
    } languages[] = {
        {"en", "Age / sex", "AGE/SEX", "Male", "Female", "Session ref: Not recorded", "DATE: Not recorded"},
        {"tl", "Edad / kasarian", "EDAD/KASARIAN", "Lalaki", "Babae", "Sanggunian ng sesyon: Hindi naitala",
         "PETSA: Hindi naitala"},
        {"cb", "Edad / sekso", "EDAD/SEKSO", "Lalaki", "Babaye", "Reperensya sa sesyon: Wala natala",
         "PETSA: Wala natala"},
    };
    for (const auto &l : languages) {
        const QString label = QString::fromUtf8(l.label) + ": 40 / ";
        const QString extendedLabel = QString::fromUtf8(l.extendedLabel) + ": 40 / ";
        const auto row = [&](const char *name, const QString &gender, const QString &shown) {
            QTest::addRow("%s %s", l.language, name)
                << l.language << gender << label + shown << extendedLabel + shown
                << QStringList{QString::fromUtf8(l.session), QString::fromUtf8(l.date)};
        };
        row("male", "Male", QString::fromUtf8(l.male));
        row("female", "Female", QString::fromUtf8(l.female));
        // Only the intake's own two choices are the program's words; what
        // the client typed otherwise prints as typed.
        row("typed lower case", "female", "female");
        row("typed both", "Male / Female", "Male / Female");
    }
}

void TestConsultationSummaryText::theIntakesSexAndTheMissingValuesReadInTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, gender);
    QFETCH(QString, concise);
    QFETCH(QString, extended);
    QFETCH(QStringList, missing);
    const QJsonObject record{{"client", QJsonObject{{"name", "ANA"}, {"age", 40}, {"gender", gender}}}};
    const auto readText = [&](bool extendedForm) {
        return plainSummaryText(composeConsultationSummaryText(record, {}, extendedForm, language)).replace('\n', ' ')
               + ' ';
    };
    const QString conciseText = readText(false);
    QVERIFY2(conciseText.contains(concise + ' '), qPrintable(conciseText));
    QVERIFY2(readText(true).contains(extended + ' '), qPrintable(readText(true)));
    // No session reference and no date recorded: the placeholder is the
    // program's word too, wherever the wrap puts it.
    for (const QString &line : missing)
        QVERIFY2(conciseText.contains(line + ' '), qPrintable(line + "\n" + conciseText));
}

void TestConsultationSummaryText::theProgramsOwnLinesReadInTheLanguage_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("extended");
    // The rich record fills every section; the sparse one takes the
    // program's words for what is missing.
    for (const char *record : {"summary-rich-record.json", "summary-sparse-record.json"}) {
        for (const char *language : {"tl", "cb"}) {
            for (bool extended : {false, true})
                QTest::addRow("%s %s %s", record, language, extended ? "extended" : "concise")
                    << record << language << extended;
        }
    }
}

// A line printed as in English is the program's own untranslated wording
// unless every word of it is the record's (the client's values and the
// saved document's texts, which stay as they were written or as the
// translation of the document gave them) or a unit or name that reads alike
// in every language.
void TestConsultationSummaryText::theProgramsOwnLinesReadInTheLanguage()
{
    QFETCH(QString, record);
    QFETCH(QString, language);
    QFETCH(bool, extended);
    const QJsonObject saved = readRecord(record);
    QSet<QString> recordWords{"bmi", "kg", "m2", "vorn", "ph", "am", "pm"};
    static const QRegularExpression word("[\\p{L}\\p{N}']+");
    std::function<void(const QJsonValue &)> collect = [&](const QJsonValue &value) {
        if (value.isString()) {
            for (auto it = word.globalMatch(value.toString()); it.hasNext();)
                recordWords.insert(it.next().captured().toCaseFolded());
        } else if (value.isArray()) {
            for (const QJsonValue &element : value.toArray())
                collect(element);
        } else if (value.isObject()) {
            for (const QJsonValue &element : value.toObject())
                collect(element);
        }
    };
    collect(saved);

    const auto printedLines = [&](const QString &code) {
        QStringList lines = plainSummaryText(summaryOf(saved, extended, code)).split('\n');
        // The clinic's name and the title head every language alike; the
        // sparse record's extended date is the moment of printing.
        const int title = lines.indexOf("WELLNESS CONSULTATION SUMMARY");
        lines = lines.mid(title + 1);
        return lines;
    };
    const QStringList english = printedLines("en");
    const QStringList translated = printedLines(language);
    QVERIFY(translated.size() > 10);
    int checked = 0;
    for (const QString &line : translated) {
        if (!english.contains(line))
            continue;
        QStringList programWords;
        for (auto it = word.globalMatch(line); it.hasNext();) {
            const QString found = it.next().captured();
            // A figure (a list's number, a percentage) reads alike.
            static const QRegularExpression figure("^[0-9]+$");
            if (!recordWords.contains(found.toCaseFolded()) && !figure.match(found).hasMatch())
                programWords << found;
        }
        QVERIFY2(
            programWords.isEmpty(),
            qPrintable(
                QString("English left: \"%1\" (%2)\n%3").arg(line, programWords.join(' '), translated.join('\n'))));
        ++checked;
    }
    // The record's own lines are there to be compared: the check looked at
    // something.
    QVERIFY(checked > 0);
}

void TestConsultationSummaryText::theDateLinesMonthReadsInTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("shown");
    const struct
    {
        const char *language;
        int month;
        const char *shown;
    } rows[] = {
        {"en", 12, "Dec"}, {"tl", 1, "Ene"}, {"tl", 6, "Hun"}, {"tl", 9, "Set"},  {"tl", 12, "Dis"},
        {"cb", 2, "Peb"},  {"cb", 8, "Ago"}, {"cb", 9, "Sep"}, {"cb", 10, "Okt"},
    };
    for (const auto &row : rows)
        QTest::addRow("%s month %d", row.language, row.month) << row.language << row.month << row.shown;
}

// The month word of the date line is the program's; the figures stay, and
// a date anywhere else is left to the text it stands in.
void TestConsultationSummaryText::theDateLinesMonthReadsInTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(int, month);
    QFETCH(QString, shown);
    const QString created = QString("2026-%1-14T09:05:00Z").arg(month, 2, 10, QLatin1Char('0'));
    const QJsonObject record{{"client", QJsonObject{{"name", "ANA"}, {"age", 40}}}, {"created_at", created}};
    const QString label = translateText("DATE", language);
    const QString concise = plainSummaryText(composeConsultationSummaryText(record, {}, false, language));
    QVERIFY2(concise.contains(QString("%1: 14 %2 2026  09:05 AM").arg(label, shown))
                 || concise.contains(QString("%1: 14 %2 2026 09:05 AM").arg(label, shown)),
             qPrintable(concise));
    const QString extended = plainSummaryText(composeConsultationSummaryText(record, {}, true, language));
    QVERIFY2(extended.contains(QString("%1: %2 14 2026").arg(label, shown)), qPrintable(extended));

    const QString english = QLocale::c().monthName(month, QLocale::ShortFormat);
    for (const QString &text : {english, QString("14 %1 2026").arg(english), QString("Due %1 14").arg(english)})
        QCOMPARE(translateText(text, language), text);
}

VORNEXA_TEST_MAIN_CORE(TestConsultationSummaryText)
#include "tst_consultationsummarytext.moc"

void TestConsultationSummaryText::theClientsLinesPrintAsTypedAndTheProgramsWordsInTheLanguage_data()
{
    vornexa::test::addSummaryLanguageRows();
}

void TestConsultationSummaryText::theClientsLinesPrintAsTypedAndTheProgramsWordsInTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(bool, extended);
    QFETCH(QJsonObject, client);
    const IntakeEngineResult engine = buildIntakeWellnessReport(client);
    QVERIFY2(engine.ok, qPrintable(engine.message));
    const QJsonObject record{{"client", client}, {"session_id", "s-48"}, {"created_at", "2026-03-14T09:05:00Z"}};
    const QString text = composeConsultationSummaryText(record, engine.document, extended, language);
    // Headings carry their writer's mark; compare them by their words.
    QStringList lines;
    for (const QString &line : text.split('\n'))
        lines << (isSummaryHeading(line) ? summaryHeadingText(line) : plainSummaryText(line));
    const auto program = [&language](const char *english) {
        return translateText(QString::fromUtf8(english), language);
    };

    // The concern and the goal: under their headings, each line of the
    // answer as typed (a word over 32 characters wrapped), in every form.
    const struct
    {
        const char *heading;
        const char *key;
    } answers[] = {{extended ? "CLIENT'S MAIN CONCERN" : "YOUR MAIN CONCERN", "concerns"},
                   {extended ? "WELLNESS GOAL" : "YOUR GOAL", "wellness_goals"}};
    for (const auto &answer : answers) {
        const int heading = lines.indexOf(program(answer.heading));
        QVERIFY2(heading >= 0, qPrintable(program(answer.heading) + "\n" + text));
        QStringList typed;
        // As shown: a typed U+FDD0/U+FDD1 is drawn nowhere.
        for (const QString &line : shownClientText(client.value(answer.key).toString()).split('\n'))
            typed << plainSummaryText(wrapTextToWidth(line, 32)).split('\n');
        QStringList printed;
        for (int i = heading + 1; i < lines.size() && printed.size() < typed.size(); ++i) {
            if (!lines.at(i).isEmpty())
                printed << lines.at(i);
        }
        QCOMPARE(printed, typed);
    }
    for (const QString &line : lines)
        QVERIFY2(printedWidth(line) <= 32 || isHeading(line), qPrintable(line));

    // The follow-up preference opens the review entry as typed, never
    // translated, whatever the sentence after it became.
    const QString followup = client.value("followup_preference").toString();
    if (extended && !followup.isEmpty()) {
        const QString joined = lines.join(' ').simplified();
        QVERIFY2(joined.contains(followup + QString::fromUtf8(" \u00b7 ")), qPrintable(followup + "\n" + text));
        if (language != "en" && translateText(followup, language) != followup)
            QVERIFY2(!joined.contains(translateText(followup, language)), qPrintable(text));
    }
    // A list item is a line of its own: no item runs into the next one or
    // into the line after the list.
    const auto items = [](const QString &summary) {
        return summary.split('\n').filter(QRegularExpression("^(- |[0-9]+\\. )")).size();
    };
    QCOMPARE(items(text), items(composeConsultationSummaryText(record, engine.document, extended, "en")));
    for (const QString &line : lines)
        QVERIFY2(!line.endsWith(" -"), qPrintable(line + "\n" + text));

    // The program's words follow the language whatever the client typed: a
    // body-system name the client also typed is in the focus list as the
    // table gives it.
    if (language != "en") {
        const ReportTextTable &table = reportTextTable();
        const QJsonArray priorities =
            engine.document.value("consultation_brief").toObject().value("priorities").toArray();
        for (const QJsonValue &priority : priorities) {
            const QString name = priority.toObject().value("name").toString();
            for (int row = 0; row < table.rowCount(); ++row) {
                if (table.english(row) == name && !extended)
                    QVERIFY2(plainSummaryText(text).replace('\n', ' ').contains(table.translation(row, language)),
                             qPrintable(name + "\n" + text));
            }
        }
        for (const char *heading : {"REPORT BASIS", "YOUR MAIN CONCERN", "YOUR GOAL"})
            QVERIFY2(!lines.contains(QString::fromUtf8(heading)), heading);
    }
}

void TestConsultationSummaryText::anImportedNumberOrBooleanAnswerReadsAsItsTextOnEveryOutput_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("imported");
    QTest::addColumn<QJsonValue>("typed");
    QTest::newRow("age as a number") << "age" << QJsonValue(42) << QJsonValue("42");
    QTest::newRow("age with a fraction") << "age" << QJsonValue(20.5) << QJsonValue("20.5");
    QTest::newRow("sex as a boolean") << "gender" << QJsonValue(true) << QJsonValue("Yes");
    QTest::newRow("medicines as a number") << "medications" << QJsonValue(5) << QJsonValue("5");
    QTest::newRow("allergies as false") << "allergies" << QJsonValue(false) << QJsonValue("No");
    QTest::newRow("concerns as a number") << "concerns" << QJsonValue(3.25) << QJsonValue("3.25");
    QTest::newRow("a list of a boolean and a number")
        << "conditions" << QJsonValue(QJsonArray{true, 7}) << QJsonValue(QJsonArray{"Yes", "7"});
    QTest::newRow("the goal as true") << "wellness_goals" << QJsonValue(true) << QJsonValue("Yes");
}

void TestConsultationSummaryText::anImportedNumberOrBooleanAnswerReadsAsItsTextOnEveryOutput()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, imported);
    QFETCH(QJsonValue, typed);
    // A record written by another program may hold a number or true/false
    // where the intake writes text: every output reads it as that text, so
    // the receipt, the extended text and the four pages agree with each
    // other and with the same answer typed.
    const auto outputs = [&key](const QJsonValue &value) {
        QJsonObject client{{"name", "ANA"}, {"age", "44"}, {"gender", "Female"}};
        client.insert(key, value);
        const QJsonObject record{{"client", client}, {"session_id", "c0ffee5a1d2b"}};
        QStringList texts{composeConsultationSummaryText(record, {}, false, "en"),
                          composeConsultationSummaryText(record, {}, true, "en")};
        texts << buildConsultationReportHtml(record, {}, QString(), "Noto Sans", ReportPageLayout::Normal, "en");
        return texts;
    };
    const QStringList fromImported = outputs(imported);
    const QStringList fromTyped = outputs(typed);
    QCOMPARE(fromImported.size(), fromTyped.size());
    for (int i = 0; i < fromTyped.size(); ++i)
        QCOMPARE(fromImported.at(i), fromTyped.at(i));
    // And the answer is there to read, not dropped for its type.
    const QString shown = typed.isArray() ? typed.toArray().first().toString() : typed.toString();
    QVERIFY2(fromImported.join('\n').contains(shown), qPrintable(shown));
    if (key == "age")
        QVERIFY(fromImported.first().contains("\nAge / sex: " + shown + " / Female\n"));
}
