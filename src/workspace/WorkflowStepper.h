#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

// The slim bar that shows the four steps of a client session (Client,
// Connect, Scan, Report), the step the session is at and the steps done. A
// click, Return, Enter or Space on a step hands its index to the owner's
// handler; the owner decides what it means and moves the current step.
class WorkflowStepper : public QWidget
{
    Q_OBJECT
public:
    using StepActivatedHandler = std::function<void(int)>;

    explicit WorkflowStepper(QWidget *parent = nullptr);

    int currentStep() const { return m_currentStep; }
    int hoverStep() const { return m_hoverStep; }
    int focusStep() const { return m_focusStep; }

    // Clamps to 0..3; repaints only when the step changes.
    void setCurrentStep(int step);
    void setStepActivatedHandler(StepActivatedHandler handler);

    // The step under a point of the widget, or -1.
    int stepAt(const QPoint &point) const;

    static QString stepTitle(int step);
    static QString stepCaption(int step, bool wide);
    static QString stepToolTip(int step);
    // The brand colour the stepper paints with, from a branding colour text.
    static QColor brandColorFor(const QString &primaryColor);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    double sideInset() const;
    double stepPitch() const;
    void setHoverStep(int step);

    int m_currentStep = 0;
    int m_hoverStep = -1;
    int m_focusStep = 0;
    StepActivatedHandler m_handler;
};
