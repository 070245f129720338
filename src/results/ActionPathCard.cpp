/*
 * Builds the card that turns recorded health considerations into short pathways of four stages
 * each. Data runs one way: the considerations and the tracking prompts are read from the build's
 * values, each consideration used becomes a titled group, and its texts are spread over a
 * two-by-two grid. A missing action or observation text is replaced by general wording, and an
 * empty list of considerations gives a notice in place of the groups. The boundary statement
 * closes the card in both cases.
 */
#include "results/ActionPathCard.h"

#include "charts/ReportPresentation.h"
#include "results/ResultCardBuilders.h"
#include "results/WorkspaceBuild.h"
#include "results/WorkspaceValues.h"
#include "storage/JsonValues.h"

#include <QFrame>
#include <QGridLayout>
#include <QJsonArray>
#include <QLabel>
#include <QVBoxLayout>

using B = ResultCardBuilders;

namespace {

// Captions in stage order. Their positions must match stageKeys and texts in build(), since one
// index picks from all three.
constexpr const char *kActionPathStages[] = {"1  RECORDED INTAKE SIGNAL", "2  POSSIBLE ASSOCIATED TOPIC",
                                             "3  ACTION CONVERSATION", "4  FOLLOW-UP OBSERVATION"};

constexpr int kMaxGroups = 3;
constexpr int kMaxTopics = 3;
constexpr int kStackWidth = 340;

} // namespace

// Returns the finished card without adding it to a page, so placing it is left to the caller.
QFrame *ActionPathCard::build(const WorkspaceBuild &build)
{
    QFrame *card = B::frame(QStringLiteral("vornActionPathCard"));
    QVBoxLayout *column = B::vbox(card, 20, 16, 20, 18, 10);
    B::addCardHeader(
        column, QStringLiteral("vornActionPath"), B::tr("WHY ACTION MATTERS  \u00b7  INTAKE-BASED WELLNESS PATHWAY"),
        B::tr("Turn potential concerns into clear next steps"),
        B::tr("Review each grouped card from the recorded intake signal to a possible associated topic, then "
              "agree on an action conversation and one observation to review."),
        B::tr("ACTION OPPORTUNITY"), QStringLiteral("Subtitle"));
    auto *groups = new QVBoxLayout;
    groups->setSpacing(12);
    const QJsonArray considerations = build.values.sectionArray("potential_health_considerations");
    // A missing key or a value that is not an array gives an empty array here, and the later
    // isEmpty() check then keeps the general observation text.
    const QJsonArray prompts =
        build.values.section("personalized_consultation").value(QLatin1String("tracking_prompts")).toArray();
    const auto &captions = kActionPathStages;
    const char *stageKeys[] = {"signal", "topic", "action", "review"};
    // Counts from 1 and rises only after a group is complete. It serves three purposes: the limit
    // on groups, the choice of tracking prompt and, if still 1 after the loop, the sign that no
    // group was made.
    int g = 1;
    for (const QJsonValue &entry : considerations) {
        if (g > kMaxGroups)
            break;
        const QJsonObject item = entry.toObject();
        QFrame *group = B::frame(QStringLiteral("vornActionPathGroup"));
        group->setProperty("continuationScenario", true);
        QVBoxLayout *groupColumn = B::vbox(group, 12, 10, 12, 12, 8);
        groupColumn->addWidget(B::propertyLabel(stringMember(item, "title"), "scenarioTitle", true));
        // Blank topics are dropped before the limit applies, so they take no place. With "Sleep",
        // " ", "Stress", "Diet" and "Mood", the list becomes Sleep, Stress, Diet.
        QStringList topics;
        for (const QJsonValue &topic : item.value(QLatin1String("possible_topics")).toArray()) {
            const QString trimmed = topic.toString().trimmed();
            if (!trimmed.isEmpty() && topics.size() < kMaxTopics)
                topics << trimmed;
        }
        QString texts[4];
        texts[0] = stringMember(item, "basis");
        // Passing both strings to a single arg() call fills the placeholders in one pass, so a
        // title that itself contains "%2" is not filled in with the topics.
        texts[1] = topics.isEmpty()
                       ? stringMember(item, "title")
                       : B::tr("%1\nTopics: %2").arg(stringMember(item, "title"), topics.join(QStringLiteral(", ")));
        texts[2] = stringMember(item, "conversation_prompt").trimmed();
        if (texts[2].isEmpty())
            texts[2] = B::tr("Discuss one realistic lifestyle action connected to the recorded intake.");
        texts[3] = B::tr("Choose one simple daily observation and agree when to review it.");
        // Prompts are reused in turn when there are fewer of them than groups: with two prompts,
        // groups 1, 2 and 3 take indexes 0, 1 and 0. The check for an empty array also prevents a
        // modulo by zero. A blank prompt leaves the general text in place.
        if (!prompts.isEmpty()) {
            const QString prompt = prompts.at((g - 1) % prompts.size()).toString().trimmed();
            if (!prompt.isEmpty())
                texts[3] = prompt;
        }
        auto *stages = new QGridLayout;
        stages->setObjectName(QStringLiteral("vornActionPathStages"));
        stages->setSpacing(8);
        QString basisType = stringMember(item, "evidence_basis_type");
        basisType.replace(QLatin1Char('_'), QLatin1Char(' '));
        for (int i = 0; i < 4; ++i) {
            QFrame *stage = B::frame();
            stage->setProperty("actionPathStage", QString::fromLatin1(stageKeys[i]));
            QVBoxLayout *stageColumn = B::vbox(stage, 11, 9, 11, 10, 6);
            stageColumn->addWidget(B::propertyLabel(B::tr(captions[i]), "scenarioCaption", true));
            // Index 1 is the associated topic, the one stage that carries a level label and the
            // evidence tooltip.
            if (i == 1) {
                QLabel *level = B::propertyLabel(stringMember(item, "level_label").toUpper(), "actionPathAssociation",
                                                 stringMember(item, "level"), false);
                level->setToolTip(B::tr("Evidence basis: %1. Personal future outcome: not calculated.").arg(basisType));
                stageColumn->addWidget(level, 0, Qt::AlignLeft);
            }
            stageColumn->addWidget(B::propertyLabel(texts[i], "actionPathText", QString::fromLatin1(stageKeys[i])));
            stageColumn->addStretch(1);
            // Fills the grid row by row: stages 0 and 1 go in the top row, 2 and 3 in the bottom
            // row.
            stages->addWidget(stage, i / 2, i % 2);
        }
        groupColumn->addLayout(stages);
        groups->addWidget(group);
        // Done once the grid holds its four stages and belongs to the group. Without a
        // presentation the grid stays two by two.
        if (build.presentation)
            build.presentation->adaptGridLayout(stages, kStackWidth);
        ++g;
    }
    if (g == 1) {
        groups->addWidget(
            B::label(B::tr("No potential association pathway was produced from the validated intake. Continue with the "
                           "client's wellness goals and personalized action plan."),
                     QStringLiteral("vornActionPathEmpty")));
    }
    column->addLayout(groups);
    column->addWidget(B::label(
        B::tr("IMPORTANT  \u00b7  This pathway shows documented population associations and client-reported "
              "context. It cannot predict that a health problem will occur. Consistent healthy actions can "
              "support risk reduction, and progress should be reviewed using real observations and appropriate "
              "measurements."),
        QStringLiteral("vornActionPathBoundary")));
    return card;
}
