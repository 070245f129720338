// Renders the consent checklist and every tab of the client record dialog,
// with the clinic theme, to PNG files in the given folder. Run it on a real X
// display of the workstation's size to look at the dialogs as an operator
// sees them:  DISPLAY=:98 intake_screenshots /tmp/shots

#include "storage/ClientIntakeRecord.h"
#include "workspace/ClientRecordDialog.h"
#include "workspace/ClinicTheme.h"
#include "workspace/DisclaimerDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>

namespace {

// Handling one event can post others, such as the layout and repaint requests that follow a show
// or a tab change, so the queue is worked through ten times. The number of rounds is fixed;
// nothing checks that the queue is empty afterwards.
void settle()
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
}

// The widget is drawn into a pixmap, so other windows lying over it do not show in the picture.
// False means the file could not be written.
bool save(QWidget *widget, const QString &path)
{
    settle();
    return widget->grab().save(path);
}

} // namespace

// Exits with 0 when every picture was saved, 1 when at least one was not, and 2 when no folder was
// given.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Halcyrentix"));
    QCoreApplication::setApplicationName(QStringLiteral("Halcyrentix"));
    if (argc < 2) {
        QTextStream(stderr) << "usage: intake_screenshots <folder>\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    installClinicTheme(&app);
    applyClinicTheme(&app);

    // The size goes into each file name, so runs on different screens do not overwrite each other:
    // 1366 by 768 available pixels give "-1366x768".
    const QSize screen = QGuiApplication::primaryScreen()->availableSize();
    const QString suffix = QStringLiteral("-%1x%2").arg(screen.width()).arg(screen.height());
    // The &= below does not short-circuit, so after one failed picture the rest are still taken.
    bool ok = true;

    {
        DisclaimerDialog checklist;
        checklist.show();
        ok &= save(&checklist, folder + QStringLiteral("/checklist") + suffix + QStringLiteral(".png"));
        checklist.checkBoxes().at(0)->setChecked(true);
        checklist.checkBoxes().at(1)->setChecked(true);
        ok &= save(&checklist, folder + QStringLiteral("/checklist-two") + suffix + QStringLiteral(".png"));
    }

    ActiveClient active;
    for (bool edit : {false, true}) {
        ClientRecordDialog dialog(edit ? ClientRecordDialog::Mode::Edit : ClientRecordDialog::Mode::NewRecord, &active);
        dialog.resize(ClientRecordDialog::openingSize(screen));
        dialog.show();
        if (edit) {
            dialog.requiredFields().at(0)->setText(QStringLiteral("Maria Dela Cruz"));
            dialog.requiredFields().at(3)->setText(QString());
            dialog.saveClientIntake(); // shows the required-field message
        }
        // Tab 0 of the new-record dialog becomes "/dialog-new-0" plus the size suffix.
        for (int i = 0; i < dialog.tabs()->count(); ++i) {
            dialog.tabs()->setCurrentIndex(i);
            const QString name = QStringLiteral("/dialog-%1-%2").arg(edit ? "edit" : "new").arg(i);
            ok &= save(&dialog, folder + name + suffix + QStringLiteral(".png"));
        }
        dialog.reject();
    }

    {
        // Shown with show() and not exec(), which would wait for the operator before the picture
        // is taken.
        QMessageBox chart(QMessageBox::Information, QStringLiteral("CDC screening weight chart"),
                          ClientRecordDialog::weightChartText(), QMessageBox::Ok);
        chart.show();
        ok &= save(&chart, folder + QStringLiteral("/weight-chart") + suffix + QStringLiteral(".png"));
    }
    return ok ? 0 : 1;
}
