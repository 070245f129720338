#include "results/ResultWorkspaceDialog.h"

#include "charts/FlowLayout.h"
#include "charts/ReportControls.h"
#include "charts/ReportPresentation.h"
#include "consultation/ConsultationExplorer.h"
#include "consultation/core/ReportTextTable.h"
#include "platform/PlatformConstants.h"
#include "results/ReportPreferences.h"
#include "results/ReportTextScale.h"
#include "results/ReportVoiceDock.h"
#include "results/ResultCardBuilders.h"
#include "results/ResultNarrationButtons.h"
#include "results/ResultPrintActions.h"
#include "results/ResultWorkspaceContext.h"
#include "results/ResultWorkspaceHeader.h"
#include "results/ResultsColors.h"
#include "results/ResultsConstants.h"
#include "results/SmoothReportScrollArea.h"
#include "results/StateIcons.h"
#include "results/WaitCursor.h"
#include "results/WorkspaceLanguagePass.h"
#include "results/WorkspacePageTypesetter.h"
#include "results/WorkspaceReadingPosition.h"
#include "results/WorkspaceShortcuts.h"
#include "results/WorkspaceTranslator.h"
#include "storage/MessagePresenter.h"
#include "storage/WorkstationContext.h"
#include "storage/WorkstationSettings.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPixmapCache>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <malloc.h>
#include <mutex>

namespace K = vornexa::results;
using B = ResultCardBuilders;

namespace {

constexpr char kClientView[] = "Client View";
constexpr char kOperatorView[] = "Operator View";

struct TextPreset
{
    const char *text;
    double scale;
};
constexpr TextPreset kTextPresets[] = {{"Standard text \u00b7 100%", 1.0},
                                       {"Comfortable text \u00b7 112%", 1.12},
                                       {"Large text \u00b7 124%", 1.24},
                                       {"Extra-large text \u00b7 150%", 1.5},
                                       {"Maximum readability \u00b7 200%", 2.0}};

constexpr char kClientViewActiveTip[] = "Client View is active. Select to reveal device and analysis audit details.";
constexpr char kOperatorViewActiveTip[] =
    "Operator View is active. Select to return to the simplified client presentation.";

void tell(const ResultWorkspaceContext &context, const QString &title, const QString &text)
{
    if (context.workstation)
        context.workstation->showMessage(MessagePresenter::Kind::Information, title, text, context.viewer);
}

} // namespace

QString reportLanguagePrefix(const QString &code)
{
    if (code == QLatin1String("tl"))
        return B::tr("Ulat: ");
    if (code == QLatin1String("cb"))
        return B::tr("Taho: ");
    return B::tr("Report: ");
}

ResultWorkspaceDialog::ResultWorkspaceDialog(const ResultWorkspaceContext &context, WorkspaceValues values,
                                             std::unique_ptr<ReportPreferences> preferences, QWidget *parent)
    : QDialog(parent)
    , m_values(std::move(values))
    , m_preferences(std::move(preferences))
    , m_viewer(context.viewer)
{ }

ResultWorkspaceDialog::~ResultWorkspaceDialog() = default;

void ResultWorkspaceDialog::holdWaitCursorUntilPainted()
{
    if (!m_painted && !m_untilPainted)
        m_untilPainted = std::make_unique<WaitCursor>();
}

void ResultWorkspaceDialog::keyPressEvent(QKeyEvent *event)
{
    // The workspace has no default button: Enter that no control took (on a
    // selector, the page, a label) would otherwise fall to the first push
    // button, "Exit Full Screen". A focused button still answers Enter.
    if (!pressFocusedButtonOnEnter(this, event))
        QDialog::keyPressEvent(event);
}

void ResultWorkspaceDialog::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // The page is painted in the same pass as the dialog's background.
    if (!m_painted) {
        m_painted = true;
        QTimer::singleShot(0, this, [this] {
            m_untilPainted.reset();
            m_typesetter->windowPainted();
            Q_EMIT firstPainted();
        });
    }
}

void ResultWorkspaceDialog::resizeEvent(QResizeEvent *event)
{
    if (m_header)
        m_header->setCompact(height() <= K::kCompactHeaderWindowHeight);
    QDialog::resizeEvent(event);
}

std::unique_ptr<ResultWorkspaceDialog> ResultWorkspaceDialog::build(const ResultWorkspaceContext &context,
                                                                    Sections sections)
{
    if (context.record.value(QLatin1String(K::kKeyDemo)).toBool()) {
        const QStringList lines{B::tr("The 60-second simulated scan completed."),
                                QString(),
                                B::tr("Timer and animation: completed"),
                                B::tr("USB measurements: none"),
                                B::tr("Clinical history: not saved"),
                                QString(),
                                B::tr("Disable Enable demo mode in Wellness Device Setup to return to live scanning.")};
        tell(context, B::tr("DEMO scan result"), lines.join(QLatin1Char('\n')));
        return nullptr;
    }
    if (!context.completed || context.record.isEmpty()) {
        tell(context, B::tr("VORN result not ready"),
             B::tr("Complete a protected 60-second VORN scan before opening the result workspace."));
        return nullptr;
    }

    const WaitCursor wait;
    auto preferences = std::make_unique<ReportPreferences>(context.preferencesOrganisation);
    // The page is made of English sources; the language pass shows them in
    // the report language and can show them in another one later.
    const QString language = normalizeReportLanguage(preferences->reportLanguage());
    WorkspaceValues values = WorkspaceValues::derive(context.record, QLatin1String(K::kDefaultReportLanguage),
                                                     context.sessionId, context.scanTime);
    values.language = language;
    std::unique_ptr<ResultWorkspaceDialog> dialog(
        new ResultWorkspaceDialog(context, std::move(values), std::move(preferences), context.viewer));
    // The translator is installed before the first widget and removed with
    // the dialog, on every path out; it is held while the page is built.
    dialog->m_languageUi =
        std::make_unique<WorkspaceTranslator>(language, dialog->m_values.clientStrings, &dialog->m_pass);
    dialog->m_shownReport = WorkspaceTranslator::reportInLanguage(dialog->m_values.report, language,
                                                                  dialog->m_values.clientStrings,
                                                                  dialog->m_values.client);
    {
        const WorkspaceTranslator::Hold hold(dialog->m_languageUi.get());
        dialog->buildFrame(context);
        dialog->m_typesetter->addSections();
        WorkspaceShortcuts::install({dialog.get(), dialog->m_fullScreenButton, dialog->m_clientViewButton,
                                     dialog->m_textSizeGroup, dialog->m_reading});
    }
    // One style sheet, set once on the frame and before any typography: the
    // typography scales each label from the size the sheet gives it, so a
    // label measured without the sheet would lose its size.
    dialog->setStyleSheet(windowStyleSheet());
    dialog->m_pass.apply(dialog.get(), language, dialog->m_values.clientStrings);
    dialog->m_reading->wire();
    // Every workspace opens in Client View (set with the workspace's own
    // texts).
    dialog->setProperty("presentationMode", QStringLiteral("client"));
    dialog->applySavedTextScale();
    dialog->retranslateOwnTexts();
    if (sections != Sections::InSlices)
        dialog->ensureSectionsThrough(0);
    if (sections == Sections::All)
        dialog->ensureAllSections();
    else
        dialog->m_typesetter->scheduleIdleBuild();
    return dialog;
}

int ResultWorkspaceDialog::run(const ResultWorkspaceContext &context)
{
    // The operator sees the window at once; its cards follow a slice at a
    // time, each short enough for the window to keep answering.
    std::unique_ptr<ResultWorkspaceDialog> dialog = build(context, Sections::InSlices);
    if (!dialog)
        return QDialog::Rejected;
    dialog->holdWaitCursorUntilPainted();
    dialog->showOnViewerScreen(context.viewer);
    const int code = dialog->exec();
    dialog.reset();
    releaseClosedWorkspaceMemory();
    if (code == K::kReopenCode && context.reopen && context.viewer)
        QTimer::singleShot(0, context.viewer, context.reopen);
    return code;
}

void ResultWorkspaceDialog::releaseClosedWorkspaceMemory()
{
    // Widgets handed to deleteLater by the page go first, then the pictures
    // cached for its cards, then the free heap pages the thousands of label
    // layouts left scattered, which the allocator keeps otherwise.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QPixmapCache::clear();
    malloc_trim(0);
}

// Q_INIT_RESOURCE cannot stand inside a namespace or a class.
static void initResultsResources()
{
    Q_INIT_RESOURCE(results);
}

QString ResultWorkspaceDialog::windowStyleSheet()
{
    // The style sheet parts live in this static library's resources, which
    // are registered once, on first use.
    static std::once_flag once;
    std::call_once(once, [] { initResultsResources(); });
    QString sheet;
    for (const char *part : K::kStyleSheetParts) {
        QFile file(QString::fromLatin1(part));
        if (file.open(QIODevice::ReadOnly))
            sheet += QString::fromUtf8(file.readAll());
    }
    return sheet;
}

void ResultWorkspaceDialog::buildFrame(const ResultWorkspaceContext &context)
{
    setObjectName(QStringLiteral("vornResultWorkspace"));
    setProperty(platform::kPreserveLocalThemeProperty, true);
    setProperty("presentationMode", QStringLiteral("client"));
    setWindowTitle(B::tr("VORNEXA \u00b7 Scan report"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setSizeGripEnabled(false);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto *consultationPage = new QWidget;
    consultationPage->setObjectName(QStringLiteral("scanConsultationPage"));
    root->addWidget(consultationPage);
    auto *pageColumn = new QVBoxLayout(consultationPage);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    pageColumn->setSpacing(0);

    // Header.
    m_header = new ResultWorkspaceHeader(m_values);
    if (!context.recordSaved)
        m_header->showRecordNotSaved();
    m_fullScreenButton = m_header->fullScreenButton();
    m_fullScreenBadge = m_header->fullScreenBadge();
    connect(m_fullScreenButton, &QPushButton::clicked, this, &ResultWorkspaceDialog::toggleWorkspaceFullScreen);
    connect(m_header->closeButton(), &QPushButton::clicked, this, &QDialog::accept);

    OfflineNarrationGuide *guide = context.ensureGuide ? context.ensureGuide() : nullptr;
    m_narration = new ResultNarrationButtons(this, guide, m_values.record);
    QPushButton *play = nullptr;
    {
        // The play button moves into the voice dock, which the language
        // pass leaves alone: it takes the report language as it is made.
        m_languageUi->setHeld(false);
        play = ResultWorkspaceHeader::headerButton(QStyle::SP_MediaPlay, B::tr(K::kPlayComplete),
                                                   QStringLiteral("vornResultHeaderButton"), 132);
        m_narration->setCompleteButton(play);
        m_languageUi->setHeld(true);
    }

    pageColumn->addWidget(m_header);

    // Voice dock, with the play button moved in as its first control.
    m_dock = new ReportVoiceDock(guide, play, m_preferences.get(), this);
    pageColumn->addWidget(m_dock);

    // Navigation rail.
    QFrame *dock = B::frame(QStringLiteral("vornNavigationDock"));
    auto *dockColumn = new QVBoxLayout(dock);
    dockColumn->setSpacing(0);
    dockColumn->setContentsMargins(0, 0, 0, 0);
    m_languageNotice = B::label(B::tr("Client answers stay in their original wording. Some detailed guidance and "
                                      "source references remain in English."),
                                QStringLiteral("reportLanguageNotice"));
    m_languageNotice->setWordWrap(true);
    m_languageNotice->setContentsMargins(14, 3, 14, 3);
    m_languageNotice->setVisible(m_values.language != QLatin1String(K::kDefaultReportLanguage));
    dockColumn->addWidget(m_languageNotice);
    auto *nav = new QWidget;
    nav->setObjectName(QStringLiteral("vornSectionNav"));
    auto *flow = new FlowLayout(nav, 0, 7, 7);
    flow->setContentsMargins(8, 7, 8, 7);
    QStyle *st = style();
    // The hidden label and section buttons carry the section logic; the
    // selector is the visible navigation.
    QLabel *navLabel = B::label(B::tr("RESULT NAVIGATION"), QStringLiteral("vornSectionNavLabel"), false);
    navLabel->setParent(nav);
    navLabel->hide();
    // The scroll area is placed below the rail; the reading position
    // follows it from the start.
    m_scroll = new SmoothReportScrollArea;
    m_reading = new WorkspaceReadingPosition(
        m_values, m_scroll, [this](int documentIndex) { ensureSectionsThrough(documentIndex); }, this);
    m_reading->buildSectionButtons(nav);
    flow->addWidget(m_reading->buildSectionSelector());

    m_chartsButton = new QPushButton(st->standardIcon(QStyle::SP_ArrowUp), B::tr("Charts"));
    m_chartsButton->setObjectName(QStringLiteral("vornVisualSummaryNav"));
    m_chartsButton->setProperty("sectionNav", true);
    m_chartsButton->setToolTip(B::tr("Return to the interactive body-system map and intake-based visual summary"));
    connect(m_chartsButton, &QPushButton::clicked, this, [this] { m_reading->jumpTo(m_typesetter->explorer()); });
    flow->addWidget(m_chartsButton);

    m_clientViewButton = new QPushButton(
        StateIcons::withCheckedColour(loadScaledIcon(QLatin1String(K::kPatientIcon), K::kToolIconSize),
                                      QColor(QLatin1String(K::colors::icons::kOnFill)), K::kToolIconSize),
        B::tr(kClientView));
    m_clientViewButton->setObjectName(QStringLiteral("vornPresentationMode"));
    m_clientViewButton->setCheckable(true);
    m_clientViewButton->setChecked(true);
    m_clientViewButton->setToolTip(
        B::tr("Client View keeps the consultation simple. Turn it off to show device and analysis audit details."));
    m_clientViewButton->setAccessibleName(B::tr("Client presentation view"));
    flow->addWidget(m_clientViewButton);
    connect(m_clientViewButton, &QPushButton::toggled, this, &ResultWorkspaceDialog::setPresentationMode);

    const struct
    {
        const char *text;
        const char *name;
    } tools[] = {{"Text \u00b7 112%", "vornTextSizeButton"},
                 {K::kCopy, "vornCopySummary"},
                 {"Print / Export", "vornPrintReports"}};
    QList<QPushButton *> toolButtons;
    for (const auto &tool : tools) {
        auto *button = new QPushButton(B::tr(tool.text));
        button->setObjectName(QString::fromLatin1(tool.name));
        button->setProperty("sectionNav", true);
        toolButtons << button;
    }
    m_textSizeButton = toolButtons.at(0);
    m_textSizeButton->setIcon(st->standardIcon(QStyle::SP_FileDialogContentsView));
    m_textSizeButton->setToolTip(B::tr("Reading options: text size, smooth scrolling and keyboard shortcuts. "
                                       "Preferences are saved for future sessions."));
    toolButtons.at(1)->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    toolButtons.at(2)->setIcon(loadScaledIcon(QLatin1String(K::kPrinterIcon), K::kToolIconSize));
    buildReadingOptions();
    flow->addWidget(m_textSizeButton);

    m_audioButton = new QPushButton(B::tr("Audio"));
    m_audioButton->setObjectName(QStringLiteral("vornAudioPanelToggle"));
    m_audioButton->setProperty("sectionNav", true);
    m_audioButton->setCheckable(true);
    m_audioButton->setToolTip(B::tr("Show or hide the report narration controls"));
    connect(m_audioButton, &QPushButton::toggled, this, [this](bool on) {
        m_dock->setVisible(on);
        if (on)
            m_dock->uiTimer()->start();
        else
            m_dock->uiTimer()->stop();
    });
    flow->addWidget(m_audioButton);
    flow->addWidget(toolButtons.at(1));
    flow->addWidget(toolButtons.at(2));
    m_workstation = context.workstation;
    // The workspace is modal, so the record it was built from stays the
    // main window's current one while it runs.
    const QJsonObject record = m_values.record;
    m_printActions = new ResultPrintActions(
        *m_workstation, this, [record] { return record; }, m_shownReport, m_values.language, this);
    m_printActions->attach(toolButtons.at(1), toolButtons.at(2));
    // What is printed or exported is the whole workspace's: its sections
    // are built before the menu opens.
    if (QMenu *printMenu = m_printActions->menu())
        connect(printMenu, &QMenu::aboutToShow, this, &ResultWorkspaceDialog::ensureAllSections);
    dockColumn->addWidget(nav);
    dockColumn->addWidget(m_reading->buildRail(reportLanguagePrefix(m_values.language)));
    connect(m_reading, &WorkspaceReadingPosition::languageChosen, this,
            &ResultWorkspaceDialog::saveReportLanguageChoice);
    pageColumn->addWidget(dock);

    // Scroll area and page.
    m_scroll->setObjectName(QStringLiteral("vornResultScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_scroll->setSmoothScrolling(m_preferences->smoothScrolling());
    m_typesetter = new WorkspacePageTypesetter({this, &m_values, &m_shownReport, &m_pass, m_scroll, m_reading,
                                                m_narration, m_viewer, &m_detailsToggles, m_workstation},
                                               this);
    m_typesetter->setTranslator(m_languageUi.get());
    QWidget *page = m_typesetter->createPage();
    m_reading->setPage(page);
    m_scroll->setWidget(page);
    pageColumn->addWidget(m_scroll, 1);
}

void ResultWorkspaceDialog::buildReadingOptions()
{
    QStyle *st = style();
    auto *menu = new QMenu(m_textSizeButton);
    menu->setObjectName(QStringLiteral("vornReadingOptions"));
    m_textSizeGroup = new QActionGroup(menu);
    m_textSizeGroup->setExclusive(true);
    for (const TextPreset &preset : kTextPresets) {
        QAction *action = menu->addAction(B::tr(preset.text));
        action->setCheckable(true);
        action->setData(preset.scale);
        m_textSizeGroup->addAction(action);
    }
    connect(m_textSizeGroup, &QActionGroup::triggered, this,
            [this](QAction *action) { setReportTextScale(action->data().toDouble()); });
    menu->addSeparator();
    m_smoothAction = menu->addAction(st->standardIcon(QStyle::SP_BrowserReload), B::tr("Smooth scrolling"));
    m_smoothAction->setObjectName(QStringLiteral("vornSmoothScrollingAction"));
    m_smoothAction->setCheckable(true);
    // A menu draws an action's icon where its check mark goes, so the state
    // of this switch would not show: the menu shows the check instead.
    m_smoothAction->setIconVisibleInMenu(false);
    m_smoothAction->setChecked(m_preferences->smoothScrolling());
    m_smoothAction->setToolTip(
        B::tr("Turn off for immediate scrolling and section changes. Touchpad scrolling stays native."));
    connect(m_smoothAction, &QAction::toggled, this, &ResultWorkspaceDialog::saveSmoothScrollingPreference);
    QAction *help = menu->addAction(st->standardIcon(QStyle::SP_DialogHelpButton), B::tr("Keyboard shortcuts"));
    help->setObjectName(QStringLiteral("vornKeyboardHelp"));
    connect(help, &QAction::triggered, this, [this] { showReportShortcutHelp(*m_workstation, this); });
    m_textSizeButton->setMenu(menu);

    // The saved scale checks its preset now; the page takes it before its
    // first card (applySavedTextScale).
    const double preset = textScalePreset(m_preferences->resultTextScale());
    for (QAction *action : m_textSizeGroup->actions()) {
        if (qFuzzyCompare(action->data().toDouble(), preset))
            action->setChecked(true);
    }
}

void ResultWorkspaceDialog::applySavedTextScale()
{
    // Set on the empty page, so that each card is typeset once, at the
    // saved size, as it is built (a scale changed after the first section
    // would typeset and lay it out a second time before the first paint).
    const double saved = m_preferences->resultTextScale();
    const double scale = clampReportTextScale(saved);
    m_typesetter->applyTextScale(scale);
    m_textSizeButton->setText(textSizeButtonText(scale));
    m_textScaleApplied = true;
    if (!qFuzzyCompare(saved, scale))
        m_preferences->setResultTextScale(scale);
}

void ResultWorkspaceDialog::saveSmoothScrollingPreference(bool enabled)
{
    if (m_scroll)
        m_scroll->setSmoothScrolling(enabled);
    m_preferences->setSmoothScrolling(enabled);
}

void ResultWorkspaceDialog::setReportTextScale(double scale)
{
    const WaitCursor wait;
    const SmoothReportScrollArea::ReadingPosition position = m_reading->readerPlace();
    const double s = clampReportTextScale(scale);
    m_textSizeButton->setText(textSizeButtonText(s));
    m_textScaleApplied = true;
    m_preferences->setResultTextScale(s);
    m_typesetter->changeTextScale(s, position);
}

void ResultWorkspaceDialog::setPresentationMode(bool clientView)
{
    const SmoothReportScrollArea::ReadingPosition position =
        m_scroll ? m_reading->readerPlace() : SmoothReportScrollArea::ReadingPosition();
    setProperty("presentationMode", clientView ? QStringLiteral("client") : QStringLiteral("operator"));
    {
        const QSignalBlocker blocker(m_clientViewButton);
        m_clientViewButton->setChecked(clientView);
    }
    m_clientViewButton->setText(clientView ? B::tr(kClientView) : B::tr(kOperatorView));
    m_clientViewButton->setToolTip(clientView ? B::tr(kClientViewActiveTip) : B::tr(kOperatorViewActiveTip));
    for (QWidget *audit : {static_cast<QWidget *>(acquisitionCard()), static_cast<QWidget *>(transparencyCard())}) {
        if (audit)
            audit->setVisible(!clientView);
    }
    m_detailsToggles.setClientView(clientView);
    style()->unpolish(this);
    style()->polish(this);
    update();
    m_reading->keepReadingPosition(position);
}

bool ResultWorkspaceDialog::saveReportLanguageChoice(const QString &code)
{
    const QString language = normalizeReportLanguage(code);
    if (code.isEmpty() || language == m_values.language)
        return false;
    const WaitCursor wait;
    const SmoothReportScrollArea::ReadingPosition position = m_reading->readerPlace();
    m_preferences->setReportLanguage(language);
    m_values.language = language;
    // A new translator for what the program and its dialogs look up from
    // now on, then every built text from its English source.
    m_languageUi.reset();
    m_languageUi = std::make_unique<WorkspaceTranslator>(language, m_values.clientStrings, &m_pass);
    m_typesetter->setTranslator(m_languageUi.get());
    // Widgets that answer the language change set their texts again first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    m_shownReport =
        WorkspaceTranslator::reportInLanguage(m_values.report, language, m_values.clientStrings, m_values.client);
    m_typesetter->changeLanguage(language);
    retranslateOwnTexts();
    m_typesetter->finishLanguageChange(position);
    return true;
}

void ResultWorkspaceDialog::retranslateOwnTexts()
{
    // Texts the workspace sets itself from the language: the notice, the
    // reading aids, the rail's language items and position.
    m_languageNotice->setVisible(m_values.language != QLatin1String(K::kDefaultReportLanguage));
    m_dock->retranslate();
    m_printActions->setLanguage(m_values.language, m_shownReport);
    const bool clientView = property("presentationMode").toString() == QLatin1String("client");
    m_clientViewButton->setText(clientView ? B::tr(kClientView) : B::tr(kOperatorView));
    m_clientViewButton->setToolTip(clientView ? B::tr(kClientViewActiveTip) : B::tr(kOperatorViewActiveTip));
    if (m_textScaleApplied)
        m_textSizeButton->setText(textSizeButtonText(presentation() ? presentation()->scale() : 1.0));
    m_reading->retranslate(reportLanguagePrefix(m_values.language));
}

void ResultWorkspaceDialog::showOnViewerScreen(QWidget *viewer)
{
    QScreen *screen = nullptr;
    if (viewer && viewer->window()->windowHandle())
        screen = viewer->window()->windowHandle()->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        setGeometry(screen->geometry());
    setWindowState(windowState() | Qt::WindowFullScreen);
    showFullScreen();
    QTimer::singleShot(0, this, [this] {
        if (!isFullScreen())
            showFullScreen();
        QScrollBar *bar = m_scroll->verticalScrollBar();
        if (bar->maximum() > 0) {
            bar->setValue(1);
            bar->setValue(0);
        }
        raise();
        activateWindow();
    });
}

void ResultWorkspaceDialog::toggleWorkspaceFullScreen()
{
    if (isFullScreen()) {
        showNormal();
        QScreen *screen = windowHandle() ? windowHandle()->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect();
        resize(windowedWorkspaceSize(screen ? &area : nullptr));
    } else {
        // A window manager gives a full-screen window the screen; without
        // one (the virtual display served over VNC) nothing does, and the
        // window would keep its windowed size: it takes the screen first
        // (a geometry set after the switch would end full screen again).
        if (QScreen *screen = windowHandle() ? windowHandle()->screen() : QGuiApplication::primaryScreen())
            setGeometry(screen->geometry());
        showFullScreen();
    }
    m_header->showFullScreenState(isFullScreen());
}
