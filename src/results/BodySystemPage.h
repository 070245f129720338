#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

class QFrame;
class QWidget;
struct WorkspaceBuild;

// One explanation page of the body-system browser: header with the status
// chip and the narration button, the visual guide, the four-step attention
// scale, the collapsible analysis details, the plain-language summary, the
// questions to discuss and the simple wellness support.
class BodySystemPage
{
public:
    // Builds the page (QWidget "vornBodySystemPage") for one body system at
    // its attention level (1..4) with its attention label and anatomy
    // picture. The page's details toggle and panel join the Client View list
    // of build.detailsToggles when there is one.
    static QWidget *buildBodySystemPage(const QJsonObject &system, int level, const QString &attentionLabel,
                                        const QString &imagePath, const WorkspaceBuild &build);

    // One numbered card of the plain-language summary; kind is "status",
    // "meaning", "basis" or "next". The text is shown as plain text.
    static QFrame *makeInterpretationCard(const QString &number, const QString &caption, const QString &text,
                                          const QString &kind);

    // The eyebrow: the plain one for a rank below 1, else the focus-priority
    // one with the rank.
    static QString eyebrowText(int priorityRank);
    // The cues "Play This Result" reads: "results_no_focus" alone for a
    // system without an id, else "system_<id>" and the status cue.
    static QStringList narrationCues(const QJsonObject &system);
    // The caption of an evidence item's field, before upper-casing: the named
    // fields read as words, any other key with its underscores as spaces.
    static QString evidenceFieldCaption(const QString &field);
};
