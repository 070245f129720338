#pragma once

#include "results/ResultCardParts.h"

class QFrame;
struct WorkspaceBuild;

// The health context card (body mass index screening and up to three
// potential health considerations) and the symptom conversation review (the
// client's own reported wording beside targeted questions to confirm).
class HealthContextCards
{
public:
    static QFrame *buildHealthContextCard(const WorkspaceBuild &build);
    static QFrame *buildSymptomReviewCard(const WorkspaceBuild &build);
    // The symptom review in parts, for a build in slices; running them all
    // makes the card buildSymptomReviewCard makes.
    static ResultCardParts symptomReviewParts(const WorkspaceBuild &build);
};
