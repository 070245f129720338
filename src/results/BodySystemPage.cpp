/*
 * Turns one body system's JSON object into the explanation page shown for it.
 * buildBodySystemPage() clamps the level, reads the discussion points once and stacks the sections
 * from top to bottom: header, picture beside the attention scale, collapsible analysis details,
 * four summary cards, questions and guidance. The helpers above it each return one unparented
 * widget or layout, which gets its owner when it is added to the page's layout. Narration,
 * adaptive layouts and the shared details toggles come from the WorkspaceBuild, and each may be
 * null, in which case the page is built without that service.
 */
#include "results/BodySystemPage.h"

#include "charts/ReportPresentation.h"
#include "consultation/core/ReportTranslation.h"
#include "knowledge/IntakeFieldLabel.h"
#include "narration/ResultNarration.h"
#include "platform/ClientValue.h"
#include "platform/PlatformConstants.h"
#include "results/BodySystemImagePreview.h"
#include "results/DetailsToggles.h"
#include "results/ResultCardBuilders.h"
#include "results/ResultNarrationButtons.h"
#include "results/ResultsConstants.h"
#include "results/WorkspaceBuild.h"
#include "storage/JsonValues.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QJsonArray>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>

namespace K = vornexa::results;
namespace P = vornexa::results::text::bodypage;
using B = ResultCardBuilders;

namespace {

// Used both for the button's first caption and for its caption after collapsing, so the two cannot
// drift apart. It is kept in English and translated at each use.
constexpr char kShowDetails[] = "Show analysis details";

// The four-step wellness attention scale, level 1 to 4.
struct AttentionStep
{
    // English name of the step: translated alone for the segment's text, but put untranslated into
    // the tooltip sentence, which is translated as a whole.
    const char *name;
    // UTF-8 text, so it has to be read with fromUtf8; the check mark and the circle are not
    // Latin-1.
    const char *symbol;
    // Written to the segment's segmentKind property. It depends on the step and not on whether the
    // step is the current one, which is held in a separate property.
    const char *segmentKind;
    // Shown twice on a page for the current level: under the attention scale and inside the first
    // summary card.
    const char *explanation;
};
// The position is the meaning: level n is read at index n - 1 without a check, so the order must
// stay lowest to highest and the count must match the four steps drawn in buildLevelFrame().
constexpr AttentionStep kAttentionSteps[] = {
    {"BASELINE", "\u2713", "baseline",
     "Include this area in the general review; the current intake did not highlight a focused concern here."},
    {"MONITOR", "\u25c9", "context_available",
     "Keep this area visible and observe related daily patterns during follow-up."},
    {"SUPPORT", "+", "wellness_support",
     "Build steady support through food, daily routine, and one simple observation to track."},
    {"PRIORITY", "!", "discussion_priority",
     "Discuss this area first, explain why it was highlighted, and agree on one practical next step."},
};

// Captions of the evidence fields that read better than their key.
struct EvidenceCaption
{
    const char *field;
    const char *caption;
};
// Both blood pressure readings share one caption on purpose of display: the reader sees the
// measurement, not its two keys. Keys absent from this table take their name from
// intakeFieldName().
constexpr EvidenceCaption kEvidenceCaptions[] = {
    {"client_narrative", "Client wording"},      {"concern_goal_text", "Concern and goal"},
    {"conditions_text", "Reported background"},  {"bp_systolic", "Recorded blood pressure"},
    {"bp_diastolic", "Recorded blood pressure"}, {"blood_sugar", "Recorded blood glucose"},
};

// The discussion points that hold words; a blank or non-text entry would
// only give an empty question row.
QStringList discussionPoints(const QJsonObject &system)
{
    QStringList points;
    // toString() yields an empty string for an entry that is not text, so one test drops both
    // kinds. The order of the document is kept, which matters because the first point also becomes
    // the "what to check next" card.
    for (const QJsonValue &entry : arrayMember(system, "discussion_points")) {
        const QString point = entry.toString().trimmed();
        if (!point.isEmpty())
            points << point;
    }
    return points;
}

// A fixed square with centred content, so one- and two-digit numbers leave the text beside them at
// the same place. The value goes into a property under the given name; the level icon uses the
// same label with empty text and sets a pixmap afterwards.
QLabel *numberLabel(const QString &text, const char *property, const QVariant &value, int side)
{
    QLabel *label = B::propertyLabel(text, property, value, false);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(side, side);
    return label;
}

QStyle::StandardPixmap levelIcon(int level)
{
    // Level 1 has no case of its own and takes the default, as would a value outside the scale.
    switch (level) {
    case 4: return QStyle::SP_MessageBoxWarning;
    case 3: return QStyle::SP_ArrowUp;
    case 2: return QStyle::SP_MessageBoxInformation;
    default: return QStyle::SP_DialogApplyButton;
    }
}

// The returned row has no parent yet. Its widgets are parented when the page adds the row to its
// own layout, so a caller must add it and not drop it.
QHBoxLayout *buildHeader(const QJsonObject &system, const QString &attentionLabel, const WorkspaceBuild &build)
{
    auto *row = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(3);
    titles->addWidget(B::propertyLabel(BodySystemPage::eyebrowText(integralOr(system, "priority_rank", 0)),
                                       "bodySystemEyebrow", true));
    titles->addWidget(B::propertyLabel(stringMember(system, "name"), "bodySystemTitle", true));
    row->addLayout(titles, 1);

    auto *play = new QPushButton(B::tr("Play This Result"));
    const QString caption = B::tr("Narrate this body-system status and how to explain it");
    play->setToolTip(caption);
    // The cues are computed from the system's id and status here, while the page is built; the
    // button is not given the JSON object itself.
    if (build.narration) {
        build.narration->setupNarrationButton(play, BodySystemPage::narrationCues(system), caption);
    } else {
        // Without the workspace's narration there is no guide to play.
        play->setEnabled(false);
        play->setToolTip(B::tr(K::kNarrationOffTip));
    }
    row->addWidget(play, 0, Qt::AlignTop);

    // The visible text is the attention label in capitals, while the property holds the raw
    // status. Any rule matching the property therefore does not depend on the language or on a
    // custom label.
    row->addWidget(
        B::propertyLabel(attentionLabel.toUpper(), "bodySystemStatus", stringMember(system, "status"), false), 0,
        Qt::AlignTop);
    return row;
}

QFrame *buildVisualCard(const QString &name, const QString &imagePath)
{
    QFrame *visual = B::frame(QStringLiteral("vornBodySystemVisual"));
    // The width is tied to the content: the 240 px button sits between side margins of 10 px each,
    // which needs 260 px. A wider button needs a wider card.
    visual->setFixedWidth(262);
    QVBoxLayout *column = B::vbox(visual, 10, 9, 10, 10, 6);
    column->addWidget(B::propertyLabel(B::tr("VISUAL GUIDE"), "bodySystemVisualCaption", true));

    auto *button = new QPushButton;
    button->setObjectName(QStringLiteral("vornBodySystemImageButton"));
    button->setProperty(platform::kPreserveLocalThemeProperty, true);
    button->setCursor(Qt::PointingHandCursor);
    const QPixmap picture(imagePath);
    // With no readable picture the button has no icon but keeps its size, tooltip and click
    // action, so the layout does not shift.
    if (!picture.isNull())
        button->setIcon(QIcon(picture));
    button->setIconSize(QSize(232, 164));
    button->setFixedSize(240, 174);
    button->setToolTip(B::tr("Open a larger visual guide for %1").arg(name));
    button->setAccessibleName(B::tr("Open %1 visual guide").arg(name));
    // The path and name are captured as copies because the references end with this function, long
    // before a click. The window is looked up at click time, since the button has no parent yet
    // while the card is being built. The preview loads the file again from the path, so the
    // enlarged picture is not scaled up from the icon.
    QObject::connect(button, &QPushButton::clicked, button, [button, imagePath, name] {
        BodySystemImagePreview::showBodySystemImagePreview(imagePath, name, button->window());
    });
    column->addWidget(button, 0, Qt::AlignHCenter);

    QLabel *hint = B::propertyLabel(B::tr("Select image to enlarge"), "bodySystemVisualHint", true);
    hint->setAlignment(Qt::AlignCenter);
    column->addWidget(hint);
    return visual;
}

// Expects a level already within 1..4: the explanation below is read straight from the table.
// buildBodySystemPage() clamps it before calling.
QFrame *buildLevelFrame(const QString &name, const QString &status, int level, const QString &attentionLabel)
{
    QFrame *levelFrame = B::frame();
    levelFrame->setProperty("bodySystemLevel", status);
    QVBoxLayout *column = B::vbox(levelFrame, 15, 11, 15, 12, 7);
    column->setAlignment(Qt::AlignTop);

    auto *top = new QHBoxLayout;
    QLabel *icon = numberLabel(QString(), "bodySystemLevelIcon", status, 36);
    icon->setPixmap(levelFrame->style()->standardIcon(levelIcon(level)).pixmap(24, 24));
    top->addWidget(icon);
    top->addWidget(B::propertyLabel(B::tr("BODY-SYSTEM WELLNESS STATUS"), "bodySystemLevelCaption", true, false));
    top->addStretch(1);
    // Both values go into one arg() call, which fills the places in a single pass. With chained
    // calls, a label containing "%2" or similar would itself be taken as a place to fill.
    top->addWidget(
        B::propertyLabel(B::tr("LEVEL %1 OF 4  \u00b7  %2").arg(QString::number(level), attentionLabel.toUpper()),
                         "bodySystemLevelValue", status, false));
    column->addLayout(top);

    QFrame *bar = B::frame(QStringLiteral("vornWellnessStatusBar"));
    bar->setAccessibleName(B::tr("%1 wellness attention level").arg(name));
    // The bar conveys the level through which segment is highlighted; the description says the
    // same in words for assistive technology.
    bar->setAccessibleDescription(
        B::tr("Level %1 of 4: %2. Higher levels mean this area needs more consultation attention.")
            .arg(QString::number(level), attentionLabel));
    QHBoxLayout *segments = B::hbox(bar, 0, 0, 0, 0, 5);
    // Exactly one segment is active, the current level; lower steps are not filled in as on a
    // progress bar. For level 3, SUPPORT is active while BASELINE, MONITOR and PRIORITY are
    // inactive.
    for (int step = 1; step <= 4; ++step) {
        const AttentionStep &entry = kAttentionSteps[step - 1];
        const QString state = step == level ? QStringLiteral("active") : QStringLiteral("inactive");
        const QString stepName = B::tr(entry.name);
        QFrame *segment = B::frame();
        segment->setProperty("wellnessStatusSegment", state);
        segment->setProperty("segmentKind", QLatin1String(entry.segmentKind));
        QHBoxLayout *content = B::hbox(segment, 8, 7, 8, 7, 6);
        content->addWidget(numberLabel(QString::fromUtf8(entry.symbol), "wellnessStatusSymbol", state, 24));
        content->addWidget(B::propertyLabel(stepName, "wellnessStatusName", state, false), 1);
        const QString englishName = QString::fromUtf8(entry.name);
        // trSentence() is handed the finished English sentence, which is why the English name is
        // used here and not stepName. At level 3, the second segment reads "Status level 2:
        // MONITOR" and the third "Current status: SUPPORT" before translation.
        segment->setToolTip(B::trSentence(
            step == level ? QString::fromUtf8("Current status: %1").arg(englishName)
                          : QString::fromUtf8("Status level %1: %2").arg(QString::number(step), englishName)));
        segments->addWidget(segment, 1);
    }
    column->addWidget(bar);
    column->addWidget(
        B::propertyLabel(B::tr(kAttentionSteps[level - 1].explanation), "bodySystemLevelExplanation", true));
    return levelFrame;
}

// The index counts from 0 and the card shows it plus one, so the first piece of evidence is number
// 1.
QFrame *buildEvidenceCard(const QJsonObject &item, int index)
{
    QFrame *card = B::frame();
    card->setProperty("bodySystemEvidence", true);
    QHBoxLayout *row = B::hbox(card, 9, 7, 10, 8, 8);
    row->addWidget(numberLabel(QString::number(index + 1), "bodySystemEvidenceNumber", true, 25), 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(B::propertyLabel(BodySystemPage::evidenceFieldCaption(stringMember(item, "field")).toUpper(),
                                       "bodySystemEvidenceField", true));
    column->addWidget(B::propertyLabel(stringMember(item, "reason"), "bodySystemEvidenceReason", true));
    // The excerpt is the client's wording, set off as theirs: a sentence of
    // it that reads like a program text ("Your goal.") is never translated,
    // and set apart, so that it never turns the quotes and words around it.
    const QString excerpt = stringMember(item, "recorded_excerpt");
    // Evidence without an excerpt gets a fixed phrase, so the card never shows an empty pair of
    // quotation marks.
    column->addWidget(B::propertyLabel(
        excerpt.isEmpty() ? B::tr("Validated rule input")
                          : B::tr("Recorded: \u201c%1\u201d").arg(markClientText(ClientValue(excerpt).quotedLines())),
        "bodySystemEvidenceRecorded", true));
    // Cards of one grid row share a height: the words stay at the top.
    column->addStretch(1);
    row->addLayout(column, 1);
    return card;
}

QFrame *buildDetailsPanel(const QJsonObject &system, const WorkspaceBuild &build)
{
    QFrame *panel = B::frame();
    panel->setProperty("bodySystemDetailsPanel", true);
    QVBoxLayout *column = B::vbox(panel, 10, 9, 10, 10, 7);

    auto *quality = new QHBoxLayout;
    quality->setSpacing(8);
    quality->addWidget(B::makeBodySystemQualityCell(B::tr("RULE SUPPORT \u00b7 NOT ACCURACY"),
                                                    stringMember(system, "explanation_confidence_label").toUpper()),
                       1);
    quality->addWidget(
        B::makeBodySystemQualityCell(B::tr("EVIDENCE STRENGTH"),
                                     B::tr("%1 \u00b7 %2 distinct signal(s)")
                                         .arg(stringMember(system, "evidence_strength").toUpper(),
                                              QString::number(integralOr(system, "distinct_field_count", 0)))),
        1);
    // In "%1%" only the first part is a place to fill; the second percent sign stays as text. A
    // coverage of 75 with a context quality of "good" reads "75% · GOOD context" before
    // translation.
    quality->addWidget(
        B::makeBodySystemQualityCell(B::tr("INTAKE COVERAGE"),
                                     B::tr("%1% \u00b7 %2 context")
                                         .arg(QString::number(integralOr(system, "intake_coverage_percent", 0)),
                                              stringMember(system, "context_quality").toUpper())),
        1);
    column->addLayout(quality);
    // The row is handed over after its three cells are in it. Without a presentation object it
    // stays a plain horizontal row at every width.
    if (build.presentation)
        build.presentation->adaptBoxLayout(quality, P::kDetailRowStackWidth);

    column->addWidget(B::propertyLabel(B::tr("ACCEPTED RESULT EVIDENCE"), "bodySystemEvidenceCaption", true));
    const QJsonArray evidence = arrayMember(system, "evidence");
    // An empty list is a normal result, not a failure: the panel then says that no signal was
    // accepted instead of leaving a caption with nothing under it.
    if (evidence.isEmpty()) {
        column->addWidget(B::propertyLabel(B::tr("No positive rule signal was accepted for this area. It remains in "
                                                 "the all-body review for completeness."),
                                           "bodySystemEvidenceEmpty", true));
    } else {
        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(7);
        grid->setVerticalSpacing(6);
        // Evidence beyond the limit is left out without a note. The cards that remain are the
        // first ones in the document's order, so the order decides what is seen.
        const int shown = qMin(int(evidence.size()), P::kMaxEvidenceCards);
        for (int i = 0; i < shown; ++i) {
            // Fills the grid row by row. If there are two columns, item 0 goes to row 0, column 0,
            // item 1 to row 0, column 1, and item 2 starts row 1. An entry that is not an object
            // becomes an empty one and still takes its place.
            grid->addWidget(buildEvidenceCard(evidence.at(i).toObject(), i), i / P::kEvidenceColumns,
                            i % P::kEvidenceColumns);
        }
        // Equal stretch shares the spare width evenly, so a card with long text does not take it
        // from its neighbours.
        for (int c = 0; c < P::kEvidenceColumns; ++c)
            grid->setColumnStretch(c, 1);
        column->addLayout(grid);
    }

    QStringList missing;
    for (const QJsonValue &entry : arrayMember(system, "missing_context_fields")) {
        QString field = entry.toString().trimmed();
        if (!field.isEmpty())
            missing << BodySystemPage::evidenceFieldCaption(field);
    }
    // The line is added only when a field name is left after trimming; a list of blanks counts as
    // nothing missing.
    if (!missing.isEmpty()) {
        column->addWidget(
            B::label(B::tr("CONTEXT TO COMPLETE  \u00b7  %1").arg(missing.join(QString::fromUtf8("  \u2022  "))),
                     QStringLiteral("vornMissingContext")));
    }
    return panel;
}

} // namespace

QString BodySystemPage::eyebrowText(int priorityRank)
{
    // Ranks count from 1, so 0, which is also the fallback passed by buildHeader(), and negative
    // values mean "no rank" and give the heading without a number. Rank 2 gives "FOCUS PRIORITY
    // 2".
    if (priorityRank < 1)
        return B::tr("BODY-SYSTEM DISCUSSION");
    return B::tr("BODY-SYSTEM DISCUSSION  \u00b7  FOCUS PRIORITY %1").arg(priorityRank);
}

QStringList BodySystemPage::narrationCues(const QJsonObject &system)
{
    const QString id = stringMember(system, "id");
    // Without an id no cue can name the system, so a single general cue replaces the pair.
    // Otherwise the order is the system first and its status second.
    if (id.isEmpty())
        return {QLatin1String(P::kNoFocusCue)};
    return {QLatin1String(P::kSystemCuePrefix) + id, bodySystemStatusCue(stringMember(system, "status"))};
}

QString BodySystemPage::evidenceFieldCaption(const QString &field)
{
    for (const EvidenceCaption &entry : kEvidenceCaptions) {
        // The comparison is exact and case-sensitive: "bp_systolic" is found here, while
        // "BP_Systolic" falls through to intakeFieldName().
        if (field == QLatin1String(entry.field))
            return B::tr(entry.caption);
    }
    return intakeFieldName(field);
}

// One card of the summary grid. The kind is written to both the card and its number label, under
// different property names, so the two can be styled together; it has no effect on the texts.
QFrame *BodySystemPage::makeInterpretationCard(const QString &number, const QString &caption, const QString &text,
                                               const QString &kind)
{
    QFrame *card = B::frame();
    card->setProperty("bodySystemInterpretation", kind);
    QHBoxLayout *row = B::hbox(card, 11, 9, 12, 10, 9);
    row->addWidget(numberLabel(number, "bodySystemInterpretationNumber", kind, 29), 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(B::propertyLabel(caption, "bodySystemInterpretationCaption", true));
    column->addWidget(B::propertyLabel(text, "bodySystemInterpretationText", true));
    column->addStretch(1);
    row->addLayout(column, 1);
    return card;
}

// The returned page has no parent, and the caller becomes responsible for it. The label is used as
// given and is not derived again from the clamped level, so both arguments should describe the
// same level: a level of 7 is drawn as 4 of 4 beside whatever label came with it.
QWidget *BodySystemPage::buildBodySystemPage(const QJsonObject &system, int level, const QString &attentionLabel,
                                             const QString &imagePath, const WorkspaceBuild &build)
{
    // The browser clamps the level; a caller that does not still gets a
    // page instead of a read past the attention table.
    level = qBound(1, level, 4);
    const QString name = stringMember(system, "name");
    const QString status = stringMember(system, "status");
    // Read once and used twice, for the fourth summary card and for the numbered questions, so
    // both see the same filtered list.
    const QStringList points = discussionPoints(system);

    auto *page = new QWidget;
    page->setObjectName(QLatin1String(P::kPageName));
    // A plain QWidget needs this attribute to paint a background set by a style sheet.
    page->setAttribute(Qt::WA_StyledBackground, true);
    QVBoxLayout *layout = B::vbox(page, 22, 18, 22, 18, 11);

    layout->addLayout(buildHeader(system, attentionLabel, build));

    auto *visualRow = new QHBoxLayout;
    visualRow->setSpacing(10);
    visualRow->addWidget(buildVisualCard(name, imagePath));
    visualRow->addWidget(buildLevelFrame(name, status, level, attentionLabel), 1);
    layout->addLayout(visualRow);
    if (build.presentation)
        build.presentation->adaptBoxLayout(visualRow, P::kVisualRowStackWidth);

    auto *toggle = new QPushButton(B::tr(kShowDetails));
    toggle->setProperty("bodySystemDetailsToggle", true);
    toggle->setIcon(page->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    // The button starts unchecked and the panel is hidden below; these two states must agree,
    // because the handler runs only when the checked state changes.
    toggle->setCheckable(true);
    layout->addWidget(toggle);
    QFrame *details = buildDetailsPanel(system, build);
    // An explicit hide keeps the panel closed when the page is shown later; a child that was never
    // hidden would appear with its parent.
    details->hide();
    layout->addWidget(details);
    // toggled, unlike clicked, also fires when code changes the checked state, so the panel and
    // the caption follow the button whoever moves it. Code that wants the details open should
    // check the button and not show the panel directly.
    QObject::connect(toggle, &QPushButton::toggled, details, [toggle, details](bool checked) {
        details->setVisible(checked);
        toggle->setText(checked ? B::tr("Hide analysis details") : B::tr(kShowDetails));
    });
    // A page made while the workspace already shows Client View follows it
    // like the pages made before.
    if (build.detailsToggles)
        build.detailsToggles->add(toggle, details);

    layout->addWidget(B::propertyLabel(B::tr("PLAIN-LANGUAGE RESULT SUMMARY"), "bodySystemCaption", true));
    auto *summary = new QGridLayout;
    summary->setHorizontalSpacing(8);
    summary->setVerticalSpacing(8);
    summary->setColumnStretch(0, 1);
    summary->setColumnStretch(1, 1);
    // All three values are filled in one pass, so text inside the label cannot be mistaken for a
    // place to fill. A level of 2 labelled "Monitor" gives "Monitor (level 2 of 4)." followed by
    // the explanation of that step.
    summary->addWidget(makeInterpretationCard(QStringLiteral("1"), B::tr("CURRENT WELLNESS STATUS"),
                                              B::tr("%1 (level %2 of 4). %3")
                                                  .arg(attentionLabel, QString::number(level),
                                                       B::tr(kAttentionSteps[level - 1].explanation)),
                                              QStringLiteral("status")),
                       0, 0);
    summary->addWidget(makeInterpretationCard(QStringLiteral("2"), B::tr("WHAT THIS MEANS IN DAILY LIFE"),
                                              stringMember(system, "explanation"), QStringLiteral("meaning")),
                       0, 1);
    summary->addWidget(makeInterpretationCard(QStringLiteral("3"), B::tr("WHY THIS AREA APPEARS"),
                                              stringMember(system, "basis"), QStringLiteral("basis")),
                       1, 0);
    // first() must not be called on an empty list, so the general suggestion stands in when no
    // point holds words. Otherwise the first question is shown here and again as number 1 in the
    // list below.
    summary->addWidget(
        makeInterpretationCard(QStringLiteral("4"), B::tr("WHAT TO CHECK NEXT"),
                               points.isEmpty()
                                   ? B::tr("Review this area together and choose one simple observation to track.")
                                   : points.first(),
                               QStringLiteral("next")),
        1, 1);
    layout->addLayout(summary);
    if (build.presentation)
        build.presentation->adaptGridLayout(summary, P::kSummaryGridColumnWidth);

    layout->addWidget(B::propertyLabel(B::tr("QUESTIONS TO DISCUSS TOGETHER"), "bodySystemCaption", true));
    // Numbers run without gaps because blank entries were dropped before counting: "Sleep", "" and
    // "Meals" become questions 1 and 2.
    for (int i = 0; i < points.size(); ++i) {
        QFrame *point = B::frame();
        point->setProperty("bodySystemPoint", true);
        QHBoxLayout *row = B::hbox(point, 10, 7, 11, 7, 9);
        row->addWidget(numberLabel(QString::number(i + 1), "bodySystemPointNumber", true, 26), 0, Qt::AlignTop);
        row->addWidget(B::propertyLabel(points.at(i), "bodySystemPointText", true), 1);
        layout->addWidget(point);
    }

    layout->addWidget(B::propertyLabel(B::tr("SIMPLE WELLNESS SUPPORT"), "bodySystemCaption", true));
    auto *guidanceRow = new QHBoxLayout;
    guidanceRow->setSpacing(8);
    // The frames share one row with equal stretch, in the document's order. Each text takes the
    // free height of its frame, so titles stay at the top when neighbouring texts differ in
    // length.
    for (const QJsonValue &entry : arrayMember(system, "naturopathic_guidance")) {
        const QJsonObject item = entry.toObject();
        QFrame *guidance = B::frame();
        guidance->setProperty("bodySystemGuidance", true);
        QVBoxLayout *column = B::vbox(guidance, 11, 9, 11, 10, 3);
        column->addWidget(B::propertyLabel(stringMember(item, "title").toUpper(), "bodySystemGuidanceTitle", true));
        column->addWidget(B::propertyLabel(stringMember(item, "guidance"), "bodySystemGuidanceText", true), 1);
        guidanceRow->addWidget(guidance, 1);
    }
    layout->addLayout(guidanceRow);
    if (build.presentation)
        build.presentation->adaptBoxLayout(guidanceRow, P::kDetailRowStackWidth);

    // Takes up the spare height of a tall view, so the sections stay together at the top instead
    // of being spread apart.
    layout->addStretch(1);
    return page;
}
