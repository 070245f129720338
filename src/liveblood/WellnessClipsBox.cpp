/*
 * Shows a horizontally scrolling strip of video buttons picked for the marked names. Each
 * populateRelatedVideos call empties the strip and builds it anew: the ranker picks entries from
 * the library, and each pick becomes a button. A click does not play anything here; it emits
 * videoRequested with the file name. When there is nothing to offer, a disabled button carries the
 * message instead.
 */
#include "liveblood/WellnessClipsBox.h"

#include "liveblood/LiveBloodColours.h"
#include "liveblood/LiveBloodConstants.h"
#include "platform/PlainTextWidgets.h"
#include "platform/PlatformConstants.h"
#include "storage/WorkstationSettings.h"

#include <QHBoxLayout>
#include <QLayoutItem>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace C = LiveBloodConstants;
namespace K = LiveBloodColours;

namespace {

QString buttonStyle(const char *background, const char *border, const char *text, const char *hover,
                    const char *pressed)
{
    return QStringLiteral("QPushButton { background: %1; border: 1px solid %2; color: %3; border-radius: 6px; "
                          "padding: 4px 12px; font: bold 10pt; } QPushButton:hover { background: %4; } "
                          "QPushButton:pressed { background: %5; }")
        .arg(QLatin1String(background), QLatin1String(border), QLatin1String(text), QLatin1String(hover),
             QLatin1String(pressed));
}

// Takes every item out; widgets are scheduled for deletion and nested
// layouts emptied and deleted.
void clearLayout(QLayout *layout)
{
    // takeAt() hands over ownership of the item and returns null once the layout is empty, which
    // ends the loop.
    while (QLayoutItem *item = layout->takeAt(0)) {
        // Deletion is deferred because a refill may be running while one of these buttons is still
        // delivering its click.
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        if (QLayout *nested = item->layout())
            clearLayout(nested);
        // A nested layout is its own item, so this deletes it after it was emptied above. Stretch
        // items have neither widget nor layout and just go away here.
        delete item;
    }
}

} // namespace

QString WellnessClipsBox::playButtonStyle()
{
    return buttonStyle(K::play::kAccentFill, K::play::kOutline, K::play::kText, K::play::kHover, K::play::kPressed);
}

QString WellnessClipsBox::emptyButtonStyle()
{
    return buttonStyle(K::empty::kWarningFill, K::empty::kOutline, K::empty::kWarning, K::empty::kHover, K::empty::kPressed);
}

// Leaves the strip empty; neither buttons nor a message appear before the first
// populateRelatedVideos call.
WellnessClipsBox::WellnessClipsBox(QWidget *parent)
    : QGroupBox(QStringLiteral("  Client Wellness Clips  "), parent)
{
    setObjectName(QStringLiteral("wellnessClipsBox"));
    setProperty(platform::kPreserveLocalThemeProperty, true);
    // The height is fixed and the vertical scroll bar is off, so the buttons must fit in one row;
    // surplus ones are reached by scrolling sideways.
    setFixedHeight(C::kClipsBoxHeight);
    // The top padding keeps the title clear of the strip below it.
    setStyleSheet(QStringLiteral(
                      "QGroupBox { font: bold 10pt; color: %1; border: 1px solid %2; border-radius: 6px; "
                      "margin-top: 6px; padding-top: 12px; } QGroupBox::title { subcontrol-origin: margin; left: 10px; "
                      "padding: 2px 5px; }")
                      .arg(QLatin1String(K::clips::kCaption), QLatin1String(K::clips::kOutline)));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(6, 6, 6, 6);
    box->setSpacing(6);
    m_scroll = new QScrollArea(this);
    // Lets the content widget follow the size of the scroll area, so a short strip fills the width
    // and a long one scrolls.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(m_scroll);
    m_strip = new QHBoxLayout(content);
    m_strip->setContentsMargins(2, 2, 2, 2);
    m_strip->setSpacing(8);
    m_scroll->setWidget(content);
    box->addWidget(m_scroll);
}

void WellnessClipsBox::addEmptyState(const QString &text)
{
    // The parent is the content widget that carries the strip, not this box, so the button scrolls
    // with the strip.
    auto *button = new QPushButton(text, m_strip->parentWidget());
    button->setEnabled(false);
    button->setMinimumHeight(C::kVideoButtonMinimumHeight);
    button->setStyleSheet(emptyButtonStyle());
    button->setProperty(platform::kPreserveLocalThemeProperty, true);
    m_strip->addWidget(button);
}

// Runs in full on every call, even for unchanged markers, so earlier buttons must not be held on
// to by callers.
void WellnessClipsBox::populateRelatedVideos(const QStringList &markers)
{
    clearLayout(m_strip);
    if (m_library.isEmpty()) {
        // Returns before the stretch is added, so this message button may spread over the width of
        // the strip.
        addEmptyState(tr("No videos found"));
        return;
    }
    // The ranker answers with indexes into m_library, so the library must stay unchanged until the
    // loop below has finished.
    const QList<RelatedVideoRanker::Candidate> offered = m_ranker.rank(markers, m_library);
    // Loaded once per refill and shared by all buttons.
    const QIcon icon = loadScaledIcon(QLatin1String(C::kPlayIcon), C::kPlayIconSize);
    for (const RelatedVideoRanker::Candidate &candidate : offered) {
        const EducationVideo &video = m_library.at(candidate.libraryIndex);
        // A button reads "&" as a mnemonic marker; "&&" shows the title as
        // written.
        QString caption = video.title;
        caption.replace(QLatin1Char('&'), QLatin1String("&&"));
        auto *button = new QPushButton(QStringLiteral("  ") + caption + QStringLiteral("  "), m_strip->parentWidget());
        button->setCursor(Qt::PointingHandCursor);
        setPlainToolTip(button, video.fileName);
        button->setMinimumHeight(C::kVideoButtonMinimumHeight);
        button->setIcon(icon);
        button->setIconSize(QSize(C::kPlayIconSize, C::kPlayIconSize));
        button->setStyleSheet(playButtonStyle());
        button->setProperty(platform::kPreserveLocalThemeProperty, true);
        // Copied for the click handler, because the video is a reference into the library, which
        // the button may outlive.
        const QString fileName = video.fileName;
        connect(button, &QPushButton::clicked, this, [this, fileName] { Q_EMIT videoRequested(fileName); });
        m_strip->addWidget(button);
    }
    if (offered.isEmpty())
        addEmptyState(tr("No related video found"));
    // Takes up the spare width on the right, so the buttons stay together at the left.
    m_strip->addStretch(1);
}

// Only joins the path from the desktop folder, the videos folder and the name. The disk is not
// checked, so a missing file shows up when the caller opens it.
QString educationVideoPath(const QString &fileName)
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + QLatin1Char('/')
           + QLatin1String(C::kVideosFolder) + QLatin1Char('/') + fileName;
}
