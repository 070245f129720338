// The health mind map dialog driven as an operator would (branch filter,
// search, zoom, focus, export) and its PDF export checked with poppler.

#include "FileSizeLimit.h"
#include "PdfInspection.h"
#include "RecordingContext.h"
#include "TestSupport.h"

#include "MindMapFixtures.h"
#include "consultation/HealthMindMapDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace {

using vornexa::test::pdfPageSize;
using vornexa::test::pdfText;

int pdfPages(const QString &path)
{
    return vornexa::test::pdfPageCount(path);
}

// An empty file and one that cannot be opened both give an empty array, so a comparison of
// contents says something only when the expected bytes are not empty or the file is known to
// exist.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs `step` once the next modal widget of the given class is up.
void whenModal(const char *className, std::function<void(QWidget *)> step)
{
    // The poll has to be armed before the dialog is opened, because the opening call blocks until
    // the dialog closes and only the dialog's own event loop lets the timer fire. The lambda keeps
    // className as a bare pointer, so callers pass a string literal that outlives the timer.
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, className, step] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->inherits(className))
            return;
        // The timer stops before the step runs, because a step that waits with QTRY_VERIFY turns
        // the event loop and a live timer would start the same step a second time. The timer is
        // released with deleteLater because this code runs inside its own timeout signal.
        timer->stop();
        timer->deleteLater();
        step(modal);
    });
    timer->start();
}

// Cards are told from connectors and loose texts by the selectable flag alone. Without an order
// argument items() lists the topmost item first, so first() on the result is the card highest in
// the stacking order, not the first one built.
QList<QGraphicsItem *> cardsOf(QGraphicsView *view)
{
    QList<QGraphicsItem *> out;
    for (QGraphicsItem *item : view->scene()->items()) {
        if (item->flags() & QGraphicsItem::ItemIsSelectable)
            out.append(item);
    }
    return out;
}

// The match is on the exact visible text, so callers give the wording of the language the dialog
// was opened in. The result is null when no button carries that text.
QPushButton *buttonTitled(QDialog *dialog, const QString &text)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

// Covers the export function and the suffix helper by direct calls, then the whole dialog in one
// long operator session. RecordingContext stands between the dialog and the desktop there: it
// answers the save question with a preset path and keeps the messages shown.
class HealthMindMapDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Here -1 leaves the scenarios out and 0 gives an empty list. Both still expect one page,
    // since a map without branches has something to print; from one scenario on, the page count
    // equals the scenario count.
    void exportWritesOnePagePerBranch_data()
    {
        QTest::addColumn<int>("scenarios");
        QTest::addColumn<int>("pages");
        QTest::newRow("no scenarios") << -1 << 1;
        QTest::newRow("empty list") << 0 << 1;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("three") << 3 << 3;
    }

    void exportWritesOnePagePerBranch()
    {
        QFETCH(int, scenarios);
        QFETCH(int, pages);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("map.pdf"));
        QVERIFY(exportHealthMindMapPdf(path, mindMapClient(), mindMapConsultationWithScenarios(scenarios),
                                       QStringLiteral("tl")));
        QCOMPARE(pdfPages(path), pages);
        // A3 in points, landscape for the wide canvas.
        QCOMPARE(pdfPageSize(path, 1), QStringLiteral("1191x842"));
        // The title and the client's name can be found only if the export writes them as text and
        // not as drawn shapes. The title is in Tagalog because the export was asked for "tl".
        const QString text = pdfText(path);
        QVERIFY2(text.contains(QStringLiteral("Mapa ng kalusugan at pamumuhay")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Ana Reyes")));
    }

    void eachExportedPageShowsOneBranch()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("map.pdf"));
        QVERIFY(exportHealthMindMapPdf(path, mindMapClient(), mindMapConsultation(), QStringLiteral("en")));
        // Giving the same number to -f and -l limits pdftotext to that single page, and the final
        // "-" sends the text to standard output. The client card must be on every page, while its
        // pattern heading may occur once only: a count of 3 would mean that the page holds the
        // whole map.
        for (int page = 1; page <= 3; ++page) {
            const QString text = QString::fromUtf8(
                vornexa::test::runProcess(QStringLiteral("pdftotext"),
                                          {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                           QString::number(page), path, QStringLiteral("-")})
                    .standardOutput);
            QVERIFY(text.contains(QStringLiteral("Recorded health context")));
            QCOMPARE(text.count(QStringLiteral("If this pattern continues")), 1);
        }
    }

    void aFailedExportLeavesTheOldFile()
    {
        QTemporaryDir dir;
        // A regular file in the place of a folder makes the path impossible to open for any user,
        // whereas a folder without write permission would not stop a test run as root.
        const QString blocker = dir.filePath(QStringLiteral("not-a-folder"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old bytes");
        file.close();
        QVERIFY(!exportHealthMindMapPdf(blocker + QStringLiteral("/map.pdf"), mindMapClient(), mindMapConsultation(),
                                        QStringLiteral("en")));
        QCOMPARE(fileBytes(blocker), QByteArray("old bytes"));

        // A write that runs out of room part-way keeps the previous export.
        const QString target = dir.filePath(QStringLiteral("map.pdf"));
        QVERIFY(
            exportHealthMindMapPdf(target, mindMapClient(), mindMapConsultationWithScenarios(1), QStringLiteral("en")));
        // The first export has one branch and the second has three, so a finished second write
        // would change the bytes. Checking the PDF header also rules out that the later comparison
        // matches two empty arrays.
        const QByteArray before = fileBytes(target);
        QVERIFY(before.startsWith("%PDF-"));
        // Starts as true so that the check after the block passes only if the export really ran
        // and reported failure. The inner block ends the life of the limit object before the
        // results are read.
        bool written = true;
        {
            vornexa::test::FileSizeLimit full(4096);
            QVERIFY(full.active());
            written = exportHealthMindMapPdf(target, mindMapClient(), mindMapConsultation(), QStringLiteral("en"));
        }
        QVERIFY(!written);
        QCOMPARE(fileBytes(target), before);
    }

    void pdfSuffixIsAddedOnlyWhenMissing()
    {
        // The suffix is recognised in any letter case and the name is then left as typed. Only the
        // end of the name counts, so "map.pdf.txt" still gets a suffix.
        QCOMPARE(withPdfSuffix(QStringLiteral("map.PDF")), QStringLiteral("map.PDF"));
        QCOMPARE(withPdfSuffix(QStringLiteral("map")), QStringLiteral("map.pdf"));
        QCOMPARE(withPdfSuffix(QStringLiteral("map.pdf.txt")), QStringLiteral("map.pdf.txt.pdf"));
    }

    void operatorFiltersSearchesZoomsAndExportsAllBranches()
    {
        QTemporaryDir dir;
        // The chosen name has no suffix. The export is later read back with ".pdf" appended, which
        // shows that the dialog itself completes the name.
        const QString chosen = dir.filePath(QStringLiteral("branches"));
        const QString blocker = dir.filePath(QStringLiteral("file"));
        QFile block(blocker);
        QVERIFY(block.open(QIODevice::WriteOnly));
        block.close();

        // A failed QVERIFY or QCOMPARE inside the callback returns from the callback only. This
        // flag is set as its last step but one, so the outer function can tell whether every check
        // was reached.
        bool checked = false;
        QString warning;
        vornexa::test::RecordingContext context;
        whenModal("QDialog", [&](QWidget *modal) {
            auto *dialog = qobject_cast<QDialog *>(modal);
            QCOMPARE(dialog->objectName(), QStringLiteral("healthMindMapDialog"));
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Mapa ng kalusugan at pamumuhay"));
            QVERIFY(dialog->property("preserveLocalTheme").toBool());
            auto *view = dialog->findChild<QGraphicsView *>(QStringLiteral("healthMindMapView"));
            auto *branches = dialog->findChild<QComboBox *>(QStringLiteral("mindMapBranchFilter"));
            auto *search = dialog->findChild<QLineEdit *>(QStringLiteral("mindMapSearch"));
            auto *details = dialog->findChild<QTextBrowser *>(QStringLiteral("mindMapDetails"));
            QVERIFY(view && branches && search && details);
            QVERIFY(buttonTitled(dialog, QStringLiteral("Isara")));
            // Fitted to the screen, within 1200 x 800.
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            QCOMPARE(dialog->size(), QSize(qMin(screen.width() - 40, 1200), qMin(screen.height() - 60, 800)));

            // One entry for all branches, marked with -1 as its data, comes before the three
            // scenarios. Index 2 is therefore the second scenario.
            QCOMPARE(branches->count(), 4);
            QCOMPARE(branches->itemData(0).toInt(), -1);
            QCOMPARE(branches->itemText(2), QStringLiteral("Matatamis na inumin at puro na asukal"));
            // Ten cards are the client card plus three for each of three scenarios. Picking one
            // branch leaves 1 + 3 = 4, so the client card stays in view under every filter.
            QCOMPARE(cardsOf(view).size(), 10);
            branches->setCurrentIndex(2);
            QCOMPARE(cardsOf(view).size(), 4);
            QCOMPARE(details->toPlainText(), QStringLiteral("Select a card to read its full text here."));

            // Search waits for the typing to stop, then dims the rest.
            search->setText(QStringLiteral("SOFT DRINKS"));
            // No event is processed between setText and this line, so an opacity still at 1.0
            // shows that the search has not been applied yet.
            QCOMPARE(cardsOf(view).first()->opacity(), 1.0);
            QTRY_VERIFY(details->toPlainText().startsWith(QStringLiteral("2 matching cards")));
            // Of the four cards left by the filter two match, so the other two must be dimmed.
            // Dimmed cards stay in the scene and are still counted by cardsOf.
            int dimmed = 0;
            for (QGraphicsItem *card : cardsOf(view))
                dimmed += card->opacity() < 0.5 ? 1 : 0;
            QCOMPARE(dimmed, 2);
            search->clear();
            // The cleared search lights every card once the typing pause ends.
            const auto allLit = [view] {
                const QList<QGraphicsItem *> cards = cardsOf(view);
                return std::all_of(cards.cbegin(), cards.cend(),
                                   [](QGraphicsItem *card) { return card->opacity() == 1.0; });
            };
            QTRY_VERIFY_WITH_TIMEOUT(allLit(), vornexa::test::waitBoundMs());
            for (QGraphicsItem *card : cardsOf(view))
                QCOMPARE(card->opacity(), 1.0);
            // Clearing the search restores the cards but leaves the details pane as it was, so the
            // old match count is still there.
            QVERIFY(details->toPlainText().startsWith(QStringLiteral("2 matching cards")));

            // Zoom stays within its limits; a focused card never above 2.
            view->setFocus();
            // Both loops press far more often than the range needs. The exact values 3.0 and 0.12
            // show that the last step is cut to the limit instead of being skipped or overshooting
            // it.
            for (int i = 0; i < 30; ++i)
                QTest::keyClick(view, Qt::Key_Plus, Qt::NoModifier);
            QCOMPARE(view->transform().m11(), 3.0);
            for (int i = 0; i < 60; ++i)
                QTest::keyClick(view, Qt::Key_Minus, Qt::NoModifier);
            QCOMPARE(view->transform().m11(), 0.12);
            // The 0 key fits the map to the view again. The wheel checks need this, because at the
            // lower limit of 0.12 they would not start from the fitted scale.
            QTest::keyClick(view, Qt::Key_0, Qt::NoModifier);

            // Ctrl + wheel zooms; the wheel alone scrolls.
            const qreal fitted = view->transform().m11();
            // An angle delta of 120 is one notch of a common wheel and multiplies the scale by
            // 1.15. The events go to the viewport, since that is the widget which receives wheel
            // and mouse input for a QGraphicsView.
            const QPoint centre = view->viewport()->rect().center();
            QWheelEvent zoomWheel(centre, view->viewport()->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                                  Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(view->viewport(), &zoomWheel);
            QVERIFY(qAbs(view->transform().m11() - fitted * 1.15) < 1e-9);
            const qreal zoomed = view->transform().m11();
            QWheelEvent scrollWheel(centre, view->viewport()->mapToGlobal(centre), QPoint(), QPoint(0, -120),
                                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(view->viewport(), &scrollWheel);
            QCOMPARE(view->transform().m11(), zoomed);
            QTest::keyClick(view, Qt::Key_0, Qt::NoModifier);

            QGraphicsItem *card = cardsOf(view).first();
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                               view->mapFromScene(card->sceneBoundingRect().center()));
            QVERIFY(view->transform().m11() <= 2.0 + 1e-9);
            QVERIFY(card->isSelected());
            // Item data 0 holds the full text of a card, and focusing the card puts exactly that
            // text into the details pane.
            QCOMPARE(details->toPlainText(), card->data(0).toString());

            // Export with the filter still set: every branch is written.
            context.saveAnswer = chosen;
            // The export runs inside click(), so the file can be read on the next line. Three
            // pages, although the filter shows one branch, prove that the export builds its own
            // map from the consultation.
            buttonTitled(dialog, QStringLiteral("Export PDF"))->click();
            QCOMPARE(pdfPages(chosen + QStringLiteral(".pdf")), 3);
            QVERIFY(context.presenter.shown.isEmpty());

            // A folder that is a file: the operator is told.
            context.saveAnswer = blocker + QStringLiteral("/map.pdf");
            buttonTitled(dialog, QStringLiteral("Export PDF"))->click();
            // The first export added no message, so the single entry belongs to the failed one.
            // The two save proposals are one for each click.
            QCOMPARE(context.presenter.shown.size(), 1);
            QCOMPARE(context.presenter.kinds.first(), MessagePresenter::Kind::Warning);
            warning = context.presenter.shown.first().text;
            QCOMPARE(context.saveProposals.size(), 2);
            QCOMPARE(fileBytes(blocker), QByteArray());
            checked = true;
            // Closing the dialog ends its event loop and lets showHealthMindMapDialog return to
            // the checks below it.
            dialog->reject();
        });
        showHealthMindMapDialog(context, nullptr, mindMapClient(), mindMapConsultation(), QStringLiteral("tl"));
        QVERIFY(checked);
        // Naming the file and the system's reason.
        QCOMPARE(warning, QStringLiteral("PDF export failed. %1/map.pdf: Not a directory.").arg(blocker));
    }
};

// The Q_OBJECT class is defined in a .cpp file, so the generated .moc file must be included here,
// after the full class definition and under the name of this source file.
VORNEXA_TEST_MAIN_WIDGETS(HealthMindMapDialogTest)
#include "tst_healthmindmapdialog.moc"
