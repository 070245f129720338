#pragma once

// The visual overview at the top of the consultation explorer: a donut of the
// saved discussion topics with category filters, a chooser of the saved
// findings with their explanation and input links, the intake completeness,
// the balance of the daily-routine findings, and the intake inputs shared
// across body-system topics. Every figure is a discussion count, not a score.

#include <QFrame>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <functional>

class QBoxLayout;
class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class ReportPresentation;
class WellnessSnapshot;

class ConsultationCaseVisuals : public QFrame
{
    Q_OBJECT

public:
    ConsultationCaseVisuals(const QJsonObject &document, QWidget *parent = nullptr);
    // The explorer also hands over the intake; the visuals read only the
    // document, which already carries what they show.
    ConsultationCaseVisuals(const QJsonObject &document, const QJsonObject &intake, QWidget *parent = nullptr);
    ~ConsultationCaseVisuals() override;

    std::function<void(const QString &)> openFindingHandler;
    std::function<void(int)> openSectionHandler;

    // Registers the visuals' grids and rows with the page's presentation.
    void setPresentation(ReportPresentation *presentation);
    ReportPresentation *presentation() const { return m_presentation; }

    // Filters the finding chooser: 0 to 3 a category, 4 all.
    void filterFindingsByCategory(int category);

    static bool isRecordedAnswer(const QString &value);
    static QString inputFieldLabel(const QString &field);

private:
    void findingDetailText(int chooserIndex);
    QLabel *addVisualLabel(QBoxLayout *layout, const QString &text, bool heading);
    void buildSnapshotRow(QBoxLayout *layout, const QJsonArray &bodySystems, const QJsonObject &document);
    void buildRoutineRow(QBoxLayout *layout, const QJsonObject &document);
    void buildSharedInputs(QBoxLayout *layout, const QJsonArray &bodySystems);

    ReportPresentation *m_presentation = nullptr;
    QJsonArray m_bodySystems;
    WellnessSnapshot *m_snapshot = nullptr;
    QButtonGroup *m_filterGroup = nullptr;
    QComboBox *m_chooser = nullptr;
    QLabel *m_selectionHeading = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_explanation = nullptr;
    QLabel *m_links = nullptr;
    QPushButton *m_open = nullptr;
};
