#pragma once

#include <QFrame>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>

class ConsultationCaseVisuals;
class QVBoxLayout;
class ReportPresentation;

// The visual summary panel of the result overview: the client's own
// concerns and goals, the prevention and intake review, the case visuals, a
// colour-coded map of the body-system topics, the evidence behind the
// leading topics, the first practical step and two buttons that ask the
// owner to open a section. Built from the data it is given, at once or in
// four parts that an owner runs one at a time; it only
// displays and writes nothing. Fixed texts go through the translation call,
// so an installed report-language translator renders them; the client's
// words are shown as plain text, never as markup.
class ConsultationExplorer : public QFrame
{
public:
    enum class Build { AtOnce, InParts };
    static constexpr int kPartCount = 4;

    ConsultationExplorer(const QJsonObject &intake, const QJsonObject &document, QWidget *parent = nullptr,
                         Build build = Build::AtOnce);
    ~ConsultationExplorer() override;

    // Builds the next part (client context and prevention review, case
    // visuals, body-system map, evidence and first step); false once the
    // last one is built.
    bool buildNextPart();
    bool isComplete() const;
    // The widgets the last part put into the panel.
    QList<QWidget *> lastPartWidgets() const { return m_lastPart; }

    // Hands the presentation to the case visuals, then registers this
    // panel's grids that were built (a missing prevention review leaves its
    // grids out).
    void setPresentation(ReportPresentation *presentation);

    ConsultationCaseVisuals *caseVisuals() const { return m_caseVisuals; }

    // Set by the owner; an empty handler makes the request a no-op.
    std::function<void(int)> openSectionHandler;
    std::function<void(const QString &)> openFindingHandler;

private:
    void buildContextAndPrevention();
    void buildCaseVisuals();
    void buildSystemMap();
    void buildEvidenceAndActions();
    void registerGrids();

    QJsonObject m_intake;
    QJsonObject m_document;
    QVBoxLayout *m_root = nullptr;
    ReportPresentation *m_presentation = nullptr;
    int m_nextPart = 0;
    QList<QWidget *> m_lastPart;
    ConsultationCaseVisuals *m_caseVisuals = nullptr;
};
