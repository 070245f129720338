#pragma once

#include "liveblood/FindingsCatalogue.h"
#include "liveblood/MorphologyFinding.h"
#include "liveblood/MorphologyNotePanel.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class CameraController;
class QNetworkAccessManager;
class QWidget;
class SimpleClipNarrator;
class WorkstationContext;

// The main window's side of the live-blood review, apart from the camera:
// the findings catalogue, the findings marked for the current client, the
// morphology note, the clip narrator of Explain Session and the AI image
// review; all of it runs on the window's thread. The window keeps the named members as one-line
// forwarders to it.
class LiveBloodController : public QObject, public MorphologyFindingsSink
{
    Q_OBJECT

public:
    // window: parent of every box and dialog; workflowStatus: the window's
    // workflow refresh, run after the marked findings changed.
    LiveBloodController(WorkstationContext *context, QWidget *window, std::function<void()> workflowStatus);
    // Built with the window at start-up and gone when it closes: a field
    // picture lives no longer than the review it was sent for.
    ~LiveBloodController() override;

    const FindingsCatalogue &catalogue() const { return m_catalogue; }

    // The panel whose note, buttons and clips strip this drives.
    void setNotePanel(MorphologyNotePanel *panel);
    MorphologyNotePanel *notePanel() const { return m_panel; }

    MorphologyFindings &markedFindings() override { return m_findings; }
    void updateMorphologyNote() override;
    void updateWorkflowStatus() override;

    // " Clear Markers ": empties the findings, then the note, then the
    // workflow status.
    void clearMarkers();
    // A client reset: the findings go, the note follows, and a review still
    // on its way for the previous client will record nothing.
    void clearForNewClient();
    // " Explain Session ": plays the findings' clips, or stops them.
    void explainSessionMarkers();
    SimpleClipNarrator *narrator();
    bool isNarrating() const { return m_narrating; }
    // Fills the clips strip's library once, from the given folder.
    void loadEducationVideos(const QString &folder);
    // A clips strip button: the clip plays in the desktop's player.
    void playEducationVideo(const QString &fileName);

    // Sends the camera's newest frame to the AI service; the reviewed
    // candidates go to the review runner (the review dialog unless a test set
    // its own).
    bool requestAiImageReview(const QString &clientName, const CameraController &camera,
                              QNetworkAccessManager *network);
    void setReviewRunner(MorphologyReviewRunner runner) { m_reviewRunner = std::move(runner); }

Q_SIGNALS:
    // The marked findings changed (marked, cleared): the live view redraws
    // its markers.
    void markersChanged();

private:
    WorkstationContext *m_context;
    QWidget *m_window;
    std::function<void()> m_workflowStatus;
    FindingsCatalogue m_catalogue;
    MorphologyFindings m_findings;
    QPointer<MorphologyNotePanel> m_panel;
    SimpleClipNarrator *m_narrator = nullptr;
    bool m_narrating = false;
    MorphologyReviewRunner m_reviewRunner;
    // Counts client resets; a review remembers the count it was asked at.
    quint64 m_clientGeneration = 0;
};
