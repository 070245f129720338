/*
 * Gives the knowledge base's constant rows their shapes and declares the eight tables that hand
 * them out. Row types are plain aggregates of numbers and borrowed text pointers, and a SeedTable
 * exposes an array of them by pointer and count. Rows refer to one another only through id texts,
 * so a mistyped id still compiles.
 */
#pragma once

// The constant rows of the knowledge base. Each table keeps its column values
// in the column order of its insert statement (KnowledgeBase.cpp). List-valued
// texts join their items with "|".

template<typename Row> struct SeedTable
{
    // Not owned: the array must outlive the table, and copying a table copies no rows.
    const Row *rows;
    // Must equal the array's length; a larger count sends loops past its end.
    int count;
    const Row *begin() const { return rows; }
    // One past the last row, as range-for expects; with count 0 it equals begin() and the loop
    // body never runs.
    const Row *end() const { return rows + count; }
};

struct SourceSeed
{
    const char *id;
    const char *organization;
    const char *title;
    int publicationYear;
    const char *url;
    const char *context;
};

struct PopulationStatisticSeed
{
    const char *id;
    const char *label;
    double value;
    const char *unit;
    const char *population;
    const char *period;
    const char *sourceId;
    const char *interpretation;
};

struct RuleSeed
{
    // Swapping neighbouring text fields still compiles, but positional initialisers would then
    // fill the wrong ones.
    const char *id;
    const char *topic;
    const char *level;
    const char *fieldName;
    const char *matchKind;
    const char *matchValue;
    // A double has no null, so even a row matched by text carries numbers in both bounds.
    double minimum;
    double maximum;
    const char *title;
    const char *summary;
    const char *actions;
    const char *productKeywords;
    const char *sourceIds;
    int displayOrder;
};

struct BodySystemSeed
{
    const char *id;
    const char *name;
    const char *plainExplanation;
    const char *contextFields;
    const char *discussionPoints;
    int displayOrder;
};

struct BodySystemRuleSeed
{
    const char *id;
    const char *systemId;
    const char *fieldName;
    const char *matchKind;
    const char *matchValue;
    double minimum;
    double maximum;
    int weight;
    const char *reason;
};

struct BodySystemGuidanceSeed
{
    const char *systemId;
    const char *foodGuidance;
    const char *routineGuidance;
    const char *trackingGuidance;
    const char *futureProductTags;
};

struct IntakeFieldRuleSeed
{
    const char *fieldName;
    const char *label;
    const char *dataType;
    double minimum;
    double maximum;
    bool required;
    int displayOrder;
};

struct WellnessConnectionSeed
{
    const char *id;
    const char *title;
    const char *systemIds;
    int minimumActive;
    const char *explanation;
    const char *conversationFlow;
    int displayOrder;
};

// Without extern, a namespace-scope const would have internal linkage and could not be shared
// between source files.
extern const SeedTable<SourceSeed> kSeedSources;
extern const SeedTable<PopulationStatisticSeed> kSeedPopulationStatistics;
extern const SeedTable<RuleSeed> kSeedRules;
extern const SeedTable<BodySystemSeed> kSeedBodySystems;
// Adding a row here also means raising kBodySystemRuleCount from 41; the guidance, intake field
// and connection tables have such counts too (16, 36 and 6).
extern const SeedTable<BodySystemRuleSeed> kSeedBodySystemRules;
extern const SeedTable<BodySystemGuidanceSeed> kSeedBodySystemGuidance;
extern const SeedTable<IntakeFieldRuleSeed> kSeedIntakeFieldRules;
extern const SeedTable<WellnessConnectionSeed> kSeedWellnessConnections;
