#include "workspace/WorkspaceColumn.h"

#include "storage/Branding.h"
#include "workspace/ActivityConsole.h"
#include "workspace/BrandBar.h"
#include "workspace/ClientSummaryCard.h"
#include "workspace/HeaderClockStrip.h"
#include "workspace/LayoutRules.h"
#include "workspace/LiveTelemetryCard.h"
#include "workspace/MainWindowConstants.h"
#include "workspace/SessionActionsCard.h"
#include "workspace/WorkflowStepper.h"
#include "workspace/WorkspaceWidgets.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace C = MainWindowConstants;
using namespace WorkspaceWidgets;

WorkspaceColumn::WorkspaceColumn(const ActiveClient &client, WorkflowStepper *stepper, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("leftWorkspaceColumn"));
    setMinimumWidth(C::kLeftColumnMinimumWidth);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(C::kColumnSpacing);

    m_brandBar = new BrandBar(this);
    column->addWidget(m_brandBar, 0);
    m_clockStrip = new HeaderClockStrip(this);
    column->addWidget(m_clockStrip, 0);
    column->addWidget(stepper, 0);
    column->addWidget(buildFooter(), 0);
    m_actionsCard = new SessionActionsCard(this);
    column->addWidget(m_actionsCard, 0);

    auto *summaryRow = new QHBoxLayout;
    summaryRow->setContentsMargins(0, 0, 0, 0);
    summaryRow->setSpacing(6);
    m_clientCard = new ClientSummaryCard(client, this);
    m_clientCard->forwardEditTo(m_actionsCard->editClientButton());
    summaryRow->addWidget(m_clientCard, 1);
    column->addLayout(summaryRow, 0);

    m_console = new ActivityConsole(this);
    column->addWidget(m_console, 1);
    auto *telemetry = new LiveTelemetryCard(this);
    m_activityChart = telemetry->chart();
    column->addWidget(telemetry, 0);
}

QScrollArea *WorkspaceColumn::makeScrollPane(QWidget *parent)
{
    auto *pane = new QScrollArea(parent);
    pane->setObjectName(QStringLiteral("leftWorkspacePane"));
    pane->setFrameShape(QFrame::NoFrame);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The column is sized here (fitToPane), not by the pane: a resizable
    // pane would give it the height it prefers, not the least it needs.
    pane->setWidgetResizable(false);
    pane->setSizePolicy(sizePolicy());
    pane->setWidget(this);
    // The window's ground shows through the pane and the column, as it did
    // behind the column alone.
    pane->viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    // Room for the column's least width beside the scroll bar.
    pane->setMinimumWidth(minimumWidth() + pane->verticalScrollBar()->sizeHint().width());
    pane->viewport()->installEventFilter(this);
    m_pane = pane;
    fitToPane();
    return pane;
}

void WorkspaceColumn::fitToPane()
{
    if (!m_pane || !layout())
        return;
    // The pane's whole width, and its whole height unless the panels need
    // more at that width: then the column is as tall as they need and the
    // pane scrolls.
    const QSize room = m_pane->viewport()->size();
    const int width = std::max(room.width(), minimumWidth());
    int needed =
        layout()->hasHeightForWidth() ? layout()->minimumHeightForWidth(width) : layout()->minimumSize().height();
    // When the pane scrolls anyway, the activity log keeps several events
    // in view rather than the one its least height shows.
    const int base = needed - (m_console->minimumHeight() - C::kActivityConsoleMinimumHeight);
    const int console = base > room.height() ? m_console->heightForLogLines(C::kActivityLogLinesInView)
                                             : C::kActivityConsoleMinimumHeight;
    if (m_console->minimumHeight() != console) {
        needed = base + console - C::kActivityConsoleMinimumHeight;
        m_console->setMinimumHeight(console);
    }
    const QSize fitted(width, std::max({room.height(), needed, minimumHeight()}));
    if (size() != fitted)
        resize(fitted);
}

bool WorkspaceColumn::event(QEvent *event)
{
    const bool done = QWidget::event(event);
    // A panel that now needs another height (a new client, a wrapped text)
    // asks the column to lay out again; the column's own height follows.
    if (event->type() == QEvent::LayoutRequest)
        fitToPane();
    return done;
}

bool WorkspaceColumn::eventFilter(QObject *watched, QEvent *event)
{
    if (m_pane && watched == m_pane->viewport() && event->type() == QEvent::Resize)
        fitToPane();
    return QWidget::eventFilter(watched, event);
}

void WorkspaceColumn::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // On a low screen the cards sit closer, so their texts keep the height
    // they need.
    const int spacing = height() < C::kColumnCompactBelowHeight ? C::kColumnCompactSpacing : C::kColumnSpacing;
    if (layout() && layout()->spacing() != spacing)
        layout()->setSpacing(spacing);
}

QWidget *WorkspaceColumn::buildFooter()
{
    auto *footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("workspaceFooter"));
    // As high as its text needs at the column's width: at a large scale the
    // note takes two lines.
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(10, 5, 10, 5);
    row->setSpacing(7);
    auto *icon = makeLabel(QString(), QStringLiteral("workspaceFooterIcon"), footer);
    icon->setFixedSize(17, 17);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(15, 15));
    row->addWidget(icon);
    auto *brand = makeTextLabel(loadBranding().footerText, QStringLiteral("workspaceFooterBrand"), footer);
    brand->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    brand->setWordWrap(true);
    row->addWidget(brand, 1);
    return footer;
}

void WorkspaceColumn::applyWidth(QWidget *window)
{
    const int columnWidth = width();
    if (columnWidth > 609)
        m_brandBar->setLogoSize(QSize(124, 84));
    else if (columnWidth > 469)
        m_brandBar->setLogoSize(QSize(96, 68));
    else
        m_brandBar->setLogoSize(QSize(76, 58));
    LayoutRules::applyColumnRules(window, columnWidth);
    m_clientCard->applySizeClass(LayoutRules::clientSizeClassFor(columnWidth));
}
