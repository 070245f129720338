// Potential health considerations: BMI thresholds on the value rounded to
// one decimal, which the basis prints, the first blood-pressure and tobacco topics in
// priority order, the cap of three and the fallback item.

#include "TestSupport.h"

#include "knowledge/BodyMassIndex.h"
#include "sections/PotentialHealthConsiderations.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Builds one priority entry in the shape the builder reads: "topic" is the name it matches on, and
// "summary" comes back as the basis of a blood-pressure item, which the bpBasis column checks.
QJsonObject topic(const QString &name, const QString &summary)
{
    return QJsonObject{{QStringLiteral("topic"), name}, {QStringLiteral("summary"), summary}};
}

// Collects the ids in array order, so one comparison against an expected list checks the number,
// the identity and the order of the items together. An item without an id would still add an empty
// string, so it cannot vanish unnoticed.
QStringList ids(const QJsonArray &items)
{
    QStringList result;
    for (const QJsonValue &value : items)
        result << value.toObject().value(QStringLiteral("id")).toString();
    return result;
}

// These names have to match the builder's spelling to the character. The "topics compare exactly"
// row shows that a changed capital or a trailing blank yields no item.
const QString kBp = QStringLiteral("Recorded blood pressure");
const QString kTobacco = QStringLiteral("Tobacco-free routine");

} // namespace

// Each slot ending in _data fills a table, and Qt Test then calls the slot of the same name
// without the suffix once per row. Renaming one of a pair means renaming the other, or the test
// loses its rows.
class HealthConsiderationsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bmiItemFollowsTheValueRoundedToOneDecimal_data();
    void bmiItemFollowsTheValueRoundedToOneDecimal();
    void bmiRoundingHalvesUpOnTheDecimalValue_data();
    void bmiRoundingHalvesUpOnTheDecimalValue();
    void prioritiesGiveItemsInTheirOrder_data();
    void prioritiesGiveItemsInTheirOrder();
    void withNothingTriggeredOnlyTheFallbackStands();
};

// An empty id marks a row where the BMI must yield no item of its own. The title and basis of such
// a row are never compared, so they stay empty.
void HealthConsiderationsTest::bmiItemFollowsTheValueRoundedToOneDecimal_data()
{
    QTest::addColumn<double>("bmi");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("basis");

    // The superscript two lies outside ASCII, so the unit is decoded from UTF-8 once and inserted
    // into each expected basis with arg().
    const QString sq = QString::fromUtf8(u8"kg/m\u00b2");
    // 17.26 rounds to 17.3, which is below 18.5, so the low item appears and its basis shows the
    // rounded number, not the entered one.
    QTest::newRow("17.26 is low and shows 17.3")
        << 17.26 << "bmi-low"
        << "Low-BMI nutrition context" << QStringLiteral("Validated adult BMI 17.3 %1 is below 18.5.").arg(sq);
    QTest::newRow("18.5 gives no item") << 18.5 << ""
                                        << ""
                                        << "";
    QTest::newRow("24.94 gives no item") << 24.94 << ""
                                         << ""
                                         << "";
    // The raw 18.46 is below 18.5 but rounds to 18.5, which is not. Grouping on the raw value
    // would give a low item here, with a basis claiming that 18.5 is below 18.5.
    QTest::newRow("18.46 prints 18.5 and gives no item") << 18.46 << ""
                                                         << ""
                                                         << "";
    // 24.99 rounds to 25.0 and so enters the high group. The basis prints it as "25", without a
    // trailing zero, while the range text keeps its "25.0".
    QTest::newRow("24.99 prints 25 and is high")
        << 24.99 << "bmi-high"
        << "Weight-related health-risk context"
        << QStringLiteral("Validated adult BMI 25 %1 is in the WHO 25.0-29.9 range.").arg(sq);
    QTest::newRow("25.0 is high and prints as 25")
        << 25.0 << "bmi-high"
        << "Weight-related health-risk context"
        << QStringLiteral("Validated adult BMI 25 %1 is in the WHO 25.0-29.9 range.").arg(sq);
    QTest::newRow("29.94 keeps the lower title and range")
        << 29.94 << "bmi-high"
        << "Weight-related health-risk context"
        << QStringLiteral("Validated adult BMI 29.9 %1 is in the WHO 25.0-29.9 range.").arg(sq);
    // 29.96 rounds to 30.0 and crosses into the upper range. The id stays "bmi-high"; only the
    // title and the range in the basis change, so a check on the id alone would miss this step.
    QTest::newRow("29.96 prints 30 and is the higher range")
        << 29.96 << "bmi-high"
        << "Higher-BMI health-risk context"
        << QStringLiteral("Validated adult BMI 30 %1 is in the WHO 30 or higher range.").arg(sq);
    QTest::newRow("30.0 is the higher range")
        << 30.0 << "bmi-high"
        << "Higher-BMI health-risk context"
        << QStringLiteral("Validated adult BMI 30 %1 is in the WHO 30 or higher range.").arg(sq);
}

void HealthConsiderationsTest::bmiItemFollowsTheValueRoundedToOneDecimal()
{
    QFETCH(double, bmi);
    QFETCH(QString, id);
    QFETCH(QString, title);
    QFETCH(QString, basis);
    // With no priorities passed, the BMI is the one input that varies between rows. The size is
    // one either way, because the fallback takes the place when the BMI gives nothing.
    const QJsonArray items = buildPotentialHealthConsiderations(QJsonObject(), QJsonArray(), true, bmi);
    QCOMPARE(items.size(), 1);
    const QJsonObject item = items.at(0).toObject();
    if (id.isEmpty()) {
        QCOMPARE(item.value(QStringLiteral("id")).toString(), QStringLiteral("no-specific-association"));
        return;
    }
    QCOMPARE(item.value(QStringLiteral("id")).toString(), id);
    QCOMPARE(item.value(QStringLiteral("title")).toString(), title);
    QCOMPARE(item.value(QStringLiteral("basis")).toString(), basis);
    QCOMPARE(item.value(QStringLiteral("level")).toString(), QStringLiteral("association"));
    QCOMPARE(item.value(QStringLiteral("level_label")).toString(), QStringLiteral("Possible association"));
    // The array comparison is ordered, so swapping the two source ids fails. The outer parentheses
    // keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(item.value(QStringLiteral("source_ids")).toArray(),
             (QJsonArray{QStringLiteral("WHO-BMI-2025"), QStringLiteral("CDC-BMI-2025")}));
}

void HealthConsiderationsTest::bmiRoundingHalvesUpOnTheDecimalValue_data()
{
    QTest::addColumn<double>("bmi");
    QTest::addColumn<double>("rounded");
    // 29.95 and 24.45 are stored just below their decimal value; they still
    // round up, as the printed value suggests.
    QTest::newRow("29.95") << 29.95 << 30.0;
    QTest::newRow("24.45") << 24.45 << 24.5;
    // 22.49 is 224.9 tenths and goes up to 225, while 22.44 in the next row is 224.4 and goes down
    // to 224.
    QTest::newRow("22.49") << 22.49 << 22.5;
    QTest::newRow("22.44") << 22.44 << 22.4;
    QTest::newRow("25") << 25.0 << 25.0;
    // At 180.4999 tenths this lies truly below the half and must stay at 18.0. It limits how
    // generous the handling of stored values such as 29.95 may be.
    QTest::newRow("18.04999") << 18.04999 << 18.0;
}

void HealthConsiderationsTest::bmiRoundingHalvesUpOnTheDecimalValue()
{
    QFETCH(double, bmi);
    QFETCH(double, rounded);
    // QCOMPARE compares doubles with a small relative tolerance, so binary noise passes while a
    // result one tenth off fails.
    QCOMPARE(roundBmiToTenth(bmi), rounded);
}

void HealthConsiderationsTest::prioritiesGiveItemsInTheirOrder_data()
{
    QTest::addColumn<bool>("bmiAvailable");
    QTest::addColumn<double>("bmi");
    QTest::addColumn<QJsonArray>("priorities");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("bpBasis");

    // The items follow the order of the priorities, not a fixed order of kinds: tobacco is ranked
    // first and comes out first.
    QTest::newRow("tobacco ranked above blood pressure comes first")
        << false << 0.0 << QJsonArray{topic(kTobacco, "t"), topic(kBp, "bp")}
        << QStringList{"tobacco-risk", "blood-pressure-confirmation"} << "bp";
    // The second blood-pressure topic is dropped and its summary must not replace the first. The
    // unrelated topic between them gives no item.
    QTest::newRow("two blood-pressure topics give one item from the first")
        << false << 0.0 << QJsonArray{topic(kBp, "first"), topic("Sleep routine", "s"), topic(kBp, "second")}
        << QStringList{"blood-pressure-confirmation"} << "first";
    // The BMI item leads although it is not among the priorities. The topics follow in their own
    // order, and with items present no fallback is appended.
    QTest::newRow("BMI first, then blood pressure and tobacco: three items, no fallback")
        << true << 31.2 << QJsonArray{topic(kBp, "bp"), topic(kTobacco, "t")}
        << QStringList{"bmi-high", "blood-pressure-confirmation", "tobacco-risk"} << "bp";
    QTest::newRow("topics compare exactly")
        << false << 0.0 << QJsonArray{topic("recorded blood pressure", "x"), topic("Tobacco-free routine ", "y")}
        << QStringList{"no-specific-association"} << "";
    // The plain string holds the right name but is not an object, so it yields nothing, and the
    // entry after it is still read.
    QTest::newRow("non-object priorities are skipped")
        << false << 0.0 << QJsonArray{QStringLiteral("Recorded blood pressure"), topic(kTobacco, "t")}
        << QStringList{"tobacco-risk"} << "";
    // 40.0 would be high if it counted. The false flag alone must suppress it.
    QTest::newRow("a BMI without the flag is ignored")
        << false << 40.0 << QJsonArray() << QStringList{"no-specific-association"} << "";
}

void HealthConsiderationsTest::prioritiesGiveItemsInTheirOrder()
{
    QFETCH(bool, bmiAvailable);
    QFETCH(double, bmi);
    QFETCH(QJsonArray, priorities);
    QFETCH(QStringList, expected);
    QFETCH(QString, bpBasis);
    const QJsonArray items = buildPotentialHealthConsiderations(QJsonObject(), priorities, bmiAvailable, bmi);
    // The ids are compared before the loop, so an absent blood-pressure item fails here. The loop
    // below would pass over its absence without a check.
    QCOMPARE(ids(items), expected);
    for (const QJsonValue &value : items) {
        const QJsonObject item = value.toObject();
        if (item.value(QStringLiteral("id")).toString() != QLatin1String("blood-pressure-confirmation"))
            continue;
        QCOMPARE(item.value(QStringLiteral("basis")).toString(), bpBasis);
        QCOMPARE(item.value(QStringLiteral("level")).toString(), QStringLiteral("confirm"));
        QCOMPARE(item.value(QStringLiteral("level_label")).toString(), QStringLiteral("Needs confirmation"));
        QCOMPARE(item.value(QStringLiteral("evidence_basis_type")).toString(),
                 QStringLiteral("client_entered_value_needs_confirmation"));
    }
}

void HealthConsiderationsTest::withNothingTriggeredOnlyTheFallbackStands()
{
    const QJsonArray items = buildPotentialHealthConsiderations(QJsonObject(), QJsonArray(), false, 0.0);
    QCOMPARE(items.size(), 1);
    const QJsonObject item = items.at(0).toObject();
    QCOMPARE(item.value(QStringLiteral("title")).toString(),
             QStringLiteral("No specific potential problem highlighted"));
    QCOMPARE(item.value(QStringLiteral("level")).toString(), QStringLiteral("information"));
    QCOMPARE(item.value(QStringLiteral("level_label")).toString(), QStringLiteral("General review"));
    QCOMPARE(item.value(QStringLiteral("conversation_prompt")).toString(),
             QStringLiteral("Continue with the client's stated concern, wellness goal, and body-system discussion "
                            "areas."));
    QVERIFY(item.value(QStringLiteral("possible_topics")).toArray().isEmpty());
    QVERIFY(item.value(QStringLiteral("source_ids")).toArray().isEmpty());
    // The item must carry exactly twelve keys. toArray() also returns an empty array for an absent
    // key, so the two checks above rely on this count to notice a dropped one.
    QCOMPARE(item.size(), 12);
}

// The class with Q_OBJECT is defined in this source file, so the moc output named after the file
// is included at its end; without it the class would lack its meta-object code.
VORNEXA_TEST_MAIN_CORE(HealthConsiderationsTest)
#include "tst_sections_healthconsiderations.moc"
