// Client text in the main window is shown as typed: the client card's name,
// concern and goal and the scanner header never read it as markup, so a
// concern naming a picture or a FIFO in an <img> opens nothing. A FIFO that
// a label did open would block the window for good: a watchdog ends the
// test then.

#include "TestSupport.h"
#include "Watchdog.h"

#include "storage/ClientIntakeRecord.h"
#include "workspace/CameraViewer.h"
#include "workspace/ClientSummaryCard.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextDocument>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Counts the opens of one file while it lives.
class OpenWatch
{
public:
    explicit OpenWatch(const QString &path)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            m_watch = ::inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN);
    }
    ~OpenWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool valid() const { return m_fd >= 0 && m_watch >= 0; }
    int opens() const
    {
        int count = 0;
        alignas(struct inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got <= 0)
                return count;
            for (char *at = buffer; at < buffer + got;) {
                const auto *event = reinterpret_cast<struct inotify_event *>(at);
                if (event->mask & IN_OPEN)
                    ++count;
                at += sizeof(struct inotify_event) + event->len;
            }
        }
    }

private:
    int m_fd = -1;
    int m_watch = -1;
};

// What a text looks like once a widget has read it as markup.
QString asMarkup(const QString &text)
{
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// The window shown, with a client whose name, concern and goal are all
// typed.
bool showClientTyping(CameraViewer &window, const QString &typed)
{
    window.resize(1600, 1000);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, vornexa::test::waitBoundMs()))
        return false;
    ClientIntakeAnswers answers;
    answers.setValue("name", typed);
    answers.setValue("age", QStringLiteral("41"));
    answers.concerns = typed;
    answers.goal = typed;
    answers.male = false;
    applyActiveClient(answers, window.activeClient());
    window.showClientSummary();
    return true;
}

} // namespace

class TestClientTextAsPlainText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void clientTextShowsAsTypedAndOpensNothing_data();
    void clientTextShowsAsTypedAndOpensNothing();
    void aValueThatTurnsStartsAtTheCardsLeftEdge_data();
    void aValueThatTurnsStartsAtTheCardsLeftEdge();

private:
    QTemporaryDir m_files;
};

void TestClientTextAsPlainText::initTestCase()
{
    QVERIFY(m_files.isValid());
    QVERIFY(::mkfifo(QFile::encodeName(m_files.filePath("fifo")).constData(), 0600) == 0);
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(m_files.filePath("picture.png")));
}

void TestClientTextAsPlainText::clientTextShowsAsTypedAndOpensNothing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("picture of a FIFO") << QStringLiteral("<img src=\"%1\"> tired").arg(m_files.filePath("fifo"));
    QTest::newRow("local picture") << QStringLiteral("<img src=\"%1\"> tired").arg(m_files.filePath("picture.png"));
    QTest::newRow("bold tag") << QStringLiteral("<b>x</b>");
    QTest::newRow("entity") << QStringLiteral("&lt;");
}

void TestClientTextAsPlainText::clientTextShowsAsTypedAndOpensNothing()
{
    QFETCH(QString, typed);
    OpenWatch pictureOpens(m_files.filePath("picture.png"));
    QVERIFY(pictureOpens.valid());
    // Making and showing the window alone takes seconds on a busy machine;
    // a label blocked on a pipe never ends.
    vornexa::test::Watchdog watchdog(240000, "showing client text");

    CameraViewer window;
    QVERIFY(showClientTyping(window, typed));
    window.updateWorkflowStatus();
    // Paint every label, and their tool tips as the tool tip would.
    window.grab();
    QApplication::processEvents();

    // Every label that holds the typed text shows it as plain text.
    const QString shownName = window.activeClientName();
    int labelsWithText = 0;
    bool headerSeen = false;
    for (QLabel *label : window.findChildren<QLabel *>()) {
        const bool holdsText = label->text().contains(typed.left(4), Qt::CaseInsensitive)
                               || label->toolTip().contains(typed.left(4), Qt::CaseInsensitive);
        if (!holdsText)
            continue;
        ++labelsWithText;
        QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName() + ": " + label->text()));
        // A tool tip guesses rich text: it holds the typed text escaped.
        if (!label->toolTip().isEmpty())
            QVERIFY2(asMarkup(label->toolTip()).toUpper() == typed.toUpper(),
                     qPrintable(label->objectName() + QLatin1Char('/') + label->parent()->objectName() + ": "
                                + label->toolTip()));
        if (label->objectName() == QLatin1String("vornClientContextLabel")) {
            headerSeen = true;
            QVERIFY2(label->text().startsWith(
                         QStringLiteral("CLIENT · %1").arg(ClientSummaryCard::elideText(shownName, 42).toUpper())),
                     qPrintable(label->text()));
        }
        if (label->objectName() == QLatin1String("patientPrimaryName"))
            QVERIFY(typed.toUpper().startsWith(label->text().remove(QStringLiteral("…")).trimmed()));
    }
    QVERIFY(headerSeen);
    // The name, concern and goal values and the scanner header.
    QVERIFY2(labelsWithText >= 4, qPrintable(QString::number(labelsWithText)));
    QCOMPARE(pictureOpens.opens(), 0);
}

void TestClientTextAsPlainText::aValueThatTurnsStartsAtTheCardsLeftEdge_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("Arabic") << QString::fromUtf8("ضغط الدم");
    QTest::newRow("Hebrew, then Latin") << QString::fromUtf8("סוכרת type 2");
    QTest::newRow("right-to-left override") << QString::fromUtf8("\u202eMaria Santos");
    QTest::newRow("left to right") << QStringLiteral("Kapoy");
}

void TestClientTextAsPlainText::aValueThatTurnsStartsAtTheCardsLeftEdge()
{
    // The profile card's name, concern and goal start at the card's left
    // edge whatever direction the client's words run in, as on paper: a
    // value is set apart in its own direction, never made the direction of
    // its line.
    QFETCH(QString, typed);
    CameraViewer window;
    QVERIFY(showClientTyping(window, typed));
    auto *card = window.findChild<ClientSummaryCard *>();
    QVERIFY(card);
    // The name, and the concern and goal.
    QList<QLabel *> values{card->findChild<QLabel *>(QStringLiteral("patientPrimaryName"))};
    for (QLabel *label : card->findChildren<QLabel *>()) {
        if (label->property("patientConcern").toBool())
            values << label;
    }
    QCOMPARE(values.size(), 3);
    QVERIFY(values.first());
    // Where the ink of each value starts, against the room it is given.
    const auto inkStartsAtTheLeft = [&values](QString *why) {
        for (QLabel *label : values) {
            const QImage shot = label->grab().toImage();
            const QColor background = shot.pixelColor(shot.width() - 1, shot.height() / 2);
            int left = -1;
            for (int x = 0; x < shot.width() && left < 0; ++x) {
                for (int y = 0; y < shot.height(); ++y) {
                    const QColor seen = shot.pixelColor(x, y);
                    if (qAbs(seen.lightness() - background.lightness()) > 60) {
                        left = x;
                        break;
                    }
                }
            }
            const int room = label->contentsRect().width();
            if (left < 0 || left > room / 4) {
                *why = QStringLiteral("\"%1\" starts at x %2 of %3").arg(label->text()).arg(left).arg(room);
                return false;
            }
        }
        return true;
    };
    QString why;
    QTRY_VERIFY2_WITH_TIMEOUT(inkStartsAtTheLeft(&why), qPrintable(why), vornexa::test::waitBoundMs());
}

VORNEXA_TEST_MAIN_WIDGETS(TestClientTextAsPlainText)
#include "tst_clienttextasplaintext.moc"
