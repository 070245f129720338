/*
 * Builds a caption and a right-aligned value label, then rewrites the value from the system clock
 * on every timer tick. The value stays empty until the first update. Each update picks the text
 * form from the strip's width at that moment, so after a resize the form follows at the next tick.
 */
#include "workspace/HeaderClockStrip.h"

#include "workspace/MainWindowConstants.h"
#include "workspace/WorkspaceWidgets.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QTimer>

namespace C = MainWindowConstants;
using WorkspaceWidgets::makeLabel;

HeaderClockStrip::HeaderClockStrip(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("workspaceDateTimeStrip"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(11, 6, 11, 6);
    row->setSpacing(8);
    row->addWidget(makeLabel(QStringLiteral("LOCAL DATE & TIME"), QStringLiteral("workspaceDateTimeCaption"), this));
    row->addStretch(1);
    m_value = makeLabel(QString(), QStringLiteral("workspaceDateTimeValue"), this);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_value);
}

void HeaderClockStrip::start()
{
    // The timer doubles as the started flag, so a repeated call adds no second one.
    if (m_timer)
        return;
    m_timer = new QTimer(this);
    m_timer->setInterval(C::kHeaderClockIntervalMs);
    // The first timeout comes a full interval later.
    updateClock();
    connect(m_timer, &QTimer::timeout, this, &HeaderClockStrip::updateClock);
    m_timer->start();
}

void HeaderClockStrip::updateClock()
{
    m_value->setText(clockText(QDateTime::currentDateTime(), width()));
}

QString HeaderClockStrip::clockText(const QDateTime &now, int stripWidth)
{
    // The C locale keeps day and month names English on any system; width 470 takes the wide
    // format, 469 the short.
    return QLocale::c().toString(now, QString::fromUtf8(stripWidth >= C::kHeaderClockWideWidth
                                                            ? C::kHeaderClockWideFormat
                                                            : C::kHeaderClockShortFormat));
}
