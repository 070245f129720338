// Thermal Printer Setup and the 58 mm summary dialog on a printer list the
// test writes: selection, refresh, status kinds, saving the printer into the
// real configuration file, the receipt printer selector, content choice,
// printing failures and saving the receipt PDF.

#include "PdfInspection.h"
#include "RecordingContext.h"
#include "ReportTestDoubles.h"
#include "TestSupport.h"

#include "consultation/core/ReportLanguageUi.h"
#include "report/A4PrintDialog.h"
#include "report/PagePreviewDialog.h"
#include "report/ReportPrinting.h"
#include "report/ThermalPrinterSetupDialog.h"
#include "report/ThermalSummaryDialog.h"
#include "storage/AppConfigStore.h"
#include "storage/WorkstationSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSemaphore>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QThreadPool>

#include <atomic>
#include <memory>

using vornexa::test::child;
using vornexa::test::RecordingContext;

namespace {

// Three printers that the setup and receipt tests share, one for each status kind: "Office Laser"
// gives a warning, "POS-58" is ready, "Jammed" is in error. "POS-58" is added without a state or
// location and shows up as "Ready / idle" and "Local / not specified". The names, the order of
// adding and the system default are all relied on below: the refresh test removes index 2 and
// means "Jammed" by it.
FakePrinterDirectory clinicPrinters()
{
    FakePrinterDirectory printers;
    printers.add(QStringLiteral("Office Laser"), QStringLiteral("Office laser"), PrinterState::Idle,
                 QStringLiteral("Generic PCL 6"), QStringLiteral("Back office"));
    printers.add(QStringLiteral("POS-58"), QStringLiteral("Thermal receipt 58 mm"));
    printers.add(QStringLiteral("Jammed"), QStringLiteral("Front desk"), PrinterState::Error);
    printers.systemDefault = QStringLiteral("Office Laser");
    return printers;
}

// The kind is read from a dynamic property on the status label, so a test can tell ready, warning,
// error and working apart without depending on the wording or the colour.
QString statusKind(QWidget *dialog)
{
    return child<QLabel>(dialog, "thermalPrinterStatus")->property("printerStatusKind").toString();
}

QString statusText(QWidget *dialog)
{
    return child<QLabel>(dialog, "thermalPrinterStatus")->text();
}

// Puts a known configuration file in place, replacing what was there. The folder is made first
// because opening a file for writing does not create its parent. A failed QVERIFY leaves this
// helper but not the test that called it, which then runs on without the file.
void writeConfig(const QByteArray &json)
{
    QDir().mkpath(QFileInfo(appConfigFilePath()).path());
    QFile file(appConfigFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(json);
}

} // namespace

// Each slot is one test. A slot whose name ends in _data fills the table for the slot of the same
// name without that ending, which then runs once for each row. The class is defined in a .cpp file
// with Q_OBJECT, so the generated moc file has to be included at the end.
class PrinterDialogsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void setupOpensOnTheConfiguredPrinterWhenInstalled();
    void setupMarksAMissingConfiguredPrinterAndSelectsTheDefault();
    void setupWithoutConfigurationSaysSo();
    void refreshKeepsTheSelectionWhileInstalled();
    void statusFollowsStateAndName_data();
    void statusFollowsStateAndName();
    void withoutPrintersNothingCanBeTestedOrSaved();
    void savingWritesTheConfigurationAndCloses();
    void aFailingSaveKeepsTheDialogAndTheOldPrinter();
    void aFailedTestReceiptShowsMessageAndThePrintSystemsReason();
    void selectorKeepsItsPlaceholderAndPreselectsTheConfiguredPrinter();
    void summaryDialogUsesTheChosenContentForSaving();
    void aSavedReceiptThatNoViewerOpensIsNamedInAWarning();
    void summaryPrintButtonNeedsAPrinter();
    void summaryPrintFailureWarnsWithThePrintSystemsReasonAndStaysOpen();
    void enterOnAControlOfTheSummaryThatIsNoButtonPrintsNothing_data();
    void enterOnAControlOfTheSummaryThatIsNoButtonPrintsNothing();
    void summaryDialogWordsFollowTheReportLanguage_data();
    void summaryDialogWordsFollowTheReportLanguage();
    void theA4PageRangeIsThePagesTheOperatorNamed_data();
    void theA4PageRangeIsThePagesTheOperatorNamed();
    void aRangeBoxShowsThePageThatPrints_data();
    void aRangeBoxShowsThePageThatPrints();
    void theA4DialogOpensOnCopiesHoweverFastThePrintersCome_data();
    void theA4DialogOpensOnCopiesHoweverFastThePrintersCome();
    void homeAndEndGoToTheFirstAndTheLastPage_data();
    void homeAndEndGoToTheFirstAndTheLastPage();
    void closingThePreviewNeverWaitsForItsDrawing();
    void afterATestReceiptEnterSavesThePrinter();
    void theA4DialogOffersOnlyTheSidesTheQueuePrints_data();
    void theA4DialogOffersOnlyTheSidesTheQueuePrints();
    void thePrintDialogsWordsFollowTheReportLanguage_data();
    void thePrintDialogsWordsFollowTheReportLanguage();

private:
    // One folder for the whole run, removed with the test object and not emptied by init(). Tests
    // that save a receipt must therefore use different file names, or one could find the PDF
    // another one wrote.
    QTemporaryDir m_dir;
};

// Qt Test calls this before each test and each data row. The printer name in workstationSettings()
// lives in memory for the whole process, and saving in one test changes it, so it has to be
// cleared along with the file.
void PrinterDialogsTest::init()
{
    workstationSettings().defaultPrinterName.clear();
    QFile::remove(appConfigFilePath());
    // One test puts a folder where the configuration file belongs, and QFile::remove() does not
    // remove a folder. This second step clears it; with nothing at that path it does nothing.
    QDir(appConfigFilePath()).removeRecursively();
    // The operator's home holds a Documents folder: a save dialog proposes it.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

// The configured printer wins over the system default: "POS-58" is selected although "Office
// Laser" is the default. The labels below the list describe the selected printer, which is why
// "thermalPrinterDefault" reads "No".
void PrinterDialogsTest::setupOpensOnTheConfiguredPrinterWhenInstalled()
{
    RecordingContext context;
    const FakePrinterDirectory printers = clinicPrinters();
    ThermalPrinterSetupDialog dialog(context, printers, QStringLiteral("Clinic"), QStringLiteral("POS-58"));
    // The cue is recorded as soon as the dialog is constructed; show() is not called in this test.
    QCOMPARE(context.cues, QStringList{QStringLiteral("printer_setup_guide")});
    QCOMPARE(dialog.objectName(), QStringLiteral("thermalPrinterDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Thermal Printer Setup"));
    QCOMPARE(child<QLabel>(&dialog, "thermalPrinterCurrent")->text(), QStringLiteral("POS-58 \u00b7 available"));
    QCOMPARE(child<QLabel>(&dialog, "thermalPrinterCurrent")->property("role").toString(),
             QStringLiteral("statusSuccess"));
    QCOMPARE(child<QComboBox>(&dialog, "thermalPrinterList")->currentData().toString(), QStringLiteral("POS-58"));
    QCOMPARE(statusKind(&dialog), QStringLiteral("ready"));
    QCOMPARE(statusText(&dialog), QStringLiteral("Thermal printer is available for a test receipt."));
    QCOMPARE(child<QLabel>(&dialog, "thermalPrinterModel")->text(), QStringLiteral("Thermal receipt 58 mm"));
    QCOMPARE(child<QLabel>(&dialog, "thermalPrinterLocation")->text(), QStringLiteral("Local / not specified"));
    QCOMPARE(child<QLabel>(&dialog, "thermalPrinterState")->text(), QStringLiteral("Ready / idle"));
    QCOMPARE(child<QLabel>(&dialog, "thermalPrinterDefault")->text(), QStringLiteral("No"));
}

// A configured name that is not installed stays visible as unavailable, but it is not put into the
// list. The selection falls back to the system default, and the details then describe that
// printer, not the configured one.
void PrinterDialogsTest::setupMarksAMissingConfiguredPrinterAndSelectsTheDefault()
{
    RecordingContext context;
    const FakePrinterDirectory printers = clinicPrinters();
    ThermalPrinterSetupDialog dialog(context, printers, QStringLiteral("Clinic"), QStringLiteral("Old Receipt"));
    QCOMPARE(child<QLabel>(&dialog, "thermalPrinterCurrent")->text(), QStringLiteral("Old Receipt \u00b7 unavailable"));
    QCOMPARE(child<QLabel>(&dialog, "thermalPrinterCurrent")->property("role").toString(),
             QStringLiteral("statusError"));
    QCOMPARE(child<QComboBox>(&dialog, "thermalPrinterList")->currentData().toString(), QStringLiteral("Office Laser"));
    QCOMPARE(child<QLabel>(&dialog, "thermalPrinterModel")->text(), QStringLiteral("Generic PCL 6"));
    QCOMPARE(child<QLabel>(&dialog, "thermalPrinterLocation")->text(), QStringLiteral("Back office"));
    QCOMPARE(child<QLabel>(&dialog, "thermalPrinterDefault")->text(), QStringLiteral("Yes"));
    // "Office Laser" is idle, yet the dialog cannot tell that it is a receipt printer, so the kind
    // is a warning. A warning does not lock the buttons: the operator may still test and save this
    // printer.
    QCOMPARE(statusKind(&dialog), QStringLiteral("warning"));
    QVERIFY(child<QPushButton>(&dialog, "thermalPrinterSave")->isEnabled());
    QVERIFY(child<QPushButton>(&dialog, "thermalPrinterTest")->isEnabled());
}

void PrinterDialogsTest::setupWithoutConfigurationSaysSo()
{
    RecordingContext context;
    FakePrinterDirectory printers = clinicPrinters();
    printers.systemDefault.clear();
    // A name made of blanks counts as no configuration. Treated as a real name, it would come out
    // as an unavailable printer with the error role instead of "Not configured" with the warning
    // role.
    ThermalPrinterSetupDialog dialog(context, printers, QStringLiteral("Clinic"), QStringLiteral("  "));
    QCOMPARE(child<QLabel>(&dialog, "thermalPrinterCurrent")->text(), QStringLiteral("Not configured"));
    QCOMPARE(child<QLabel>(&dialog, "thermalPrinterCurrent")->property("role").toString(),
             QStringLiteral("statusWarning"));
    // No configured printer and no system default: the first listed one.
    QCOMPARE(child<QComboBox>(&dialog, "thermalPrinterList")->currentIndex(), 0);
}

// The dialog reads the same directory object again on Refresh, so printers added or removed here
// after construction reach it. The selection is kept by printer name, and falls back when that
// name is gone.
void PrinterDialogsTest::refreshKeepsTheSelectionWhileInstalled()
{
    RecordingContext context;
    FakePrinterDirectory printers = clinicPrinters();
    ThermalPrinterSetupDialog dialog(context, printers, QStringLiteral("Clinic"), QString());
    auto *list = child<QComboBox>(&dialog, "thermalPrinterList");
    // The printer name is the data of each list entry, so entries are looked up by data and the
    // test does not depend on the text shown or on the position in the list.
    list->setCurrentIndex(list->findData(QStringLiteral("Jammed")));
    printers.add(QStringLiteral("New One"), QStringLiteral("Receipt"));
    child<QPushButton>(&dialog, "thermalPrinterRefresh")->click();
    // Three printers from clinicPrinters() and the one added since make four. The refilled list
    // has no duplicates and still stands on the printer chosen before the refresh.
    QCOMPARE(list->count(), 4);
    QCOMPARE(list->currentData().toString(), QStringLiteral("Jammed"));

    // Index 2 in order of adding is "Jammed", the printer now selected. No printer is configured
    // in this test, so after the refresh the selection goes to the system default.
    printers.printers.removeAt(2);
    child<QPushButton>(&dialog, "thermalPrinterRefresh")->click();
    QCOMPARE(list->currentData().toString(), QStringLiteral("Office Laser"));
}

// One row for each status kind an installed printer can show here. "POS-58" and "Office Laser"
// have the same state text, so what separates ready from warning is the words that describe the
// printer, not its state.
void PrinterDialogsTest::statusFollowsStateAndName_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("state");
    QTest::newRow("printer error") << "Jammed"
                                   << "error"
                                   << "The operating system reports a printer error."
                                   << "Printer error";
    QTest::newRow("receipt keyword") << "POS-58"
                                     << "ready"
                                     << "Thermal printer is available for a test receipt."
                                     << "Ready / idle";
    QTest::newRow("office printer") << "Office Laser"
                                    << "warning"
                                    << "System printer is available. Confirm it is a receipt printer before testing."
                                    << "Ready / idle";
}

void PrinterDialogsTest::statusFollowsStateAndName()
{
    QFETCH(QString, printer);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, state);
    RecordingContext context;
    const FakePrinterDirectory printers = clinicPrinters();
    // The row's printer is passed as the configured one. The dialog then opens on it, and its
    // status can be read without touching the list.
    ThermalPrinterSetupDialog dialog(context, printers, QStringLiteral("Clinic"), printer);
    QCOMPARE(statusKind(&dialog), kind);
    QCOMPARE(statusText(&dialog), text);
    QCOMPARE(child<QLabel>(&dialog, "thermalPrinterState")->text(), state);
    // An error is shown but does not stop testing or saving.
    QVERIFY(child<QPushButton>(&dialog, "thermalPrinterTest")->isEnabled());
    QVERIFY(child<QPushButton>(&dialog, "thermalPrinterSave")->isEnabled());
}

// An empty printer list leaves one entry that explains itself, in a list that is switched off. The
// configured "POS-58" does not count as something to test or save, because it is not installed.
void PrinterDialogsTest::withoutPrintersNothingCanBeTestedOrSaved()
{
    RecordingContext context;
    const FakePrinterDirectory printers;
    ThermalPrinterSetupDialog dialog(context, printers, QStringLiteral("Clinic"), QStringLiteral("POS-58"));
    auto *list = child<QComboBox>(&dialog, "thermalPrinterList");
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->currentText(), QStringLiteral("No installed printers found"));
    QVERIFY(!list->isEnabled());
    QVERIFY(!child<QPushButton>(&dialog, "thermalPrinterTest")->isEnabled());
    QVERIFY(!child<QPushButton>(&dialog, "thermalPrinterSave")->isEnabled());
    QCOMPARE(statusKind(&dialog), QStringLiteral("warning"));
    QCOMPARE(statusText(&dialog),
             QStringLiteral("No printers were detected. Install or reconnect the device, then choose Refresh."));
    QCOMPARE(child<QLabel>(&dialog, "thermalPrinterState")->text(), QStringLiteral("Unavailable"));
}

void PrinterDialogsTest::savingWritesTheConfigurationAndCloses()
{
    // The file starts with a key the dialog knows nothing about. Saving has to add the printer to
    // the existing settings; a save that wrote a new file with its own key alone would lose
    // "model", and the last check would fail.
    writeConfig("{\"model\":\"vorn\"}");
    RecordingContext context;
    const FakePrinterDirectory printers = clinicPrinters();
    ThermalPrinterSetupDialog dialog(context, printers, QStringLiteral("Clinic"), QStringLiteral("POS-58"));
    // The dialog is shown so that the visibility check after saving means something: a dialog that
    // was not shown is invisible in any case.
    dialog.show();
    child<QPushButton>(&dialog, "thermalPrinterSave")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    // Saving updates two places, the settings in memory and the file. The running program uses the
    // new printer at once, and the next start reads it from the configuration.
    QCOMPARE(workstationSettings().defaultPrinterName, QStringLiteral("POS-58"));
    const QJsonObject config = readAppConfig();
    QCOMPARE(config.value(QStringLiteral("default_printer")).toString(), QStringLiteral("POS-58"));
    QCOMPARE(config.value(QStringLiteral("model")).toString(), QStringLiteral("vorn"));
}

void PrinterDialogsTest::aFailingSaveKeepsTheDialogAndTheOldPrinter()
{
    // The configuration file is a folder: reading it fails, nothing is written.
    QVERIFY(QDir().mkpath(appConfigFilePath()));
    // The old printer and the one chosen below differ on purpose. If the dialog changed the
    // setting in memory before the file was written, the last check would find "POS-58" there.
    workstationSettings().defaultPrinterName = QStringLiteral("Office Laser");
    RecordingContext context;
    const FakePrinterDirectory printers = clinicPrinters();
    ThermalPrinterSetupDialog dialog(context, printers, QStringLiteral("Clinic"), QStringLiteral("Office Laser"));
    dialog.show();
    auto *list = child<QComboBox>(&dialog, "thermalPrinterList");
    list->setCurrentIndex(list->findData(QStringLiteral("POS-58")));
    child<QPushButton>(&dialog, "thermalPrinterSave")->click();
    QVERIFY(dialog.isVisible());
    // Rejected is also the value of a dialog that has not finished, so this check says that the
    // save was not accepted. That the dialog is still open is shown by its visibility.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(statusKind(&dialog), QStringLiteral("error"));
    QVERIFY2(statusText(&dialog).startsWith(QStringLiteral("Could not save the printer configuration. ")),
             qPrintable(statusText(&dialog)));
    // The fixed sentence with its closing blank is 42 characters long. More than 45 therefore
    // means that at least four characters of a reason follow it, whatever words the system uses.
    QVERIFY(statusText(&dialog).size() > 45);
    QCOMPARE(workstationSettings().defaultPrinterName, QStringLiteral("Office Laser"));
}

// The fake list controls what the dialog offers, not what the print system knows. Sending the
// receipt really asks for a queue named "POS-58", and the failure comes from there.
void PrinterDialogsTest::aFailedTestReceiptShowsMessageAndThePrintSystemsReason()
{
    RecordingContext context;
    const FakePrinterDirectory printers = clinicPrinters();
    ThermalPrinterSetupDialog dialog(context, printers, QStringLiteral("Clinic"), QStringLiteral("POS-58"));
    // The list names a printer the print system itself does not know (or no
    // print system answers): its own error text follows the message.
    child<QPushButton>(&dialog, "thermalPrinterTest")->click();
    // The print system is asked off the window's thread: the outcome comes
    // a moment later.
    QTRY_COMPARE(statusKind(&dialog), QStringLiteral("error"));
    // Only the program's own sentence is compared word for word. The reason after it depends on
    // the workstation, so it is enough that something follows the prefix.
    const QString prefix = QStringLiteral("The selected printer is unavailable. ");
    QVERIFY2(statusText(&dialog).startsWith(prefix), qPrintable(statusText(&dialog)));
    QVERIFY2(statusText(&dialog).size() > prefix.size(), qPrintable(statusText(&dialog)));
}

// Calls fillReceiptPrinterList() directly on a bare box and button. The order of preference is the
// current choice, then the configured printer, then the placeholder at index 0, and the button is
// enabled just when a real printer is selected.
void PrinterDialogsTest::selectorKeepsItsPlaceholderAndPreselectsTheConfiguredPrinter()
{
    const FakePrinterDirectory printers = clinicPrinters();
    QComboBox box;
    QPushButton button;
    fillReceiptPrinterList(&box, &button, printers.listing(), QString());
    // The placeholder and three printers make four entries. "Jammed" stands first after the
    // placeholder although it was added last, so the entries do not come in the order of adding.
    QCOMPARE(box.count(), 4);
    QCOMPARE(box.itemText(0), QStringLiteral("Select an installed 58 mm printer"));
    QCOMPARE(box.itemText(1), QStringLiteral("Jammed"));
    QCOMPARE(box.currentIndex(), 0);
    QVERIFY(!button.isEnabled());

    // The box still stands on the placeholder from the first fill. That does not count as a
    // choice, so the configured printer may take its place.
    fillReceiptPrinterList(&box, &button, printers.listing(), QStringLiteral("POS-58"));
    QCOMPARE(box.currentData().toString(), QStringLiteral("POS-58"));
    QVERIFY(button.isEnabled());

    // The current choice wins over the configured printer; case matters.
    box.setCurrentIndex(box.findData(QStringLiteral("Jammed")));
    fillReceiptPrinterList(&box, &button, printers.listing(), QStringLiteral("POS-58"));
    QCOMPARE(box.currentData().toString(), QStringLiteral("Jammed"));
    // A new box is needed here: the old one would keep "Jammed" as its current choice, and the
    // configured name would not be looked at. "pos-58" does not match "POS-58", so the placeholder
    // stays and the button, enabled by an earlier fill, has to go off again.
    QComboBox fresh;
    fillReceiptPrinterList(&fresh, &button, printers.listing(), QStringLiteral("pos-58"));
    QCOMPARE(fresh.currentIndex(), 0);
    QVERIFY(!button.isEnabled());
}

// Follows one dialog from opening through a change of content to three uses of Save. The text
// comes from a callback that is told whether the extended record is wanted, and the saved PDF has
// to hold the content chosen last, not the one the dialog opened with.
void PrinterDialogsTest::summaryDialogUsesTheChosenContentForSaving()
{
    RecordingContext context;
    const FakePrinterDirectory printers = clinicPrinters();
    // Keeps the argument of each call to the text callback, so the test sees when the dialog asks
    // and for which content. The callback holds it by reference, so it is declared before the
    // dialog.
    QList<bool> asked;
    ThermalSummaryDialog dialog(context, printers, QString(), [&asked](bool extended) {
        asked << extended;
        // The empty line ends the client paragraph: what follows is its own,
        // a heading marked by its writer ("\036").
        return extended
                   ? QStringLiteral("VORNEXA\nWELLNESS CONSULTATION SUMMARY\nClient: Ana\n\n\036EXTENDED RECORD LINE")
                   : QStringLiteral("VORNEXA\nWELLNESS CONSULTATION SUMMARY\nClient: Ana\n\nShort handout");
    });
    QCOMPARE(context.cues, QStringList{QStringLiteral("thermal_ready")});
    QCOMPARE(dialog.objectName(), QStringLiteral("vornReceiptPreview"));
    QVERIFY(dialog.property("preserveLocalTheme").toBool());
    // Opening asks for the concise text alone. The extended one is composed when the operator
    // picks it, and the list then reads false, true.
    QCOMPARE(asked, QList<bool>{false});
    QVERIFY(child<QTextBrowser>(&dialog, "vornReceiptText")->toPlainText().contains(QStringLiteral("Short handout")));

    auto *content = child<QComboBox>(&dialog, "vornReceiptContent");
    // Index 0 is the concise summary and index 1 the extended record. The writer's line "EXTENDED
    // RECORD LINE" comes out as "Extended record line": a marked heading in capitals is set in
    // sentence case, in the preview and in the PDF alike.
    content->setCurrentIndex(1);
    QCOMPARE(asked, (QList<bool>{false, true}));
    QVERIFY(child<QTextBrowser>(&dialog, "vornReceiptText")
                ->toPlainText()
                .contains(QStringLiteral("Extended record line")));

    // The name has no extension, as an operator may type it. The dialog adds ".pdf", and both the
    // file written and the file opened afterwards carry the full name.
    const QString target = m_dir.filePath(QStringLiteral("handout"));
    context.saveAnswer = target;
    child<QPushButton>(&dialog, "vornReceiptSave")->click();
    QCOMPARE(context.saveTitles, QStringList{QStringLiteral("Save 58 mm receipt")});
    // The proposal is a full path in the Documents folder that init() creates. A bare file name
    // would land in the program's working folder, which the next check rules out.
    QCOMPARE(context.saveProposals,
             QStringList{QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                             .filePath(QStringLiteral("wellness-summary-58mm.pdf"))});
    QVERIFY(!context.saveProposals.first().startsWith(QDir::currentPath() + QLatin1Char('/')));
    QVERIFY(context.presenter.shown.isEmpty());
    QCOMPARE(context.opened, QList<QUrl>{QUrl::fromLocalFile(target + QStringLiteral(".pdf"))});
    // The receipt is narrow and a line may be wrapped, so simplified() turns line breaks into
    // single blanks before the words are looked for.
    QVERIFY(vornexa::test::pdfText(target + QStringLiteral(".pdf"))
                .simplified()
                .contains(QStringLiteral("Extended record line")));

    // A name that already ends in the extension, in capitals, is kept.
    context.saveAnswer = m_dir.filePath(QStringLiteral("CAPS.PDF"));
    child<QPushButton>(&dialog, "vornReceiptSave")->click();
    QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("CAPS.PDF"))));
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("CAPS.PDF.pdf"))));

    // Cancelled save dialog: nothing happens.
    context.saveAnswer.clear();
    child<QPushButton>(&dialog, "vornReceiptSave")->click();
    // Two files were opened, "handout.pdf" and "CAPS.PDF". The empty answer stands for a cancelled
    // dialog, so it adds no third one and shows no message either.
    QCOMPARE(context.opened.size(), 2);
    QVERIFY(context.presenter.shown.isEmpty());
}

// Writing the PDF and opening it are separate steps. When the second fails, the first still
// stands, so the operator gets a warning with the path and not an error about saving.
void PrinterDialogsTest::aSavedReceiptThatNoViewerOpensIsNamedInAWarning()
{
    RecordingContext context;
    context.opens = false; // no PDF viewer on this workstation
    const FakePrinterDirectory printers = clinicPrinters();
    ThermalSummaryDialog dialog(context, printers, QString(), [](bool) { return QStringLiteral("Short handout"); });
    const QString target = m_dir.filePath(QStringLiteral("no viewer.pdf"));
    context.saveAnswer = target;
    child<QPushButton>(&dialog, "vornReceiptSave")->click();
    // The receipt is saved, and the operator learns where it is.
    QVERIFY(vornexa::test::pdfText(target).contains(QStringLiteral("Short handout")));
    // The attempt to open is recorded although it failed, which shows that the warning follows a
    // real attempt on the right file.
    QCOMPARE(context.opened, QList<QUrl>{QUrl::fromLocalFile(target)});
    QCOMPARE(context.presenter.kinds, QList<MessagePresenter::Kind>{MessagePresenter::Kind::Warning});
    // The expected entry is the title and the text with a bar between them. The path is given with
    // the separators of the platform, as the operator would see it in a file manager.
    QCOMPARE(context.presenter.messages,
             QStringList{QStringLiteral("Could not open file|No application on this workstation opened %1.")
                             .arg(QDir::toNativeSeparators(target))});
}

// The print button follows the printer selector in both directions: off on the placeholder, on
// with "POS-58", off again after going back to index 0. The second dialog shows that a configured
// printer makes it ready from the start.
void PrinterDialogsTest::summaryPrintButtonNeedsAPrinter()
{
    RecordingContext context;
    const FakePrinterDirectory printers = clinicPrinters();
    ThermalSummaryDialog unconfigured(context, printers, QString(), [](bool) { return QStringLiteral("Text"); });
    auto *print = child<QPushButton>(&unconfigured, "vornReceiptPrint");
    auto *box = child<QComboBox>(&unconfigured, "vornReceiptPrinter");
    QCOMPARE(box->currentIndex(), 0);
    QVERIFY(!print->isEnabled());
    box->setCurrentIndex(box->findData(QStringLiteral("POS-58")));
    QVERIFY(print->isEnabled());
    box->setCurrentIndex(0);
    QVERIFY(!print->isEnabled());

    ThermalSummaryDialog configured(context, printers, QStringLiteral("POS-58"),
                                    [](bool) { return QStringLiteral("Text"); });
    QCOMPARE(child<QComboBox>(&configured, "vornReceiptPrinter")->currentData().toString(), QStringLiteral("POS-58"));
    QVERIFY(child<QPushButton>(&configured, "vornReceiptPrint")->isEnabled());
}

// The callback's text is sent to a queue the print system does not have. The dialog has to survive
// that, so the operator can choose another printer or save the PDF instead.
void PrinterDialogsTest::summaryPrintFailureWarnsWithThePrintSystemsReasonAndStaysOpen()
{
    RecordingContext context;
    const FakePrinterDirectory printers = clinicPrinters();
    ThermalSummaryDialog dialog(context, printers, QStringLiteral("POS-58"),
                                [](bool) { return QStringLiteral("Text"); });
    dialog.show();
    child<QPushButton>(&dialog, "vornReceiptPrint")->click();
    // The print system is asked off the window's thread.
    QTRY_COMPARE(context.presenter.shown.size(), 1);
    QVERIFY(dialog.isVisible());
    QCOMPARE(context.presenter.shown.first().title, QStringLiteral("58 mm printing unavailable"));
    QCOMPARE(context.presenter.shown.first().text, QStringLiteral("The selected printer is unavailable."));
    // The program's sentence is the message text, and the print system's own reason goes into the
    // informative text below it. Its wording varies between workstations, so it is only checked
    // for not being blank.
    QVERIFY(!context.presenter.shown.first().informativeText.trimmed().isEmpty());
}

void PrinterDialogsTest::enterOnAControlOfTheSummaryThatIsNoButtonPrintsNothing_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("content selector") << QStringLiteral("vornReceiptContent");
    QTest::newRow("printer selector") << QStringLiteral("vornReceiptPrinter");
    QTest::newRow("preview") << QStringLiteral("vornReceiptText");
}

// The dialog has no default button: Enter on a selector or the preview sends
// nothing to the printer and closes nothing, and no button is drawn as the
// default (the style draws the default from isDefault()).
void PrinterDialogsTest::enterOnAControlOfTheSummaryThatIsNoButtonPrintsNothing()
{
    QFETCH(QString, control);
    RecordingContext context;
    const FakePrinterDirectory printers = clinicPrinters();
    ThermalSummaryDialog dialog(context, printers, QStringLiteral("POS-58"),
                                [](bool) { return QStringLiteral("Text"); });
    QStringList pressed;
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in another
    // control would click one of them. Listening to all buttons catches such a click whichever
    // button it reaches.
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        connect(button, &QPushButton::clicked, this, [&pressed, button] { pressed << button->text(); });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, vornexa::test::waitBoundMs()));
    // The focus widget of the application is set only while one of its windows is active. Without
    // these two lines the focus checks below could wait in vain.
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog, vornexa::test::waitBoundMs()));
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        QVERIFY2(!button->isDefault(), qPrintable(button->text()));

    auto *focused = child<QWidget>(&dialog, qPrintable(control));
    focused->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), focused);
    // Return on the main keys and Enter on the keypad are different key codes in Qt, so both are
    // sent.
    QTest::keyClick(focused, Qt::Key_Return);
    QTest::keyClick(focused, Qt::Key_Enter);
    QCoreApplication::processEvents();
    QVERIFY(pressed.isEmpty());
    QVERIFY(dialog.isVisible());
    QVERIFY(context.presenter.shown.isEmpty());
    // Checked a second time because a dialog can move its default mark when the focus changes. The
    // first check covers the state right after showing, this one the state after focus and keys.
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        QVERIFY2(!button->isDefault(), qPrintable(button->text()));

    // A focused button still answers Enter: Cancel closes.
    auto *cancel = child<QPushButton>(&dialog, "vornReceiptCancel");
    cancel->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cancel));
    QTest::keyClick(cancel, Qt::Key_Return);
    QTRY_VERIFY(!dialog.isVisible());
    // Rejected is also the starting value, so the line before, which waits for the dialog to
    // close, is what shows that Enter reached Cancel.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

// Each row holds the whole set of words for one language. The printer label is "Printer" in all
// three, so that column shows that the label is there, not that it was translated.
void PrinterDialogsTest::summaryDialogWordsFollowTheReportLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("eyebrow");
    QTest::addColumn<QString>("concise");
    QTest::addColumn<QString>("print");
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("placeholder");
    QTest::newRow("en") << "en"
                        << "58 mm consultation summary"
                        << "58 MM THERMAL SUMMARY"
                        << "Concise take-home summary"
                        << "Print 58 mm Summary"
                        << "Save PDF"
                        << "58 mm printing unavailable"
                        << "Printer"
                        << "Select an installed 58 mm printer";
    QTest::newRow("tl") << "tl"
                        << "58 mm na buod ng konsultasyon"
                        << "58 MM NA THERMAL NA BUOD"
                        << "Maikling buod na maiuuwi"
                        << "I-print ang 58 mm na Buod"
                        << "I-save ang PDF"
                        << "Hindi magamit ang 58 mm na pag-print"
                        << "Printer"
                        << "Pumili ng naka-install na 58 mm na printer";
    QTest::newRow("cb") << "cb"
                        << "58 mm nga sumaryo sa konsultasyon"
                        << "58 MM NGA THERMAL NGA SUMARYO"
                        << "Mubo nga sumaryo nga madala sa balay"
                        << "I-print ang 58 mm nga Sumaryo"
                        << "I-save ang PDF"
                        << "Dili magamit ang 58 mm nga pag-print"
                        << "Printer"
                        << "Pagpili og na-install nga 58 mm nga printer";
}

// The dialog's own words and its message box titles come out in the report's
// language (the text table has rows for them); the receipt text itself is the
// composer's, in that language already.
void PrinterDialogsTest::summaryDialogWordsFollowTheReportLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, eyebrow);
    QFETCH(QString, concise);
    QFETCH(QString, print);
    QFETCH(QString, save);
    QFETCH(QString, failure);
    QFETCH(QString, printer);
    QFETCH(QString, placeholder);
    RecordingContext context;
    const FakePrinterDirectory printers = clinicPrinters();
    // The language is handed to the dialog as its last argument, and no translator is installed in
    // this test. The words must therefore come from the argument, and not from a language left
    // behind by something else.
    ThermalSummaryDialog dialog(
        context, printers, QStringLiteral("POS-58"), [](bool) { return QStringLiteral("Text"); }, nullptr, language);
    QCOMPARE(dialog.windowTitle(), title);
    QStringList labels;
    // The heading and the printer label are found by their text, not by object name. All label
    // texts are gathered first, so a failed check can print what the dialog really shows.
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        labels << label->text();
    QVERIFY2(labels.contains(eyebrow), qPrintable(labels.join(" | ")));
    QVERIFY2(labels.contains(printer), qPrintable(labels.join(" | ")));
    // Retried, so the check holds whether the printer list is filled at once or a moment later.
    // The placeholder is at index 0 although "POS-58" is the selected printer.
    QTRY_COMPARE(child<QComboBox>(&dialog, "vornReceiptPrinter")->itemText(0), placeholder);
    QCOMPARE(child<QComboBox>(&dialog, "vornReceiptContent")->itemText(0), concise);
    QCOMPARE(child<QPushButton>(&dialog, "vornReceiptPrint")->text(), print);
    QCOMPARE(child<QPushButton>(&dialog, "vornReceiptSave")->text(), save);

    dialog.show();
    // The title of the message box exists only once printing has failed, so the test has to
    // provoke a failure to read it in the report's language.
    child<QPushButton>(&dialog, "vornReceiptPrint")->click();
    QTRY_COMPARE(context.presenter.shown.size(), 1);
    QCOMPARE(context.presenter.shown.first().title, failure);
}

void PrinterDialogsTest::theA4PageRangeIsThePagesTheOperatorNamed_data()
{
    QTest::addColumn<int>("pageCount");
    // -1: the field left as the dialog opened.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("fromPage");
    QTest::addColumn<int>("toPage");
    // 0 and 0 in the choice mean the whole document, with no range named. The range fields show
    // pages all the same, but as long as neither is touched they do not count.
    QTest::newRow("4 pages, all") << 4 << -1 << -1 << 0 << 0;
    // Naming one end is enough: "to" still shows the last page, 4, so the range is 2 to 4.
    QTest::newRow("4 pages, from 2, to left") << 4 << 2 << -1 << 2 << 4;
    QTest::newRow("4 pages, 2 to 3") << 4 << 2 << 3 << 2 << 3;
    // The two ends are put in order when the choice is read: 3 and 2 become 2 to 3. The operator
    // is not refused and does not get an empty print.
    QTest::newRow("4 pages, 3 to 2 typed backwards") << 4 << 3 << 2 << 2 << 3;
    // A page past the document's last cannot be named.
    QTest::newRow("4 pages, 6 to 9 typed past the end") << 4 << 6 << 9 << 4 << 4;
    // Both ends are held to the last page, so 50 and 60 in a document of three pages give 3 to 3,
    // one page.
    QTest::newRow("3 pages, 50 to 60 typed past the end") << 3 << 50 << 60 << 3 << 3;
    // The body report's pages are counted as they are drawn.
    QTest::newRow("pages not counted, all") << 0 << -1 << -1 << 0 << 0;
    // With a page count of 0 there is no last page to fill in. "to" is then 0 in the choice, which
    // leaves the end open: from page 2 up to whatever the last page turns out to be.
    QTest::newRow("pages not counted, from 2, to left") << 0 << 2 << -1 << 2 << 0;
    QTest::newRow("pages not counted, 2 to 5") << 0 << 2 << 5 << 2 << 5;
}

void PrinterDialogsTest::theA4PageRangeIsThePagesTheOperatorNamed()
{
    QFETCH(int, pageCount);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, fromPage);
    QFETCH(int, toPage);
    FakePrinterDirectory printers;
    printers.add(QStringLiteral("Office"), QStringLiteral("Office A4"));
    A4PrintDialog dialog(printers, QStringLiteral("Print"), pageCount);
    auto *fromBox = dialog.findChild<QSpinBox *>(QStringLiteral("a4PrintFromPage"));
    auto *toBox = dialog.findChild<QSpinBox *>(QStringLiteral("a4PrintToPage"));
    // findChild() returns null when no child has the name, so both boxes are checked before they
    // are used.
    QVERIFY(fromBox && toBox);
    // A range shows its last page, or says "last" before the pages are
    // counted; a page typed into it chooses the range.
    QCOMPARE(toBox->text(), pageCount > 0 ? QString::number(pageCount) : QStringLiteral("last"));
    // A value of -1 leaves the box alone, as if the operator had not touched it. Setting a value
    // changes the box and so also chooses the range, which the check on the radio button relies
    // on.
    if (from > 0)
        fromBox->setValue(from);
    if (to > 0)
        toBox->setValue(to);
    QCOMPARE(dialog.findChild<QRadioButton *>(QStringLiteral("a4PrintPageRange"))->isChecked(), from > 0 || to > 0);
    const PrintChoice choice = dialog.choice();
    QCOMPARE(choice.printer, QStringLiteral("Office"));
    QCOMPARE(choice.fromPage, fromPage);
    QCOMPARE(choice.toPage, toPage);
}

namespace {

// The same printers, read as the print system is: off the window's thread.
class SystemLikePrinterDirectory : public FakePrinterDirectory
{
public:
    // The override changes how the list is read, not what is in it. Printers are added and stored
    // as in the base class, so the same test can run with both kinds of directory.
    bool readsPrintSystem() const override { return true; }
};

} // namespace

// A page typed into a range box that the box cannot take ("0") is never
// printed as another range while the box still shows it: Enter or Print
// corrects it on screen first, and the range printed is the one shown.
void PrinterDialogsTest::aRangeBoxShowsThePageThatPrints_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<int>("fromPage");
    QTest::addColumn<int>("toPage");
    // The range starts as 1 to 2. A "to" of 0 is corrected to 1, the lowest page, which gives 1 to
    // 1; a "from" of 0 becomes 1 and leaves 1 to 2.
    QTest::newRow("\"to\" 0, Enter") << QStringLiteral("a4PrintToPage") << true << 1 << 1;
    QTest::newRow("\"to\" 0, Print clicked") << QStringLiteral("a4PrintToPage") << false << 1 << 1;
    QTest::newRow("\"from\" 0, Enter") << QStringLiteral("a4PrintFromPage") << true << 1 << 2;
}

void PrinterDialogsTest::aRangeBoxShowsThePageThatPrints()
{
    QFETCH(QString, box);
    QFETCH(bool, byEnter);
    QFETCH(int, fromPage);
    QFETCH(int, toPage);
    FakePrinterDirectory printers;
    printers.add(QStringLiteral("Office"), QStringLiteral("Office A4"));
    A4PrintDialog dialog(printers, QStringLiteral("Print"), 4);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, vornexa::test::waitBoundMs()));
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog, vornexa::test::waitBoundMs()));
    auto *fromBox = child<QSpinBox>(&dialog, "a4PrintFromPage");
    auto *toBox = child<QSpinBox>(&dialog, "a4PrintToPage");
    // A range of 1 to 2 named first, then the page typed over one end.
    fromBox->setValue(1);
    toBox->setValue(2);
    auto *typedBox = child<QSpinBox>(&dialog, box.toLatin1().constData());
    typedBox->setFocus(Qt::TabFocusReason);
    // The old page is selected so that the typed "0" replaces it. Without this the digit would be
    // added to the number already in the box.
    typedBox->selectAll();
    QTest::keyClicks(typedBox, QStringLiteral("0"));
    // Makes sure that the box really holds the impossible "0" before the dialog is asked to print.
    // If typing it were refused, the rest would pass without testing the correction.
    QCOMPARE(typedBox->text(), QStringLiteral("0"));
    if (byEnter)
        QTest::keyClick(typedBox, Qt::Key_Return);
    else
        QTest::mouseClick(child<QPushButton>(&dialog, "a4PrintButton"), Qt::LeftButton);
    // The dialog accepts the corrected range instead of staying open. The checks below then
    // compare the boxes with the choice, since what the operator sees and what is printed have to
    // be the same pages.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const PrintChoice choice = dialog.choice();
    QCOMPARE(fromBox->text(), QString::number(choice.fromPage));
    QCOMPARE(toBox->text(), QString::number(choice.toPage));
    QCOMPARE(choice.fromPage, fromPage);
    QCOMPARE(choice.toPage, toPage);
}

void PrinterDialogsTest::theA4DialogOpensOnCopiesHoweverFastThePrintersCome_data()
{
    QTest::addColumn<bool>("offThread");
    QTest::newRow("list at once") << false;
    QTest::newRow("list read off the window's thread") << true;
}

// The printer selector is off while the list is read, so the first focus
// once depended on how fast the print system answered.
void PrinterDialogsTest::theA4DialogOpensOnCopiesHoweverFastThePrintersCome()
{
    QFETCH(bool, offThread);
    FakePrinterDirectory memory;
    SystemLikePrinterDirectory system;
    // A reference of the base type picks one of the two directories without copying it, so the
    // override that reports a print system stays in effect. The printer is added to the chosen one
    // alone.
    FakePrinterDirectory &printers = offThread ? system : memory;
    printers.add(QStringLiteral("Office"), QStringLiteral("Office A4"));
    A4PrintDialog dialog(printers, QStringLiteral("Print"), 4);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, vornexa::test::waitBoundMs()));
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog, vornexa::test::waitBoundMs()));
    auto *copies = child<QSpinBox>(&dialog, "a4PrintCopies");
    // The focus is checked twice: here, when the list may still be on its way, and again after the
    // printer selector is enabled. The second check would fail if the arriving list pulled the
    // focus to the selector.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(copies));
    QTRY_VERIFY(child<QComboBox>(&dialog, "a4PrintPrinter")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(copies));
}

void PrinterDialogsTest::homeAndEndGoToTheFirstAndTheLastPage_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("page");
    QTest::newRow("End") << int(Qt::Key_End) << 4;
    QTest::newRow("Home after End") << int(Qt::Key_Home) << 1;
}

void PrinterDialogsTest::homeAndEndGoToTheFirstAndTheLastPage()
{
    QFETCH(int, key);
    QFETCH(int, page);
    // Width and height are in the proportion of an A4 sheet: 594 / 420 is about 1.414. The picture
    // is blank because the test looks at positions, not at content.
    QImage sheet(420, 594, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    PagePreviewDialog preview(QStringLiteral("Preview"), {sheet, sheet, sheet, sheet}, {});
    // The window is lower than four sheets together, so there is something to scroll. The wait on
    // the scroll bar's maximum below lets the layout finish before a key is sent.
    preview.resize(700, 500);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview, vornexa::test::waitBoundMs()));
    auto *view = child<QScrollArea>(&preview, "pagePreviewPages");
    QTRY_VERIFY(view->verticalScrollBar()->maximum() > 0);
    // The preview opens at the top, where Home would change nothing and the test would pass even
    // if the key did nothing. So the view is first sent to the end.
    if (key == Qt::Key_Home) {
        QTest::keyClick(view, Qt::Key_End);
        QVERIFY(view->verticalScrollBar()->value() > 0);
    }
    QTest::keyClick(view, Qt::Key(key));
    // The page's top is in the view, near its top.
    auto *shown = child<QWidget>(&preview, QStringLiteral("pagePreviewSheet%1").arg(page).toLatin1().constData());
    // The sheets are named from 1, so page 4 is "pagePreviewSheet4". Its top edge is converted to
    // coordinates of the visible area; it has to lie in the upper half, which allows for a margin
    // above the sheet.
    const int top = shown->mapTo(view->viewport(), QPoint(0, 0)).y();
    QVERIFY2(top >= 0 && top < view->viewport()->height() / 2, qPrintable(QString::number(top)));
    if (page == 1)
        QCOMPARE(view->verticalScrollBar()->value(), 0);
}

// The pages are drawn on a thread nobody waits for: a preview closed while
// its drawing is under way goes at once, and what the drawing gives later is
// dropped. A preview that waited for the drawing would never close here.
void PrinterDialogsTest::closingThePreviewNeverWaitsForItsDrawing()
{
    QImage sheet(420, 594, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    // The drawing outlives the preview, so the semaphores and the counter are shared and the
    // drawer holds copies of the pointers. They stay valid on its thread whatever is destroyed
    // first.
    auto started = std::make_shared<QSemaphore>();
    auto release = std::make_shared<QSemaphore>();
    auto drawn = std::make_shared<std::atomic_int>(0);
    // The preview is on the heap so that the test can destroy it at a chosen moment, while a
    // drawing is still blocked.
    auto preview = std::make_unique<PagePreviewDialog>(QStringLiteral("Preview"), QVector<QImage>{sheet, sheet},
                                                       std::function<bool(QWidget *)>());
    preview->resize(700, 500);
    preview->show();
    QVERIFY(QTest::qWaitForWindowExposed(preview.get(), vornexa::test::waitBoundMs()));
    preview->setPageDrawer([started, release, drawn](int, int pixelWidth) {
        // The drawer reports that it has begun, then blocks until the test lets it go. The counter
        // rises after the block, so a drawing that is merely under way is not counted.
        started->release();
        release->acquire();
        ++*drawn;
        // The height follows the A4 proportion: a width of 420 pixels gives 593.88, rounded to
        // 594.
        QImage picture(pixelWidth, qRound(pixelWidth * 1.414), QImage::Format_RGB32);
        picture.fill(Qt::white);
        return picture;
    });
    // Without this wait the preview might be destroyed before any drawing had begun, and the test
    // would say nothing about closing during one.
    QTRY_VERIFY_WITH_TIMEOUT(started->available() > 0, vornexa::test::waitBoundMs());
    // The drawer is still blocked here and is let go on the next line. A destructor that waited
    // for it would hang at this point.
    preview.reset();
    // Four permits are more than the one drawing under way needs, so that no drawing started
    // besides it could stay blocked and hold up its thread.
    release->release(4);
    QTRY_VERIFY_WITH_TIMEOUT(*drawn >= 1, vornexa::test::waitBoundMs());
    // The pool has to be idle before the count is read, or a late drawing could still raise it.
    // The wait is limited to 30 seconds so that a stuck thread fails the test instead of hanging
    // it.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
    // The drawing's outcome reaches nobody.
    QCoreApplication::processEvents();
    // The preview has two pages but one drawing was made, the one already under way. Once the
    // preview was gone, the second page was not drawn.
    QCOMPARE(drawn->load(), 1);
}

// Thermal Printer Setup by keyboard: "Print test receipt" with Space, and
// while the receipt is sent (the button is off) the focus rests on the
// dialog, where no press reaches Save or Cancel; once the outcome is shown
// the focus goes to "Save printer", and the next Enter saves the chosen
// printer.
void PrinterDialogsTest::afterATestReceiptEnterSavesThePrinter()
{
    writeConfig("{\"model\":\"vorn\"}");
    RecordingContext context;
    const FakePrinterDirectory printers = clinicPrinters();
    ThermalPrinterSetupDialog dialog(context, printers, QStringLiteral("Clinic"), QStringLiteral("POS-58"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, vornexa::test::waitBoundMs()));
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog, vornexa::test::waitBoundMs()));
    auto *test = child<QPushButton>(&dialog, "thermalPrinterTest");
    auto *save = child<QPushButton>(&dialog, "thermalPrinterSave");
    auto *cancel = child<QPushButton>(&dialog, "thermalPrinterCancel");
    QTRY_VERIFY(test->isEnabled());
    test->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(test));

    // Space presses the focused button itself, independent of any default button. The checks that
    // follow run at once, before the answer can be handled, because the outcome needs the event
    // loop.
    QTest::keyClick(test, Qt::Key_Space);
    QVERIFY(!test->isEnabled());
    QVERIFY(!save->isEnabled());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(&dialog));
    // "Save printer" keeps the default mark even while it is disabled, and Cancel must not take it
    // over. Otherwise an impatient Enter during sending could close the dialog.
    QVERIFY(save->isDefault());
    QVERIFY(!cancel->isDefault());
    // The print system's answer (no such queue here) comes a moment later.
    QTRY_VERIFY(statusKind(&dialog) != QLatin1String("working"));
    QTRY_VERIFY(test->isEnabled());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(save));

    // The key goes to whatever has the focus, not to the save button by name, so the test follows
    // the path of a real key press.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(readAppConfig().value(QStringLiteral("default_printer")).toString(), QStringLiteral("POS-58"));
}

void PrinterDialogsTest::theA4DialogOffersOnlyTheSidesTheQueuePrints_data()
{
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("offered");
    const QString one = QStringLiteral("One-sided");
    const QString longEdge = QStringLiteral("Two-sided, long edge");
    const QString shortEdge = QStringLiteral("Two-sided, short edge");
    QTest::newRow("one-sided queue") << QStringList{"one-sided"} << QStringList{one};
    // A queue that reports nothing is treated as one-sided, the choice that does not promise what
    // the queue may be unable to do.
    QTest::newRow("queue that lists no sides") << QStringList() << QStringList{one};
    QTest::newRow("duplex queue") << QStringList{"one-sided", "two-sided-long-edge", "two-sided-short-edge"}
                                  << QStringList{one, longEdge, shortEdge};
    // The list names the long edge first, but "One-sided" is still offered first: the selector
    // keeps its own order, not the one of the queue.
    QTest::newRow("long edge only") << QStringList{"two-sided-long-edge", "one-sided"} << QStringList{one, longEdge};
}

// The sides offered are the ones the print system lists for the chosen
// queue, and change with the queue: a one-sided queue is never offered two
// sides.
void PrinterDialogsTest::theA4DialogOffersOnlyTheSidesTheQueuePrints()
{
    QFETCH(QStringList, listed);
    QFETCH(QStringList, offered);
    FakePrinterDirectory printers;
    printers.add(QStringLiteral("Front desk"), QStringLiteral("One-sided laser"));
    // The sides are set on the printer added last, so this line has to come right after its add().
    // The same goes for the second printer below.
    printers.printers.last().sides = QStringList{QStringLiteral("one-sided")};
    printers.add(QStringLiteral("Office"), QStringLiteral("Office A4"));
    printers.printers.last().sides = listed;
    // The default makes the dialog open on "Office", the queue of the row, although "Front desk"
    // was added before it.
    printers.systemDefault = QStringLiteral("Office");
    A4PrintDialog dialog(printers, QStringLiteral("Print"), 4);
    auto *queues = child<QComboBox>(&dialog, "a4PrintPrinter");
    auto *sides = child<QComboBox>(&dialog, "a4PrintSides");
    QCOMPARE(queues->currentData().toString(), QStringLiteral("Office"));
    const auto shown = [sides] {
        QStringList texts;
        for (int i = 0; i < sides->count(); ++i)
            texts << sides->itemText(i);
        return texts;
    };
    QCOMPARE(shown(), offered);
    // With a single entry there is nothing to choose, so the selector is switched off.
    QCOMPARE(sides->isEnabled(), offered.size() > 1);
    // The last entry is two-sided whenever more than one is offered, and "One-sided" itself when
    // it is alone. The comparison below covers both cases: with three entries the choice must not
    // be one-sided, with one it must be.
    sides->setCurrentIndex(sides->count() - 1);
    const PrintChoice::Sides chosen = dialog.choice().sides;
    QCOMPARE(chosen == PrintChoice::Sides::OneSided, offered.size() == 1);

    queues->setCurrentIndex(queues->findData(QStringLiteral("Front desk")));
    QCOMPARE(shown(), QStringList{QStringLiteral("One-sided")});
    // In the duplex rows a two-sided entry was chosen before the switch. It must not survive in
    // the choice, or the job would ask the one-sided queue for two sides.
    QCOMPARE(dialog.choice().sides, PrintChoice::Sides::OneSided);
    // Back on the first queue, its sides again.
    queues->setCurrentIndex(queues->findData(QStringLiteral("Office")));
    QCOMPARE(shown(), offered);
}

void PrinterDialogsTest::thePrintDialogsWordsFollowTheReportLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("print");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("sent");
    // The A4 dialog's printer label, its two page choices and the word
    // between the range boxes.
    QTest::addColumn<QStringList>("rangeWords");
    QTest::newRow("en") << "en"
                        << "Print"
                        << "Print\u2026"
                        << "Cancel"
                        << "Report printing"
                        << "Report sent to the printer." << QStringList{"Printer", "All", "From", "to"};
    QTest::newRow("tl") << "tl"
                        << "I-print"
                        << "I-print\u2026"
                        << "Kanselahin"
                        << "Pag-print ng ulat"
                        << "Naipadala na ang ulat sa printer."
                        << QStringList{"Printer", "Lahat", "Mula sa", "hanggang"};
    QTest::newRow("cb") << "cb"
                        << "I-print"
                        << "I-print\u2026"
                        << "Kanselaha"
                        << "Pag-print sa taho"
                        << "Napadala na ang taho sa printer." << QStringList{"Printer", "Tanan", "Gikan sa", "hangtod"};
}

// With the report's translator installed (as the result workspace has it),
// the A4 dialog, the preview and the print outcome come out in the report's
// language; the print system's own words stay as it gave them.
void PrinterDialogsTest::thePrintDialogsWordsFollowTheReportLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, print);
    QFETCH(QString, preview);
    QFETCH(QString, cancel);
    QFETCH(QString, title);
    QFETCH(QString, sent);
    QFETCH(QStringList, rangeWords);
    // Created before the dialogs because they look up their words while they are built. A dialog
    // built earlier would keep the words it had then.
    const ReportLanguageUi languageUi(language);
    FakePrinterDirectory printers;
    printers.add(QStringLiteral("Office"), QStringLiteral("Office A4"));
    A4PrintDialog dialog(printers, QStringLiteral("Print"), 4);
    QStringList labels;
    // The printer label and the word between the range boxes are found by text among all labels;
    // the two page choices are radio buttons and have names of their own.
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        labels << label->text();
    QVERIFY2(labels.contains(rangeWords.at(0)), qPrintable(labels.join(" | ")));
    QVERIFY2(labels.contains(rangeWords.at(3)), qPrintable(labels.join(" | ")));
    QCOMPARE(child<QRadioButton>(&dialog, "a4PrintAllPages")->text(), rangeWords.at(1));
    QCOMPARE(child<QRadioButton>(&dialog, "a4PrintPageRange")->text(), rangeWords.at(2));
    QCOMPARE(child<QPushButton>(&dialog, "a4PrintButton")->text(), print);
    QCOMPARE(child<QPushButton>(&dialog, "a4PrintCancel")->text(), cancel);
    // The first entry is the one-sided choice, which is offered for any queue, so its word can be
    // checked without giving the printer a list of sides.
    QCOMPARE(child<QComboBox>(&dialog, "a4PrintSides")->itemText(0),
             language == QLatin1String("en")   ? QStringLiteral("One-sided")
             : language == QLatin1String("tl") ? QStringLiteral("Isang panig")
                                               : QStringLiteral("Usa ka kilid"));

    QImage page(210, 297, QImage::Format_RGB32);
    page.fill(Qt::white);
    PagePreviewDialog previewDialog(QStringLiteral("Preview"), {page}, {});
    QCOMPARE(child<QPushButton>(&previewDialog, "pagePreviewPrint")->text(), preview);

    RecordingContext context;
    // The reason begins with the very sentence the program translates. A translation that replaced
    // text anywhere in the message would change this part too, and the check on the last line
    // would notice.
    const QString reason = QStringLiteral("Report sent to the printer. The printer reports: paper low.");
    // The result carries success, the program's sentence and the print system's text, in that
    // order. The first text is translated and the second is not, so in the "tl" row one line is
    // translated and the English reason follows below it.
    showReportPrintOutcome(context, ReceiptJobResult{true, QStringLiteral("Report sent to the printer."), reason},
                           nullptr);
    QCOMPARE(context.presenter.shown.size(), 1);
    QCOMPARE(context.presenter.shown.first().title, title);
    // A text of the print system's (here one that starts with the program's
    // own sentence) is shown as it came.
    QCOMPARE(context.presenter.shown.first().text, sent + QLatin1Char('\n') + reason);
}

VORNEXA_TEST_MAIN_WIDGETS(PrinterDialogsTest)
#include "tst_printerdialogs.moc"
