#pragma once

#include <QStringList>

// What a write killed before it finished leaves behind, cleared at
// start-up once the files it belongs to have opened: an unfinished key
// beside the key file (DataProtection::clearUnplacedKeys), and the
// unfinished copy of a save beside a data file in the data root, a backup
// in its backups folder, or the configuration file. Only names that this
// program alone makes are removed (UnfinishedFile): a person's own copies
// ("config.json.backup", "clients.json.Export") stay whatever letters they
// carry, and the shape an older version gave its copies ("clients.json."
// and six letters) is only logged. A file of another user and a link are
// left as they are.
//
// In the data root every data file and every copy is read at most once. A
// copy never goes while it may hold more than its data file: one that holds
// records its data file lacks (or protected data where the data file holds
// plain text) is moved once into the data root's "set-aside" folder, which
// no start reads; the newest whole copy of a missing data file is put back
// under its name; a copy whose data file does not open stays. So the first
// start after a crash deals with what it left, and later starts read none
// of it. Each removal and move is logged; returns the paths removed, and
// toTell (when given) receives the operator's words for every copy set
// aside or put back, naming the files, what the copy holds (the clients of
// the records the data file lacks) and what to do.
QStringList clearUnfinishedWrites(QStringList *toTell = nullptr);
