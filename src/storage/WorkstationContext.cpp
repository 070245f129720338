/*
 * Opening is tried first and only a refusal reaches the warning, so a caller need not report a
 * false result itself.
 */
#include "storage/WorkstationContext.h"

#include <QDir>
#include <QUrl>

bool WorkstationContext::openExternally(const QUrl &url, const QString &failedTitle, const QString &failedText,
                                        QWidget *parent)
{
    if (openWithDesktop(url))
        return true;
    // A failedText without %1 would show no location.
    showMessage(MessagePresenter::Kind::Warning, failedTitle, failedText.arg(displayedLocation(url)), parent);
    return false;
}

QString WorkstationContext::displayedLocation(const QUrl &url)
{
    return url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
}
