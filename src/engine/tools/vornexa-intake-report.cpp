// vornexa-intake-report <intake.json>
//
// Runs the rule engine and the intake assessment on one client intake (a
// JSON object) and prints {"engine": {...}, "assessment": {...}} as indented
// JSON. Uses the knowledge base under the data root, as the workstation does
// (HALCYRENTIX_DATA_ROOT overrides it).
// Exit codes: 0 the engine built the document, 1 the engine refused or
// failed, 2 a bad argument or an unreadable intake file.

#include "engine/IntakeWellnessEngine.h"
#include "knowledge/IntakeAssessment.h"
#include "platform/CoreDumps.h"
#include "platform/PrivateFolders.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    // Before any client data is read: a crash leaves no core file.
    keepOutOfCoreDumps();
    // What the tool writes (reports, the knowledge base, their folders) is
    // owner-only whatever the umask it was started with.
    keepNewFilesPrivate();
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Halcyrentix"));
    QCoreApplication::setApplicationName(QStringLiteral("Halcyrentix"));

    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() != 1 || arguments.first().isEmpty() || arguments.first().startsWith(QLatin1Char('-')))
        return fail(QStringLiteral("Usage: vornexa-intake-report <intake.json>"));

    QFile file(arguments.first());
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Cannot read %1: %2").arg(file.fileName(), file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(QStringLiteral("Cannot read %1: %2").arg(file.fileName(), file.errorString()));

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(QStringLiteral("%1 is not valid JSON: %2").arg(file.fileName(), parseError.errorString()));
    if (!document.isObject())
        return fail(QStringLiteral("%1 does not hold a JSON object.").arg(file.fileName()));

    const QJsonObject intake = document.object();
    const IntakeEngineResult engine = buildIntakeWellnessReport(intake);
    const QJsonObject report{{QStringLiteral("engine"), engine.toJson()},
                             {QStringLiteral("assessment"), buildIntakeAssessment(intake)}};
    const QByteArray output = QJsonDocument(report).toJson(QJsonDocument::Indented);
    std::fwrite(output.constData(), 1, size_t(output.size()), stdout);
    std::fflush(stdout);
    return engine.ok ? 0 : 1;
}
