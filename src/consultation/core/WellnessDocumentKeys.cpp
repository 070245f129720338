#include "consultation/core/WellnessDocumentKeys.h"

const QStringList &wellnessDocumentKeys()
{
    static const QStringList keys{QStringLiteral("schema"),
                                  QStringLiteral("knowledge_base_schema_version"),
                                  QStringLiteral("body_system_rule_count"),
                                  QStringLiteral("body_system_guidance_count"),
                                  QStringLiteral("intake_field_rule_count"),
                                  QStringLiteral("wellness_connection_rule_count"),
                                  QStringLiteral("generated_at"),
                                  QStringLiteral("basis"),
                                  QStringLiteral("country_context"),
                                  QStringLiteral("scope"),
                                  QStringLiteral("methodology"),
                                  QStringLiteral("input_completeness"),
                                  QStringLiteral("analysis_quality"),
                                  QStringLiteral("context_integrity"),
                                  QStringLiteral("decision_support"),
                                  QStringLiteral("bmi_available"),
                                  QStringLiteral("bmi"),
                                  QStringLiteral("bmi_profile"),
                                  QStringLiteral("potential_health_considerations"),
                                  QStringLiteral("routine_driver_profile"),
                                  QStringLiteral("consultation_domains"),
                                  QStringLiteral("lifestyle_continuation_scenarios"),
                                  QStringLiteral("symptom_conversation_review"),
                                  QStringLiteral("client_discussion_guide"),
                                  QStringLiteral("philippine_lifestyle_plan"),
                                  QStringLiteral("priorities"),
                                  QStringLiteral("body_systems"),
                                  QStringLiteral("wellness_connections"),
                                  QStringLiteral("consultation_summary"),
                                  QStringLiteral("personalized_consultation"),
                                  QStringLiteral("population_statistics"),
                                  QStringLiteral("sources"),
                                  QStringLiteral("wellness_program_90_days"),
                                  QStringLiteral("consultation_action_matrix"),
                                  QStringLiteral("prevention_review"),
                                  QStringLiteral("consultation_brief")};
    return keys;
}

bool isCompleteWellnessDocument(const QJsonObject &document)
{
    for (const QString &key : wellnessDocumentKeys())
        if (!document.contains(key))
            return false;
    return true;
}
