#pragma once

#include <QString>
#include <QStringList>

class ConsultationExplorer;
class ResultCardParts;
class QBoxLayout;
class QFrame;
struct WorkspaceBuild;

// The first sections of the report page: the at-a-glance card (primary
// focus, reading key, consultation explorer, coverage and the 4-level
// conversation scale), the consultation decision board and the all-body
// wellness profile with its guide.
class OverviewCards
{
public:
    // explorer receives the embedded consultation explorer.
    static QFrame *buildAtGlanceCard(const WorkspaceBuild &build, ConsultationExplorer **explorer = nullptr);
    // The same card in four parts (focus and reading key, explorer,
    // coverage, scale); explorer receives the explorer when its part runs.
    static ResultCardParts atGlanceParts(const WorkspaceBuild &build, ConsultationExplorer **explorer);
    static QFrame *buildDecisionBoard(const WorkspaceBuild &build);
    static QFrame *buildProfileCard(const WorkspaceBuild &build);

    // The overview summary for P priority and S support areas.
    static QString summaryText(int priority, int support);
    // "None highlighted", or up to three names and " +N more".
    static QString summarizeSystemNames(const QStringList &names);

    static QFrame *makeHighlightCard(const QString &caption, const QString &value, const QString &key);
    static void makeStatusSegment(QBoxLayout *layout, int count, const char *label, const QString &key);
    static QFrame *makeStatusLegend(const QString &name, const QString &description, int count, const QString &key);
    static void makeProfileGuideRow(QBoxLayout *layout, int number, const QString &title, const QString &systems,
                                    const QString &key);
};
