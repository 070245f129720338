#pragma once

#include <QWidget>

class QLabel;

// The plain full-screen window the workstation shows after start-up while
// the scan workspace is not part of the build: the clinic and product name
// from the branding, and a line saying what is missing.
class StartWindow : public QWidget
{
    Q_OBJECT

public:
    explicit StartWindow(const QString &clinicName, const QString &productName,
                         QWidget *parent = nullptr);

private:
    QLabel *clinicLabel = nullptr;
    QLabel *productLabel = nullptr;
    QLabel *noticeLabel = nullptr;
};
