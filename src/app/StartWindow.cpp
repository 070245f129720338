#include "app/StartWindow.h"

#include "app/AppConstants.h"

#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

StartWindow::StartWindow(const QString &clinicName, const QString &productName, QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(app::startWindowTitle);
    setObjectName(QStringLiteral("startWindow"));

    clinicLabel = new QLabel(clinicName, this);
    clinicLabel->setObjectName(QStringLiteral("clinicName"));
    QFont clinicFont = clinicLabel->font();
    clinicFont.setPointSizeF(clinicFont.pointSizeF() * 2.2);
    clinicFont.setBold(true);
    clinicLabel->setFont(clinicFont);

    productLabel = new QLabel(productName, this);
    productLabel->setObjectName(QStringLiteral("productName"));
    QFont productFont = productLabel->font();
    productFont.setPointSizeF(productFont.pointSizeF() * 1.5);
    productLabel->setFont(productFont);

    noticeLabel = new QLabel(app::startWindowNotice, this);
    noticeLabel->setObjectName(QStringLiteral("notice"));
    noticeLabel->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->addStretch(1);
    for (QLabel *label : {clinicLabel, productLabel, noticeLabel}) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    layout->addStretch(1);
}
