#pragma once

#include "storage/MessagePresenter.h"

// Presents messages as the standard modal message boxes.
class BoxMessagePresenter : public MessagePresenter
{
public:
    void showMessage(Kind kind, const QString &title, const QString &text, QWidget *parent) override;
    bool confirm(const QString &title, const QString &text, QWidget *parent) override;
};
