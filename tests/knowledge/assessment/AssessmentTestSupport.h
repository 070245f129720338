#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest/QtTest>

// An intake written as a JSON text in a test table.
inline QJsonObject intakeFromJson(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        qFatal("Bad intake text in test table: %s (%s)", text.constData(), qPrintable(error.errorString()));
    return document.object();
}
