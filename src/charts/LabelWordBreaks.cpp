/*
 * Measures and paints plain-text labels whose words may be wider than the label, breaking such
 * words between characters. One function tells whether a label needs this, one gives the height
 * for a width, and one paints. Height and painting share the same text rectangle and line
 * breaking, so the measured height matches the painted lines. A change to either helper affects
 * both.
 */
#include "charts/LabelWordBreaks.h"

#include "platform/TextCharacters.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

// The rectangle the label lays its text out in: inside its contents and
// margin, less a framed or bordered label's default indent of half an "x"
// on the aligned sides.
QRect textRoom(const QLabel *label, const QRect &contents)
{
    // The margin comes off all four sides; the indent below comes off just the sides the text is
    // aligned to.
    QRect room = contents.adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    int indent = label->indent();
    // A negative indent means "not set". A label with neither frame nor border keeps the negative
    // value and skips the block below.
    if (indent < 0 && (label->frameWidth() > 0 || label->contentsRect() != label->rect()))
        indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    if (indent > 0) {
        // Centred text has none of the side flags set and so gets no indent in that direction.
        const Qt::Alignment align = label->alignment();
        if (align & Qt::AlignLeft)
            room.setLeft(room.left() + indent);
        else if (align & Qt::AlignRight)
            room.setRight(room.right() - indent);
        if (align & Qt::AlignTop)
            room.setTop(room.top() + indent);
        else if (align & Qt::AlignBottom)
            room.setBottom(room.bottom() - indent);
    }
    return room;
}

// QTextLayout does not start a new line at '\n' but does at the line separator. One character
// replaces one, so text positions stay the same.
QString shownText(const QLabel *label)
{
    QString text = label->text();
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

// Lays the text out in lines of width, a word wider than a line broken
// between characters; returns the height of the lines, the font's leading
// between them.
qreal layOutBreakingWords(QTextLayout &layout, qreal width, Qt::Alignment align)
{
    const QString text = layout.text();
    const QVector<int> boundaries = characterBoundaries(text);
    QTextOption option(align & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const qreal leading = std::max<qreal>(0, QFontMetricsF(layout.font()).leading());
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // At least one pixel, so that a label squeezed to nothing still gets a usable line width.
        line.setLineWidth(std::max<qreal>(1, width));
        // A line that would end inside a character ends before it instead
        // (or after it, when the character alone is wider than the line).
        const int start = line.textStart();
        // Text positions count UTF-16 units, and a character can take several. With boundaries 0,
        // 1, 3, 4 and a line from 0 that ends at 2, the line is cut back to 1. If it started at 1,
        // cutting back would leave it empty, so it runs on to 3; each corrected line thus takes
        // some text and the loop moves forward.
        const int end = start + line.textLength();
        if (!std::binary_search(boundaries.cbegin(), boundaries.cend(), end)) {
            const auto after = std::lower_bound(boundaries.cbegin(), boundaries.cend(), end);
            int before = after == boundaries.cbegin() ? start : *(after - 1);
            if (before <= start)
                before = after == boundaries.cend() ? text.size() : *after;
            line.setNumColumns(before - start);
        }
        // Leading goes between lines, not above the first: two lines of 14 with leading 2 give a
        // height of 30.
        if (y > 0)
            y += leading;
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

} // namespace

// Wraps the text at word boundaries alone and looks for a line that still sticks out, which means
// a single word is too wide. Labels without word wrap, without text or with rich text are left
// out, including automatic format when the text looks like rich text.
bool labelNeedsWordBreaks(const QLabel *label)
{
    if (!label->wordWrap() || label->text().isEmpty() || label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
        return false;
    const qreal width = textRoom(label, label->contentsRect()).width();
    QTextLayout layout(shownText(label), label->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    bool wider = false;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid() && !wider; line = layout.createLine()) {
        line.setLineWidth(std::max<qreal>(1, width));
        // The half pixel of tolerance keeps fractional text widths from counting as too wide.
        wider = line.naturalTextWidth() > width + 0.5;
    }
    layout.endLayout();
    return wider;
}

// Works for a width the label does not have yet: the contents rectangle changes by the same amount
// as the label, as borders keep their size.
int labelHeightWithWordBreaks(const QLabel *label, int width)
{
    const QRect contents = label->contentsRect();
    const QRect sized(contents.topLeft(), QSize(contents.width() + width - label->width(), contents.height()));
    const QRect room = textRoom(label, sized);
    QTextLayout layout(shownText(label), label->font());
    const qreal lines = layOutBreakingWords(layout, room.width(), label->alignment());
    // Label height less room height is the vertical space taken by frame, margin and indent. With
    // a label 50 high, a room of 40 and lines of 42.3, the result is 43 + 50 - 40 = 53.
    return int(std::ceil(lines)) + label->height() - room.height();
}

// Paints straight onto the widget, which Qt allows during the label's paint event. The frame has
// to be drawn here too, since this draws the label's frame and text itself.
void paintLabelWithWordBreaks(QLabel *label)
{
    QPainter painter(label);
    if (label->frameShape() != QFrame::NoFrame) {
        // As the frame draws itself.
        QStyleOptionFrame frame;
        frame.initFrom(label);
        frame.rect = label->frameRect();
        frame.frameShape = label->frameShape();
        frame.lineWidth = label->lineWidth();
        frame.midLineWidth = label->midLineWidth();
        if (label->frameShadow() == QFrame::Sunken)
            frame.state |= QStyle::State_Sunken;
        else if (label->frameShadow() == QFrame::Raised)
            frame.state |= QStyle::State_Raised;
        label->style()->drawControl(QStyle::CE_ShapedFrame, &frame, &painter, label);
    }
    const QRect room = textRoom(label, label->contentsRect());
    QTextLayout layout(shownText(label), label->font());
    const qreal height = layOutBreakingWords(layout, room.width(), label->alignment());
    // Top alignment is the fallback. Text 28 high in a room of 40 starts 6 lower when centred and
    // 12 lower when aligned to the bottom.
    qreal top = room.top();
    if (label->alignment() & Qt::AlignVCenter)
        top += (room.height() - height) / 2;
    else if (label->alignment() & Qt::AlignBottom)
        top += room.height() - height;
    // Takes the colour from the label's palette and foreground role, so a disabled label gets its
    // disabled text colour.
    const QPalette::ColorGroup group = label->isEnabled() ? QPalette::Normal : QPalette::Disabled;
    painter.setPen(label->palette().color(group, label->foregroundRole()));
    layout.draw(&painter, QPointF(room.left(), top));
}
