#pragma once

// The order in which a line's pieces are drawn: the program's words read in
// their order beside a client's value whatever direction the value has.

#include <QLabel>
#include <QString>
#include <QTextLayout>
#include <QTextOption>
#include <QVector>

namespace vornexa::test {

// Where each piece of a line is drawn: the pieces, found in this order in
// the text, must lie one after the other from left to right (no value
// beside them moved them), and each piece the program wrote must read from
// left to right. The layout is the one the outputs draw with: a block of a
// page, or a label's text in its font.
struct Piece
{
    QString text;
    bool programs; // the program's words, which read from left to right
};

inline bool piecesInOrder(const QTextLayout &layout, const QString &text, const QVector<Piece> &pieces, QString *why)
{
    int from = 0;
    qreal previousRight = -1e9;
    for (const Piece &piece : pieces) {
        const int at = text.indexOf(piece.text, from);
        if (at < 0) {
            *why = QStringLiteral("no \"%1\" in \"%2\"").arg(piece.text, text);
            return false;
        }
        from = at + piece.text.size();
        const QTextLine line = layout.lineForTextPosition(at);
        if (!line.isValid() || layout.lineForTextPosition(from - 1).lineNumber() != line.lineNumber()) {
            *why = QStringLiteral("\"%1\" is not on one line").arg(piece.text);
            return false;
        }
        qreal left = 1e9;
        qreal right = -1e9;
        for (int i = at; i <= from; ++i) {
            left = qMin(left, line.cursorToX(i));
            right = qMax(right, line.cursorToX(i));
        }
        if (piece.programs && line.cursorToX(from) <= line.cursorToX(at)) {
            *why = QStringLiteral("\"%1\" reads from right to left").arg(piece.text);
            return false;
        }
        if (left < previousRight - 0.5) {
            *why = QStringLiteral("\"%1\" stands left of what comes before it").arg(piece.text);
            return false;
        }
        previousRight = right;
    }
    return true;
}

// A label's pieces in order, as its font lays out its text.
inline bool labelPiecesInOrder(const QLabel *label, const QVector<Piece> &pieces, QString *why)
{
    QTextLayout layout(label->text(), label->font());
    QTextOption option;
    option.setTextDirection(Qt::LayoutDirectionAuto);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(1e6);
    layout.endLayout();
    return piecesInOrder(layout, label->text(), pieces, why);
}

} // namespace vornexa::test
