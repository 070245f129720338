#include "results/ResultWorkspaceHeader.h"

#include "results/ResultCardBuilders.h"
#include "results/ResultsConstants.h"
#include "results/WorkspaceValues.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace K = vornexa::results;
using B = ResultCardBuilders;

namespace {

// The icon in one colour (its shape kept), for a button whose background
// would swallow the style's dark standard icon.
QIcon tintedIcon(const QIcon &icon, const QColor &colour, int size)
{
    QPixmap pixmap = icon.pixmap(size, size);
    if (pixmap.isNull())
        return icon;
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), colour);
    painter.end();
    return QIcon(pixmap);
}

} // namespace

QPushButton *ResultWorkspaceHeader::headerButton(QStyle::StandardPixmap icon, const QString &text, const QString &name,
                                                 int width)
{
    auto *button = new QPushButton(QApplication::style()->standardIcon(icon), text);
    button->setObjectName(name);
    button->setMinimumSize(width, 40);
    return button;
}

ResultWorkspaceHeader::ResultWorkspaceHeader(const WorkspaceValues &values, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("vornResultHeader"));
    QHBoxLayout *headerRow = B::hbox(this, 22, 14, 22, 14, 18);
    auto *titles = m_titles = new QVBoxLayout;
    titles->addWidget(B::label(B::tr(K::kHeaderEyebrow), QStringLiteral("vornResultEyebrow")));
    titles->addWidget(B::label(B::tr(K::kHeaderTitle).arg(values.client.value(QLatin1String("name")).toString()),
                               QStringLiteral("vornResultTitle")));
    titles->addWidget(B::label(B::tr(K::kHeaderSubtitle)
                                   .arg(values.sessionId.left(K::kSessionIdShown),
                                        QLocale::c().toString(values.scanTime, QString::fromUtf8(K::kScanTimeFormat))),
                               QStringLiteral("vornResultSubtitle")));
    headerRow->addLayout(titles, 1);
    // The presentation badges are kept as hidden children of the header; the
    // full-screen badge still follows the full-screen toggle.
    QFrame *status = B::frame(QStringLiteral("vornPresentationStatus"));
    QHBoxLayout *statusRow = B::hbox(status, 10, 6, 11, 6, 7);
    QLabel *pulse = B::label(QString(), QStringLiteral("vornPresentationPulse"), false);
    pulse->setFixedSize(10, 10);
    statusRow->addWidget(pulse);
    statusRow->addWidget(B::label(B::tr(K::kPresentationReady), QStringLiteral("vornPresentationStatusText"), false));
    QLabel *complete = B::label(B::tr(K::kScanComplete), QStringLiteral("vornResultCompleteBadge"), false);
    complete->setAlignment(Qt::AlignCenter);
    m_fullScreenBadge = B::label(B::tr(K::kFullScreenBadge), QStringLiteral("vornFullScreenBadge"), false);
    m_fullScreenBadge->setAlignment(Qt::AlignCenter);
    for (QWidget *hidden : {static_cast<QWidget *>(status), static_cast<QWidget *>(complete),
                            static_cast<QWidget *>(m_fullScreenBadge)}) {
        hidden->setParent(this);
        hidden->hide();
    }

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(8);
    m_fullScreenButton = headerButton(QStyle::SP_TitleBarNormalButton, B::tr(K::kExitFullScreen),
                                      QStringLiteral("vornResultHeaderButton"), 108);
    m_closeButton =
        headerButton(QStyle::SP_DialogCloseButton, B::tr(K::kClose), QStringLiteral("vornResultCloseButton"), 92);
    m_closeButton->setIcon(
        tintedIcon(m_closeButton->icon(), QColor(QLatin1String(K::kCloseIconColour)), K::kCloseIconSize));
    actions->addWidget(m_fullScreenButton);
    actions->addWidget(m_closeButton);
    headerRow->addLayout(actions);
    headerRow->setAlignment(actions, Qt::AlignTop);
}

void ResultWorkspaceHeader::showRecordNotSaved()
{
    m_titles->addWidget(B::label(B::tr("This record was not saved in the scan history."),
                                 QStringLiteral("vornResultNotSaved")));
}
