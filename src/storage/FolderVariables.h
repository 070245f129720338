#pragma once

#include <QString>

// The environment variables that name the program's folders: the data root
// (HALCYRENTIX_DATA_ROOT), and the settings and the data protection key
// through the per-user folders (XDG_CONFIG_HOME, XDG_DATA_HOME). Each is
// read as given or not at all: a value that does not decode as this
// system's file names do would lead to another folder than the one it
// names (a name with U+FFFD in place of its bytes), and a relative value to
// a folder inside wherever the program starts.

// False when one of the folder variables that is set does not decode
// (error names the variable and shows its bytes) or is relative (error
// names the variable and its value): the start is refused, nothing is made
// anywhere. An XDG variable with a relative path is invalid by the XDG
// rule; it is refused rather than passed over, so that the settings and
// the key never go elsewhere than the operator set them.
bool folderVariablesReadAsGiven(QString *error = nullptr);
