#pragma once

#include <QJsonObject>
#include <QJsonValue>

// The consultation brief (schema "consultation-brief-v2"): how much of ten
// intake answers the client gave in three coverage groups, which are still
// open, the body-system topics ranked for discussion (attention order, then
// distinct recorded field links, then the engine's priority rank, then name), at most three priorities, the
// first practical step and a headline. Takes any JSON: members of the wrong
// type read as absent or empty. Pure; never fails.
QJsonObject buildConsultationBrief(const QJsonObject &intake, const QJsonObject &document);

// True when the value is not a recorded answer (isRecordedAnswer of the
// knowledge area, the test every safety answer uses too): anything but a text
// or an array; a text that, simplified and lower-cased, is one of the
// placeholders ("", "unknown", "not sure", "not recorded", "not supplied",
// "not provided", "n/a", "-", "select", "unsure", "prefer not to say"); an
// array none of whose elements (nested arrays searched) is a recorded answer.
bool isMissingAnswer(const QJsonValue &value);

// The ranking of two topic records: discussion_order ascending, then the
// smaller priority_rank of their body systems (a system without one passes
// INT_MAX), then evidence_count descending, then name by UTF-16 code units.
// The focus areas therefore come in the engine's own order, and the brief's
// priorities are the areas the workspace names, in its order; the evidence
// counts stay in the topics as figures.
bool discussionOrderLess(const QJsonObject &first, const QJsonObject &second, int firstRank, int secondRank);

// The share of the ten key intake answers the client gave, as the printed
// consultation report shows it: the document's stored brief when it has one,
// else one built from the intake and the document. Every place that shows
// the intake's completeness beside that report reads this one figure.
int consultationCoveragePercent(const QJsonObject &intake, const QJsonObject &document);
