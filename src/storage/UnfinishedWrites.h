#pragma once

#include <QStringList>

// What a write killed before it finished leaves behind, cleared at
// start-up once the files it belongs to have opened: a temporary key never
// put in place beside the key file, and the temporary copy an atomic save
// leaves beside its file (the file's name, a dot and six letters): beside
// a data file in the data root, or beside the configuration file. A copy
// goes only when its file opens as what it is (a data file the store
// reads, a configuration the settings read); a copy whose file is missing
// or does not open, a file of another user, a link and any other name are
// left as they are. Each removal is logged; returns the paths removed.
QStringList clearUnfinishedWrites();
