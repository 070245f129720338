#include "results/BodySystemPage.h"

#include "results/WorkspaceBuild.h"

#include <QWidget>

QWidget *BodySystemPage::buildBodySystemPage(const QJsonObject &, int, const QString &, const QString &,
                                             const WorkspaceBuild &)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("vornBodySystemPage"));
    return page;
}
