#include "platform/UnfinishedFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ".<name>.vornexa-unfinished-<six letters or digits>"
constexpr char kMarker[] = ".vornexa-unfinished-";
constexpr int kRandomLength = 6;
constexpr char kTemplateEnd[] = "XXXXXX";
constexpr char kPattern[] = "^\\.(.+)\\.vornexa-unfinished-[A-Za-z0-9]{6}$";
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kNameAttempts = 100;

// The unfinished name's start for fileName, cut so that the whole name
// fits the file system's limit; a cut name no longer names its file, so
// whatever clears leftovers finds no file for it and leaves it.
QByteArray nameStart(const QString &fileName)
{
    const int room = NAME_MAX - 1 - int(sizeof(kMarker) - 1) - kRandomLength;
    QString name = fileName;
    while (!name.isEmpty() && QFile::encodeName(name).size() > room)
        name.chop(name.at(name.size() - 1).isLowSurrogate() && name.size() > 1 ? 2 : 1);
    return '.' + QFile::encodeName(name) + kMarker;
}

QByteArray randomLetters()
{
    QByteArray letters(kRandomLength, Qt::Uninitialized);
    for (char &letter : letters)
        letter = kAlphabet[QRandomGenerator::global()->bounded(int(sizeof(kAlphabet) - 1))];
    return letters;
}

// A second name for the open file fd at path: through the process's own
// view of its descriptors, or, where that is not mounted, by the
// descriptor itself.
int linkDescriptor(int fd, const QByteArray &path)
{
    const QByteArray source = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, source.constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    if (errno != ENOENT || ::access("/proc/self/fd", F_OK) == 0)
        return errno;
    return ::linkat(fd, "", AT_FDCWD, path.constData(), AT_EMPTY_PATH) == 0 ? 0 : errno;
}

} // namespace

UnfinishedFile::~UnfinishedFile()
{
    discard();
}

bool UnfinishedFile::open(const QString &target, int *systemError)
{
    discard();
    const QFileInfo info(target);
    m_folder = info.absolutePath();
    m_fileName = info.fileName();
    const QByteArray folder = QFile::encodeName(m_folder);
    m_fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        // File systems without unnamed files say so in one of these ways.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            *systemError = errno;
            return false;
        }
        QByteArray path = folder + '/' + nameStart(m_fileName) + kTemplateEnd;
        m_fd = ::mkostemp(path.data(), O_CLOEXEC);
        if (m_fd < 0) {
            *systemError = errno;
            return false;
        }
        m_temporaryPath = QFile::decodeName(path);
    }
    // Owner-only before the first byte, whatever the umask.
    if (::fchmod(m_fd, 0600) != 0) {
        *systemError = errno;
        discard();
        return false;
    }
    return true;
}

bool UnfinishedFile::nameInFolder(int *systemError)
{
    if (!m_temporaryPath.isEmpty())
        return true;
    const QByteArray start = QFile::encodeName(m_folder) + '/' + nameStart(m_fileName);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QByteArray path = start + randomLetters();
        const int error = linkDescriptor(m_fd, path);
        if (error == 0) {
            m_temporaryPath = QFile::decodeName(path);
            return true;
        }
        if (error != EEXIST) {
            *systemError = error;
            return false;
        }
    }
    *systemError = EEXIST;
    return false;
}

bool UnfinishedFile::replace(const QString &target, int *systemError)
{
    if (m_fd < 0) {
        *systemError = EBADF;
        return false;
    }
    // A target that does not exist yet simply gets the file's first name.
    if (m_temporaryPath.isEmpty()) {
        const int error = linkDescriptor(m_fd, QFile::encodeName(target));
        if (error == 0) {
            discard();
            return true;
        }
        if (error != EEXIST) {
            *systemError = error;
            discard();
            return false;
        }
    }
    if (!nameInFolder(systemError)) {
        discard();
        return false;
    }
    if (::rename(QFile::encodeName(m_temporaryPath).constData(), QFile::encodeName(target).constData()) != 0) {
        *systemError = errno;
        discard();
        return false;
    }
    m_temporaryPath.clear();
    discard();
    return true;
}

bool UnfinishedFile::placeAsNew(const QString &path, int *systemError)
{
    if (m_fd < 0) {
        *systemError = EBADF;
        return false;
    }
    const QByteArray target = QFile::encodeName(path);
    int error = 0;
    if (m_temporaryPath.isEmpty())
        error = linkDescriptor(m_fd, target);
    else if (::link(QFile::encodeName(m_temporaryPath).constData(), target.constData()) != 0)
        error = errno;
    discard();
    if (error != 0) {
        *systemError = error;
        return false;
    }
    return true;
}

void UnfinishedFile::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporaryPath.isEmpty())
        ::unlink(QFile::encodeName(m_temporaryPath).constData());
    m_temporaryPath.clear();
}

QString UnfinishedFile::fileOfUnfinishedWrite(const QString &name)
{
    static const QRegularExpression pattern(QString::fromLatin1(kPattern));
    const QRegularExpressionMatch match = pattern.match(name);
    return match.hasMatch() ? match.captured(1) : QString();
}
