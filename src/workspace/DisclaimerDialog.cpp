/*
 * Shows a modal consent checklist that can be confirmed only with all its statements ticked. The
 * constructor turns each text from itemTexts into a row, keeping the boxes in m_boxes and the
 * label-to-box pairs in m_statementBoxes. A tick comes from the box itself, from a click on its
 * statement through eventFilter, or from the two bulk buttons, and each change of state reaches
 * checkAllBoxes by signal. The outcome is held in m_confirmed, which the confirm button sets to
 * true before accept, and which Cancel and Escape set to false before reject.
 */
#include "workspace/DisclaimerDialog.h"

#include "workspace/ClinicTheme.h"
#include "workspace/IntakeConstants.h"
#include "workspace/WorkspaceColors.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSizePolicy>
#include <QVBoxLayout>

namespace C = IntakeConstants;
namespace Look = WorkspaceColors::checklist;

namespace {

// The role is stored as a dynamic property, not as a local style sheet, so the look can be chosen
// by property. It is read as Latin-1, so role names must stay within that set.
QLabel *roleLabel(const QString &text, const char *role, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty(C::kPropertyRole, QString::fromLatin1(role));
    return label;
}

// A push button inside a dialog is auto-default unless told otherwise, and would then take Enter
// when focused. Turning that off here leaves Enter to the one button the constructor makes the
// default.
QPushButton *rowButton(const QString &text, ActionIconKind icon, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setMinimumHeight(C::kChecklistButtonHeight);
    button->setIcon(iconForActionKind(icon));
    button->setAutoDefault(false);
    return button;
}

} // namespace

DisclaimerDialog::DisclaimerDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Client Wellness Consent Checklist"));
    setModal(true);
    // This is only a starting size: the user can change it, and the theme may shrink the dialog to
    // fit a small screen.
    resize(C::kChecklistWidth, C::kChecklistHeight);
    // Without the theme the checklist still reads as a light sheet; the theme
    // clears these when it polishes the dialog.
    setStyleSheet(QStringLiteral("QDialog { background: %1; }").arg(QLatin1String(Look::kSurface)));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 16);
    layout->setSpacing(10);

    layout->addWidget(roleLabel(tr("CLIENT CONSENT & WELLNESS SCOPE"), "eyebrow", this));
    layout->addWidget(roleLabel(tr("Session consent checklist"), "title", this));
    QLabel *subtitle = roleLabel(tr("Review every item with the client before beginning the wellness consultation."),
                                 "subtitle", this);
    subtitle->setWordWrap(true);
    layout->addWidget(subtitle);
    auto *hint = new QLabel(tr("All items must be confirmed to continue."), this);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(QLatin1String(Look::kCaption)));
    layout->addWidget(hint);

    auto *scroll = new QScrollArea(this);
    // Lets the content follow the width of the viewport, so long statements wrap instead of
    // needing a sideways scroll.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Tab goes from box to box; the area itself would take the focus without
    // showing it. It still scrolls the focused box into view.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *content = new QWidget(scroll);
    auto *items = new QVBoxLayout(content);
    items->setSpacing(8);
    for (const QString &text : itemTexts()) {
        auto *row = new QWidget(content);
        row->setProperty(C::kPropertyCard, true);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(9, 7, 9, 7);
        rowLayout->setSpacing(8);
        // The box has no caption of its own because a QCheckBox neither wraps its text nor draws
        // rich text. The statement goes into a label beside it, and eventFilter makes that label
        // clickable.
        auto *box = new QCheckBox(row);
        auto *label = new QLabel(text, row);
        // The statements carry <b> tags. With the format fixed, a literal "<" or "&" in a
        // statement or its translation must be written as an HTML entity.
        label->setTextFormat(Qt::RichText);
        label->setWordWrap(true);
        label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        label->installEventFilter(this);
        m_statementBoxes.insert(label, box);
        rowLayout->addWidget(box, 0);
        rowLayout->addWidget(label, 1);
        items->addWidget(row);
        m_boxes.append(box);
        // checkAllBoxes uses m_confirmButton, which is created further down, so no box may change
        // state before that point in the constructor.
        connect(box, &QCheckBox::stateChanged, this, &DisclaimerDialog::checkAllBoxes);
    }
    // Takes up spare height, so a short list stays at the top with its rows unstretched.
    items->addStretch(1);
    // The scroll area takes ownership of the content, whose layout has to be in place before this
    // call for it to show.
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout();
    buttons->setSpacing(8);
    m_checkAllButton = rowButton(tr("Check All"), ActionIconKind::DialogApply, this);
    m_checkAllButton->setStyleSheet(QStringLiteral("background: %1; color: %2;")
                                        .arg(QLatin1String(Look::kAccentFill), QLatin1String(Look::kOnFill)));
    m_uncheckAllButton = rowButton(tr("Uncheck All"), ActionIconKind::DialogReset, this);
    m_uncheckAllButton->setStyleSheet(QStringLiteral("background: %1; color: %2;")
                                          .arg(QLatin1String(Look::kWarningFill), QLatin1String(Look::kOnFill)));
    m_confirmButton = rowButton(tr("Confirm and Continue"), ActionIconKind::ArrowForward, this);
    m_confirmButton->setAutoDefault(true);
    m_confirmButton->setDefault(true);
    // All boxes start unticked, so the button starts disabled until checkAllBoxes enables it.
    m_confirmButton->setEnabled(false);
    m_cancelButton = rowButton(tr("Cancel"), ActionIconKind::DialogCancel, this);
    buttons->addWidget(m_checkAllButton);
    buttons->addWidget(m_uncheckAllButton);
    buttons->addStretch(1);
    buttons->addWidget(m_confirmButton);
    buttons->addWidget(m_cancelButton);
    layout->addLayout(buttons);

    connect(m_checkAllButton, &QPushButton::clicked, this, [this] { setAllChecked(true); });
    connect(m_uncheckAllButton, &QPushButton::clicked, this, [this] { setAllChecked(false); });
    connect(m_confirmButton, &QPushButton::clicked, this, [this] {
        // The button is only enabled with every box ticked; check again so
        // nothing but a complete checklist can confirm.
        for (QCheckBox *box : qAsConst(m_boxes)) {
            if (!box->isChecked())
                return;
        }
        // Set before accept, because accept ends the dialog and notifies listeners, who may read
        // the flag at once.
        m_confirmed = true;
        accept();
    });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] {
        m_confirmed = false;
        reject();
    });
}

// Each entry becomes one row, in this order, and nothing else depends on the count, so adding a
// statement also adds a required tick.
QStringList DisclaimerDialog::itemTexts()
{
    return {
        tr("The client understands that this is an <b>educational naturopathic wellness consultation "
           "only</b>."),
        tr("The VORN report workflow runs <b>locally and offline</b>; its imported source and generated "
           "PDF are not uploaded by that workflow."),
        tr("VORN values are <b>device-supplied wellness information</b>; they do not establish a health "
           "condition, body-function status, cause, or risk."),
        tr("If the optional conversational AI is used, the minimum necessary consultation context may be "
           "sent to the configured provider; the client's name is omitted and the client consents to "
           "this processing."),
        tr("AI responses provide <b>general wellness information</b>, not a medical diagnosis, "
           "prescription, or treatment plan."),
        tr("This session does not provide a <b>diagnosis, prescription, emergency service, or treatment "
           "plan</b>."),
        tr("The client will not change medicines or delay professional care based on this session."),
        tr("The client has given <b>informed consent</b> to proceed and understands these limits."),
        tr("Personal and wellness-session data will be handled with <b>transparency, limited purpose, "
           "data minimization, retention controls, and appropriate access controls</b>."),
        tr("I have reviewed and confirmed the client\u2019s identifying details before proceeding."),
    };
}

void DisclaimerDialog::checkAllBoxes()
{
    // Starting from false for an empty list keeps a checklist without rows from counting as
    // complete. With ten boxes and nine ticked, the result is false.
    bool all = !m_boxes.isEmpty();
    for (QCheckBox *box : qAsConst(m_boxes))
        all = all && box->isChecked();
    m_confirmButton->setEnabled(all);
}

void DisclaimerDialog::setAllChecked(bool checked)
{
    for (QCheckBox *box : qAsConst(m_boxes))
        box->setChecked(checked);
    // Every setChecked that really changes a box has already run checkAllBoxes through
    // stateChanged. This last call also covers the case where no box changed and no signal was
    // sent.
    checkAllBoxes();
}

bool DisclaimerDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Gives null for an object that is not a statement label, and the event then goes on to
        // QDialog.
        QCheckBox *box = m_statementBoxes.value(watched);
        auto *label = qobject_cast<QWidget *>(watched);
        // The position is relative to the label, so it is compared with the label's own rect.
        // Pressing on a statement, dragging off it and releasing there leaves the box as it was.
        if (box && label && mouse->button() == Qt::LeftButton && label->rect().contains(mouse->pos())) {
            box->toggle();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DisclaimerDialog::keyPressEvent(QKeyEvent *event)
{
    // QDialog would also reject on Escape, but without clearing m_confirmed, so the key is handled
    // here first.
    if (event->key() == Qt::Key_Escape) {
        m_confirmed = false;
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}
