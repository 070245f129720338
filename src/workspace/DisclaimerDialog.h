#pragma once

#include <QDialog>
#include <QHash>
#include <QList>

class QCheckBox;
class QKeyEvent;
class QPushButton;

// The consent and wellness-scope checklist gone through with a new client
// before the client record is created. It confirms only when every one of
// its ten statements is ticked; isConfirmed() tells the caller afterwards.
class DisclaimerDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DisclaimerDialog(QWidget *parent = nullptr);

    bool isConfirmed() const { return confirmed; }

    QList<QCheckBox *> checkBoxes() const { return boxes; }
    QPushButton *confirmButton() const { return confirmButtonWidget; }
    QPushButton *checkAllButton() const { return checkAllButtonWidget; }
    QPushButton *uncheckAllButton() const { return uncheckAllButtonWidget; }
    QPushButton *cancelButton() const { return cancelButtonWidget; }

    // The ten statements, in order (rich text).
    static QStringList itemTexts();

public Q_SLOTS:
    // Enables "Confirm and Continue" exactly when every box is checked.
    void checkAllBoxes();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // A click on a statement ticks or clears its box, as a click on the box does.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setAllChecked(bool checked);

    QList<QCheckBox *> boxes;
    QHash<QObject *, QCheckBox *> statementBoxes;
    QPushButton *confirmButtonWidget = nullptr;
    QPushButton *checkAllButtonWidget = nullptr;
    QPushButton *uncheckAllButtonWidget = nullptr;
    QPushButton *cancelButtonWidget = nullptr;
    bool confirmed = false;
};
