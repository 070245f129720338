// Words from outside the program (a device's product name or the HID
// library's error, a narration pack's version and its refusal naming a cue,
// a video's file name) are drawn as written wherever a label or a tool tip
// shows them: markup in them is text, never a heading, a picture or a font.

#include "FakeNarrationPlayer.h"
#include "NarrationPackFixture.h"
#include "RecordingContext.h"
#include "TestSupport.h"
#include "device/DeviceSetupDialog.h"
#include "device/VornConnection.h"
#include "liveblood/EducationVideos.h"
#include "liveblood/WellnessClipsBox.h"
#include "narration/OfflineNarrationGuide.h"
#include "narration/OfflineVoiceGuideDialog.h"
#include "platform/PlainTextWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>

#include <memory>

using vornexa::test::child;

namespace {

// What a tool tip shows: the toolkit reads it as markup when it looks so.
QString shownToolTip(const QString &tip)
{
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

// Whether label draws text exactly as written.
bool drawsAsWritten(const QLabel *label, const QString &text)
{
    return label->textFormat() == Qt::PlainText && label->text() == text;
}

} // namespace

class TestOutsideWords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void labelsAndToolTipsDrawOutsideWordsAsWritten_data();
    void labelsAndToolTipsDrawOutsideWordsAsWritten();
};

void TestOutsideWords::labelsAndToolTipsDrawOutsideWordsAsWritten_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("words");
    const QString picture = QStringLiteral("<img width=600 height=120 src=\"/dev/zero\">");
    const QString heading = QStringLiteral("<h1>VORN</h1>");
    for (const auto &place : {"device setup caption", "voice guide version", "voice guide refusal",
                              "video file name tool tip", "plain label", "plain tool tip"}) {
        QTest::addRow("%s, a picture", place) << QString::fromLatin1(place) << picture;
        QTest::addRow("%s, a heading", place) << QString::fromLatin1(place) << heading;
    }
    QTest::newRow("plain tool tip, an entity and a line break")
        << "plain tool tip" << QStringLiteral("A &amp; B\n  <font size=7>C</font>");
    QTest::newRow("plain label, a link") << "plain label" << QStringLiteral("<a href=\"file:///etc\">open</a>");
}

void TestOutsideWords::labelsAndToolTipsDrawOutsideWordsAsWritten()
{
    QFETCH(QString, place);
    QFETCH(QString, words);

    if (place == QLatin1String("device setup caption")) {
        // The HID library's reason, naming the product the USB listing gave.
        vornexa::test::RecordingContext context;
        VornConnection connection;
        DeviceSetupDialog dialog(&connection, context);
        const QString reason = QStringLiteral("%1 cannot be opened: Permission denied").arg(words);
        dialog.updateConnectionBanner(false, reason);
        QVERIFY(drawsAsWritten(child<QLabel>(&dialog, "bannerCaption"), reason));
    } else if (place.startsWith(QLatin1String("voice guide"))) {
        const bool refusal = place.endsWith(QLatin1String("refusal"));
        NarrationPackFixture pack;
        pack.addCue(QStringLiteral("app_ready"));
        pack.addCue(refusal ? words : QStringLiteral("scan_started"));
        QVERIFY(pack.write(refusal ? QStringLiteral("1") : words));
        if (refusal)
            QVERIFY(pack.tamper(words, QStringLiteral("tl")));
        OfflineNarrationGuide guide(nullptr, pack.folder(), new FakeNarrationPlayer);
        OfflineVoiceGuideDialog dialog(&guide);
        const QString expected = refusal ? QStringLiteral("Cue %1 (tl): Audio checksum validation failed.").arg(words)
                                         : QStringLiteral("2 prompts · 6 language clips · pack %1").arg(words);
        auto *contents = child<QLabel>(&dialog, "voiceGuidePackContents");
        QVERIFY2(drawsAsWritten(contents, expected), qPrintable(contents->text()));
    } else if (place == QLatin1String("video file name tool tip")) {
        WellnessClipsBox box;
        box.setLibrary({EducationVideo{QStringLiteral("Microcytes Lesson"), words + QStringLiteral(".mp4")}});
        box.populateRelatedVideos({QStringLiteral("Microcytes")});
        auto *button = qobject_cast<QPushButton *>(box.strip()->itemAt(0)->widget());
        QVERIFY(button);
        QCOMPARE(shownToolTip(button->toolTip()), words + QStringLiteral(".mp4"));
    } else if (place == QLatin1String("plain label")) {
        std::unique_ptr<QLabel> label(plainTextLabel(words));
        QVERIFY(drawsAsWritten(label.get(), words));
        // Whatever it is given later is drawn as written too.
        label->setText(QStringLiteral("<b>") + words);
        QCOMPARE(label->textFormat(), Qt::PlainText);
    } else {
        QWidget widget;
        setPlainToolTip(&widget, words);
        QCOMPARE(shownToolTip(widget.toolTip()), words);
        QCOMPARE(shownToolTip(plainToolTip(words)), words);
    }
}

VORNEXA_TEST_MAIN_WIDGETS(TestOutsideWords)
#include "tst_outsidewords.moc"
