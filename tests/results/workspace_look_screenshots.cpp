// Pictures of the result workspace's controls for a look on a real X
// display (result_screenshots shows the page's sections):
//
//   workspace_look_screenshots <folder> look <width>x<height> [en|tl|cb]
//     the whole screen with the workspace's toolbar and rail, then with the
//     reading-options menu open and with the print menu open, in the given
//     report language (the window is placed at the screen's top left);
//   workspace_look_screenshots <folder> pdf [record.json [en|tl|cb]]
//     the A4 consultation, the complete scan report and the concise 58 mm
//     summary of the full fixture (or of the record file, in the language)
//     saved as PDFs (for pdftoppm);
//   workspace_look_screenshots <folder> intake <width>x<height>
//     the whole screen with the intake-only result dialog, from a temporary
//     data root holding the full fixture's client.

#include "RecordingContext.h"
#include "ResultsFixtures.h"

#include "consultation/core/ConsultationSummaryText.h"
#include "engine/IntakeWellnessEngine.h"
#include "knowledge/IntakeAssessment.h"
#include "report/ReceiptPrinting.h"
#include "results/IntakeWellnessResult.h"
#include "results/ResultPrintActions.h"
#include "results/ResultWorkspaceContext.h"
#include "results/ResultWorkspaceDialog.h"
#include "results/SmoothReportScrollArea.h"
#include "results/WorkspaceReadingPosition.h"
#include "storage/ProtectedDataStore.h"
#include "storage/WorkstationSettings.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kOrganisation = QStringLiteral("Screens Clinic");

void settle(int turns = 20)
{
    for (int i = 0; i < turns; ++i)
        QCoreApplication::processEvents();
}

void grabScreen(const QString &path)
{
    settle();
    QGuiApplication::primaryScreen()->grabWindow(0).save(path);
}

// The program's workstation: nothing is shown or opened; every message is
// printed to the warning stream on the way out.
vornexa::test::RecordingContext &screensContext()
{
    static vornexa::test::RecordingContext context;
    return context;
}

void printMessages()
{
    for (const QString &message : qAsConst(screensContext().presenter.messages))
        qWarning("%s", qPrintable(message));
}

ResultWorkspaceContext fixtureContext(const QString &fixture)
{
    ResultWorkspaceContext context;
    context.workstation = &screensContext();
    if (fixture.endsWith(QLatin1String(".json"))) {
        QFile file(fixture);
        if (file.open(QIODevice::ReadOnly))
            context.record = QJsonDocument::fromJson(file.readAll()).object();
        // A record written by hand gets the document and the assessment
        // the program makes for its client.
        if (!context.record.contains(QStringLiteral("wellness_consultation"))) {
            const QJsonObject client = context.record.value(QStringLiteral("client")).toObject();
            context.record.insert(QStringLiteral("wellness_consultation"), buildIntakeWellnessReport(client).document);
            context.record.insert(QStringLiteral("intake_assessment_47"), buildIntakeAssessment(client));
        }
    } else {
        context.record = vornexa::test::resultFixture(fixture);
    }
    context.completed = true;
    context.sessionId = context.record.value(QStringLiteral("session_id")).toString();
    context.scanTime = QDateTime::currentDateTime();
    context.preferencesOrganisation = kOrganisation;
    return context;
}

int look(const QString &folder, const QStringList &size, const QString &language)
{
    QSettings(kOrganisation, QStringLiteral("ReportPreferences"))
        .setValue(QStringLiteral("report_language"), language);
    std::unique_ptr<ResultWorkspaceDialog> dialog = ResultWorkspaceDialog::build(fixtureContext(QStringLiteral("full")));
    QSettings(kOrganisation, QStringLiteral("ReportPreferences")).remove(QStringLiteral("report_language"));
    if (!dialog)
        return 1;
    const QString name = QStringLiteral("%1/look-%2-%3x%4").arg(folder, language, size.value(0), size.value(1));
    dialog->setGeometry(0, 0, size.value(0).toInt(), size.value(1).toInt());
    dialog->show();
    grabScreen(name + QStringLiteral("-toolbar.png"));
    // Half way down, so the rail shows a later section.
    QScrollBar *bar = dialog->scrollArea()->verticalScrollBar();
    // The rail follows a scroll in a throttled pass.
    const auto scrollAndFollow = [&dialog, bar](int value) {
        QSignalSpy railPass(dialog->findChild<WorkspaceReadingPosition *>(),
                            &WorkspaceReadingPosition::sectionProgressUpdated);
        bar->setValue(value);
        railPass.wait(10000);
    };
    scrollAndFollow(bar->maximum() / 2);
    grabScreen(name + QStringLiteral("-middle.png"));
    scrollAndFollow(0);
    for (const char *button : {"vornTextSizeButton", "vornPrintReports"}) {
        auto *push = dialog->findChild<QPushButton *>(QLatin1String(button));
        if (!push || !push->menu())
            continue;
        push->menu()->popup(push->mapToGlobal(QPoint(0, push->height())));
        grabScreen(name + QStringLiteral("-menu-%1.png").arg(QLatin1String(button)));
        push->menu()->hide();
    }
    return 0;
}

int pdfs(const QString &folder, const QString &recordFile, const QString &language)
{
    QSettings(kOrganisation, QStringLiteral("ReportPreferences")).setValue(QStringLiteral("report_language"), language);
    const ResultWorkspaceContext context = fixtureContext(recordFile);
    std::unique_ptr<ResultWorkspaceDialog> dialog = ResultWorkspaceDialog::build(context);
    QSettings(kOrganisation, QStringLiteral("ReportPreferences")).remove(QStringLiteral("report_language"));
    if (!dialog)
        return 1;
    const QString summary = composeConsultationSummaryText(
        context.record, context.record.value(QStringLiteral("wellness_consultation")).toObject(), false, language);
    const ReceiptJobResult receipt = saveReceiptPdf58(summary, folder + QStringLiteral("/summary-58mm.pdf"));
    if (!receipt.ok)
        qWarning("%s", qPrintable(receipt.message));
    vornexa::test::RecordingContext &workstation = screensContext();
    const QJsonObject record = context.record;
    ResultPrintActions actions(
        workstation, dialog.get(), [record] { return record; }, dialog->values().report, dialog->values().language);
    workstation.saveAnswer = folder + QStringLiteral("/a4-consultation.pdf");
    const QString a4 = actions.saveA4ConsultationPdf();
    workstation.saveAnswer = folder + QStringLiteral("/complete-report.pdf");
    const QString complete = actions.exportCompleteScanReportPdf();
    printMessages();
    return a4.isEmpty() || complete.isEmpty() ? 1 : 0;
}

int intake(const QString &folder, const QStringList &size)
{
    QTemporaryDir root;
    qputenv("HALCYRENTIX_DATA_ROOT", root.path().toUtf8());
    if (!prepareProtectedStorage())
        return 1;
    const QJsonObject client =
        vornexa::test::resultFixture(QStringLiteral("full")).value(QStringLiteral("client")).toObject();
    if (!saveProtectedJson(QStringLiteral("last_patient_info.json"), QJsonDocument(client)))
        return 1;
    QWidget backdrop;
    backdrop.setGeometry(0, 0, size.value(0).toInt(), size.value(1).toInt());
    backdrop.show();
    IntakeWellnessResult result(&screensContext());
    result.setDialogRunner([&folder](QDialog &dialog) {
        dialog.show();
        grabScreen(folder + QStringLiteral("/intake-result.png"));
    });
    const QString pdf = result.showIntakeWellnessResult(&backdrop);
    printMessages();
    if (!pdf.isEmpty())
        QFile::copy(pdf, folder + QStringLiteral("/intake-4-page.pdf"));
    return pdf.isEmpty() ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Halcyrentix"));
    QCoreApplication::setApplicationName(QStringLiteral("HalcyrentixScreens"));
    const QStringList arguments = app.arguments();
    if (arguments.size() < 3)
        return 2;
    const QString folder = QDir(arguments.at(1)).absolutePath();
    const QString mode = arguments.at(2);
    const QStringList size = arguments.value(3).split(QLatin1Char('x'));
    QDir().mkpath(folder);
    if (mode == QLatin1String("look"))
        return look(folder, size, arguments.value(4, QStringLiteral("en")));
    if (mode == QLatin1String("pdf"))
        return pdfs(folder, arguments.value(3, QStringLiteral("full")), arguments.value(4, QStringLiteral("en")));
    if (mode == QLatin1String("intake"))
        return intake(folder, size);
    return 2;
}
