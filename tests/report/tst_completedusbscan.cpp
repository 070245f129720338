// The completed-scan test: one valid record, changed one member at a time.

#include "TestSupport.h"

#include "report/CompletedUsbScan.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

namespace {

// Checks which scan records isCompletedUsbScanResult accepts, by taking one record that passes and
// altering it for each table row. completedRecord builds the base afresh, setPath writes or
// removes the row's value at each of its paths, and the test compares the verdict with the one the
// row expects. It then confirms that the record's text and key lists are the same as before the
// call. Because the base passes unaltered, a refusal can be laid to the row's own change; a new
// requirement in the checked function must therefore be met by the base record first.
QJsonObject completedRecord()
{
    return QJsonObject{
        {QStringLiteral("schema"), QStringLiteral("halcyrentix.vorn.scan-result.v1")},
        {QStringLiteral("session_id"), QStringLiteral("0F6C2C1E-5B8A-4E0B-9C1D-2A7E4F3B9D10")},
        {QStringLiteral("created_at"), QStringLiteral("2026-03-01T08:15:30Z")},
        {QStringLiteral("client"), QJsonObject{{QStringLiteral("name"), QStringLiteral("JANE DOE")},
                                               {QStringLiteral("age"), QStringLiteral("40")}}},
        {QStringLiteral("device"),
         QJsonObject{{QStringLiteral("name"), QStringLiteral("VORN Sensor")},
                     {QStringLiteral("model"), QStringLiteral("VX-1")},
                     {QStringLiteral("hardware_id"), QStringLiteral("USB\\VID_5608&PID_0808")},
                     {QStringLiteral("programmed_state"), QStringLiteral("on")}}},
        {QStringLiteral("acquisition"),
         QJsonObject{{QStringLiteral("status"), QStringLiteral("complete")},
                     {QStringLiteral("duration_seconds"), 60},
                     {QStringLiteral("packet_count"), 58},
                     {QStringLiteral("elapsed_ms"), 60012},
                     {QStringLiteral("max_packet_gap_ms"), 1040},
                     {QStringLiteral("quality_scope"),
                      QStringLiteral("Transport continuity only; not medical signal accuracy")},
                     {QStringLiteral("started_at"), QStringLiteral("2026-03-01T08:14:30Z")},
                     {QStringLiteral("completed_at"), QStringLiteral("2026-03-01T08:15:30Z")}}},
        {QStringLiteral("source_type"), QStringLiteral("usb_live")},
        {QStringLiteral("readings"), QJsonArray()},
        {QStringLiteral("wellness_consultation"), QJsonObject()},
        {QStringLiteral("parameter_schema_status"), QStringLiteral("awaiting_device_mapping")},
    };
}

// Sets (or, for an undefined value, removes) "member" or "object.member".
void setPath(QJsonObject *record, const QString &path, const QJsonValue &value)
{
    // Only the first two parts are used: "acquisition.elapsed_ms" gives "acquisition" and
    // "elapsed_ms", while a third level would be ignored.
    const QStringList parts = path.split(QLatin1Char('.'));
    if (parts.size() == 1) {
        if (value.isUndefined())
            record->remove(parts.first());
        else
            record->insert(parts.first(), value);
        return;
    }
    // toObject returns a copy, so the changed object must be put back by the insert at the end, or
    // the record would stay as it was. Where the outer member is absent or not an object, the copy
    // starts empty and the insert creates it.
    QJsonObject inner = record->value(parts.first()).toObject();
    if (value.isUndefined())
        inner.remove(parts.at(1));
    else
        inner.insert(parts.at(1), value);
    record->insert(parts.first(), inner);
}

// A default QJsonValue is null, which setPath would store as a member, so removal needs the
// Undefined type spelled out.
const QJsonValue kRemove = QJsonValue(QJsonValue::Undefined);

} // namespace

class CompletedUsbScanTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mutations_data();
    void mutations();
};

// Qt Test pairs this with mutations by the _data suffix and runs that test once per row. The
// values streamed into a row must follow the order of the columns.
void CompletedUsbScanTest::mutations_data()
{
    QTest::addColumn<QString>("paths"); // one or more, separated by "|"
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("passes");

    // JSON text has no form for these two, but a QJsonValue built in memory can hold them, so the
    // check has to refuse them itself.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    // With no path the loop in mutations runs zero times: the null value is never written and the
    // base record itself is tested.
    QTest::newRow("complete record") << QString() << QJsonValue() << true;

    // Both members go together here, and their absence is accepted; the rows below show that a
    // member which is present must hold a valid number.
    QTest::newRow("neither elapsed nor gap recorded")
        << "acquisition.elapsed_ms|acquisition.max_packet_gap_ms" << kRemove << true;
    // The lower bound is inclusive and nothing is rounded up: 60000 passes, 59999.9 does not. Text
    // and null are refused, so null does not count as absent.
    QTest::newRow("elapsed 60000") << "acquisition.elapsed_ms" << QJsonValue(60000) << true;
    QTest::newRow("elapsed 59999.9") << "acquisition.elapsed_ms" << QJsonValue(59999.9) << false;
    QTest::newRow("elapsed as text") << "acquisition.elapsed_ms" << QJsonValue(QStringLiteral("60000")) << false;
    QTest::newRow("elapsed null") << "acquisition.elapsed_ms" << QJsonValue(QJsonValue::Null) << false;
    QTest::newRow("elapsed infinite") << "acquisition.elapsed_ms" << QJsonValue(inf) << false;
    QTest::newRow("elapsed not a number") << "acquisition.elapsed_ms" << QJsonValue(nan) << false;

    // The accepted range runs from 0 to 5000, both included. The 5000.5 row would pass if the
    // value were cut to a whole number before the comparison.
    QTest::newRow("gap 5000") << "acquisition.max_packet_gap_ms" << QJsonValue(5000) << true;
    QTest::newRow("gap 0") << "acquisition.max_packet_gap_ms" << QJsonValue(0) << true;
    QTest::newRow("gap 5000.5") << "acquisition.max_packet_gap_ms" << QJsonValue(5000.5) << false;
    QTest::newRow("gap 5001") << "acquisition.max_packet_gap_ms" << QJsonValue(5001) << false;
    QTest::newRow("gap -1") << "acquisition.max_packet_gap_ms" << QJsonValue(-1) << false;
    QTest::newRow("gap as text") << "acquisition.max_packet_gap_ms" << QJsonValue(QStringLiteral("10")) << false;
    QTest::newRow("gap null") << "acquisition.max_packet_gap_ms" << QJsonValue(QJsonValue::Null) << false;
    QTest::newRow("gap not a number") << "acquisition.max_packet_gap_ms" << QJsonValue(nan) << false;

    // The base record has no such member, so setPath adds it. Only the boolean true refuses the
    // record; the text "true" does not.
    QTest::newRow("demo true") << "demo" << QJsonValue(true) << false;
    QTest::newRow("demo false") << "demo" << QJsonValue(false) << true;
    QTest::newRow("demo as text") << "demo" << QJsonValue(QStringLiteral("true")) << true;

    QTest::newRow("schema missing") << "schema" << kRemove << false;
    QTest::newRow("schema of another version")
        << "schema" << QJsonValue(QStringLiteral("halcyrentix.vorn.scan-result.v2")) << false;
    // Blanks around the schema name are trimmed before it is compared, while the row above shows
    // that the name must otherwise match to the version.
    QTest::newRow("schema with blanks") << "schema" << QJsonValue(QStringLiteral("  halcyrentix.vorn.scan-result.v1 "))
                                        << true;

    // This member can only rule a record out: two exact, case-sensitive values are refused, while
    // "Demo" or no member at all passes.
    QTest::newRow("source intake only") << "source_type" << QJsonValue(QStringLiteral("intake_only")) << false;
    QTest::newRow("source demo") << "source_type" << QJsonValue(QStringLiteral("demo")) << false;
    QTest::newRow("source Demo") << "source_type" << QJsonValue(QStringLiteral("Demo")) << true;
    QTest::newRow("source missing") << "source_type" << kRemove << true;

    // Also absent from the base record. The blanks around "demo" do not hide it, so the value is
    // trimmed first.
    QTest::newRow("mode demo") << "acquisition.mode" << QJsonValue(QStringLiteral(" demo ")) << false;
    QTest::newRow("mode live") << "acquisition.mode" << QJsonValue(QStringLiteral("live")) << true;

    // Trimmed but case-sensitive, and required: " complete " passes, "Complete" and a missing
    // status do not.
    QTest::newRow("status Complete") << "acquisition.status" << QJsonValue(QStringLiteral("Complete")) << false;
    QTest::newRow("status with blanks") << "acquisition.status" << QJsonValue(QStringLiteral(" complete ")) << true;
    QTest::newRow("status missing") << "acquisition.status" << kRemove << false;

    // At least 60, as a number: the base record's 60 and the 90 below pass, 59.99 and the text
    // "60" do not. Unlike the elapsed time, it may not be left out.
    QTest::newRow("duration 59.99") << "acquisition.duration_seconds" << QJsonValue(59.99) << false;
    QTest::newRow("duration as text") << "acquisition.duration_seconds" << QJsonValue(QStringLiteral("60")) << false;
    QTest::newRow("duration missing") << "acquisition.duration_seconds" << kRemove << false;
    QTest::newRow("duration 90") << "acquisition.duration_seconds" << QJsonValue(90) << true;

    QTest::newRow("no packets") << "acquisition.packet_count" << QJsonValue(0) << false;
    QTest::newRow("packet count missing") << "acquisition.packet_count" << kRemove << false;
    QTest::newRow("one packet") << "acquisition.packet_count" << QJsonValue(1) << true;
    // The count must be above zero, not a whole number of at least one, so 0.5 passes where 0
    // fails.
    QTest::newRow("half a packet") << "acquisition.packet_count" << QJsonValue(0.5) << true;
    QTest::newRow("negative packets") << "acquisition.packet_count" << QJsonValue(-3) << false;

    // Compared with case: the base record's "on" passes and "ON" does not.
    QTest::newRow("state ON") << "device.programmed_state" << QJsonValue(QStringLiteral("ON")) << false;
    QTest::newRow("state off") << "device.programmed_state" << QJsonValue(QStringLiteral("off")) << false;
    QTest::newRow("state missing") << "device.programmed_state" << kRemove << false;

    // A number is accepted as an identifier, but blank text and an object are not.
    QTest::newRow("numeric hardware id") << "device.hardware_id" << QJsonValue(7) << true;
    QTest::newRow("blank hardware id") << "device.hardware_id" << QJsonValue(QStringLiteral("  ")) << false;
    QTest::newRow("hardware id object") << "device.hardware_id" << QJsonValue(QJsonObject()) << false;

    QTest::newRow("session id empty") << "session_id" << QJsonValue(QString()) << false;
    QTest::newRow("session id missing") << "session_id" << kRemove << false;

    QTest::newRow("client missing") << "client" << kRemove << false;
    // The name holds only blanks and a tab, so a test for an empty string alone would let it
    // through.
    QTest::newRow("client name blank") << "client.name" << QJsonValue(QStringLiteral(" \t ")) << false;
    QTest::newRow("client not an object") << "client" << QJsonValue(QStringLiteral("JANE DOE")) << false;

    QTest::newRow("acquisition missing") << "acquisition" << kRemove << false;
    // An array is no object, so it is refused like a missing section.
    QTest::newRow("acquisition an array") << "acquisition" << QJsonValue(QJsonArray{1, 2}) << false;
    QTest::newRow("device missing") << "device" << kRemove << false;
}

void CompletedUsbScanTest::mutations()
{
    QFETCH(QString, paths);
    QFETCH(QJsonValue, value);
    QFETCH(bool, passes);

    // Built anew for each row, so no change carries over to the next one.
    QJsonObject record = completedRecord();
    for (const QString &path : paths.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        setPath(&record, path, value);

    // Compared as text: a NaN member never equals itself.
    const QByteArray before = QJsonDocument(record).toJson();
    const QStringList keysBefore = record.keys();
    // For the rows where this section is missing or an array, toObject gives an empty object and
    // both key lists are empty.
    const QStringList acquisitionKeys = record.value(QStringLiteral("acquisition")).toObject().keys();

    QCOMPARE(isCompletedUsbScanResult(record), passes);

    // Read only: no member appears, changes or goes.
    QCOMPARE(QJsonDocument(record).toJson(), before);
    QCOMPARE(record.keys(), keysBefore);
    QCOMPARE(record.value(QStringLiteral("acquisition")).toObject().keys(), acquisitionKeys);
}

VORNEXA_TEST_MAIN_CORE(CompletedUsbScanTest)
#include "tst_completedusbscan.moc"
