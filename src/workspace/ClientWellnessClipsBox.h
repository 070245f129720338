#pragma once

#include <QGroupBox>

class QHBoxLayout;
class QScrollArea;

// The "Client Wellness Clips" strip: a horizontally scrolling row that the
// related-video list fills. It starts hidden and in no layout, so it never
// covers the workspace until it has somewhere to be shown.
class ClientWellnessClipsBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit ClientWellnessClipsBox(QWidget *parent = nullptr);

    QHBoxLayout *clipsRow() const { return m_row; }

private:
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QHBoxLayout *m_row = nullptr;
};
