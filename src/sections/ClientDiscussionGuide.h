#pragma once

#include <QJsonArray>
#include <QJsonObject>

// The client_discussion_guide section: a short script for the practitioner
// assembled from sections that already exist (the client's own words, up to
// three highlighted systems, up to five questions with at most three symptom
// confirmations first, up to three action options and two prevention
// topics, the tracking plan and review window, five conversation steps, a
// teach-back check and operator tips). It adds no finding; never fails.
QJsonObject buildClientDiscussionGuide(const QJsonObject &intake, const QJsonArray &bodySystems,
                                       const QJsonObject &symptomReview, const QJsonObject &continuationScenarios,
                                       const QJsonObject &personalizedConsultation);
