#pragma once

#include <QDialog>
#include <QImage>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;

// A print preview drawn by the program itself: the document's pages as
// pictures, one under the other. They fill the width of the view when it
// opens and whenever the view's width changes; the operator enlarges or
// reduces them (the zoom buttons, Ctrl++ and Ctrl+-) and fits them to the
// width again (Ctrl+0); Home and End go to the first and the last page.
// Given a page drawer, the pages in view are drawn again at the resolution
// they are shown at, on a pool thread the window never waits for (closing
// the preview drops a drawing under way): the window shows the last
// pictures meanwhile, and only the pages in view keep a drawn picture.
// Print calls print, which asks for the printer; the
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

    // Draws page (0 first) pixelWidth pixels wide; called off the window's
    // thread, one page at a time, possibly after the preview closed, so it
    // holds copies of what it reads.
    using PageDrawer = std::function<QImage(int page, int pixelWidth)>;

    ~PagePreviewDialog() override;

    // Without one the pages are the pictures given, scaled as they are shown.
    void setPageDrawer(PageDrawer draw);

    // The pages' width against the view's: 1 fills the view's width.
    double zoom() const { return m_zoom; }
    // Each page's width in the view, in device pixels, and the width of the
    // picture it shows.
    int shownPixelWidth() const;
    int pictureWidth(int page) const;
    int pageCount() const { return m_sheets.size(); }
    void zoomIn();
    void zoomOut();
    void fitToWidth();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setZoom(double zoom);
    void fitPages();
    void goToPage(bool last);
    bool pageInView(int page) const;
    // Asks for the pages in view at the shown resolution (one drawing at a
    // time) and drops the drawn pictures of pages out of view.
    void drawPagesInView();
    void pagesDrawn(const QVector<int> &pages, int pixelWidth, const QVector<QImage> &pictures);

    QVector<QImage> m_pages;
    QVector<QWidget *> m_sheets;
    // The picture each page shows now: its drawn one at drawnWidth, else the
    // page as given.
    QVector<int> m_drawnWidth;
    PageDrawer m_draw;
    bool m_drawing = false;
    // Tells a drawing under way that nobody waits for it.
    std::shared_ptr<std::atomic_bool> m_closed = std::make_shared<std::atomic_bool>(false);
    QTimer *m_drawSoon = nullptr;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_zoomText = nullptr;
    QPushButton *m_zoomOut = nullptr;
    QPushButton *m_zoomIn = nullptr;
    double m_zoom = 1.0;
    // The width and pixel ratio the pictures were last scaled to.
    int m_fittedWidth = 0;
    qreal m_fittedRatio = 0;
};
