#pragma once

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
};
