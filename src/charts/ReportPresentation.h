#pragma once

// Keeps a long, card-based report page readable at any width and text scale.
// One instance serves one report root: the page registers its splitters, box
// rows and card grids, and one coalesced pass stacks or unstacks them,
// reflows grids into the columns that fit, fixes wrapped-label heights and
// scales report typography from each label's own base size.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

class QBoxLayout;
class QGridLayout;
class QLabel;
class QSplitter;
class QWidget;

// The first installed of "Inter", "Segoe UI", "Noto Sans", "DejaVu Sans"
// (case-insensitive), else the family of the system's general font.
QString preferredUiFontFamily();

class ReportPresentation : public QObject
{
    Q_OBJECT

public:
    explicit ReportPresentation(QWidget *root);
    ~ReportPresentation() override;

    void registerWidget(QSplitter *splitter, int stackBelowWidth);
    void adaptBoxLayout(QBoxLayout *layout, int stackBelowWidth);
    // A grid with a spanning item, a non-widget item, or a minimum column
    // width that cannot give a positive column width is not registered.
    void adaptGridLayout(QGridLayout *layout, int minColumnWidth);
    void applyReportTypography(double requestedScale);
    // The current scale on the labels of a part added to the page since.
    void applyReportTypographyTo(QWidget *subtree);
    // The current scale on these labels (their texts changed: whether a
    // label wraps or is set light depends on its text).
    void applyReportTypographyTo(const QList<QLabel *> &labels);
    // The scale on the labels of now at once, and on later (in that order)
    // slice by slice through typesetPendingSlice, so a page far longer than
    // the view shows the size where the reader is first. A later whole
    // typography pass takes what is still pending.
    void applyReportTypographyInSteps(double requestedScale, const QList<QLabel *> &now, const QList<QLabel *> &later);
    // Typesets pending labels until budgetMs have passed or maxLabels are
    // done (at least one); false when none are left. Each label typeset
    // is laid out again, so the count bounds the layout that follows.
    bool typesetPendingSlice(int budgetMs, int maxLabels);
    bool hasPendingTypography() const { return !m_pendingLabels.isEmpty(); }

    double scale() const { return m_scale; }
    bool isApplyPending() const { return m_applyPending; }
    // Number of apply passes run so far (coalescing is observable in tests).
    int applyPassCount() const { return m_applyPassCount; }
    // Columns the last pass gave a registered grid, or -1 when it is not held.
    int gridColumns(const QGridLayout *layout) const;

    void scheduleApply();
    // Runs the pass the typography scheduled now, with the page laid out
    // once in between, instead of on the next turn of the event loop.
    void applyPendingNow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct SplitterRule
    {
        QPointer<QSplitter> splitter;
        int stackBelowWidth = 0;
    };
    struct BoxLayoutRule
    {
        QPointer<QBoxLayout> layout;
        int stackBelowWidth = 0;
        QVector<int> stretches;
        QVector<int> maxWidths;
    };
    struct GridLayoutRule
    {
        QPointer<QGridLayout> layout;
        QVector<QPointer<QWidget>> widgets;
        int minColumnWidth = 0;
        int currentColumns = 0;
        int maxColumns = 1;
    };

    // What a label measured at when its height was last checked.
    struct LabelFit
    {
        int width = -1;
        int height = -1;
        int minimumHeight = -1;
        double points = 0;
        QString text;
    };

    void adaptStackedReportLayout();
    void arrangeRows(QWidget *root);
    void fitWrappedLabels(QWidget *root);
    static void settleLayouts();
    void typesetLabels(const QList<QLabel *> &labels, bool scaleUnchanged);
    void setScale(double requestedScale, bool *unchanged);

    QPointer<QObject> m_root;
    QVector<GridLayoutRule> m_gridRules;
    QVector<BoxLayoutRule> m_boxRules;
    QVector<SplitterRule> m_splitterRules;
    QHash<const QLabel *, LabelFit> m_labelFits;
    // Labels typeset or resized since the wrapped labels were last
    // checked, and whether every label is to be checked instead.
    QHash<const QLabel *, QPointer<QLabel>> m_labelsToFit;
    bool m_fitAll = true;
    QList<QPointer<QLabel>> m_pendingLabels;
    QString m_family; // the preferred family, looked up once
    double m_scale = 1.0;
    bool m_applyPending = false;
    int m_applyPassCount = 0;
};
