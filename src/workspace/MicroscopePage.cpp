#include "workspace/MicroscopePage.h"

#include "liveblood/MorphologyNotePanel.h"
#include "workspace/CameraView.h"

#include <QHBoxLayout>
#include <QResizeEvent>

#include <algorithm>

namespace {

// Room for the cautions and two or three video buttons beside the view.
constexpr int kNotePanelWidth = 330;
constexpr int kPageSpacing = 8;
// The live view's least width beside the note; on a wider page it keeps the
// width it asks for itself.
constexpr int kLeastViewWidth = 160;

} // namespace

MicroscopePage::MicroscopePage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("microscopePage"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kPageSpacing);
    m_liveView = new CameraView(this);
    row->addWidget(m_liveView, 1);
    m_notePanel = new MorphologyNotePanel(this);
    m_notePanel->setFixedWidth(kNotePanelWidth);
    row->addWidget(m_notePanel, 0);
    m_notePanel->hide();
    m_viewMinimum = m_liveView->minimumSize();
}

void MicroscopePage::setNoteShown(bool shown)
{
    m_notePanel->setVisible(shown);
    fitLiveView();
}

void MicroscopePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitLiveView();
}

void MicroscopePage::fitLiveView()
{
    // The page is as wide as the right pane's square gives it (about 590 px
    // on a laptop screen at 125 %): with the note beside it the view takes
    // what is left, so the note's buttons stay on the page.
    int width = m_viewMinimum.width();
    if (!m_notePanel->isHidden())
        width = std::clamp(this->width() - kPageSpacing - kNotePanelWidth, kLeastViewWidth, width);
    if (m_liveView->minimumWidth() != width)
        m_liveView->setMinimumWidth(width);
}
