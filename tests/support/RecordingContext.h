#pragma once

// A workstation context for dialog tests: it records every message, question,
// cue, save dialog, list choice, print dialog, print preview and opened file
// instead of showing boxes, dialogs or programs, and answers scan state, demo
// mode, questions, folder, file, list and printer choices and whether a
// program opens a file as the test sets them.

#include "storage/WorkstationContext.h"
#include "storage/WorkstationSettings.h"

#include <QImage>
#include <QList>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace vornexa::test {

// Notes "title|text" of every message and question, with the kind of each
// message; questions get the answer the test set. Its messages do not wait,
// so there is nothing to close; closings are counted.
class RecordingMessagePresenter : public MessagePresenter
{
public:
    // One message as it was given, its explanatory text apart.
    struct Message
    {
        Kind kind;
        QString title;
        QString text;
        QString informativeText;
    };

    void showMessage(Kind kind, const QString &title, const QString &text, QWidget *) override
    {
        record(kind, title, text, QString());
    }
    // Noted in messages as the window's box reads it (text, blank line,
    // informative text) and apart in shown.
    void showDetailedMessage(Kind kind, const QString &title, const QString &text, const QString &informativeText,
                             QWidget *) override
    {
        record(kind, title, text, informativeText);
    }
    bool confirm(const QString &title, const QString &text, QWidget *) override
    {
        questions << title + QLatin1Char('|') + text;
        return answer;
    }
    // Noted in questions as confirm's; the button texts apart in
    // answerTexts ("yes|no").
    bool confirmWith(const QString &title, const QString &text, const QString &yesText, const QString &noText,
                     QWidget *) override
    {
        questions << title + QLatin1Char('|') + text;
        answerTexts << yesText + QLatin1Char('|') + noText;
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
    void closeShownMessage() override { ++closings; }

    QList<Kind> kinds;
    QStringList messages;
    QList<Message> shown;
    QStringList questions;
    QStringList answerTexts;
    QStringList offers;
    QStringList openTexts;
    bool answer = false;
    int closings = 0;

private:
    void record(Kind kind, const QString &title, const QString &text, const QString &informativeText)
    {
        kinds << kind;
        messages << title + QLatin1Char('|')
                        + (informativeText.isEmpty() ? text : text + QStringLiteral("\n\n") + informativeText);
        shown.append({kind, title, text, informativeText});
    }
};

class RecordingContext : public WorkstationContext
{
public:
    bool scanInProgress() const override { return scanning; }
    bool demoMode() const override { return demo; }
    void playGuidanceCue(const QString &cue) override { cues << cue; }
    MessagePresenter &messages() override { return presenter; }
    QString chooseFolder(const QString &, const QString &, QWidget *) override { return folder; }
    // Notes the title and the proposed file; answers saveAnswer.
    QString chooseSaveFileName(const QString &title, const QString &proposed, const QString &, QWidget *) override
    {
        saveTitles << title;
        saveProposals << proposed;
        return saveAnswer;
    }
    // Notes the title and the start folder; answers openAnswer.
    QString chooseOpenFileName(const QString &title, const QString &startFolder, const QString &, QWidget *) override
    {
        openTitles << title;
        openFolders << startFolder;
        return openAnswer;
    }
    // Notes "title|label" and the items offered; answers itemAnswer when it
    // is one of them, else the operator cancels.
    QString chooseItem(const QString &title, const QString &label, const QStringList &items, int, QWidget *) override
    {
        itemQuestions << title + QLatin1Char('|') + label;
        offeredItems << items;
        return items.contains(itemAnswer) ? itemAnswer : QString();
    }
    // Counts the print dialog and notes its title and page count;
    // printAnswer answers it.
    bool choosePrinter(const QString &title, int pageCount, PrintChoice *choice, QWidget *) override
    {
        ++printDialogs;
        printTitles << title;
        printPageCounts << pageCount;
        return printAnswer && printAnswer(choice);
    }
    // Notes the preview's title and pages; the operator prints from it when
    // printAnswer says so, and else closes it.
    bool previewPrint(const QString &title, const QSize &, const QVector<QImage> &pages, PrintChoice *choice,
                      QWidget *parent, const std::function<QImage(int page, int pixelWidth)> &drawPage) override
    {
        previewTitles << title;
        previewPages = pages;
        previewDrawer = drawPage;
        return choosePrinter(QStringLiteral("Print"), pages.size(), choice, parent);
    }
    WorkstationSettings &settings() override { return workstationSettings(); }

    bool scanning = false;
    bool demo = false;
    QString folder;
    QString saveAnswer; // empty: the operator cancels the save dialog
    QStringList saveTitles;
    QStringList saveProposals;
    QString openAnswer; // empty: the operator cancels the open dialog
    QStringList openTitles;
    QStringList openFolders;
    QString itemAnswer; // not offered: the operator cancels the list choice
    QStringList itemQuestions;
    QList<QStringList> offeredItems;
    // Answers a print dialog as the operator would: fills the choice in (its
    // queue, say) and says whether they print. Unset: the operator cancels.
    std::function<bool(PrintChoice *)> printAnswer;
    int printDialogs = 0;
    QStringList printTitles;
    QList<int> printPageCounts;
    QStringList previewTitles;
    QVector<QImage> previewPages;
    // The preview's page drawer, when the caller gave one.
    std::function<QImage(int page, int pixelWidth)> previewDrawer;
    QStringList cues;
    // Every file or link handed to the desktop; whether a program took it.
    QList<QUrl> opened;
    bool opens = true;
    RecordingMessagePresenter presenter;

protected:
    bool openWithDesktop(const QUrl &url) override
    {
        opened << url;
        return opens;
    }
};

} // namespace vornexa::test
