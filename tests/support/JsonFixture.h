#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QtTest/QtTest>

// Inline JSON for table tests: a test's input reads as the document it
// stands for. A fixture that does not parse fails the calling test at once
// instead of handing an empty value to the code under test.
namespace vornexa::test {

inline QJsonDocument parseJsonFixture(const QByteArray &json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("JSON fixture does not parse at offset %d: %s", error.offset, qPrintable(error.errorString()));
    return document;
}

inline QJsonObject jsonObject(const QByteArray &json)
{
    return parseJsonFixture(json).object();
}

inline QJsonArray jsonArray(const QByteArray &json)
{
    return parseJsonFixture(json).array();
}

// The array's strings, in order; any other element reads as empty text.
inline QStringList strings(const QJsonArray &array)
{
    QStringList result;
    for (const QJsonValue &value : array)
        result.append(value.toString());
    return result;
}

} // namespace vornexa::test
