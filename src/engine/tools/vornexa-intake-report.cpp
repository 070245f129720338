// vornexa-intake-report: the consultation document and the intake
// assessment of one client intake. What it does, its argument and its exit
// statuses are in its help text below (vornexa-intake-report --help).

#include "engine/IntakeWellnessEngine.h"
#include "knowledge/IntakeAssessment.h"
#include "platform/CoreDumps.h"
#include "platform/PrivateFolders.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cstdio>
#include <cstring>

namespace {

constexpr char kHelp[] = "Usage: vornexa-intake-report <intake.json>\n"
                         "       vornexa-intake-report -h | --help\n"
                         "\n"
                         "Runs the rule engine and the intake assessment on one client intake (a JSON\n"
                         "object) and prints {\"engine\": {...}, \"assessment\": {...}} as indented JSON.\n"
                         "It uses the knowledge base in the data folder, as the workstation does:\n"
                         "HALCYRENTIX_DATA_ROOT names the data folder (default\n"
                         "~/.local/share/Halcyrentix/Halcyrentix/data).\n"
                         "\n"
                         "Exit status:\n"
                         "  0  the engine built the document\n"
                         "  1  the engine refused the intake or failed\n"
                         "  2  a bad argument, or an intake file that cannot be read or holds no JSON\n"
                         "     object\n";

// Returns the status as well as printing, so that a check in main can report and leave in one
// statement. Messages go to stderr, which leaves stdout to the help or the JSON report. They are
// converted to the locale's encoding for the terminal.
int fail(const QString &message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    return 2;
}

} // namespace

// Each check on the argument or the file returns 2 before the engine is called, so stdout stays
// empty in those cases. A refused intake is different: the report is still printed and the status
// is 1.
int main(int argc, char **argv)
{
    // The help only prints.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    // Before any client data is read: a crash leaves no core file.
    keepOutOfCoreDumps();
    // What the tool writes (reports, the knowledge base, their folders) is
    // owner-only whatever the umask it was started with.
    keepNewFilesPrivate();
    QCoreApplication app(argc, argv);
    // Qt builds its per-application data locations from these two names, which is why the default
    // folder in the help text contains Halcyrentix twice. They are set before the engine runs.
    QCoreApplication::setOrganizationName(QStringLiteral("Halcyrentix"));
    QCoreApplication::setApplicationName(QStringLiteral("Halcyrentix"));

    const QStringList arguments = QCoreApplication::arguments().mid(1);
    // Anything that looks like an option ends here, including --help followed by a second
    // argument. A file whose name begins with a dash can be given as ./-name.json.
    if (arguments.size() != 1 || arguments.first().isEmpty() || arguments.first().startsWith(QLatin1Char('-')))
        return fail(QStringLiteral("Usage: vornexa-intake-report <intake.json>"));

    QFile file(arguments.first());
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Cannot read %1: %2").arg(file.fileName(), file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it managed to read and gives no error itself, so a read that broke
    // off shows up only in error().
    if (file.error() != QFileDevice::NoError)
        return fail(QStringLiteral("Cannot read %1: %2").arg(file.fileName(), file.errorString()));

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(QStringLiteral("%1 is not valid JSON: %2").arg(file.fileName(), parseError.errorString()));
    // Valid JSON is not enough: a file holding [] parses without error and is turned away here
    // with status 2.
    if (!document.isObject())
        return fail(QStringLiteral("%1 does not hold a JSON object.").arg(file.fileName()));

    const QJsonObject intake = document.object();
    const IntakeEngineResult engine = buildIntakeWellnessReport(intake);
    // The assessment is built from the same intake whether or not the engine succeeded, so both
    // members are present even when engine.ok is false.
    const QJsonObject report{{QStringLiteral("engine"), engine.toJson()},
                             {QStringLiteral("assessment"), buildIntakeAssessment(intake)}};
    const QByteArray output = QJsonDocument(report).toJson(QJsonDocument::Indented);
    // The bytes go out unchanged, so the report stays UTF-8 in every locale, unlike the messages
    // of fail.
    std::fwrite(output.constData(), 1, size_t(output.size()), stdout);
    std::fflush(stdout);
    return engine.ok ? 0 : 1;
}
