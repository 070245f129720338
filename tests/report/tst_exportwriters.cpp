// Every file the program writes for the operator goes through one atomic,
// owner-only writer: the self-check report file, the body report PDF, the
// receipt PDF, the four-page consultation PDF, the mind map PDF, the
// configuration file and the field picture sent for review. Under umask 000
// each is written 0600 (and a folder made for it 0700); on a full disk each
// keeps the previous file byte for byte, leaves nothing beside it and says
// so in its own words, and the atomic writer's log line gives the system's
// reason.

#include "FileSizeLimit.h"
#include "LogRecorder.h"
#include "ReportFixtures.h"
#include "TestSupport.h"

#include "app/CommandLineModes.h"
#include "consultation/ConsultationReportPdf.h"
#include "consultation/HealthMindMapDialog.h"
#include "liveblood/AiImageReview.h"
#include "report/ReceiptPrinting.h"
#include "report/ReportPrinting.h"
#include "storage/AppConfigStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <opencv2/core.hpp>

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

QString configurationFile(const QString &path)
{
    QJsonObject branding;
    for (int i = 0; i < 24; ++i)
        branding.insert(QStringLiteral("line_%1").arg(i), QStringLiteral("Clinic settings kept across restarts"));
    QString error;
    return writeJsonObjectFile(path, QJsonObject{{QStringLiteral("branding"), branding}}, &error) ? QString() : error;
}

QString fieldPicture(const QString &path)
{
    // Noise does not compress: the picture is tens of kilobytes.
    cv::Mat field(240, 320, CV_8UC3);
    cv::randu(field, cv::Scalar::all(0), cv::Scalar::all(255));
    QByteArray jpeg;
    QString title;
    QString text;
    return writeFieldImage(field, path, &jpeg, &title, &text) ? QString() : text;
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
    QTest::newRow("configuration file") << Writer(configurationFile) << 256 << "Could not commit settings safely.";
    QTest::newRow("field picture") << Writer(fieldPicture) << 4096 << "Failed to save image for AI analysis.";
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
    QStringList commitFailures;
    {
        vornexa::test::LogRecorder log;
        vornexa::test::FileSizeLimit full{rlim_t(limit)};
        QVERIFY(full.active());
        refused = writer(target);
        commitFailures = log.linesMatching(QStringLiteral("^\\[Files\\] "));
    }
    QCOMPARE(refused, failure);
    // The failing write is the atomic writer's own, and its reason is the
    // system's: the PDFs are drawn in memory, nothing touches the disk
    // before the commit.
    QCOMPARE(commitFailures, QStringList{QStringLiteral(
                                 "[Files] Could not write export.out (File too large); the previous file is kept.")});
    QCOMPARE(vornexa::test::readBytes(target), before);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("export.out")});
}

VORNEXA_TEST_MAIN_WIDGETS(TestExportWriters)
#include "tst_exportwriters.moc"
