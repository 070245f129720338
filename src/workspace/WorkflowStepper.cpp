/*
 * Paints a card with four steps on a track and turns mouse and keyboard input into step
 * activations. Three positions are kept apart: the current step, the step the keyboard would
 * activate, and the highlighted step, where -1 means none. paintEvent() and stepAt() share
 * sideInset() and stepPitch(), so what is drawn and what can be hit stay in line. Activating a
 * step only calls the handler; the current step moves when setCurrentStep() is called from
 * outside.
 */
#include "workspace/WorkflowStepper.h"

#include "storage/Branding.h"
#include "storage/StorageColors.h"
#include "workspace/ClinicTheme.h"
#include "workspace/WorkspaceColors.h"
#include "workspace/WorkspaceConstants.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <cmath>

namespace {

namespace C = WorkspaceConstants;

QColor hex(const char *name)
{
    return QColor(QLatin1String(name));
}

// Works on its own copy, so the caller's colour keeps its alpha.
QColor withAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

QPen glyphPen(const QColor &color, qreal width)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// The glyphs are drawn around the origin, moved to centre, and reach at most about 8 units out,
// inside the circle of radius 11 or 12. save() and restore() keep the shift, pen and brush from
// leaking into the rest of the painting.
void drawGlyph(QPainter &painter, int step, const QPointF &centre, const QColor &color)
{
    painter.save();
    painter.translate(centre);
    painter.setPen(glyphPen(color, 1.45));
    painter.setBrush(Qt::NoBrush);
    switch (step) {
    // The braces are needed because this case declares a variable that the later labels would
    // otherwise jump past.
    case 0: { // person
        painter.drawEllipse(QPointF(0, -3.5), 2.6, 2.6);
        QPainterPath shoulders(QPointF(-5.2, 5));
        shoulders.cubicTo(QPointF(-4.7, 0.6), QPointF(4.7, 0.6), QPointF(5.2, 5));
        painter.drawPath(shoulders);
        break;
    }
    case 1: // plug
        painter.drawRoundedRect(QRectF(-5.2, -3.8, 8, 7.6), 1.4, 1.4);
        painter.drawLine(QPointF(2.8, -2), QPointF(5.4, -2));
        painter.drawLine(QPointF(2.8, 2), QPointF(5.4, 2));
        painter.drawLine(QPointF(-1.2, -3.8), QPointF(-1.2, -6));
        painter.drawLine(QPointF(1.3, -3.8), QPointF(1.3, -6));
        break;
    case 2: // target
        painter.drawEllipse(QPointF(0, 0), 5.2, 5.2);
        painter.drawEllipse(QPointF(0, 0), 1.8, 1.8);
        painter.drawLine(QPointF(-7, 0), QPointF(-4.5, 0));
        painter.drawLine(QPointF(4.5, 0), QPointF(7, 0));
        painter.drawLine(QPointF(0, -7), QPointF(0, -4.5));
        painter.drawLine(QPointF(0, 4.5), QPointF(0, 7));
        break;
    case 3: // document
        painter.drawRoundedRect(QRectF(-4.8, -6, 9.6, 12), 1.2, 1.2);
        painter.drawLine(QPointF(-2.7, -2.4), QPointF(2.7, -2.4));
        painter.drawLine(QPointF(-2.7, 0.5), QPointF(2.7, 0.5));
        painter.drawLine(QPointF(-2.7, 3.4), QPointF(1, 3.4));
        break;
    default: break;
    }
    painter.restore();
}

} // namespace

WorkflowStepper::WorkflowStepper(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QLatin1String(C::kStepperObjectName));
    setAccessibleName(tr("Client wellness session progress"));
    setMinimumHeight(C::kStepperMinimumHeight);
    setMaximumHeight(C::kStepperMaximumHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Without tracking, move events arrive only while a button is held, and the highlight would
    // not follow the pointer.
    setMouseTracking(true);
    // Lets the widget take focus by Tab and by click, which keyPressEvent() depends on.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void WorkflowStepper::setCurrentStep(int step)
{
    // Out-of-range steps go to the nearest end: with four steps, 7 becomes 3 and -1 becomes 0.
    const int clamped = qBound(0, step, C::kStepCount - 1);
    // An unchanged step returns early, which saves a repaint and also leaves the keyboard position
    // where the arrow keys put it.
    if (clamped == m_currentStep)
        return;
    m_currentStep = clamped;
    // The keyboard starts again from the new step.
    m_focusStep = clamped;
    update();
}

// An empty handler is allowed: clicks and activation keys then go to QWidget.
void WorkflowStepper::setStepActivatedHandler(StepActivatedHandler handler)
{
    m_handler = std::move(handler);
}

QString WorkflowStepper::stepTitle(int step)
{
    switch (step) {
    case 0: return tr("Client");
    case 1: return tr("Connect");
    case 2: return tr("Scan");
    case 3: return tr("Report");
    default: return QString();
    }
}

// The short wording is for narrow widgets; paintEvent() still elides it if it does not fit.
QString WorkflowStepper::stepCaption(int step, bool wide)
{
    switch (step) {
    case 0: return wide ? tr("Select client") : tr("Select");
    case 1: return wide ? tr("Verify USB device") : tr("Verify USB");
    case 2: return wide ? tr("Run 60-second scan") : tr("60 seconds");
    case 3: return wide ? tr("Review & print") : tr("Review");
    default: return QString();
    }
}

QString WorkflowStepper::stepToolTip(int step)
{
    switch (step) {
    case 0: return tr("Select or create the client profile used for this session.");
    case 1: return tr("Confirm the configured VORN USB device is connected and ON.");
    case 2: return tr("Run the uninterrupted 60-second device activity session.");
    case 3: return tr("Review the completed wellness information and print the report.");
    default: return QString();
    }
}

QColor WorkflowStepper::brandColorFor(const QString &primaryColor)
{
    QColor brand(primaryColor);
    // An empty or unreadable colour string gives an invalid colour and falls back to the default
    // brand, as the legacy brand does. name() writes a colour in one form, so the comparison does
    // not depend on how the string spelled it.
    if (!brand.isValid()
        || brand.name().compare(QLatin1String(WorkspaceColors::branding::kLegacyBrand), Qt::CaseInsensitive) == 0)
        brand = hex(StorageColors::branding::kDefaultBrand);
    // Only dark colours are lifted; light ones stay as they are.
    return clampLightness(brand, C::kStepperBrandLightnessLow, C::kStepperBrandLightnessRaised, 255, 255);
}

// Distance from either side edge to the centre of the outermost circle, not to its rim.
double WorkflowStepper::sideInset() const
{
    return width() < C::kStepperWideWidth ? C::kStepperInsetNarrow : C::kStepperInsetWide;
}

double WorkflowStepper::stepPitch() const
{
    // Four centres have three gaps between them: a width of 760 with an inset of 50 gives (760 -
    // 100) / 3 = 220. The result is negative when the widget is narrower than both insets.
    return (width() - 2.0 * sideInset()) / 3.0;
}

int WorkflowStepper::stepAt(const QPoint &point) const
{
    // Leaves out the header row at the top and the card's bottom edge.
    if (point.y() < 20 || point.y() > height() - 3)
        return -1;
    const double inset = sideInset();
    const double pitch = stepPitch();
    // Guards the division below on a very narrow widget.
    if (pitch <= 0)
        return -1;
    // Adding 0.5 before floor() rounds to the nearest centre: with inset 50 and pitch 220, x = 300
    // gives 1.14 + 0.5 and so step 1.
    const int index = int(std::floor((point.x() - inset) / pitch + 0.5));
    if (index < 0 || index >= C::kStepCount)
        return -1;
    // Leaves a dead strip between neighbouring steps: in the same example x = 378 rounds to step
    // 1, but lies 108 from its centre at 270, more than the 101.2 allowed.
    if (std::abs(point.x() - (inset + index * pitch)) > 0.46 * pitch)
        return -1;
    return index;
}

// The tooltip changes together with the highlight, and -1 clears both.
void WorkflowStepper::setHoverStep(int step)
{
    m_hoverStep = step;
    setToolTip(step >= 0 ? stepToolTip(step) : QString());
    update();
}

// Painted from back to front: the card, the highlight and the track come before the circles, which
// cover the track where it passes behind them.
void WorkflowStepper::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double h = height();
    const double inset = sideInset();
    const double pitch = stepPitch();

    // Card.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient fill(card.topLeft(), card.bottomLeft());
    fill.setColorAt(0, hex(WorkspaceColors::stepper::kSurfaceTop));
    fill.setColorAt(1, hex(WorkspaceColors::stepper::kSurfaceBottom));
    painter.setPen(QPen(hex(WorkspaceColors::stepper::kOutline), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(card, 11, 11);

    // Drawn inside the outline, so both stay visible while the widget has the focus.
    if (hasFocus()) {
        painter.setPen(QPen(hex(StorageColors::branding::kDefaultBrand), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(card.adjusted(2, 2, -2, -2), 9, 9);
    }

    // Header.
    QFont header = font();
    header.setPointSizeF(7);
    header.setWeight(63);
    header.setLetterSpacing(QFont::AbsoluteSpacing, 0.85);
    painter.setFont(header);
    painter.setPen(hex(WorkspaceColors::stepper::kCaption));
    painter.drawText(QRectF(13, 5, w / 2, 12), Qt::AlignLeft | Qt::AlignVCenter, tr("SESSION FLOW"));
    painter.setPen(hex(WorkspaceColors::stepper::kMutedCaption));
    painter.drawText(QRectF(w / 2, 5, w / 2 - 13, 12), Qt::AlignRight | Qt::AlignVCenter,
                     tr("STEP %1 OF 4").arg(m_currentStep + 1));

    // Looked up at each paint rather than kept in the widget.
    const QColor brand = brandColorFor(loadBranding().primaryColor);
    const QColor upcoming = hex(WorkspaceColors::stepper::kUpcoming);
    const double trackY = C::kStepperTrackY;

    if (m_hoverStep >= 0) {
        painter.setPen(QPen(withAlpha(brand, 42), 1));
        painter.setBrush(withAlpha(brand, 14));
        // Has the same 0.46 of the pitch to either side as stepAt(), so the highlight is as wide
        // as the area that reacts; change both together.
        painter.drawRoundedRect(QRectF(inset + m_hoverStep * pitch - 0.46 * pitch, 21, 0.92 * pitch, h - 27), 8, 8);
    }

    // Track and progress.
    QPen track(hex(WorkspaceColors::stepper::kTrack), 4);
    track.setCapStyle(Qt::RoundCap);
    painter.setPen(track);
    painter.drawLine(QPointF(inset, trackY), QPointF(w - inset, trackY));
    // Ends at the centre of the current circle: at step 2 with inset 50 and pitch 220 that is x =
    // 490. At step 0 there is no length to show.
    if (m_currentStep > 0) {
        QPen progress(brand, 4);
        progress.setCapStyle(Qt::RoundCap);
        painter.setPen(progress);
        painter.drawLine(QPointF(inset, trackY), QPointF(inset + m_currentStep * pitch, trackY));
    }

    // Uses the same limit as sideInset(), so the long captions and the wide inset switch at the
    // same width.
    const bool wide = w >= C::kStepperWideWidth;
    const bool largeFonts = w > C::kStepperLargeFontWidth;
    for (int i = 0; i < C::kStepCount; ++i) {
        const QPointF centre(inset + i * pitch, trackY);
        const bool current = i == m_currentStep;
        const bool done = i < m_currentStep;

        // Halo.
        painter.setPen(Qt::NoPen);
        // The current step's halo wins, so pointing at that step does not shrink its halo.
        if (current) {
            painter.setBrush(withAlpha(brand, 40));
            painter.drawEllipse(centre, 17, 17);
        } else if (i == m_hoverStep) {
            painter.setBrush(withAlpha(brand, 22));
            painter.drawEllipse(centre, 15, 15);
        }

        // Circle.
        const double radius = current ? 12 : 11;
        if (current)
            painter.setPen(QPen(brand, 2.5));
        else if (done)
            painter.setPen(QPen(brand, 2));
        else
            painter.setPen(QPen(upcoming, 2));
        painter.setBrush(current || done ? brand : hex(WorkspaceColors::stepper::kUpcomingBadge));
        painter.drawEllipse(centre, radius, radius);

        drawGlyph(painter, i, centre,
                  current || done ? hex(WorkspaceColors::stepper::kOnBadge)
                                  : hex(WorkspaceColors::stepper::kUpcomingGlyph));

        if (done) {
            // 8 to the right and 8 up is about 11.3 from the centre, which puts the tick badge on
            // the rim of a finished step's circle of radius 11.
            const QPointF badge = centre + QPointF(8, -8);
            painter.setPen(QPen(brand.darker(112), 1));
            painter.setBrush(hex(WorkspaceColors::stepper::kBadgeFill));
            painter.drawEllipse(badge, 4.5, 4.5);
            painter.setPen(glyphPen(brand, 1.25));
            painter.setBrush(Qt::NoBrush);
            const QPointF tick[] = {badge + QPointF(-2, 0), badge + QPointF(-0.4, 1.7), badge + QPointF(2.3, -1.8)};
            painter.drawPolyline(tick, 3);
        }

        QFont title = font();
        title.setPointSizeF(largeFonts ? 7.75 : 7.1);
        title.setWeight(current ? 63 : 50);
        painter.setFont(title);
        painter.setPen(current ? hex(WorkspaceColors::stepper::kTitle) : hex(WorkspaceColors::stepper::kMutedTitle));
        // The box is 0.94 of the pitch, so the titles of neighbouring steps cannot run into each
        // other.
        painter.drawText(QRectF(centre.x() - 0.47 * pitch, 54, 0.94 * pitch, 14), Qt::AlignTop | Qt::AlignHCenter,
                         stepTitle(i));

        QFont caption = font();
        caption.setPointSizeF(largeFonts ? 6.65 : 6.15);
        caption.setWeight(50);
        painter.setFont(caption);
        painter.setPen(current ? hex(WorkspaceColors::stepper::kText) : hex(WorkspaceColors::stepper::kMutedText));
        // Elided to 0.92 of the pitch, a little less than the 0.96 of its box, so the text ends in
        // an ellipsis before it could be clipped: at pitch 220 that is 202 pixels in a box of 211.
        const QString text =
            QFontMetrics(caption).elidedText(stepCaption(i, wide), Qt::ElideRight, int(std::lround(0.92 * pitch)));
        painter.drawText(QRectF(centre.x() - 0.48 * pitch, 69, 0.96 * pitch, 13), Qt::AlignTop | Qt::AlignHCenter,
                         text);
    }
}

void WorkflowStepper::mouseMoveEvent(QMouseEvent *event)
{
    const int step = stepAt(event->pos());
    // Pointer moves within one step cause no repaint and leave the tooltip alone.
    if (step != m_hoverStep)
        setHoverStep(step);
    QWidget::mouseMoveEvent(event);
}

void WorkflowStepper::mouseReleaseEvent(QMouseEvent *event)
{
    // The position at release decides, wherever in the widget the button went down. Other buttons,
    // the gaps between steps and a missing handler leave the event to QWidget.
    if (event->button() == Qt::LeftButton && m_handler) {
        const int step = stepAt(event->pos());
        if (step >= 0) {
            // Set before the handler runs, so a setCurrentStep() called from the handler has the
            // last word on the keyboard position.
            m_focusStep = step;
            m_handler(step);
            event->accept();
            return;
        }
    }
    QWidget::mouseReleaseEvent(event);
}

void WorkflowStepper::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Stops at both ends instead of wrapping round: Left at step 0 stays at 0.
        m_focusStep = qBound(0, m_focusStep + (event->key() == Qt::Key_Left ? -1 : 1), C::kStepCount - 1);
        // The highlight doubles as the mark of the keyboard position. It is set directly rather
        // than through setHoverStep(), so the arrow keys leave the tooltip as it is.
        m_hoverStep = m_focusStep;
        update();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Without a handler the key is passed on to QWidget and is not swallowed here.
        if (m_handler) {
            m_handler(m_focusStep);
            event->accept();
            return;
        }
        break;
    default: break;
    }
    QWidget::keyPressEvent(event);
}

void WorkflowStepper::leaveEvent(QEvent *event)
{
    // Also removes a highlight that was set by the arrow keys; the keyboard position itself is
    // kept.
    setHoverStep(-1);
    QWidget::leaveEvent(event);
}
