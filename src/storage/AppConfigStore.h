#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>

// config.json in the per-user configuration folder: seeded from the
// installed default, read afresh on every call, changed only through a
// locked read-modify-write, always written atomically with owner-only
// permissions. One process-wide mutex guards the file.

QString appConfigFilePath();          // <per-user config>/config.json
QString installedDefaultConfigPath(); // <application folder>/assets/json/config.json

// Start-up: reads the file (or the installed default), moves plain secrets
// into the credential store, creates the folder and rewrites the file. A
// folder or file of another user is refused, named with its owner, before
// anything is written; every refusal names the folder or file and the
// reason.
bool loadAppConfig(QString *error = nullptr);

// What loadAppConfig would meet, read only (the self-check): the settings
// folder, the file's owner and content, or the installed default when there
// is no file. False with the start-up's own words.
bool checkAppConfig(QString *error = nullptr);

// The start-up preparation for an explicit file and installed default;
// loadAppConfig() runs it with the two paths above.
bool loadAppConfigFrom(const QString &configPath, const QString &installedDefaultPath, QString *error = nullptr);

QJsonObject readAppConfig(QString *error = nullptr);

// The config keys (api_key, ftp_user, ftp_pass) whose plain values the last
// start-up preparation had to leave in config.json because the credential
// store could not take them. Empty when every secret moved.
QStringList plainSecretsLeftInConfig();

// The operator's notice for plainSecretsLeftInConfig(), naming the keys and
// never their values; empty when nothing was left.
QString keyringUnavailableNotice();

// The operator's notice for secrets the last start-up preparation moved out
// of config.json while the file had a second name elsewhere (a hard link):
// the write gave config.json a file of its own, and the other name still
// holds them in plain text. Names the keys and where the other name is,
// never the values; empty when nothing was left so.
QString linkedSettingsNotice();

// The mutator runs with the lock held and must not call this file's
// functions. A missing file is not recreated.
bool updateAppConfig(const std::function<void(QJsonObject &)> &mutator, QString *error = nullptr);

QJsonObject readJsonObjectFile(const QString &path, QString *error = nullptr);
bool writeJsonObjectFile(const QString &path, const QJsonObject &object, QString *error = nullptr);
