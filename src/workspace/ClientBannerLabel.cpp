#include "workspace/ClientBannerLabel.h"

#include "platform/ClientValue.h"
#include "platform/PlainTextWidgets.h"
#include "platform/ShownClientText.h"
#include "platform/TextCharacters.h"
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
constexpr char kNarrowProfileSeparator[] = " • ";
constexpr char kEllipsis[] = "…";

// The width the name keeps at least: its first letters and "…", or all of
// it when it is that short.
// An elided text with no blank before its "…" ("FEMALE…", not "FEMALE …").
QString tidyElided(const QString &elided)
{
    const QString ellipsis = QString::fromUtf8(kEllipsis);
    if (elided.size() < 2 || !elided.endsWith(ellipsis))
        return elided;
    return elided.chopped(ellipsis.size()).trimmed() + ellipsis;
}

int leastNameWidth(const QString &name, const QFontMetrics &metrics)
{
    const QString first = leftCharacters(name, C::kClientBannerNameLeastLetters);
    if (first.size() == name.size())
        return metrics.horizontalAdvance(name);
    return metrics.horizontalAdvance(first + QString::fromUtf8(kEllipsis));
}

} // namespace

ClientBannerLabel::ClientBannerLabel(QWidget *parent)
    : QLabel(parent)
{
    showPlainText(this);
    setWordWrap(false);
    // The line takes the width of its column and never widens it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ClientBannerLabel::showClient(const QString &name, const QString &profileWord)
{
    m_hasClient = true;
    // The name as every output shows it: a typed control character or
    // noncharacter draws nothing here either.
    m_name = shownClientLine(name);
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
    // With a client, the prefix and the name's first letters: the profile
    // word gives way before them.
    const int words = m_hasClient ? metrics.horizontalAdvance(QString::fromUtf8(kClientPrefix))
                                        + leastNameWidth(ClientSummaryCard::elideText(m_name, C::kClientBannerNameCut)
                                                             .toUpper(),
                                                         metrics)
                                  : metrics.horizontalAdvance(QStringLiteral("NO CLIENT SELECTED · %1").arg(m_profileWord));
    const QMargins margins = contentsMargins();
    return QSize(words + margins.left() + margins.right() + 2 * margin(),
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
    QString after = QString::fromUtf8(kProfileSeparator) + m_profileWord;
    QString shown = cut.toUpper();
    bool profileCut = false;
    // A hidden line has no width of its own (the layout sizes it when it is
    // shown, which fits it again).
    if (isVisible()) {
        const QFontMetrics metrics(font());
        const int width = contentsRect().width() - 2 * margin();
        // The name is who the session is for: it keeps its first letters
        // before the profile word gives way. First the blanks around the
        // bullet narrow, then the profile word is cut, and last it leaves
        // the line (the profile card and the tooltip still say it).
        const int nameLeast = leastNameWidth(shown, metrics);
        const int free = width - metrics.horizontalAdvance(before) - nameLeast;
        if (metrics.horizontalAdvance(after) > free) {
            profileCut = true;
            const QString narrow = QString::fromUtf8(kNarrowProfileSeparator);
            after = narrow + m_profileWord;
            if (metrics.horizontalAdvance(after) > free) {
                const QString word = tidyElided(metrics.elidedText(m_profileWord, Qt::ElideRight,
                                                        std::max(free - metrics.horizontalAdvance(narrow), 0)));
                after = word.size() > 1 && word.at(0) == m_profileWord.at(0) ? narrow + word : QString();
            }
        }
        const int room = width - metrics.horizontalAdvance(before + after);
        shown = tidyElided(metrics.elidedText(shown, Qt::ElideRight, std::max(room, 0)));
        if (shown.isEmpty())
            shown = QString::fromUtf8(kEllipsis);
        profileCut = profileCut && !after.endsWith(m_profileWord);
    }
    const bool widthCut = shown != cut.toUpper();
    // The name is set apart from the words around it by the one rule for a
    // client's value, whatever letters it holds: its own direction decides
    // where its end (and its "…") stands, and no mark of its own turns the
    // line.
    shown = ClientValue(shown).quoted();
    setText(before + shown + after);
    // The whole name on hover, and the profile word when the line cut it.
    if (profileCut)
        setToolTip(plainToolTip(m_name + QStringLiteral(" · ") + m_profileWord));
    else
        setToolTip(widthCut || cut != m_name ? plainToolTip(m_name) : QString());
}
