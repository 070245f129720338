#pragma once

#include <QColor>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

class QGraphicsPathItem;
class QGraphicsScene;

// One card on the mind map canvas and its height.
struct MindMapCard
{
    QGraphicsPathItem *item = nullptr;
    qreal height = 0;
};

// Clears the scene and lays out the health mind map: the client's recorded
// context on the left, one row of three cards per lifestyle-continuation
// scenario, the prevention review and a closing safety note. Fixed texts
// come out in the report language; the client's own values never change.
void buildHealthMindMapScene(QGraphicsScene *scene, const QJsonObject &client, const QJsonObject &consultation,
                             const QString &languageCode);

// A selectable rounded card at (x, y) whose item data 0 is its search text
// (title, blank line, body).
MindMapCard addMindMapCard(QGraphicsScene *scene, qreal x, qreal y, const QString &title, const QString &body,
                           const QColor &colour);

// A curved connector from the right edge of one card to the left edge of
// the next, behind the cards.
void addMindMapEdge(QGraphicsScene *scene, QGraphicsPathItem *from, QGraphicsPathItem *to);

// A JSON value as card text: numbers in short form, strings trimmed, arrays
// one non-blank element per line; anything else empty.
QString mindMapValueText(const QJsonValue &value);
