#include "results/WorkspaceShortcuts.h"

#include "results/ReportTextScale.h"
#include "results/ResultCardBuilders.h"
#include "results/WorkspaceReadingPosition.h"
#include "storage/MessagePresenter.h"
#include "storage/WorkstationContext.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

using B = ResultCardBuilders;

namespace {

// Notes that a pop-up (a selector's list, a menu) closed while the key being
// handled now was delivered: the Escape that closed it was the pop-up's, and
// the window must not leave full screen (or close) under it as well.
class PopupCloseWatch : public QObject
{
public:
    explicit PopupCloseWatch(QObject *parent)
        : QObject(parent)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool popupJustClosed() const { return m_justClosed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->windowType() == Qt::Popup && !m_justClosed) {
            m_justClosed = true;
            QTimer::singleShot(0, this, [this] { m_justClosed = false; });
        }
        return false;
    }

private:
    bool m_justClosed = false;
};

} // namespace

void showReportShortcutHelp(WorkstationContext &context, QWidget *parent)
{
    context.messages().showDetailedMessage(
        MessagePresenter::Kind::Information, B::tr("Report keyboard shortcuts"),
        B::tr("Read and navigate the consultation report"),
        B::tr("Ctrl++ / Ctrl+-: larger / smaller report text\n"
              "Ctrl+0: standard text (100%)\n"
              "Alt+1\u20138: jump to a report section\n"
              "Alt+Left / Alt+Right: previous / next body system\n"
              "Alt+V: switch client / operator view\n"
              "Home / End: top / bottom when the report has focus\n"
              "Page Up / Page Down: move through the report\n"
              "F11: switch full screen\n"
              "Esc: leave full screen; press again to close\n\n"
              "Text fields keep their normal editing keys. Reading preferences apply "
              "to future reports; they do not change print sizing."),
        parent);
}

void stepCheckedAction(QActionGroup *group, int step)
{
    if (!group)
        return;
    const QList<QAction *> actions = group->actions();
    const int target = steppedIndex(actions.indexOf(group->checkedAction()), step, actions.size());
    if (target >= 0)
        actions.at(target)->trigger();
}

void WorkspaceShortcuts::install(const Targets &targets)
{
    QDialog *window = targets.window;
    QPushButton *fullScreen = targets.fullScreenButton;
    QActionGroup *textSizes = targets.textSizes;

    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    auto *popups = new PopupCloseWatch(window);
    QObject::connect(escape, &QShortcut::activated, window, [window, fullScreen, popups] {
        // Escape on a selector whose list is open closes the list (the list
        // may be gone by the time this key is matched), and the window must
        // not leave full screen (or close) under it. On a selector whose
        // list is closed it does what the help says.
        if (QApplication::activePopupWidget() || popups->popupJustClosed())
            return;
        if (window->isFullScreen())
            fullScreen->click();
        else
            window->accept();
    });
    auto *f11 = new QShortcut(QKeySequence(Qt::Key_F11), window);
    QObject::connect(f11, &QShortcut::activated, fullScreen, &QPushButton::click);
    targets.reading->addNavigationShortcuts(window);
    auto *view = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_V), window);
    QObject::connect(view, &QShortcut::activated, targets.clientViewButton, &QPushButton::click);
    for (const QKeySequence &larger : {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}) {
        auto *shortcut = new QShortcut(larger, window);
        QObject::connect(shortcut, &QShortcut::activated, window, [textSizes] { stepCheckedAction(textSizes, +1); });
    }
    auto *smaller = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus), window);
    QObject::connect(smaller, &QShortcut::activated, window, [textSizes] { stepCheckedAction(textSizes, -1); });
    auto *standard = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), window);
    QObject::connect(standard, &QShortcut::activated, window, [textSizes] {
        if (!textSizes->actions().isEmpty())
            textSizes->actions().first()->trigger();
    });

    // The keys answer wherever the focus is in the window: on the page, on
    // the window itself, or nowhere, as after a switch between full screen
    // and windowed. A shortcut bound to a part of the window would stop
    // answering once the focus left that part.
    const QList<QShortcut *> shortcuts = window->findChildren<QShortcut *>();
    for (QShortcut *shortcut : shortcuts) {
        shortcut->setParent(window);
        shortcut->setContext(Qt::WindowShortcut);
    }
}
