#include "report/ClearLayout.h"

#include <QLayout>
#include <QLayoutItem>
#include <QWidget>

void clearLayout(QLayout *layout)
{
    if (!layout)
        return;
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        if (QLayout *nested = item->layout()) {
            clearLayout(nested);
            // A nested layout is its own item: deleting it deletes the item.
            delete nested;
            continue;
        }
        delete item;
    }
}
