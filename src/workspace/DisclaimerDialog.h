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

    bool isConfirmed() const { return m_confirmed; }

    QList<QCheckBox *> checkBoxes() const { return m_boxes; }
    QPushButton *confirmButton() const { return m_confirmButton; }
    QPushButton *checkAllButton() const { return m_checkAllButton; }
    QPushButton *uncheckAllButton() const { return m_uncheckAllButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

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

    QList<QCheckBox *> m_boxes;
    QHash<QObject *, QCheckBox *> m_statementBoxes;
    QPushButton *m_confirmButton = nullptr;
    QPushButton *m_checkAllButton = nullptr;
    QPushButton *m_uncheckAllButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    bool m_confirmed = false;
};
