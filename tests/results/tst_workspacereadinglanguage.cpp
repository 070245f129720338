// The reading aids of the result workspace in each report language: the
// rail's position label from the first build through the first range change
// and a scroll, and the text-size button through the language pass, the
// saved scale's next-turn apply, a preset and a keyboard step; and the
// header's close cross, drawn white on its dark button.

#include "RecordingContext.h"
#include "ResultsFixtures.h"
#include "TestSupport.h"

#include "results/ResultWorkspaceContext.h"
#include "results/ResultWorkspaceDialog.h"
#include "results/SmoothReportScrollArea.h"
#include "results/WorkspaceReadingPosition.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>

using vornexa::test::RecordingContext;
using vornexa::test::resultFixture;

namespace {

const QString kOrganisation = QStringLiteral("Test Clinic");

QSettings preferences()
{
    return QSettings(kOrganisation, QStringLiteral("ReportPreferences"));
}

} // namespace

class WorkspaceReadingLanguageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { preferences().clear(); }
    void positionAndTextSizeKeepTheReportLanguage_data();
    void positionAndTextSizeKeepTheReportLanguage();
    void theCloseCrossIsWhiteOnItsDarkButton();
};

void WorkspaceReadingLanguageTest::positionAndTextSizeKeepTheReportLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("sectionWord");
    QTest::addColumn<QString>("textWord");
    QTest::newRow("English") << "en" << QStringLiteral("OVERVIEW  \u00b7  SECTION 1 OF 8") << " SECTION "
                             << "Text";
    QTest::newRow("Tagalog") << "tl" << QStringLiteral("PANGKALAHATANG BUOD  \u00b7  SEKSIYON 1 NG 8")
                             << " SEKSIYON " << "Teksto";
    QTest::newRow("Cebuano") << "cb" << QStringLiteral("KINATIBUK-ANG SUMARYO  \u00b7  SEKSYON 1 SA 8")
                             << " SEKSYON " << "Teksto";
}

void WorkspaceReadingLanguageTest::positionAndTextSizeKeepTheReportLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, start);
    QFETCH(QString, sectionWord);
    QFETCH(QString, textWord);
    preferences().setValue(QStringLiteral("report_language"), language);
    preferences().setValue(QStringLiteral("result_text_scale"), 1.12);

    RecordingContext workstation;
    ResultWorkspaceContext context;
    context.record = resultFixture(QStringLiteral("full"));
    context.completed = true;
    context.workstation = &workstation;
    context.preferencesOrganisation = kOrganisation;
    std::unique_ptr<ResultWorkspaceDialog> dialog = ResultWorkspaceDialog::build(context);
    QVERIFY(dialog);
    dialog->smoothScrollingAction()->setChecked(false);

    // As built, after the language pass.
    QCOMPARE(dialog->positionLabel()->text(), start);
    QCOMPARE(dialog->textSizeButton()->text(), textWord + QStringLiteral(" \u00b7 112%"));

    // The first range change recomputes the label; the saved scale is
    // applied on the next turn and names itself again.
    auto *reading = dialog->findChild<WorkspaceReadingPosition *>();
    QVERIFY(reading);
    QSignalSpy railPasses(reading, &WorkspaceReadingPosition::sectionProgressUpdated);
    dialog->resize(1280, 800);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), vornexa::test::waitBoundMs()));
    QScrollBar *bar = dialog->scrollArea()->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    QTRY_VERIFY_WITH_TIMEOUT(!railPasses.isEmpty() && dialog->isPageSettled(), vornexa::test::waitBoundMs());
    QCOMPARE(dialog->positionLabel()->text(), start);
    QCOMPARE(dialog->textSizeButton()->text(), textWord + QStringLiteral(" \u00b7 112%"));

    // Further down the page the words around the title stay in the language.
    bar->setValue(bar->maximum());
    QTRY_VERIFY(dialog->positionLabel()->text() != start);
    QVERIFY2(dialog->positionLabel()->text().contains(sectionWord), qPrintable(dialog->positionLabel()->text()));
    QVERIFY2(dialog->positionLabel()->text().endsWith(QStringLiteral(" 8")),
             qPrintable(dialog->positionLabel()->text()));

    // A preset, a step and a second pass over the finished window.
    const QList<QAction *> presets = dialog->textSizeGroup()->actions();
    presets.at(2)->trigger();
    QCOMPARE(dialog->textSizeButton()->text(), textWord + QStringLiteral(" \u00b7 124%"));
    stepCheckedAction(dialog->textSizeGroup(), +1);
    QCOMPARE(dialog->textSizeButton()->text(), textWord + QStringLiteral(" \u00b7 150%"));
    QVERIFY2(!presets.at(3)->text().startsWith(QStringLiteral("Extra-large")) || language == QLatin1String("en"),
             qPrintable(presets.at(3)->text()));
}

void WorkspaceReadingLanguageTest::theCloseCrossIsWhiteOnItsDarkButton()
{
    RecordingContext workstation;
    ResultWorkspaceContext context;
    context.record = resultFixture(QStringLiteral("empty"));
    context.completed = true;
    context.workstation = &workstation;
    context.preferencesOrganisation = kOrganisation;
    std::unique_ptr<ResultWorkspaceDialog> dialog = ResultWorkspaceDialog::build(context);
    QVERIFY(dialog);
    auto *close = dialog->findChild<QPushButton *>(QStringLiteral("vornResultCloseButton"));
    QVERIFY(close);
    const QImage cross = close->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    int drawn = 0;
    for (int y = 0; y < cross.height(); ++y) {
        for (int x = 0; x < cross.width(); ++x) {
            const QColor pixel = cross.pixelColor(x, y);
            if (pixel.alpha() == 0)
                continue;
            ++drawn;
            QCOMPARE(pixel.rgb() & 0xFFFFFF, QRgb(0xFFFFFF));
        }
    }
    QVERIFY(drawn > 10);
}

VORNEXA_TEST_MAIN_WIDGETS(WorkspaceReadingLanguageTest)
#include "tst_workspacereadinglanguage.moc"
