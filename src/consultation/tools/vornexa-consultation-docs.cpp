// vornexa-consultation-docs summary <record.json> <language> [--extended]
//
// summary: prints the 58 mm consultation summary text of a saved session or
// scan record exactly as the receipt gets it; the document is the record's
// wellness_consultation. The language is any report-language name.
// Exit codes: 0 done, 2 a bad argument or an unreadable record file.

#include "consultation/core/ConsultationSummaryText.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cstdio>

namespace {

constexpr char kUsage[] = "Usage: vornexa-consultation-docs summary <record.json> <language> [--extended]";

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Halcyrentix"));
    QCoreApplication::setApplicationName(QStringLiteral("Halcyrentix"));

    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (!arguments.isEmpty() && arguments.first() == QLatin1String("summary"))
        return summary(arguments);
    return fail(QString::fromLatin1(kUsage));
}
