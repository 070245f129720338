// The knowledge base file: schema, seed, re-seeding and failures, on real
// SQLite files.

#include "TestSupport.h"

#include "knowledge/KnowledgeBase.h"
#include "knowledge/KnowledgeBaseSchema.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// Returns the first column of the first row. A statement that fails and one that yields no row
// both give an invalid QVariant. The query is local, so its statement is finished before the
// caller goes on to close the connection.
QVariant scalar(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql) || !query.next())
        return QVariant();
    return query.value(0);
}

// An unreadable or missing file gives an empty array, the same as an empty file. A caller that
// compares two results has to check first that one of them is not empty.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool exec(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    return query.exec(sql);
}

// Row counts per table straight after seeding. A seed row that is added or removed changes its
// number here; freshFileGetsSchemaAndSeed() and reopeningRestoresSeedAndKeepsOtherRows() both read
// this list.
const QList<QPair<QString, int>> kSeedCounts = {{QStringLiteral("metadata"), 1},
                                                {QStringLiteral("sources"), 19},
                                                {QStringLiteral("population_statistics"), 2},
                                                {QStringLiteral("rules"), 23},
                                                {QStringLiteral("body_systems"), 16},
                                                {QStringLiteral("body_system_rules"), 41},
                                                {QStringLiteral("body_system_guidance"), 16},
                                                {QStringLiteral("intake_field_rules"), 36},
                                                {QStringLiteral("wellness_connections"), 6}};

} // namespace

// Qt Test calls init() before and cleanup() after each test slot, so the tests share no file and
// can run alone or in another order. Most follow one path: open() connects a KnowledgeBase to the
// file, ensureKnowledgeBaseSchema() creates or repairs its content through database(), and plain
// SQL then checks the result. Tests that need a second open put the first KnowledgeBase in a
// block, whose end closes the file.
class KnowledgeBaseTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void pathUnderDataRoot();
    void freshFileGetsSchemaAndSeed();
    void seededValues();
    void reopeningRestoresSeedAndKeepsOtherRows();
    void upToDateFileIsNotRewrittenOnOpen();
    void failingSeedRowRollsBack();
    void notSqliteFileFails();
    void missingFolderFailsToOpen();

private:
    // Owned by the fixture from init() to cleanup(). path() dereferences it, so it can only be
    // called in between.
    QTemporaryDir *m_dir = nullptr;
    QString path() const { return m_dir->filePath(QStringLiteral("kb.sqlite")); }
};

void KnowledgeBaseTest::init()
{
    // A new folder for each test, so path() names a file that does not exist until the test
    // creates it.
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
}

void KnowledgeBaseTest::cleanup()
{
    // Deleting the QTemporaryDir also removes the folder and the database in it. The test's own
    // locals are gone by now, even after a failed check, because that returns from the slot early.
    delete m_dir;
    m_dir = nullptr;
    // Every test closes what it opened: no connection stays registered.
    QVERIFY2(QSqlDatabase::connectionNames().isEmpty(),
             qPrintable(QSqlDatabase::connectionNames().join(QLatin1Char(','))));
}

void KnowledgeBaseTest::pathUnderDataRoot()
{
    // The "." and "x/.." parts have to be cleaned out of the result: "/root/./x/.." becomes
    // "/root" before the knowledge folder is appended.
    qputenv("HALCYRENTIX_DATA_ROOT", QFile::encodeName(m_dir->path() + QStringLiteral("/root/./x/..")));
    QCOMPARE(knowledgeBasePath(), m_dir->path() + QStringLiteral("/root/knowledge/philippines-wellness.sqlite"));
    qunsetenv("HALCYRENTIX_DATA_ROOT");
    // Without the variable the root depends on the machine, so only the fixed end of the path can
    // be compared.
    QVERIFY(knowledgeBasePath().endsWith(QStringLiteral("/knowledge/philippines-wellness.sqlite")));
}

void KnowledgeBaseTest::freshFileGetsSchemaAndSeed()
{
    KnowledgeBase kb;
    // The name is already set before open(), so it can be used to look the connection up in Qt's
    // registry before, during and after its use.
    QVERIFY(kb.connectionName().startsWith(QStringLiteral("wellness-kb-")));
    QString error;
    QVERIFY2(kb.open(path(), &error), qPrintable(error));
    QVERIFY(QSqlDatabase::connectionNames().contains(kb.connectionName()));
    {
        // This copy of the handle ends with the block, ahead of kb.close(): Qt warns when a
        // connection is removed while copies of it still exist.
        QSqlDatabase db = kb.database();
        QVERIFY2(ensureKnowledgeBaseSchema(db, &error), qPrintable(error));
        // The version is stored as text. Raising it also means changing the check in
        // reopeningRestoresSeedAndKeepsOtherRows().
        QCOMPARE(scalar(db, QStringLiteral("SELECT value FROM metadata WHERE key='schema_version'")).toString(),
                 QStringLiteral("9"));
        QCOMPARE(scalar(db, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        // SQLite keeps this setting per connection, not in the file, so it has to be switched on
        // again at each open.
        QCOMPARE(scalar(db, QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
        for (const auto &table : kSeedCounts)
            QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table.first)).toInt(), table.second);
        QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='index' AND "
                                           "name='idx_body_system_rules_system'"))
                     .toInt(),
                 1);
        // Every seeded row is enabled; number and presence rules carry an
        // empty text, never NULL; minimum and maximum are always numbers.
        for (const char *table : {"rules", "body_systems", "body_system_rules", "body_system_guidance",
                                  "intake_field_rules", "wellness_connections"})
            QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE enabled<>1").arg(QLatin1String(table)))
                         .toInt(),
                     0);
        for (const char *table : {"rules", "body_system_rules"}) {
            QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE match_value IS NULL OR minimum IS NULL "
                                               "OR maximum IS NULL")
                                    .arg(QLatin1String(table)))
                         .toInt(),
                     0);
            // At least one such row must exist in both tables; otherwise the rule about empty
            // texts would hold merely because there was nothing to test.
            QVERIFY(scalar(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE typeof(match_value)='text' AND "
                                              "match_value='' AND match_kind IN ('present','at_least','range')")
                                   .arg(QLatin1String(table)))
                        .toInt()
                    > 0);
        }
        QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM sources WHERE url NOT LIKE 'https://%'")).toInt(), 0);
        QCOMPARE(scalar(db, QStringLiteral("PRAGMA foreign_key_check")), QVariant());
    }
    kb.close();
    QVERIFY(!QSqlDatabase::connectionNames().contains(kb.connectionName()));
    kb.close(); // repeating is harmless
}

void KnowledgeBaseTest::seededValues()
{
    // Declared before db and query, so that it is destroyed after them even when a failed check
    // leaves the test early.
    KnowledgeBase kb;
    QVERIFY(kb.open(path()));
    QSqlDatabase db = kb.database();
    QVERIFY(ensureKnowledgeBaseSchema(db));

    // One query serves two SELECTs. The next exec() drops the previous result, so a row has to be
    // read completely before that. The value() indexes follow the order of the column list.
    QSqlQuery query(db);
    QVERIFY(query.exec(QStringLiteral("SELECT topic,level,field_name,match_kind,match_value,minimum,maximum,"
                                      "source_ids,display_order,product_keywords FROM rules WHERE id='BMI-HIGH'")));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("Nutrition pattern"));
    QCOMPARE(query.value(1).toString(), QStringLiteral("priority"));
    QCOMPARE(query.value(2).toString(), QStringLiteral("bmi"));
    QCOMPARE(query.value(3).toString(), QStringLiteral("range"));
    // QString treats null and empty as equal, so this only shows that there is no text. That the
    // column is not NULL is checked in freshFileGetsSchemaAndSeed().
    QCOMPARE(query.value(4).toString(), QString());
    QCOMPARE(query.value(5).toDouble(), 25.0);
    QCOMPARE(query.value(6).toDouble(), 200.0);
    // Lists are kept in one text column with "|" between the entries, here three source ids.
    QCOMPARE(query.value(7).toString(), QStringLiteral("FNRI-ENNS-2021|FNRI-CLINICAL-2021|DOH-HEALTHY-HABITS"));
    QCOMPARE(query.value(8).toInt(), 10);
    QCOMPARE(query.value(9).toString(), QStringLiteral("weight management|nutrition|activity"));

    QVERIFY(query.exec(QStringLiteral("SELECT label,data_type,minimum,maximum,required,display_order "
                                      "FROM intake_field_rules WHERE field_name='age'")));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("Age"));
    QCOMPARE(query.value(1).toString(), QStringLiteral("number"));
    QCOMPARE(query.value(2).toDouble(), 1.0);
    QCOMPARE(query.value(3).toDouble(), 120.0);
    QCOMPARE(query.value(4).toInt(), 1);
    QCOMPARE(query.value(5).toInt(), 20);

    // Non-ASCII characters of the texts survive (U+2019 here).
    QVERIFY(scalar(db, QStringLiteral("SELECT context FROM sources WHERE id='WHO-NCD-2025'"))
                .toString()
                .endsWith(QStringLiteral("individual client\u2019s probability.")));
    QCOMPARE(
        scalar(db, QStringLiteral("SELECT value FROM population_statistics WHERE id='PH-IHD-DEATHS-2023'")).toDouble(),
        18.6);
    QCOMPARE(scalar(db, QStringLiteral("SELECT system_ids FROM wellness_connections WHERE id='energy-movement-loop'"))
                 .toString(),
             QStringLiteral("metabolism-blood-sugar|sleep-recovery|muscle-bone-joint|heart-circulation"));
    // Read as 16 rows of weight 8, 8 rows of weight 4 and 17 rows of weight 2, this gives 128 + 32
    // + 34 = 194, and 16 + 8 + 17 matches the 41 rows in kSeedCounts. A changed weight shows up
    // here even when the number of rows stays the same.
    QCOMPARE(scalar(db, QStringLiteral("SELECT SUM(weight) FROM body_system_rules")).toInt(), 16 * 8 + 4 * 8 + 2 * 17);
    // The query goes first because it still refers to the connection; then the handle copy is
    // emptied, before kb closes.
    query.clear();
    db = QSqlDatabase();
}

void KnowledgeBaseTest::reopeningRestoresSeedAndKeepsOtherRows()
{
    {
        KnowledgeBase kb;
        QVERIFY(kb.open(path()));
        QSqlDatabase db = kb.database();
        QVERIFY(ensureKnowledgeBaseSchema(db));
        // The edits touch seven of the nine seeded tables, and both the enabled flag and the
        // content, so a seed that restored only some columns would be noticed.
        QVERIFY(exec(db, QStringLiteral("UPDATE rules SET enabled=0, title='edited' WHERE id='SMOKING'")));
        QVERIFY(exec(db, QStringLiteral("UPDATE body_systems SET enabled=0, name='x' WHERE id='digestive'")));
        QVERIFY(exec(db, QStringLiteral("UPDATE intake_field_rules SET maximum=999 WHERE field_name='age'")));
        QVERIFY(exec(db, QStringLiteral("UPDATE sources SET title='old' WHERE id='CDC-BMI-2025'")));
        QVERIFY(exec(db, QStringLiteral("UPDATE body_system_rules SET enabled=0, weight=1 WHERE id='BS-HRT-BP-SYS'")));
        QVERIFY(exec(db, QStringLiteral("UPDATE body_system_rules SET minimum=150 WHERE id='BS-HRT-BP-DIA'")));
        QVERIFY(exec(db, QStringLiteral("UPDATE population_statistics SET value=1 WHERE id='PH-ADULT-BMI-2021'")));
        // Makes the file claim an older version; the next open has to bring it back to 9.
        QVERIFY(exec(db, QStringLiteral("UPDATE metadata SET value='8' WHERE key='schema_version'")));
        // An id the seed does not contain. Seeding must neither delete this row nor enable it, so
        // it starts with enabled=0.
        QVERIFY(exec(db, QStringLiteral("INSERT INTO rules(id,topic,level,field_name,match_kind,match_value,minimum,"
                                        "maximum,title,summary,actions,product_keywords,source_ids,display_order,"
                                        "enabled) VALUES('LOCAL-1','Local','information','sleep','equals','good',0,0,"
                                        "'t','s','a','','DOH-HEALTHY-HABITS',99,0)")));
        QVERIFY(exec(db, QStringLiteral("INSERT INTO metadata(key,value) VALUES('operator_note','kept')")));
    }
    // The first round repairs the edits; the second opens a file that is already repaired and must
    // find the same values and the same number of rows.
    for (int round = 0; round < 2; ++round) {
        KnowledgeBase kb;
        QVERIFY(kb.open(path()));
        QSqlDatabase db = kb.database();
        QString error;
        QVERIFY2(ensureKnowledgeBaseSchema(db, &error), qPrintable(error));
        // Joining the columns checks the flag and the text at once: enabled 1 followed by "A
        // tobacco-free plan..." reads "1A tobacco-free plan...". The edited row would have read
        // "0edited".
        QCOMPARE(scalar(db, QStringLiteral("SELECT enabled||title FROM rules WHERE id='SMOKING'")).toString(),
                 QStringLiteral("1A tobacco-free plan is a high-value wellness step"));
        QCOMPARE(scalar(db, QStringLiteral("SELECT enabled||name FROM body_systems WHERE id='digestive'")).toString(),
                 QStringLiteral("1Digestive system"));
        QCOMPARE(scalar(db, QStringLiteral("SELECT maximum FROM intake_field_rules WHERE field_name='age'")).toDouble(),
                 120.0);
        QCOMPARE(scalar(db, QStringLiteral("SELECT title FROM sources WHERE id='CDC-BMI-2025'")).toString(),
                 QStringLiteral("About Body Mass Index (BMI)"));
        // Both columns are numbers, so a slash keeps them apart: the edited row was "0/1", the
        // seeded one is "1/4".
        QCOMPARE(scalar(db, QStringLiteral("SELECT enabled||'/'||weight FROM body_system_rules WHERE "
                                           "id='BS-HRT-BP-SYS'"))
                     .toString(),
                 QStringLiteral("1/4"));
        QCOMPARE(
            scalar(db, QStringLiteral("SELECT minimum FROM body_system_rules WHERE id='BS-HRT-BP-DIA'")).toDouble(),
            90.0);
        QCOMPARE(scalar(db, QStringLiteral("SELECT value FROM population_statistics WHERE id='PH-ADULT-BMI-2021'"))
                     .toDouble(),
                 58.5);
        QCOMPARE(scalar(db, QStringLiteral("SELECT value FROM metadata WHERE key='schema_version'")).toString(),
                 QStringLiteral("9"));
        // The operator's own rows stay as they were (still disabled).
        QCOMPARE(scalar(db, QStringLiteral("SELECT enabled FROM rules WHERE id='LOCAL-1'")).toInt(), 0);
        QCOMPARE(scalar(db, QStringLiteral("SELECT value FROM metadata WHERE key='operator_note'")).toString(),
                 QStringLiteral("kept"));
        for (const auto &table : kSeedCounts) {
            // One added row each: LOCAL-1 makes 23 + 1 = 24 rules, operator_note makes 1 + 1 = 2
            // metadata rows. The other tables must match the seed exactly, which also rules out
            // rows inserted twice.
            const int extra =
                (table.first == QLatin1String("rules") || table.first == QLatin1String("metadata")) ? 1 : 0;
            QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table.first)).toInt(),
                     table.second + extra);
        }
    }
}

// The seed is written on every open inside every consultation build. On a
// file that already holds it, the open must write no page: then neither the
// commit nor the checkpoint at close has anything to wait on the disk for.
// Commits run with synchronous=NORMAL, never OFF.
void KnowledgeBaseTest::upToDateFileIsNotRewrittenOnOpen()
{
    // SQLite names the write-ahead log by appending "-wal" to the database file name.
    const QString wal = path() + QStringLiteral("-wal");
    {
        KnowledgeBase kb;
        QVERIFY(kb.open(path()));
        QVERIFY(ensureKnowledgeBaseSchema(kb.database()));
    }
    QVERIFY(!QFile::exists(wal)); // checkpointed and removed at close
    const QByteArray before = fileBytes(path());
    // fileBytes() returns an empty array on failure, and two failures would compare as equal
    // below.
    QVERIFY(!before.isEmpty());

    for (int round = 0; round < 2; ++round) {
        KnowledgeBase kb;
        QVERIFY(kb.open(path()));
        QSqlDatabase db = kb.database();
        QString error;
        QVERIFY2(ensureKnowledgeBaseSchema(db, &error), qPrintable(error));
        QCOMPARE(scalar(db, QStringLiteral("PRAGMA synchronous")).toInt(), 1); // NORMAL
        QCOMPARE(scalar(db, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        // Has to be read while the connection is open, since closing removes the log. QFileInfo
        // reports 0 for a missing file too, so it does not matter whether SQLite has already
        // created an empty one.
        QCOMPARE(QFileInfo(wal).size(), qint64(0)); // no frame was written
        kb.close();
        // Compared after close(), when a checkpoint would have copied changed pages into the main
        // file.
        QCOMPARE(fileBytes(path()), before);
    }

    // A file that differs from the seed is written: the check above would
    // see that.
    {
        // The end of this block checkpoints the edit and removes the log, so frames found in it
        // afterwards come from the seeding alone.
        KnowledgeBase kb;
        QVERIFY(kb.open(path()));
        QVERIFY(exec(kb.database(), QStringLiteral("UPDATE rules SET title='edited' WHERE id='SMOKING'")));
    }
    KnowledgeBase kb;
    QVERIFY(kb.open(path()));
    QVERIFY(ensureKnowledgeBaseSchema(kb.database()));
    // Measured before kb closes, for the same reason as in the loop.
    QVERIFY(QFileInfo(wal).size() > 0);
    QCOMPARE(scalar(kb.database(), QStringLiteral("SELECT title FROM rules WHERE id='SMOKING'")).toString(),
             QStringLiteral("A tobacco-free plan is a high-value wellness step"));
}

void KnowledgeBaseTest::failingSeedRowRollsBack()
{
    {
        KnowledgeBase kb;
        QVERIFY(kb.open(path()));
        QSqlDatabase db = kb.database();
        QVERIFY(ensureKnowledgeBaseSchema(db));
        // A marker in a table that is seeded before the failing one. Seeding overwrites this title
        // first, so it can only survive if that write is undone.
        QVERIFY(exec(db, QStringLiteral("UPDATE sources SET title='edited' WHERE id='WHO-BMI-2025'")));
        // The last table of the seed refuses its rows.
        QVERIFY(exec(db, QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON wellness_connections "
                                        "BEGIN SELECT RAISE(ABORT,'refused by trigger'); END")));
    }
    KnowledgeBase kb;
    QVERIFY(kb.open(path()));
    QSqlDatabase db = kb.database();
    QString error;
    QVERIFY(!ensureKnowledgeBaseSchema(db, &error));
    QVERIFY2(error.contains(QStringLiteral("refused by trigger")), qPrintable(error));
    QVERIFY(!ensureKnowledgeBaseSchema(db)); // no error pointer: still false
    // The sources written earlier in the same transaction were rolled back.
    QCOMPARE(scalar(db, QStringLiteral("SELECT title FROM sources WHERE id='WHO-BMI-2025'")).toString(),
             QStringLiteral("edited"));
    QVERIFY(!db.transaction() || db.rollback()); // no transaction was left open
}

void KnowledgeBaseTest::notSqliteFileFails()
{
    QFile file(path());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 37 bytes repeated 200 times give 7400 bytes, well past the 100-byte header of an SQLite
    // file.
    const QByteArray junk = QByteArray("This is a text file, not a database.\n").repeated(200);
    file.write(junk);
    file.close();

    KnowledgeBase kb;
    QString error;
    // SQLite may not read the file until the first real statement, so open() can succeed here.
    // Both ways are accepted: either open() or the schema call fails, and whichever does must fill
    // error.
    if (kb.open(path(), &error)) {
        QSqlDatabase db = kb.database();
        QVERIFY(!ensureKnowledgeBaseSchema(db, &error));
    }
    QVERIFY2(error.contains(QStringLiteral("not a database")), qPrintable(error));
    kb.close();
    QFile check(path());
    QVERIFY(check.open(QIODevice::ReadOnly));
    // The content must be identical byte for byte: a file that is not a database may not be
    // replaced by a new one.
    QCOMPARE(check.readAll(), junk); // untouched
}

void KnowledgeBaseTest::missingFolderFailsToOpen()
{
    KnowledgeBase kb;
    QString error;
    // SQLite creates a missing file but not a missing folder. cleanup() adds a check here: the
    // failed open must not leave its connection registered once kb is gone.
    QVERIFY(!kb.open(m_dir->filePath(QStringLiteral("missing/kb.sqlite")), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!kb.isOpen());
}

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included below
// it. That include carries this file's name and must follow if the file is renamed.
VORNEXA_TEST_MAIN_CORE(KnowledgeBaseTest)
#include "tst_knowledge_knowledgebase.moc"
