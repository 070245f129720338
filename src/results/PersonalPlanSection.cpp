/*
 * Turns the personalized consultation part of a JSON report into one card of Qt widgets and
 * appends it to the page. One build method works down the card: each block reads its member of the
 * plan, makes its widgets and adds them to the same column, so the order of the statements is the
 * order on the page. Small helpers turn arrays into texts, and scores into level names that are
 * set as widget properties. The client record supplies the name in the title and the answer
 * against which review times are compared. After the build, two buttons go on showing and hiding
 * their panels through signal connections.
 */
#include "results/PersonalPlanSection.h"

#include "consultation/core/ReportTranslation.h"
#include "platform/ClientValue.h"
#include "results/ResultCardBuilders.h"
#include "results/ResultsConstants.h"
#include "storage/JsonValues.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using B = ResultCardBuilders;

namespace {

// Used both for the button's first text and for its text after closing, so the two wordings cannot
// drift apart. It is kept as a plain literal and passed through the translation call at each use.
constexpr char kShowConsultationConversationGuide[] = "Show consultation conversation guide";

// Upper limit on the gap labels named in the closing status line. Labels past it are dropped
// without a sign that there were more.
constexpr int kMaxGaps = 8;

// Flattens an array of texts or of objects into one list. Each entry yields one item, so order and
// count are kept: an object without an action text, or an entry that is neither object nor string,
// becomes an empty item and still takes up a number in a column.
QStringList strings(const QJsonArray &array)
{
    QStringList result;
    for (const QJsonValue &entry : array) {
        // Today's actions may be objects with an "action" text.
        result << (entry.isObject() ? entry.toObject().value(QLatin1String("action")).toString() : entry.toString());
    }
    return result;
}

QLabel *caption(const QString &text)
{
    return B::propertyLabel(text, "personalSectionCaption", true);
}

// Number in a fixed square. The size is the same for every digit count, so the texts beside the
// numbers line up from row to row.
QLabel *indexLabel(int number, const char *property, int size)
{
    QLabel *label = B::propertyLabel(QString::number(number), property, true, false);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(size, size);
    return label;
}

} // namespace

// Maps a preparation score to a level: 85 and above is strong, 65 to 84 partial, below 65 limited.
// A score of 84 fails the first test and is not below 65, so it is partial. The result is a
// property value rather than display text, and is therefore left untranslated.
QString PersonalPlanSection::preparationLevel(int score)
{
    if (score >= 85)
        return QStringLiteral("strong");
    return score < 65 ? QStringLiteral("limited") : QStringLiteral("partial");
}

// Uses lower limits than the preparation level, so the two are not interchangeable: 80 is strong
// here but partial there, and 50 is partial here but limited there. Below 50 is limited, 50 to 79
// partial.
QString PersonalPlanSection::coverageLevel(int percent)
{
    if (percent < 50)
        return QStringLiteral("limited");
    return percent < 80 ? QStringLiteral("partial") : QStringLiteral("strong");
}

// Builds one titled column of numbered items; the kind goes into a property that tells the columns
// apart. An empty list gives a prompt in place of the items, so a column never stands with a bare
// title. The caller has to put the returned frame into a layout.
QFrame *PersonalPlanSection::makePersonalColumn(const QString &title, const QStringList &items, const QString &kind)
{
    QFrame *column = B::frame();
    column->setProperty("personalColumn", true);
    column->setProperty("personalKind", kind);
    QVBoxLayout *layout = B::vbox(column, 13, 10, 13, 11, 5);
    layout->addWidget(B::propertyLabel(title, "personalColumnTitle", true));
    if (items.isEmpty()) {
        layout->addWidget(B::propertyLabel(B::tr("Complete this part of the intake to personalize the conversation."),
                                           "personalColumnText", true));
    }
    for (int i = 0; i < items.size(); ++i) {
        // One call fills both markers in a single pass, so a percent marker inside an item's own
        // text stays as text. The first item, at index 0, is numbered 1.
        layout->addWidget(B::propertyLabel(QStringLiteral("%1.  %2").arg(QString::number(i + 1), items.at(i)),
                                           "personalColumnText", true));
    }
    // Takes up the spare height, which keeps the items at the top when a neighbouring column is
    // longer.
    layout->addStretch(1);
    return column;
}

// The page layout must not be null. Blocks that depend on a list are left out together with their
// caption when the list is empty, except the coverage and timeline captions, which are added in
// every case.
QFrame *PersonalPlanSection::buildPersonalPlanSection(const QJsonObject &report, const QJsonObject &client,
                                                      QVBoxLayout *pageLayout)
{
    // A missing or wrongly typed member converts to an empty object, so the lookups below fall
    // back to defaults instead of failing.
    const QJsonObject plan = report.value(QLatin1String("personalized_consultation")).toObject();
    const QJsonObject prep = plan.value(QLatin1String("consultation_preparation")).toObject();
    QFrame *card = B::frame(QStringLiteral("vornPersonalPlan"));
    QVBoxLayout *column = B::vbox(card, 20, 16, 20, 17, 10);
    column->addWidget(B::label(B::tr("PERSONALIZED CONSULTATION PLAN"), QStringLiteral("vornPersonalEyebrow")));
    column->addWidget(
        B::label(B::tr("A practical conversation for %1").arg(ClientValue(stringMember(client, "name")).quoted()),
                 QStringLiteral("vornPersonalTitle")));
    column->addWidget(B::label(stringMember(plan, "opening_statement"), QStringLiteral("vornPersonalOpening")));

    // A missing score, or one that is not a whole number, reads as 0: 72.5 would show as 0% with
    // the limited level.
    const int score = prep.value(QLatin1String("score")).toInt();
    QFrame *banner = B::frame(QStringLiteral("vornPreparationBanner"));
    banner->setProperty("preparationLevel", preparationLevel(score));
    QHBoxLayout *bannerRow = B::hbox(banner, 15, 11, 15, 11, 13);
    // The last percent sign has no digit after it, so it is not a marker and stays in the text: 72
    // becomes 72%.
    QLabel *scoreLabel = B::label(QStringLiteral("%1%").arg(score), QStringLiteral("vornPreparationScore"), false);
    scoreLabel->setAlignment(Qt::AlignCenter);
    scoreLabel->setFixedSize(64, 50);
    bannerRow->addWidget(scoreLabel);
    auto *stack = new QVBoxLayout;
    stack->setSpacing(2);
    stack->addWidget(B::label(stringMember(prep, "label"), QStringLiteral("vornPreparationTitle")));
    stack->addWidget(B::label(stringMember(prep, "explanation"), QStringLiteral("vornPreparationText")));
    stack->addWidget(B::label(stringMember(prep, "score_scope"), QStringLiteral("vornPreparationScope")));
    bannerRow->addLayout(stack, 1);
    column->addWidget(banner);

    column->addWidget(caption(B::tr("INTAKE COVERAGE BY CONSULTATION SECTION")));
    auto *coverage = new QGridLayout;
    coverage->setHorizontalSpacing(8);
    coverage->setVerticalSpacing(7);
    const QJsonArray completeness = arrayMember(plan, "consultation_completeness");
    for (int i = 0; i < completeness.size(); ++i) {
        const QJsonObject entry = completeness.at(i).toObject();
        const int percent = entry.value(QLatin1String("percent")).toInt();
        QFrame *cell = B::frame();
        cell->setProperty("coverageCard", true);
        cell->setProperty("coverageLevel", coverageLevel(percent));
        QVBoxLayout *cellColumn = B::vbox(cell, 10, 7, 10, 8, 2);
        cellColumn->addWidget(B::propertyLabel(stringMember(entry, "label"), "coverageName", true));
        // The percentage is taken from the report as it stands and not worked out from the two
        // counts. With 60, 3 and 5 the cell reads 60%, then 3/5 recorded.
        cellColumn->addWidget(B::propertyLabel(
            B::tr("%1%  \u00b7  %2/%3 recorded")
                .arg(QString::number(percent), QString::number(entry.value(QLatin1String("completed")).toInt()),
                     QString::number(entry.value(QLatin1String("total")).toInt())),
            "coverageValue", true));
        // Fills rows of three from left to right: the entry at index 4 lands in row 1, column 1,
        // both counted from 0.
        coverage->addWidget(cell, i / 3, i % 3);
    }
    column->addLayout(coverage);

    const QJsonObject voice = plan.value(QLatin1String("client_voice")).toObject();
    QStringList voiceItems;
    const QString concern = stringMember(voice, "primary_concern");
    const QString goal = stringMember(voice, "wellness_goal");
    // An answer equal to the not-recorded placeholder is left out instead of being quoted as the
    // client's words. The match is exact. When both answers hold it, the list stays empty and the
    // column shows its prompt.
    if (concern != QLatin1String(vornexa::results::kNotRecordedValue))
        voiceItems << B::tr("Concern: %1").arg(ClientValue(concern).quotedLines());
    if (goal != QLatin1String(vornexa::results::kNotRecordedValue))
        voiceItems << B::tr("Goal: %1").arg(ClientValue(goal).quotedLines());
    auto *columns = new QHBoxLayout;
    columns->setSpacing(8);
    // The three columns have the same stretch factor, so none is favoured when spare width is
    // shared out.
    columns->addWidget(makePersonalColumn(B::tr("CLIENT'S VOICE"), voiceItems, QStringLiteral("voice")), 1);
    columns->addWidget(makePersonalColumn(B::tr("TODAY'S PRACTICAL ACTIONS"),
                                          strings(arrayMember(plan, "today_actions")), QStringLiteral("action")),
                       1);
    columns->addWidget(makePersonalColumn(B::tr("SIMPLE FOLLOW-UP TRACKING"),
                                          strings(arrayMember(plan, "tracking_prompts")), QStringLiteral("tracking")),
                       1);
    column->addLayout(columns);

    const QJsonArray alignment = arrayMember(plan, "goal_alignment");
    if (!alignment.isEmpty()) {
        column->addWidget(caption(B::tr("HOW THE INTAKE CONNECTS TO THE PLAN")));
        auto *list = new QVBoxLayout;
        list->setSpacing(6);
        for (int i = 0; i < alignment.size(); ++i) {
            const QJsonObject entry = alignment.at(i).toObject();
            QFrame *row = B::frame();
            row->setProperty("goalAlignment", true);
            QHBoxLayout *rowLayout = B::hbox(row, 11, 8, 12, 8, 10);
            rowLayout->addWidget(indexLabel(i + 1, "alignmentIndex", 28));
            // All three texts go in through one call. With chained calls, a marker such as %2
            // inside the focus text would be replaced by the next value.
            rowLayout->addWidget(
                B::propertyLabel(B::tr("%1  \u00b7  %2\nNext step: %3")
                                     .arg(stringMember(entry, "focus"), stringMember(entry, "intake_basis"),
                                          stringMember(entry, "proposed_action")),
                                 "alignmentText", true),
                1);
            list->addWidget(row);
        }
        column->addLayout(list);
    }

    // Unlike the lists around it, this caption is not tied to its entries and appears even when
    // the timeline is empty.
    column->addWidget(caption(B::tr("PERSONALIZED ACTION TIMELINE")));
    auto *timeline = new QHBoxLayout;
    timeline->setSpacing(8);
    for (const QJsonValue &value : arrayMember(plan, "action_timeline")) {
        const QJsonObject entry = value.toObject();
        QFrame *cell = B::frame();
        cell->setProperty("timelineCard", true);
        QVBoxLayout *cellColumn = B::vbox(cell, 11, 9, 11, 10, 3);
        cellColumn->addWidget(B::propertyLabel(stringMember(entry, "period").toUpper(), "timelinePeriod", true));
        cellColumn->addWidget(B::propertyLabel(stringMember(entry, "title"), "timelineTitle", true));
        // The detail takes the spare height, so period and title stay at the top of cards whose
        // details differ in length.
        cellColumn->addWidget(B::propertyLabel(stringMember(entry, "detail"), "timelineText", true), 1);
        timeline->addWidget(cell);
    }
    column->addLayout(timeline);

    const QJsonArray evidence = arrayMember(plan, "action_evidence");
    if (!evidence.isEmpty()) {
        column->addWidget(caption(B::tr("ACTION TRACEABILITY  \u00b7  WHY EACH STEP IS HERE")));
        auto *list = new QVBoxLayout;
        list->setSpacing(7);
        for (int i = 0; i < evidence.size(); ++i) {
            const QJsonObject entry = evidence.at(i).toObject();
            QFrame *row = B::frame();
            row->setProperty("actionEvidence", true);
            QHBoxLayout *rowLayout = B::hbox(row, 12, 9, 13, 9, 11);
            rowLayout->addWidget(indexLabel(i + 1, "actionEvidenceIndex", 30));
            auto *stack2 = new QVBoxLayout;
            stack2->setSpacing(2);
            stack2->addWidget(B::propertyLabel(stringMember(entry, "action"), "actionEvidenceAction", true));
            stack2->addWidget(
                B::propertyLabel(B::tr("%1  \u00b7  Basis: %2  \u00b7  Evidence: %3")
                                     .arg(stringMember(entry, "focus"), stringMember(entry, "intake_basis"),
                                          stringMember(entry, "evidence_strength").toUpper()),
                                 "actionEvidenceBasis", true));
            rowLayout->addLayout(stack2, 1);
            // The badge text is the same on each row and does not depend on the entry.
            QLabel *badge =
                B::propertyLabel(B::tr("INTAKE  \u2192  FOCUS  \u2192  ACTION"), "traceabilityBadge", true, false);
            badge->setAlignment(Qt::AlignCenter);
            // Top alignment keeps the badge at its own height instead of letting it stretch with a
            // tall row.
            rowLayout->addWidget(badge, 0, Qt::AlignTop);
            list->addWidget(row);
        }
        column->addLayout(list);
    }

    const QJsonArray tracker = arrayMember(plan, "outcome_tracker");
    if (!tracker.isEmpty()) {
        column->addWidget(caption(B::tr("CLIENT-DEFINED OUTCOME TRACKER")));
        auto *list = new QVBoxLayout;
        list->setSpacing(8);
        for (const QJsonValue &value : tracker) {
            const QJsonObject entry = value.toObject();
            QFrame *row = B::frame();
            row->setProperty("outcomeTracker", true);
            QHBoxLayout *rowLayout = B::hbox(row, 12, 10, 12, 11, 4);
            rowLayout->addWidget(B::propertyLabel(stringMember(entry, "focus").toUpper(), "trackerFocus", true));
            rowLayout->addWidget(
                B::propertyLabel(B::tr("Track  \u00b7  %1").arg(stringMember(entry, "tracking_method")), "trackerText",
                                 true),
                1);
            // The review time is the client's follow-up answer as typed (or
            // the program's own prompt when there is none). The client's
            // answer is marked as the client's inside the caption: the
            // language pass translates the caption in whatever language the
            // page is shown in, now or after a switch, and shows the answer
            // as typed, even one that reads as a caption of the program.
            const QString window = stringMember(entry, "review_window");
            // Blanks around either text are ignored, so an answer typed with a trailing space
            // still matches; a difference in letter case does not. The test for an empty text is
            // needed because two empty texts would compare equal and count as an answer.
            const bool answered =
                !window.trimmed().isEmpty() && window.trimmed() == stringMember(client, "followup_preference").trimmed();
            QLabel *review = B::propertyLabel(
                B::tr("Review  \u00b7  %1").arg(answered ? markClientText(ClientValue(window).quoted()) : window),
                "trackerReview", true);
            rowLayout->addWidget(review);
            list->addWidget(row);
        }
        column->addLayout(list);
    }

    const QJsonArray script = arrayMember(plan, "conversation_script");
    if (!script.isEmpty()) {
        auto *toggle = new QPushButton(QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                                       B::tr(kShowConsultationConversationGuide));
        toggle->setObjectName(QStringLiteral("vornScriptToggle"));
        toggle->setCheckable(true);
        QFrame *panel = B::frame(QStringLiteral("vornScriptPanel"));
        auto *grid = new QGridLayout(panel);
        grid->setContentsMargins(12, 10, 12, 11);
        grid->setSpacing(7);
        for (int i = 0; i < script.size(); ++i) {
            const QJsonObject step = script.at(i).toObject();
            QFrame *cell = B::frame();
            cell->setProperty("scriptStep", true);
            QVBoxLayout *cellColumn = B::vbox(cell, 10, 8, 10, 9, 3);
            // The number comes from the report's own step member and not from the position in the
            // array; a step without one shows 0.
            cellColumn->addWidget(B::propertyLabel(
                QStringLiteral("%1  %2").arg(QString::number(step.value(QLatin1String("step")).toInt()),
                                             stringMember(step, "title").toUpper()),
                "scriptStepTitle", true));
            cellColumn->addWidget(B::propertyLabel(stringMember(step, "prompt"), "scriptStepPrompt", true), 1);
            grid->addWidget(cell, i / 3, i % 3);
        }
        // Matches the button's unchecked start. A widget hidden explicitly stays hidden when its
        // parent is shown, so the panel remains closed until the button is pressed.
        panel->hide();
        // The panel is the context object of the connection, so the connection ends when the panel
        // is destroyed and the captured pointer is not used after that.
        QObject::connect(toggle, &QPushButton::toggled, panel, [toggle, panel](bool checked) {
            panel->setVisible(checked);
            toggle->setText(checked ? B::tr("Hide consultation conversation guide")
                                    : B::tr(kShowConsultationConversationGuide));
        });
        column->addWidget(toggle);
        column->addWidget(panel);
    }

    const QJsonArray questions = arrayMember(plan, "followup_questions");
    if (!questions.isEmpty()) {
        // Holds the number of questions and is built once. The handler below keeps its own copy,
        // because it runs long after this local is gone, and puts the same text back on closing.
        const QString showText = B::tr("Show %1 consultation question(s)").arg(questions.size());
        auto *toggle = new QPushButton(QApplication::style()->standardIcon(QStyle::SP_MessageBoxQuestion), showText);
        toggle->setObjectName(QStringLiteral("vornQuestionsToggle"));
        toggle->setCheckable(true);
        QFrame *panel = B::frame(QStringLiteral("vornQuestionsPanel"));
        QVBoxLayout *panelColumn = B::vbox(panel, 13, 10, 13, 11, 5);
        for (int i = 0; i < questions.size(); ++i) {
            panelColumn->addWidget(
                B::propertyLabel(QStringLiteral("%1.  %2").arg(QString::number(i + 1), questions.at(i).toString()),
                                 "questionText", true));
        }
        panel->hide();
        QObject::connect(toggle, &QPushButton::toggled, panel, [toggle, panel, showText](bool checked) {
            panel->setVisible(checked);
            toggle->setText(checked ? B::tr("Hide consultation questions") : showText);
        });
        column->addWidget(toggle);
        column->addWidget(panel);
    }

    // Ten labels are cut to the first eight, while a list of five passes through whole.
    const QStringList gaps = strings(arrayMember(plan, "intake_gap_labels")).mid(0, kMaxGaps);
    // An empty list selects the message that the context is complete, so the line is present
    // either way.
    column->addWidget(B::label(
        gaps.isEmpty()
            ? B::tr("INTAKE STATUS  \u00b7  Personalized context is complete for this consultation.")
            : B::tr("PERSONALIZATION OPPORTUNITY  \u00b7  Add: %1").arg(gaps.join(QStringLiteral("  \u2022  "))),
        QStringLiteral("vornPersonalGaps")));
    QStringList safety;
    for (const QJsonValue &value : arrayMember(plan, "safety_context")) {
        const QJsonObject entry = value.toObject();
        // Each answer set apart on its own before the entries are joined.
        safety << QStringLiteral("%1: %2").arg(stringMember(entry, "label"),
                                               ClientValue(stringMember(entry, "value")).quoted());
    }
    // This line is added even when there are no entries; the caption then stands without any text
    // after it.
    QLabel *safetyLabel =
        B::label(B::tr("CONSULTATION SAFETY CONTEXT  \u00b7  %1").arg(safety.join(QStringLiteral("  \u2022  "))),
                 QStringLiteral("vornPersonalSafety"));
    // A missing or non-boolean flag counts as not complete. The flag changes the property alone,
    // while the wording stays the same.
    safetyLabel->setProperty("complete", plan.value(QLatin1String("safety_context_complete")).toBool());
    column->addWidget(safetyLabel);
    // The card is placed on the page here, so the caller must not add the returned pointer to a
    // layout again.
    pageLayout->addWidget(card);
    return card;
}
