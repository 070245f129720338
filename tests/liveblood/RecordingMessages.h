/*
 * Stands in for real message boxes: the three overrides each append their kind, title and text to
 * one public list, which a test reads afterwards; nothing here clears it between steps.
 */
#pragma once

#include "liveblood/LiveBloodMessages.h"

#include <QList>
#include <QString>

// Records the boxes the live-blood review would show, in order.
class RecordingMessages : public LiveBloodMessages
{
public:
    struct Box
    {
        QString kind;
        QString title;
        QString text;
    };

    void warning(const QString &title, const QString &text) override
    {
        boxes.append({QStringLiteral("warning"), title, text});
    }
    void information(const QString &title, const QString &text) override
    {
        boxes.append({QStringLiteral("information"), title, text});
    }
    void critical(const QString &title, const QString &text) override
    {
        boxes.append({QStringLiteral("critical"), title, text});
    }
    // Null because no window exists to own a dialog.
    QWidget *dialogParent() const override { return nullptr; }

    QList<Box> boxes;
};
