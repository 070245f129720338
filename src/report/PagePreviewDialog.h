#pragma once

#include <QDialog>
#include <QImage>
#include <QVector>

#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;

// A print preview drawn by the program itself: the document's pages as
// pictures, one under the other. They fill the width of the view when it
// opens and whenever the view's width changes; the operator enlarges or
// reduces them (the zoom buttons, Ctrl++ and Ctrl+-) and fits them to the
// width again (Ctrl+0). Print calls print, which asks for the printer; the
// preview closes accepted when that says the operator prints. No toolkit
// printer is involved, so opening it never waits on the print system. Its
// words go through tr(), so they follow the report language wherever the
// report's translator is installed.
class PagePreviewDialog : public QDialog
{
    Q_OBJECT

public:
    PagePreviewDialog(const QString &title, const QVector<QImage> &pages, std::function<bool(QWidget *)> print,
                      QWidget *parent = nullptr);

    // The pages' width against the view's: 1 fills the view's width.
    double zoom() const { return m_zoom; }
    void zoomIn();
    void zoomOut();
    void fitToWidth();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setZoom(double zoom);
    void fitPages();

    QVector<QImage> m_pages;
    QVector<QLabel *> m_sheets;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_zoomText = nullptr;
    QPushButton *m_zoomOut = nullptr;
    QPushButton *m_zoomIn = nullptr;
    double m_zoom = 1.0;
    // The width and pixel ratio the pictures were last scaled to.
    int m_fittedWidth = 0;
    qreal m_fittedRatio = 0;
};
