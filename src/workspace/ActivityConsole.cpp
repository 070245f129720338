/*
 * Turns repeated status snapshots into a read-only event log, adding a line only where something
 * differs from the snapshot before. reportStatus() compares link, device state and client with the
 * values it stored last time, logs the differences through append(), then stores the new values.
 * Device state has a second route: a change that comes too soon after a logged one is parked in
 * m_heldState, and a one-shot timer hands it to logSettledState(). The state label in the header
 * is refreshed on each report, whether or not a line was logged.
 */
#include "workspace/ActivityConsole.h"

#include "platform/ClientValue.h"
#include "platform/ShownClientText.h"
#include "workspace/MainWindowConstants.h"
#include "workspace/WorkspaceWidgets.h"
#include "workspace/session/ScannerStatus.h"

#include <QDateTime>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace C = MainWindowConstants;
using namespace WorkspaceWidgets;

namespace {

// One event is one line: a client's name holding a line or paragraph
// separator, a line feed or another control character would otherwise
// start a line of its own that reads like a logged event.
QString oneLine(const QString &text)
{
    // Characters are swapped one for one, so the length stays the same: "Ann", a line feed and
    // "Lee" become "Ann Lee". A tab falls in the range below 0x20 and becomes a space too, which
    // keeps the columns straight.
    QString line = text;
    for (QChar &c : line) {
        const ushort u = c.unicode();
        if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u == 0x2028 || u == 0x2029 || u == 0x85)
            c = QLatin1Char(' ');
    }
    return line;
}

} // namespace

QString ActivityConsole::activityLogLine(const QTime &time, const QString &tag, const QString &message)
{
    // Trimmed before it is cut, so leading blanks do not use up the tag's width: with a width of
    // 8, "  connection" gives "CONNECTI" and "link" gives "LINK" plus four spaces.
    const QString cutTag = oneLine(tag).trimmed().toUpper().left(C::kActivityTagWidth);
    // The three values go in through one arg() call, which fills all the places in a single pass.
    // With chained calls, a "%3" inside a tag would be taken for a place to fill.
    return QStringLiteral("[%1]  %2  %3")
        .arg(time.toString(QLatin1String(C::kActivityTimeFormat)),
             cutTag.leftJustified(C::kActivityTagWidth, QLatin1Char(' ')), oneLine(message).trimmed());
}

ActivityConsole::ActivityConsole(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("vornActivityConsole"));
    // The default clock; setClock() replaces it. It is read when a device state is logged or held,
    // while the printed time of a line comes from the system clock in append().
    m_clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
    m_settleTimer = new QTimer(this);
    // One shot per quiet time: reportStatus() starts it again when it next has a state to hold.
    m_settleTimer->setSingleShot(true);
    connect(m_settleTimer, &QTimer::timeout, this, &ActivityConsole::logSettledState);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Its header and a line of events at the least: on a low screen the
    // cards above keep their text whole and the log, which scrolls, gives
    // way; where there is room it takes it (its stretch).
    setMinimumHeight(C::kActivityConsoleMinimumHeight);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(10, 7, 10, 7);
    box->setSpacing(4);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(1, 0, 1, 0);
    header->setSpacing(8);
    header->addWidget(makeLabel(QStringLiteral("SYSTEM ACTIVITY"), QStringLiteral("vornActivityTitle"), this));
    header->addStretch(1);
    m_stateLabel = makeLabel(QStringLiteral("STARTING"), QStringLiteral("vornActivityStateLabel"), this);
    m_stateLabel->setProperty(C::kPropConsoleState, QStringLiteral("attention"));
    header->addWidget(m_stateLabel);
    box->addLayout(header);

    m_log = new QPlainTextEdit(this);
    m_log->setObjectName(QStringLiteral("vornActivityLog"));
    m_log->setReadOnly(true);
    // Fixed-width, so the padded tags line up as a column; the sheet keeps
    // its size.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setStyleHint(QFont::Monospace);
    fixed.setPointSizeF(font().pointSizeF());
    m_log->setFont(fixed);
    m_log->setFocusPolicy(Qt::NoFocus);
    m_log->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_log->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_log->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Each event is one text block, because oneLine() takes out the breaks, so this limit counts
    // events. Beyond it the oldest lines drop off the top.
    m_log->setMaximumBlockCount(C::kActivityLogMaximumLines);
    // A slim margin around the text: on a 768 px screen every pixel of the
    // log's height counts towards the lines it shows.
    m_log->document()->setDocumentMargin(2);
    m_log->setToolTip(QStringLiteral("Live operational events from this workstation and the configured VORN USB link"));
    box->addWidget(m_log, 1);

    m_scope = makeLabel(QStringLiteral("LIVE OPERATIONAL EVENTS  •  CONNECTION, CLIENT & SCAN STATUS"),
                        QStringLiteral("vornActivityScope"), this);
    m_scope->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->addWidget(m_scope);
}

int ActivityConsole::heightForLogLines(int lines) const
{
    if (!m_log || !layout())
        return minimumHeight();
    // The header row, the log's frame and text, and the caption line under
    // the log (it shows at that height), with the box's margins between.
    const QMargins margins = layout()->contentsMargins();
    int header = 0;
    // The search also finds the caption, which is left out here because its height is added
    // separately below. The tallest remaining label gives the height of the header row.
    for (const QLabel *label : findChildren<QLabel *>()) {
        if (label != m_scope)
            header = std::max(header, label->sizeHint().height());
    }
    // For 5 lines at a spacing of 15, a document margin of 2 and a frame of 1 this gives 75 + 4 +
    // 2 = 81 pixels.
    const int text = lines * m_log->fontMetrics().lineSpacing()
                     + 2 * int(std::ceil(m_log->document()->documentMargin())) + 2 * m_log->frameWidth();
    const int scope = m_scope ? m_scope->sizeHint().height() + layout()->spacing() : 0;
    return margins.top() + header + layout()->spacing() + text + scope + margins.bottom();
}

void ActivityConsole::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // isVisibleTo() tells whether the caption would show once the console itself is shown, so the
    // comparison also holds before the window is up. Changing the visibility only on a difference
    // avoids needless layout passes.
    const bool full = height() >= C::kActivityConsoleFullHeight;
    if (m_scope && m_scope->isVisibleTo(this) != full)
        m_scope->setVisible(full);
}

void ActivityConsole::append(const QString &tag, const QString &message)
{
    // Tests the text as it would be printed, so a message made up only of line breaks is dropped
    // as well.
    if (!m_log || oneLine(message).trimmed().isEmpty())
        return;
    m_log->appendPlainText(activityLogLine(QTime::currentTime(), tag, message));
    m_log->moveCursor(QTextCursor::End);
    m_log->verticalScrollBar()->setValue(m_log->verticalScrollBar()->maximum());
    m_log->ensureCursorVisible();
    // Done last, so the start of the lines stays in view whatever the cursor steps above did to
    // the sideways position.
    m_log->horizontalScrollBar()->setValue(0);
}

void ActivityConsole::reportStatus(bool connected, bool mappingConfigured, const QString &stateText,
                                   const QString &name, const QString &clientSex, const QString &phase)
{
    const QString clientName = name.trimmed();
    // Name and sex together, so a change in either logs a client line. Case and outer blanks of
    // the sex do not count: "Female " and "female" give the same key.
    const QString clientKey = clientName + QLatin1Char('|') + clientSex.trimmed().toLower();
    // The name as every output shows it, set apart from the line's own words.
    const QString shownName = ClientValue(clientName).quoted();

    if (!m_reported) {
        append(QStringLiteral("SYSTEM"), QStringLiteral("Wellness workstation ready; operational monitoring active"));
        append(QStringLiteral("LINK"), connected ? QStringLiteral("Configured VORN USB device connected")
                                                 : QStringLiteral("Waiting for the configured VORN USB device"));
        append(QStringLiteral("DEVICE"), mappingConfigured
                                             ? QStringLiteral("Programmed device state: %1").arg(stateText.toUpper())
                                             : QStringLiteral("ON/OFF packet mapping requires setup"));
        // m_lastStateLogMs stays 0 here, so the first change after this opening report is logged
        // at once and not held.
        m_loggedState = stateText;
        append(QStringLiteral("CLIENT"), clientName.isEmpty()
                                             ? QStringLiteral("No client selected; session is standing by")
                                             : QStringLiteral("Client profile loaded: %1").arg(shownName));
        m_reported = true;
    } else {
        if (connected != m_lastConnected) {
            append(QStringLiteral("LINK"), connected
                                               ? QStringLiteral("VORN USB connection established")
                                               : QStringLiteral("VORN USB connection lost; scanner placed on standby"));
        }
        // Compared with the last reported state, not the last logged one, so repeated reports of a
        // state already held do nothing more.
        if (stateText != m_lastState) {
            const qint64 now = m_clock();
            if (m_lastStateLogMs == 0 || now - m_lastStateLogMs >= C::kDeviceStateLogQuietMs) {
                // A state still held from earlier is out of date now: the timer is stopped here
                // and logState() clears the held text.
                m_settleTimer->stop();
                logState(stateText, mappingConfigured, now);
            } else {
                // A flip within the quiet time: no line now, but the state
                // it settles on is logged when the time ends.
                m_heldState = stateText;
                m_heldMappingConfigured = mappingConfigured;
                // The end is counted from the last logged line, so steady flipping cannot put it
                // off. With a quiet time of 1000 ms, a line at 5000 and a flip at 5300, the timer
                // runs 700 ms; a flip at 5600 only replaces the held state, and the timer still
                // ends at 6000.
                if (!m_settleTimer->isActive())
                    m_settleTimer->start(int(m_lastStateLogMs + C::kDeviceStateLogQuietMs - now));
            }
        }
        if (clientKey != m_lastClientKey) {
            if (clientName.isEmpty()) {
                append(QStringLiteral("CLIENT"), QStringLiteral("Client profile cleared; awaiting a client"));
            } else {
                const QString sex = clientSex.trimmed().toLower();
                append(QStringLiteral("CLIENT"),
                       QStringLiteral("Client profile loaded: %1 · %2")
                           .arg(shownName, sex.isEmpty() ? QStringLiteral("profile not specified")
                                                         : ClientValue(sex).quoted() + QStringLiteral(" profile")));
            }
        }
    }
    m_lastConnected = connected;
    m_lastState = stateText;
    m_lastClientKey = clientKey;

    const ScanPhase scanPhase = ScannerStatus::phaseFromName(phase);
    m_stateLabel->setText(ScannerStatus::consoleText(connected, scanPhase));
    setDynamicProperty(m_stateLabel, C::kPropConsoleState, ScannerStatus::consoleState(connected, scanPhase));
}

void ActivityConsole::logState(const QString &stateText, bool mappingConfigured, qint64 now)
{
    append(QStringLiteral("DEVICE"),
           mappingConfigured ? QStringLiteral("Programmed device state changed to %1").arg(stateText.toUpper())
                             : QStringLiteral("ON/OFF packet mapping is not configured"));
    // stateText may be a reference to m_heldState itself, as logSettledState() passes it. It has
    // to be copied before the clear below, or an empty state would be recorded as the logged one.
    m_loggedState = stateText;
    m_heldState.clear();
    m_lastStateLogMs = now;
}

void ActivityConsole::logSettledState()
{
    // The method can also be called directly, before the timer has run out; stopping it prevents a
    // second call for the same held state.
    m_settleTimer->stop();
    if (m_heldState.isEmpty())
        return;
    // The state went back to what the log already says, such as on, off, on within the quiet time,
    // so no line is needed.
    if (m_heldState == m_loggedState) {
        m_heldState.clear();
        return;
    }
    // This line starts a quiet time of its own, since logState() stores the time passed here.
    logState(m_heldState, m_heldMappingConfigured, m_clock());
}

void ActivityConsole::setClock(std::function<qint64()> clock)
{
    // The function must not be empty: it is called without a check whenever a state is logged or
    // held.
    m_clock = std::move(clock);
}

void ActivityConsole::scrollToNewest()
{
    m_log->moveCursor(QTextCursor::End);
    m_log->ensureCursorVisible();
}
