#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

class QFrame;
class QVBoxLayout;

// The personalized consultation plan card: preparation, coverage per
// section, the client's voice beside today's actions and tracking, the
// intake-to-plan links, the timeline, why each action is there, the outcome
// tracker, the collapsible script and questions, gaps and safety context.
class PersonalPlanSection
{
public:
    // Builds the card and appends it to the page layout; returns it.
    static QFrame *buildPersonalPlanSection(const QJsonObject &report, const QJsonObject &client,
                                            QVBoxLayout *pageLayout);
    static QFrame *makePersonalColumn(const QString &title, const QStringList &items, const QString &kind);

    // "strong" at 85 or more, "partial" at 65 to 84, else "limited".
    static QString preparationLevel(int score);
    // "strong" at 80 or more, "partial" at 50 to 79, else "limited".
    static QString coverageLevel(int percent);
};
