#include "results/ResultWorkspaceDialog.h"

#include "charts/FlowLayout.h"
#include "charts/ReportPresentation.h"
#include "consultation/ConsultationExplorer.h"
#include "consultation/core/ReportLanguageUi.h"
#include "results/ActionPathCard.h"
#include "results/ClientContextCards.h"
#include "results/ConsultationOverviewCard.h"
#include "results/DiscussionGuideCard.h"
#include "results/DriverCards.h"
#include "results/HealthContextCards.h"
#include "results/LifestyleCards.h"
#include "results/OverviewCards.h"
#include "results/PersonalPlanSection.h"
#include "results/ReportContextCard.h"
#include "results/ReportPreferences.h"
#include "results/ReportVoiceDock.h"
#include "results/ResultCardBuilders.h"
#include "results/ResultNarrationButtons.h"
#include "results/ResultPrintActions.h"
#include "results/ResultWorkspaceContext.h"
#include "results/ResultsConstants.h"
#include "results/SmoothReportScrollArea.h"
#include "results/WorkspaceBuild.h"
#include "results/WorkspaceReportHost.h"
#include "storage/MessagePresenter.h"
#include "storage/WorkstationContext.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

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
{
}

ResultWorkspaceDialog::~ResultWorkspaceDialog() = default;

std::unique_ptr<ResultWorkspaceDialog> ResultWorkspaceDialog::build(const ResultWorkspaceContext &context)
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

    auto preferences = std::make_unique<ReportPreferences>(context.preferencesOrganisation);
    WorkspaceValues values =
        WorkspaceValues::derive(context.record, preferences->reportLanguage(), context.sessionId, context.scanTime);
    // The language UI is installed before the first widget and removed with
    // the dialog, on every path out.
    auto languageUi = std::make_unique<ReportLanguageUi>(values.language, values.clientStrings);
    std::unique_ptr<ResultWorkspaceDialog> dialog(
        new ResultWorkspaceDialog(context, std::move(values), std::move(preferences), context.viewer));
    dialog->m_languageUi = std::move(languageUi);
    dialog->buildFrame(context);
    dialog->buildPage();
    dialog->buildShortcuts();
    // One style sheet, set once on the finished dialog.
    dialog->setStyleSheet(windowStyleSheet());
    return dialog;
}

int ResultWorkspaceDialog::run(const ResultWorkspaceContext &context)
{
    std::unique_ptr<ResultWorkspaceDialog> dialog = build(context);
    if (!dialog)
        return QDialog::Rejected;
    dialog->showOnViewerScreen(context.viewer);
    const int code = dialog->exec();
    dialog.reset();
    if (code == K::kReopenCode && context.reopen && context.viewer)
        QTimer::singleShot(0, context.viewer, context.reopen);
    return code;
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
    titles->addWidget(B::label(B::tr(K::kHeaderSubtitle)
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
    QPushButton *play = headerButton(QStyle::SP_MediaPlay, B::tr(K::kPlayComplete),
                                     QStringLiteral("vornResultHeaderButton"), 132);
    m_narration->setCompleteButton(play);

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(8);
    m_fullScreenButton = headerButton(QStyle::SP_TitleBarNormalButton, B::tr(K::kExitFullScreen),
                                      QStringLiteral("vornResultHeaderButton"), 108);
    connect(m_fullScreenButton, &QPushButton::clicked, this,
            [this] { toggleWorkspaceFullScreen(this, m_fullScreenButton, m_fullScreenBadge); });
    QPushButton *close = headerButton(QStyle::SP_DialogCloseButton, B::tr(K::kClose),
                                      QStringLiteral("vornResultCloseButton"), 92);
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
    flow->addWidget(B::label(B::tr(K::kNavLabel), QStringLiteral("vornSectionNavLabel"), false));
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    for (int i = 0; i < K::kSectionCount; ++i) {
        auto *button = new QPushButton(B::tr(K::kSectionButtons[i]));
        button->setProperty("sectionNav", true);
        button->setCheckable(true);
        if (i == K::kSectionCount - 1)
            button->setObjectName(QStringLiteral("vorn47TopicsNav"));
        group->addButton(button, i);
        flow->addWidget(button);
        m_sectionButtons << button;
        connect(button, &QPushButton::clicked, this, [this, button] {
            if (QWidget *target = m_sectionTargets.value(button))
                m_scroll->scrollReportToWidget(target);
        });
    }
    m_sectionButtons.first()->setChecked(true);
    m_clientViewButton = new QPushButton(B::tr(K::kClientView));
    m_clientViewButton->setObjectName(QStringLiteral("vornPresentationMode"));
    m_clientViewButton->setCheckable(true);
    flow->addWidget(m_clientViewButton);
    const struct {
        const char *text;
        const char *name;
    } tools[] = {{K::kTextSize, "vornTextSizeButton"}, {K::kCopy, "vornCopySummary"},
                 {K::kPrintExport, "vornPrintReports"}};
    QList<QPushButton *> toolButtons;
    for (const auto &tool : tools) {
        auto *button = new QPushButton(B::tr(tool.text));
        button->setObjectName(QString::fromLatin1(tool.name));
        button->setProperty("sectionNav", true);
        flow->addWidget(button);
        toolButtons << button;
    }
    ReportHost *host = context.reportHost;
    if (!host) {
        m_ownReportHost = std::make_unique<WorkspaceReportHost>(context.workstation);
        host = m_ownReportHost.get();
    }
    // The workspace is modal, so the record it was built from stays the
    // main window's current one while it runs.
    const QJsonObject record = m_values.record;
    m_printActions = new ResultPrintActions(
        *host, this, [record] { return record; }, m_values.report, m_values.language, this);
    m_printActions->attach(toolButtons.at(1), toolButtons.at(2));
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
    m_positionLabel = B::label(B::tr(K::kPositionStart), QStringLiteral("vornReportPosition"), false);
    m_positionLabel->setMinimumWidth(K::kPositionMinWidth);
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

bool ResultWorkspaceDialog::saveReportLanguageChoice(const QString &code)
{
    if (code == m_values.language)
        return false;
    m_preferences->setReportLanguage(code);
    done(K::kReopenCode);
    return true;
}

void ResultWorkspaceDialog::setSectionTarget(int index, QWidget *target)
{
    if (index >= 0 && index < m_sectionButtons.size())
        m_sectionTargets.insert(m_sectionButtons.at(index), target);
}

void ResultWorkspaceDialog::buildPage()
{
    const WorkspaceBuild build{m_values, m_pageLayout, m_presentation, this, m_narration, m_viewer};
    QVBoxLayout *page = m_pageLayout;

    ConsultationExplorer *explorer = nullptr;
    QFrame *atGlance = OverviewCards::buildAtGlanceCard(build, &explorer);
    page->addWidget(atGlance);
    page->addWidget(OverviewCards::buildDecisionBoard(build));
    page->addWidget(OverviewCards::buildProfileCard(build));
    QFrame *drivers = DriverCards::buildDriversCard(build);
    page->addWidget(drivers);
    page->addWidget(DriverCards::buildPreventionCard(build));
    page->addWidget(HealthContextCards::buildHealthContextCard(build));
    QFrame *symptoms = HealthContextCards::buildSymptomReviewCard(build);
    page->addWidget(symptoms);
    QFrame *discussion = DiscussionGuideCard::build(build, &m_conversationFlowHost);
    page->addWidget(discussion);
    QFrame *lifestyle = LifestyleCards::buildLifestylePlanCard(build);
    page->addWidget(lifestyle);
    page->addWidget(LifestyleCards::buildProgramCard(build, &m_programPhaseHost));
    page->addWidget(ActionPathCard::build(build));
    page->addWidget(ReportContextCard::build(build));
    page->addWidget(ConsultationOverviewCard::build(build, &m_transparencyCard));
    QWidget *clientRow = ClientContextCards::build(build, &m_acquisitionCard);
    page->addWidget(clientRow);
    PersonalPlanSection::buildPersonalPlanSection(m_values.report, m_values.client, page);

    // The hint row closes the page.
    auto *hintRow = new QHBoxLayout;
    hintRow->addWidget(B::label(B::tr(K::kHint), QStringLiteral("vornResultHint")));
    hintRow->addStretch(1);
    auto *back = new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack), B::tr(K::kReturnToWorkspace));
    back->setObjectName(QStringLiteral("vornResultPrimaryButton"));
    back->setMinimumHeight(44);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
    hintRow->addWidget(back);
    page->addLayout(hintRow);

    // Section buttons in creation order: Overview, Wellness Drivers, Symptom
    // Review, Consultation Findings, Client Profile, Lifestyle Plan; the
    // body-system browser and the 47 topics join with their sections.
    setSectionTarget(0, atGlance);
    setSectionTarget(1, drivers);
    setSectionTarget(2, symptoms);
    setSectionTarget(3, discussion);
    setSectionTarget(4, clientRow);
    setSectionTarget(5, lifestyle);

    // The explorer asks for sections by their shortcut number (0 = Alt+1).
    m_explorer = explorer;
    if (explorer) {
        explorer->openSectionHandler = [this](int index) {
            if (index >= 0 && index < K::kSectionCount)
                m_sectionButtons.at(K::kShortcutSectionOrder[index])->click();
        };
    }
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
        QSize size(K::kWindowedMaxWidth, K::kWindowedMaxHeight);
        if (screen) {
            const QRect area = screen->availableGeometry();
            size = QSize(qMin(area.width() - K::kWindowedMargin, K::kWindowedMaxWidth),
                         qMin(area.height() - K::kWindowedMargin, K::kWindowedMaxHeight));
        }
        dialog->resize(size);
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
