// Device-export sessions: the export reader as a table of real export
// shapes, and the session store on a real protected file.

#include "TestSupport.h"

#include "storage/ProtectedDataStore.h"
#include "storage/VornSessionStore.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const QString kNoValues = QStringLiteral(
    "No structured VORN values were found. Export JSON with a readings array, CSV columns, or text using Name: "
    "Value lines.");
const QString kNotText = QStringLiteral("The VORN export must be readable text and no larger than 2 MB.");

// "name=value|unit|reference" per reading, ";" between readings.
QString describe(const QJsonArray &readings)
{
    QStringList parts;
    for (const QJsonValue &value : readings) {
        const QJsonObject r = value.toObject();
        QString text = r.value("name").toString() + "=" + r.value("value").toString();
        if (!r.value("unit").toString().isEmpty() || !r.value("reference").toString().isEmpty())
            text += "|" + r.value("unit").toString() + "|" + r.value("reference").toString();
        parts << text;
    }
    return parts.join(';');
}

QString neverClosed(int line)
{
    return QStringLiteral("The device report is incomplete: the quoted field that begins on line %1 is never closed. "
                          "Nothing was stored.")
        .arg(line);
}

QString textAfterQuote(int line)
{
    return QStringLiteral("The device report cannot be read: the quoted field that begins on line %1 has text after "
                          "its closing quote. Nothing was stored.")
        .arg(line);
}

QByteArray fileBytes(const QString &name)
{
    QFile file(dataFilePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestVornSessionStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void exportsAreReadAsTheirSuffixSays_data();
    void exportsAreReadAsTheirSuffixSays();
    void csvCellsKeepQuotedCommasAndDoubledQuotes_data();
    void csvCellsKeepQuotedCommasAndDoubledQuotes();
    void quotedCsvFieldsKeepTheirLineBreaks_data();
    void quotedCsvFieldsKeepTheirLineBreaks();
    void importRefusesInTheDocumentedOrder_data();
    void importRefusesInTheDocumentedOrder();
    void importBuildsTheElevenMemberRecord();
    void storeKeepsTheNewest500();
    void unreadableStoreIsLeftUnchangedWithOrWithoutAnErrorText_data();
    void unreadableStoreIsLeftUnchangedWithOrWithoutAnErrorText();

private:
    QTemporaryDir root;
};

void TestVornSessionStore::init()
{
    QVERIFY(root.isValid());
    qputenv("HALCYRENTIX_DATA_ROOT", root.path().toLocal8Bit());
    QFile::remove(dataFilePath("vorn_sessions.json"));
}

void TestVornSessionStore::exportsAreReadAsTheirSuffixSays_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("expected"); // describe() of the readings
    QTest::addColumn<QString>("error");    // empty: no error text

    QTest::newRow("json readings with parameter and a number")
        << QByteArray(R"({"readings":[{"parameter":" Heart rate ","value":72,"unit":"bpm"}]})") << "json"
        << "Heart rate=72|bpm|"
        << "";
    QTest::newRow("json name wins over parameter, blanks dropped")
        << QByteArray(R"({"readings":[{"name":"Pulse","parameter":"P","value":"70"},{"name":" ","value":"1"},)"
                      R"({"name":"Glucose","value":"  "},{"name":"Flag","value":true,"unit":5,"reference":"4-6"}]})")
        << "json"
        << "Pulse=70;Flag=true||4-6"
        << "";
    QTest::newRow("json plain members in key order, arrays skipped")
        << QByteArray(R"({"pulse":72,"ok":true,"notes":["a"],"ratio":0.1,"none":null})") << "json"
        << "ok=true;pulse=72;ratio=0.1"
        << "";
    QTest::newRow("json readings that are not a list read as plain members")
        << QByteArray(R"({"readings":"none","spo2":"98"})") << "json"
        << "readings=none;spo2=98"
        << "";
    QTest::newRow("json top-level array") << QByteArray(R"([{"name":"A","value":1.5},7,{"value":"x"}])") << "json"
                                          << "A=1.5"
                                          << "";
    QTest::newRow("json syntax error") << QByteArray("{\"readings\": [") << "json"
                                       << ""
                                       << "Invalid JSON export: unterminated array";
    QTest::newRow("json nested 2000 deep") << QByteArray(2000, '[') + QByteArray(2000, ']') << "json"
                                           << ""
                                           << "Invalid JSON export: too deeply nested document";
    QTest::newRow("json readings without usable items") << QByteArray(R"({"readings":[{"name":"A"}]})") << "json"
                                                        << "" << kNoValues;
    QTest::newRow("csv header skipped by its first cell")
        << QByteArray("Parameter,Value,Unit,Reference\r\nHeart rate,72,bpm,60-100\r\n\r\nSpO2,98,,\n") << "csv"
        << "Heart rate=72|bpm|60-100;SpO2=98"
        << "";
    // A quote inside a field is a character of it: inch marks and a quoted
    // word stay as written, and no row swallows the next.
    QTest::newRow("csv one inch mark") << QByteArray(
        "Parameter,Value,Unit,Reference\nHeight,71\",in,\nWeight,180,lb,\n")
                                       << "csv"
                                       << "Height=71\"|in|;Weight=180|lb|"
                                       << "";
    QTest::newRow("csv two inch marks") << QByteArray(
        "Parameter,Value,Unit,Reference\nHeight,71\",in,\nWeight,180,lb,\nWaist,34\",in,\n")
                                        << "csv"
                                        << "Height=71\"|in|;Weight=180|lb|;Waist=34\"|in|"
                                        << "";
    QTest::newRow("csv feet and inches in one value")
        << QByteArray("Parameter,Value,Unit,Reference\nHeight,5' 11\",ft/in,\"4' 10\"\"-6' 6\"\"\"\n") << "csv"
        << "Height=5' 11\"|ft/in|4' 10\"-6' 6\""
        << "";
    QTest::newRow("csv quoted word inside a name")
        << QByteArray("Parameter,Value,Unit\nVitamin \"D\",30,ng/mL\nB12 \"active\" form,80,pmol/L\n") << "csv"
        << "Vitamin \"D\"=30|ng/mL|;B12 \"active\" form=80|pmol/L|"
        << "";
    QTest::newRow("csv quote after blanks opens a field")
        << QByteArray("Parameter,Value,Unit,Reference\nGlucose, \t\"5,4\" ,mmol/L,3.9-5.6\n") << "csv"
        << "Glucose=5,4|mmol/L|3.9-5.6"
        << "";
    // A decimal comma splits a value in two: the row is longer than its
    // header and the file is refused by that row's line, not read by
    // position.
    QTest::newRow("csv decimal-comma row longer than its header")
        << QByteArray("Parameter,Value,Unit,Reference\nHeart rate,72,bpm,60-100\nGlucose,5,4,mmol/L,3.9-5.6\n") << "csv"
        << ""
        << "The device report does not match its header: line 3 has 5 fields, more than the 4 its header names. "
           "Nothing was stored.";
    QTest::newRow("csv row with a field after empty ones beyond its header")
        << QByteArray("Parameter,Value\r\nA,1\r\nB,2,,,x\r\n") << "csv"
        << ""
        << "The device report does not match its header: line 3 has 5 fields, more than the 2 its header names. "
           "Nothing was stored.";
    QTest::newRow("csv empty cells beyond the header are allowed")
        << QByteArray("Parameter,Value,Unit\nA,1,mg,,\"\",  \nB,2,,\n") << "csv"
        << "A=1|mg|;B=2"
        << "";
    // A file cut off inside a row ("5." of 5.4) is refused whole, by the
    // row's line in the file.
    QTest::newRow("csv row shorter than its header")
        << QByteArray("Parameter,Value,Unit\r\nHeart rate,72,bpm\r\n\r\nGlucose,5.") << "csv"
        << ""
        << "The device report is incomplete: line 4 has 2 of the 3 fields its header names. Nothing was stored.";
    QTest::newRow("csv header's trailing empty cell names no field") << QByteArray("Parameter,Value,\nA,1\n") << "csv"
                                                                     << "A=1"
                                                                     << "";
    QTest::newRow("csv header word in any case") << QByteArray("ITEM NAME;x,RESULT\nA,1\n") << "csv"
                                                 << "A=1"
                                                 << "";
    // A header is read by its names: the value, unit and reference columns
    // may stand in any order. Only a header laid out as the device's own
    // (value second) keeps reading its third and fourth columns by position.
    QTest::newRow("csv header names its columns in another order")
        << QByteArray("Parameter,Unit,Value,Reference\nGlucose,mmol/L,5.4,3.9-5.6\n") << "csv"
        << "Glucose=5.4|mmol/L|3.9-5.6"
        << "";
    QTest::newRow("csv header starting with Test")
        << QByteArray("Test,Result,Unit,Range\r\nGlucose,5.4,mmol/L,3.9-5.6\r\nHbA1c,5.2,%,4.0-5.6\r\n") << "csv"
        << "Glucose=5.4|mmol/L|3.9-5.6;HbA1c=5.2|%|4.0-5.6"
        << "";
    QTest::newRow("csv header starting with Analyte, a cell naming two kinds read as reference, unit, then value")
        << QByteArray("Analyte name,Reference value,Result unit,Flag,Result\nGlucose,3.9-5.6,mmol/L,N,5.4\n") << "csv"
        << "Glucose=5.4|mmol/L|3.9-5.6"
        << "";
    QTest::newRow("csv header in the device's layout reads its third and fourth columns by position")
        << QByteArray("Parameter,Value,UOM,Ref.\nGlucose,5.4,mmol/L,3.9-5.6\n") << "csv"
        << "Glucose=5.4|mmol/L|3.9-5.6"
        << "";
    QTest::newRow("csv header naming its unit elsewhere reads only what it names")
        << QByteArray("Parameter,Value,Flag,Unit\nGlucose,5.4,H,mmol/L\n") << "csv"
        << "Glucose=5.4|mmol/L|"
        << "";
    QTest::newRow("csv Test header with a decimal-comma row")
        << QByteArray("Test,Result,Unit,Range\nGlucose,5,4,mmol/L,3.9-5.6\n") << "csv"
        << ""
        << "The device report does not match its header: line 2 has 5 fields, more than the 4 its header names. "
           "Nothing was stored.";
    QTest::newRow("csv reading whose name begins like a header word stays a reading")
        << QByteArray("Testosterone,500,ng/dL,300-1000\nAnalyte X,7,,\n") << "csv"
        << "Testosterone=500|ng/dL|300-1000;Analyte X=7"
        << "";
    QTest::newRow("csv header word run into the next with a value column")
        << QByteArray("TestName,Result\nA,1\n") << "csv"
        << "A=1"
        << "";
    QTest::newRow("csv header naming the value column twice")
        << QByteArray("\n\nParameter,Value,Value,Unit\nGlucose,5,4,mmol/L\n") << "csv"
        << ""
        << "The device report's header on line 3 names the value column twice, in columns 2 and 3. Nothing was "
           "stored.";
    QTest::newRow("csv header naming the unit column twice")
        << QByteArray("Analyte,Value,Unit,Units\nGlucose,5.4,mmol/L,mg/dL\n") << "csv"
        << ""
        << "The device report's header on line 1 names the unit column twice, in columns 3 and 4. Nothing was "
           "stored.";
    QTest::newRow("csv header naming no value column")
        << QByteArray("Parameter,Unit,Reference,Reading\nGlucose,mmol/L,3.9-5.6,5.4\n") << "csv"
        << ""
        << "The device report's header on line 1 names no value column (\"Value\" or \"Result\"). Nothing was "
           "stored.";
    QTest::newRow("csv Test header naming no value column")
        << QByteArray("Test,Reading\nGlucose,5.4\n") << "csv"
        << ""
        << "The device report's header on line 1 names no value column (\"Value\" or \"Result\"). Nothing was "
           "stored.";
    // A field is unquoted once: doubled quotes inside its quotes stay.
    QTest::newRow("csv quotes doubled at both ends of a field stay one pair")
        << QByteArray("Parameter,Value,Unit\n\"\"\"Total\"\"\",12,\"\"\"pts\"\"\"\n") << "csv"
        << "\"Total\"=12|\"pts\"|"
        << "";
    // Without a header the rows are held to the first one's width, so a
    // decimal comma is refused there too.
    QTest::newRow("csv without a header, a decimal-comma row")
        << QByteArray("Heart rate,72,bpm,60-100\nGlucose,5,4,mmol/L,3.9-5.6\n") << "csv"
        << ""
        << "The device report's rows do not match: line 2 has 5 fields and line 1 has 4. Nothing was stored.";
    QTest::newRow("csv without a header, a decimal comma in the first row")
        << QByteArray("Glucose,5,4,mmol/L,3.9-5.6\r\nHeart rate,72,bpm,60-100\r\n") << "csv"
        << ""
        << "The device report's rows do not match: line 2 has 4 fields and line 1 has 5. Nothing was stored.";
    QTest::newRow("csv without a header, two columns and a decimal comma")
        << QByteArray("Heart rate,72\nGlucose,5,4\n") << "csv"
        << ""
        << "The device report's rows do not match: line 2 has 3 fields and line 1 has 2. Nothing was stored.";
    QTest::newRow("csv without a header, a row cut short")
        << QByteArray("Heart rate,72,bpm,60-100\n\nGlucose,5.\n") << "csv"
        << ""
        << "The device report's rows do not match: line 3 has 2 fields and line 1 has 4. Nothing was stored.";
    QTest::newRow("csv without a header, a title line and empty trailing fields")
        << QByteArray("VORN export\nHeart rate,72,bpm,\nSpO2,98,%,95-100\nPulse,70,bpm,,,\n") << "csv"
        << "Heart rate=72|bpm|;SpO2=98|%|95-100;Pulse=70|bpm|"
        << "";
    QTest::newRow("csv first line is data") << QByteArray("Heart rate,72\nOne cell\n,5\nB,\n") << "csv"
                                            << "Heart rate=72"
                                            << "";
    QTest::newRow("csv byte-order mark dropped") << QByteArray("\xEF\xBB\xBFHeart rate,72\n") << "csv"
                                                 << "Heart rate=72"
                                                 << "";
    QTest::newRow("text split at the first separator")
        << QByteArray("Ratio = 2:1\nTime: 10:30\nNote: a=b\n:x = 1\n=y: 2\n") << "txt"
        << "Ratio=2:1;Time=10:30;Note=a=b;:x=1;=y=2"
        << "";
    QTest::newRow("text colon first, equals otherwise")
        << QByteArray("Glucose = 5.4\nTime: 10:30\n:skipped\n=skipped too\nno separator\nEmpty:\n") << "txt"
        << "Glucose=5.4;Time=10:30"
        << "";
    QTest::newRow("text byte-order mark dropped") << QByteArray("\xEF\xBB\xBFPulse: 70") << "txt"
                                                  << "Pulse=70"
                                                  << "";
    QTest::newRow("txt holding json is text") << QByteArray("{\"pulse\": 72}") << "txt"
                                              << "{\"pulse\"=72}"
                                              << "";
    QTest::newRow("other suffix is text") << QByteArray("A=1\r\r\nB:2") << "log"
                                          << "A=1;B=2"
                                          << "";
    QTest::newRow("nothing usable") << QByteArray("just words\n") << "txt"
                                    << "" << kNoValues;
}

void TestVornSessionStore::exportsAreReadAsTheirSuffixSays()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, suffix);
    QFETCH(QString, expected);
    QFETCH(QString, error);

    QString actualError;
    const QJsonArray readings = VornSessionStore::parseVornExport(bytes, suffix, &actualError);
    QCOMPARE(describe(readings), expected);
    QCOMPARE(actualError, error);
    for (const QJsonValue &value : readings)
        QCOMPARE(value.toObject().keys(), (QStringList{"name", "reference", "unit", "value"}));
}

void TestVornSessionStore::csvCellsKeepQuotedCommasAndDoubledQuotes_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("cells");

    QTest::newRow("plain") << "a, b ,c" << QStringList{"a", "b", "c"};
    QTest::newRow("quoted comma") << "\"Blood pressure, sitting\",120/80"
                                  << QStringList{"Blood pressure, sitting", "120/80"};
    QTest::newRow("doubled quote") << "\"5 \"\"ft\"\"\",x" << QStringList{"5 \"ft\"", "x"};
    QTest::newRow("empty line") << "" << QStringList{""};
    QTest::newRow("trailing comma") << "a," << QStringList{"a", ""};
    QTest::newRow("unterminated quote") << "\"a,b" << QStringList{"a,b"};
    QTest::newRow("inch mark kept") << "Height,71\",in," << QStringList{"Height", "71\"", "in", ""};
    QTest::newRow("quotes inside a field kept")
        << "Vitamin \"D\",\"x\"\"y\",a\"b,c\"" << QStringList{"Vitamin \"D\"", "x\"y", "a\"b", "c\""};
    QTest::newRow("blanks before an opening quote") << " \t\"a,b\" , \"c\"" << QStringList{"a,b", "c"};
    QTest::newRow("quotes doubled at both ends") << "\"\"\"Total\"\"\",12" << QStringList{"\"Total\"", "12"};
}

void TestVornSessionStore::csvCellsKeepQuotedCommasAndDoubledQuotes()
{
    QFETCH(QString, line);
    QFETCH(QStringList, cells);
    QCOMPARE(VornSessionStore::splitCsvLine(line), cells);
    QCOMPARE(VornSessionStore::unquoteCsvField(" \"say \"\"hi\"\"\" "), QString("say \"hi\""));
    QCOMPARE(VornSessionStore::unquoteCsvField("\""), QString("\""));
}

void TestVornSessionStore::quotedCsvFieldsKeepTheirLineBreaks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected"); // describe() of the readings
    QTest::addColumn<QString>("refusal");  // empty: the file is read

    const QByteArray header("Parameter,Value,Unit,Reference\n");
    QTest::newRow("line break in a name") << header + "\"Heart\nrate\",72,bpm,60-100\nSpO2,98,%,95-100\n"
                                          << "Heart\nrate=72|bpm|60-100;SpO2=98|%|95-100" << QString();
    QTest::newRow("line break in a reference")
        << header + "Hemoglobin,13.2,g/dL,\"12.0-15.5\nfemale, adult, fasting, see note\"\nSpO2,98,%,95-100\n"
        << "Hemoglobin=13.2|g/dL|12.0-15.5\nfemale, adult, fasting, see note;SpO2=98|%|95-100" << QString();
    QTest::newRow("CRLF inside quotes") << QByteArray(
        "Parameter,Value,Unit,Reference\r\nHemoglobin,13.2,g/dL,\"12.0-15.5\r\nfemale, adult\"\r\n"
        "SpO2,98,%,95-100\r\n") << "Hemoglobin=13.2|g/dL|12.0-15.5\r\nfemale, adult;SpO2=98|%|95-100"
                                        << QString();
    QTest::newRow("empty lines inside quotes are kept")
        << QByteArray("Note,\"a\n\n\nb\"\n") << "Note=a\n\n\nb" << QString();
    QTest::newRow("unclosed quote at the end") << header + "Heart rate,72,bpm,60-100\nGlucose,5.4,mmol/L,\"3.9-5.5\n"
                                               << "" << neverClosed(3);
    QTest::newRow("unclosed quote in the middle")
        << header + "Heart rate,72,bpm,60-100\nGlucose,\"5.4,mmol/L,3.9-5.5\nSpO2,98,%,95-100\nPulse,70,bpm,60-100\n"
        << "" << neverClosed(3);
    // Every field quoted: the later quotes pair up with the open one, so
    // the field is found by the quote that closes in the middle of a cell,
    // with text after it.
    QTest::newRow("unclosed quote in the middle of a quoted file")
        << QByteArray("\"Parameter\",\"Value\",\"Unit\",\"Reference\"\r\n\"Heart rate\",\"72\",\"bpm\",\"60-100\"\r\n"
                      "\"Glucose\",\"5.4,\"mmol/L\",\"3.9-5.5\"\r\n\"SpO2\",\"98\",\"%\",\"95-100\"\r\n")
        << "" << textAfterQuote(3);
    // A closed quote with text after it is told as that, not as a quote
    // that never closes; blanks after it are allowed.
    QTest::newRow("text after a closing quote") << header + "\"Weight\"  ,180,lb,\nHeight,71,in,\n\"Height\" x,71,in,\n"
                                                << "" << textAfterQuote(4);
    QTest::newRow("text after a closing quote that ends a quoted line break")
        << header + "Note,1,,\"a\nb\"c\nWeight,180,lb,\n"
        << "" << textAfterQuote(2);
    QTest::newRow("unclosed quote after a closed one with a line break")
        << header + "Hemoglobin,13.2,g/dL,\"12.0-15.5\nfemale\"\nGlucose,5.4,mmol/L,3.9-5.5\nSpO2,\"98,%,95-100\n"
        << "" << neverClosed(5);
    QTest::newRow("unclosed quote in a CRLF file")
        << QByteArray("Parameter,Value\r\nA,1\r\n\r\nB,\"2\r\n") << "" << neverClosed(4);
    QTest::newRow("a lone quote") << QByteArray("\"") << "" << neverClosed(1);
    // An inch mark opens nothing, so the quoted line break further on is
    // still read as one.
    QTest::newRow("inch marks before a quoted line break")
        << header + "Height,71\",in,\nWaist,34\",in,\"28\"\"-35\"\"\nadult\"\nWeight,180,lb,\n"
        << "Height=71\"|in|;Waist=34\"|in|28\"-35\"\nadult;Weight=180|lb|" << QString();
    QTest::newRow("a quote that opens a field never closes after inch marks")
        << header + "Height,71\",in,\nWaist,34\",in,\nNote,\"see 71\"\"\nWeight,180,lb,\n"
        << "" << neverClosed(4);
}

// A line break inside quotes belongs to the cell; a quote that never closes,
// or text after a closing quote, refuses the file by the line its field
// begins on, and nothing is stored.
void TestVornSessionStore::quotedCsvFieldsKeepTheirLineBreaks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QFETCH(QString, refusal);

    QString error;
    QCOMPARE(describe(VornSessionStore::parseVornExport(bytes, "csv", &error)), expected);
    QCOMPARE(error, refusal);

    const VornSessionImport import =
        VornSessionStore::importVornSession(bytes, "export.csv", QJsonObject{{"name", "Ana"}}, QJsonObject());
    QCOMPARE(import.ok, refusal.isEmpty());
    if (!refusal.isEmpty()) {
        QCOMPARE(import.message, refusal);
        QVERIFY(import.record.isEmpty());
    }
}

void TestVornSessionStore::importRefusesInTheDocumentedOrder_data()
{
    QTest::addColumn<QString>("clientName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    const QString noClient("Create or select a client before starting a VORN session.");
    QTest::newRow("no client even for a bad file") << "  " << QByteArray() << noClient;
    QTest::newRow("empty file") << "ANA" << QByteArray() << kNotText;
    QTest::newRow("one byte too many") << "ANA" << QByteArray(2097153, 'a') << kNotText;
    QTest::newRow("utf-16 export") << "ANA" << QByteArray("P\0u\0l\0s\0e\0:\0 \x37\0", 16) << kNotText;
    QTest::newRow("nothing structured") << "ANA" << QByteArray("hello") << kNoValues;
    QByteArray largest = QByteArray("Pulse: 70\n") + QByteArray(2097152 - 10, 'x');
    QTest::newRow("exactly 2 MiB single line accepted") << "ANA" << largest << "VORN session data validated.";
}

void TestVornSessionStore::importRefusesInTheDocumentedOrder()
{
    QFETCH(QString, clientName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);

    const VornSessionImport result =
        VornSessionStore::importVornSession(bytes, "/tmp/export.txt", QJsonObject{{"name", clientName}}, {});
    QCOMPARE(result.message, message);
    QCOMPARE(result.ok, message == "VORN session data validated.");
    QCOMPARE(result.record.isEmpty(), !result.ok);
}

void TestVornSessionStore::importBuildsTheElevenMemberRecord()
{
    const QByteArray bytes("\xEF\xBB\xBFParameter,Value\nHeart rate,72\n");
    const QJsonObject client{{"name", "ANA"}, {"age", "41"}};
    const QJsonObject device{{"device_name", "VORN"}, {"connection_mode", "report_import"}};
    const VornSessionImport result = VornSessionStore::importVornSession(bytes, "/x/y/Export.CSV", client, device);
    QVERIFY(result.ok);
    const QJsonObject record = result.record;
    QCOMPARE(record.keys(), (QStringList{"client", "created_at", "device", "readings", "schema", "session_id",
                                         "source_file", "source_sha256", "source_text", "source_type", "status"}));
    QCOMPARE(record.value("schema").toString(), QString("halcyrentix-vorn-session-v1"));
    QVERIFY(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")
                .match(record.value("session_id").toString())
                .hasMatch());
    QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$")
                .match(record.value("created_at").toString())
                .hasMatch());
    QCOMPARE(record.value("status").toString(), QString("completed"));
    QCOMPARE(record.value("source_type").toString(), QString("device_export"));
    QCOMPARE(record.value("source_file").toString(), QString("Export.CSV"));
    QCOMPARE(record.value("source_sha256").toString(),
             QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
    QCOMPARE(record.value("client").toObject(), client);
    QCOMPARE(record.value("device").toObject(), device);
    QCOMPARE(describe(record.value("readings").toArray()), QString("Heart rate=72"));
    // The source text is the file as decoded; only the reading names lose
    // the byte-order mark.
    QCOMPARE(record.value("source_text").toString(), QString::fromUtf8(bytes));
}

void TestVornSessionStore::storeKeepsTheNewest500()
{
    QJsonArray stored;
    for (int i = 0; i < 500; ++i)
        stored.append(QJsonObject{{"session_id", QString::number(i)}});
    QVERIFY(saveProtectedJson("vorn_sessions.json", QJsonDocument(stored)));

    QString error;
    QVERIFY2(VornSessionStore::saveVornSession(QJsonObject{{"session_id", "new"}}, &error), qPrintable(error));
    const QJsonArray sessions = VornSessionStore::loadVornSessions();
    QCOMPARE(sessions.size(), 500);
    QCOMPARE(sessions.first().toObject().value("session_id").toString(), QString("new"));
    QCOMPARE(sessions.last().toObject().value("session_id").toString(), QString("498"));
}

void TestVornSessionStore::unreadableStoreIsLeftUnchangedWithOrWithoutAnErrorText_data()
{
    QTest::addColumn<bool>("askForError");
    QTest::newRow("with an error text") << true;
    QTest::newRow("without an error text") << false;
}

void TestVornSessionStore::unreadableStoreIsLeftUnchangedWithOrWithoutAnErrorText()
{
    QFETCH(bool, askForError);
    const QByteArray damaged("{\"_format\":\"dpapi-v1\",\"payload\":\"%%%\"}");
    {
        QFile file(dataFilePath("vorn_sessions.json"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(damaged), qint64(damaged.size()));
    }
    QString error;
    QVERIFY(!VornSessionStore::saveVornSession(QJsonObject{{"session_id", "new"}}, askForError ? &error : nullptr));
    QCOMPARE(error.isEmpty(), !askForError);
    QCOMPARE(fileBytes("vorn_sessions.json"), damaged);
}

VORNEXA_TEST_MAIN_CORE(TestVornSessionStore)
#include "tst_vornsessionstore.moc"
