#pragma once

#include <QWidget>

class CameraView;
class MorphologyNotePanel;

// The microscope workspace's page of the right pane: the live view, and
// beside it the morphology note with its cautions, the Explain Session and
// Clear Markers buttons and the related-video strip.
class MicroscopePage : public QWidget
{
    Q_OBJECT

public:
    explicit MicroscopePage(QWidget *parent = nullptr);

    CameraView *liveView() const { return m_liveView; }
    MorphologyNotePanel *notePanel() const { return m_notePanel; }
    // The note shows in the microscope workspace only.
    void setNoteShown(bool shown);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The live view yields width to the note on a narrow page.
    void fitLiveView();

    CameraView *m_liveView = nullptr;
    MorphologyNotePanel *m_notePanel = nullptr;
    // The view's own least size.
    QSize m_viewMinimum;
};
