// The one reading of a stored member as text. The completed-scan test
// trims what it reads and the scan request compares the client's name
// untrimmed, so the reading itself keeps every blank.

#include "TestSupport.h"

#include "storage/JsonValues.h"

#include <QJsonArray>
#include <QJsonObject>

#include <limits>

class JsonValuesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void memberTextConvertsEveryJsonType_data();
    void memberTextConvertsEveryJsonType();
    void numberTextReadsBackToTheSameNumber_data();
    void numberTextReadsBackToTheSameNumber();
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
    QTest::newRow("whole number stored as a double") << QJsonValue(72.0) << QStringLiteral("72");
    QTest::newRow("zero") << QJsonValue(0) << QStringLiteral("0");
    QTest::newRow("negative fraction") << QJsonValue(-1.5) << QStringLiteral("-1.5");
    QTest::newRow("one decimal in its shortest form") << QJsonValue(158.3) << QStringLiteral("158.3");
    QTest::newRow("0.1 in its shortest form") << QJsonValue(0.1) << QStringLiteral("0.1");
    QTest::newRow("large whole number") << QJsonValue(1234567890123.0) << QStringLiteral("1234567890123");
    QTest::newRow("true") << QJsonValue(true) << QStringLiteral("true");
    QTest::newRow("false") << QJsonValue(false) << QStringLiteral("false");
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QString();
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
    QTest::newRow("tiny") << 1e-7;
    QTest::newRow("huge") << 1e300;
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

VORNEXA_TEST_MAIN_CORE(JsonValuesTest)
#include "tst_jsonvalues.moc"
