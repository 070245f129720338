/*
 * Builds the note panel and fills it from the marked findings. The panel keeps no copy of the
 * findings, so updateMorphologyNote has to be called again after each change to them. One such
 * call refreshes the related videos, the note and the cautions together. The two buttons change
 * nothing here: their clicks leave the panel as signals for its owner to act on.
 */
#include "liveblood/MorphologyNotePanel.h"

#include "liveblood/LiveBloodColours.h"
#include "liveblood/LiveBloodConstants.h"
#include "liveblood/WellnessClipsBox.h"
#include "platform/PlainTextWidgets.h"
#include "platform/PlatformConstants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace C = LiveBloodConstants;
namespace K = LiveBloodColours;

namespace {

// What the note and each caution show while no finding is marked.
constexpr char kEmptyNote[] = "—";

} // namespace

// The labels start with the same dash that an update without findings writes. The video strip is
// the exception: it stays empty until the first updateMorphologyNote call. All widgets end up as
// children of the panel, which deletes them.
MorphologyNotePanel::MorphologyNotePanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("morphologyNotePanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(6);

    auto *eyebrow = new QLabel(QStringLiteral("MORPHOLOGY NOTE"), this);
    eyebrow->setProperty("role", QStringLiteral("eyebrow"));
    layout->addWidget(eyebrow);

    m_note = new QLabel(QString::fromUtf8(kEmptyNote), this);
    m_note->setObjectName(QStringLiteral("morphologyNoteLabel"));
    // Names and descriptions are escaped before they reach the label.
    m_note->setTextFormat(Qt::RichText);
    m_note->setWordWrap(true);
    m_note->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid %2; border-radius: 6px; "
                                         "padding: 6px; }")
                              .arg(QLatin1String(K::note::kSurface), QLatin1String(K::note::kOutline)));
    m_note->setProperty(platform::kPreserveLocalThemeProperty, true);
    layout->addWidget(m_note);

    // The object names count from 1 while the array and cautionLabel() count from 0, so
    // "morphologyCaution1" is index 0.
    for (int i = 0; i < 3; ++i) {
        m_cautions[i] = new QLabel(QString::fromUtf8(kEmptyNote), this);
        m_cautions[i]->setObjectName(QStringLiteral("morphologyCaution%1").arg(i + 1));
        showPlainText(m_cautions[i]);
        m_cautions[i]->setWordWrap(true);
        m_cautions[i]->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(QLatin1String(K::note::kWarning)));
        m_cautions[i]->setProperty(platform::kPreserveLocalThemeProperty, true);
        layout->addWidget(m_cautions[i]);
    }

    auto *buttons = new QHBoxLayout;
    m_explain = new QPushButton(C::explainSessionButton(), this);
    m_explain->setObjectName(QStringLiteral("explainSessionButton"));
    m_clear = new QPushButton(C::clearMarkersButton(), this);
    m_clear->setObjectName(QStringLiteral("clearMarkersButton"));
    buttons->addWidget(m_explain);
    buttons->addWidget(m_clear);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // The click signals are joined directly to the panel's own signals, with no slot in between.
    connect(m_explain, &QPushButton::clicked, this, &MorphologyNotePanel::explainSessionRequested);
    connect(m_clear, &QPushButton::clicked, this, &MorphologyNotePanel::clearMarkersRequested);

    m_clips = new WellnessClipsBox(this);
    layout->addWidget(m_clips);
    layout->addStretch(1);
}

// Keeps the order in which the findings were marked, and the first spelling of a name wins:
// "Alpha", " alpha " and "Beta" give two lines, "Alpha" and "Beta".
QString MorphologyNotePanel::noteHtml(const MorphologyFindings &findings, const QHash<QString, QString> &descriptions)
{
    QStringList lines;
    QSet<QString> seen;
    for (const MorphologyFinding &finding : findings) {
        const QString name = finding.name.trimmed();
        // The lower-cased key serves only to find repeats; the line shows the name with its own
        // letter case.
        const QString key = name.toLower();
        if (name.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        // The lookup uses the trimmed name with its letter case kept, so descriptions must be
        // keyed by the exact display name. Other names get the general sentence.
        const QString description = descriptions.value(
            name, QStringLiteral("Operator-selected morphology label; review the saved field image."));
        // Name and description are escaped because the note label renders rich text. One arg()
        // call fills both places, so a "%2" inside a name stays as it is.
        lines << QStringLiteral("<b>%1</b> — %2").arg(name.toHtmlEscaped(), description.toHtmlEscaped());
    }
    // Also reached with findings whose names are all blank; the note is then a dash although the
    // cautions are shown.
    return lines.isEmpty() ? QString::fromUtf8(kEmptyNote) : lines.join(QStringLiteral("<br>"));
}

void MorphologyNotePanel::updateMorphologyNote(const MorphologyFindings &findings,
                                               const QHash<QString, QString> &descriptions)
{
    // The names go to the ranking trimmed, but with repeats and blanks still in the list.
    QStringList markers;
    for (const MorphologyFinding &finding : findings)
        markers << finding.name.trimmed();
    // Done before the early return below, so that clearing the last marker also refreshes the
    // video strip.
    m_clips->populateRelatedVideos(markers);

    if (findings.isEmpty()) {
        m_note->setText(QString::fromUtf8(kEmptyNote));
        // The labels keep their last text, so the cautions have to be reset along with the note.
        for (QLabel *caution : m_cautions)
            caution->setText(QString::fromUtf8(kEmptyNote));
        return;
    }
    m_note->setText(noteHtml(findings, descriptions));
    // The caution texts do not depend on which findings are marked, only on there being at least
    // one.
    m_cautions[0]->setText(
        QStringLiteral("Confirm every label against the visible field. Template similarity and severity are "
                       "workflow aids, not health-condition probabilities."));
    m_cautions[1]->setText(
        QStringLiteral("Retain the source image and operator note. If the client has a health concern, refer to an "
                       "appropriately licensed professional and validated testing."));
    m_cautions[2]->setText(
        QStringLiteral("These observations cannot establish symptoms, causes, toxins, organ function, nutrient "
                       "status, disease, risk, or prognosis."));
}
