/*
 * Turns one press into either a stop or a new narration run, with the caller's flag deciding
 * which. On a start the narrator is configured first, then the findings are reduced to tags, and
 * only a non-empty list is handed over and played.
 */
#include "liveblood/ExplainSession.h"

#include "liveblood/FindingsCatalogue.h"
#include "liveblood/LiveBloodConstants.h"
#include "liveblood/LiveBloodLogging.h"
#include "narration/NarrationLogging.h"
#include "narration/SimpleClipNarrator.h"
#include "storage/WorkstationContext.h"

namespace C = LiveBloodConstants;

void explainSessionMarkers(SimpleClipNarrator *narrator, bool *narrating, const MorphologyFindings &findings,
                           WorkstationContext *workstation, QWidget *parent)
{
    if (!narrator || !narrating)
        return;
    if (*narrating) {
        narrator->stop();
        qCInfo(lcNarrator).noquote() << "Stopped by user click.";
        *narrating = false;
        return;
    }
    narrator->setBaseFolder(QLatin1String(C::kAudioBaseFolder));
    const QString language = SimpleClipNarrator::languageFolderFor(QLatin1String(C::kExplainerLanguage));
    narrator->setLanguageFolder(language);
    narrator->setCauseThreshold(C::kCauseThreshold);

    const QList<ExplainTag> tags = FindingsCatalogue::explainFolderForMarker(findings);
    if (tags.isEmpty()) {
        // Without a workstation the press ends silently; the flag is still false either way.
        if (workstation)
            workstation->showMessage(MessagePresenter::Kind::Information, QStringLiteral("Explain Session"),
                                     QStringLiteral("No active markers to explain. Add markers first."), parent);
        return;
    }
    qCInfo(lcExplain).noquote() << "lang" << language << "tags count" << tags.size();
    for (const ExplainTag &tag : tags)
        qCInfo(lcExplain).noquote() << "tag" << tag.folder << "sev" << tag.severity;
    narrator->setClipList(tags);
    *narrating = true;
    // The flag is already true here, so a finished signal raised inside this call can still clear
    // it; set afterwards, it would stay true over a narration that has ended.
    narrator->playSeries();
}
