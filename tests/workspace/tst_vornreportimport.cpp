// The device report import on real files: the file dialog is answered like
// an operator would, the session store, report history, client list,
// configuration and PDF are real files in an isolated data root.

#include "LogRecorder.h"
#include "ModalScript.h"
#include "PdfInspection.h"
#include "TestSupport.h"

#include "storage/AppConfigStore.h"
#include "storage/ClientIntakeRecord.h"
#include "storage/ProtectedDataStore.h"
#include "storage/WorkstationSettings.h"
#include "workspace/VornReportImport.h"
#include "workspace/VornReportImportHost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>

#include <functional>
#include <memory>

using vornexa::test::chooseFile;
using vornexa::test::ModalScript;

namespace {

// The window side of the import, as the main window provides it.
class TestHost : public VornReportImportHost
{
public:
    TestHost()
    {
        camera = new QLabel(&window);
        status = new QLabel(&window);
        window.resize(400, 300);
    }
    QWidget *importParentWidget() override { return &window; }
    ActiveClient importActiveClient() const override { return client; }
    void appendImportActivityLog(const QString &tag, const QString &message) override { log << tag + ": " + message; }
    void setImportedResult(const QJsonObject &record) override { currentResult = record; }
    void setReportReviewText(const QString &text) override { reviewText = text; }
    QLabel *importStatusLabel() override { return status; }
    QLabel *cameraViewLabel() override { return camera; }
    void refreshWorkflowStatus() override { ++workflowRefreshes; }

    QWidget window;
    QLabel *camera = nullptr;
    QLabel *status = nullptr;
    ActiveClient client;
    QStringList log;
    QJsonObject currentResult;
    QString reviewText;
    int workflowRefreshes = 0;
};

ModalScript::Handler pressOk()
{
    return [](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        box->button(QMessageBox::Ok)->click();
    };
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QByteArray kCsv("Parameter,Value,Unit,Reference\nHeart rate,72,bpm,60-100\nSpO2,98,%,95-100\n");

} // namespace

// Receives the URLs the review dialog asks the desktop to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }
};

class TestVornReportImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void successfulImportWritesEveryFileAndOpensTheReview();
    void otherDeviceModesDoNothingAtAll();
    void failedChecksStopTheImportAndWriteNothing_data();
    void failedChecksStopTheImportAndWriteNothing();
    void fileDeletedAfterItWasPickedCannotBeOpened();
    void sizeLimitIsInclusive();
    void failedPdfKeepsTheSessionButAddsNoHistoryAndNoDialog();
    void damagedClientListAndHistoryAreNeverOverwritten();
    void largestSingleLineReportFinishesPromptly();

private:
    void expectNothingWritten();
    QString dataFile(const QString &name) const { return m_root->path() + "/data/" + name; }

    QScopedPointer<QTemporaryDir> m_root;
    UrlCatcher m_urls;
};

void TestVornReportImport::init()
{
    m_root.reset(new QTemporaryDir);
    QVERIFY(m_root->isValid());
    qputenv("HALCYRENTIX_DATA_ROOT", (m_root->path() + "/data").toLocal8Bit());
    QFile::remove(appConfigFilePath());
    QString configError;
    QVERIFY(writeFile(m_root->filePath("installed-config.json"), "{}"));
    QVERIFY2(loadAppConfigFrom(appConfigFilePath(), m_root->filePath("installed-config.json"), &configError),
             qPrintable(configError));
    WorkstationSettings &settings = workstationSettings();
    settings = WorkstationSettings();
    settings.deviceMode = "vorn";
    settings.connectionMode = "report_import";
    settings.configuredDeviceName = "VORN Scanner";
    settings.configuredDeviceModel = "V-2";
    settings.configuredDeviceEndpoint = "USB\\VID_1234&PID_5678";
    activeClientConcern() = "Poor sleep";
    activeClientGoal() = "Sleep better";
    QDesktopServices::setUrlHandler("file", &m_urls, "open");
    m_urls.opened.clear();
}

void TestVornReportImport::cleanup()
{
    QDesktopServices::unsetUrlHandler("file");
    m_root.reset();
}

void TestVornReportImport::expectNothingWritten()
{
    QVERIFY(!QFileInfo::exists(dataFile("vorn_sessions.json")));
    QVERIFY(!QFileInfo::exists(dataFile("report_logs.json")));
    QVERIFY(!QFileInfo::exists(dataFile("clients.json")));
    QVERIFY(!QFileInfo::exists(dataFile("reports")));
    QVERIFY(!readAppConfig().contains("vorn_last_import"));
}

void TestVornReportImport::successfulImportWritesEveryFileAndOpensTheReview()
{
    const QString report = m_root->filePath("exports/session-0412.csv");
    QVERIFY(writeFile(report, kCsv));
    QVERIFY(updateAppConfig([](QJsonObject &config) {
        config.insert("vorn_last_import", QJsonObject{{"operator_note", "kept"}, {"file_name", "old.csv"}});
    }));

    TestHost host;
    host.client = ActiveClient{"MARIA SANTOS", "47", "Female", "156", "64"};
    QString dialogName;
    QString dialogTitle;
    QString reviewShown;
    QSize minimumSize;
    QString openVariant;
    bool stayedOpen = false;
    ModalScript script({chooseFile(report), [&](QWidget *modal) {
                            dialogName = modal->objectName();
                            dialogTitle = modal->windowTitle();
                            minimumSize = modal->minimumSize();
                            if (auto *source = modal->findChild<QTextBrowser *>())
                                reviewShown = source->toPlainText();
                            for (QPushButton *button : modal->findChildren<QPushButton *>()) {
                                if (button->text() == "Open 4-page report") {
                                    openVariant = button->property("variant").toString();
                                    button->click();
                                }
                            }
                            stayedOpen = modal->isVisible(); // opening leaves the review open
                            if (auto *buttons = modal->findChild<QDialogButtonBox *>())
                                buttons->button(QDialogButtonBox::Close)->click();
                            else
                                modal->close();
                        }});
    VornReportImport(host).run();

    QCOMPARE(script.seen.size(), 2);
    QCOMPARE(dialogName, QString("vornReportDialog"));
    QCOMPARE(minimumSize, QSize(700, 520));
    QCOMPARE(openVariant, QString("success"));
    QVERIFY(stayedOpen);
    QCOMPARE(dialogTitle, QString("VORN report review"));
    QCOMPARE(reviewShown, QString::fromUtf8(kCsv).trimmed());
    QCOMPARE(host.reviewText, QString::fromUtf8(kCsv).trimmed());

    // The session record, stored and made the current result.
    const QJsonArray sessions = loadProtectedJson("vorn_sessions.json").array();
    QCOMPARE(sessions.size(), 1);
    const QJsonObject record = sessions.first().toObject();
    QCOMPARE(host.currentResult, record);
    QCOMPARE(record.value("source_file").toString(), QString("session-0412.csv"));
    QCOMPARE(record.value("client").toObject(), (QJsonObject{{"name", "MARIA SANTOS"},
                                                             {"age", "47"},
                                                             {"gender", "Female"},
                                                             {"height", "156"},
                                                             {"weight", "64"},
                                                             {"concerns", "Poor sleep"},
                                                             {"wellness_goals", "Sleep better"}}));
    QCOMPARE(record.value("device").toObject(), (QJsonObject{{"device_name", "VORN Scanner"},
                                                             {"model", "V-2"},
                                                             {"usb_device_id", "USB\\VID_1234&PID_5678"},
                                                             {"connection_mode", "report_import"}}));
    const QString sessionId = record.value("session_id").toString();

    // The PDF in the reports folder, opened from the review.
    const QString pdf = dataFile("reports/" + sessionId + ".pdf");
    QCOMPARE(vornexa::test::pdfPageCount(pdf), 4);
    QCOMPARE(m_urls.opened, QList<QUrl>{QUrl::fromLocalFile(pdf)});

    // History and client list.
    const QJsonArray history = loadProtectedJson("report_logs.json").array();
    QCOMPARE(history.size(), 1);
    QCOMPARE(history.first().toObject().value("name").toString(), QString("MARIA SANTOS"));
    QCOMPARE(history.first().toObject().value("code").toString(), sessionId);
    QCOMPARE(history.first().toObject().value("url").toString(), pdf);
    const QJsonObject clientRecord = loadProtectedJson("clients.json").array().first().toObject();
    QCOMPARE(clientRecord.value("record_type").toString(), QString("vorn_wellness"));
    QCOMPARE(clientRecord.value("report_url").toString(), pdf);

    // Configuration: the folder and the last import, other members kept.
    const QJsonObject config = readAppConfig();
    const QJsonObject lastImport = config.value("vorn_last_import").toObject();
    QCOMPARE(lastImport.value("file_name").toString(), QString("session-0412.csv"));
    QCOMPARE(lastImport.value("sha256").toString(),
             QString::fromLatin1(QCryptographicHash::hash(kCsv, QCryptographicHash::Sha256).toHex()));
    QVERIFY(QDateTime::fromString(lastImport.value("imported_at").toString(), Qt::ISODate).isValid());
    QVERIFY(lastImport.value("imported_at").toString().endsWith('Z'));
    QCOMPARE(lastImport.value("operator_note").toString(), QString("kept"));
    QCOMPARE(config.value("wellness_device").toObject().value("vorn").toObject().value("import_folder").toString(),
             m_root->filePath("exports"));
    QCOMPARE(VornReportImport::startFolder(), m_root->filePath("exports"));

    // The window's texts.
    QCOMPARE(host.log, (QStringList{"REPORT: Local device report selected: session-0412.csv",
                                    "REPORT: Offline wellness report generated and saved locally"}));
    QCOMPARE(host.status->text(), QString::fromUtf8("VORN report loaded \u00B7 operator review ready"));
    QVERIFY(host.camera->text().contains("VORN report loaded"));
    QVERIFY(host.camera->text().contains("session-0412.csv"));
    QCOMPARE(host.camera->textFormat(), Qt::RichText);
    QCOMPARE(host.workflowRefreshes, 1);
}

void TestVornReportImport::otherDeviceModesDoNothingAtAll()
{
    workstationSettings().deviceMode = "microscope";
    TestHost host;
    host.client.name = "ANA";
    ModalScript script({});
    VornReportImport(host).run();
    QTest::qWait(100);
    QVERIFY(script.seen.isEmpty());
    QVERIFY(host.log.isEmpty());
    expectNothingWritten();
}

void TestVornReportImport::failedChecksStopTheImportAndWriteNothing_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("clientName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    const QString sizeText = "Choose a non-empty report no larger than 2 MB.";
    QTest::newRow("empty file") << "empty.csv" << QByteArray() << "ANA"
                                << "VORN import failed" << sizeText;
    QTest::newRow("one byte over 2 MiB") << "big.txt" << QByteArray(2097153, 'a') << "ANA"
                                         << "VORN import failed" << sizeText;
    QTest::newRow("utf-16 export") << "export.txt" << QByteArray("P\0u\0l\0s\0e\0:\0 \x37\0", 16) << "ANA"
                                   << "Unsupported report"
                                   << "This appears to be a binary report. Export CSV, JSON, or plain text from the "
                                      "VORN software.";
    QTest::newRow("json syntax error") << "export.json" << QByteArray("{\"readings\": [") << "ANA"
                                       << "Invalid JSON report"
                                       << "The VORN JSON export could not be read: unterminated array";
    QTest::newRow("json nested 2000 deep") << "deep.json" << QByteArray(2000, '[') + QByteArray(2000, ']') << "ANA"
                                           << "Invalid JSON report"
                                           << "The VORN JSON export could not be read: too deeply nested document";
    QTest::newRow("no active client") << "export.csv" << kCsv << ""
                                      << "VORN data not accepted"
                                      << "Create or select a client before starting a VORN session.";
    QTest::newRow("nothing structured") << "notes.txt" << QByteArray("just some words\n") << "ANA"
                                        << "VORN data not accepted"
                                        << "No structured VORN values were found. Export JSON with a readings array, "
                                           "CSV columns, or text using Name: Value lines.";
}

void TestVornReportImport::failedChecksStopTheImportAndWriteNothing()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, clientName);
    QFETCH(QString, title);
    QFETCH(QString, text);

    const QString report = m_root->filePath(fileName);
    QVERIFY(writeFile(report, bytes));
    TestHost host;
    host.client.name = clientName;
    ModalScript script({chooseFile(report), pressOk()});
    VornReportImport(host).run();
    QCOMPARE(script.seen, (QStringList{"QFileDialog: Import VORN device report", "QMessageBox: " + title}));
    QCOMPARE(script.texts, QStringList{text});
    QVERIFY(host.currentResult.isEmpty());
    QVERIFY(host.camera->text().isEmpty());
    expectNothingWritten();
}

void TestVornReportImport::fileDeletedAfterItWasPickedCannotBeOpened()
{
    TestHost host;
    host.client.name = "ANA";
    ModalScript script({pressOk()});
    QVERIFY(!VornReportImport(host).importFile(m_root->filePath("gone.csv")));
    QCOMPARE(script.seen, QStringList{"QMessageBox: VORN import failed"});
    QCOMPARE(script.texts, QStringList{"The selected report could not be opened."});
    expectNothingWritten();
}

void TestVornReportImport::sizeLimitIsInclusive()
{
    const QString largest = m_root->filePath("largest.txt");
    QVERIFY(writeFile(largest, QByteArray("Pulse: 70\n") + QByteArray(2097152 - 10, 'x')));
    QByteArray bytes;
    QCOMPARE(VornReportImport::checkReportFile(largest, &bytes).title, QString());
    QCOMPARE(bytes.size(), 2097152);
}

void TestVornReportImport::failedPdfKeepsTheSessionButAddsNoHistoryAndNoDialog()
{
    // A file where the reports folder should be: the PDF cannot be written.
    QVERIFY(writeFile(dataFile("reports"), "not a folder"));
    const QString report = m_root->filePath("export.csv");
    QVERIFY(writeFile(report, kCsv));
    TestHost host;
    host.client.name = "ANA";
    ModalScript script({pressOk()});
    QVERIFY(!VornReportImport(host).importFile(report));
    QCOMPARE(script.seen, QStringList{"QMessageBox: Report generation failed"});
    QCOMPARE(script.texts, QStringList{"The report folder is not writable."});

    const QJsonArray sessions = loadProtectedJson("vorn_sessions.json").array();
    QCOMPARE(sessions.size(), 1);
    QCOMPARE(host.currentResult, sessions.first().toObject());
    QVERIFY(!QFileInfo::exists(dataFile("report_logs.json")));
    QVERIFY(!QFileInfo::exists(dataFile("clients.json")));
    QVERIFY(host.reviewText.isEmpty());
    QCOMPARE(host.workflowRefreshes, 0);
}

void TestVornReportImport::damagedClientListAndHistoryAreNeverOverwritten()
{
    const QByteArray damaged("[{\"name\": \"MARIA");
    QVERIFY(writeFile(dataFile("clients.json"), damaged));
    QVERIFY(writeFile(dataFile("report_logs.json"), damaged));
    QVERIFY(writeFile(dataFile("vorn_sessions.json"), damaged));
    const QString report = m_root->filePath("export.csv");
    QVERIFY(writeFile(report, kCsv));
    TestHost host;
    host.client.name = "ANA";

    // The session store comes first and refuses: nothing else is written.
    ModalScript script({pressOk()});
    QVERIFY(!VornReportImport(host).importFile(report));
    QCOMPARE(script.seen, QStringList{"QMessageBox: Session not saved"});
    QCOMPARE(script.texts.value(0).isEmpty(), false);
    QCOMPARE(fileBytes(dataFile("vorn_sessions.json")), damaged);

    // With a readable store the import goes on; the damaged history and
    // client list are left as they are and the warning lines say why.
    QFile::remove(dataFile("vorn_sessions.json"));
    vornexa::test::LogRecorder log;
    ModalScript review({[](QWidget *modal) { modal->close(); }});
    QVERIFY(VornReportImport(host).importFile(report));
    QCOMPARE(log.warningsMatching("^\\[Report history\\] \\S"), 1);
    QCOMPARE(log.warningsMatching("^\\[Client data\\] \\S"), 1);
    QCOMPARE(fileBytes(dataFile("clients.json")), damaged);
    QCOMPARE(fileBytes(dataFile("report_logs.json")), damaged);
}

void TestVornReportImport::largestSingleLineReportFinishesPromptly()
{
    const QString report = m_root->filePath("one-line.txt");
    QVERIFY(writeFile(report, QByteArray("Pulse: ") + QByteArray(2097152 - 7, '7')));
    TestHost host;
    host.client.name = "ANA";
    QElapsedTimer timer;
    timer.start();
    ModalScript review({[](QWidget *modal) { modal->close(); }});
    QVERIFY(VornReportImport(host).importFile(report));
    QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
}

VORNEXA_TEST_MAIN_WIDGETS(TestVornReportImport)
#include "tst_vornreportimport.moc"
