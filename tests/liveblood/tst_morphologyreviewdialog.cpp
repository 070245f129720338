/*
 * Drives the morphology review dialog and the step that copies its reviewed rows into the window's
 * findings. A case builds a dialog from candidates, changes ticks and prominence as an operator
 * would, closes it, and passes it to recordReviewedFindings with a recording sink. The dialog must
 * be closed first, because the recording depends on its result: a rejected dialog adds nothing
 * even when rows are ticked. The last case goes through the runner, which does all of this in one
 * blocking call.
 */
#include "TestSupport.h"

#include "liveblood/MorphologyReviewDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace {

// The window's findings as the dialog sees them; counts the refreshes and
// their order.
class RecordingSink : public MorphologyFindingsSink
{
public:
    // Hands out the list itself by reference, so what is appended through it shows up in the
    // findings the cases inspect.
    MorphologyFindings &markedFindings() override { return findings; }
    void updateMorphologyNote() override { calls << QStringLiteral("note"); }
    void updateWorkflowStatus() override { calls << QStringLiteral("workflow"); }

    MorphologyFindings findings;
    QStringList calls;
};

// Confidence is a whole percentage here; a recorded finding holds it as a fraction, so 72 becomes
// 0.72.
MorphologyCandidate candidate(const QString &name, int confidence, const QString &basis = QStringLiteral("basis"))
{
    return MorphologyCandidate{name, confidence, basis};
}

// The prominence choice is a widget placed in column 4, not a table item, so it has to be fetched
// with cellWidget. The cast gives null if no combo box is there.
QComboBox *prominence(MorphologyReviewDialog &dialog, int row)
{
    return qobject_cast<QComboBox *>(dialog.table()->cellWidget(row, 4));
}

// Needs a row with a candidate: the empty-state row has no item in column 0, so there is nothing
// to tick.
void setUse(MorphologyReviewDialog &dialog, int row, bool on)
{
    dialog.table()->item(row, 0)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

} // namespace

class MorphologyReviewDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsShowTheCandidatesAndPreselectFromEighty();
    void acceptanceRecordsTickedNewNamesOnce();
    void defaultProminenceIsThreeAndFiveIsExtensive();
    void nothingTickedRecordsNothingAndCallsNothing();
    void cancelRecordsNothing();
    void emptyCandidateListShowsTheEmptyStateAndCannotAdd();
    void serviceTextIsShownAsPlainText();
    void reviewRunnerRunsTheDialogModallyAndRecords();
};

void MorphologyReviewDialogTest::rowsShowTheCandidatesAndPreselectFromEighty()
{
    // 80 and 79 stand on either side of the preselection limit, which shows that 80 itself is
    // included.
    MorphologyReviewDialog dialog({candidate("Microcytes", 80, "small round cells"), candidate("Ovalocytes", 79)},
                                  QStringLiteral("Passed capture gate · focus 50 · brightness 120 · contrast 40. ok"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("AI-assisted morphology review"));
    QCOMPARE(dialog.size(), QSize(980, 560));
    QTableWidget *table = dialog.table();
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->columnCount(), 5);
    QCOMPARE(table->horizontalHeaderItem(4)->text(), QStringLiteral("Operator prominence"));
    QCOMPARE(table->item(0, 0)->checkState(), Qt::Checked);
    QCOMPARE(table->item(1, 0)->checkState(), Qt::Unchecked);
    // The tick can be changed, but the cell is neither editable nor selectable.
    QCOMPARE(table->item(0, 0)->flags(), Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("Microcytes"));
    QCOMPARE(table->item(1, 2)->text(), QStringLiteral("79%"));
    QCOMPARE(table->item(0, 3)->text(), QStringLiteral("small round cells"));
    // The third of five entries is preset. Severity is the entry's index plus one, so index 2 is
    // recorded as 3.
    QCOMPARE(prominence(dialog, 0)->currentText(), QStringLiteral("3 · Clear"));
    QCOMPARE(prominence(dialog, 0)->count(), 5);
    QVERIFY(dialog.addButton()->isEnabled());
    QCOMPARE(dialog.addButton()->text(), QStringLiteral("Add selected reviewed findings"));
}

// Of four candidates only one is recorded. Target Cells is already marked, since names match
// without regard to case and outer blanks; Ghost Cells is unticked; and the second Microcytes row
// repeats a name just added. The list therefore grows from one finding to two.
void MorphologyReviewDialogTest::acceptanceRecordsTickedNewNamesOnce()
{
    RecordingSink sink;
    MorphologyFinding marked;
    marked.name = QStringLiteral("  target cells (codocytes) ");
    sink.findings.append(marked);

    MorphologyReviewDialog dialog({candidate("Target Cells (Codocytes)", 95), candidate("Microcytes", 72, "tiny cells"),
                                   candidate("Microcytes", 90, "second row"), candidate("Ghost Cells", 85)},
                                  QStringLiteral("status"));
    setUse(dialog, 1, true); // the operator ticks the 72 % row
    // Index 3 stands for severity 4. It differs from the preset 3 of the duplicate row, so the
    // severity shows which row was used.
    prominence(dialog, 1)->setCurrentIndex(3);
    setUse(dialog, 3, false);
    dialog.accept();
    recordReviewedFindings(&sink, dialog);

    QCOMPARE(sink.findings.size(), 2);
    const MorphologyFinding &added = sink.findings.at(1);
    QCOMPARE(added.name, QStringLiteral("Microcytes"));
    QCOMPARE(added.severity, 4); // the first of the two rows, with its prominence
    QCOMPARE(added.confidence, 0.72);
    QCOMPARE(added.source, QStringLiteral("ai-reviewed"));
    // A finding recorded from the dialog has no place in the picture, so code that uses positions
    // must expect (-1, -1).
    QCOMPARE(added.position, QPoint(-1, -1));
    QCOMPARE(added.note, QStringLiteral("tiny cells"));
    QVERIFY(added.markedAt.isValid());
    // One refresh of each kind for the whole batch, the note before the workflow status.
    QCOMPARE(sink.calls, (QStringList{"note", "workflow"}));
}

void MorphologyReviewDialogTest::defaultProminenceIsThreeAndFiveIsExtensive()
{
    RecordingSink sink;
    MorphologyReviewDialog dialog({candidate("Microcytes", 90), candidate("Macrocytes", 90)}, QString());
    // Only the second row is changed: index 4 gives severity 5, while the untouched row keeps 3.
    prominence(dialog, 1)->setCurrentIndex(4);
    dialog.accept();
    recordReviewedFindings(&sink, dialog);
    QCOMPARE(sink.findings.size(), 2);
    QCOMPARE(sink.findings.at(0).severity, 3);
    QCOMPARE(sink.findings.at(1).severity, 5);
}

void MorphologyReviewDialogTest::nothingTickedRecordsNothingAndCallsNothing()
{
    RecordingSink sink;
    // 70 is below the preselection limit, so the row starts unticked and accepting the dialog adds
    // nothing.
    MorphologyReviewDialog dialog({candidate("Microcytes", 70)}, QString());
    dialog.accept();
    recordReviewedFindings(&sink, dialog);
    QVERIFY(sink.findings.isEmpty());
    // With nothing added, the window is not refreshed either.
    QVERIFY(sink.calls.isEmpty());
}

void MorphologyReviewDialogTest::cancelRecordsNothing()
{
    RecordingSink sink;
    MorphologyReviewDialog dialog({candidate("Microcytes", 95)}, QString());
    // The row is ticked on purpose, so only the rejected result can keep it out of the findings.
    setUse(dialog, 0, true);
    dialog.buttons()->button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    recordReviewedFindings(&sink, dialog);
    QVERIFY(sink.findings.isEmpty());
    QVERIFY(sink.calls.isEmpty());
}

void MorphologyReviewDialogTest::emptyCandidateListShowsTheEmptyStateAndCannotAdd()
{
    RecordingSink sink;
    MorphologyReviewDialog dialog({}, QStringLiteral("status"));
    QTableWidget *table = dialog.table();
    // The table keeps one row to carry the message. It spans columns 1 to 4, and column 0 gets no
    // item, so there is nothing to tick.
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 1)->text(),
             QStringLiteral("No allow-listed morphology candidate met the minimum evidence threshold."));
    QCOMPARE(table->item(0, 1)->flags(), Qt::ItemIsEnabled);
    QCOMPARE(table->columnSpan(0, 1), 4);
    QVERIFY(!table->item(0, 0));
    QVERIFY(!dialog.addButton()->isEnabled());

    // Run modally: Cancel closes it without effect.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.buttons()->button(QDialogButtonBox::Cancel)->click(); });
    // Blocks until the dialog closes, so the click on Cancel has to be queued beforehand; the
    // timer fires once the dialog's own event loop runs.
    dialog.exec();
    recordReviewedFindings(&sink, dialog);
    QVERIFY(sink.findings.isEmpty());
}

void MorphologyReviewDialogTest::serviceTextIsShownAsPlainText()
{
    // Both texts contain markup, so a label or tooltip that interpreted it would show something
    // other than what was received.
    MorphologyReviewDialog dialog({candidate("Microcytes", 90, "<b>bold</b> & <a href='x'>link</a>")},
                                  QStringLiteral("Passed. <img src='x'>reason"));
    const QLabel *quality = dialog.findChild<QLabel *>(QStringLiteral("morphologyReviewQuality"));
    QVERIFY(quality);
    QCOMPARE(quality->textFormat(), Qt::PlainText);
    QCOMPARE(quality->text(), QStringLiteral("Image quality: Passed. <img src='x'>reason"));
    // A tooltip has no plain text setting, as Qt detects rich text by itself. The basis is
    // therefore escaped and wrapped in a paragraph, where pre-wrap keeps its line breaks and
    // blanks.
    QCOMPARE(
        dialog.table()->item(0, 3)->toolTip(),
        QStringLiteral("<p style='white-space:pre-wrap'>&lt;b&gt;bold&lt;/b&gt; &amp; &lt;a href='x'&gt;link&lt;/a&gt;"
                       "</p>"));
}

void MorphologyReviewDialogTest::reviewRunnerRunsTheDialogModallyAndRecords()
{
    QWidget window;
    RecordingSink sink;
    const MorphologyReviewRunner run = morphologyReviewRunner(&sink, &window);
    // Queued before the runner is called, because that call returns only when the dialog has
    // closed. The dialog is created inside the runner, so it can be reached only as the active
    // modal widget.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<MorphologyReviewDialog *>(QApplication::activeModalWidget());
        if (dialog)
            dialog->addButton()->click();
    });
    // 91 is above the preselection limit, so the row is already ticked and a click on the add
    // button is enough to record it.
    run({candidate("Crenated Cells", 91, "scalloped edges")}, QStringLiteral("status"));
    QCOMPARE(sink.findings.size(), 1);
    QCOMPARE(sink.findings.first().name, QStringLiteral("Crenated Cells"));
    QCOMPARE(sink.calls, (QStringList{"note", "workflow"}));
}

VORNEXA_TEST_MAIN_WIDGETS(MorphologyReviewDialogTest)
#include "tst_morphologyreviewdialog.moc"
