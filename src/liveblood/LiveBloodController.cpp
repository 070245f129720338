/*
 * Holds the current client's marked findings and carries their changes outward, first to the note
 * panel and then through markersChanged. Requests from the panel arrive over the connections made
 * in setNotePanel. Explain Session shares the m_narrating flag with the narrator's finished
 * signal, and a client reset advances a counter that an AI review compares with its own copy to
 * learn whether its client is still the current one.
 */
#include "liveblood/LiveBloodController.h"

#include "liveblood/AiImageReview.h"
#include "liveblood/CameraController.h"
#include "liveblood/EducationVideos.h"
#include "liveblood/ExplainSession.h"
#include "liveblood/MorphologyNotePanel.h"
#include "liveblood/MorphologyReviewDialog.h"
#include "liveblood/WellnessClipsBox.h"
#include "narration/NarrationLogging.h"
#include "narration/SimpleClipNarrator.h"
#include "storage/WorkstationContext.h"

#include <QPushButton>
#include <QUrl>

LiveBloodController::LiveBloodController(WorkstationContext *context, QWidget *window,
                                         std::function<void()> workflowStatus)
    : QObject(window)
    , m_context(context)
    , m_window(window)
    , m_workflowStatus(std::move(workflowStatus))
{
    // A picture left by a program that ended during a review goes at start,
    // whatever its age: no review waits for it any more.
    removeFieldImage();
}

LiveBloodController::~LiveBloodController()
{
    removeFieldImage();
}

void LiveBloodController::setNotePanel(MorphologyNotePanel *panel)
{
    // The panel must not be null. Call this once per panel: a second call would add the
    // connections again, and one press would then run its action twice.
    m_panel = panel;
    connect(panel, &MorphologyNotePanel::explainSessionRequested, this, [this] { explainSessionMarkers(); });
    connect(panel, &MorphologyNotePanel::clearMarkersRequested, this, [this] { clearMarkers(); });
    connect(panel->clipsBox(), &WellnessClipsBox::videoRequested, this, &LiveBloodController::playEducationVideo);
}

void LiveBloodController::playEducationVideo(const QString &fileName)
{
    // A clip that no player opens is named, so the operator knows which one
    // to look for.
    if (m_context)
        m_context->openExternally(QUrl::fromLocalFile(educationVideoPath(fileName)),
                                  QStringLiteral("Could not open file"),
                                  QStringLiteral("No application on this workstation opened %1."), m_window);
}

void LiveBloodController::updateMorphologyNote()
{
    // The QPointer turns null when the panel is destroyed; the signal is still emitted, so the
    // live view follows without a panel.
    if (m_panel)
        m_panel->updateMorphologyNote(m_findings, m_catalogue.anomalyDescriptions());
    Q_EMIT markersChanged();
}

void LiveBloodController::updateWorkflowStatus()
{
    // Calling an empty std::function throws, so a missing callback is skipped.
    if (m_workflowStatus)
        m_workflowStatus();
}

void LiveBloodController::clearMarkers()
{
    m_findings.clear();
    updateMorphologyNote();
    updateWorkflowStatus();
}

void LiveBloodController::clearForNewClient()
{
    // Unlike clearMarkers, this does not run the workflow callback.
    ++m_clientGeneration;
    m_findings.clear();
    updateMorphologyNote();
}

SimpleClipNarrator *LiveBloodController::narrator()
{
    // Built on first use and owned by this object; connecting here, at creation, keeps each signal
    // connected once however often the narrator is asked for.
    if (!m_narrator) {
        m_narrator = new SimpleClipNarrator(this);
        connect(m_narrator, &SimpleClipNarrator::finished, this, [this] { m_narrating = false; });
        connect(m_narrator, &SimpleClipNarrator::warn, this,
                [](const QString &message) { qCWarning(lcNarrator).noquote() << message; });
    }
    return m_narrator;
}

void LiveBloodController::explainSessionMarkers()
{
    // The leading :: below picks the free function, which this member of the same name hides.
    SimpleClipNarrator *clips = narrator();
    ::explainSessionMarkers(clips, &m_narrating, m_findings, m_context, m_window);
    // With every clip missing nothing plays and no end is signalled: the
    // next press must explain again, not stop a narration that never ran.
    if (m_narrating && !clips->isPlaying())
        m_narrating = false;
}

void LiveBloodController::loadEducationVideos(const QString &folder)
{
    if (m_panel)
        m_panel->clipsBox()->setLibrary(::loadEducationVideos(folder));
}

bool LiveBloodController::requestAiImageReview(const QString &clientName, const CameraController &camera,
                                               QNetworkAccessManager *network)
{
    AiImageReviewRequest request;
    request.activeClientName = clientName;
    request.latestFrame = camera.latestFrame();
    request.networkManager = network;
    request.workstation = m_context;
    request.dialogParent = m_window;
    request.context = this;
    request.review = m_reviewRunner ? m_reviewRunner : morphologyReviewRunner(this, m_window);
    // Copied by value into the check below. A review asked for at count 4 compares 4 with 5 after
    // one client reset and gets false. The check reads through this, so it may run only while the
    // controller exists.
    const quint64 generation = m_clientGeneration;
    request.clientStillActive = [this, generation] { return generation == m_clientGeneration; };
    return ::requestAiImageReview(request);
}
