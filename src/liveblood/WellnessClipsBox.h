#pragma once

#include "liveblood/EducationVideos.h"

#include <QGroupBox>
#include <QStringList>

class QHBoxLayout;
class QScrollArea;

// "  Client Wellness Clips  ": the strip of play buttons for the education
// videos related to the marked findings. Every ranking replaces its whole
// content; it is empty until the first one.
class WellnessClipsBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit WellnessClipsBox(QWidget *parent = nullptr);

    void setLibrary(const EducationVideoLibrary &library) { m_library = library; }
    const EducationVideoLibrary &library() const { return m_library; }
    QHBoxLayout *strip() const { return m_strip; }

    // Ranks the library against the marker names and shows the result.
    void populateRelatedVideos(const QStringList &markers);

    static QString playButtonStyle();
    static QString emptyButtonStyle();

Q_SIGNALS:
    // A play button was pressed (the file name of its video); whoever
    // shows the box plays it (see educationVideoPath).
    void videoRequested(const QString &fileName);

private:
    void addEmptyState(const QString &text);

    EducationVideoLibrary m_library;
    RelatedVideoRanker m_ranker;
    QScrollArea *m_scroll = nullptr;
    QHBoxLayout *m_strip = nullptr;
};

// Where a wellness clip is: <Desktop>/videos/<fileName>.
QString educationVideoPath(const QString &fileName);
