// The door from the scan workflow into the result workspace: the decision
// as a table over the flag and the record (one complete live record changed
// one member at a time), then the main window's gate itself: its box, its
// texts through the translation, the builder it hands over to, and the
// current result and flag left as they were.

#include "RecordingContext.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"

#include "results/ResultWorkspaceContext.h"
#include "results/ResultWorkspaceDialog.h"
#include "workspace/CameraViewer.h"
#include "workspace/ResultGate.h"
#include "workspace/session/ScanSession.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

using vornexa::test::RecordingMessagePresenter;

namespace {

// A recorded message is the box's title and its text joined by a bar, so one comparison covers
// both strings and their order.
const QString kRefusal = QStringLiteral("USB scan required|Complete a live 60-second USB scan with packet activity "
                                        "before opening the patient report.");

// The baseline that the table varies and the window tests adopt. It is built anew on each call, so
// a row's change can't reach another row. Its figures sit inside the limits the rows probe: 60012
// ms elapsed where 59999 is refused, and a gap of 240 ms where 5000 still passes.
QJsonObject completedRecord()
{
    return QJsonObject{
        {QStringLiteral("schema"), QStringLiteral("halcyrentix.vorn.scan-result.v1")},
        {QStringLiteral("session_id"), QStringLiteral("5d1e0c77a9b34f1e8c2d")},
        {QStringLiteral("source_type"), QStringLiteral("usb_live")},
        {QStringLiteral("client"), QJsonObject{{QStringLiteral("name"), QStringLiteral("Ana Reyes")}}},
        {QStringLiteral("device"), QJsonObject{{QStringLiteral("hardware_id"), QStringLiteral("USB\\VID_1234&PID_5678")},
                                               {QStringLiteral("programmed_state"), QStringLiteral("on")}}},
        {QStringLiteral("acquisition"), QJsonObject{{QStringLiteral("status"), QStringLiteral("complete")},
                                                    {QStringLiteral("duration_seconds"), 60},
                                                    {QStringLiteral("packet_count"), 612},
                                                    {QStringLiteral("elapsed_ms"), 60012},
                                                    {QStringLiteral("max_packet_gap_ms"), 240}}},
        {QStringLiteral("readings"), QJsonArray()},
    };
}

// Undefined is no value a JSON object can hold, unlike null, so it is free to tell changed() to
// take the member out.
const QJsonValue kRemove = QJsonValue(QJsonValue::Undefined);

// The complete record with "member" or "object.member" set (or removed).
QJsonObject changed(const QString &path, const QJsonValue &value)
{
    QJsonObject record = completedRecord();
    const QStringList parts = path.split(QLatin1Char('.'));
    // toObject() gives a copy, not a view into the record. For "acquisition.packet_count" inner is
    // a copy of the acquisition object; for "schema", which has no dot, it is the whole record.
    // Paths go one level deep at most: only the first and last parts are used.
    QJsonObject inner = parts.size() > 1 ? record.value(parts.first()).toObject() : record;
    if (value.isUndefined())
        inner.remove(parts.last());
    else
        inner.insert(parts.last(), value);
    // The edited copy has to be put back, or the record would return unchanged. Without a dot the
    // copy is the record itself and replaces it.
    if (parts.size() > 1)
        record.insert(parts.first(), inner);
    else
        record = inner;
    return record;
}

// Marks every text it is asked for, so a text that went through the
// translation shows it.
class MarkingTranslator : public QTranslator
{
public:
    // Answers for every context and ignores the disambiguation and the plural number, so a marked
    // text proves only that a translation was asked for, not under which context.
    QString translate(const char *, const char *sourceText, const char *, int) const override
    {
        return QStringLiteral("~") + QString::fromUtf8(sourceText);
    }
    // A QTranslator with no file loaded calls itself empty, and installTranslator() reports
    // failure for an empty one. This one needs no file, so it has to say otherwise.
    bool isEmpty() const override { return false; }
};

// A demo run to its end: the flag is set and the current result is the demo
// record; no 850 ms gate is armed.
void completeDemoScan(CameraViewer &window)
{
    // The order matters: demo mode and the client's name are in place before the scan is
    // requested. Acquisition is then started and the sixty ticks are called by hand, so the run
    // ends without a minute's wait. Tests use it to get the completed flag set without a device,
    // then swap in the record they need.
    ScanSession *session = window.scanSession();
    session->setDemoMode(true);
    window.activeClient()->name = QStringLiteral("ANA REYES");
    window.updateWorkflowStatus();
    session->requestScan();
    session->startAcquisition();
    for (int tick = 0; tick < 60; ++tick)
        session->onScanTick();
}

// Invoked by name on the session, so the request takes the window's own path to the gate. The
// tests read the answer as soon as this returns. If the name stops matching, Qt only prints a
// warning, and the callers fail because no box or dialog came.
void openThroughTheGate(CameraViewer &window)
{
    QMetaObject::invokeMethod(window.scanSession(), "openResultRequested");
}

} // namespace

// The table test calls the decision function directly; most of the others drive it through a real
// window. There is no shared setup or cleanup, so each test builds what it needs and undoes what
// outlives a step, such as the presenter or the translator.
class ResultGateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this with the slot of the same name without _data and runs that slot once per
    // row. Renaming one means renaming the other.
    void theGateOpensForADemoOrACompletedLiveScan_data();
    void theGateOpensForADemoOrACompletedLiveScan();
    void aRefusedResultShowsTheTranslatedBoxAndChangesNothing();
    void aDemoResultGoesToTheBuilderEvenWithTheFlagClear();
    void anImportedDeviceExportIsRefusedWhileTheFlagIsSet();
    void aCompletedLiveRecordOpensTheWorkspace();
    void theRefusalIsOneInformationBoxWithOk();
    void theWindowForwardsItsProgressAndPresentationNames();
};

void ResultGateTest::theGateOpensForADemoOrACompletedLiveScan_data()
{
    // The column names and types have to match the QFETCH lines of the test.
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<bool>("opens");

    // Nothing but the demo member, so these rows show that a demo opens without meeting any of the
    // live record's conditions.
    const QJsonObject demo{{QStringLiteral("demo"), true}};
    QTest::newRow("demo with the flag clear") << demo << false << true;
    QTest::newRow("demo with the flag set") << demo << true << true;
    // Only the JSON boolean true makes a demo. This record has nothing else to open it, so the
    // text is refused.
    QTest::newRow("demo as the text true is no demo")
        << QJsonObject{{QStringLiteral("demo"), QStringLiteral("true")}} << true << false;
    // The same text on a complete live record does no harm: it isn't a demo, but it opens on its
    // own merits.
    QTest::newRow("demo as the text true still meets the test")
        << changed(QStringLiteral("demo"), QStringLiteral("true")) << true << true;
    QTest::newRow("demo as 1 is no demo") << QJsonObject{{QStringLiteral("demo"), 1}} << true << false;
    QTest::newRow("empty result, flag set") << QJsonObject() << true << false;
    QTest::newRow("complete live record, flag set") << completedRecord() << true << true;
    // A complete record is not enough by itself: for a live result the session's flag must be set
    // as well.
    QTest::newRow("complete live record, flag clear") << completedRecord() << false << false;
    QTest::newRow("imported device export")
        << changed(QStringLiteral("schema"), QStringLiteral("halcyrentix-vorn-session-v1")) << true << false;

    // The limit is inclusive: 5000 passes and 5000.5 doesn't, so the gap must not be cut to a
    // whole number before it is compared.
    QTest::newRow("gap 5000") << changed(QStringLiteral("acquisition.max_packet_gap_ms"), 5000) << true << true;
    QTest::newRow("gap 5000.5") << changed(QStringLiteral("acquisition.max_packet_gap_ms"), 5000.5) << true << false;
    QTest::newRow("gap -1") << changed(QStringLiteral("acquisition.max_packet_gap_ms"), -1) << true << false;
    // "120" would be well within range as a number, so this row shows that text is not converted.
    // A member of the wrong type is refused, while a missing gap, in the next row, passes.
    QTest::newRow("gap as text")
        << changed(QStringLiteral("acquisition.max_packet_gap_ms"), QStringLiteral("120")) << true << false;
    QTest::newRow("no gap") << changed(QStringLiteral("acquisition.max_packet_gap_ms"), kRemove) << true << true;
    // One millisecond short of the full 60000. As with the gap, a text is refused even when its
    // digits would do, and a missing member passes.
    QTest::newRow("elapsed 59999") << changed(QStringLiteral("acquisition.elapsed_ms"), 59999) << true << false;
    QTest::newRow("elapsed as text")
        << changed(QStringLiteral("acquisition.elapsed_ms"), QStringLiteral("60000")) << true << false;
    QTest::newRow("no elapsed") << changed(QStringLiteral("acquisition.elapsed_ms"), kRemove) << true << true;
    // Rounding would turn 59.5 into 60 and open the gate, so the duration has to be compared as it
    // stands.
    QTest::newRow("duration 59.5") << changed(QStringLiteral("acquisition.duration_seconds"), 59.5) << true << false;
    QTest::newRow("duration 60") << changed(QStringLiteral("acquisition.duration_seconds"), 60) << true << true;
    QTest::newRow("no packets") << changed(QStringLiteral("acquisition.packet_count"), 0) << true << false;
    QTest::newRow("one packet") << changed(QStringLiteral("acquisition.packet_count"), 1) << true << true;
    // Blanks round the schema are trimmed before the comparison, but its case counts, as the row
    // in capitals shows.
    QTest::newRow("schema with blanks")
        << changed(QStringLiteral("schema"), QStringLiteral(" halcyrentix.vorn.scan-result.v1  ")) << true << true;
    QTest::newRow("schema in capitals")
        << changed(QStringLiteral("schema"), QStringLiteral("HALCYRENTIX.VORN.SCAN-RESULT.V1")) << true << false;
    // A missing source type is accepted; one that is present and names another source is not.
    QTest::newRow("no source type") << changed(QStringLiteral("source_type"), kRemove) << true << true;
    QTest::newRow("intake only")
        << changed(QStringLiteral("source_type"), QStringLiteral("intake_only")) << true << false;
    QTest::newRow("status Complete")
        << changed(QStringLiteral("acquisition.status"), QStringLiteral("Complete")) << true << false;
    // The number 0 counts as a hardware id, so the check must not treat it as a missing one or
    // insist on text.
    QTest::newRow("hardware id the number 0") << changed(QStringLiteral("device.hardware_id"), 0) << true << true;
    // A name made only of blanks counts as no name.
    QTest::newRow("client name of blanks")
        << changed(QStringLiteral("client.name"), QStringLiteral("   ")) << true << false;
}

void ResultGateTest::theGateOpensForADemoOrACompletedLiveScan()
{
    QFETCH(QJsonObject, record);
    QFETCH(bool, completed);
    QFETCH(bool, opens);
    QCOMPARE(resultGateOpens(record, completed), opens);
}

void ResultGateTest::aRefusedResultShowsTheTranslatedBoxAndChangesNothing()
{
    CameraViewer window;
    RecordingMessagePresenter presenter;
    window.setMessagePresenter(&presenter);
    ScanSession *session = window.scanSession();
    // Adopting a result replaces the current one and leaves the completed flag alone. That gives a
    // complete record with the flag clear, which the next line confirms before the gate is tried.
    session->adoptImportedResult(completedRecord());
    QVERIFY(!session->scanCompleted());

    // A complete record with the flag clear: refused, untouched.
    openThroughTheGate(window);
    QCOMPARE(presenter.messages, QStringList{kRefusal});
    QCOMPARE(presenter.kinds, QList<MessagePresenter::Kind>{MessagePresenter::Kind::Information});
    QCOMPARE(session->currentResult(), completedRecord());
    QVERIFY(!session->scanCompleted());

    // Both texts go through the user-interface translation.
    MarkingTranslator marking;
    QCoreApplication::installTranslator(&marking);
    openThroughTheGate(window);
    // Taken out before the comparison, because a failing QCOMPARE leaves the test at once and the
    // translator acts on the whole application.
    QCoreApplication::removeTranslator(&marking);
    // A mark on each side of the bar shows that title and text were translated separately.
    // value(1) gives an empty string if no second message came, so the test fails cleanly instead
    // of reading past the end.
    QCOMPARE(presenter.messages.value(1), QStringLiteral("~USB scan required|~Complete a live 60-second USB scan "
                                                         "with packet activity before opening the patient report."));
    // The presenter is declared after the window and so is destroyed first. Detaching it keeps the
    // window from holding a pointer to an object that is gone.
    window.setMessagePresenter(nullptr);
}

void ResultGateTest::aDemoResultGoesToTheBuilderEvenWithTheFlagClear()
{
    CameraViewer window;
    RecordingMessagePresenter presenter;
    window.setMessagePresenter(&presenter);
    const QJsonObject demo{{QStringLiteral("demo"), true}, {QStringLiteral("readings"), QJsonArray()}};
    window.scanSession()->adoptImportedResult(demo);
    QVERIFY(!window.scanSession()->scanCompleted());
    openThroughTheGate(window);
    // The builder answers with its own demo notice; no gate box, no dialog.
    QCOMPARE(presenter.messages.size(), 1);
    // Only the title is compared. It differs from the refusal's title, which tells the builder's
    // answer from the gate's.
    QVERIFY2(presenter.messages.first().startsWith(QStringLiteral("DEMO scan result|")),
             qPrintable(presenter.messages.first()));
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(window.scanSession()->currentResult(), demo);
    QVERIFY(!window.scanSession()->scanCompleted());
    window.setMessagePresenter(nullptr);
}

void ResultGateTest::anImportedDeviceExportIsRefusedWhileTheFlagIsSet()
{
    CameraViewer window;
    RecordingMessagePresenter presenter;
    completeDemoScan(window);
    ScanSession *session = window.scanSession();
    QVERIFY(session->scanCompleted());
    // A demo completion arms no 850 ms opening.
    QVERIFY(!session->resultGateRunning());
    // Set only after the demo run, so the list holds nothing the run itself may have reported.
    window.setMessagePresenter(&presenter);

    const QJsonObject imported{{QStringLiteral("schema"), QStringLiteral("halcyrentix-vorn-session-v1")},
                               {QStringLiteral("client"), QJsonObject{{QStringLiteral("name"), QStringLiteral("Ana")}}},
                               {QStringLiteral("readings"), QJsonArray()}};
    // Takes the place of the demo record while the flag stays set, so the flag is all that could
    // speak for opening, and it must not be enough.
    session->adoptImportedResult(imported);
    openThroughTheGate(window);
    QCOMPARE(presenter.messages, QStringList{kRefusal});
    QVERIFY(session->scanCompleted());
    QCOMPARE(session->currentResult(), imported);

    // The same with an empty current result.
    session->adoptImportedResult(QJsonObject());
    openThroughTheGate(window);
    // One refusal from each of the two attempts. The extra parentheses are needed because the
    // preprocessor would split the macro's arguments at the comma inside the braces.
    QCOMPARE(presenter.messages, (QStringList{kRefusal, kRefusal}));
    QVERIFY(session->scanCompleted());
    window.setMessagePresenter(nullptr);
}

void ResultGateTest::aCompletedLiveRecordOpensTheWorkspace()
{
    CameraViewer window;
    RecordingMessagePresenter presenter;
    completeDemoScan(window);
    window.setMessagePresenter(&presenter);
    ScanSession *session = window.scanSession();
    // The flag comes from the demo run and the record from the baseline, which together make a
    // completed live scan without a device.
    session->adoptImportedResult(completedRecord());
    // Has to exist before the gate is tried: the workspace is modal, so control comes back only
    // once it has been answered.
    ModalAnswerer answerer;
    openThroughTheGate(window);
    QCOMPARE(answerer.seen.size(), 1);
    QVERIFY2(answerer.seen.first().startsWith(QStringLiteral("ResultWorkspaceDialog: ")),
             qPrintable(answerer.seen.first()));
    QVERIFY(presenter.messages.isEmpty());
    QCOMPARE(session->currentResult(), completedRecord());
    QVERIFY(session->scanCompleted());
    window.setMessagePresenter(nullptr);
}

void ResultGateTest::theRefusalIsOneInformationBoxWithOk()
{
    CameraViewer window;
    QVERIFY(QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()));
    QMessageBox::StandardButtons buttons;
    // The starting values, no buttons and no icon, differ from those expected below, so the test
    // also fails if no box appears.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QTimer poll;
    // No presenter is set here, so the real box opens and holds up openThroughTheGate() in its own
    // event loop. The timer still fires inside that loop, finds the box and closes it.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            // Read before the click, since the box may be gone once it has been answered.
            buttons = box->standardButtons();
            icon = box->icon();
            QCOMPARE(box->parentWidget(), &window);
            box->button(QMessageBox::Ok)->click();
        }
    });
    poll.start(20);
    openThroughTheGate(window);
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(icon, QMessageBox::Information);
}

void ResultGateTest::theWindowForwardsItsProgressAndPresentationNames()
{
    // The window's names reach the workspace's own members; without a
    // workspace they do nothing.
    CameraViewer::updateSectionProgress(nullptr);
    CameraViewer::setPresentationMode(nullptr, false);

    // The context keeps a pointer to this object, so it is declared before the dialog and outlives
    // it.
    vornexa::test::RecordingContext workstation;
    ResultWorkspaceContext context;
    context.record = completedRecord();
    context.completed = true;
    context.workstation = &workstation;
    context.preferencesOrganisation = QStringLiteral("Gate Clinic");
    std::unique_ptr<ResultWorkspaceDialog> dialog = ResultWorkspaceDialog::build(context);
    QVERIFY(dialog);
    QCOMPARE(dialog->property("presentationMode").toString(), QStringLiteral("client"));
    // The workspace starts in the client presentation, so passing false has to make a visible
    // change: the property turns to operator and the client view button is no longer checked.
    CameraViewer::setPresentationMode(dialog.get(), false);
    QCOMPARE(dialog->property("presentationMode").toString(), QStringLiteral("operator"));
    QVERIFY(!dialog->clientViewButton()->isChecked());

    // Emptied first, so the text found afterwards can only come from the forwarded call and not
    // from the building of the dialog.
    dialog->positionLabel()->setText(QString());
    CameraViewer::updateSectionProgress(dialog.get());
    QVERIFY2(dialog->positionLabel()->text().endsWith(QStringLiteral(" OF 8")),
             qPrintable(dialog->positionLabel()->text()));
}

VORNEXA_TEST_MAIN_WIDGETS(ResultGateTest)
#include "tst_resultgate.moc"
