/*
 * Plays a fixed sequence of clip files, one at a time, through a NarrationPlayer. The tags,
 * folders and threshold determine the planned paths; starting a series filters those paths by what
 * is on disk and plays the first. From there the player's callbacks drive the sequence, each end
 * of a clip or failure moving on to the next. The current index is the shared state: it is -1
 * whenever no series is running.
 */
#include "narration/SimpleClipNarrator.h"

#include "narration/MediaNarrationPlayer.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString commonFolder = QStringLiteral("/common/");
const QString anomaliesFolder = QStringLiteral("/anomalies/");
const QString clipSuffix = QStringLiteral(".wav");
const QString silenceClip = QStringLiteral("silence_300ms");

} // namespace

SimpleClipNarrator::SimpleClipNarrator(QObject *parent, NarrationPlayer *player)
    : QObject(parent)
    , m_player(player ? player : new MediaNarrationPlayer(this))
{
    // The narrator becomes the parent of a player passed in as well, so Qt's object tree deletes
    // it along with the narrator.
    m_player->setParent(this);
    NarrationPlayer::Callbacks callbacks;
    callbacks.mediaStatusChanged = [this](NarrationPlayer::MediaStatus status) {
        // Invalid media counts as an ended clip, so one unreadable file does not stall the rest of
        // the series.
        if (status == NarrationPlayer::MediaStatus::EndOfMedia || status == NarrationPlayer::MediaStatus::InvalidMedia)
            advance();
    };
    callbacks.errorOccurred = [this](const QString &text) {
        Q_EMIT warn(text);
        advance();
    };
    m_player->setCallbacks(callbacks);
}

SimpleClipNarrator::~SimpleClipNarrator() = default;

QString SimpleClipNarrator::languageFolderFor(const QString &language)
{
    const QString word = language.trimmed().toLower();
    if (word == QLatin1String("tagalog") || word == QLatin1String("tl"))
        return QStringLiteral("tl");
    if (word == QLatin1String("cebuano") || word == QLatin1String("ceb"))
        return QStringLiteral("ceb");
    return QStringLiteral("en");
}

void SimpleClipNarrator::setClipList(const QList<ExplainTag> &tags)
{
    m_tags = tags;
    // The sort is stable, so findings of equal severity keep the order they were given in:
    // severities 2, 4a, 4b become 4a, 4b, 2.
    std::stable_sort(m_tags.begin(), m_tags.end(),
                     [](const ExplainTag &a, const ExplainTag &b) { return a.severity > b.severity; });
}

QStringList SimpleClipNarrator::plannedClips() const
{
    const QString root = (m_applicationFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_applicationFolder)
                         + QLatin1Char('/') + m_baseFolder + QLatin1Char('/') + m_languageFolder;
    const auto common = [&root](const QString &clip) { return root + commonFolder + clip + clipSuffix; };
    const auto tagClip = [&root](const ExplainTag &tag, const QString &clip) {
        return root + anomaliesFolder + tag.folder + QLatin1Char('/') + clip + clipSuffix;
    };

    QStringList clips{common(QStringLiteral("intro")), common(silenceClip)};
    for (const ExplainTag &tag : m_tags) {
        // The threshold itself belongs to the moderate clip: with the default of 3, severity 2
        // plays "cause_mild" and severity 3 plays "cause_mod".
        clips << tagClip(tag, QStringLiteral("what"))
              << tagClip(tag,
                         tag.severity < m_causeThreshold ? QStringLiteral("cause_mild") : QStringLiteral("cause_mod"))
              << tagClip(tag, QStringLiteral("meaning")) << common(silenceClip)
              << tagClip(tag, QStringLiteral("advice")) << common(silenceClip);
    }
    clips << common(QStringLiteral("bridge")) << common(silenceClip) << common(QStringLiteral("followup"));
    return clips;
}

void SimpleClipNarrator::playSeries()
{
    m_player->stop();
    m_index = -1;
    m_playlist.clear();
    const QStringList planned = plannedClips();
    for (const QString &clip : planned) {
        if (QFileInfo(clip).isFile())
            m_playlist << clip;
        else
            Q_EMIT warn(QStringLiteral("Missing: ") + clip);
    }
    // The index is still -1 here, so nothing counts as playing and finished() is not emitted for a
    // series that never began.
    if (m_playlist.isEmpty()) {
        Q_EMIT warn(QStringLiteral("Playlist empty. Check audio files."));
        return;
    }
    playIndex(0);
}

void SimpleClipNarrator::playIndex(int index)
{
    m_index = index;
    m_player->setSource(m_playlist.at(index));
    m_player->play();
}

void SimpleClipNarrator::advance()
{
    // A callback that arrives after a stop or after the last clip is ignored, so it cannot restart
    // the list.
    if (m_index < 0)
        return;
    if (m_index + 1 < m_playlist.size()) {
        playIndex(m_index + 1);
        return;
    }
    // Reset before the signal, so a slot connected to finished() sees isPlaying() as false and can
    // start a new series.
    m_index = -1;
    Q_EMIT finished();
}

void SimpleClipNarrator::stop()
{
    const bool wasPlaying = m_index >= 0;
    // Cleared before the player stops, so a status reported during the stop finds advance() doing
    // nothing.
    m_index = -1;
    m_player->stop();
    if (wasPlaying)
        Q_EMIT finished();
}
