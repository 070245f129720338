#pragma once

#include <QString>

// The data protection key checked against the data it must open, before
// start-up goes on and before a save would make a new key. root is the
// data root: the key check reads the files there and in its backups
// folder (and, while the key is missing, every folder under the root), and
// knows nothing else of the store.

// Called with the store's mutex held. Reads as little as it can: each
// file's head tells whether it is an envelope, and the first envelope the
// key opens (smallest first) ends the check; the files after it are not
// opened at all.
bool checkKeyAgainstStoredData(const QString &root, QString *error);

// Protection makes the key on first use. That is only right for a data root
// that holds no envelope yet: a missing key next to protected data means
// the key was lost, and a new one would make that data unreadable for good.
// While the key is missing, the whole data root counts: an envelope in
// any folder under it, a file there that cannot be read, or a folder there
// that cannot be listed or belongs to another user may be such data.
bool mayProtect(const QString &root, QString *error);
