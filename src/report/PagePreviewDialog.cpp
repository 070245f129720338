#include "report/PagePreviewDialog.h"

#include "platform/DetachedWork.h"
#include "platform/PlatformConstants.h"
#include "report/ReportConstants.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSheetGap = 16;       // px between two pages
constexpr int kSheetMargin = 24;    // px around the pages
constexpr int kNarrowestPage = 120; // px: a page is never drawn narrower

// The zoom steps, as a share of the view's width.
constexpr double kZoomSteps[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0};

// The pages in view are drawn again once scrolling or resizing rests this
// long, so a drag through the document does not queue a drawing a step.
constexpr int kDrawRestMs = 120; // ms

// One page: its picture drawn into the size it is shown at. A picture of
// another resolution (the last one, while the page is drawn again) is
// scaled as it is painted, only where the view shows it, so a zoom step
// never scales a whole page on the window's thread.
class PageSheet : public QWidget
{
public:
    explicit PageSheet(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void setPicture(const QImage &picture)
    {
        m_picture = picture;
        update();
    }
    const QImage &picture() const { return m_picture; }
    // As wide as given, as high as the picture's proportions make it.
    void setShownWidth(int width)
    {
        const double aspect =
            m_picture.isNull() ? std::sqrt(2.0) : double(m_picture.height()) / std::max(1, m_picture.width());
        setFixedSize(width, qRound(width * aspect));
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        const QRect target = rect();
        const bool exact = m_picture.width() == qRound(target.width() * devicePixelRatioF());
        painter.setRenderHint(QPainter::SmoothPixmapTransform, !exact);
        if (m_picture.isNull())
            painter.fillRect(event->rect(), Qt::white);
        else
            painter.drawImage(target, m_picture);
    }

private:
    QImage m_picture;
};

} // namespace

PagePreviewDialog::PagePreviewDialog(const QString &title, const QVector<QImage> &pages,
                                     std::function<bool(QWidget *)> print, QWidget *parent)
    : QDialog(parent)
    , m_pages(pages)
{
    setObjectName(QStringLiteral("pagePreviewDialog"));
    // The button Enter presses (Print, unless the focus is on another
    // button) is drawn as the default, also over a window whose own button
    // look draws every button alike (the result workspace). Set before any
    // control is made, so every one is polished with it; kept by the
    // clinic theme, which would otherwise drop it.
    setProperty(platform::kPreserveLocalThemeProperty, true);
    setStyleSheet(QString::fromUtf8(ReportConstants::kPrintDialogSheet));
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("pagePreviewPages"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // The pages are taller than any view: the bar is always there, so
    // fitting the pages to the width never makes it come and go.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *sheets = new QWidget(m_scroll);
    auto *column = new QVBoxLayout(sheets);
    column->setContentsMargins(kSheetMargin, kSheetMargin, kSheetMargin, kSheetMargin);
    column->setSpacing(kSheetGap);
    for (int index = 0; index < m_pages.size(); ++index) {
        auto *sheet = new PageSheet(sheets);
        sheet->setObjectName(QStringLiteral("pagePreviewSheet%1").arg(index + 1));
        sheet->setAccessibleName(tr("Page %1 of %2").arg(index + 1).arg(m_pages.size()));
        sheet->setPicture(m_pages.at(index));
        column->addWidget(sheet, 0, Qt::AlignHCenter);
        m_sheets.append(sheet);
        m_drawnWidth.append(0);
    }
    column->addStretch(1);
    m_scroll->setWidget(sheets);
    // The view's own width is known only once the layout has placed it, and
    // changes with the window: the pages follow it there.
    m_scroll->viewport()->installEventFilter(this);
    layout->addWidget(m_scroll, 1);

    auto *footer = new QHBoxLayout;
    m_zoomOut = new QPushButton(QString::fromUtf8("\u2212"), this);
    m_zoomOut->setObjectName(QStringLiteral("pagePreviewZoomOut"));
    m_zoomOut->setToolTip(tr("Zoom out (Ctrl+-)"));
    m_zoomOut->setAccessibleName(tr("Zoom out"));
    m_zoomText = new QLabel(this);
    m_zoomText->setObjectName(QStringLiteral("pagePreviewZoom"));
    m_zoomText->setAlignment(Qt::AlignCenter);
    m_zoomIn = new QPushButton(QStringLiteral("+"), this);
    m_zoomIn->setObjectName(QStringLiteral("pagePreviewZoomIn"));
    m_zoomIn->setToolTip(tr("Zoom in (Ctrl++)"));
    m_zoomIn->setAccessibleName(tr("Zoom in"));
    auto *fit = new QPushButton(tr("Fit to width"), this);
    fit->setObjectName(QStringLiteral("pagePreviewFit"));
    fit->setToolTip(tr("Fit the pages to the width of the view (Ctrl+0)"));
    footer->addWidget(m_zoomOut);
    footer->addWidget(m_zoomText);
    footer->addWidget(m_zoomIn);
    footer->addWidget(fit);
    footer->addStretch(1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("pagePreviewClose"));
    QPushButton *printButton = buttons->addButton(tr("Print\u2026"), QDialogButtonBox::ActionRole);
    printButton->setObjectName(QStringLiteral("pagePreviewPrint"));
    printButton->setDefault(true);
    footer->addWidget(buttons);
    layout->addLayout(footer);

    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(printButton, &QPushButton::clicked, this, [this, print] {
        if (print && print(this))
            accept();
    });
    connect(m_zoomOut, &QPushButton::clicked, this, &PagePreviewDialog::zoomOut);
    connect(m_zoomIn, &QPushButton::clicked, this, &PagePreviewDialog::zoomIn);
    connect(fit, &QPushButton::clicked, this, &PagePreviewDialog::fitToWidth);
    const std::pair<QKeySequence, void (PagePreviewDialog::*)()> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), &PagePreviewDialog::zoomIn},
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), &PagePreviewDialog::zoomIn},
        {QKeySequence(Qt::CTRL | Qt::Key_Minus), &PagePreviewDialog::zoomOut},
        {QKeySequence(Qt::CTRL | Qt::Key_0), &PagePreviewDialog::fitToWidth},
    };
    for (const auto &[sequence, action] : keys) {
        auto *shortcut = new QShortcut(sequence, this);
        connect(shortcut, &QShortcut::activated, this, action);
    }
    // Home and End: the first and the last page (the view itself moves only
    // by lines and screens).
    for (const auto &[key, last] : {std::pair<Qt::Key, bool>{Qt::Key_Home, false}, {Qt::Key_End, true}}) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, this, [this, last = last] { goToPage(last); });
    }
    m_drawSoon = new QTimer(this);
    m_drawSoon->setSingleShot(true);
    m_drawSoon->setInterval(kDrawRestMs);
    connect(m_drawSoon, &QTimer::timeout, this, &PagePreviewDialog::drawPagesInView);
    for (QScrollBar *bar : {m_scroll->verticalScrollBar(), m_scroll->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, m_drawSoon, QOverload<>::of(&QTimer::start));
    setZoom(1.0);
    // The pages are what the preview is for: the arrow and page keys move
    // through them, and Enter prints.
    m_scroll->setFocus(Qt::OtherFocusReason);
}

PagePreviewDialog::~PagePreviewDialog()
{
    // A drawing under way stops at its next page; its pictures are dropped.
    m_closed->store(true);
}

void PagePreviewDialog::setPageDrawer(PageDrawer draw)
{
    m_draw = std::move(draw);
    m_drawSoon->start();
}

int PagePreviewDialog::shownPixelWidth() const
{
    return m_sheets.isEmpty() ? 0 : qRound(m_sheets.first()->width() * devicePixelRatioF());
}

int PagePreviewDialog::pictureWidth(int page) const
{
    return page >= 0 && page < m_sheets.size() ? static_cast<PageSheet *>(m_sheets.at(page))->picture().width() : 0;
}

void PagePreviewDialog::goToPage(bool last)
{
    QScrollBar *bar = m_scroll->verticalScrollBar();
    if (!last || m_sheets.isEmpty()) {
        bar->setValue(bar->minimum());
        return;
    }
    // The last page's top at the view's top, as far as the document goes.
    bar->setValue(std::min(bar->maximum(), m_sheets.last()->y() - kSheetGap));
}

bool PagePreviewDialog::pageInView(int page) const
{
    const QWidget *sheet = m_sheets.at(page);
    const QRect shown(sheet->mapTo(m_scroll->viewport(), QPoint(0, 0)), sheet->size());
    return shown.intersects(m_scroll->viewport()->rect());
}

void PagePreviewDialog::drawPagesInView()
{
    if (!m_draw || m_fittedWidth <= 0)
        return;
    const int pixels = qRound(m_fittedWidth * m_fittedRatio);
    QVector<int> wanted;
    for (int page = 0; page < m_sheets.size(); ++page) {
        auto *sheet = static_cast<PageSheet *>(m_sheets.at(page));
        if (pageInView(page)) {
            if (m_drawnWidth.at(page) != pixels)
                wanted.append(page);
        } else if (m_drawnWidth.at(page) != 0) {
            // Out of view, the page holds only the picture it was given.
            sheet->setPicture(m_pages.at(page));
            m_drawnWidth[page] = 0;
        }
    }
    // One drawing at a time; the one that ends asks again for what is in
    // view by then.
    if (wanted.isEmpty() || m_drawing)
        return;
    m_drawing = true;
    const PageDrawer draw = m_draw;
    const std::shared_ptr<std::atomic_bool> closed = m_closed;
    runDetached(this, [this, draw, closed, wanted, pixels]() -> std::function<void()> {
        QVector<QImage> pictures;
        for (int page : wanted) {
            if (closed->load())
                return {};
            pictures.append(draw(page, pixels));
        }
        return [this, wanted, pixels, pictures] { pagesDrawn(wanted, pixels, pictures); };
    });
}

void PagePreviewDialog::pagesDrawn(const QVector<int> &pages, int pixelWidth, const QVector<QImage> &pictures)
{
    m_drawing = false;
    const bool current = pixelWidth == qRound(m_fittedWidth * m_fittedRatio);
    for (int i = 0; current && i < pages.size() && i < pictures.size(); ++i) {
        const int page = pages.at(i);
        // A page that could not be drawn, or left the view meanwhile, keeps
        // what it shows.
        if (pictures.at(i).isNull() || !pageInView(page))
            continue;
        static_cast<PageSheet *>(m_sheets.at(page))->setPicture(pictures.at(i));
        m_drawnWidth[page] = pixelWidth;
    }
    drawPagesInView();
}

void PagePreviewDialog::zoomIn()
{
    for (double step : kZoomSteps) {
        if (step > m_zoom + 1e-6) {
            setZoom(step);
            return;
        }
    }
}

void PagePreviewDialog::zoomOut()
{
    for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it) {
        if (*it < m_zoom - 1e-6) {
            setZoom(*it);
            return;
        }
    }
}

void PagePreviewDialog::fitToWidth()
{
    setZoom(1.0);
}

void PagePreviewDialog::setZoom(double zoom)
{
    m_zoom = zoom;
    m_zoomText->setText(std::abs(zoom - 1.0) < 1e-6 ? tr("Page width") : QStringLiteral("%1%").arg(qRound(zoom * 100)));
    m_zoomOut->setEnabled(zoom > kZoomSteps[0] + 1e-6);
    m_zoomIn->setEnabled(zoom < kZoomSteps[std::size(kZoomSteps) - 1] - 1e-6);
    fitPages();
}

bool PagePreviewDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        fitPages();
    return QDialog::eventFilter(watched, event);
}

void PagePreviewDialog::fitPages()
{
    // Each page as wide as the view leaves room for, times the zoom, drawn
    // from the page's picture at the screen's pixel ratio.
    const int room = m_scroll->viewport()->width() - 2 * kSheetMargin;
    if (room <= 0)
        return;
    const int width = std::max(kNarrowestPage, qRound(room * m_zoom));
    const qreal ratio = devicePixelRatioF();
    if (width == m_fittedWidth && qFuzzyCompare(ratio, m_fittedRatio))
        return;
    // The reader keeps their place in the document.
    QScrollBar *bar = m_scroll->verticalScrollBar();
    const double place = bar->maximum() > 0 ? double(bar->value()) / bar->maximum() : 0.0;
    m_fittedWidth = width;
    m_fittedRatio = ratio;
    // Only the sizes change here: each page keeps its picture, scaled as it
    // is painted, until the drawing at the new size comes.
    for (QWidget *sheet : qAsConst(m_sheets))
        static_cast<PageSheet *>(sheet)->setShownWidth(width);
    m_drawSoon->start();
    if (place > 0) {
        QTimer::singleShot(0, this, [this, place] {
            QScrollBar *bar = m_scroll->verticalScrollBar();
            bar->setValue(qRound(place * bar->maximum()));
        });
    }
}
