#include "results/ResultWorkspaceHeader.h"

#include "consultation/core/ReportTranslation.h"
#include "platform/ClientValue.h"
#include "platform/PlainTextWidgets.h"
#include "platform/ShownClientText.h"
#include "results/PageLabel.h"
#include "results/ResultCardBuilders.h"
#include "results/ResultsColors.h"
#include "results/ResultsConstants.h"
#include "results/WorkspaceValues.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace K = vornexa::results;
using B = ResultCardBuilders;

namespace {

constexpr char kFullScreenBadge[] = "FULL SCREEN";
constexpr char kExitFullScreen[] = "Exit Full Screen";
constexpr char kFullScreen[] = "Full Screen";
constexpr char kClose[] = "Close";
// The report languages the header's buttons are shown in.
constexpr const char *kReportLanguages[] = {"en", "tl", "cb"};

// The width a push button asks for with this text, as its size hint
// measures it, and at least its minimum width.
int buttonWidthFor(const QPushButton *button, const QString &text)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = text;
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QSize contents = button->fontMetrics().size(Qt::TextShowMnemonic, text);
    if (!button->icon().isNull()) {
        contents.rwidth() += option.iconSize.width() + 4;
        contents.setHeight(qMax(contents.height(), option.iconSize.height()));
    }
    option.rect.setSize(contents);
    const QSize hint = button->style()->sizeFromContents(QStyle::CT_PushButton, &option, contents, button);
    return qMax(hint.width(), button->minimumWidth());
}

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

// A label that, once set to elide, shows its text on one line cut with "…"
// where the width runs out, and the whole text in its tooltip. The text
// itself is left as it is, so the language pass still finds its source.
// A part of the text that matters most (the client's name in the title)
// keeps its room: the words around it shorten first.
class ElidingLabel : public PageLabel
{
public:
    using PageLabel::PageLabel;

    void setKeptPart(const QString &kept) { m_kept = kept; }

    // The text as drawn now.
    QString shownText() const
    {
        if (!m_eliding)
            return text();
        return ResultWorkspaceHeader::fitTitle(text(), m_kept, fontMetrics(), textArea().width());
    }

    // The width the whole text needs on one line.
    int wholeWidth() const { return fontMetrics().horizontalAdvance(text()) + width() - textArea().width(); }

    // The width the text takes as drawn in a label at most this wide: a
    // title whose own words are left out needs less than all of it.
    int shownWidthWithin(int room) const
    {
        const int chrome = width() - textArea().width();
        const QString shown = ResultWorkspaceHeader::fitTitle(text(), m_kept, fontMetrics(), room - chrome);
        return qMin(room, fontMetrics().horizontalAdvance(shown) + chrome);
    }

    void setEliding(bool on)
    {
        m_eliding = on;
        setWordWrap(!on);
        setToolTip(on ? wholeText() : QString());
        updateGeometry();
        update();
    }

    QSize minimumSizeHint() const override
    {
        QSize size = PageLabel::minimumSizeHint();
        if (m_eliding)
            size.setWidth(fontMetrics().horizontalAdvance(QStringLiteral("…")) * 6);
        return size;
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (!m_eliding) {
            QLabel::paintEvent(event);
            return;
        }
        // The tooltip follows the text, which the language pass may change.
        if (toolTip() != wholeText())
            setToolTip(wholeText());
        QPainter painter(this);
        style()->drawItemText(&painter, textArea(), int(alignment()), palette(), isEnabled(), shownText(),
                              foregroundRole());
    }

private:
    QRect textArea() const { return contentsRect().adjusted(margin(), margin(), -margin(), -margin()); }

    // The text as a tooltip shows it: plain, as the label shows it (a
    // client's name may hold "<" or "&").
    QString wholeText() const
    {
        const QString whole = text();
        if (!whole.contains(QLatin1Char('<')) && !whole.contains(QLatin1Char('&')))
            return whole;
        return Qt::convertFromPlainText(whole, Qt::WhiteSpaceNormal);
    }

    bool m_eliding = false;
    QString m_kept;
};

} // namespace

QString ResultWorkspaceHeader::fitTitle(const QString &title, const QString &kept, const QFontMetrics &metrics,
                                        int width)
{
    if (metrics.horizontalAdvance(title) <= width)
        return title;
    const int at = kept.isEmpty() ? -1 : title.lastIndexOf(kept);
    if (at < 0)
        return metrics.elidedText(title, Qt::ElideRight, width);
    // The kept part (the client's name) has the room first, whatever the
    // language makes of the words around it: those before it show whole or
    // not at all (a cut there would read as a name missing its start), and
    // those after it take what is left, cut at their end. A name that
    // still does not fit is cut at its end, never at its start.
    const QString before = title.left(at);
    const QString after = title.mid(at + kept.size());
    const int keptWidth = metrics.horizontalAdvance(kept);
    if (keptWidth > width)
        return metrics.elidedText(kept, Qt::ElideRight, width);
    const QString shownBefore = keptWidth + metrics.horizontalAdvance(before) <= width ? before : QString();
    const int afterRoom = width - keptWidth - metrics.horizontalAdvance(shownBefore);
    QString shownAfter = metrics.elidedText(after, Qt::ElideRight, afterRoom);
    // Words after the name cut down to the ellipsis alone would read as
    // the name cut short: they are left out.
    if (shownAfter.trimmed().size() <= 1)
        shownAfter.clear();
    return shownBefore + kept + shownAfter;
}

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
    m_headerRow = headerRow;
    auto *titles = new QVBoxLayout;
    m_titles = titles;
    m_eyebrow = B::label(B::tr("SCAN REPORT  \u00b7  YOUR RESULTS EXPLAINED"), QStringLiteral("vornResultEyebrow"));
    titles->addWidget(m_eyebrow);
    // The name set apart, so that it never turns the title's own words.
    const QString name = ClientValue(values.client.value(QLatin1String("name")).toString()).quoted();
    auto *title = new ElidingLabel(B::tr("Scan report for %1").arg(name));
    title->setKeptPart(name);
    title->setObjectName(QStringLiteral("vornResultTitle"));
    showPlainText(title);
    title->setWordWrap(true);
    m_title = title;
    titles->addWidget(m_title);
    auto *subtitle = new ElidingLabel(
        B::tr("Session %1  \u00b7  %2  \u00b7  Detailed report")
            .arg(values.sessionId.left(K::kSessionIdShown),
                 QLocale::c().toString(values.scanTime, QString::fromUtf8("MMM d, yyyy \u00b7 h:mm AP"))));
    subtitle->setObjectName(QStringLiteral("vornResultSubtitle"));
    showPlainText(subtitle);
    subtitle->setWordWrap(true);
    m_subtitle = subtitle;
    titles->addWidget(m_subtitle);
    headerRow->addLayout(titles, 1);
    // The presentation badges are kept as hidden children of the header; the
    // full-screen badge still follows the full-screen toggle.
    QFrame *status = B::frame(QStringLiteral("vornPresentationStatus"));
    QHBoxLayout *statusRow = B::hbox(status, 10, 6, 11, 6, 7);
    QLabel *pulse = B::label(QString(), QStringLiteral("vornPresentationPulse"), false);
    pulse->setFixedSize(10, 10);
    statusRow->addWidget(pulse);
    statusRow->addWidget(B::label(B::tr("PRESENTATION READY"), QStringLiteral("vornPresentationStatusText"), false));
    QLabel *complete = B::label(B::tr("\u2713  SCAN COMPLETE"), QStringLiteral("vornResultCompleteBadge"), false);
    complete->setAlignment(Qt::AlignCenter);
    m_fullScreenBadge = B::label(B::tr(kFullScreenBadge), QStringLiteral("vornFullScreenBadge"), false);
    m_fullScreenBadge->setAlignment(Qt::AlignCenter);
    for (QWidget *hidden : {static_cast<QWidget *>(status), static_cast<QWidget *>(complete),
                            static_cast<QWidget *>(m_fullScreenBadge)}) {
        hidden->setParent(this);
        hidden->hide();
    }

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(8);
    m_fullScreenButton = headerButton(QStyle::SP_TitleBarNormalButton, B::tr(kExitFullScreen),
                                      QStringLiteral("vornResultHeaderButton"), 108);
    m_closeButton =
        headerButton(QStyle::SP_DialogCloseButton, B::tr(kClose), QStringLiteral("vornResultCloseButton"), 92);
    m_closeButton->setIcon(
        tintedIcon(m_closeButton->icon(), QColor(QLatin1String(K::colors::icons::kOnFill)), K::kCloseIconSize));
    actions->addWidget(m_fullScreenButton);
    actions->addWidget(m_closeButton);
    headerRow->addLayout(actions);
    headerRow->setAlignment(actions, Qt::AlignTop);
}

void ResultWorkspaceHeader::showRecordNotSaved()
{
    m_titles->addWidget(
        B::label(B::tr("This record was not saved in the scan history."), QStringLiteral("vornResultNotSaved")));
}

void ResultWorkspaceHeader::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    // One line: the title and the session line side by side, centred on
    // the buttons, with less space above and below.
    m_eyebrow->setVisible(!compact);
    static_cast<ElidingLabel *>(m_title)->setEliding(compact);
    static_cast<ElidingLabel *>(m_subtitle)->setEliding(compact);
    m_titles->setDirection(compact ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_titles->setSpacing(compact ? 18 : -1);
    // On one line the title takes what it needs up to a fixed part of the
    // header's width, whatever the words of the session line and the
    // buttons are in the shown language: the client's name has the same
    // room in every language. The session line has the rest, elided when
    // it needs more (whole in its tooltip).
    m_subtitle->setSizePolicy(compact ? QSizePolicy::Ignored : QSizePolicy::Preferred,
                              m_subtitle->sizePolicy().verticalPolicy());
    m_titles->setStretchFactor(m_subtitle, compact ? 1 : 0);
    fitCompactTitleWidth();
    m_titles->setAlignment(m_subtitle, compact ? Qt::AlignVCenter : Qt::Alignment());
    if (compact)
        m_headerRow->setContentsMargins(22, 6, 22, 6);
    else
        m_headerRow->setContentsMargins(22, 14, 22, 14);
    for (int i = 0; i < m_headerRow->count(); ++i) {
        if (QLayout *row = m_headerRow->itemAt(i)->layout(); row && row != m_titles)
            m_headerRow->setAlignment(row, compact ? Qt::AlignVCenter : Qt::AlignTop);
    }
}

void ResultWorkspaceHeader::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    fitCompactTitleWidth();
}

bool ResultWorkspaceHeader::event(QEvent *event)
{
    const bool handled = QFrame::event(event);
    // A new title text (the language pass) or button text lays the header
    // out again: the title's width follows.
    if (event->type() == QEvent::LayoutRequest)
        fitCompactTitleWidth();
    return handled;
}

void ResultWorkspaceHeader::fitCompactTitleWidth()
{
    if (!m_compact) {
        m_title->setMinimumWidth(0);
        m_title->setMaximumWidth(QWIDGETSIZE_MAX);
        return;
    }
    // On one line the title takes what its whole text needs, up to a fixed
    // part of the header's width, the same whatever the language makes of
    // the buttons; the session line beside it has the rest and shortens
    // first. It keeps at least its own small minimum.
    int most = int(width() * K::kCompactTitleShare);
    // On a narrow header the buttons leave less than that part: what they
    // leave with their texts in the report language that makes them widest,
    // the same whichever language and mode the header shows now.
    const QMargins margins = m_headerRow->contentsMargins();
    const int beside = margins.left() + margins.right() + m_headerRow->spacing() + widestButtonsWidth()
                       + m_titles->spacing() + m_subtitle->minimumSizeHint().width();
    most = qMin(most, width() - beside);
    if (const QRect row = m_titles->geometry(); row.width() > 0)
        most = qMin(most, row.width() - m_titles->spacing() - m_subtitle->minimumSizeHint().width());
    auto *title = static_cast<ElidingLabel *>(m_title);
    most = qMax(0, most);
    // What it shows there, so that the session line beside it has what the
    // title leaves out (its own words before the name) too.
    const int width = title->wholeWidth() <= most ? title->wholeWidth() : title->shownWidthWithin(most);
    if (m_title->minimumWidth() == width && m_title->maximumWidth() == width)
        return;
    m_title->setFixedWidth(width);
    // The row is laid out again for the title's new width at once: a width
    // set while the row answers its own layout request would leave the
    // session line where the old width put it, under the title's end.
    m_headerRow->invalidate();
    m_headerRow->activate();
}

int ResultWorkspaceHeader::widestButtonsWidth() const
{
    int fullScreen = 0;
    int close = 0;
    for (const char *language : kReportLanguages) {
        const QString code = QString::fromLatin1(language);
        for (const char *text : {kExitFullScreen, kFullScreen})
            fullScreen =
                qMax(fullScreen, buttonWidthFor(m_fullScreenButton, translateText(QString::fromLatin1(text), code)));
        close = qMax(close, buttonWidthFor(m_closeButton, translateText(QString::fromLatin1(kClose), code)));
    }
    int spacing = 0;
    for (int i = 0; i < m_headerRow->count(); ++i) {
        if (QLayout *row = m_headerRow->itemAt(i)->layout(); row && row != m_titles)
            spacing = row->spacing();
    }
    return fullScreen + spacing + close;
}

QString ResultWorkspaceHeader::shownTitle() const
{
    return static_cast<const ElidingLabel *>(m_title)->shownText();
}

void ResultWorkspaceHeader::showFullScreenState(bool fullScreen)
{
    m_fullScreenButton->setText(B::tr(fullScreen ? kExitFullScreen : kFullScreen));
    m_fullScreenButton->setIcon(
        style()->standardIcon(fullScreen ? QStyle::SP_TitleBarNormalButton : QStyle::SP_TitleBarMaxButton));
    m_fullScreenBadge->setText(B::tr(fullScreen ? kFullScreenBadge : "WINDOWED"));
}
