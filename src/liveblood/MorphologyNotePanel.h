#pragma once

#include "liveblood/MorphologyFinding.h"

#include <QHash>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class WellnessClipsBox;

// What the microscope workspace shows beside the live view: the operator
// note of the marked findings, the three cautions, the " Explain Session "
// and " Clear Markers " buttons and the related-video strip.
class MorphologyNotePanel : public QWidget
{
    Q_OBJECT

public:
    explicit MorphologyNotePanel(QWidget *parent = nullptr);

    // Ranks the related videos against the marked names, then writes the
    // note and the cautions ("—" everywhere without findings).
    void updateMorphologyNote(const MorphologyFindings &findings, const QHash<QString, QString> &descriptions);

    // One line per distinct non-empty name (compared trimmed, lower-cased),
    // "<b>name</b> — description", HTML-escaped, joined by "<br>"; "—" when
    // none.
    static QString noteHtml(const MorphologyFindings &findings, const QHash<QString, QString> &descriptions);

    QLabel *noteLabel() const { return m_note; }
    QLabel *cautionLabel(int index) const { return m_cautions[index]; }
    QPushButton *explainButton() const { return m_explain; }
    QPushButton *clearButton() const { return m_clear; }
    WellnessClipsBox *clipsBox() const { return m_clips; }

Q_SIGNALS:
    void explainSessionRequested();
    void clearMarkersRequested();

private:
    QLabel *m_note = nullptr;
    QLabel *m_cautions[3] = {nullptr, nullptr, nullptr};
    QPushButton *m_explain = nullptr;
    QPushButton *m_clear = nullptr;
    WellnessClipsBox *m_clips = nullptr;
};
