#pragma once

// Whether words from outside (the print system's, a service's) reach the
// operator as written: a label that draws its text as the characters it
// holds, a click where a link would be drawn, and every link the desktop
// was asked to open meanwhile. It declares a QObject: each test that uses it
// names it among its sources.

#include <QDesktopServices>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QTest>
#include <QTextDocument>
#include <QUrl>

namespace vornexa::test {

// No markup rendered, no entity resolved, no link: the label's text is drawn
// as the characters it holds.
inline bool drawnAsWritten(const QLabel *label)
{
    return label->textFormat() == Qt::PlainText
           || (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()));
}

// Clicks where the label's text begins, where a link would be drawn.
inline void clickTextStart(QLabel *label)
{
    const QRect room = label->contentsRect();
    const QPoint start(room.left() + 4, room.top() + label->fontMetrics().height() / 2);
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, start);
}

// While it lives, the links the desktop is asked to open (file, http and
// https) are noted here instead of opened.
class OpenedLinks : public QObject
{
    Q_OBJECT

public:
    OpenedLinks()
    {
        for (const char *scheme : {"file", "http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~OpenedLinks() override
    {
        for (const char *scheme : {"file", "http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    OpenedLinks(const OpenedLinks &) = delete;
    OpenedLinks &operator=(const OpenedLinks &) = delete;

    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }
};

} // namespace vornexa::test
