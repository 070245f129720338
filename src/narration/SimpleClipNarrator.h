#pragma once

#include "narration/ExplainTag.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class NarrationPlayer;

// Plays the explanation clips of a session's marked findings, once and one
// after another: the common intro, then per finding "what", the mild or
// moderate cause clip, "meaning" and "advice", then the closing clips.
// Clips that are not on disk are left out and reported through warn().
class SimpleClipNarrator : public QObject
{
    Q_OBJECT

public:
    // player: the media player to use (taken over); null creates a
    // MediaNarrationPlayer.
    explicit SimpleClipNarrator(QObject *parent = nullptr, NarrationPlayer *player = nullptr);
    ~SimpleClipNarrator() override;

    // Relative to the application folder, e.g. "assets/audio".
    void setBaseFolder(const QString &folder) { m_baseFolder = folder; }
    // "en", "tl" or "ceb".
    void setLanguageFolder(const QString &folder) { m_languageFolder = folder; }
    void setCauseThreshold(int threshold) { m_causeThreshold = threshold; }
    QString baseFolder() const { return m_baseFolder; }
    QString languageFolder() const { return m_languageFolder; }
    int causeThreshold() const { return m_causeThreshold; }
    // The folder the base folder is relative to; the application folder
    // unless set (tests).
    void setApplicationFolder(const QString &folder) { m_applicationFolder = folder; }

    // Replaces the clip list, highest severity first.
    void setClipList(const QList<ExplainTag> &tags);
    QList<ExplainTag> clipList() const { return m_tags; }

    // Every clip path in playing order, present or not.
    QStringList plannedClips() const;
    // Builds the playlist of the clips on disk and plays it from the first;
    // an empty one warns "Playlist empty. Check audio files.".
    void playSeries();
    QStringList playlist() const { return m_playlist; }
    bool isPlaying() const { return m_index >= 0; }

    // "tagalog"/"tl" give "tl", "cebuano"/"ceb" give "ceb", others "en".
    static QString languageFolderFor(const QString &language);

public Q_SLOTS:
    void stop();

Q_SIGNALS:
    void warn(const QString &message);
    // The last clip ended, or playback stopped.
    void finished();

private:
    void playIndex(int index);
    void advance();

    NarrationPlayer *m_player = nullptr;
    QString m_applicationFolder;
    QString m_baseFolder = QStringLiteral("assets/audio");
    QString m_languageFolder = QStringLiteral("en");
    int m_causeThreshold = 3;
    QList<ExplainTag> m_tags;
    QStringList m_playlist;
    int m_index = -1;
};
