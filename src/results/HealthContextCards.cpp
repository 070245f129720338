#include "results/HealthContextCards.h"

#include "charts/BmiRangeWidget.h"
#include "results/ResultCardBuilders.h"
#include "results/ResultFields.h"
#include "results/ResultsConstants.h"
#include "results/WorkspaceBuild.h"
#include "results/WorkspaceValues.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

using B = ResultCardBuilders;
namespace T = vornexa::results::text::health;

namespace {

constexpr int kMaxConsiderations = 3;
constexpr int kMaxReportedSymptoms = 5;
constexpr int kMaxQuestions = 6;

using ResultFields::str;

QString orDefault(const QString &text, const QString &fallback)
{
    return text.isEmpty() ? fallback : text;
}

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

QFrame *HealthContextCards::buildHealthContextCard(const WorkspaceBuild &build)
{
    const QJsonObject bmi = build.values.section("bmi_profile");
    QFrame *card = B::frame(QStringLiteral("vornHealthContextCard"));
    QHBoxLayout *row = B::hbox(card, 18, 15, 18, 16, 14);

    QFrame *bmiCard = B::frame(QStringLiteral("vornBmiCard"));
    bmiCard->setMinimumWidth(270);
    bmiCard->setMaximumWidth(330);
    bmiCard->setProperty("reportFillWhenStacked", true);
    QVBoxLayout *bmiColumn = B::vbox(bmiCard, 16, 13, 16, 14, 5);
    const double value = bmi.value(QLatin1String("value")).toDouble();
    // A value that is not a finite number is as good as none.
    const bool available = bmi.value(QLatin1String("available")).toBool() && std::isfinite(value);
    bmiColumn->addWidget(B::label(B::tr(T::kBodyMassIndexAdultScreening), QStringLiteral("vornBmiEyebrow")));
    auto *valueRow = new QHBoxLayout;
    valueRow->addWidget(B::label(available ? QString::number(value, 'f', 1) : QStringLiteral("\u2014"),
                                 QStringLiteral("vornBmiValue"), false),
                        0, Qt::AlignBottom);
    const QString unit = available ? QString::fromUtf8(vornexa::results::kBmiUnit) : B::tr(T::kNotAvailable);
    valueRow->addWidget(B::label(unit, QStringLiteral("vornBmiUnit"), false), 0, Qt::AlignBottom);
    valueRow->addStretch(1);
    bmiColumn->addLayout(valueRow);
    bmiColumn->addWidget(B::label(orDefault(str(bmi, "classification"), B::tr(T::kNotCalculated)).toUpper(),
                                  QStringLiteral("vornBmiClassification")));
    bmiColumn->addWidget(new BmiRangeWidget(available, available ? value : 0.0));
    bmiColumn->addWidget(
        B::label(orDefault(str(bmi, "asia_pacific_context"), B::tr(T::kValidatedAgeHeightAndWeightAre)),
                 QStringLiteral("vornBmiLocalContext")));
    bmiColumn->addStretch(1);
    bmiColumn->addWidget(
        B::label(orDefault(str(bmi, "scope"), B::tr(T::kBmiIsAScreeningIndexAnd)), QStringLiteral("vornBmiScope")));
    row->addWidget(bmiCard);

    QFrame *panel = B::frame(QStringLiteral("vornPotentialHealthPanel"));
    QVBoxLayout *panelColumn = B::vbox(panel, 16, 12, 16, 14, 7);
    panelColumn->addWidget(B::label(B::tr(T::kPotentialHealthConsiderationsBasedOnRecorded),
                                    QStringLiteral("vornPotentialHealthEyebrow")));
    panelColumn->addWidget(
        B::label(B::tr(T::kTopicsToExplainCarefullyNotConfirmed), QStringLiteral("vornPotentialHealthTitle")));
    panelColumn->addWidget(B::label(B::tr(T::kEachItemShowsItsTriggerAnd), QStringLiteral("vornPotentialHealthIntro")));
    auto *items = new QHBoxLayout;
    items->setSpacing(8);
    const QJsonArray considerations = build.values.sectionArray("potential_health_considerations");
    for (int i = 0; i < considerations.size() && i < kMaxConsiderations; ++i) {
        const QJsonObject item = considerations.at(i).toObject();
        const QString level = str(item, "level");
        QFrame *frame = B::frame();
        frame->setProperty("potentialHealthItem", level);
        QVBoxLayout *column = B::vbox(frame, 11, 9, 11, 10, 4);
        QLabel *status = B::propertyLabel(str(item, "level_label").toUpper(), "potentialHealthStatus", level);
        status->setAlignment(Qt::AlignLeft);
        column->addWidget(status);
        column->addWidget(B::propertyLabel(str(item, "title"), "potentialHealthTitle", true));
        column->addWidget(B::propertyLabel(B::tr(T::kWhyShown1).arg(str(item, "basis")), "potentialHealthBasis", true));
        const QString topics =
            joinedStrings(item.value(QLatin1String("possible_topics")).toArray(), QStringLiteral("  \u2022  "));
        column->addWidget(
            B::propertyLabel(topics.isEmpty() ? str(item, "explanation") : B::tr(T::kPossibleTopics1).arg(topics),
                             "potentialHealthTopics", true));
        column->addStretch(1);
        column->addWidget(
            B::propertyLabel(B::tr(T::kAskNext1).arg(str(item, "conversation_prompt")), "potentialHealthPrompt", true));
        items->addWidget(frame, 1);
    }
    if (considerations.isEmpty()) {
        items->addWidget(
            B::propertyLabel(B::tr(T::kNoPotentialConsiderationCouldBeGenerated), "potentialHealthTopics", true));
    }
    panelColumn->addLayout(items);
    row->addWidget(panel, 1);
    return card;
}

QFrame *HealthContextCards::buildSymptomReviewCard(const WorkspaceBuild &build)
{
    const QJsonObject review = build.values.section("symptom_conversation_review");
    QFrame *card = B::frame(QStringLiteral("vornSymptomReviewCard"));
    QVBoxLayout *column = B::vbox(card, 20, 16, 20, 18, 10);
    B::addCardHeader(column, QStringLiteral("vornSymptom"), B::tr(T::kSymptomConversationReviewIntakeAware),
                     B::tr(T::kSeparateWhatTheClientReportedFrom), B::tr(T::kReportedWordingComesDirectlyFromSaved),
                     B::tr(T::kAskConfirmRecord));
    auto *row = new QHBoxLayout;
    row->setSpacing(9);

    QFrame *reported = B::frame();
    reported->setProperty("symptomPanel", QStringLiteral("reported"));
    reported->setMinimumWidth(285);
    QVBoxLayout *reportedColumn = B::vbox(reported, 13, 11, 13, 12, 7);
    reportedColumn->addWidget(
        B::propertyLabel(B::tr(T::kReportedInTheClientSOwn), "symptomPanelTitle", QStringLiteral("reported")));
    reportedColumn->addWidget(B::propertyLabel(B::tr(T::kThesePhrasesWereDetectedOnlyWhen), "symptomPanelHelp", true));
    const QJsonArray symptoms = review.value(QLatin1String("reported_symptoms")).toArray();
    for (int i = 0; i < symptoms.size() && i < kMaxReportedSymptoms; ++i) {
        const QJsonObject symptom = symptoms.at(i).toObject();
        QFrame *item = B::frame();
        item->setProperty("reportedSymptomItem", true);
        QVBoxLayout *itemColumn = B::vbox(item, 10, 8, 10, 9, 3);
        itemColumn->addWidget(B::propertyLabel(str(symptom, "label"), "reportedSymptomTitle", true));
        itemColumn->addWidget(B::propertyLabel(QStringLiteral("\u201c%1\u201d").arg(str(symptom, "recorded_excerpt")),
                                               "reportedSymptomExcerpt", true));
        QString field = str(symptom, "source_field");
        field.replace(QLatin1Char('_'), QLatin1Char(' '));
        itemColumn->addWidget(
            B::propertyLabel(B::tr(T::kRecorded1NeedsConfirmation).arg(field.toUpper()), "reportedSymptomMeta", true));
        reportedColumn->addWidget(item);
    }
    if (symptoms.isEmpty()) {
        reportedColumn->addWidget(
            B::label(B::tr(T::kNoReviewedSymptomPhraseWasDetected), QStringLiteral("vornNoReportedSymptoms")));
    }
    reportedColumn->addStretch(1);
    row->addWidget(reported, 2);

    QFrame *questions = B::frame();
    questions->setProperty("symptomPanel", QStringLiteral("questions"));
    QVBoxLayout *questionColumn = B::vbox(questions, 13, 11, 13, 12, 7);
    questionColumn->addWidget(
        B::propertyLabel(B::tr(T::kTargetedQuestionsToConfirmNow), "symptomPanelTitle", QStringLiteral("questions")));
    questionColumn->addWidget(B::propertyLabel(B::tr(T::kAskNaturallyRecordTheAnswerAnd), "symptomPanelHelp", true));
    auto *grid = new QGridLayout;
    grid->setSpacing(7);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    const QJsonArray asked = review.value(QLatin1String("confirmation_questions")).toArray();
    for (int i = 0; i < asked.size() && i < kMaxQuestions; ++i) {
        const QJsonObject question = asked.at(i).toObject();
        QFrame *item = B::frame();
        item->setProperty("symptomQuestionCard", true);
        item->setToolTip(B::tr(T::kWhyThisQuestionIsShown1).arg(str(question, "why_asked")));
        QVBoxLayout *itemColumn = B::vbox(item, 10, 8, 10, 9, 3);
        itemColumn->addWidget(
            B::propertyLabel(str(question, "body_system_name").toUpper(), "symptomQuestionSystem", true));
        itemColumn->addWidget(B::propertyLabel(str(question, "prompt"), "symptomQuestionPrompt", true));
        itemColumn->addWidget(B::propertyLabel(
            B::tr(T::kListenFor1)
                .arg(joinedStrings(question.value(QLatin1String("examples")).toArray(), QStringLiteral("  \u2022  "))),
            "symptomQuestionExamples", true));
        itemColumn->addStretch(1);
        grid->addWidget(item, i / 2, i % 2);
    }
    if (asked.isEmpty()) {
        grid->addWidget(
            B::label(B::tr(T::kNoTargetedSymptomQuestionWasGenerated), QStringLiteral("vornNoSymptomQuestions")), 0, 0,
            1, 2);
    }
    questionColumn->addLayout(grid);
    row->addWidget(questions, 5);
    column->addLayout(row);
    column->addWidget(B::label(str(review, "urgent_symptom_boundary"), QStringLiteral("vornSymptomBoundary")));
    return card;
}
