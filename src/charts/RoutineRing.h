#pragma once

// The fixed-size ring of the case visuals: saved routine entries in the five
// routine categories, with the total in the middle. Counts, not a health
// score.

#include <QList>
#include <QWidget>

class RoutineRing : public QWidget
{
    Q_OBJECT

public:
    explicit RoutineRing(const QList<int> &counts, QWidget *parent = nullptr);
    ~RoutineRing() override;

    const QList<int> &counts() const { return m_counts; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<int> m_counts;
};
