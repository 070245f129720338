#include "report/PagePreviewDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kSheetGap = 16;    // px between two pages
constexpr int kSheetMargin = 24; // px around the pages

} // namespace

PagePreviewDialog::PagePreviewDialog(const QString &title, const QVector<QImage> &pages,
                                     std::function<bool(QWidget *)> print, QWidget *parent)
    : QDialog(parent)
    , m_pages(pages)
{
    setObjectName(QStringLiteral("pagePreviewDialog"));
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("pagePreviewPages"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setBackgroundRole(QPalette::Dark);
    auto *sheets = new QWidget(m_scroll);
    auto *column = new QVBoxLayout(sheets);
    column->setContentsMargins(kSheetMargin, kSheetMargin, kSheetMargin, kSheetMargin);
    column->setSpacing(kSheetGap);
    for (int index = 0; index < m_pages.size(); ++index) {
        auto *sheet = new QLabel(sheets);
        sheet->setObjectName(QStringLiteral("pagePreviewSheet%1").arg(index + 1));
        sheet->setAlignment(Qt::AlignCenter);
        sheet->setAccessibleName(QString::fromUtf8("Page %1 of %2").arg(index + 1).arg(m_pages.size()));
        column->addWidget(sheet);
        m_sheets.append(sheet);
    }
    column->addStretch(1);
    m_scroll->setWidget(sheets);
    layout->addWidget(m_scroll, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton *printButton = buttons->addButton(QString::fromUtf8("Print\u2026"), QDialogButtonBox::ActionRole);
    printButton->setObjectName(QStringLiteral("pagePreviewPrint"));
    printButton->setDefault(true);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(printButton, &QPushButton::clicked, this, [this, print] {
        if (print && print(this))
            accept();
    });
}

void PagePreviewDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    fitPages();
}

void PagePreviewDialog::fitPages()
{
    // Each page as wide as the view leaves room for, never wider than drawn.
    const int room =
        m_scroll->viewport()->width() - 2 * kSheetMargin - m_scroll->verticalScrollBar()->sizeHint().width();
    if (room <= 0 || room == m_fittedWidth)
        return;
    m_fittedWidth = room;
    for (int index = 0; index < m_pages.size(); ++index) {
        const QImage &page = m_pages.at(index);
        const int width = std::min(room, page.width());
        m_sheets.at(index)->setPixmap(QPixmap::fromImage(page.scaledToWidth(width, Qt::SmoothTransformation)));
    }
}
