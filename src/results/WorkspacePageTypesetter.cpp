#include "results/WorkspacePageTypesetter.h"

#include "charts/BodySystemProfileChart.h"
#include "charts/ConsultationDomainCompass.h"
#include "charts/FlowLayout.h"
#include "charts/ReportPresentation.h"
#include "charts/ResultTraceabilityChart.h"
#include "charts/WellnessDriverChart.h"
#include "consultation/ConsultationExplorer.h"
#include "results/ActionPathCard.h"
#include "results/BodySystemBrowser.h"
#include "results/BodyTopicsSection.h"
#include "results/ClientContextCards.h"
#include "results/ConsultationOverviewCard.h"
#include "results/DiscussionGuideCard.h"
#include "results/DriverCards.h"
#include "results/HealthContextCards.h"
#include "results/LifestyleCards.h"
#include "results/OverviewCards.h"
#include "results/PersonalPlanSection.h"
#include "results/ReportContextCard.h"
#include "results/ResultCardBuilders.h"
#include "results/ResultCardParts.h"
#include "results/ResultsConstants.h"
#include "results/SmoothReportScrollArea.h"
#include "results/WorkspaceBuild.h"
#include "results/WorkspaceLanguagePass.h"
#include "results/WorkspaceReadingPosition.h"
#include "results/WorkspaceSectionScheduler.h"
#include "results/WorkspaceTranslator.h"
#include "results/WorkspaceValues.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace K = vornexa::results;
using B = ResultCardBuilders;

WorkspacePageTypesetter::WorkspacePageTypesetter(const Parts &parts, QObject *parent)
    : QObject(parent)
    , m_parts(parts)
    , m_viewer(parts.viewer)
{
    if (m_parts.reading)
        m_parts.reading->setPageSettledCheck([this] { return isPageSettled(); });
}

WorkspacePageTypesetter::~WorkspacePageTypesetter() = default;

QWidget *WorkspacePageTypesetter::createPage()
{
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("vornResultPage"));
    m_page->setFont(QFont(preferredUiFontFamily(), K::kPageFontPoints));
    m_page->setMaximumWidth(K::kPageMaximumWidth);
    // The page is as tall as its cards need at its width. Its minimum
    // height (the wrapped labels' minimums added up, each as if at its
    // narrowest) is far above that, and the scroll area would give the page
    // at least that much, the cards spreading the rest as blank bands.
    m_page->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    m_pageLayout = new QVBoxLayout(m_page);
    m_pageLayout->setContentsMargins(20, 18, 20, 20);
    m_pageLayout->setSpacing(16);
    m_presentation = new ReportPresentation(m_page);
    return m_page;
}

void WorkspacePageTypesetter::addSections()
{
    // One host per section, in document order; each section's cards are
    // built into its host when it is needed or when the window is idle.
    m_scheduler = new WorkspaceSectionScheduler(
        m_parts.dialog,
        [this](QVBoxLayout *column, const WorkspaceSectionScheduler::Step &step) {
            const WorkspaceTranslator::Hold hold(m_translator);
            m_placed.clear();
            const WorkspaceBuild build{*m_parts.values,    column,   m_presentation,         m_parts.dialog,
                                       m_parts.narration,  m_viewer, m_parts.detailsToggles, &m_placed,
                                       m_parts.shownReport, m_parts.workstation};
            return step(build);
        },
        [this](int documentIndex, int firstItem) { finishSlice(documentIndex, firstItem); }, [] { settleLayout(); });
    m_scheduler->addSections(K::kSectionCount, m_pageLayout, m_pageLayout->spacing());
    using Build = const WorkspaceBuild &;
    const auto card = [this](int documentIndex, std::function<void(Build)> build) {
        m_scheduler->addStep(documentIndex, WorkspaceSectionScheduler::once(std::move(build)));
    };
    // A card built in parts, one part a slice.
    const auto cardInParts = [this](int documentIndex, std::function<ResultCardParts(Build)> begin) {
        auto parts = std::make_shared<std::unique_ptr<ResultCardParts>>();
        m_scheduler->addStep(documentIndex, [parts, begin = std::move(begin)](Build build) {
            if (!*parts)
                *parts = std::make_unique<ResultCardParts>(begin(build));
            return (*parts)->buildNext(build);
        });
    };
    cardInParts(0, [this](Build build) { return OverviewCards::atGlanceParts(build, &m_explorer); });
    card(0, [](Build build) { build.page->addWidget(OverviewCards::buildDecisionBoard(build)); });
    card(0, [](Build build) { build.page->addWidget(OverviewCards::buildProfileCard(build)); });
    card(1, [](Build build) { build.page->addWidget(DriverCards::buildDriversCard(build)); });
    card(1, [](Build build) { build.page->addWidget(DriverCards::buildPreventionCard(build)); });
    card(1, [](Build build) { build.page->addWidget(HealthContextCards::buildHealthContextCard(build)); });
    cardInParts(2, [](Build build) { return HealthContextCards::symptomReviewParts(build); });
    cardInParts(3, [this](Build build) { return DiscussionGuideCard::parts(build, &m_conversationFlowHost); });
    cardInParts(4, [](Build build) { return LifestyleCards::lifestylePlanParts(build); });
    card(4,
         [this](Build build) { build.page->addWidget(LifestyleCards::buildProgramCard(build, &m_programPhaseHost)); });
    card(4, [](Build build) { build.page->addWidget(ActionPathCard::build(build)); });
    card(4, [](Build build) { build.page->addWidget(ReportContextCard::build(build)); });
    card(4, [this](Build build) {
        build.page->addWidget(ConsultationOverviewCard::build(build, &m_transparencyCard));
        if (m_transparencyCard)
            m_transparencyCard->setVisible(m_parts.dialog->property("presentationMode").toString()
                                           != QLatin1String("client"));
    });
    card(5, [this](Build build) {
        build.page->addWidget(ClientContextCards::build(build, &m_acquisitionCard));
        if (m_acquisitionCard)
            m_acquisitionCard->setVisible(m_parts.dialog->property("presentationMode").toString()
                                          != QLatin1String("client"));
    });
    card(5, [this](Build build) {
        PersonalPlanSection::buildPersonalPlanSection(m_parts.values->report, m_parts.values->client, build.page);
    });
    // The body-system browser, its frame first and then a system at a time,
    // then the 47 body topics as the last section.
    m_scheduler->addStep(6, [this](Build build) {
        if (m_browser)
            return m_browser->buildNextSystem(build);
        BodySystemBrowser *browser = BodySystemBrowser::beginBodySystemBrowser(m_parts.values->report, build);
        // A chart row's or a finding's jump into the browser is held like a
        // section jump while the sections above it settle.
        WorkspaceReadingPosition *reading = m_parts.reading;
        browser->setSectionNavigation(reading->sectionButtons().at(K::browser::kBrowserSectionButton), m_parts.scroll,
                                      [reading](QWidget *section, int offset) {
                                          reading->keepReadingPosition({section, offset});
                                      });
        m_browser = browser;
        return browser->isComplete();
    });
    auto topics = std::make_shared<BodyTopicsSection>();
    m_scheduler->addStep(7, [this, topics](Build build) { return topics->buildNextPart(build, *m_parts.workstation); });

    // The hint row closes the page.
    auto *hintRow = new QHBoxLayout;
    hintRow->addWidget(
        B::label(B::tr("Esc exits full screen  \u00b7  Alt+1\u20138 changes sections  \u00b7  F11 toggles full screen"),
                 QStringLiteral("vornResultHint")));
    hintRow->addStretch(1);
    auto *back =
        new QPushButton(m_parts.dialog->style()->standardIcon(QStyle::SP_ArrowBack), B::tr("Return to Workspace"));
    back->setObjectName(QStringLiteral("vornResultPrimaryButton"));
    back->setMinimumHeight(44);
    connect(back, &QPushButton::clicked, m_parts.dialog, &QDialog::accept);
    hintRow->addWidget(back);
    m_pageLayout->addLayout(hintRow);

    // Each section button jumps to its section's host.
    for (int d = 0; d < K::kSectionCount; ++d)
        m_parts.reading->setSectionTarget(K::kSelectorSectionOrder[d], m_scheduler->host(d));
}

void WorkspacePageTypesetter::applyTextScale(double scale)
{
    if (m_presentation)
        m_presentation->applyReportTypography(scale);
}

void WorkspacePageTypesetter::changeTextScale(double s, const SmoothReportScrollArea::ReadingPosition &position)
{
    SmoothReportScrollArea *scroll = m_parts.scroll;
    // The page where the reader is takes the size at once: its labels
    // their fonts, the rows and grids their arrangement, then one layout
    // and the reader's place put back, with no painting in between.
    const bool updates = m_page->updatesEnabled();
    m_page->setUpdatesEnabled(false);
    if (m_presentation) {
        // Where the reader is first; the rest of the page follows in idle
        // slices, nearest first, each keeping the reader's place.
        QList<QLabel *> near;
        QList<QPair<int, QLabel *>> far;
        // Smaller text brings up what is below the view now.
        const double before = m_presentation->scale();
        const int top = scroll->verticalScrollBar()->value();
        const int view = scroll->viewport()->height();
        const int above = int(view * K::kTypesetMarginViews);
        const int below = int(view * (qMax(0.0, before / s - 1.0) + K::kTypesetMarginViews));
        for (QLabel *label : m_page->findChildren<QLabel *>()) {
            const int y = label->mapTo(m_page, QPoint(0, 0)).y();
            const int bottom = y + label->height();
            const int distance = bottom < top ? top - bottom : qMax(0, y - (top + view));
            if (!label->isVisibleTo(m_page))
                far << qMakePair(std::numeric_limits<int>::max(), label);
            else if ((bottom < top && distance <= above) || (bottom >= top && distance <= below))
                near << label;
            else
                far << qMakePair(distance, label);
        }
        std::stable_sort(far.begin(), far.end(), [](const QPair<int, QLabel *> &a, const QPair<int, QLabel *> &b) {
            return a.first < b.first;
        });
        QList<QLabel *> later;
        for (const auto &entry : qAsConst(far))
            later << entry.second;
        m_presentation->applyReportTypographyInSteps(s, near, later);
    }
    applyColumnWidthFactor(s);
    m_page->updateGeometry();
    if (m_presentation)
        m_presentation->applyPendingNow();
    m_parts.reading->keepReadingPosition(position);
    m_page->setUpdatesEnabled(updates);
    if (m_presentation && m_presentation->hasPendingTypography())
        scheduleTypesetSlice(0);
}

void WorkspacePageTypesetter::applyColumnWidthFactor(double factor)
{
    for (QWidget *host : {m_conversationFlowHost, m_programPhaseHost}) {
        if (auto *flow = host ? dynamic_cast<FlowLayout *>(host->layout()) : nullptr)
            flow->setColumnWidthFactor(factor);
    }
}

void WorkspacePageTypesetter::changeLanguage(const QString &language)
{
    WorkspaceLanguagePass &pass = *m_parts.pass;
    showChartsInLanguage(m_page);
    // Every text but the page's labels away from the reader's place at
    // once; those follow in idle slices, nearest first (a label's new text
    // lays it out again, which is what a switch costs).
    QHash<const QLabel *, int> distance;
    const int top = m_parts.scroll->verticalScrollBar()->value();
    const int view = m_parts.scroll->viewport()->height();
    for (QLabel *label : m_page->findChildren<QLabel *>()) {
        const int y = label->mapTo(m_page, QPoint(0, 0)).y();
        const int bottom = y + label->height();
        if (!label->isVisibleTo(m_page))
            distance.insert(label, std::numeric_limits<int>::max());
        else if (bottom < top - view * K::kTypesetMarginViews || y > top + view * (1 + K::kLanguageBelowViews))
            distance.insert(label, bottom < top ? top - bottom : y - top - view);
    }
    pass.apply(m_parts.dialog, language, m_parts.values->clientStrings,
               [&distance](const QLabel *label) { return distance.contains(label); });
    pass.sortPendingLabels([&distance](const QLabel *label) { return distance.value(label); });
}

void WorkspacePageTypesetter::finishLanguageChange(const SmoothReportScrollArea::ReadingPosition &position)
{
    if (m_presentation)
        m_presentation->applyReportTypography(m_presentation->scale());
    // Widgets that make their rows again once laid out show them in the
    // language too.
    QTimer::singleShot(0, this, [this] {
        m_parts.pass->apply(m_page, m_parts.values->language, m_parts.values->clientStrings,
                            [this](const QLabel *label) { return m_parts.pass->isPending(label); });
    });
    m_parts.reading->keepReadingPosition(position);
    if (m_parts.pass->hasPendingLabels())
        scheduleTypesetSlice(0);
}

void WorkspacePageTypesetter::scheduleTypesetSlice(int delayMs)
{
    if (!m_typesetSlices) {
        m_typesetSlices = new QTimer(this);
        m_typesetSlices->setSingleShot(true);
        connect(m_typesetSlices, &QTimer::timeout, this, &WorkspacePageTypesetter::typesetNextSlice);
    }
    m_typesetSlices->start(delayMs);
}

void WorkspacePageTypesetter::typesetNextSlice()
{
    if (isPageSettled())
        return;
    SmoothReportScrollArea *scroll = m_parts.scroll;
    // A glide is not disturbed: the slice waits until it has landed.
    if (scroll->isGliding()) {
        scheduleTypesetSlice(K::kTypesetSliceRetryMs);
        return;
    }
    // What the reader looks at stays where it is while the page around it
    // takes the size.
    // The place held since the change, not a new one read off a view that
    // may be a few pixels off: small errors would add up slice by slice.
    const bool held = scroll->isHoldingReadingPosition();
    const SmoothReportScrollArea::ReadingPosition position =
        held ? scroll->heldReadingPosition() : m_parts.reading->readerPlace();
    if (m_presentation && m_presentation->hasPendingTypography()) {
        m_presentation->typesetPendingSlice(K::kTypesetSliceMs, K::kTypesetSliceLabels);
    } else {
        QList<QLabel *> translated;
        m_parts.pass->applyPendingLabels(K::kTypesetSliceMs, K::kTypesetSliceLabels, &translated);
        if (m_presentation)
            m_presentation->applyReportTypographyTo(translated);
    }
    if (m_presentation)
        m_presentation->applyPendingNow();
    else
        settleLayout();
    if (position.widget)
        scroll->keepReadingPosition(position, held ? K::kReadingHoldMs : 0);
    if (!isPageSettled())
        scheduleTypesetSlice(0);
}

bool WorkspacePageTypesetter::isPageSettled() const
{
    return (!m_presentation || !m_presentation->hasPendingTypography()) && !m_parts.pass->hasPendingLabels();
}

void WorkspacePageTypesetter::wireChartRows(QWidget *root)
{
    // A row of the overview charts opens its body system in the browser,
    // which is built first when it is not yet.
    const auto openRow = [this](int row) {
        ensureSectionsThrough(K::kBrowserDocumentIndex);
        if (m_browser)
            m_browser->selectReportListRow(row);
    };
    for (BodySystemProfileChart *chart : root->findChildren<BodySystemProfileChart *>())
        chart->setRowActivatedHandler(openRow);
    for (ResultTraceabilityChart *chart : root->findChildren<ResultTraceabilityChart *>())
        chart->setRowActivatedHandler(openRow);
}

void WorkspacePageTypesetter::showChartsInLanguage(QWidget *root)
{
    // The charts paint the report's own words, which no text pass reaches:
    // each is made again from the report in the shown language, in place.
    const auto swap = [](QWidget *old, QWidget *fresh) {
        fresh->setObjectName(old->objectName());
        fresh->setMinimumSize(old->minimumSize());
        fresh->setMaximumSize(old->maximumSize());
        QWidget *parent = old->parentWidget();
        QLayoutItem *item = parent && parent->layout() ? parent->layout()->replaceWidget(old, fresh) : nullptr;
        if (!item) {
            delete fresh;
            return;
        }
        delete item;
        delete old;
    };
    const QJsonObject &shown = *m_parts.shownReport;
    const QJsonArray systems = shown.value(QLatin1String(K::kKeyBodySystems)).toArray();
    for (BodySystemProfileChart *chart : root->findChildren<BodySystemProfileChart *>())
        swap(chart, new BodySystemProfileChart(systems));
    for (ResultTraceabilityChart *chart : root->findChildren<ResultTraceabilityChart *>())
        swap(chart, new ResultTraceabilityChart(systems));
    for (WellnessDriverChart *chart : root->findChildren<WellnessDriverChart *>())
        swap(chart, new WellnessDriverChart(shown.value(QLatin1String(K::kKeyDriverProfile)).toObject()));
    for (ConsultationDomainCompass *chart : root->findChildren<ConsultationDomainCompass *>())
        swap(chart, new ConsultationDomainCompass(shown.value(QLatin1String(K::kKeyDomains)).toObject()));
    wireChartRows(root);
}

int WorkspacePageTypesetter::sectionCount() const
{
    return m_scheduler ? m_scheduler->sectionCount() : 0;
}

bool WorkspacePageTypesetter::isSectionBuilt(int documentIndex) const
{
    return m_scheduler && m_scheduler->isSectionBuilt(documentIndex);
}

double WorkspacePageTypesetter::longestIdleSliceMs() const
{
    return m_scheduler ? m_scheduler->longestIdleSliceMs() : 0.0;
}

void WorkspacePageTypesetter::finishSlice(int documentIndex, int firstItem)
{
    WorkspaceLanguagePass &pass = *m_parts.pass;
    const WorkspaceValues &values = *m_parts.values;
    QWidget *host = m_scheduler->host(documentIndex);
    QVBoxLayout *column = m_scheduler->column(documentIndex);
    // What the slice added: its cards' texts into the shown language, the
    // page typography at the current scale, and the links into the rest.
    QList<QWidget *> added;
    for (int i = firstItem; i < column->count(); ++i) {
        QLayoutItem *item = column->itemAt(i);
        if (item->widget()) {
            added << item->widget();
        } else if (QLayout *layout = item->layout()) {
            for (int j = 0; j < layout->count(); ++j) {
                if (QWidget *widget = layout->itemAt(j)->widget())
                    added << widget;
            }
        }
    }
    for (QWidget *widget : qAsConst(added)) {
        if (values.language != QLatin1String(K::kDefaultReportLanguage))
            showChartsInLanguage(widget);
        else
            wireChartRows(widget);
    }
    // The whole section when the slice added cards (a card may place
    // widgets in rows of rows; what was translated and typeset before is
    // found as it was and left alone), else what a part of a step placed
    // inside what is there.
    if (added.isEmpty()) {
        // Only what the part placed: each widget with what it holds.
        QList<QLabel *> labels;
        for (QWidget *widget : qAsConst(m_placed)) {
            pass.apply(widget, values.language, values.clientStrings, true);
            if (auto *label = qobject_cast<QLabel *>(widget))
                labels << label;
            labels << widget->findChildren<QLabel *>();
        }
        if (m_presentation)
            m_presentation->applyReportTypographyTo(labels);
        // Shown now, as a widget added to a shown one would be right after
        // the slice, so that its polish is part of the slice that made it.
        for (QWidget *widget : qAsConst(m_placed)) {
            QWidget *parent = widget->parentWidget();
            if (parent && parent->isVisible() && !widget->testAttribute(Qt::WA_WState_ExplicitShowHide))
                widget->show();
        }
    } else {
        pass.apply(host, values.language, values.clientStrings);
        if (m_presentation)
            m_presentation->applyReportTypographyTo(host);
    }
    // A section built in parts gets the pass over all of it once complete:
    // rows a part added to a list are read there.
    if (added.isEmpty() && !m_placed.isEmpty() && m_scheduler->isSectionBuilt(documentIndex))
        pass.apply(host, values.language, values.clientStrings);
    m_placed.clear();
    if (!added.isEmpty()) {
        host->show();
        // The section's jump target is its first card once there is one.
        if (firstItem == 0)
            m_parts.reading->setSectionTarget(K::kSelectorSectionOrder[documentIndex], added.first());
    }
    if (documentIndex == 0 && m_explorer && !m_explorer->openSectionHandler) {
        // The explorer asks for sections by their shortcut number (0 =
        // Alt+1) and for findings by body-system id.
        m_explorer->openSectionHandler = [this](int index) { m_parts.reading->openSectionByShortcut(index); };
        m_explorer->openFindingHandler = [this](const QString &id) {
            ensureSectionsThrough(K::kBrowserDocumentIndex);
            if (m_browser)
                m_browser->selectReportListRow(id);
        };
    }
    // Cards built into a page shown at a larger text size take its column
    // widths too.
    applyColumnWidthFactor(m_presentation ? m_presentation->scale() : 1.0);
}

bool WorkspacePageTypesetter::buildNextSlice()
{
    return m_scheduler && m_scheduler->buildNextSlice();
}

void WorkspacePageTypesetter::ensureSectionsThrough(int documentIndex)
{
    if (m_scheduler)
        m_scheduler->ensureSectionsThrough(documentIndex);
}

void WorkspacePageTypesetter::ensureAllSections()
{
    if (m_scheduler)
        m_scheduler->ensureAll();
}

void WorkspacePageTypesetter::scheduleIdleBuild()
{
    // Slices that ran before the first paint would hold it back: they start
    // once the window has been painted.
    m_idleBuildWanted = m_scheduler != nullptr;
    if (m_idleBuildWanted && m_painted)
        m_scheduler->scheduleIdleBuild(K::kIdleBuildStartMs);
}

void WorkspacePageTypesetter::windowPainted()
{
    m_painted = true;
    // The sections not in view follow once the window is on screen; a page
    // painted empty gets its first card at once.
    if (m_idleBuildWanted)
        m_scheduler->scheduleIdleBuild(m_scheduler->isSectionBuilt(0) ? K::kIdleBuildStartMs : 0);
}

void WorkspacePageTypesetter::settleLayout()
{
    // Layout requests run nested (a card's, then its section's, then the
    // page's and the scroll area's); two rounds settle them.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}
