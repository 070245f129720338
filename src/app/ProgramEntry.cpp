#include "app/ProgramEntry.h"

#include "app/AppConstants.h"
#include "app/BaseStyleSheet.h"
#include "app/CommandLineModes.h"
#include "app/StartWindow.h"
#include "device/VornProbe.h"
#include "storage/AppConfigStore.h"
#include "storage/Branding.h"
#include "storage/PrivateFiles.h"
#include "storage/ProtectedDataStore.h"
#include "storage/WorkstationSettings.h"
#include "workspace/ClinicTheme.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QIcon>
#include <QLockFile>
#include <QMessageBox>

#include <cstdio>
#include <memory>

namespace {

void applyApplicationIdentity()
{
    QApplication::setApplicationDisplayName(app::displayName);
    QApplication::setWindowIcon(QIcon(app::windowIconResource));
    QCoreApplication::setOrganizationName(app::organizationName);
    QCoreApplication::setOrganizationDomain(app::organizationDomain);
    QCoreApplication::setApplicationName(app::applicationName);
    QCoreApplication::setApplicationVersion(app::applicationVersion);
}

int failWithBox(QMessageBox::Icon icon, const QString &title, const QString &text, int exitCode)
{
    if (icon == QMessageBox::Critical)
        QMessageBox::critical(nullptr, title, text);
    else
        QMessageBox::information(nullptr, title, text);
    return exitCode;
}

QString withErrorText(const QString &text, const QString &error)
{
    return text + QStringLiteral("\n\n") + error;
}

// Workstation start: everything after the command-line modes. The lock is
// taken before any configuration or data file is read or written, so a
// second instance stops without touching them.
int runWorkstation(QApplication &application)
{
    application.setStyleSheet(baseApplicationStyleSheet());

    // Client data lives here: new folders are owner-only from the start.
    const QString dataRoot = dataRootPath();
    if (dataRoot.isEmpty() || !makePrivateFolder(dataRoot))
        return failWithBox(QMessageBox::Critical, app::storageErrorTitle, app::storageErrorText,
                           app::exitFailure);

    QLockFile instanceLock(QDir(dataRoot).filePath(app::lockFileName));
    instanceLock.setStaleLockTime(app::lockStaleMs);
    if (!instanceLock.tryLock(app::lockAttemptMs))
        return failWithBox(QMessageBox::Information, app::alreadyRunningTitle, app::alreadyRunningText,
                           app::exitAlreadyRunning);

    QString error;
    if (!loadAppConfig(&error))
        return failWithBox(QMessageBox::Critical, app::settingsErrorTitle,
                           withErrorText(app::settingsErrorText, error), app::exitFailure);
    error.clear();
    if (!prepareProtectedStorage(&error))
        return failWithBox(QMessageBox::Critical, app::protectedDataErrorTitle,
                           withErrorText(app::protectedDataErrorText, error), app::exitFailure);

    pruneCacheFiles(app::speechCacheFolder, app::speechCacheDays, app::speechCacheBytes);
    pruneCacheFiles(app::visionCacheFolder, app::visionCacheDays, app::visionCacheBytes);

    // The theme's style sheet replaces the base one, which has styled only
    // the start-up message boxes above.
    installClinicTheme(&application);
    loadWorkstationSettings();
    // The client list joins here once it is part of the build.
    applyBrandingGlobals();
    applyClinicTheme(&application);

    const Branding branding = loadBranding();
    auto window = std::make_unique<StartWindow>(clinicName(), branding.productName);
    window->setWindowState(Qt::WindowFullScreen);
    window->show();

    // After the branding load this holds the branding's font size.
    const int pointSize = workstationSettings().fontPointSize;
    if (pointSize > 0) {
        QFont font = QApplication::font();
        font.setPointSize(pointSize);
        QApplication::setFont(font);
    }

    const int result = application.exec();
    window.reset();
    instanceLock.unlock();
    return result;
}

} // namespace

int runVornexa(int argc, char **argv)
{
    const bool headless = wantsHeadlessMode(argc, argv);
    const bool selfCheck = wantsSelfCheck(argc, argv);
    // The command-line modes need no display.
    if (headless && qEnvironmentVariableIsEmpty(app::qpaPlatformVariable))
        qputenv(app::qpaPlatformVariable, app::headlessPlatform);

    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication application(argc, argv);
    applyApplicationIdentity();

    const QString applicationFolder = QCoreApplication::applicationDirPath();
    if (applicationFolder.isEmpty() || !QDir::setCurrent(applicationFolder)) {
        // A modal box would wait forever on the headless platform.
        if (headless) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(app::startupErrorTitle),
                         qPrintable(app::startupErrorText));
            return app::exitFailure;
        }
        return failWithBox(QMessageBox::Critical, app::startupErrorTitle, app::startupErrorText,
                           app::exitFailure);
    }

    const QStringList arguments = QCoreApplication::arguments();
    if (selfCheck)
        return runSelfCheckMode(arguments, applicationFolder);
    if (arguments.contains(app::usbDevicesOption) || arguments.contains(app::vornDevicesOption))
        return runUsbDeviceListMode();
    if (arguments.contains(app::vornProbeOption))
        return runVornProbeMode();

    return runWorkstation(application);
}
