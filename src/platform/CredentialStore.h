#pragma once

#include <QString>

// Secrets in the desktop Secret Service (libsecret). Items carry the
// attributes target ("Halcyrentix/<key>") and user ("Halcyrentix"). Never
// prompts and never blocks for long: when no Secret Service answers within a
// short bound, or the collection is locked, reads give an empty text and
// writes return false.
class CredentialStore
{
public:
    // The stored value for target, or an empty text when there is none.
    static QString read(const QString &target);
    // Stores value for target, replacing any earlier item of that target.
    static bool write(const QString &target, const QString &userName, const QString &value);
};
