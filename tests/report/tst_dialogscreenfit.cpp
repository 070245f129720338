// Dialogs fit the screen they open on: the size rule as a table, and the
// 58 mm summary dialog on a 1366 x 768 display, its buttons on screen.

#include "RecordingContext.h"
#include "ReportTestDoubles.h"
#include "TestSupport.h"

#include "report/DialogScreenFit.h"
#include "report/ThermalSummaryDialog.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>

using vornexa::test::RecordingContext;

// Checks the size rule for dialogs with plain numbers, then the real ThermalSummaryDialog on the
// primary screen. The table calls DialogScreenFit::fittedSize without any window, so it needs no
// particular display. The second test shows the dialog with a summary too long for it, and
// requires that its height and buttons stay within the available area while the text scrolls.
class DialogScreenFitTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sizesAreCappedToTheAvailableArea_data();
    void sizesAreCappedToTheAvailableArea();
    void theThermalSummaryFitsA1366By768Screen();
};

void DialogScreenFitTest::sizesAreCappedToTheAvailableArea_data()
{
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("fitted");
    // Each axis keeps 48 pixels free: 728 - 48 = 680 caps the height, while 1366 - 48 = 1318
    // leaves the width of 600 alone.
    QTest::newRow("1366 x 768 less a panel: height capped")
        << QSize(600, 780) << QRect(0, 0, 1366, 728) << QSize(600, 680);
    QTest::newRow("full HD: as wanted") << QSize(600, 780) << QRect(0, 32, 1920, 1048) << QSize(600, 780);
    // The boundary case: 648 - 48 = 600 and 828 - 48 = 780, just the size wanted.
    QTest::newRow("exactly the room: as wanted") << QSize(600, 780) << QRect(0, 0, 648, 828) << QSize(600, 780);
    QTest::newRow("both axes") << QSize(1100, 820) << QRect(0, 0, 1024, 600) << QSize(976, 552);
    // An empty rectangle means no limit; taking the margin from it would give a negative size.
    QTest::newRow("no screen: as wanted") << QSize(600, 780) << QRect() << QSize(600, 780);
}

void DialogScreenFitTest::sizesAreCappedToTheAvailableArea()
{
    QFETCH(QSize, wanted);
    QFETCH(QRect, available);
    QFETCH(QSize, fitted);
    QCOMPARE(DialogScreenFit::fittedSize(wanted, available), fitted);
}

void DialogScreenFitTest::theThermalSummaryFitsA1366By768Screen()
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // On a taller display the checks below could pass without any capping.
    QVERIFY2(area.height() <= 768, "runs on a 1366 x 768 display");
    RecordingContext context;
    FakePrinterDirectory printers;
    printers.add(QStringLiteral("POS-58"), QStringLiteral("Thermal receipt 58 mm"));
    QString summary = QStringLiteral("VORNEXA\nWELLNESS CONSULTATION SUMMARY\nClient: Ana\n");
    for (int line = 0; line < 80; ++line)
        summary += QStringLiteral("A line of the extended record %1\n").arg(line);
    // The callback holds summary by reference, so summary must outlive the dialog, as its earlier
    // declaration ensures.
    ThermalSummaryDialog dialog(context, printers, QString(), [&summary](bool) { return summary; });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, vornexa::test::waitBoundMs()));
    QVERIFY2(dialog.height() <= area.height() - DialogScreenFit::kScreenMargin,
             qPrintable(QString::number(dialog.height())));
    // Every button is on screen; the long summary scrolls inside.
    for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
        // A button's position is relative to its parent, so it is mapped to global coordinates,
        // those of the screen area.
        const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
        QVERIFY2(area.contains(onScreen), qPrintable(button->text()));
    }
    auto *preview = dialog.findChild<QTextBrowser *>(QStringLiteral("vornReceiptText"));
    QVERIFY(preview);
    // Retried, since the scroll range may settle only after the window is exposed. A maximum above
    // zero means the text is taller than its view.
    QTRY_VERIFY(preview->verticalScrollBar()->maximum() > 0);
}

VORNEXA_TEST_MAIN_WIDGETS(DialogScreenFitTest)
#include "tst_dialogscreenfit.moc"
