/*
 * Plays checksummed clips through a media player it owns, following one pack manifest held in
 * memory. A request runs from playCue() or playSequence() through resolveCue(), which picks the
 * language's entry and has verifyCueFile() hash the clip, to startClip(). The player's reports
 * come back to onMediaStatus() and onError(), which start the next queued cue or end the playback.
 * m_clipActive links the two directions: it is cleared before the player is stopped or a cue is
 * ended, so late reports about a finished clip change no playback.
 */
#include "narration/OfflineNarrationGuide.h"

#include "narration/NarrationLogging.h"

#include "narration/MediaNarrationPlayer.h"
#include "narration/NarrationConstants.h"
#include "narration/NarrationPackFile.h"
#include "narration/NarrationPlayer.h"
#include "narration/NarrationSettings.h"
#include "storage/RegularDataFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>

#include <algorithm>

#include <sys/stat.h>

namespace {

constexpr char kChecksumMismatchError[] = "Audio checksum validation failed.";

// Returns false in each case, so a caller can give the reason and leave in one statement; a null
// error drops the text.
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

qint64 steadyMilliseconds()
{
    // CLOCK_MONOTONIC: a wall-clock step never moves it.
    QElapsedTimer timer;
    timer.start();
    // The timer is started only to read the clock: this is its starting point on that clock, while
    // elapsed() would be near 0.
    return timer.msecsSinceReference();
}

int clampVolume(int volume)
{
    return std::clamp(volume, narration::minimumVolume, narration::maximumVolume);
}

double clampPlaybackRate(double rate)
{
    // Comparisons with NaN are false, so std::min would keep it and std::max would then give the
    // minimum rate; this test gives the default instead.
    if (!(rate == rate)) // NaN
        return narration::defaultPlaybackRate;
    return std::max(narration::minimumPlaybackRate, std::min(rate, narration::maximumPlaybackRate));
}

} // namespace

bool OfflineNarrationGuide::verifyCueFile(const QString &folder, const QJsonObject &entry, QString *absolutePath,
                                          QString *error)
{
    // Cleaned before it is tested, so that a climb hidden in the middle shows at the front:
    // "a/../../b.ogg" becomes "../b.ogg" and is refused, while "a/../b.ogg" becomes "b.ogg" and
    // passes. A missing path reads as an empty string and is refused too.
    const QString relative = QDir::cleanPath(entry.value(narration::pathKey).toString());
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative == QLatin1String("..")
        || relative.startsWith(QLatin1String("../")))
        return fail(error, QStringLiteral("Audio path is unsafe or missing."));

    const QString path = QFileInfo(QDir(folder).filePath(relative)).absoluteFilePath();
    const QString shown = QDir::toNativeSeparators(relative);
    // The file is looked at before its checksum is, and opened only after
    // it: a clip that is no regular file or too large is never read.
    QFile file;
    PackFileEntry found;
    const PackFileOpen opened = openNarrationPackFile(path, narration::maximumClipBytes, &file, &found);
    switch (opened) {
    // Failed leaves the switch like Opened, so a missing checksum is reported before a file that
    // cannot be opened.
    case PackFileOpen::Opened:
    case PackFileOpen::Failed:
        if (opened == PackFileOpen::Opened && found.size < narration::minimumClipBytes)
            return fail(error, QStringLiteral("Audio file is missing or incomplete."));
        break;
    case PackFileOpen::Missing: return fail(error, QStringLiteral("Audio file is missing or incomplete."));
    case PackFileOpen::NotRegular:
        if (S_ISDIR(found.mode))
            return fail(error, QStringLiteral("Audio file is missing or incomplete."));
        // One arg() call fills both places: with chained calls, a "%2" in the file's name would be
        // replaced as well.
        return fail(error, QStringLiteral("Audio file %1 is %2, not a regular file; it was not read.")
                               .arg(shown, kindOfEntry(found.mode)));
    case PackFileOpen::TooLarge:
        return fail(error, QStringLiteral("Audio file %1 is larger than a clip can be (%2 bytes; at most %3 bytes); "
                                          "it was not read.")
                               .arg(shown, QString::number(found.size), QString::number(narration::maximumClipBytes)));
    }

    // toHex() gives lower-case digits, so a digest written in capitals matches only after
    // toLower().
    const QString expected = entry.value(narration::sha256Key).toString().toLower();
    if (expected.size() != narration::sha256HexLength)
        return fail(error, QStringLiteral("Audio checksum is missing."));
    if (opened == PackFileOpen::Failed)
        return fail(error, QStringLiteral("Audio file cannot be read."));

    // Hashed in pieces, and never past the largest clip, whatever the file
    // does meanwhile.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray piece(int(narration::hashPieceBytes), Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 got = file.read(piece.data(), piece.size());
        if (got < 0)
            return fail(error, QString::fromUtf8(kChecksumMismatchError));
        if (got == 0)
            break;
        total += got;
        if (total > narration::maximumClipBytes)
            return fail(error, QStringLiteral("Audio file %1 is larger than a clip can be (at most %2 bytes).")
                                   .arg(shown, QString::number(narration::maximumClipBytes)));
        hash.addData(piece.constData(), int(got));
    }
    if (QString::fromLatin1(hash.result().toHex()) != expected)
        return fail(error, QString::fromUtf8(kChecksumMismatchError));

    if (absolutePath)
        *absolutePath = path;
    return true;
}

OfflineNarrationGuide::OfflineNarrationGuide(QObject *parent, const QString &folder, NarrationPlayer *player,
                                             const NarrationPackCheck *checkedPack)
    : QObject(parent)
    , m_language(narration::englishCode)
    , m_clock(steadyMilliseconds)
{
    m_baseFolder = QDir::cleanPath(
        folder.isEmpty() ? QCoreApplication::applicationDirPath() + QLatin1Char('/') + narration::packFolder : folder);
    // m_player is still null here, so the stop() inside applyPackCheck() returns at once.
    if (checkedPack) {
        applyPackCheck(*checkedPack);
    } else {
        applyPackCheck(checkNarrationPack(m_baseFolder));
        if (!m_packStatus.valid)
            qCWarning(lcNarrator).noquote() << "Offline narration pack unavailable:" << m_packStatus.error;
    }

    const QSettings settings;
    m_enabled = settings.value(narration::enabledSetting, true).toBool();
    m_language =
        normalizeNarrationLanguage(settings.value(narration::languageSetting, narration::englishCode).toString());

    m_player = player ? player : new MediaNarrationPlayer;
    // As a child object the player is deleted in ~QObject, after the guide's own members are gone;
    // the destructor therefore clears its callbacks first.
    m_player->setParent(this);
    // Set on the player directly, because the guide's own setters would write the values back to
    // the store. Stored text that is no number converts to 0 before it is clamped.
    m_player->setPlaybackRate(
        clampPlaybackRate(settings.value(narration::playbackRateSetting, narration::defaultPlaybackRate).toDouble()));
    m_player->setVolume(clampVolume(settings.value(narration::volumeSetting, narration::defaultVolume).toInt()));

    NarrationPlayer::Callbacks callbacks;
    callbacks.mediaStatusChanged = [this](NarrationPlayer::MediaStatus status) {
        onMediaStatus(static_cast<int>(status));
    };
    callbacks.errorOccurred = [this](const QString &text) { onError(text); };
    m_player->setCallbacks(std::move(callbacks));
}

OfflineNarrationGuide::~OfflineNarrationGuide()
{
    // The player outlives nothing of ours: silence its reports before the
    // members they touch go away.
    if (m_player)
        m_player->setCallbacks({});
}

// Stopping first keeps the clip and queue of the old manifest from running on under the new one.
// m_lastPlayedAt stays, so repeat limits hold across the change.
void OfflineNarrationGuide::applyPackCheck(const NarrationPackCheck &check)
{
    stop();
    m_packStatus = check.status;
    m_manifest = check.manifest;
}

bool OfflineNarrationGuide::resolveCue(const QString &key, QString *clipPath, int *minimumRepeatMs,
                                       QString *error) const
{
    const QJsonObject cue = m_manifest.value(narration::cuesKey).toObject().value(key).toObject();
    if (cue.isEmpty())
        return fail(error, QStringLiteral("Unknown offline narration cue: %1").arg(key));
    // A missing or negative value becomes 0, which means no limit.
    if (minimumRepeatMs)
        *minimumRepeatMs = std::max(0, cue.value(narration::minimumRepeatKey).toInt());
    const QJsonObject files = cue.value(narration::filesKey).toObject();
    // English stands in only when the current language has no entry. An entry that is there but
    // fails its check is a refusal, with no second try in English.
    QJsonObject entry = files.value(m_language).toObject();
    if (entry.isEmpty())
        entry = files.value(narration::englishCode).toObject();
    return verifyCueFile(m_baseFolder, entry, clipPath, error);
}

// Hashes the clip on each call, and tells nothing of the enabled switch or the repeat limit.
bool OfflineNarrationGuide::canPlayCue(const QString &key) const
{
    return m_packStatus.valid && resolveCue(key);
}

// The refusals come before stop(), so a refused cue leaves the current one playing. force lifts
// only the repeat limit; the switch, the pack's status and the checksum still count.
bool OfflineNarrationGuide::playCue(const QString &key, bool force)
{
    if (!m_enabled || !m_packStatus.valid || key.trimmed().isEmpty())
        return false;
    QString clipPath;
    int minimumRepeatMs = 0;
    QString error;
    if (!resolveCue(key, &clipPath, &minimumRepeatMs, &error)) {
        qCInfo(lcNarrator).noquote() << "Cue not played:" << error;
        return false;
    }
    const qint64 now = m_clock();
    // With a limit of 5000 and a last start at 10000, a request at 12000 is refused and one at
    // 15000 plays, as 5000 is not below 5000.
    const auto last = m_lastPlayedAt.constFind(key);
    // A clock that went back cannot prove the interval has not passed.
    if (!force && last != m_lastPlayedAt.constEnd() && now >= last.value() && now - last.value() < minimumRepeatMs)
        return false;

    m_lastPlayedAt.insert(key, now);
    stop();
    m_lastError.clear();
    m_sequenceLength = 1;
    m_sequencePosition = 1;
    startClip(key, clipPath);
    return true;
}

bool OfflineNarrationGuide::playSequence(const QStringList &keys)
{
    if (!m_enabled || !m_packStatus.valid || keys.isEmpty())
        return false;
    // Checks each key while the old playback still runs; playNextQueued() hashes the clip again at
    // its turn, since the file may have changed by then.
    for (const QString &key : keys) {
        QString error;
        if (!resolveCue(key, nullptr, nullptr, &error)) {
            qCInfo(lcNarrator).noquote() << "Sequence not played:" << error;
            return false;
        }
    }
    stop();
    m_lastError.clear();
    m_sequenceLength = keys.size();
    m_cueQueue = keys;
    if (playNextQueued())
        return true;
    // Every clip changed on disk since the check above.
    m_sequenceLength = 0;
    m_sequencePosition = 0;
    return false;
}

// Drops keys whose clip no longer resolves and starts the first that does; false means the queue
// ran out. The repeat limit is not applied here, but the start is recorded for a later playCue().
bool OfflineNarrationGuide::playNextQueued()
{
    if (!m_player)
        return false;
    while (!m_cueQueue.isEmpty()) {
        const QString key = m_cueQueue.takeFirst();
        QString clipPath;
        QString error;
        if (!resolveCue(key, &clipPath, nullptr, &error)) {
            qCInfo(lcNarrator).noquote() << "Skipping cue:" << error;
            continue;
        }
        m_lastPlayedAt.insert(key, m_clock());
        ++m_sequencePosition;
        startClip(key, clipPath);
        return true;
    }
    return false;
}

void OfflineNarrationGuide::startClip(const QString &key, const QString &clipPath)
{
    m_awaitingFailureReason = false;
    m_currentCue = key;
    m_lastCue = key;
    m_player->setSource(clipPath);
    // Set only after setSource(): each caller gets here with it cleared, so a report sent while
    // the source is being exchanged is ignored.
    m_clipActive = true;
    m_player->play();
    notify(true, key);
}

void OfflineNarrationGuide::stop()
{
    if (!m_player)
        return;
    m_cueQueue.clear();
    // Cleared before the player stops, so a report that this stop sets off is not taken for the
    // clip's end.
    m_clipActive = false;
    m_awaitingFailureReason = false;
    m_player->stop();
    // Copied, because the notice goes out after the state is cleared. With no current cue there is
    // no notice, so a second stop() is silent.
    const QString previous = m_currentCue;
    m_currentCue.clear();
    m_sequencePosition = 0;
    m_sequenceLength = 0;
    if (!previous.isEmpty())
        notify(false, previous);
}

void OfflineNarrationGuide::skip()
{
    if (m_currentCue.isEmpty() || !m_player)
        return;
    m_clipActive = false;
    m_player->stop();
    // Moving on sends only the start of the next clip. With the queue used up, m_currentCue still
    // holds the skipped key, so stop() reports its end.
    if (!playNextQueued())
        stop();
}

void OfflineNarrationGuide::togglePause()
{
    if (m_currentCue.isEmpty() || !m_player)
        return;
    if (m_player->state() == NarrationPlayer::State::Paused)
        m_player->play();
    else
        m_player->pause();
}

// key is taken by value: callers pass m_currentCue, and a reference to it would be empty by the
// time of the notice. The queue is dropped too, so a playback failure ends the whole sequence.
void OfflineNarrationGuide::endCue(QString key)
{
    m_clipActive = false;
    m_currentCue.clear();
    m_cueQueue.clear();
    notify(false, key);
}

void OfflineNarrationGuide::onMediaStatus(int status)
{
    if (!m_clipActive)
        return;
    switch (static_cast<NarrationPlayer::MediaStatus>(status)) {
    case NarrationPlayer::MediaStatus::EndOfMedia: {
        // Between two clips of a sequence the owner hears only the start of the next; the end
        // notice comes once, with the key of the last clip played.
        const QString finished = m_currentCue;
        m_clipActive = false;
        m_currentCue.clear();
        if (!playNextQueued()) {
            m_cueQueue.clear();
            notify(false, finished);
        }
        break;
    }
    case NarrationPlayer::MediaStatus::InvalidMedia: {
        // The player may already hold the reason; keep it for the owner.
        const QString reason = m_player->errorString();
        if (!reason.isEmpty())
            m_lastError = reason;
        // GStreamer reports invalid media first and its reason just after.
        m_awaitingFailureReason = reason.isEmpty();
        qCWarning(lcNarrator).noquote() << "Clip is not playable media:" << m_currentCue << reason;
        endCue(m_currentCue);
        break;
    }
    case NarrationPlayer::MediaStatus::Other: break;
    }
}

void OfflineNarrationGuide::onError(const QString &text)
{
    if (!m_clipActive) {
        // A second report of a failure that already ended the cue: keep its
        // reason, change nothing else.
        if (m_awaitingFailureReason)
            m_lastError = text;
        // Used up by one report: after an invalid clip without a reason, the first error text is
        // kept and later ones are dropped. A plain stop() has already cleared it.
        m_awaitingFailureReason = false;
        return;
    }
    m_lastError = text;
    qCWarning(lcNarrator).noquote() << "Playback error:" << m_currentCue << text;
    endCue(m_currentCue);
}

void OfflineNarrationGuide::notify(bool speaking, const QString &key) const
{
    if (m_stateCallback)
        m_stateCallback(speaking, key);
}

void OfflineNarrationGuide::setEnabled(bool on)
{
    m_enabled = on;
    QSettings().setValue(narration::enabledSetting, on);
    // m_enabled is already false, so a state callback that answers this stop with a new playCue()
    // is refused.
    if (!on)
        stop();
}

void OfflineNarrationGuide::setLanguage(const QString &word)
{
    const QString code = normalizeNarrationLanguage(word);
    if (code == m_language)
        return;
    // cueText() follows m_language, so a clip left playing would get a caption in another
    // language.
    stop();
    m_language = code;
    QSettings().setValue(narration::languageSetting, code);
}

void OfflineNarrationGuide::setPlaybackRate(double rate)
{
    const double clamped = clampPlaybackRate(rate);
    if (m_player)
        m_player->setPlaybackRate(clamped);
    QSettings().setValue(narration::playbackRateSetting, clamped);
}

void OfflineNarrationGuide::setVolume(int volume)
{
    const int clamped = clampVolume(volume);
    if (m_player)
        m_player->setVolume(clamped);
    QSettings().setValue(narration::volumeSetting, clamped);
}

void OfflineNarrationGuide::setStateCallback(StateCallback callback)
{
    m_stateCallback = std::move(callback);
}

// An empty clock brings back the built-in one, because playCue() calls m_clock untested and an
// empty std::function would throw.
void OfflineNarrationGuide::setMonotonicClock(MonotonicClock clock)
{
    m_clock = clock ? std::move(clock) : MonotonicClock(steadyMilliseconds);
}

// An empty string in the current language is kept as the caption; only a missing or non-text value
// falls back to English. An unknown key runs through empty objects to an empty string.
QString OfflineNarrationGuide::cueText(const QString &key) const
{
    const QJsonObject text =
        m_manifest.value(narration::cuesKey).toObject().value(key).toObject().value(narration::textKey).toObject();
    const QJsonValue value = text.value(m_language);
    if (value.isString())
        return value.toString();
    return text.value(narration::englishCode).toString();
}

// The player holds the value; the guide keeps no copy.
int OfflineNarrationGuide::volume() const
{
    return m_player ? m_player->volume() : 0;
}

double OfflineNarrationGuide::playbackRate() const
{
    return m_player ? m_player->playbackRate() : narration::defaultPlaybackRate;
}

qint64 OfflineNarrationGuide::position() const
{
    return m_player ? m_player->position() : 0;
}

qint64 OfflineNarrationGuide::duration() const
{
    return m_player ? m_player->duration() : 0;
}

bool OfflineNarrationGuide::isPaused() const
{
    return m_player && m_player->state() == NarrationPlayer::State::Paused;
}
