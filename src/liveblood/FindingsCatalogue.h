#pragma once

#include "liveblood/MorphologyFinding.h"
#include "narration/ExplainTag.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QEvent;
class QObject;

// The fixed vocabulary of the live-blood review: the 16 main findings with
// descriptions and pictures, and the 20 clip folders (4 organism findings
// are known only by their clip folder).
class FindingsCatalogue
{
public:
    struct Entry
    {
        const char *displayName;
        const char *clipFolder;
        const char *pictureFile;
        const char *description;
    };

    // Resolves every main finding's picture once, in catalogue order.
    // applicationFolder: where "assets/anomalies" is looked for; empty
    // selects the application's own folder.
    explicit FindingsCatalogue(const QString &applicationFolder = QString());

    // The 16 display names in catalogue order.
    static QStringList displayNames();
    // The 16 main findings.
    static QList<Entry> mainFindings();

    // display name -> picture path (empty when found nowhere).
    const QHash<QString, QString> &anomalyImages() const { return m_images; }
    // display name -> description; exact, case-sensitive keys.
    const QHash<QString, QString> &anomalyDescriptions() const { return m_descriptions; }

    // The file beside the application, else the compiled-in picture, else
    // an empty string.
    static QString anomalyImagePath(const QString &pictureFile, const QString &applicationFolder = QString());
    // Table name (lower case) -> clip folder; 20 entries, built once.
    static const QHash<QString, QString> &anomalyDisplayNames();
    // A recorded name as the table looks it up: trimmed, lower-cased, runs
    // of white space collapsed to one blank.
    static QString lookupKey(const QString &name);
    // One tag per clip folder with the highest severity among the findings
    // that map to it; unknown names are logged and skipped.
    static QList<ExplainTag> explainFolderForMarker(const MorphologyFindings &findings);

    // The live view's filter: a left-button press is consumed; everything
    // else passes.
    static bool consumesLiveViewEvent(QObject *watched, QObject *liveView, QEvent *event);

private:
    QHash<QString, QString> m_images;
    QHash<QString, QString> m_descriptions;
};
