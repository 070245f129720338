// The client list as the workstation loads it at start-up: a real protected
// file in an isolated data root.

#include "TestSupport.h"

#include "storage/ClientList.h"
#include "storage/ProtectedDataStore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

class TestClientList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void storedListIsLoadedAsSaved();
    void unusableFileReadsAsEmpty_data();
    void unusableFileReadsAsEmpty();

private:
    QTemporaryDir root;
};

void TestClientList::init()
{
    QVERIFY(root.isValid());
    qputenv("HALCYRENTIX_DATA_ROOT", root.path().toLocal8Bit());
    QFile::remove(dataFilePath("clients.json"));
    QVERIFY(!QFileInfo::exists(dataFilePath("clients.json")));
}

void TestClientList::storedListIsLoadedAsSaved()
{
    QJsonObject first{{"name", "MARIA SANTOS"}, {"age", "42"},
                      {"report_code", "session-1"}, {"report_url", "/reports/session-1.pdf"},
                      {"report_date", "2026-03-01T08:15:00Z"}, {"record_type", "vorn_wellness"}};
    QJsonObject second{{"name", "Jose Cruz "}, {"report_code", "summary"},
                       {"report_url", "/reports/summary.pdf"}, {"report_date", "2026-02-27T17:00:09Z"},
                       {"record_type", "intake_wellness"}, {"conditions", QJsonArray{"asthma"}}};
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

void TestClientList::unusableFileReadsAsEmpty_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
    QTest::addColumn<bool>("throughStore");

    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("not JSON") << QByteArray("[{\"name\": \"MARIA") << false;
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
        QFile file(dataFilePath("clients.json"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }
    QCOMPARE(loadClients(), QJsonArray());
}

VORNEXA_TEST_MAIN_CORE(TestClientList)
#include "tst_clientlist.moc"
