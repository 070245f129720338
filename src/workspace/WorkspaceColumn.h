#pragma once

#include <QWidget>

class ActivityConsole;
class BrandBar;
class ClientSummaryCard;
class HeaderClockStrip;
class SessionActionsCard;
class VornActivityChart;
class WorkflowStepper;
struct ActiveClient;

// The left column of the main window, top to bottom: brand bar, header
// clock, workflow stepper, footer, session actions, client summary,
// activity console and live telemetry.
class WorkspaceColumn : public QWidget
{
    Q_OBJECT

public:
    // stepper: made by the window (its handler leads to the window's
    // actions); the column places it.
    WorkspaceColumn(const ActiveClient &client, WorkflowStepper *stepper, QWidget *parent = nullptr);

    BrandBar *brandBar() const { return m_brandBar; }
    HeaderClockStrip *clockStrip() const { return m_clockStrip; }
    SessionActionsCard *actionsCard() const { return m_actionsCard; }
    ClientSummaryCard *clientCard() const { return m_clientCard; }
    ActivityConsole *console() const { return m_console; }
    VornActivityChart *activityChart() const { return m_activityChart; }

    // The responsive rules for the column's present width: logo size, the
    // window's column texts, the client card's size class.
    void applyWidth(QWidget *window);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildFooter();

    BrandBar *m_brandBar = nullptr;
    HeaderClockStrip *m_clockStrip = nullptr;
    SessionActionsCard *m_actionsCard = nullptr;
    ClientSummaryCard *m_clientCard = nullptr;
    ActivityConsole *m_console = nullptr;
    VornActivityChart *m_activityChart = nullptr;
};
