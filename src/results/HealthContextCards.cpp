/*
 * Builds the card with the body mass index and potential considerations, and the card that sets
 * reported symptoms beside questions to ask. The first is built in one go from two sections of the
 * build's values. The second is described as a list of parts that a caller can run one at a time.
 * Those parts share the row and grid layouts through pointers that stay null until an earlier part
 * has made the layout, so they must run in the order they were added. Building the second card
 * whole simply runs the same list to its end.
 */
#include "results/HealthContextCards.h"

#include "charts/BmiRangeWidget.h"
#include "consultation/core/ReportTranslation.h"
#include "knowledge/BmiSection.h"
#include "knowledge/IntakeFieldLabel.h"
#include "platform/ClientValue.h"
#include "results/ResultCardBuilders.h"
#include "results/ResultCardParts.h"
#include "results/WorkspaceBuild.h"
#include "results/WorkspaceValues.h"
#include "storage/JsonValues.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

using B = ResultCardBuilders;

namespace {

// The three limits cut lists without a notice on the card. Entries are taken from the front, so
// the order in the stored section decides which ones are shown.
constexpr int kMaxConsiderations = 3;
constexpr int kMaxReportedSymptoms = 5;
constexpr int kMaxQuestions = 6;

// Only an empty text gives way to the fallback; one made of spaces is kept.
QString orDefault(const QString &text, const QString &fallback)
{
    return text.isEmpty() ? fallback : text;
}

// Entries that are not strings are left out. The result is empty when no string is found, which
// the considerations below use to choose another text.
QString joinedStrings(const QJsonArray &array, const QString &separator)
{
    QStringList parts;
    for (const QJsonValue &entry : array) {
        if (entry.isString())
            parts << entry.toString();
    }
    return parts.join(separator);
}

} // namespace

// The left panel shows the body mass index, the right one up to three considerations. One flag,
// available, steers the number, unit, scale and explanation on the left, so they agree with each
// other.
QFrame *HealthContextCards::buildHealthContextCard(const WorkspaceBuild &build)
{
    const QJsonObject bmi = build.values.section("bmi_profile");
    QFrame *card = B::frame(QStringLiteral("vornHealthContextCard"));
    QHBoxLayout *row = B::hbox(card, 18, 15, 18, 16, 14);

    QFrame *bmiCard = B::frame(QStringLiteral("vornBmiCard"));
    // With a width between 270 and 330 and no stretch factor, this panel keeps a narrow column and
    // the considerations take the rest of the row.
    bmiCard->setMinimumWidth(270);
    bmiCard->setMaximumWidth(330);
    bmiCard->setProperty("reportFillWhenStacked", true);
    QVBoxLayout *bmiColumn = B::vbox(bmiCard, 16, 13, 16, 14, 5);
    // A missing or non-numeric value reads as 0.0, so the number alone cannot tell that there is
    // no index. The flag below has to decide that.
    const double value = bmi.value(QLatin1String("value")).toDouble();
    // A value that is not a finite number is as good as none; so is one the
    // one decision no longer gives for the recorded intake, as on paper.
    const bool available = bmiProfileShown(bmi, build.values.client) && std::isfinite(value);
    bmiColumn->addWidget(B::label(B::tr("BODY MASS INDEX  \u00b7  ADULT SCREENING"), QStringLiteral("vornBmiEyebrow")));
    auto *valueRow = new QHBoxLayout;
    // Rounded to one decimal for display only: 22.86 is shown as 22.9, while the scale below
    // receives 22.86.
    valueRow->addWidget(B::label(available ? QString::number(value, 'f', 1) : QStringLiteral("\u2014"),
                                 QStringLiteral("vornBmiValue"), false),
                        0, Qt::AlignBottom);
    const QString unit = available ? QStringLiteral("kg/m\u00b2") : B::tr("NOT AVAILABLE");
    valueRow->addWidget(B::label(unit, QStringLiteral("vornBmiUnit"), false), 0, Qt::AlignBottom);
    valueRow->addStretch(1);
    bmiColumn->addLayout(valueRow);
    // A stored band goes with the stored value: without that value, none.
    const QString classification =
        available || !bmi.value(QLatin1String("available")).toBool() ? stringMember(bmi, "classification") : QString();
    // There are three cases. A shown value brings its stored band; a profile stored as not
    // available may still bring its own wording; a profile stored as available whose value is now
    // withheld brings nothing, and "Not calculated" is printed.
    bmiColumn->addWidget(B::label(orDefault(classification, B::tr("Not calculated")).toUpper(),
                                  QStringLiteral("vornBmiClassification")));
    // The 0.0 only fills the argument when there is no index; the flag passed with it says that it
    // is not a reading.
    auto *scale = new BmiRangeWidget(available, available ? value : 0.0);
    bmiColumn->addWidget(scale);
    // Without a BMI, the one reason every output gives for the recorded
    // height and weight (250.1 cm is outside the range, not missing); when
    // there is none, the section's display: a height or weight is required.
    // A scope that only repeats the reason gives way to the general one.
    const QString recordedDisplay = stringMember(bmi, "display");
    // Empty when a value is shown, and also when there is no specific reason to give. In the
    // second case the stored display text is used, and the scale may prompt for height and weight.
    const QString withheld = available ? QString() : adultBmiWithheldReason(build.values.client);
    const QString display = available ? QString() : orDefault(withheld, recordedDisplay);
    // A recorded height and weight withheld for a reason of their own (the
    // age, a pregnancy, a range): that reason alone, not a prompt to add them.
    scale->setHeightWeightPromptShown(withheld.isEmpty());
    // The same label serves both states: the regional context beside a shown value, the reason or
    // stored display without one. If the chosen text is empty, the general requirement is printed.
    bmiColumn->addWidget(B::label(orDefault(available ? stringMember(bmi, "asia_pacific_context") : display,
                                            B::tr("Validated age, height, and weight are required.")),
                                  QStringLiteral("vornBmiLocalContext")));
    bmiColumn->addStretch(1);
    // The scope can repeat the text above it in two ways: it equals the line now shown, or it
    // equals the stored display that a specific reason has just replaced. Without the second test
    // the replaced wording would come back here. With a value shown, display is empty, so the
    // first test matches only an empty scope, which would fall back anyway.
    const QString scope = stringMember(bmi, "scope");
    const bool scopeRepeats = scope == display || (!withheld.isEmpty() && scope == recordedDisplay);
    bmiColumn->addWidget(B::label(orDefault(scopeRepeats ? QString() : scope,
                                            B::tr("BMI is a screening index and does not diagnose a health problem.")),
                                  QStringLiteral("vornBmiScope")));
    row->addWidget(bmiCard);

    QFrame *panel = B::frame(QStringLiteral("vornPotentialHealthPanel"));
    QVBoxLayout *panelColumn = B::vbox(panel, 16, 12, 16, 14, 7);
    panelColumn->addWidget(B::label(B::tr("POTENTIAL HEALTH CONSIDERATIONS  \u00b7  BASED ON RECORDED INTAKE"),
                                    QStringLiteral("vornPotentialHealthEyebrow")));
    panelColumn->addWidget(B::label(B::tr("Topics to explain carefully\u2014not confirmed health problems"),
                                    QStringLiteral("vornPotentialHealthTitle")));
    panelColumn->addWidget(
        B::label(B::tr("Each item shows its trigger and limitation. These associations do not come from USB signal "
                       "activity and cannot establish a diagnosis."),
                 QStringLiteral("vornPotentialHealthIntro")));
    auto *items = new QHBoxLayout;
    items->setSpacing(8);
    const QJsonArray considerations = build.values.sectionArray("potential_health_considerations");
    // With five considerations the indexes 0, 1 and 2 are shown and the last two are dropped. Each
    // frame gets the same stretch, so they share the row evenly.
    for (int i = 0; i < considerations.size() && i < kMaxConsiderations; ++i) {
        const QJsonObject item = considerations.at(i).toObject();
        const QString level = stringMember(item, "level");
        QFrame *frame = B::frame();
        // The property holds the level itself and not just true, as it does on the status label
        // below, so a style rule can tell the levels apart.
        frame->setProperty("potentialHealthItem", level);
        QVBoxLayout *column = B::vbox(frame, 11, 9, 11, 10, 4);
        QLabel *status = B::propertyLabel(stringMember(item, "level_label").toUpper(), "potentialHealthStatus", level);
        status->setAlignment(Qt::AlignLeft);
        column->addWidget(status);
        column->addWidget(B::propertyLabel(stringMember(item, "title"), "potentialHealthTitle", true));
        column->addWidget(B::propertyLabel(B::tr("WHY SHOWN  \u00b7  %1").arg(stringMember(item, "basis")),
                                           "potentialHealthBasis", true));
        // With no topics to list, the explanation takes this place without the "POSSIBLE TOPICS"
        // heading.
        const QString topics =
            joinedStrings(item.value(QLatin1String("possible_topics")).toArray(), QStringLiteral("  \u2022  "));
        column->addWidget(B::propertyLabel(topics.isEmpty() ? stringMember(item, "explanation")
                                                            : B::tr("POSSIBLE TOPICS  \u00b7  %1").arg(topics),
                                           "potentialHealthTopics", true));
        // Pushes the prompt to the bottom of the frame, so the prompts of neighbouring frames end
        // at the same height although the texts above differ in length.
        column->addStretch(1);
        column->addWidget(B::propertyLabel(B::tr("ASK NEXT  \u00b7  %1").arg(stringMember(item, "conversation_prompt")),
                                           "potentialHealthPrompt", true));
        items->addWidget(frame, 1);
    }
    if (considerations.isEmpty()) {
        items->addWidget(B::propertyLabel(
            B::tr("No potential consideration could be generated because the required validated intake context was "
                  "unavailable."),
            "potentialHealthTopics", true));
    }
    panelColumn->addLayout(items);
    row->addWidget(panel, 1);
    return card;
}

// Runs the parts in one go, so the whole card and the sliced one come from the same code and
// cannot drift apart.
QFrame *HealthContextCards::buildSymptomReviewCard(const WorkspaceBuild &build)
{
    return symptomReviewParts(build).buildAll();
}

// Only the card frame and its column are made at once; the rest waits in the parts. They run after
// this method has returned, so they capture by value: the JSON is copied and the build is not
// referred to again. A part lists in placed the widgets it has put on the card.
ResultCardParts HealthContextCards::symptomReviewParts(const WorkspaceBuild &build)
{
    const QJsonObject review = build.values.section("symptom_conversation_review");
    QFrame *card = B::frame(QStringLiteral("vornSymptomReviewCard"));
    QVBoxLayout *column = B::vbox(card, 20, 16, 20, 18, 10);
    ResultCardParts parts(card);
    // The header, then the reported panel, then the questions in two
    // halves; the row that holds both panels is shared by the parts.
    auto row = std::make_shared<QHBoxLayout *>(nullptr);
    // Set by the third part and used by the questions and the closing part. A plain pointer
    // captured by value would still be null in those lambdas, hence the shared holder.
    auto grid = std::make_shared<QGridLayout *>(nullptr);
    // Makes the row that the next two parts put their panels in. It leaves the list of placed
    // widgets untouched.
    parts.add([column, row](QList<QWidget *> &) {
        B::addCardHeader(
            column, QStringLiteral("vornSymptom"), B::tr("SYMPTOM CONVERSATION REVIEW  \u00b7  INTAKE-AWARE"),
            B::tr("Separate what the client reported from what still needs to be asked"),
            B::tr("Reported wording comes directly from saved intake text. Suggested questions are linked to "
                  "highlighted wellness areas, but their example symptoms are not treated as present unless the "
                  "client confirms them."),
            B::tr("ASK \u00b7 CONFIRM \u00b7 RECORD"));
        *row = new QHBoxLayout;
        (*row)->setSpacing(9);
        column->addLayout(*row);
    });
    parts.add([review, row](QList<QWidget *> &placed) {
        QFrame *reported = B::frame();
        reported->setProperty("symptomPanel", QStringLiteral("reported"));
        // The panels share the row 2 to 5. Of 1400 pixels this one gets about 400; of 700 its
        // share would be 200, and the minimum of 285 holds instead.
        reported->setMinimumWidth(285);
        QVBoxLayout *reportedColumn = B::vbox(reported, 13, 11, 13, 12, 7);
        reportedColumn->addWidget(B::propertyLabel(B::tr("REPORTED IN THE CLIENT\u2019S OWN WORDS"),
                                                   "symptomPanelTitle", QStringLiteral("reported")));
        reportedColumn->addWidget(B::propertyLabel(
            B::tr("These phrases were detected only when positively stated in the concern, consultation notes, or "
                  "movement context."),
            "symptomPanelHelp", true));
        const QJsonArray symptoms = review.value(QLatin1String("reported_symptoms")).toArray();
        // Shows at most the first five phrases. The message further down depends on the whole list
        // being empty, so it does not appear together with an item.
        for (int i = 0; i < symptoms.size() && i < kMaxReportedSymptoms; ++i) {
            const QJsonObject symptom = symptoms.at(i).toObject();
            QFrame *item = B::frame();
            item->setProperty("reportedSymptomItem", true);
            QVBoxLayout *itemColumn = B::vbox(item, 10, 8, 10, 9, 3);
            itemColumn->addWidget(B::propertyLabel(stringMember(symptom, "label"), "reportedSymptomTitle", true));
            // The client's words are marked before the quotation marks go round them, so the mark
            // covers the recorded text and not the punctuation added here.
            itemColumn->addWidget(B::propertyLabel(
                QStringLiteral("\u201c%1\u201d")
                    .arg(markClientText(ClientValue(stringMember(symptom, "recorded_excerpt")).quotedLines())),
                "reportedSymptomExcerpt", true));
            // The stored key is turned into a field name first and put in capitals after, since
            // the lookup needs the key as it was stored.
            const QString field = intakeFieldName(stringMember(symptom, "source_field"));
            itemColumn->addWidget(
                B::propertyLabel(B::tr("RECORDED \u00b7 %1 \u00b7 NEEDS CONFIRMATION").arg(field.toUpper()),
                                 "reportedSymptomMeta", true));
            reportedColumn->addWidget(item);
        }
        if (symptoms.isEmpty()) {
            reportedColumn->addWidget(B::label(
                B::tr("No reviewed symptom phrase was detected in the saved narrative fields. This does not mean the "
                      "client has no symptoms\u2014ask and record their answer."),
                QStringLiteral("vornNoReportedSymptoms")));
        }
        reportedColumn->addStretch(1);
        (*row)->addWidget(reported, 2);
        // Only the outer panel is reported; the phrases inside it come with it.
        placed << reported;
    });
    const QJsonArray asked = review.value(QLatin1String("confirmation_questions")).toArray();
    // Adds the questions from "from" up to but not including "to", stopping early when the list
    // ends. The index runs through both calls, so the second continues the grid where the first
    // stopped: 0 to 2 fill (0,0), (0,1) and (1,0), and 3 to 5 fill (1,1), (2,0) and (2,1). The
    // grid must exist before the call.
    const auto addQuestions = [asked, grid](int from, int to, QList<QWidget *> &placed) {
        for (int i = from; i < asked.size() && i < to; ++i) {
            const QJsonObject question = asked.at(i).toObject();
            QFrame *item = B::frame();
            item->setProperty("symptomQuestionCard", true);
            // In English: the language pass translates the line whole, the
            // reason's sentences with it, on a fresh build and on a switch
            // alike; a line translated here would keep its reason as the
            // document wrote it.
            item->setToolTip(QStringLiteral("Why this question is shown: %1").arg(stringMember(question, "why_asked")));
            QVBoxLayout *itemColumn = B::vbox(item, 10, 8, 10, 9, 3);
            itemColumn->addWidget(
                B::propertyLabel(stringMember(question, "body_system_name").toUpper(), "symptomQuestionSystem", true));
            itemColumn->addWidget(B::propertyLabel(stringMember(question, "prompt"), "symptomQuestionPrompt", true));
            itemColumn->addWidget(
                B::propertyLabel(B::tr("LISTEN FOR  \u00b7  %1")
                                     .arg(joinedStrings(question.value(QLatin1String("examples")).toArray(),
                                                        QStringLiteral("  \u2022  "))),
                                 "symptomQuestionExamples", true));
            itemColumn->addStretch(1);
            // As tall as what it says: a neighbour with more to say, or the
            // panel beside, does not stretch it.
            (*grid)->addWidget(item, i / 2, i % 2, Qt::AlignTop);
            placed << item;
        }
    };
    // Half of six is three. The second call starts at this same bound, so no question is lost or
    // shown twice if the limit becomes odd: with 7 the halves would be 3 and 4.
    constexpr int kFirstQuestions = kMaxQuestions / 2;
    // Creates the grid, so it has to run before the closing part, which writes into it.
    parts.add([row, grid, addQuestions](QList<QWidget *> &placed) {
        QFrame *questions = B::frame();
        questions->setProperty("symptomPanel", QStringLiteral("questions"));
        QVBoxLayout *questionColumn = B::vbox(questions, 13, 11, 13, 12, 7);
        questionColumn->addWidget(B::propertyLabel(B::tr("TARGETED QUESTIONS TO CONFIRM NOW"), "symptomPanelTitle",
                                                   QStringLiteral("questions")));
        questionColumn->addWidget(B::propertyLabel(
            B::tr("Ask naturally, record the answer, and avoid assigning a cause. Questions are selected from the "
                  "current intake-based focus areas."),
            "symptomPanelHelp", true));
        *grid = new QGridLayout;
        (*grid)->setSpacing(7);
        (*grid)->setColumnStretch(0, 1);
        (*grid)->setColumnStretch(1, 1);
        questionColumn->addLayout(*grid);
        // What the panel beside leaves over goes below the questions.
        questionColumn->addStretch(1);
        (*row)->addWidget(questions, 5);
        // The panel is placed with its first questions.
        QList<QWidget *> inPanel;
        // The list filled here is dropped on purpose: these questions sit inside the panel, which
        // is reported as a whole on the next line.
        addQuestions(0, kFirstQuestions, inPanel);
        placed << questions;
    });
    // The panel is already on the card, so widgets added to it now are reported one by one.
    parts.add([review, asked, grid, column, addQuestions](QList<QWidget *> &placed) {
        // Adds nothing when there are three questions or fewer; with four it adds just the one at
        // index 3.
        addQuestions(kFirstQuestions, kMaxQuestions, placed);
        // Neither call has then put anything in the grid, so the message can take the first row
        // across both columns.
        if (asked.isEmpty()) {
            QLabel *none = B::label(
                B::tr("No targeted symptom question was generated because no body-system area reached Support or "
                      "Priority. Begin with the client\u2019s own concern and complete missing intake context."),
                QStringLiteral("vornNoSymptomQuestions"));
            (*grid)->addWidget(none, 0, 0, 1, 2);
            placed << none;
        }
        // Goes into the card's own column, below the row with both panels, and is added whether or
        // not there were questions.
        QLabel *boundary =
            B::label(stringMember(review, "urgent_symptom_boundary"), QStringLiteral("vornSymptomBoundary"));
        column->addWidget(boundary);
        placed << boundary;
    });
    return parts;
}
