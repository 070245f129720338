// The language pass over a small fixture tree: what it translates, every
// exemption, combo handlers left alone, English changing nothing, and
// labels left for later slices.

#include "TestSupport.h"

#include "consultation/core/ReportLanguageUi.h"
#include "consultation/core/ReportTranslation.h"
#include "results/WorkspaceLanguagePass.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Builds a small widget tree around one shared phrase, runs the workspace translation over it and
// compares the texts with either that phrase or its translateText form. Since the widgets start
// from the same words, a comparison shows directly whether a text was translated or left alone.
// Two tests go through the free function translateWorkspaceWidgets. The third keeps one
// WorkspaceLanguagePass across several calls, because held labels must be remembered from one call
// to the next. Each test makes its own Tree, so no translated text carries over.
const QString kSource = QStringLiteral("Lifestyle Plan");

// Only root is held by value. The pointers are plain references to widgets that Qt's parent links
// tie to root, so they are valid only while the Tree lives.
struct Tree
{
    QWidget root;
    QLabel *plain = nullptr;
    QLabel *rich = nullptr;
    QPushButton *button = nullptr;
    QComboBox *combo = nullptr;
    QTextEdit *readOnly = nullptr;
    QTextEdit *editable = nullptr;
    QFrame *dock = nullptr;
    QPushButton *dockButton = nullptr;
    QAction *dockAction = nullptr;
    QLabel *kept = nullptr;
    QLabel *keptChild = nullptr;

    Tree()
    {
        auto *layout = new QVBoxLayout(&root);
        plain = new QLabel(kSource);
        // Plain format is set here, while the next label keeps Qt's default, which detects the
        // bold tags and shows rich text. The tree thus covers both kinds.
        plain->setTextFormat(Qt::PlainText);
        plain->setToolTip(kSource);
        rich = new QLabel(QStringLiteral("<b>%1</b>").arg(kSource));
        button = new QPushButton(kSource);
        combo = new QComboBox;
        combo->addItems({kSource, kSource});
        readOnly = new QTextEdit;
        readOnly->setReadOnly(true);
        readOnly->setPlainText(kSource);
        editable = new QTextEdit;
        editable->setPlainText(kSource);
        editable->setToolTip(kSource);
        dock = new QFrame;
        // The object name is all that sets this frame apart from an ordinary QFrame, so the dock
        // checks depend on this exact spelling.
        dock->setObjectName(QStringLiteral("reportVoiceDock"));
        auto *dockLayout = new QVBoxLayout(dock);
        dockButton = new QPushButton(kSource);
        dockButton->setToolTip(kSource);
        dockLayout->addWidget(dockButton);
        // The button is only the action's QObject parent; addAction is never called, so the action
        // is not in the button's actions() list.
        dockAction = new QAction(kSource, dockButton);
        kept = new QLabel(kSource);
        kept->setToolTip(kSource);
        kept->setProperty("keepOriginalLanguage", true);
        // Parented directly to the marked label and given no property of its own: Qt does not pass
        // dynamic properties on to children.
        keptChild = new QLabel(kSource, kept);
        // The casts give the braced list a single element type. addWidget reparents each widget to
        // root; dockButton and keptChild are absent because they already have parents inside the
        // tree.
        for (QWidget *w :
             {static_cast<QWidget *>(plain), static_cast<QWidget *>(rich), static_cast<QWidget *>(button),
              static_cast<QWidget *>(combo), static_cast<QWidget *>(readOnly), static_cast<QWidget *>(editable),
              static_cast<QWidget *>(dock), static_cast<QWidget *>(kept)})
            layout->addWidget(w);
    }
};

} // namespace

class WorkspaceLanguagePassTest : public QObject
{
    Q_OBJECT

private slots:
    void tagalogTranslatesEveryTextOutsideTheExemptions();
    void englishChangesNothing();
    void labelsLeftForLaterKeepTheirTextUntilTheirSliceAndThenReadAsThePassMakesThem();
};

void WorkspaceLanguagePassTest::tagalogTranslatesEveryTextOutsideTheExemptions()
{
    const QString translated = translateText(kSource, QStringLiteral("tl"));
    // Without a distinct Tagalog form, the checks for translated and for untouched text would
    // expect the same string and prove nothing.
    QVERIFY2(translated != kSource, "the fixture text needs a Tagalog form");
    Tree tree;
    // The spies start after the combo is filled, so the selection of item 0 when the first item
    // was added is not counted. Item 0 is still current during the pass, so rewriting its text
    // could notify handlers even though the index stays the same.
    QSignalSpy changed(tree.combo, QOverload<int>::of(&QComboBox::currentIndexChanged));
    QSignalSpy textChanged(tree.combo, &QComboBox::currentTextChanged);
    ReportLanguageUi languageUi(QStringLiteral("tl"));
    translateWorkspaceWidgets(languageUi, &tree.root);

    QCOMPARE(tree.plain->text(), translated);
    QCOMPARE(tree.plain->toolTip(), translated);
    // Checks the opening tag and the phrase separately, so markup must survive but need not match
    // character for character.
    QVERIFY2(tree.rich->text().startsWith(QStringLiteral("<b>")) && tree.rich->text().contains(translated),
             qPrintable(tree.rich->text()));
    QCOMPARE(tree.button->text(), translated);
    QCOMPARE(tree.combo->itemText(0), translated);
    QCOMPARE(tree.combo->itemText(1), translated);
    QVERIFY(changed.isEmpty());
    QVERIFY(textChanged.isEmpty());
    QCOMPARE(tree.readOnly->toPlainText(), translated);
    // An editable field keeps what was typed; its tool tip is translated.
    QCOMPARE(tree.editable->toPlainText(), kSource);
    QCOMPARE(tree.editable->toolTip(), translated);
    // The voice dock keeps its wording, but an action inside it does not.
    QCOMPARE(tree.dockButton->text(), kSource);
    QCOMPARE(tree.dockButton->toolTip(), kSource);
    QCOMPARE(tree.dockAction->text(), translated);
    // A marked label keeps text and tool tip; its unmarked child does not.
    QCOMPARE(tree.kept->text(), kSource);
    QCOMPARE(tree.kept->toolTip(), kSource);
    QCOMPARE(tree.keptChild->text(), translated);
}

void WorkspaceLanguagePassTest::englishChangesNothing()
{
    Tree tree;
    ReportLanguageUi languageUi(QStringLiteral("en"));
    translateWorkspaceWidgets(languageUi, &tree.root);
    QCOMPARE(tree.plain->text(), kSource);
    QCOMPARE(tree.plain->toolTip(), kSource);
    QCOMPARE(tree.button->text(), kSource);
    QCOMPARE(tree.combo->itemText(0), kSource);
    QCOMPARE(tree.readOnly->toPlainText(), kSource);
    QCOMPARE(tree.dockAction->text(), kSource);
    QCOMPARE(tree.keptChild->text(), kSource);
}

void WorkspaceLanguagePassTest::labelsLeftForLaterKeepTheirTextUntilTheirSliceAndThenReadAsThePassMakesThem()
{
    const QString translated = translateText(kSource, QStringLiteral("tl"));
    Tree tree;
    // A child of root outside the layout, made only to be destroyed while its text is still held.
    auto *gone = new QLabel(kSource, &tree.root);
    WorkspaceLanguagePass pass;
    // Compares addresses only and never reads the label.
    const auto later = [&tree, gone](const QLabel *label) {
        return label == tree.plain || label == tree.rich || label == gone;
    };
    pass.apply(&tree.root, QStringLiteral("tl"), {}, later);
    // Held: the labels' texts; not held: everything else, the held labels'
    // tool tips included.
    QCOMPARE(tree.plain->text(), kSource);
    QCOMPARE(tree.plain->toolTip(), translated);
    QVERIFY(!tree.rich->text().contains(translated));
    QCOMPARE(tree.button->text(), translated);
    QCOMPARE(tree.keptChild->text(), translated);
    QVERIFY(pass.isPending(tree.plain) && pass.isPending(tree.rich) && pass.hasPendingLabels());
    // Another pass over the tree leaves them held (the label is not put in
    // line twice) and a label destroyed meanwhile is skipped.
    pass.apply(&tree.root, QStringLiteral("tl"), {}, later);
    // Deleting a child detaches it from root, so the tree's destructor does not delete it a second
    // time.
    delete gone;

    // With a second argument of 1, plain is translated and rich stays held, so the call returns
    // true for work left over. The next call passes 5 with one label remaining, finishes it and
    // returns false.
    QVERIFY(pass.applyPendingLabels(1000, 1));
    QCOMPARE(tree.plain->text(), translated);
    QVERIFY(!tree.rich->text().contains(translated));
    QVERIFY(!pass.applyPendingLabels(1000, 5));
    QVERIFY(tree.rich->text().startsWith(QStringLiteral("<b>")) && tree.rich->text().contains(translated));
    QVERIFY(!pass.hasPendingLabels());

    // Back to English from the sources the held labels were translated from.
    pass.apply(&tree.root, QStringLiteral("en"), {});
    // This apply passes no predicate, so no label is held back and the texts can be compared at
    // once. The rich label must return to its exact original markup.
    QCOMPARE(tree.plain->text(), kSource);
    QCOMPARE(tree.rich->text(), QStringLiteral("<b>%1</b>").arg(kSource));
    QCOMPARE(tree.plain->toolTip(), kSource);
}

VORNEXA_TEST_MAIN_WIDGETS(WorkspaceLanguagePassTest)
#include "tst_workspacelanguagepass.moc"
