#pragma once

#include "storage/MessagePresenter.h"

#include <QString>

class QWidget;
struct WorkstationSettings;

// What a dialog needs of the workstation that opens it: whether a scan is
// starting or running, the automatic guidance cue, messages to the operator,
// a folder choice and the process-wide settings. Every dialog takes this one
// interface instead of a set of callbacks of its own.
class WorkstationContext
{
public:
    virtual ~WorkstationContext() = default;

    // A scan is starting or running.
    virtual bool scanInProgress() const = 0;
    // The session runs as a demo (no device measurement).
    virtual bool demoMode() const = 0;
    // Plays the cue only with automatic guidance on and nothing else playing.
    virtual void playGuidanceCue(const QString &cue) = 0;
    virtual MessagePresenter &messages() = 0;
    // An existing folder chosen by the operator, or empty when cancelled.
    virtual QString chooseFolder(const QString &title, const QString &startFolder, QWidget *parent) = 0;
    virtual WorkstationSettings &settings() = 0;

    void showMessage(MessagePresenter::Kind kind, const QString &title, const QString &text, QWidget *parent = nullptr)
    {
        messages().showMessage(kind, title, text, parent);
    }
};
