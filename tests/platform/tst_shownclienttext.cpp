// How a client's typed value is shown on every output: a control character
// drawn nowhere, a typed break one blank, the layout's frame characters
// invisible, and a line that held only such characters no entry.

#include "TestSupport.h"

#include "platform/ShownClientText.h"

#include <QJsonArray>
#include <QJsonObject>

class ShownClientTextTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aValueOnOneLineShowsEveryTypedCharacterAsTheRuleSays_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        const QString joiner = QString::fromUtf8("\u2060");
        QTest::newRow("ordinary name") << QStringLiteral("Ana Cruz") << QStringLiteral("Ana Cruz");
        QTest::newRow("accents and an emoji")
            << QString::fromUtf8("Peña \U0001F60A") << QString::fromUtf8("Peña \U0001F60A");
        for (char16_t control : {u'\u0007', u'\u0019', u'\u001A', u'\u001B', u'\u001C', u'\u001D', u'\u001E', u'\u001F',
                                 u'\u0000', u'\u007F', u'\u009B'}) {
            QTest::addRow("U+%04X inside a word", unsigned(control))
                << QStringLiteral("Lu%1cia Ber%1nal").arg(QChar(control)) << QStringLiteral("Lucia Bernal");
        }
        for (char16_t brk : {u'\r', u'\n', u'\u0085', u'\u000B', u'\u000C', u'\u2028', u'\u2029'}) {
            QTest::addRow("U+%04X between words", unsigned(brk))
                << QStringLiteral("Ana%1Cruz").arg(QChar(brk)) << QStringLiteral("Ana Cruz");
            QTest::addRow("U+%04X beside a blank", unsigned(brk))
                << QStringLiteral("Ana %1Cruz").arg(QChar(brk)) << QStringLiteral("Ana Cruz");
            QTest::addRow("U+%04X at both ends", unsigned(brk))
                << QStringLiteral("%1Ana Cruz%1").arg(QChar(brk)) << QStringLiteral("Ana Cruz");
        }
        QTest::newRow("CR LF is one blank")
            << QStringLiteral("Walk 20 min\r\nDrink water") << QStringLiteral("Walk 20 min Drink water");
        QTest::newRow("a break with a control in it")
            << QStringLiteral("Ana\r\u0007\nCruz") << QStringLiteral("Ana Cruz");
        QTest::newRow("a tab is a blank") << QStringLiteral("Ana\tCruz") << QStringLiteral("Ana Cruz");
        QTest::newRow("doubled blanks stay as typed") << QStringLiteral("Ana  Cruz") << QStringLiteral("Ana  Cruz");
        QTest::newRow("U+FDD0") << QString::fromUtf8("\uFDD0Sleep") << joiner + QStringLiteral("Sleep");
        QTest::newRow("U+FDD1") << QString::fromUtf8("Sleep\uFDD1") << QStringLiteral("Sleep") + joiner;
        QTest::newRow("U+FDD0 U+FDD1") << QString::fromUtf8("\uFDD0\uFDD1Sleep")
                                       << joiner + joiner + QStringLiteral("Sleep");
        QTest::newRow("U+FDD1 U+FDD0") << QString::fromUtf8("Sleep \uFDD1\uFDD0better")
                                       << QStringLiteral("Sleep ") + joiner + joiner + QStringLiteral("better");
        QTest::newRow("a control between blanks leaves one blank")
            << QStringLiteral("Tired after lunch \u0007 Stiff knees")
            << QStringLiteral("Tired after lunch Stiff knees");
        QTest::newRow("controls joined by blanks leave one blank")
            << QStringLiteral("Tired \u0007 \u001B \u0019 Stiff") << QStringLiteral("Tired Stiff");
        QTest::newRow("only a control") << QStringLiteral("\u0007") << QString();
        QTest::newRow("empty") << QString() << QString();
    }

    void aValueOnOneLineShowsEveryTypedCharacterAsTheRuleSays()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(shownClientLine(typed), shown);
        // Showing twice shows the same.
        QCOMPARE(shownClientLine(shown), shown);
    }

    void aValueOverLinesKeepsItsLinesAndDropsTheLinesThatShowNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("lines as typed") << QStringLiteral("Sleep.\nBlood pressure.\nHydration.")
                                        << QStringLiteral("Sleep.\nBlood pressure.\nHydration.");
        QTest::newRow("a blank line the client left")
            << QStringLiteral("Sleep.\n\nDiet.") << QStringLiteral("Sleep.\n\nDiet.");
        QTest::newRow("six lines of one control each")
            << QStringLiteral("Sleep.\n\u0007\n\u001B\n\u001E\n\u001C\n\u001A\n\u0019\nDiet.")
            << QStringLiteral("Sleep.\nDiet.");
        QTest::newRow("a line of frame characters")
            << QString::fromUtf8("Sleep.\n\uFDD0\uFDD1\nDiet.") << QStringLiteral("Sleep.\nDiet.");
        QTest::newRow("CR LF lines") << QStringLiteral("Sleep.\r\nDiet.\r\n") << QStringLiteral("Sleep.\nDiet.\n");
        QTest::newRow("a CR-only break inside a line")
            << QStringLiteral("Walk 20 min\rDrink water\nSleep") << QStringLiteral("Walk 20 min Drink water\nSleep");
    }

    void aValueOverLinesKeepsItsLinesAndDropsTheLinesThatShowNothing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(shownClientText(typed), shown);
    }

    void everyStringOfARecordIsShownAndNothingElseChanges()
    {
        const QJsonObject record{{"name", QStringLiteral("Lu\u0007cia\u2029Bernal")},
                                 {"age", 44},
                                 {"conditions", QJsonArray{QStringLiteral("Asthma\u001B"), true}},
                                 {"voice", QJsonObject{{"goal", QString::fromUtf8("\uFDD0Walk")}}}};
        const QJsonObject shown = shownClientStrings(record).toObject();
        QCOMPARE(shown.value("name").toString(), QStringLiteral("Lucia Bernal"));
        QCOMPARE(shown.value("age").toInt(), 44);
        QCOMPARE(shown.value("conditions").toArray(), (QJsonArray{QStringLiteral("Asthma"), true}));
        QCOMPARE(shown.value("voice").toObject().value("goal").toString(), QString::fromUtf8("\u2060Walk"));
        const QJsonObject ordinary{{"name", "Ana Cruz"}, {"concerns", "Sleep.\nDiet."}};
        QCOMPARE(shownClientStrings(ordinary).toObject(), ordinary);
    }
};

VORNEXA_TEST_MAIN_CORE(ShownClientTextTest)
#include "tst_shownclienttext.moc"
