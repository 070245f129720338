#include "workspace/VornReportImport.h"

#include "consultation/ConsultationReportPdf.h"
#include "storage/AppConfigStore.h"
#include "storage/ClientIntakeRecord.h"
#include "storage/ClientList.h"
#include "storage/VornSessionStore.h"
#include "storage/WorkstationSettings.h"
#include "workspace/VornImportConstants.h"
#include "workspace/VornReportDialog.h"
#include "workspace/VornReportImportHost.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLabel>
#include <QStandardPaths>

namespace C = VornImportConstants;

namespace {

QString text(const char *value)
{
    return QString::fromUtf8(value);
}

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

} // namespace

VornReportImport::VornReportImport(VornReportImportHost &host)
    : m_host(host)
{ }

void VornReportImport::run()
{
    if (workstationSettings().deviceMode != QLatin1String(C::kDeviceModeVorn))
        return;
    const QString path = QFileDialog::getOpenFileName(m_host.importParentWidget(), text(C::kFileDialogCaption),
                                                      startFolder(), text(C::kFileDialogFilter));
    if (path.isEmpty())
        return;
    importFile(path);
}

bool VornReportImport::importFile(const QString &path)
{
    const QFileInfo info(path);
    m_host.appendImportActivityLog(text(C::kLogTag), text(C::kLogSelected).arg(info.fileName()));

    QByteArray bytes;
    const Check check = checkReportFile(path, &bytes);
    if (!check.title.isEmpty()) {
        warn(check.title, check.text);
        return false;
    }

    const QJsonObject client = clientObject();
    const VornSessionImport session = VornSessionStore::importVornSession(bytes, path, client, deviceObject());
    if (!session.ok) {
        warn(text(C::kTitleNotAccepted), session.message);
        return false;
    }
    QString saveError;
    if (!VornSessionStore::saveVornSession(session.record, &saveError)) {
        warn(text(C::kTitleNotSaved), saveError);
        return false;
    }
    m_host.setImportedResult(session.record);

    // The session stays stored when the PDF fails: the operator can build
    // the report again from the saved record.
    const ConsultationReportResult report = createConsultationPdf(session.record, QString(), text(C::kReportLanguage));
    if (!report.ok) {
        warn(text(C::kTitleReportFailed), report.statusMessage);
        return false;
    }

    const QString sessionId = session.record.value(key(C::kKeySessionId)).toString();
    // The report stands when a record of it is not saved; the operator
    // hears of each one the store did not take.
    QStringList unsaved;
    QString historyError, clientError;
    if (!appendReportLog(m_host.importActiveClient().name, sessionId, report.pdfPath, &historyError))
        unsaved << historyError;
    if (!saveClientReportRecord(client, sessionId, report.pdfPath,
                                QString::fromLatin1(clientlist::kRecordTypeDeviceImport), &clientError))
        unsaved << clientError;
    for (const QString &failure : unsaved)
        m_host.appendImportActivityLog(text(C::kStoreLogTag), failure);
    if (!unsaved.isEmpty())
        warn(text(C::kTitleRecordsNotSaved), unsaved.join(QStringLiteral("\n\n")));
    m_host.appendImportActivityLog(text(C::kLogTag), text(C::kLogGenerated));

    const QString reviewText = QString::fromUtf8(bytes).trimmed();
    m_host.setReportReviewText(reviewText);
    if (QLabel *status = m_host.importStatusLabel())
        status->setText(text(C::kStatusLoaded));

    // Remembering the folder and the import is a convenience: a failed
    // configuration write does not undo the import.
    workstationSettings().reportImportFolder = info.absolutePath();
    saveWellnessDeviceConfig();
    updateAppConfig([&path, &bytes](QJsonObject &configuration) { recordLastImport(configuration, path, bytes); });

    VornReportDialog dialog(info.fileName(), reviewText, report.pdfPath, m_host.importParentWidget());
    if (QLabel *camera = m_host.cameraViewLabel())
        showReportLoadedCard(camera, info.fileName());
    m_host.refreshWorkflowStatus();
    dialog.exec();
    return true;
}

VornReportImport::Check VornReportImport::checkReportFile(const QString &path, QByteArray *bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {text(C::kTitleImportFailed), text(C::kTextCannotOpen)};
    const qint64 size = file.size();
    if (size < 1 || size > C::kMaxReportBytes)
        return {text(C::kTitleImportFailed), text(C::kTextWrongSize)};
    // Read one byte past the limit: a file that grew after the size check
    // is still refused rather than read without bound.
    *bytes = file.read(C::kMaxReportBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return {text(C::kTitleImportFailed), text(C::kTextCannotOpen)};
    if (bytes->isEmpty() || bytes->size() > C::kMaxReportBytes)
        return {text(C::kTitleImportFailed), text(C::kTextWrongSize)};
    if (bytes->contains('\0'))
        return {text(C::kTitleUnsupported), text(C::kTextBinary)};
    if (QFileInfo(path).suffix().toLower() == QLatin1String(C::kJsonSuffix)) {
        QJsonParseError error;
        QJsonDocument::fromJson(*bytes, &error);
        if (error.error != QJsonParseError::NoError)
            return {text(C::kTitleInvalidJson), text(C::kTextInvalidJson).arg(error.errorString())};
    }
    return {};
}

QString VornReportImport::startFolder()
{
    const QString folder = workstationSettings().reportImportFolder;
    if (!folder.isEmpty() && QDir(folder).exists())
        return folder;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void VornReportImport::recordLastImport(QJsonObject &configuration, const QString &path, const QByteArray &bytes)
{
    QJsonObject lastImport = configuration.value(key(C::kKeyLastImport)).toObject();
    lastImport.insert(key(C::kKeyFileName), QFileInfo(path).fileName());
    lastImport.insert(key(C::kKeySha256),
                      QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
    lastImport.insert(key(C::kKeyImportedAt), QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    configuration.insert(key(C::kKeyLastImport), lastImport);
}

void VornReportImport::showReportLoadedCard(QLabel *label, const QString &fileName)
{
    if (!label)
        return;
    label->clear();
    label->setTextFormat(Qt::RichText);
    label->setAlignment(Qt::AlignCenter);
    label->setText(text(C::kCardHtml)
                       .arg(QLatin1String(C::kCardTitleColour), QLatin1String(C::kCardFileColour),
                            fileName.toHtmlEscaped(), QLatin1String(C::kCardNoteColour)));
}

QJsonObject VornReportImport::clientObject() const
{
    const ActiveClient active = m_host.importActiveClient();
    return QJsonObject{{key(C::kKeyName), active.name},
                       {key(C::kKeyAge), active.age},
                       {key(C::kKeyGender), active.sex},
                       {key(C::kKeyHeight), active.height},
                       {key(C::kKeyWeight), active.weight},
                       {key(C::kKeyConcerns), activeClientConcern()},
                       {key(C::kKeyWellnessGoals), activeClientGoal()}};
}

QJsonObject VornReportImport::deviceObject()
{
    const WorkstationSettings &settings = workstationSettings();
    return QJsonObject{{key(C::kKeyDeviceName), settings.configuredDeviceName},
                       {key(C::kKeyModel), settings.configuredDeviceModel},
                       {key(C::kKeyUsbDeviceId), settings.configuredDeviceEndpoint},
                       {key(C::kKeyConnectionMode), settings.connectionMode}};
}

void VornReportImport::warn(const QString &title, const QString &message)
{
    m_host.showImportWarning(title, message);
}
