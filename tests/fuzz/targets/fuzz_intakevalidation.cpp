// The intake validation on arbitrary JSON, against a real knowledge base
// with its seeded field rules (a SQLite file in the scratch folder).
//
// Properties: with readable rules there is no error and a graded result;
// the cleaned intake keeps no key the intake did not have.

#include "FuzzSupport.h"

#include "knowledge/IntakeValidation.h"
#include "knowledge/KnowledgeBase.h"
#include "knowledge/KnowledgeBaseSchema.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>

using fuzzsupport::require;

namespace {

// Kept to the end of the process: destroying it at exit would run after
// the SQL module's own statics are gone.
KnowledgeBase &knowledgeBase()
{
    static KnowledgeBase *base = new KnowledgeBase;
    return *base;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    const QString scratch = fuzzsupport::start(argc, argv);
    QString error;
    require(knowledgeBase().open(scratch + QStringLiteral("/knowledge.sqlite"), &error), "open the knowledge base");
    require(ensureKnowledgeBaseSchema(knowledgeBase().database(), &error), "seed the knowledge base");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)));
    // Any JSON: an array or a scalar reaches the validation as an empty intake.
    const QJsonObject intake = document.object();
    QString error;
    const IntakeValidation validation = validateIntake(knowledgeBase().database(), intake, &error);
    require(error.isEmpty(), "the seeded rules are readable");
    require(!validation.result.isEmpty(), "a graded result");
    for (auto it = validation.cleanedIntake.constBegin(); it != validation.cleanedIntake.constEnd(); ++it)
        require(intake.contains(it.key()), "the cleaned intake adds no key");
    return 0;
}
