#include "workspace/SessionActionsCard.h"

#include "charts/FlowLayout.h"
#include "storage/WorkstationSettings.h"
#include "workspace/MainWindowConstants.h"
#include "workspace/WorkspaceColors.h"
#include "workspace/WorkspaceWidgets.h"
#include "workspace/session/SessionActionAvailability.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace C = MainWindowConstants;
using namespace WorkspaceWidgets;

// Every button is created as a child of the card and then added to the row, so taking one out of
// the layout later does not delete it.
SessionActionsCard::SessionActionsCard(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("primaryActionsCard"));
    setProperty(C::kPropRole, QStringLiteral("actionbar"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(7, 5, 7, 6);
    box->setSpacing(3);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(1, 0, 1, 0);
    header->setSpacing(8);
    auto *title = makeLabel(QStringLiteral("SESSION ACTIONS"), QStringLiteral("primaryActionsTitle"), this);
    title->setProperty(C::kPropRole, QStringLiteral("eyebrow"));
    title->setContentsMargins(1, 0, 0, 0);
    header->addWidget(title);
    header->addStretch(1);
    m_hint = makeTextLabel(QStringLiteral("CLIENT  •  DEVICE  •  SESSION"), QStringLiteral("primaryActionsHint"), this);
    header->addWidget(m_hint);
    box->addLayout(header);

    auto *row = new FlowLayout(nullptr, 0, 5, 5);
    // Sets only what all five buttons share. Minimum width and size policy are set button by
    // button, because the device action goes without them.
    const auto prepare = [](QPushButton *button, const QString &variant) {
        button->setMinimumHeight(44);
        button->setProperty(C::kPropWorkflow, true);
        button->setProperty(C::kPropVariant, variant);
    };

    m_newClient = new QPushButton(QStringLiteral("New Client"), this);
    // The drawn icon is dark green: on the card's dark green button it is
    // shown in the button's white text colour.
    m_newClient->setIcon(tintedIcon(loadScaledIcon(QLatin1String(C::kIconPatient), 24),
                                    QColor(QLatin1String(WorkspaceColors::icons::kOnFill)), 24));
    prepare(m_newClient, QStringLiteral("primary"));
    m_newClient->setMinimumWidth(112);
    m_newClient->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_newClient->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    // A disabled button ignores its shortcut; this one stands in for it while
    // a scan refuses New Client, and is off otherwise so the two never clash.
    m_refusedNewClient = new QShortcut(m_newClient->shortcut(), this);
    m_refusedNewClient->setContext(Qt::WindowShortcut);
    m_refusedNewClient->setEnabled(false);
    connect(m_refusedNewClient, &QShortcut::activated, this, &SessionActionsCard::refusedNewClientRequested);
    m_newClient->setToolTip(QStringLiteral("Create a client record and begin a wellness consultation"));
    row->addWidget(m_newClient);

    m_prepareDevice = new QPushButton(QStringLiteral("Prepare Device"), this);
    m_prepareDevice->setObjectName(QStringLiteral("startVornSessionButton"));
    m_prepareDevice->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    m_prepareDevice->setIconSize(QSize(20, 20));
    prepare(m_prepareDevice, QStringLiteral("success"));
    m_prepareDevice->setMinimumWidth(112);
    m_prepareDevice->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_prepareDevice->setToolTip(QStringLiteral("Validate the client and VORN device, then begin a protected session"));
    row->addWidget(m_prepareDevice);

    // Starts without text or tooltip; a caption has to be set through deviceActionButton().
    m_deviceAction = new QPushButton(this);
    m_deviceAction->setObjectName(QStringLiteral("deviceReviewButton"));
    m_deviceAction->setIcon(loadScaledIcon(QLatin1String(C::kIconEyeScan), 20));
    m_deviceAction->setIconSize(QSize(20, 20));
    prepare(m_deviceAction, QStringLiteral("tonal"));
    // Setting a button's text replaces or clears its shortcut, so code that changes the caption
    // later must set this key again.
    m_deviceAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+A")));
    row->addWidget(m_deviceAction);

    m_editClient = new QPushButton(QStringLiteral("Edit Client"), this);
    m_editClient->setIcon(loadScaledIcon(QLatin1String(C::kIconEdit), 24));
    prepare(m_editClient, QStringLiteral("ghost"));
    m_editClient->setMinimumWidth(112);
    m_editClient->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Stays off until applyAvailability reports an active client that may be edited.
    m_editClient->setEnabled(false);
    m_editClient->setToolTip(QStringLiteral("Review or update the active client's details"));
    row->addWidget(m_editClient);

    // The intake-only result needs an active client, as Edit Client does.
    m_wellnessResult = new QPushButton(QStringLiteral("Wellness Result"), this);
    m_wellnessResult->setObjectName(QStringLiteral("intakeWellnessResultButton"));
    m_wellnessResult->setIcon(loadScaledIcon(QLatin1String(C::kIconReports), 24));
    prepare(m_wellnessResult, QStringLiteral("ghost"));
    m_wellnessResult->setMinimumWidth(112);
    m_wellnessResult->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_wellnessResult->setEnabled(false);
    m_wellnessResult->setToolTip(QStringLiteral("Offline wellness consultation from the active client's intake"));
    row->addWidget(m_wellnessResult);

    // Makes the row part of the card's object tree, which is what lets findChild and findChildren
    // locate it later.
    box->addLayout(row);
}

void SessionActionsCard::setNextStep(const QString &text, const QString &state)
{
    m_hint->setText(text);
    setDynamicProperty(m_hint, C::kPropWorkflowState, state);
}

void SessionActionsCard::detachDeviceAction(QWidget *owner)
{
    // The search is recursive and so reaches the row, which is nested inside the card's outer
    // layout.
    const QList<FlowLayout *> flows = findChildren<FlowLayout *>();
    for (FlowLayout *flow : flows)
        flow->removeWidget(m_deviceAction);
    // From here the new owner deletes the button along with its other children, so it must outlive
    // the card's use of the pointer.
    m_deviceAction->setParent(owner);
    m_deviceAction->hide();
}

void SessionActionsCard::attachDeviceAction()
{
    // The parent tells whether the button is away, so a repeated call changes nothing.
    if (m_deviceAction->parentWidget() == this)
        return;
    FlowLayout *flow = findChild<FlowLayout *>();
    if (!flow)
        return;
    // Back between Prepare Device and Edit Client.
    m_deviceAction->setParent(this);
    // takeAt hands over the layout item without deleting it or its button, so the same item can be
    // added again. An index of -1 means Edit Client is not in the row, and the step is skipped.
    const int editIndex = flow->indexOf(m_editClient);
    QLayoutItem *edit = editIndex >= 0 ? flow->takeAt(editIndex) : nullptr;
    flow->addWidget(m_deviceAction);
    if (edit)
        flow->addItem(edit);
    // Changing a widget's parent hides it, so it has to be shown explicitly.
    m_deviceAction->show();
}

void SessionActionsCard::applyAvailability(const SessionActionAvailability &availability)
{
    m_newClient->setEnabled(availability.newClient);
    m_editClient->setEnabled(availability.editClient);
    m_prepareDevice->setEnabled(availability.prepareDevice);
    m_deviceAction->setEnabled(availability.deviceAction);
    m_wellnessResult->setEnabled(availability.wellnessResult);
    m_refusedNewClient->setEnabled(availability.newClientShortcutRefused && !availability.newClient);
}
