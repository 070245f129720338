#pragma once

#include <QString>

// Secrets: the environment variable HALCYRENTIX_<KEY> wins, then the
// credential store item "Halcyrentix/<key>".
QString secretEnvironmentName(const QString &key);
QString readProtectedSecret(const QString &key);
bool writeProtectedSecret(const QString &key, const QString &value);
