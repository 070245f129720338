/*
 * Lays out a consultation guide on one card, as five parts that can be run one after the other or
 * at once. Setting up the parts makes just the empty card and its column; the content is made when
 * the parts run, each appending to that column, so their order is the order on the card. They
 * carry their own copies of the JSON they read and share a grid, which the second part creates and
 * the third goes on filling. Parts after the first also list the widgets they placed.
 */
#include "results/DiscussionGuideCard.h"

#include "charts/FlowLayout.h"
#include "platform/ClientValue.h"
#include "results/ResultCardBuilders.h"
#include "results/ResultCardParts.h"
#include "results/ResultsConstants.h"
#include "results/WorkspaceBuild.h"
#include "results/WorkspaceValues.h"
#include "storage/JsonValues.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

using B = ResultCardBuilders;

namespace {

// The highlights go on the card in two parts: the first ones, then the rest.
constexpr int kHighlightsInFirstPart = 2;

// Read by index together with the two key arrays in the first part: the four entries must keep the
// same order in the three places, or an answer appears under the wrong caption.
constexpr const char *kClientVoiceCaptions[] = {"MAIN CONCERN", "WELLNESS GOAL", "PREFERRED FOCUS", "READINESS"};

} // namespace

// Runs the parts straight away, so a flowHost passed in is filled by the time this returns.
QFrame *DiscussionGuideCard::build(const WorkspaceBuild &build, QWidget **flowHost)
{
    return parts(build, flowHost).buildAll();
}

// The parts may run after this has returned, so they capture values and pointers, not the build
// reference. Two things must still be alive then: the card that owns the column, and the caller's
// variable behind flowHost, which the fourth part writes.
ResultCardParts DiscussionGuideCard::parts(const WorkspaceBuild &build, QWidget **flowHost)
{
    const QJsonObject guide = build.values.section("client_discussion_guide");
    QFrame *card = B::frame(QStringLiteral("vornDiscussionGuideCard"));
    QVBoxLayout *column = B::vbox(card, 20, 16, 20, 18, 10);
    ResultCardParts parts(card);
    // The header with the client's words, the highlights, the conversation
    // sequence, then the close; the grid of highlights is shared by its
    // parts.
    const QJsonObject client = build.values.client;
    parts.add([guide, client, column](QList<QWidget *> &) {
        B::addCardHeader(
            column, QStringLiteral("vornDiscussionGuide"), B::tr("CONSULTATION FINDINGS  \u00b7  PLAIN LANGUAGE"),
            B::tr("A complete conversation path for explaining this result"),
            B::tr("Use the client\u2019s own words, explain only the strongest intake-based highlights, clarify "
                  "open questions, agree on one realistic action, then check understanding and follow-up."),
            B::tr("5-STEP CONSULTATION"));

        const QJsonObject voice = guide.value(QLatin1String("client_voice")).toObject();
        auto *voiceGrid = new QGridLayout;
        voiceGrid->setObjectName(QStringLiteral("vornDiscussionVoiceGrid"));
        voiceGrid->setSpacing(7);
        const auto &captions = kClientVoiceCaptions;
        // The first array names the members of the guide's voice section, the second those of the
        // client's record. They differ for the first two answers ("concern" against "concerns"),
        // so one cannot stand in for the other.
        const char *keys[] = {"concern", "goal", "preferred_focus", "readiness"};
        const char *answerKeys[] = {"concerns", "wellness_goals", "preferred_focus", "readiness"};
        for (int i = 0; i < 4; ++i) {
            QFrame *tile = B::frame();
            tile->setProperty("discussionVoiceCard", true);
            QVBoxLayout *tileColumn = B::vbox(tile, 10, 7, 10, 8, 2);
            tileColumn->addWidget(B::propertyLabel(B::tr(captions[i]), "discussionVoiceCaption", true));
            QLabel *value =
                B::propertyLabel(ClientValue(stringMember(voice, keys[i])).quotedLines(), "discussionVoiceValue", true);
            // The client's answer as given is never translated, whatever it
            // reads like ("Not recorded" typed by the client too); the
            // engine's "Not recorded" for a blank one is.
            const QString answer = memberText(client, answerKeys[i]).trimmed();
            // The second test decides when the shown text equals the "not recorded" value. A
            // record answer that is not blank and matches the guide's text means that the client
            // typed those words, so they are kept; a blank answer fails the test and leaves the
            // text open to translation.
            if (value->text() != QLatin1String(vornexa::results::kNotRecordedValue)
                || (!answer.isEmpty() && stringMember(voice, keys[i]) == answer))
                value->setProperty(vornexa::results::kPropKeepOriginal, true);
            tileColumn->addWidget(value);
            // Fills two columns row by row: index 2 goes to row 1, column 0, and index 3 to row 1,
            // column 1.
            voiceGrid->addWidget(tile, i / 2, i % 2);
        }
        column->addLayout(voiceGrid);
    });
    // The highlights: the heading with the first two, then the rest.
    const QJsonArray highlights = guide.value(QLatin1String("top_highlights")).toArray();
    // The grid does not exist yet when the parts are set up, so a plain pointer captured now would
    // stay null in each copy. The shared slot lets the second part store the grid where the third
    // finds it. It holds the pointer alone; the grid itself belongs to the column.
    auto highlightGrid = std::make_shared<QGridLayout *>(nullptr);
    // Adds the highlights from index "from" up to but not including "to", cut off at the end of
    // the array, so a short or empty list needs no check by the callers. The grid must already be
    // in the shared slot.
    const auto addHighlights = [highlights, highlightGrid](int from, int to, QList<QWidget *> &placed) {
        for (int i = from; i < highlights.size() && i < to; ++i) {
            const QJsonObject highlight = highlights.at(i).toObject();
            // Numbers count from 1 and columns from 0: the third highlight has i = 2, is shown as
            // POINT 3 and sits in column 2. The number comes from the array position, so it runs
            // on across the two parts.
            const int n = i + 1;
            QFrame *tile = B::frame();
            tile->setProperty("discussionHighlight", true);
            QVBoxLayout *tileColumn = B::vbox(tile, 11, 9, 11, 10, 4);
            tileColumn->addWidget(
                B::propertyLabel(B::tr("POINT %1  \u00b7  %2")
                                     .arg(QString::number(n), stringMember(highlight, "attention_label").toUpper()),
                                 "discussionHighlightNumber", true));
            tileColumn->addWidget(B::propertyLabel(stringMember(highlight, "title"), "discussionHighlightTitle", true));
            tileColumn->addWidget(
                B::propertyLabel(stringMember(highlight, "plain_explanation"), "discussionHighlightText", true));
            tileColumn->addStretch(1);
            tileColumn->addWidget(
                B::propertyLabel(B::tr("WHY SHOWN  \u00b7  %1").arg(stringMember(highlight, "why_shown")),
                                 "discussionHighlightBasis", true));
            (*highlightGrid)->addWidget(tile, 0, n - 1);
            placed << tile;
        }
    };
    // Has to run before the next part, which uses the grid made here without testing it for null.
    parts.add([column, highlightGrid, addHighlights](QList<QWidget *> &placed) {
        QLabel *heading = B::propertyLabel(B::tr("THREE POINTS TO EXPLAIN FIRST"), "discussionSectionHeading", true);
        column->addWidget(heading);
        placed << heading;
        *highlightGrid = new QGridLayout;
        (*highlightGrid)->setObjectName(QStringLiteral("vornDiscussionHighlightGrid"));
        (*highlightGrid)->setSpacing(8);
        // The grid joins the column while still empty, so the tiles added now and in the next part
        // become children of the card as they are placed.
        column->addLayout(*highlightGrid);
        addHighlights(0, kHighlightsInFirstPart, placed);
    });
    // Takes up where the previous part stopped: with three highlights it adds the one at index 2,
    // with one or two it adds nothing. The notice appears only for an empty list, where cell 0, 0
    // is still free.
    parts.add([highlights, highlightGrid, addHighlights](QList<QWidget *> &placed) {
        addHighlights(kHighlightsInFirstPart, int(highlights.size()), placed);
        if (highlights.isEmpty()) {
            QLabel *empty = B::propertyLabel(
                B::tr("No Support or Priority discussion area is available. Complete the intake and begin with the "
                      "client\u2019s stated wellness goal."),
                "discussionEmpty", true);
            (*highlightGrid)->addWidget(empty, 0, 0);
            placed << empty;
        }
    });
    // Makes the steps inside a host widget of their own, which a caller can reach through
    // flowHost. That variable is written when this part runs, not when the parts are set up, so it
    // must not be read earlier.
    parts.add([guide, column, flowHost](QList<QWidget *> &placed) {
        QLabel *heading =
            B::propertyLabel(B::tr("FOLLOW THIS CONVERSATION SEQUENCE"), "discussionSectionHeading", true);
        column->addWidget(heading);
        placed << heading;
        auto *host = new QWidget;
        host->setObjectName(QStringLiteral("vornConversationFlowHost"));
        auto *flow = new FlowLayout(host, 0, 10, 10);
        flow->setObjectName(QStringLiteral("vornConversationFlow"));
        flow->setUniformColumnMinimumWidth(260);
        const QJsonArray steps = guide.value(QLatin1String("conversation_steps")).toArray();
        for (int i = 0; i < steps.size(); ++i) {
            const QJsonObject step = steps.at(i).toObject();
            QFrame *stepCard = B::frame();
            // The last step is marked "close" by its position: of five steps it is the one at
            // index 4, and a single step is marked so too.
            stepCard->setProperty("discussionStep",
                                  i == steps.size() - 1 ? QStringLiteral("close") : QStringLiteral("standard"));
            stepCard->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            QVBoxLayout *stepColumn = B::vbox(stepCard, 9, 7, 9, 8, 3);
            // The number shown is the one stored with the step and not the loop position; a step
            // without a numeric one shows 0.
            stepColumn->addWidget(B::propertyLabel(QString::number(step.value(QLatin1String("step")).toInt()),
                                                   "discussionStepNumber", true));
            stepColumn->addWidget(B::propertyLabel(stringMember(step, "title"), "discussionStepTitle", true));
            stepColumn->addWidget(B::propertyLabel(stringMember(step, "prompt"), "discussionStepPrompt", true));
            stepColumn->addStretch(1);
            flow->addWidget(stepCard);
        }
        column->addWidget(host);
        placed << host;
        if (flowHost)
            *flowHost = host;
    });
    // Puts the open questions and the teach-back side by side, then the scope note under both. The
    // row gets its parent when it joins the column near the end.
    parts.add([guide, column](QList<QWidget *> &placed) {
        auto *close = new QHBoxLayout;
        close->setSpacing(8);
        QFrame *questions = B::frame();
        questions->setProperty("discussionCloseCard", QStringLiteral("questions"));
        QVBoxLayout *questionColumn = B::vbox(questions, 11, 9, 11, 10, 4);
        questionColumn->addWidget(B::propertyLabel(B::tr("QUESTIONS TO CLARIFY"), "discussionCloseTitle", true));
        const QJsonArray open = guide.value(QLatin1String("questions_to_clarify")).toArray();
        // At most three questions are shown, in stored order; a fourth is left out without a mark.
        // The fallback text below depends on the array being empty, so it never stands beside a
        // question.
        for (int i = 0; i < open.size() && i < 3; ++i) {
            questionColumn->addWidget(B::propertyLabel(
                QStringLiteral("%1. %2").arg(QString::number(i + 1), stringMember(open.at(i).toObject(), "question")),
                "discussionQuestion", true));
        }
        if (open.isEmpty())
            questionColumn->addWidget(
                B::propertyLabel(B::tr("No additional question was generated."), "discussionQuestion", true));
        questionColumn->addStretch(1);
        // The stretches 3 and 2 share the width as three fifths for the questions and two fifths
        // for the teach-back, as far as their size limits allow.
        close->addWidget(questions, 3);
        const QJsonObject teachBack = guide.value(QLatin1String("teach_back")).toObject();
        QFrame *teach = B::frame();
        teach->setProperty("discussionCloseCard", QStringLiteral("teachback"));
        QVBoxLayout *teachColumn = B::vbox(teach, 12, 9, 12, 10, 4);
        teachColumn->addWidget(B::propertyLabel(B::tr("CLOSE WITH TEACH-BACK"), "discussionCloseTitle", true));
        teachColumn->addWidget(B::propertyLabel(QStringLiteral("\u201c%1\u201d").arg(stringMember(teachBack, "prompt")),
                                                "discussionTeachBackPrompt", true));
        teachColumn->addWidget(
            B::propertyLabel(stringMember(teachBack, "purpose"), "discussionTeachBackPurpose", true));
        teachColumn->addStretch(1);
        close->addWidget(teach, 2);
        column->addLayout(close);
        QLabel *boundary = B::label(stringMember(guide, "scope"), QStringLiteral("vornDiscussionGuideBoundary"));
        column->addWidget(boundary);
        placed << questions << teach << boundary;
    });
    // No part has run at this point: the card is still empty, and it fills as the caller runs
    // them.
    return parts;
}
