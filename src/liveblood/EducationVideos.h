#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVector>

// One education video of the Desktop "videos" folder.
struct EducationVideo
{
    QString title;
    // Bare file name with its extension.
    QString fileName;
};

using EducationVideoLibrary = QVector<EducationVideo>;

// The folder the videos are read from: <Desktop>/videos.
QString educationVideosFolder();
// Lists the folder (no sub-folders, regular files and links, no hidden
// files, the video extensions in any letter case), sorted by name without
// regard to case; logs what it found. Names only: files are not opened.
EducationVideoLibrary loadEducationVideos(const QString &folder);

// "deep_breathing-for-circulation" -> "Deep Breathing For Circulation".
QString humanizeFileTitle(const QString &baseName);

// Ranks education videos against marked finding names: the keyword table
// and the title similarity. The table's patterns are compiled once.
class RelatedVideoRanker
{
public:
    struct Candidate
    {
        int score = 0;
        int libraryIndex = 0;
    };

    RelatedVideoRanker();

    // 0..30; the caller passes the title already in lower case.
    int anomalyKeywordScore(const QStringList &markers, const QString &lowerTitle) const;
    // 0..100; the title as stored.
    static int markerTitleSimilarity(const QStringList &markers, const QString &title);
    // The videos to offer, best first: score 35 or more, at most 6.
    QList<Candidate> rank(const QStringList &markers, const EducationVideoLibrary &library) const;

private:
    struct Rule
    {
        QRegularExpression marker;
        QRegularExpression condition;
        int conditionWeight = 0;
        QRegularExpression remedy;
        int remedyWeight = 0;
    };
    QVector<Rule> m_rules;
};
