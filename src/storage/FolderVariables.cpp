/*
 * Checks the environment variables that choose the program's folders. Each variable in the table
 * is decoded to a path that must encode back to the same bytes and must be absolute. The first one
 * that fails ends the check with a message built from its table row, so later rows are not looked
 * at.
 */
#include "storage/FolderVariables.h"

#include "storage/StorageConstants.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTextCodec>

namespace {

struct FolderVariable
{
    const char *name;
    const char *holds; // what the program keeps in the folder it names
};

constexpr FolderVariable kFolderVariables[] = {{storage::kDataRootVariable, "its client data"},
                                               {"XDG_CONFIG_HOME", "its settings"},
                                               {"XDG_DATA_HOME", "its data protection key"}};

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

bool folderVariablesReadAsGiven(QString *error)
{
    for (const FolderVariable &variable : kFolderVariables) {
        // An unset variable and an empty one read alike here, and both are passed over.
        const QByteArray value = qgetenv(variable.name);
        if (value.isEmpty())
            continue;
        const QString name = QString::fromLatin1(variable.name);
        // In a UTF-8 locale a lone byte E9 decodes to U+FFFD, which encodes as EF BF BD, so the
        // comparison below catches it.
        const QString path = QFile::decodeName(value);
        // The name the program would ask the system for must be the bytes
        // the variable holds.
        if (QFile::encodeName(path) != value) {
            const QTextCodec *codec = QTextCodec::codecForLocale();
            // One arg call fills all markers in a single pass; chained calls would take a
            // percent-encoded byte such as %20 for a marker.
            setError(error,
                     QString::fromUtf8("%1 names a folder whose name is not text in this system's encoding (%2): %3. "
                                       "VORNEXA would keep %4 in another folder than the one it names, so it does "
                                       "not start. Set %1 to a folder whose name is %2 text, then start VORNEXA "
                                       "again.")
                         .arg(name, codec ? QString::fromLatin1(codec->name()) : QString::fromUtf8("UTF-8"),
                              QString::fromLatin1(value.toPercentEncoding("/")), QString::fromUtf8(variable.holds)));
            return false;
        }
        // Tested after the encoding, so the message can show the path as text. No shell expands ~
        // here: ~/data counts as relative.
        if (QDir::isRelativePath(path)) {
            setError(error, QString::fromUtf8("%1 is a relative path (%2), which names no one folder: VORNEXA would "
                                              "keep %3 inside whatever folder it starts in, so it does not start. Set "
                                              "%1 to the folder's whole path, starting with /, or leave it unset, "
                                              "then start VORNEXA again.")
                                .arg(name, path, QString::fromUtf8(variable.holds)));
            return false;
        }
    }
    return true;
}
