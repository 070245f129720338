// Renders the body report page, Thermal Printer Setup and the 58 mm summary
// dialog, with the clinic theme, to PNG files in the given folder, on the
// print system named by CUPS_SERVER. Run it on an X display to look at them
// as an operator sees them:  DISPLAY=:98 report_screenshots /tmp/shots

#include "RecordingContext.h"
#include "ReportFixtures.h"
#include "ReportTestDoubles.h"

#include "consultation/core/ConsultationSummaryText.h"
#include "report/PrinterListing.h"
#include "report/SystemPrinterDirectory.h"
#include "report/ThermalPrinterSetupDialog.h"
#include "report/ThermalSummaryDialog.h"
#include "report/VornBodyReportWidget.h"
#include "workspace/ClinicTheme.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>

using vornexa::test::RecordingContext;

namespace {

void settle()
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

void shoot(QWidget *widget, const QString &path)
{
    widget->show();
    widget->raise();
    settle();
    widget->grab().save(path);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    installClinicTheme(&app);
    applyClinicTheme(&app);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    RecordingContext context;
    const QJsonObject record = reportfixtures::completedScan();

    VornBodyReportWidget page(record, context);
    page.resize(1280, 860);
    shoot(&page, folder + QStringLiteral("/page-overview.png"));
    page.findChild<QListWidget *>(QStringLiteral("bodyReportCategories"))->setCurrentRow(7);
    page.findChild<QComboBox *>(QStringLiteral("bodyReportTextSize"))->setCurrentIndex(2);
    shoot(&page, folder + QStringLiteral("/page-topic7-xl.png"));
    page.findChild<QCheckBox *>(QStringLiteral("bodyReportPatientView"))->setChecked(true);
    shoot(&page, folder + QStringLiteral("/page-patient-view.png"));
    page.findChild<QCheckBox *>(QStringLiteral("bodyReportPatientView"))->setChecked(false);
    page.findChild<QLineEdit *>(QStringLiteral("bodyReportSearch"))->setText(QStringLiteral("zzz"));
    shoot(&page, folder + QStringLiteral("/page-no-match.png"));
    page.hide();

    // Read once: the dialogs then fill their lists at once from it.
    const PrinterListing read = systemPrinterDirectory().listing();
    const HeldPrinterListing printers(read);
    for (const QString &name : read.names) {
        ThermalPrinterSetupDialog setup(context, printers, QStringLiteral("Harbor Wellness Clinic"),
                                        QStringLiteral("Receipt58"));
        auto *list = setup.findChild<QComboBox *>(QStringLiteral("thermalPrinterList"));
        list->setCurrentIndex(list->findData(name));
        shoot(&setup, folder + QStringLiteral("/setup-%1.png").arg(name));
    }

    if (read.names.isEmpty()) {
        // No printer, or no print system to list them: the dialog says which.
        ThermalPrinterSetupDialog setup(context, printers, QStringLiteral("Harbor Wellness Clinic"),
                                        QStringLiteral("Receipt58"));
        shoot(&setup, folder + QStringLiteral("/setup-no-list.png"));
    }

    const QJsonObject consultation = record.value(QStringLiteral("wellness_consultation")).toObject();
    ThermalSummaryDialog summary(context, printers, QStringLiteral("Receipt58"), [&](bool extended) {
        return composeConsultationSummaryText(record, consultation, extended, QStringLiteral("en"));
    });
    shoot(&summary, folder + QStringLiteral("/summary-concise.png"));
    summary.findChild<QComboBox *>(QStringLiteral("vornReceiptContent"))->setCurrentIndex(1);
    shoot(&summary, folder + QStringLiteral("/summary-extended.png"));
    return 0;
}
