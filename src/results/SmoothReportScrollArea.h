#pragma once

// The scroll area of the long report pages. A classic wheel notch and a jump
// to a report section become a short glide of the vertical scroll bar;
// touchpad, modified and mostly horizontal wheel events keep the toolkit's own
// scrolling. Any movement that does not come from the glide stops it where it
// is.

#include <QPointer>
#include <QScrollArea>
#include <QVariantAnimation>

class SmoothReportScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit SmoothReportScrollArea(QWidget *parent = nullptr);
    ~SmoothReportScrollArea() override;

    // Turns a wheel event into a glide; false leaves it to the base class.
    bool smoothWheelScroll(QWheelEvent *event);
    // Glides from the current value to targetValue() in durationMs.
    void animateScrollTo(int durationMs);
    void stopSmoothScroll();
    void setSmoothScrolling(bool on);
    bool smoothScrolling() const { return m_smoothScrolling; }
    // Section jump: glides so that section's top sits 16 px below the top.
    void scrollReportToWidget(QWidget *section);

    double targetValue() const { return m_targetValue; }
    void setTargetValue(double value) { m_targetValue = value; }
    int wheelDirection() const { return m_wheelDirection; }
    bool isSectionScrollActive() const { return m_sectionScrollActive; }
    QWidget *anchorWidget() const { return m_anchorWidget.data(); }

    // The reader's place: the innermost widget at the top of the view and
    // how far its top sits below the view's top.
    struct ReadingPosition
    {
        QPointer<QWidget> widget;
        int offset = 0;
        // For a widget taller than the view that starts above it: the share
        // of its height above the view's top (kept as a share when the
        // widget's height changes); -1 otherwise.
        double within = -1;
    };
    ReadingPosition readingPosition() const;
    // Puts that widget back at its offset now, and again on every change of
    // the page's height until holdMs have passed or the reader scrolls
    // (a page that reflows over a few turns of the event loop).
    void keepReadingPosition(const ReadingPosition &position, int holdMs);
    // Whether a kept position is still held (the reader has not scrolled).
    bool isHoldingReadingPosition() const { return bool(m_heldPosition.widget); }
    // The place held now (no widget when none is).
    ReadingPosition heldReadingPosition() const { return m_heldPosition; }
    // Where the widget's top sits in the view now (its offset), or a very
    // low number when it is gone.
    int offsetOf(const QWidget *widget) const;
    bool isGliding() const { return m_scrollAnimation.state() == QAbstractAnimation::Running; }
    const QVariantAnimation &scrollAnimation() const { return m_scrollAnimation; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    // Tab from the view itself, where a jump to a section leaves the focus,
    // goes to the first control of that section while it is in view, never
    // back to the first control of the page.
    bool focusNextPrevChild(bool next) override;

private:
    void onAnimationValue(const QVariant &value);
    void onRangeChanged(int minimum, int maximum);

    QVariantAnimation m_scrollAnimation;
    double m_targetValue = 0.0;
    int m_wheelDirection = 0;
    bool m_applyingAnimationValue = false;
    bool m_configuringAnimation = false;
    bool m_smoothScrolling = true;
    bool m_sectionScrollActive = false;
    void restoreReadingPosition();

    QPointer<QWidget> m_anchorWidget;
    // The section the last jump went to.
    QPointer<QWidget> m_landedSection;
    int m_anchorTopMargin = 16;
    ReadingPosition m_heldPosition;
    qint64 m_holdUntilMs = 0;
};
