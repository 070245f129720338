#pragma once

#include "results/DetailsToggles.h"
#include "results/SmoothReportScrollArea.h"
#include "results/WorkspaceLanguagePass.h"
#include "results/WorkspacePageTypesetter.h"
#include "results/WorkspaceReadingPosition.h"
#include "results/WorkspaceShortcuts.h"
#include "results/WorkspaceValues.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class ConsultationExplorer;
class QAction;
class QActionGroup;
class QComboBox;
class QProgressBar;
class QTimer;
class QAbstractButton;
class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;
class BodySystemBrowser;
class ReportPresentation;
class ReportPreferences;
class ReportVoiceDock;
class ResultNarrationButtons;
class ResultPrintActions;
class ResultWorkspaceHeader;
class WaitCursor;
class WorkspaceSectionScheduler;
class WorkspaceTranslator;
struct WorkspaceBuild;
struct ResultWorkspaceContext;
class WorkstationContext;

// The prefix of the report language items: "Ulat: " for "tl", "Taho: " for
// "cb", "Report: " otherwise.
QString reportLanguagePrefix(const QString &code);

// The full-screen result workspace of a completed scan: header, voice dock,
// navigation rail and the scrolling report page with its cards. build()
// makes it without running it, so tests inspect it offscreen; run() builds,
// shows full screen and runs it modally.
class ResultWorkspaceDialog : public QDialog
{
    Q_OBJECT

public:
    // Which sections of the page build() makes before it returns: all of
    // them; or only the first, the others following in small slices while
    // the window is idle once it has been painted (or at once when
    // something needs them); or none, so that the first paint shows the
    // frame at once and every section, the first too, follows in slices.
    enum class Sections { All, FirstThenIdle, InSlices };

    ~ResultWorkspaceDialog() override;

    // Checks the result (demo and not-ready boxes through the context's
    // messages) and builds the dialog; null when a check stopped it.
    static std::unique_ptr<ResultWorkspaceDialog> build(const ResultWorkspaceContext &context,
                                                        Sections sections = Sections::All);
    // Builds, shows full screen on the viewer's screen and runs the dialog;
    // after the language-change code the context's reopen call is queued.
    // Returns the dialog's result code (Rejected when it was not built).
    static int run(const ResultWorkspaceContext &context);

    // After a workspace closed: gives back what its build left cached or
    // fragmented, so the window returns to its size before it opened.
    static void releaseClosedWorkspaceMemory();
    // The wait cursor from now until the dialog's first paint.
    void holdWaitCursorUntilPainted();
    // Shows the dialog full screen on the screen of the viewer.
    void showOnViewerScreen(QWidget *viewer);

    const WorkspaceValues &values() const { return m_values; }
    ReportVoiceDock *voiceDock() const { return m_dock; }
    ResultNarrationButtons *narration() const { return m_narration; }
    SmoothReportScrollArea *scrollArea() const { return m_scroll; }
    QWidget *page() const { return m_typesetter->page(); }
    QVBoxLayout *pageLayout() const { return m_typesetter->pageLayout(); }
    ReportPresentation *presentation() const { return m_typesetter->presentation(); }
    ReportPreferences *preferences() const { return m_preferences.get(); }
    // The eight section buttons in creation order.
    QList<QPushButton *> sectionButtons() const { return m_reading->sectionButtons(); }
    // The section widget a section button jumps to (null until part of the
    // page holds it).
    QWidget *sectionTarget(QPushButton *button) const { return m_reading->sectionTarget(button); }
    void setSectionTarget(int index, QWidget *target) { m_reading->setSectionTarget(index, target); }
    ResultWorkspaceHeader *header() const { return m_header; }
    QPushButton *fullScreenButton() const { return m_fullScreenButton; }
    QLabel *fullScreenBadge() const { return m_fullScreenBadge; }
    // Kept for the sections that wire into them later.
    QFrame *acquisitionCard() const { return m_typesetter->acquisitionCard(); }
    QFrame *transparencyCard() const { return m_typesetter->transparencyCard(); }
    QWidget *conversationFlowHost() const { return m_typesetter->conversationFlowHost(); }
    QWidget *programPhaseHost() const { return m_typesetter->programPhaseHost(); }
    ConsultationExplorer *explorer() const { return m_typesetter->explorer(); }
    ResultPrintActions *printActions() const { return m_printActions; }

    // Stores another report language and shows the workspace in it, in
    // place: every text goes back to its English source and through the
    // language pass again. The current language changes nothing. Returns
    // whether the language changed.
    bool saveReportLanguageChoice(const QString &code);
    QString reportLanguage() const { return m_values.language; }
    // The consultation document in the shown language (the page itself is
    // built from the English one in values()).
    QJsonObject shownReport() const { return m_shownReport; }

    // The page's sections in document order (the selector's order), built
    // by the scheduler.
    WorkspaceSectionScheduler *sections() const { return m_typesetter->scheduler(); }
    int sectionCount() const { return m_typesetter->sectionCount(); }
    bool isSectionBuilt(int documentIndex) const { return m_typesetter->isSectionBuilt(documentIndex); }
    // Builds what is missing of the sections up to and including this one
    // (those above it decide where it sits).
    void ensureSectionsThrough(int documentIndex) { m_typesetter->ensureSectionsThrough(documentIndex); }
    void ensureAllSections() { m_typesetter->ensureAllSections(); }
    // Builds one slice of the first unfinished section; false when every
    // section is built.
    bool buildNextSlice() { return m_typesetter->buildNextSlice(); }
    // The longest slice the idle build has taken so far, in ms.
    double longestIdleSliceMs() const { return m_typesetter->longestIdleSliceMs(); }
    // Client View hides the audit cards and closes every details panel;
    // Operator View shows the audit cards and the details toggles.
    void setPresentationMode(bool clientView);
    // Clamps, applies to the typography and the column flows, names the
    // scale on the text-size button and stores it.
    void setReportTextScale(double scale);
    void saveSmoothScrollingPreference(bool enabled);
    // Whether every label of the page shows the current text size and
    // language (a text-size step or a language switch changes the part in
    // view at once and the rest while the window idles).
    bool isPageSettled() const { return m_typesetter->isPageSettled(); }
    // The progress bar, the checked section, the position label and the
    // Previous / Next states from the scroll position.
    void updateSectionProgress() { m_reading->updateSectionProgress(); }
    // Previous (-1) or Next (+1) section in document order.
    void stepSection(int step) { m_reading->stepSection(step); }
    QLabel *positionLabel() const { return m_reading->positionLabel(); }
    QProgressBar *progressBar() const { return m_reading->progressBar(); }
    QPushButton *previousButton() const { return m_reading->previousButton(); }
    QPushButton *nextButton() const { return m_reading->nextButton(); }
    // The pages' "analysis details" toggles and panels, for Client View.
    DetailsToggles *detailsToggles() { return &m_detailsToggles; }
    QActionGroup *textSizeGroup() const { return m_textSizeGroup; }
    QAction *smoothScrollingAction() const { return m_smoothAction; }
    QComboBox *sectionSelector() const { return m_reading->sectionSelector(); }
    QPushButton *textSizeButton() const { return m_textSizeButton; }
    QPushButton *clientViewButton() const { return m_clientViewButton; }
    QPushButton *audioButton() const { return m_audioButton; }
    QComboBox *languageSelector() const { return m_reading->languageSelector(); }
    QLabel *languageNotice() const { return m_languageNotice; }

    // The nine style sheet parts joined in order.
    static QString windowStyleSheet();

Q_SIGNALS:
    // The first time the shown workspace has been painted.
    void firstPainted();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    ResultWorkspaceDialog(const ResultWorkspaceContext &context, WorkspaceValues values,
                          std::unique_ptr<ReportPreferences> preferences, QWidget *parent);
    void buildFrame(const ResultWorkspaceContext &context);
    void applySavedTextScale();
    // Full screen on, or windowed at most 1280 x 860.
    void toggleWorkspaceFullScreen();
    void retranslateOwnTexts();
    void buildReadingOptions();

    WorkspaceValues m_values;
    std::unique_ptr<ReportPreferences> m_preferences;
    WorkspaceLanguagePass m_pass;
    std::unique_ptr<WorkspaceTranslator> m_languageUi;
    // The page's sections and their typesetting; where the reader is.
    WorkspacePageTypesetter *m_typesetter = nullptr;
    WorkspaceReadingPosition *m_reading = nullptr;
    bool m_textScaleApplied = false;
    bool m_painted = false;
    std::unique_ptr<WaitCursor> m_untilPainted;
    QJsonObject m_shownReport; // the report in the shown language
    QPointer<QWidget> m_viewer;
    ReportVoiceDock *m_dock = nullptr;
    ResultNarrationButtons *m_narration = nullptr;
    SmoothReportScrollArea *m_scroll = nullptr;
    ResultWorkspaceHeader *m_header = nullptr;
    QPushButton *m_fullScreenButton = nullptr;
    QLabel *m_fullScreenBadge = nullptr;
    QPushButton *m_clientViewButton = nullptr;
    ResultPrintActions *m_printActions = nullptr;
    WorkstationContext *m_workstation = nullptr;
    QPushButton *m_chartsButton = nullptr;
    QPushButton *m_textSizeButton = nullptr;
    QPushButton *m_audioButton = nullptr;
    QActionGroup *m_textSizeGroup = nullptr;
    QAction *m_smoothAction = nullptr;
    DetailsToggles m_detailsToggles;
    QLabel *m_languageNotice = nullptr;
};
