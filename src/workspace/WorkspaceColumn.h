#pragma once

#include <QPointer>
#include <QWidget>

class ActivityConsole;
class BrandBar;
class ClientSummaryCard;
class HeaderClockStrip;
class QScrollArea;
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

    // The pane that holds the column in the window: the column takes the
    // pane's whole width and at least its own height; on a screen lower than
    // that the pane scrolls, so every panel can still be reached.
    QScrollArea *makeScrollPane(QWidget *parent);

    // The responsive rules for the column's present width: logo size, the
    // window's column texts, the client card's size class.
    void applyWidth(QWidget *window);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildFooter();
    // The column's size in its pane (see makeScrollPane).
    void fitToPane();

    BrandBar *m_brandBar = nullptr;
    HeaderClockStrip *m_clockStrip = nullptr;
    SessionActionsCard *m_actionsCard = nullptr;
    ClientSummaryCard *m_clientCard = nullptr;
    ActivityConsole *m_console = nullptr;
    VornActivityChart *m_activityChart = nullptr;
    QPointer<QScrollArea> m_pane;
};
