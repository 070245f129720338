#pragma once

#include <QFrame>
#include <QJsonObject>
#include <QString>

#include <functional>

class ConsultationCaseVisuals;
class ReportPresentation;

// The visual summary panel of the result overview: the client's own
// concerns and goals, the prevention and intake review, the case visuals, a
// colour-coded map of the body-system topics, the evidence behind the
// leading topics, the first practical step and two buttons that ask the
// owner to open a section. Built once from the data it is given; it only
// displays and writes nothing. Fixed texts go through the translation call,
// so an installed report-language translator renders them; the client's
// words are shown as plain text, never as markup.
class ConsultationExplorer : public QFrame
{
public:
    ConsultationExplorer(const QJsonObject &intake, const QJsonObject &document, QWidget *parent = nullptr);
    ~ConsultationExplorer() override;

    // Hands the presentation to the case visuals, then registers this
    // panel's grids that were built (a missing prevention review leaves its
    // grids out).
    void setPresentation(ReportPresentation *presentation);

    ConsultationCaseVisuals *caseVisuals() const { return m_caseVisuals; }

    // Set by the owner; an empty handler makes the request a no-op.
    std::function<void(int)> openSectionHandler;
    std::function<void(const QString &)> openFindingHandler;

private:
    ConsultationCaseVisuals *m_caseVisuals = nullptr;
};
