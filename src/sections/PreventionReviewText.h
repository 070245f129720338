#pragma once

#include <QJsonObject>
#include <QString>

// The prevention review as plain text, one item per line: for each
// confirmation its title and recorded value, its reason and its action, then
// the screening, review, urgent-care and scope notes. Every value read gives
// its line, even when empty. An empty object gives an empty string, which
// callers test to leave the section out.
QString formatPreventionReview(const QJsonObject &review);
