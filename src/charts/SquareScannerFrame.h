#pragma once

// Keeps one content widget square and centred in whatever space the frame
// gets.

#include <QPointer>
#include <QWidget>

class SquareScannerFrame : public QWidget
{
    Q_OBJECT

public:
    // Reparents content (when given) to the frame and shows it.
    explicit SquareScannerFrame(QWidget *content = nullptr, QWidget *parent = nullptr);
    ~SquareScannerFrame() override;

    QWidget *content() const { return m_content; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The square the content gets inside a frame of the given size.
    static QRect contentGeometry(const QSize &frame);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QWidget> m_content;
};
