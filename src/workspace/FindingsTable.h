#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The cell-morphology findings the camera workspace offers: display names
// in order, each with its picture path and its description.
struct FindingsTable
{
    QStringList names;
    QHash<QString, QString> imagePaths;
    QHash<QString, QString> descriptions;

    // The findings with their pictures in the given folder.
    static FindingsTable load(const QString &pictureFolder);
};
