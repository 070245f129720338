/*
 * Turns two sections of the workspace values into cards: the food-first lifestyle plan and the
 * staged wellness program. The plan card is made as a bare frame plus a queue of steps that hang
 * their widgets on it as they run, so the same queue serves a build in slices and a build at once.
 * Steps hand layouts to one another through shared pointers that an earlier step fills, which
 * makes the order of the queue part of the contract. The program card has no such steps and is
 * complete when its function returns.
 */
#include "results/LifestyleCards.h"

#include "charts/FlowLayout.h"
#include "results/ResultCardBuilders.h"
#include "results/ResultCardParts.h"
#include "results/ResultNarrationButtons.h"
#include "results/ResultsConstants.h"
#include "results/WorkspaceBuild.h"
#include "results/WorkspaceValues.h"
#include "storage/JsonValues.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>

namespace K = vornexa::results;
using B = ResultCardBuilders;

namespace {

// A panel of numbered items is built in two parts: the panel with its first
// items, then the rest.
constexpr int kItemsInFirstPart = 2;
// The starter days are built in two parts too.
constexpr int kDaysInFirstPart = 4;

using ToneOf = QString (*)(const QJsonObject &);

// Queues the parts of a panel of the first `limit` items, numbered from 1,
// with a tone per item; place puts the panel where it goes.
void addItemPanelParts(ResultCardParts &parts, const std::function<QFrame *(QVBoxLayout **)> &make,
                       const std::function<void(QFrame *)> &place, const QJsonArray &items, int limit, ToneOf toneOf)
{
    // The layout does not exist until the first part runs, so both parts share a heap slot that
    // starts null. A plain local would be gone by then, as the parts can run after this function
    // has returned.
    auto panel = std::make_shared<QVBoxLayout *>(nullptr);
    // The limit caps the list and a shorter list stays as it is: six items with a limit of four
    // give 4, one item gives 1, and an empty array gives 0 and a panel without item cards.
    const int count = std::min(int(items.size()), limit);
    // Works on the half-open range from..to, so the two parts can meet at one index without a gap
    // or a repeat. The number given to a card is the array index plus one and therefore runs on
    // across the parts. placed is null when the caller reports the surrounding frame instead.
    const auto addItems = [panel, items, toneOf](int from, int to, QList<QWidget *> *placed) {
        for (int i = from; i < to; ++i) {
            const QJsonObject item = items.at(i).toObject();
            QFrame *itemCard = ResultCardBuilders::makeLifestyleItemCard(item, i + 1, toneOf(item));
            (*panel)->addWidget(itemCard);
            if (placed)
                *placed << itemCard;
        }
    };
    // make fills the shared slot, so it has to come before addItems, which writes through it. The
    // first items are in the panel before place puts it on the card, and the frame alone is
    // reported because it contains them.
    parts.add([panel, make, place, addItems, count](QList<QWidget *> &placed) {
        QFrame *frame = make(panel.get());
        addItems(0, std::min(count, kItemsInFirstPart), nullptr);
        place(frame);
        placed << frame;
    });
    // Takes up where the first part stopped: four items give indexes 0 and 1 there, 2 and 3 here.
    // With one item both bounds are 1 and no card is added. The stretch waits for this part
    // because it has to stand below the last item.
    parts.add([panel, addItems, count](QList<QWidget *> &placed) {
        addItems(std::min(count, kItemsInFirstPart), count, &placed);
        (*panel)->addStretch(1);
    });
}

} // namespace

QFrame *LifestyleCards::buildLifestylePlanCard(const WorkspaceBuild &build)
{
    return lifestylePlanParts(build).buildAll();
}

// Queues the steps without running them, so the returned object carries a card that is still
// empty. The lambdas capture copies of the JSON objects and plain pointers, not build itself, and
// can therefore run once the caller's build is out of scope. The card, and the narration object
// when there is one, must still exist at that time.
ResultCardParts LifestyleCards::lifestylePlanParts(const WorkspaceBuild &build)
{
    const QJsonObject plan = build.values.section("philippine_lifestyle_plan");
    QFrame *card = B::frame(QStringLiteral("vornLifestylePlanCard"));
    QVBoxLayout *column = B::vbox(card, 20, 17, 20, 19, 11);
    ResultCardParts parts(card);
    // The header and focus, the hydration plan, each panel of items in two
    // parts, then the starter days and the closing notes. The rows of panels
    // are shared by their parts.
    auto grid = std::make_shared<QGridLayout *>(nullptr);
    // Copied out as a pointer so that the lambda does not hold on to build. It may be null; the
    // header then still gets its button, but no narration is set up on it.
    ResultNarrationButtons *narration = build.narration;
    parts.add([plan, column, narration](QList<QWidget *> &) {
        auto *header = new QHBoxLayout;
        header->setSpacing(14);
        auto *titles = new QVBoxLayout;
        titles->setSpacing(3);
        titles->addWidget(B::label(B::tr("PHILIPPINE LIFESTYLE SUPPORT  \u00b7  INTAKE + RESULT AWARE"),
                                   QStringLiteral("vornLifestyleEyebrow")));
        titles->addWidget(B::label(B::tr("A practical food-first plan the client can begin at home"),
                                   QStringLiteral("vornLifestyleTitle")));
        titles->addWidget(B::label(
            B::tr("Choose one or two affordable changes. Local examples can be exchanged for foods of similar type "
                  "that fit availability, preference, allergy, and budget."),
            QStringLiteral("vornLifestyleIntro")));
        header->addLayout(titles, 1);
        auto *play = new QPushButton(B::tr("Play Lifestyle Guide"));
        if (narration) {
            narration->setupNarrationButton(play, {QString::fromUtf8(K::kCueLifestyle)},
                                            B::tr("Narrate how to present the personalized lifestyle plan"));
        }
        header->addWidget(play, 0, Qt::AlignTop);
        header->addWidget(B::label(B::tr("7-DAY STARTER PLAN"), QStringLiteral("vornLifestyleBadge"), false), 0,
                          Qt::AlignTop);
        column->addLayout(header);

        QStringList tags;
        for (const QJsonValue &tag : plan.value(QLatin1String("focus_tags")).toArray())
            tags << tag.toString();
        column->addWidget(B::label(B::tr("PERSONALIZED FOCUS  \u00b7  %1").arg(tags.join(QStringLiteral("  \u2022  "))),
                                   QStringLiteral("vornLifestyleFocus")));
    });
    const QStringList answers = build.values.clientStrings;
    parts.add([plan, column, grid, answers](QList<QWidget *> &placed) {
        *grid = new QGridLayout;
        (*grid)->setSpacing(9);
        // The grid goes on the card in the first step that needs it, so it lands below the focus
        // line. The two panels queued next read the same slot and need this step to have run.
        column->addLayout(*grid);
        QVBoxLayout *panel = nullptr;
        const QJsonObject hydration = plan.value(QLatin1String("hydration_plan")).toObject();
        QFrame *hydrationPanel =
            B::makeLifestylePanel(B::tr("01  \u00b7  HYDRATION PLAN"), stringMember(hydration, "recorded_pattern"),
                                  QStringLiteral("hydration"), &panel);
        // A pattern that is the client's answer as typed stays so.
        if (answers.contains(stringMember(hydration, "recorded_pattern")))
            B::keepClientWords(hydrationPanel, {stringMember(hydration, "recorded_pattern")});
        panel->addWidget(B::propertyLabel(stringMember(hydration, "daily_guide"), "lifestyleLead", true));
        panel->addWidget(B::propertyLabel(B::tr("START HERE  \u00b7  %1").arg(stringMember(hydration, "starting_step")),
                                          "lifestyleStart", true));
        // At most three entries are shown, in stored order. The time is put in capitals and the
        // action is passed on as stored: "8 am" with "drink a glass" reads "8 AM · drink a glass".
        // Both go into one arg call, so a percent sign and digit inside the time are not taken for
        // a placeholder.
        const QJsonArray schedule = hydration.value(QLatin1String("schedule")).toArray();
        for (int i = 0; i < schedule.size() && i < 3; ++i) {
            const QJsonObject entry = schedule.at(i).toObject();
            panel->addWidget(
                B::propertyLabel(QStringLiteral("%1  \u00b7  %2")
                                     .arg(stringMember(entry, "time").toUpper(), stringMember(entry, "action")),
                                 "hydrationSchedule", true));
        }
        panel->addStretch(1);
        (*grid)->addWidget(hydrationPanel, 0, 0);
        placed << hydrationPanel;
    });
    addItemPanelParts(
        parts,
        [](QVBoxLayout **panel) {
            return B::makeLifestylePanel(B::tr("02  \u00b7  FOODS TO PRIORITIZE"),
                                         B::tr("Build the plate from affordable local choices"),
                                         QStringLiteral("prioritize"), panel);
        },
        [grid](QFrame *panel) { (*grid)->addWidget(panel, 0, 1); },
        plan.value(QLatin1String("foods_to_prioritize")).toArray(), 4,
        [](const QJsonObject &) { return QStringLiteral("prioritize"); });
    addItemPanelParts(
        parts,
        [](QVBoxLayout **panel) {
            return B::makeLifestylePanel(B::tr("03  \u00b7  FOODS TO LIMIT / AVOID"),
                                         B::tr("Reduce the items most relevant to this intake"),
                                         QStringLiteral("limit"), panel);
        },
        [grid](QFrame *panel) {
            (*grid)->addWidget(panel, 0, 2);
            // The third panel completes the row, so the stretches are set here, giving the three
            // columns an equal claim on the width.
            for (int c = 0; c < 3; ++c)
                (*grid)->setColumnStretch(c, 1);
        },
        plan.value(QLatin1String("foods_to_limit")).toArray(), 4,
        [](const QJsonObject &item) {
            // Exact comparison: only "avoid" is the stronger tone.
            return stringMember(item, "priority") == QLatin1String("avoid") ? QStringLiteral("avoid")
                                                                            : QStringLiteral("limit");
        });
    // The second row goes on the card with its first panel.
    auto second = std::make_shared<QHBoxLayout *>(nullptr);
    const QJsonObject beverages = plan.value(QLatin1String("juice_and_beverage_plan")).toObject();
    addItemPanelParts(
        parts,
        [beverages](QVBoxLayout **panel) {
            return B::makeLifestylePanel(B::tr("04  \u00b7  JUICE + BEVERAGE PLAN"),
                                         stringMember(beverages, "strategy"), QStringLiteral("beverage"), panel);
        },
        [column, second](QFrame *panel) {
            *second = new QHBoxLayout;
            (*second)->setSpacing(9);
            (*second)->addWidget(panel, 1);
            // The row is attached before its second panel exists. The step for panel 05 adds to it
            // through the shared slot, with the same stretch of 1, so the two panels have an equal
            // claim on the width.
            column->addLayout(*second);
        },
        beverages.value(QLatin1String("options")).toArray(), 3,
        [](const QJsonObject &) { return QStringLiteral("beverage"); });
    addItemPanelParts(
        parts,
        [](QVBoxLayout **panel) {
            return B::makeLifestylePanel(B::tr("05  \u00b7  NATURAL HOME SUPPORTS"),
                                         B::tr("Food-level and routine options\u2014no cure or treatment claim"),
                                         QStringLiteral("natural"), panel);
        },
        [second](QFrame *panel) { (*second)->addWidget(panel, 1); },
        plan.value(QLatin1String("natural_home_supports")).toArray(), 4,
        [](const QJsonObject &item) {
            // The match is exact, as in the limit panel: a different status, or none, gets the
            // ordinary tone.
            return stringMember(item, "status") == QLatin1String("safety_hold") ? QStringLiteral("safety")
                                                                                : QStringLiteral("natural");
        });
    // The starter days: the heading with the first days, then the rest with
    // the closing notes.
    auto starter = std::make_shared<QHBoxLayout *>(nullptr);
    const QJsonArray days = plan.value(QLatin1String("seven_day_starter")).toArray();
    // Bounded by the array and by to, so a short plan is no special case: with three days the
    // first step adds all three, and the second starts at 4 and adds none. The shared slot must
    // have been filled before the first call.
    const auto addDays = [days, starter](int from, int to, QList<QWidget *> &placed) {
        for (int i = from; i < days.size() && i < to; ++i) {
            const QJsonObject day = days.at(i).toObject();
            QFrame *dayCard = B::frame();
            dayCard->setProperty("lifestyleStarter", i + 1);
            QVBoxLayout *dayColumn = B::vbox(dayCard, 11, 8, 11, 9, 3);
            dayColumn->addWidget(
                B::propertyLabel(stringMember(day, "period").toUpper(), "lifestyleStarterPeriod", true));
            dayColumn->addWidget(B::propertyLabel(stringMember(day, "action"), "lifestyleStarterAction", true));
            (*starter)->addWidget(dayCard);
            placed << dayCard;
        }
    };
    parts.add([column, starter, addDays](QList<QWidget *> &placed) {
        QLabel *heading =
            B::propertyLabel(B::tr("THE FIRST SEVEN DAYS  \u00b7  KEEP IT SIMPLE"), "lifestyleSectionHeading", true);
        column->addWidget(heading);
        placed << heading;
        *starter = new QHBoxLayout;
        (*starter)->setSpacing(8);
        column->addLayout(*starter);
        addDays(0, kDaysInFirstPart, placed);
    });
    parts.add([plan, column, days, addDays](QList<QWidget *> &placed) {
        // With seven days the first step adds indexes 0 to 3 and this one 4 to 6. The upper bound
        // is the array's length, so the data decide how many cards there are.
        addDays(kDaysInFirstPart, int(days.size()), placed);
        QLabel *safety = B::label(B::tr("SAFETY CHECK  \u00b7  ")
                                      + stringMember(plan.value(QLatin1String("safety_review")).toObject(), "message"),
                                  QStringLiteral("vornLifestyleSafety"));
        column->addWidget(safety);
        QLabel *scope = B::label(stringMember(plan, "scope"), QStringLiteral("vornLifestyleScope"));
        column->addWidget(scope);
        placed << safety << scope;
    });
    return parts;
}

// The phase host is given out for the caller's use but belongs to the card through its layout, so
// the pointer is good for as long as the card lives. Null is accepted when the caller has no need
// of it.
QFrame *LifestyleCards::buildProgramCard(const WorkspaceBuild &build, QWidget **phaseHost)
{
    const QJsonObject program = build.values.section("wellness_program_90_days");
    QFrame *card = B::frame(QStringLiteral("vornWellnessProgramCard"));
    QVBoxLayout *column = B::vbox(card, 20, 17, 20, 19, 11);
    // Tested by type and not by content: a rule that is absent or is no string gives way to the
    // general sentence, while an empty string is passed on as it is.
    const QJsonValue rule = program.value(QLatin1String("activation_rule"));
    B::addCardHeader(
        column, QStringLiteral("vornProgram"), B::tr("PERSONALIZED WELLNESS PROGRAM  \u00b7  OFFLINE PLAN"),
        B::tr("7, 15, 30, 60 and 90-day progress pathway"),
        rule.isString() ? rule.toString()
                        : B::tr("Start with practical lifestyle actions and review the client's own observations."),
        B::tr("90-DAY PROGRAM"));
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("vornProgramPhaseHost"));
    auto *flow = new FlowLayout(host, 0, 9, 9);
    flow->setUniformColumnMinimumWidth(280);
    // The phases follow the array in order and number; the day counts in the header are fixed text
    // and do not change with them.
    for (const QJsonValue &entry : program.value(QLatin1String("phases")).toArray()) {
        const QJsonObject phase = entry.toObject();
        QFrame *phaseCard = B::frame();
        phaseCard->setProperty("wellnessProgramPhase", true);
        phaseCard->setMinimumWidth(0);
        phaseCard->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        QVBoxLayout *phaseColumn = B::vbox(phaseCard, 12, 10, 12, 12, 5);
        phaseColumn->addWidget(
            B::propertyLabel(stringMember(phase, "period_label").toUpper(), "wellnessProgramPeriod", true));
        phaseColumn->addWidget(B::propertyLabel(stringMember(phase, "title"), "wellnessProgramTitle", true));
        phaseColumn->addWidget(B::propertyLabel(stringMember(phase, "objective"), "wellnessProgramObjective", true));
        phaseColumn->addWidget(B::label(stringMember(phase, "review_prompt")));
        phaseColumn->addStretch(1);
        flow->addWidget(phaseCard);
    }
    column->addWidget(host);
    if (phaseHost)
        *phaseHost = host;
    column->addWidget(B::label(stringMember(program, "estimate_scope"), QStringLiteral("vornProgramScope")));
    return card;
}
