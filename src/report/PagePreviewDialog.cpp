#include "report/PagePreviewDialog.h"

#include "platform/PlatformConstants.h"
#include "report/ReportConstants.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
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
        auto *sheet = new QLabel(sheets);
        sheet->setObjectName(QStringLiteral("pagePreviewSheet%1").arg(index + 1));
        sheet->setAlignment(Qt::AlignCenter);
        sheet->setAccessibleName(tr("Page %1 of %2").arg(index + 1).arg(m_pages.size()));
        column->addWidget(sheet);
        m_sheets.append(sheet);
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
    setZoom(1.0);
    // The pages are what the preview is for: the arrow and page keys move
    // through them, and Enter prints.
    m_scroll->setFocus(Qt::OtherFocusReason);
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
    for (int index = 0; index < m_pages.size(); ++index) {
        const QImage &page = m_pages.at(index);
        QPixmap picture = QPixmap::fromImage(page.scaledToWidth(qRound(width * ratio), Qt::SmoothTransformation));
        picture.setDevicePixelRatio(ratio);
        m_sheets.at(index)->setPixmap(picture);
    }
    if (place > 0) {
        QTimer::singleShot(0, this, [this, place] {
            QScrollBar *bar = m_scroll->verticalScrollBar();
            bar->setValue(qRound(place * bar->maximum()));
        });
    }
}
