// Report language names, offline translation of texts and documents, the
// report-language translator and the collection of the client's words.

#include "TestSupport.h"

#include "consultation/core/CollectJsonStrings.h"
#include "consultation/core/ReportLanguageUi.h"
#include "consultation/core/ReportTextTable.h"
#include "consultation/core/ReportTranslation.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

// Exercises the report translation from language names through single texts up to HTML pages and
// JSON documents, and the translator object that applies it to interface labels. Most cases go
// through translateText, which takes a text, a language and the strings the client typed. Client
// words are protected in two ways: by marks that markClientText puts around an inserted value, and
// by the list of typed strings, which has no power over the program's own wording. Several
// expected values are themselves built with translateText, so they check how parts are combined
// while other rows pin the wording. The translator affects the whole application while it lives,
// so the tests that create one also look at a label after it is gone.
class ReportTranslationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Names are compared as a whole after blanks and case are evened out, and whatever is not
    // recognised becomes English. The codes are the project's own: Cebuano is "cb", although "ceb"
    // is accepted as a name.
    void languageNamesNormaliseByWholeName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::newRow("tagalog with blanks") << QStringLiteral("  Tagalog  ") << QStringLiteral("tl");
        QTest::newRow("FILIPINO") << QStringLiteral("FILIPINO") << QStringLiteral("tl");
        QTest::newRow("fil") << QStringLiteral("fil") << QStringLiteral("tl");
        QTest::newRow("tl") << QStringLiteral("tl") << QStringLiteral("tl");
        QTest::newRow("CEB") << QStringLiteral("CEB") << QStringLiteral("cb");
        QTest::newRow("Bisaya") << QStringLiteral("Bisaya") << QStringLiteral("cb");
        QTest::newRow("cebuano") << QStringLiteral("cebuano") << QStringLiteral("cb");
        QTest::newRow("cb") << QStringLiteral("cb") << QStringLiteral("cb");
        // No language chosen is treated as English and not as a failure.
        QTest::newRow("empty") << QString() << QStringLiteral("en");
        QTest::newRow("english") << QStringLiteral("english") << QStringLiteral("en");
        QTest::newRow("en") << QStringLiteral("en") << QStringLiteral("en");
        // A region ending is not cut off: "fil" gives Tagalog, but "fil-PH" is an unknown name and
        // falls back to English. The "tagalogs" row holds the same rule for a name that merely
        // starts with a known one.
        QTest::newRow("fil-PH") << QStringLiteral("fil-PH") << QStringLiteral("en");
        QTest::newRow("ceb-PH") << QStringLiteral("ceb-PH") << QStringLiteral("en");
        QTest::newRow("tagalog prefix") << QStringLiteral("tagalogs") << QStringLiteral("en");
    }

    void languageNamesNormaliseByWholeName()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QCOMPARE(normalizeReportLanguage(name), code);
        // A code must normalise to itself, since callers may pass on a value that has already been
        // normalised: "Bisaya" gives "cb", and "cb" must give "cb" again.
        QCOMPARE(normalizeReportLanguage(normalizeReportLanguage(name)), code);
    }

    // Each row is one rule of the text translation. The terms column holds what the client typed;
    // rows with none show the plain behaviour, and later rows repeat similar texts with terms to
    // show what these do and do not protect.
    void textsTranslateAsTheTableSays_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("terms");
        QTest::addColumn<QString>("expected");
        auto row = [](const char *name, const char *language, const QString &text, const QStringList &terms,
                      const QString &expected) {
            QTest::newRow(name) << QString::fromLatin1(language) << text << terms << expected;
        };
        const QStringList none;
        row("exact row", "tl", QStringLiteral("Overview"), none, QStringLiteral("Pangkalahatang buod"));
        // A text all in capitals finds its row regardless of case and gets its translation in
        // capitals too, so a heading keeps its look.
        row("exact row in capitals", "tl", QStringLiteral("OVERVIEW"), none, QStringLiteral("PANGKALAHATANG BUOD"));
        // The blanks are set aside for the lookup and put back unchanged on both sides.
        row("exact row keeps blanks", "tl", QStringLiteral("  Overview  "), none,
            QStringLiteral("  Pangkalahatang buod  "));
        // Only a text wholly in capitals passes its case on. A lower-case source gets the wording
        // as the table has it, with its capital first letter.
        row("exact row any case", "cb", QStringLiteral("overview"), none, QStringLiteral("Kinatibuk-ang sumaryo"));
        row("language by name", "Bisaya", QStringLiteral("Overview"), none, QStringLiteral("Kinatibuk-ang sumaryo"));
        // A workspace tooltip: its first sentence and the reason after it.
        row("question tooltip tl", "tl",
            QStringLiteral("Why this question is shown: The client directly reported heart or circulation context."),
            none,
            QStringLiteral("Kung bakit ipinapakita ang tanong na ito: Direktang iniulat ng kliyente ang konteksto "
                           "tungkol sa puso o sirkulasyon."));
        row("question tooltip cb", "cb",
            QStringLiteral("Why this question is shown: The client directly reported heart or circulation context."),
            none,
            QStringLiteral("Nganong gipakita kini nga pangutana: Direkta nga gitaho sa kliyente ang konteksto bahin "
                           "sa kasingkasing o sirkulasyon."));
        // Matches the row "Text · %1%": 112 is captured for %1 and set into the translated
        // template, and the literal percent sign stays behind it.
        row("percent template tl", "tl", QString::fromUtf8("Text \u00b7 112%"), none,
            QString::fromUtf8("Teksto \u00b7 112%"));
        row("percent template cb", "cb", QString::fromUtf8("Text \u00b7 112%"), none,
            QString::fromUtf8("Teksto \u00b7 112%"));
        // The captures are treated one by one: "Ana" is no row and goes in unchanged, while
        // "Sleep" is a row and goes in as "Tulog".
        row("name inserted, topic translated", "tl",
            QStringLiteral("Begin with Ana's own goal, then explore Sleep in everyday language."), none,
            QStringLiteral("Magsimula sa sariling layunin ni Ana, pagkatapos talakayin ang Tulog sa payak na wika."));
        // The captured name itself contains %2. Filling %1 first and then searching the result for
        // %2 would also replace the one in the name and give "Ana Tulog", so captured values must
        // not be scanned for placeholders again.
        row("name holding a placeholder", "tl",
            QStringLiteral("Begin with Ana %2's own goal, then explore Sleep in everyday language."), none,
            QStringLiteral(
                "Magsimula sa sariling layunin ni Ana %2, pagkatapos talakayin ang Tulog sa payak na wika."));
        // The capture is a longer row of the table and is replaced as a whole; taking only the
        // known word "Sleep" out of it would leave the rest in English.
        row("first template with a translated capture", "tl",
            QStringLiteral("The intake places Sleep & recovery first because of the details you recorded; this is a "
                           "discussion focus, not a diagnosis."),
            none,
            QStringLiteral(
                "Inuuna sa intake ang Tulog at pagbawi ng lakas batay sa mga detalyeng itinala mo; paksa ito "
                "ng talakayan, hindi diagnosis."));
        row("first template cb", "cb",
            QStringLiteral("The intake places Sleep & recovery first because of the details you recorded; this is a "
                           "discussion focus, not a diagnosis."),
            none,
            QStringLiteral("Giuna sa intake ang Pagkatulog ug pagbawi sa kusog tungod sa mga detalye nga imong gitala; "
                           "hisgotanan kini, dili diagnosis."));
        // The template has "%1 %2" at this place. The number 2 goes through unchanged and "support
        // areas" is translated as a text of its own, so the sentence holds no English count word.
        row("no-priority template with a translated count word", "tl",
            QStringLiteral(
                "No priority area was highlighted. Begin with the 2 support areas, then review the remaining "
                "systems together."),
            none,
            QStringLiteral(
                "Walang pangunahing paksang natukoy. Magsimula sa 2 paksa ng suporta, saka talakayin ang iba "
                "pang sistema."));
        row("no-priority template cb", "cb",
            QStringLiteral("No priority area was highlighted. Begin with the 1 support area, then review the remaining "
                           "systems together."),
            none,
            QStringLiteral(
                "Walay pangunang hisgotanan nga gipasiugda. Sugdi ang 1 hisgotanan sa suporta, dayon hisguti "
                "ang ubang sistema."));
        // Blanks and line breaks around a template are kept just as they are around a plain row.
        row("template keeps the blanks around it", "tl", QString::fromUtf8(" Text \u00b7 90%\n"), none,
            QString::fromUtf8(" Teksto \u00b7 90%\n"));
        // The whole text is no row, so it is taken sentence by sentence. "Close" is found without
        // its full stop, and the stop and the blank after it are put back.
        row("sentence split", "tl", QStringLiteral("Close. Overview"), none,
            QStringLiteral("Isara. Pangkalahatang buod"));
        // Lines are translated separately and the empty line between them survives, so the
        // paragraphs of a longer text stay apart.
        row("line break split", "cb", QStringLiteral("Sleep\n\nDiet"), none, QStringLiteral("Pagkatulog\n\nPagkaon"));
        // Protection goes by origin: the client's value is marked by the code
        // that inserts it; the same words from the program are translated.
        row("client value equal to a key", "tl", markClientText(QStringLiteral("Overview")),
            QStringList{QStringLiteral("Overview")}, QStringLiteral("Overview"));
        // The text equals a typed string but carries no marks, so it counts as the program's. Were
        // the list alone to decide, a client who typed "Overview" would turn that heading back
        // into English everywhere.
        row("program text the client also typed", "tl", QStringLiteral("Overview"),
            QStringList{QStringLiteral("Overview")}, QStringLiteral("Pangkalahatang buod"));
        row("body-system name the client typed as a condition", "cb", QStringLiteral("Sleep & recovery"),
            QStringList{QStringLiteral("Sleep & recovery")}, QStringLiteral("Pagkatulog ug pagbawi sa kusog"));
        row("button the client typed as an answer", "tl", QStringLiteral("Next"),
            QStringList{QStringLiteral("Next"), QStringLiteral("Close")}, QStringLiteral("Susunod"));
        // The section number is kept in front and only the words behind it are looked up.
        row("numbered section the client typed", "tl", QStringLiteral("1. Overview"),
            QStringList{QStringLiteral("Overview")}, QStringLiteral("1. Pangkalahatang buod"));
        row("label the client typed", "tl", QStringLiteral("Session:"), QStringList{QStringLiteral("Session")},
            QStringLiteral("Sesyon:"));
        // Both captures are on the list of typed strings. "Ana" stays because the table has no
        // such row, and the topic is translated because it is one.
        row("template around a name the client typed", "tl",
            QStringLiteral("Begin with Ana's own goal, then explore Sleep & recovery in everyday language."),
            QStringList{QStringLiteral("Ana"), QStringLiteral("Sleep & recovery")},
            QStringLiteral(
                "Magsimula sa sariling layunin ni Ana, pagkatapos talakayin ang Tulog at pagbawi ng lakas sa "
                "payak na wika."));
        // The marked value runs over a line break. Protection has to be settled before the text is
        // split into lines; otherwise the second line would be taken for program text and
        // translated.
        row("marked lines of an answer", "tl",
            QStringLiteral("Client narrative\n") + markClientText(QStringLiteral("Sleep.\nBlood pressure.")), none,
            QStringLiteral("Salaysay ng kliyente\nSleep.\nBlood pressure."));
        // The same holds for splitting into sentences: the answer consists of two table texts, and
        // both stay as typed because the marks enclose them together.
        row("caption before a marked value", "cb",
            QStringLiteral("Client narrative: ") + markClientText(QStringLiteral("Sleep. Blood pressure.")), none,
            QStringLiteral("Asoy sa kliyente: Sleep. Blood pressure."));
        // Here the answer has lost its marks. It is recognised because everything after the
        // caption equals one typed string; taken sentence by sentence, its parts would be
        // translated.
        row("caption before an answer rejoined on one line", "tl",
            QStringLiteral("Client narrative: Sleep. Blood pressure. Hydration."),
            QStringList{QStringLiteral("Sleep. Blood pressure. Hydration.")},
            QStringLiteral("Salaysay ng kliyente: Sleep. Blood pressure. Hydration."));
        // The middle dot separates two texts that are looked up on their own, and the dot with its
        // blanks is put back between them.
        row("segments joined by a middle dot", "tl", QString::fromUtf8("Overview \u00b7 Report language"), none,
            QString::fromUtf8("Pangkalahatang buod \u00b7 Wika ng ulat"));
        // A part that is not in the table does not hold back its neighbour: the caption stays in
        // English and the sentence after the dot is translated.
        row("caption before a table sentence", "tl",
            QString::fromUtf8("WHY SHOWN \u00b7 Choose a practical follow-up date and one daily observation to track."),
            none,
            QString::fromUtf8("WHY SHOWN \u00b7 Pumili ng praktikal na petsa ng follow-up at isang araw-araw na "
                              "obserbasyong susubaybayan."));
        // Inside a marked value the middle dot does not separate anything, so "Overview" and
        // "Diet" are not looked up.
        row("middle dot inside a marked value stays", "tl",
            QStringLiteral("Client narrative: ") + markClientText(QString::fromUtf8("Overview \u00b7 Diet")), none,
            QString::fromUtf8("Salaysay ng kliyente: Overview \u00b7 Diet"));
        // "Blood pressure" is a row, but the words around it are not covered. Replacing the known
        // part alone would mix two languages in one phrase, so the whole text is left as it is.
        row("phrase inside a short text now stays English", "tl", QStringLiteral("Blood pressure today"), none,
            QStringLiteral("Blood pressure today"));
        row("phrase in capitals inside a text now stays English", "tl", QStringLiteral("BLOOD PRESSURE today"), none,
            QStringLiteral("BLOOD PRESSURE today"));
        // Punctuation around a phrase is not part of the key. It is set aside for the lookup and
        // kept in place, unlike the extra word in the rows above.
        row("phrase with punctuation around it", "tl", QStringLiteral("Blood pressure:"), none,
            QStringLiteral("Presyon ng dugo:"));
        // Brackets, outer blanks and capitals are all carried over at once: only the words between
        // the brackets change.
        row("phrase in capitals between brackets", "tl", QStringLiteral(" (BLOOD PRESSURE) "), none,
            QStringLiteral(" (PRESYON NG DUGO) "));
        row("phrase after a bullet", "cb", QString::fromUtf8("\u2022 Sleep"), none,
            QString::fromUtf8("\u2022 Pagkatulog"));
        // The expected value is the input itself: a known phrase at the very start of a running
        // sentence gives no reason to translate any of it.
        const QString longText = QStringLiteral(
            "Blood pressure was noted by the client on a routine morning walk near the park with friends and family");
        row("short phrase stays English in a long text", "tl", longText, none, longText);
        const QString longWithPhrase =
            QStringLiteral("Note for today, added after the walk with the family, kept for later: Confirm the client's "
                           "main concern and agree on one realistic starting step.");
        row("long phrase inside a long text now stays English", "tl", longWithPhrase, none, longWithPhrase);
        // This row and the next three put a letter, an underscore or a digit directly against a
        // known word. It must not be cut out of the longer word, or "Sleeping" would become
        // "Tulog" with an English ending.
        row("letter after a phrase", "tl", QStringLiteral("Sleeping well"), none, QStringLiteral("Sleeping well"));
        row("letter before a phrase", "tl", QStringLiteral("xSleep well"), none, QStringLiteral("xSleep well"));
        row("underscore after a phrase", "tl", QStringLiteral("Sleep_log kept"), none,
            QStringLiteral("Sleep_log kept"));
        row("digit before a phrase", "tl", QStringLiteral("2Sleep kept"), none, QStringLiteral("2Sleep kept"));
        row("protected words are not cut", "tl", QStringLiteral("Blood pressure high at home"),
            QStringList{QStringLiteral("pressure high")}, QStringLiteral("Blood pressure high at home"));
        // The typed answer "No" is also the first word of this program sentence. A term counts
        // only where it is the whole value, so such a short answer does not keep the sentence in
        // English.
        row("common answers do not protect a whole phrase (was: inside a text)", "tl",
            QStringLiteral("No linked intake recorded."), QStringList{QStringLiteral("No")},
            QStringLiteral("Walang kaugnay na intake na naitala."));
        // "Sleep 7" is not equal to the typed "Sleep 7.5", and the typed "7" matches only the
        // figure, which would stay in any case. The word is therefore translated.
        row("numbers do not protect", "tl", QStringLiteral("Sleep 7"),
            QStringList{QStringLiteral("Sleep 7.5"), QStringLiteral("7")}, QStringLiteral("Tulog 7"));
        row("figures and symbols around a phrase", "cb", QString::fromUtf8("Extra-large text \u00b7 150%"), none,
            QString::fromUtf8("Dako kaayo nga teksto \u00b7 150%"));
        // A blank answer must not switch translation off.
        row("blank term leaves sentence split on", "tl", QStringLiteral("Review date. Sleep"),
            QStringList{QStringLiteral(" ")}, QStringLiteral("Petsa ng follow-up. Tulog"));
        // A term made of blanks only is passed over. If it counted as found wherever a blank
        // occurs, any text of two words would be held to be the client's.
        row("blank term leaves phrases on (a whole phrase, was: inside a text)", "tl",
            QStringLiteral("Blood pressure:"), QStringList{QStringLiteral("  "), QStringLiteral("\t")},
            QStringLiteral("Presyon ng dugo:"));
        row("blank text equal to a blank term", "tl", QStringLiteral(" "), QStringList{QStringLiteral(" ")},
            QStringLiteral(" "));
        // English is the language of the keys, so the text comes back unchanged; the next row
        // shows that an unknown language name ends in the same way.
        row("english", "en", QStringLiteral("Overview"), none, QStringLiteral("Overview"));
        row("unknown language", "fil-PH", QStringLiteral("Overview"), none, QStringLiteral("Overview"));
        // An empty text gives an empty result, with no row looked up and nothing added.
        row("empty text", "tl", QString(), none, QString());
        row("unknown text", "tl", QStringLiteral("Walk after lunch"), none, QStringLiteral("Walk after lunch"));
    }

    void textsTranslateAsTheTableSays()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        QFETCH(QStringList, terms);
        QFETCH(QString, expected);
        QCOMPARE(translateText(text, language, terms), expected);
    }

    // A sentence the program composes around an answer: the answer is
    // inserted as typed after the sentence around it is translated, even
    // when the answer is a text of the table; the program's words around it
    // and a captioned table row follow the language.
    void composedSentencesKeepTheAnswerAndTranslateTheirOwnWords_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("terms");
        QTest::addColumn<QString>("expected");
        // The text begins with a blank, a middle dot and a blank. These are three characters in a
        // QString, so left(3) below is the separator and mid(3) the sentence after it.
        const QString review =
            QString::fromUtf8(" \u00b7 Review what was practical, what changed, and what should be adjusted.");
        const QString sentence =
            QStringLiteral("Choose a practical follow-up date and one daily observation to track.");
        for (const char *code : {"tl", "cb"}) {
            const QString language = QString::fromLatin1(code);
            // Expected parts are translated on their own and without typed strings, so the same
            // rows serve both languages without repeating the table. They check which parts are
            // translated and how they are joined, not the wording itself.
            const auto tr = [&language](const QString &english) { return translateText(english, language); };
            const auto row = [&](const char *name, const QString &text, const QStringList &terms,
                                 const QString &expected) {
                QTest::addRow("%s %s", code, name) << language << text << terms << expected;
            };
            // "Review date" is a row of the table, yet it stays as typed: it equals a typed string
            // and stands in the answer's place in front of the review sentence. The fallback row
            // below has the same shape with an empty list, and there the first part is translated.
            row("follow-up answer that is a row", QStringLiteral("Review date") + review,
                QStringList{QStringLiteral("Review date")}, QStringLiteral("Review date") + review.left(3) + tr(review.mid(3)));
            // The answer brings its own full stop. It must be recognised as a whole before the
            // text is divided at stops or dots, because the sentence is also in the table.
            row("follow-up answer that is a table sentence", sentence + review, QStringList{sentence},
                sentence + review.left(3) + tr(review.mid(3)));
            // The answer begins with U+FDD1, the character that closes a marked value. With no
            // opening mark before it, it has to be read as typed text and must not disturb the
            // match with the typed string.
            row("follow-up answer holding a marker", QString::fromUtf8("\uFDD1Sleep") + review,
                QStringList{QString::fromUtf8("\uFDD1Sleep")},
                QString::fromUtf8("\uFDD1Sleep") + review.left(3) + tr(review.mid(3)));
            row("follow-up fallback of the program", QStringLiteral("Overview") + review, {},
                tr(QStringLiteral("Overview")) + review.left(3) + tr(review.mid(3)));
            // The expected value is the translated template, still holding %1, with the answer
            // filled in afterwards. The full stop belongs to the template, not to the answer
            // "Review date", so the typed string has to be matched without it.
            row("review prompt around the answer",
                QStringLiteral("We'll track one simple observation and review it at: Review date."),
                QStringList{QStringLiteral("Review date")},
                tr(QStringLiteral("We'll track one simple observation and review it at: %1."))
                    .replace(QStringLiteral("%1"), QStringLiteral("Review date")));
            // Caption and answer share the word "goal" and both may be rows. The caption follows
            // the language, and the typed string protects what comes after its colon.
            row("stated goal equal to a row", QStringLiteral("Your stated goal: Your goal"),
                QStringList{QStringLiteral("Your goal")},
                tr(QStringLiteral("Your stated goal:")) + QStringLiteral(" Your goal"));
            row("caption before the client's answer", QStringLiteral("Goal: Overview"),
                QStringList{QStringLiteral("Overview")}, tr(QStringLiteral("Goal:")) + QStringLiteral(" Overview"));
            // With no typed strings, both sides of the colon are program text and are translated
            // separately; the colon and the blank between them stay.
            row("next step before a table row", QStringLiteral("Next step: Review meal timing and daily energy"), {},
                tr(QStringLiteral("Next step")) + QStringLiteral(": ")
                    + tr(QStringLiteral("Review meal timing and daily energy")));
            // The caption is expected unchanged in either language while the body-system name
            // after it is translated, so an untranslated caption does not block the value.
            row("result focus before a body-system name", QStringLiteral("result focus: Heart & circulation"), {},
                QStringLiteral("result focus: ") + tr(QStringLiteral("Heart & circulation")));
            // After this caption the value is the program's even when the client typed the same
            // words. That is the opposite of "Goal:" above, so the caption decides whose words
            // follow and the typed list does not settle it alone.
            row("result focus the client also typed", QStringLiteral("result focus: Sleep & recovery"),
                QStringList{QStringLiteral("Sleep & recovery")},
                QStringLiteral("result focus: ") + tr(QStringLiteral("Sleep & recovery")));
            // Three separations meet in one text: the middle dot with two blanks on each side, the
            // line break, and the colon after "Next step". Each separator must come back exactly,
            // doubled blanks included.
            row("card line with a next step",
                QString::fromUtf8("Sleep & recovery  \u00b7  Sleep\nNext step: Clarify sleep and wake times"), {},
                tr(QStringLiteral("Sleep & recovery")) + QString::fromUtf8("  \u00b7  ") + tr(QStringLiteral("Sleep"))
                    + QStringLiteral("\n") + tr(QStringLiteral("Next step")) + QStringLiteral(": ")
                    + tr(QStringLiteral("Clarify sleep and wake times")));
        }
    }

    void composedSentencesKeepTheAnswerAndTranslateTheirOwnWords()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        QFETCH(QStringList, terms);
        QFETCH(QString, expected);
        // The same call as in the table test, so composed sentences have no entry point of their
        // own and need no special handling by a caller.
        QCOMPARE(translateText(text, language, terms), expected);
    }

    void aStatedGoalAfterItsCaptionStaysAsTypedOnAPage()
    {
        // The same two words stand in two places with a different owner. The caption is inside a
        // bold element, so the link between caption and answer has to reach across the closing
        // tag.
        const QString html = QStringLiteral("<p><b>Your stated goal:</b> Your goal</p><p>Your goal</p>");
        for (const char *language : {"tl", "cb"}) {
            const QString page = translateHtmlText(html, QString::fromLatin1(language), {QStringLiteral("Your goal")});
            // After its caption the answer is the client's; standing alone
            // the same words are the program's.
            QVERIFY2(page.startsWith(QStringLiteral("<p><b>Your stated goal:</b> Your goal</p>")), qPrintable(page));
            // The last paragraph is cut out and compared with a translation made without typed
            // strings: standing alone, the words are translated although the client typed them as
            // well.
            QCOMPARE(page.mid(page.lastIndexOf(QStringLiteral("<p>"))),
                     QStringLiteral("<p>") + translateText(QStringLiteral("Your goal"), QString::fromLatin1(language))
                         + QStringLiteral("</p>"));
        }
    }

    // The program's marker characters typed or pasted by the client are kept
    // as typed and never switch the protection of the rest off.
    void typedMarkerCharactersStayAsTyped_data()
    {
        QTest::addColumn<QString>("answer");
        // U+FDD0 opens a marked value and U+FDD1 closes it. Both are Unicode noncharacters, which
        // ordinary text hardly contains, but pasted text can. Unescaped, a closing mark at the
        // start of an answer would end the protected value before its first word.
        QTest::newRow("closing mark first") << QString::fromUtf8("\uFDD1Sleep");
        QTest::newRow("opening mark before a row") << QString::fromUtf8("\uFDD0Overview");
        // This pair looks like a complete marked value within the answer. Taken as real marks, it
        // would be removed, and the words outside it would lose their protection.
        QTest::newRow("both marks inside an answer") << QString::fromUtf8("Sleep \uFDD0Overview\uFDD1 Diet");
        QTest::newRow("opening mark inside") << QString::fromUtf8("Sleep \uFDD0 Diet");
        // Characters that the escaping uses itself have to survive too: if they were not escaped
        // in turn, removing the marks would change them into something the client did not type.
        QTest::newRow("escape and shifted marks") << QString::fromUtf8("\uFDD2\uFDD4 Sleep \uFDD3");
        // The two marks stand in reverse order on either side of a line break, so neither handling
        // by lines nor searching for the nearest mark may pair them up.
        QTest::newRow("marks on two lines") << QString::fromUtf8("Sleep\uFDD1\n\uFDD0Diet");
    }

    void typedMarkerCharactersStayAsTyped()
    {
        QFETCH(QString, answer);
        const QString marked = markClientText(answer);
        // Marking and unmarking must undo each other exactly for each of these answers.
        QCOMPARE(withoutClientMarks(marked), answer);
        for (const char *code : {"en", "tl", "cb"}) {
            const QString language = QString::fromLatin1(code);
            // English is in this list for a reason: no words change there, but the marks still
            // have to be taken out, so the English path cannot simply return its input when a
            // value is marked.
            QCOMPARE(translateText(marked, language), answer);
            // Inserted after a caption, and as one of the client's own
            // strings without marks.
            QCOMPARE(translateText(QStringLiteral("Client narrative: ") + marked, language),
                     translateText(QStringLiteral("Client narrative:"), language) + QLatin1Char(' ') + answer);
            // An unmarked answer over several lines is left out. Its lines are handled separately,
            // and only the marked form is held to survive a line break here.
            if (!answer.contains(QLatin1Char('\n')))
                QCOMPARE(translateText(answer, language, {answer}), answer);
        }
        // A typed mark outside any marked value is the client's too.
        QCOMPARE(withoutClientMarks(QString::fromUtf8("\uFDD1Sleep ") + markClientText(QStringLiteral("Diet"))),
                 QString::fromUtf8("\uFDD1Sleep Diet"));
    }

    // The blanks a client types, those a program text adds and those stored with the term can all
    // differ. These rows check that none of the differences causes a value to be translated or its
    // blanks to be changed.
    void clientWordsWithBlanksAroundThemStayAsEntered_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("terms");
        for (const char *language : {"tl", "cb"}) {
            // The test name joins language and case name, and the term is wrapped into a list of
            // one, since these rows need only a single typed string.
            auto row = [language](const char *name, const QString &text, const QString &term) {
                QTest::addRow("%s %s", language, name) << QString::fromLatin1(language) << text << QStringList{term};
            };
            // The value is the client's where the program inserted it
            // (marked); its blanks and the stored term's do not matter.
            row("blank before", QLatin1Char(' ') + markClientText(QStringLiteral("Blood pressure")),
                QStringLiteral("Blood pressure"));
            row("blank after", markClientText(QStringLiteral("Sleep & recovery")) + QLatin1Char(' '),
                QStringLiteral("Sleep & recovery"));
            row("tab before", QLatin1Char('\t') + markClientText(QStringLiteral("Overview")),
                QStringLiteral("Overview"));
            // The stored term has blanks that the text lacks. The text must come back without
            // them: the term serves for recognition and is not a replacement.
            row("term stored with blanks", markClientText(QStringLiteral("Overview")), QStringLiteral(" Overview "));
            // Blanks in front, a tab behind and a line break in the stored term: three kinds of
            // white space, all ignored in the comparison and kept in the text.
            row("both padded differently",
                QStringLiteral("  ") + markClientText(QStringLiteral("Sleep")) + QLatin1Char('\t'),
                QStringLiteral("Sleep\n"));
            // The one row with program text beside the client's value. "Close." is to be
            // translated while "Overview" after it is kept, so the test treats this row
            // separately.
            row("core found by its sentence",
                QStringLiteral("Close. ") + markClientText(QStringLiteral("Overview")) + QLatin1Char(' '),
                QStringLiteral("Overview"));
            // An answer that is no text of the table is also recognised by
            // its wording, blanks around either ignored.
            row("unknown answer stored with blanks", QStringLiteral("Walk after lunch"),
                QStringLiteral(" Walk after lunch "));
        }
    }

    void clientWordsWithBlanksAroundThemStayAsEntered()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        QFETCH(QStringList, terms);
        // The text without its marks is what a reader should see, and for all rows but one it is
        // also the expected translation.
        const QString shown = withoutClientMarks(text);
        const QString translated = translateText(text, language, terms);
        // The first six characters are "Close.", so mid(6) is the blank, the client's word and the
        // blank behind it. Only the part in front is expected in the other language.
        if (shown.startsWith(QStringLiteral("Close. ")))
            QCOMPARE(translated, translateText(QStringLiteral("Close."), language) + shown.mid(6));
        else
            QCOMPARE(translated, shown);

        // On a page the value follows its label after a blank.
        const QString html =
            QStringLiteral("<p><b>Recorded blood pressure:</b>") + text.toHtmlEscaped() + QStringLiteral("</p>");
        // The value was escaped for HTML, so "Sleep & recovery" arrives with its ampersand written
        // as an entity and must be recognised in that form. The escaping leaves the mark
        // characters alone, and the page function still sees them.
        const QString page = translateHtmlText(html, language, terms);
        // The label must have changed; otherwise a page that was not translated at all would pass
        // the check of the value below.
        QVERIFY2(!page.contains(QStringLiteral("Recorded blood pressure")), qPrintable(page));
        // The value with a full stop is the "Close." row, which is partly translated. Its exact
        // ending is therefore not compared here; the other rows must end in the escaped value
        // without marks.
        if (!shown.contains(QLatin1Char('.')))
            QVERIFY2(page.endsWith(QStringLiteral(":</b>") + shown.toHtmlEscaped() + QStringLiteral("</p>")),
                     qPrintable(page));
    }

    void sentencesHoldingKnownWordsStayEnglish_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        // Each sentence contains words that also occur in report texts but is no row as a whole.
        // "Sleep 7 hours" marks the border with "Sleep 7", which is translated: a figure beside a
        // known word is allowed, a further word is not.
        const char *sentences[] = {
            "The client wants better sleep.",
            "Review client intake",
            "Check your blood pressure every morning.",
            "Check ingredient labels and preparation cross-contact before serving.",
            "QUESTIONS TO DISCUSS TOGETHER",
            "Your wellness consultation snapshot",
            "a day",
            "Sleep 7 hours",
        };
        for (const char *language : {"tl", "cb"}) {
            for (const char *sentence : sentences)
                QTest::newRow((QByteArray(language) + ' ' + sentence).constData())
                    << QString::fromLatin1(language) << QString::fromUtf8(sentence);
        }
    }

    void sentencesHoldingKnownWordsStayEnglish()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        QCOMPARE(translateText(text, language), text);
        // The same sentence in a table cell must give the same result, so the page function
        // follows the rule of the plain text one. The sentences hold no character that HTML would
        // need escaped and can be inserted directly.
        QCOMPARE(translateHtmlText(QStringLiteral("<td>") + text + QStringLiteral("</td>"), language),
                 QStringLiteral("<td>") + text + QStringLiteral("</td>"));
    }

    void hugeTextsReturnInBoundedTime_data()
    {
        QTest::addColumn<QString>("text");
        // One line has 41 characters, so the loop stops after 24391 lines. Each line holds a
        // sentence from the table and an unknown one, which makes both outcomes of the lookup run
        // many times.
        QString sentences;
        while (sentences.size() < 1000000)
            sentences += QStringLiteral("Overview. Walk after lunch with a friend\n");
        QTest::newRow("1 MB of sentences") << sentences;
        // A single word of a million characters offers no place to split and shows the cost of one
        // very long piece.
        QTest::newRow("1 MB without separators") << QString(1000000, QLatin1Char('a'));
        // A known word repeated throughout is a possible start for a phrase at each position, yet
        // the text as a whole is no row.
        QString words;
        while (words.size() < 1000000)
            words += QStringLiteral("sleep ");
        QTest::newRow("1 MB of words") << words;
        // Starts and ends like a template and holds all of its text, but the
        // last two placeholders have nothing to fill.
        QString templateLike = QStringLiteral("The intake highlights ");
        // Each of the 40000 blanks is a possible border between the first two placeholders. A
        // matcher that tries the rest of the template again for each one does the same work over
        // and over.
        for (int i = 0; i < 40000; ++i)
            templateLike += QStringLiteral("a ");
        // Row 40 needs "%3 %4", two values with a blank between them, before " to strengthen", and
        // here only "c" stands there. The match has to fail, and it does so only at the far end of
        // the text.
        templateLike += QStringLiteral(" to discuss first and c to strengthen with practical wellness steps.");
        QTest::newRow("template-like") << templateLike;
    }

    void hugeTextsReturnInBoundedTime()
    {
        QFETCH(QString, text);
        QElapsedTimer timer;
        timer.start();
        // The typed strings are part of the measured work: "friend" occurs in each line of the
        // first text, while "Ana" is searched for and never found there.
        const QString result =
            translateText(text, QStringLiteral("tl"), {QStringLiteral("Ana"), QStringLiteral("friend")});
        // Bounded means linear: a quadratic walk over these texts would run
        // past the test's time-out. The figure is printed, not held.
        qInfo("translated in %lld ms", timer.elapsed());
        // Only a result that is not empty is required, because the rows differ in what they
        // translate; the wording is covered by the other tests.
        QVERIFY(!result.isEmpty());
    }

    void documentMembersTranslateByKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("translated");
        // Under these names the value is kept, whether the name is listed in full or recognised by
        // a part of it, as with "recorded_sleep" and the bare "recorded_". They hold identifiers,
        // units, addresses and the client's own entries, which other code or the reader needs
        // unchanged.
        const char *kept[] = {
            "id",        "status",     "field",         "value",     "unit",           "schema",
            "url",       "sources",    "references",    "client",    "matched_term",   "client_narrative",
            "system_id", "source_ids", "model_version", "versioned", "recorded_sleep", "recorded_"};
        for (const char *key : kept)
            QTest::newRow(key) << QString::fromLatin1(key) << false;
        // These are near misses of the names above. Case counts, so "Status" and "ID" are
        // translated while "status" and "id" are kept; "identity" only begins like a kept name,
        // and "recorded_measures" is an exception among the names starting with "recorded_".
        const char *translated[] = {"title",    "recorded_measures", "Status",   "ID",
                                    "identity", "summary",           "recorded", "sources_note"};
        for (const char *key : translated)
            QTest::newRow(key) << QString::fromLatin1(key) << true;
    }

    void documentMembersTranslateByKey()
    {
        QFETCH(QString, key);
        QFETCH(bool, translated);
        // The value is an array with a string and an object inside. The inner member is "title", a
        // name that is translated on its own, so a kept outer name has to cover everything below
        // it.
        const QJsonObject document{{key, QJsonArray{QStringLiteral("Overview"),
                                                    QJsonObject{{QStringLiteral("title"), QStringLiteral("Sleep")}}}}};
        const QJsonObject result = translateJsonValue(document, QStringLiteral("tl")).toObject();
        const QJsonArray values = result.value(key).toArray();
        QCOMPARE(values.at(0).toString(),
                 translated ? QStringLiteral("Pangkalahatang buod") : QStringLiteral("Overview"));
        QCOMPARE(values.at(1).toObject().value(QStringLiteral("title")).toString(),
                 translated ? QStringLiteral("Tulog") : QStringLiteral("Sleep"));
        // Member names are never translated, whatever happens to the values; code that reads the
        // document finds them by these names.
        QCOMPARE(result.keys(), QStringList{key});
    }

    void documentStringsKeepIdentifiersAndAddresses()
    {
        // The single-letter names carry no rule of their own, so here the look of the value
        // decides whether it is translated.
        const QJsonObject document{
            {QStringLiteral("a"), QStringLiteral("discussion_priority")},
            {QStringLiteral("b"), QStringLiteral("https://example.org/Overview")},
            {QStringLiteral("c"), QStringLiteral("http://example.org")},
            {QStringLiteral("d"), 12.5},
            {QStringLiteral("e"), true},
            {QStringLiteral("f"), QJsonValue()},
            {QStringLiteral("g"), QStringLiteral("sleep")},
            {QStringLiteral("h"), QStringLiteral("Sleep")},
            {QStringLiteral("i"), QStringLiteral("HTTPS://example.org")},
        };
        const QJsonObject result = translateJsonValue(document, QStringLiteral("tl")).toObject();
        QCOMPARE(result.value(QStringLiteral("a")).toString(), QStringLiteral("discussion_priority"));
        QCOMPARE(result.value(QStringLiteral("b")).toString(), QStringLiteral("https://example.org/Overview"));
        QCOMPARE(result.value(QStringLiteral("c")).toString(), QStringLiteral("http://example.org"));
        // Numbers, booleans and null go through with their type intact and are not turned into
        // text.
        QCOMPARE(result.value(QStringLiteral("d")).toDouble(), 12.5);
        QCOMPARE(result.value(QStringLiteral("e")).toBool(), true);
        QVERIFY(result.value(QStringLiteral("f")).isNull());
        // A single word in small letters may be an identifier and stays, while "Sleep" with a
        // capital is translated. This rule belongs to documents: translateText itself translates
        // "overview".
        QCOMPARE(result.value(QStringLiteral("g")).toString(), QStringLiteral("sleep"));
        QCOMPARE(result.value(QStringLiteral("h")).toString(), QStringLiteral("Tulog"));
        // The scheme of an address is recognised in any case, and the address keeps the case it
        // came with.
        QCOMPARE(result.value(QStringLiteral("i")).toString(), QStringLiteral("HTTPS://example.org"));
        // For English, and for a name that falls back to English, the whole document must compare
        // equal to the input.
        QCOMPARE(translateJsonValue(document, QStringLiteral("english")), QJsonValue(document));
        QCOMPARE(translateJsonValue(document, QStringLiteral("fil-PH")), QJsonValue(document));
    }

    void codesInADocumentStayCodes()
    {
        // The values differ in shape to show what counts as a code: groups in capitals or digits
        // joined by hyphens, such as "SLEEP-HOURS-LOW" and "B12-2". The member named "code" holds
        // an ordinary word, to show that the name alone is enough as well.
        const QJsonObject document{
            {QStringLiteral("code"), QStringLiteral("Sleep")},
            {QStringLiteral("priorities"),
             QJsonArray{QJsonObject{{QStringLiteral("code"), QStringLiteral("SLEEP-HOURS-LOW")},
                                    {QStringLiteral("name"), QStringLiteral("Sleep")}}}},
            {QStringLiteral("a"), QStringLiteral("SLEEP-HOURS-LOW")},
            {QStringLiteral("b"), QStringLiteral("B12-2")},
            {QStringLiteral("c"), QStringLiteral("SLEEP")},
            {QStringLiteral("d"), QStringLiteral("SLEEP-")},
            {QStringLiteral("e"), QStringLiteral("Sleep-Low")},
        };
        for (const char *language : {"tl", "cb"}) {
            const QJsonObject result = translateJsonValue(document, QString::fromLatin1(language)).toObject();
            const QString sleep = translateText(QStringLiteral("Sleep"), QString::fromLatin1(language));
            // If "Sleep" had no translation, several comparisons below would hold without anything
            // having been translated.
            QVERIFY(sleep != QStringLiteral("Sleep"));
            // The word would be translated under another name, as the "name" member of the
            // priority shows; under "code" it is a value that other code compares.
            QCOMPARE(result.value(QStringLiteral("code")).toString(), QStringLiteral("Sleep"));
            const QJsonObject priority = result.value(QStringLiteral("priorities")).toArray().at(0).toObject();
            QCOMPARE(priority.value(QStringLiteral("code")).toString(), QStringLiteral("SLEEP-HOURS-LOW"));
            QCOMPARE(priority.value(QStringLiteral("name")).toString(), sleep);
            QCOMPARE(result.value(QStringLiteral("a")).toString(), QStringLiteral("SLEEP-HOURS-LOW"));
            QCOMPARE(result.value(QStringLiteral("b")).toString(), QStringLiteral("B12-2"));
            // A single upper-case word is a heading, not a code.
            QCOMPARE(result.value(QStringLiteral("c")).toString(), sleep.toUpper());
            // With nothing after the hyphen this is no code but a heading followed by punctuation:
            // in Tagalog "SLEEP-" becomes "TULOG-".
            QCOMPARE(result.value(QStringLiteral("d")).toString(), sleep.toUpper() + QLatin1Char('-'));
            // Mixed case rules out a code, but the text still stays, because the joined word is no
            // row and "Sleep" is not cut out of it.
            QCOMPARE(result.value(QStringLiteral("e")).toString(), QStringLiteral("Sleep-Low"));
        }
    }

    void clientWordsInADocumentStayAsEntered()
    {
        const QJsonObject client{{QStringLiteral("name"), QStringLiteral("Overview")},
                                 {QStringLiteral("concerns"), QJsonArray{QStringLiteral("Sleep")}}};
        // The terms come out as "Sleep" and then "Overview". Both are rows of the table, which
        // makes the document a real conflict between the client's words and the program's.
        const QStringList terms = collectJsonStrings(client);
        // The members the engine fills with the client's answers keep them
        // whole; the program's names and titles are translated whatever
        // the client typed.
        const QJsonObject document{
            {QStringLiteral("title"), QStringLiteral("Overview")},
            {QStringLiteral("body"), QStringLiteral("Sleep")},
            {QStringLiteral("note"), QStringLiteral("Diet")},
            {QStringLiteral("client_voice"), QJsonObject{{QStringLiteral("primary_concern"), QStringLiteral("Sleep")}}},
            {QStringLiteral("profile"), QJsonObject{{QStringLiteral("name"), QStringLiteral("Overview")}}},
            {QStringLiteral("client_goal"), QStringLiteral("Sleep")},
            {QStringLiteral("summary"), QStringLiteral("Client reported: Sleep")}};
        const QJsonObject result = translateJsonValue(document, QStringLiteral("cb"), terms).toObject();
        // The client's name is "Overview" too, but a title is the program's, so it is translated
        // in spite of the typed string.
        QCOMPARE(result.value(QStringLiteral("title")).toString(), QStringLiteral("Kinatibuk-ang sumaryo"));
        QCOMPARE(result.value(QStringLiteral("body")).toString(), QStringLiteral("Pagkatulog"));
        QCOMPARE(result.value(QStringLiteral("note")).toString(), QStringLiteral("Pagkaon"));
        // The value sits one level down: "client_voice" keeps everything beneath it, whatever the
        // inner member is called.
        QCOMPARE(result.value(QStringLiteral("client_voice")).toObject().value(QStringLiteral("primary_concern")),
                 QJsonValue(QStringLiteral("Sleep")));
        // "name" is translated inside a priority in the test above and kept inside "profile", so
        // the enclosing member decides and not the name itself.
        QCOMPARE(result.value(QStringLiteral("profile")).toObject().value(QStringLiteral("name")),
                 QJsonValue(QStringLiteral("Overview")));
        QCOMPARE(result.value(QStringLiteral("client_goal")).toString(), QStringLiteral("Sleep"));
        // Only the end is compared: the answer after the caption must stay as typed, and the
        // wording of the caption is left open.
        QVERIFY(result.value(QStringLiteral("summary")).toString().endsWith(QStringLiteral(": Sleep")));
    }

    void trLabelsFollowTheReportLanguageWhileItLives()
    {
        // A lambda, so that the label is looked up afresh at each call: before, during and after
        // the life of the translator. A stored string would not show the change.
        auto label = [] { return QCoreApplication::translate("QFrame", "Overview"); };
        QCOMPARE(label(), QStringLiteral("Overview"));
        {
            // Constructing the object is enough to make it active, with no separate install call.
            // The language is given by name and comes back as its code.
            ReportLanguageUi ui(QStringLiteral("Tagalog"), {QStringLiteral("Ana")});
            QCOMPARE(ui.languageCode(), QStringLiteral("tl"));
            QCOMPARE(ui.protectedTerms(), QStringList{QStringLiteral("Ana")});
            QVERIFY(!ui.isEmpty());
            QCOMPARE(label(), QStringLiteral("Pangkalahatang buod"));
            QCOMPARE(QCoreApplication::translate("QFrame", "Ana"), QStringLiteral("Ana"));
            // Null means "no translation here" to Qt, which then asks the next translator and
            // finally shows the source text. Returning the English text would cut off translators
            // installed earlier.
            QVERIFY(ui.translate("QFrame", "Walk after lunch").isNull());
            // The typed string gives null as well, and that is why the application call above
            // still shows "Ana".
            QVERIFY(ui.translate("QFrame", "Ana").isNull());
            QCOMPARE(ui.translate("QFrame", "Sleep"), QStringLiteral("Tulog"));
        }
        // The end of the scope removes the translator again, so a report in Tagalog does not leave
        // later labels in Tagalog.
        QCOMPARE(label(), QStringLiteral("Overview"));

        // English needs no translator. The object can still be created for any language, reports
        // itself as empty and leaves the labels as they are.
        ReportLanguageUi english(QStringLiteral("fil-PH"));
        QVERIFY(english.isEmpty());
        QCOMPARE(english.languageCode(), QStringLiteral("en"));
        QCOMPARE(label(), QStringLiteral("Overview"));
    }

    void aTranslatorDeletedWhileInstalledLeavesNothingBehind()
    {
        // Held by pointer so that the test decides when it is destroyed, while it is still
        // installed in the application.
        auto ui = std::make_unique<ReportLanguageUi>(QStringLiteral("cb"));
        QCOMPARE(QCoreApplication::translate("QFrame", "Diet"), QStringLiteral("Pagkaon"));
        // Destruction must also take it out of the application's list; otherwise the next lookup
        // would call an object that no longer exists.
        ui.reset();
        QCOMPARE(QCoreApplication::translate("QFrame", "Diet"), QStringLiteral("Diet"));
    }

    void clientStringsAreCollectedDepthFirstInKeyOrder()
    {
        const QJsonObject client{{QStringLiteral("name"), QStringLiteral("Ana Cruz")},
                                 {QStringLiteral("age"), 41},
                                 {QStringLiteral("concerns"), QJsonArray{QString(), QStringLiteral("tired")}}};
        // QJsonObject keeps its members sorted by name, so "concerns" comes before "name" although
        // it was written later. The number and the empty string are left out.
        QCOMPARE(collectJsonStrings(client), (QStringList{QStringLiteral("tired"), QStringLiteral("Ana Cruz")}));

        // Member "a" comes first although it is written last, and inside "b" the array comes
        // before "z". The result is "  ", "x", "x", "deep": repeats stay, and so does a string of
        // blanks, since only an empty one is dropped. That is why the translation has to cope with
        // blank terms.
        const QJsonObject nested{
            {QStringLiteral("b"),
             QJsonObject{{QStringLiteral("z"), QStringLiteral("deep")},
                         {QStringLiteral("a"), QJsonArray{QStringLiteral("x"), QStringLiteral("x")}}}},
            {QStringLiteral("a"), QStringLiteral("  ")}};
        QCOMPARE(collectJsonStrings(nested),
                 (QStringList{QStringLiteral("  "), QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("deep")}));
        // A value that is no string and holds none gives an empty list, so callers need not check
        // the type first.
        QVERIFY(collectJsonStrings(QJsonValue(3)).isEmpty());
        QVERIFY(collectJsonStrings(QJsonValue(true)).isEmpty());
        QVERIFY(collectJsonStrings(QJsonValue()).isEmpty());
        // A bare string is accepted without an object around it and is not trimmed, so comparing
        // without regard to blanks is left to the translation.
        QCOMPARE(collectJsonStrings(QJsonValue(QStringLiteral(" x "))), QStringList{QStringLiteral(" x ")});
    }
};

VORNEXA_TEST_MAIN_CORE(ReportTranslationTest)
#include "tst_reporttranslation.moc"
