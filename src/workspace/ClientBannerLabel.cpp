#include "workspace/ClientBannerLabel.h"

#include "workspace/ClientSummaryCard.h"
#include "workspace/MainWindowConstants.h"
#include "workspace/WorkspaceWidgets.h"

#include <QFontMetrics>
#include <QResizeEvent>

#include <algorithm>

namespace C = MainWindowConstants;

namespace {

constexpr char kClientPrefix[] = "CLIENT · ";
constexpr char kProfileSeparator[] = "    •    ";
constexpr char kEllipsis[] = "…";

bool holdsRightToLeft(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        const QChar::Direction direction = c.direction();
        return direction == QChar::DirR || direction == QChar::DirAL;
    });
}

} // namespace

ClientBannerLabel::ClientBannerLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    // The line takes the width of its column and never widens it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ClientBannerLabel::showClient(const QString &name, const QString &profileWord)
{
    m_hasClient = true;
    m_name = name;
    m_profileWord = profileWord;
    refit();
}

void ClientBannerLabel::showNoClient(const QString &profileWord)
{
    m_hasClient = false;
    m_name.clear();
    m_profileWord = profileWord;
    refit();
}

QSize ClientBannerLabel::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    const QString words = m_hasClient ? QString::fromUtf8(kClientPrefix) + QString::fromUtf8(kEllipsis)
                                            + QString::fromUtf8(kProfileSeparator) + m_profileWord
                                      : QStringLiteral("NO CLIENT SELECTED · %1").arg(m_profileWord);
    const QMargins margins = contentsMargins();
    return QSize(metrics.horizontalAdvance(words) + margins.left() + margins.right() + 2 * margin(),
                 QLabel::minimumSizeHint().height());
}

void ClientBannerLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    if (event->size().width() != event->oldSize().width())
        refit();
}

void ClientBannerLabel::showEvent(QShowEvent *event)
{
    QLabel::showEvent(event);
    refit();
}

void ClientBannerLabel::refit()
{
    if (!m_hasClient) {
        // A line narrower than the words ends in "…", the whole line in its
        // tooltip.
        const QString whole = QStringLiteral("NO CLIENT SELECTED · %1").arg(m_profileWord);
        QString shown = whole;
        if (isVisible())
            shown = QFontMetrics(font()).elidedText(whole, Qt::ElideRight,
                                                    std::max(contentsRect().width() - 2 * margin(), 0));
        setText(shown.isEmpty() ? QString::fromUtf8(kEllipsis) : shown);
        setToolTip(shown != whole ? whole : QString());
        return;
    }
    const QString cut = ClientSummaryCard::elideText(m_name, C::kClientBannerNameCut);
    const QString before = QString::fromUtf8(kClientPrefix);
    const QString after = QString::fromUtf8(kProfileSeparator) + m_profileWord;
    QString shown = cut.toUpper();
    // A hidden line has no width of its own (the layout sizes it when it is
    // shown, which fits it again).
    if (isVisible()) {
        const QFontMetrics metrics(font());
        const int room = contentsRect().width() - 2 * margin() - metrics.horizontalAdvance(before + after);
        shown = metrics.elidedText(shown, Qt::ElideRight, std::max(room, 0));
        if (shown.isEmpty())
            shown = QString::fromUtf8(kEllipsis);
    }
    const bool widthCut = shown != cut.toUpper();
    // The name is isolated from the words around it: its own direction
    // decides where its end (and its "…") stands.
    if (holdsRightToLeft(shown))
        shown = QChar(0x2068) + shown + QChar(0x2069);
    setText(before + shown + after);
    setToolTip(widthCut || cut != m_name ? WorkspaceWidgets::plainToolTip(m_name) : QString());
}
