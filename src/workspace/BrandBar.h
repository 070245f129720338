#pragma once

#include <QFrame>
#include <QSize>

class QLabel;
class QPushButton;

// The brand bar at the top of the left column: logo, product, clinic name,
// tagline, address and contact, and the Menu and Exit buttons.
class BrandBar : public QFrame
{
    Q_OBJECT

public:
    explicit BrandBar(QWidget *parent = nullptr);

    QLabel *logo() const { return m_logo; }
    QPushButton *menuButton() const { return m_menuButton; }
    QPushButton *exitButton() const { return m_exitButton; }
    // Gives the logo this size and scales the picture into it; a logo that
    // cannot be read is hidden.
    void setLogoSize(const QSize &size);

private:
    QLabel *m_logo = nullptr;
    QPushButton *m_menuButton = nullptr;
    QPushButton *m_exitButton = nullptr;
    QSize m_logoSize;
};
