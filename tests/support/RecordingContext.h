#pragma once

// A workstation context for dialog tests: it records every message, question
// and cue instead of showing boxes or playing clips, and answers scan state,
// demo mode, questions and folder choices as the test sets them.

#include "storage/WorkstationContext.h"
#include "storage/WorkstationSettings.h"

#include <QList>
#include <QStringList>

namespace vornexa::test {

// Notes "title|text" of every message and question, with the kind of each
// message; questions get the answer the test set.
class RecordingMessagePresenter : public MessagePresenter
{
public:
    void showMessage(Kind kind, const QString &title, const QString &text, QWidget *) override
    {
        kinds << kind;
        messages << title + QLatin1Char('|') + text;
    }
    bool confirm(const QString &title, const QString &text, QWidget *) override
    {
        questions << title + QLatin1Char('|') + text;
        return answer;
    }
    // Notes "title|text|informative text"; chooses the open button when
    // the answer is yes.
    bool offerToOpen(const QString &title, const QString &text, const QString &informativeText, const QString &openText,
                     QWidget *) override
    {
        offers << title + QLatin1Char('|') + text + QLatin1Char('|') + informativeText;
        openTexts << openText;
        return answer;
    }

    QList<Kind> kinds;
    QStringList messages;
    QStringList questions;
    QStringList offers;
    QStringList openTexts;
    bool answer = false;
};

class RecordingContext : public WorkstationContext
{
public:
    bool scanInProgress() const override { return scanning; }
    bool demoMode() const override { return demo; }
    void playGuidanceCue(const QString &cue) override { cues << cue; }
    MessagePresenter &messages() override { return presenter; }
    QString chooseFolder(const QString &, const QString &, QWidget *) override { return folder; }
    WorkstationSettings &settings() override { return workstationSettings(); }

    bool scanning = false;
    bool demo = false;
    QString folder;
    QStringList cues;
    RecordingMessagePresenter presenter;
};

} // namespace vornexa::test
