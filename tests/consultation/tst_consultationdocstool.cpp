// vornexa-consultation-docs run as a separate process: the table, text and
// document translation with the client's words protected, the mind map PDF
// and its exit codes.

#include "TestSupport.h"

#include "MindMapFixtures.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

vornexa::test::ProcessResult docs(const QStringList &arguments)
{
    return vornexa::test::runProcess(QStringLiteral(VORNEXA_BIN_DIR "/vornexa-consultation-docs"), arguments);
}

QString writeJson(const QTemporaryDir &dir, const QString &name, const QJsonObject &object)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(object).toJson());
    return path;
}

} // namespace

class ConsultationDocsToolTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tablePrintsEveryRowWithItsNumber()
    {
        const vornexa::test::ProcessResult result = docs({QStringLiteral("table")});
        QCOMPARE(result.exitCode, 0);
        const QStringList lines = QString::fromUtf8(result.standardOutput).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 271);
        QCOMPARE(lines.at(111), QStringLiteral("111\tOverview\tPangkalahatang buod\tKinatibuk-ang sumaryo"));
        for (const QString &line : lines)
            QCOMPARE(line.count(QLatin1Char('\t')), 3);
    }

    void translateKeepsTheClientsWords()
    {
        QTemporaryDir dir;
        const QString client = writeJson(dir, QStringLiteral("client.json"), mindMapClient());
        vornexa::test::ProcessResult result =
            docs({QStringLiteral("translate"), QStringLiteral("Tagalog"), QStringLiteral("Close. Overview")});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(QString::fromUtf8(result.standardOutput), QStringLiteral("Isara. Pangkalahatang buod\n"));
        // "Sleep" is one of the client's own answers.
        result = docs({QStringLiteral("translate"), QStringLiteral("cb"), QStringLiteral("Sleep"),
                       QStringLiteral("--client"), client});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(QString::fromUtf8(result.standardOutput), QStringLiteral("Sleep\n"));
    }

    void translateJsonPrintsTheTranslatedDocument()
    {
        QTemporaryDir dir;
        const QString document = writeJson(dir, QStringLiteral("doc.json"),
                                           QJsonObject{{QStringLiteral("title"), QStringLiteral("Overview")},
                                                       {QStringLiteral("status"), QStringLiteral("Overview")}});
        const vornexa::test::ProcessResult result =
            docs({QStringLiteral("translate-json"), QStringLiteral("tl"), document});
        QCOMPARE(result.exitCode, 0);
        const QJsonObject out = QJsonDocument::fromJson(result.standardOutput).object();
        QCOMPARE(out.value(QStringLiteral("title")).toString(), QStringLiteral("Pangkalahatang buod"));
        QCOMPARE(out.value(QStringLiteral("status")).toString(), QStringLiteral("Overview"));
        QVERIFY(result.standardOutput.contains("\n    \""));
    }

    void mindMapPdfWritesOnePagePerBranch()
    {
        QTemporaryDir dir;
        const QString record = writeJson(dir, QStringLiteral("record.json"),
                                         QJsonObject{{QStringLiteral("client"), mindMapClient()},
                                                     {QStringLiteral("wellness_consultation"), mindMapConsultation()}});
        const QString pdf = dir.filePath(QStringLiteral("map.pdf"));
        vornexa::test::ProcessResult result = docs({QStringLiteral("mind-map-pdf"), record, pdf, QStringLiteral("tl")});
        QCOMPARE(result.exitCode, 0);
        const QString info =
            QString::fromUtf8(vornexa::test::runProcess(QStringLiteral("pdfinfo"), {pdf}).standardOutput);
        QVERIFY2(QRegularExpression(QStringLiteral("Pages:\\s+3\\n")).match(info).hasMatch(), qPrintable(info));

        QFile blocker(dir.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        result = docs({QStringLiteral("mind-map-pdf"), record, blocker.fileName() + QStringLiteral("/map.pdf"),
                       QStringLiteral("tl")});
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.standardError.contains("PDF export failed."));
    }

    void badArgumentsExitWithTwo_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("none") << QStringList();
        QTest::newRow("unknown command") << QStringList{QStringLiteral("print")};
        QTest::newRow("table with an argument") << QStringList{QStringLiteral("table"), QStringLiteral("x")};
        QTest::newRow("translate without text") << QStringList{QStringLiteral("translate"), QStringLiteral("tl")};
        QTest::newRow("client option without file") << QStringList{QStringLiteral("translate"), QStringLiteral("tl"),
                                                                   QStringLiteral("x"), QStringLiteral("--client")};
        QTest::newRow("unreadable client")
            << QStringList{QStringLiteral("translate"), QStringLiteral("tl"), QStringLiteral("x"),
                           QStringLiteral("--client"), QStringLiteral("/nonexistent/client.json")};
        QTest::newRow("unreadable document")
            << QStringList{QStringLiteral("translate-json"), QStringLiteral("tl"), QStringLiteral("/nonexistent.json")};
        QTest::newRow("unreadable record")
            << QStringList{QStringLiteral("mind-map-pdf"), QStringLiteral("/nonexistent.json"),
                           QStringLiteral("out.pdf"), QStringLiteral("tl")};
        QTest::newRow("mind map without language")
            << QStringList{QStringLiteral("mind-map-pdf"), QStringLiteral("record.json"), QStringLiteral("out.pdf")};
    }

    void badArgumentsExitWithTwo()
    {
        QFETCH(QStringList, arguments);
        const vornexa::test::ProcessResult result = docs(arguments);
        QVERIFY(result.finished);
        QCOMPARE(result.exitCode, 2);
        QVERIFY(!result.standardError.isEmpty());
    }

    void aFileThatIsNotJsonExitsWithTwo()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("bad.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{not json");
        file.close();
        const vornexa::test::ProcessResult result =
            docs({QStringLiteral("translate-json"), QStringLiteral("tl"), file.fileName()});
        QCOMPARE(result.exitCode, 2);
        QVERIFY(result.standardError.contains("is not valid JSON"));
    }
};

VORNEXA_TEST_MAIN_CORE(ConsultationDocsToolTest)
#include "tst_consultationdocstool.moc"
