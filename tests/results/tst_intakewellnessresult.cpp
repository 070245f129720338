// The intake-only wellness result with a temporary data root: the four-page
// PDF, the three records it leaves, the history's limit, an unreadable
// history kept byte for byte, the page's escaping and the dialog sizes.

#include "LogRecorder.h"
#include "PdfInspection.h"
#include "RecordingContext.h"
#include "ResultsFixtures.h"
#include "TestSupport.h"

#include "results/IntakeWellnessResult.h"
#include "storage/ClientList.h"
#include "storage/ProtectedDataStore.h"
#include "storage/StorageLogging.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>

#include <memory>

using vornexa::test::RecordingContext;
using vornexa::test::resultFixture;

class IntakeWellnessResultTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void anIntakeGivesAFourPagePdfAndItsThreeRecords();
    void noOrBlankIntakeAsksForAClientAndBuildsNothing_data();
    void noOrBlankIntakeAsksForAClientAndBuildsNothing();
    void theHistoryKeepsTheNewest500();
    void anUnreadableHistoryStaysByteForByte();
    void recordsTheStoreDidNotTakeAreLoggedAndShownInOneBox();
    void theRecordsAreSavedOffTheWindowsThread();
    void topicsShowMarkupAndPercentSignsAsTypedInTwoCellTables();
    void theSubtitleCountsTopicsInTheSingularForOne_data();
    void theSubtitleCountsTopicsInTheSingularForOne();
    void eachNumberIsASmallBadgeBesideItsTopic();
    void dialogSizesFollowTheScreenWithAFloor_data();
    void dialogSizesFollowTheScreenWithAFloor();

private:
    QJsonObject intake() const;
    QString runOnce(QString *subtitle = nullptr, bool openFails = false, RecordingContext *context = nullptr);
    // Owns the data root on disk; destroying the object deletes the directory and all records in
    // it.
    std::unique_ptr<QTemporaryDir> m_root;
};

// The environment variable must point at the fresh directory before the storage is prepared, or
// the preparation would work on another root. A failed QVERIFY here makes Qt Test skip the test
// body.
void IntakeWellnessResultTest::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    qputenv("HALCYRENTIX_DATA_ROOT", m_root->path().toUtf8());
    QVERIFY(prepareProtectedStorage());
}

// Qt Test calls this after a failed test too, so the variable never keeps naming a directory that
// has been deleted.
void IntakeWellnessResultTest::cleanup()
{
    qunsetenv("HALCYRENTIX_DATA_ROOT");
    m_root.reset();
}

// The client object of the "full" fixture. It is returned by value, so a test can change the name
// or other fields without touching the next caller's copy.
QJsonObject IntakeWellnessResultTest::intake() const
{
    return resultFixture(QStringLiteral("full")).value(QStringLiteral("client")).toObject();
}

// One complete run, returning the path of the PDF, or an empty string when nothing was built. A
// caller that wants to inspect the messages passes its own context; otherwise a local one serves
// and is dropped. The raw pointers are captured by copy and stay valid because the dialog runner
// is called within showIntakeWellnessResult.
QString IntakeWellnessResultTest::runOnce(QString *subtitle, bool openFails, RecordingContext *context)
{
    RecordingContext own;
    RecordingContext *workstation = context ? context : &own;
    workstation->opens = !openFails;
    IntakeWellnessResult result(workstation);
    result.setDialogRunner([subtitle, openFails](QDialog &dialog) {
        // The label has to be read here, while the dialog exists; after the call returns there is
        // only the path.
        if (subtitle)
            *subtitle = dialog.findChild<QLabel *>(QStringLiteral("intakeWellnessSubtitle"))->text();
        // The button is clicked only in the failing case, where the context has already been told
        // that opening does not succeed.
        if (openFails)
            dialog.findChild<QPushButton *>(QStringLiteral("intakeWellnessOpenPdf"))->click();
    });
    return result.showIntakeWellnessResult(nullptr);
}

void IntakeWellnessResultTest::anIntakeGivesAFourPagePdfAndItsThreeRecords()
{
    QJsonObject client = intake();
    // The ampersand shows where escaping happens: the stored client must keep it raw, while the
    // dialog's subtitle must carry &amp;.
    client.insert(QStringLiteral("name"), QStringLiteral("Ana & Ben"));
    QVERIFY(saveProtectedJson(QStringLiteral("last_patient_info.json"), QJsonDocument(client)));
    QString subtitle;
    const QString pdf = runOnce(&subtitle);
    QVERIFY(!pdf.isEmpty());
    // The PDF is named after the assessment id, so the base name gives the id that the history
    // entry and the report log are checked against below.
    const QString id = QFileInfo(pdf).completeBaseName();
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"))
                 .match(id)
                 .hasMatch(),
             qPrintable(id));
    QCOMPARE(QFileInfo(pdf).absolutePath(), QDir(m_root->path()).filePath(QStringLiteral("reports")));
    QCOMPARE(vornexa::test::pdfPageCount(pdf), 4);
    QVERIFY2(subtitle.startsWith(QStringLiteral("Ana &amp; Ben \u00b7 ")), qPrintable(subtitle));
    // One completeness figure: the dialog shows the one the PDF prints.
    const QRegularExpressionMatch shown =
        QRegularExpression(QStringLiteral("\u00b7 (\\d+)% intake completeness$")).match(subtitle);
    QVERIFY2(shown.hasMatch(), qPrintable(subtitle));
    // simplified() turns line breaks and runs of spaces into single spaces, so the pattern below
    // can match words that the PDF lays out on separate lines.
    const QString firstPage = vornexa::test::pdfText(pdf, 1, 1).simplified();
    const QRegularExpressionMatch printed =
        QRegularExpression(QStringLiteral("(\\d+)% \\d+ \\d+ KEY INTAKE FIELDS RECORDED")).match(firstPage);
    QVERIFY2(printed.hasMatch(), qPrintable(firstPage.left(400)));
    // Compares the captured digits as text, so both places must also round the figure the same
    // way.
    QCOMPARE(shown.captured(1), printed.captured(1));

    const QJsonArray history = loadProtectedJson(QStringLiteral("wellness_assessments.json")).array();
    QCOMPARE(history.size(), 1);
    const QJsonObject entry = history.first().toObject();
    QStringList keys = entry.keys();
    // QJsonObject returns its keys sorted, so the expected list is alphabetical. Comparing the
    // whole list makes an additional key fail as well as an absent one.
    QCOMPARE(keys, QStringList({"assessment", "assessment_id", "client", "created_at", "report_path"}));
    QCOMPARE(entry.value(QStringLiteral("assessment_id")).toString(), id);
    QCOMPARE(entry.value(QStringLiteral("report_path")).toString(), pdf);
    // The entry holds the complete client as saved before the run, not just a name or a reference
    // to it.
    QCOMPARE(entry.value(QStringLiteral("client")).toObject(), client);
    // Whole seconds with a trailing Z, as in 2025-01-01T08:00:00Z; fractions or a numeric offset
    // would not match.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$"))
                .match(entry.value(QStringLiteral("created_at")).toString())
                .hasMatch());
    QVERIFY(!entry.value(QStringLiteral("assessment")).toObject().isEmpty());

    const QJsonArray log = loadProtectedJson(QStringLiteral("report_logs.json")).array();
    QCOMPARE(log.size(), 1);
    // Searches the serialised entry, so the check holds whichever key the id is stored under.
    QVERIFY(QJsonDocument(log.first().toObject()).toJson().contains(id.toUtf8()));
    const QJsonArray clients = loadProtectedJson(QStringLiteral("clients.json")).array();
    QCOMPARE(clients.size(), 1);
    QVERIFY(QJsonDocument(clients.first().toObject()).toJson().contains("intake_wellness"));

    // A second run: a new id in front.
    RecordingContext context;
    // This run also clicks the open button with opening set to fail, which yields the one message
    // checked at the end.
    const QString second = runOnce(nullptr, true, &context);
    QVERIFY(second != pdf);
    const QJsonArray twice = loadProtectedJson(QStringLiteral("wellness_assessments.json")).array();
    QCOMPARE(twice.size(), 2);
    QCOMPARE(twice.first().toObject().value(QStringLiteral("report_path")).toString(), second);
    // Opening failed: the operator is told where the PDF is.
    QCOMPARE(context.presenter.messages.size(), 1);
    QVERIFY(context.presenter.messages.first().contains(second));
}

void IntakeWellnessResultTest::noOrBlankIntakeAsksForAClientAndBuildsNothing_data()
{
    QTest::addColumn<QByteArray>("stored");
    // An empty value means that no file is written at all; the test body skips the save for it.
    QTest::newRow("no intake file") << QByteArray();
    QTest::newRow("spaces only") << QByteArray(R"({"name":"   "})");
    // The remaining rows are valid JSON of the wrong shape: an array at the root here, and a
    // number as the name in the next one.
    QTest::newRow("not an object") << QByteArray(R"(["Ana"])");
    QTest::newRow("name not text") << QByteArray(R"({"name":42})");
}

void IntakeWellnessResultTest::noOrBlankIntakeAsksForAClientAndBuildsNothing()
{
    QFETCH(QByteArray, stored);
    if (!stored.isEmpty())
        QVERIFY(saveProtectedJson(QStringLiteral("last_patient_info.json"), QJsonDocument::fromJson(stored)));
    RecordingContext context;
    QVERIFY(runOnce(nullptr, false, &context).isEmpty());
    QCOMPARE(context.presenter.messages.size(), 1);
    // The context records a message as one string with a bar between its parts, so the prefix up
    // to the bar pins the whole first part.
    QVERIFY(context.presenter.messages.first().startsWith(QStringLiteral("Client intake required|")));
    QVERIFY(!QFile::exists(QDir(m_root->path()).filePath(QStringLiteral("wellness_assessments.json"))));
    // entryList gives an empty list for a directory that does not exist, so this holds whether or
    // not the reports folder was created.
    QVERIFY(QDir(QDir(m_root->path()).filePath(QStringLiteral("reports"))).entryList(QDir::Files).isEmpty());
}

void IntakeWellnessResultTest::theHistoryKeepsTheNewest500()
{
    QJsonArray full;
    for (int i = 0; i < 600; ++i)
        full.append(QJsonObject{{QStringLiteral("assessment_id"), QString::number(i)}});
    const QJsonObject entry{{QStringLiteral("assessment_id"), QStringLiteral("new")}};
    // 600 entries plus the new one make 601. Cutting to 500 keeps the new entry and old entries 0
    // to 498, so the oldest are dropped from the end.
    QJsonArray cut = prependWellnessAssessment(full, entry);
    QCOMPARE(cut.size(), 500);
    QCOMPARE(cut.first().toObject(), entry);
    QCOMPARE(cut.last().toObject().value(QStringLiteral("assessment_id")).toString(), QStringLiteral("498"));

    // The boundary case: exactly 500 entries go in, the new one makes 501, and only the last, 499,
    // falls out. Plain integers are used as entries, which shows that older items are carried
    // along without being looked at or converted.
    QJsonArray five = QJsonArray();
    for (int i = 0; i < 500; ++i)
        five.append(i);
    cut = prependWellnessAssessment(five, entry);
    QCOMPARE(cut.size(), 500);
    QCOMPARE(cut.at(1).toInt(), 0);
    QCOMPARE(cut.last().toInt(), 498);

    // Through a real run: a stored 500 stays 500 with the new one first.
    QVERIFY(saveProtectedJson(QStringLiteral("wellness_assessments.json"), QJsonDocument(five)));
    QVERIFY(saveProtectedJson(QStringLiteral("last_patient_info.json"), QJsonDocument(intake())));
    const QString pdf = runOnce();
    const QJsonArray history = loadProtectedJson(QStringLiteral("wellness_assessments.json")).array();
    QCOMPARE(history.size(), 500);
    QCOMPARE(history.first().toObject().value(QStringLiteral("report_path")).toString(), pdf);
    QCOMPARE(history.at(1).toInt(), 0);
}

void IntakeWellnessResultTest::anUnreadableHistoryStaysByteForByte()
{
    // The file is written with QFile rather than through the store, so its bytes are exactly those
    // below, with a format name the store does not know.
    const QString path = QDir(m_root->path()).filePath(QStringLiteral("wellness_assessments.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray foreign = R"({"_format":"some-future-envelope-v9","payload":"AAAA"})";
    file.write(foreign);
    file.close();
    QVERIFY(saveProtectedJson(QStringLiteral("last_patient_info.json"), QJsonDocument(intake())));
    // The recorder has to exist before the run, since it can only count warnings logged during its
    // lifetime.
    vornexa::test::LogRecorder log;
    // An unreadable history must not cost the client the report: the PDF path still comes back,
    // and the only trace is a single warning.
    QVERIFY(!runOnce().isEmpty());
    QCOMPARE(log.warningsMatching(QStringLiteral("^\\[Intake wellness\\] .+")), 1);
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), foreign);
}

void IntakeWellnessResultTest::recordsTheStoreDidNotTakeAreLoggedAndShownInOneBox()
{
    // The report history and the client list hold an object, not a list.
    const QByteArray object = R"({"name": "kept"})";
    for (const char *name : {"report_logs.json", "clients.json"})
        QVERIFY(vornexa::test::writeBytes(QDir(m_root->path()).filePath(QLatin1String(name)), object));
    QVERIFY(saveProtectedJson(QStringLiteral("last_patient_info.json"), QJsonDocument(intake())));

    RecordingContext context;
    IntakeWellnessResult result(&context);
    QStringList activity;
    result.setActivityLog([&activity](const QString &tag, const QString &message) { activity << tag + '|' + message; });
    bool dialogShown = false;
    // The result is built here instead of in runOnce because the spy and the activity log must be
    // attached to it before the run starts.
    QSignalSpy saved(&result, &IntakeWellnessResult::recordsSaved);
    // The records are written on the result's own thread while the dialog
    // is open; their outcome comes back through the event loop, and the box
    // waits until the dialog has closed.
    int boxesWhileOpen = -1;
    result.setDialogRunner([&](QDialog &) {
        dialogShown = true;
        // The wait keeps processing events, which is what lets the outcome from the other thread
        // arrive while the dialog counts as open.
        QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, vornexa::test::waitBoundMs());
        boxesWhileOpen = context.presenter.messages.size();
    });
    QVERIFY(!result.showIntakeWellnessResult(nullptr).isEmpty());
    QVERIFY(dialogShown);
    QCOMPARE(boxesWhileOpen, 0);
    // The signal carries one text for each record that was not saved, so two here and an empty
    // list when all went well.
    QCOMPARE(saved.first().first().toStringList().size(), 2);

    QCOMPARE(activity.size(), 2);
    QVERIFY2(activity.at(0).startsWith("STORE|Report history could not be updated: it could not be read"), qPrintable(activity.at(0)));
    QVERIFY2(activity.at(1).startsWith("STORE|Client list could not be updated: it could not be read"), qPrintable(activity.at(1)));
    QCOMPARE(context.presenter.messages.size(), 1);
    QCOMPARE(context.presenter.kinds.first(), MessagePresenter::Kind::Warning);
    const QString box = context.presenter.messages.first();
    QVERIFY2(box.startsWith("Report records not saved|The PDF report was made"), qPrintable(box));
    // mid(6) removes the six characters of "STORE|" and leaves the message itself. Both messages
    // must appear in the same box, since exactly one was recorded.
    QVERIFY(box.contains(activity.at(0).mid(6)) && box.contains(activity.at(1).mid(6)));
    for (const char *name : {"report_logs.json", "clients.json"})
        QCOMPARE(vornexa::test::readBytes(QDir(m_root->path()).filePath(QLatin1String(name))), object);
    // The assessment history was free to take its entry.
    QCOMPARE(loadProtectedJson(QStringLiteral("wellness_assessments.json")).array().size(), 1);
}

// With years of reports (20,000 history entries, 2,000 clients) the three
// records are loaded, encrypted and saved on the result's thread while its
// dialog is open: every backup line of the store comes from that thread,
// and the window's copy of the client list follows the saved one.
void IntakeWellnessResultTest::theRecordsAreSavedOffTheWindowsThread()
{
    QJsonArray history;
    // The names repeat every 2,000 entries, so each client has ten reports. The minute is padded
    // to two digits: entry 7 gets 08:07:00.
    for (int i = 0; i < 20000; ++i)
        history.append(
            QJsonObject{{"name", QStringLiteral("Client %1").arg(i % 2000)},
                        {"code", QStringLiteral("code-%1").arg(i)},
                        {"timestamp", QStringLiteral("2025-01-01T08:%1:00").arg(i % 60, 2, 10, QLatin1Char('0'))},
                        {"url", QStringLiteral("/reports/code-%1.pdf").arg(i)}});
    QJsonArray clients;
    for (int i = 0; i < 2000; ++i) {
        // Every client carries the full intake and differs only in name, which gives the list a
        // realistic weight for loading and encrypting.
        QJsonObject client = intake();
        client.insert("name", QStringLiteral("Client %1").arg(i));
        clients.append(client);
    }
    QVERIFY(saveProtectedJson(QStringLiteral("report_logs.json"), QJsonDocument(history)));
    QVERIFY(saveProtectedJson(QStringLiteral("clients.json"), QJsonDocument(clients)));
    // An empty list is stored so that this file, like the other two, already exists when the run
    // saves it; the check below expects one backup line for each of the three.
    QVERIFY(saveProtectedJson(QStringLiteral("wellness_assessments.json"), QJsonDocument(QJsonArray{})));
    QVERIFY(saveProtectedJson(QStringLiteral("last_patient_info.json"), QJsonDocument(intake())));
    // Empties the copy in memory, so that its equality with the stored list at the end can only
    // come from the run.
    clientList() = QJsonArray();

    // The accessor returns a const category, hence the cast. The recorder is created after the
    // saves above, so their log lines are not counted.
    const_cast<QLoggingCategory &>(lcProtectedData()).setEnabled(QtDebugMsg, true);
    auto log = std::make_unique<vornexa::test::LogRecorder>();
    RecordingContext context;
    IntakeWellnessResult result(&context);
    QSignalSpy saved(&result, &IntakeWellnessResult::recordsSaved);
    // The longest time the window's thread is kept from a 1 ms timer, from
    // the dialog on (the PDF before it is built on the window's thread).
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer tick;
    // restart() returns the milliseconds since the previous tick and begins the next interval, so
    // a blocked event loop shows up as one large value.
    QObject::connect(&tick, &QTimer::timeout, [&] { longestGap = qMax(longestGap, sinceTick.restart()); });
    bool recordedWhileOpen = false;
    result.setDialogRunner([&](QDialog &) {
        tick.start(1);
        sinceTick.start();
        // wait() runs an event loop and returns true only if the signal arrives during the wait,
        // which proves that the records were finished before the dialog closed.
        recordedWhileOpen = saved.wait(vornexa::test::waitBoundMs());
    });
    QVERIFY(!result.showIntakeWellnessResult(nullptr).isEmpty());
    tick.stop();
    const_cast<QLoggingCategory &>(lcProtectedData()).setEnabled(QtDebugMsg, false);

    QVERIFY(recordedWhileOpen);
    QVERIFY(saved.first().first().toStringList().isEmpty());
    for (const char *file : {"report_logs", "clients", "wellness_assessments"}) {
        const QString pattern = QStringLiteral("^\\[Protected data\\] Backup of %1\\.json ").arg(QLatin1String(file));
        // The first count takes all backup lines for the file, the second only those passing the
        // narrower filter. Both being one means that no backup line for the file falls outside
        // that filter.
        QCOMPARE(log->linesMatching(pattern).size(), 1);
        QCOMPARE(log->linesMatching(pattern, true).size(), 1);
    }
    // The recorder is removed first, so the measurement below goes to the normal test output. The
    // figure is printed and not checked, as it depends on the machine.
    log.reset();
    qInfo("longest wait of the window's thread while the records were saved: %lld ms", longestGap);
    // The report history gains its entry without being shortened; the limit of 500 belongs to the
    // wellness assessments alone.
    QCOMPARE(loadProtectedJson(QStringLiteral("report_logs.json")).array().size(), 20001);
    const QJsonArray stored = loadProtectedJson(QStringLiteral("clients.json")).array();
    QCOMPARE(stored.size(), 2001);
    QCOMPARE(clientList(), stored);
    QVERIFY(context.presenter.messages.isEmpty());
}

void IntakeWellnessResultTest::topicsShowMarkupAndPercentSignsAsTypedInTwoCellTables()
{
    // The texts contain %1 and %2 because a page filled by repeated QString::arg calls would take
    // them for placeholders and replace them. The action 5 and the plain string among the
    // priorities are there to show what becomes of values of the wrong type.
    const QJsonObject document{
        {QStringLiteral("priorities"),
         QJsonArray{QJsonObject{{QStringLiteral("topic"), QStringLiteral("<b>Sleep</b>")},
                                {QStringLiteral("level"), QStringLiteral("information")},
                                {QStringLiteral("title"), QStringLiteral("100%1 & \"more\"")},
                                {QStringLiteral("summary"), QStringLiteral("%2 stays")},
                                {QStringLiteral("actions"), QJsonArray{QStringLiteral("<i>walk</i>"), 5}}},
                    QStringLiteral("not an object")}}};
    const QString html = intakePrioritiesHtml(document);
    QVERIFY(html.contains(QStringLiteral("&lt;b&gt;Sleep&lt;/b&gt; \u00b7 INFORMATION")));
    QVERIFY(html.contains(QStringLiteral("<h3>100%1 &amp; &quot;more&quot;</h3>")));
    QVERIFY(html.contains(QStringLiteral("<p>%2 stays</p>")));
    // The action that is not text still gets its list item, but an empty one.
    QVERIFY(html.contains(QStringLiteral("<ul><li>&lt;i&gt;walk&lt;/i&gt;</li><li></li></ul>")));
    // The priority that is not an object is not skipped: it becomes topic number 2 with every text
    // empty, so the numbering follows the position in the array.
    QVERIFY(html.contains(QStringLiteral("<td class='badge' width='30' height='30' align='center' valign='middle' "
                                         "bgcolor='#39794d'>2</td></tr></table></td><td class='copy'><div "
                                         "class='meta'> \u00b7 </div><h3></h3><p></p><ul></ul></td>")));
    // Without priorities the function returns an explanatory sentence instead of an empty block.
    QVERIFY(intakePrioritiesHtml(QJsonObject()).contains(QStringLiteral("No specific rule was triggered")));
    const QString page = intakeResultPage(html);
    QVERIFY(page.startsWith(QStringLiteral("\n<style>\n")));
    QVERIFY(page.contains(QStringLiteral("<h2>Priorities to discuss</h2><table class='topic'")));
}

void IntakeWellnessResultTest::theSubtitleCountsTopicsInTheSingularForOne_data()
{
    QTest::addColumn<int>("topics");
    QTest::addColumn<QString>("subtitle");
    // Zero takes the plural, just like two; only a count of exactly one drops the s.
    QTest::newRow("none") << 0
                          << QStringLiteral("Ana &amp; Ben \u00b7 0 priority topics \u00b7 80% intake completeness");
    QTest::newRow("one") << 1 << QStringLiteral("Ana &amp; Ben \u00b7 1 priority topic \u00b7 80% intake completeness");
    QTest::newRow("two") << 2
                         << QStringLiteral("Ana &amp; Ben \u00b7 2 priority topics \u00b7 80% intake completeness");
    // Eleven ends in the digit one, so this row fails a rule that looks at the last digit instead
    // of the whole number.
    QTest::newRow("eleven") << 11
                            << QStringLiteral("Ana &amp; Ben \u00b7 11 priority topics \u00b7 80% intake completeness");
}

void IntakeWellnessResultTest::theSubtitleCountsTopicsInTheSingularForOne()
{
    QFETCH(int, topics);
    QFETCH(QString, subtitle);
    // The name goes in unescaped and the expected text holds &amp;, so escaping is the function's
    // own task and a caller must not do it beforehand.
    QCOMPARE(intakeResultSubtitle(QStringLiteral("Ana & Ben"), topics, 80), subtitle);
}

// Qt's rich text knows neither table-cell display nor rounded corners: drawn
// as the page asks, the number became a dark bar across the whole width.
void IntakeWellnessResultTest::eachNumberIsASmallBadgeBesideItsTopic()
{
    const QJsonObject topic{{QStringLiteral("topic"), QStringLiteral("Sleep")},
                            {QStringLiteral("level"), QStringLiteral("focus")},
                            {QStringLiteral("title"), QStringLiteral("Restful nights")},
                            {QStringLiteral("summary"), QStringLiteral("Short sleep was recorded.")},
                            {QStringLiteral("actions"), QJsonArray{QStringLiteral("Keep a bedtime")}}};
    QTextBrowser browser;
    browser.resize(900, 600);
    // The same topic is passed twice, which puts two badges on the page, numbered by position.
    browser.setHtml(
        intakeResultPage(intakePrioritiesHtml(QJsonObject{{QStringLiteral("priorities"), QJsonArray{topic, topic}}})));
    // grab() renders the widget without showing it, and taking the viewport leaves the frame and
    // scroll bars out of the picture.
    const QImage image = browser.viewport()->grab().toImage();

    // Rows and columns holding the badge's green.
    const QColor green(QStringLiteral("#39794d"));
    int badgeRows = 0;
    int widest = 0;
    // For each pixel row, finds the first and last green pixel. The span between them counts as
    // the width, so the figure drawn inside a badge does not shrink it: green from x = 20 to x =
    // 49 gives 49 - 20 + 1 = 30.
    for (int y = 0; y < image.height(); ++y) {
        int left = -1;
        int right = -1;
        for (int x = 0; x < image.width(); ++x) {
            // Only the exact colour counts; edge pixels blended with the figure or the background
            // are ignored.
            if (QColor(image.pixel(x, y)) == green) {
                left = left < 0 ? x : left;
                right = x;
            }
        }
        if (left >= 0) {
            ++badgeRows;
            widest = qMax(widest, right - left + 1);
        }
    }
    // The cell asks for a width of 30, and the bounds leave some room around that. A bar across
    // the 900 pixel browser exceeds the upper bound, and a page without any green gives 0 and
    // misses the lower one.
    QVERIFY2(widest >= 24 && widest <= 40, qPrintable(QString::number(widest)));
    // Two badges, each about a line of figures tall.
    QVERIFY2(badgeRows >= 2 * 16 && badgeRows <= 2 * 40, qPrintable(QString::number(badgeRows)));
    // Saves the rendered page for viewing by eye, only when the variable is set.
    if (qEnvironmentVariableIsSet("DUMP_BADGES"))
        image.save(QStringLiteral("/tmp/hresb-badges.png"));
}

void IntakeWellnessResultTest::dialogSizesFollowTheScreenWithAFloor_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<bool>("screen");
    QTest::addColumn<QSize>("size");
    // Both measurements fall between the floor and the upper limit here, and the result is 70 less
    // than the screen each way: 1000 to 930 and 700 to 630.
    QTest::newRow("1000 x 700") << QRect(0, 0, 1000, 700) << true << QSize(930, 630);
    // A larger screen does not enlarge the dialog beyond 980 by 760.
    QTest::newRow("large screen") << QRect(0, 0, 1920, 1040) << true << QSize(980, 760);
    // The floor of 720 by 520 wins even over the screen itself, so on 700 by 500 the dialog is
    // larger than the available area.
    QTest::newRow("small screen") << QRect(0, 0, 700, 500) << true << QSize(720, 520);
    // Without a screen the upper limit is used as the size; the empty rectangle in this row is
    // never passed on.
    QTest::newRow("no screen") << QRect() << false << QSize(980, 760);
}

void IntakeWellnessResultTest::dialogSizesFollowTheScreenWithAFloor()
{
    QFETCH(QRect, area);
    QFETCH(bool, screen);
    QFETCH(QSize, size);
    // A null pointer, not an empty rectangle, is how the function is told that there is no screen.
    QCOMPARE(intakeResultDialogSize(screen ? &area : nullptr), size);
}

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
VORNEXA_TEST_MAIN_WIDGETS(IntakeWellnessResultTest)
#include "tst_intakewellnessresult.moc"
