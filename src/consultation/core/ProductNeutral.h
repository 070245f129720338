#pragma once

#include <QJsonValue>

// A rewritten copy of any JSON value without product wording: object members
// whose lower-cased key contains "product" (but not "reproductive"),
// "catalog", "package_estimate" or "retail_price", or equals
// "combination_rule", are dropped at every depth; the value
// "product_safety_context" becomes "consultation_safety_context"; four fixed
// phrases inside texts are rewritten (case-sensitive). Anything else is
// copied unchanged. Runs in time linear in the size of the value.
QJsonValue makeProductNeutral(const QJsonValue &value);
