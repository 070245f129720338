/*
 * Checks how the related video strip and the note look under the clinic theme, and what happens
 * when a clip cannot be opened. The theme is installed once for the whole application before the
 * first case, so widgets made later are styled by it. The colour cases show a real panel, grab its
 * picture and compare the most frequent colour, because a style sheet can be set and still be
 * overruled when painting. The other cases fill the strip from a small library and inspect or
 * click its buttons.
 */
#include "RecordingContext.h"
#include "TestSupport.h"

#include "liveblood/LiveBloodColours.h"
#include "liveblood/LiveBloodController.h"
#include "liveblood/MorphologyNotePanel.h"
#include "liveblood/WellnessClipsBox.h"
#include "workspace/ClinicTheme.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

using vornexa::test::RecordingContext;

namespace {

// The colour that covers most of a widget's picture: its background.
QColor dominantColour(QWidget *widget)
{
    // Grabbing renders the widget as it would be painted, including the effect of the theme and
    // its own style sheet.
    const QImage image = widget->grab().toImage();
    // Counts pixels by colour. Alpha is forced to opaque in the key, so pixels that differ only in
    // alpha count as one colour.
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    QRgb best = 0;
    // Starts below any possible count, so the first colour is always taken. Only a larger count
    // replaces it, so a tie keeps whichever colour the hash yields first.
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    return QColor::fromRgb(best);
}

// A layout item may be a spacer with no widget. The cast then gives null and the item is skipped,
// so the result holds just the buttons, in strip order.
QList<QPushButton *> stripButtons(WellnessClipsBox *box)
{
    QList<QPushButton *> buttons;
    for (int i = 0; i < box->strip()->count(); ++i)
        if (auto *button = qobject_cast<QPushButton *>(box->strip()->itemAt(i)->widget()))
            buttons << button;
    return buttons;
}

} // namespace

class RelatedVideoStripTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the cases. The cast is needed because instance() returns the
    // core type, while the theme functions take a QApplication.
    void initTestCase()
    {
        installClinicTheme(qobject_cast<QApplication *>(QCoreApplication::instance()));
        applyClinicTheme(qobject_cast<QApplication *>(QCoreApplication::instance()));
    }

    void playAndEmptyButtonsKeepTheirOwnColoursUnderTheTheme_data()
    {
        QTest::addColumn<bool>("withLibrary");
        QTest::addColumn<QColor>("background");
        QTest::newRow("blue play button") << true << QColor(QLatin1String(LiveBloodColours::play::kAccentFill));
        QTest::newRow("red empty state") << false << QColor(QLatin1String(LiveBloodColours::empty::kWarningFill));
    }

    void playAndEmptyButtonsKeepTheirOwnColoursUnderTheTheme()
    {
        QFETCH(bool, withLibrary);
        QFETCH(QColor, background);

        MorphologyNotePanel panel;
        if (withLibrary)
            panel.clipsBox()->setLibrary({{QStringLiteral("Microcytes explained"), QStringLiteral("microcytes.mp4")}});
        // With the library set, the finding matches one title and gives a play button. Without it
        // nothing matches, and the strip holds the red button instead, so both rows expect exactly
        // one.
        panel.clipsBox()->populateRelatedVideos({QStringLiteral("Microcytes")});
        panel.resize(900, 500);
        panel.show();
        // The panel must really be on screen, and pending events handled, before grabbing;
        // otherwise the theme or the layout might not have been applied yet.
        QVERIFY(QTest::qWaitForWindowExposed(&panel, vornexa::test::waitBoundMs()));
        QCoreApplication::processEvents();

        const QList<QPushButton *> buttons = stripButtons(panel.clipsBox());
        QCOMPARE(buttons.size(), 1);
        // The theme polishes again on every show; the button's own look stays.
        QVERIFY(!buttons.first()->styleSheet().isEmpty());
        const QColor painted = dominantColour(buttons.first());
        // Allows a difference of 2 in each channel for rounding while painting, so an expected 100
        // accepts 98 to 102.
        QVERIFY2(qAbs(painted.red() - background.red()) <= 2 && qAbs(painted.green() - background.green()) <= 2
                     && qAbs(painted.blue() - background.blue()) <= 2,
                 qPrintable(painted.name() + QStringLiteral(" against ") + background.name()));
    }

    void aClipThatNoPlayerOpensIsNamedInAWarning()
    {
        RecordingContext workstation;
        workstation.opens = false; // no video player on this workstation
        QWidget window;
        LiveBloodController controller(&workstation, &window, [] {});
        MorphologyNotePanel panel;
        // Must come before the click, since this joins the panel's strip to the controller that
        // opens the clip.
        controller.setNotePanel(&panel);
        panel.clipsBox()->setLibrary({{QStringLiteral("Microcytes explained"), QStringLiteral("microcytes.mp4")}});
        panel.clipsBox()->populateRelatedVideos({QStringLiteral("Microcytes")});
        const QList<QPushButton *> buttons = stripButtons(panel.clipsBox());
        QCOMPARE(buttons.size(), 1);
        buttons.first()->click();
        // The library holds only a file name; the full path is expected in the videos folder on
        // the desktop.
        const QString path = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)
                             + QStringLiteral("/videos/microcytes.mp4");
        // The attempt is recorded although it fails, which shows that the warning follows a real
        // try at the right file.
        QCOMPARE(workstation.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
        QCOMPARE(workstation.presenter.kinds, QList<MessagePresenter::Kind>{MessagePresenter::Kind::Warning});
        // Title and text are compared as one string with a bar between them. The path appears with
        // the platform's own separators.
        QCOMPARE(workstation.presenter.messages,
                 QStringList{QStringLiteral("Could not open file|No application on this workstation opened %1.")
                                 .arg(QDir::toNativeSeparators(path))});
    }

    void noteKeepsItsPanelColour()
    {
        MorphologyNotePanel panel;
        panel.resize(900, 500);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel, vornexa::test::waitBoundMs()));
        auto *note = panel.findChild<QLabel *>(QStringLiteral("morphologyNoteLabel"));
        QVERIFY(note);
        QVERIFY(!note->styleSheet().isEmpty());
        // Compares the names in #rrggbb form, so the match is exact and leaves alpha out.
        QCOMPARE(dominantColour(note).name(), QColor(QLatin1String(LiveBloodColours::note::kSurface)).name());
    }

    void ampersandInATitleIsShownAsWritten()
    {
        WellnessClipsBox box;
        box.setLibrary({{QStringLiteral("Diet & Microcytes"), QStringLiteral("diet-and-microcytes.mp4")}});
        box.populateRelatedVideos({QStringLiteral("Microcytes")});
        const QList<QPushButton *> buttons = stripButtons(&box);
        QCOMPARE(buttons.size(), 1);
        // "&&" is the button's way of showing one "&" instead of a mnemonic.
        QCOMPARE(buttons.first()->text().trimmed(), QStringLiteral("Diet && Microcytes"));
        // A button takes its shortcut from a mnemonic in its text, so an empty shortcut shows that
        // the ampersand was not read as one.
        QVERIFY(buttons.first()->shortcut().isEmpty());
    }
};

VORNEXA_TEST_MAIN_WIDGETS(RelatedVideoStripTest)
#include "tst_relatedvideostrip.moc"
