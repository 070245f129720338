#pragma once

#include <QFrame>
#include <QStyle>

class QBoxLayout;
class QFontMetrics;
class QLabel;
class QPushButton;
class QVBoxLayout;
struct WorkspaceValues;

// The result workspace's header: the eyebrow, the client's name and the
// session line, the Full screen and Close buttons, and the presentation
// badges kept as hidden children (the full-screen badge still follows the
// full-screen toggle). Compact (for a low window) it takes one line: the
// title, then the session line beside it, each elided with the whole text in
// its tooltip, without the eyebrow. The client's name has the room first:
// the session line shortens before the name does.
class ResultWorkspaceHeader : public QFrame
{
    Q_OBJECT

public:
    explicit ResultWorkspaceHeader(const WorkspaceValues &values, QWidget *parent = nullptr);

    // A header button with a standard icon and a minimum width (40 px
    // high).
    static QPushButton *headerButton(QStyle::StandardPixmap icon, const QString &text, const QString &name, int width);

    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *subtitleLabel() const { return m_subtitle; }
    // The title as drawn now (shortened on one line).
    QString shownTitle() const;
    // The title on one line of width pixels: whole when it fits; else the
    // kept part (the client's name) has the room first: the title's words
    // before it show whole or are left out, those after it are cut at
    // their end, and a kept part wider than the line is cut at its end.
    static QString fitTitle(const QString &title, const QString &kept, const QFontMetrics &metrics, int width);

    QPushButton *fullScreenButton() const { return m_fullScreenButton; }
    QPushButton *closeButton() const { return m_closeButton; }
    QLabel *fullScreenBadge() const { return m_fullScreenBadge; }
    // The full-screen button and badge say whether the window is full
    // screen now.
    void showFullScreenState(bool fullScreen);
    // Says under the session line that the record is not in the scan
    // history (its save failed).
    void showRecordNotSaved();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    // On one line the title takes what its whole text needs, up to a fixed
    // part of the header's width; the session line has the rest.
    void fitCompactTitleWidth();
    // The Full screen and Close buttons side by side, each as wide as its
    // texts in any report language make it.
    int widestButtonsWidth() const;

    bool m_compact = false;
    QBoxLayout *m_headerRow = nullptr;
    QBoxLayout *m_titles = nullptr;
    QLabel *m_eyebrow = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QPushButton *m_fullScreenButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QLabel *m_fullScreenBadge = nullptr;
};
