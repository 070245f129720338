/*
 * Lets the operator confirm AI-review candidates and turns the confirmed ones into marked
 * findings. The constructor fills one table row per candidate; the operator's ticks and prominence
 * choices live only in that table until acceptance. After the dialog has closed,
 * recordReviewedFindings checks the result, has the dialog read the table back into the sink's
 * list, and refreshes the sink if anything was added. Table row and candidate index must stay the
 * same throughout, since the rows are matched to the candidates by number alone.
 */
#include "liveblood/MorphologyReviewDialog.h"

#include "liveblood/LiveBloodConstants.h"
#include "platform/PlainTextWidgets.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

namespace C = LiveBloodConstants;

namespace {

// The order must match the header labels set in the constructor. ColumnCount stays last, because
// it sizes the table and the span of the empty message.
enum Column { UseColumn, CandidateColumn, ConfidenceColumn, BasisColumn, ProminenceColumn, ColumnCount };

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Texts from the service are shown as written, never as markup.
    showPlainText(label);
    label->setText(text);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The position in this list decides the recorded severity, which is index + 1. Reordering the
// entries or inserting one changes what gets stored.
QStringList MorphologyReviewDialog::prominenceChoices()
{
    return {QStringLiteral("1 · Subtle"), QStringLiteral("2 · Mild"), QStringLiteral("3 · Clear"),
            QStringLiteral("4 · Prominent"), QStringLiteral("5 · Extensive")};
}

// Keeps its own copy of the candidates, because recordAcceptedFindings reads them again by row
// after the operator has finished.
MorphologyReviewDialog::MorphologyReviewDialog(const MorphologyCandidates &candidates, const QString &statusLine,
                                               QWidget *parent)
    : QDialog(parent)
    , m_candidates(candidates)
{
    setObjectName(QStringLiteral("morphologyReviewDialog"));
    setWindowTitle(QStringLiteral("AI-assisted morphology review"));
    resize(C::kDialogWidth, C::kDialogHeight);
    auto *layout = new QVBoxLayout(this);

    auto *heading = new QLabel(QStringLiteral("AI-assisted morphology candidates"), this);
    heading->setProperty("role", QStringLiteral("title"));
    layout->addWidget(heading);
    auto *warning =
        plainLabel(QStringLiteral("Operator review is required. These are image observations—not a diagnosis—and AI "
                                  "confidence is not a health-outcome probability."),
                   this);
    warning->setProperty("role", QStringLiteral("statusWarning"));
    layout->addWidget(warning);
    auto *quality = plainLabel(QStringLiteral("Image quality: ") + statusLine, this);
    quality->setObjectName(QStringLiteral("morphologyReviewQuality"));
    layout->addWidget(quality);

    // Without candidates one row is still made, to hold the message that explains the empty table.
    m_table = new QTableWidget(candidates.isEmpty() ? 1 : candidates.size(), ColumnCount, this);
    m_table->setHorizontalHeaderLabels({QStringLiteral("Use"), QStringLiteral("Candidate"),
                                        QStringLiteral("AI confidence"), QStringLiteral("Visual basis"),
                                        QStringLiteral("Operator prominence")});
    m_table->verticalHeader()->hide();
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    // This blocks text editing only; the tick boxes still work, as they depend on the flags of
    // their items.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    QHeaderView *header = m_table->horizontalHeader();
    // The visual basis is the longest text, so its column takes the spare width while the others
    // fit their contents.
    for (int column = 0; column < ColumnCount; ++column)
        header->setSectionResizeMode(column,
                                     column == BasisColumn ? QHeaderView::Stretch : QHeaderView::ResizeToContents);

    if (candidates.isEmpty()) {
        auto *empty = new QTableWidgetItem(
            QStringLiteral("No allow-listed morphology candidate met the minimum evidence threshold."));
        empty->setFlags(Qt::ItemIsEnabled);
        m_table->setItem(0, CandidateColumn, empty);
        // Spans from the candidate column to the last one, 5 - 1 = 4 columns. The "Use" cell of
        // this row gets no item and so no tick box.
        m_table->setSpan(0, CandidateColumn, 1, ColumnCount - CandidateColumn);
    }
    for (int row = 0; row < candidates.size(); ++row) {
        const MorphologyCandidate &candidate = candidates.at(row);
        auto *use = new QTableWidgetItem;
        use->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        // A confidence equal to the threshold is ticked too. This is only a starting state, which
        // the operator can change in either direction.
        use->setCheckState(candidate.confidence >= C::kPreselectConfidence ? Qt::Checked : Qt::Unchecked);
        m_table->setItem(row, UseColumn, use);
        auto *name = new QTableWidgetItem(candidate.name);
        name->setFlags(Qt::ItemIsEnabled);
        m_table->setItem(row, CandidateColumn, name);
        auto *confidence = new QTableWidgetItem(QString::number(candidate.confidence) + QLatin1Char('%'));
        confidence->setFlags(Qt::ItemIsEnabled);
        m_table->setItem(row, ConfidenceColumn, confidence);
        auto *basis = new QTableWidgetItem(candidate.visualBasis);
        basis->setFlags(Qt::ItemIsEnabled);
        // A tool tip that looks like markup would render; escape it.
        basis->setToolTip(plainToolTip(candidate.visualBasis));
        m_table->setItem(row, BasisColumn, basis);
        // The combo box sits in the cell as a widget, not as an item, so it is read back through
        // cellWidget() and not item().
        auto *prominence = new QComboBox(m_table);
        prominence->addItems(prominenceChoices());
        prominence->setCurrentIndex(C::kDefaultProminenceIndex);
        m_table->setCellWidget(row, ProminenceColumn, prominence);
    }
    layout->addWidget(m_table, 1);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_addButton = m_buttons->addButton(QStringLiteral("Add selected reviewed findings"), QDialogButtonBox::AcceptRole);
    // With no candidates there is nothing to add, which leaves Cancel as the usable button.
    m_addButton->setEnabled(!candidates.isEmpty());
    // Accepting only closes the dialog with the Accepted result; the findings are written later by
    // recordReviewedFindings.
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(m_buttons);
}

// Does not look at the dialog's result itself, so callers check for acceptance first. The list is
// only appended to; findings already in it stay unchanged.
int MorphologyReviewDialog::recordAcceptedFindings(MorphologyFindings *findings) const
{
    // Starts with the names already marked, so that a ticked candidate the operator has marked
    // before is not added twice.
    QSet<QString> marked;
    for (const MorphologyFinding &finding : qAsConst(*findings))
        marked.insert(finding.name.trimmed().toLower());
    int appended = 0;
    for (int row = 0; row < m_candidates.size(); ++row) {
        const QTableWidgetItem *use = m_table->item(row, UseColumn);
        if (!use || use->checkState() != Qt::Checked)
            continue;
        const MorphologyCandidate &candidate = m_candidates.at(row);
        const QString key = candidate.name.toLower();
        if (marked.contains(key))
            continue;
        const auto *prominence = qobject_cast<QComboBox *>(m_table->cellWidget(row, ProminenceColumn));
        MorphologyFinding finding;
        // The review gives no place in the field, and with a negative position LiveFramePainter
        // leaves the finding out of the overlay.
        finding.position = QPoint(-1, -1);
        finding.name = candidate.name;
        // Turns the choice back into a severity: "4 · Prominent" has index 3 and is stored as 4.
        // The default applies only if the row has no combo box.
        finding.severity = prominence ? prominence->currentIndex() + 1 : C::kDefaultSeverity;
        finding.markedAt = QDateTime::currentDateTime();
        finding.source = QLatin1String(C::kSourceAiReviewed);
        // Candidates carry whole percents and findings a fraction, so 85 becomes 0.85.
        finding.confidence = candidate.confidence / 100.0;
        finding.note = candidate.visualBasis;
        findings->append(finding);
        // Also blocks a second ticked row with the same name within this run; the first one is
        // kept.
        marked.insert(key);
        ++appended;
    }
    return appended;
}

// Both refresh calls run after all findings are in the list, so they see the complete result. If
// every ticked name was already marked, nothing was appended and neither call is made.
void recordReviewedFindings(MorphologyFindingsSink *sink, const MorphologyReviewDialog &dialog)
{
    if (!sink || dialog.result() != QDialog::Accepted)
        return;
    if (dialog.recordAcceptedFindings(&sink->markedFindings()) > 0) {
        sink->updateMorphologyNote();
        sink->updateWorkflowStatus();
    }
}

void showMorphologyReview(MorphologyFindingsSink *sink, QWidget *parent, const MorphologyCandidates &candidates,
                          const QString &statusLine)
{
    MorphologyReviewDialog dialog(candidates, statusLine, parent);
    // Blocks until the operator closes the dialog. The dialog object outlives exec(), so its table
    // can still be read in the next step.
    dialog.exec();
    recordReviewedFindings(sink, dialog);
}

MorphologyReviewRunner morphologyReviewRunner(MorphologyFindingsSink *sink, QWidget *parent)
{
    // The parent may be destroyed before the runner is called; the guarded pointer is then null
    // and the dialog opens without a parent. The sink is held as a plain pointer, so it has to
    // outlive the runner.
    const QPointer<QWidget> guardedParent(parent);
    return [sink, guardedParent](const MorphologyCandidates &candidates, const QString &statusLine) {
        showMorphologyReview(sink, guardedParent.data(), candidates, statusLine);
    };
}
