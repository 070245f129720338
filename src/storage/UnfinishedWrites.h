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
// and six letters) is only logged. A copy stays too while its file is
// missing or does not open, while it holds protected data where its data
// file holds plain text, and while it holds records its data file lacks; a file of another user and a link are left as
// they are. Each removal is logged; returns the paths removed.
QStringList clearUnfinishedWrites();

// What the operator is told at start about the unfinished copies that stay
// in the data root: a data file that is missing while a whole copy of it is
// beside it, and a copy that holds records its data file lacks. One text
// each, naming both files.
QStringList unfinishedCopiesToTell();
