// Nothing of the result workspace is cut off on a real display: each row
// of the body-system list keeps its attention label (on the painted pixels)
// whatever width the list is narrowed or widened to and across text-size
// steps, and the 47-topic viewer has no horizontal scroll bar.

#include "RecordingContext.h"
#include "ResultsFixtures.h"
#include "TestSupport.h"

#include "results/BodySystemBrowser.h"
#include "results/ResultWorkspaceContext.h"
#include "results/ResultWorkspaceDialog.h"
#include "results/WorkspaceBuild.h"
#include "results/WorkspaceValues.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>
#include <QVBoxLayout>

using vornexa::test::contextFor;
using vornexa::test::RecordingContext;
using vornexa::test::resultFixture;

namespace {

// One browser on a plain host page, as the workspace builds it.
struct BrowserHost
{
    explicit BrowserHost(const QJsonObject &report)
        : values(WorkspaceValues::derive(QJsonObject{{"wellness_consultation", report}}, QStringLiteral("en")))
    {
        auto *layout = new QVBoxLayout(&page);
        const WorkspaceBuild build{values, layout, nullptr, nullptr, nullptr, nullptr};
        browser = BodySystemBrowser::buildBodySystemBrowser(report, build);
    }

    WorkspaceValues values;
    QWidget page;
    BodySystemBrowser *browser = nullptr;
};

// The columns of the last text line of a row that hold ink: the first and
// the last, or (-1, -1) when the line is blank. The line is the band just
// above the row's bottom padding, right of the icon.
QPair<int, int> lastLineInk(const QImage &image, const QRect &row, int lineHeight, int textLeft)
{
    constexpr int bottomBox = 8; // padding 7 and a 1 px border in the style sheet
    QPair<int, int> ink(-1, -1);
    for (int y = row.bottom() - bottomBox - lineHeight + 2; y <= row.bottom() - bottomBox - 1; ++y) {
        for (int x = textLeft; x < row.right() - 10; ++x) {
            if (QColor(image.pixel(x, y)).lightness() < 150) {
                ink.first = ink.first < 0 ? x : qMin(ink.first, x);
                ink.second = qMax(ink.second, x);
            }
        }
    }
    return ink;
}

// Each row's last line is its label alone: checked on the pixels of every
// row wholly in view.
bool labelsPainted(QListWidget *list, QString *why)
{
    const QImage image = list->viewport()->grab().toImage();
    const QFontMetrics metrics(list->font());
    const int icon = list->iconSize().isValid()
                         ? list->iconSize().width()
                         : list->style()->pixelMetric(QStyle::PM_ListViewIconSize, nullptr, list);
    const int textLeft = 10 + icon + 8;
    for (int row = 0; row < list->count(); ++row) {
        const QString label = list->item(row)->text().section(QLatin1Char('\n'), -1);
        const QRect rect = list->visualItemRect(list->item(row));
        if (!image.rect().contains(rect))
            continue; // scrolled out of view, or only partly in it
        const QPair<int, int> ink = lastLineInk(image, rect, metrics.height(), rect.left() + textLeft);
        const int width = ink.second - ink.first + 1;
        const int expected = metrics.horizontalAdvance(label);
        if (ink.first < 0 || qAbs(width - expected) > 6) {
            *why = QStringLiteral("row %1 at list width %2: last line ink %3 px, label %4 px")
                       .arg(row)
                       .arg(list->width())
                       .arg(ink.first < 0 ? 0 : width)
                       .arg(expected);
            return false;
        }
    }
    return true;
}

} // namespace

class WorkspaceFitTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyRowPaintsItsLabelWhenTheListIsNarrowedAndWidened();
    void theTopicViewerScrollsOnlyDown();
};

void WorkspaceFitTest::everyRowPaintsItsLabelWhenTheListIsNarrowedAndWidened()
{
    // The sixteen systems of a full consultation: more rows than the list
    // shows, so its scroll bar takes part of the width too.
    BrowserHost host(resultFixture(QStringLiteral("full")).value(QStringLiteral("wellness_consultation")).toObject());
    host.page.setStyleSheet(ResultWorkspaceDialog::windowStyleSheet());
    host.page.resize(1400, 560);
    host.page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host.page, vornexa::test::waitBoundMs()));
    QListWidget *list = host.browser->list();
    auto *splitter = host.page.findChild<QSplitter *>(QStringLiteral("vornSystemBrowser"));
    QVERIFY(splitter);

    QVERIFY(list->verticalScrollBar()->isVisible());
    for (const int width : {340, 250, 300, 270, 320, 250, 340}) {
        splitter->setSizes({width, 1400 - width});
        QString why;
        QTRY_VERIFY2(labelsPainted(list, &why), qPrintable(why));
        // Rows scrolled into view are checked as well as the first ones.
        list->scrollToBottom();
        QTRY_VERIFY2(labelsPainted(list, &why), qPrintable(why));
        list->scrollToTop();
    }

    // In the built workspace, at the size of a 1366 x 768 screen and after a
    // text-size step.
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        ResultWorkspaceDialog::build(contextFor(resultFixture(QStringLiteral("full")), &workstation));
    QVERIFY(dialog);
    dialog->resize(1366, 768);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), vornexa::test::waitBoundMs()));
    QListWidget *workspaceList = dialog->findChild<BodySystemBrowser *>()->list();
    QString why;
    QTRY_VERIFY2(labelsPainted(workspaceList, &why), qPrintable(why));
    workspaceList->scrollToBottom();
    QTRY_VERIFY2(labelsPainted(workspaceList, &why), qPrintable(why));

    // Text-size steps stack the list above the page and back beside it.
    for (const double scale : {2.0, 1.0, 1.5, 1.12}) {
        for (QAction *action : dialog->textSizeButton()->menu()->actions()) {
            if (action->data().isValid() && qFuzzyCompare(action->data().toDouble(), scale))
                action->trigger();
        }
        workspaceList->scrollToTop();
        QTRY_VERIFY2(labelsPainted(workspaceList, &why), qPrintable(why + QStringLiteral(" at %1").arg(scale)));
        workspaceList->scrollToBottom();
        QTRY_VERIFY2(labelsPainted(workspaceList, &why), qPrintable(why + QStringLiteral(" at %1").arg(scale)));
    }
}

// Nothing on a topic page is wider than the viewer, so it has no horizontal
// scroll bar that would move the page a few pixels.
void WorkspaceFitTest::theTopicViewerScrollsOnlyDown()
{
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        ResultWorkspaceDialog::build(contextFor(resultFixture(QStringLiteral("full")), &workstation));
    QVERIFY(dialog);
    dialog->resize(1366, 768);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), vornexa::test::waitBoundMs()));
    auto *viewer = dialog->findChild<QTextBrowser *>(QStringLiteral("intake47Assessment"));
    auto *topics = dialog->findChild<QListWidget *>(QStringLiteral("bodyReportCategories"));
    QVERIFY(viewer && topics);
    QVERIFY(topics->count() > 40);
    auto *page = dialog->findChild<QScrollArea *>(QStringLiteral("vornResultScroll"));
    QVERIFY(page);
    QVERIFY2(page->horizontalScrollBar()->maximum() == 0,
             qPrintable(QString::number(page->horizontalScrollBar()->maximum())));
    // Nor does any other view of the workspace.
    const QList<QAbstractScrollArea *> areas = dialog->findChildren<QAbstractScrollArea *>();
    for (QAbstractScrollArea *area : areas) {
        QVERIFY2(!area->isVisible() || !area->horizontalScrollBar()->isVisible(),
                 qPrintable(QStringLiteral("%1 (%2)").arg(area->objectName(),
                                                          QLatin1String(area->metaObject()->className()))));
    }
    auto *textSize = dialog->findChild<QComboBox *>(QStringLiteral("bodyReportTextSize"));
    QVERIFY(textSize);
    for (int size = 0; size < textSize->count(); ++size) {
        textSize->setCurrentIndex(size);
        for (int row = 0; row < topics->count(); ++row) {
            topics->setCurrentRow(row);
            QApplication::processEvents();
            QVERIFY2(viewer->horizontalScrollBar()->maximum() == 0,
                     qPrintable(QStringLiteral("text size %1, row %2: %3 px")
                                    .arg(textSize->currentText())
                                    .arg(row)
                                    .arg(viewer->horizontalScrollBar()->maximum())));
        }
    }
}

VORNEXA_TEST_MAIN_WIDGETS(WorkspaceFitTest)
#include "tst_workspacefit.moc"
