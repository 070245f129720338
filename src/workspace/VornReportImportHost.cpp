/*
 * Shows the import's warnings in a modal message box that returns once it is dismissed.
 */
#include "workspace/VornReportImportHost.h"

#include <QMessageBox>

void VornReportImportHost::showImportWarning(const QString &title, const QString &text)
{
    QMessageBox::warning(importParentWidget(), title, text);
}
