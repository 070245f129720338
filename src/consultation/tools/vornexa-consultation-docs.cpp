// vornexa-consultation-docs: the report text table, offline translation, the
// health mind map PDF, the 58 mm summary and the four-page consultation PDF
// from the command line. What each command does, its arguments and the exit
// statuses are in the help text below (vornexa-consultation-docs --help).

#include "consultation/ConsultationConstants.h"
#include "consultation/ConsultationReportPdf.h"
#include "consultation/HealthMindMapDialog.h"
#include "consultation/core/CollectJsonStrings.h"
#include "consultation/core/ConsultationCoreConstants.h"
#include "consultation/core/ConsultationSummaryText.h"
#include "consultation/core/LifestyleProgram.h"
#include "consultation/core/ReportTextTable.h"
#include "consultation/core/ReportTranslation.h"
#include "knowledge/SummaryHeading.h"
#include "platform/CoreDumps.h"
#include "platform/PrivateFolders.h"
#include "storage/ClientIntakeRecord.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cstdio>
#include <cstring>
#include <memory>

namespace C = ConsultationConstants;

namespace {

constexpr char kToolUsage[] =
    "Usage:\n"
    "  vornexa-consultation-docs table\n"
    "  vornexa-consultation-docs translate <language> <text> [--client <client.json>]\n"
    "  vornexa-consultation-docs translate-json <language> <document.json> [--client <client.json>]\n"
    "  vornexa-consultation-docs mind-map-pdf <record.json> <out.pdf> <language>\n"
    "  vornexa-consultation-docs summary <record.json> <language> [--extended]\n"
    "  vornexa-consultation-docs pdf <record.json> <out.pdf|\"\"> <language>\n"
    "  vornexa-consultation-docs intake-pdf <intake.json> <out.pdf|\"\"> <language>\n"
    "  vornexa-consultation-docs -h | --help";

// After the usage lines in the help.
constexpr char kToolHelp[] = "\n\n"
                             "  table           one line per row of the report text table: row, English,\n"
                             "                  Tagalog, Cebuano, separated by tabs\n"
                             "  translate       the text translated offline into the language (tl, cb or\n"
                             "                  en) and a line feed\n"
                             "  translate-json  the JSON document's texts translated, as indented JSON\n"
                             "  mind-map-pdf    the health mind map PDF of a saved scan record's client and\n"
                             "                  consultation\n"
                             "  summary         the 58 mm consultation summary of a saved scan record as a\n"
                             "                  reader reads it (--extended: the longer summary)\n"
                             "  pdf             the four-page consultation PDF of a saved scan record\n"
                             "  intake-pdf      the same for a bare client intake\n"
                             "\n"
                             "<language>: tl (Tagalog), cb (Cebuano) or en (English), or the language's\n"
                             "name (filipino, tagalog, cebuano, bisaya, english); any other is refused.\n"
                             "--client <client.json>: the client file's strings are the client's own words,\n"
                             "which the translation leaves as typed. pdf and intake-pdf print the status\n"
                             "message on line 1 and the PDF's path on line 2; an empty output path (\"\")\n"
                             "writes the workstation's file in the data folder, which HALCYRENTIX_DATA_ROOT\n"
                             "names (default ~/.local/share/Halcyrentix/Halcyrentix/data).\n"
                             "\n"
                             "Exit status:\n"
                             "  0  done\n"
                             "  1  the PDF could not be made or written\n"
                             "  2  a bad argument (an unknown language among them), or a file that cannot\n"
                             "     be read or holds no JSON object\n";

constexpr char kToolCannotRead[] = "Cannot read %1: %2";
constexpr char kToolNotObject[] = "%1 does not hold a JSON object.";

void writeOut(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

int badArgument(const QString &message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    return C::kToolExitBadArgument;
}

int usage()
{
    return badArgument(QString::fromUtf8(kToolUsage));
}

// Whether the tool can answer in the language: a code or name the report
// language takes, or English by name. Any other is refused naming it, never
// answered in English.
bool knownLanguage(const QString &language)
{
    const QString key = language.trimmed().toLower();
    return normalizeReportLanguage(key) != QLatin1String(ConsultationCoreConstants::kLanguageEnglish)
           || key == QLatin1String(ConsultationCoreConstants::kLanguageEnglish) || key == QLatin1String("english");
}

int unknownLanguage(const QString &language)
{
    return badArgument(QString::fromUtf8("Unknown language \"%1\": use tl, cb or en.").arg(language));
}

// Reads a JSON file; an empty document and a message when it cannot.
QJsonDocument readJson(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QString::fromUtf8(kToolCannotRead).arg(path, file.errorString());
        return {};
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = QString::fromUtf8(kToolCannotRead).arg(path, file.errorString());
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QString::fromUtf8("%1 is not valid JSON: %2").arg(path, parseError.errorString());
        return {};
    }
    return document;
}

// The protected terms from an optional "--client <file>" pair at the end of
// the arguments. False with a message for a malformed pair or a bad file.
bool clientTerms(const QStringList &rest, QStringList *terms, QString *error)
{
    if (rest.isEmpty())
        return true;
    if (rest.size() != 2 || rest.first() != QLatin1String(C::kToolClientOption)) {
        *error = QString::fromUtf8(kToolUsage);
        return false;
    }
    const QJsonDocument client = readJson(rest.at(1), error);
    if (client.isNull())
        return false;
    if (!client.isObject()) {
        *error = QString::fromUtf8(kToolNotObject).arg(rest.at(1));
        return false;
    }
    *terms = collectJsonStrings(client.object());
    return true;
}

int printTable()
{
    const ReportTextTable &table = reportTextTable();
    QByteArray out;
    for (int row = 0; row < table.rowCount(); ++row) {
        out += QString::number(row).toUtf8() + '\t' + table.english(row).toUtf8() + '\t' + table.tagalog(row).toUtf8()
               + '\t' + table.cebuano(row).toUtf8() + '\n';
    }
    writeOut(out);
    return C::kToolExitOk;
}

int translateCommand(const QStringList &arguments)
{
    if (arguments.size() < 3)
        return usage();
    if (!knownLanguage(arguments.at(1)))
        return unknownLanguage(arguments.at(1));
    QStringList terms;
    QString error;
    if (!clientTerms(arguments.mid(3), &terms, &error))
        return badArgument(error);
    writeOut(translateText(arguments.at(2), arguments.at(1), terms, 0).toUtf8() + '\n');
    return C::kToolExitOk;
}

int translateJsonCommand(const QStringList &arguments)
{
    if (arguments.size() < 3)
        return usage();
    if (!knownLanguage(arguments.at(1)))
        return unknownLanguage(arguments.at(1));
    QStringList terms;
    QString error;
    if (!clientTerms(arguments.mid(3), &terms, &error))
        return badArgument(error);
    const QJsonDocument document = readJson(arguments.at(2), &error);
    if (document.isNull())
        return badArgument(error);
    QJsonDocument translated;
    if (document.isObject())
        translated.setObject(translateJsonValue(document.object(), arguments.at(1), terms).toObject());
    else
        translated.setArray(translateJsonValue(document.array(), arguments.at(1), terms).toArray());
    writeOut(translated.toJson(QJsonDocument::Indented));
    return C::kToolExitOk;
}

int mindMapPdfCommand(const QStringList &arguments)
{
    if (arguments.size() != 4 || arguments.at(2).isEmpty())
        return usage();
    if (!knownLanguage(arguments.at(3)))
        return unknownLanguage(arguments.at(3));
    QString error;
    const QJsonDocument record = readJson(arguments.at(1), &error);
    if (record.isNull())
        return badArgument(error);
    if (!record.isObject())
        return badArgument(QString::fromUtf8(kToolNotObject).arg(arguments.at(1)));
    const QJsonObject client = readClientAnswers(record.object().value(QLatin1String(C::kKeyRecordClient)).toObject());
    // A stored document may predate the lifestyle-only program: the same
    // pass the workspace runs brings its phases and matrix up to date.
    const QJsonObject consultation =
        buildLifestyleProgram(record.object().value(QLatin1String(C::kKeyRecordConsultation)).toObject());
    QString exportError;
    if (!exportHealthMindMapPdf(arguments.at(2), client, consultation, arguments.at(3), &exportError)) {
        std::fprintf(stderr, "%s\n", exportError.toLocal8Bit().constData());
        return C::kToolExitFailed;
    }
    return C::kToolExitOk;
}

// Reads a JSON file that must hold an object; false with a message otherwise.
bool readObject(const QString &path, QJsonObject *object, QString *error)
{
    const QJsonDocument document = readJson(path, error);
    if (document.isNull())
        return false;
    if (!document.isObject()) {
        *error = QString::fromUtf8(kToolNotObject).arg(path);
        return false;
    }
    *object = document.object();
    return true;
}

int summaryCommand(const QStringList &arguments)
{
    const bool extended = arguments.size() == 4 && arguments.at(3) == QLatin1String(C::kToolExtendedOption);
    if (arguments.size() != 3 && !extended)
        return usage();
    if (!knownLanguage(arguments.at(2)))
        return unknownLanguage(arguments.at(2));
    QJsonObject record;
    QString error;
    if (!readObject(arguments.at(1), &record, &error))
        return badArgument(error);
    // The summary's marks are for the receipt; the reader gets the text.
    writeOut(plainSummaryText(composeConsultationSummaryText(
                                  record, record.value(QLatin1String(C::kKeyRecordConsultation)).toObject(), extended,
                                  arguments.at(2)))
                 .toUtf8());
    return C::kToolExitOk;
}

int pdfCommand(const QStringList &arguments, bool intakeOnly)
{
    if (arguments.size() != 4)
        return usage();
    if (!knownLanguage(arguments.at(3)))
        return unknownLanguage(arguments.at(3));
    QJsonObject input;
    QString error;
    if (!readObject(arguments.at(1), &input, &error))
        return badArgument(error);
    const ConsultationReportResult result = intakeOnly ? createIntakeSessionPdf(input, arguments.at(2), arguments.at(3))
                                                       : createConsultationPdf(input, arguments.at(2), arguments.at(3));
    writeOut((result.statusMessage + QLatin1Char('\n') + result.pdfPath + QLatin1Char('\n')).toUtf8());
    return result.ok ? C::kToolExitOk : C::kToolExitFailed;
}

} // namespace

int main(int argc, char **argv)
{
    // The help only prints.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kToolUsage, stdout);
        std::fputs(kToolHelp, stdout);
        return C::kToolExitOk;
    }
    // Before any client data is read: a crash leaves no core file.
    keepOutOfCoreDumps();
    // What the tool writes (reports, the knowledge base, their folders) is
    // owner-only whatever the umask it was started with.
    keepNewFilesPrivate();
    // The mind map needs the widget toolkit (its text items), the summary and
    // the PDF pages need fonts; none of them shows a window, so no display.
    const QByteArray first = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const bool needsWidgets = first == C::kToolCommandMindMapPdf;
    const bool needsFonts =
        first == C::kToolCommandSummary || first == C::kToolCommandPdf || first == C::kToolCommandIntakePdf;
    if ((needsWidgets || needsFonts) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app;
    if (needsWidgets)
        app.reset(new QApplication(argc, argv));
    else if (needsFonts)
        app.reset(new QGuiApplication(argc, argv));
    else
        app.reset(new QCoreApplication(argc, argv));
    QCoreApplication::setOrganizationName(QStringLiteral("Halcyrentix"));
    QCoreApplication::setApplicationName(QStringLiteral("Halcyrentix"));

    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString command = arguments.value(0);
    if (command == QLatin1String(C::kToolCommandTable))
        return arguments.size() == 1 ? printTable() : usage();
    if (command == QLatin1String(C::kToolCommandTranslate))
        return translateCommand(arguments);
    if (command == QLatin1String(C::kToolCommandTranslateJson))
        return translateJsonCommand(arguments);
    if (command == QLatin1String(C::kToolCommandMindMapPdf))
        return mindMapPdfCommand(arguments);
    if (command == QLatin1String(C::kToolCommandSummary))
        return summaryCommand(arguments);
    if (command == QLatin1String(C::kToolCommandPdf))
        return pdfCommand(arguments, false);
    if (command == QLatin1String(C::kToolCommandIntakePdf))
        return pdfCommand(arguments, true);
    return usage();
}
