// Copy and Print / Export of the result workspace on the fixture scan record:
// the clipboard text, the file-name rules, and real PDFs read back with
// poppler (page count, page size, text), with a workstation context that
// answers the save dialogs and records the boxes and the opened files.

#include "EventLoopGapProbe.h"
#include "ModalScript.h"
#include "PdfInspection.h"
#include "RecordingContext.h"
#include "ResultsFixtures.h"
#include "TestSupport.h"

#include "report/BodyReportModel.h"
#include "results/ResultPrintActions.h"
#include "results/ResultWorkspaceContext.h"
#include "results/ResultWorkspaceDialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPageLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

using vornexa::test::RecordingContext;
using vornexa::test::RecordingMessagePresenter;
using vornexa::test::resultFixture;
using namespace vornexa::test;

namespace {

// A record without the key, or with something other than an object under it, gives an empty
// QJsonObject, because toObject() falls back to that instead of failing.
QJsonObject consultationOf(const QJsonObject &record)
{
    return record.value(QStringLiteral("wellness_consultation")).toObject();
}

// Lets the failure tests prove that an existing file kept its bytes. A file that cannot be opened
// gives an empty array, never a 32-byte hash, so a file that vanished after the first digest also
// fails the comparison.
QByteArray digest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

// Each slot ending in _data fills the table for the slot of the same name, which then runs once
// per row. Tests of ResultPrintActions pass it a function returning the record, the consultation
// object and a language code, then read the outcome from the RecordingContext: dialog titles,
// cues, messages, offers and opened URLs. Tests of the menu and the receipt build the whole
// ResultWorkspaceDialog instead.
class ResultPrintActionsTest : public QObject
{
    Q_OBJECT

private slots:
    void fileNamesLoseTheCharactersAFileSystemRefuses_data();
    void fileNamesLoseTheCharactersAFileSystemRefuses();
    void pdfSuffixIsAppendedOnlyWhenMissingInAnyCase_data();
    void pdfSuffixIsAppendedOnlyWhenMissingInAnyCase();
    void copiedSummaryCarriesThePreventionReviewOnlyWhenThereIsOne();
    void copyShowsCopiedForAMomentAndIgnoresASecondClick();
    void printMenuHoldsTheEntriesInOrder();
    void a4SaveWritesFourA4PagesAndOffersToOpenThem();
    void a4SaveThatCannotOpenThePdfTellsWhereItIs();
    void aWorkspaceReceiptThatNoViewerOpensIsNamedInAWarning();
    void a4SaveIntoAnUnwritableFolderKeepsTheOldFileAndWarns();
    void a4ProposedPathIsInDocumentsWithTheCleanedNameAndLanguage_data();
    void a4ProposedPathIsInDocumentsWithTheCleanedNameAndLanguage();
    void recordWithoutSessionGivesA4UnavailableForPreviewAndSave();
    void theA4PreviewIsAnsweredThroughTheWorkstationContext_data();
    void theA4PreviewIsAnsweredThroughTheWorkstationContext();
    void theA4PreviewsPagesAreDrawnOffTheWindowsThread();
    void completeReportHoldsTheOverviewAndAll47TopicsAndSaysItIsSavedWithItsPath();
    void completeReportProposedInTheDocumentsFolder_data();
    void completeReportProposedInTheDocumentsFolder();
    void completeReportFailureKeepsTheOldFileAndWarns();
    void cancelledSaveDialogsDoNothing();
};

// Each refused character becomes one hyphen, with neighbours left alone: in "Cruz: Jr" only the
// colon changes and the space stays, giving "Cruz- Jr". Accented letters are not refused.
void ResultPrintActionsTest::fileNamesLoseTheCharactersAFileSystemRefuses_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cleaned");
    QTest::newRow("slashes and colon") << "Ana/Maria\\Cruz: Jr"
                                       << "Ana-Maria-Cruz- Jr";
    QTest::newRow("every refused character") << "a*b?c\"d<e>f|g"
                                             << "a-b-c-d-e-f-g";
    QTest::newRow("plain name kept") << "José Rizal"
                                     << "José Rizal";
    // An empty name must still give a usable word, because the proposed A4 path puts the cleaned
    // name between two hyphens.
    QTest::newRow("empty is Client") << ""
                                     << "Client";
}

void ResultPrintActionsTest::fileNamesLoseTheCharactersAFileSystemRefuses()
{
    QFETCH(QString, name);
    QFETCH(QString, cleaned);
    QCOMPARE(cleanReportFileName(name), cleaned);
}

void ResultPrintActionsTest::pdfSuffixIsAppendedOnlyWhenMissingInAnyCase_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("result");
    QTest::newRow("no extension") << "/tmp/report"
                                  << "/tmp/report.pdf";
    QTest::newRow("upper case") << "/tmp/report.PDF"
                                << "/tmp/report.PDF";
    QTest::newRow("mixed case") << "/tmp/report.Pdf"
                                << "/tmp/report.Pdf";
    // A foreign extension is kept and the suffix goes after it, so the operator's typed name is
    // never shortened. Only the end of the path counts, which is why "pdf.report" also gets one.
    QTest::newRow("other extension") << "/tmp/report.txt"
                                     << "/tmp/report.txt.pdf";
    QTest::newRow("pdf inside the name") << "/tmp/pdf.report"
                                         << "/tmp/pdf.report.pdf";
}

void ResultPrintActionsTest::pdfSuffixIsAppendedOnlyWhenMissingInAnyCase()
{
    QFETCH(QString, path);
    QFETCH(QString, result);
    QCOMPARE(withPdfSuffix(path), result);
}

void ResultPrintActionsTest::copiedSummaryCarriesThePreventionReviewOnlyWhenThereIsOne()
{
    // Not const, because the review is removed and then replaced by an empty object further down
    // to reach the two cases without one.
    QJsonObject consultation = consultationOf(resultFixture(QStringLiteral("full")));
    const QString summary = consultation.value(QStringLiteral("personalized_consultation"))
                                .toObject()
                                .value(QStringLiteral("consultation_summary_text"))
                                .toString();
    QVERIFY(!summary.isEmpty());
    const QString withReview = consultationSummaryClipboardText(consultation);
    QVERIFY(withReview.startsWith(summary + QStringLiteral("\n\nPREVENTION / SCREENING\n")));
    // The blank line, heading and line break checked above take 25 characters, so more than 30
    // extra means at least 6 characters of review text follow the heading. A heading with nothing
    // under it would fail here.
    QVERIFY(withReview.size() > summary.size() + 30);

    // A missing review and an empty review object must both copy the bare summary, with no heading
    // and no trailing blank lines.
    consultation.remove(QStringLiteral("prevention_review"));
    QCOMPARE(consultationSummaryClipboardText(consultation), summary);
    consultation.insert(QStringLiteral("prevention_review"), QJsonObject());
    QCOMPARE(consultationSummaryClipboardText(consultation), summary);
}

// Covers the whole cycle of the Copy button: the text is copied, the button is disabled and
// relabelled, further requests are ignored, and the button returns to its first state.
void ResultPrintActionsTest::copyShowsCopiedForAMomentAndIgnoresASecondClick()
{
    RecordingContext workstation;
    const QJsonObject record = resultFixture(QStringLiteral("full"));
    QWidget dialog;
    QPushButton copy(QStringLiteral("Copy"));
    QPushButton print(QStringLiteral("Print / Export"));
    // Declared after the workstation, the parent widget and both buttons, so it is destroyed
    // before them and never outlives anything it was handed.
    ResultPrintActions actions(
        workstation, &dialog, [record] { return record; }, consultationOf(record), QStringLiteral("en"));
    actions.attach(&copy, &print);
    // A known text on the clipboard first, so the comparison after the click cannot pass on
    // something left there earlier.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));

    copy.click();
    // Started after click() has returned, so the measured time is at most the real hold. A reading
    // of 1000 ms or more therefore proves the button stayed disabled for at least that long.
    QElapsedTimer held;
    held.start();
    QCOMPARE(QGuiApplication::clipboard()->text(), consultationSummaryClipboardText(consultationOf(record)));
    QCOMPARE(copy.text(), QStringLiteral("Copied"));
    QVERIFY(!copy.isEnabled());

    // A second click while disabled reaches nothing, even called directly.
    QGuiApplication::clipboard()->setText(QStringLiteral("changed meanwhile"));
    copy.click();
    // A disabled button swallows click() by itself, so only this direct call shows that the method
    // has its own guard. If either request got through, the summary would replace the marker text
    // on the clipboard.
    actions.copyConsultationSummary();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("changed meanwhile"));

    // The button comes back by itself after well over a second, later on a
    // busy machine, never sooner.
    QTRY_VERIFY_WITH_TIMEOUT(copy.isEnabled(), vornexa::test::waitBoundMs());
    // Read once the wait above has seen the button enabled. The wait keeps the event loop running,
    // without which a delayed reset could not arrive. Only the lower bound is judged, since a slow
    // machine may lengthen the hold.
    QVERIFY2(held.elapsed() >= 1000, qPrintable(QString::number(held.elapsed())));
    QCOMPARE(copy.text(), QStringLiteral("Copy"));
}

void ResultPrintActionsTest::printMenuHoldsTheEntriesInOrder()
{
    RecordingContext workstation;
    ResultWorkspaceContext context;
    context.record = resultFixture(QStringLiteral("full"));
    context.completed = true;
    context.workstation = &workstation;
    context.preferencesOrganisation = QStringLiteral("Test Clinic");
    // Builds the real workspace, so the test covers the menu as the dialog wires it up and not one
    // assembled by hand.
    auto dialog = ResultWorkspaceDialog::build(context);
    QVERIFY(dialog);
    auto *print = dialog->findChild<QPushButton *>(QStringLiteral("vornPrintReports"));
    QVERIFY(print);
    QVERIFY(print->menu());
    // Separators are written as "--", so the comparison also fixes where the groups are divided,
    // not just the wording and order of the entries.
    QStringList entries;
    for (QAction *action : print->menu()->actions())
        entries << (action->isSeparator() ? QStringLiteral("--") : action->text());
    QCOMPARE(entries, QStringList({QStringLiteral("Preview and print 4-page A4 summary"),
                                   QStringLiteral("Save 4-page A4 summary as PDF"), QStringLiteral("--"),
                                   QStringLiteral("Preview 58 mm summary"), QStringLiteral("--"),
                                   QStringLiteral("Save wellness overview + all 47 topics as PDF")}));
    // Found by object name beneath the menu, so the action has to be owned by the menu or
    // something inside it, not merely listed there.
    QVERIFY(print->menu()->findChild<QAction *>(QStringLiteral("vornSaveCompleteReport")));
    auto *copy = dialog->findChild<QPushButton *>(QStringLiteral("vornCopySummary"));
    QVERIFY(copy);
    QCOMPARE(copy->toolTip(), QStringLiteral("Copy the consultation summary to the clipboard"));
}

void ResultPrintActionsTest::a4SaveWritesFourA4PagesAndOffersToOpenThem()
{
    QTemporaryDir folder;
    RecordingContext workstation;
    // The name has no extension on purpose: the returned path must be the one with ".pdf" added,
    // and that same path must be the one written and opened.
    workstation.saveAnswer = folder.filePath(QStringLiteral("summary"));
    workstation.presenter.answer = true; // the operator chooses "Open"
    const QJsonObject record = resultFixture(QStringLiteral("full"));
    ResultPrintActions actions(
        workstation, nullptr, [record] { return record; }, consultationOf(record), QStringLiteral("en"));

    const QString path = actions.saveA4ConsultationPdf();
    QCOMPARE(path, folder.filePath(QStringLiteral("summary.pdf")));
    // The file is read back from disk. A4 is 210 x 297 mm, which at 72 points per inch is 595.28 x
    // 841.89, hence "595x842" on each of the four pages.
    QCOMPARE(pdfPageCount(path), 4);
    for (int page = 1; page <= 4; ++page)
        QCOMPARE(pdfPageSize(path, page), QStringLiteral("595x842"));
    QCOMPARE(workstation.saveTitles, QStringList(QStringLiteral("Save A4 wellness consultation")));
    QCOMPARE(workstation.cues, QStringList(QStringLiteral("report_saved")));
    // The recorder joins title, text and path with bars. The A4 offer gives no path, so the last
    // part is empty, unlike the offer for the complete report.
    QCOMPARE(workstation.presenter.offers,
             QStringList(QStringLiteral("A4 report saved|The consultation report is ready.|")));
    QCOMPARE(workstation.presenter.openTexts, QStringList(QStringLiteral("Open")));
    QCOMPARE(workstation.opened, QList<QUrl>({QUrl::fromLocalFile(path)}));
    // An accepted offer whose file then opens must end without any further message box.
    QVERIFY(workstation.presenter.shown.isEmpty());
}

void ResultPrintActionsTest::a4SaveThatCannotOpenThePdfTellsWhereItIs()
{
    QTemporaryDir folder;
    RecordingContext workstation;
    workstation.saveAnswer = folder.filePath(QStringLiteral("summary.pdf"));
    workstation.presenter.answer = true;
    workstation.opens = false; // no PDF viewer installed
    const QJsonObject record = resultFixture(QStringLiteral("full"));
    ResultPrintActions actions(
        workstation, nullptr, [record] { return record; }, consultationOf(record), QStringLiteral("en"));

    const QString path = actions.saveA4ConsultationPdf();
    // The save itself worked, so the path is still returned. A viewer that does not start is
    // reported separately and does not turn the save into a failure.
    QVERIFY(!path.isEmpty());
    QCOMPARE(workstation.opened, QList<QUrl>({QUrl::fromLocalFile(path)}));
    QCOMPARE(workstation.presenter.kinds, QList<MessagePresenter::Kind>{MessagePresenter::Kind::Warning});
    // The warning has to carry the full path in the platform's own separators, as it is what the
    // operator has left to find the file by.
    QCOMPARE(workstation.presenter.messages,
             QStringList(QStringLiteral("PDF not opened|No application opened the PDF. It is saved at:\n%1")
                             .arg(QDir::toNativeSeparators(path))));
}

void ResultPrintActionsTest::aWorkspaceReceiptThatNoViewerOpensIsNamedInAWarning()
{
    QTemporaryDir folder;
    RecordingContext workstation;
    workstation.opens = false; // no PDF viewer installed
    // A name with a space and no extension: the file checked below must keep the space and gain
    // ".pdf".
    workstation.saveAnswer = folder.filePath(QStringLiteral("receipt 58"));
    ResultWorkspaceContext context = contextFor(resultFixture(QStringLiteral("full")), &workstation);
    auto dialog = ResultWorkspaceDialog::build(context);
    QVERIFY(dialog);
    auto *print = dialog->findChild<QPushButton *>(QStringLiteral("vornPrintReports"));
    QVERIFY(print && print->menu());
    // Stays null if no entry has this text, so the check after the loop stops the test before a
    // null action is triggered.
    QAction *preview58 = nullptr;
    for (QAction *action : print->menu()->actions()) {
        if (action->text() == QLatin1String("Preview 58 mm summary"))
            preview58 = action;
    }
    QVERIFY(preview58);
    // The operator saves the receipt from the 58 mm dialog, then closes it.
    ModalScript script({[](QWidget *modal) {
        if (auto *save = modal->findChild<QPushButton *>(QStringLiteral("vornReceiptSave")))
            save->click();
        // Closes the dialog even when the save button was not found. The test then fails on the
        // missing file instead of waiting on a dialog nobody answers.
        modal->close();
    }});
    // The script has to exist before this call, because the dialog is answered while trigger() is
    // still running. The checks that follow therefore need no wait.
    preview58->trigger();
    const QString path = folder.filePath(QStringLiteral("receipt 58.pdf"));
    QCOMPARE(script.seen.size(), 1);
    QVERIFY(QFile::exists(path));
    QCOMPARE(workstation.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
    QCOMPARE(workstation.presenter.kinds, QList<MessagePresenter::Kind>{MessagePresenter::Kind::Warning});
    // This wording differs from the one after an A4 save: the receipt's message is titled "Could
    // not open file" and names the path within the sentence.
    QCOMPARE(workstation.presenter.messages,
             QStringList(QStringLiteral("Could not open file|No application on this workstation opened %1.")
                             .arg(QDir::toNativeSeparators(path))));
}

void ResultPrintActionsTest::a4SaveIntoAnUnwritableFolderKeepsTheOldFileAndWarns()
{
    QTemporaryDir folder;
    // Written inside its own block so that the QFile is closed, and its buffer flushed, before the
    // digest is taken. Otherwise the first digest could miss bytes still waiting to be written.
    const QString target = folder.filePath(QStringLiteral("old.pdf"));
    {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("%PDF-1.4 the operator's earlier report\n");
    }
    const QByteArray before = digest(target);
    // A folder that cannot be made (a file stands where it would be), which
    // holds even for a test run as root.
    RecordingContext workstation;
    // With the target "old.pdf" the answer is "old.pdf/inner.pdf", whose parent folder would have
    // to bear the name of an existing regular file. Creating the folder fails, and so does opening
    // the file.
    workstation.saveAnswer = target + QStringLiteral("/inner.pdf");
    const QJsonObject record = resultFixture(QStringLiteral("full"));
    ResultPrintActions actions(
        workstation, nullptr, [record] { return record; }, consultationOf(record), QStringLiteral("en"));

    // A failed save returns an empty path, shows one warning, makes no offer to open and plays no
    // "report_saved" cue. The message text only has to be non-empty, so its wording may change.
    QVERIFY(actions.saveA4ConsultationPdf().isEmpty());
    QCOMPARE(digest(target), before);
    QVERIFY(workstation.presenter.offers.isEmpty());
    QCOMPARE(workstation.presenter.shown.size(), 1);
    QCOMPARE(workstation.presenter.shown.first().title, QStringLiteral("A4 report unavailable"));
    QVERIFY(!workstation.presenter.shown.first().text.isEmpty());
    QVERIFY(workstation.cues.isEmpty());
}

namespace {

// Whether the home holds a Documents folder, and the folder a save dialog
// should then open in: Documents, else the home folder; never the working
// directory, which may be the program's folder.
void savePlaceRows()
{
    QTest::addColumn<bool>("documentsExists");
    QTest::newRow("with a Documents folder") << true;
    QTest::newRow("without a Documents folder") << false;
}

// Puts the disk into the state the row asks for and returns the folder expected for it. It must
// run before a proposed path is requested, because that answer depends on whether the Documents
// folder exists at that moment.
QString expectedSaveFolder(bool documentsExists)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documentsExists)
        QDir().mkpath(documents);
    else
        QDir(documents).removeRecursively();
    return documentsExists ? documents : QDir::homePath();
}

} // namespace

void ResultPrintActionsTest::a4ProposedPathIsInDocumentsWithTheCleanedNameAndLanguage_data()
{
    savePlaceRows();
}

void ResultPrintActionsTest::a4ProposedPathIsInDocumentsWithTheCleanedNameAndLanguage()
{
    QFETCH(bool, documentsExists);
    const QString documents = expectedSaveFolder(documentsExists);
    QVERIFY(QFileInfo(documents).isDir());
    // Guards the comparison itself: if the expected folder were also the working directory, a path
    // built from the wrong one would pass unnoticed.
    QVERIFY(documents != QDir::currentPath());
    QJsonObject record = resultFixture(QStringLiteral("full"));
    QJsonObject client = record.value(QStringLiteral("client")).toObject();
    // The name becomes "Ana-Cruz- Jr", and with the language "tl" the file is
    // "Wellness-Consultation-Ana-Cruz- Jr-tl.pdf".
    client.insert(QStringLiteral("name"), QStringLiteral("Ana/Cruz: Jr"));
    record.insert(QStringLiteral("client"), client);
    RecordingContext workstation;
    ResultPrintActions actions(
        workstation, nullptr, [record] { return record; }, consultationOf(record), QStringLiteral("tl"));
    QCOMPARE(actions.proposedA4Path(), documents + QStringLiteral("/Wellness-Consultation-Ana-Cruz- Jr-tl.pdf"));

    client.remove(QStringLiteral("name"));
    record.insert(QStringLiteral("client"), client);
    // A second object is needed because the first one's lambda holds its own copy of the record,
    // taken before the name was removed. Without a name the "Client" fallback fills the gap, and
    // the language code is now "en".
    ResultPrintActions unnamed(
        workstation, nullptr, [record] { return record; }, consultationOf(record), QStringLiteral("en"));
    QCOMPARE(unnamed.proposedA4Path(), documents + QStringLiteral("/Wellness-Consultation-Client-en.pdf"));
}

void ResultPrintActionsTest::recordWithoutSessionGivesA4UnavailableForPreviewAndSave()
{
    QTemporaryDir folder;
    RecordingContext workstation;
    workstation.saveAnswer = folder.filePath(QStringLiteral("summary.pdf"));
    // Parses as a JSON object but holds nothing to make a report from. The preview and the save
    // must both refuse it with the same warning.
    const QJsonObject record{{QStringLiteral("schema"), QStringLiteral("not a session")}};
    ResultPrintActions actions(
        workstation, nullptr, [record] { return record; }, QJsonObject(), QStringLiteral("en"));
    actions.previewA4Consultation();
    // Said once the drawing thread has tried.
    QTRY_COMPARE(workstation.presenter.shown.size(), 1);
    QVERIFY(workstation.previewTitles.isEmpty());
    // The preview reports its failure later, from the event loop, while the save reports before it
    // returns. That is why the second message is counted at once, without a wait.
    QVERIFY(actions.saveA4ConsultationPdf().isEmpty());
    QCOMPARE(workstation.presenter.shown.size(), 2);
    for (const RecordingMessagePresenter::Message &message : qAsConst(workstation.presenter.shown)) {
        QCOMPARE(message.kind, MessagePresenter::Kind::Warning);
        QCOMPARE(message.title, QStringLiteral("A4 report unavailable"));
    }
    QVERIFY(workstation.cues.isEmpty());
    // The save dialog had a valid answer ready, so a missing file shows that nothing, not even an
    // empty PDF, was written for an unusable record.
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("summary.pdf"))));
}

void ResultPrintActionsTest::theA4PreviewIsAnsweredThroughTheWorkstationContext_data()
{
    QTest::addColumn<bool>("prints");
    QTest::newRow("closed without printing") << false;
    QTest::newRow("printed from the preview with no print system") << true;
}

void ResultPrintActionsTest::theA4PreviewIsAnsweredThroughTheWorkstationContext()
{
    QFETCH(bool, prints);
    // No print system here: the print is told as one that cannot be reached.
    QTemporaryDir folder;
    // Points the CUPS client at a socket that does not exist in a fresh folder, so the result does
    // not depend on printers set up on the machine running the test.
    qputenv("CUPS_SERVER", folder.filePath(QStringLiteral("no-such.sock")).toUtf8());
    // A guard is used because a failed check returns from the function at once, as does the row
    // without printing. The variable must not stay set for later tests in the same process.
    const auto restore = qScopeGuard([] { qunsetenv("CUPS_SERVER"); });
    RecordingContext workstation;
    if (prints) {
        // Returning true accepts the printer dialog with "Office" as the choice. The other row
        // sets no function and so makes no choice.
        workstation.printAnswer = [](PrintChoice *choice) {
            choice->printer = QStringLiteral("Office");
            return true;
        };
    }
    const QJsonObject record = resultFixture(QStringLiteral("full"));
    ResultPrintActions actions(
        workstation, nullptr, [record] { return record; }, consultationOf(record), QStringLiteral("en"));

    actions.previewA4Consultation();
    QTRY_COMPARE_WITH_TIMEOUT(workstation.previewTitles.size(), 1, vornexa::test::waitBoundMs());
    QCOMPARE(workstation.previewTitles, QStringList(QStringLiteral("A4 wellness consultation preview")));
    QCOMPARE(workstation.cues, QStringList(QStringLiteral("print_preview")));
    // The preview shows the four A4 sheets, drawn by the program.
    QCOMPARE(workstation.previewPages.size(), 4);
    // 297 / 210 is about 1.4143. A sheet of 794 x 1123 pixels gives 1.4144, so the tolerance of
    // 0.01 absorbs rounding to whole pixels but would reject a Letter page at 1.294.
    for (const QImage &sheet : qAsConst(workstation.previewPages))
        QVERIFY2(std::abs(double(sheet.height()) / sheet.width() - 297.0 / 210.0) < 0.01,
                 qPrintable(QStringLiteral("%1x%2").arg(sheet.width()).arg(sheet.height())));
    // Its Print asks for the printer with the document's four pages.
    QCOMPARE(workstation.printPageCounts, QList<int>{4});
    // The page count is checked before the rows part, so the printer is asked for in both. Without
    // a chosen printer the test ends here, and giving up must not be reported as an error.
    if (!prints) {
        QVERIFY(workstation.presenter.shown.isEmpty());
        return;
    }
    // No job was made: said as the print system's, never as the driver's.
    QTRY_COMPARE_WITH_TIMEOUT(workstation.presenter.shown.size(), 1, vornexa::test::waitBoundMs());
    const RecordingMessagePresenter::Message &message = workstation.presenter.shown.first();
    QCOMPARE(message.kind, MessagePresenter::Kind::Warning);
    QCOMPARE(message.title, QStringLiteral("Report printing"));
    QCOMPARE(message.text, QStringLiteral("The selected printer is unavailable.\nThe print system cannot be reached."));
}

// The rule engine, the document and its four pictures are made on a thread
// of their own: the call returns before the preview opens, the window's loop
// keeps running meanwhile (its longest wait is printed, not judged), and a
// second request while the pages are drawn opens no second preview.
void ResultPrintActionsTest::theA4PreviewsPagesAreDrawnOffTheWindowsThread()
{
    RecordingContext workstation;
    const QJsonObject record = resultFixture(QStringLiteral("full"));
    ResultPrintActions actions(
        workstation, nullptr, [record] { return record; }, consultationOf(record), QStringLiteral("en"));
    vornexa::test::EventLoopGapProbe probe;
    probe.start();
    actions.previewA4Consultation();
    probe.mark();
    // Read straight after the call, before the event loop has run: the work is marked as under way
    // while no preview has opened. Drawing the pages inside the call would fail here.
    QVERIFY(actions.isPreparingPreview());
    QVERIFY(workstation.previewTitles.isEmpty());
    actions.previewA4Consultation();
    QTRY_COMPARE_WITH_TIMEOUT(workstation.previewTitles.size(), 1, vornexa::test::waitBoundMs());
    probe.stop();
    QVERIFY(!actions.isPreparingPreview());
    qInfo("longest wait of the window's loop while the preview was prepared: %.0f ms", probe.longestMs());
    // Lets events that are already queued run, so a second preview caused by the repeated request
    // would show up before the count is checked again.
    QCoreApplication::processEvents();
    QCOMPARE(workstation.previewTitles.size(), 1);
    // The four sheets, drawn sharper than the layout's resolution.
    QCOMPARE(workstation.previewPages.size(), 4);
    // A4 is 794 pixels wide at 96 dots per inch. Twice that is 1588, and the 2 pixels taken off
    // for rounding put the limit at 1586.
    for (const QImage &sheet : qAsConst(workstation.previewPages))
        QVERIFY2(sheet.width() >= 2 * 794 - 2, qPrintable(QString::number(sheet.width())));
}

void ResultPrintActionsTest::completeReportHoldsTheOverviewAndAll47TopicsAndSaysItIsSavedWithItsPath()
{
    QTemporaryDir folder;
    RecordingContext workstation;
    // The upper-case suffix already counts as one, so the returned path must equal the answer
    // exactly and not end in ".PDF.pdf".
    workstation.saveAnswer = folder.filePath(QStringLiteral("complete.PDF"));
    workstation.presenter.answer = true; // the operator chooses "Open"
    const QJsonObject record = resultFixture(QStringLiteral("full"));
    ResultPrintActions actions(
        workstation, nullptr, [record] { return record; }, consultationOf(record), QStringLiteral("tl"));
    const QString path = actions.exportCompleteScanReportPdf();
    QCOMPARE(path, workstation.saveAnswer);
    // The success goes through the shared context's presenter, with the
    // path and the open button, and no other message.
    QVERIFY2(workstation.presenter.shown.isEmpty(),
             workstation.presenter.shown.isEmpty() ? "" : qPrintable(workstation.presenter.messages.first()));
    // Here the offer has a path as its third part, so the operator can see where the report went
    // even without opening it.
    QCOMPARE(workstation.presenter.offers,
             QStringList(QStringLiteral("Report export|Complete report saved.|%1").arg(QDir::toNativeSeparators(path))));
    QCOMPARE(workstation.presenter.openTexts, QStringList(QStringLiteral("Open")));
    QCOMPARE(workstation.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
    QCOMPARE(workstation.cues, QStringList(QStringLiteral("report_saved")));
    QCOMPARE(workstation.saveTitles, QStringList(QStringLiteral("Save complete scan report")));
    const int pages = pdfPageCount(path);
    // More than 47 means at least 48 pages, enough for one page per topic and one for the
    // overview.
    QVERIFY2(pages > 47, qPrintable(QString::number(pages)));
    QCOMPARE(pdfPageSize(path, 1), QStringLiteral("595x842"));
    // Text read from a PDF is broken wherever the layout wraps. simplified() turns each run of
    // white space into a single space, so a title split over two lines still matches. The titles
    // searched for below get the same treatment.
    const QString text = pdfText(path).simplified();
    QVERIFY(text.contains(QStringLiteral("1 / %1").arg(pages)));
    // A single arg() call replaces both %1 marks, so a report of 60 pages is searched for "60 /
    // 60". Finding the first and the last number shows that the total printed on the pages agrees
    // with the real count.
    QVERIFY(text.contains(QStringLiteral("%1 / %1").arg(pages)));
    // The complete report is English whatever the workspace language.
    QVERIFY(text.contains(QStringLiteral("VORNEXA"), Qt::CaseInsensitive));
    // The workspace language is "tl", yet each title is looked for as formatCategoryTitle()
    // returns it without a language argument. The topic number goes in the failure message, so a
    // missing topic is named.
    for (int topic = 1; topic <= 47; ++topic)
        QVERIFY2(text.contains(formatCategoryTitle(topic).simplified()), qPrintable(formatCategoryTitle(topic)));
}

void ResultPrintActionsTest::completeReportProposedInTheDocumentsFolder_data()
{
    savePlaceRows();
}

void ResultPrintActionsTest::completeReportProposedInTheDocumentsFolder()
{
    QFETCH(bool, documentsExists);
    const QString folder = expectedSaveFolder(documentsExists);
    // A static call with no record behind it: the proposed name is fixed and holds neither the
    // client's name nor a language, unlike the A4 one.
    QCOMPARE(ResultPrintActions::proposedCompletePath(), folder + QStringLiteral("/VORNEXA-complete-scan-report.pdf"));
}

void ResultPrintActionsTest::completeReportFailureKeepsTheOldFileAndWarns()
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("complete.pdf"));
    {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // A short text is enough, since this file is only compared byte for byte and never read as
        // a PDF.
        old.write("%PDF-1.4 kept\n");
    }
    const QByteArray before = digest(target);
    // A folder that cannot be made (a file stands where it would be), which
    // holds even for a test run as root.
    RecordingContext workstation;
    workstation.saveAnswer = target + QStringLiteral("/inner.pdf");
    const QJsonObject record = resultFixture(QStringLiteral("full"));
    ResultPrintActions actions(
        workstation, nullptr, [record] { return record; }, consultationOf(record), QStringLiteral("en"));
    QVERIFY(actions.exportCompleteScanReportPdf().isEmpty());
    QCOMPARE(digest(target), before);
    QCOMPARE(workstation.presenter.shown.size(), 1);
    // The same title as the offer after a successful export, so the kind of box and its text are
    // what tell the operator that it failed.
    QCOMPARE(workstation.presenter.shown.first().title, QStringLiteral("Report export"));
    QVERIFY(!workstation.presenter.shown.first().text.isEmpty());
}

void ResultPrintActionsTest::cancelledSaveDialogsDoNothing()
{
    RecordingContext workstation; // answers every save dialog with a cancel
    const QJsonObject record = resultFixture(QStringLiteral("full"));
    ResultPrintActions actions(
        workstation, nullptr, [record] { return record; }, consultationOf(record), QStringLiteral("en"));
    QVERIFY(actions.saveA4ConsultationPdf().isEmpty());
    QVERIFY(actions.exportCompleteScanReportPdf().isEmpty());
    // Two recorded titles prove that both dialogs were really asked. An empty path is returned for
    // a cancel as well as for a failure, and only the missing warning tells the two apart.
    QCOMPARE(workstation.saveTitles.size(), 2);
    QVERIFY(workstation.presenter.shown.isEmpty());
    QVERIFY(workstation.cues.isEmpty());
}

// The Q_OBJECT class is declared in a .cpp file, so the moc output has to be included after it for
// the test slots to be found and linked.
VORNEXA_TEST_MAIN_WIDGETS(ResultPrintActionsTest)
#include "tst_resultprintactions.moc"
