// The client list as the workstation loads it at start-up: a real protected
// file in an isolated data root.

#include "LogRecorder.h"
#include "TestSupport.h"

#include "platform/StoredTimeText.h"
#include "storage/ClientList.h"
#include "storage/ProtectedDataStore.h"
#include "storage/ProtectedEnvelope.h"
#include "storage/UnfinishedWrites.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

// The tests write client and history files into one temporary data root, call the storage
// functions and read the result back, through the loader or as raw bytes. init() removes
// clients.json alone, so report_logs.json and the backups outlive a test; one that depends on the
// history file removes or writes it first. The in-memory list behind clientList() is shared as
// well, and tests that check it set it themselves or save first.
class TestClientList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void storedListIsLoadedAsSaved();
    void unusableFileReadsAsEmpty_data();
    void unusableFileReadsAsEmpty();
    void reportRecordReplacesTheSameClientOrGoesFirst_data();
    void reportRecordReplacesTheSameClientOrGoesFirst();
    void blankClientNameWritesNothing();
    void reportRecordCarriesItsFourMembers();
    void historyKeepsObjectsNewestFirstAcrossMidnight();
    void firstReportCreatesBothFiles();
    void damagedFilesAreNeverOverwrittenAndTheWarningSaysWhy();
    void aListThatIsNotReadableAsAnArrayIsKeptAndTheCallerToldWhy_data();
    void aListThatIsNotReadableAsAnArrayIsKeptAndTheCallerToldWhy();
    void theOnlyCopyOfAMissingListSurvivesASaveAndARestart_data();
    void theOnlyCopyOfAMissingListSurvivesASaveAndARestart();
    void storedTimesAreInPlainDigitsUnderArabicDigits_data();
    void storedTimesAreInPlainDigitsUnderArabicDigits();
    void childUnderArabicDigits_data();
    void childUnderArabicDigits();

private:
    // Created with the test object and deleted with it. A child process builds its own object and
    // so gets a root of its own, which init() puts in place of the inherited environment value.
    QTemporaryDir root;
};

// Runs before each test and each data row, so every one of them starts without a client list.
void TestClientList::init()
{
    QVERIFY(root.isValid());
    // Set before the first dataFilePath() call below, since the tests rely on that path lying
    // inside root.
    qputenv("HALCYRENTIX_DATA_ROOT", root.path().toLocal8Bit());
    QFile::remove(dataFilePath("clients.json"));
    // The result of remove() is ignored because the file may well be absent. This check catches
    // the other case, a leftover that could not be deleted.
    QVERIFY(!QFileInfo::exists(dataFilePath("clients.json")));
}

// The values are chosen to expose any tidying on the way: a name with a trailing blank, an age
// stored as text, a nested array and a bare number must all come back as they were.
void TestClientList::storedListIsLoadedAsSaved()
{
    QJsonObject first{{"name", "MARIA SANTOS"},
                      {"age", "42"},
                      {"report_code", "session-1"},
                      {"report_url", "/reports/session-1.pdf"},
                      {"report_date", "2026-03-01T08:15:00Z"},
                      {"record_type", "vorn_wellness"}};
    QJsonObject second{{"name", "Jose Cruz "},
                       {"report_code", "summary"},
                       {"report_url", "/reports/summary.pdf"},
                       {"report_date", "2026-02-27T17:00:09Z"},
                       {"record_type", "intake_wellness"},
                       {"conditions", QJsonArray{"asthma"}}};
    // Elements that are not objects stay as they are: the load does not
    // filter, only the report save decides what a record is.
    const QJsonArray stored{first, second, 7};
    QString error;
    QVERIFY2(saveProtectedJson("clients.json", QJsonDocument(stored), &error), qPrintable(error));

    QCOMPARE(loadClients(), stored);
    // The file on disk is the protected envelope, not the plain list.
    QFile file(dataFilePath("clients.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("MARIA SANTOS"));
}

// throughStore tells how the bytes reach the disk. With true they go through saveProtectedJson(),
// so the envelope is sound and just the shape of the content is wrong; with false they are written
// as they are.
void TestClientList::unusableFileReadsAsEmpty_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
    QTest::addColumn<bool>("throughStore");

    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("not JSON") << QByteArray("[{\"name\": \"MARIA") << false;
    // The outer JSON parses and carries the format mark; the payload is the damaged part. This
    // takes the load further than the row before, which fails as JSON.
    QTest::newRow("damaged envelope") << QByteArray("{\"_format\":\"dpapi-v1\",\"payload\":\"%%%\"}") << false;
    QTest::newRow("an object, not a list") << QByteArray("{\"name\":\"MARIA SANTOS\"}") << true;
    QTest::newRow("a plain number") << QByteArray("42") << false;
}

void TestClientList::unusableFileReadsAsEmpty()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, throughStore);

    if (throughStore) {
        QVERIFY(saveProtectedJson("clients.json", QJsonDocument::fromJson(bytes)));
    } else if (!bytes.isEmpty()) {
        // Written past the store, which could not produce such content itself.
        QFile file(dataFilePath("clients.json"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // QCOMPARE needs the same type on both sides, hence the cast. write() gives -1 on failure,
        // which cannot equal a size.
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }
    // In the "missing" row nothing has been written since init() removed the file, so this covers
    // a first start.
    QCOMPARE(loadClients(), QJsonArray());
}

namespace {

// A file that cannot be opened reads as empty. Comparing the result with non-empty bytes therefore
// also fails when the file has disappeared.
QByteArray fileBytes(const QString &name)
{
    QFile file(dataFilePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole file without going through the store, so it can hold damaged content. A
// failing QVERIFY or QCOMPARE in here records the failure but returns from this helper alone; the
// calling test goes on.
void writeRaw(const QString &name, const QByteArray &bytes)
{
    QFile file(dataFilePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// An element that is not an object gives an empty name instead of being left out, so a stray
// number or text still shows up in a comparison of names.
QStringList namesOf(const QJsonArray &list)
{
    QStringList names;
    for (const QJsonValue &value : list)
        names << value.toObject().value("name").toString();
    return names;
}

} // namespace

// updatedIndex is the place where the record with the new report code must be found; the other
// places must keep the old code.
void TestClientList::reportRecordReplacesTheSameClientOrGoesFirst_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QStringList>("expectedNames");
    QTest::addColumn<int>("updatedIndex");

    // The comparison ignores case and surrounding blanks, so "maria santos" finds "MARIA SANTOS "
    // at index 1. The record keeps its place but takes the new spelling of the name.
    QTest::newRow("trailing blank and upper case matched in place")
        << QStringList{"ANA REYES", "MARIA SANTOS ", "JOSE CRUZ"} << "maria santos"
        << QStringList{"ANA REYES", "maria santos", "JOSE CRUZ"} << 1;
    QTest::newRow("new client goes first") << QStringList{"ANA REYES", "MARIA SANTOS", "JOSE CRUZ"} << "LIZA DY"
                                           << QStringList{"LIZA DY", "ANA REYES", "MARIA SANTOS", "JOSE CRUZ"} << 0;
    // Both stored names match "Jose Cruz". The first is replaced, and the second keeps its leading
    // blank and its old report code.
    QTest::newRow("only the first of two equal names is replaced")
        << QStringList{"JOSE CRUZ", " jose cruz", "ANA REYES"} << "Jose Cruz"
        << QStringList{"Jose Cruz", " jose cruz", "ANA REYES"} << 0;
    QTest::newRow("empty list") << QStringList{} << "ANA REYES" << QStringList{"ANA REYES"} << 0;
}

void TestClientList::reportRecordReplacesTheSameClientOrGoesFirst()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, newName);
    QFETCH(QStringList, expectedNames);
    QFETCH(int, updatedIndex);

    QFile::remove(dataFilePath("clients.json"));
    QJsonArray list;
    for (const QString &name : stored)
        list.append(QJsonObject{{"name", name}, {"report_code", "old"}});
    // An empty list is not saved, so the "empty list" row starts without a file and the save has
    // to create it.
    if (!list.isEmpty())
        QVERIFY(saveProtectedJson("clients.json", QJsonDocument(list)));

    // The client object carries no report code, so finding code-7 afterwards proves that it came
    // from the argument.
    saveClientReportRecord(QJsonObject{{"name", newName}, {"age", "40"}}, "code-7", "/r/code-7.pdf",
                           clientlist::kRecordTypeDeviceImport);

    const QJsonArray saved = loadClients();
    QCOMPARE(namesOf(saved), expectedNames);
    QCOMPARE(saved.at(updatedIndex).toObject().value("report_code").toString(), QString("code-7"));
    // Checks the neighbours too: a save that put the new code into a second matching record would
    // pass the comparison of names.
    for (int i = 0; i < saved.size(); ++i) {
        if (i != updatedIndex)
            QCOMPARE(saved.at(i).toObject().value("report_code").toString(), QString("old"));
    }
    // The save must also refresh the list in memory, or the workstation would go on showing the
    // state before the report.
    QCOMPARE(clientList(), saved);
}

// A name of blanks and a name that is not a text both count as no name. Neither call may create
// the file or touch the list in memory.
void TestClientList::blankClientNameWritesNothing()
{
    // clientList() hands out the shared list itself, so assigning to it sets the state that the
    // calls below must leave alone.
    clientList() = QJsonArray{QJsonObject{{"name", "KEPT"}}};
    saveClientReportRecord(QJsonObject{{"name", "   "}}, "c", "/r/c.pdf", clientlist::kRecordTypeIntakeOnly);
    saveClientReportRecord(QJsonObject{{"name", 42}}, "c", "/r/c.pdf", clientlist::kRecordTypeIntakeOnly);
    QVERIFY(!QFileInfo::exists(dataFilePath("clients.json")));
    QCOMPARE(clientList(), (QJsonArray{QJsonObject{{"name", "KEPT"}}}));
}

// The save sets code, URL, date and type itself. The "stale" URL shows that a value already in the
// client object is overwritten, and "concerns" that unrelated members are carried along.
void TestClientList::reportRecordCarriesItsFourMembers()
{
    // The stored date has whole seconds, so it can lie before the moment of saving: a save at
    // 10:00:05.700 is stored as 10:00:05. The second taken off here keeps such a date inside the
    // window.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    saveClientReportRecord(QJsonObject{{"name", "ANA"}, {"report_url", "stale"}, {"concerns", "sleep"}}, "s-1",
                           "/data/reports/s-1.pdf", clientlist::kRecordTypeIntakeOnly);
    const QJsonObject record = loadClients().first().toObject();
    QCOMPARE(record.value("concerns").toString(), QString("sleep"));
    QCOMPARE(record.value("report_code").toString(), QString("s-1"));
    QCOMPARE(record.value("report_url").toString(), QString("/data/reports/s-1.pdf"));
    QCOMPARE(record.value("record_type").toString(), QString("intake_wellness"));
    const QString date = record.value("report_date").toString();
    QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$").match(date).hasMatch(),
             qPrintable(date));
    // The trailing Z makes fromString() return a UTC time, which can be compared with the UTC
    // limits directly.
    const QDateTime parsed = QDateTime::fromString(date, Qt::ISODate);
    QVERIFY(parsed >= before && parsed <= QDateTime::currentDateTimeUtc().addSecs(1));
}

// The stored entries are out of order and mixed with a number and a text. Appending must drop what
// is not an object, sort by full date and time, and put the entry without a time last. By time of
// day alone 23:59:58 would rank above 00:00:01, although the latter belongs to the next day.
void TestClientList::historyKeepsObjectsNewestFirstAcrossMidnight()
{
    QFile::remove(dataFilePath("report_logs.json"));
    const QJsonArray stored{
        QJsonObject{{"name", "EVENING"}, {"timestamp", "2026-03-01T23:59:58"}},
        7,
        QJsonObject{{"name", "NO TIME"}},
        "text",
        QJsonObject{{"name", "AFTER MIDNIGHT"}, {"timestamp", "2026-03-02T00:00:01"}},
    };
    QVERIFY(saveProtectedJson("report_logs.json", QJsonDocument(stored)));

    appendReportLog("ANA", "code-1", "/r/code-1.pdf");

    const QJsonArray history = loadProtectedJson("report_logs.json").array();
    // Four names for six stored and appended elements: had 7 or "text" survived, namesOf() would
    // show it as an empty name.
    QCOMPARE(namesOf(history), (QStringList{"ANA", "AFTER MIDNIGHT", "EVENING", "NO TIME"}));
    const QJsonObject entry = history.first().toObject();
    QCOMPARE(entry.value("code").toString(), QString("code-1"));
    QCOMPARE(entry.value("url").toString(), QString("/r/code-1.pdf"));
    const QString timestamp = entry.value("timestamp").toString();
    // There is no Z at the end: the history holds local time, unlike the report_date of a client
    // record, which is UTC.
    QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$").match(timestamp).hasMatch(),
             qPrintable(timestamp));
    // Two seconds allow for the dropped fraction and for the time the test itself takes.
    QVERIFY(qAbs(QDateTime::fromString(timestamp, Qt::ISODate).secsTo(QDateTime::currentDateTime())) <= 2);
}

// A missing file is the start of an empty list, not an error, in contrast to a damaged one. init()
// takes care of clients.json; the history file from an earlier test has to be removed here.
void TestClientList::firstReportCreatesBothFiles()
{
    QFile::remove(dataFilePath("report_logs.json"));
    appendReportLog("ANA", "code-1", "/r/code-1.pdf");
    saveClientReportRecord(QJsonObject{{"name", "ANA"}}, "code-1", "/r/code-1.pdf",
                           clientlist::kRecordTypeDeviceImport);
    QCOMPARE(loadProtectedJson("report_logs.json").array().size(), 1);
    QCOMPARE(loadClients().size(), 1);
}

// Two kinds of damage are tried: clients.json holds JSON that breaks off, and report_logs.json an
// envelope of the right form whose payload the store did not make. Both saves must refuse and
// leave the bytes alone, since overwriting would destroy what might still be recovered.
void TestClientList::damagedFilesAreNeverOverwrittenAndTheWarningSaysWhy()
{
    const QByteArray damaged("[{\"name\": \"MARIA");
    const QByteArray foreign(
        "{\"_format\":\"dpapi-v1\",\"payload\":\"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\"}");
    writeRaw("clients.json", damaged);
    writeRaw("report_logs.json", foreign);

    vornexa::test::LogRecorder log;
    saveClientReportRecord(QJsonObject{{"name", "ANA"}}, "c", "/r/c.pdf", clientlist::kRecordTypeDeviceImport);
    // The \S after the tag demands some text behind it, so a warning without a reason does not
    // count.
    QCOMPARE(log.warningsMatching("^\\[Client data\\] \\S"), 1);
    appendReportLog("ANA", "c", "/r/c.pdf");
    QCOMPARE(log.warningsMatching("^\\[Report history\\] \\S"), 1);

    QCOMPARE(fileBytes("clients.json"), damaged);
    QCOMPARE(fileBytes("report_logs.json"), foreign);
}

// The same three contents are tried on both files, which gives six rows. The expected reason
// separates content that cannot be parsed from content that parses but is not a list.
void TestClientList::aListThatIsNotReadableAsAnArrayIsKeptAndTheCallerToldWhy_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("reason"); // part of the text the caller gets

    QString error;
    // Protected by the store's own function, so the envelope opens properly and the fault lies in
    // the text inside it.
    const QByteArray notJson = protectJsonText(QByteArray("[{\"name\": \"MARIA\""), &error);
    QVERIFY2(!notJson.isEmpty(), qPrintable(error));
    const QByteArray object = protectJsonDocument(QJsonDocument(QJsonObject{{"name", "MARIA"}}), &error);
    QVERIFY2(!object.isEmpty(), qPrintable(error));
    // Not wrapped in an envelope. The expected reason is nevertheless "does not hold a list", so
    // unprotected JSON is read and gets as far as the check of its shape.
    const QByteArray plainObject(R"({"name": "MARIA", "report_code": "old"})");

    for (const char *file : {"clients.json", "report_logs.json"}) {
        // Row names need the file name in front, or the two passes of the loop would produce the
        // same three names.
        const QString prefix = QString::fromLatin1(file) + QStringLiteral(": ");
        QTest::newRow(qPrintable(prefix + "envelope of text that is not JSON"))
            << file << notJson << "Decrypted client data is damaged";
        QTest::newRow(qPrintable(prefix + "envelope of an object")) << file << object << "does not hold a list";
        QTest::newRow(qPrintable(prefix + "plain object")) << file << plainObject << "does not hold a list";
    }
}

void TestClientList::aListThatIsNotReadableAsAnArrayIsKeptAndTheCallerToldWhy()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, stored);
    QFETCH(QString, reason);
    QFile::remove(dataFilePath("report_logs.json"));
    writeRaw(file, stored);
    // Taken after the file is in place and before the save, to show that a refused save makes no
    // backup and prunes none. A backups folder that does not exist simply gives an empty list.
    const QStringList backupsBefore = QDir(root.filePath("backups")).entryList(QDir::Files);

    // This name appears neither in the stored file nor in the new record, so the check at the end
    // notices if the refused save replaced the list in memory.
    clientList() = QJsonArray{QJsonObject{{"name", "IN MEMORY"}}};
    vornexa::test::LogRecorder log;
    QString error;
    // Both functions report failure through their return value and the error text, so one set of
    // checks serves either file.
    const bool saved = file == "clients.json" ? saveClientReportRecord(QJsonObject{{"name", "ANA"}}, "c", "/r/c.pdf",
                                                                       clientlist::kRecordTypeIntakeOnly, &error)
                                              : appendReportLog("ANA", "c", "/r/c.pdf", &error);
    QVERIFY(!saved);
    QVERIFY2(error.contains(reason), qPrintable(error));
    // The text must hold two things: the reason from the row, checked above, and the sentence
    // saying which file could not be updated.
    QVERIFY2(error.contains(file == "clients.json" ? "Client list could not be updated: it could not be read"
                                                   : "Report history could not be updated: it could not be read"),
             qPrintable(error));
    QCOMPARE(log.warningsMatching(file == "clients.json"
                                      ? "^\\[Client data\\] Client list could not be updated: it could not be read"
                                      : "^\\[Report history\\] Report history could not be updated: it could not be read"),
             1);
    QCOMPARE(fileBytes(file), stored);
    // Compares names, not just a count, so a new backup that pushed out an old one would be
    // noticed too.
    QCOMPARE(QDir(root.filePath("backups")).entryList(QDir::Files), backupsBefore);
    QCOMPARE(clientList(), (QJsonArray{QJsonObject{{"name", "IN MEMORY"}}}));
}

// A save killed after its new list was whole but before it took the
// file's name leaves that list under the name only the program makes. The
// first start after it resolves the copy once: beside a missing
// clients.json it is put back as clients.json; beside one made anew with
// less it is set aside where starts do not read it, and the operator is
// told which clients' records it holds. Nothing of it is lost, saves go on,
// and the next start has nothing left to tell.
void TestClientList::theOnlyCopyOfAMissingListSurvivesASaveAndARestart_data()
{
    QTest::addColumn<QString>("dataFile"); // "missing", or "one client" (made anew by hand)
    QTest::newRow("clients.json missing") << "missing";
    QTest::newRow("clients.json made anew with one client") << "one client";
}

// Both rows share the preparation and the final save; the part in between differs, depending on
// whether clients.json exists at the start.
void TestClientList::theOnlyCopyOfAMissingListSurvivesASaveAndARestart()
{
    QFETCH(QString, dataFile);
    const QJsonArray both{QJsonObject{{"name", "MARIA SANTOS"}, {"report_code", "R-1"}},
                          QJsonObject{{"name", "JOSE CRUZ"}, {"report_code", "R-2"}}};
    // Saved properly and then renamed, so the copy is a complete protected list and not an
    // imitation of one.
    QVERIFY(saveClients(both));
    const QString path = dataFilePath("clients.json");
    const QString copy = root.path() + "/.clients.json.vornexa-unfinished-Kq3WzX";
    QVERIFY(QFile::rename(path, copy));
    // Holds Maria's record with the same report code as the copy but not Jose's, so Jose's record
    // exists in the copy alone.
    if (dataFile == QLatin1String("one client"))
        QVERIFY(vornexa::test::writeBytes(path, "[{\"name\":\"MARIA SANTOS\",\"report_code\":\"R-1\"}]"));
    // Read now, because the start moves the file away from this name.
    const QByteArray copyBytes = vornexa::test::readBytes(copy);

    // The start: nothing of the copy is removed, and the operator is told
    // once, naming the files and what the copy holds.
    QStringList told;
    QVERIFY(!clearUnfinishedWrites(&told).contains(copy));
    QCOMPARE(told.size(), 1);
    // Holds for both rows: the copy has left its old name, and the branches below check where its
    // bytes went.
    QVERIFY(!QFileInfo::exists(copy));
    QSet<QString> names;
    for (const QJsonValue &client : loadClients())
        names.insert(client.toObject().value("name").toString());
    if (dataFile == QLatin1String("missing")) {
        QVERIFY2(told.first().contains("clients.json") && told.first().contains(QFileInfo(copy).fileName())
                     && told.first().contains("put back"),
                 qPrintable(told.first()));
        // The same bytes, so the file was put back as it was and not read and saved again.
        QCOMPARE(vornexa::test::readBytes(path), copyBytes);
        QVERIFY(names.contains("JOSE CRUZ"));
    } else {
        const QStringList setAside = QDir(root.path() + "/set-aside").entryList(QDir::Files);
        QCOMPARE(setAside.size(), 1);
        const QString kept = root.path() + "/set-aside/" + setAside.first();
        QCOMPARE(vornexa::test::readBytes(kept), copyBytes);
        // The message names the client whose record would be missed. Maria must not be mentioned,
        // as her record is in clients.json already.
        QVERIFY2(told.first().contains(kept) && told.first().contains("JOSE CRUZ")
                     && !told.first().contains("MARIA SANTOS") && told.first().contains("a record"),
                 qPrintable(told.first()));
        // The set-aside copy is not merged into the list; bringing Jose back is left to the
        // operator.
        QVERIFY(!names.contains("JOSE CRUZ"));
    }
    QVERIFY(names.contains("MARIA SANTOS"));

    // Saves go on, and the next start has nothing left to tell.
    QString error;
    QVERIFY2(
        saveClientReportRecord(QJsonObject{{"name", "ANA REYES"}}, "R-3", "/reports/R-3.pdf", "vorn_wellness", &error),
        qPrintable(error));
    // told still holds the first message, so the check below also requires the call to clear the
    // list it is given, not just to add nothing.
    clearUnfinishedWrites(&told);
    QVERIFY2(told.isEmpty(), qPrintable(told.join('\n')));
}

namespace {

// A text in Arabic-Indic digits, as a version that wrote the system
// locale's digits stored it under ar_EG.
QString inArabicDigits(const QString &text)
{
    QString arabic = text;
    for (QChar &character : arabic) {
        // Both sets of digits are contiguous, so the distance from zero carries over: "5" lies
        // five above "0" and becomes U+0665. Separators such as "-", "T" and ":" stay as they are.
        if (character >= QLatin1Char('0') && character <= QLatin1Char('9'))
            character = QChar(0x0660 + (character.unicode() - u'0'));
    }
    return arabic;
}

// Used by the parent and by the child, because the parent passes the row name on the command line
// and the child must know a row of that name. The column repeats the name so that the test can
// branch on it.
void addArabicDigitRows()
{
    QTest::addColumn<QString>("row");
    QTest::newRow("backup names") << "backup names";
    QTest::newRow("history order") << "history order";
}

} // namespace

// Under a locale with digits of its own (ar_EG writes Arabic-Indic ones)
// every stored name and time is still written in plain digits: backups are
// named, ranked and pruned to ten, and the report history stays newest
// first, also over entries an older version stored in the locale's digits.
// Each row runs in a child whose locale is ar_EG.
void TestClientList::storedTimesAreInPlainDigitsUnderArabicDigits_data()
{
    addArabicDigitRows();
}

void TestClientList::storedTimesAreInPlainDigitsUnderArabicDigits()
{
    // Keeps a child from starting further children, should it ever be asked to run this test.
    if (!qgetenv("VORNEXA_CHILD_ARABIC_DIGITS").isEmpty())
        QSKIP("not inside a child");
    QFETCH(QString, row);
    // "function:row" is Qt Test's way of asking for a single data row. A separate process is used
    // so that the locale is in the environment from its very start.
    const auto result = vornexa::test::runProcess(
        QCoreApplication::applicationFilePath(), {QStringLiteral("childUnderArabicDigits:") + row},
        {QStringLiteral("VORNEXA_CHILD_ARABIC_DIGITS=1"), QStringLiteral("LC_ALL=ar_EG.UTF-8"),
         QStringLiteral("LANG=ar_EG.UTF-8")},
        120000);
    QVERIFY2(result.finished && result.exitCode == 0, result.standardOutput.constData());
    // An exit code of 0 is not enough, because a skipped test ends with it too. The PASS line
    // proves that the row really ran.
    QVERIFY2(result.standardOutput.contains("PASS   : TestClientList::childUnderArabicDigits(" + row.toUtf8() + ")"),
             result.standardOutput.constData());
}

void TestClientList::childUnderArabicDigits_data()
{
    addArabicDigitRows();
}

void TestClientList::childUnderArabicDigits()
{
    // In an ordinary run the locale is that of the machine, so the checks below would not apply.
    if (qgetenv("VORNEXA_CHILD_ARABIC_DIGITS").isEmpty())
        QSKIP("runs only as a child of storedTimesAreInPlainDigitsUnderArabicDigits");
    QFETCH(QString, row);
    // The locale does write its own digits here: the toolkit's formatting
    // of a time gives Arabic-Indic ones.
    QCOMPARE(QLocale::system().zeroDigit(), QChar(0x0660));
    // Together with the check above this makes sure the conditions are real: if the system lacked
    // the locale, plain digits would appear anyway and the test would prove nothing.
    QVERIFY(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy")).at(0) != QLatin1Char('2'));

    if (row == QLatin1String("backup names")) {
        // Three backups an older version named in the locale's digits, a
        // few seconds ago, then twelve saves: eleven backups more, and the
        // oldest, the three among them, go.
        const QString backups = root.path() + QStringLiteral("/backups");
        QVERIFY(QDir().mkpath(backups));
        QStringList older;
        // Counts down from 3 to 1, so the three names carry different times, oldest first, all
        // earlier than the saves that follow.
        for (int seconds = 3; seconds >= 1; --seconds) {
            const QString stamp = storedTimeText(QDateTime::currentDateTimeUtc().addSecs(-seconds),
                                                 QStringLiteral("yyyyMMdd-HHmmss-zzz"));
            const QString path =
                backups + QStringLiteral("/clients.") + inArabicDigits(stamp) + QStringLiteral(".json");
            QVERIFY(vornexa::test::writeBytes(path, "[]"));
            older << path;
        }
        // The first save finds no clients.json to back up, so twelve saves make eleven backups.
        // With the three older ones that is fourteen; ten are kept, and the four that go are those
        // three and the first new one.
        for (int i = 0; i < 12; ++i) {
            QString error;
            QVERIFY2(saveClients(QJsonArray{QJsonObject{{"name", QStringLiteral("CLIENT %1").arg(i)}}}, &error),
                     qPrintable(error));
        }
        // Hidden files are listed as well, so a leftover with a leading dot would upset the count.
        const QStringList names = QDir(backups).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(names.size(), 10);
        const QRegularExpression plain(QStringLiteral("^clients\\.[0-9]{8}-[0-9]{6}-[0-9]{3}(-[0-9]+)?\\.json$"));
        for (const QString &name : names)
            QVERIFY2(plain.match(name).hasMatch(), qPrintable(name));
        // These are the ones a ranking by raw text would keep: U+0660 sorts after "9", so their
        // names would look newer than those in plain digits.
        for (const QString &path : older)
            QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
        return;
    }

    // The stored history: entries an older version wrote in the locale's
    // digits beside one in plain digits.
    const QJsonArray stored{
        QJsonObject{{"name", "OLD A"}, {"code", "A"}, {"timestamp", inArabicDigits("2026-01-05T10:00:00")}},
        QJsonObject{{"name", "OLD B"}, {"code", "B"}, {"timestamp", "2026-01-04T09:00:00"}},
        QJsonObject{{"name", "OLD C"}, {"code", "C"}, {"timestamp", inArabicDigits("2025-12-31T23:00:00")}},
    };
    QVERIFY(saveProtectedJson("report_logs.json", QJsonDocument(stored)));
    QString error;
    QVERIFY2(appendReportLog("NEW", "N", "/reports/N.pdf", &error), qPrintable(error));
    QJsonArray saved;
    // Saved as well because the client record has a date of its own, written separately from the
    // history entry and checked at the end.
    QVERIFY2(
        storeClientReportRecord(QJsonObject{{"name", "NEW"}}, "N", "/reports/N.pdf", "vorn_wellness", &saved, &error),
        qPrintable(error));
    const QJsonArray history = loadProtectedJson("report_logs.json").array();
    QStringList order;
    for (const QJsonValue &entry : history)
        order << entry.toObject().value("name").toString();
    QCOMPARE(order, (QStringList{"NEW", "OLD A", "OLD B", "OLD C"}));
    const QRegularExpression plainTime(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}$"));
    QVERIFY2(plainTime.match(history.first().toObject().value("timestamp").toString()).hasMatch(),
             qPrintable(history.first().toObject().value("timestamp").toString()));
    // init() left no client list, so the first record is the one just saved. Its date must end in
    // Z, while the history time above must not.
    const QString reportDate = loadClients().first().toObject().value("report_date").toString();
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z$"))
                 .match(reportDate)
                 .hasMatch(),
             qPrintable(reportDate));
}

VORNEXA_TEST_MAIN_CORE(TestClientList)
#include "tst_clientlist.moc"
