/*
 * Keeps the section controls in step with the scroll bar, and turns a choice of section into a
 * scroll. The hidden section buttons are the shared state: the selector, the number shortcuts and
 * Previous / Next end in a click on one, which builds the sections needed and calls jumpTo. The
 * other way, scroll bar changes reach updateSectionProgress, which checks a button without
 * clicking it. Buttons are stored in creation order, and K::kSelectorSectionOrder maps a document
 * position to that order. Build the buttons before the selector and the shortcuts, and the rail
 * before wire, since each uses widgets made earlier.
 */
#include "results/WorkspaceReadingPosition.h"

#include "results/ReportPositionLabel.h"
#include "results/ResultCardBuilders.h"
#include "results/ResultsConstants.h"
#include "results/SectionProgress.h"
#include "results/WorkspacePageTypesetter.h"
#include "results/WorkspaceValues.h"
#include "storage/WorkstationSettings.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTimer>

#include <iterator>
#include <memory>

namespace K = vornexa::results;
using B = ResultCardBuilders;

namespace {

// Section buttons in creation order.
constexpr const char *kSectionButtons[] = {
    "Overview",       "Wellness Drivers", "Symptom Review",    "Consultation Findings",
    "Client Profile", "Lifestyle Plan",   "Lifestyle Systems", "47 Body Topics"};
// The order is also the item order of the language selector: retranslate pairs item and entry by
// index.
constexpr K::DockChoice kReportLanguages[] = {{"English", "en"}, {"Filipino", "tl"}, {"Cebuano", "cb"}};
constexpr char kLanguageName[] = "Report language";

} // namespace

// values is kept by reference, so it has to outlive this object; a language changed in it is seen
// at the next read.
WorkspaceReadingPosition::WorkspaceReadingPosition(const WorkspaceValues &values, SmoothReportScrollArea *scroll,
                                                   std::function<void(int)> ensureSectionsThrough, QObject *parent)
    : QObject(parent)
    , m_values(values)
    , m_scroll(scroll)
    , m_ensureSectionsThrough(std::move(ensureSectionsThrough))
{ }

void WorkspaceReadingPosition::buildSectionButtons(QWidget *nav)
{
    QStyle *st = nav->style();
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    // Indexed by creation order like kSectionButtons, so both arrays need an entry for each index
    // below K::kSectionCount.
    const QIcon sectionIcons[] = {st->standardIcon(QStyle::SP_FileDialogInfoView),
                                  loadScaledIcon(QLatin1String(K::kAnalyzeIcon), K::kToolIconSize),
                                  st->standardIcon(QStyle::SP_MessageBoxQuestion),
                                  st->standardIcon(QStyle::SP_MessageBoxInformation),
                                  loadScaledIcon(QLatin1String(K::kPatientIcon), K::kToolIconSize),
                                  st->standardIcon(QStyle::SP_DialogApplyButton),
                                  loadScaledIcon(QLatin1String(K::kAnalyzeIcon), K::kToolIconSize),
                                  QIcon()};
    for (int i = 0; i < K::kSectionCount; ++i) {
        auto *button = new QPushButton(sectionIcons[i], B::tr(kSectionButtons[i]), nav);
        button->setProperty("sectionNav", true);
        button->setCheckable(true);
        if (i == K::kSectionCount - 1)
            button->setObjectName(QStringLiteral("vorn47TopicsNav"));
        group->addButton(button, i);
        button->hide();
        m_sectionButtons << button;
        // i is a creation index while the builder wants a document index, so the table is searched
        // for the position holding i: if kSelectorSectionOrder[2] held 5, button 5 would build
        // through document index 2.
        connect(button, &QPushButton::clicked, this, [this, i, button] {
            // The sections up to this one are built first: they decide
            // where it sits.
            for (int d = 0; d < K::kSectionCount; ++d) {
                if (K::kSelectorSectionOrder[d] == i)
                    m_ensureSectionsThrough(d);
            }
            // Looked up after the build, so a target set during it is found. Without a target, or
            // once its widget is destroyed, nothing scrolls.
            if (QWidget *target = m_sectionTargets.value(button))
                jumpTo(target);
        });
    }
}

QComboBox *WorkspaceReadingPosition::buildSectionSelector()
{
    m_sectionSelector = new QComboBox;
    m_sectionSelector->setObjectName(QStringLiteral("vornSectionSelector"));
    m_sectionSelector->setAccessibleName(B::tr("Report section"));
    m_sectionSelector->setMinimumWidth(K::kSectionSelectorMinWidth);
    m_sectionSelector->setMaximumWidth(K::kSectionSelectorMaxWidth);
    m_sectionSelector->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (int position = 0; position < K::kSectionCount; ++position) {
        QPushButton *button = m_sectionButtons.at(K::kSelectorSectionOrder[position]);
        m_sectionSelector->addItem(button->icon(), B::tr("%1. %2").arg(position + 1).arg(button->text()));
        // By identity: the selector's order differs from creation order.
        connect(button, &QPushButton::toggled, m_sectionSelector, [this, position](bool on) {
            // The button being unchecked also emits toggled; only the newly checked one may move
            // the selector. setCurrentIndex does not emit activated, so this never clicks a button
            // in return.
            if (on)
                m_sectionSelector->setCurrentIndex(position);
        });
    }
    // activated comes only from the user's choice, and also when the current item is picked again,
    // which jumps back to the start of that section.
    connect(m_sectionSelector, QOverload<int>::of(&QComboBox::activated), this, [this](int position) {
        if (position >= 0 && position < K::kSectionCount)
            m_sectionButtons.at(K::kSelectorSectionOrder[position])->click();
    });
    // Done after the toggled connections so the selector moves to the first button's item;
    // setChecked emits no clicked, so nothing is built or scrolled yet.
    m_sectionButtons.first()->setChecked(true);
    return m_sectionSelector;
}

QWidget *WorkspaceReadingPosition::buildRail(const QString &languagePrefix)
{
    auto *rail = new QWidget;
    rail->setObjectName(QStringLiteral("vornReportProgressRail"));
    auto *row = new QHBoxLayout(rail);
    row->setContentsMargins(15, 5, 12, 6);
    row->setSpacing(10);
    // Wide enough for every section's position in the shown language.
    const auto positions = [this] {
        // The titles are indexed by document position, unlike kSectionButtons. The language is
        // read at each call, so a later call follows a language change.
        QStringList texts;
        for (int section = 0; section < K::kSectionCount; ++section)
            texts << sectionPositionText(B::tr(K::kSectionTitles[section]), section, K::kSectionCount,
                                         m_values.language);
        return texts;
    };
    m_positionLabel = new ReportPositionLabel(positions, K::kPositionMinWidth);
    m_positionLabel->setObjectName(QStringLiteral("vornReportPosition"));
    m_positionLabel->setText(positions().first());
    row->addWidget(m_positionLabel);

    m_languageSelector = new QComboBox;
    m_languageSelector->setObjectName(QStringLiteral("vornReportLanguage"));
    m_languageSelector->setAccessibleName(B::tr(kLanguageName));
    m_languageSelector->setToolTip(B::tr(kLanguageName) + QStringLiteral(" - A4 / 58 mm"));
    int current = 0;
    for (const K::DockChoice &choice : kReportLanguages) {
        const QString code = QString::fromLatin1(choice.code);
        // count() is read before the item is added, so it is the index this item will get: for
        // "tl" one item is already there and current becomes 1.
        if (code == m_values.language)
            current = m_languageSelector->count();
        m_languageSelector->addItem(languagePrefix + B::tr(choice.text), code);
    }
    m_languageSelector->setCurrentIndex(current);
    m_languageSelector->setMinimumWidth(K::kLanguageMinWidth);
    m_languageSelector->setMaximumWidth(K::kLanguageMaxWidth);
    m_languageSelector->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_languageSelector->setMinimumContentsLength(K::kLanguageMinChars);
    connect(m_languageSelector, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { Q_EMIT languageChosen(m_languageSelector->itemData(index).toString()); });
    row->addWidget(m_languageSelector);

    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("vornReportProgress"));
    m_progress->setRange(0, K::kProgressRange);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(K::kProgressHeight);
    row->addWidget(m_progress, 1);
    m_previousButton = new QPushButton(B::tr("Previous"));
    m_previousButton->setObjectName(QStringLiteral("vornPreviousSection"));
    m_previousButton->setEnabled(false);
    row->addWidget(m_previousButton);
    m_nextButton = new QPushButton(B::tr("Next"));
    m_nextButton->setObjectName(QStringLiteral("vornNextSection"));
    row->addWidget(m_nextButton);
    return rail;
}

// Needs the buttons made by buildRail, and is to be called once, since a second call would connect
// every signal again and one click on Next would step twice.
void WorkspaceReadingPosition::wire()
{
    m_progressTimer = new QTimer(this);
    m_progressTimer->setSingleShot(true);
    m_progressTimer->setInterval(K::kProgressThrottleMs);
    connect(m_progressTimer, &QTimer::timeout, this, &WorkspaceReadingPosition::updateSectionProgress);
    QScrollBar *bar = m_scroll->verticalScrollBar();
    connect(bar, &QScrollBar::sliderPressed, m_scroll, &SmoothReportScrollArea::stopSmoothScroll);
    connect(bar, &QScrollBar::actionTriggered, m_scroll, [this](int) { m_scroll->stopSmoothScroll(); });
    // Started only when idle, never restarted: at most one pass per 32 ms.
    connect(bar, &QScrollBar::valueChanged, this, [this] {
        if (!m_progressTimer->isActive())
            m_progressTimer->start();
    });
    // Put off to a later turn of the event loop: the range can change in the middle of a layout,
    // when the section tops may not be final.
    connect(bar, &QScrollBar::rangeChanged, this,
            [this] { QTimer::singleShot(0, this, &WorkspaceReadingPosition::updateSectionProgress); });
    connect(m_previousButton, &QPushButton::clicked, this, [this] { stepSection(-1); });
    connect(m_nextButton, &QPushButton::clicked, this, [this] { stepSection(+1); });
}

void WorkspaceReadingPosition::addNavigationShortcuts(QWidget *owner)
{
    for (int i = 0; i < K::kSectionCount; ++i) {
        auto *shortcut = new QShortcut(QKeySequence(Qt::ALT | (Qt::Key_1 + i)), owner);
        shortcut->setObjectName(QStringLiteral("vornSectionShortcut%1").arg(i + 1));
        QPushButton *button = m_sectionButtons.at(K::kShortcutSectionOrder[i]);
        connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    }
    // Alt+Left / Alt+Right step through the body systems of the browser.
    const struct
    {
        Qt::Key key;
        const char *button;
    } systemSteps[] = {{Qt::Key_Left, "vornPreviousSystem"}, {Qt::Key_Right, "vornNextSystem"}};
    for (const auto &step : systemSteps) {
        auto *shortcut = new QShortcut(QKeySequence(Qt::ALT | step.key), owner);
        shortcut->setObjectName(QLatin1String(step.button) + QStringLiteral("Shortcut"));
        const QString name = QLatin1String(step.button);
        connect(shortcut, &QShortcut::activated, this, [this, owner, name] {
            // The browser's button may not exist until its section is built, so it is looked up by
            // name at each press, and nothing is clicked if it is not found.
            m_ensureSectionsThrough(K::kBrowserDocumentIndex);
            if (auto *button = owner->findChild<QPushButton *>(name))
                button->click();
        });
    }
}

void WorkspaceReadingPosition::jumpTo(QWidget *target)
{
    if (!target)
        return;
    m_scroll->scrollReportToWidget(target);
    // The sections just built above the target still settle (labels fitted
    // to their width, grids reflowed) after the jump has landed, and a jump
    // near the page's end waits for the sections built below: the target is
    // held at the top until they have, unless the reader scrolls.
    const QPointer<QWidget> landed(target);
    // Run now or at the end of the glide; by then the target may have been destroyed, and the
    // QPointer makes that a no-op.
    const auto hold = [this, landed] {
        if (landed)
            m_scroll->keepReadingPosition({landed, K::kAnchorTopMargin}, K::kReadingHoldMs);
    };
    // A jump that needed no glide has already landed, and no finished signal would follow to start
    // the hold.
    if (!m_scroll->isGliding()) {
        hold();
        return;
    }
    // Only a glide that ends where it was going; one the reader stops ends
    // without finished.
    auto landing = std::make_shared<QMetaObject::Connection>();
    *landing = connect(&m_scroll->scrollAnimation(), &QVariantAnimation::finished, this, [landing, hold] {
        // Disconnects itself on its first call, so this hold runs once at most. The connection is
        // in a shared_ptr because the lambda is made before connect returns the handle.
        QObject::disconnect(*landing);
        hold();
    });
}

// index is in creation order, not document order; one out of range is ignored, and a later target
// replaces the earlier.
void WorkspaceReadingPosition::setSectionTarget(int index, QWidget *target)
{
    if (index >= 0 && index < m_sectionButtons.size())
        m_sectionTargets.insert(m_sectionButtons.at(index), target);
}

void WorkspaceReadingPosition::openSectionByShortcut(int index)
{
    if (index >= 0 && index < K::kSectionCount)
        m_sectionButtons.at(K::kShortcutSectionOrder[index])->click();
}

// Entry p of the result is the section at document position p, so its indexes also fit
// K::kSectionTitles.
QList<QPushButton *> WorkspaceReadingPosition::documentOrderButtons() const
{
    QList<QPushButton *> buttons;
    for (int index : K::kSelectorSectionOrder)
        buttons << m_sectionButtons.at(index);
    return buttons;
}

void WorkspaceReadingPosition::stepSection(int step)
{
    const QList<QPushButton *> buttons = documentOrderButtons();
    int checked = -1;
    for (int i = 0; i < buttons.size() && checked < 0; ++i) {
        if (buttons.at(i)->isChecked())
            checked = i;
    }
    const int target = steppedSection(checked, step, buttons.size());
    // With no section checked (-1) the reader counts as being at the first, so a target of 0 is no
    // move. At 3, a target of 3 does nothing and 4 is clicked.
    if (target >= 0 && target != qMax(checked, 0))
        buttons.at(target)->click();
}

void WorkspaceReadingPosition::updateSectionProgress()
{
    QScrollBar *bar = m_scroll->verticalScrollBar();
    m_progress->setValue(reportProgressValue(bar->value(), bar->minimum(), bar->maximum()));
    const QList<QPushButton *> buttons = documentOrderButtons();
    // A section not built yet is a hidden host with no place on the page:
    // it counts as below the one in view, never as the one at the top.
    QList<int> tops;
    for (QPushButton *button : buttons) {
        QWidget *target = m_sectionTargets.value(button);
        // isVisibleTo asks about visibility within the page, whether or not the window is shown.
        // mapTo needs the page as an ancestor, hence that check. An unplaced section gets -1,
        // which keeps tops aligned with buttons.
        const bool placed = target && m_page && m_page->isAncestorOf(target) && target->isVisibleTo(m_page);
        tops << (placed ? target->mapTo(m_page, QPoint(0, 0)).y() : -1);
    }
    const int current = currentSectionIndex(tops, sectionProbe(bar->value(), m_scroll->viewport()->height()));
    // Checking moves the selector through toggled but emits no clicked, so following the scroll
    // never starts a jump.
    buttons.at(current)->setChecked(true);
    const QString text =
        sectionPositionText(B::tr(K::kSectionTitles[current]), current, buttons.size(), m_values.language);
    if (m_positionLabel->text() != text)
        m_positionLabel->setText(text);
    m_previousButton->setEnabled(current > 0);
    m_nextButton->setEnabled(current < buttons.size() - 1);
    Q_EMIT sectionProgressUpdated();
}

// m_values.language must already hold the new language, because both the chosen item and the label
// are taken from it.
void WorkspaceReadingPosition::retranslate(const QString &languagePrefix)
{
    {
        const QSignalBlocker blocker(m_languageSelector);
        for (int i = 0; i < m_languageSelector->count() && i < int(std::size(kReportLanguages)); ++i) {
            m_languageSelector->setItemText(i, languagePrefix + B::tr(kReportLanguages[i].text));
            if (m_languageSelector->itemData(i).toString() == m_values.language)
                m_languageSelector->setCurrentIndex(i);
        }
    }
    // The position names the section checked now; the scroll position
    // updates it from there.
    const QList<QPushButton *> buttons = documentOrderButtons();
    int current = 0;
    for (int i = 0; i < buttons.size(); ++i) {
        if (buttons.at(i)->isChecked())
            current = i;
    }
    m_positionLabel->setText(
        sectionPositionText(B::tr(K::kSectionTitles[current]), current, buttons.size(), m_values.language));
    m_positionLabel->updateGeometry();
}

void WorkspaceReadingPosition::keepReadingPosition(const SmoothReportScrollArea::ReadingPosition &position)
{
    if (!position.widget)
        return;
    WorkspacePageTypesetter::settleLayout();
    m_scroll->keepReadingPosition(position, K::kReadingHoldMs);
    // The page settles over the next turns (labels typeset in idle slices,
    // grids reflowed, rows made again, each a layout later): the place is
    // put back after each, until the page has settled and stayed so for a
    // while, unless the reader moved on.
    m_settledSinceMs = -1;
    // One timer serves all calls: its callback asks the scroll area for the held place instead of
    // capturing position, so a newer call simply takes over.
    if (!m_settleHold) {
        m_settleHold = new QTimer(this);
        m_settleHold->setInterval(K::kReadingSettleCheckMs);
        connect(m_settleHold, &QTimer::timeout, this, [this] {
            const SmoothReportScrollArea::ReadingPosition held = m_scroll->heldReadingPosition();
            if (!held.widget) {
                m_settleHold->stop();
                return;
            }
            WorkspacePageTypesetter::settleLayout();
            // Renews the hold at each tick, so it can last well beyond one K::kReadingHoldMs while
            // the page is still settling.
            m_scroll->keepReadingPosition(held, K::kReadingHoldMs);
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            const bool settled = !m_pageSettled || m_pageSettled();
            if (!settled) {
                // An unsettled tick starts the quiet period over. If the hold were 400 ms and the
                // page were found settled at 1000, the timer would stop at the first tick from
                // 1400 on.
                m_settledSinceMs = -1;
            } else if (m_settledSinceMs < 0) {
                m_settledSinceMs = now;
            } else if (now - m_settledSinceMs >= K::kReadingHoldMs) {
                m_settleHold->stop();
            }
        });
    }
    m_settleHold->start();
}

SmoothReportScrollArea::ReadingPosition WorkspaceReadingPosition::readerPlace() const
{
    // A section whose top is where a jump puts it (or near): its card is
    // the place, so the section's start stays at the top whatever grows
    // inside it.
    for (QPushButton *button : m_sectionButtons) {
        QWidget *target = m_sectionTargets.value(button);
        if (!target || !target->isVisible())
            continue;
        const int offset = m_scroll->offsetOf(target);
        // Zero to twice the jump margin, both included: with a margin of 10, offsets 0 to 20
        // count. A negative offset fails the test, and if no section passes, the scroll area's own
        // reading position is used.
        if (offset >= 0 && offset <= 2 * K::kAnchorTopMargin)
            return {target, offset};
    }
    return m_scroll->readingPosition();
}
