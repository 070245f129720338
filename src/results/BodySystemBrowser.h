#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include <functional>

class QAbstractButton;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QStackedWidget;
struct WorkspaceBuild;

// ---- Rules of the browser, without widgets ----------------------------------

// Level by status: discussion_priority 4, wellness_support 3,
// context_available 2, anything else 1.
int defaultAttentionLevel(const QString &status);
// The system's wellness_attention_level over the status default, kept
// within 1..4.
int bodySystemAttentionLevel(const QJsonObject &system);
// "Priority attention", "Support focus", "Monitor" or "Baseline review" for
// a level (outside 1..4 it is clamped first), translated.
QString defaultAttentionLabel(int level);
// The system's wellness_attention_label, or the level's default when it is
// missing, not text or blank.
QString bodySystemAttentionLabel(const QJsonObject &system, int level);
// The anatomy picture's file name for a body-system id: only ids of the
// fixed table have their own picture; every other id, whatever it holds,
// gets the welcome picture. The id never becomes part of a path.
QString anatomyImageFile(const QString &id);
// The installed picture of anatomyImageFile(id) beside the program.
QString anatomyImagePath(const QString &id);
// The one system the browser shows when the document has none.
QJsonObject fallbackBodySystem();
// Whether a row passes the filters: the trimmed search is a plain,
// case-insensitive substring of the row text (name and label), and with the
// focus filter on only Priority and Support rows pass.
bool bodySystemRowMatches(const QString &rowText, const QString &status, const QString &search, bool focusOnly);
// The row a step (-1 or +1) away from current, wrapping around and skipping
// hidden rows; -1 when every row is hidden or there is none.
int steppedVisibleRow(const QVector<bool> &hidden, int current, int step);
// The scroll value that brings a section (its top and height on the page)
// into a view of viewportHeight now scrolled to value: unchanged when the
// section is wholly in view; its top margin px below the view's top when it
// lies above or is taller than the view (the list and the page's head are
// what the reader needs); else its bottom margin px above the view's bottom.
int sectionRevealValue(int value, int viewportHeight, int top, int height, int margin);

// The "Whole-body wellness consultation" section: a searchable, filterable
// list of the document's body systems beside a stack of one explanation page
// per system and an empty-state page. Other widgets of the workspace open a
// system by row index or by id. The browser object belongs to its section
// frame and goes with it.
class BodySystemBrowser : public QObject
{
    Q_OBJECT

public:
    // Builds the section from the report's body_systems (the fallback system
    // when there is none) and appends it to build.page with stretch 1; the
    // splitter is registered with build.presentation.
    static BodySystemBrowser *buildBodySystemBrowser(const QJsonObject &report, const WorkspaceBuild &build);
    // The same in parts, for a window that stays responsive while it is
    // built: begin() appends the section with its header, filters, empty
    // list and empty state; each buildNextSystem() adds one system's row
    // and page. The browser is complete (filters applied, a row current)
    // when buildNextSystem() returns true.
    static BodySystemBrowser *beginBodySystemBrowser(const QJsonObject &report, const WorkspaceBuild &build);
    bool buildNextSystem(const WorkspaceBuild &build);
    bool isComplete() const { return m_built >= m_systemsToBuild.size(); }

    // Re-applies the search text and the focus filter, keeps a visible row
    // current and updates the position and the Previous / Next states.
    void filterBodySystemList();
    // Moves the current row a step (-1 or +1) with wrap-around, past hidden
    // rows, and scrolls it into view; nothing when no row is visible.
    static void stepVisibleListRow(QListWidget *list, int step);
    // Opens a row for another widget: clears the filters, makes the row
    // current and centred, checks the section's navigation button and brings
    // the section into view. An index outside the rows changes nothing.
    void selectReportListRow(int index);
    // The same for the first body system with this id; an id no system has
    // (or an empty one) changes nothing.
    void selectReportListRow(const QString &id);
    // Clears the search and the focus filter, filters and focuses the search.
    void clearFilters();
    // The navigation button checked and the scroll area moved when a row is
    // requested from elsewhere (either may be null). hold, when given, moves
    // the report instead: it puts the section's top that far below the
    // view's top and keeps it there while the page around it settles.
    using SectionHold = std::function<void(QWidget *section, int offset)>;
    void setSectionNavigation(QAbstractButton *button, QScrollArea *scroll, SectionHold hold = {});

    QFrame *section() const { return m_section; }
    QListWidget *list() const { return m_list; }
    QLineEdit *searchField() const { return m_search; }
    QPushButton *focusFilter() const { return m_focus; }
    QLabel *positionLabel() const { return m_position; }
    QPushButton *previousButton() const { return m_previous; }
    QPushButton *nextButton() const { return m_next; }
    QStackedWidget *pages() const { return m_pages; }
    int emptyIndex() const { return m_emptyIndex; }

private:
    explicit BodySystemBrowser(QFrame *section);
    void onCurrentRowChanged(int row);
    // Position text and Previous / Next states from the current row.
    void updatePosition();

    QFrame *m_section = nullptr;
    QJsonArray m_bodySystems; // as the document holds them, for id requests
    QJsonArray m_systemsToBuild; // the rows and pages to make, in order
    int m_built = 0;
    QWidget *m_empty = nullptr;
    QListWidget *m_list = nullptr;
    QLineEdit *m_search = nullptr;
    QPushButton *m_focus = nullptr;
    QLabel *m_position = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    QStackedWidget *m_pages = nullptr;
    int m_emptyIndex = -1;
    QPointer<QAbstractButton> m_navButton;
    QPointer<QScrollArea> m_scroll;
    SectionHold m_hold;
};
