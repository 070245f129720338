// Consultation domains: the four fixed groups of body systems and their
// conversation attention levels, from inline body-system lists.

#include "TestSupport.h"

#include "sections/ConsultationDomains.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Builds one list element. A null or empty name turns into the id plus " name", so a member with
// no name at all has to be written out by hand, as the focus order test does.
QJsonObject system(const QString &id, const QJsonValue &level, const QString &name = QString())
{
    QJsonObject object{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), name.isEmpty() ? id + QStringLiteral(" name") : name}};
    // An undefined level leaves the key out altogether, so a row can test a missing level and not
    // just a null one.
    if (!level.isUndefined())
        object.insert(QStringLiteral("wellness_attention_level"), level);
    return object;
}

// Returns the first domain with this id. An unknown id gives an empty object, whose keys then read
// as 0, empty text or an empty array.
QJsonObject domain(const QJsonObject &section, const QString &id)
{
    for (const QJsonValue &value : section.value(QStringLiteral("domains")).toArray())
        if (value.toObject().value(QStringLiteral("id")).toString() == id)
            return value.toObject();
    return QJsonObject();
}

} // namespace

// The tests hand literal arrays to buildConsultationDomains and read the section it returns. They
// share no state, so they can run in any order or alone.
class ConsultationDomainsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds the rows through the _data suffix, so this slot and the one below have to be
    // renamed together.
    void domainLevelsFollowTheRoundedMean_data();
    void domainLevelsFollowTheRoundedMean();
    void anEmptyListGivesFourEmptyDomains();
    void focusSystemsKeepTheDomainsMemberOrder();
    void oddElementsAndForeignIdsChangeNothing();
};

void ConsultationDomainsTest::domainLevelsFollowTheRoundedMean_data()
{
    // Each row streams its values in this column order and with these exact types. That is why
    // whole means are written 2.0 and 4.0: a plain 2 would be an int in a double column.
    QTest::addColumn<QJsonArray>("systems");
    QTest::addColumn<double>("mean");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("highest");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("focus");

    // 2 + 3 + 3 = 8, and 8 / 3 = 2.67 is reported as 2.7 and rounds to level 3. The two members at
    // level 3 are the focus systems; the one at level 2 is not.
    QTest::newRow("levels 2, 3, 3 give mean 2.7 and level 3")
        << QJsonArray{system("heart-circulation", 2), system("liver-gallbladder", 3), system("kidney-urinary", 3)}
        << 2.7 << 3 << 3 << 3 << 2;
    QTest::newRow("levels 2 and 3 give 2.5, halves up to 3")
        << QJsonArray{system("heart-circulation", 2), system("kidney-urinary", 3)} << 2.5 << 3 << 3 << 2 << 1;
    QTest::newRow("all at level 2 stay at 2 with no focus")
        << QJsonArray{system("heart-circulation", 2), system("kidney-urinary", 2)} << 2.0 << 2 << 2 << 2 << 0;
    // The level is cut to 4 before the mean is taken, so the mean and the highest level are 4 too.
    QTest::newRow("level 7 counts as 4") << QJsonArray{system("heart-circulation", 7)} << 4.0 << 4 << 4 << 1 << 1;
    // Unusable levels still count as members: five times 1 over five members gives 1.0. The text
    // "4" is not parsed, and 2.5 is neither cut to 2 nor rounded to 3.
    QTest::newRow("0, negative, 2.5, text and missing count as 1")
        << QJsonArray{system("heart-circulation", 0), system("blood-nutrient-transport", -3),
                      system("metabolism-blood-sugar", 2.5), system("liver-gallbladder", QStringLiteral("4")),
                      system("kidney-urinary", QJsonValue(QJsonValue::Undefined))}
        << 1.0 << 1 << 1 << 5 << 0;
    // The second entry replaces the first: one member at level 2. Keeping both would give a count
    // of 2 and a mean of 3.0.
    QTest::newRow("the later of two equal ids wins")
        << QJsonArray{system("heart-circulation", 4), system("heart-circulation", 2)} << 2.0 << 2 << 2 << 1 << 0;
}

void ConsultationDomainsTest::domainLevelsFollowTheRoundedMean()
{
    QFETCH(QJsonArray, systems);
    QFETCH(double, mean);
    QFETCH(int, level);
    QFETCH(int, highest);
    QFETCH(int, count);
    QFETCH(int, focus);
    const QJsonObject cardiometabolic = domain(buildConsultationDomains(systems), QStringLiteral("cardiometabolic"));
    // The comparison of doubles allows only a tiny relative error, so the mean must really be
    // rounded to one decimal; 2.6667 would not match 2.7.
    QCOMPARE(cardiometabolic.value(QStringLiteral("mean_attention_level")).toDouble(), mean);
    QCOMPARE(cardiometabolic.value(QStringLiteral("conversation_attention_level")).toInt(), level);
    QCOMPARE(cardiometabolic.value(QStringLiteral("highest_attention_level")).toInt(), highest);
    QCOMPARE(cardiometabolic.value(QStringLiteral("system_count")).toInt(), count);
    QCOMPARE(cardiometabolic.value(QStringLiteral("focus_systems")).toArray().size(), focus);
    // The label and the basis do not depend on the levels, so the same texts are expected for
    // every row.
    QCOMPARE(cardiometabolic.value(QStringLiteral("label")).toString(), QStringLiteral("Circulation & metabolism"));
    QCOMPARE(cardiometabolic.value(QStringLiteral("basis")).toString(),
             QStringLiteral("grouped_body_system_consultation_levels"));
}

void ConsultationDomainsTest::anEmptyListGivesFourEmptyDomains()
{
    const QJsonObject section = buildConsultationDomains(QJsonArray());
    const QJsonArray domains = section.value(QStringLiteral("domains")).toArray();
    QStringList ids;
    for (const QJsonValue &value : domains) {
        const QJsonObject d = value.toObject();
        ids << d.value(QStringLiteral("id")).toString();
        QCOMPARE(d.value(QStringLiteral("system_count")).toInt(), 0);
        QCOMPARE(d.value(QStringLiteral("mean_attention_level")).toDouble(), 0.0);
        QCOMPARE(d.value(QStringLiteral("conversation_attention_level")).toInt(), 0);
        // The highest level bottoms out at 1 even without members, while the mean and the
        // conversation level drop to 0.
        QCOMPARE(d.value(QStringLiteral("highest_attention_level")).toInt(), 1);
        QVERIFY(d.value(QStringLiteral("focus_systems")).toArray().isEmpty());
    }
    // Checks the number and order of the domains, and also catches an empty array, for which the
    // loop above would check nothing. The extra parentheses keep the commas of the list from
    // splitting the macro's arguments.
    QCOMPARE(ids, (QStringList{QStringLiteral("cardiometabolic"), QStringLiteral("food-digestion"),
                               QStringLiteral("recovery-resilience"), QStringLiteral("movement-senses")}));
    QCOMPARE(section.value(QStringLiteral("scale")).toString(), QStringLiteral("conversation_attention_1_to_4"));
    QCOMPARE(section.value(QStringLiteral("scope")).toString(),
             QStringLiteral("Grouped consultation navigation only. The compass is not a body measurement, health "
                            "score, diagnosis, or disease-severity chart."));
}

void ConsultationDomainsTest::focusSystemsKeepTheDomainsMemberOrder()
{
    // The input order is kidney, heart, liver, and the kidney has the highest level. The expected
    // order is heart, liver, kidney, so neither input position nor level decides it.
    const QJsonArray systems{system("kidney-urinary", 4, QStringLiteral("Kidney")),
                             system("heart-circulation", 3, QStringLiteral("Heart")),
                             QJsonObject{{QStringLiteral("id"), QStringLiteral("liver-gallbladder")},
                                         {QStringLiteral("wellness_attention_level"), 3}}};
    const QJsonObject cardiometabolic = domain(buildConsultationDomains(systems), QStringLiteral("cardiometabolic"));
    // A member without a name adds an empty text.
    QCOMPARE(cardiometabolic.value(QStringLiteral("focus_systems")).toArray(),
             (QJsonArray{QStringLiteral("Heart"), QString(), QStringLiteral("Kidney")}));
}

void ConsultationDomainsTest::oddElementsAndForeignIdsChangeNothing()
{
    // The text, the number, the null and the unknown id must all be skipped without stopping the
    // scan, because the one usable entry comes last.
    const QJsonArray systems{QStringLiteral("not an object"), 42, QJsonValue(), system("unknown-area", 4),
                             system("digestive", 4)};
    const QJsonObject section = buildConsultationDomains(systems);
    QCOMPARE(domain(section, QStringLiteral("cardiometabolic")).value(QStringLiteral("system_count")).toInt(), 0);
    const QJsonObject food = domain(section, QStringLiteral("food-digestion"));
    QCOMPARE(food.value(QStringLiteral("system_count")).toInt(), 1);
    QCOMPARE(food.value(QStringLiteral("conversation_attention_level")).toInt(), 4);
}

// The class is declared in a .cpp file, so its generated moc code is included below it, under this
// file's base name. Renaming the file means changing that include.
VORNEXA_TEST_MAIN_CORE(ConsultationDomainsTest)
#include "tst_sections_consultationdomains.moc"
