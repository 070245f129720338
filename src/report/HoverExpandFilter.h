#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Grows a panel's maximum height while the pointer is over it and shrinks it
// again when the pointer leaves, each over 200 ms. Events always pass on.
class HoverExpandFilter : public QObject
{
    Q_OBJECT

public:
    HoverExpandFilter(QWidget *watched, int collapsedHeight, int expandedHeight, QObject *parent = nullptr);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void animateTo(int height, bool expanding);

    QPointer<QWidget> m_watched;
    int m_collapsedHeight;
    int m_expandedHeight;
};
