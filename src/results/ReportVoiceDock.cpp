/*
 * The control bar of the offline voice guide: buttons, language and speed choices, a progress row
 * and a transcript that can be hidden. User actions go straight to the guide, and the display is
 * then refreshed from a status snapshot. A timer repeats that refresh, so changes the guide makes
 * by itself, such as moving on in a clip, show up too. The guide, the play button, the preferences
 * and the dialog may each be null. Fixed texts and state texts are set by separate methods, which
 * have to run in that order.
 */
#include "results/ReportVoiceDock.h"

#include "charts/FlowLayout.h"
#include "charts/ReportPresentation.h"
#include "narration/OfflineNarrationGuide.h"
#include "narration/VoiceDockStatus.h"
#include "platform/PlatformConstants.h"
#include "results/ReportPreferences.h"
#include "results/ResultCardBuilders.h"
#include "results/ResultsConstants.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <iterator>

namespace K = vornexa::results;
using B = ResultCardBuilders;

namespace {

constexpr char kDockPause[] = "Pause";
constexpr char kDockNext[] = "Next clip";
constexpr char kDockStop[] = "Stop";
constexpr char kDockCaptions[] = "Captions";
constexpr char kDockTitle[] = "OFFLINE VOICE GUIDE";
// The text is translated for display, while the code is stored as item data and is what the guide
// receives. The position in this table is also the index in the combo box.
constexpr K::DockChoice kDockLanguages[] = {{"English", "en"}, {"Filipino", "tl"}, {"Cebuano", "cb"}};

struct DockSpeed
{
    const char *text;
    double rate;
};
// The entry at index 1 is the natural speed, which the constructor selects by that index when
// there is no guide; keep it there if the list changes.
constexpr DockSpeed kDockSpeeds[] = {
    {"Slower \u00b7 0.8\u00d7", 0.8}, {"Natural \u00b7 1.0\u00d7", 1.0}, {"Faster \u00b7 1.2\u00d7", 1.2}};

} // namespace

// Sets the texts that do not depend on playback, including the accessible names and the captions
// tooltip, which are set nowhere else. It uses all the child widgets, so they must exist before
// the call.
void ReportVoiceDock::setFixedTexts()
{
    m_pause->setText(B::tr(kDockPause));
    m_next->setText(B::tr(kDockNext));
    m_stop->setText(B::tr(kDockStop));
    // The items are matched to the table by position. Checking both counts keeps the loop inside
    // the shorter of the two.
    for (int i = 0; i < m_language->count() && i < int(std::size(kDockLanguages)); ++i)
        m_language->setItemText(i, B::tr(kDockLanguages[i].text));
    m_language->setAccessibleName(B::tr("Voice guide language"));
    for (int i = 0; i < m_speed->count() && i < int(std::size(kDockSpeeds)); ++i)
        m_speed->setItemText(i, B::tr(kDockSpeeds[i].text));
    m_speed->setAccessibleName(B::tr("Voice guide speed"));
    m_captions->setText(B::tr(kDockCaptions));
    m_captions->setToolTip(B::tr("Show or hide the offline guide transcript"));
    m_title->setText(B::tr(kDockTitle));
    m_state->setAccessibleName(B::tr("Voice guide playback status"));
    m_progress->setAccessibleName(B::tr("Current voice clip playback progress"));
    m_caption->setAccessibleName(B::tr("Offline guide captions"));
}

void ReportVoiceDock::retranslate()
{
    // While the signals are blocked, changing the item texts cannot reach the guide as a new
    // language or speed. The earlier blocking state is kept and put back, in case a caller had
    // already blocked them.
    const bool language = m_language->blockSignals(true);
    const bool speed = m_speed->blockSignals(true);
    setFixedTexts();
    m_language->blockSignals(language);
    m_speed->blockSignals(speed);
    // Must come after the fixed texts, which set the pause button back to "Pause" even when
    // playback is paused; this restores the text that fits the state.
    updatePlaybackState();
}

ReportVoiceDock::ReportVoiceDock(OfflineNarrationGuide *guide, QPushButton *playButton, ReportPreferences *preferences,
                                 QDialog *dialog)
    : m_guide(guide)
{
    setObjectName(QStringLiteral("reportVoiceDock"));
    setProperty(platform::kPreserveLocalThemeProperty, true);
    const QString family = preferredUiFontFamily();
    setStyleSheet(QString::fromUtf8(K::kDockStyle).arg(family));
    QVBoxLayout *column = B::vbox(this, 20, 8, 20, 8, 7);

    auto *controls = new FlowLayout(nullptr, 0, 8, 6);
    // The play button is made by the caller and placed first in the bar; the dock keeps no pointer
    // to it.
    if (playButton)
        controls->addWidget(playButton);
    m_pause = new QPushButton(style()->standardIcon(QStyle::SP_MediaPause), B::tr(kDockPause));
    m_next = new QPushButton(style()->standardIcon(QStyle::SP_MediaSkipForward), B::tr(kDockNext));
    m_stop = new QPushButton(style()->standardIcon(QStyle::SP_MediaStop), B::tr(kDockStop));
    m_language = new QComboBox;
    for (const K::DockChoice &choice : kDockLanguages)
        m_language->addItem(B::tr(choice.text), QString::fromLatin1(choice.code));
    m_speed = new QComboBox;
    for (const DockSpeed &speed : kDockSpeeds)
        m_speed->addItem(B::tr(speed.text), speed.rate);
    m_captions = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), B::tr(kDockCaptions));
    m_captions->setObjectName(QStringLiteral("reportVoiceCaptionsToggle"));
    m_captions->setCheckable(true);
    for (QWidget *widget :
         {static_cast<QWidget *>(m_pause), static_cast<QWidget *>(m_next), static_cast<QWidget *>(m_stop),
          static_cast<QWidget *>(m_language), static_cast<QWidget *>(m_speed), static_cast<QWidget *>(m_captions)})
        controls->addWidget(widget);
    column->addLayout(controls);

    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    m_title = B::label(B::tr(kDockTitle), QStringLiteral("reportVoiceTitle"), false);
    QLabel *title = m_title;
    m_state = B::label(QString(), QStringLiteral("reportVoiceState"), false);
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("reportVoiceProgress"));
    // The bar counts in the units of the narration status, so the progress value can be set
    // without conversion.
    m_progress->setRange(0, narration::dockProgressMaximum);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(6);
    m_progress->setMinimumWidth(40);
    m_position = B::label(QString(), QStringLiteral("reportVoicePosition"), false);
    m_position->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(title, 0, Qt::AlignVCenter);
    row->addWidget(m_state, 0, Qt::AlignVCenter);
    row->addWidget(m_progress, 1, Qt::AlignVCenter);
    row->addWidget(m_position, 0, Qt::AlignVCenter);
    column->addLayout(row);

    m_caption = new QTextEdit;
    m_caption->setObjectName(QStringLiteral("reportVoiceCaption"));
    m_caption->setProperty(platform::kPreserveLocalThemeProperty, true);
    m_caption->setReadOnly(true);
    m_caption->setAcceptRichText(false);
    m_caption->setFixedHeight(K::kDockCaptionHeight);
    m_caption->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_caption->setPlainText(B::tr(narration::dockIdleCaption.toUtf8().constData()));
    m_caption->setStyleSheet(QString::fromUtf8(K::kDockCaptionStyle).arg(family));
    // Hidden to match the unchecked captions button; a saved preference can open it further down.
    m_caption->hide();
    column->addWidget(m_caption);
    setFixedTexts();

    // Initial choices: the guide's language (exact), else the first entry;
    // "en" and natural speed without a guide.
    const QString language = m_guide ? m_guide->language() : QStringLiteral("en");
    // findData() gives -1 for a language that is not in the list, and qMax turns that into the
    // first entry, English.
    m_language->setCurrentIndex(qMax(0, m_language->findData(language)));
    if (m_guide) {
        int speedIndex = 0;
        for (int i = 0; i < m_speed->count(); ++i) {
            // The rates are floating-point numbers, so they are compared with a small tolerance
            // and not for equality.
            if (std::abs(m_speed->itemData(i).toDouble() - m_guide->playbackRate()) < 1e-6)
                speedIndex = i;
        }
        m_speed->setCurrentIndex(speedIndex);
    } else {
        m_speed->setCurrentIndex(1);
    }

    // Connected after the initial choices are made, so that selecting them does not send the
    // language or the speed back to the guide.
    connect(m_language, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (m_guide && index >= 0)
            m_guide->setLanguage(m_language->itemData(index).toString());
    });
    connect(m_speed, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (m_guide && index >= 0)
            m_guide->setPlaybackRate(m_speed->itemData(index).toDouble());
    });
    // Each button refreshes the display at once, without waiting for the next tick of the timer.
    connect(m_pause, &QPushButton::clicked, this, [this] {
        if (m_guide)
            m_guide->togglePause();
        updatePlaybackState();
    });
    // Our guide's skip stops the current clip and plays the next queued one,
    // or stops guidance when nothing is left.
    connect(m_next, &QPushButton::clicked, this, [this] {
        if (m_guide)
            m_guide->skip();
        updatePlaybackState();
    });
    connect(m_stop, &QPushButton::clicked, this, [this] {
        if (m_guide)
            m_guide->stop();
        updatePlaybackState();
    });
    // Must be connected before the saved preference is applied below: checking the button then
    // opens the transcript through this same handler, which also stores the unchanged value once
    // more.
    connect(m_captions, &QPushButton::toggled, this, [this, preferences](bool on) {
        m_caption->setVisible(on);
        if (preferences)
            preferences->setVoiceCaptionsVisible(on);
    });
    if (preferences && preferences->voiceCaptionsVisible())
        m_captions->setChecked(true);
    // Closing the dialog, whether accepted or rejected, ends the narration.
    if (dialog) {
        connect(dialog, &QDialog::finished, this, [this] {
            if (m_guide)
                m_guide->stop();
        });
    }

    // The timer belongs to the dialog when there is one, but its connection below has the dock as
    // context, so no tick calls into a destroyed dock.
    m_timer = new QTimer(dialog ? static_cast<QObject *>(dialog) : static_cast<QObject *>(this));
    m_timer->setObjectName(QStringLiteral("reportVoiceUiTimer"));
    m_timer->setInterval(K::kDockTimerMs);
    connect(m_timer, &QTimer::timeout, this, [this] { updatePlaybackState(); });
    m_timer->start();
    updatePlaybackState();
    // The dock starts hidden, although its timer is already running.
    hide();
}

// Brings the widgets in line with one status snapshot. The guide is passed on even when it is
// null, and the idle caption is given as the text for when nothing plays.
void ReportVoiceDock::updatePlaybackState()
{
    const VoiceDockStatus status = voiceDockStatus(m_guide, narration::dockIdleCaption);
    m_pause->setEnabled(status.active);
    m_next->setEnabled(status.active);
    m_stop->setEnabled(status.active);
    // The temporary byte array lives until the end of the whole statement, so the pointer stays
    // valid during the translation.
    m_pause->setText(B::tr(status.pauseText.toUtf8().constData()));
    m_pause->setIcon(style()->standardIcon(status.paused ? QStyle::SP_MediaPlay : QStyle::SP_MediaPause));
    m_progress->setValue(status.progress);
    m_state->setText(B::tr(status.stateText.toUtf8().constData()));
    m_state->setToolTip(status.stateToolTip);
    m_position->setText(status.positionText);
    // The caption of an active clip is shown as it comes from the status, while the idle caption
    // is interface text and is translated.
    const QString caption = status.active ? status.caption : B::tr(status.caption.toUtf8().constData());
    // Setting the text resets the cursor and the scroll position, so it is skipped when nothing
    // changed; otherwise each tick would disturb someone reading or selecting the transcript.
    if (m_caption->toPlainText() != caption)
        m_caption->setPlainText(caption);
}
