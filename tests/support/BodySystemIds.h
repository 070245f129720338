#pragma once

// The ids of the consultation document's 16 body systems, in the
// document's order, written out here so that tests do not take them from
// the code they check.

#include <QStringList>

namespace vornexa::test {

inline QStringList bodySystemIds()
{
    return {"heart-circulation",
            "blood-nutrient-transport",
            "metabolism-blood-sugar",
            "digestive",
            "liver-gallbladder",
            "kidney-urinary",
            "respiratory",
            "brain-nervous",
            "sleep-recovery",
            "muscle-bone-joint",
            "immune-resilience",
            "hormonal-reproductive",
            "skin-hair-nails",
            "oral-dental",
            "eyes-vision",
            "ears-balance"};
}

} // namespace vornexa::test
