/*
 * Turns two JSON objects, the intake and the report document, into a column of labels, cards,
 * grids and buttons. buildNextPart runs four builders in a fixed order, and each appends to the
 * root layout, so build order is also screen order. The helpers at the top classify findings, tidy
 * answers and make the cards and grids the builders share. Grids are named when made, because
 * registerGrids later finds them by name to hand them to the presentation. Clicks change nothing
 * here beyond opening the review details: the other buttons call the owner's handlers, read at the
 * moment of the click.
 */
#include "consultation/ConsultationExplorer.h"

#include "charts/AttentionCategories.h"
#include "charts/ConsultationCaseVisuals.h"
#include "charts/ReportPresentation.h"
#include "consultation/ConsultationColors.h"
#include "consultation/ConsultationConstants.h"
#include "consultation/core/ConsultationBrief.h"
#include "knowledge/IntakeFieldLabel.h"
#include "platform/ClientValue.h"
#include "platform/PlainTextWidgets.h"
#include "platform/PlatformConstants.h"
#include "platform/ShownClientText.h"
#include "storage/JsonValues.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace C = ConsultationConstants;
namespace Colors = ConsultationColors;

namespace {

// The client's recorded answer as every output shows it, set apart from the
// program's sentence it is quoted in.
QString recordedAnswer(const QJsonObject &entry)
{
    return ClientValue(stringMember(entry, C::kKeyRecorded)).quotedLines();
}

// One row of the category table. The row's position is the category index used for counts, colours
// and legend cards alike, so reordering rows shifts their meaning. A null status marks the
// fallback row, which is reached by position and not by comparison.
struct DiscussionCategory
{
    const char *status;
    const char *label;
    const char *legend;
};
// Maps an evidence field key to the heading it is shown under. A key without a row here falls
// through to intakeFieldName.
struct EvidenceFieldLabel
{
    const char *field;
    const char *label;
};
// Discussion categories: status, label, legend text (index order matters).
constexpr DiscussionCategory kDiscussionCategories[] = {
    {"discussion_priority", "Discuss first", "Prioritize this discussion"},
    {"wellness_support", "Wellness support", "Explore supportive habits"},
    {"context_available", "Context available", "Review the available context"},
    {nullptr, "Clarify intake", "More information is needed"},
};
// Labels of the intake fields evidence rests on.
constexpr EvidenceFieldLabel kEvidenceFieldLabels[] = {
    {"client_narrative", "Concerns & goals"},
    {"bmi", "BMI from entered height/weight"},
    {"activity", "Movement"},
    {"diet", "Eating pattern"},
    {"sleep", "Sleep"},
    {"stress", "Stress"},
};
// Joins the entries of one answer and also the parts of the distribution bar's spoken description,
// so a change shows in both.
constexpr char kAnswerSeparator[] = "; ";
constexpr char kLink[] = "link";
constexpr char kLinks[] = "links";

// Filled with a count and a title, for example "3 · Wellness support". The middle dot is not
// ASCII, so the constant has to be read with QString::fromUtf8.
constexpr char kCountTitleFormat[] = "%1 \u00b7 %2";
constexpr char kShowReviewDetails[] = "Show review details";

// The English text is both the lookup key and the result when no translation is installed.
// Rewording a text at a call site therefore also detaches it from its existing translation.
QString explorerText(const char *text)
{
    return QCoreApplication::translate(C::kExplorerContext, text);
}

QString upperFirst(QString text)
{
    // A blank heading has no first letter to raise.
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

// Gives the table index of a finding's status. "wellness_support" gives 1, while an unknown, empty
// or absent status gives the last index, so a finding is always counted somewhere and the result
// can index the counts directly.
int discussionCategoryOf(const QJsonObject &system)
{
    const QString status = stringMember(system, C::kKeyStatus);
    // Stops before the last row, whose status is null and stands for whatever did not match.
    for (int i = 0; i < C::kCategoryCount - 1; ++i) {
        if (status == QLatin1String(kDiscussionCategories[i].status))
            return i;
    }
    return C::kCategoryCount - 1;
}

// Does no range check: the index has to come from discussionCategoryOf or from a loop up to
// kCategoryCount.
QString categoryLabel(int index)
{
    return QString::fromUtf8(kDiscussionCategories[index].label);
}

// The colour list is kept elsewhere and matched by position only, so its order has to follow the
// category table.
QColor categoryColour(int index)
{
    return QColor(vornexa::charts::attentionCategoryColors().at(index));
}

// The fixed labels win over the general field names, and only they pass through explorerText here.
QString evidenceFieldLabel(const QString &field)
{
    for (const EvidenceFieldLabel &entry : kEvidenceFieldLabels) {
        if (field == QLatin1String(entry.field))
            return explorerText(entry.label);
    }
    return intakeFieldName(field);
}

// One display line from an intake answer; placeholders count as nothing.
QString answerDisplayText(const QJsonValue &value)
{
    // A value that is neither string nor array, such as null or a number, leaves this list empty
    // and so ends as an empty line.
    QStringList pieces;
    if (value.isString()) {
        pieces.append(value.toString());
    } else if (value.isArray()) {
        for (const QJsonValue &element : value.toArray()) {
            // An element that is not a string converts to empty text and is dropped with the blank
            // ones: ["Sleep", " ", "Stress"] becomes "Sleep; Stress".
            const QString text = element.toString();
            if (!text.trimmed().isEmpty())
                pieces.append(text);
        }
    }
    // simplified() turns line breaks and runs of spaces into single spaces, so a multi-line answer
    // fits one line and a placeholder typed with stray spaces is still recognised.
    const QString text = pieces.join(QLatin1String(kAnswerSeparator)).simplified();
    const QString lower = text.toLower();
    // The whole lowered text is compared, so an answer that merely contains a placeholder word is
    // kept. An entry in the placeholder list has to be lower case to match at all.
    for (const char *placeholder : C::kPlaceholderAnswers) {
        if (lower == QLatin1String(placeholder))
            return QString();
    }
    return text;
}

// An answer as a card's line quotes it: each entry set apart on its own,
// so that no entry's direction moves another or the separators between
// them; empty for no answer, as answerDisplayText reads it.
QString quotedAnswerText(const QJsonValue &value)
{
    // answerDisplayText decides whether there is an answer, so the context cards and the evidence
    // lines agree on what counts as unanswered. Past this point the value is a string or an array
    // with some text in it.
    if (answerDisplayText(value).isEmpty())
        return QString();
    QStringList pieces;
    if (value.isArray()) {
        for (const QJsonValue &element : value.toArray())
            pieces.append(element.toString().simplified());
    } else {
        pieces.append(value.toString().simplified());
    }
    return ClientValue::quotedList(pieces, QLatin1String(kAnswerSeparator));
}

// Counts fields, not evidence entries: entries for "sleep", " sleep" and "diet" give 2, since
// names are trimmed before they go into the set and blank ones are skipped. The system tiles show
// this number as their input links.
int distinctEvidenceFieldCount(const QJsonObject &system)
{
    QSet<QString> fields;
    for (const QJsonValue &item : system.value(QLatin1String(C::kKeyEvidence)).toArray()) {
        const QString field = stringMember(item.toObject(), C::kKeyField).trimmed();
        if (!field.isEmpty())
            fields.insert(field);
    }
    return fields.size();
}

// Adds one label to a layout and returns it so that callers can set a name, style or property on
// it. The layouts passed in already belong to a widget, which becomes the label's parent and
// owner.
QLabel *addExplorerLabel(QBoxLayout *layout, const QString &text, bool heading)
{
    auto *label = new QLabel;
    // Client words and report texts both come through here. QLabel by default guesses whether a
    // string is rich text, so an answer that looks like markup could otherwise be rendered as
    // such.
    showPlainText(label);
    label->setText(text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Ignoring the horizontal size hint lets a long text wrap to the card's width instead of
    // stretching the card. Vertically the hint stays the minimum, so wrapped lines keep their
    // room.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    // The only difference between heading and body labels here is this dynamic property, which a
    // style sheet can select on.
    label->setProperty(C::kPropVisualHeading, heading);
    layout->addWidget(label);
    return label;
}

// A frame and the layout inside it, held without ownership. Callers fill the layout and must add
// the frame to the panel through a layout, because until then the frame has no parent to delete
// it.
struct Card
{
    QFrame *frame;
    QVBoxLayout *layout;
};

// The default spacing of -1 leaves the style's own spacing in place; zero or more replaces it.
Card makeCard(const QMargins &margins = QMargins(12, 10, 12, 10), int spacing = -1)
{
    auto *frame = new QFrame;
    frame->setProperty(C::kPropVisualCard, true);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(margins);
    if (spacing >= 0)
        layout->setSpacing(spacing);
    return {frame, layout};
}

// The name is how registerGrids finds the grid again, so it has to equal the name in the width
// table. The grid has no parent until the caller adds it to a layout.
QGridLayout *makeGrid(const char *name)
{
    auto *grid = new QGridLayout;
    grid->setObjectName(QLatin1String(name));
    grid->setSpacing(10);
    return grid;
}

// A value that is not an array gives an empty list. Elements that are not strings stay in as empty
// entries, so positions are kept.
QStringList stringList(const QJsonValue &value)
{
    QStringList out;
    for (const QJsonValue &element : value.toArray())
        out.append(element.toString());
    return out;
}

// The proportional bar of the four discussion categories.
class CategoryDistribution : public QWidget
{
public:
    // Expects the counts in category table order. The counts are copied, so the bar shows the
    // state at building time and does not follow later changes.
    CategoryDistribution(const QVector<int> &counts, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_counts(counts)
    {
        setObjectName(QLatin1String(C::kCategoryDistributionName));
        setFixedHeight(C::kDistributionHeight);
        // Lets the bar shrink with a narrow panel instead of holding it at some minimum width.
        setMinimumWidth(0);
        // The bar is only painted, without child labels, so its numbers reach a screen reader
        // through the accessible name and description.
        setAccessibleName(QString::fromUtf8("Body-system discussion category counts"));
        QStringList parts;
        // Each part pairs a label with its count, as in "Discuss first: 2". The same parts serve
        // as the description on one line and as the tooltip with one category per line.
        for (int i = 0; i < C::kCategoryCount; ++i)
            parts.append(QString::fromUtf8("%1: %2").arg(categoryLabel(i), QString::number(m_counts.value(i))));
        setAccessibleDescription(parts.join(QLatin1String(kAnswerSeparator)));
        setToolTip(parts.join(QLatin1Char('\n')));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()).adjusted(0, C::kDistributionInset, 0, -C::kDistributionInset),
                            C::kDistributionRadius, C::kDistributionRadius);
        // The clip has to be set before the fills: track and bands are plain rectangles, and the
        // rounded ends come from this path alone.
        painter.setClipPath(clip);
        painter.fillRect(rect(), QColor(QLatin1String(Colors::explorer::kTrack)));
        int sum = 0;
        for (int count : m_counts)
            sum += count;
        // With no findings the empty track stays visible, and the division by the sum below is
        // avoided.
        if (sum <= 0)
            return;
        qreal x = 0;
        for (int i = 0; i < C::kCategoryCount; ++i) {
            // Each band takes its share of the width: with counts 2, 1, 0, 1 and a width of 400
            // the bands are 200, 100, 0 and 100 wide. The conversion to qreal comes first, as an
            // integer division would cut the shares off.
            const qreal band = qreal(m_counts.value(i)) * width() / sum;
            painter.fillRect(QRectF(x, 0, band, height()), categoryColour(i));
            // The position is added up in fractions of a pixel, so each band begins exactly where
            // the previous one ended and no rounding gap opens up.
            x += band;
        }
    }

private:
    QVector<int> m_counts;
};

} // namespace

ConsultationExplorer::ConsultationExplorer(const QJsonObject &intake, const QJsonObject &document, QWidget *parent,
                                           Build build)
    : QFrame(parent)
    , m_intake(intake)
    , m_document(document)
{
    setObjectName(QLatin1String(C::kExplorerName));
    setProperty(platform::kPreserveLocalThemeProperty, true);
    setStyleSheet(QLatin1String(C::kExplorerStyleSheet));
    // The one layout the builders append to. It is made before the first part runs, since each
    // builder uses it unchecked.
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(16, 14, 16, 14);
    m_root->setSpacing(12);
    // Building at once happens before the owner can set handlers or a presentation. The click
    // lambdas therefore look the handlers up late, and setPresentation registers the grids already
    // built.
    if (build == Build::AtOnce) {
        while (buildNextPart()) {
        }
    }

}

bool ConsultationExplorer::buildNextPart()
{
    // Each part about a screen's worth of cards, so that an owner that
    // builds them one at a time keeps its window answering in between.
    const QSet<QObject *> before = [this] {
        // Takes a snapshot of the panel's descendants before the builder runs; what is not in it
        // afterwards belongs to the new part.
        const QList<QObject *> children = findChildren<QObject *>();
        return QSet<QObject *>(children.begin(), children.end());
    }();
    // The counter picks the builder, so each part is built once and in this order. A call after
    // the last part returns false here and leaves lastPartWidgets as it was.
    switch (m_nextPart) {
    case 0:
        buildContextAndPrevention();
        break;
    case 1:
        buildCaseVisuals();
        break;
    case 2:
        buildSystemMap();
        break;
    case 3:
        buildEvidenceAndActions();
        break;
    default:
        return false;
    }
    ++m_nextPart;
    // Parts built after setPresentation have to register their own grids. Without a presentation
    // yet, setPresentation does it later for the parts that exist by then.
    if (m_presentation)
        registerGrids();
    m_lastPart.clear();
    // Only direct children are listed; labels and buttons inside a card come along with the card.
    // Cards in a nested grid count as direct children too, because adding the grid to the root
    // layout makes the panel their parent.
    for (QWidget *widget : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!before.contains(widget))
            m_lastPart.append(widget);
    }
    // The counter has already moved on, so the call that builds the fourth part returns false
    // itself and the constructor's loop ends without a fifth call.
    return !isComplete();
}

bool ConsultationExplorer::isComplete() const
{
    return m_nextPart >= kPartCount;
}

void ConsultationExplorer::buildContextAndPrevention()
{
    QVBoxLayout *root = m_root;
    const QJsonObject &intake = m_intake;
    const QJsonObject &document = m_document;
    // Client context.
    QGridLayout *contextGrid = makeGrid(C::kContextGridName);
    const std::pair<const char *, const char *> context[] = {{"Your reported concerns", C::kKeyConcerns},
                                                             {"What you want to improve", C::kKeyWellnessGoals}};
    for (int column = 0; column < 2; ++column) {
        const Card card = makeCard();
        addExplorerLabel(card.layout, explorerText(context[column].first), true);
        // Placeholder answers come back empty here, so they show the "Not recorded" text just as
        // an absent answer does.
        const QString answer = answerDisplayText(intake.value(QLatin1String(context[column].second)));
        QLabel *shown = addExplorerLabel(
            card.layout, answer.isEmpty() ? explorerText("Not recorded \u2014 clarify with the client") : answer,
            false);
        // Only the client's own words get this mark. The fallback is a program text that has gone
        // through the translation call.
        if (!answer.isEmpty())
            shown->setProperty(C::kPropKeepOriginalLanguage, true);
        // The cards of a row share its height; what one has to spare goes
        // below its text, so the values of both start on the same line.
        card.layout->addStretch(1);
        contextGrid->addWidget(card.frame, 0, column);
    }
    root->addLayout(contextGrid);

    // Prevention and intake review.
    const Card panel = makeCard(QMargins(14, 12, 14, 12), 8);
    panel.frame->setObjectName(QLatin1String(C::kPreventionPanelName));
    addExplorerLabel(panel.layout, explorerText("Prevention & intake review"), true);
    const QJsonObject review = document.value(QLatin1String(C::kKeyPreventionReview)).toObject();
    // A member that is absent, empty or not an object ends up here alike. The panel then holds
    // only this note, and the review's grids are not created.
    if (review.isEmpty()) {
        addExplorerLabel(panel.layout,
                         explorerText("This saved report predates the prevention review. Complete a new intake review "
                                      "to generate the updated "
                                      "guidance; historical findings are unchanged."),
                         false);
    } else {
        QGridLayout *metrics = makeGrid(C::kPreventionMetricsName);
        const struct
        {
            const char *key;
            const char *title;
            const char *description;
        } metricRows[] = {{C::kKeyOpportunityCount, "Lifestyle topics", "Recorded habits for discussion"},
                          {C::kKeyConfirmationCount, "Readings to confirm", "Entered values needing review"},
                          {C::kKeyClarificationCount, "Intake details to clarify", "Missing or unclear answers"}};
        for (int column = 0; column < 3; ++column) {
            const Card card = makeCard(QMargins(12, 10, 12, 10), 5);
            // An absent or non-numeric count reads as 0, so the card still appears, for example as
            // "0 · Readings to confirm".
            const int count = review.value(QLatin1String(metricRows[column].key)).toInt();
            addExplorerLabel(card.layout,
                             QString::fromUtf8(kCountTitleFormat)
                                 .arg(QString::number(count), explorerText(metricRows[column].title)),
                             true);
            addExplorerLabel(card.layout, explorerText(metricRows[column].description), false);
            card.layout->addStretch(1);
            metrics->addWidget(card.frame, 0, column);
        }
        panel.layout->addLayout(metrics);
        addExplorerLabel(panel.layout, stringMember(review, C::kKeyScope), false);

        for (const QJsonValue &entry : review.value(QLatin1String(C::kKeyConfirmations)).toArray()) {
            const QJsonObject confirmation = entry.toObject();
            const Card card = makeCard();
            card.frame->setObjectName(QLatin1String(C::kPreventionConfirmationName));
            // This card carries its own style sheet, which in Qt takes precedence over the panel's
            // sheet for the card and what it contains.
            card.frame->setProperty(platform::kPreserveLocalThemeProperty, true);
            card.frame->setStyleSheet(QLatin1String(C::kConfirmationStyleSheet));
            addExplorerLabel(card.layout, stringMember(confirmation, C::kKeyTitle), true);
            // The answer goes in with a single arg() call as the last substitution, so a "%1"
            // typed by the client stays as typed.
            addExplorerLabel(card.layout, explorerText("Entered value: %1").arg(recordedAnswer(confirmation)), false);
            addExplorerLabel(card.layout, stringMember(confirmation, C::kKeyWhy), false);
            addExplorerLabel(card.layout, stringMember(confirmation, C::kKeyAction), false);
            panel.layout->addWidget(card.frame);
        }

        // These cards go into the panel itself, above the toggle, so screening and urgent-care
        // guidance shows whether or not the details are open.
        QGridLayout *guidance = makeGrid(C::kPreventionGuidanceName);
        const struct
        {
            const char *name;
            const char *heading;
            const char *key;
        } guidanceCards[] = {{C::kScreeningGuidanceName, "Screening guidance", C::kKeyScreeningNote},
                             {C::kUrgentGuidanceName, "When urgent care is needed", C::kKeyUrgentNote}};
        for (int column = 0; column < 2; ++column) {
            const Card card = makeCard(QMargins(12, 10, 12, 10), 6);
            card.frame->setObjectName(QLatin1String(guidanceCards[column].name));
            addExplorerLabel(card.layout, explorerText(guidanceCards[column].heading), true);
            addExplorerLabel(card.layout, stringMember(review, guidanceCards[column].key), false);
            card.layout->addStretch(1);
            guidance->addWidget(card.frame, 0, column);
        }
        panel.layout->addLayout(guidance);

        auto *toggle = new QPushButton(explorerText(kShowReviewDetails));
        toggle->setObjectName(QLatin1String(C::kPreventionToggleName));
        // A button emits toggled on a click only if it is checkable; without this the details
        // could not be opened.
        toggle->setCheckable(true);
        toggle->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
        panel.layout->addWidget(toggle, 0, Qt::AlignLeft);
        auto *details = new QWidget;
        details->setObjectName(QLatin1String(C::kPreventionDetailsName));
        auto *detailsLayout = new QVBoxLayout(details);
        detailsLayout->setContentsMargins(0, 0, 0, 0);
        detailsLayout->setAlignment(Qt::AlignTop);
        detailsLayout->setSpacing(10);
        // Hidden explicitly to match the unchecked toggle and its "Show" text. A child hidden this
        // way stays hidden when the panel itself is shown.
        details->hide();
        panel.layout->addWidget(details);
        // Visibility, text and arrow all follow the checked state passed in, so they cannot drift
        // apart. Using the details widget as context ends the connection when that widget is
        // destroyed.
        connect(toggle, &QPushButton::toggled, details, [this, toggle, details](bool on) {
            details->setVisible(on);
            toggle->setText(explorerText(on ? "Hide review details" : kShowReviewDetails));
            toggle->setIcon(style()->standardIcon(on ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown));
        });

        QGridLayout *opportunityGrid = makeGrid(C::kPreventionGridName);
        const QJsonArray opportunities = review.value(QLatin1String(C::kKeyOpportunities)).toArray();
        for (int i = 0; i < opportunities.size(); ++i) {
            const QJsonObject opportunity = opportunities.at(i).toObject();
            const Card card = makeCard();
            card.frame->setObjectName(QLatin1String(C::kPreventionOpportunityName));
            addExplorerLabel(card.layout, stringMember(opportunity, C::kKeyTitle), true);
            addExplorerLabel(card.layout, explorerText("You reported: %1").arg(recordedAnswer(opportunity)), false);
            addExplorerLabel(card.layout, explorerText("Why change matters"), true);
            addExplorerLabel(card.layout, stringMember(opportunity, C::kKeyIfContinued), false);
            addExplorerLabel(card.layout,
                             explorerText("Associated topics\u2014not predicted for you: %1")
                                 .arg(stringList(opportunity.value(QLatin1String(C::kKeyTopics)))
                                          .join(QString::fromUtf8(" \u00b7 "))),
                             false);
            addExplorerLabel(card.layout, explorerText("A practical step"), true);
            addExplorerLabel(card.layout, stringMember(opportunity, C::kKeyAction), false);
            addExplorerLabel(card.layout, explorerText("What to track"), true);
            addExplorerLabel(card.layout, stringMember(opportunity, C::kKeyTrack), false);
            addExplorerLabel(
                card.layout,
                explorerText("Evidence: %1 \u00b7 see report references")
                    .arg(stringList(opportunity.value(QLatin1String(C::kKeySourceIds))).join(QLatin1String(", "))),
                false);
            card.layout->addStretch(1);
            // Fills the grid row by row: were there two columns, the card with index 3 would land
            // in row 1, column 1.
            opportunityGrid->addWidget(card.frame, i / C::kPreventionColumns, i % C::kPreventionColumns);
        }
        detailsLayout->addLayout(opportunityGrid);
        if (opportunities.isEmpty())
            addExplorerLabel(detailsLayout,
                             explorerText("No reviewed lifestyle scenario was triggered. This is not a clean bill of "
                                          "health; review missing information "
                                          "and the client's concerns."),
                             false);

        const QJsonArray clarify = review.value(QLatin1String(C::kKeyClarify)).toArray();
        if (!clarify.isEmpty()) {
            addExplorerLabel(detailsLayout, explorerText("Complete the intake together"), true);
            QGridLayout *clarifyGrid = makeGrid(C::kClarificationGridName);
            for (int i = 0; i < clarify.size(); ++i) {
                const QString entry = clarify.at(i).toString();
                // Splits at the first colon only: "sleep: hours: not given" gives the heading
                // "Sleep" and the body "hours: not given".
                const int colon = entry.indexOf(QLatin1Char(':'));
                QString heading;
                QString body;
                // A colon at the very start has no heading before it, so such an entry is treated
                // like one without a colon: it keeps its full text under a numbered heading.
                if (colon > 0) {
                    heading = entry.left(colon).trimmed();
                    body = entry.mid(colon + 1).trimmed();
                } else {
                    // Numbered by place in the whole list, so when only the third entry lacks a
                    // heading it is still "Intake detail 3".
                    heading = explorerText("Intake detail %1").arg(i + 1);
                    body = entry;
                }
                const Card card = makeCard(QMargins(12, 10, 12, 10), 6);
                card.frame->setObjectName(QLatin1String(C::kClarificationCardName));
                addExplorerLabel(card.layout, upperFirst(heading), true);
                addExplorerLabel(card.layout, body, false);
                card.layout->addStretch(1);
                clarifyGrid->addWidget(card.frame, i / C::kPreventionColumns, i % C::kPreventionColumns);
            }
            detailsLayout->addLayout(clarifyGrid);
        }
        addExplorerLabel(detailsLayout, stringMember(review, C::kKeyReviewNote), false);
    }
    root->addWidget(panel.frame);

}

void ConsultationExplorer::buildCaseVisuals()
{
    QVBoxLayout *root = m_root;
    const QJsonObject &intake = m_intake;
    const QJsonObject &document = m_document;
    // Case visuals: their requests reach the same handlers.
    m_caseVisuals = new ConsultationCaseVisuals(document, intake, this);
    // The lambda reads the panel's handler when the request arrives, so the owner may set or
    // replace it after this part is built.
    m_caseVisuals->openSectionHandler = [this](int section) {
        if (openSectionHandler)
            openSectionHandler(section);
    };
    m_caseVisuals->openFindingHandler = [this](const QString &id) {
        if (openFindingHandler)
            openFindingHandler(id);
    };
    // Covers the case where the presentation was set before this part was built; in the other
    // order setPresentation passes it on.
    if (m_presentation)
        m_caseVisuals->setPresentation(m_presentation);
    root->addWidget(m_caseVisuals);

}

void ConsultationExplorer::buildSystemMap()
{
    QVBoxLayout *root = m_root;
    const QJsonObject &document = m_document;
    // Body-system map.
    addExplorerLabel(root, explorerText("Body-system consultation map"), true);
    addExplorerLabel(root,
                     explorerText("A direct view of the saved intake-based findings. Select an area to read its "
                                  "explanation and relevant wellness "
                                  "actions."),
                     false);
    const QJsonArray systems = document.value(QLatin1String(C::kKeyBodySystems)).toArray();
    // Starts with a zero for each category, so a category without findings still gets its legend
    // card and the indexing below stays in range.
    QVector<int> counts(C::kCategoryCount, 0);
    // An entry that is not an object reads as an empty one and lands in the fallback category, so
    // the counts always add up to the number of entries, and so to the number of tiles.
    for (const QJsonValue &system : systems)
        ++counts[discussionCategoryOf(system.toObject())];
    root->addWidget(new CategoryDistribution(counts, this));

    QGridLayout *legend = makeGrid(C::kLegendGridName);
    for (int i = 0; i < C::kCategoryCount; ++i) {
        const Card card = makeCard(QMargins(10, 8, 10, 8));
        QLabel *count = addExplorerLabel(
            card.layout, QString::fromUtf8(kCountTitleFormat).arg(QString::number(counts.at(i)), categoryLabel(i)),
            true);
        count->setObjectName(QString::fromUtf8(C::kCategoryCountName).arg(i));
        // The count takes the same colour as its band in the bar above, which makes these cards
        // the bar's key.
        count->setStyleSheet(QString::fromUtf8(C::kCategoryCountStyle).arg(categoryColour(i).name()));
        addExplorerLabel(card.layout, explorerText(kDiscussionCategories[i].legend), false);
        card.layout->addStretch(1);
        legend->addWidget(card.frame, 0, i);
    }
    root->addLayout(legend);
    addExplorerLabel(root,
                     explorerText("Colors represent discussion categories, not organ function, disease probability, or "
                                  "measured health. An unlinked area is not a normal finding."),
                     false);

    QGridLayout *tiles = makeGrid(C::kSystemMapGridName);
    for (int i = 0; i < systems.size(); ++i) {
        const QJsonObject system = systems.at(i).toObject();
        const int category = discussionCategoryOf(system);
        const QString name = stringMember(system, C::kKeyName).trimmed();
        const QString id = stringMember(system, C::kKeyId).trimmed();
        const Card card = makeCard(QMargins(12, 10, 12, 10), 6);
        card.frame->setObjectName(QLatin1String(C::kSystemTileName));
        addExplorerLabel(card.layout, name.isEmpty() ? explorerText("Unnamed body-system area") : name, true);
        QLabel *categoryText = addExplorerLabel(card.layout, categoryLabel(category), false);
        categoryText->setStyleSheet(QString::fromUtf8(C::kCategoryLabelStyle).arg(categoryColour(category).name()));
        // Counted from the finding's own evidence list, unlike the evidence cards further down,
        // which take their count from the brief.
        const int links = distinctEvidenceFieldCount(system);
        addExplorerLabel(card.layout,
                         links == 0 ? explorerText("No recorded input links")
                                    : explorerText("%1 recorded input %2")
                                          .arg(QString::number(links), explorerText(links == 1 ? kLink : kLinks)),
                         false);
        card.layout->addStretch(1);
        auto *open = new QPushButton(style()->standardIcon(QStyle::SP_ArrowForward), explorerText("View findings"));
        open->setObjectName(QLatin1String(C::kOpenFindingName));
        open->setProperty(C::kPropSystemId, id);
        open->setAccessibleName(explorerText("View findings for %1").arg(name));
        // Without an id the handler would have nothing to open, so the tile stays readable but its
        // button is disabled.
        open->setEnabled(!id.isEmpty());
        // The id is captured by value because the loop's variable is gone by the time of a click.
        connect(open, &QPushButton::clicked, this, [this, id] {
            if (openFindingHandler)
                openFindingHandler(id);
        });
        card.layout->addWidget(open);
        tiles->addWidget(card.frame, i / C::kSystemMapColumns, i % C::kSystemMapColumns);
    }
    root->addLayout(tiles);
    if (systems.isEmpty())
        addExplorerLabel(root,
                         explorerText("No body-system findings are saved in this report. Review the client intake "
                                      "before discussing results."),
                         false);

}

void ConsultationExplorer::buildEvidenceAndActions()
{
    QVBoxLayout *root = m_root;
    const QJsonObject &intake = m_intake;
    const QJsonObject &document = m_document;
    // Evidence behind the leading topics.
    const QJsonObject brief = buildConsultationBrief(intake, document);
    const QJsonArray topics = brief.value(QLatin1String(C::kKeyDiscussionTopics)).toArray();
    addExplorerLabel(root, explorerText("What supports the leading findings"), true);
    addExplorerLabel(
        root,
        explorerText(
            "Each bar counts distinct saved input categories linked to a finding. The same answer can support several "
            "topics; a longer bar does not mean a worse condition or stronger clinical evidence."),
        false);
    // Starts at 1 because a progress bar with the range 0 to 0 shows a moving busy indicator. With
    // no links at all the bars simply stay empty.
    int maximum = 1;
    // The scale covers the whole topic list, including topics beyond the card limit, and is shared
    // by the bars: with a maximum of 4, a topic with 2 links fills half its bar.
    for (const QJsonValue &topic : topics)
        maximum = qMax(maximum, topic.toObject().value(QLatin1String(C::kKeyEvidenceCount)).toInt());
    for (int i = 0; i < topics.size() && i < C::kMaxEvidenceCards; ++i) {
        const QJsonObject topic = topics.at(i).toObject();
        const QString name = stringMember(topic, C::kKeyName);
        const int count = topic.value(QLatin1String(C::kKeyEvidenceCount)).toInt();
        const Card card = makeCard(QMargins(12, 10, 12, 10), 6);
        // Name, count and noun go in with one arg() call, which replaces the markers in a single
        // pass, so a "%2" inside a name is not taken for a marker.
        addExplorerLabel(card.layout,
                         explorerText("%1 \u00b7 %2 input %3")
                             .arg(name, QString::number(count), explorerText(count == 1 ? kLink : kLinks)),
                         true);
        auto *bar = new QProgressBar;
        bar->setObjectName(QLatin1String(C::kEvidenceBarName));
        bar->setRange(0, maximum);
        bar->setValue(count);
        // The built-in text would be a percentage of the longest bar, which says nothing about the
        // finding; the heading already gives the count.
        bar->setTextVisible(false);
        bar->setAccessibleName(explorerText("Recorded input links for %1").arg(name));
        bar->setAccessibleDescription(explorerText("%1 distinct input categories; not severity").arg(count));
        card.layout->addWidget(bar);

        QStringList lines;
        for (const QJsonValue &itemValue : topic.value(QLatin1String(C::kKeyEvidence)).toArray()) {
            const QJsonObject item = itemValue.toObject();
            const QString key = stringMember(item, C::kKeyField);
            // Each answer is quoted mid-line ("Label: value  •  …"): set
            // apart, whatever letters it holds.
            QString value = quotedAnswerText(intake.value(key));
            // With no readable answer under that key, the excerpt saved with the evidence is used
            // instead.
            if (value.isEmpty())
                value = ClientValue(stringMember(item, C::kKeyRecordedExcerpt).trimmed()).quoted();
            // The narrative field stands for two intake answers, concerns and wellness goals,
            // which are joined here. If both are empty, the value found above is kept.
            if (key == QLatin1String(C::kFieldClientNarrative)) {
                QStringList parts;
                for (const char *answerKey : {C::kKeyConcerns, C::kKeyWellnessGoals}) {
                    const QString part = quotedAnswerText(intake.value(QLatin1String(answerKey)));
                    if (!part.isEmpty())
                        parts.append(part);
                }
                if (!parts.isEmpty())
                    value = parts.join(QLatin1String(kAnswerSeparator));
            } else if (key == QLatin1String(C::kFieldBmi)) {
                bool ok = false;
                const double number = value.toDouble(&ok);
                if (ok && std::isfinite(number))
                    value = QString::number(number, 'f', 1);
            }
            // The fixed labels already begin with a capital; raising the first letter matters for
            // names that come from intakeFieldName.
            const QString label = upperFirst(evidenceFieldLabel(key));
            lines.append(value.isEmpty() ? label + explorerText(" (derived or unrecorded)")
                                         : label + QLatin1String(": ") + value);
        }
        // The evidence of one topic shares a single wrapping label, with bullets between the
        // entries, so a topic without evidence entries gets an empty label.
        addExplorerLabel(card.layout, lines.join(QString::fromUtf8("  \u2022  ")), false);
        root->addWidget(card.frame);
    }
    if (topics.isEmpty())
        addExplorerLabel(root,
                         explorerText("No evidence-linked findings are available. Missing information is not an "
                                      "indication of healthy organ function."),
                         false);

    // First practical step and the section buttons.
    addExplorerLabel(root, explorerText("Your practical starting point"), true);
    addExplorerLabel(root, stringMember(brief, C::kKeyFirstAction), false);
    QGridLayout *actions = makeGrid(C::kActionsGridName);
    const struct
    {
        const char *text;
        const char *name;
        int section;
    } buttons[] = {{"Lifestyle plan", C::kOpenPlanName, C::kSectionLifestylePlan},
                   {"Client context", C::kOpenProfileName, C::kSectionClientContext}};
    for (int column = 0; column < 2; ++column) {
        auto *button =
            new QPushButton(style()->standardIcon(QStyle::SP_ArrowForward), explorerText(buttons[column].text));
        button->setObjectName(QLatin1String(buttons[column].name));
        // Copied out of the local table so that the lambda captures a plain number and not the
        // table, which ends with this method.
        const int section = buttons[column].section;
        connect(button, &QPushButton::clicked, this, [this, section] {
            if (openSectionHandler)
                openSectionHandler(section);
        });
        actions->addWidget(button, 0, column);
    }
    root->addLayout(actions);
}

ConsultationExplorer::~ConsultationExplorer() = default;

void ConsultationExplorer::setPresentation(ReportPresentation *presentation)
{
    // Kept as a plain pointer that this class does not delete. Parts built later use it again, so
    // it has to stay valid until building is finished.
    m_presentation = presentation;
    // Null until the second part has been built; that part then passes the presentation on itself.
    if (m_caseVisuals)
        m_caseVisuals->setPresentation(presentation);
    registerGrids();
}

void ConsultationExplorer::registerGrids()
{
    if (!m_presentation)
        return;
    // A grid already held is left as it is; parts built later bring theirs.
    for (const C::ExplorerGridWidth &entry : C::kExplorerGridWidths) {
        // The search goes through nested widgets and layouts, so a grid has to be attached to the
        // panel before this runs. One that is not built yet gives null and is passed over until a
        // later call.
        if (auto *grid = findChild<QGridLayout *>(QLatin1String(entry.name)))
            m_presentation->adaptGridLayout(grid, entry.minimumColumnWidth);
    }
}
