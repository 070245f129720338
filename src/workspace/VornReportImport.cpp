#include "workspace/VornReportImport.h"

#include "report/DocumentsFilePath.h"
#include "storage/AppConfigStore.h"
#include "storage/ClientIntakeRecord.h"
#include "storage/ClientList.h"
#include "storage/StorageConstants.h"
#include "storage/WorkstationContext.h"
#include "storage/WorkstationSettings.h"
#include "workspace/VornImportConstants.h"
#include "workspace/WorkspaceColors.h"
#include "workspace/VornReportDialog.h"
#include "workspace/VornReportImportHost.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLabel>
#include <QPointer>
#include <QStandardPaths>
#include <QTextCodec>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace C = VornImportConstants;

namespace {

constexpr char kTextNotUtf8[] = "The report is not UTF-8 text. Export it as UTF-8 CSV, JSON or text.";
constexpr char kTitleUnsupported[] = "Unsupported report";
constexpr char kTextWrongSize[] = "Choose a non-empty report no larger than 2 MB.";
constexpr char kTextCannotOpen[] = "The selected report could not be opened.";
constexpr char kTitleImportFailed[] = "VORN import failed";

// UTF-16 without a byte-order mark: ASCII text in it has a zero byte in
// every pair, always on the same side.
bool looksLikeUtf16(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return true;
    if (bytes.size() % 2 != 0)
        return false;
    int zerosEven = 0;
    int zerosOdd = 0;
    for (int i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) == '\0')
            ++(i % 2 == 0 ? zerosEven : zerosOdd);
    }
    const int zeros = zerosEven + zerosOdd;
    return zeros > 0 && (zerosEven == 0 || zerosOdd == 0) && zeros * 4 >= bytes.size();
}

// Every byte belongs to a complete, well-formed UTF-8 sequence (a leading
// byte-order mark included).
bool isUtf8(const QByteArray &bytes)
{
    QTextCodec *codec = QTextCodec::codecForMib(106);
    QTextCodec::ConverterState state;
    codec->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

// Opens path for reading only when it is a regular file, after following
// links. A device is never opened (opening a serial port or a tape already
// acts on it); O_NONBLOCK keeps a FIFO put in place after the first look
// from holding the open, and the second look closes it again unread.
bool openRegularFile(const QString &path, QFile *file)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (::stat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

} // namespace

VornReportImport::VornReportImport(VornReportImportHost &host, WorkstationContext &context, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_context(context)
    , m_worker(new VornImportWorker(this))
{
    connect(m_worker, &VornImportWorker::prepared, this, &VornReportImport::onPrepared);
}

VornReportImport::~VornReportImport()
{
    // An outcome that arrives after this is dropped with the worker's
    // queued calls; what matters is that the save itself completes.
    m_worker->waitUntilIdle(-1);
}

void VornReportImport::run()
{
    if (workstationSettings().deviceMode != QLatin1String(C::kDeviceModeVorn))
        return;
    // Without a client the session store refuses any file: the operator
    // hears it before choosing one, not after.
    if (!m_host.importActiveClient().hasClient()) {
        warn(QString::fromUtf8(C::kTitleNotAccepted), QString::fromUtf8(storage::kMsgVornNoClient));
        return;
    }
    const QString path = m_context.chooseOpenFileName(
        QString::fromUtf8("Import VORN device report"), startFolder(),
        QString::fromUtf8(
            "Supported reports (*.csv *.json *.txt);;CSV report (*.csv);;JSON report (*.json);;Text report (*.txt)"),
        m_host.importParentWidget());
    if (path.isEmpty())
        return;
    importFile(path);
}

void VornReportImport::importFile(const QString &path)
{
    m_host.appendImportActivityLog(
        QString::fromUtf8(C::kLogTag),
        QString::fromUtf8("Local device report selected: %1").arg(QFileInfo(path).fileName()));
    m_worker->enqueue(VornImportRequest{path, clientObject(), deviceObject()});
}

void VornReportImport::setSaveFunction(VornImportWorker::SaveFunction save)
{
    m_worker->setSaveFunction(std::move(save));
}

bool VornReportImport::isBusy() const
{
    return m_worker->isBusy();
}

bool VornReportImport::waitUntilIdle(int timeoutMs)
{
    return m_worker->waitUntilIdle(timeoutMs);
}

void VornReportImport::onPrepared(const VornImportOutcome &outcome)
{
    m_outcomes.append(outcome);
    presentNext();
}

void VornReportImport::presentNext()
{
    // A review dialog runs its own event loop: an import that ends while it
    // is open waits until the operator has closed it.
    if (m_presenting)
        return;
    QPointer<VornReportImport> alive(this);
    while (alive && !m_outcomes.isEmpty()) {
        m_presenting = true;
        const bool reviewed = present(m_outcomes.takeFirst());
        if (!alive)
            return;
        m_presenting = false;
        Q_EMIT finished(reviewed);
    }
}

bool VornReportImport::present(const VornImportOutcome &outcome)
{
    // A stored session is the window's current result even when its PDF
    // failed.
    if (!outcome.record.isEmpty())
        m_host.setImportedResult(outcome.record);
    if (!outcome.warningTitle.isEmpty()) {
        warn(outcome.warningTitle, outcome.warningText);
        return false;
    }

    // The records were written on the worker; the window's copy of the
    // client list follows the saved one here, on its own thread.
    if (!outcome.savedClients.isEmpty())
        clientList() = outcome.savedClients;
    const QStringList &recordFailures = outcome.recordFailures;
    m_host.appendImportActivityLog(QString::fromUtf8(C::kLogTag),
                                   QString::fromUtf8("Offline wellness report generated and saved locally"));
    for (const QString &failure : recordFailures)
        m_host.appendImportActivityLog(QString::fromUtf8(C::kLogTag), failure);

    m_host.setReportReviewText(outcome.reviewText);
    if (QLabel *status = m_host.importStatusLabel())
        status->setText(QString::fromUtf8("VORN report loaded \u00B7 operator review ready"));

    // Remembering the folder and the import is a convenience: a failed
    // configuration write does not undo the import.
    const QFileInfo info(outcome.path);
    workstationSettings().reportImportFolder = info.absolutePath();
    saveWellnessDeviceConfig();
    updateAppConfig(
        [&outcome](QJsonObject &configuration) { recordLastImport(configuration, outcome.path, outcome.bytes); });

    VornReportDialog dialog(m_context, info.fileName(), outcome.reviewText, outcome.pdfPath,
                            m_host.importParentWidget());
    if (QLabel *camera = m_host.cameraViewLabel())
        showReportLoadedCard(camera, info.fileName());
    m_host.refreshWorkflowStatus();
    dialog.exec();

    // The review comes first: the report exists and the operator may want
    // it; what was not recorded is said once it is closed.
    if (!recordFailures.isEmpty())
        warn(QString::fromUtf8("Report records not updated"),
             recordFailures.join(QString::fromUtf8(C::kRecordsFailedJoin)));
    return true;
}

VornReportImport::Check VornReportImport::checkReportFile(const QString &path, QByteArray *bytes,
                                                          const std::function<void()> &afterRead)
{
    QFile file;
    if (!openRegularFile(path, &file))
        return {QString::fromUtf8(kTitleImportFailed), QString::fromUtf8(kTextCannotOpen)};
    struct stat before;
    if (::fstat(file.handle(), &before) != 0)
        return {QString::fromUtf8(kTitleImportFailed), QString::fromUtf8(kTextCannotOpen)};
    const qint64 size = qint64(before.st_size);
    if (size < 1 || size > C::kMaxReportBytes)
        return {QString::fromUtf8(kTitleImportFailed), QString::fromUtf8(kTextWrongSize)};
    // Read one byte past the limit: a file that grew after the size check
    // is still refused rather than read without bound.
    *bytes = file.read(C::kMaxReportBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return {QString::fromUtf8(kTitleImportFailed), QString::fromUtf8(kTextCannotOpen)};
    if (afterRead)
        afterRead();
    // Only the report as it was when read whole is taken: the device's
    // software may still be writing it.
    if (const Check changed = checkReadWhole(path, file.handle(), before, *bytes); !changed.title.isEmpty())
        return changed;
    if (bytes->isEmpty() || bytes->size() > C::kMaxReportBytes)
        return {QString::fromUtf8(kTitleImportFailed), QString::fromUtf8(kTextWrongSize)};
    // UTF-16 holds zero bytes too, but it is text in the wrong encoding,
    // not a binary report.
    if (looksLikeUtf16(*bytes))
        return {QString::fromUtf8(kTitleUnsupported), QString::fromUtf8(kTextNotUtf8)};
    if (bytes->contains('\0'))
        return {QString::fromUtf8(kTitleUnsupported),
                QString::fromUtf8(
                    "This appears to be a binary report. Export CSV, JSON, or plain text from the VORN software.")};
    // Anything else would be stored with replacement characters in place
    // of the device's letters and units.
    if (!isUtf8(*bytes))
        return {QString::fromUtf8(kTitleUnsupported), QString::fromUtf8(kTextNotUtf8)};
    if (QFileInfo(path).suffix().toLower() == QLatin1String(C::kJsonSuffix)) {
        QJsonParseError error;
        QJsonDocument::fromJson(*bytes, &error);
        if (error.error != QJsonParseError::NoError)
            return {QString::fromUtf8("Invalid JSON report"),
                    QString::fromUtf8("The VORN JSON export could not be read: %1").arg(error.errorString())};
    }
    return {};
}

VornReportImport::Check VornReportImport::checkReadWhole(const QString &path, int fd, const struct stat &before,
                                                         const QByteArray &bytes)
{
    const auto sameFile = [&before](const struct stat &now) {
        return now.st_dev == before.st_dev && now.st_ino == before.st_ino && now.st_size == before.st_size
               && now.st_mtim.tv_sec == before.st_mtim.tv_sec && now.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
    };
    const auto refusal = [](const char *text) {
        return Check{QString::fromUtf8(kTitleImportFailed), QString::fromUtf8(text)};
    };
    constexpr char kTextChanged[] =
        "The report changed while it was read; import it again once the device software has finished.";
    constexpr char kTextCut[] = "The report was cut short while it was read; import it again once the device "
                                "software has finished.";
    struct stat now;
    if (::fstat(fd, &now) != 0)
        return refusal(kTextChanged);
    if (qint64(bytes.size()) < qint64(before.st_size) || now.st_size < before.st_size)
        return refusal(kTextCut);
    if (!sameFile(now) || qint64(bytes.size()) != qint64(before.st_size))
        return refusal(kTextChanged);
    // A file written a moment ago may get its next piece in a moment: it is
    // taken once it has stood still, and only as it was read.
    const qint64 modifiedMs = qint64(now.st_mtim.tv_sec) * 1000 + now.st_mtim.tv_nsec / 1000000;
    const qint64 age = QDateTime::currentMSecsSinceEpoch() - modifiedMs;
    if (age < C::kReportSettleMs) {
        QThread::msleep(ulong(C::kReportSettleMs - std::max<qint64>(age, 0)));
        if (::fstat(fd, &now) != 0 || now.st_size < before.st_size)
            return refusal(kTextCut);
        if (!sameFile(now))
            return refusal(kTextChanged);
        // Two writes within one tick of the file system's clock leave the
        // same time: the bytes themselves are read again.
        QByteArray again(bytes.size() + 1, Qt::Uninitialized);
        qint64 got = 0;
        while (got < again.size()) {
            const ssize_t n = ::pread(fd, again.data() + got, std::size_t(again.size() - got), off_t(got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += n;
        }
        if (got != bytes.size() || std::memcmp(again.constData(), bytes.constData(), std::size_t(got)) != 0)
            return refusal(got < bytes.size() ? kTextCut : kTextChanged);
    }
    // Still the file at the name: one put in its place meanwhile is another
    // report.
    struct stat named;
    if (::stat(QFile::encodeName(path).constData(), &named) != 0 || !sameFile(named))
        return refusal(kTextChanged);
    return {};
}

QString VornReportImport::startFolder()
{
    const QString folder = workstationSettings().reportImportFolder;
    if (!folder.isEmpty() && QDir(folder).exists())
        return folder;
    return documentsFolder();
}

void VornReportImport::recordLastImport(QJsonObject &configuration, const QString &path, const QByteArray &bytes)
{
    QJsonObject lastImport = configuration.value(QString::fromUtf8(C::kKeyLastImport)).toObject();
    lastImport.insert(QString::fromUtf8(C::kKeyFileName), QFileInfo(path).fileName());
    lastImport.insert(QString::fromUtf8(C::kKeySha256),
                      QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
    lastImport.insert(QString::fromUtf8(C::kKeyImportedAt), QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    configuration.insert(QString::fromUtf8(C::kKeyLastImport), lastImport);
}

void VornReportImport::showReportLoadedCard(QLabel *label, const QString &fileName)
{
    if (!label)
        return;
    label->clear();
    label->setTextFormat(Qt::RichText);
    label->setAlignment(Qt::AlignCenter);
    label->setText(
        QString::fromUtf8(
            "<div align='center'><p style='font-size:21px;font-weight:bold;color:%1;margin:0;'>VORN report loaded</p>"
            "<p style='font-size:14px;color:%2;margin-top:9px;'>%3</p>"
            "<p style='font-size:12px;color:%4;margin-top:12px;'>Local review copy \u00B7 Source retained on this "
            "workstation</p></div>")
            .arg(QLatin1String(WorkspaceColors::cameraNotice::kTitle),
                 QLatin1String(WorkspaceColors::cameraNotice::kText), fileName.toHtmlEscaped(),
                 QLatin1String(WorkspaceColors::cameraNotice::kMutedText)));
}

QJsonObject VornReportImport::clientObject() const
{
    const ActiveClient active = m_host.importActiveClient();
    return QJsonObject{{QString::fromUtf8(C::kKeyName), active.name},
                       {QString::fromUtf8(C::kKeyAge), active.age},
                       {QString::fromUtf8(C::kKeyGender), active.sex},
                       {QString::fromUtf8(C::kKeyHeight), active.height},
                       {QString::fromUtf8(C::kKeyWeight), active.weight},
                       {QString::fromUtf8(C::kKeyConcerns), activeClientConcern()},
                       {QString::fromUtf8(C::kKeyWellnessGoals), activeClientGoal()}};
}

QJsonObject VornReportImport::deviceObject()
{
    const WorkstationSettings &settings = workstationSettings();
    return QJsonObject{{QString::fromUtf8(C::kKeyDeviceName), settings.configuredDeviceName},
                       {QString::fromUtf8(C::kKeyModel), settings.configuredDeviceModel},
                       {QString::fromUtf8(C::kKeyUsbDeviceId), settings.configuredDeviceEndpoint},
                       {QString::fromUtf8(C::kKeyConnectionMode), settings.connectionMode}};
}

void VornReportImport::warn(const QString &title, const QString &message)
{
    m_context.showMessage(MessagePresenter::Kind::Warning, title, message, m_host.importParentWidget());
}
