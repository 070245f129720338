#include "workspace/MicroscopePage.h"

#include "liveblood/MorphologyNotePanel.h"
#include "workspace/CameraView.h"

#include <QHBoxLayout>

namespace {

// Room for the cautions and two or three video buttons beside the view.
constexpr int kNotePanelWidth = 330;

} // namespace

MicroscopePage::MicroscopePage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("microscopePage"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_liveView = new CameraView(this);
    row->addWidget(m_liveView, 1);
    m_notePanel = new MorphologyNotePanel(this);
    m_notePanel->setFixedWidth(kNotePanelWidth);
    row->addWidget(m_notePanel, 0);
    m_notePanel->hide();
}

void MicroscopePage::setNoteShown(bool shown)
{
    m_notePanel->setVisible(shown);
}
