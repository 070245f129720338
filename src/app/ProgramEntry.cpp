#include "app/ProgramEntry.h"

#include "app/AppConstants.h"
#include "app/BaseStyleSheet.h"
#include "app/CommandLineModes.h"
#include "app/InstanceLock.h"
#include "app/ScanCompletionProbe.h"
#include "app/StartupProbe.h"
#include "device/VornProbe.h"
#include "knowledge/KnowledgeBaseSchema.h"
#include "liveblood/LiveBloodConstants.h"
#include "platform/CoreDumps.h"
#include "platform/DataProtection.h"
#include "platform/LogFormat.h"
#include "report/PrintJobs.h"
#include "storage/AppConfigStore.h"
#include "storage/Branding.h"
#include "storage/ClientIntakeConstants.h"
#include "storage/ClientIntakeRecord.h"
#include "storage/ClientList.h"
#include "storage/PrivateFiles.h"
#include "storage/ProtectedDataStore.h"
#include "storage/StorageLogging.h"
#include "storage/UnfinishedWrites.h"
#include "storage/WorkstationSettings.h"
#include "workspace/CameraViewer.h"
#include "workspace/ClinicTheme.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFont>
#include <QIcon>
#include <QJsonArray>
#include <QJsonObject>
#include <QLockFile>
#include <QMessageBox>
#include <QScreen>

#include <cstdio>
#include <memory>

namespace {

// Said on the terminal too when there is no screen for a box.
constexpr char kStartupErrorTitle[] = "Startup Error";
constexpr char kStartupErrorText[] = "VORNEXA could not access its application folder.";

void applyApplicationIdentity()
{
    // No display name: the toolkit would append it to every title. Every
    // window and box sets its own title instead.
    QApplication::setWindowIcon(QIcon(app::windowIconResource));
    QCoreApplication::setOrganizationName(app::organizationName);
    QCoreApplication::setOrganizationDomain(app::organizationDomain);
    QCoreApplication::setApplicationName(app::applicationName);
    QCoreApplication::setApplicationVersion(app::applicationVersion);
}

int failWithBox(QMessageBox::Icon icon, const QString &title, const QString &text, int exitCode)
{
    // Said on the terminal too, for whoever started the program from one
    // and for the session's log.
    std::fprintf(stderr, "%s: %s\n", title.toLocal8Bit().constData(), text.toLocal8Bit().constData());
    // The text may quote a file (a settings refusal): shown as written.
    QMessageBox box(icon, title, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return exitCode;
}

// Test aid (VORNEXA_RESUME_STORED_CLIENT=1): the stored intake record becomes
// the active client, exactly as the client record dialog leaves it after a
// save of a new client. Lets a scripted session reach the scan without
// typing into the dialog.
void resumeStoredClient(CameraViewer *window)
{
    const QJsonObject record = loadClientIntakeRecord();
    if (record.value(QLatin1String(intake::kKeyName)).toString().trimmed().isEmpty())
        return;
    ClientIntakeAnswers answers;
    for (auto it = record.constBegin(); it != record.constEnd(); ++it) {
        if (it.value().isString())
            answers.values.insert(it.key(), it.value().toString());
    }
    answers.male = record.value(QLatin1String(intake::kKeyGender)).toString() != QLatin1String(intake::kSexFemale);
    const QJsonArray conditions = record.value(QLatin1String(intake::kKeyConditions)).toArray();
    for (const QJsonValue &condition : conditions)
        answers.conditions << condition.toString();
    answers.concerns = answers.value(intake::kKeyConcerns);
    answers.goal = answers.value(intake::kKeyGoals);

    window->resetScanForNewSession();
    applyActiveClient(answers, window->activeClient());
    window->showClientSummary();
    window->updateWorkflowStatus();
}

QString withErrorText(const QString &text, const QString &error)
{
    return text + QStringLiteral("\n\n") + error;
}

// Workstation start: everything after the command-line modes. The lock is
// taken before any configuration or data file is read or written, so a
// second instance stops without touching them.
int runWorkstation(QApplication &application, const QElapsedTimer &sinceEntry)
{
    application.setStyleSheet(baseApplicationStyleSheet());

    QString error;
    if (!homeFoldersAreKnown(&error))
        return failWithBox(QMessageBox::Critical, QStringLiteral("Storage Error"),
                           dataFolderFailureText(DataFolderState::CannotCreate, error), app::exitStorageFailure);

    // Client data lives here: new folders are owner-only from the start, and
    // one that was not is narrowed. Another user's is left as it is.
    const QString dataRoot = dataRootPath();
    const DataFolderState dataFolder = makeDataFolder(dataRoot, &error);
    if (dataFolder != DataFolderState::Usable)
        return failWithBox(QMessageBox::Critical, QStringLiteral("Storage Error"),
                           dataFolderFailureText(dataFolder, error), app::exitStorageFailure);

    const QString lockPath = QDir(dataRoot).filePath(app::lockFileName);
    QLockFile instanceLock(lockPath);
    instanceLock.setStaleLockTime(app::lockStaleMs);
    error.clear();
    switch (takeInstanceLock(instanceLock, lockPath, &error)) {
    case InstanceLockResult::Taken: break;
    case InstanceLockResult::HeldByAnother:
        return failWithBox(
            QMessageBox::Information, QStringLiteral("VORNEXA Is Already Running"),
            QStringLiteral("Open the existing VORNEXA window. If it has just closed, wait a moment and try again."),
            app::exitAlreadyRunning);
    case InstanceLockResult::Failed:
        return failWithBox(QMessageBox::Critical, QStringLiteral("Storage Error"),
                           dataFolderFailureText(DataFolderState::CannotLock, error), app::exitStorageFailure);
    }

    // Everything else that may refuse the start is asked before the first
    // write: a refused start leaves the settings, the key and the data as
    // they were.
    error.clear();
    if (!checkAppConfig(&error))
        return failWithBox(QMessageBox::Critical, QStringLiteral("Settings Error"),
                           withErrorText(app::settingsErrorText, error), app::exitFailure);
    error.clear();
    if (!checkProtectedStorage(&error))
        return failWithBox(QMessageBox::Critical, QStringLiteral("Protected Data Error"),
                           withErrorText(app::protectedDataErrorText, error), app::exitFailure);
    error.clear();
    if (!loadAppConfig(&error))
        return failWithBox(QMessageBox::Critical, QStringLiteral("Settings Error"),
                           withErrorText(app::settingsErrorText, error), app::exitFailure);
    error.clear();
    if (!prepareProtectedStorage(&error))
        return failWithBox(QMessageBox::Critical, QStringLiteral("Protected Data Error"),
                           withErrorText(app::protectedDataErrorText, error), app::exitFailure);
    QStringList keptCopies;
    clearUnfinishedWrites(&keptCopies);
    // A print killed by an earlier version left the client's pages in the
    // shared temporary folder; prints hand their pages over from memory now.
    removeLeftPrintJobFiles(QDir::tempPath());

    // The knowledge base holds intake answers while a report is built: its
    // folder and file are owner-only before SQLite first opens it.
    QStringList privacyNotices;
    QString notice;
    if (!makePrivateFile(knowledgeBasePath(), &notice))
        qCWarning(lcClientData, "Could not prepare the private knowledge base file %s",
                  qPrintable(knowledgeBasePath()));
    if (!notice.isEmpty())
        privacyNotices << notice;
    // The key and the settings are never shared through a second name
    // either; the leftovers of a key being made are gone by now.
    notice = DataProtection::keepKeyToItself();
    if (!notice.isEmpty())
        privacyNotices << notice;
    notice = linkedSettingsNotice();
    if (!notice.isEmpty())
        privacyNotices << notice;

    // Only what the program writes there: the field picture of the image
    // review. Nothing of the program's own is written in the speech cache,
    // so whatever a person keeps there stays.
    pruneCacheFiles(app::visionCacheFolder, app::visionCacheDays, app::visionCacheBytes,
                    {QString::fromUtf8(LiveBloodConstants::kFieldFileName).mid(1)});

    // The theme's style sheet replaces the base one, which has styled only
    // the start-up message boxes above.
    installClinicTheme(&application);
    loadWorkstationSettings();
    clientList() = loadClients();
    applyBrandingGlobals();
    applyClinicTheme(&application);

    auto window = std::make_unique<CameraViewer>();
    // Without a window manager (a kiosk X session) the full-screen state
    // alone leaves the window at its initial size: give it the screen too.
    if (const QScreen *screen = window->screen())
        window->setGeometry(screen->geometry());
    window->setWindowState(Qt::WindowFullScreen);
    window->show();
    // Said once per start: secrets the keyring could not take are still in
    // plain text in the configuration file.
    const QString keyringNotice = keyringUnavailableNotice();
    if (!keyringNotice.isEmpty())
        window->appendActivityLog(app::settingsLogTag, keyringNotice);
    for (const QString &told : privacyNotices)
        window->appendActivityLog(app::storeLogTag, told);
    // Copies a killed save left that held more than their data files: set
    // aside or put back, said once.
    for (const QString &notice : keptCopies)
        window->appendActivityLog(app::storeLogTag, notice);
    if (StartupProbe::requested())
        StartupProbe::watch(window.get(), sinceEntry);
    if (scanCompletionProbeRequested())
        watchScanCompletions(window.get());
    if (qgetenv(app::resumeStoredClientVariable) == "1")
        resumeStoredClient(window.get());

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
    // Before anything else: the help only prints.
    if (wantsHelp(argc, argv))
        return runHelpMode();
    QElapsedTimer sinceEntry;
    sinceEntry.start();
    // Before any client data or secret is read: a crash leaves no core file.
    if (!keepOutOfCoreDumps())
        std::fprintf(stderr, "Core dumps could not be turned off for this process.\n");
    // Before anything is created: the lock, the settings, the caches and
    // every export are owner-only whatever umask the program was started
    // with.
    keepNewFilesPrivate();
    const bool headless = wantsHeadlessMode(argc, argv);
    const bool selfCheck = wantsSelfCheck(argc, argv);
    // The command-line modes need no display.
    if (headless && qEnvironmentVariableIsEmpty(app::qpaPlatformVariable))
        qputenv(app::qpaPlatformVariable, app::headlessPlatform);

    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication application(argc, argv);
    applyApplicationIdentity();
    installLogFormat();

    const QString applicationFolder = QCoreApplication::applicationDirPath();
    if (applicationFolder.isEmpty() || !QDir::setCurrent(applicationFolder)) {
        // A modal box would wait forever on the headless platform.
        if (headless) {
            std::fprintf(stderr, "%s: %s\n", kStartupErrorTitle, kStartupErrorText);
            return app::exitFailure;
        }
        return failWithBox(QMessageBox::Critical, QString::fromUtf8(kStartupErrorTitle),
                           QString::fromUtf8(kStartupErrorText), app::exitFailure);
    }

    const QStringList arguments = QCoreApplication::arguments();
    if (selfCheck)
        return runSelfCheckMode(arguments, applicationFolder);
    if (arguments.contains(app::usbDevicesOption) || arguments.contains(app::vornDevicesOption))
        return runUsbDeviceListMode();
    if (arguments.contains(app::vornProbeOption))
        return runVornProbeMode();

    return runWorkstation(application, sinceEntry);
}
