#pragma once

#include "results/SmoothReportScrollArea.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QWidget;
struct WorkspaceValues;

// Where the reader is in the result workspace: the eight section buttons
// and the selector that shows them, the rail with the position label, the
// report language, the progress bar and Previous / Next, all kept in step with the scroll
// position; the jumps to a section; and the reader's place kept while the
// page around it changes.
class WorkspaceReadingPosition : public QObject
{
    Q_OBJECT

public:
    // values: read for the shown language; ensureSectionsThrough builds the
    // page's sections up to a document index before a jump to it.
    WorkspaceReadingPosition(const WorkspaceValues &values, SmoothReportScrollArea *scroll,
                             std::function<void(int documentIndex)> ensureSectionsThrough, QObject *parent);

    // The hidden section buttons, children of nav, in creation order; a
    // click builds the sections up to its own and jumps to it.
    void buildSectionButtons(QWidget *nav);
    // The visible navigation: one item a section, in document order.
    QComboBox *buildSectionSelector();
    // The rail: the position label, the report language selector (its
    // items after the prefix of the shown language), the progress bar and
    // Previous / Next.
    QWidget *buildRail(const QString &languagePrefix);
    // The page the section tops are measured in.
    void setPage(QWidget *page) { m_page = page; }
    // Follows the scroll bar (at most one update a throttle interval) and
    // wires Previous / Next.
    void wire();
    // Alt+1 .. Alt+8 jump to the sections in shortcut order, Alt+Left /
    // Alt+Right step through the body systems of the browser (a button of
    // owner's, built first when it is not yet).
    void addNavigationShortcuts(QWidget *owner);
    // Scrolls the page to a widget on it (nothing when null) and holds it
    // where it lands while the page above it settles.
    void jumpTo(QWidget *target);

    QList<QPushButton *> sectionButtons() const { return m_sectionButtons; }
    QWidget *sectionTarget(QPushButton *button) const { return m_sectionTargets.value(button); }
    void setSectionTarget(int index, QWidget *target);
    // Clicks the button of a section given by its shortcut number (0 =
    // Alt+1).
    void openSectionByShortcut(int index);

    // The progress bar, the checked section, the position label and the
    // Previous / Next states from the scroll position.
    void updateSectionProgress();
    // Previous (-1) or Next (+1) section in document order.
    void stepSection(int step);
    // The language items take the prefix of the shown language and check
    // it; the position label names the checked section in it.
    void retranslate(const QString &languagePrefix);
    // Puts the reader's place back now and over the next turns, while the
    // page settles (and a little after), unless the reader moved on.
    void keepReadingPosition(const SmoothReportScrollArea::ReadingPosition &position);
    // Where the reader is: the top of a section the view starts with (where
    // a jump left it), else the widget at the top of the view.
    SmoothReportScrollArea::ReadingPosition readerPlace() const;
    // Whether every label of the page has its final text and size; the
    // place is held until then.
    void setPageSettledCheck(std::function<bool()> settled) { m_pageSettled = std::move(settled); }

    QLabel *positionLabel() const { return m_positionLabel; }
    QProgressBar *progressBar() const { return m_progress; }
    QPushButton *previousButton() const { return m_previousButton; }
    QPushButton *nextButton() const { return m_nextButton; }
    QComboBox *sectionSelector() const { return m_sectionSelector; }
    QComboBox *languageSelector() const { return m_languageSelector; }

Q_SIGNALS:
    // The operator picked a report language (its code).
    void languageChosen(const QString &code);
    // The rail, the progress bar and Previous / Next were brought up to the
    // scroll position (they may have shown it already).
    void sectionProgressUpdated();

private:
    QList<QPushButton *> documentOrderButtons() const;

    const WorkspaceValues &m_values;
    SmoothReportScrollArea *m_scroll = nullptr;
    std::function<void(int)> m_ensureSectionsThrough;
    QPointer<QWidget> m_page;
    QList<QPushButton *> m_sectionButtons;
    QHash<QPushButton *, QPointer<QWidget>> m_sectionTargets;
    QComboBox *m_sectionSelector = nullptr;
    QComboBox *m_languageSelector = nullptr;
    QTimer *m_progressTimer = nullptr;
    QLabel *m_positionLabel = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_previousButton = nullptr;
    QPushButton *m_nextButton = nullptr;
    std::function<bool()> m_pageSettled;
    // Puts the held place back while the page settles.
    QTimer *m_settleHold = nullptr;
    qint64 m_settledSinceMs = -1;
};
