#pragma once

#include "storage/ClientIntakeRecord.h"
#include "storage/MessagePresenter.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class WorkstationContext;

// The modal dialog in which the operator creates a new client or edits the
// active one (object name patientFormDialog), with its seven tabs. Its
// confirm button runs saveClientIntake().
class ClientRecordDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { NewRecord, Edit };

    // Builds the dialog; in edit mode refills it from the active client, the
    // stored record of that client and the intake summary. active is the main
    // window's active client, which a save replaces.
    // Without a context (a dialog opened on its own) it makes a workstation
    // context of its own, which tells the operator in message boxes.
    ClientRecordDialog(Mode mode, ActiveClient *active, WorkstationContext *context = nullptr,
                       QWidget *parent = nullptr);
    ~ClientRecordDialog() override;

    // The main window's entry: refuses while a scan is starting or running,
    // plays "intake_guide", builds, sizes and centres the dialog on the
    // primary screen and runs it modally. wire connects the dialog's signals
    // before it runs.
    static void showClientFormDialog(QWidget *window, bool editMode, ActiveClient *active, WorkstationContext *context,
                                     const std::function<void(ClientRecordDialog &)> &wire = {});

    // The size the dialog opens at on a screen with this available size.
    static QSize openingSize(const QSize &availableScreenSize);
    // The offline weight chart message, line by line.
    static QString weightChartText();

    Mode mode() const { return m_mode; }
    // The dialog's answers as they stand.
    ClientIntakeAnswers answers() const;

    // Controls, for the window's tests and this dialog's own.
    QList<QLineEdit *> requiredFields() const { return m_required; }
    QList<QCheckBox *> conditionBoxes() const { return m_conditions; }
    QComboBox *screeningChoice(const QString &key) const { return m_screening.value(key); }
    QLineEdit *lineField(const QString &key) const { return m_lineEdits.value(key); }
    QComboBox *choiceField(const QString &key) const { return m_choices.value(key); }
    QRadioButton *maleChoice() const { return m_maleButton; }
    QRadioButton *femaleChoice() const { return m_femaleButton; }
    QPlainTextEdit *concernsField() const { return m_concernsEdit; }
    QPlainTextEdit *goalField() const { return m_goalEdit; }
    QPlainTextEdit *notesField() const { return m_notesEdit; }
    QLabel *errorLabel() const { return m_errorLabel; }
    QTabWidget *tabs() const { return m_tabWidget; }
    QPushButton *confirmButton() const { return m_confirmButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QPushButton *weightChartButton() const { return m_weightChartButton; }

Q_SIGNALS:
    // New-record mode, before the active client changes.
    void newRecordStarting();
    // After a save: the owner shows the client summary and the workflow;
    // the "client_ready" cue follows.
    void clientSaved();

public Q_SLOTS:
    // Checks the four required fields, saves the record and makes the client
    // active; a failed save is shown and keeps the dialog open unchanged.
    void saveClientIntake();
    void showWeightChart();
    // Escape and the window's close: with nothing typed since the dialog
    // opened it closes; else the operator is asked whether to discard what
    // was typed, and keeping it (the default) leaves the dialog open.
    // Cancel closes without asking.
    void reject() override;

private:
    QWidget *buildClientTab();
    QWidget *buildMeasuresTab();
    QWidget *buildLifestyleTab();
    QWidget *buildScreeningTab();
    QWidget *buildPersonalizeTab();
    QWidget *buildConcernsTab();
    QWidget *buildBackgroundTab();
    QLineEdit *addLineEdit(const char *key, const QString &placeholder);
    QComboBox *addChoice(const char *key, const char *const *items, int count);
    void refill();
    void tell(MessagePresenter::Kind kind, const QString &title, const QString &text);
    // The widget that holds the free-text answer of this record key.
    QWidget *freeTextWidget(const QString &fieldKey) const;
    // Whether the answers differ from those the dialog opened with.
    bool hasTypedWork() const;

    Mode m_mode;
    ActiveClient *m_activeClient;
    std::unique_ptr<WorkstationContext> m_ownContext;
    WorkstationContext *m_context;

    QList<QLineEdit *> m_required;
    QList<QCheckBox *> m_conditions;
    QHash<QString, QComboBox *> m_screening;
    QHash<QString, QLineEdit *> m_lineEdits;
    QHash<QString, QComboBox *> m_choices;
    QRadioButton *m_maleButton = nullptr;
    QRadioButton *m_femaleButton = nullptr;
    QPlainTextEdit *m_concernsEdit = nullptr;
    QPlainTextEdit *m_goalEdit = nullptr;
    QPlainTextEdit *m_notesEdit = nullptr;
    QLabel *m_errorLabel = nullptr;
    QTabWidget *m_tabWidget = nullptr;
    QPushButton *m_confirmButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_weightChartButton = nullptr;
    // The answers as the dialog opened (empty, or refilled in edit mode).
    ClientIntakeAnswers m_opened;
};

// Selects the first item whose shown text equals text (trimmed, ignoring
// case); when none does, appends text as it is and selects it. A blank text
// or a missing box changes nothing.
void selectOrAddComboValue(QComboBox *box, const QString &text);
