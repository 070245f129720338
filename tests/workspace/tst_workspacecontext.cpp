// The main window's workstation context: its message boxes show texts from
// outside (the AI service's errors) as written, and opening a saved file or
// a link that no program opens (none does on the offscreen platform) tells
// the operator, through the window's presenter, which one did not open. A
// save dialog opens in a folder that exists: the proposed one, else
// Documents, else the home folder, never the working directory.

#include "RecordingContext.h"
#include "ShownAsWritten.h"
#include "TestSupport.h"

#include "workspace/WorkspaceContext.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

using vornexa::test::RecordingMessagePresenter;

// Drives a real WorkspaceContext with Qt Test and checks what the operator would see. A box or
// dialog blocks its caller in a nested event loop, so each test that opens one starts a timer
// first; the timer's callback runs inside that loop, copies what is on show into local variables
// and closes the window. The blocked call then returns and the comparisons run on those copies.
// The test for links that do not open swaps in a recording presenter instead, so no window has to
// be closed there.
class WorkspaceContextTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void messageBoxesShowServiceTextAsWritten();
    // Qt Test pairs a slot with its rows by name: the function ending in _data fills the table,
    // then the test runs once per row. Renaming one of the two means renaming the other.
    void everyBoxShowsOutsideWordsAsWrittenAndOpensNothing_data();
    void everyBoxShowsOutsideWordsAsWrittenAndOpensNothing();
    void aFileOrLinkNoProgramOpensIsNamedInAWarning_data();
    void aFileOrLinkNoProgramOpensIsNamedInAWarning();
    void aSaveDialogOpensInAFolderThatExists_data();
    void aSaveDialogOpensInAFolderThatExists();
};

void WorkspaceContextTest::messageBoxesShowServiceTextAsWritten()
{
    QWidget window;
    WorkspaceContext context(nullptr, nullptr);
    QString seenText;
    // Starts at a value other than the expected PlainText, so the comparison cannot pass unless
    // the callback has read a box.
    Qt::TextFormat seenFormat = Qt::AutoText;
    // Queued before showMessage because that call does not return while the box is open. Capturing
    // by reference works since the locals outlive the nested loop.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seenText = box->text();
        seenFormat = box->textFormat();
        box->accept();
    });
    context.showMessage(MessagePresenter::Kind::Critical, QStringLiteral("OpenAI Error"),
                        QStringLiteral("<b>quota</b> reached"), &window);
    QCOMPARE(seenText, QStringLiteral("<b>quota</b> reached"));
    QCOMPARE(seenFormat, Qt::PlainText);
}

void WorkspaceContextTest::everyBoxShowsOutsideWordsAsWrittenAndOpensNothing_data()
{
    // Which box, and whether the words are its informative line (a
    // printer's state message, a saved file's path) or its text.
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("informative");
    QTest::newRow("a message") << "message" << false;
    QTest::newRow("a message with a detail") << "detailed" << true;
    QTest::newRow("a question") << "confirm" << false;
    QTest::newRow("an offer to open") << "offer" << true;
}

void WorkspaceContextTest::everyBoxShowsOutsideWordsAsWrittenAndOpensNothing()
{
    QFETCH(QString, box);
    QFETCH(bool, informative);
    // Interpreted as rich text, this string would visibly change: the tags would vanish, the
    // heading would grow and &amp; would shrink to a single ampersand. The link comes first so
    // that a click at the start of the text would land on it.
    const QString words = QStringLiteral("<a href=\"file:///etc/passwd\">Reset printer</a><h1>Paper</h1> &amp;");
    const QString text = informative ? QStringLiteral("The selected printer is unavailable.") : words;
    QWidget window;
    WorkspaceContext context(nullptr, nullptr);
    // Must exist before the box opens, so that it is in place when the callback clicks the labels.
    vornexa::test::OpenedLinks links;
    QStringList shown;
    bool asWritten = true;
    QTimer poll;
    // Repeats instead of firing once: a tick that finds no visible message box does nothing and
    // the next one tries again.
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *modal = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!modal || !modal->isVisible())
            return;
        // Stopped before the labels are clicked, so no later tick handles the same box a second
        // time.
        poll.stop();
        // These are the object names Qt gives the two labels inside a QMessageBox. Text comes
        // before informative line, which fixes the order of the entries in shown.
        for (const char *name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
            auto *label = modal->findChild<QLabel *>(QString::fromLatin1(name));
            // A box without an informative line has no such label or an empty one; skipping it
            // leaves a single entry in shown.
            if (!label || label->text().isEmpty())
                continue;
            shown << label->text();
            asWritten = asWritten && vornexa::test::drawnAsWritten(label);
            vornexa::test::clickTextStart(label);
        }
        // Rejecting ends the nested loop and declines the offer to open, so an entry in links
        // would have to come from the clicks.
        modal->reject();
    });
    poll.start(20);
    MessagePresenter &presenter = context.messages();
    const QString title = QStringLiteral("Receipt printing");
    if (box == QLatin1String("message"))
        presenter.showMessage(MessagePresenter::Kind::Warning, title, text, &window);
    else if (box == QLatin1String("detailed"))
        presenter.showDetailedMessage(MessagePresenter::Kind::Warning, title, text, words, &window);
    else if (box == QLatin1String("confirm"))
        presenter.confirm(title, text, &window);
    else
        presenter.offerToOpen(title, text, words, QStringLiteral("Open"), &window);
    // For "detailed" this is the fixed sentence followed by the outside words; for "message" it is
    // the words alone.
    const QStringList expected = informative ? QStringList{text, words} : QStringList{words};
    QCOMPARE(shown, expected);
    QCOMPARE(links.opened, QList<QUrl>());
    QVERIFY(asWritten);
}

void WorkspaceContextTest::aFileOrLinkNoProgramOpensIsNamedInAWarning_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("failedTitle");
    QTest::addColumn<QString>("failedText");
    // The recorded form is title, a bar, then the text with %1 filled in. A local file appears as
    // a plain path, so the space in "wellness summary.pdf" stays a space, while a link keeps its
    // scheme and query.
    QTest::addColumn<QString>("shown");
    QTest::newRow("a saved receipt, named by its path")
        << QUrl::fromLocalFile(QStringLiteral("/tmp/reports/wellness summary.pdf"))
        << QStringLiteral("Could not open file") << QStringLiteral("No application on this workstation opened %1.")
        << QStringLiteral(
               "Could not open file|No application on this workstation opened /tmp/reports/wellness summary.pdf.");
    QTest::newRow("a saved report, its path on a line of its own")
        << QUrl::fromLocalFile(QStringLiteral("/tmp/Wellness-Consultation-Ana-en.pdf"))
        << QStringLiteral("PDF not opened") << QStringLiteral("No application opened the PDF. It is saved at:\n%1")
        << QStringLiteral(
               "PDF not opened|No application opened the PDF. It is saved at:\n/tmp/Wellness-Consultation-Ana-en.pdf");
    QTest::newRow("a link, named as written")
        << QUrl(QStringLiteral("https://example.org/wellness?topic=12")) << QStringLiteral("Could not open file")
        << QStringLiteral("No application on this workstation opened %1.")
        << QStringLiteral(
               "Could not open file|No application on this workstation opened https://example.org/wellness?topic=12.");
}

void WorkspaceContextTest::aFileOrLinkNoProgramOpensIsNamedInAWarning()
{
    QFETCH(QUrl, url);
    QFETCH(QString, failedTitle);
    QFETCH(QString, failedText);
    QFETCH(QString, shown);
    WorkspaceContext context(nullptr, nullptr);
    RecordingMessagePresenter presenter;
    // With the recorder in place the warning lands in lists, and no modal box waits for someone to
    // close it.
    context.setMessagePresenter(&presenter);
    // The platform says why it opened nothing; that line is not the test.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".*")));
    QVERIFY(!context.openExternally(url, failedTitle, failedText, nullptr));
    // Whole lists are compared, so a second warning fails the test just as a missing one does.
    QCOMPARE(presenter.messages, QStringList{shown});
    QCOMPARE(presenter.kinds, QList<MessagePresenter::Kind>{MessagePresenter::Kind::Warning});
}

void WorkspaceContextTest::aSaveDialogOpensInAFolderThatExists_data()
{
    // The proposal ("<kept>" for a folder that exists, "<gone>" for one that
    // does not), whether the home holds a Documents folder, and the folder
    // the dialog opens in ("documents", "home" or "kept").
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<bool>("documentsExists");
    QTest::addColumn<QString>("opensIn");
    QTest::newRow("a bare name, with Documents") << "Health-mind-map.pdf" << true << "documents";
    QTest::newRow("a bare name, without Documents") << "Health-mind-map.pdf" << false << "home";
    QTest::newRow("in Documents, which is not there") << "<documents>/Summary.pdf" << false << "home";
    QTest::newRow("in a folder that is gone") << "<gone>/Summary.pdf" << true << "documents";
    // Documents is absent here, so landing in the kept folder cannot be the result of a fallback.
    QTest::newRow("in a folder that exists") << "<kept>/Summary.pdf" << false << "kept";
}

void WorkspaceContextTest::aSaveDialogOpensInAFolderThatExists()
{
    QFETCH(QString, proposed);
    QFETCH(bool, documentsExists);
    QFETCH(QString, opensIn);
    // Each row creates this folder or removes it with its contents, so no row depends on what the
    // one before left behind.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documentsExists)
        QVERIFY(QDir().mkpath(documents));
    else
        QVERIFY(QDir(documents).removeRecursively());
    // The program's folder is the working directory, as after a desktop
    // start.
    QTemporaryDir program;
    QTemporaryDir kept;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(program.path()));
    // "<gone>/Summary.pdf" becomes a path under a "gone" subfolder of kept that is never created.
    // A bare name holds no placeholder and passes through unchanged.
    proposed.replace(QStringLiteral("<documents>"), documents)
        .replace(QStringLiteral("<gone>"), kept.filePath(QStringLiteral("gone")))
        .replace(QStringLiteral("<kept>"), kept.path());
    const QString expected = opensIn == QLatin1String("documents") ? documents
                             : opensIn == QLatin1String("home")    ? QDir::homePath()
                                                                   : kept.path();

    WorkspaceContext context(nullptr, nullptr);
    QString openedIn = QStringLiteral("no dialog");
    QString name;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        openedIn = dialog->directory().absolutePath();
        // "fileNameEdit" is the name field of Qt's own file dialog, a child widget that a native
        // dialog would not have.
        if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name = edit->text();
        dialog->reject();
    });
    poll.start(20);
    const QString chosen =
        context.chooseSaveFileName(QStringLiteral("Save"), proposed, QStringLiteral("PDF (*.pdf)"), nullptr);
    // Restored ahead of the checks, because a failing QVERIFY or QCOMPARE returns at once and
    // would leave later tests in a temporary folder that is about to be deleted.
    QDir::setCurrent(previous);
    // The callback rejected the dialog, and a cancelled choice comes back as an empty name.
    QVERIFY(chosen.isEmpty());
    QCOMPARE(openedIn, QDir(expected).absolutePath());
    QVERIFY(openedIn != QDir(program.path()).absolutePath());
    // The proposed name is kept.
    QCOMPARE(name, QFileInfo(proposed).fileName());
}

VORNEXA_TEST_MAIN_WIDGETS(WorkspaceContextTest)
#include "tst_workspacecontext.moc"
