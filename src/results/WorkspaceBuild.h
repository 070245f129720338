#pragma once

class DetailsToggles;
template<typename T> class QList;
class QDialog;
class QJsonObject;
class QVBoxLayout;
class QWidget;
class ReportPresentation;
class ResultNarrationButtons;
class WorkstationContext;
struct WorkspaceValues;

// What every card builder of the result workspace is given: the shared
// values, the page layout the cards are appended to, the page's
// presentation, the dialog, the narration buttons, the viewer window and the
// Client View list that the body-system pages add their details toggles to.
// A step built in parts notes in placed (when given) the widgets a part put
// somewhere other than the page (a page of a stack), so that they are
// translated and typeset with the part. The values, the shown report and the
// context outlive every card (the dialog holds them): a card reads the
// language and the shown report when it acts, as they are then.
struct WorkspaceBuild
{
    const WorkspaceValues &values;
    QVBoxLayout *page = nullptr;
    ReportPresentation *presentation = nullptr;
    QDialog *dialog = nullptr;
    ResultNarrationButtons *narration = nullptr;
    QWidget *viewer = nullptr;
    DetailsToggles *detailsToggles = nullptr;
    QList<QWidget *> *placed = nullptr;
    // The report in the language the workspace shows now (the values' report
    // when unset).
    const QJsonObject *shownReport = nullptr;
    // Messages and file choices of what a card opens.
    WorkstationContext *context = nullptr;
};
