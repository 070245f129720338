// The default button as the clinic theme paints it, over the dialogs the
// operator meets: the button Enter presses with the focus on a field or a
// selector is drawn with the default's ring, and no other button is; a dialog
// that gives Enter to no button draws none. Read from what the style paints
// (a grab of each button), not from the button's property alone.

#include "FakeNarrationPlayer.h"
#include "NarrationPackFixture.h"
#include "RecordingContext.h"
#include "ReportTestDoubles.h"
#include "TestSupport.h"

#include "narration/OfflineNarrationGuide.h"
#include "narration/OfflineVoiceGuideDialog.h"
#include "report/A4PrintDialog.h"
#include "report/PagePreviewDialog.h"
#include "report/ThermalPrinterSetupDialog.h"
#include "report/ThermalSummaryDialog.h"
#include "storage/Branding.h"
#include "workspace/ClientRecordDialog.h"
#include "workspace/ClinicTheme.h"
#include "workspace/DisclaimerDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include <functional>
#include <memory>

using vornexa::test::RecordingContext;

namespace {

// The ring the theme draws round the default button.
const QColor kDefaultRing(0x0B, 0x2A, 0x1A);

bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 6 && qAbs(a.green() - b.green()) <= 6 && qAbs(a.blue() - b.blue()) <= 6;
}

// The colours the style painted on the button's left edge (the ring) and on
// its face just inside it, half way down.
struct Look
{
    QColor edge;
    QColor face;
    bool operator==(const Look &other) const { return near(edge, other.edge) && near(face, other.face); }
};

Look lookOf(QPushButton *button)
{
    const QImage image = button->grab().toImage();
    const int y = image.height() / 2;
    const qreal ratio = image.devicePixelRatio();
    return {image.pixelColor(0, y), image.pixelColor(qRound(5 * ratio), y)};
}

// The default's ring; on the focused button, which Enter presses as the
// default, the ring in the focus colour.
bool drawnAsDefault(QPushButton *button)
{
    const Look look = lookOf(button);
    const QColor accent = clinicAccentColor(loadBranding().accentColor);
    const bool focusRing = near(look.edge, accent) || near(look.edge, accent.lighter(118));
    return near(look.edge, kDefaultRing) || (button->hasFocus() && button->isDefault() && focusRing);
}

FakePrinterDirectory clinicPrinters()
{
    FakePrinterDirectory printers;
    printers.add(QStringLiteral("POS-58"), QStringLiteral("Thermal receipt 58 mm"));
    printers.add(QStringLiteral("Office Laser"), QStringLiteral("Office laser"));
    printers.systemDefault = QStringLiteral("Office Laser");
    return printers;
}

} // namespace

class DefaultButtonLookTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        installClinicTheme(qApp);
        applyClinicTheme(qApp);
        QSettings().clear();
        m_pack.addCue("app_ready", 8000);
        m_pack.addCue("voice_settings_guide", 0);
        QVERIFY(m_pack.write("2026.07-a"));
        m_player = new FakeNarrationPlayer;
        m_guide = std::make_unique<OfflineNarrationGuide>(nullptr, m_pack.folder(), m_player);
        QVERIFY(m_guide->isPackValid());
        QFile frame(QStringLiteral(VORNEXA_SOURCE_DIR "/src/results/styles/01-frame.qss"));
        QVERIFY(frame.open(QIODevice::ReadOnly));
        // Kept by the theme, as the workspace keeps its own.
        m_workspaceLook.setProperty("preserveLocalTheme", true);
        m_workspaceLook.setStyleSheet(QString::fromUtf8(frame.readAll()));
    }

    void onlyTheButtonEnterPressesIsDrawnAsTheDefault_data();
    void onlyTheButtonEnterPressesIsDrawnAsTheDefault();

private:
    NarrationPackFixture m_pack;
    FakeNarrationPlayer *m_player = nullptr;
    std::unique_ptr<OfflineNarrationGuide> m_guide;
    RecordingContext m_context;
    ActiveClient m_active;
    FakePrinterDirectory m_printers = clinicPrinters();
    // A window with the result workspace's own button look, which the print
    // dialogs opened from it inherit.
    QWidget m_workspaceLook;
};

using DialogMaker = std::function<QDialog *(QWidget *parent)>;
Q_DECLARE_METATYPE(DialogMaker)

void DefaultButtonLookTest::onlyTheButtonEnterPressesIsDrawnAsTheDefault_data()
{
    QTest::addColumn<DialogMaker>("make");
    // The control that has the focus: the first visible one of that class,
    // or the one of that object name after '#'.
    QTest::addColumn<QString>("focus");
    // The button Enter presses there, empty for none.
    QTest::addColumn<QString>("defaultText");

    QTest::newRow("client record") << DialogMaker([this](QWidget *parent) -> QDialog * {
        return new ClientRecordDialog(ClientRecordDialog::Mode::NewRecord, &m_active, &m_context, parent);
    }) << "QLineEdit"
                                   << "Start session";
    // Until every item is confirmed the default is disabled: nothing is
    // drawn as the default; once confirmed, it is.
    QTest::newRow("consent checklist, unconfirmed") << DialogMaker([](QWidget *parent) -> QDialog * {
        return new DisclaimerDialog(parent);
    }) << "QCheckBox" << QString();
    QTest::newRow("consent checklist, confirmed") << DialogMaker([](QWidget *parent) -> QDialog * {
        auto *dialog = new DisclaimerDialog(parent);
        for (QCheckBox *item : dialog->findChildren<QCheckBox *>())
            item->setChecked(true);
        return dialog;
    }) << "QCheckBox"
                                                  << "Confirm and Continue";
    QTest::newRow("voice guide") << DialogMaker([this](QWidget *parent) -> QDialog * {
        return new OfflineVoiceGuideDialog(m_guide.get(), parent);
    }) << "QComboBox"
                                 << "Close";
    QTest::newRow("voice guide, the preview focused") << DialogMaker([this](QWidget *parent) -> QDialog * {
        return new OfflineVoiceGuideDialog(m_guide.get(), parent);
    }) << "#voiceGuidePreview"
                                                      << "Play Welcome Preview";
    QTest::newRow("58 mm summary") << DialogMaker([this](QWidget *parent) -> QDialog * {
        return new ThermalSummaryDialog(
            m_context, m_printers, QStringLiteral("POS-58"), [](bool) { return QStringLiteral("Text"); }, parent);
    }) << "QComboBox" << QString();
    QTest::newRow("receipt printer setup") << DialogMaker([this](QWidget *parent) -> QDialog * {
        return new ThermalPrinterSetupDialog(m_context, m_printers, QStringLiteral("Test Clinic"),
                                             QStringLiteral("POS-58"), parent);
    }) << "QComboBox"
                                           << "Save printer";
    // The program's own print dialogs, alone and over the result workspace,
    // whose button look draws every button alike.
    for (const bool overWorkspace : {false, true}) {
        const char *where = overWorkspace ? ", over the result workspace" : "";
        QTest::addRow("A4 print dialog%s", where) << DialogMaker([this, overWorkspace](QWidget *) -> QDialog * {
            return new A4PrintDialog(m_printers, QStringLiteral("Print A4 report"), 3,
                                     overWorkspace ? &m_workspaceLook : nullptr);
        }) << "QComboBox"
                                                  << "Print";
        QTest::addRow("A4 preview%s", where) << DialogMaker([overWorkspace, this](QWidget *) -> QDialog * {
            QImage page(420, 594, QImage::Format_RGB32);
            page.fill(Qt::white);
            return new PagePreviewDialog(QStringLiteral("A4 wellness consultation preview"), {page, page}, {},
                                         overWorkspace ? &m_workspaceLook : nullptr);
        }) << "QScrollArea" << QString::fromUtf8("Print\u2026");
    }
}

void DefaultButtonLookTest::onlyTheButtonEnterPressesIsDrawnAsTheDefault()
{
    QFETCH(DialogMaker, make);
    QFETCH(QString, focus);
    QFETCH(QString, defaultText);

    std::unique_ptr<QDialog> dialog(make(nullptr));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), vornexa::test::waitBoundMs()));
    QApplication::setActiveWindow(dialog.get());
    QVERIFY(QTest::qWaitForWindowActive(dialog.get(), vornexa::test::waitBoundMs()));

    QWidget *field = nullptr;
    for (QWidget *widget : dialog->findChildren<QWidget *>()) {
        const bool named = focus.startsWith(QLatin1Char('#')) && widget->objectName() == focus.mid(1);
        if ((named || widget->inherits(qPrintable(focus))) && widget->isVisible() && widget->isEnabled()
            && !qobject_cast<QLineEdit *>(widget->parentWidget())
            && !qobject_cast<QComboBox *>(widget->parentWidget())) {
            field = widget;
            break;
        }
    }
    QVERIFY2(field, qPrintable(focus));
    field->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), field);
    QTest::qWait(0);

    QPushButton *expected = nullptr;
    QStringList drawn;
    QList<QPushButton *> shown;
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (!button->isVisible())
            continue;
        shown << button;
        if (button->text().remove(QLatin1Char('&')) == defaultText)
            expected = button;
        if (drawnAsDefault(button))
            drawn << button->text();
    }
    // A button given the plain variant is painted plain (white), whatever
    // the order its property and its polish came in.
    for (QPushButton *button : qAsConst(shown)) {
        if (button->isEnabled() && button->property("variant").toString() == QLatin1String("secondary"))
            QVERIFY2(near(lookOf(button).face, Qt::white), qPrintable(button->text()));
    }
    if (defaultText.isEmpty()) {
        QCOMPARE(drawn, QStringList());
        for (QPushButton *button : qAsConst(shown))
            QVERIFY2(!button->isDefault() || !button->isEnabled(), qPrintable(button->text()));
        return;
    }
    QVERIFY2(expected, qPrintable(defaultText));
    QCOMPARE(drawn, QStringList{expected->text()});
    QVERIFY(expected->isDefault());
    // No other button has the default's look, ring and face together.
    const Look look = lookOf(expected);
    for (QPushButton *button : qAsConst(shown)) {
        if (button != expected)
            QVERIFY2(!(lookOf(button) == look), qPrintable(button->text()));
    }
}

VORNEXA_TEST_MAIN_WIDGETS(DefaultButtonLookTest)
#include "tst_defaultbuttonlook.moc"
