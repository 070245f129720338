// How a client's typed value is shown on every output: a control character
// or a noncharacter drawn nowhere, a typed break one blank, half a surrogate
// pair the replacement character, at most three marks on a letter, a value
// that shows nothing no value, a line that held only such characters no
// entry, and a value that could turn the text around it set apart.

#include "TestSupport.h"

#include "platform/ClientValue.h"
#include "platform/ShownClientText.h"

#include <QJsonArray>
#include <QJsonObject>

// The rules are tested from the inside out: showing a line, showing a text, showing a whole
// record, setting a value apart by direction, and last ClientValue, which joins showing and
// setting apart.
class ShownClientTextTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aValueOnOneLineShowsEveryTypedCharacterAsTheRuleSays_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ordinary name") << QStringLiteral("Ana Cruz") << QStringLiteral("Ana Cruz");
        QTest::newRow("accents and an emoji")
            << QString::fromUtf8("Peña \U0001F60A") << QString::fromUtf8("Peña \U0001F60A");
        // Each control goes inside two words, which must close up without a blank: a dropped
        // control does not separate. U+0000 can be among them because a QString carries its length
        // and does not end at a zero.
        for (char16_t control : {u'\u0007', u'\u0019', u'\u001A', u'\u001B', u'\u001C', u'\u001D', u'\u001E', u'\u001F',
                                 u'\u0000', u'\u007F', u'\u009B'}) {
            QTest::addRow("U+%04X inside a word", unsigned(control))
                << QStringLiteral("Lu%1cia Ber%1nal").arg(QChar(control)) << QStringLiteral("Lucia Bernal");
        }
        for (char16_t brk : {u'\r', u'\n', u'\u0085', u'\u000B', u'\u000C', u'\u2028', u'\u2029'}) {
            QTest::addRow("U+%04X between words", unsigned(brk))
                << QStringLiteral("Ana%1Cruz").arg(QChar(brk)) << QStringLiteral("Ana Cruz");
            // The blank and the break beside it together leave one blank, not two.
            QTest::addRow("U+%04X beside a blank", unsigned(brk))
                << QStringLiteral("Ana %1Cruz").arg(QChar(brk)) << QStringLiteral("Ana Cruz");
            // At the ends a break leaves nothing, as there are no words for it to part.
            QTest::addRow("U+%04X at both ends", unsigned(brk))
                << QStringLiteral("%1Ana Cruz%1").arg(QChar(brk)) << QStringLiteral("Ana Cruz");
        }
        QTest::newRow("CR LF is one blank")
            << QStringLiteral("Walk 20 min\r\nDrink water") << QStringLiteral("Walk 20 min Drink water");
        // The control is dropped without parting CR from LF, so the three characters still make
        // one blank.
        QTest::newRow("a break with a control in it")
            << QStringLiteral("Ana\r\u0007\nCruz") << QStringLiteral("Ana Cruz");
        QTest::newRow("a tab is a blank") << QStringLiteral("Ana\tCruz") << QStringLiteral("Ana Cruz");
        // Blanks are joined only around something that was dropped or turned into a blank. Two
        // that were typed side by side are the client's own.
        QTest::newRow("doubled blanks stay as typed") << QStringLiteral("Ana  Cruz") << QStringLiteral("Ana  Cruz");
        // Noncharacters are drawn nowhere; U+FDD0 and U+FDD1 open and close
        // no line.
        QTest::newRow("U+FDD0") << QString::fromUtf8("\uFDD0Sleep") << QStringLiteral("Sleep");
        QTest::newRow("U+FDD1") << QString::fromUtf8("Sleep\uFDD1") << QStringLiteral("Sleep");
        QTest::newRow("U+FDD0 U+FDD1") << QString::fromUtf8("\uFDD0\uFDD1Sleep") << QStringLiteral("Sleep");
        QTest::newRow("U+FDD1 U+FDD0") << QString::fromUtf8("Sleep \uFDD1\uFDD0better")
                                       << QStringLiteral("Sleep better");
        // U+1FFFE takes two QChars, so it is recognised only by looking at whole code points and
        // not at single units.
        QTest::newRow("U+FFFE U+FFFF U+1FFFE U+FDEF")
            << QString::fromUtf8("An\uFFFEa \uFFFF\U0001FFFECruz\uFDEF") << QStringLiteral("Ana Cruz");
        // Not a noncharacter, yet drawn nowhere either, so it goes without leaving a blank.
        QTest::newRow("a word joiner") << QString::fromUtf8("Ana\u2060Cruz") << QStringLiteral("AnaCruz");
        QTest::newRow("a noncharacter between blanks leaves one blank")
            << QString::fromUtf8("Ana \uFFFE Cruz") << QStringLiteral("Ana Cruz");
        // Half a surrogate pair is the replacement character; a whole pair
        // stays.
        QTest::newRow("a lone high surrogate") << QStringLiteral("Ubo") + QChar(0xD800) + QStringLiteral(" ug sip-on")
                                               << QString::fromUtf8("Ubo\uFFFD ug sip-on");
        QTest::newRow("a lone low surrogate at the end")
            << QStringLiteral("Ubo") + QChar(0xDC00) << QString::fromUtf8("Ubo\uFFFD");
        // The first high half has no low half after it and is replaced. The second one pairs with
        // U+DE0A to U+1F60A and stays.
        QTest::newRow("two high surrogates before a low one")
            << QStringLiteral("a") + QChar(0xD83D) + QChar(0xD83D) + QChar(0xDE0A)
            << QString::fromUtf8("a\uFFFD\U0001F60A");
        // A letter keeps three marks.
        QTest::newRow("ten stacked marks") << QStringLiteral("Ze") + QString(QChar(0x0301)).repeated(10) + "d"
                                           << QStringLiteral("Ze") + QString(QChar(0x0301)).repeated(3) + "d";
        // Below the limit of three, as stacked marks in ordinary Vietnamese spelling are.
        QTest::newRow("two marks stay") << QString::fromUtf8("Nguye\u0302\u0303n")
                                        << QString::fromUtf8("Nguye\u0302\u0303n");
        // A value that shows nothing is no value.
        for (const char *invisible : {"\u200B", "\u2060", "\u2800", "\u3164", "\u115F", "\uFEFF", "\u200E",
                                      "\u00A0\u3000", "\u034F\uFE0F", "\u2800 \u3164 \u200B"})
            QTest::addRow("only %s", QString::fromUtf8(invisible).toUtf8().toPercentEncoding().constData())
                << QString::fromUtf8(invisible) << QString();
        QTest::newRow("only blanks") << QStringLiteral("   ") << QString();
        // Direction marks are the client's and stay.
        QTest::newRow("an override stays")
            << QString::fromUtf8("\u202EMaria Lourdes") << QString::fromUtf8("\u202EMaria Lourdes");
        // The blanks on both sides were apart only because of the control, so they become one when
        // it goes.
        QTest::newRow("a control between blanks leaves one blank")
            << QStringLiteral("Tired after lunch \u0007 Stiff knees")
            << QStringLiteral("Tired after lunch Stiff knees");
        // Four blanks around three controls shrink to one, so joining must go on across the whole
        // run and not stop after the first pair.
        QTest::newRow("controls joined by blanks leave one blank")
            << QStringLiteral("Tired \u0007 \u001B \u0019 Stiff") << QStringLiteral("Tired Stiff");
        QTest::newRow("only a control") << QStringLiteral("\u0007") << QString();
        // With no letter to carry it, a mark counts as nothing shown.
        QTest::newRow("only a combining mark") << QString::fromUtf8("\u0301") << QString();
        QTest::newRow("marks and invisibles only") << QString::fromUtf8("\u200B\u0301\u0302 \u3164") << QString();
        // Here there are letters, so the value shows something, and the mark is kept although it
        // follows a blank.
        QTest::newRow("a mark on a blank stays with the letters")
            << QString::fromUtf8("Ana \u0301") << QString::fromUtf8("Ana \u0301");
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
        // A line that was typed empty is the client's spacing and stays. Only a line that held
        // characters and lost them all is dropped, as in the next row.
        QTest::newRow("a blank line the client left")
            << QStringLiteral("Sleep.\n\nDiet.") << QStringLiteral("Sleep.\n\nDiet.");
        // All six lines go together with their line breaks, so no gap is left between the two that
        // remain.
        QTest::newRow("six lines of one control each")
            << QStringLiteral("Sleep.\n\u0007\n\u001B\n\u001E\n\u001C\n\u001A\n\u0019\nDiet.")
            << QStringLiteral("Sleep.\nDiet.");
        QTest::newRow("a line of frame characters")
            << QString::fromUtf8("Sleep.\n\uFDD0\uFDD1\nDiet.") << QStringLiteral("Sleep.\nDiet.");
        QTest::newRow("a line of invisible characters")
            << QString::fromUtf8("Sleep.\n\u200B\u2800\nDiet.") << QStringLiteral("Sleep.\nDiet.");
        // When each line is dropped, no line break remains either and the value is empty.
        QTest::newRow("only invisible lines") << QString::fromUtf8("\u3164\n\u200B") << QString();
        // CR LF becomes a single line feed, and the one at the end of the value is kept.
        QTest::newRow("CR LF lines") << QStringLiteral("Sleep.\r\nDiet.\r\n") << QStringLiteral("Sleep.\nDiet.\n");
        // A CR alone does not end a line here: it becomes a blank, as in a value on one line.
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
        // Strings at the top level, in an array and in a nested object each hold something to
        // drop, with a number and a boolean beside them that must come through unchanged.
        const QJsonObject record{{"name", QStringLiteral("Lu\u0007cia\u2029Bernal")},
                                 {"age", 44},
                                 {"conditions", QJsonArray{QStringLiteral("Asthma\u001B"), true}},
                                 {"voice", QJsonObject{{"goal", QString::fromUtf8("\uFDD0Walk")}}}};
        const QJsonObject shown = shownClientStrings(record).toObject();
        QCOMPARE(shown.value("name").toString(), QStringLiteral("Lucia Bernal"));
        QCOMPARE(shown.value("age").toInt(), 44);
        QCOMPARE(shown.value("conditions").toArray(), (QJsonArray{QStringLiteral("Asthma"), true}));
        QCOMPARE(shown.value("voice").toObject().value("goal").toString(), QStringLiteral("Walk"));
        // The line break in the second value survives, so strings in a record follow the rule for
        // text over lines and not the one for a single line.
        const QJsonObject ordinary{{"name", "Ana Cruz"}, {"concerns", "Sleep.\nDiet."}};
        QCOMPARE(shownClientStrings(ordinary).toObject(), ordinary);
    }

    void aValueThatCouldTurnTheTextAroundItIsSetApart_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("isolated");
        // A left-to-right mark, then a first-strong isolate. The matching end of the isolate is in
        // close.
        const QString open = QString::fromUtf8("\u200E\u2068");
        const QString close = QString::fromUtf8("\u2069");
        QTest::newRow("a left-to-right name") << QStringLiteral("Ana Cruz") << QStringLiteral("Ana Cruz");
        QTest::newRow("an accent and a figure") << QString::fromUtf8("Peña 150/95") << QString::fromUtf8("Peña 150/95");
        QTest::newRow("Arabic") << QString::fromUtf8("ضغط الدم") << open + QString::fromUtf8("ضغط الدم") + close;
        QTest::newRow("Hebrew") << QString::fromUtf8("סוכרת") << open + QString::fromUtf8("סוכרת") + close;
        // There are no letters here, but these digits have a direction class of their own and can
        // reorder the text beside them.
        QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("١٦٠") << open + QString::fromUtf8("١٦٠") + close;
        // The letters are all Latin. One invisible mark at the end is enough to affect what
        // follows the value, so the visible text cannot decide the case.
        QTest::newRow("a right-to-left mark at the end")
            << QString::fromUtf8("Maria\u200F") << open + QString::fromUtf8("Maria\u200F") + close;
        // What the value opens is closed inside its own isolate.
        QTest::newRow("an open override")
            << QString::fromUtf8("\u202EMaria") << open + QString::fromUtf8("\u202EMaria\u202C") + close;
        // Closed in reverse order of opening: U+2069 ends the inner isolate first, then U+202C the
        // embedding around it.
        QTest::newRow("an open embedding and isolate")
            << QString::fromUtf8("\u202Bab\u2067cd")
            << open + QString::fromUtf8("\u202Bab\u2067cd\u2069\u202C") + close;
        // The value closes its own override, so nothing is added inside, but it is still set
        // apart.
        QTest::newRow("a closed override")
            << QString::fromUtf8("\u202Eab\u202C c") << open + QString::fromUtf8("\u202Eab\u202C c") + close;
        // An isolate end the value did not open would end its own isolate.
        QTest::newRow("a stray isolate end")
            << QString::fromUtf8("ab\u2069\u202Ecd") << open + QString::fromUtf8("ab\u202Ecd\u202C") + close;
        // This mark only repeats the direction of the surrounding text, so the value needs no
        // isolate.
        QTest::newRow("a left-to-right mark alone")
            << QString::fromUtf8("Ana\u200E Cruz") << QString::fromUtf8("Ana\u200E Cruz");
        QTest::newRow("an Arabic letter mark")
            << QString::fromUtf8("Ana\u061C") << open + QString::fromUtf8("Ana\u061C") + close;
        // The value's own isolate gets its own end, so two U+2069 follow each other: the first for
        // the value, the second for the isolate around it.
        QTest::newRow("a first-strong isolate of its own")
            << QString::fromUtf8("\u2068Ana") << open + QString::fromUtf8("\u2068Ana\u2069") + close;
        QTest::newRow("empty") << QString() << QString();
    }

    void aValueThatCouldTurnTheTextAroundItIsSetApart()
    {
        QFETCH(QString, shown);
        QFETCH(QString, isolated);
        QCOMPARE(isolatedClientLine(shown), isolated);
        // Over several lines, each line on its own.
        QCOMPARE(isolatedClientText(shown + QLatin1Char('\n') + shown), isolated + QLatin1Char('\n') + isolated);
    }

    // This is narrower than the question whether a value must be set apart: U+200F, U+061C and
    // right-to-left letters call for an isolate but open and close nothing, so they must be false
    // here.
    void onlyWhatOpensOrClosesARunIsADirectionControl()
    {
        // The embeddings and overrides, with U+202C, which ends them.
        for (char32_t c = 0x202A; c <= 0x202E; ++c)
            QVERIFY2(isDirectionControl(c), qPrintable(QString::number(c, 16)));
        // The three isolates and U+2069, which ends them.
        for (char32_t c = 0x2066; c <= 0x2069; ++c)
            QVERIFY2(isDirectionControl(c), qPrintable(QString::number(c, 16)));
        // The marks, letters of either direction and the word joiner are not.
        for (const char32_t c : {char32_t(0x200E), char32_t(0x200F), char32_t(0x061C), char32_t(0x2060), char32_t('a'),
                                 char32_t(0x05D0), char32_t(0x0627), char32_t(0x0661)})
            QVERIFY2(!isDirectionControl(c), qPrintable(QString::number(c, 16)));
    }

    void aClientValueLeavesOnlyThroughTheRule_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("quoted");
        const QString open = QString::fromUtf8("\u200E\u2068");
        const QString close = QString::fromUtf8("\u2069");
        // A left-to-right value reads the same either way: it stays as it is.
        QTest::newRow("a left-to-right name") << QStringLiteral("Ana Cruz") << QStringLiteral("Ana Cruz");
        // Set apart whatever its letters: a Latin name holding an override.
        QTest::newRow("a Latin name holding U+202E")
            << QString::fromUtf8("Maria \u202EFemale") << open + QString::fromUtf8("Maria \u202EFemale\u202C") + close;
        QTest::newRow("U+202B first") << QString::fromUtf8("\u202BRosa")
                                      << open + QString::fromUtf8("\u202BRosa\u202C") + close;
        QTest::newRow("an open U+2067") << QString::fromUtf8("Hipon\u2067שלום")
                                        << open + QString::fromUtf8("Hipon\u2067שלום\u2069") + close;
        // Showing comes before setting apart: the control is gone and the isolate holds only the
        // letters.
        QTest::newRow("a control is drawn nowhere")
            << QString::fromUtf8("\u0007ضغط") << open + QString::fromUtf8("ضغط") + close;
        // A value that shows nothing gives an empty result with no isolate characters, so the
        // fallback words can take its place.
        QTest::newRow("nothing shown") << QString::fromUtf8("\u200B\u0301") << QString();
    }

    void aClientValueLeavesOnlyThroughTheRule()
    {
        QFETCH(QString, typed);
        QFETCH(QString, quoted);
        const ClientValue value(typed);
        QCOMPARE(value.quoted(), quoted);
        // Whether a value shows nothing must agree with what quoted returns, since callers may
        // test one and print the other.
        QCOMPARE(value.showsNothing(), quoted.isEmpty());
        QCOMPARE(value.quotedOr(QStringLiteral("Not recorded")),
                 quoted.isEmpty() ? QStringLiteral("Not recorded") : quoted);
        // Over lines, each line set apart on its own; the program's words in
        // place of a value that shows nothing.
        QCOMPARE(value.quotedLinesOr(QStringLiteral("Not supplied")),
                 quoted.isEmpty() ? QStringLiteral("Not supplied") : quoted);
        const ClientValue twoLines(typed + QLatin1Char('\n') + typed);
        // When neither line shows anything, the fallback stands once for the whole value and not
        // once for each line.
        QCOMPARE(twoLines.quotedLinesOr(QStringLiteral("Not supplied")),
                 quoted.isEmpty() ? QStringLiteral("Not supplied") : quoted + QLatin1Char('\n') + quoted);
        // A list quotes each entry on its own.
        QCOMPARE(ClientValue::quotedList({typed, QStringLiteral("Gout")}, QStringLiteral(", ")),
                 quoted.isEmpty() ? QStringLiteral("Gout") : quoted + QStringLiteral(", Gout"));
    }

    void aClientValueCutToABudgetCountsWhatIsSeen()
    {
        // With these marks the value has 145 characters but only 15 that are seen: ten letters, a
        // blank and "5 mg". That fits the budget of 20, so nothing is cut.
        const QString marks(130, QChar(0x200E));
        // The dose stays: the marks take no letter's place.
        const ClientValue medicine(QStringLiteral("Amlodipine ") + marks + QStringLiteral("5 mg"));
        QCOMPARE(medicine.quotedCut(20, QStringLiteral(" [...]")),
                 QStringLiteral("Amlodipine ") + marks + QStringLiteral("5 mg"));
        // A cut ends after a whole conjunct, outside the value's isolate.
        const ClientValue conjunct(QString::fromUtf8("\u202Eक्षक्ष"));
        // The first conjunct is three code points, a letter, a joining sign and a letter, but
        // counts as one. The override and the isolate are both closed before the ellipsis, which
        // then follows the direction of the program's text.
        QCOMPARE(conjunct.quotedCut(1, QStringLiteral("…")), QString::fromUtf8("\u200E\u2068\u202Eक्ष\u202C\u2069…"));
        // firstWord gives a ClientValue again, so the single word is quoted by the same rule as
        // the whole.
        QCOMPARE(ClientValue(QStringLiteral("Rosa Dizon")).firstWord().quoted(), QStringLiteral("Rosa"));
    }

    void aCutSetApartValueIsClosedBeforeWhatFollows()
    {
        const QString isolated = isolatedClientLine(QString::fromUtf8("\u202Eضغط الدم"));
        // Six characters are the mark, the isolate, the override and three letters. The cut lost
        // both ends, so they are added again, the override's before the isolate's.
        QCOMPARE(closedClientDirection(isolated.left(6)), isolated.left(6) + QString::fromUtf8("\u202C\u2069"));
        // A value with its ends in place gets no second pair, so the call can also follow a cut
        // that removed nothing.
        QCOMPARE(closedClientDirection(isolated), isolated);
        QCOMPARE(closedClientDirection(QStringLiteral("Ana Cruz")), QStringLiteral("Ana Cruz"));
    }
};

VORNEXA_TEST_MAIN_CORE(ShownClientTextTest)
#include "tst_shownclienttext.moc"
