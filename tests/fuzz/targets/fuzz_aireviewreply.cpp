// libFuzzer target: the AI image review's reply reader. The first byte
// chooses whether the reply reported an error; the rest is the body.
#include "liveblood/AiReviewReply.h"

#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static const QStringList allowed{QStringLiteral("Rouleaux Formation"), QStringLiteral("Microcytes"),
                                     QStringLiteral("Target Cells (Codocytes)"), QStringLiteral("Ghost Cells")};
    const bool failed = (data[0] & 1) != 0;
    const QByteArray body(reinterpret_cast<const char *>(data + 1), static_cast<int>(size - 1));
    const AiReviewOutcome outcome =
        parseAiReviewReply(body, failed, QStringLiteral("network error"), allowed, CaptureMeasures{12.5, 99.0, 30.0});

    // What the reader promises whatever the body holds.
    if (outcome.title.isEmpty() && outcome.kind != AiReviewOutcome::Kind::Review)
        std::abort();
    for (const MorphologyCandidate &candidate : outcome.candidates) {
        if (!allowed.contains(candidate.name) || candidate.confidence < 65 || candidate.confidence > 100
            || candidate.visualBasis.trimmed().isEmpty() || candidate.visualBasis != candidate.visualBasis.trimmed())
            std::abort();
    }
    if (failed && outcome.kind != AiReviewOutcome::Kind::Critical)
        std::abort();
    return 0;
}
