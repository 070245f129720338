#pragma once

// Every named body system of the consultation document as one row on a
// four-column conversation scale from BASELINE to PRIORITY. The markers slide
// in once; the operator picks a row by mouse or keyboard to open its
// explanation. The scale is consultation attention, not disease severity.

#include <QJsonArray>
#include <QString>
#include <QTimer>
#include <QVector>

#include "charts/CachedChartWidget.h"

#include <functional>

class BodySystemProfileChart : public CachedChartWidget
{
    Q_OBJECT

public:
    struct Row
    {
        QString name;
        int level = 1;
        // Position of the element in the document's body_systems array; the
        // handler gets this, so a skipped blank-name element does not shift
        // which system opens.
        int sourceIndex = 0;
    };

    explicit BodySystemProfileChart(const QJsonArray &bodySystems, QWidget *parent = nullptr);
    ~BodySystemProfileChart() override;

    // The handler receives the activated row's position in body_systems.
    void setRowActivatedHandler(std::function<void(int)> handler);
    int rowAt(const QPoint &position) const;

    const QVector<Row> &rows() const { return m_rows; }
    int hoveredRow() const { return m_hoveredRow; }
    int selectedRow() const { return m_selectedRow; }
    double revealProgress() const { return m_progress; }
    bool isRevealing() const { return m_revealTimer.isActive(); }
    // Jumps to the end of the reveal (pictures and tests).
    void finishReveal();

    // Reveal of row j at a progress, eased (0..1).
    static double rowReveal(double progress, int row, int rowCount);

public Q_SLOTS:
    void advanceReveal();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void paintChart(QPainter &painter, const QRect &exposed) const override;
    bool isStill() const override;
    quint64 cacheState() const override;

    void activate(int row);

    QVector<Row> m_rows;
    std::function<void(int)> m_handler;
    QTimer m_revealTimer;
    int m_hoveredRow = -1;
    int m_selectedRow = -1;
    double m_progress = 0.0;
};
