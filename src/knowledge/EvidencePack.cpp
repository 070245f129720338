#include "knowledge/EvidencePack.h"

#include "knowledge/AssessmentConstants.h"

#include <QFile>
#include <QJsonDocument>

namespace {

QJsonObject readCompiledPack()
{
    QFile file(QString(assessment::kEvidenceResourcePath));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseReportReferencePack(file.readAll());
}

} // namespace

QJsonObject parseReportReferencePack(const QByteArray &text)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return {};
    return document.object();
}

QJsonObject loadReportReferencePack()
{
    // The pack lives in this static library: register its resources before
    // the first read, so callers need not know about them.
    static const QJsonObject pack = [] {
        Q_INIT_RESOURCE(evidence);
        return readCompiledPack();
    }();
    return pack;
}
