/*
 * Builds the scanner page and shows session, status, client, sound and voice state on it. The
 * constructor stacks header, chart and control deck through the build functions, which fill the
 * member pointers that the other methods update. After that bindSession routes the session's
 * signals to the bar, countdown, start button, banner and chart, while the show functions take
 * plain values from their caller. Colours and sizes follow dynamic properties that the style sheet
 * selects on, so a changed property needs a repolish to be seen. The page connects no button, menu
 * entry or selector to an action itself.
 */
#include "workspace/ScannerWorkspace.h"

#include "charts/FlowLayout.h"
#include "charts/VornFrequencyBars.h"
#include "platform/PlatformConstants.h"
#include "storage/WorkstationSettings.h"
#include "workspace/ClientBannerLabel.h"
#include "workspace/MainWindowConstants.h"
#include "workspace/WorkspaceWidgets.h"
#include "workspace/session/ScanSession.h"
#include "workspace/session/ScannerStatus.h"

#include <QAbstractAnimation>
#include <QAction>
#include <QComboBox>
#include <QEasingCurve>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace C = MainWindowConstants;
using namespace WorkspaceWidgets;

namespace {

// Labels hidden below a width of the scanner page (object name, shown when W > limit).
struct WidthRule
{
    // The name must equal the one given to the widget when it is built, because applyWidth looks
    // it up as text and skips a name it does not find.
    const char *objectName;
    int limit;
};

// No control is among them: the voice language selector, the sound button
// and the anatomy profile card stay at every size. On a narrow page the scan
// buttons wrap onto more rows, the profile card goes under them, and the
// page scrolls when it is then taller than its pane.
constexpr WidthRule ScannerRules[] = {
    {"vornWorkspaceHelp", 609}, {"vornClientContextLabel", 469},   {"vornWorkspaceEyebrow", 429},
    {"vornTimerCaption", 429},  {"vornNarrationStatusLabel", 649},
};
// The three marks under the progress bar have no object name, so they cannot stand in the table;
// applyWidth finds them by their property and uses this limit.
constexpr int LandmarkLimit = 469;

// Children of the scanner panel that its compact style rules restyle.
constexpr const char *CompactStyledChildren[] = {
    "vornWorkspaceTitle",  "vornCountdownLabel",   "vornControlDeck", "vornNarrationCard",
    "vornStartScanButton", "vornShowResultButton", "vornSoundButton",
};

} // namespace

// Everything starts in its idle look: 01:00, 0%, SETUP, no client and results disabled. The build
// functions rely on style() and on this page as parent, and the later update methods rely on the
// widgets made here.
ScannerWorkspace::ScannerWorkspace(QWidget *parent)
    : QWidget(parent)
{
    // A subclass of QWidget paints its style sheet background only when
    // asked to, as the plain widget it replaces did by itself.
    setAttribute(Qt::WA_StyledBackground, true);
    // The countdown rule written in fitCountdownText begins with this id; under another name the
    // smaller font would no longer apply.
    setObjectName(QStringLiteral("vornMainWorkspace"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(18, 16, 18, 16);
    box->setSpacing(9);

    auto *header = new QHBoxLayout;
    header->setSpacing(16);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(3);
    auto *eyebrow = makeLabel(QStringLiteral("LIVE DEVICE SESSION"), QStringLiteral("vornWorkspaceEyebrow"), this);
    eyebrow->setProperty(C::kPropRole, QStringLiteral("eyebrow"));
    titles->addWidget(eyebrow);
    auto *title = makeLabel(QStringLiteral("60-second VORN wellness scan"), QStringLiteral("vornWorkspaceTitle"), this);
    title->setProperty(C::kPropRole, QStringLiteral("title"));
    title->setWordWrap(true);
    titles->addWidget(title);
    auto *help = makeLabel(
        QStringLiteral("Live USB verification, stable ON-state monitoring, and a protected 60-second session."),
        QStringLiteral("vornWorkspaceHelp"), this);
    help->setProperty(C::kPropRole, QStringLiteral("subtitle"));
    help->setWordWrap(true);
    titles->addWidget(help);
    m_clientContextLabel = new ClientBannerLabel(this);
    m_clientContextLabel->setObjectName(QStringLiteral("vornClientContextLabel"));
    m_clientContextLabel->showNoClient(QStringLiteral("NEUTRAL VISUALS"));
    titles->addWidget(m_clientContextLabel);
    header->addLayout(titles, 1);

    auto *cards = new QHBoxLayout;
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(8);
    // Top alignment keeps each card at its own height; without it both would stretch to the height
    // of the title column.
    cards->addWidget(buildNarrationCard(), 0, Qt::AlignTop);
    cards->addWidget(buildTimerCard(), 0, Qt::AlignTop);
    header->addLayout(cards, 0);
    box->addLayout(header, 0);

    m_scannerChart = new VornFrequencyBars(this);
    // The chart alone has a stretch factor, so it takes the spare height while header and deck
    // keep what they need.
    box->addWidget(m_scannerChart, 1);

    box->addWidget(buildControlDeck(), 0);
}

// Status line on top, button with menu and language selector below. The texts and check marks set
// here last until the first showNarrationState call replaces them.
QFrame *ScannerWorkspace::buildNarrationCard()
{
    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("vornNarrationCard"));
    auto *box = new QVBoxLayout(card);
    box->setContentsMargins(8, 5, 8, 7);
    box->setSpacing(3);
    m_narrationStatusLabel =
        makeTextLabel(QStringLiteral("AI VOICE · READY"), QStringLiteral("vornNarrationStatusLabel"), card);
    box->addWidget(m_narrationStatusLabel);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_narrationButton = new QToolButton(card);
    m_narrationButton->setObjectName(QStringLiteral("vornNarrationButton"));
    m_narrationButton->setIcon(iconOr(QLatin1String(C::kIconSpeaker), 24, QStyle::SP_MediaVolume, style()));
    m_narrationButton->setIconSize(QSize(23, 23));
    m_narrationButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_narrationButton->setFixedSize(48, 40);
    // This mode splits the button in two: the icon part sends an ordinary click, and only the
    // arrow part opens the menu.
    m_narrationButton->setPopupMode(QToolButton::MenuButtonPopup);
    m_narrationButton->setAccessibleName(QStringLiteral("VORNEXA voice narration guide"));

    auto *menu = new QMenu(m_narrationButton);
    m_playGuideAction =
        menu->addAction(style()->standardIcon(QStyle::SP_MediaPlay), QStringLiteral("Play Current Guide"));
    m_stopNarrationAction =
        menu->addAction(style()->standardIcon(QStyle::SP_MediaStop), QStringLiteral("Stop Narration"));
    menu->addSeparator();
    m_enableVoiceAction =
        menu->addAction(style()->standardIcon(QStyle::SP_MediaVolume), QStringLiteral("Enable Voice Guide"));
    m_enableVoiceAction->setCheckable(true);
    m_enableVoiceAction->setChecked(false); // no narration guide in this window yet
    m_automaticGuidanceAction = menu->addAction(QStringLiteral("Automatic Context Guidance"));
    m_automaticGuidanceAction->setCheckable(true);
    // Read straight from the saved settings and on when nothing is saved yet. The entry is new and
    // has no listener, so checking it here starts nothing.
    m_automaticGuidanceAction->setChecked(QSettings().value(QLatin1String(C::kKeyAutomaticGuidance), true).toBool());
    menu->addSeparator();
    m_voiceSettingsAction = menu->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                                            QStringLiteral("Voice Guide Settings…"));
    m_narrationButton->setMenu(menu);
    row->addWidget(m_narrationButton);

    m_languageCombo = new QComboBox(card);
    m_languageCombo->setObjectName(QStringLiteral("vornNarrationLanguageCombo"));
    // The second value is the language code that showNarrationState searches for; the first is
    // only the visible text. A new language needs its code here and its name in that method's
    // tooltip text.
    m_languageCombo->addItem(QStringLiteral("English"), QStringLiteral("en"));
    m_languageCombo->addItem(QStringLiteral("Filipino"), QStringLiteral("tl"));
    m_languageCombo->addItem(QStringLiteral("Cebuano"), QStringLiteral("cb"));
    m_languageCombo->setMinimumSize(104, 40);
    m_languageCombo->setMaximumWidth(122);
    m_languageCombo->setToolTip(QStringLiteral("Saved language for all offline VORNEXA guidance"));
    // Without a narration guide the selector starts on English.
    const int index = m_languageCombo->findData(QStringLiteral("en"));
    // English is the first entry, so the index is 0 here. The fallback matters if that entry is
    // removed: an index of -1 would leave the selector blank.
    m_languageCombo->setCurrentIndex(index < 0 ? 0 : index);
    row->addWidget(m_languageCombo);
    box->addLayout(row);
    return card;
}

// Only the countdown is kept as a member. The card is found again by its object name when
// showStatus colours it by phase.
QFrame *ScannerWorkspace::buildTimerCard()
{
    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("vornTimerCard"));
    auto *box = new QVBoxLayout(card);
    box->setContentsMargins(12, 6, 12, 7);
    box->setSpacing(0);
    auto *caption = makeLabel(QStringLiteral("SESSION TIMER"), QStringLiteral("vornTimerCaption"), card);
    caption->setAlignment(Qt::AlignCenter);
    box->addWidget(caption);
    m_countdownLabel = makeLabel(QStringLiteral("01:00"), QStringLiteral("vornCountdownLabel"), card);
    // Its size rule for long words (fitCountdownText) is a local sheet the
    // theme must keep.
    m_countdownLabel->setProperty(platform::kPreserveLocalThemeProperty, true);
    m_countdownLabel->setAlignment(Qt::AlignCenter);
    // This width is also the lower bound for the room that fitCountdownText grants a word, so
    // raising it lets longer words keep their full size.
    m_countdownLabel->setMinimumWidth(112);
    box->addWidget(m_countdownLabel);
    return card;
}

// From top to bottom: the progress card, the result banner, and the row with the scan buttons and
// the profile card. The banner takes no height while it is hidden.
QFrame *ScannerWorkspace::buildControlDeck()
{
    auto *deck = new QFrame(this);
    deck->setObjectName(QStringLiteral("vornControlDeck"));
    auto *box = new QVBoxLayout(deck);
    box->setContentsMargins(9, 8, 9, 8);
    box->setSpacing(7);

    auto *progressCard = new QFrame(deck);
    progressCard->setObjectName(QStringLiteral("vornProgressCard"));
    auto *progressBox = new QVBoxLayout(progressCard);
    progressBox->setContentsMargins(10, 7, 10, 9);
    progressBox->setSpacing(4);
    auto *progressHeader = new QHBoxLayout;
    progressHeader->setContentsMargins(0, 0, 0, 0);
    progressHeader->setSpacing(8);
    progressHeader->addWidget(
        makeLabel(QStringLiteral("SESSION PROGRESS"), QStringLiteral("vornProgressCaption"), progressCard));
    progressHeader->addStretch(1);
    m_progressValueLabel = makeLabel(QStringLiteral("0%"), QStringLiteral("vornProgressValueLabel"), progressCard);
    m_progressValueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    progressHeader->addWidget(m_progressValueLabel);
    m_phaseBadge = makeLabel(QStringLiteral("SETUP"), QStringLiteral("vornPhaseBadge"), progressCard);
    m_phaseBadge->setAlignment(Qt::AlignCenter);
    m_phaseBadge->setProperty(C::kPropScannerPhase, QStringLiteral("attention"));
    progressHeader->addWidget(m_phaseBadge);
    progressBox->addLayout(progressHeader);

    m_mainProgress = new QProgressBar(progressCard);
    m_mainProgress->setObjectName(QStringLiteral("vornMainProgress"));
    // The bar counts in seconds, not percent, so its value can be compared directly with the
    // elapsed time in setScanProgress.
    m_mainProgress->setRange(0, C::kScanDurationSeconds);
    m_mainProgress->setValue(0);
    // The percentage is plain text rather than Qt's %p placeholder, so moving the bar does not
    // change it; new text arrives through progressTextChanged.
    m_mainProgress->setFormat(QStringLiteral("0%  ·  Ready for a 01:00 scan"));
    m_mainProgress->setMinimumHeight(30);
    progressBox->addWidget(m_mainProgress);

    auto *landmarks = new QHBoxLayout;
    landmarks->setContentsMargins(3, 0, 3, 0);
    landmarks->setSpacing(4);
    const struct
    {
        const char *text;
        Qt::Alignment alignment;
    } marks[] = {{"START", Qt::AlignLeft}, {"30 SEC", Qt::AlignHCenter}, {"COMPLETE", Qt::AlignRight}};
    for (const auto &mark : marks) {
        auto *label = makeLabel(QLatin1String(mark.text), QString(), progressCard);
        label->setAlignment(mark.alignment | Qt::AlignVCenter);
        label->setProperty(C::kPropProgressLandmark, true);
        // Equal stretch and the three alignments put START at the left end of the bar, 30 SEC
        // under its middle and COMPLETE at the right end.
        landmarks->addWidget(label, 1);
    }
    progressBox->addLayout(landmarks);

    m_mainStatusLabel = makeTextLabel(QStringLiteral("Select a client and connect the configured VORN device."),
                                      QStringLiteral("vornMainStatusLabel"), progressCard);
    m_mainStatusLabel->setAlignment(Qt::AlignCenter);
    m_mainStatusLabel->setWordWrap(true);
    progressBox->addWidget(m_mainStatusLabel);
    box->addWidget(progressCard);

    m_mainResultLabel = makeLabel(QString(), QStringLiteral("vornMainResultLabel"), deck);
    m_mainResultLabel->setAlignment(Qt::AlignCenter);
    m_mainResultLabel->setWordWrap(true);
    // Stays hidden until resultBannerChanged arrives with its visible flag set.
    m_mainResultLabel->hide();
    box->addWidget(m_mainResultLabel);

    // Kept as a plain box layout in m_actionRow because applyWidth turns it from a row into a
    // column on narrow pages.
    auto *row = new QBoxLayout(QBoxLayout::LeftToRight);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_actionRow = row;
    auto *actionCard = new QFrame(deck);
    actionCard->setObjectName(QStringLiteral("vornActionCard"));
    auto *actions = new FlowLayout(actionCard, 0, 8, 8);

    m_startScanButton =
        new QPushButton(style()->standardIcon(QStyle::SP_MediaPlay), QStringLiteral("Start 60-sec Scan"), actionCard);
    m_startScanButton->setObjectName(QStringLiteral("vornStartScanButton"));
    m_startScanButton->setProperty(C::kPropVariant, QStringLiteral("success"));
    m_startScanButton->setMinimumSize(168, 42);
    // Set after the text on purpose of order: Qt derives a button's shortcut from each new text,
    // so a later plain setText would drop F5.
    m_startScanButton->setShortcut(QKeySequence(Qt::Key_F5));
    m_startScanButton->setToolTip(QStringLiteral("Start the protected 60-second scan (F5)"));
    m_startScanButton->setAccessibleName(QStringLiteral("Start 60-second VORN scan"));
    actions->addWidget(m_startScanButton);

    m_showResultButton =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogOpenButton), QStringLiteral("Open Results"), actionCard);
    m_showResultButton->setObjectName(QStringLiteral("vornShowResultButton"));
    m_showResultButton->setProperty(C::kPropVariant, QStringLiteral("primary"));
    m_showResultButton->setMinimumSize(154, 42);
    m_showResultButton->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    m_showResultButton->setToolTip(QStringLiteral("Open the completed full-screen VORN result (Ctrl+R)"));
    m_showResultButton->setAccessibleName(QStringLiteral("Open completed VORN scan result"));
    // While the button is disabled its Ctrl+R shortcut does nothing either. Nothing in this class
    // enables it; that is left to the code which knows whether a result may be opened.
    m_showResultButton->setEnabled(false);
    actions->addWidget(m_showResultButton);

    m_soundButton = new QPushButton(actionCard);
    m_soundButton->setObjectName(QStringLiteral("vornSoundButton"));
    m_soundButton->setProperty(C::kPropVariant, QStringLiteral("secondary"));
    m_soundButton->setMinimumSize(112, 42);
    // The button has no text or icon yet. These and the checked state come from
    // showScanSoundEnabled, which has to run once before the page is shown.
    m_soundButton->setCheckable(true);
    m_soundButton->setToolTip(
        QStringLiteral("Enable or mute the scanner initialization, active, and completion sounds"));
    m_soundButton->setAccessibleName(QStringLiteral("Toggle scanner sound"));
    actions->addWidget(m_soundButton);
    row->addWidget(actionCard, 1);
    row->addWidget(buildGenderProfileCard(), 0, Qt::AlignRight | Qt::AlignBottom);
    box->addLayout(row);
    return deck;
}

// Starts as the neutral card without a picture. The stored kind has to match that look, because
// showClientProfile changes the picture only when the kind differs from the stored one.
QFrame *ScannerWorkspace::buildGenderProfileCard()
{
    m_genderCard = new QFrame(this);
    m_genderCard->setObjectName(QStringLiteral("vornGenderProfileCard"));
    m_genderCard->setProperty(C::kPropProfileKind, QStringLiteral("neutral"));
    m_genderCard->setMinimumSize(158, 58);
    m_genderCard->setMaximumWidth(190);
    auto *row = new QHBoxLayout(m_genderCard);
    row->setContentsMargins(7, 5, 9, 5);
    row->setSpacing(8);
    m_genderAvatar = makeLabel(QString(), QStringLiteral("vornGenderAvatarLabel"), m_genderCard);
    m_genderAvatar->setFixedSize(48, 48);
    m_genderAvatar->setAlignment(Qt::AlignCenter);
    m_genderAvatar->hide();
    row->addWidget(m_genderAvatar);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 2, 0, 2);
    column->setSpacing(1);
    m_genderCaption =
        makeLabel(QStringLiteral("CLIENT PROFILE"), QStringLiteral("vornGenderCardCaption"), m_genderCard);
    // A small caption over a bold value, so "ANATOMY PROFILE" fits the card.
    m_genderCaption->setProperty(C::kPropRole, QStringLiteral("eyebrow"));
    m_genderValue = makeLabel(QStringLiteral("NOT SET"), QStringLiteral("vornGenderCardValue"), m_genderCard);
    // A copy of the label's own font is changed and set back, so family and size stay as they were
    // and only the weight differs.
    QFont valueFont = m_genderValue->font();
    valueFont.setBold(true);
    m_genderValue->setFont(valueFont);
    column->addWidget(m_genderCaption);
    column->addWidget(m_genderValue);
    row->addLayout(column, 1);
    return m_genderCard;
}

// Call it once for a session: a second call would connect every signal again, and each progress
// step would start two animations. With this page as context object the connections end when
// either side is destroyed. The phase and status text do not come this way but through showStatus.
void ScannerWorkspace::bindSession(ScanSession *session)
{
    connect(session, &ScanSession::scanProgressChanged, this,
            [this](int seconds, bool animate) { setScanProgress(seconds, animate); });
    connect(session, &ScanSession::progressTextChanged, this,
            [this](const QString &text) { m_mainProgress->setFormat(text); });
    // The font has to be fitted after each new text, since the size depends on the words: "01:00"
    // fits as it is, a longer word may not.
    connect(session, &ScanSession::countdownTextChanged, this, [this](const QString &text) {
        m_countdownLabel->setText(text);
        fitCountdownText();
    });
    // A bare setText would clear the F5 shortcut here, because Qt replaces it with whatever the
    // new text defines.
    connect(session, &ScanSession::startButtonTextChanged, this,
            [this](const QString &text) { setButtonText(m_startScanButton, text); });
    connect(session, &ScanSession::resultBannerChanged, this, [this](const QString &text, bool visible) {
        m_mainResultLabel->setText(text);
        m_mainResultLabel->setVisible(visible);
    });
    connect(session, &ScanSession::scannerPanelProgressChanged, this,
            [this](double fraction) { m_scannerChart->setProgress(fraction); });
}

// The percentage jumps to the new value at once, while the bar either jumps too or moves there
// over kProgressAnimationMs. Values outside the scan are pulled to its ends, so -3 shows as 0 and
// anything past the duration as a full bar.
void ScannerWorkspace::setScanProgress(int secondsElapsed, bool animate)
{
    const int seconds = std::clamp(secondsElapsed, 0, C::kScanDurationSeconds);
    if (m_progressValueLabel)
        m_progressValueLabel->setText(QStringLiteral("%1%").arg(ScannerStatus::progressPercent(seconds)));
    if (!m_mainProgress)
        return;
    // With the bar already at the target there is nothing to animate, so repeated reports of the
    // same second create no animation objects.
    if (!animate || m_mainProgress->value() == seconds) {
        m_mainProgress->setValue(seconds);
        return;
    }
    // The bar owns the animation, which also deletes itself when it stops. It starts from the
    // value shown now, so a move that follows another does not jump back. The value is an int:
    // going from 10 to 20 the bar passes through whole seconds, and a step from 12 to 13 has
    // nothing in between.
    auto *animation = new QPropertyAnimation(m_mainProgress, "value", m_mainProgress);
    animation->setDuration(C::kProgressAnimationMs);
    animation->setStartValue(m_mainProgress->value());
    animation->setEndValue(seconds);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// The two arguments act separately: the sex chooses the anatomy kind for chart, card and banner,
// and the name decides whether the banner shows a client. An empty name with a sex that the chart
// reads as female gives the no-client banner with FEMALE PROFILE.
void ScannerWorkspace::showClientProfile(const QString &name, const QString &sex)
{
    const bool hasClient = !name.isEmpty();
    // Anatomy profile from the client's sex, as the scanner panel reads it.
    QString kind = QStringLiteral("neutral");
    // The chart interprets the text and the kind is read back from it, so card, banner and drawing
    // agree. Without a chart the kind stays neutral.
    if (m_scannerChart) {
        m_scannerChart->setAnatomyProfile(sex);
        kind = m_scannerChart->anatomyProfile();
    }
    const bool gendered = kind != QLatin1String("neutral");

    if (m_genderCard && m_genderAvatar && m_genderCaption && m_genderValue) {
        m_genderValue->setText(kind == QLatin1String("female") ? QStringLiteral("FEMALE")
                               : kind == QLatin1String("male") ? QStringLiteral("MALE")
                                                               : QStringLiteral("NOT SET"));
        m_genderCaption->setText(gendered ? QStringLiteral("ANATOMY PROFILE") : QStringLiteral("CLIENT PROFILE"));
        // The property remembers the kind shown last. Going from one client to another of the same
        // kind skips reading the picture file and polishing the card again.
        if (m_genderCard->property(C::kPropProfileKind).toString() != kind) {
            m_genderCard->setProperty(C::kPropProfileKind, kind);
            // Cleared before loading, so that a picture file which cannot be read leaves an empty
            // space and not the previous client's avatar.
            m_genderAvatar->clear();
            m_genderAvatar->setVisible(gendered);
            if (gendered) {
                const QString path =
                    applicationFolder() + QLatin1String(C::kGenderAvatarFolder)
                    + QLatin1String(kind == QLatin1String("female") ? C::kFemaleAvatarFile : C::kMaleAvatarFile);
                QPixmap picture(path);
                if (!picture.isNull()) {
                    // Cuts a tall picture to a square from its top edge: 300 by 400 becomes 300 by
                    // 300 and loses the lower quarter. A wide one is left whole, as 400 by 300.
                    picture = picture.copy(0, 0, picture.width(), std::min(picture.height(), picture.width()));
                    // The label is 48 by 48, so the picture must fit into 44 by 44. A square fills
                    // that; 400 by 300 becomes 44 by 33.
                    m_genderAvatar->setPixmap(picture.scaled(m_genderAvatar->size() - QSize(4, 4), Qt::KeepAspectRatio,
                                                             Qt::SmoothTransformation));
                }
            }
            // Setting a property does not make Qt evaluate the style sheet again; without this the
            // card would keep the look of the previous kind.
            repolish(m_genderCard);
        }
        m_genderCard->setToolTip(
            gendered ? QStringLiteral("The central scan sequence is using %1 anatomical visuals.").arg(kind)
                     : QStringLiteral("Select a client to load gender-aware anatomical visuals."));
    }

    if (m_clientContextLabel) {
        const QString profileWord = kind == QLatin1String("female") ? QStringLiteral("FEMALE PROFILE")
                                    : kind == QLatin1String("male") ? QStringLiteral("MALE PROFILE")
                                                                    : QStringLiteral("NEUTRAL VISUALS");
        if (hasClient)
            m_clientContextLabel->showClient(name, profileWord);
        else
            m_clientContextLabel->showNoClient(profileWord);
        setDynamicProperty(m_clientContextLabel, C::kPropClientReady, hasClient);
    }
}

// One phase name goes to the status line, badge, percentage and both cards, so the style sheet can
// recolour them together. The percentage is also written by setScanProgress, and the last call
// wins: both need the same elapsed seconds or the number jumps.
void ScannerWorkspace::showStatus(const ScannerStatus &status, int secondsElapsed)
{
    const QString phase = ScannerStatus::phaseName(status.phase());
    m_mainStatusLabel->setText(status.statusText());
    setDynamicProperty(m_mainStatusLabel, C::kPropScannerPhase, phase);
    m_phaseBadge->setText(status.badgeText());
    setDynamicProperty(m_phaseBadge, C::kPropScannerPhase, phase);
    m_progressValueLabel->setText(QStringLiteral("%1%").arg(ScannerStatus::progressPercent(secondsElapsed)));
    setDynamicProperty(m_progressValueLabel, C::kPropScannerPhase, phase);
    // These two frames are not kept as members, so they are found by name; one that is not found
    // is passed over.
    for (const char *cardName : {"vornTimerCard", "vornProgressCard"}) {
        if (auto *card = findChild<QWidget *>(QLatin1String(cardName)))
            setDynamicProperty(card, C::kPropScannerPhase, phase);
    }
}

// Adapts the page to a width given by the caller; nothing here watches for resizing, so it has to
// be called on each change. The compact style is switched first, then labels are hidden and the
// action row is turned.
void ScannerWorkspace::applyWidth(int scannerWidth)
{
    const bool compact = scannerWidth < C::kCompactScannerBelow;
    // An unset property reads as false, which looks the same as "not compact". The validity test
    // makes the first call on a wide page store the value and polish the children too.
    if (property(C::kPropCompact).toBool() != compact || !property(C::kPropCompact).isValid()) {
        setDynamicProperty(this, C::kPropCompact, compact);
        // The compact rules select the panel's title, countdown, deck,
        // narration card and buttons through the panel's property: a
        // child keeps its old look until it is polished again itself.
        for (const char *name : CompactStyledChildren) {
            const QList<QWidget *> children = findChildren<QWidget *>(QLatin1String(name));
            for (QWidget *child : children)
                repolish(child);
        }
        // The compact rules can change the countdown's own font, so a size fitted for the other
        // look has to be measured afresh.
        fitCountdownText();
    }
    // The limit itself still hides: the help text is hidden at 609 and shown at 610. At a width of
    // 450 the eyebrow and the timer caption remain, while the help text, client banner and
    // narration status are gone.
    for (const WidthRule &rule : ScannerRules) {
        if (auto *widget = findChild<QWidget *>(QLatin1String(rule.objectName)))
            widget->setVisible(scannerWidth > rule.limit);
    }
    // Beside the scan buttons the profile card would leave them one narrow
    // column; below the width that holds both it goes under them.
    if (m_actionRow) {
        const auto direction =
            scannerWidth > C::kProfileCardBesideButtonsAbove ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        // The direction is set only when it changes, so the many calls during a resize do not
        // disturb the layout without need.
        if (m_actionRow->direction() != direction)
            m_actionRow->setDirection(direction);
    }
    const QList<QWidget *> widgets = findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (widget->property(C::kPropProgressLandmark).toBool())
            widget->setVisible(scannerWidth > LandmarkLimit);
    }
}

// Only shows the setting: it neither saves it nor starts or stops a sound.
void ScannerWorkspace::showScanSoundEnabled(bool on)
{
    if (!m_soundButton)
        return;
    // Without the blocker setChecked would emit toggled, and showing the state would look like the
    // operator's own click to a listener.
    const QSignalBlocker blocker(m_soundButton);
    m_soundButton->setChecked(on);
    m_soundButton->setText(on ? QStringLiteral("Scanner Sound On") : QStringLiteral("Scanner Sound Muted"));
    m_soundButton->setIcon(style()->standardIcon(on ? QStyle::SP_MediaVolume : QStyle::SP_MediaVolumeMuted));
}

// Derives the whole narration card from the given state and keeps none of it. For the status text
// a missing pack outranks muted, and muted outranks speaking: with valid false and speaking true
// the label still says PACK MISSING.
void ScannerWorkspace::showNarrationState(bool hasGuide, bool valid, bool enabled, bool speaking,
                                          const QString &language, bool automaticGuidance)
{
    if (!m_narrationButton)
        return;

    // The button stays usable even without a pack, so its menu can still be opened; the entries
    // that need the pack are disabled one by one below.
    m_narrationButton->setEnabled(true);
    // Here speaking comes first, unlike in the status text, so the stop icon stays up as long as a
    // voice is heard, even if the guide counts as muted.
    m_narrationButton->setIcon(panelIcon(style(), speaking  ? QStyle::SP_MediaStop
                                                  : enabled ? QStyle::SP_MediaVolume
                                                            : QStyle::SP_MediaVolumeMuted));

    QString text;
    QString state;
    if (!valid) {
        text = QStringLiteral("AI VOICE · PACK MISSING");
        state = QStringLiteral("missing");
    } else if (!enabled) {
        text = QStringLiteral("AI VOICE · MUTED");
        state = QStringLiteral("muted");
    } else if (speaking) {
        text = QStringLiteral("AI VOICE · SPEAKING");
        state = QStringLiteral("speaking");
    } else {
        text = QStringLiteral("AI VOICE · READY");
        state = QStringLiteral("ready");
    }
    if (m_narrationStatusLabel) {
        m_narrationStatusLabel->setText(text);
        setDynamicProperty(m_narrationStatusLabel, C::kPropVoiceState, state);
    }

    // Signals are blocked so that a changed check mark does not run the entry's handler. For an
    // entry that is not checkable the checked argument is ignored.
    const auto setAction = [](QAction *action, bool checkable, bool checked, bool usable) {
        if (!action)
            return;
        const QSignalBlocker blocker(action);
        if (checkable)
            action->setChecked(checked);
        action->setEnabled(usable);
    };
    // Stop depends on speaking alone, so a running voice can be ended in any other state. While
    // speaking, Play is off and Stop is on. Automatic guidance keeps its check mark when the guide
    // is muted and is only greyed out, so the saved choice remains visible.
    setAction(m_enableVoiceAction, true, enabled, valid);
    setAction(m_automaticGuidanceAction, true, automaticGuidance, valid && enabled);
    setAction(m_playGuideAction, false, false, valid && enabled && !speaking);
    setAction(m_stopNarrationAction, false, false, speaking);

    if (valid) {
        // A dash stands for the language when no guide exists. A code other than tl or cb is shown
        // as English.
        const QString name = !hasGuide                         ? QStringLiteral("—")
                             : language == QLatin1String("tl") ? QStringLiteral("Filipino")
                             : language == QLatin1String("cb") ? QStringLiteral("Cebuano")
                                                               : QStringLiteral("English");
        m_narrationButton->setToolTip(
            QStringLiteral("Professional offline operator guidance · %1 · setting is saved").arg(name));
    } else {
        m_narrationButton->setToolTip(
            QStringLiteral("The verified offline narration pack is unavailable or incomplete."));
    }

    if (m_languageCombo) {
        m_languageCombo->setEnabled(valid);
        // A code that is not in the list gives -1, and the selector then stays on its present
        // entry.
        const int index = m_languageCombo->findData(hasGuide ? language : QStringLiteral("en"));
        if (index >= 0 && index != m_languageCombo->currentIndex()) {
            // Keeps this update from being taken for a language chosen by the operator.
            const QSignalBlocker blocker(m_languageCombo);
            m_languageCombo->setCurrentIndex(index);
        }
    }
}

// Runs after each new countdown text and after a switch of the compact style. It removes the
// earlier fit, measures the text in the sheet's font and writes a local rule only if the text is
// too wide.
void ScannerWorkspace::fitCountdownText()
{
    // The timer card keeps the width of a "01:00" countdown; a word such as
    // "DEMO COMPLETE" gets a smaller size instead of widening the card and
    // squeezing the workspace title beside it.
    if (!m_countdownLabel)
        return;
    // Measuring on top of an earlier fit would start from the reduced size, and a "01:00" shown
    // after a long word would stay small.
    if (!m_countdownLabel->styleSheet().isEmpty()) {
        // Back to the application sheet's size before measuring.
        m_countdownLabel->setStyleSheet(QString());
        repolish(m_countdownLabel);
    }
    // The room is what the running countdown takes in the sheet's own font,
    // so a word shown at the end leaves the card as wide as it was.
    const int room =
        std::min(C::kTimerTextWidth,
                 std::max(m_countdownLabel->minimumWidth(),
                          QFontMetrics(m_countdownLabel->font()).horizontalAdvance(QStringLiteral("01:00"))));
    // Measured without letter spacing, because the rule written below sets it to zero. If "01:00"
    // is 90 wide, the label's minimum of 112 is the room; if it is 130 wide, the room is 130, in
    // both cases capped at kTimerTextWidth.
    QFont font = m_countdownLabel->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    if (QFontMetrics(font).horizontalAdvance(m_countdownLabel->text()) <= room)
        return;
    // Qt reports -1 as point size for a font given in pixels; the search then starts from 20
    // points.
    qreal size = font.pointSizeF() > 0 ? font.pointSizeF() : 20.0;
    // Goes down by half points until the text fits: 20, 19.5, 19 and so on. From 20 the last try
    // is 8, which is used even if the text is still too wide, so that it stays readable.
    while (size > 8.0) {
        size -= 0.5;
        font.setPointSizeF(size);
        if (QFontMetrics(font).horizontalAdvance(m_countdownLabel->text()) <= room)
            break;
    }
    // Three ids, so the rule outranks the application sheet's countdown rules.
    m_countdownLabel->setStyleSheet(
        QStringLiteral(
            "#vornMainWorkspace #vornTimerCard #vornCountdownLabel { font-size: %1pt; letter-spacing: 0px; }")
            .arg(size));
}
