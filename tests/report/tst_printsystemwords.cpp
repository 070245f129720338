// What the print system says (queue names, locations, state messages,
// error texts) reaches the operator as written: markup, entities, control
// characters and line breaks are shown, not rendered, in Thermal Printer
// Setup, the A4 print dialog and the 58 mm dialog and its message box, and
// no link in them opens anything. The tool writes one printer a line, with
// the control characters replaced. The words are set on the queues of a
// private print system, as an administrator (or a device) would set them.

#include "ModalScript.h"
#include "PrintSystemFixture.h"
#include "RecordingContext.h"
#include "ReportFixtures.h"
#include "ShownAsWritten.h"
#include "ReportTestDoubles.h"
#include "TestSupport.h"

#include "report/A4PrintDialog.h"
#include "report/PrinterListing.h"
#include "report/SystemPrinterDirectory.h"
#include "report/ThermalPrinterSetupDialog.h"
#include "report/ThermalSummaryDialog.h"
#include "workspace/WorkspaceContext.h"

#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

using vornexa::test::child;
using vornexa::test::clickTextStart;
using vornexa::test::drawnAsWritten;
using vornexa::test::OpenedLinks;
using vornexa::test::RecordingContext;

namespace {

// Path of the built command-line tool; the build passes in its folder as a macro. The last test
// runs it as a separate process, so it must have been built before this test runs.
const QString kTool = QStringLiteral(VORNEXA_BIN_DIR "/vornexa-body-report");
const int kOutcomeMs = vornexa::test::waitBoundMs();
// The expected texts are composed from these two pieces and the words of a queue. kStopped ends in
// a separator and a blank, so the state message follows it directly, as in "Stopped · Paper out".
const QString kUnavailable = QStringLiteral("The selected printer is unavailable.");
const QString kStopped = QStringLiteral("Stopped \u00b7 ");

// One case: a queue and the awkward words given to it. The same string serves as location and
// state message, so one row checks both places. Only the tool's output is compared with oneLine;
// the windows must show words unchanged.
struct Words
{
    const char *row;
    QString queue;
    // The location and the state message the queue is given.
    QString words;
    // How the tool writes them on its one line.
    QString oneLine;
};

// Builds the same list on each call, so the set-up, the data rows and the loops over the queues
// agree. Queue names must stay distinct: the tests look printers up by name, and the sorted
// comparison of the tool's output relies on it.
QList<Words> printSystemWords()
{
    const QString link = QStringLiteral("<a href=\"file:///etc/passwd\">Reset printer</a>");
    const QString heading = QStringLiteral("<h1>Paper low</h1><font size=7>Load paper</font>");
    const QString image = QStringLiteral("<img width=6000 height=6000 src=\"file:///etc/hostname\">Jammed");
    // Read as markup this would show "Paper & ribbon", so an entity that has been decoded shows up
    // as a changed text even though the string holds no tag.
    const QString entity = QStringLiteral("Paper &amp; ribbon");
    const QString markedName = QStringLiteral("<i>Front&amp;Desk<i>");
    // In the control row U+001B and U+009B each become one U+FFFD in the tool's output, while the
    // printable rest of the sequences, "[2J" and "31m", stays. In the line break row "\n" and "\t"
    // become blanks, because the listing uses both to separate its own lines and columns. For the
    // other rows oneLine equals words.
    return {
        {"a link", QStringLiteral("DeskLink"), link, link},
        {"a heading", QStringLiteral("DeskHeading"), heading, heading},
        {"a huge image", QStringLiteral("DeskImage"), image, image},
        {"an entity", QStringLiteral("DeskEntity"), entity, entity},
        {"a control character", QStringLiteral("DeskEscape"), QStringLiteral("Paper\x1b[2Jout\u009b31m"),
         QStringLiteral("Paper\ufffd[2Jout\ufffd31m")},
        {"a line break", QStringLiteral("DeskBreak"), QStringLiteral("Paper out\nHead\topen"),
         QStringLiteral("Paper out Head open")},
        {"a name in markup", markedName, link, link},
    };
}

// Shared by the three data functions, so each window is tried with the same words. The one-line
// form is no column here, because the tool's test walks the list itself.
void addWordRows()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QString>("words");
    for (const Words &words : printSystemWords())
        QTest::newRow(words.row) << words.queue << words.words;
}

} // namespace

// The tests share one private print system, filled once and then only read. Each queue in it is
// stopped, which is why the expected texts say the printer is unavailable and why the tool's print
// attempts at the end must leave no job behind.
class PrintSystemWordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void setupShowsTheQueuesWordsAsWritten_data();
    void setupShowsTheQueuesWordsAsWritten();
    void anErrorTextFromThePrintSystemIsShownAsWrittenInEveryWindow_data();
    void anErrorTextFromThePrintSystemIsShownAsWrittenInEveryWindow();
    void theA4DialogListsMarkedNamesAsWritten();
    void theSummaryBoxShowsTheStateMessageAsWrittenAndOpensNothing_data();
    void theSummaryBoxShowsTheStateMessageAsWrittenAndOpensNothing();
    void theToolWritesOnePrinterALineWithControlsReplaced();

private:
    // Must be started before a test asks for printers. The tool is a separate process and finds
    // this print system through environment(), which each run of it is given.
    vornexa::test::PrintSystemFixture m_print;
};

// Qt Test runs this once before the other tests, and a failure here keeps them from running. Each
// queue is added with its words as the location, then stopped with the same words as the state
// message. "Front desk" is in none of the expected texts.
void PrintSystemWordsTest::initTestCase()
{
    QString error;
    QVERIFY2(m_print.start(&error), qPrintable(error));
    for (const Words &words : printSystemWords()) {
        QVERIFY2(m_print.addQueue(words.queue, QStringLiteral("Front desk"), words.words, &error), qPrintable(error));
        QVERIFY2(m_print.stopQueue(words.queue, &error, words.words), qPrintable(error));
    }
}

void PrintSystemWordsTest::setupShowsTheQueuesWordsAsWritten_data()
{
    addWordRows();
}

void PrintSystemWordsTest::setupShowsTheQueuesWordsAsWritten()
{
    QFETCH(QString, queue);
    QFETCH(QString, words);
    RecordingContext context;
    OpenedLinks links;
    // The queue is passed in as the printer already set, so the dialog opens with it chosen and
    // its words fill the labels without a selection by the test.
    ThermalPrinterSetupDialog dialog(context, systemPrinterDirectory(), QStringLiteral("Clinic"), queue);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, vornexa::test::waitBoundMs()));
    auto *list = child<QComboBox>(&dialog, "thermalPrinterList");
    QTRY_VERIFY_WITH_TIMEOUT(list->isEnabled(), vornexa::test::waitBoundMs());
    // The entry's data and its visible text are compared separately: the data is what identifies
    // the queue, the text is what the operator reads, and a name with markup must come through
    // unchanged in both.
    QCOMPARE(list->currentData().toString(), queue);
    QCOMPARE(list->currentText(), queue);

    // For the line break row the status is expected as "The selected printer is unavailable.
    // Stopped · Paper out", then the break and "Head", a tab and "open": the windows keep the
    // break that the tool replaces.
    const QList<QPair<const char *, QString>> shown{
        {"thermalPrinterCurrent", queue + QStringLiteral(" \u00b7 available")},
        {"thermalPrinterLocation", words},
        {"thermalPrinterState", kStopped + words},
        {"thermalPrinterStatus", kUnavailable + QLatin1Char(' ') + kStopped + words},
    };
    // QLabel::text() returns the string that was set even when the label renders it as rich text,
    // so equality alone proves nothing about the display. The drawing is therefore checked as
    // well, and the click would follow a link standing at the start of the text, as in the
    // location label of the link row.
    for (const auto &expected : shown) {
        auto *label = child<QLabel>(&dialog, expected.first);
        QCOMPARE(label->text(), expected.second);
        QVERIFY2(drawnAsWritten(label), expected.first);
        clickTextStart(label);
    }
    QCOMPARE(links.opened, QList<QUrl>());
}

void PrintSystemWordsTest::anErrorTextFromThePrintSystemIsShownAsWrittenInEveryWindow_data()
{
    addWordRows();
}

void PrintSystemWordsTest::anErrorTextFromThePrintSystemIsShownAsWrittenInEveryWindow()
{
    QFETCH(QString, words);
    // A print system that could not be asked, and its own words for why.
    FakePrinterDirectory unread;
    unread.unreachable = words;
    RecordingContext context;
    OpenedLinks links;

    // All three windows get the same failing directory, so one row covers each place where the
    // error text appears. The setup and summary dialogs put it in the middle of a sentence, the A4
    // dialog at the end.
    ThermalPrinterSetupDialog setup(context, unread, QStringLiteral("Clinic"), QString());
    ThermalSummaryDialog summary(context, unread, QString(), [](bool) { return QStringLiteral("Text"); });
    A4PrintDialog a4(unread, QStringLiteral("Print"), 4);
    const QString unreadList = QStringLiteral("The printer list could not be read. %1 Choose Refresh to ask again.");
    const QList<std::pair<QLabel *, QString>> shown{
        {child<QLabel>(&setup, "thermalPrinterStatus"), unreadList.arg(words)},
        {child<QLabel>(&summary, "vornReceiptPrinterStatus"), unreadList.arg(words)},
        {child<QLabel>(&a4, "a4PrintStatus"), QStringLiteral("The printers could not be read. ") + words},
    };
    // The windows are shown one at a time and hidden again before the next. The text is compared
    // without a further wait, so the fake directory's failure must have reached the label by the
    // time its window is exposed.
    for (const auto &expected : shown) {
        QWidget *window = expected.first->window();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window, vornexa::test::waitBoundMs()));
        QCOMPARE(expected.first->text(), expected.second);
        QVERIFY2(drawnAsWritten(expected.first), qPrintable(expected.first->objectName()));
        clickTextStart(expected.first);
        window->hide();
    }
    QCOMPARE(links.opened, QList<QUrl>());
}

void PrintSystemWordsTest::theA4DialogListsMarkedNamesAsWritten()
{
    A4PrintDialog dialog(systemPrinterDirectory(), QStringLiteral("Print"), 4);
    dialog.show();
    auto *box = child<QComboBox>(&dialog, "a4PrintPrinter");
    QTRY_VERIFY_WITH_TIMEOUT(box->isEnabled(), vornexa::test::waitBoundMs());
    for (const Words &words : printSystemWords()) {
        // Finds the entry by its data, then compares its visible text. The check on the index
        // comes first because findData gives -1 for a queue that is not listed, and itemText would
        // then return an empty string.
        const int index = box->findData(words.queue);
        QVERIFY2(index >= 0, qPrintable(words.queue));
        QCOMPARE(box->itemText(index), words.queue);
    }
}

void PrintSystemWordsTest::theSummaryBoxShowsTheStateMessageAsWrittenAndOpensNothing_data()
{
    addWordRows();
}

void PrintSystemWordsTest::theSummaryBoxShowsTheStateMessageAsWrittenAndOpensNothing()
{
    QFETCH(QString, queue);
    QFETCH(QString, words);
    // The window's own context: its presenter shows the real message box.
    WorkspaceContext context(nullptr, nullptr);
    OpenedLinks links;
    ThermalSummaryDialog dialog(context, systemPrinterDirectory(), queue, [](bool) { return QStringLiteral("Text"); });

    // The script fills these while the dialog's exec() is running, and they are compared after it
    // returns. A QVERIFY inside a step would return from that lambda only and leave the modal
    // window open.
    bool printed = false;
    QString title;
    QString text;
    QString informative;
    bool informativeAsWritten = false;
    // Both windows are modal, so the steps must be set up before exec(). The first acts on the
    // summary dialog and presses Print once the button is enabled and the expected queue is
    // chosen; the second acts on the message box that this opens.
    vornexa::test::ModalScript script({
        [&printed, queue](QWidget *modal) {
            auto *print = child<QPushButton>(modal, "vornReceiptPrint");
            printed = QTest::qWaitFor([print] { return print->isEnabled(); }, vornexa::test::waitBoundMs())
                      && child<QComboBox>(modal, "vornReceiptPrinter")->currentData().toString() == queue;
            print->click();
        },
        [&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            // If some other window comes up, the cast gives null, the strings stay empty and the
            // comparisons after exec() fail, while the steps below still close everything.
            if (box) {
                title = box->windowTitle();
                text = box->text();
                // This is the object name Qt itself gives the label with a message box's
                // informative text. QMessageBox has no accessor for that label, and the drawing
                // can only be checked on the label.
                auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
                if (label) {
                    informative = label->text();
                    informativeAsWritten = drawnAsWritten(label) && box->textFormat() == Qt::PlainText;
                    clickTextStart(label);
                }
            }
            modal->close();
            // Without this exec() would not return. The zero timer runs the reject from the event
            // loop, after this step has finished, not from inside it.
            QTimer::singleShot(0, &dialog, &QDialog::reject);
        },
    });
    dialog.exec();
    QVERIFY(printed);
    QCOMPARE(title, QStringLiteral("58 mm printing unavailable"));
    QCOMPARE(text, kUnavailable);
    QCOMPARE(informative, words);
    QCOMPARE(links.opened, QList<QUrl>());
    QVERIFY(informativeAsWritten);
}

void PrintSystemWordsTest::theToolWritesOnePrinterALineWithControlsReplaced()
{
    const auto result = vornexa::test::runProcess(kTool, {QStringLiteral("printers")}, m_print.environment());
    QCOMPARE(result.exitCode, 0);
    // The category Other_Control covers U+0000 to U+001F and U+007F to U+009F, so it catches both
    // the escape character and the single-character U+009B. Tab and line feed belong to it too and
    // have to be let through by name.
    const QString output = QString::fromUtf8(result.standardOutput);
    // No character that moves the terminal or the line, but the listing's
    // own tabs and line ends.
    for (const QChar c : output)
        QVERIFY2(c == QLatin1Char('\t') || c == QLatin1Char('\n') || c.category() != QChar::Other_Control,
                 qPrintable(QString::number(c.unicode(), 16)));
    // A line is name, state and origin with tabs between, for example "DeskBreak", "Stopped ·
    // Paper out Head open", "system". Both lists are sorted the same way below, so the order in
    // which the printers are listed does not matter.
    QStringList expected;
    for (const Words &words : printSystemWords())
        expected << words.queue + QLatin1Char('\t') + kStopped + words.oneLine + QStringLiteral("\tsystem");
    QStringList lines = output.split(QLatin1Char('\n'));
    // The output must end in a line feed, which makes the last piece of the split empty. It is
    // taken off here so that it is not compared as a printer.
    QCOMPARE(lines.takeLast(), QString());
    lines.sort(Qt::CaseInsensitive);
    expected.sort(Qt::CaseInsensitive);
    QCOMPARE(lines, expected);

    // A refusal that quotes a state message is two lines: the message, and
    // the state message on one line.
    QTemporaryDir dir;
    const QString scanPath = dir.filePath(QStringLiteral("scan.json"));
    QFile scan(scanPath);
    QVERIFY(scan.open(QIODevice::WriteOnly));
    scan.write(QJsonDocument(reportfixtures::completedScan()).toJson());
    // Closing writes the buffered data out. The tool opens the file by its path in another process
    // and could otherwise read an incomplete scan.
    scan.close();
    for (const Words &words : printSystemWords()) {
        const auto refused = vornexa::test::runProcess(
            kTool, {QStringLiteral("print-receipt"), scanPath, QStringLiteral("58"), words.queue},
            m_print.environment());
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(QString::fromUtf8(refused.standardError),
                 kUnavailable + QLatin1Char('\n') + words.oneLine + QLatin1Char('\n'));
        // The exit code and the message alone would not show that nothing was sent, so the queue
        // itself is asked.
        QCOMPARE(m_print.receivedJobs(words.queue), 0);
    }
}

VORNEXA_TEST_MAIN_WIDGETS(PrintSystemWordsTest)
#include "tst_printsystemwords.moc"
