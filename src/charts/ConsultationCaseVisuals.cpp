/*
 * Turns a saved consultation document into a page of three parts: a snapshot with filters and a
 * finding chooser, a routine ring with its legend, and cards for inputs shared between topics. The
 * constructor builds the parts from top to bottom and only then connects them. A click on a chart
 * segment becomes a click on the matching filter button, which refills the chooser, and the
 * chooser's current item decides what the detail labels show. The document's body systems are kept
 * in m_bodySystems, and chooser items refer to them by position. Navigation leaves the page
 * through openFindingHandler and openSectionHandler.
 */
#include "charts/ConsultationCaseVisuals.h"

#include "charts/CaseCategories.h"
#include "charts/ChartConstants.h"
#include "charts/ChartSupport.h"
#include "charts/ReportPresentation.h"
#include "charts/RoutineRing.h"
#include "charts/WellnessSnapshot.h"
#include "knowledge/IntakeFieldLabel.h"
#include "platform/PlainTextWidgets.h"
#include "platform/PlatformConstants.h"
#include "platform/TextCharacters.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonValue>
#include <QLabel>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace vornexa::charts;

namespace {

const char kVisualCard[] = "visualCard";

const char kFrameStyle[] =
    "QComboBox{background:white;color:#285a3e;border:1px solid #b5ccbf;border-radius:7px;padding:8px 28px 8px 10px;"
    "min-height:26px;font-size:11pt;}"
    "QComboBox:focus{border:2px solid #397b54;}"
    "QComboBox:disabled{color:#788b7d;background:#eff4f0;}"
    "QComboBox QAbstractItemView{background:white;color:#285a3e;selection-background-color:#dcece1;"
    "selection-color:#17452e;}";

// The %1 is replaced by the category colour when each button is styled, so this text must not
// contain another percent sign followed by a digit.
const char kFilterStyle[] = "QPushButton{border-left:5px solid %1;}"
                            "QPushButton:checked{background:#d9ecdf;border-color:#286543;color:#17452e;}";

// The numbers are those of findingCategoryIndex and also serve as button ids in the filter group.
// The default branch covers category 3, so a further category would silently take its label.
QString filterButtonLabel(int category)
{
    switch (category) {
    case 0: return ConsultationCaseVisuals::tr("Discuss first");
    case 1: return ConsultationCaseVisuals::tr("Support habits");
    case 2: return ConsultationCaseVisuals::tr("Review context");
    default: return ConsultationCaseVisuals::tr("Clarify intake");
    }
}

QString filterDescription(int category)
{
    switch (category) {
    case 0: return ConsultationCaseVisuals::tr("Start with these concerns");
    case 1: return ConsultationCaseVisuals::tr("Explore practical habits");
    case 2: return ConsultationCaseVisuals::tr("Review supplied context");
    default: return ConsultationCaseVisuals::tr("Complete missing context");
    }
}

QFrame *newCard(QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setProperty(kVisualCard, true);
    return card;
}

// Names joined for a card or legend cell. Past a dozen names, or past 120
// characters in one, the list is shortened: a card is read at a glance, and
// runaway input must not turn one label into megabytes of text to lay out.
QString joinedNames(const QStringList &names, const QString &separator)
{
    QStringList shown;
    for (int i = 0; i < names.size() && i < kListedNameCount; ++i) {
        const QString &name = names.at(i);
        // Compares lengths after cutting at 120 reader-visible characters, so a name of exactly
        // 120 stays whole. A longer one keeps 119 characters and the ellipsis takes the last
        // place.
        const bool longer = leftCharacters(name, kListedNameChars).size() < name.size();
        shown << (longer ? leftCharacters(name, kListedNameChars - 1) + QStringLiteral("\u2026") : name);
    }
    QString joined = shown.join(separator);
    // With 15 names, 12 are listed and the text ends with " (+3 more)".
    if (names.size() > kListedNameCount)
        joined += ConsultationCaseVisuals::tr(" (+%1 more)").arg(names.size() - kListedNameCount);
    return joined;
}

// Larger lists first; a stable sort keeps equal sizes in name order.
bool largerCategoryFirst(const QPair<QString, QStringList> &a, const QPair<QString, QStringList> &b)
{
    // The comparison has to stay strict: with >= two lists of equal size would each come before
    // the other, which std::stable_sort does not allow.
    return a.second.size() > b.second.size();
}

} // namespace

// The second object is accepted but not used; the page depends on the document alone.
ConsultationCaseVisuals::ConsultationCaseVisuals(const QJsonObject &document, const QJsonObject &, QWidget *parent)
    : ConsultationCaseVisuals(document, parent)
{ }

ConsultationCaseVisuals::ConsultationCaseVisuals(const QJsonObject &document, QWidget *parent)
    : QFrame(parent)
    , m_bodySystems(document.value(QStringLiteral("body_systems")).toArray())
{
    setObjectName(QStringLiteral("consultationCaseVisuals"));
    setProperty(platform::kPreserveLocalThemeProperty, true);
    setStyleSheet(QString::fromUtf8(kFrameStyle));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 8);
    layout->setSpacing(12);

    addVisualLabel(layout, tr("Your wellness consultation snapshot"), true);
    addVisualLabel(layout,
                   tr("See the whole consultation at a glance. Select a chart segment or category to explore the "
                      "recorded findings."),
                   false);
    // Creates the chooser, the filter group, the snapshot chart and the detail labels that the
    // wiring at the end of this constructor dereferences, so it has to run before that.
    buildSnapshotRow(layout, m_bodySystems, document);

    addVisualLabel(layout, tr("Daily routine discussion balance"), true);
    addVisualLabel(layout,
                   tr("This chart groups the saved routine findings. It describes discussion priorities, not health "
                      "percentages or treatment outcomes."),
                   false);
    buildRoutineRow(layout, document);

    addVisualLabel(layout, tr("Shared intake links across body-system topics"), true);
    addVisualLabel(layout,
                   tr("Each bar counts the body-system topics linked to one saved input category. Shared answers "
                      "connect the discussion; this is not a cause-and-effect or disease-risk chart."),
                   false);
    buildSharedInputs(layout, m_bodySystems);

    // Wiring.
    connect(m_chooser, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ConsultationCaseVisuals::findingDetailText);
    // The chooser is still empty here, so the index is -1 and the detail labels get their texts
    // for no selection. The filter call at the end of the constructor replaces them.
    findingDetailText(m_chooser->currentIndex());
    connect(m_open, &QPushButton::clicked, this, [this] {
        // Both the handler and the id are read at the moment of the click, so the handler may be
        // set after construction and the id follows the finding shown last.
        if (openFindingHandler)
            openFindingHandler(m_open->property("systemId").toString());
    });
    connect(m_filterGroup, &QButtonGroup::idClicked, this, &ConsultationCaseVisuals::filterFindingsByCategory);
    // The chart reports a negative category when nothing is selected, which maps to the "Show all
    // findings" button with id 4. The button is clicked rather than checked, because QButtonGroup
    // emits idClicked for clicks only; setChecked would move the highlight without filtering.
    m_snapshot->setCategorySelectedHandler([this](int category) {
        QAbstractButton *button = m_filterGroup->button(category < 0 ? 4 : category);
        if (button)
            button->click();
    });
    // Fills the chooser for the first time. It matches the "Show all findings" button, which was
    // checked while the row was built without any signal reaching the filter.
    filterFindingsByCategory(4);
}

ConsultationCaseVisuals::~ConsultationCaseVisuals() = default;

// Adds a wrapped label at the end of the layout and returns it, so that callers can name it or
// fill it later. The layout must already sit on a widget, directly or through a parent layout, for
// the label to get its parent here.
QLabel *ConsultationCaseVisuals::addVisualLabel(QBoxLayout *layout, const QString &text, bool heading)
{
    auto *label = new QLabel(text, layout->parentWidget());
    label->setWordWrap(true);
    showPlainText(label);
    label->setProperty("visualHeading", heading);
    // Ignoring the width hint lets a long text wrap inside its card instead of widening the card.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    layout->addWidget(label);
    return label;
}

// Builds two cards side by side: the chart with its filter buttons, and the details of the chosen
// finding. The detail labels start empty and are filled by findingDetailText.
void ConsultationCaseVisuals::buildSnapshotRow(QBoxLayout *layout, const QJsonArray &bodySystems,
                                               const QJsonObject &document)
{
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("consultationSnapshotRow"));
    row->setSpacing(14);
    layout->addLayout(row);

    // One counter for each finding category, so the list needs kFindingCategoryCount entries and
    // findingCategoryIndex must return 0 to 3. Every array entry is counted, even one without a
    // status, which keeps the sum equal to the number of body systems.
    QList<int> counts{0, 0, 0, 0};
    for (const QJsonValue &value : bodySystems)
        ++counts[findingCategoryIndex(value.toObject().value(QStringLiteral("status")).toString())];

    QFrame *snapshotCard = newCard(this);
    auto *snapshotLayout = new QVBoxLayout(snapshotCard);
    snapshotLayout->setContentsMargins(14, 12, 14, 12);
    snapshotLayout->setSpacing(8);
    addVisualLabel(snapshotLayout, tr("Discussion balance"), true);
    m_snapshot = new WellnessSnapshot(counts, snapshotCard);
    snapshotLayout->addWidget(m_snapshot);

    auto *filters = new QGridLayout;
    filters->setObjectName(QStringLiteral("consultationSnapshotFilters"));
    filters->setSpacing(8);
    snapshotLayout->addLayout(filters);
    m_filterGroup = new QButtonGroup(this);
    // In an exclusive group a click on the checked button leaves it checked, so the user cannot
    // end up with no filter selected.
    m_filterGroup->setExclusive(true);
    for (int i = 0; i < kFindingCategoryCount; ++i) {
        auto *cell = new QFrame(snapshotCard);
        auto *cellLayout = new QVBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        cellLayout->setSpacing(3);
        auto *button = new QPushButton(tr("%1 · %2").arg(counts.at(i)).arg(filterButtonLabel(i)), cell);
        button->setObjectName(QStringLiteral("consultationSnapshotFilter%1").arg(i));
        button->setCheckable(true);
        button->setProperty("categoryCount", counts.at(i));
        button->setAccessibleName(
            tr("%1: %2 saved topics. Filter findings.").arg(findingCategoryName(i), QString::number(counts.at(i))));
        button->setStyleSheet(QString::fromUtf8(kFilterStyle).arg(findingCategoryColor(i).name()));
        cellLayout->addWidget(button);
        addVisualLabel(cellLayout, filterDescription(i), false);
        // Two cells to a row: category 3 lands in row 1, column 1.
        filters->addWidget(cell, i / 2, i % 2);
        m_filterGroup->addButton(button, i);
    }
    auto *all = new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload), tr("Show all findings"), snapshotCard);
    all->setObjectName(QStringLiteral("consultationSnapshotAll"));
    all->setCheckable(true);
    all->setChecked(true);
    // Id 4 is the first number after the four categories. The chart handler in the constructor and
    // filterFindingsByCategory both rely on it meaning all findings.
    m_filterGroup->addButton(all, 4);
    snapshotLayout->addWidget(all);
    addVisualLabel(snapshotLayout,
                   tr("Colors show discussion priorities from the intake, not measured organ health. Missing "
                      "information is not a normal finding."),
                   false)
        ->setObjectName(QStringLiteral("consultationSnapshotCaption"));
    // Each card of the row ends with its content: the shorter one is not
    // stretched to the height of the other, which would leave a blank band.
    row->addWidget(snapshotCard, 1, Qt::AlignTop);

    QFrame *selectionCard = newCard(this);
    auto *selection = new QVBoxLayout(selectionCard);
    selection->setContentsMargins(16, 14, 16, 14);
    selection->setSpacing(10);
    m_selectionHeading = addVisualLabel(selection, tr("All recorded findings"), true);
    m_selectionHeading->setObjectName(QStringLiteral("consultationSnapshotSelection"));
    m_chooser = new QComboBox(selectionCard);
    m_chooser->setObjectName(QStringLiteral("consultationCaseChoice"));
    m_chooser->setAccessibleName(tr("Saved consultation finding"));
    // The width comes from the minimum length of 15 characters and not from the longest item, so a
    // long finding name does not force the card wider.
    m_chooser->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_chooser->setMinimumContentsLength(15);
    selection->addWidget(m_chooser);
    m_status = addVisualLabel(selection, QString(), true);
    m_status->setObjectName(QStringLiteral("consultationCaseStatus"));
    m_explanation = addVisualLabel(selection, QString(), false);
    m_explanation->setObjectName(QStringLiteral("consultationCaseExplanation"));
    addVisualLabel(selection, tr("Recorded context behind this finding"), true);
    m_links = addVisualLabel(selection, QString(), false);
    m_links->setObjectName(QStringLiteral("consultationCaseLinks"));
    m_open =
        new QPushButton(style()->standardIcon(QStyle::SP_ArrowForward), tr("View finding and actions"), selectionCard);
    m_open->setObjectName(QStringLiteral("consultationCaseOpen"));
    selection->addWidget(m_open);
    addVisualLabel(selection, tr("Intake completeness"), true);
    QLabel *completeness = addVisualLabel(selection, QString(), false);
    completeness->setObjectName(QStringLiteral("consultationSnapshotCompleteness"));
    auto *bar = new QProgressBar(selectionCard);
    bar->setObjectName(QStringLiteral("consultationSnapshotCoverageBar"));
    bar->setAccessibleName(tr("Recorded intake completeness, not a health score"));
    bar->setTextVisible(false);
    selection->addWidget(bar);
    const QJsonValue stored = document.value(QStringLiteral("input_completeness"));
    const double percent = stored.isDouble() ? stored.toDouble() : -1.0;
    // A missing value, a non-number or a figure outside 0 to 100 is reported as not recorded,
    // never as 0%. A stored 0 is a real figure and shows an empty bar; 87.5 is rounded to 88.
    if (stored.isDouble() && std::isfinite(percent) && percent >= 0.0 && percent <= 100.0) {
        const int shown = int(std::lround(percent));
        completeness->setText(tr("%1% of intake context completed").arg(shown));
        bar->setRange(0, 100);
        bar->setValue(shown);
        bar->setVisible(true);
    } else {
        completeness->setText(tr("Completeness not recorded in this result"));
        bar->setValue(0);
        bar->setVisible(false);
    }
    addVisualLabel(selection, tr("Complete missing answers with the client before drawing conclusions."), false);
    auto *intake = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogInfoView), tr("Review client intake"),
                                   selectionCard);
    intake->setObjectName(QStringLiteral("consultationSnapshotIntake"));
    connect(intake, &QPushButton::clicked, this, [this] {
        if (openSectionHandler)
            openSectionHandler(5);
    });
    selection->addWidget(intake);
    // Stretch 2 against the other card's 1 gives the details about two thirds of the row.
    row->addWidget(selectionCard, 2, Qt::AlignTop);
}

// Sorts the saved routine drivers into five groups, then shows the same counts twice: as a ring
// and as legend cells that also list the routine names.
void ConsultationCaseVisuals::buildRoutineRow(QBoxLayout *layout, const QJsonObject &document)
{
    const QJsonArray drivers =
        document.value(QStringLiteral("routine_driver_profile")).toObject().value(QStringLiteral("drivers")).toArray();
    QList<int> counts{0, 0, 0, 0, 0};
    QVector<QStringList> labels(kRoutineCategoryCount);
    QSet<QString> seen;
    for (const QJsonValue &value : drivers) {
        const QJsonObject driver = value.toObject();
        const QString field = driver.value(QStringLiteral("field")).toString().trimmed();
        // The first entry for a field wins. A later one with the same trimmed field is dropped
        // even if its status or answer differs, so no routine is counted twice.
        if (field.isEmpty() || seen.contains(field))
            continue;
        seen.insert(field);
        int category = routineCategoryIndex(driver.value(QStringLiteral("status")).toString());
        // The saved status counts only when recorded is the JSON value true and recorded_value is
        // a string holding a real answer. A driver with recorded true and the answer "Not sure"
        // therefore goes to group 4 whatever its status says. A recorded_value that is not a
        // string reads as empty and goes there too.
        if (driver.value(QStringLiteral("recorded")) != QJsonValue(true)
            || !isRecordedAnswer(driver.value(QStringLiteral("recorded_value")).toString()))
            category = 4;
        ++counts[category];
        labels[category].append(driver.value(QStringLiteral("label")).toString());
    }

    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("consultationRoutineRow"));
    layout->addLayout(row);
    // The ring keeps its own size; the legend, added with stretch 1, takes the remaining width.
    row->addWidget(new RoutineRing(counts, this), 0, Qt::AlignCenter);
    auto *legendHost = new QWidget(this);
    auto *legend = new QGridLayout(legendHost);
    legend->setObjectName(QStringLiteral("consultationRoutineLegend"));
    legend->setSpacing(10);
    for (int j = 0; j < kRoutineCategoryCount; ++j) {
        QFrame *cell = newCard(legendHost);
        auto *cellLayout = new QVBoxLayout(cell);
        QLabel *heading = addVisualLabel(cellLayout, tr("%1 · %2").arg(counts.at(j)).arg(routineCategoryName(j)), true);
        heading->setObjectName(QStringLiteral("consultationRoutineCount%1").arg(j));
        heading->setProperty("count", counts.at(j));
        heading->setStyleSheet(QStringLiteral("color:%1;").arg(routineCategoryColor(j).name()));
        addVisualLabel(cellLayout,
                       labels.at(j).isEmpty() ? tr("No routines in this category")
                                              : joinedNames(labels.at(j), QStringLiteral(", ")),
                       false);
        // The fifth cell stands alone in row 2, column 0.
        legend->addWidget(cell, j / 2, j % 2);
    }
    row->addWidget(legendHost, 1);

    // Five zero counts look like a result, so the note tells the reader that nothing was saved. It
    // depends on the saved array being empty, not on the counts.
    if (drivers.isEmpty())
        addVisualLabel(layout,
                       tr("Routine details were not saved in this report. Zero displayed categories do not mean "
                          "normal health."),
                       false);
    auto *review =
        new QPushButton(style()->standardIcon(QStyle::SP_ArrowForward), tr("Review each recorded routine"), this);
    review->setObjectName(QStringLiteral("consultationReviewRoutines"));
    connect(review, &QPushButton::clicked, this, [this] {
        if (openSectionHandler)
            openSectionHandler(1);
    });
    layout->addWidget(review, 0, Qt::AlignLeft);
}

// Inverts the saved data: body systems list their input fields, while the cards need the topics
// for each field. The fields linked to the most topics get the cards.
void ConsultationCaseVisuals::buildSharedInputs(QBoxLayout *layout, const QJsonArray &bodySystems)
{
    QMap<QString, QStringList> linked;
    for (const QJsonValue &value : bodySystems) {
        const QJsonObject element = value.toObject();
        const QString name = element.value(QStringLiteral("name")).toString();
        // Starts anew for each body system, so a topic that cites one field in three evidence
        // entries adds its name once. The length of a name list is thus the number of linked
        // topics and cannot exceed the number of body systems, which is the upper end of the bar.
        QSet<QString> fields;
        for (const QJsonValue &evidence : element.value(QStringLiteral("evidence")).toArray()) {
            const QString field = evidence.toObject().value(QStringLiteral("field")).toString().trimmed();
            if (field.isEmpty() || fields.contains(field))
                continue;
            fields.insert(field);
            linked[field].append(name);
        }
    }
    if (linked.isEmpty()) {
        addVisualLabel(layout, tr("No saved cross-topic input links are available."), false);
        return;
    }
    // QMap iterates in ascending code-unit order of the field names.
    QVector<QPair<QString, QStringList>> ordered;
    for (auto it = linked.cbegin(); it != linked.cend(); ++it)
        ordered.append(qMakePair(it.key(), it.value()));
    // Sizes bmi 2, diet 2, sleep 3 come out as sleep, bmi, diet. With an unstable sort, ties could
    // change places, and with them which fields make the cut below.
    std::stable_sort(ordered.begin(), ordered.end(), largerCategoryFirst);

    auto *host = new QWidget(this);
    auto *grid = new QGridLayout(host);
    grid->setObjectName(QStringLiteral("consultationConnectionGrid"));
    grid->setSpacing(10);
    grid->setContentsMargins(0, 0, 0, 0);
    const int elements = bodySystems.size();
    // Fields after the first six in this order get no card.
    for (int j = 0; j < std::min(int(ordered.size()), kCaseSharedInputCards); ++j) {
        const QString &field = ordered.at(j).first;
        const QStringList &names = ordered.at(j).second;
        QFrame *card = newCard(host);
        auto *cardLayout = new QVBoxLayout(card);
        addVisualLabel(cardLayout, inputFieldLabel(field), true);
        addVisualLabel(cardLayout, tr("Linked to %1 of %2 body-system topics").arg(names.size()).arg(elements), false);
        auto *bar = new QProgressBar(card);
        bar->setObjectName(QStringLiteral("consultationSharedInputBar"));
        // QProgressBar shows a busy animation for a range of 0 to 0, so the upper end is kept at 1
        // or more.
        bar->setRange(0, std::max(elements, 1));
        bar->setValue(names.size());
        bar->setTextVisible(false);
        // Both values go into one arg call. Chained calls would also replace a "%2" that happens
        // to be part of a field label from the document.
        bar->setAccessibleName(
            tr("%1: %2 linked topics, not severity").arg(inputFieldLabel(field), QString::number(names.size())));
        cardLayout->addWidget(bar);
        addVisualLabel(cardLayout, joinedNames(names, QStringLiteral("  \u2022  ")), false);
        grid->addWidget(card, j / 2, j % 2);
    }
    layout->addWidget(host);
}

// Registers the grids and rows for rearrangement on narrow widths and keeps the presentation for
// findingDetailText. A null argument changes nothing, so an earlier presentation stays in use.
void ConsultationCaseVisuals::setPresentation(ReportPresentation *presentation)
{
    if (!presentation)
        return;
    m_presentation = presentation;
    // The layouts are found by the object names given in the build methods, so a name changed
    // there must change here too. The connection grid does not exist when no input links were
    // saved, and its lookup then yields null.
    const auto grid = [this](const char *name) { return findChild<QGridLayout *>(QLatin1String(name)); };
    const auto box = [this](const char *name) { return findChild<QBoxLayout *>(QLatin1String(name)); };
    presentation->adaptGridLayout(grid("consultationRoutineLegend"), kCaseGridColumnWidth);
    presentation->adaptGridLayout(grid("consultationConnectionGrid"), kCaseGridColumnWidth);
    presentation->adaptGridLayout(grid("consultationSnapshotFilters"), kCaseFilterColumnWidth);
    presentation->adaptBoxLayout(box("consultationSnapshotRow"), kCaseRowStackWidth);
    presentation->adaptBoxLayout(box("consultationRoutineRow"), kCaseRowStackWidth);
}

// Shows one category, or every finding for id 4, in the chart, the chooser, the heading and the
// details. Filter buttons reach it through the group's idClicked signal, chart segments through a
// click on the matching button.
void ConsultationCaseVisuals::filterFindingsByCategory(int category)
{
    const int wanted = category == 4 ? -1 : category;
    m_snapshot->setSelectedCategory(wanted);
    // Clearing the list and adding its first item both change the current index. Unblocked, each
    // change would refresh the details from a half-filled list; instead they are refreshed once,
    // after the list is complete.
    const bool wasBlocked = m_chooser->blockSignals(true);
    m_chooser->clear();
    int added = 0;
    for (int i = 0; i < m_bodySystems.size(); ++i) {
        const QJsonObject element = m_bodySystems.at(i).toObject();
        if (wanted >= 0 && findingCategoryIndex(element.value(QStringLiteral("status")).toString()) != wanted)
            continue;
        // Each item carries its position in m_bodySystems, because rows shift under a filter. If
        // only entries 1 and 4 match, rows 0 and 1 carry 1 and 4.
        m_chooser->addItem(drawnText(element.value(QStringLiteral("name")).toString()), i);
        ++added;
    }
    // The placeholder carries -1, which findingDetailText treats as no selection.
    if (added == 0)
        m_chooser->addItem(tr("No findings in this category"), -1);
    m_chooser->setEnabled(added > 0);
    m_selectionHeading->setText(wanted < 0
                                    ? tr("All recorded findings · %1").arg(added)
                                    : tr("%1 · %2 findings").arg(findingCategoryName(wanted), QString::number(added)));
    // Called directly because signals are still blocked, and because row 0 may now stand for
    // another finding although the index is the same.
    findingDetailText(m_chooser->currentIndex());
    m_chooser->blockSignals(wasBlocked);
}

// Fills the status, explanation, links and button for the chooser's current item. The argument is
// tested only for being negative; the finding itself comes from currentData, so callers must pass
// the current index.
void ConsultationCaseVisuals::findingDetailText(int chooserIndex)
{
    const int elementIndex = chooserIndex >= 0 ? m_chooser->currentData().toInt() : -1;
    // With no valid position the object stays empty, and every lookup below then falls through to
    // its text for missing data.
    const QJsonObject element = elementIndex >= 0 && elementIndex < m_bodySystems.size()
                                    ? m_bodySystems.at(elementIndex).toObject()
                                    : QJsonObject();

    if (element.isEmpty())
        m_status->setText(tr("No finding selected"));
    else
        m_status->setText(
            findingCategoryName(findingCategoryIndex(element.value(QStringLiteral("status")).toString())));

    QString explanation;
    // The first key with text wins, in this order. A summary of spaces only is trimmed to nothing,
    // and the basis is tried next.
    for (const char *key : {"plain_language_summary", "basis", "explanation"}) {
        explanation = element.value(QLatin1String(key)).toString().trimmed();
        if (!explanation.isEmpty())
            break;
    }
    m_explanation->setText(explanation.isEmpty() ? tr("No saved explanation is available. Clarify the intake before "
                                                      "discussing this area.")
                                                 : explanation);

    QStringList fields;
    // Repeated fields are dropped but the saved order is kept, unlike on the shared input cards,
    // which are sorted.
    for (const QJsonValue &evidence : element.value(QStringLiteral("evidence")).toArray()) {
        const QString field = evidence.toObject().value(QStringLiteral("field")).toString().trimmed();
        if (field.isEmpty() || fields.contains(field))
            continue;
        fields.append(field);
    }
    QStringList shown;
    // qAsConst keeps the loop from detaching the list, which would copy it if its data were
    // shared.
    for (const QString &field : qAsConst(fields))
        shown.append(inputFieldLabel(field));
    m_links->setText(shown.isEmpty() ? tr("No input links recorded. This is not confirmation of normal organ function.")
                                     : shown.join(QStringLiteral("  \u2022  ")));

    const QString id = element.value(QStringLiteral("id")).toString().trimmed();
    // The click handler in the constructor reads this property. Disabling the button for an empty
    // id keeps a click from passing on an id that names no finding.
    m_open->setProperty("systemId", id);
    m_open->setEnabled(!id.isEmpty());

    // Applies the current scale again once the new texts are in place. Until setPresentation has
    // been called there is no scale to apply.
    if (m_presentation)
        m_presentation->applyReportTypography(m_presentation->scale());
}

// Decides whether a routine's answer counts as given. Spaces are collapsed and case is ignored, so
// "  Not   Sure " matches "not sure" and is rejected, while "No" and "0" are answers. The empty
// entry rejects missing values and blank text.
bool ConsultationCaseVisuals::isRecordedAnswer(const QString &value)
{
    static const QSet<QString> unrecorded{
        QString(),
        QStringLiteral("unknown"),
        QStringLiteral("not sure"),
        QStringLiteral("not recorded"),
        QStringLiteral("not supplied"),
        QStringLiteral("not provided"),
        QStringLiteral("n/a"),
        QStringLiteral("-"),
        QStringLiteral("select"),
        QStringLiteral("unsure"),
    };
    return !unrecorded.contains(value.simplified().toLower());
}

// Gives two fields a fixed wording of their own and takes every other name from intakeFieldName,
// raising just its first letter.
QString ConsultationCaseVisuals::inputFieldLabel(const QString &field)
{
    if (field == QLatin1String("client_narrative"))
        return tr("Concerns & goals");
    if (field == QLatin1String("bmi"))
        return tr("Entered height & weight / BMI");
    QString label = intakeFieldName(field);
    // An empty name has no first character to replace, so it is returned as it is.
    if (!label.isEmpty())
        label[0] = label.at(0).toUpper();
    return label;
}
