#pragma once

#include <QString>

// A file being written before it is put in place. Where the file system
// allows it the file has no name at all until it is placed, so a process
// killed while writing leaves nothing behind. Elsewhere, and for the moment
// between naming it and putting it in place, it carries a name that only
// this program makes: a dot, the target's name, ".vornexa-unfinished-" and
// six letters or digits. A person's own copies ("config.json.backup",
// "clients.json.Export") never have that shape, so whatever clears up after
// killed writes can tell the program's leftovers from them.
class UnfinishedFile
{
public:
    UnfinishedFile() = default;
    ~UnfinishedFile();
    UnfinishedFile(const UnfinishedFile &) = delete;
    UnfinishedFile &operator=(const UnfinishedFile &) = delete;

    // Opens a new owner-only (0600) file for writing in the folder of
    // target. False with the system's error number when none can be made.
    bool open(const QString &target, int *systemError);
    int descriptor() const { return m_fd; }

    // Puts the file in place of target, replacing what is there in one step.
    // False with the system's error number; nothing is left beside target.
    bool replace(const QString &target, int *systemError);
    // Gives the file the name path only when nothing has it yet: never
    // replaces. EEXIST when something has.
    bool placeAsNew(const QString &path, int *systemError);
    // Closes the file and removes whatever name it has until it is placed.
    void discard();

    // The name of the file an unfinished write belongs to, when name is
    // one this program makes; else an empty text.
    static QString fileOfUnfinishedWrite(const QString &name);

private:
    bool nameInFolder(int *systemError);

    QString m_folder;
    QString m_fileName;
    QString m_temporaryPath; // the name it has while not placed, if any
    int m_fd = -1;
};
