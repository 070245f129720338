#pragma once

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QtTest/QtTest>

#include "results/ResultWorkspaceContext.h"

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

// A completed result of a fixed session and time, in the preferences of
// "Test Clinic", its messages going to the given workstation context.
inline ResultWorkspaceContext contextFor(const QJsonObject &record, WorkstationContext *workstation)
{
    ResultWorkspaceContext context;
    context.record = record;
    context.completed = true;
    context.sessionId = record.value(QStringLiteral("session_id")).toString();
    context.scanTime = QDateTime(QDate(2026, 3, 14), QTime(9, 31));
    context.workstation = workstation;
    context.preferencesOrganisation = QStringLiteral("Test Clinic");
    return context;
}

} // namespace vornexa::test
