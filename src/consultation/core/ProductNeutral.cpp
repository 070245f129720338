#include "consultation/core/ProductNeutral.h"

#include "consultation/core/ConsultationCoreConstants.h"

#include <QJsonArray>
#include <QJsonObject>

namespace K = ConsultationCoreConstants;

namespace {

bool isDroppedKey(const QString &key)
{
    const QString lower = key.toLower();
    if (lower.contains(QLatin1String(K::kKeyProduct)) && !lower.contains(QLatin1String(K::kKeyReproductive)))
        return true;
    for (const char *fragment : K::kDroppedKeyFragments)
        if (lower.contains(QLatin1String(fragment)))
            return true;
    return lower == QLatin1String(K::kDroppedKey);
}

QString neutralText(const QString &text)
{
    QString result = text == QLatin1String(K::kProductSafetyValue) ? QString::fromUtf8(K::kConsultationSafetyValue)
                                                                    : text;
    for (const K::PhraseRewrite &rewrite : K::kPhraseRewrites) {
        const QString from = QString::fromUtf8(rewrite.from);
        if (result.contains(from))
            result.replace(from, QString::fromUtf8(rewrite.to));
    }
    return result;
}

} // namespace

QJsonValue makeProductNeutral(const QJsonValue &value)
{
    if (value.isString())
        return neutralText(value.toString());
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        QJsonArray result;
        for (const QJsonValue &element : array)
            result.append(makeProductNeutral(element));
        return result;
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        QJsonObject result;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            if (!isDroppedKey(it.key()))
                result.insert(it.key(), makeProductNeutral(it.value()));
        return result;
    }
    return value;
}
