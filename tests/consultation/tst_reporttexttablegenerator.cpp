// The build step that compiles the report text table refuses a table file
// with a wrong row count, a missing or empty cell, or a carriage return.

#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Runs the table generator as a separate process, once on the repository's own table and then on
// copies damaged in one way each. The table is read as raw bytes, written into a temporary
// directory and handed over with an output path and the expected row count. Success is judged by
// the exit code and the generated rows, refusal by exit code 1 and a message naming the cause.
QByteArray tableFile()
{
    QFile file(QStringLiteral(VORNEXA_SOURCE_DIR "/src/consultation/core/ReportTextTable.tsv"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

vornexa::test::ProcessResult generate(const QTemporaryDir &dir, const QByteArray &table)
{
    QFile file(dir.filePath(QStringLiteral("table.tsv")));
    if (!file.open(QIODevice::WriteOnly) || file.write(table) != table.size())
        return {};
    // Closing flushes the buffered bytes; without it the generator could read a table that is cut
    // short.
    file.close();
    return vornexa::test::runProcess(QStringLiteral(VORNEXA_TABLE_GENERATOR),
                                     {file.fileName(), dir.filePath(QStringLiteral("out.inc")), QStringLiteral("398")});
}

} // namespace

class ReportTextTableGeneratorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theRepositoryTableCompiles()
    {
        QTemporaryDir dir;
        const vornexa::test::ProcessResult result = generate(dir, tableFile());
        QCOMPARE(result.exitCode, 0);
        QFile out(dir.filePath(QStringLiteral("out.inc")));
        QVERIFY(out.open(QIODevice::ReadOnly));
        // Each generated row ends with this sequence, so counting it counts the rows.
        QCOMPARE(out.readAll().count("},\n"), 398);
    }

    void aBrokenTableStopsTheBuild_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QByteArray>("message");
        const QByteArray good = tableFile();
        QByteArray shortTable = good;
        // Dropping the final line break first makes lastIndexOf find the one before the last row.
        // Keeping everything up to and including that break leaves 397 complete rows.
        shortTable.chop(1);
        shortTable = shortTable.left(shortTable.lastIndexOf('\n') + 1);
        QTest::newRow("397 rows") << shortTable << QByteArray("397 rows, expected 398");
        QTest::newRow("399 rows") << good + "A\tB\tC\n" << QByteArray("399 rows, expected 398");
        // 397 rows plus one damaged row make 398 again, so the row count is right and the message
        // has to be about the cell.
        QTest::newRow("empty cell") << QByteArray(shortTable + "A\t\tC\n") << QByteArray("line 398 has an empty cell");
        QTest::newRow("empty last cell") << QByteArray(shortTable + "A\tB\t\n")
                                         << QByteArray("line 398 has an empty cell");
        QTest::newRow("two cells") << QByteArray(shortTable + "A\tB\n") << QByteArray("line 398 has 2 cells");
        QTest::newRow("carriage return") << QByteArray(shortTable + "A\tB\tC\r\n") << QByteArray("carriage return");
    }

    void aBrokenTableStopsTheBuild()
    {
        QFETCH(QByteArray, table);
        QFETCH(QByteArray, message);
        QTemporaryDir dir;
        const vornexa::test::ProcessResult result = generate(dir, table);
        // The exit code means something only once the process has ended by itself.
        QVERIFY(result.finished);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.standardError.contains(message), result.standardError.constData());
    }
};

VORNEXA_TEST_MAIN_CORE(ReportTextTableGeneratorTest)
#include "tst_reporttexttablegenerator.moc"
