#pragma once

// Whether a widget's text lies whole in the room it is given, measured the
// way the text is drawn: each line as tall as the fonts that draw it (a
// fallback font included), and the ink of every glyph, so a diacritic above
// a capital ("Ễ") or below a letter ("Ọ") counts, not only the font's
// nominal height. For the main-window and workspace tests on a real display.

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QLabel>
#include <QPushButton>
#include <QRawFont>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace vornexa::test {

// The text laid out as a label draws it: its block of lines (from y = 0)
// and the ink of its glyphs, both relative to the block's top-left corner.
struct TextBlock
{
    QRectF lines; // the line boxes together
    QRectF ink;   // every glyph's outline together
};

// wrapWidth < 0: one line per line feed, no wrapping.
inline TextBlock layOutText(const QString &text, const QFont &font, qreal wrapWidth)
{
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(shown, font);
    QTextOption option;
    option.setWrapMode(wrapWidth < 0 ? QTextOption::ManualWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const qreal leading = QFontMetricsF(font).leading();
    qreal y = 0;
    qreal width = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(wrapWidth >= 0 ? wrapWidth : 1e6);
        if (y > 0)
            y += qMax<qreal>(0, leading);
        line.setPosition(QPointF(0, y));
        y += line.height();
        width = qMax(width, line.naturalTextWidth());
    }
    layout.endLayout();
    TextBlock block;
    block.lines = QRectF(0, 0, width, y);
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QVector<quint32> glyphs = run.glyphIndexes();
        const QVector<QPointF> positions = run.positions();
        for (int i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            const QRectF outline = raw.boundingRect(glyphs.at(i)).translated(positions.at(i));
            if (!outline.isEmpty())
                block.ink = block.ink.isNull() ? outline : block.ink.united(outline);
        }
    }
    return block;
}

// Whether a parent of the label cuts off part of its lines: a label of the
// right size inside a card too small for its layout is drawn only where the
// card is. The walk stops at a scroll area's viewport, where a label out of
// view is scrolled to, not cut.
inline QString labelCutByItsParents(const QLabel *label, const QRectF &lines)
{
    for (const QWidget *parent = label->parentWidget(); parent; parent = parent->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea *>(parent->parentWidget()))
            break;
        const QRectF room = QRectF(QRect(parent->mapTo(label->window(), QPoint()), parent->size()))
                                .translated(-QPointF(label->mapTo(label->window(), QPoint())))
                                .adjusted(-1, -1, 1, 1);
        if (!room.contains(lines))
            return QStringLiteral("lines from y %1 to %2 cut by %3 (from y %4 to %5)")
                .arg(lines.top(), 0, 'f', 1)
                .arg(lines.bottom(), 0, 'f', 1)
                .arg(parent->objectName().isEmpty() ? QString::fromLatin1(parent->metaObject()->className())
                                                    : parent->objectName())
                .arg(room.top() + 1, 0, 'f', 1)
                .arg(room.bottom() - 1, 0, 'f', 1);
        if (parent->isWindow())
            break;
    }
    return {};
}

// Where a label's plain text is drawn and what of it falls outside the
// label: the lines outside the label's contents, ink outside the label
// itself (clipped when painted), or lines a parent cuts off. Empty when
// everything is whole.
inline QString labelTextOutsideItsRoom(const QLabel *label)
{
    if (!label->isVisible() || label->text().isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull())
        return {};
    if (label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
        return {};
    // As QLabel lays its text out: inside its margin, and with a framed or
    // bordered label's default indent of half an "x" on the aligned side.
    QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    int indent = label->indent();
    if (indent < 0 && (label->frameWidth() > 0 || label->contentsRect() != label->rect()))
        indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    const Qt::Alignment align = label->alignment();
    if (indent > 0) {
        if (align & Qt::AlignLeft)
            room.setLeft(room.left() + indent);
        else if (align & Qt::AlignRight)
            room.setRight(room.right() - indent);
        if (align & Qt::AlignTop)
            room.setTop(room.top() + indent);
        else if (align & Qt::AlignBottom)
            room.setBottom(room.bottom() - indent);
    }
    const TextBlock block = layOutText(label->text(), label->font(), label->wordWrap() ? room.width() : -1);
    qreal top = room.top();
    if (align & Qt::AlignVCenter)
        top += (room.height() - block.lines.height()) / 2;
    else if (align & Qt::AlignBottom)
        top += room.height() - block.lines.height();
    const QRectF lines = block.lines.translated(room.left(), top);
    const QRectF ink = block.ink.translated(room.left(), top);
    if (block.lines.width() > room.width() + 1)
        return QStringLiteral("needs %1 px width, has %2").arg(std::ceil(block.lines.width())).arg(room.width());
    if (block.lines.height() > room.height() + 1)
        return QStringLiteral("needs %1 px height for its lines, has %2")
            .arg(std::ceil(block.lines.height()))
            .arg(room.height());
    const QRectF whole = QRectF(label->rect()).adjusted(-1, -1, 1, 1);
    if (!ink.isNull() && (ink.top() < whole.top() || ink.bottom() > whole.bottom()))
        return QStringLiteral("ink from y %1 to %2 outside the label's %3 px (lines from %4 to %5)")
            .arg(ink.top(), 0, 'f', 1)
            .arg(ink.bottom(), 0, 'f', 1)
            .arg(label->height())
            .arg(lines.top(), 0, 'f', 1)
            .arg(lines.bottom(), 0, 'f', 1);
    return labelCutByItsParents(label, lines);
}

// The widest item of a selector against its text field: a selector is wide
// enough for its longest item (empty), or names the item that is cut.
inline QString selectorItemOutsideItsRoom(const QComboBox *combo)
{
    if (!combo->isVisible() || combo->count() == 0)
        return {};
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    option.iconSize = combo->iconSize();
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    const QFontMetrics metrics(combo->font());
    for (int i = 0; i < combo->count(); ++i) {
        int needed = metrics.horizontalAdvance(combo->itemText(i));
        if (!combo->itemIcon(i).isNull())
            needed += combo->iconSize().width() + 4;
        if (needed > field.width() + 1)
            return QStringLiteral("item \"%1\" needs %2 px, the field has %3")
                .arg(combo->itemText(i))
                .arg(needed)
                .arg(field.width());
        const TextBlock block = layOutText(combo->itemText(i), combo->font(), -1);
        const qreal top = field.top() + (field.height() - block.lines.height()) / 2;
        if (!block.ink.isNull() && (top + block.ink.top() < -1 || top + block.ink.bottom() > combo->height() + 1))
            return QStringLiteral("item \"%1\" is taller than the selector's %2 px")
                .arg(combo->itemText(i))
                .arg(combo->height());
    }
    return {};
}

// Every visible label, button and selector under root whose text is not
// whole in its room, as "objectName \"text\": why".
inline QStringList textsOutsideTheirRoom(const QWidget *root)
{
    QStringList problems;
    for (QLabel *label : root->findChildren<QLabel *>()) {
        const QString problem = labelTextOutsideItsRoom(label);
        if (!problem.isEmpty())
            problems << QStringLiteral("%1 \"%2\": %3").arg(label->objectName(), label->text(), problem);
    }
    for (QPushButton *button : root->findChildren<QPushButton *>()) {
        if (!button->isVisible() || button->text().isEmpty())
            continue;
        // The style's own size for this text and icon is what it needs.
        const QSize needed = button->sizeHint();
        if (needed.width() > button->width() + 1)
            problems << QStringLiteral("%1 \"%2\": needs %3 px width, has %4")
                            .arg(button->objectName(), button->text())
                            .arg(needed.width())
                            .arg(button->width());
    }
    for (QComboBox *combo : root->findChildren<QComboBox *>()) {
        const QString problem = selectorItemOutsideItsRoom(combo);
        if (!problem.isEmpty())
            problems << QStringLiteral("%1: %2").arg(combo->objectName(), problem);
    }
    return problems;
}

} // namespace vornexa::test
