// The one reading of a stored member as text, and the typed member readers.
// The completed-scan test trims what it reads and the scan request compares
// the client's name untrimmed, so the reading itself keeps every blank.

#include "TestSupport.h"

#include "storage/JsonValues.h"

#include <QJsonArray>
#include <QJsonObject>

#include <limits>

// Checks how a QJsonValue becomes text and how the typed readers pick one member out of an object.
// Qt Test runs a slot once for each row filled in by the slot of the same name ending in _data,
// and the columns are fetched by name, so a column's name and type must match in both. memberText
// gets the bare value, while the typed readers get an object holding it under "member". The slots
// share no fields, so the rows do not depend on each other.
class JsonValuesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void memberTextConvertsEveryJsonType_data();
    void memberTextConvertsEveryJsonType();
    void numberTextReadsBackToTheSameNumber_data();
    void numberTextReadsBackToTheSameNumber();
    void eachMemberReaderTakesOnlyItsOwnType_data();
    void eachMemberReaderTakesOnlyItsOwnType();
};

void JsonValuesTest::memberTextConvertsEveryJsonType_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("string unchanged") << QJsonValue(QStringLiteral("JANE DOE")) << QStringLiteral("JANE DOE");
    QTest::newRow("blanks around a string are kept")
        << QJsonValue(QStringLiteral(" complete \t")) << QStringLiteral(" complete \t");
    QTest::newRow("blank string") << QJsonValue(QStringLiteral("   ")) << QStringLiteral("   ");
    QTest::newRow("empty string") << QJsonValue(QString()) << QString();
    QTest::newRow("text beyond Latin-1") << QJsonValue(QStringLiteral("Ma\u00f1o \u00b7 \u2026"))
                                         << QStringLiteral("Ma\u00f1o \u00b7 \u2026");
    QTest::newRow("whole number without a decimal point") << QJsonValue(72) << QStringLiteral("72");
    // Same text as the int row above: a whole double must not come out as "72.0".
    QTest::newRow("whole number stored as a double") << QJsonValue(72.0) << QStringLiteral("72");
    QTest::newRow("zero") << QJsonValue(0) << QStringLiteral("0");
    QTest::newRow("negative fraction") << QJsonValue(-1.5) << QStringLiteral("-1.5");
    QTest::newRow("one decimal in its shortest form") << QJsonValue(158.3) << QStringLiteral("158.3");
    // 0.1 has no exact binary form; printed with 17 significant digits it would read
    // 0.10000000000000001.
    QTest::newRow("0.1 in its shortest form") << QJsonValue(0.1) << QStringLiteral("0.1");
    // Thirteen digits, beyond a 32-bit int. QString::number's default of six significant digits
    // would give 1.23457e+12.
    QTest::newRow("large whole number") << QJsonValue(1234567890123.0) << QStringLiteral("1234567890123");
    QTest::newRow("true") << QJsonValue(true) << QStringLiteral("true");
    QTest::newRow("false") << QJsonValue(false) << QStringLiteral("false");
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QString();
    // Undefined is what QJsonObject::value returns for an absent key, so an absent member reads as
    // empty text, just as null does.
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QString();
    QTest::newRow("array") << QJsonValue(QJsonArray{QStringLiteral("a"), 1}) << QString();
    QTest::newRow("object") << QJsonValue(QJsonObject{{QStringLiteral("name"), QStringLiteral("x")}}) << QString();
}

void JsonValuesTest::memberTextConvertsEveryJsonType()
{
    QFETCH(QJsonValue, value);
    QFETCH(QString, text);

    const QString read = memberText(value);
    QCOMPARE(read, text);
    // Null and empty are one answer for the callers' emptiness tests.
    QCOMPARE(read.isEmpty(), text.isEmpty());
}

void JsonValuesTest::numberTextReadsBackToTheSameNumber_data()
{
    QTest::addColumn<double>("number");

    QTest::newRow("height") << 175.3;
    QTest::newRow("a third") << 1.0 / 3.0;
    // Fixed notation with six decimals would turn this into 0.000000 and lose the number.
    QTest::newRow("tiny") << 1e-7;
    QTest::newRow("huge") << 1e300;
    // Leaves no room for rounding up: cut to 15 significant digits, the text would be
    // 1.79769313486232e+308, which overflows when read back.
    QTest::newRow("largest double") << std::numeric_limits<double>::max();
    QTest::newRow("smallest normal double") << std::numeric_limits<double>::min();
}

void JsonValuesTest::numberTextReadsBackToTheSameNumber()
{
    QFETCH(double, number);

    bool ok = false;
    QCOMPARE(memberText(QJsonValue(number)).toDouble(&ok), number);
    QVERIFY(ok);
}

void JsonValuesTest::eachMemberReaderTakesOnlyItsOwnType_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("string"); // with the fallback "fallback"
    QTest::addColumn<double>("number");  // with the fallback -1
    QTest::addColumn<int>("integral");   // with the fallback -1
    QTest::addColumn<int>("objectSize"); // members of the object read
    QTest::addColumn<int>("arraySize");  // items of the array read

    const QJsonObject object{{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}};
    const QJsonArray array{1, 2, 3};
    QTest::newRow("string") << QJsonValue(QStringLiteral(" Ana ")) << QStringLiteral(" Ana ") << -1.0 << -1 << 0 << 0;
    // An empty string is still a value of the right type, so it wins over the fallback.
    QTest::newRow("empty string is a string") << QJsonValue(QString()) << QString() << -1.0 << -1 << 0 << 0;
    // Digits in a string are not parsed: the number readers give -1, not 72.
    QTest::newRow("number written as text")
        << QJsonValue(QStringLiteral("72")) << QStringLiteral("72") << -1.0 << -1 << 0 << 0;
    QTest::newRow("whole number") << QJsonValue(72) << QStringLiteral("fallback") << 72.0 << 72 << 0 << 0;
    // Neither rounded nor cut to 72: numberMember returns 72.5 and integralOr its fallback.
    QTest::newRow("fraction is no integral") << QJsonValue(72.5) << QStringLiteral("fallback") << 72.5 << -1 << 0 << 0;
    // 4294967296 is 2 to the power 32. Wrapped into a 32-bit int it would become 0, which looks
    // like a real value, so the fallback is expected.
    QTest::newRow("whole number beyond int")
        << QJsonValue(4294967296.0) << QStringLiteral("fallback") << 4294967296.0 << -1 << 0 << 0;
    // A stored zero must stay distinct from a missing number, hence 0 and not -1.
    QTest::newRow("zero") << QJsonValue(0) << QStringLiteral("fallback") << 0.0 << 0 << 0 << 0;
    QTest::newRow("boolean") << QJsonValue(true) << QStringLiteral("fallback") << -1.0 << -1 << 0 << 0;
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QStringLiteral("fallback") << -1.0 << -1 << 0 << 0;
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QStringLiteral("fallback") << -1.0 << -1 << 0 << 0;
    QTest::newRow("object") << QJsonValue(object) << QStringLiteral("fallback") << -1.0 << -1 << 2 << 0;
    QTest::newRow("array") << QJsonValue(array) << QStringLiteral("fallback") << -1.0 << -1 << 0 << 3;
}

void JsonValuesTest::eachMemberReaderTakesOnlyItsOwnType()
{
    QFETCH(QJsonValue, value);
    QFETCH(QString, string);
    QFETCH(double, number);
    QFETCH(int, integral);
    QFETCH(int, objectSize);
    QFETCH(int, arraySize);

    QJsonObject holder;
    // The "missing" row leaves the holder empty, while the "null" row does insert its key; both
    // must end in the fallback.
    if (!value.isUndefined())
        holder.insert(QStringLiteral("member"), value);
    QCOMPARE(stringMember(holder, "member", QStringLiteral("fallback")), string);
    // Without a fallback anything but a string reads as empty text.
    QCOMPARE(stringMember(holder, "member"), value.isString() ? string : QString());
    QCOMPARE(numberMember(holder, "member", -1.0), number);
    // Without a fallback a non-number gives 0.0: the text "72" reads as 0.0 here but as -1 in the
    // line above.
    QCOMPARE(numberMember(holder, "member"), value.isDouble() ? number : 0.0);
    QCOMPARE(integralOr(holder, "member", -1), integral);
    // These two readers are called without a fallback; a wrong type or missing member gives an
    // empty container. The three-item array row thus expects size 0 here and 3 below.
    QCOMPARE(objectMember(holder, "member").size(), objectSize);
    QCOMPARE(arrayMember(holder, "member").size(), arraySize);
    // A member of another name is missing.
    QCOMPARE(stringMember(holder, "other", QStringLiteral("fallback")), QStringLiteral("fallback"));
}

// The class with Q_OBJECT is defined in a .cpp, so its moc output is included after it.
VORNEXA_TEST_MAIN_CORE(JsonValuesTest)
#include "tst_jsonvalues.moc"
