// Every export the program writes goes through one atomic, owner-only
// writer: the self-check report file, the body report PDF, the receipt PDF,
// the four-page consultation PDF and the mind map PDF. Under umask 000 each
// is written 0600 (and a folder made for it 0700); on a full disk each
// keeps the previous file byte for byte, leaves nothing beside it, and says
// so in its own words.

#include "FileSizeLimit.h"
#include "ReportFixtures.h"
#include "TestSupport.h"

#include "app/CommandLineModes.h"
#include "consultation/ConsultationReportPdf.h"
#include "consultation/HealthMindMapDialog.h"
#include "report/ReceiptPrinting.h"
#include "report/ReportPrinting.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>

namespace {

// Writes the export to path; the caller's failure text, or empty on success.
using Writer = std::function<QString(const QString &path)>;

QJsonObject consultationRecord()
{
    QFile file(QStringLiteral(VORNEXA_SOURCE_DIR "/tests/consultation/data/summary-rich-record.json"));
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

QString selfCheckReport(const QString &path)
{
    const int exitCode =
        runSelfCheckMode({QStringLiteral("vornexa"), QStringLiteral("--self-check"), QStringLiteral("--output"), path},
                         QDir::tempPath());
    return exitCode == 2 ? QStringLiteral("exit code 2") : QString();
}

QString bodyReport(const QString &path)
{
    QString error;
    return exportReportPdf(reportfixtures::completedScan(), path, &error, 0) ? QString() : error;
}

QString receipt(const QString &path)
{
    const ReceiptJobResult result = saveReceiptPdf58(QStringLiteral("WELLNESS SUMMARY\nClient: ANA\nSleep: 6 h"), path);
    return result.ok ? QString() : result.message;
}

QString consultation(const QString &path)
{
    const ConsultationReportResult result = createConsultationPdf(consultationRecord(), path, QStringLiteral("en"));
    return result.ok ? QString() : result.statusMessage;
}

QString mindMap(const QString &path)
{
    const QJsonObject record = consultationRecord();
    return exportHealthMindMapPdf(path, record.value(QStringLiteral("client")).toObject(),
                                  record.value(QStringLiteral("wellness_consultation")).toObject(),
                                  QStringLiteral("en"))
               ? QString()
               : QStringLiteral("false");
}

int modeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

} // namespace

Q_DECLARE_METATYPE(Writer)

class TestExportWriters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void exportsAreOwnerOnlyAndAFullDiskKeepsThePreviousFile_data();
    void exportsAreOwnerOnlyAndAFullDiskKeepsThePreviousFile();

private:
    QTemporaryDir m_dataRoot;
};

void TestExportWriters::initTestCase()
{
    QVERIFY(m_dataRoot.isValid());
    qputenv("HALCYRENTIX_DATA_ROOT", m_dataRoot.path().toUtf8());
}

void TestExportWriters::exportsAreOwnerOnlyAndAFullDiskKeepsThePreviousFile_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<int>("limit"); // bytes: below the export's size
    QTest::addColumn<QString>("failure");
    QTest::newRow("self-check report") << Writer(selfCheckReport) << 256 << "exit code 2";
    QTest::newRow("body report PDF") << Writer(bodyReport) << 4096 << "Could not save the PDF safely.";
    QTest::newRow("receipt PDF") << Writer(receipt) << 2048 << "Could not commit the receipt PDF safely.";
    QTest::newRow("four-page consultation PDF")
        << Writer(consultation) << 4096 << "Could not commit the PDF safely. The previous file was retained.";
    QTest::newRow("mind map PDF") << Writer(mindMap) << 4096 << "false";
}

void TestExportWriters::exportsAreOwnerOnlyAndAFullDiskKeepsThePreviousFile()
{
    QFETCH(Writer, writer);
    QFETCH(int, limit);
    QFETCH(QString, failure);

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("exports"));
    QVERIFY(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/export.out");

    // Under umask 000: owner-only all the same.
    const mode_t previous = ::umask(0);
    const QString written = writer(target);
    ::umask(previous);
    QVERIFY2(written.isEmpty(), qPrintable(written));
    QCOMPARE(modeOf(target), 0600);
    const QByteArray before = vornexa::test::readBytes(target);
    QVERIFY(before.size() > limit);

    // A full disk: the caller's own failure, the previous file kept.
    QString refused;
    {
        vornexa::test::FileSizeLimit full{rlim_t(limit)};
        QVERIFY(full.active());
        refused = writer(target);
    }
    QCOMPARE(refused, failure);
    QCOMPARE(vornexa::test::readBytes(target), before);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("export.out")});
}

VORNEXA_TEST_MAIN_WIDGETS(TestExportWriters)
#include "tst_exportwriters.moc"
