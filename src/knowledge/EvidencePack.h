#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The compiled-in evidence pack ":/vorn47/evidence.json" (schema
// "vorn47-evidence-v1"): its version and purpose, four population statistics
// and the 47 body-system panels. It is population context for discussion,
// not a measurement of the client.

// The pack, read once per process (thread-safe) and kept; every call returns
// a copy. A pack that cannot be opened, or whose text is not a JSON object,
// is cached as an empty object.
QJsonObject loadReportReferencePack();

// The root object of a pack's text; an empty object when the text is not a
// JSON object.
QJsonObject parseReportReferencePack(const QByteArray &text);
