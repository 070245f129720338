#pragma once

#include <QJsonObject>
#include <QString>

// What the rule engine returns: the consultation document (an empty object on
// failure), whether the whole document was built, the error text or success
// line, and the knowledge-base file used (empty when the intake was refused
// before a file was chosen).
struct IntakeEngineResult
{
    bool ok = false;
    QString message;
    QString databasePath;
    QJsonObject document;

    // {"ok", "message", "databasePath", "document"}.
    QJsonObject toJson() const
    {
        return QJsonObject{{QStringLiteral("ok"), ok},
                           {QStringLiteral("message"), message},
                           {QStringLiteral("databasePath"), databasePath},
                           {QStringLiteral("document"), document}};
    }
};
