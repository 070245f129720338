#pragma once

#include <QByteArray>
#include <QJsonDocument>

// The documents of the crash test: each one is fixed by (seed, cycle,
// sequence), 5 to 10 MB, different from every other, and carries the
// SHA-256 of its filler so a stored copy can be checked on its own.
namespace crashtest {

inline constexpr char kDataFileName[] = "vorn_scan_results.json";

QJsonDocument document(quint64 seed, int cycle, int sequence);

// True when the document's filler matches its digest; gives its cycle and
// sequence.
bool selfConsistent(const QJsonDocument &document, int *cycle, int *sequence);

} // namespace crashtest
