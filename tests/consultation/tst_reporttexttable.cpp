// The built-in report text table read through as a translator's checklist:
// its size, the rows whose wording is fixed, placeholders, colons and keys.

#include "TestSupport.h"

#include "consultation/core/ReportTextTable.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// Guards the structure and wording of the built-in English, Tagalog and Cebuano report texts, so
// that an edit to one row which would upset its translation shows up here. Each test fetches the
// shared table through reportTextTable() and reads it by row number, either at pinned rows or in a
// walk over all of them. The helper below reduces a text to its sorted placeholder list; comparing
// those lists lets a translation change the word order while it must still use the same
// placeholders equally often. No test leaves state behind for another, so they can run in any
// order.
QStringList placeholders(const QString &text)
{
    QStringList out;
    // Matches %1 to %99. A percent sign with no digit from 1 to 9 after it is ordinary text, so
    // "Text · %1%" yields the single entry %1.
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("%([1-9][0-9]?)")).globalMatch(text);
    while (it.hasNext())
        out.append(it.next().captured(0));
    // Sorted as strings, "%2 then %1" equals "%1 then %2". Repeats are kept, so a translation that
    // uses %1 twice does not equal a key that uses it once.
    out.sort();
    return out;
}

} // namespace

// Qt Test runs each private slot as a test of its own; a slot with the same name plus _data fills
// the rows that the test then fetches with QFETCH.
class ReportTextTableTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tableHoldsExactly398Rows()
    {
        const ReportTextTable &table = reportTextTable();
        // The count is exact because other tests address rows by number: a row added or dropped in
        // the middle would shift every row after it.
        QCOMPARE(table.rowCount(), 398);
        QVERIFY(!table.english(397).isEmpty());
        QVERIFY(!table.tagalog(397).isEmpty());
        QVERIFY(!table.cebuano(397).isEmpty());
        // 397 is the last valid index. One past the end and a negative index must both give a null
        // string, which isNull tells apart from a cell that is merely empty.
        QVERIFY(table.english(398).isNull());
        QVERIFY(table.english(-1).isNull());
    }

    void givenRowsAreCopiedVerbatim_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("tagalog");
        QTest::addColumn<QString>("cebuano");
        // The literals hold characters outside ASCII, such as the middle dot and the long dash, so
        // they are decoded as UTF-8. The row number becomes part of the test name, for example
        // "row 25", and a failure names the row to look at.
        auto add = [](int row, const char *en, const char *tl, const char *cb) {
            QTest::addRow("row %d", row) << row << QString::fromUtf8(en) << QString::fromUtf8(tl)
                                         << QString::fromUtf8(cb);
        };
        add(0, "Health and lifestyle mind map", "Mapa ng kalusugan at pamumuhay",
            "Mapa sa panglawas ug estilo sa kinabuhi");
        add(1,
            "The intake places %1 first because of the details you recorded; this is a discussion focus, not a "
            "diagnosis.",
            "Inuuna sa intake ang %1 batay sa mga detalyeng itinala mo; paksa ito ng talakayan, hindi diagnosis.",
            "Giuna sa intake ang %1 tungod sa mga detalye nga imong gitala; hisgotanan kini, dili diagnosis.");
        add(2, "Begin with %1's own goal, then explore %2 in everyday language.",
            "Magsimula sa sariling layunin ni %1, pagkatapos talakayin ang %2 sa payak na wika.",
            "Sugdi sa kaugalingong tumong ni %1, dayon hisguti ang %2 sa yano nga pinulongan.");
        add(4, "Report language", "Wika ng ulat", "Pinulongan sa taho");
        // The second percent sign is literal text behind the placeholder: filled with 112 the row
        // reads "Text · 112%".
        add(25, "Text \u00b7 %1%", "Teksto \u00b7 %1%", "Teksto \u00b7 %1%");
        // English has one row for the singular and one for the plural, while each translation uses
        // the same wording for both. Both rows are needed because they are separate English keys.
        add(36, "priority area", "pangunahing paksa", "pangunang hisgotanan");
        add(37, "priority areas", "pangunahing paksa", "pangunang hisgotanan");
        add(40, "The intake highlights %1 %2 to discuss first and %3 %4 to strengthen with practical wellness steps.",
            "Batay sa intake, may %1 %2 na dapat unahing talakayin at %3 %4 na maaaring suportahan ng praktikal na "
            "hakbang.",
            "Base sa intake, adunay %1 %2 nga unahang hisgutan ug %3 %4 nga masuportahan sa praktikal nga mga lakang.");
        add(41, "No priority area was highlighted. Begin with the %1 %2, then review the remaining systems together.",
            "Walang pangunahing paksang natukoy. Magsimula sa %1 %2, saka talakayin ang iba pang sistema.",
            "Walay pangunang hisgotanan nga gipasiugda. Sugdi ang %1 %2, dayon hisguti ang ubang sistema.");
        add(99,
            "Client answers stay in their original wording. Some detailed guidance and source references remain in "
            "English.",
            "Nananatili ang orihinal na sagot ng kliyente. Ang ilang detalyadong gabay at sanggunian ay nasa English "
            "pa rin.",
            "Gipabilin ang orihinal nga tubag sa kliyente. Ang pipila ka detalyadong giya ug mga reperensya anaa "
            "gihapon sa English.");
        add(111, "Overview", "Pangkalahatang buod", "Kinatibuk-ang sumaryo");
        // The English text has a long dash here and the translations a plain hyphen. Row 132 is a
        // near twin with a hyphen and a full stop, so the two must not be merged or evened out.
        add(133, "Not recorded \u2014 clarify with the client", "Hindi naitala - linawin sa kliyente",
            "Wala natala - klaroha sa kliyente");
    }

    void givenRowsAreCopiedVerbatim()
    {
        QFETCH(int, row);
        QFETCH(QString, english);
        QFETCH(QString, tagalog);
        QFETCH(QString, cebuano);
        const ReportTextTable &table = reportTextTable();
        // QCOMPARE leaves the test at the first mismatch, so a wrong English cell is reported
        // before its translations are looked at. The comparison is exact, including case, dashes
        // and blanks.
        QCOMPARE(table.english(row), english);
        QCOMPARE(table.tagalog(row), tagalog);
        QCOMPARE(table.cebuano(row), cebuano);
    }

    void keysKeepTheirTypography()
    {
        const ReportTextTable &table = reportTextTable();
        QCOMPARE(table.english(15), QString::fromUtf8("Very high entered blood pressure \u2014 review promptly"));
        // U+2019 is the curved apostrophe. Typing a straight one instead changes the key, although
        // the two look much alike in an editor.
        QVERIFY(table.english(270).contains(QChar(0x2019)));
        QVERIFY(table.english(3).endsWith(QStringLiteral(" seek immediate care.")));
        QVERIFY(table.english(19).endsWith(QStringLiteral(" seek emergency care.")));
        QCOMPARE(table.english(132), QStringLiteral("Not recorded - clarify with the client."));
    }

    void everyTranslationCarriesTheKeysPlaceholders()
    {
        const ReportTextTable &table = reportTextTable();
        for (int row = 0; row < table.rowCount(); ++row) {
            // The English cell sets the expectation. A placeholder missing from a translation
            // would drop a value from the report, and an extra one would have nothing to fill it.
            const QStringList expected = placeholders(table.english(row));
            QVERIFY2(placeholders(table.tagalog(row)) == expected, qPrintable(QString::number(row)));
            QVERIFY2(placeholders(table.cebuano(row)) == expected, qPrintable(QString::number(row)));
        }
    }

    void onlyTheNineteenTemplateRowsHavePlaceholders()
    {
        const ReportTextTable &table = reportTextTable();
        // Rows are appended in ascending order, so the result can be compared with the literal
        // list directly. The list breaks when a template is added or removed, and also when an
        // insertion moves one to another number.
        QList<int> rows;
        for (int row = 0; row < table.rowCount(); ++row) {
            if (!placeholders(table.english(row)).isEmpty())
                rows.append(row);
        }
        QCOMPARE(rows,
                 (QList<int>{1, 2, 25, 40, 41, 320, 321, 322, 325, 329, 344, 348, 350, 353, 354, 357, 366, 368, 369}));
    }

    void foldedKeysAreUnique()
    {
        const ReportTextTable &table = reportTextTable();
        // Keys are compared after case folding, because a text is found in any case: "Overview"
        // and "OVERVIEW" would fold to one entry, leave the set smaller than the table and make
        // the lookup ambiguous.
        QSet<QString> keys;
        for (int row = 0; row < table.rowCount(); ++row)
            keys.insert(table.english(row).toCaseFolded());
        QCOMPARE(keys.size(), table.rowCount());
    }

    // The receipt reads a line with a colon as a paragraph, not a heading.
    void noTranslationAddsAColonOrABreak()
    {
        const ReportTextTable &table = reportTextTable();
        for (int row = 0; row < table.rowCount(); ++row) {
            // A colon in a translation is accepted only when its English cell has one as well. The
            // reverse is not checked, so a translation may leave the colon out.
            const bool englishColon = table.english(row).contains(QLatin1Char(':'));
            for (const QString &text : {table.tagalog(row), table.cebuano(row)}) {
                QVERIFY2(englishColon || !text.contains(QLatin1Char(':')), qPrintable(text));
                // Blanks around a text belong to the text being translated and are kept from
                // there; a blank stored in the table would be added to them.
                QVERIFY2(text == text.trimmed(), qPrintable(text));
                QVERIFY2(!text.contains(QLatin1Char('\t')) && !text.contains(QLatin1Char('\n')), qPrintable(text));
            }
        }
    }

    void sharedAndFixedWordingHolds()
    {
        const ReportTextTable &table = reportTextTable();
        QCOMPARE(table.tagalog(36), table.tagalog(37));
        QCOMPARE(table.cebuano(36), table.cebuano(37));
        QCOMPARE(table.tagalog(38), table.tagalog(39));
        QCOMPARE(table.cebuano(38), table.cebuano(39));
        QCOMPARE(table.tagalog(25), table.cebuano(25));

        // Finds a row by its exact English text, case included, in a linear search. The result is
        // -1 when no row has that text.
        auto rowOf = [&](const char *english) {
            for (int row = 0; row < table.rowCount(); ++row) {
                if (table.english(row) == QLatin1String(english))
                    return row;
            }
            return -1;
        };
        // A null cebuano member means that only the Tagalog wording is fixed for the entry;
        // "Close" is one such case.
        struct Fixed
        {
            const char *english;
            const char *tagalog;
            const char *cebuano;
        };
        const Fixed fixed[] = {
            {"Client", "Kliyente", "Kliyente"},
            {"Session ref", "Sanggunian ng sesyon", "Reperensya sa sesyon"},
            {"Age / sex", "Edad / kasarian", "Edad / sekso"},
            {"Review date", "Petsa ng follow-up", "Petsa sa follow-up"},
            {"Close", "Isara", nullptr},
            {"Sleep", "Tulog", nullptr},
            {"Blood pressure", "Presyon ng dugo", nullptr},
            {"Blood sugar", "Asukal sa dugo", nullptr},
        };
        for (const Fixed &f : fixed) {
            const int row = rowOf(f.english);
            // Checked before the row is used: -1 would read null strings from the table and report
            // a wrong translation where the English text is what is missing.
            QVERIFY2(row >= 0, f.english);
            QCOMPARE(table.tagalog(row), QString::fromUtf8(f.tagalog));
            if (f.cebuano)
                QCOMPARE(table.cebuano(row), QString::fromUtf8(f.cebuano));
        }
    }

    // The print dialogs, the receipts and the outcomes say "print" and
    // "printer" as the operator knows them from the machine: every row that
    // names one keeps the word in both languages, the printer label too.
    void printAndPrinterAreOneWordEverywhere()
    {
        const ReportTextTable &table = reportTextTable();
        for (int row = 0; row < table.rowCount(); ++row) {
            // The longer word comes first because "printer" contains "print". The break then ends
            // the search for that row, so a row with "printer" must keep "printer" itself, and a
            // translation with only "print" in it fails.
            for (const QString &word : {QStringLiteral("printer"), QStringLiteral("print")}) {
                if (!table.english(row).contains(word, Qt::CaseInsensitive))
                    continue;
                QVERIFY2(table.tagalog(row).contains(word, Qt::CaseInsensitive), qPrintable(table.tagalog(row)));
                QVERIFY2(table.cebuano(row).contains(word, Qt::CaseInsensitive), qPrintable(table.cebuano(row)));
                break;
            }
        }
    }

    // Names, units and food words a client knows stay as they are.
    void keptWordsSurviveTranslation()
    {
        const ReportTextTable &table = reportTextTable();
        const QStringList kept = {
            QStringLiteral("VORN"),      QStringLiteral("BMI"),       QStringLiteral("USB"),
            QStringLiteral("kg/m2"),     QStringLiteral("English"),   QStringLiteral("Glow"),
            QStringLiteral("Grow"),      QStringLiteral("malunggay"), QStringLiteral("galunggong"),
            QStringLiteral("calamansi"), QStringLiteral("bagoong"),   QStringLiteral("pandesal")};
        for (int row = 0; row < table.rowCount(); ++row) {
            for (const QString &word : kept) {
                // Case counts here, unlike in the print test, since BMI or USB in small letters
                // would no longer be the kept word. There is no break either: a row that holds
                // several of the words is checked for each of them.
                if (!table.english(row).contains(word))
                    continue;
                QVERIFY2(table.tagalog(row).contains(word), qPrintable(word + QLatin1Char(' ') + QString::number(row)));
                QVERIFY2(table.cebuano(row).contains(word), qPrintable(word + QLatin1Char(' ') + QString::number(row)));
            }
        }
    }
};

VORNEXA_TEST_MAIN_CORE(ReportTextTableTest)
#include "tst_reporttexttable.moc"
