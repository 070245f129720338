/*
 * Builds a fixed-height group box around a scroll area whose content widget holds the row that
 * callers fill through clipsRow().
 */
#include "workspace/ClientWellnessClipsBox.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

ClientWellnessClipsBox::ClientWellnessClipsBox(QWidget *parent)
    : QGroupBox(QStringLiteral("  Client Wellness Clips  "), parent)
{
    setObjectName(QStringLiteral("clientWellnessClipsBox"));
    setFixedHeight(96);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(6, 6, 6, 6);
    box->setSpacing(6);
    m_scroll = new QScrollArea(this);
    // The scroll area resizes the content to suit its layout, so the row can grow as clips are
    // added and then scroll sideways.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_content = new QWidget(m_scroll);
    m_row = new QHBoxLayout(m_content);
    m_row->setContentsMargins(2, 2, 2, 2);
    m_row->setSpacing(8);
    m_scroll->setWidget(m_content);
    box->addWidget(m_scroll);
    hide();
}
