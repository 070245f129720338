// vornexa-consultation-docs summary <record.json> <language> [--extended]
// vornexa-consultation-docs pdf <record.json> <out.pdf|""> <language>
// vornexa-consultation-docs intake-pdf <intake.json> <out.pdf|""> <language>
//
// summary: prints the 58 mm consultation summary text of a saved session or
// scan record exactly as the receipt gets it; the document is the record's
// wellness_consultation.
// pdf: writes the four-page consultation PDF of a saved record; intake-pdf
// the same for a bare client intake. An empty output path writes the
// workstation's default file under the data root (HALCYRENTIX_DATA_ROOT
// overrides it). Both print the status message on line 1 and the PDF path
// on line 2.
// The language is any report-language name.
// Exit codes: 0 done, 1 the PDF was not made, 2 a bad argument or an
// unreadable input file.

#include "consultation/ConsultationReportPdf.h"
#include "consultation/core/ConsultationSummaryText.h"

#include <QGuiApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cstdio>

namespace {

constexpr char kUsage[] = "Usage: vornexa-consultation-docs summary <record.json> <language> [--extended]\n"
                          "       vornexa-consultation-docs pdf <record.json> <out.pdf|\"\"> <language>\n"
                          "       vornexa-consultation-docs intake-pdf <intake.json> <out.pdf|\"\"> <language>";

int fail(const QString &message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    return 2;
}

bool readObject(const QString &path, QJsonObject *object, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("%1 is not valid JSON: %2").arg(path, parseError.errorString());
        return false;
    }
    if (!document.isObject()) {
        *error = QStringLiteral("%1 does not hold a JSON object.").arg(path);
        return false;
    }
    *object = document.object();
    return true;
}

void print(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

int summary(const QStringList &arguments)
{
    const bool extended = arguments.size() == 4 && arguments.at(3) == QLatin1String("--extended");
    if (arguments.size() != 3 && !extended)
        return fail(QString::fromLatin1(kUsage));
    QJsonObject record;
    QString error;
    if (!readObject(arguments.at(1), &record, &error))
        return fail(error);
    print(composeConsultationSummaryText(record, record.value(QStringLiteral("wellness_consultation")).toObject(),
                                         extended, arguments.at(2)));
    return 0;
}

int pdf(const QStringList &arguments, bool intakeOnly)
{
    if (arguments.size() != 4)
        return fail(QString::fromLatin1(kUsage));
    QJsonObject input;
    QString error;
    if (!readObject(arguments.at(1), &input, &error))
        return fail(error);
    const ConsultationReportResult result = intakeOnly
                                                ? createIntakeSessionPdf(input, arguments.at(2), arguments.at(3))
                                                : createConsultationPdf(input, arguments.at(2), arguments.at(3));
    print(result.statusMessage + QLatin1Char('\n') + result.pdfPath + QLatin1Char('\n'));
    return result.ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    // A command-line tool never needs a screen; the pages only need fonts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Halcyrentix"));
    QCoreApplication::setApplicationName(QStringLiteral("Halcyrentix"));

    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (!arguments.isEmpty() && arguments.first() == QLatin1String("summary"))
        return summary(arguments);
    if (!arguments.isEmpty() && arguments.first() == QLatin1String("pdf"))
        return pdf(arguments, false);
    if (!arguments.isEmpty() && arguments.first() == QLatin1String("intake-pdf"))
        return pdf(arguments, true);
    return fail(QString::fromLatin1(kUsage));
}
