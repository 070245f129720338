// Every letter whole in the result workspace's title and its text-size
// selector, on the screens the clinics use: 1024 x 768 and 1366 x 768 at
// scale 1 (and 1.25 for the title), 1920 x 1080 at scale 1.5 and 2 (the
// program registered for each). In English,
// Tagalog and Cebuano, at 150 % and 200 %, for a client whose name stacks
// accents above and below, the header and the 47-topic reader's selectors
// keep each text inside the room it is given (the real height of the fonts
// that draw it and the ink of its accents), and the title gives the
// client's name the same room in every language, its own words shortening
// first. A word wider than its card (300 letters typed without a space, a
// pasted link) wraps inside the word in every card that shows the client's
// answer, painted to its last letter. A shot of the header, of the selector
// row and of such a card is saved beside the tests. Full screen and out of
// it, the window lies on the screen, no page that the section selector or
// the body-system browser opens is wider than its view, and every control
// of the header, the narration controls and the toolbar is shown inside
// the window, a text shortened for room ending in "…" with the whole on
// hover; a shot of the window is saved per screen, language and mode.

#include "RecordingContext.h"
#include "ResultsFixtures.h"
#include "TestSupport.h"
#include "TextRoom.h"
#include "WindowRoom.h"

#include "engine/IntakeWellnessEngine.h"
#include "knowledge/IntakeAssessment.h"
#include "report/VornBodyReportWidget.h"
#include "results/ReportPreferences.h"
#include "results/ReportTextScale.h"
#include "results/ReportVoiceDock.h"
#include "results/ResultWorkspaceDialog.h"
#include "results/ResultWorkspaceHeader.h"
#include "results/ResultsConstants.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>

using vornexa::test::contextFor;
using vornexa::test::RecordingContext;
using vornexa::test::resultFixture;

namespace {

const QString kOrganisation = QStringLiteral("Test Clinic");
const QString kAccentedName = QString::fromUtf8("NGUYỄN THỊ BÍCH NGỌC");

QString screenName()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize size = screen->geometry().size() * screen->devicePixelRatio();
    return QStringLiteral("%1x%2-x%3").arg(size.width()).arg(size.height()).arg(screen->devicePixelRatio());
}

void saveShot(const QPixmap &shot, const QString &name)
{
    const QString path = QStringLiteral(VORNEXA_TEST_BIN_DIR "/wholetext-%1-%2.png").arg(screenName(), name);
    if (shot.save(path))
        qInfo().noquote() << "Saved" << QDir::toNativeSeparators(path);
}

QJsonObject recordFor(const QString &name)
{
    QJsonObject record = resultFixture(QStringLiteral("full"));
    QJsonObject client = record.value(QStringLiteral("client")).toObject();
    client.insert(QStringLiteral("name"), name);
    record.insert(QStringLiteral("client"), client);
    // The stored calculation belongs to this intake, as the scan saved it.
    QJsonObject assessment = record.value(QStringLiteral("intake_assessment_47")).toObject();
    assessment.insert(QStringLiteral("input_fingerprint"), assessmentInputFingerprint(client));
    record.insert(QStringLiteral("intake_assessment_47"), assessment);
    return record;
}

// The workspace full screen on this display, in a language and at a text
// size, as the operator opens it.
std::unique_ptr<ResultWorkspaceDialog> openFullScreen(RecordingContext *workstation, const QString &language,
                                                      double scale, const QString &name)
{
    ReportPreferences preferences(kOrganisation);
    preferences.setReportLanguage(language);
    preferences.setResultTextScale(scale);
    preferences.setSmoothScrolling(false);
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        ResultWorkspaceDialog::build(contextFor(recordFor(name), workstation));
    if (!dialog)
        return dialog;
    QScreen *screen = QGuiApplication::primaryScreen();
    dialog->setGeometry(screen->geometry());
    dialog->setWindowState(Qt::WindowFullScreen);
    dialog->show();
    return dialog;
}

// The text of the title as drawn, inside the title label: as wide as the
// label at most, and its lines and accents inside the label's height.
QString titleOutsideItsRoom(ResultWorkspaceHeader *header)
{
    QLabel *title = header->titleLabel();
    const QString shown = header->shownTitle();
    const vornexa::test::TextBlock block =
        vornexa::test::layOutText(shown, title->font(), title->wordWrap() ? title->contentsRect().width() : -1);
    if (block.lines.width() > title->contentsRect().width() + 1)
        return QStringLiteral("\"%1\" needs %2 px, has %3")
            .arg(shown)
            .arg(block.lines.width())
            .arg(title->contentsRect().width());
    const qreal top = title->contentsRect().top() + (title->contentsRect().height() - block.lines.height()) / 2;
    if (block.lines.height() > title->contentsRect().height() + 1 || top + block.ink.top() < -1
        || top + block.ink.bottom() > title->height() + 1)
        return QStringLiteral("\"%1\": lines %2 px and ink from %3 to %4 in %5 px")
            .arg(shown)
            .arg(block.lines.height())
            .arg(top + block.ink.top())
            .arg(top + block.ink.bottom())
            .arg(title->height());
    return {};
}

// The full record for a client with this concern and goal, its document
// made from them as a scan makes it.
QJsonObject recordWithAnswers(const QString &concern, const QString &goal)
{
    QJsonObject record = recordFor(QStringLiteral("Ramon Dela Cruz"));
    QJsonObject client = record.value(QStringLiteral("client")).toObject();
    client.insert(QStringLiteral("concerns"), concern);
    client.insert(QStringLiteral("wellness_goals"), goal);
    record.insert(QStringLiteral("client"), client);
    const IntakeEngineResult engine = buildIntakeWellnessReport(client);
    if (engine.ok)
        record.insert(QStringLiteral("wellness_consultation"), engine.document);
    QJsonObject assessment = record.value(QStringLiteral("intake_assessment_47")).toObject();
    assessment.insert(QStringLiteral("input_fingerprint"), assessmentInputFingerprint(client));
    record.insert(QStringLiteral("intake_assessment_47"), assessment);
    return record;
}

// Empty when the label paints its text to the end: the lowest row of ink
// lies in the last line the text needs at the label's width. A word the
// label did not break would paint one line and leave the rest empty.
QString lastLineUnpainted(QLabel *label)
{
    // Drawn on white, as a card shows it.
    const qreal ratio = label->devicePixelRatioF();
    QImage shot(label->size() * ratio, QImage::Format_ARGB32);
    shot.setDevicePixelRatio(ratio);
    shot.fill(Qt::white);
    label->render(&shot);
    const QRgb background = shot.pixel(shot.width() - 1, shot.height() - 1);
    int lowest = -1;
    for (int y = shot.height() - 1; y >= 0 && lowest < 0; --y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            if (qAbs(qGray(pixel) - qGray(background)) > 60) {
                lowest = y;
                break;
            }
        }
    }
    const qreal scale = ratio;
    const QRect room = label->contentsRect();
    const vornexa::test::TextBlock block = vornexa::test::layOutText(label->text(), label->font(), room.width());
    const qreal lastLineTop = room.top() + block.lines.height() - label->fontMetrics().lineSpacing() * 1.5;
    if (lowest / scale < lastLineTop)
        return QStringLiteral("ink ends at y %1, the last of its %2 px of lines starts near %3")
            .arg(lowest / scale)
            .arg(block.lines.height())
            .arg(lastLineTop);
    return {};
}

} // namespace

class WorkspaceWholeTextTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup() { QSettings(kOrganisation, QStringLiteral("ReportPreferences")).clear(); }
    void titleAndTextSizeSelectorKeepEveryLetterWhole_data();
    void titleAndTextSizeSelectorKeepEveryLetterWhole();
    void theTitleGivesTheNameTheSameRoomInEveryLanguage_data();
    void theTitleGivesTheNameTheSameRoomInEveryLanguage();
    void theNameHasTheRoomBeforeTheSessionLine_data();
    void theNameHasTheRoomBeforeTheSessionLine();
    void aWordWiderThanItsCardWrapsInsideTheWord_data();
    void aWordWiderThanItsCardWrapsInsideTheWord();
    void everyPageAndControlLiesInsideTheWindow_data();
    void everyPageAndControlLiesInsideTheWindow();
};

void WorkspaceWholeTextTest::initTestCase()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("Needs an X display.");
}

void WorkspaceWholeTextTest::titleAndTextSizeSelectorKeepEveryLetterWhole_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<double>("scale");
    for (double scale : {1.5, 2.0}) {
        for (const char *language : {"en", "tl", "cb"})
            QTest::addRow("%s %d%%", language, int(scale * 100)) << QString::fromLatin1(language) << scale;
    }
}

void WorkspaceWholeTextTest::titleAndTextSizeSelectorKeepEveryLetterWhole()
{
    QFETCH(QString, language);
    QFETCH(double, scale);
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog = openFullScreen(&workstation, language, scale, kAccentedName);
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), vornexa::test::waitBoundMs()));
    const QString tag = QStringLiteral("%1-%2").arg(language).arg(qRound(scale * 100));

    // The title: the whole name, every letter inside the label.
    ResultWorkspaceHeader *header = dialog->header();
    QTRY_VERIFY_WITH_TIMEOUT(header->shownTitle().contains(kAccentedName), vornexa::test::waitBoundMs());
    QString why;
    QTRY_VERIFY2_WITH_TIMEOUT((why = titleOutsideItsRoom(header)).isEmpty(), qPrintable(why),
                              vornexa::test::waitBoundMs());
    // The header's other texts (the session line draws itself elided on one
    // line, whole in its tooltip).
    QStringList problems;
    for (const QString &problem : vornexa::test::textsOutsideTheirRoom(header)) {
        if (!problem.startsWith(QLatin1String("vornResultTitle "))
            && !problem.startsWith(QLatin1String("vornResultSubtitle ")))
            problems << problem;
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    saveShot(header->grab(), QStringLiteral("workspace-title-%1").arg(tag));

    // The 47-topic reader's selectors, shown where the reader jumps to them.
    dialog->ensureAllSections();
    auto *topics = dialog->findChild<VornBodyReportWidget *>();
    QVERIFY(topics);
    auto *textSize = topics->findChild<QComboBox *>(QStringLiteral("bodyReportTextSize"));
    QVERIFY(textSize);
    QTRY_VERIFY_WITH_TIMEOUT(dialog->isPageSettled(), vornexa::test::waitBoundMs());
    dialog->scrollArea()->ensureWidgetVisible(textSize, 0, 200);
    QTRY_VERIFY(textSize->isVisible());
    QTRY_VERIFY2_WITH_TIMEOUT((problems =
                                   [&] {
                                       QStringList found;
                                       for (QComboBox *combo : topics->findChildren<QComboBox *>()) {
                                           const QString problem = vornexa::test::selectorItemOutsideItsRoom(combo);
                                           if (!problem.isEmpty())
                                               found << QStringLiteral("%1: %2").arg(combo->objectName(), problem);
                                       }
                                       return found;
                                   }())
                                  .isEmpty(),
                              qPrintable(problems.join(QLatin1Char('\n'))), vornexa::test::waitBoundMs());
    QWidget *row = textSize->parentWidget();
    const QRect rowArea(0, textSize->mapTo(row, QPoint(0, 0)).y() - 8, row->width(), textSize->height() + 16);
    saveShot(row->grab(rowArea), QStringLiteral("text-size-selector-%1").arg(tag));
}

void WorkspaceWholeTextTest::theTitleGivesTheNameTheSameRoomInEveryLanguage_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("accented") << kAccentedName;
    QTest::newRow("long, whole in English") << QStringLiteral("Maria Concepción Dela Cruz-Villanueva y Santisteban");
    QTest::newRow("longer than the header")
        << QStringLiteral("Maria Concepción Dela Cruz-Villanueva y Santisteban de los Reyes Mangubat-Dimaculangan "
                          "Ilagan Panganiban Macaraeg Santos Villareal del Rosario");
}

void WorkspaceWholeTextTest::theTitleGivesTheNameTheSameRoomInEveryLanguage()
{
    QFETCH(QString, name);
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog = openFullScreen(&workstation, QStringLiteral("en"), 1.12, name);
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), vornexa::test::waitBoundMs()));
    ResultWorkspaceHeader *header = dialog->header();
    // Both screens are laptop-high: the header takes one line.
    QTRY_VERIFY(header->isCompact());
    const QString firstWord = name.section(QLatin1Char(' '), 0, 0);
    // What of the name the English title shows.
    QString english;
    QTRY_VERIFY_WITH_TIMEOUT((english = header->shownTitle()).contains(firstWord), vornexa::test::waitBoundMs());
    const QString shownName = english.mid(english.indexOf(firstWord));
    saveShot(header->grab(), QStringLiteral("workspace-title-name-%1-en")
                                 .arg(QTest::currentDataTag())
                                 .replace(QLatin1Char(' '), QLatin1Char('-')));
    for (const char *language : {"tl", "cb"}) {
        QVERIFY(dialog->saveReportLanguageChoice(QString::fromLatin1(language)));
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isPageSettled(), vornexa::test::waitBoundMs());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QString shown = header->shownTitle();
        QVERIFY2(shown.contains(shownName),
                 qPrintable(
                     QStringLiteral("%1: \"%2\", English shows \"%3\"").arg(QLatin1String(language), shown, english)));
        QString why;
        QVERIFY2((why = titleOutsideItsRoom(header)).isEmpty(), qPrintable(why));
        saveShot(header->grab(), QStringLiteral("workspace-title-name-%1-%2")
                                     .arg(QTest::currentDataTag(), QLatin1String(language))
                                     .replace(QLatin1Char(' '), QLatin1Char('-')));
    }
}

void WorkspaceWholeTextTest::theNameHasTheRoomBeforeTheSessionLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("whole");
    // Wider than the session line leaves beside a whole title, narrower
    // than the title's room once the session line shortens.
    QTest::newRow("whole once the session line shortens")
        << QString::fromUtf8("NGUYỄN HUỲNH THỊ NGỌC QUỲNH DELA PEÑA") << true;
    QTest::newRow("longer than the title's room")
        << QString::fromUtf8("NGUYỄN HUỲNH THỊ NGỌC QUỲNH DELA PEÑA-ÑAÑEZ TRƯƠNG VĨNH KHANG BẠCH HOÀNG LONG") << false;
}

void WorkspaceWholeTextTest::theNameHasTheRoomBeforeTheSessionLine()
{
    QFETCH(QString, name);
    QFETCH(bool, whole);
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog = openFullScreen(&workstation, QStringLiteral("en"), 1.12, name);
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), vornexa::test::waitBoundMs()));
    ResultWorkspaceHeader *header = dialog->header();
    QTRY_VERIFY(header->isCompact());
    QLabel *title = header->titleLabel();
    QLabel *session = header->subtitleLabel();
    const QString firstWord = name.section(QLatin1Char(' '), 0, 0);
    QString shown;
    QTRY_VERIFY_WITH_TIMEOUT((shown = header->shownTitle()).contains(firstWord), vornexa::test::waitBoundMs());
    // On a header narrower than a title may take for this name (960 px at
    // scale 2) even the shortened session line leaves it cut at its end.
    whole = whole
            && title->fontMetrics().horizontalAdvance(name) + title->width() - title->contentsRect().width()
                   <= int(header->width() * vornexa::results::kCompactTitleShare);
    saveShot(header->grab(), QStringLiteral("workspace-title-room-%1")
                                 .arg(QTest::currentDataTag())
                                 .replace(QLatin1Char(' '), QLatin1Char('-')));
    const QString ellipsis = QStringLiteral("\u2026");
    const QString context = QStringLiteral("\"%1\": title %2 px, session line %3 px of %4 px")
                                .arg(shown)
                                .arg(title->width())
                                .arg(session->width())
                                .arg(session->fontMetrics().horizontalAdvance(session->text()));

    // Never cut at its start: the title's own words show whole or not at
    // all, and the name follows from its first letter.
    QVERIFY2(!shown.startsWith(ellipsis), qPrintable(context));
    QString shownName = shown;
    if (shownName.startsWith(QLatin1String("Scan report for ")))
        shownName.remove(0, int(qstrlen("Scan report for ")));
    QVERIFY2(shownName.startsWith(firstWord), qPrintable(context));
    if (whole) {
        QVERIFY2(shownName == name, qPrintable(context));
    } else {
        // Cut at its end, with the "…" there.
        QVERIFY2(shownName.endsWith(ellipsis) && name.startsWith(shownName.chopped(1)), qPrintable(context));
        QVERIFY2(shownName.size() > firstWord.size(), qPrintable(context));
    }
    // The session line shortens first: beside a name cut short it has less
    // room than the title, and less than its own words need.
    if (shownName != name) {
        QVERIFY2(session->width() < title->width(), qPrintable(context));
        QVERIFY2(session->width() < session->fontMetrics().horizontalAdvance(session->text()), qPrintable(context));
    }
    QString why;
    QVERIFY2((why = titleOutsideItsRoom(header)).isEmpty(), qPrintable(why));
}

void WorkspaceWholeTextTest::aWordWiderThanItsCardWrapsInsideTheWord_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("word");
    const QString letters = QStringLiteral("Abcdefghijklmnopqrstuvwxyz").repeated(12).left(300);
    // A link whose last part has no hyphen or stop to wrap at.
    const QString link = QStringLiteral("https://records.example.ph/intake/2026/"
                                        "sleepandhydrationdiaryweektwelveramondelacruzfinalversion.pdf");
    // Accented letters written with combining marks: each stays whole where
    // the word breaks.
    const QString accents = QString::fromUtf8("\u0259\u0301").repeated(150);
    for (const char *language : {"en", "tl", "cb"}) {
        QTest::addRow("%s a 300-letter word", language) << QString::fromLatin1(language) << letters;
        QTest::addRow("%s a link", language) << QString::fromLatin1(language) << link;
    }
    QTest::addRow("en accented letters") << QStringLiteral("en") << accents;
}

void WorkspaceWholeTextTest::aWordWiderThanItsCardWrapsInsideTheWord()
{
    QFETCH(QString, language);
    QFETCH(QString, word);
    ReportPreferences preferences(kOrganisation);
    preferences.setReportLanguage(language);
    preferences.setResultTextScale(1.0);
    preferences.setSmoothScrolling(false);
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog = ResultWorkspaceDialog::build(
        contextFor(recordWithAnswers(QStringLiteral("Tired after ") + word, word), &workstation));
    QVERIFY(dialog);
    dialog->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), vornexa::test::waitBoundMs()));
    dialog->ensureAllSections();
    QTRY_VERIFY_WITH_TIMEOUT(dialog->isPageSettled(), vornexa::test::waitBoundMs());

    // The cards that show the answer: the explorer's context cards, the
    // client context card and the overview's first explanation card.
    int checked = 0;
    bool contextCard = false;
    bool explanation = false;
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (!label->wordWrap() || !label->text().contains(word) || !label->isVisibleTo(dialog.get()))
            continue;
        bool named = false;
        for (const char *property :
             {"keepOriginalLanguage", "resultBodyText", "explanationTitle", "explanationBody", "actionPathText"})
            named = named || label->property(property).isValid();
        if (!named)
            continue;
        contextCard = contextCard || label->property("resultBodyText").isValid();
        explanation = explanation || label->property("explanationTitle").isValid();
        dialog->scrollArea()->ensureWidgetVisible(label, 0, 0);
        QTRY_VERIFY(label->isVisible());
        QString why;
        QTRY_VERIFY2_WITH_TIMEOUT((why = vornexa::test::labelTextOutsideItsRoom(label)).isEmpty(),
                                  qPrintable(label->text().left(40) + QStringLiteral(": ") + why),
                                  vornexa::test::waitBoundMs());
        QTRY_VERIFY2_WITH_TIMEOUT((why = lastLineUnpainted(label)).isEmpty(),
                                  qPrintable(label->text().left(40) + QStringLiteral(": ") + why),
                                  vornexa::test::waitBoundMs());
        if (checked == 0)
            saveShot(label->parentWidget()->grab(), QStringLiteral("long-word-%1")
                                                        .arg(QString::fromLatin1(QTest::currentDataTag()))
                                                        .replace(QLatin1Char(' '), QLatin1Char('-')));
        ++checked;
    }
    QVERIFY2(checked >= 3, qPrintable(QString::number(checked)));
    QVERIFY(contextCard);
    QVERIFY(explanation);
}

void WorkspaceWholeTextTest::everyPageAndControlLiesInsideTheWindow_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("fullScreen");
    // On the smallest screens every language in both modes; on the others
    // the longest words (Cebuano, Tagalog) in the smaller, windowed
    // workspace and English full screen.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const bool smallest = screen.width() <= 1024;
    for (const char *language : {"en", "tl", "cb"}) {
        const bool english = qstrcmp(language, "en") == 0;
        if (smallest || !english)
            QTest::addRow("%s windowed", language) << QString::fromLatin1(language) << false;
        if (smallest || english)
            QTest::addRow("%s full screen", language) << QString::fromLatin1(language) << true;
    }
}

void WorkspaceWholeTextTest::everyPageAndControlLiesInsideTheWindow()
{
    QFETCH(QString, language);
    QFETCH(bool, fullScreen);
    ReportPreferences preferences(kOrganisation);
    preferences.setReportLanguage(language);
    preferences.setSmoothScrolling(false);
    RecordingContext workstation;
    std::unique_ptr<ResultWorkspaceDialog> dialog =
        ResultWorkspaceDialog::build(contextFor(recordFor(kAccentedName), &workstation));
    QVERIFY(dialog);
    // Opened as the operator opens it, then out of full screen with its own
    // button.
    dialog->showOnViewerScreen(nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), vornexa::test::waitBoundMs()));
    QTRY_VERIFY(dialog->isFullScreen());
    QScreen *screen = dialog->windowHandle()->screen();
    if (!fullScreen) {
        dialog->fullScreenButton()->click();
        const QRect available = screen->availableGeometry();
        QTRY_COMPARE_WITH_TIMEOUT(dialog->windowHandle()->geometry().size(), windowedWorkspaceSize(&available),
                                  vornexa::test::waitBoundMs());
    }
    QTRY_VERIFY2_WITH_TIMEOUT(screen->geometry().contains(dialog->frameGeometry()),
                              qPrintable(QStringLiteral("window %1,%2 %3x%4 on a screen of %5x%6")
                                             .arg(dialog->frameGeometry().x())
                                             .arg(dialog->frameGeometry().y())
                                             .arg(dialog->frameGeometry().width())
                                             .arg(dialog->frameGeometry().height())
                                             .arg(screen->geometry().width())
                                             .arg(screen->geometry().height())),
                              vornexa::test::waitBoundMs());
    // The narration controls too, which the toolbar's Audio shows.
    dialog->audioButton()->setChecked(true);
    const QString tag = QStringLiteral("%1-%2").arg(language, fullScreen ? "full-screen" : "windowed");

    // Every control of the header, the narration controls and the toolbar
    // is shown, and inside the window; a text shortened for room ends in
    // "…" with the whole on hover.
    auto *toolbar = dialog->findChild<QWidget *>(QStringLiteral("vornNavigationDock"));
    QVERIFY(toolbar);
    const QList<QWidget *> controls{dialog->sectionSelector(),
                                    dialog->findChild<QPushButton *>("vornVisualSummaryNav"),
                                    dialog->clientViewButton(),
                                    dialog->textSizeButton(),
                                    dialog->audioButton(),
                                    dialog->findChild<QPushButton *>("vornCopySummary"),
                                    dialog->findChild<QPushButton *>("vornPrintReports"),
                                    dialog->languageSelector(),
                                    dialog->previousButton(),
                                    dialog->nextButton(),
                                    dialog->fullScreenButton(),
                                    dialog->header()->closeButton()};
    QStringList problems;
    const auto controlProblems = [&] {
        QStringList found;
        for (QWidget *control : controls) {
            if (!control || !control->isVisible())
                found << QStringLiteral("%1 is not shown")
                             .arg(control ? vornexa::test::widgetName(control) : QStringLiteral("a toolbar control"));
        }
        for (const QWidget *part : {static_cast<QWidget *>(dialog->header()), static_cast<QWidget *>(toolbar),
                                    static_cast<QWidget *>(dialog->voiceDock())}) {
            found << vornexa::test::controlsOutsideTheWindow(part);
            found << vornexa::test::shortenedTextsWithoutTheWhole(part);
            for (const QString &problem : vornexa::test::textsOutsideTheirRoom(part)) {
                // The title and the session line draw themselves shortened
                // (checked below).
                if (!problem.startsWith(QLatin1String("vornResultTitle "))
                    && !problem.startsWith(QLatin1String("vornResultSubtitle ")))
                    found << problem;
            }
        }
        ResultWorkspaceHeader *header = dialog->header();
        if (const QString title = titleOutsideItsRoom(header); !title.isEmpty())
            found << title;
        // The title, the session line and the buttons side by side, none
        // drawn over another.
        const QList<QWidget *> row{header->titleLabel(), header->subtitleLabel(), header->fullScreenButton(),
                                   header->closeButton()};
        for (int i = 0; i < row.size(); ++i) {
            for (int j = i + 1; j < row.size(); ++j) {
                const QRect first(row.at(i)->mapTo(header, QPoint(0, 0)), row.at(i)->size());
                const QRect second(row.at(j)->mapTo(header, QPoint(0, 0)), row.at(j)->size());
                if (row.at(i)->isVisible() && row.at(j)->isVisible() && first.intersects(second))
                    found << QStringLiteral("%1 and %2 overlap")
                                 .arg(vornexa::test::widgetName(row.at(i)), vornexa::test::widgetName(row.at(j)));
            }
        }
        for (QLabel *line : {header->titleLabel(), header->subtitleLabel()}) {
            if (line->wordWrap())
                continue;
            const QString shown = line == header->titleLabel()
                                      ? header->shownTitle()
                                      : ResultWorkspaceHeader::fitTitle(line->text(), QString(), line->fontMetrics(),
                                                                        line->contentsRect().width());
            // Cut at its end, or (the title) its own words before the name
            // left out whole; the whole on hover.
            const bool shortened = shown.endsWith(QStringLiteral("\u2026"))
                                   || (line == header->titleLabel() && line->text().endsWith(shown));
            if (shown != line->text() && (!shortened || line->toolTip() != line->text()))
                found << QStringLiteral("%1 shows \"%2\" with the tooltip \"%3\"")
                             .arg(line->objectName(), shown, line->toolTip());
        }
        return found;
    };
    QTRY_VERIFY2_WITH_TIMEOUT((problems = controlProblems()).isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))),
                              vornexa::test::waitBoundMs());

    // Each section the selector opens: the page no wider than its view,
    // nothing of it cut at the view's edge, no scroll area in view that
    // scrolls sideways.
    QComboBox *selector = dialog->sectionSelector();
    SmoothReportScrollArea *scroll = dialog->scrollArea();
    for (int section = 0; section < selector->count(); ++section) {
        Q_EMIT selector->activated(section);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isPageSettled(), vornexa::test::waitBoundMs());
        const auto pageProblems = [&] {
            QStringList found = vornexa::test::scrollAreasWiderThanTheirView(scroll);
            found << vornexa::test::widgetsPastTheViewsRightEdge(scroll);
            return found;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(
            (problems = pageProblems()).isEmpty(),
            qPrintable(selector->itemText(section) + QStringLiteral(": ") + problems.join(QLatin1Char('\n'))),
            vornexa::test::waitBoundMs());
        if (section == 0 || section == selector->count() - 2)
            saveShot(dialog->grab(), QStringLiteral("workspace-window-%1-section-%2").arg(tag).arg(section + 1));
    }
    // The header and the toolbar once more, after the window has settled in
    // its mode and language.
    QTRY_VERIFY2_WITH_TIMEOUT((problems = controlProblems()).isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))),
                              vornexa::test::waitBoundMs());
    // Every page of the body-system browser fits as well, each opened from
    // its row of the list.
    auto *systems = dialog->findChild<QListWidget *>(QStringLiteral("vornBodySystemList"));
    auto *pages = dialog->findChild<QStackedWidget *>(QStringLiteral("vornBodySystemPages"));
    QVERIFY(systems);
    QVERIFY(pages);
    QVERIFY(systems->count() > 1);
    for (int row = 0; row < systems->count(); ++row) {
        systems->setCurrentRow(row);
        QTRY_COMPARE(pages->currentIndex(), row);
        QTRY_VERIFY2_WITH_TIMEOUT(
            (problems = vornexa::test::widgetsPastTheViewsRightEdge(scroll)
                        + vornexa::test::scrollAreasWiderThanTheirView(scroll))
                .isEmpty(),
            qPrintable(systems->item(row)->text() + QStringLiteral(": ") + problems.join(QLatin1Char('\n'))),
            vornexa::test::waitBoundMs());
    }
}

VORNEXA_TEST_MAIN_WIDGETS(WorkspaceWholeTextTest)
#include "tst_workspacewholetext.moc"
