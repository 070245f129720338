#pragma once

// Stand-ins for the dialogs' surroundings: a printer list the test writes
// (the dialogs' own logic runs unchanged on it) and a host that records
// cues, messages and opened links and answers save dialogs with a chosen
// name, so no test waits for a modal box.

#include "report/PrinterDirectory.h"
#include "report/ReportHost.h"

#include <QList>
#include <QUrl>

class FakePrinterDirectory : public PrinterDirectory
{
public:
    QList<PrinterDetails> printers;
    QString systemDefault;

    void add(const QString &name, const QString &description, PrinterState state = PrinterState::Idle,
             const QString &makeAndModel = QString(), const QString &location = QString())
    {
        PrinterDetails details;
        details.name = name;
        details.description = description;
        details.makeAndModel = makeAndModel;
        details.location = location;
        details.state = state;
        printers.append(details);
    }

    QStringList printerNames() const override
    {
        QStringList names;
        for (const PrinterDetails &printer : printers)
            names << printer.name;
        return names;
    }
    QString defaultPrinterName() const override { return systemDefault; }
    bool findPrinter(const QString &name, PrinterDetails *details) const override
    {
        for (const PrinterDetails &printer : printers) {
            if (printer.name == name) {
                if (details) {
                    *details = printer;
                    details->isDefault = printer.name == systemDefault;
                }
                return true;
            }
        }
        return false;
    }
};

class RecordingHost : public ReportHost
{
public:
    struct Message
    {
        MessageKind kind;
        QString title;
        QString text;
        QString informativeText;
    };

    QStringList cues;
    QList<Message> messages;
    QList<QUrl> opened;
    QString saveAnswer; // empty: the operator cancels
    QStringList saveTitles;
    QStringList saveProposals; // the proposed file of each save dialog

    void playGuidanceCue(const QString &cue) override { cues << cue; }
    void showMessage(MessageKind kind, const QString &title, const QString &text, const QString &informativeText,
                     QWidget *) override
    {
        messages.append({kind, title, text, informativeText});
    }
    QString chooseSaveFileName(QWidget *, const QString &title, const QString &proposed, const QString &) override
    {
        saveTitles << title;
        saveProposals << proposed;
        return saveAnswer;
    }
    void openExternally(const QUrl &url) override { opened << url; }
};
