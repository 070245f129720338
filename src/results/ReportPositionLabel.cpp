/*
 * A single-line label whose width depends on the longest text it may show, not on the one it shows
 * now. The size hints call the text function and measure each result, so the width follows the
 * current language and font.
 */
#include "results/ReportPositionLabel.h"

#include "platform/PlainTextWidgets.h"

#include <QEvent>
#include <QFontMetrics>
#include <QStyle>

#include <algorithm>

ReportPositionLabel::ReportPositionLabel(Texts texts, int minimumWidth, QWidget *parent)
    : QLabel(parent)
    , m_texts(std::move(texts))
    , m_minimumWidth(minimumWidth)
{
    showPlainText(this);
    setWordWrap(false);
    // Fixed makes the layout use the width of sizeHint() exactly, neither stretching nor squeezing
    // it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

int ReportPositionLabel::widestTextWidth() const
{
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString &text : m_texts())
        widest = std::max(widest, metrics.horizontalAdvance(text));
    const QMargins margins = contentsMargins();
    // The frame and the label's own margin, as QLabel adds them to its hint.
    return widest + margins.left() + margins.right() + 2 * margin() + 2 * frameWidth();
}

QSize ReportPositionLabel::sizeHint() const
{
    // The minimum width wins over shorter texts: 120 against a widest text of 96 gives 120.
    return QSize(std::max(m_minimumWidth, widestTextWidth()), QLabel::sizeHint().height());
}

QSize ReportPositionLabel::minimumSizeHint() const
{
    return sizeHint();
}

void ReportPositionLabel::changeEvent(QEvent *event)
{
    // Another language gives other texts, often longer ones.
    if (event->type() == QEvent::LanguageChange)
        updateGeometry();
    QLabel::changeEvent(event);
}
