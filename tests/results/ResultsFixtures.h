#pragma once

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QtTest/QtTest>

// The scan records the result workspace tests open: "full" (a document the
// engine made for a complete intake), "empty" (no consultation at all) and
// "edge" (hostile client words, wrong types and very long lists).
namespace vornexa::test {

inline QJsonObject resultFixture(const QString &name)
{
    QFile file(QStringLiteral(VORNEXA_RESULTS_FIXTURES "/%1-record.json").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot open fixture %s", qPrintable(name));
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace vornexa::test
