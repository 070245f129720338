#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Clears one folder of what writes killed before they finished left in it:
// the files under the name only this program makes (UnfinishedFile, or a
// name of the caller's own) that belong to a file the caller names. Only a
// regular file of this user goes, never one behind a link, and only when
// the caller says it may. The sweep logs nothing itself: the caller says
// what became of each leftover, in its own words and under its own log
// category.
class UnfinishedWriteSweep
{
public:
    // One leftover: its name in the folder, its path, the file it belongs
    // to, its size in bytes and how many names the file has.
    struct Leftover
    {
        QString name;
        QString path;
        QString file;
        qint64 bytes = 0;
        quint64 links = 0;
    };
    enum class Outcome { Kept, NotRemoved, Removed };

    // What a name in the folder was written for when it is an unfinished
    // write, else empty; unset: the names UnfinishedFile gives
    // (UnfinishedFile::fileOfUnfinishedWrite). A caller whose writes an
    // earlier version named otherwise reads those names here.
    std::function<QString(const QString &name)> writtenFor;
    // The file a leftover written for writtenFile belongs to in this
    // folder; empty when it is none of the caller's.
    std::function<QString(const QString &writtenFile)> fileOf;
    // Told of every other name in the folder, with the file it was written
    // for when it is an unfinished write (else empty): a caller may log a
    // copy that an older version named otherwise.
    std::function<void(const QString &name, const QString &writtenFile)> passedOver;
    // Whether a file of ownerId counts as this user's; unset: the effective
    // user's.
    std::function<bool(unsigned int ownerId)> ownedByThisUser;
    // Whether a leftover may go; why it stays when not.
    std::function<bool(const Leftover &leftover, QString *why)> mayGo;
    // What became of a leftover: kept (reason: why it stays), not removed
    // (reason: the system's), or removed.
    std::function<void(const Leftover &leftover, Outcome outcome, const QString &reason)> told;

    // Sweeps folder; returns the paths removed.
    QStringList clear(const QString &folder) const;
};
