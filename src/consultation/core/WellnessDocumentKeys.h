#pragma once

#include <QJsonObject>
#include <QStringList>

// The 36 top-level keys of a complete consultation document (schema
// "halcyrentix-intake-wellness-v10"), in the order the rule engine sets them.
const QStringList &wellnessDocumentKeys();

// True when the stored document holds every one of the 36 keys. Documents
// stored by a build that knew only part of the sections carry the full schema
// string but lack sections; a reader that rebuilds an absent document from
// the stored intake treats such a document as absent too, and leaves the
// stored record itself as it is.
bool isCompleteWellnessDocument(const QJsonObject &document);
