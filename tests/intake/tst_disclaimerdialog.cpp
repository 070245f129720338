// The consent checklist: it confirms only with every statement ticked, and
// every other way out leaves it unconfirmed.

#include "TestSupport.h"

#include "workspace/ClinicTheme.h"
#include "workspace/DisclaimerDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

// Each test builds its own dialog on the stack, so ticks and results never carry over from one
// test to the next. Qt Test runs the slots in declaration order and calls a slot once per row of
// its matching _data function.
class DisclaimerDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layoutAndTexts()
    {
        DisclaimerDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Client Wellness Consent Checklist"));
        QVERIFY(dialog.isModal());
        QCOMPARE(dialog.size(), QSize(740, 620));
        QCOMPARE(dialog.checkBoxes().size(), 10);
        for (QCheckBox *box : dialog.checkBoxes()) {
            // The boxes carry no text of their own; the wording sits in a separate label, which is
            // why clickOnAStatementTicksItsBox has to check that label clicks reach the box.
            QVERIFY(box->text().isEmpty());
            QVERIFY(!box->isChecked());
            QVERIFY(box->parentWidget()->property("card").toBool());
        }
        const QStringList items = DisclaimerDialog::itemTexts();
        QCOMPARE(items.size(), 10);
        QCOMPARE(items.first(), QStringLiteral("The client understands that this is an <b>educational naturopathic "
                                               "wellness consultation only</b>."));
        // The apostrophe is the typographic U+2019, so a plain ASCII one in the dialog's text
        // would fail this comparison.
        QCOMPARE(items.last(), QStringLiteral("I have reviewed and confirmed the client\u2019s identifying details "
                                              "before proceeding."));
        QStringList labels;
        // findChildren searches recursively, so labels nested inside the cards are collected too.
        for (QLabel *label : dialog.findChildren<QLabel *>())
            labels << label->text();
        // The label text is compared as raw source, so markup such as the <b> tags must match
        // exactly.
        for (const QString &text : items)
            QVERIFY(labels.contains(text));
        for (const char *text : {"CLIENT CONSENT & WELLNESS SCOPE", "Session consent checklist",
                                 "All items must be confirmed to continue."})
            QVERIFY2(labels.contains(QString::fromUtf8(text)), text);

        QVERIFY(!dialog.confirmButton()->isEnabled());
        // The button is the default one even while disabled, which lets Enter work as soon as the
        // last box is ticked.
        QVERIFY(dialog.confirmButton()->isDefault());
        QVERIFY(!dialog.isConfirmed());
        for (QPushButton *button :
             {dialog.checkAllButton(), dialog.uncheckAllButton(), dialog.confirmButton(), dialog.cancelButton()}) {
            QCOMPARE(button->minimumHeight(), 44);
            QVERIFY(!button->icon().isNull());
        }
    }

    void confirmFollowsTheBoxes_data()
    {
        QTest::addColumn<QString>("steps"); // c = Check All, u = Uncheck All, digit = toggle that box
        QTest::addColumn<bool>("enabled");
        QTest::newRow("nothing") << "" << false;
        // Digits are zero-based indexes, so this row leaves only box 9 unticked.
        QTest::newRow("nine of ten by hand") << "012345678" << false;
        QTest::newRow("all ten by hand") << "0123456789" << true;
        QTest::newRow("check all") << "c" << true;
        QTest::newRow("check all, then one unchecked") << "c4" << false;
        // The first 4 clears that box and the second ticks it again, so Confirm has to become
        // enabled a second time.
        QTest::newRow("check all, one unchecked and ticked again") << "c44" << true;
        QTest::newRow("check all, uncheck all") << "cu" << false;
    }

    void confirmFollowsTheBoxes()
    {
        QFETCH(QString, steps);
        QFETCH(bool, enabled);
        DisclaimerDialog dialog;
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog, vornexa::test::waitBoundMs()));
        // Steps run left to right as real clicks. For "c4", Check All ticks all ten, then box 4 is
        // toggled off, leaving nine ticked and Confirm disabled. Any character other than c or u
        // must be a digit from 0 to 9, because digitValue() gives -1 for a non-digit and that is
        // no valid index.
        for (const QChar step : steps) {
            if (step == QLatin1Char('c'))
                QTest::mouseClick(dialog.checkAllButton(), Qt::LeftButton);
            else if (step == QLatin1Char('u'))
                QTest::mouseClick(dialog.uncheckAllButton(), Qt::LeftButton);
            else
                QTest::mouseClick(dialog.checkBoxes().at(step.digitValue()), Qt::LeftButton);
        }
        QCOMPARE(dialog.confirmButton()->isEnabled(), enabled);

        // Enter confirms exactly when every box is ticked.
        QTest::keyClick(&dialog, Qt::Key_Return);
        // Rejected is also the result of a dialog that has not finished, so this line alone can't
        // tell an ignored Enter from a dismissal. The visibility check that follows does: the
        // dialog must stay open when Enter is ignored.
        QCOMPARE(dialog.result(), int(enabled ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(dialog.isVisible(), !enabled);
        QCOMPARE(dialog.isConfirmed(), enabled);
    }

    void clickOnAStatementTicksItsBox()
    {
        DisclaimerDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, vornexa::test::waitBoundMs()));
        QCheckBox *box = dialog.checkBoxes().at(3);
        QLabel *statement = nullptr;
        // The loop keeps the last label found in the card, so a further label added there could
        // change which one gets clicked.
        for (QLabel *label : box->parentWidget()->findChildren<QLabel *>())
            statement = label;
        QVERIFY(statement);
        QTest::mouseClick(statement, Qt::LeftButton);
        QVERIFY(box->isChecked());
        QTest::mouseClick(statement, Qt::LeftButton);
        QVERIFY(!box->isChecked());
        // The box is clear at this point, so a right click that toggled it would show up as a
        // tick.
        QTest::mouseClick(statement, Qt::RightButton);
        QVERIFY(!box->isChecked());
        // Also covers the other nine boxes, which the clicks on this statement must not leave
        // ticked.
        for (int i = 0; i < dialog.checkBoxes().size(); ++i)
            QCOMPARE(dialog.checkBoxes().at(i)->isChecked(), false);
    }

    void confirmButtonAccepts()
    {
        DisclaimerDialog dialog;
        dialog.show();
        // Check All has to come first, since a disabled Confirm button ignores clicks.
        QTest::mouseClick(dialog.checkAllButton(), Qt::LeftButton);
        QTest::mouseClick(dialog.confirmButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.isConfirmed());
    }

    void rejectPaths_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Escape after Check All") << "escape";
        QTest::newRow("Cancel after Check All") << "cancel";
        QTest::newRow("window close after Check All") << "close";
    }

    // Every row ticks all boxes before leaving, so the unconfirmed outcome must come from the way
    // out and not from a missing tick.
    void rejectPaths()
    {
        QFETCH(QString, way);
        DisclaimerDialog dialog;
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog, vornexa::test::waitBoundMs()));
        QTest::mouseClick(dialog.checkAllButton(), Qt::LeftButton);
        QVERIFY(dialog.confirmButton()->isEnabled());
        if (way == QLatin1String("escape"))
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else if (way == QLatin1String("cancel"))
            QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
        else
            QVERIFY(dialog.close());
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isConfirmed());
    }

    // Last: installs the theme for the rest of the process.
    void themeGivesTheChecklistTheSystemLook()
    {
        installClinicTheme(qobject_cast<QApplication *>(QCoreApplication::instance()));
        DisclaimerDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, vornexa::test::waitBoundMs()));
        // Empty style sheets on the dialog, the two bulk buttons and the labels leave the look to
        // the application-wide theme; a widget's own sheet would take precedence over it where the
        // two conflict.
        QVERIFY(dialog.styleSheet().isEmpty());
        QCOMPARE(dialog.checkAllButton()->styleSheet(), QString());
        QCOMPARE(dialog.uncheckAllButton()->styleSheet(), QString());
        QCOMPARE(dialog.checkAllButton()->property("variant").toString(), QStringLiteral("primary"));
        QCOMPARE(dialog.confirmButton()->property("variant").toString(), QStringLiteral("primary"));
        QCOMPARE(dialog.uncheckAllButton()->property("variant").toString(), QStringLiteral("secondary"));
        QCOMPARE(dialog.cancelButton()->property("variant").toString(), QStringLiteral("secondary"));
        for (QLabel *label : dialog.findChildren<QLabel *>())
            QVERIFY2(label->styleSheet().isEmpty(), qPrintable(label->text()));
    }
};

// The test class is declared in a .cpp file, so the moc output is included below to supply its
// meta-object code.
VORNEXA_TEST_MAIN_WIDGETS(DisclaimerDialogTest)
#include "tst_disclaimerdialog.moc"
