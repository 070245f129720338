#pragma once

#include <QDialog>
#include <QImage>
#include <QVector>

#include <functional>

class QLabel;
class QScrollArea;

// A print preview drawn by the program itself: the document's pages as
// pictures, one under the other, fitted to the width of the view. Print
// calls print, which asks for the printer; the preview closes accepted when
// that says the operator prints. No toolkit printer is involved, so opening
// it never waits on the print system.
class PagePreviewDialog : public QDialog
{
    Q_OBJECT

public:
    PagePreviewDialog(const QString &title, const QVector<QImage> &pages, std::function<bool(QWidget *)> print,
                      QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitPages();

    QVector<QImage> m_pages;
    QVector<QLabel *> m_sheets;
    QScrollArea *m_scroll = nullptr;
    int m_fittedWidth = 0;
};
