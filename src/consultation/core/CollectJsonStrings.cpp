#include "consultation/core/CollectJsonStrings.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

void collectInto(const QJsonValue &value, QStringList &out)
{
    if (value.isString()) {
        const QString text = value.toString();
        if (!text.isEmpty())
            out.append(text);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            collectInto(it.value(), out);
    } else if (value.isArray()) {
        for (const QJsonValue &element : value.toArray())
            collectInto(element, out);
    }
}

} // namespace

QStringList collectJsonStrings(const QJsonValue &value)
{
    QStringList out;
    collectInto(value, out);
    return out;
}
