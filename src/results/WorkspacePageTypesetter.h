#pragma once

#include "results/SmoothReportScrollArea.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>

class BodySystemBrowser;
class ConsultationExplorer;
class DetailsToggles;
class QDialog;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class QVBoxLayout;
class QWidget;
class ReportPresentation;
class ResultNarrationButtons;
class WorkspaceLanguagePass;
class WorkspaceReadingPosition;
class WorkspaceSectionScheduler;
class WorkspaceTranslator;
class WorkstationContext;
struct WorkspaceValues;

// The result workspace's page: its sections, their cards built through the
// section scheduler (the first at once, the rest in idle slices or when
// something needs them), each slice shown in the report language and
// typeset at the current text size as it is built; and a text size or
// language change applied where the reader is first and to the rest of the
// page in idle slices, the reader's place kept.
class WorkspacePageTypesetter : public QObject
{
    Q_OBJECT

public:
    // What the page is built with, all owned by the dialog.
    struct Parts
    {
        QDialog *dialog = nullptr;
        const WorkspaceValues *values = nullptr;
        // The report in the shown language (the charts paint its words).
        const QJsonObject *shownReport = nullptr;
        WorkspaceLanguagePass *pass = nullptr;
        SmoothReportScrollArea *scroll = nullptr;
        WorkspaceReadingPosition *reading = nullptr;
        ResultNarrationButtons *narration = nullptr;
        QWidget *viewer = nullptr;
        DetailsToggles *detailsToggles = nullptr;
        WorkstationContext *workstation = nullptr;
    };

    WorkspacePageTypesetter(const Parts &parts, QObject *parent);
    ~WorkspacePageTypesetter() override;

    // The empty page in the page font, with its presentation.
    QWidget *createPage();
    // The sections' hosts and steps, the closing hint row and the sections'
    // jump targets.
    void addSections();
    // The translator held while a step builds (the one of the shown
    // language).
    void setTranslator(WorkspaceTranslator *translator) { m_translator = translator; }

    QWidget *page() const { return m_page; }
    QVBoxLayout *pageLayout() const { return m_pageLayout; }
    ReportPresentation *presentation() const { return m_presentation; }
    WorkspaceSectionScheduler *scheduler() const { return m_scheduler; }
    QFrame *acquisitionCard() const { return m_acquisitionCard; }
    QFrame *transparencyCard() const { return m_transparencyCard; }
    QWidget *conversationFlowHost() const { return m_conversationFlowHost; }
    QWidget *programPhaseHost() const { return m_programPhaseHost; }
    ConsultationExplorer *explorer() const { return m_explorer; }

    int sectionCount() const;
    bool isSectionBuilt(int documentIndex) const;
    void ensureSectionsThrough(int documentIndex);
    void ensureAllSections();
    bool buildNextSlice();
    double longestIdleSliceMs() const;
    // The idle build starts once the window has been painted (slices that
    // ran before would hold the first paint back).
    void scheduleIdleBuild();
    void windowPainted();

    // The page typeset at this scale before its first card.
    void applyTextScale(double scale);
    // A new scale where the reader is at once (no painting in between), the
    // rest of the page queued nearest first; the column flows take it too;
    // the reader's place (taken before the change) is kept.
    void changeTextScale(double scale, const SmoothReportScrollArea::ReadingPosition &position);
    // Every text of the dialog in the language at once but the page's
    // labels away from the reader, which are queued nearest first; the
    // charts are made again in it.
    void changeLanguage(const QString &language);
    // After a language change: the typography again, the rows that widgets
    // make again once laid out in the language too, the reader's place
    // kept and the queued labels typeset in idle slices.
    void finishLanguageChange(const SmoothReportScrollArea::ReadingPosition &position);
    void scheduleTypesetSlice(int delayMs);
    // Whether every label of the page shows the current text size and
    // language.
    bool isPageSettled() const;

    // Lays out what is pending, nested layouts included.
    static void settleLayout();

private:
    void finishSlice(int documentIndex, int firstItem);
    void typesetNextSlice();
    void wireChartRows(QWidget *root);
    void showChartsInLanguage(QWidget *root);
    void applyColumnWidthFactor(double factor);

    Parts m_parts;
    QPointer<QWidget> m_viewer;
    WorkspaceTranslator *m_translator = nullptr;
    QWidget *m_page = nullptr;
    QVBoxLayout *m_pageLayout = nullptr;
    ReportPresentation *m_presentation = nullptr;
    WorkspaceSectionScheduler *m_scheduler = nullptr;
    QList<QWidget *> m_placed; // what the running part of a step placed
    QTimer *m_typesetSlices = nullptr;
    bool m_painted = false;
    bool m_idleBuildWanted = false;
    QPointer<BodySystemBrowser> m_browser;
    QFrame *m_acquisitionCard = nullptr;
    QFrame *m_transparencyCard = nullptr;
    QWidget *m_conversationFlowHost = nullptr;
    QWidget *m_programPhaseHost = nullptr;
    ConsultationExplorer *m_explorer = nullptr;
};
