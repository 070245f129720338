#include "results/ResultWorkspaceDialog.h"

#include "charts/BodySystemProfileChart.h"
#include "charts/ConsultationDomainCompass.h"
#include "charts/FlowLayout.h"
#include "charts/ReportPresentation.h"
#include "charts/ResultTraceabilityChart.h"
#include "charts/WellnessDriverChart.h"
#include "consultation/ConsultationExplorer.h"
#include "consultation/core/ReportTextTable.h"
#include "consultation/core/ReportTranslation.h"
#include "report/VornBodyReportWidget.h"
#include "results/ActionPathCard.h"
#include "results/BodySystemBrowser.h"
#include "results/BodyTopicsSection.h"
#include "results/ClientContextCards.h"
#include "results/ConsultationOverviewCard.h"
#include "results/DiscussionGuideCard.h"
#include "results/DriverCards.h"
#include "results/HealthContextCards.h"
#include "results/LifestyleCards.h"
#include "results/OverviewCards.h"
#include "results/PersonalPlanSection.h"
#include "results/ReportContextCard.h"
#include "results/ReportPositionLabel.h"
#include "results/ReportPreferences.h"
#include "results/ReportTextScale.h"
#include "results/ReportVoiceDock.h"
#include "results/ResultCardBuilders.h"
#include "results/ResultCardParts.h"
#include "results/ResultNarrationButtons.h"
#include "results/ResultPrintActions.h"
#include "results/ResultWorkspaceContext.h"
#include "results/ResultsConstants.h"
#include "results/SectionProgress.h"
#include "results/SmoothReportScrollArea.h"
#include "results/StateIcons.h"
#include "results/WaitCursor.h"
#include "results/WorkspaceBuild.h"
#include "results/WorkspaceLanguagePass.h"
#include "results/WorkspaceSectionScheduler.h"
#include "results/WorkspaceTranslator.h"
#include "storage/MessagePresenter.h"
#include "storage/WorkstationContext.h"
#include "storage/WorkstationSettings.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <iterator>
#include <limits>
#include <malloc.h>
#include <mutex>

namespace K = vornexa::results;
using B = ResultCardBuilders;

namespace {

void tell(const ResultWorkspaceContext &context, const QString &title, const QString &text)
{
    if (context.workstation)
        context.workstation->showMessage(MessagePresenter::Kind::Information, title, text, context.viewer);
}

QPushButton *headerButton(QStyle::StandardPixmap icon, const QString &text, const QString &name, int width)
{
    auto *button = new QPushButton(QApplication::style()->standardIcon(icon), text);
    button->setObjectName(name);
    button->setMinimumSize(width, 40);
    return button;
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

} // namespace

QString reportLanguagePrefix(const QString &code)
{
    if (code == QLatin1String("tl"))
        return B::tr(K::kLanguagePrefixTl);
    if (code == QLatin1String("cb"))
        return B::tr(K::kLanguagePrefixCb);
    return B::tr(K::kLanguagePrefixEn);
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

void ResultWorkspaceDialog::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // The page is painted in the same pass as the dialog's background.
    if (!m_painted) {
        m_painted = true;
        QTimer::singleShot(0, this, [this] {
            m_untilPainted.reset();
            // The sections not in view follow once the window is on screen.
            if (m_idleBuildWanted)
                m_scheduler->scheduleIdleBuild(K::kIdleBuildStartMs);
            Q_EMIT firstPainted();
        });
    }
}

std::unique_ptr<ResultWorkspaceDialog> ResultWorkspaceDialog::build(const ResultWorkspaceContext &context,
                                                                    Sections sections)
{
    if (context.record.value(QLatin1String(K::kKeyDemo)).toBool()) {
        const QStringList lines{B::tr(K::kDemoLine1), QString(), B::tr(K::kDemoLine2), B::tr(K::kDemoLine3),
                                B::tr(K::kDemoLine4), QString(), B::tr(K::kDemoLine5)};
        tell(context, B::tr(K::kDemoTitle), lines.join(QLatin1Char('\n')));
        return nullptr;
    }
    if (!context.completed || context.record.isEmpty()) {
        tell(context, B::tr(K::kNotReadyTitle), B::tr(K::kNotReadyText));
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
    dialog->m_shownReport =
        language == QLatin1String(K::kDefaultReportLanguage)
            ? dialog->m_values.report
            : translateJsonValue(dialog->m_values.report, language, dialog->m_values.clientStrings).toObject();
    {
        const WorkspaceTranslator::Hold hold(dialog->m_languageUi.get());
        dialog->buildFrame(context);
        dialog->buildPage();
        dialog->buildShortcuts();
    }
    // One style sheet, set once on the frame and before any typography: the
    // typography scales each label from the size the sheet gives it, so a
    // label measured without the sheet would lose its size.
    dialog->setStyleSheet(windowStyleSheet());
    dialog->m_pass.apply(dialog.get(), language, dialog->m_values.clientStrings);
    dialog->wireProgress();
    // Every workspace opens in Client View (set with the workspace's own
    // texts).
    dialog->setProperty("presentationMode", QStringLiteral("client"));
    dialog->applySavedTextScale();
    dialog->retranslateOwnTexts();
    dialog->ensureSectionsThrough(0);
    if (sections == Sections::All)
        dialog->ensureAllSections();
    else
        dialog->scheduleIdleBuild();
    return dialog;
}

int ResultWorkspaceDialog::run(const ResultWorkspaceContext &context)
{
    std::unique_ptr<ResultWorkspaceDialog> dialog = build(context, Sections::FirstThenIdle);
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
    setProperty("preserveLocalTheme", true);
    setProperty("presentationMode", QStringLiteral("client"));
    setWindowTitle(B::tr(K::kWindowTitle));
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
    QFrame *header = B::frame(QStringLiteral("vornResultHeader"));
    QHBoxLayout *headerRow = B::hbox(header, 22, 14, 22, 14, 18);
    auto *titles = new QVBoxLayout;
    titles->addWidget(B::label(B::tr(K::kHeaderEyebrow), QStringLiteral("vornResultEyebrow")));
    titles->addWidget(B::label(B::tr(K::kHeaderTitle).arg(m_values.client.value(QLatin1String("name")).toString()),
                               QStringLiteral("vornResultTitle")));
    titles->addWidget(
        B::label(B::tr(K::kHeaderSubtitle)
                     .arg(m_values.sessionId.left(K::kSessionIdShown),
                          QLocale::c().toString(m_values.scanTime, QString::fromUtf8(K::kScanTimeFormat))),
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
        hidden->setParent(header);
        hidden->hide();
    }

    OfflineNarrationGuide *guide = context.ensureGuide ? context.ensureGuide() : nullptr;
    m_narration = new ResultNarrationButtons(this, guide, m_values.record);
    QPushButton *play = nullptr;
    {
        // The play button moves into the voice dock, which the language
        // pass leaves alone: it takes the report language as it is made.
        m_languageUi->setHeld(false);
        play =
            headerButton(QStyle::SP_MediaPlay, B::tr(K::kPlayComplete), QStringLiteral("vornResultHeaderButton"), 132);
        m_narration->setCompleteButton(play);
        m_languageUi->setHeld(true);
    }

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(8);
    m_fullScreenButton = headerButton(QStyle::SP_TitleBarNormalButton, B::tr(K::kExitFullScreen),
                                      QStringLiteral("vornResultHeaderButton"), 108);
    connect(m_fullScreenButton, &QPushButton::clicked, this,
            [this] { toggleWorkspaceFullScreen(this, m_fullScreenButton, m_fullScreenBadge); });
    QPushButton *close =
        headerButton(QStyle::SP_DialogCloseButton, B::tr(K::kClose), QStringLiteral("vornResultCloseButton"), 92);
    close->setIcon(tintedIcon(close->icon(), QColor(QLatin1String(K::kCloseIconColour)), K::kCloseIconSize));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    actions->addWidget(m_fullScreenButton);
    actions->addWidget(close);
    headerRow->addLayout(actions);
    headerRow->setAlignment(actions, Qt::AlignTop);
    pageColumn->addWidget(header);

    // Voice dock, with the play button moved in as its first control.
    m_dock = new ReportVoiceDock(guide, play, m_preferences.get(), this);
    pageColumn->addWidget(m_dock);

    // Navigation rail.
    QFrame *dock = B::frame(QStringLiteral("vornNavigationDock"));
    auto *dockColumn = new QVBoxLayout(dock);
    dockColumn->setSpacing(0);
    dockColumn->setContentsMargins(0, 0, 0, 0);
    m_languageNotice = B::label(B::tr(K::kLanguageNotice), QStringLiteral("reportLanguageNotice"));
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
    QLabel *navLabel = B::label(B::tr(K::kNavLabel), QStringLiteral("vornSectionNavLabel"), false);
    navLabel->setParent(nav);
    navLabel->hide();
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    const QIcon sectionIcons[] = {st->standardIcon(QStyle::SP_FileDialogInfoView),
                                  loadScaledIcon(QLatin1String(K::kAnalyzeIcon), K::kToolIconSize),
                                  st->standardIcon(QStyle::SP_MessageBoxQuestion),
                                  st->standardIcon(QStyle::SP_MessageBoxInformation),
                                  loadScaledIcon(QLatin1String(K::kPatientIcon), K::kToolIconSize),
                                  st->standardIcon(QStyle::SP_DialogApplyButton),
                                  loadScaledIcon(QLatin1String(K::kAnalyzeIcon), K::kToolIconSize),
                                  QIcon()};
    for (int i = 0; i < K::kSectionCount; ++i) {
        auto *button = new QPushButton(sectionIcons[i], B::tr(K::kSectionButtons[i]), nav);
        button->setProperty("sectionNav", true);
        button->setCheckable(true);
        if (i == K::kSectionCount - 1)
            button->setObjectName(QStringLiteral("vorn47TopicsNav"));
        group->addButton(button, i);
        button->hide();
        m_sectionButtons << button;
        connect(button, &QPushButton::clicked, this, [this, i, button] {
            // The sections up to this one are built first: they decide
            // where it sits.
            for (int d = 0; d < K::kSectionCount; ++d) {
                if (K::kSelectorSectionOrder[d] == i)
                    ensureSectionsThrough(d);
            }
            if (QWidget *target = m_sectionTargets.value(button))
                m_scroll->scrollReportToWidget(target);
        });
    }
    m_sectionSelector = new QComboBox;
    m_sectionSelector->setObjectName(QStringLiteral("vornSectionSelector"));
    m_sectionSelector->setAccessibleName(B::tr(K::kSectionSelectorName));
    m_sectionSelector->setMinimumWidth(K::kSectionSelectorMinWidth);
    m_sectionSelector->setMaximumWidth(K::kSectionSelectorMaxWidth);
    m_sectionSelector->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (int position = 0; position < K::kSectionCount; ++position) {
        QPushButton *button = m_sectionButtons.at(K::kSelectorSectionOrder[position]);
        m_sectionSelector->addItem(button->icon(), B::tr(K::kSectionItemFormat).arg(position + 1).arg(button->text()));
        // By identity: the selector's order differs from creation order.
        connect(button, &QPushButton::toggled, m_sectionSelector, [this, position](bool on) {
            if (on)
                m_sectionSelector->setCurrentIndex(position);
        });
    }
    connect(m_sectionSelector, QOverload<int>::of(&QComboBox::activated), this, [this](int position) {
        if (position >= 0 && position < K::kSectionCount)
            m_sectionButtons.at(K::kSelectorSectionOrder[position])->click();
    });
    m_sectionButtons.first()->setChecked(true);
    flow->addWidget(m_sectionSelector);

    m_chartsButton = new QPushButton(st->standardIcon(QStyle::SP_ArrowUp), B::tr(K::kCharts));
    m_chartsButton->setObjectName(QStringLiteral("vornVisualSummaryNav"));
    m_chartsButton->setProperty("sectionNav", true);
    m_chartsButton->setToolTip(B::tr(K::kChartsTip));
    flow->addWidget(m_chartsButton);

    m_clientViewButton =
        new QPushButton(StateIcons::withCheckedColour(loadScaledIcon(QLatin1String(K::kPatientIcon), K::kToolIconSize),
                                                      QColor(QLatin1String(K::kCheckedIconColour)), K::kToolIconSize),
                        B::tr(K::kClientView));
    m_clientViewButton->setObjectName(QStringLiteral("vornPresentationMode"));
    m_clientViewButton->setCheckable(true);
    m_clientViewButton->setChecked(true);
    m_clientViewButton->setToolTip(B::tr(K::kClientViewTip));
    m_clientViewButton->setAccessibleName(B::tr(K::kClientViewName));
    flow->addWidget(m_clientViewButton);
    connect(m_clientViewButton, &QPushButton::toggled, this, &ResultWorkspaceDialog::setPresentationMode);

    const struct
    {
        const char *text;
        const char *name;
    } tools[] = {
        {K::kTextSize, "vornTextSizeButton"}, {K::kCopy, "vornCopySummary"}, {K::kPrintExport, "vornPrintReports"}};
    QList<QPushButton *> toolButtons;
    for (const auto &tool : tools) {
        auto *button = new QPushButton(B::tr(tool.text));
        button->setObjectName(QString::fromLatin1(tool.name));
        button->setProperty("sectionNav", true);
        toolButtons << button;
    }
    m_textSizeButton = toolButtons.at(0);
    m_textSizeButton->setIcon(st->standardIcon(QStyle::SP_FileDialogContentsView));
    m_textSizeButton->setToolTip(B::tr(K::kTextSizeTip));
    toolButtons.at(1)->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    toolButtons.at(2)->setIcon(loadScaledIcon(QLatin1String(K::kPrinterIcon), K::kToolIconSize));
    buildReadingOptions();
    flow->addWidget(m_textSizeButton);

    m_audioButton = new QPushButton(B::tr(K::kAudio));
    m_audioButton->setObjectName(QStringLiteral("vornAudioPanelToggle"));
    m_audioButton->setProperty("sectionNav", true);
    m_audioButton->setCheckable(true);
    m_audioButton->setToolTip(B::tr(K::kAudioTip));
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
    dockColumn->addWidget(buildProgressRail());
    pageColumn->addWidget(dock);

    // Scroll area and page.
    m_scroll = new SmoothReportScrollArea;
    m_scroll->setObjectName(QStringLiteral("vornResultScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_scroll->setSmoothScrolling(m_preferences->smoothScrolling());
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("vornResultPage"));
    m_page->setFont(QFont(preferredUiFontFamily(), K::kPageFontPoints));
    m_page->setMaximumWidth(K::kPageMaximumWidth);
    m_pageLayout = new QVBoxLayout(m_page);
    m_pageLayout->setContentsMargins(20, 18, 20, 20);
    m_pageLayout->setSpacing(16);
    m_presentation = new ReportPresentation(m_page);
    m_scroll->setWidget(m_page);
    pageColumn->addWidget(m_scroll, 1);
}

QWidget *ResultWorkspaceDialog::buildProgressRail()
{
    auto *rail = new QWidget;
    rail->setObjectName(QStringLiteral("vornReportProgressRail"));
    auto *row = new QHBoxLayout(rail);
    row->setContentsMargins(15, 5, 12, 6);
    row->setSpacing(10);
    QStringList positions;
    for (int section = 0; section < K::kSectionCount; ++section)
        positions << sectionPositionText(B::tr(K::kSectionTitles[section]), section, K::kSectionCount,
                                         m_values.language);
    m_positionLabel = new ReportPositionLabel(positions, K::kPositionMinWidth);
    m_positionLabel->setObjectName(QStringLiteral("vornReportPosition"));
    m_positionLabel->setText(positions.first());
    row->addWidget(m_positionLabel);

    m_languageSelector = new QComboBox;
    m_languageSelector->setObjectName(QStringLiteral("vornReportLanguage"));
    m_languageSelector->setAccessibleName(B::tr(K::kLanguageName));
    m_languageSelector->setToolTip(B::tr(K::kLanguageName) + QLatin1String(K::kLanguageTipSuffix));
    const QString prefix = reportLanguagePrefix(m_values.language);
    int current = 0;
    for (const K::DockChoice &choice : K::kReportLanguages) {
        const QString code = QString::fromLatin1(choice.code);
        if (code == m_values.language)
            current = m_languageSelector->count();
        m_languageSelector->addItem(prefix + B::tr(choice.text), code);
    }
    m_languageSelector->setCurrentIndex(current);
    m_languageSelector->setMinimumWidth(K::kLanguageMinWidth);
    m_languageSelector->setMaximumWidth(K::kLanguageMaxWidth);
    m_languageSelector->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_languageSelector->setMinimumContentsLength(K::kLanguageMinChars);
    connect(m_languageSelector, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { saveReportLanguageChoice(m_languageSelector->itemData(index).toString()); });
    row->addWidget(m_languageSelector);

    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("vornReportProgress"));
    m_progress->setRange(0, K::kProgressRange);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(K::kProgressHeight);
    row->addWidget(m_progress, 1);
    m_previousButton = new QPushButton(B::tr(K::kPrevious));
    m_previousButton->setObjectName(QStringLiteral("vornPreviousSection"));
    m_previousButton->setEnabled(false);
    row->addWidget(m_previousButton);
    m_nextButton = new QPushButton(B::tr(K::kNext));
    m_nextButton->setObjectName(QStringLiteral("vornNextSection"));
    row->addWidget(m_nextButton);
    return rail;
}

void ResultWorkspaceDialog::buildReadingOptions()
{
    QStyle *st = style();
    auto *menu = new QMenu(m_textSizeButton);
    menu->setObjectName(QStringLiteral("vornReadingOptions"));
    m_textSizeGroup = new QActionGroup(menu);
    m_textSizeGroup->setExclusive(true);
    for (const K::TextPreset &preset : K::kTextPresets) {
        QAction *action = menu->addAction(B::tr(preset.text));
        action->setCheckable(true);
        action->setData(preset.scale);
        m_textSizeGroup->addAction(action);
    }
    connect(m_textSizeGroup, &QActionGroup::triggered, this,
            [this](QAction *action) { setReportTextScale(action->data().toDouble()); });
    menu->addSeparator();
    m_smoothAction = menu->addAction(st->standardIcon(QStyle::SP_BrowserReload), B::tr(K::kSmoothScrolling));
    m_smoothAction->setObjectName(QStringLiteral("vornSmoothScrollingAction"));
    m_smoothAction->setCheckable(true);
    // A menu draws an action's icon where its check mark goes, so the state
    // of this switch would not show: the menu shows the check instead.
    m_smoothAction->setIconVisibleInMenu(false);
    m_smoothAction->setChecked(m_preferences->smoothScrolling());
    m_smoothAction->setToolTip(B::tr(K::kSmoothScrollingTip));
    connect(m_smoothAction, &QAction::toggled, this, &ResultWorkspaceDialog::saveSmoothScrollingPreference);
    QAction *help = menu->addAction(st->standardIcon(QStyle::SP_DialogHelpButton), B::tr(K::kKeyboardShortcuts));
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
    if (m_presentation)
        m_presentation->applyReportTypography(scale);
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
    const SmoothReportScrollArea::ReadingPosition position = m_scroll->readingPosition();
    const double s = clampReportTextScale(scale);
    // The page where the reader is takes the size at once: its labels
    // their fonts, the rows and grids their arrangement, then one layout
    // and the reader's place put back, with no painting in between.
    const bool updates = m_page->updatesEnabled();
    m_page->setUpdatesEnabled(false);
    if (m_presentation) {
        // Where the reader is first; the rest of the page follows in idle
        // slices, nearest first, each keeping the reader's place.
        QList<QLabel *> near;
        QList<QPair<int, QLabel *>> far;
        // Smaller text brings up what is below the view now.
        const double before = m_presentation->scale();
        const int top = m_scroll->verticalScrollBar()->value();
        const int view = m_scroll->viewport()->height();
        const int above = int(view * K::kTypesetMarginViews);
        const int below = int(view * (qMax(0.0, before / s - 1.0) + K::kTypesetMarginViews));
        for (QLabel *label : m_page->findChildren<QLabel *>()) {
            const int y = label->mapTo(m_page, QPoint(0, 0)).y();
            const int bottom = y + label->height();
            const int distance = bottom < top ? top - bottom : qMax(0, y - (top + view));
            if (!label->isVisibleTo(m_page))
                far << qMakePair(std::numeric_limits<int>::max(), label);
            else if ((bottom < top && distance <= above) || (bottom >= top && distance <= below))
                near << label;
            else
                far << qMakePair(distance, label);
        }
        std::stable_sort(far.begin(), far.end(), [](const QPair<int, QLabel *> &a, const QPair<int, QLabel *> &b) {
            return a.first < b.first;
        });
        QList<QLabel *> later;
        for (const auto &entry : qAsConst(far))
            later << entry.second;
        m_presentation->applyReportTypographyInSteps(s, near, later);
    }
    for (QWidget *host : {m_conversationFlowHost, m_programPhaseHost}) {
        if (auto *flow = host ? dynamic_cast<FlowLayout *>(host->layout()) : nullptr)
            flow->setColumnWidthFactor(s);
    }
    m_textSizeButton->setText(textSizeButtonText(s));
    m_textScaleApplied = true;
    m_preferences->setResultTextScale(s);
    m_page->updateGeometry();
    if (m_presentation)
        m_presentation->applyPendingNow();
    keepReadingPosition(position);
    m_page->setUpdatesEnabled(updates);
    if (m_presentation && m_presentation->hasPendingTypography())
        scheduleTypesetSlice(0);
}

void ResultWorkspaceDialog::scheduleTypesetSlice(int delayMs)
{
    if (!m_typesetSlices) {
        m_typesetSlices = new QTimer(this);
        m_typesetSlices->setSingleShot(true);
        connect(m_typesetSlices, &QTimer::timeout, this, &ResultWorkspaceDialog::typesetNextSlice);
    }
    m_typesetSlices->start(delayMs);
}

void ResultWorkspaceDialog::typesetNextSlice()
{
    if (isPageSettled())
        return;
    // A glide is not disturbed: the slice waits until it has landed.
    if (m_scroll->isGliding()) {
        scheduleTypesetSlice(K::kTypesetSliceRetryMs);
        return;
    }
    // What the reader looks at stays where it is while the page around it
    // takes the size.
    const SmoothReportScrollArea::ReadingPosition position = m_scroll->readingPosition();
    const bool held = m_scroll->isHoldingReadingPosition();
    if (m_presentation && m_presentation->hasPendingTypography()) {
        m_presentation->typesetPendingSlice(K::kTypesetSliceMs, K::kTypesetSliceLabels);
    } else {
        QList<QLabel *> translated;
        m_pass.applyPendingLabels(K::kTypesetSliceMs, K::kTypesetSliceLabels, &translated);
        if (m_presentation)
            m_presentation->applyReportTypographyTo(translated);
    }
    if (m_presentation)
        m_presentation->applyPendingNow();
    else
        settleLayout();
    if (position.widget)
        m_scroll->keepReadingPosition(position, held ? K::kReadingHoldMs : 0);
    if (!isPageSettled())
        scheduleTypesetSlice(0);
}

bool ResultWorkspaceDialog::isPageSettled() const
{
    return (!m_presentation || !m_presentation->hasPendingTypography()) && !m_pass.hasPendingLabels();
}

void ResultWorkspaceDialog::keepReadingPosition(const SmoothReportScrollArea::ReadingPosition &position)
{
    if (!position.widget)
        return;
    settleLayout();
    m_scroll->keepReadingPosition(position, K::kReadingHoldMs);
    // The page settles over the next turns (grids reflow, rows made again):
    // the position is put back after each, unless the reader moved on.
    for (int delay : {0, K::kReadingSettleMs}) {
        QTimer::singleShot(delay, this, [this, position] {
            if (!position.widget || !m_scroll->isHoldingReadingPosition())
                return;
            settleLayout();
            m_scroll->keepReadingPosition(position, K::kReadingHoldMs);
        });
    }
}

void showReportShortcutHelp(WorkstationContext &context, QWidget *parent)
{
    context.messages().showDetailedMessage(MessagePresenter::Kind::Information, B::tr(K::kShortcutHelpTitle),
                                           B::tr(K::kShortcutHelpText), B::tr(K::kShortcutHelpDetails), parent);
}

void stepCheckedAction(QActionGroup *group, int step)
{
    if (!group)
        return;
    const QList<QAction *> actions = group->actions();
    const int target = steppedIndex(actions.indexOf(group->checkedAction()), step, actions.size());
    if (target >= 0)
        actions.at(target)->trigger();
}

void ResultWorkspaceDialog::setPresentationMode(bool clientView)
{
    const SmoothReportScrollArea::ReadingPosition position =
        m_scroll ? m_scroll->readingPosition() : SmoothReportScrollArea::ReadingPosition();
    setProperty("presentationMode", clientView ? QStringLiteral("client") : QStringLiteral("operator"));
    {
        const QSignalBlocker blocker(m_clientViewButton);
        m_clientViewButton->setChecked(clientView);
    }
    m_clientViewButton->setText(clientView ? B::tr(K::kClientView) : B::tr(K::kOperatorView));
    m_clientViewButton->setToolTip(clientView ? B::tr(K::kClientViewActiveTip) : B::tr(K::kOperatorViewActiveTip));
    for (QWidget *audit : {static_cast<QWidget *>(m_acquisitionCard), static_cast<QWidget *>(m_transparencyCard)}) {
        if (audit)
            audit->setVisible(!clientView);
    }
    m_detailsToggles.setClientView(clientView);
    style()->unpolish(this);
    style()->polish(this);
    update();
    keepReadingPosition(position);
}

QList<QPushButton *> ResultWorkspaceDialog::documentOrderButtons() const
{
    QList<QPushButton *> buttons;
    for (int index : K::kSelectorSectionOrder)
        buttons << m_sectionButtons.at(index);
    return buttons;
}

void ResultWorkspaceDialog::stepSection(int step)
{
    const QList<QPushButton *> buttons = documentOrderButtons();
    int checked = -1;
    for (int i = 0; i < buttons.size() && checked < 0; ++i) {
        if (buttons.at(i)->isChecked())
            checked = i;
    }
    const int target = steppedSection(checked, step, buttons.size());
    if (target >= 0 && target != qMax(checked, 0))
        buttons.at(target)->click();
}

void ResultWorkspaceDialog::wireProgress()
{
    m_progressTimer = new QTimer(this);
    m_progressTimer->setSingleShot(true);
    m_progressTimer->setInterval(K::kProgressThrottleMs);
    connect(m_progressTimer, &QTimer::timeout, this, &ResultWorkspaceDialog::updateSectionProgress);
    QScrollBar *bar = m_scroll->verticalScrollBar();
    connect(bar, &QScrollBar::sliderPressed, m_scroll, &SmoothReportScrollArea::stopSmoothScroll);
    connect(bar, &QScrollBar::actionTriggered, m_scroll, [this](int) { m_scroll->stopSmoothScroll(); });
    // Started only when idle, never restarted: at most one pass per 32 ms.
    connect(bar, &QScrollBar::valueChanged, this, [this] {
        if (!m_progressTimer->isActive())
            m_progressTimer->start();
    });
    connect(bar, &QScrollBar::rangeChanged, this,
            [this] { QTimer::singleShot(0, this, &ResultWorkspaceDialog::updateSectionProgress); });
    connect(m_previousButton, &QPushButton::clicked, this, [this] { stepSection(-1); });
    connect(m_nextButton, &QPushButton::clicked, this, [this] { stepSection(+1); });
    connect(m_chartsButton, &QPushButton::clicked, this, [this] {
        if (m_explorer)
            m_scroll->scrollReportToWidget(m_explorer);
    });
}

void ResultWorkspaceDialog::updateSectionProgress()
{
    QScrollBar *bar = m_scroll->verticalScrollBar();
    m_progress->setValue(reportProgressValue(bar->value(), bar->minimum(), bar->maximum()));
    const QList<QPushButton *> buttons = documentOrderButtons();
    QList<int> tops;
    for (QPushButton *button : buttons) {
        QWidget *target = m_sectionTargets.value(button);
        tops << (target && m_page && m_page->isAncestorOf(target) ? target->mapTo(m_page, QPoint(0, 0)).y() : -1);
    }
    const int current = currentSectionIndex(tops, sectionProbe(bar->value(), m_scroll->viewport()->height()));
    buttons.at(current)->setChecked(true);
    const QString text =
        sectionPositionText(B::tr(K::kSectionTitles[current]), current, buttons.size(), m_values.language);
    if (m_positionLabel->text() != text)
        m_positionLabel->setText(text);
    m_previousButton->setEnabled(current > 0);
    m_nextButton->setEnabled(current < buttons.size() - 1);
}

bool ResultWorkspaceDialog::saveReportLanguageChoice(const QString &code)
{
    const QString language = normalizeReportLanguage(code);
    if (code.isEmpty() || language == m_values.language)
        return false;
    const WaitCursor wait;
    const SmoothReportScrollArea::ReadingPosition position = m_scroll->readingPosition();
    m_preferences->setReportLanguage(language);
    m_values.language = language;
    // A new translator for what the program and its dialogs look up from
    // now on, then every built text from its English source.
    m_languageUi.reset();
    m_languageUi = std::make_unique<WorkspaceTranslator>(language, m_values.clientStrings, &m_pass);
    // Widgets that answer the language change set their texts again first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    m_shownReport = language == QLatin1String(K::kDefaultReportLanguage)
                        ? m_values.report
                        : translateJsonValue(m_values.report, language, m_values.clientStrings).toObject();
    showChartsInLanguage(m_page);
    // Every text but the page's labels away from the reader's place at
    // once; those follow in idle slices, nearest first (a label's new text
    // lays it out again, which is what a switch costs).
    QHash<const QLabel *, int> distance;
    const int top = m_scroll->verticalScrollBar()->value();
    const int view = m_scroll->viewport()->height();
    for (QLabel *label : m_page->findChildren<QLabel *>()) {
        const int y = label->mapTo(m_page, QPoint(0, 0)).y();
        const int bottom = y + label->height();
        if (!label->isVisibleTo(m_page))
            distance.insert(label, std::numeric_limits<int>::max());
        else if (bottom < top - view * K::kTypesetMarginViews || y > top + view * (1 + K::kLanguageBelowViews))
            distance.insert(label, bottom < top ? top - bottom : y - top - view);
    }
    m_pass.apply(this, language, m_values.clientStrings,
                 [&distance](const QLabel *label) { return distance.contains(label); });
    m_pass.sortPendingLabels([&distance](const QLabel *label) { return distance.value(label); });
    retranslateOwnTexts();
    if (m_presentation)
        m_presentation->applyReportTypography(m_presentation->scale());
    // Widgets that make their rows again once laid out show them in the
    // language too.
    QTimer::singleShot(0, this, [this] {
        m_pass.apply(m_page, m_values.language, m_values.clientStrings,
                     [this](const QLabel *label) { return m_pass.isPending(label); });
    });
    keepReadingPosition(position);
    if (m_pass.hasPendingLabels())
        scheduleTypesetSlice(0);
    return true;
}

void ResultWorkspaceDialog::retranslateOwnTexts()
{
    // Texts the workspace sets itself from the language: the language
    // items' prefix and choice, the notice, the reading aids.
    const QString prefix = reportLanguagePrefix(m_values.language);
    {
        const QSignalBlocker blocker(m_languageSelector);
        for (int i = 0; i < m_languageSelector->count() && i < int(std::size(K::kReportLanguages)); ++i) {
            m_languageSelector->setItemText(i, prefix + B::tr(K::kReportLanguages[i].text));
            if (m_languageSelector->itemData(i).toString() == m_values.language)
                m_languageSelector->setCurrentIndex(i);
        }
    }
    m_languageNotice->setVisible(m_values.language != QLatin1String(K::kDefaultReportLanguage));
    m_dock->retranslate();
    m_printActions->setLanguage(m_values.language, m_shownReport);
    const bool clientView = property("presentationMode").toString() == QLatin1String("client");
    m_clientViewButton->setText(clientView ? B::tr(K::kClientView) : B::tr(K::kOperatorView));
    m_clientViewButton->setToolTip(clientView ? B::tr(K::kClientViewActiveTip) : B::tr(K::kOperatorViewActiveTip));
    if (m_textScaleApplied)
        m_textSizeButton->setText(textSizeButtonText(m_presentation ? m_presentation->scale() : 1.0));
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
}

void ResultWorkspaceDialog::setSectionTarget(int index, QWidget *target)
{
    if (index >= 0 && index < m_sectionButtons.size())
        m_sectionTargets.insert(m_sectionButtons.at(index), target);
}

void ResultWorkspaceDialog::buildPage()
{
    // One host per section, in document order; each section's cards are
    // built into its host when it is needed or when the window is idle.
    m_scheduler = new WorkspaceSectionScheduler(
        this,
        [this](QVBoxLayout *column, const WorkspaceSectionScheduler::Step &step) {
            const WorkspaceTranslator::Hold hold(m_languageUi.get());
            m_placed.clear();
            const WorkspaceBuild build{m_values,       column,       m_presentation,    this,
                                       m_narration,    m_viewer,     &m_detailsToggles, &m_placed,
                                       &m_shownReport, m_workstation};
            return step(build);
        },
        [this](int documentIndex, int firstItem) { finishSlice(documentIndex, firstItem); },
        [this] { settleLayout(); });
    m_scheduler->addSections(K::kSectionCount, m_pageLayout, m_pageLayout->spacing());
    using Build = const WorkspaceBuild &;
    const auto card = [this](int documentIndex, std::function<void(Build)> build) {
        m_scheduler->addStep(documentIndex, WorkspaceSectionScheduler::once(std::move(build)));
    };
    card(0, [this](Build build) {
        ConsultationExplorer *explorer = nullptr;
        build.page->addWidget(OverviewCards::buildAtGlanceCard(build, &explorer));
        m_explorer = explorer;
    });
    card(0, [](Build build) { build.page->addWidget(OverviewCards::buildDecisionBoard(build)); });
    card(0, [](Build build) { build.page->addWidget(OverviewCards::buildProfileCard(build)); });
    card(1, [](Build build) { build.page->addWidget(DriverCards::buildDriversCard(build)); });
    card(1, [](Build build) { build.page->addWidget(DriverCards::buildPreventionCard(build)); });
    card(1, [](Build build) { build.page->addWidget(HealthContextCards::buildHealthContextCard(build)); });
    // A card built in parts, one part a slice.
    const auto cardInParts = [this](int documentIndex, std::function<ResultCardParts(Build)> begin) {
        auto parts = std::make_shared<std::unique_ptr<ResultCardParts>>();
        m_scheduler->addStep(documentIndex, [parts, begin = std::move(begin)](Build build) {
            if (!*parts)
                *parts = std::make_unique<ResultCardParts>(begin(build));
            return (*parts)->buildNext(build);
        });
    };
    cardInParts(2, [](Build build) { return HealthContextCards::symptomReviewParts(build); });
    cardInParts(3, [this](Build build) { return DiscussionGuideCard::parts(build, &m_conversationFlowHost); });
    cardInParts(4, [](Build build) { return LifestyleCards::lifestylePlanParts(build); });
    card(4,
         [this](Build build) { build.page->addWidget(LifestyleCards::buildProgramCard(build, &m_programPhaseHost)); });
    card(4, [](Build build) { build.page->addWidget(ActionPathCard::build(build)); });
    card(4, [](Build build) { build.page->addWidget(ReportContextCard::build(build)); });
    card(4, [this](Build build) {
        build.page->addWidget(ConsultationOverviewCard::build(build, &m_transparencyCard));
        if (m_transparencyCard)
            m_transparencyCard->setVisible(property("presentationMode").toString() != QLatin1String("client"));
    });
    card(5, [this](Build build) {
        build.page->addWidget(ClientContextCards::build(build, &m_acquisitionCard));
        if (m_acquisitionCard)
            m_acquisitionCard->setVisible(property("presentationMode").toString() != QLatin1String("client"));
    });
    card(5, [this](Build build) {
        PersonalPlanSection::buildPersonalPlanSection(m_values.report, m_values.client, build.page);
    });
    // The body-system browser, its frame first and then a system at a time,
    // then the 47 body topics as the last section.
    m_scheduler->addStep(6, [this](Build build) {
        if (m_browser)
            return m_browser->buildNextSystem(build);
        BodySystemBrowser *browser = BodySystemBrowser::beginBodySystemBrowser(m_values.report, build);
        browser->setSectionNavigation(m_sectionButtons.at(K::browser::kBrowserSectionButton), m_scroll);
        m_browser = browser;
        return browser->isComplete();
    });
    auto topics = std::make_shared<BodyTopicsSection>();
    m_scheduler->addStep(7, [this, topics](Build build) { return topics->buildNextPart(build, *m_workstation); });

    // The hint row closes the page.
    auto *hintRow = new QHBoxLayout;
    hintRow->addWidget(B::label(B::tr(K::kHint), QStringLiteral("vornResultHint")));
    hintRow->addStretch(1);
    auto *back = new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack), B::tr(K::kReturnToWorkspace));
    back->setObjectName(QStringLiteral("vornResultPrimaryButton"));
    back->setMinimumHeight(44);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
    hintRow->addWidget(back);
    m_pageLayout->addLayout(hintRow);

    // Each section button jumps to its section's host.
    for (int d = 0; d < K::kSectionCount; ++d)
        setSectionTarget(K::kSelectorSectionOrder[d], m_scheduler->host(d));
}

void ResultWorkspaceDialog::wireChartRows(QWidget *root)
{
    // A row of the overview charts opens its body system in the browser,
    // which is built first when it is not yet.
    const auto openRow = [this](int row) {
        ensureSectionsThrough(K::kBrowserDocumentIndex);
        if (m_browser)
            m_browser->selectReportListRow(row);
    };
    for (BodySystemProfileChart *chart : root->findChildren<BodySystemProfileChart *>())
        chart->setRowActivatedHandler(openRow);
    for (ResultTraceabilityChart *chart : root->findChildren<ResultTraceabilityChart *>())
        chart->setRowActivatedHandler(openRow);
}

void ResultWorkspaceDialog::showChartsInLanguage(QWidget *root)
{
    // The charts paint the report's own words, which no text pass reaches:
    // each is made again from the report in the shown language, in place.
    const auto swap = [](QWidget *old, QWidget *fresh) {
        fresh->setObjectName(old->objectName());
        fresh->setMinimumSize(old->minimumSize());
        fresh->setMaximumSize(old->maximumSize());
        QWidget *parent = old->parentWidget();
        QLayoutItem *item = parent && parent->layout() ? parent->layout()->replaceWidget(old, fresh) : nullptr;
        if (!item) {
            delete fresh;
            return;
        }
        delete item;
        delete old;
    };
    const QJsonArray systems = m_shownReport.value(QLatin1String(K::kKeyBodySystems)).toArray();
    for (BodySystemProfileChart *chart : root->findChildren<BodySystemProfileChart *>())
        swap(chart, new BodySystemProfileChart(systems));
    for (ResultTraceabilityChart *chart : root->findChildren<ResultTraceabilityChart *>())
        swap(chart, new ResultTraceabilityChart(systems));
    for (WellnessDriverChart *chart : root->findChildren<WellnessDriverChart *>())
        swap(chart, new WellnessDriverChart(m_shownReport.value(QLatin1String(K::kKeyDriverProfile)).toObject()));
    for (ConsultationDomainCompass *chart : root->findChildren<ConsultationDomainCompass *>())
        swap(chart, new ConsultationDomainCompass(m_shownReport.value(QLatin1String(K::kKeyDomains)).toObject()));
    wireChartRows(root);
}

int ResultWorkspaceDialog::sectionCount() const
{
    return m_scheduler ? m_scheduler->sectionCount() : 0;
}

bool ResultWorkspaceDialog::isSectionBuilt(int documentIndex) const
{
    return m_scheduler && m_scheduler->isSectionBuilt(documentIndex);
}

double ResultWorkspaceDialog::longestIdleSliceMs() const
{
    return m_scheduler ? m_scheduler->longestIdleSliceMs() : 0.0;
}

void ResultWorkspaceDialog::finishSlice(int documentIndex, int firstItem)
{
    QWidget *host = m_scheduler->host(documentIndex);
    QVBoxLayout *column = m_scheduler->column(documentIndex);
    // What the slice added: its cards' texts into the shown language, the
    // page typography at the current scale, and the links into the rest.
    QList<QWidget *> added;
    for (int i = firstItem; i < column->count(); ++i) {
        QLayoutItem *item = column->itemAt(i);
        if (item->widget()) {
            added << item->widget();
        } else if (QLayout *layout = item->layout()) {
            for (int j = 0; j < layout->count(); ++j) {
                if (QWidget *widget = layout->itemAt(j)->widget())
                    added << widget;
            }
        }
    }
    for (QWidget *widget : qAsConst(added)) {
        if (m_values.language != QLatin1String(K::kDefaultReportLanguage))
            showChartsInLanguage(widget);
        else
            wireChartRows(widget);
    }
    // The whole section when the slice added cards (a card may place
    // widgets in rows of rows; what was translated and typeset before is
    // found as it was and left alone), else what a part of a step placed
    // inside what is there.
    if (added.isEmpty()) {
        // Only what the part placed: each widget with what it holds.
        QList<QLabel *> labels;
        for (QWidget *widget : qAsConst(m_placed)) {
            m_pass.apply(widget, m_values.language, m_values.clientStrings, true);
            if (auto *label = qobject_cast<QLabel *>(widget))
                labels << label;
            labels << widget->findChildren<QLabel *>();
        }
        if (m_presentation)
            m_presentation->applyReportTypographyTo(labels);
        // Shown now, as a widget added to a shown one would be right after
        // the slice, so that its polish is part of the slice that made it.
        for (QWidget *widget : qAsConst(m_placed)) {
            QWidget *parent = widget->parentWidget();
            if (parent && parent->isVisible() && !widget->testAttribute(Qt::WA_WState_ExplicitShowHide))
                widget->show();
        }
    } else {
        m_pass.apply(host, m_values.language, m_values.clientStrings);
        if (m_presentation)
            m_presentation->applyReportTypographyTo(host);
    }
    // A section built in parts gets the pass over all of it once complete:
    // rows a part added to a list are read there.
    if (added.isEmpty() && !m_placed.isEmpty() && m_scheduler->isSectionBuilt(documentIndex))
        m_pass.apply(host, m_values.language, m_values.clientStrings);
    m_placed.clear();
    if (!added.isEmpty()) {
        host->show();
        // The section's jump target is its first card once there is one.
        if (firstItem == 0)
            setSectionTarget(K::kSelectorSectionOrder[documentIndex], added.first());
    }
    if (documentIndex == 0 && m_explorer && !m_explorer->openSectionHandler) {
        // The explorer asks for sections by their shortcut number (0 =
        // Alt+1) and for findings by body-system id.
        m_explorer->openSectionHandler = [this](int index) {
            if (index >= 0 && index < K::kSectionCount)
                m_sectionButtons.at(K::kShortcutSectionOrder[index])->click();
        };
        m_explorer->openFindingHandler = [this](const QString &id) {
            ensureSectionsThrough(K::kBrowserDocumentIndex);
            if (m_browser)
                m_browser->selectReportListRow(id);
        };
    }
    // Cards built into a page shown at a larger text size take its column
    // widths too.
    for (QWidget *host : {m_conversationFlowHost, m_programPhaseHost}) {
        if (auto *flow = host ? dynamic_cast<FlowLayout *>(host->layout()) : nullptr)
            flow->setColumnWidthFactor(m_presentation ? m_presentation->scale() : 1.0);
    }
}

bool ResultWorkspaceDialog::buildNextSlice()
{
    return m_scheduler && m_scheduler->buildNextSlice();
}

void ResultWorkspaceDialog::ensureSectionsThrough(int documentIndex)
{
    if (m_scheduler)
        m_scheduler->ensureSectionsThrough(documentIndex);
}

void ResultWorkspaceDialog::ensureAllSections()
{
    if (m_scheduler)
        m_scheduler->ensureAll();
}

void ResultWorkspaceDialog::scheduleIdleBuild()
{
    // Slices that ran before the first paint would hold it back: they start
    // once the window has been painted.
    m_idleBuildWanted = m_scheduler != nullptr;
    if (m_idleBuildWanted && m_painted)
        m_scheduler->scheduleIdleBuild(K::kIdleBuildStartMs);
}

void ResultWorkspaceDialog::settleLayout()
{
    // Layout requests run nested (a card's, then its section's, then the
    // page's and the scroll area's); two rounds settle them.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void ResultWorkspaceDialog::buildShortcuts()
{
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] {
        if (isFullScreen())
            m_fullScreenButton->click();
        else
            accept();
    });
    auto *f11 = new QShortcut(QKeySequence(Qt::Key_F11), this);
    connect(f11, &QShortcut::activated, m_fullScreenButton, &QPushButton::click);
    for (int i = 0; i < K::kSectionCount; ++i) {
        auto *shortcut = new QShortcut(QKeySequence(Qt::ALT | (Qt::Key_1 + i)), this);
        shortcut->setObjectName(QStringLiteral("vornSectionShortcut%1").arg(i + 1));
        QPushButton *button = m_sectionButtons.at(K::kShortcutSectionOrder[i]);
        connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    }
    auto *view = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_V), this);
    connect(view, &QShortcut::activated, m_clientViewButton, &QPushButton::click);
    for (const QKeySequence &larger : {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}) {
        auto *shortcut = new QShortcut(larger, this);
        connect(shortcut, &QShortcut::activated, this, [this] { stepCheckedAction(m_textSizeGroup, +1); });
    }
    auto *smaller = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus), this);
    connect(smaller, &QShortcut::activated, this, [this] { stepCheckedAction(m_textSizeGroup, -1); });
    auto *standard = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), this);
    connect(standard, &QShortcut::activated, this, [this] {
        if (!m_textSizeGroup->actions().isEmpty())
            m_textSizeGroup->actions().first()->trigger();
    });

    // Alt+Left / Alt+Right step through the body systems of the browser.
    const struct
    {
        Qt::Key key;
        const char *button;
    } systemSteps[] = {{Qt::Key_Left, "vornPreviousSystem"}, {Qt::Key_Right, "vornNextSystem"}};
    for (const auto &step : systemSteps) {
        auto *shortcut = new QShortcut(QKeySequence(Qt::ALT | step.key), this);
        shortcut->setObjectName(QLatin1String(step.button) + QStringLiteral("Shortcut"));
        const QString name = QLatin1String(step.button);
        connect(shortcut, &QShortcut::activated, this, [this, name] {
            ensureSectionsThrough(K::kBrowserDocumentIndex);
            if (auto *button = findChild<QPushButton *>(name))
                button->click();
        });
    }

    // Shortcuts work anywhere on the page, whatever has the focus.
    QWidget *consultationPage = findChild<QWidget *>(QStringLiteral("scanConsultationPage"));
    const QList<QShortcut *> shortcuts = findChildren<QShortcut *>();
    for (QShortcut *shortcut : shortcuts) {
        shortcut->setParent(consultationPage);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    }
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

void ResultWorkspaceDialog::toggleWorkspaceFullScreen(QDialog *dialog, QPushButton *button, QLabel *badge)
{
    if (dialog->isFullScreen()) {
        dialog->showNormal();
        QScreen *screen = dialog->windowHandle() ? dialog->windowHandle()->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect();
        dialog->resize(windowedWorkspaceSize(screen ? &area : nullptr));
        button->setText(B::tr(K::kFullScreen));
        button->setIcon(dialog->style()->standardIcon(QStyle::SP_TitleBarMaxButton));
        if (badge)
            badge->setText(B::tr(K::kWindowedBadge));
        return;
    }
    dialog->showFullScreen();
    button->setText(B::tr(K::kExitFullScreen));
    button->setIcon(dialog->style()->standardIcon(QStyle::SP_TitleBarNormalButton));
    if (badge)
        badge->setText(B::tr(K::kFullScreenBadge));
}
