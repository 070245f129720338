#pragma once

class QFrame;
class QLayout;
class QString;
struct WorkspaceBuild;

// The daily wellness drivers card (routine drivers chart and consultation
// compass) and the prevention view of the lifestyle continuation scenarios,
// shown as discussion cards, never as forecasts.
class DriverCards
{
public:
    static QFrame *buildDriversCard(const WorkspaceBuild &build);
    static QFrame *buildPreventionCard(const WorkspaceBuild &build);

    static QFrame *makeDriverSummary(const QString &caption, const QString &value, const QString &key);
    static void addFlagLabel(QLayout *layout, const QString &text, const char *property);
};
