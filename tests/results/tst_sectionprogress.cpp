// The reading-progress rules as tables, without a display.

#include "TestSupport.h"

#include "results/SectionProgress.h"

// Checks four pure functions from SectionProgress.h, mostly with tables: each _data slot declares
// columns and rows, and the slot of the same name without the suffix runs once per row and fetches
// the columns by name. Column names and types must therefore match between the two slots. The
// rules are independent of each other and share no state, so a new edge case usually needs just
// one more row.
class SectionProgressTest : public QObject
{
    Q_OBJECT

private slots:
    void progressCoversTheRangeAndAShortPageIsZero_data();
    void progressCoversTheRangeAndAShortPageIsZero();
    void theCurrentSectionIsTheLastOneAtOrAboveTheProbe_data();
    void theCurrentSectionIsTheLastOneAtOrAboveTheProbe();
    void stepsStopAtBothEnds_data();
    void stepsStopAtBothEnds();
    void thePositionNamesTitleNumberAndCount();
    void thePositionSpeaksTheReportLanguage_data();
    void thePositionSpeaksTheReportLanguage();
};

// Progress runs from 0 to 1000, the value's share of the span: 2000 of 4000 gives 500, and 1 of 3
// gives 333.
void SectionProgressTest::progressCoversTheRangeAndAShortPageIsZero_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("progress");
    QTest::newRow("top") << 0 << 0 << 4000 << 0;
    QTest::newRow("middle") << 2000 << 0 << 4000 << 500;
    QTest::newRow("bottom") << 4000 << 0 << 4000 << 1000;
    QTest::newRow("rounds") << 1 << 0 << 3 << 333;
    // An empty span has no share to compute, so the expected result is 0 and not a full bar.
    QTest::newRow("page shorter than the viewport") << 0 << 0 << 0 << 0;
    QTest::newRow("span of one counts as one") << 1 << 0 << 1 << 1000;
    QTest::newRow("value beyond the range is cut") << 9000 << 0 << 4000 << 1000;
}

void SectionProgressTest::progressCoversTheRangeAndAShortPageIsZero()
{
    QFETCH(int, value);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, progress);
    QCOMPARE(reportProgressValue(value, minimum, maximum), progress);
}

// The current section is the last top that is not below the probe; equality counts, so a probe of
// 800 already selects index 1.
void SectionProgressTest::theCurrentSectionIsTheLastOneAtOrAboveTheProbe_data()
{
    QTest::addColumn<QList<int>>("tops");
    QTest::addColumn<int>("probe");
    QTest::addColumn<int>("current");
    const QList<int> tops{0, 800, 1600, 2400};
    QTest::newRow("start") << tops << 0 << 0;
    QTest::newRow("exactly on a top") << tops << 800 << 1;
    QTest::newRow("between") << tops << 2000 << 2;
    QTest::newRow("past the last") << tops << 9000 << 3;
    // With no top at or above the probe the answer is still a valid index, 0, and not -1.
    QTest::newRow("none above: the first") << QList<int>{100, 200} << 50 << 0;
    // A top of -1 marks an absent section. Indexes still count the skipped entries: 900 is the
    // second real top, but the answer is 2, its place in the list.
    QTest::newRow("sections not on the page are skipped") << QList<int>{0, -1, 900, -1} << 5000 << 2;
}

void SectionProgressTest::theCurrentSectionIsTheLastOneAtOrAboveTheProbe()
{
    QFETCH(QList<int>, tops);
    QFETCH(int, probe);
    QFETCH(int, current);
    QCOMPARE(currentSectionIndex(tops, probe), current);
}

void SectionProgressTest::stepsStopAtBothEnds_data()
{
    QTest::addColumn<int>("checked");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("target");
    QTest::newRow("next from the first") << 0 << 1 << 1;
    QTest::newRow("next on the last stays") << 7 << 1 << 7;
    QTest::newRow("previous on the first stays") << 0 << -1 << 0;
    // With -1 for no checked section, stepping starts as if the first were checked: next gives 1,
    // not 0.
    QTest::newRow("none checked: next is the second") << -1 << 1 << 1;
    QTest::newRow("none checked: previous stays on the first") << -1 << -1 << 0;
}

void SectionProgressTest::stepsStopAtBothEnds()
{
    QFETCH(int, checked);
    QFETCH(int, step);
    QFETCH(int, target);
    // Eight sections make 7 the highest index, which is why the step from 7 stays there.
    QCOMPARE(steppedSection(checked, step, 8), target);
}

void SectionProgressTest::thePositionNamesTitleNumberAndCount()
{
    // The index is zero-based and the text one-based, so index 0 reads as section 1.
    QCOMPARE(sectionPositionText(QStringLiteral("OVERVIEW"), 0, 8), QStringLiteral("OVERVIEW  \u00b7  SECTION 1 OF 8"));
    QCOMPARE(sectionProbe(100, 1000), 340);
}

void SectionProgressTest::thePositionSpeaksTheReportLanguage_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("English") << "en" << "OVERVIEW" << QStringLiteral("OVERVIEW  \u00b7  SECTION 1 OF 8");
    QTest::newRow("no code reads as English") << "" << "OVERVIEW" << QStringLiteral("OVERVIEW  \u00b7  SECTION 1 OF 8");
    QTest::newRow("Tagalog") << "tl" << "PANGKALAHATANG BUOD"
                             << QStringLiteral("PANGKALAHATANG BUOD  \u00b7  SEKSIYON 1 NG 8");
    QTest::newRow("Cebuano") << "cb" << "KINATIBUK-ANG SUMARYO"
                             << QStringLiteral("KINATIBUK-ANG SUMARYO  \u00b7  SEKSYON 1 SA 8");
    // A title holding "%2" is the client's or the table's text, never a
    // place for the numbers.
    QTest::newRow("a placeholder in the title stays") << "tl" << "A %2 B" << QStringLiteral("A %2 B  \u00b7  SEKSIYON 1 NG 8");
}

void SectionProgressTest::thePositionSpeaksTheReportLanguage()
{
    QFETCH(QString, code);
    QFETCH(QString, title);
    QFETCH(QString, text);
    // The code is passed explicitly here, while the test above omits it and expects the same
    // English text as the "en" row.
    QCOMPARE(sectionPositionText(title, 0, 8, code), text);
}

VORNEXA_TEST_MAIN_CORE(SectionProgressTest)
#include "tst_sectionprogress.moc"
