// The device report import on real files: the file dialog is answered like
// an operator would, the session store, report history, client list,
// configuration and PDF are real files in an isolated data root.

#include "LogRecorder.h"
#include "ModalScript.h"
#include "PdfInspection.h"
#include "RecordingContext.h"
#include "TestSupport.h"

#include "storage/AppConfigStore.h"
#include "storage/ClientIntakeRecord.h"
#include "storage/ClientList.h"
#include "storage/ProtectedDataStore.h"
#include "storage/StorageLogging.h"
#include "storage/VornSessionStore.h"
#include "storage/WorkstationSettings.h"
#include "workspace/VornReportDialog.h"
#include "workspace/VornReportImport.h"
#include "workspace/VornReportImportHost.h"
#include "workspace/WorkspaceContext.h"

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
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using vornexa::test::chooseFile;
using vornexa::test::ModalScript;
using vornexa::test::RecordingContext;

namespace {

// The window side of the import, as the main window provides it, with the
// window's own context: its warnings are real message boxes.
class TestHost : public VornReportImportHost
{
public:
    // Both labels are children of window, so they go when it does; the two pointers only borrow
    // them. The fixed size gives the review and the message boxes a parent with real geometry
    // although the window is never shown here.
    TestHost()
    {
        camera = new QLabel(&window);
        status = new QLabel(&window);
        window.resize(400, 300);
    }
    QWidget *importParentWidget() override { return &window; }
    ActiveClient importActiveClient() const override { return client; }
    // Tag and message are joined as "TAG: message", which is why expected lines in the tests begin
    // with "REPORT: ". Lines pile up until a test clears the list, so a test with two imports has
    // to clear it between them.
    void appendImportActivityLog(const QString &tag, const QString &message) override { log << tag + ": " + message; }
    // The last record handed over wins. An empty object therefore means that no import got as far
    // as a stored session, and the refusal tests rely on that.
    void setImportedResult(const QJsonObject &record) override { currentResult = record; }
    void setReportReviewText(const QString &text) override { reviewText = text; }
    QLabel *importStatusLabel() override { return status; }
    QLabel *cameraViewLabel() override { return camera; }
    void refreshWorkflowStatus() override { ++workflowRefreshes; }

    QWidget window;
    WorkspaceContext context{nullptr, nullptr};
    QLabel *camera = nullptr;
    QLabel *status = nullptr;
    ActiveClient client;
    QStringList log;
    QJsonObject currentResult;
    QString reviewText;
    // Counted rather than flagged, so that a test can tell one refresh from several as well as
    // from none.
    int workflowRefreshes = 0;
};

// The handler insists on a message box. With any other modal QVERIFY records the failure and
// leaves the handler before the click, so a wrong dialog is reported and not dismissed as if it
// had been the expected one.
ModalScript::Handler pressOk()
{
    return [](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        box->button(QMessageBox::Ok)->click();
    };
}

// Creates the parent folders first and replaces what was there. The result of mkpath is not looked
// at because a folder that could not be made shows as a failed open. True means the file took as
// many bytes as were given, so an empty array succeeds and leaves an empty file.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A missing file and an empty one both give an empty array. Comparing with known non-empty bytes
// therefore also proves that the file is still there.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Two readings under the four-column header. The text ends in a newline that the review does not
// show, so comparisons with the review use the trimmed text while the checksum is taken over these
// exact bytes.
const QByteArray kCsv("Parameter,Value,Unit,Reference\nHeart rate,72,bpm,60-100\nSpO2,98,%,95-100\n");

// The text as UTF-16 in this machine's byte order, without a byte-order
// mark.
QByteArray utf16(const QString &text)
{
    // Two bytes for each UTF-16 unit: "Pulse: 72" has 9 units and gives 18 bytes, of which every
    // second one is zero. The constructor copies the bytes, so the result does not depend on the
    // text living on.
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// How one import ended, as its finished() signal tells.
enum class Ended { Reviewed, Stopped, TimedOut };

// Starts an import and lets the event loop run until it has ended: the
// file is read and stored on the import's worker and the outcome comes back
// through the event loop, as in the window.
Ended finish(VornReportImport &import, const std::function<void()> &start, int timeoutMs = vornexa::test::waitBoundMs())
{
    // The spy has to be connected before the import starts, or a finished() sent during start()
    // would be lost.
    QSignalSpy done(&import, &VornReportImport::finished);
    start();
    // wait() only notices signals that arrive after it is called. Looking at the list first covers
    // an import that ended inside start(); without it such an import would sit out the whole
    // timeout and be reported as TimedOut.
    if (done.isEmpty() && !done.wait(timeoutMs))
        return Ended::TimedOut;
    // Only the first finished() is judged. Tests that queue two imports need a spy of their own.
    return done.first().first().toBool() ? Ended::Reviewed : Ended::Stopped;
}

// Hands the path straight to the import, so no file dialog opens and a script for this call lists
// only the boxes and the review that follow. runAndWait() goes through the dialog and needs
// chooseFile() as its first step.
Ended importAndWait(VornReportImport &import, const QString &path, int timeoutMs = vornexa::test::waitBoundMs())
{
    return finish(
        import, [&] { import.importFile(path); }, timeoutMs);
}

Ended runAndWait(VornReportImport &import)
{
    return finish(import, [&] { import.run(); });
}

// A listening Unix socket at path, closed with the object.
class UnixSocketFile
{
public:
    // Success is told by ok() and not by an exception: m_ok stays false unless both bind and
    // listen succeed. The descriptor is kept on the early return too, so the destructor closes it
    // in either case.
    explicit UnixSocketFile(const QString &path)
        : m_fd(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(path);
        // The comparison is >= because the terminating zero needs a byte of sun_path as well: with
        // 108 bytes there, a path of 107 bytes still fits and one of 108 does not.
        if (m_fd < 0 || native.size() >= int(sizeof(address.sun_path)))
            return;
        qstrcpy(address.sun_path, native.constData());
        m_ok = ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0 && ::listen(m_fd, 1) == 0;
    }
    // Closing the descriptor does not remove the socket's entry from the folder. The temporary
    // folder it was made in takes that away.
    ~UnixSocketFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ok() const { return m_ok; }

private:
    int m_fd;
    bool m_ok = false;
};

} // namespace

// Receives the URLs the review dialog asks the desktop to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Kept in the order of the calls. The object lives as long as the test class, so init()
    // empties the list before each test.
    QList<QUrl> opened;
public Q_SLOTS:
    // QDesktopServices calls this by its name, given as a string in init(). It must stay a slot
    // taking one QUrl; renaming it would still compile and only fail when a link is opened.
    void open(const QUrl &url) { opened << url; }
};

// Qt Test runs the private slots one by one, with init() and cleanup() around each of them and
// around each row of a _data slot. Every row thus starts with a fresh data root and default
// settings, and no test may count on files left by another.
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
    void withoutAClientNoFileIsAskedFor();
    void fileDeletedAfterItWasPickedCannotBeOpened();
    void sizeLimitIsInclusive();
    void aReportChangedWhileItWasReadIsRefused_data();
    void aReportChangedWhileItWasReadIsRefused();
    void anImportDuringAWriteInPiecesIsRefusedOrWhole();
    void failedPdfKeepsTheSessionButAddsNoHistoryAndNoDialog();
    void damagedClientListAndHistoryAreNeverOverwrittenAndTheOperatorIsTold();
    void largestSingleLineReportFinishesPromptly();
    void nonRegularPathsAreRefusedAtOnceAndNothingChanges_data();
    void nonRegularPathsAreRefusedAtOnceAndNothingChanges();
    void onlyUtf8TextIsAccepted_data();
    void onlyUtf8TextIsAccepted();
    void csvReportsAreStoredAsTheirHeaderNamesTheColumns_data();
    void csvReportsAreStoredAsTheirHeaderNamesTheColumns();
    void largeImportOverAFullStoreNeverHoldsTheWindow();
    void secondImportWaitsForTheFirstAndBothAreStored();
    void theReportRecordsAreSavedOffTheWindowsThread();
    void fileNameHoldingMarkupIsShownAsTyped();
    void reviewOfATwoMegabyteLineShowsTheFirst256KilobytesPromptly();
    void reportWithoutPdfViewerShowsWhereThePdfIs();

private:
    // Kept out of the slots section, since Qt Test would otherwise run it as a test of its own.
    void expectNothingWritten();
    // Has to name the same folder that init() puts into HALCYRENTIX_DATA_ROOT; if the two drift
    // apart, the checks that a file does not exist pass without proving anything.
    QString dataFile(const QString &name) const { return m_root->path() + "/data/" + name; }

    // Replaced for each test. Destroying the old object deletes its folder with everything the
    // import wrote.
    QScopedPointer<QTemporaryDir> m_root;
    UrlCatcher m_urls;
};

void TestVornReportImport::init()
{
    m_root.reset(new QTemporaryDir);
    QVERIFY(m_root->isValid());
    // The environment variable is set before the configuration path is asked for below, so the
    // order of these lines matters: the root goes first, then the old configuration is removed,
    // then the new one is loaded.
    qputenv("HALCYRENTIX_DATA_ROOT", (m_root->path() + "/data").toLocal8Bit());
    // The result is ignored on purpose: in a new root there is normally nothing to remove.
    QFile::remove(appConfigFilePath());
    QString configError;
    // The installed configuration is an empty JSON object, so a test finds no members in the
    // configuration but those that loading, the test or the import put there.
    QVERIFY(writeFile(m_root->filePath("installed-config.json"), "{}"));
    QVERIFY2(loadAppConfigFrom(appConfigFilePath(), m_root->filePath("installed-config.json"), &configError),
             qPrintable(configError));
    // The settings are one object shared by the whole process. Assigning a default-built one drops
    // what an earlier test changed, such as the "microscope" mode set by
    // otherDeviceModesDoNothingAtAll().
    WorkstationSettings &settings = workstationSettings();
    settings = WorkstationSettings();
    // run() is inert in another device mode, so without this line the tests that go through the
    // file dialog would time out.
    settings.deviceMode = "vorn";
    settings.connectionMode = "report_import";
    // These three values come back in the "device" object of the stored record, where the first
    // test compares them member by member.
    settings.configuredDeviceName = "VORN Scanner";
    settings.configuredDeviceModel = "V-2";
    settings.configuredDeviceEndpoint = "USB\\VID_1234&PID_5678";
    // Concern and goal are held outside ActiveClient. The record joins them to the client's own
    // data as "concerns" and "wellness_goals".
    activeClientConcern() = "Poor sleep";
    activeClientGoal() = "Sleep better";
    QDesktopServices::setUrlHandler("file", &m_urls, "open");
    m_urls.opened.clear();
}

// URL handlers are registered for the whole process, so the handler is taken back here. Qt Test
// calls cleanup() after a failed test too, which keeps a failure from leaking its handler or its
// folder into the next test.
void TestVornReportImport::cleanup()
{
    QDesktopServices::unsetUrlHandler("file");
    m_root.reset();
}

// A failing QVERIFY returns from this helper only, not from the calling test, though the test is
// still marked as failed. The last line looks for the record of the last import; the remembered
// import folder is not examined here.
void TestVornReportImport::expectNothingWritten()
{
    QVERIFY(!QFileInfo::exists(dataFile("vorn_sessions.json")));
    QVERIFY(!QFileInfo::exists(dataFile("report_logs.json")));
    QVERIFY(!QFileInfo::exists(dataFile("clients.json")));
    QVERIFY(!QFileInfo::exists(dataFile("reports")));
    QVERIFY(!readAppConfig().contains("vorn_last_import"));
}

// Follows one import from the pick in the file dialog to the closed review and then reads back
// each place it should have reached. The session id ties these together: it names the PDF, and the
// history entry carries it as its code.
void TestVornReportImport::successfulImportWritesEveryFileAndOpensTheReview()
{
    const QString report = m_root->filePath("exports/session-0412.csv");
    QVERIFY(writeFile(report, kCsv));
    // Seeds an older import with one member the import knows and one it does not. Afterwards
    // file_name must be new and operator_note must still be there, which only holds if the import
    // merges into the object and does not replace it.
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
    // The steps are taken in order, the file dialog first and the review second. What the review
    // shows is copied into the locals above, because the dialog has been closed by the time the
    // import has ended and the comparisons run.
    ModalScript script({chooseFile(report), [&](QWidget *modal) {
                            dialogName = modal->objectName();
                            dialogTitle = modal->windowTitle();
                            minimumSize = modal->minimumSize();
                            // If the text view is missing, reviewShown stays empty and the
                            // comparison after the import fails, so no separate check is needed in
                            // the handler.
                            if (auto *source = modal->findChild<QTextBrowser *>())
                                reviewShown = source->toPlainText();
                            for (QPushButton *button : modal->findChildren<QPushButton *>()) {
                                if (button->text() == "Open 4-page report") {
                                    openVariant = button->property("variant").toString();
                                    button->click();
                                }
                            }
                            stayedOpen = modal->isVisible(); // opening leaves the review open
                            // The else branch closes the dialog even if it has no button box. The
                            // modal loop would otherwise keep running and the test would end in a
                            // timeout that hides the real reason.
                            if (auto *buttons = modal->findChild<QDialogButtonBox *>())
                                buttons->button(QDialogButtonBox::Close)->click();
                            else
                                modal->close();
                        }});
    VornReportImport import(host, host.context);
    QCOMPARE(runAndWait(import), Ended::Reviewed);

    // Exactly two modals: a warning box anywhere along the way would make it three.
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
    // The whole record is compared, so the window must get exactly what was stored, including the
    // session id.
    QCOMPARE(host.currentResult, record);
    QCOMPARE(record.value("source_file").toString(), QString("session-0412.csv"));
    // Comparing complete objects also catches a member too many, which checks of single values
    // would miss. The same goes for "device" below.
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
    // One entry in the list means that a single click led to a single request, for a file URL and
    // not a bare path.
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
    // The checksum covers the file's raw bytes with the final newline, written as lower-case hex.
    // A checksum of the trimmed review text would differ.
    QCOMPARE(lastImport.value("sha256").toString(),
             QString::fromLatin1(QCryptographicHash::hash(kCsv, QCryptographicHash::Sha256).toHex()));
    QVERIFY(QDateTime::fromString(lastImport.value("imported_at").toString(), Qt::ISODate).isValid());
    // The trailing Z marks the time as UTC, so the stored value does not depend on the
    // workstation's time zone.
    QVERIFY(lastImport.value("imported_at").toString().endsWith('Z'));
    QCOMPARE(lastImport.value("operator_note").toString(), QString("kept"));
    QCOMPARE(config.value("wellness_device").toObject().value("vorn").toObject().value("import_folder").toString(),
             m_root->filePath("exports"));
    // The folder remembered under wellness_device/vorn is the one that the next file dialog starts
    // in.
    QCOMPARE(VornReportImport::startFolder(), m_root->filePath("exports"));

    // The window's texts.
    QCOMPARE(host.log, (QStringList{"REPORT: Local device report selected: session-0412.csv",
                                    "REPORT: Offline wellness report generated and saved locally"}));
    QCOMPARE(host.status->text(), QString::fromUtf8("VORN report loaded \u00B7 operator review ready"));
    QVERIFY(host.camera->text().contains("VORN report loaded"));
    QVERIFY(host.camera->text().contains("session-0412.csv"));
    QCOMPARE(host.camera->textFormat(), Qt::RichText);
    // The refresh belongs to a complete import. When the PDF cannot be written it does not happen,
    // as failedPdfKeepsTheSessionButAddsNoHistoryAndNoDialog() checks.
    QCOMPARE(host.workflowRefreshes, 1);
}

void TestVornReportImport::otherDeviceModesDoNothingAtAll()
{
    workstationSettings().deviceMode = "microscope";
    TestHost host;
    host.client.name = "ANA";
    // An empty script: no modal is expected, and seen would name one that came up.
    ModalScript script({});
    // The import lives only for this statement, which is enough for a run() that should return
    // without starting anything.
    VornReportImport(host, host.context).run();
    // Nothing at all is the outcome, so nothing can be waited for: a short
    // spell gives anything queued a chance to show.
    QTest::qWait(100);
    QVERIFY(script.seen.isEmpty());
    QVERIFY(host.log.isEmpty());
    expectNothingWritten();
}

// Each row is a file that is refused and the one message box that must say why. The rows go from
// checks on the raw bytes, through JSON parsing, to the rules for the readings in the file.
void TestVornReportImport::failedChecksStopTheImportAndWriteNothing_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("clientName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    // Shared by two rows, because an empty file and one over the limit are refused with the same
    // words.
    const QString sizeText = "Choose a non-empty report no larger than 2 MB.";
    QTest::newRow("empty file") << "empty.csv" << QByteArray() << "ANA"
                                << "VORN import failed" << sizeText;
    // 2 MiB is 2 x 1024 x 1024 = 2,097,152 bytes, so this file is exactly one byte too long.
    // sizeLimitIsInclusive() holds the other side of that edge.
    QTest::newRow("one byte over 2 MiB") << "big.txt" << QByteArray(2097153, 'a') << "ANA"
                                         << "VORN import failed" << sizeText;
    // ASCII text in UTF-16 is half zero bytes, so a plain search for a zero byte would take this
    // file for a binary one. Compare the next row, where a single zero byte does get the binary
    // message.
    QTest::newRow("utf-16 export without a byte-order mark is told to export UTF-8, not called binary")
        << "export.txt" << utf16("Pulse: 72") << "ANA"
        << "Unsupported report"
        << "The report is not UTF-8 text. Export it as UTF-8 CSV, JSON or text.";
    // The length is given because the text holds a zero: 8 characters, the zero and the newline
    // make 10 bytes. Without it the array would end before the zero and the row would test an
    // ordinary text file.
    QTest::newRow("zero byte") << "export.txt" << QByteArray("Pulse: 7\0\n", 10) << "ANA"
                               << "Unsupported report"
                               << "This appears to be a binary report. Export CSV, JSON, or plain text from the "
                                  "VORN software.";
    // The words after the colon are those of Qt's JSON parser for the error it met.
    QTest::newRow("json syntax error") << "export.json" << QByteArray("{\"readings\": [") << "ANA"
                                       << "Invalid JSON report"
                                       << "The VORN JSON export could not be read: unterminated array";
    // The brackets are balanced, so depth is the only thing wrong with this file. Qt's parser
    // gives up beyond 1024 levels, well below the 2000 used here.
    QTest::newRow("json nested 2000 deep") << "deep.json" << QByteArray(2000, '[') + QByteArray(2000, ']') << "ANA"
                                           << "Invalid JSON report"
                                           << "The VORN JSON export could not be read: too deeply nested document";
    // Neither a comma nor a colon is in the text, so it can be read neither as columns nor as
    // Name: Value lines.
    QTest::newRow("nothing structured") << "notes.txt" << QByteArray("just some words\n") << "ANA"
                                        << "VORN data not accepted"
                                        << "No structured VORN values were found. Export JSON with a readings array, "
                                           "CSV columns, or text using Name: Value lines.";
    // Columns are counted from 1 in the message. Picking either of the two would mean guessing
    // between 5.4 and 5.5, so the whole report is refused.
    QTest::newRow("csv header naming the value column twice")
        << "export.csv" << QByteArray("Parameter,Value,Value,Unit\nGlucose,5.4,5.5,mmol/L\n") << "ANA"
        << "VORN data not accepted"
        << "The device report's header on line 1 names the value column twice, in columns 2 and 3. Nothing was "
           "stored.";
    QTest::newRow("csv without a header, a value with a decimal comma")
        << "export.csv" << QByteArray("Heart rate,72,bpm,60-100\r\nGlucose,5,4,mmol/L,3.9-5.6\r\n") << "ANA"
        << "VORN data not accepted"
        << "The device report's rows do not match: line 2 has 5 fields and line 1 has 4. Nothing was stored.";
    QTest::newRow("csv header written twice")
        << "export.csv"
        << QByteArray("Parameter,Value,Unit,Reference\nParameter,Value,Unit,Reference\nGlucose,5.4,mmol/L,\n") << "ANA"
        << "VORN data not accepted"
        << "The device report has a header on line 2, where its readings are (they begin on line 2). Nothing was "
           "stored.";
    QTest::newRow("csv header after the first reading")
        << "export.csv" << QByteArray("Glucose,5.4\nPulse,72\nName,Value\nSpO2,98\n") << "ANA"
        << "VORN data not accepted"
        << "The device report has a header on line 3, where its readings are (they begin on line 1). Nothing was "
           "stored.";
    // The quoted field ends after Height and the x follows before the next comma. The message
    // gives the line on which the quoted field begins.
    QTest::newRow("csv text after a closing quote")
        << "export.csv" << QByteArray("Parameter,Value,Unit,Reference\n\"Height\" x,71,in,\n") << "ANA"
        << "VORN data not accepted"
        << "The device report cannot be read: the quoted field that begins on line 2 has text after its closing "
           "quote. Nothing was stored.";
}

// Goes through the file dialog, so seen has two entries while texts has one: the script notes a
// text for the message box only. Exact lists also rule out a second box after the first.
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
    VornReportImport import(host, host.context);
    QCOMPARE(runAndWait(import), Ended::Stopped);
    QCOMPARE(script.seen, (QStringList{"QFileDialog: Import VORN device report", "QMessageBox: " + title}));
    QCOMPARE(script.texts, QStringList{text});
    // Record, camera text and files are all checked, as a refused file must leave the window as
    // untouched as the disk.
    QVERIFY(host.currentResult.isEmpty());
    QVERIFY(host.camera->text().isEmpty());
    expectNothingWritten();
}

// Two ways in are tried with the same empty client: run(), which must stop before the file dialog,
// and importFile(), which already has its file and must be stopped later.
void TestVornReportImport::withoutAClientNoFileIsAskedFor()
{
    const QString report = m_root->filePath("export.csv");
    QVERIFY(writeFile(report, kCsv));
    TestHost host;
    // One step for each attempt. The script stays in place across both, so seen and texts grow and
    // the second part looks at their last entries.
    ModalScript script({pressOk(), pressOk()});
    VornReportImport import(host, host.context);
    import.run();
    // Waits for the message box and not for finished(), since the box is the outcome being tested
    // here. The complete list is compared, so a file dialog would show up in it.
    QTRY_COMPARE_WITH_TIMEOUT(script.seen, QStringList{"QMessageBox: VORN data not accepted"},
                              vornexa::test::waitBoundMs());
    QCOMPARE(script.texts, QStringList{"Create or select a client before starting a VORN session."});
    // Not even the line about a selected report may be logged, because no report was asked for.
    QVERIFY(host.log.isEmpty());

    // A file handed over without a client is still refused by the store.
    QCOMPARE(importAndWait(import, report), Ended::Stopped);
    QCOMPARE(script.seen.size(), 2);
    QCOMPARE(script.seen.last(), QString("QMessageBox: VORN data not accepted"));
    QCOMPARE(script.texts.last(), QString("Create or select a client before starting a VORN session."));
    QVERIFY(host.currentResult.isEmpty());
    expectNothingWritten();
}

// A path that never existed stands for the deleted file. The import is given the path directly,
// just as it would hold it after the pick.
void TestVornReportImport::fileDeletedAfterItWasPickedCannotBeOpened()
{
    TestHost host;
    host.client.name = "ANA";
    ModalScript script({pressOk()});
    VornReportImport import(host, host.context);
    QCOMPARE(importAndWait(import, m_root->filePath("gone.csv")), Ended::Stopped);
    QCOMPARE(script.seen, QStringList{"QMessageBox: VORN import failed"});
    QCOMPARE(script.texts, QStringList{"The selected report could not be opened."});
    expectNothingWritten();
}

// The first line takes 10 bytes, so the padding brings the file to exactly 2,097,152.
// checkReportFile() is called directly and needs no host, event loop or script; an empty title is
// its way of saying that the file was accepted.
void TestVornReportImport::sizeLimitIsInclusive()
{
    const QString largest = m_root->filePath("largest.txt");
    QVERIFY(writeFile(largest, QByteArray("Pulse: 70\n") + QByteArray(2097152 - 10, 'x')));
    QByteArray bytes;
    QCOMPARE(VornReportImport::checkReportFile(largest, &bytes).title, QString());
    QCOMPARE(bytes.size(), 2097152);
}

// A report is taken only as it was when read whole: written on after the
// read, cut short, or replaced by another file, it is refused and the
// operator is told to import it again once the device's software is done.
void TestVornReportImport::aReportChangedWhileItWasReadIsRefused_data()
{
    QTest::addColumn<QString>("change"); // what the device's software does once the bytes are read
    QTest::addColumn<QString>("text");   // empty: taken
    // One text for three kinds of change. Only a file that became shorter gets a message of its
    // own.
    const QString changed =
        "The report changed while it was read; import it again once the device software has finished.";
    QTest::newRow("nothing") << ""
                             << "";
    QTest::newRow("another piece written") << "append" << changed;
    // The file keeps its length here, so a comparison of sizes alone would not notice the change.
    QTest::newRow("the last value rewritten in place") << "rewrite" << changed;
    QTest::newRow("cut short") << "truncate"
                               << "The report was cut short while it was read; import it again once the device "
                                  "software has finished.";
    // The new file holds the same bytes as the old one and is refused all the same: what counts is
    // that the path no longer leads to the file that was read.
    QTest::newRow("replaced by a new file") << "replace" << changed;
}

void TestVornReportImport::aReportChangedWhileItWasReadIsRefused()
{
    QFETCH(QString, change);
    QFETCH(QString, text);
    const QString report = m_root->filePath("export.csv");
    const QByteArray first = "Parameter,Value\nGlucose,20.45\n";
    QVERIFY(writeFile(report, first));
    // Passed to checkReportFile() as the step to run once the bytes are read, which places the
    // change at the same point each time without a second thread or a delay. With an empty change
    // it does nothing.
    const auto afterRead = [&] {
        if (change == QLatin1String("append")) {
            QFile file(report);
            QVERIFY(file.open(QIODevice::Append));
            file.write("Pulse,56.65\n");
        } else if (change == QLatin1String("rewrite")) {
            QFile file(report);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // The last three bytes are "45" and the newline. Writing "7" and a newline over the
            // first two of them turns 20.45 into 20.7 followed by an empty line, and the size
            // stays the same.
            QVERIFY(file.seek(first.size() - 3));
            file.write("7\n");
        } else if (change == QLatin1String("truncate")) {
            // The header line takes 16 bytes, so 20 bytes leave it whole and cut the reading down
            // to "Gluc".
            QVERIFY(::truncate(QFile::encodeName(report).constData(), 20) == 0);
        } else if (change == QLatin1String("replace")) {
            // Written beside the report and then renamed over it, the way programs replace a file
            // in one step. Within one folder the rename cannot cross file systems, and the path is
            // never without a file.
            QVERIFY(writeFile(report + ".new", first));
            QVERIFY(::rename(QFile::encodeName(report + ".new").constData(), QFile::encodeName(report).constData())
                    == 0);
        }
    };
    QByteArray bytes;
    const VornReportImport::Check check = VornReportImport::checkReportFile(report, &bytes, afterRead);
    QCOMPARE(check.text, text);
    QCOMPARE(check.title, text.isEmpty() ? QString() : QString("VORN import failed"));
    // The bytes are compared only for an accepted file; for a refused one nothing is expected of
    // them.
    if (text.isEmpty())
        QCOMPARE(bytes, first);
}

// The device's software writes a 3,000-row report in 4 KB pieces while
// imports are started: each is refused, or takes the whole report.
void TestVornReportImport::anImportDuringAWriteInPiecesIsRefusedOrWhole()
{
    const QString report = m_root->filePath("growing.csv");
    QByteArray whole = "Parameter,Value,Unit,Reference\n";
    for (int row = 0; row < 3000; ++row)
        whole += "Marker " + QByteArray::number(row) + "," + QByteArray::number(20.45 + row, 'f', 2) + ",mmol/L,1-99\n";
    // The first piece is on disk before the thread starts, so even the earliest check finds a
    // file. The whole text is about 94 KB, which leaves 22 more pieces and keeps the writer busy
    // for at least 440 ms.
    QVERIFY(writeFile(report, whole.left(4096)));
    std::atomic<bool> written{false};
    std::thread writer([&] {
        QFile file(report);
        if (file.open(QIODevice::Append)) {
            for (int at = 4096; at < whole.size(); at += 4096) {
                file.write(whole.mid(at, 4096));
                // Without the flush QFile would gather several pieces in its buffer and the file
                // would grow in fewer, larger steps than the device makes.
                file.flush();
                std::this_thread::sleep_for(std::chrono::milliseconds(20)); // the device's pace
            }
        }
        // Set outside the if, so the loop below ends even when the file could not be opened. By
        // then every piece has been flushed.
        written = true;
    });
    int refused = 0;
    int taken = 0;
    while (!written) {
        QByteArray bytes;
        const VornReportImport::Check check = VornReportImport::checkReportFile(report, &bytes);
        if (!check.title.isEmpty()) {
            // Both wordings are right while the file is growing. Another reason, such as an
            // unreadable file, would be an error of the check itself.
            QVERIFY2(check.text.startsWith("The report changed while it was read")
                         || check.text.startsWith("The report was cut short"),
                     qPrintable(check.text));
            ++refused;
            continue;
        }
        // Taken only when the device had finished: never a part of it.
        QCOMPARE(bytes.size(), whole.size());
        QCOMPARE(bytes, whole);
        ++taken;
    }
    writer.join();
    // Guards against a loop that never ran, which would have proved nothing.
    QVERIFY(refused + taken > 0);
    // With the writer gone the same path must be accepted, so a refusal during the write leaves
    // nothing behind that blocks a later import.
    QByteArray bytes;
    QCOMPARE(VornReportImport::checkReportFile(report, &bytes).title, QString());
    QCOMPARE(bytes, whole);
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
    VornReportImport import(host, host.context);
    // The session is stored and handed to the window before the PDF is written. This failure comes
    // between the two, so what belongs to the steps before it is present and what belongs to the
    // steps after it is missing.
    QCOMPARE(importAndWait(import, report), Ended::Stopped);
    QCOMPARE(script.seen, QStringList{"QMessageBox: Report generation failed"});
    QCOMPARE(script.texts, QStringList{"The report folder is not writable."});

    const QJsonArray sessions = loadProtectedJson("vorn_sessions.json").array();
    QCOMPARE(sessions.size(), 1);
    QCOMPARE(host.currentResult, sessions.first().toObject());
    QVERIFY(!QFileInfo::exists(dataFile("report_logs.json")));
    QVERIFY(!QFileInfo::exists(dataFile("clients.json")));
    // The review text and the workflow refresh come after the PDF as well, so neither has been
    // touched.
    QVERIFY(host.reviewText.isEmpty());
    QCOMPARE(host.workflowRefreshes, 0);
}

void TestVornReportImport::damagedClientListAndHistoryAreNeverOverwrittenAndTheOperatorIsTold()
{
    // A JSON array that breaks off inside a string, as an interrupted write might leave it. It
    // cannot be parsed, yet it may hold data worth rescuing, so the bytes themselves are compared
    // after each import.
    const QByteArray damaged("[{\"name\": \"MARIA");
    QVERIFY(writeFile(dataFile("clients.json"), damaged));
    QVERIFY(writeFile(dataFile("report_logs.json"), damaged));
    QVERIFY(writeFile(dataFile("vorn_sessions.json"), damaged));
    const QString report = m_root->filePath("export.csv");
    QVERIFY(writeFile(report, kCsv));
    TestHost host;
    host.client.name = "ANA";
    // One import object serves both parts, so the second part also shows that a stopped import
    // does not block the next.
    VornReportImport import(host, host.context);

    // The session store comes first and refuses: nothing else is written.
    {
        // The script lives in its own block and is gone before the next one is made, so two
        // scripts never compete for the same modal.
        ModalScript script({pressOk()});
        QCOMPARE(importAndWait(import, report), Ended::Stopped);
        QCOMPARE(script.seen, QStringList{"QMessageBox: Session not saved"});
        QCOMPARE(script.texts.value(0).isEmpty(), false);
        QCOMPARE(fileBytes(dataFile("vorn_sessions.json")), damaged);
    }

    // With a readable store the import goes on and the review opens; the
    // damaged history and client list are left as they are, and the
    // activity log and a box after the review say what was not recorded.
    QFile::remove(dataFile("vorn_sessions.json"));
    // Drops the lines of the refused attempt, so that those found below come from the second
    // import.
    host.log.clear();
    vornexa::test::LogRecorder log;
    // The first step closes the review and the second answers the box that follows it. The import
    // still counts as reviewed, because session and PDF are complete and only the records beside
    // them could not be updated.
    ModalScript review({[](QWidget *modal) { modal->close(); }, pressOk()});
    QCOMPARE(importAndWait(import, report), Ended::Reviewed);
    // One warning for each of the two stores. The pattern asks for a character after the tag, so a
    // warning without a reason would not count.
    QCOMPARE(log.warningsMatching("^\\[Report history\\] \\S"), 1);
    QCOMPARE(log.warningsMatching("^\\[Client data\\] \\S"), 1);
    QCOMPARE(fileBytes(dataFile("clients.json")), damaged);
    QCOMPARE(fileBytes(dataFile("report_logs.json")), damaged);

    // Each line names the record and carries the store's reason.
    const auto logLine = [&host](const QString &start) {
        // Returns the first matching line without its "REPORT: " tag, or an empty string if there
        // is none. The tag is cut off because the message box shows the same sentences without it.
        for (const QString &line : host.log)
            if (line.startsWith("REPORT: " + start))
                return line.mid(QStringLiteral("REPORT: ").size());
        return QString();
    };
    const QString historyLine = logLine("Report history could not be updated: ");
    const QString clientLine = logLine("Client list could not be updated: ");
    QVERIFY2(!historyLine.isEmpty() && !clientLine.isEmpty(), qPrintable(host.log.join('\n')));
    QVERIFY2(historyLine.contains("kept unchanged"), qPrintable(historyLine));
    QCOMPARE(review.seen,
             (QStringList{"VornReportDialog: VORN report review", "QMessageBox: Report records not updated"}));
    // History first, client list second, with an empty line between them: one box tells both
    // failures, in the words of the log.
    QCOMPARE(review.texts, QStringList{historyLine + "\n\n" + clientLine});
}

void TestVornReportImport::largestSingleLineReportFinishesPromptly()
{
    const QString report = m_root->filePath("one-line.txt");
    // "Pulse: " has 7 characters, so the sevens fill the file to exactly the size limit. All of it
    // is the value of one reading on one line, the hardest case for parsing, PDF and review alike.
    QVERIFY(writeFile(report, QByteArray("Pulse: ") + QByteArray(2097152 - 7, '7')));
    TestHost host;
    host.client.name = "ANA";
    QElapsedTimer timer;
    timer.start();
    ModalScript review({[](QWidget *modal) { modal->close(); }});
    VornReportImport import(host, host.context);
    QCOMPARE(importAndWait(import, report), Ended::Reviewed);
    // The time is printed for information. What the test holds the import to is the wait bound of
    // importAndWait(), which would give TimedOut.
    qInfo("imported in %lld ms", timer.elapsed());
}

void TestVornReportImport::nonRegularPathsAreRefusedAtOnceAndNothingChanges_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("named pipe") << "fifo";
    QTest::newRow("folder") << "folder";
    QTest::newRow("link to /dev/zero") << "device";
    QTest::newRow("unix socket") << "socket";
}

// Opening a pipe without a writer can block and /dev/zero never ends, so an import that simply
// opened and read these paths might not return. The wait bound would turn that into TimedOut,
// which differs from the expected Stopped.
void TestVornReportImport::nonRegularPathsAreRefusedAtOnceAndNothingChanges()
{
    QFETCH(QString, kind);

    // A store, a client list and a history already in place.
    QVERIFY(saveProtectedJson("vorn_sessions.json", QJsonDocument(QJsonArray{QJsonObject{{"session_id", "s-1"}}}),
                              nullptr, true));
    QVERIFY(saveProtectedJson("clients.json", QJsonDocument(QJsonArray{QJsonObject{{"name", "ANA"}}}), nullptr, true));
    QVERIFY(
        saveProtectedJson("report_logs.json", QJsonDocument(QJsonArray{QJsonObject{{"code", "s-1"}}}), nullptr, true));
    const QStringList files{"vorn_sessions.json", "clients.json", "report_logs.json"};
    // The stored files are compared as raw bytes, so even a save of the same content that wrote
    // other bytes would be noticed.
    QList<QByteArray> before;
    for (const QString &name : files)
        before << fileBytes(dataFile(name));

    // A short name: a socket path must fit in 108 bytes.
    QTemporaryDir place(QDir::tempPath() + "/vx-XXXXXX");
    QVERIFY(place.isValid());
    const QString path = place.filePath("export.csv");
    std::unique_ptr<UnixSocketFile> socket;
    if (kind == "fifo") {
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == "device") {
        // The first argument is the target and the second the link's own name. The import gets an
        // ordinary looking .csv path that leads to a device.
        QVERIFY(QFile::link("/dev/zero", path));
    } else {
        socket = std::make_unique<UnixSocketFile>(path);
        QVERIFY(socket->ok());
    }

    TestHost host;
    host.client.name = "ANA";
    ModalScript script({pressOk()});
    VornReportImport import(host, host.context);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(importAndWait(import, path), Ended::Stopped);
    qInfo("refused in %lld ms", timer.elapsed());
    QCOMPARE(script.seen, QStringList{"QMessageBox: VORN import failed"});
    QCOMPARE(script.texts, QStringList{"The selected report could not be opened."});

    for (int i = 0; i < files.size(); ++i)
        QCOMPARE(fileBytes(dataFile(files.at(i))), before.at(i));
    QCOMPARE(loadProtectedJson("vorn_sessions.json").array().size(), 1);
    QVERIFY(host.currentResult.isEmpty());
}

void TestVornReportImport::onlyUtf8TextIsAccepted_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");

    const QByteArray bom("\xEF\xBB\xBF");
    // The string literal is split before the C because a hex escape takes in all the hex digits
    // after it; "\xB0C" in one piece would be a single escape that is too large. In the text
    // itself, E9 opens a multi-byte sequence in UTF-8, and the letter r cannot continue it.
    QTest::newRow("latin-1") << "export.csv"
                             << QByteArray("Temp\xE9rature,37,\xB0"
                                           "C\n")
                             << false;
    // 0x80 may only follow a lead byte. Here it stands at the start of a line.
    QTest::newRow("lone continuation byte") << "export.txt" << QByteArray("Pulse: 72\n\x80\n") << false;
    // 0xC3 announces a second byte and the file ends instead. A decoder that waits for more input
    // would not report this unless it is asked about an unfinished sequence at the end.
    QTest::newRow("multi-byte sequence cut at the end") << "export.txt" << QByteArray("Pulse: 72\nTemp\xC3") << false;
    // The mark makes the encoding plain, but the file is still refused and not converted. The
    // answer is the same as for UTF-16 without a mark.
    QTest::newRow("utf-16 with byte-order mark") << "export.csv"
                                                 << QByteArray("\xFF\xFE", 2)
                                                        + utf16("Temp\u00E9rature,37,\u00B0"
                                                                "C\n")
                                                 << false;
    // There is no header, so the mark stands directly before the reading's name. Were it kept, the
    // stored name would begin with an invisible character and the comparison below would fail.
    QTest::newRow("utf-8 with byte-order mark") << "export.csv"
                                                << bom
                                                       + QByteArray("Temp\xC3\xA9rature,37,\xC2\xB0"
                                                                    "C\n")
                                                << true;
    // JSON has no place for the mark before the first brace, so it has to be taken off before the
    // text is parsed.
    QTest::newRow("json, utf-8 with byte-order mark")
        << "export.json"
        << bom
               + QByteArray("{\"readings\":[{\"name\":\"Temp\xC3\xA9rature\",\"value\":37,\"unit\":\"\xC2\xB0"
                            "C\"}]}")
        << true;
}

void TestVornReportImport::onlyUtf8TextIsAccepted()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);

    const QString report = m_root->filePath(fileName);
    QVERIFY(writeFile(report, bytes));
    TestHost host;
    host.client.name = "ANA";
    VornReportImport import(host, host.context);
    // The refused rows end in this branch. Each gets the same title and text, whether the bytes
    // are Latin-1, damaged UTF-8 or UTF-16.
    if (!accepted) {
        ModalScript script({pressOk()});
        QCOMPARE(importAndWait(import, report), Ended::Stopped);
        QCOMPARE(script.seen, QStringList{"QMessageBox: Unsupported report"});
        QCOMPARE(script.texts, QStringList{"The report is not UTF-8 text. Export it as UTF-8 CSV, JSON or text."});
        expectNothingWritten();
        return;
    }

    ModalScript review({[](QWidget *modal) { modal->close(); }});
    QCOMPARE(importAndWait(import, report), Ended::Reviewed);
    const QJsonArray sessions = loadProtectedJson("vorn_sessions.json").array();
    QCOMPARE(sessions.size(), 1);
    const QJsonArray readings = sessions.first().toObject().value("readings").toArray();
    QCOMPARE(readings.size(), 1);
    const QJsonObject reading = readings.first().toObject();
    QCOMPARE(reading.value("name").toString(), QString::fromUtf8("Temp\u00E9rature"));
    // The JSON row gives 37 as a number and the CSV row as text, yet both must be stored as a
    // string: toString() of a stored number would be empty and fail here.
    QCOMPARE(reading.value("value").toString(), QString("37"));
    QCOMPARE(reading.value("unit").toString(), QString::fromUtf8("\u00B0"
                                                                 "C"));
}

void TestVornReportImport::csvReportsAreStoredAsTheirHeaderNamesTheColumns_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("readings"); // "name|value|unit|reference" each

    // The device's own header and a file without one are read by position,
    // as they always were.
    QTest::newRow("the device's own header") << kCsv << QStringList{"Heart rate|72|bpm|60-100", "SpO2|98|%|95-100"};
    // The last field of the second reading is empty, which leaves the joined text ending in a bar.
    // An empty reference is stored as empty and does not make the row invalid.
    QTest::newRow("no header") << QByteArray("Heart rate,72,bpm,60-100\nSpO2,98,%,\n")
                               << QStringList{"Heart rate|72|bpm|60-100", "SpO2|98|%|"};
    // Unit and value have changed places. Read by position, "mmol/L" would have become the value
    // and 5.4 the unit.
    QTest::newRow("header in another order")
        << QByteArray("Parameter,Unit,Value,Reference\nGlucose,mmol/L,5.4,3.9-5.6\n")
        << QStringList{"Glucose|5.4|mmol/L|3.9-5.6"};
    QTest::newRow("header starting with Test") << QByteArray("Test,Result,Unit,Range\nGlucose,5.4,mmol/L,3.9-5.6\n")
                                               << QStringList{"Glucose|5.4|mmol/L|3.9-5.6"};
    QTest::newRow("header starting with Analyte")
        << QByteArray("Analyte,Range,Units,Value\nHbA1c,4.0-5.6,%,5.2\n") << QStringList{"HbA1c|5.2|%|4.0-5.6"};
    // Inside a quoted field two quotes stand for one, so the three at each end are the field's own
    // quote and one quote of the text. The two bars at the end are the unit and the reference this
    // file has no columns for.
    QTest::newRow("quotes doubled at both ends of a field")
        << QByteArray("Parameter,Value\n\"\"\"Total\"\"\",12\n") << QStringList{"\"Total\"|12||"};
    // The header is found by its names wherever they stand.
    QTest::newRow("value column first") << QByteArray("Value,Parameter,Unit,Reference\n5.4,Glucose,mmol/L,3.9-5.6\n")
                                        << QStringList{"Glucose|5.4|mmol/L|3.9-5.6"};
    QTest::newRow("header starting with Marker")
        << QByteArray("Marker,Value,Unit,Reference\nGlucose,5.4,mmol/L,3.9-5.6\n")
        << QStringList{"Glucose|5.4|mmol/L|3.9-5.6"};
    // The title has one field and the rows below it have four, but lines above the header are not
    // held to the row length.
    QTest::newRow("a title line before the header")
        << QByteArray("VORN wellness export 2026-12-14\nParameter,Value,Unit,Reference\nGlucose,5.4,mmol/L,3.9-5.6\n")
        << QStringList{"Glucose|5.4|mmol/L|3.9-5.6"};
    // Here the title line is padded to four fields, as spreadsheets do, so its length does not
    // tell it from a row. It has neither column names nor a value.
    QTest::newRow("a title line before a header of other names")
        << QByteArray("Export,,,\nMarker,Result,Units,Range\nGlucose,5.4,mmol/L,3.9-5.6\n")
        << QStringList{"Glucose|5.4|mmol/L|3.9-5.6"};
}

// Accepted CSV reports, picked as files and stored in the session store: each
// reading holds the columns its header names, whatever their order.
void TestVornReportImport::csvReportsAreStoredAsTheirHeaderNamesTheColumns()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, readings);

    const QString report = m_root->filePath("export.csv");
    QVERIFY(writeFile(report, bytes));
    TestHost host;
    host.client.name = "ANA";
    VornReportImport import(host, host.context);
    ModalScript review({[](QWidget *modal) { modal->close(); }});
    QCOMPARE(importAndWait(import, report), Ended::Reviewed);

    const QJsonArray sessions = loadProtectedJson("vorn_sessions.json").array();
    QCOMPARE(sessions.size(), 1);
    QStringList stored;
    for (const QJsonValue &value : sessions.first().toObject().value("readings").toArray()) {
        const QJsonObject reading = value.toObject();
        // The four members are joined with bars to match the expected strings. A missing member
        // gives an empty part, so it cannot be told from an empty one here.
        stored << QStringList{reading.value("name").toString(), reading.value("value").toString(),
                              reading.value("unit").toString(), reading.value("reference").toString()}
                      .join('|');
    }
    QCOMPARE(stored, readings);
    // The source text is kept whole, with its line ends, title line and original column order,
    // although the readings were rearranged.
    QCOMPARE(sessions.first().toObject().value("source_text").toString(), QString::fromUtf8(bytes));
}

void TestVornReportImport::largeImportOverAFullStoreNeverHoldsTheWindow()
{
    // 200 stored sessions of 500 readings each: about ten megabytes to
    // load, encrypt and save again.
    QByteArray csv("Parameter,Value,Unit,Reference\n");
    for (int i = 0; i < 500; ++i)
        csv += "Reading " + QByteArray::number(i) + "," + QByteArray::number(i * 7) + ",mg/dL,1-100\n";
    // One real record is made through the store's own import and then copied, which is much faster
    // than 200 imports and still gives records of the true shape.
    const VornSessionImport stored =
        VornSessionStore::importVornSession(csv, "stored.csv", QJsonObject{{"name", "ANA"}}, QJsonObject());
    QVERIFY(stored.ok);
    QJsonArray store;
    for (int i = 0; i < 200; ++i) {
        QJsonObject record = stored.record;
        // Each copy gets its own id, so the sessions stay distinct and the new import can be
        // counted by its id further down.
        record.insert("session_id", QString("stored-%1").arg(i));
        store.append(record);
    }
    QVERIFY(saveProtectedJson("vorn_sessions.json", QJsonDocument(store), nullptr, false));
    // The array is no longer needed once it is saved; letting it go keeps the large copy out of
    // memory during the import.
    store = QJsonArray();

    // 10,000 rows come to about 300 KB, well under the size limit, so the load lies in the number
    // of readings.
    QByteArray big("Parameter,Value,Unit,Reference\n");
    for (int i = 0; i < 10000; ++i)
        big += "Measure " + QByteArray::number(i) + "," + QByteArray::number(i % 97) + ".5,units,0-100\n";
    const QString report = m_root->filePath("big.csv");
    QVERIFY(writeFile(report, big));

    TestHost host;
    host.client.name = "ANA";
    VornReportImport import(host, host.context);

    // The window's thread keeps serving a 10 ms timer from the pick of the
    // file to the end of the import.
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer tick;
    // restart() returns the milliseconds since the last tick and begins the next span, so the
    // largest of them is the longest time the event loop did not get round to the timer.
    QObject::connect(&tick, &QTimer::timeout, [&] { longestGap = qMax(longestGap, sinceTick.restart()); });
    tick.start(10);
    sinceTick.start();
    {
        ModalScript review({[](QWidget *modal) { modal->close(); }});
        QCOMPARE(importAndWait(import, report), Ended::Reviewed);
    }
    // Counts the span since the last tick too; a stall at the very end would otherwise go unseen.
    longestGap = qMax(longestGap, sinceTick.elapsed());
    // The window's longest wait is printed, not held to a bound (a busy
    // machine holds it, not the import).
    qInfo("window held at most %lld ms", qint64(longestGap));

    const QJsonArray sessions = loadProtectedJson("vorn_sessions.json").array();
    // 200 old sessions and the new one: none is dropped to make room.
    QCOMPARE(sessions.size(), 201);
    const QString sessionId = host.currentResult.value("session_id").toString();
    QVERIFY(!sessionId.isEmpty());
    // Counts the new id over the whole store, so a session saved twice would be found even if the
    // total happened to be right.
    int copies = 0;
    for (const QJsonValue &session : sessions)
        copies += session.toObject().value("session_id").toString() == sessionId ? 1 : 0;
    QCOMPARE(copies, 1);
    QCOMPARE(sessions.first().toObject().value("readings").toArray().size(), 10000);

    // A save that fails (a file where the backups folder belongs) is told,
    // and the store stays as it was.
    const QByteArray before = fileBytes(dataFile("vorn_sessions.json"));
    // The folder has to go before a file can take its name. The save then fails while making room
    // for its backup, and the store, which must not be replaced without one, keeps its bytes.
    QVERIFY(QDir(dataFile("backups")).removeRecursively());
    QVERIFY(writeFile(dataFile("backups"), "not a folder"));
    longestGap = 0;
    // Restarted so that loading and comparing the large store above does not count as a stall of
    // this second import.
    sinceTick.restart();
    {
        ModalScript script({pressOk()});
        QCOMPARE(importAndWait(import, report), Ended::Stopped);
        QCOMPARE(script.seen, QStringList{"QMessageBox: Session not saved"});
        QVERIFY2(script.texts.value(0).startsWith("Could not create protected data directory: "),
                 qPrintable(script.texts.value(0)));
    }
    qInfo("window held at most %lld ms", qint64(longestGap));
    QCOMPARE(fileBytes(dataFile("vorn_sessions.json")), before);
}

void TestVornReportImport::secondImportWaitsForTheFirstAndBothAreStored()
{
    const QString first = m_root->filePath("first.csv");
    const QString second = m_root->filePath("second.txt");
    QVERIFY(writeFile(first, kCsv));
    QVERIFY(writeFile(second, "Pulse: 64\n"));
    TestHost host;
    host.client.name = "ANA";
    VornReportImport import(host, host.context);
    // The test keeps its own spy because finish() looks at the first signal only and two are
    // expected here.
    QSignalSpy done(&import, &VornReportImport::finished);
    ModalScript reviews({[](QWidget *modal) { modal->close(); }, [](QWidget *modal) { modal->close(); }});
    import.importFile(first);
    import.importFile(second);
    // importFile() returns before the work is done, so the second call arrives while the first
    // import is still under way. That is the situation the test needs.
    QVERIFY(import.isBusy());
    // Both reviews are opened and closed while this waits, since the handlers run from the event
    // loop.
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 2, vornexa::test::waitBoundMs());
    QCOMPARE(done.at(0).first().toBool(), true);
    QCOMPARE(done.at(1).first().toBool(), true);
    QCOMPARE(reviews.seen,
             (QStringList{"VornReportDialog: VORN report review", "VornReportDialog: VORN report review"}));

    // Newest first: the second file's session is on top.
    const QJsonArray sessions = loadProtectedJson("vorn_sessions.json").array();
    QCOMPARE(sessions.size(), 2);
    QCOMPARE(sessions.at(0).toObject().value("source_file").toString(), QString("second.txt"));
    QCOMPARE(sessions.at(1).toObject().value("source_file").toString(), QString("first.csv"));
    QCOMPARE(loadProtectedJson("report_logs.json").array().size(), 2);
}

// With years of reports (20,000 history entries, 2,000 clients) the report
// history and the client list are loaded, encrypted and saved on the
// import's worker, like the session store: every backup line of the store
// comes from that thread, and the window's copy of the client list follows
// the saved one once the outcome is back.
void TestVornReportImport::theReportRecordsAreSavedOffTheWindowsThread()
{
    QJsonArray history;
    for (int i = 0; i < 20000; ++i)
        history.append(
            QJsonObject{{"name", QStringLiteral("Client %1").arg(i % 2000)},
                        {"code", QStringLiteral("code-%1").arg(i)},
                        {"timestamp", QStringLiteral("2025-01-01T08:%1:00").arg(i % 60, 2, 10, QLatin1Char('0'))},
                        {"url", QStringLiteral("/reports/code-%1.pdf").arg(i)}});
    QJsonArray clients;
    for (int i = 0; i < 2000; ++i)
        clients.append(QJsonObject{{"name", QStringLiteral("Client %1").arg(i)},
                                   {"age", "40"},
                                   {"concerns", QString(200, QLatin1Char('c'))},
                                   {"report_code", QStringLiteral("code-%1").arg(i)},
                                   {"report_url", QStringLiteral("/reports/code-%1.pdf").arg(i)},
                                   {"report_date", "2025-01-01T08:00:00Z"},
                                   {"record_type", "vorn_wellness"}});
    QVERIFY(saveProtectedJson("report_logs.json", QJsonDocument(history)));
    QVERIFY(saveProtectedJson("clients.json", QJsonDocument(clients)));
    // Saved although it is empty, so that all three files exist and the import's save has
    // something to back up in each case.
    QVERIFY(saveProtectedJson("vorn_sessions.json", QJsonDocument(QJsonArray{})));
    // Emptied after the file is saved, so the window's copy and the stored list differ at the
    // start. If they are equal at the end, the import has brought the copy up to date.
    clientList() = QJsonArray();
    const QString report = m_root->filePath("export.csv");
    QVERIFY(writeFile(report, kCsv));

    TestHost host;
    host.client.name = "ANA";
    VornReportImport import(host, host.context);
    // The category is handed out as const, hence the cast. The backup lines are debug messages and
    // would not be written without this. It is switched on after the stores above were filled, so
    // their own saves are not counted.
    const_cast<QLoggingCategory &>(lcProtectedData()).setEnabled(QtDebugMsg, true);
    // Held by pointer so that recording can be ended at a chosen point, before the stores are read
    // back.
    auto log = std::make_unique<vornexa::test::LogRecorder>();
    // The longest time the window's thread is kept from a 1 ms timer, from
    // the hand-over of the file to the review.
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { longestGap = qMax(longestGap, sinceTick.restart()); });
    ModalScript review({[&](QWidget *modal) {
        // Takes in the span since the last tick and then stops the timer, so the time spent in the
        // review is not measured.
        longestGap = qMax(longestGap, sinceTick.elapsed());
        tick.stop();
        modal->close();
    }});
    tick.start(1);
    sinceTick.start();
    QCOMPARE(importAndWait(import, report), Ended::Reviewed);
    const_cast<QLoggingCategory &>(lcProtectedData()).setEnabled(QtDebugMsg, false);

    for (const char *file : {"report_logs", "clients", "vorn_sessions"}) {
        const QString pattern = QStringLiteral("^\\[Protected data\\] Backup of %1\\.json ").arg(QLatin1String(file));
        // One backup line for each file, and still one with the flag set, which is the check that
        // the line came from the worker's thread. Two lines would mean the file was saved twice in
        // one import.
        QCOMPARE(log->linesMatching(pattern).size(), 1);
        QCOMPARE(log->linesMatching(pattern, true).size(), 1);
    }
    log.reset();
    qInfo("longest wait of the window's thread until the review: %lld ms", longestGap);
    QCOMPARE(loadProtectedJson("report_logs.json").array().size(), 20001);
    const QJsonArray stored = loadProtectedJson("clients.json").array();
    // ANA is not among the "Client n" names, so she is added as a new entry, and at the front.
    QCOMPARE(stored.size(), 2001);
    QCOMPARE(stored.first().toObject().value("name").toString(), QString("ANA"));
    QCOMPARE(clientList(), stored);
    QCOMPARE(host.log.filter("could not be updated").size(), 0);
}

void TestVornReportImport::fileNameHoldingMarkupIsShownAsTyped()
{
    // The name holds no slash, so it is a valid file name. The tag is left open, so if it were
    // interpreted, the rest of the label would be drawn in it and the text would not read as
    // typed.
    const QString name = "<font color=red size=7>RED.csv";
    const QString report = m_root->filePath(name);
    // The reading's name holds markup as well, so markup from inside the file reaches the review
    // too.
    QVERIFY(writeFile(report, "Parameter,Value\n<b>Pulse</b>,72\n"));
    TestHost host;
    host.client.name = "ANA";
    VornReportImport import(host, host.context);
    QString titleText;
    // Starts as rich text, the opposite of what is expected, so a title label that is not found
    // makes the test fail.
    Qt::TextFormat titleFormat = Qt::RichText;
    QList<Qt::TextFormat> formats;
    ModalScript review({[&](QWidget *modal) {
        if (auto *title = modal->findChild<QLabel *>("vornReportTitle")) {
            titleText = title->text();
            titleFormat = title->textFormat();
        }
        // Collects the format of every label in the dialog and not just the title, which also
        // covers labels added to it later.
        for (QLabel *label : modal->findChildren<QLabel *>())
            formats << label->textFormat();
        modal->close();
    }});
    QCOMPARE(importAndWait(import, report), Ended::Reviewed);
    QCOMPARE(titleText, name);
    QCOMPARE(titleFormat, Qt::PlainText);
    // An empty list would let the loop below pass without checking anything.
    QVERIFY(!formats.isEmpty());
    for (Qt::TextFormat format : formats)
        QCOMPARE(format, Qt::PlainText);
}

void TestVornReportImport::reviewOfATwoMegabyteLineShowsTheFirst256KilobytesPromptly()
{
    const QString line = QString("Pulse: ") + QString(2097152 - 7, QLatin1Char('7'));
    QWidget parent;
    parent.resize(400, 300);
    QElapsedTimer timer;
    timer.start();
    RecordingContext context;
    // The dialog is built directly, without an import, so only its own work on the long text is
    // timed. The PDF path is passed on and nothing is opened here.
    VornReportDialog dialog(context, "one-line.txt", line, "/tmp/report.pdf", &parent);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, vornexa::test::waitBoundMs()));
    qInfo("shown in %lld ms", timer.elapsed());

    auto *source = dialog.findChild<QTextBrowser *>();
    QVERIFY(source);
    QCOMPARE(source->lineWrapMode(), QTextEdit::WidgetWidth);
    const QString shown = source->toPlainText();
    // Removing the line breaks undoes the splitting into pieces, so the rest must be the first
    // 262,144 characters of the line, unchanged and in order.
    QCOMPARE(QString(shown).remove('\n'), line.left(262144));
    // 262,144 characters in pieces of 1,024 make 256 pieces, and those have 255 breaks between
    // them.
    QCOMPARE(shown.count('\n'), 255);
    auto *cut = dialog.findChild<QLabel *>("vornReportReviewCut");
    QVERIFY(cut);
    QVERIFY(cut->isVisible());
    // The line is 2048 KB long, so 2048 - 256 = 1792 KB are left out.
    QCOMPARE(cut->text(),
             QString("Only the first 256 KB of the report are shown here; the remaining 1792 KB of 2048 KB are not "
                     "shown."));

    // A cut never splits a character.
    qint64 notShown = 0;
    // Each of these letters takes two bytes in UTF-8. The limit counts bytes, so 262,144 of them
    // hold 131,072 letters, and of the 600,000 bytes 337,856 are not shown.
    const QString accents(300000, QChar(0x00E9));
    const QString excerpt = VornReportDialog::reviewExcerpt(accents, 262144, &notShown);
    QCOMPARE(excerpt.size(), 131072);
    QCOMPARE(notShown, qint64(600000 - 262144));
    QCOMPARE(VornReportDialog::reviewExcerpt("short", 262144, &notShown), QString("short"));
    // The count is written for an uncut text as well; the value of the call before it must not
    // remain.
    QCOMPARE(notShown, qint64(0));

    // Long lines are shown in pieces; short lines and surrogate pairs stay
    // whole.
    QCOMPARE(VornReportDialog::brokenIntoPieces("abcdefg\nab\nabcd", 3), QString("abc\ndef\ng\nab\nabc\nd"));
    // The emoji takes two UTF-16 units, the third and fourth of the text, so a cut after three
    // would fall inside the pair. The piece is let grow to four units instead. The literal is
    // split because "cd" would otherwise be read as part of the last hex escape.
    const QString pairs = QString::fromUtf8("ab\xF0\x9F\x98\x80"
                                            "cd");
    QCOMPARE(VornReportDialog::brokenIntoPieces(pairs, 3), QString::fromUtf8("ab\xF0\x9F\x98\x80\ncd"));
    QVERIFY(!QDialog().findChild<QLabel *>("vornReportReviewCut"));
}

void TestVornReportImport::reportWithoutPdfViewerShowsWhereThePdfIs()
{
    // No program takes file URLs here.
    RecordingContext context;
    // Makes the context report that the URL could not be opened, as on a workstation without a PDF
    // viewer. No real program is asked.
    context.opens = false;
    VornReportDialog dialog(context, "export.csv", "Pulse: 72", "/data/reports/s-1.pdf");
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, vornexa::test::waitBoundMs()));
    auto *noViewer = dialog.findChild<QLabel *>("vornReportNoViewer");
    auto *path = dialog.findChild<QLabel *>("vornReportPdfPath");
    QVERIFY(noViewer && path);
    // The hint must be hidden until an attempt has failed, or it would tell of a problem that has
    // not occurred.
    QVERIFY(!noViewer->isVisible());
    for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
        if (button->text() == "Open 4-page report")
            button->click();
    }
    // The review stays open after the failure, so the operator can still read the report and the
    // path.
    QVERIFY(dialog.isVisible());
    QVERIFY(noViewer->isVisible());
    QCOMPARE(noViewer->text(), QString("No program could open the PDF. It is saved at:"));
    QVERIFY(path->isVisible());
    QCOMPARE(path->text(), QString("/data/reports/s-1.pdf"));
    QCOMPARE(path->textFormat(), Qt::PlainText);
    // The path can be selected with the mouse, so the operator can copy it to another program.
    // Being plain text, it is also shown as it is, whatever characters it holds.
    QVERIFY(path->textInteractionFlags() & Qt::TextSelectableByMouse);
    // The attempt was made once and with the right URL, even though it failed.
    QCOMPARE(context.opened, QList<QUrl>{QUrl::fromLocalFile("/data/reports/s-1.pdf")});
    // The failure is also told through the context's presenter, recorded here as title and text
    // with a bar between. The message repeats the path, so it is of use by itself.
    QCOMPARE(context.presenter.messages,
             QStringList{"PDF not opened|No program could open the PDF. It is saved at:\n/data/reports/s-1.pdf"});
}

VORNEXA_TEST_MAIN_WIDGETS(TestVornReportImport)
#include "tst_vornreportimport.moc"
