#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// The installation self-check: ten checks against the application folder,
// then what start-up would meet, read only (the data protection key against
// the stored data, the data folder and its lock's name, the settings file),
// reported as one JSON object (schema "halcyrentix-runtime-check-v1") with
// every check's name, verdict and fixed detail, or for a start-up check the
// start-up box's text. Every check runs, whatever the others give. Needs a
// QGuiApplication for the image checks.
QJsonObject runRuntimeCheck(const QString &baseFolder);

// Appends one item to the report's "checks" and folds its verdict into the
// report's "passed" (which starts true when absent).
void addRuntimeCheck(QJsonObject &report, const QString &name, bool passed, const QString &detail);

// Anatomy artwork: the stored size is at least 512 x 768 and a 64 x 96
// decode succeeds. A smaller picture is never decoded.
bool checkAnatomyArtwork(const QString &path);

// A throw-away SQLite database in a temporary folder: create, transaction,
// insert, commit and read back, under a connection name of its own.
bool checkSqliteStorage();

// The first candidate that loads and resolves hid_enumerate and
// hid_read_timeout passes; no device is opened.
bool checkHidLibrary(const QStringList &candidates);
