#pragma once

#include <QString>

// Secrets: the environment variable HALCYRENTIX_<KEY> wins, then a value
// config.json holds because the keyring could not take it, then the
// credential store item "Halcyrentix/<key>".
QString secretEnvironmentName(const QString &key);
QString readProtectedSecret(const QString &key);
bool writeProtectedSecret(const QString &key, const QString &value);
// The value config.json holds for key after the keyring refused it: read
// instead of the keyring's (older) value for the rest of the run. An empty
// value forgets it.
void setSecretLeftInConfig(const QString &key, const QString &value);
