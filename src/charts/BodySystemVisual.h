#pragma once

#include <QPixmap>
#include <QString>

// One body system the scanner panel may show: its display name and its
// illustration.
struct BodySystemVisual
{
    QString name;
    QPixmap icon;
};
