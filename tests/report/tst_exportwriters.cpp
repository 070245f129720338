// Every file the program writes for the operator goes through one atomic,
// owner-only writer: the self-check report file, the body report PDF, the
// receipt PDF, the four-page consultation PDF, the mind map PDF, the
// configuration file, the field picture sent for review and a protected
// data file. Under umask 000 each is written 0600 (and a folder made for it
// 0700); on a full disk each keeps the previous file byte for byte, leaves
// nothing beside it and says so in its own words, naming the file and the
// system's reason, and the atomic writer's log line gives the reason too. A
// file that cannot be opened for the save is named with its reason alike.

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
#include "storage/ProtectedDataStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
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
    QString refusal;
    const int exitCode =
        runSelfCheckMode({QStringLiteral("vornexa"), QStringLiteral("--self-check"), QStringLiteral("--output"), path},
                         QDir::tempPath(), &refusal);
    return exitCode == 2 ? QStringLiteral("exit code 2: ") + refusal : QString();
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
    QString error;
    return exportHealthMindMapPdf(path, record.value(QStringLiteral("client")).toObject(),
                                  record.value(QStringLiteral("wellness_consultation")).toObject(),
                                  QStringLiteral("en"), &error)
               ? QString()
               : error;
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

// A protected data file named after the target, in the target's folder as
// the data root.
QString protectedDataFile(const QString &path)
{
    const QFileInfo target(path);
    qputenv("HALCYRENTIX_DATA_ROOT", QFile::encodeName(target.absolutePath()));
    QJsonArray clients;
    for (int i = 0; i < 64; ++i)
        clients.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("Client %1").arg(i)},
                                   {QStringLiteral("concerns"), QStringLiteral("Sleep and energy through the week")}});
    QString error;
    return saveProtectedJson(target.fileName(), QJsonDocument(clients), &error) ? QString() : error;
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
    void aFileThatCannotBeOpenedIsNamedWithTheReason_data();
    void aFileThatCannotBeOpenedIsNamedWithTheReason();

private:
    static void writerTable();
    QTemporaryDir m_dataRoot;
};

void TestExportWriters::initTestCase()
{
    QVERIFY(m_dataRoot.isValid());
    qputenv("HALCYRENTIX_DATA_ROOT", m_dataRoot.path().toUtf8());
}

void TestExportWriters::exportsAreOwnerOnlyAndAFullDiskKeepsThePreviousFile_data()
{
    writerTable();
}

// Each writer's own words for a full disk and for a file that cannot be
// opened, %1 standing for the file and %2 for the system's reason.
void TestExportWriters::writerTable()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<int>("limit"); // bytes: below the export's size
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("openFailure");
    const QString pdfSaved = QStringLiteral("Could not save the PDF safely. %1: %2.");
    QTest::newRow("self-check report") << Writer(selfCheckReport) << 256
                                       << "exit code 2: The self-check report could not be written. %1: %2."
                                       << "exit code 2: The self-check report could not be written. %1: %2.";
    QTest::newRow("body report PDF") << Writer(bodyReport) << 4096 << pdfSaved
                                     << "Could not write the PDF. The previous file was retained. %1: %2.";
    QTest::newRow("receipt PDF") << Writer(receipt) << 2048 << "Could not commit the receipt PDF safely. %1: %2."
                                 << "Could not save the receipt PDF. %1: %2.";
    QTest::newRow("four-page consultation PDF")
        << Writer(consultation) << 4096 << "Could not commit the PDF safely. The previous file was retained. %1: %2."
        << "Could not save the PDF. The previous file was retained. %1: %2.";
    QTest::newRow("mind map PDF") << Writer(mindMap) << 4096 << "PDF export failed. %1: %2."
                                  << "PDF export failed. %1: %2.";
    QTest::newRow("configuration file") << Writer(configurationFile) << 256
                                        << "Could not commit settings safely. %1: %2."
                                        << "Cannot write %1: %2";
    QTest::newRow("field picture") << Writer(fieldPicture) << 4096 << "Failed to save image for AI analysis. %1: %2."
                                   << "Failed to save image for AI analysis. %1: %2.";
    QTest::newRow("protected data file")
        << Writer(protectedDataFile) << 4096 << "Could not safely commit protected data to %1: %2"
        << "The data file %1 is a folder, not a regular file. It was neither read nor changed; move it out of the "
           "data folder so that client data can be stored there.";
}

void TestExportWriters::exportsAreOwnerOnlyAndAFullDiskKeepsThePreviousFile()
{
    QFETCH(Writer, writer);
    QFETCH(int, limit);
    QFETCH(QString, failure);
    qputenv("HALCYRENTIX_DATA_ROOT", m_dataRoot.path().toUtf8());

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
    QCOMPARE(refused, failure.arg(target, QStringLiteral("File too large")));
    // The failing write is the atomic writer's own, and its reason is the
    // system's: the PDFs are drawn in memory, nothing touches the disk
    // before the commit.
    QCOMPARE(commitFailures, QStringList{QStringLiteral(
                                 "[Files] Could not write export.out (File too large); the previous file is kept.")});
    QCOMPARE(vornexa::test::readBytes(target), before);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("export.out")});
}

void TestExportWriters::aFileThatCannotBeOpenedIsNamedWithTheReason_data()
{
    writerTable();
}

void TestExportWriters::aFileThatCannotBeOpenedIsNamedWithTheReason()
{
    QFETCH(Writer, writer);
    QFETCH(QString, openFailure);
    qputenv("HALCYRENTIX_DATA_ROOT", m_dataRoot.path().toUtf8());

    // A folder where the file should go: no writer can open it, whatever
    // rights the test runs with.
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("export.out"));
    QVERIFY(QDir().mkpath(target + QStringLiteral("/inside")));
    QCOMPARE(writer(target), openFailure.arg(target, QStringLiteral("Is a directory")));
    QVERIFY(QFileInfo(target + QStringLiteral("/inside")).isDir());
}

VORNEXA_TEST_MAIN_WIDGETS(TestExportWriters)
#include "tst_exportwriters.moc"
