#include "consultation/ConsultationExplorer.h"

#include "charts/ConsultationCaseVisuals.h"
#include "charts/ReportPresentation.h"
#include "consultation/ConsultationColors.h"
#include "consultation/ConsultationConstants.h"
#include "consultation/core/ConsultationBrief.h"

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

QString explorerText(const char *text)
{
    return QCoreApplication::translate(C::kExplorerContext, text);
}

QString member(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toString();
}

QString upperFirst(QString text)
{
    // A blank heading has no first letter to raise.
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

int discussionCategoryOf(const QJsonObject &system)
{
    const QString status = member(system, C::kKeyStatus);
    for (int i = 0; i < C::kCategoryCount - 1; ++i) {
        if (status == QLatin1String(C::kDiscussionCategories[i].status))
            return i;
    }
    return C::kCategoryCount - 1;
}

QString categoryLabel(int index)
{
    return QString::fromUtf8(C::kDiscussionCategories[index].label);
}

QColor categoryColour(int index)
{
    return QColor(QLatin1String(Colors::kDiscussionCategoryColors[index]));
}

QString evidenceFieldLabel(const QString &field)
{
    for (const C::EvidenceFieldLabel &entry : C::kEvidenceFieldLabels) {
        if (field == QLatin1String(entry.field))
            return explorerText(entry.label);
    }
    return QString(field).replace(QLatin1Char('_'), QLatin1Char(' '));
}

// One display line from an intake answer; placeholders count as nothing.
QString answerDisplayText(const QJsonValue &value)
{
    QStringList pieces;
    if (value.isString()) {
        pieces.append(value.toString());
    } else if (value.isArray()) {
        for (const QJsonValue &element : value.toArray()) {
            const QString text = element.toString();
            if (!text.trimmed().isEmpty())
                pieces.append(text);
        }
    }
    const QString text = pieces.join(QLatin1String(C::kAnswerSeparator)).simplified();
    const QString lower = text.toLower();
    for (const char *placeholder : C::kPlaceholderAnswers) {
        if (lower == QLatin1String(placeholder))
            return QString();
    }
    return text;
}

int distinctEvidenceFieldCount(const QJsonObject &system)
{
    QSet<QString> fields;
    for (const QJsonValue &item : system.value(QLatin1String(C::kKeyEvidence)).toArray()) {
        const QString field = member(item.toObject(), C::kKeyField).trimmed();
        if (!field.isEmpty())
            fields.insert(field);
    }
    return fields.size();
}

QLabel *addExplorerLabel(QBoxLayout *layout, const QString &text, bool heading)
{
    auto *label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    label->setProperty(C::kPropVisualHeading, heading);
    layout->addWidget(label);
    return label;
}

struct Card
{
    QFrame *frame;
    QVBoxLayout *layout;
};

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

QGridLayout *makeGrid(const char *name)
{
    auto *grid = new QGridLayout;
    grid->setObjectName(QLatin1String(name));
    grid->setSpacing(10);
    return grid;
}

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
    CategoryDistribution(const QVector<int> &counts, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_counts(counts)
    {
        setObjectName(QLatin1String(C::kCategoryDistributionName));
        setFixedHeight(C::kDistributionHeight);
        setMinimumWidth(0);
        setAccessibleName(QString::fromUtf8(C::kDistributionAccessible));
        QStringList parts;
        for (int i = 0; i < C::kCategoryCount; ++i)
            parts.append(
                QString::fromUtf8(C::kDistributionPart).arg(categoryLabel(i), QString::number(m_counts.value(i))));
        setAccessibleDescription(parts.join(QLatin1String(C::kAnswerSeparator)));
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
        painter.setClipPath(clip);
        painter.fillRect(rect(), QColor(QLatin1String(Colors::kDistributionBackground)));
        int sum = 0;
        for (int count : m_counts)
            sum += count;
        if (sum <= 0)
            return;
        qreal x = 0;
        for (int i = 0; i < C::kCategoryCount; ++i) {
            const qreal band = qreal(m_counts.value(i)) * width() / sum;
            painter.fillRect(QRectF(x, 0, band, height()), categoryColour(i));
            x += band;
        }
    }

private:
    QVector<int> m_counts;
};

} // namespace

ConsultationExplorer::ConsultationExplorer(const QJsonObject &intake, const QJsonObject &document, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QLatin1String(C::kExplorerName));
    setProperty(C::kPropPreserveLocalTheme, true);
    setStyleSheet(QLatin1String(C::kExplorerStyleSheet));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(16, 14, 16, 14);
    root->setSpacing(12);

    // Client context.
    QGridLayout *contextGrid = makeGrid(C::kContextGridName);
    const std::pair<const char *, const char *> context[] = {{C::kYourConcerns, C::kKeyConcerns},
                                                             {C::kWhatToImprove, C::kKeyWellnessGoals}};
    for (int column = 0; column < 2; ++column) {
        const Card card = makeCard();
        addExplorerLabel(card.layout, explorerText(context[column].first), true);
        const QString answer = answerDisplayText(intake.value(QLatin1String(context[column].second)));
        addExplorerLabel(card.layout, answer.isEmpty() ? explorerText(C::kNotRecordedClarify) : answer, false);
        // The cards of a row share its height; what one has to spare goes
        // below its text, so the values of both start on the same line.
        card.layout->addStretch(1);
        contextGrid->addWidget(card.frame, 0, column);
    }
    root->addLayout(contextGrid);

    // Prevention and intake review.
    const Card panel = makeCard(QMargins(14, 12, 14, 12), 8);
    panel.frame->setObjectName(QLatin1String(C::kPreventionPanelName));
    addExplorerLabel(panel.layout, explorerText(C::kPreventionHeading), true);
    const QJsonObject review = document.value(QLatin1String(C::kKeyPreventionReview)).toObject();
    if (review.isEmpty()) {
        addExplorerLabel(panel.layout, explorerText(C::kPreventionPredates), false);
    } else {
        QGridLayout *metrics = makeGrid(C::kPreventionMetricsName);
        const struct
        {
            const char *key;
            const char *title;
            const char *description;
        } metricRows[] = {{C::kKeyOpportunityCount, C::kLifestyleTopics, C::kRecordedHabits},
                          {C::kKeyConfirmationCount, C::kReadingsToConfirm, C::kEnteredValuesReview},
                          {C::kKeyClarificationCount, C::kDetailsToClarify, C::kMissingAnswers}};
        for (int column = 0; column < 3; ++column) {
            const Card card = makeCard(QMargins(12, 10, 12, 10), 5);
            const int count = review.value(QLatin1String(metricRows[column].key)).toInt();
            addExplorerLabel(card.layout,
                             QString::fromUtf8(C::kCountTitleFormat)
                                 .arg(QString::number(count), explorerText(metricRows[column].title)),
                             true);
            addExplorerLabel(card.layout, explorerText(metricRows[column].description), false);
            card.layout->addStretch(1);
            metrics->addWidget(card.frame, 0, column);
        }
        panel.layout->addLayout(metrics);
        addExplorerLabel(panel.layout, member(review, C::kKeyScope), false);

        for (const QJsonValue &entry : review.value(QLatin1String(C::kKeyConfirmations)).toArray()) {
            const QJsonObject confirmation = entry.toObject();
            const Card card = makeCard();
            card.frame->setObjectName(QLatin1String(C::kPreventionConfirmationName));
            card.frame->setProperty(C::kPropPreserveLocalTheme, true);
            card.frame->setStyleSheet(QLatin1String(C::kConfirmationStyleSheet));
            addExplorerLabel(card.layout, member(confirmation, C::kKeyTitle), true);
            addExplorerLabel(card.layout, explorerText(C::kEnteredValue).arg(member(confirmation, C::kKeyRecorded)),
                             false);
            addExplorerLabel(card.layout, member(confirmation, C::kKeyWhy), false);
            addExplorerLabel(card.layout, member(confirmation, C::kKeyAction), false);
            panel.layout->addWidget(card.frame);
        }

        QGridLayout *guidance = makeGrid(C::kPreventionGuidanceName);
        const struct
        {
            const char *name;
            const char *heading;
            const char *key;
        } guidanceCards[] = {{C::kScreeningGuidanceName, C::kScreeningGuidance, C::kKeyScreeningNote},
                             {C::kUrgentGuidanceName, C::kUrgentCare, C::kKeyUrgentNote}};
        for (int column = 0; column < 2; ++column) {
            const Card card = makeCard(QMargins(12, 10, 12, 10), 6);
            card.frame->setObjectName(QLatin1String(guidanceCards[column].name));
            addExplorerLabel(card.layout, explorerText(guidanceCards[column].heading), true);
            addExplorerLabel(card.layout, member(review, guidanceCards[column].key), false);
            card.layout->addStretch(1);
            guidance->addWidget(card.frame, 0, column);
        }
        panel.layout->addLayout(guidance);

        auto *toggle = new QPushButton(explorerText(C::kShowReviewDetails));
        toggle->setObjectName(QLatin1String(C::kPreventionToggleName));
        toggle->setCheckable(true);
        toggle->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
        panel.layout->addWidget(toggle, 0, Qt::AlignLeft);
        auto *details = new QWidget;
        details->setObjectName(QLatin1String(C::kPreventionDetailsName));
        auto *detailsLayout = new QVBoxLayout(details);
        detailsLayout->setContentsMargins(0, 0, 0, 0);
        detailsLayout->setAlignment(Qt::AlignTop);
        detailsLayout->setSpacing(10);
        details->hide();
        panel.layout->addWidget(details);
        connect(toggle, &QPushButton::toggled, details, [this, toggle, details](bool on) {
            details->setVisible(on);
            toggle->setText(explorerText(on ? C::kHideReviewDetails : C::kShowReviewDetails));
            toggle->setIcon(style()->standardIcon(on ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown));
        });

        QGridLayout *opportunityGrid = makeGrid(C::kPreventionGridName);
        const QJsonArray opportunities = review.value(QLatin1String(C::kKeyOpportunities)).toArray();
        for (int i = 0; i < opportunities.size(); ++i) {
            const QJsonObject opportunity = opportunities.at(i).toObject();
            const Card card = makeCard();
            card.frame->setObjectName(QLatin1String(C::kPreventionOpportunityName));
            addExplorerLabel(card.layout, member(opportunity, C::kKeyTitle), true);
            addExplorerLabel(card.layout, explorerText(C::kYouReported).arg(member(opportunity, C::kKeyRecorded)),
                             false);
            addExplorerLabel(card.layout, explorerText(C::kWhyChangeMatters), true);
            addExplorerLabel(card.layout, member(opportunity, C::kKeyIfContinued), false);
            addExplorerLabel(card.layout,
                             explorerText(C::kAssociatedTopics)
                                 .arg(stringList(opportunity.value(QLatin1String(C::kKeyTopics)))
                                          .join(QString::fromUtf8(C::kTopicSeparator))),
                             false);
            addExplorerLabel(card.layout, explorerText(C::kPracticalStep), true);
            addExplorerLabel(card.layout, member(opportunity, C::kKeyAction), false);
            addExplorerLabel(card.layout, explorerText(C::kWhatToTrack), true);
            addExplorerLabel(card.layout, member(opportunity, C::kKeyTrack), false);
            addExplorerLabel(card.layout,
                             explorerText(C::kEvidenceReferences)
                                 .arg(stringList(opportunity.value(QLatin1String(C::kKeySourceIds)))
                                          .join(QLatin1String(C::kSourceSeparator))),
                             false);
            card.layout->addStretch(1);
            opportunityGrid->addWidget(card.frame, i / C::kPreventionColumns, i % C::kPreventionColumns);
        }
        detailsLayout->addLayout(opportunityGrid);
        if (opportunities.isEmpty())
            addExplorerLabel(detailsLayout, explorerText(C::kNoScenario), false);

        const QJsonArray clarify = review.value(QLatin1String(C::kKeyClarify)).toArray();
        if (!clarify.isEmpty()) {
            addExplorerLabel(detailsLayout, explorerText(C::kCompleteIntake), true);
            QGridLayout *clarifyGrid = makeGrid(C::kClarificationGridName);
            for (int i = 0; i < clarify.size(); ++i) {
                const QString entry = clarify.at(i).toString();
                const int colon = entry.indexOf(QLatin1Char(':'));
                QString heading;
                QString body;
                if (colon > 0) {
                    heading = entry.left(colon).trimmed();
                    body = entry.mid(colon + 1).trimmed();
                } else {
                    heading = explorerText(C::kIntakeDetail).arg(i + 1);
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
        addExplorerLabel(detailsLayout, member(review, C::kKeyReviewNote), false);
    }
    root->addWidget(panel.frame);

    // Case visuals: their requests reach the same handlers.
    m_caseVisuals = new ConsultationCaseVisuals(document, intake, this);
    m_caseVisuals->openSectionHandler = [this](int section) {
        if (openSectionHandler)
            openSectionHandler(section);
    };
    m_caseVisuals->openFindingHandler = [this](const QString &id) {
        if (openFindingHandler)
            openFindingHandler(id);
    };
    root->addWidget(m_caseVisuals);

    // Body-system map.
    addExplorerLabel(root, explorerText(C::kMapHeading), true);
    addExplorerLabel(root, explorerText(C::kMapIntro), false);
    const QJsonArray systems = document.value(QLatin1String(C::kKeyBodySystems)).toArray();
    QVector<int> counts(C::kCategoryCount, 0);
    for (const QJsonValue &system : systems)
        ++counts[discussionCategoryOf(system.toObject())];
    root->addWidget(new CategoryDistribution(counts, this));

    QGridLayout *legend = makeGrid(C::kLegendGridName);
    for (int i = 0; i < C::kCategoryCount; ++i) {
        const Card card = makeCard(QMargins(10, 8, 10, 8));
        QLabel *count = addExplorerLabel(
            card.layout, QString::fromUtf8(C::kCountTitleFormat).arg(QString::number(counts.at(i)), categoryLabel(i)),
            true);
        count->setObjectName(QString::fromUtf8(C::kCategoryCountName).arg(i));
        count->setStyleSheet(QString::fromUtf8(C::kCategoryCountStyle).arg(categoryColour(i).name()));
        addExplorerLabel(card.layout, explorerText(C::kDiscussionCategories[i].legend), false);
        card.layout->addStretch(1);
        legend->addWidget(card.frame, 0, i);
    }
    root->addLayout(legend);
    addExplorerLabel(root, explorerText(C::kColorsNote), false);

    QGridLayout *tiles = makeGrid(C::kSystemMapGridName);
    for (int i = 0; i < systems.size(); ++i) {
        const QJsonObject system = systems.at(i).toObject();
        const int category = discussionCategoryOf(system);
        const QString name = member(system, C::kKeyName).trimmed();
        const QString id = member(system, C::kKeyId).trimmed();
        const Card card = makeCard(QMargins(12, 10, 12, 10), 6);
        card.frame->setObjectName(QLatin1String(C::kSystemTileName));
        addExplorerLabel(card.layout, name.isEmpty() ? explorerText(C::kUnnamedArea) : name, true);
        QLabel *categoryText = addExplorerLabel(card.layout, categoryLabel(category), false);
        categoryText->setStyleSheet(QString::fromUtf8(C::kCategoryLabelStyle).arg(categoryColour(category).name()));
        const int links = distinctEvidenceFieldCount(system);
        addExplorerLabel(card.layout,
                         links == 0 ? explorerText(C::kNoInputLinks)
                                    : explorerText(C::kRecordedInputLinks)
                                          .arg(QString::number(links), explorerText(links == 1 ? C::kLink : C::kLinks)),
                         false);
        card.layout->addStretch(1);
        auto *open = new QPushButton(style()->standardIcon(QStyle::SP_ArrowForward), explorerText(C::kViewFindings));
        open->setObjectName(QLatin1String(C::kOpenFindingName));
        open->setProperty(C::kPropSystemId, id);
        open->setAccessibleName(explorerText(C::kViewFindingsFor).arg(name));
        open->setEnabled(!id.isEmpty());
        connect(open, &QPushButton::clicked, this, [this, id] {
            if (openFindingHandler)
                openFindingHandler(id);
        });
        card.layout->addWidget(open);
        tiles->addWidget(card.frame, i / C::kSystemMapColumns, i % C::kSystemMapColumns);
    }
    root->addLayout(tiles);
    if (systems.isEmpty())
        addExplorerLabel(root, explorerText(C::kNoFindings), false);

    // Evidence behind the leading topics.
    const QJsonObject brief = buildConsultationBrief(intake, document);
    const QJsonArray topics = brief.value(QLatin1String(C::kKeyDiscussionTopics)).toArray();
    addExplorerLabel(root, explorerText(C::kEvidenceHeading), true);
    addExplorerLabel(root, explorerText(C::kEvidenceIntro), false);
    int maximum = 1;
    for (const QJsonValue &topic : topics)
        maximum = qMax(maximum, topic.toObject().value(QLatin1String(C::kKeyEvidenceCount)).toInt());
    for (int i = 0; i < topics.size() && i < C::kMaxEvidenceCards; ++i) {
        const QJsonObject topic = topics.at(i).toObject();
        const QString name = member(topic, C::kKeyName);
        const int count = topic.value(QLatin1String(C::kKeyEvidenceCount)).toInt();
        const Card card = makeCard(QMargins(12, 10, 12, 10), 6);
        addExplorerLabel(card.layout,
                         explorerText(C::kTopicHeading)
                             .arg(name, QString::number(count), explorerText(count == 1 ? C::kLink : C::kLinks)),
                         true);
        auto *bar = new QProgressBar;
        bar->setObjectName(QLatin1String(C::kEvidenceBarName));
        bar->setRange(0, maximum);
        bar->setValue(count);
        bar->setTextVisible(false);
        bar->setAccessibleName(explorerText(C::kEvidenceBarAccessible).arg(name));
        bar->setAccessibleDescription(explorerText(C::kEvidenceBarDescription).arg(count));
        card.layout->addWidget(bar);

        QStringList lines;
        for (const QJsonValue &itemValue : topic.value(QLatin1String(C::kKeyEvidence)).toArray()) {
            const QJsonObject item = itemValue.toObject();
            const QString key = member(item, C::kKeyField);
            QString value = answerDisplayText(intake.value(key));
            if (value.isEmpty())
                value = member(item, C::kKeyRecordedExcerpt).trimmed();
            if (key == QLatin1String(C::kFieldClientNarrative)) {
                QStringList parts;
                for (const char *answerKey : {C::kKeyConcerns, C::kKeyWellnessGoals}) {
                    const QString part = answerDisplayText(intake.value(QLatin1String(answerKey)));
                    if (!part.isEmpty())
                        parts.append(part);
                }
                if (!parts.isEmpty())
                    value = parts.join(QLatin1String(C::kAnswerSeparator));
            } else if (key == QLatin1String(C::kFieldBmi)) {
                bool ok = false;
                const double number = value.toDouble(&ok);
                if (ok && std::isfinite(number))
                    value = QString::number(number, 'f', 1);
            }
            const QString label = upperFirst(evidenceFieldLabel(key));
            lines.append(value.isEmpty() ? label + explorerText(C::kDerivedOrUnrecorded)
                                         : label + QLatin1String(C::kEvidenceLabelSeparator) + value);
        }
        addExplorerLabel(card.layout, lines.join(QString::fromUtf8(C::kEvidenceLineSeparator)), false);
        root->addWidget(card.frame);
    }
    if (topics.isEmpty())
        addExplorerLabel(root, explorerText(C::kNoEvidence), false);

    // First practical step and the section buttons.
    addExplorerLabel(root, explorerText(C::kStartingPoint), true);
    addExplorerLabel(root, member(brief, C::kKeyFirstAction), false);
    QGridLayout *actions = makeGrid(C::kActionsGridName);
    const struct
    {
        const char *text;
        const char *name;
        int section;
    } buttons[] = {{C::kLifestylePlanButton, C::kOpenPlanName, C::kSectionLifestylePlan},
                   {C::kClientContextButton, C::kOpenProfileName, C::kSectionClientContext}};
    for (int column = 0; column < 2; ++column) {
        auto *button =
            new QPushButton(style()->standardIcon(QStyle::SP_ArrowForward), explorerText(buttons[column].text));
        button->setObjectName(QLatin1String(buttons[column].name));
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
    if (m_caseVisuals)
        m_caseVisuals->setPresentation(presentation);
    if (!presentation)
        return;
    for (const C::ExplorerGridWidth &entry : C::kExplorerGridWidths) {
        if (auto *grid = findChild<QGridLayout *>(QLatin1String(entry.name)))
            presentation->adaptGridLayout(grid, entry.minimumColumnWidth);
    }
}
