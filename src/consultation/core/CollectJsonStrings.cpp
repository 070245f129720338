#include "consultation/core/CollectJsonStrings.h"

#include "platform/ClientValue.h"
#include "platform/ShownClientText.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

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

QStringList collectClientTextForms(const QJsonObject &client)
{
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n\\t]+"));
    QStringList forms;
    QSet<QString> seen;
    const auto add = [&forms, &seen](const QString &form) {
        if (!form.isEmpty() && !seen.contains(form)) {
            seen.insert(form);
            forms << form;
        }
    };
    const QStringList strings = collectJsonStrings(client);
    for (const QString &text : strings)
        add(text);
    for (const QString &text : strings) {
        add(text.trimmed());
        add(QString(text).replace(breaks, QStringLiteral(" ")).simplified());
        const QStringList lines = text.split(QLatin1Char('\n'));
        if (lines.size() > 1) {
            for (const QString &line : lines)
                add(line.trimmed());
        }
    }
    const auto answer = [&client](const char *key) {
        const QJsonValue value = client.value(QLatin1String(key));
        QStringList entries;
        if (value.isArray()) {
            for (const QJsonValue &entry : value.toArray()) {
                if (!entry.toString().trimmed().isEmpty())
                    entries << entry.toString().simplified();
            }
        } else if (!value.toString().trimmed().isEmpty()) {
            entries << value.toString().simplified();
        }
        return entries;
    };
    for (auto it = client.constBegin(); it != client.constEnd(); ++it) {
        if (!it.value().isArray())
            continue;
        const QStringList entries = answer(it.key().toUtf8().constData());
        add(entries.join(QStringLiteral("; ")));
        add(entries.join(QStringLiteral(", ")));
    }
    add((answer("concerns") + answer("wellness_goals")).join(QStringLiteral("; ")));
    // Each form as the outputs show it (without the controls drawn nowhere,
    // a typed break as a blank), so a shown answer is kept whole too.
    const QStringList typed = forms;
    for (const QString &form : typed) {
        add(shownClientLine(form));
        add(shownClientLine(form).simplified());
        // And set apart, as the outputs set it into their lines.
        add(ClientValue(form).quoted());
        add(ClientValue(form).quotedLines());
    }
    // A form with a noncharacter in it (the documents' client-value marks
    // among them) is shown nowhere as typed: only its shown form reaches a
    // text, and the typed one would read the document's own marks around
    // the shown one as the client's.
    forms.erase(std::remove_if(forms.begin(), forms.end(),
                               [](const QString &form) {
                                   return std::any_of(form.cbegin(), form.cend(),
                                                      [](QChar c) { return QChar::isNonCharacter(c.unicode()); });
                               }),
                forms.end());
    return forms;
}
