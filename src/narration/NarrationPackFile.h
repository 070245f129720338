#pragma once

#include <QString>

#include <sys/types.h>

class QFile;

// How opening a file of the narration pack ended.
enum class PackFileOpen { Opened, Missing, NotRegular, TooLarge, Failed };

// What was found at a pack file's name.
struct PackFileEntry
{
    mode_t mode = 0; // the entry's type and mode (links followed)
    qint64 size = 0; // its size in bytes
    QString reason;  // the system's reason for Failed
};

// Opens a file of the narration pack for reading, only when it is a regular
// file (links followed) of at most maxBytes. A named pipe, a socket or a
// device at the name is never opened in a way that could block, and a file
// larger than maxBytes is refused before a byte of it is read. entry (when
// given) says what was found.
PackFileOpen openNarrationPackFile(const QString &path, qint64 maxBytes, QFile *file, PackFileEntry *entry = nullptr);
