// Wellness connections on a real, freshly seeded knowledge base.

#include "TestSupport.h"

#include "knowledge/KnowledgeBase.h"
#include "knowledge/KnowledgeBaseSchema.h"
#include "sections/WellnessConnections.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// The name is derived from the id so that the names listed by a connection can be told apart from
// its ids.
QJsonObject system(const QString &id, const QString &status)
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), id + QStringLiteral(" name")},
                       {QStringLiteral("status"), status}};
}

QStringList ids(const QJsonArray &connections)
{
    QStringList result;
    for (const QJsonValue &value : connections)
        result << value.toObject().value(QStringLiteral("id")).toString();
    return result;
}

} // namespace

// Runs buildWellnessConnections against an SQLite file that is created and seeded anew for each
// test run, data rows included. The systems passed in decide which stored connections come back,
// and the tests compare their ids, order and lists. Two tests change the table first, which is
// possible without affecting the others because init() and cleanup() replace the whole database.
class WellnessConnectionsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void activeSystemsSelectConnections_data();
    void activeSystemsSelectConnections();
    void aConnectionListsItsActiveSystemsInItsOwnOrder();
    void aZeroMinimumKeepsTheRowWithEmptyLists();
    void aBrokenTableFailsWithItsError();

private:
    bool exec(const QString &sql);
    // Both objects belong to the fixture: init() creates them, cleanup() deletes them and sets
    // them back to null. The knowledge base has its file inside the directory, so it must be
    // deleted first.
    QTemporaryDir *m_dir = nullptr;
    KnowledgeBase *m_kb = nullptr;
};

void WellnessConnectionsTest::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_kb = new KnowledgeBase;
    QString error;
    QVERIFY2(m_kb->open(m_dir->filePath(QStringLiteral("kb.sqlite")), &error), qPrintable(error));
    // This step fills in the stored connections too: ids such as rest-recovery-loop are expected
    // below, though no test inserts them.
    QVERIFY2(ensureKnowledgeBaseSchema(m_kb->database(), &error), qPrintable(error));
}

void WellnessConnectionsTest::cleanup()
{
    // Deleting the knowledge base before the directory lets go of the file first, since Windows
    // refuses to remove a file that is still open.
    delete m_kb;
    m_kb = nullptr;
    delete m_dir;
    m_dir = nullptr;
    // Qt keeps connections in a global list, so a name left behind here would remain for the next
    // test.
    QVERIFY(QSqlDatabase::connectionNames().isEmpty());
}

// The query is local and ends with the call, so no statement outlives the database connection. A
// failure is returned as false, without its error text.
bool WellnessConnectionsTest::exec(const QString &sql)
{
    QSqlQuery query(m_kb->database());
    return query.exec(sql);
}

void WellnessConnectionsTest::activeSystemsSelectConnections_data()
{
    QTest::addColumn<QJsonArray>("systems");
    QTest::addColumn<QStringList>("expected");
    // Both active statuses count, wellness_support as well as discussion_priority, and the two
    // systems together are enough for two connections.
    QTest::newRow("sleep and brain active")
        << QJsonArray{system("sleep-recovery", "wellness_support"), system("brain-nervous", "discussion_priority"),
                      system("heart-circulation", "baseline")}
        << QStringList{"rest-recovery-loop", "hormonal-rest-loop"};
    QTest::newRow("one of four active is not enough")
        << QJsonArray{system("metabolism-blood-sugar", "discussion_priority")} << QStringList();
    QTest::newRow("context and baseline never count")
        << QJsonArray{system("sleep-recovery", "context_available"), system("brain-nervous", "baseline")}
        << QStringList();
    QTest::newRow("no systems at all") << QJsonArray() << QStringList();
    // The text is a valid system id, but only objects count. That leaves brain-nervous alone,
    // which is not enough for the pair that the first row selects.
    QTest::newRow("non-object elements are ignored")
        << QJsonArray{QStringLiteral("sleep-recovery"), system("brain-nervous", "wellness_support")} << QStringList();
}

void WellnessConnectionsTest::activeSystemsSelectConnections()
{
    QFETCH(QJsonArray, systems);
    QFETCH(QStringList, expected);
    QString error;
    QCOMPARE(ids(buildWellnessConnections(m_kb->database(), systems, &error)), expected);
    QVERIFY(error.isEmpty());
}

void WellnessConnectionsTest::aConnectionListsItsActiveSystemsInItsOwnOrder()
{
    const QJsonArray systems{system("sleep-recovery", "wellness_support"),
                             system("brain-nervous", "discussion_priority")};
    const QJsonObject rest = buildWellnessConnections(m_kb->database(), systems).at(0).toObject();
    // The systems were passed with sleep-recovery first. The result begins with brain-nervous, so
    // the order comes from the stored connection, and the names follow the ids.
    QCOMPARE(rest.value(QStringLiteral("active_system_ids")).toArray(),
             (QJsonArray{QStringLiteral("brain-nervous"), QStringLiteral("sleep-recovery")}));
    QCOMPARE(rest.value(QStringLiteral("active_system_names")).toArray(),
             (QJsonArray{QStringLiteral("brain-nervous name"), QStringLiteral("sleep-recovery name")}));
    QCOMPARE(rest.value(QStringLiteral("title")).toString(), QStringLiteral("Stress, sleep & recovery loop"));
    QCOMPARE(rest.value(QStringLiteral("source")).toString(), QStringLiteral("sqlite_wellness_connections_v9"));
    QVERIFY(rest.value(QStringLiteral("conversation_flow")).toArray().size() >= 2);
}

void WellnessConnectionsTest::aZeroMinimumKeepsTheRowWithEmptyLists()
{
    // The INSERT names no columns, so its eight values must match the table's columns in number
    // and order. The system ids are joined by a vertical bar, and the 0 after them is the minimum
    // of active systems.
    QVERIFY(exec(QStringLiteral("INSERT INTO wellness_connections VALUES('local-open','Open loop',"
                                "'digestive|respiratory',0,'Always shown.','Ask|Listen',0,1)")));
    const QJsonArray connections = buildWellnessConnections(m_kb->database(), QJsonArray());
    // With no active system the condition is 0 of at least 0, which holds for this row. The seeded
    // connections stay out because none of them is satisfied by zero.
    QCOMPARE(ids(connections), QStringList{"local-open"});
    QVERIFY(connections.at(0).toObject().value(QStringLiteral("active_system_ids")).toArray().isEmpty());
    QVERIFY(connections.at(0).toObject().value(QStringLiteral("active_system_names")).toArray().isEmpty());
}

void WellnessConnectionsTest::aBrokenTableFailsWithItsError()
{
    // Renaming keeps the rows but takes away the name the query uses, so reading fails inside
    // SQLite.
    QVERIFY(exec(QStringLiteral("ALTER TABLE wellness_connections RENAME TO old_connections")));
    QString error;
    // These two systems select connections in the tests above, so an empty result here comes from
    // the failed query and not from a lack of matches.
    const QJsonArray systems{system("sleep-recovery", "wellness_support"),
                             system("brain-nervous", "discussion_priority")};
    QVERIFY(buildWellnessConnections(m_kb->database(), systems, &error).isEmpty());
    QVERIFY2(error.contains(QStringLiteral("no such table")), qPrintable(error));
}

VORNEXA_TEST_MAIN_CORE(WellnessConnectionsTest)
#include "tst_sections_wellnessconnections.moc"
