#pragma once

#include <QByteArray>
#include <QString>

// One body system the scanner panel may show: its display name and its
// illustration, kept as the picture file's bytes (a few hundred kilobytes
// where the decoded picture takes 4 MiB) and decoded only to draw it at a
// new size.
struct BodySystemVisual
{
    QString name;
    QByteArray picture;
};
