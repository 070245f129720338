/*
 * Turns each Qt message into one stderr line, tagged by its category, once installLogFormat has
 * replaced Qt's message handler.
 */
#include "platform/LogFormat.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>
#include <cstring>

QString formatLogLine(const char *category, const QString &message)
{
    if (!category || !*category || std::strcmp(category, "default") == 0 || std::strchr(category, '.'))
        return message;
    // Both values go in through one arg call, so a "%2" inside category is not replaced by
    // message.
    return QStringLiteral("[%1] %2").arg(QString::fromUtf8(category), message);
}

namespace {

void writeLogLine(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    const QByteArray line = formatLogLine(context.category, message).toLocal8Bit();
    std::fprintf(stderr, "%s\n", line.constData());
    std::fflush(stderr);
}

} // namespace

void installLogFormat()
{
    qInstallMessageHandler(writeLogLine);
}
