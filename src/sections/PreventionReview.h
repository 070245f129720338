#pragma once

#include <QJsonObject>

// The prevention_review section (schema "intake-prevention-review-v1"): a
// recorded blood pressure of 140/90 or more to confirm (180/120 or more for
// prompt review) when the client's age of at least 20 is recorded, one
// prevention opportunity per lifestyle continuation scenario of the finished
// document, and the intake gaps to clarify first. Never fails.
QJsonObject buildPreventionReview(const QJsonObject &intake, const QJsonObject &document);
