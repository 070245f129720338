#pragma once

#include "storage/MessagePresenter.h"
#include "storage/PrintChoice.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QImage;
class QSize;
class QUrl;
class QWidget;
struct WorkstationSettings;

// What a dialog needs of the workstation that opens it: whether a scan is
// starting or running, the automatic guidance cue, messages to the operator,
// a folder, file, list or printer choice, a print preview, opening a saved
// file or a link with the desktop and the process-wide settings. Every dialog and every area tells the
// operator through this one interface, never through boxes of its own.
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
    // The file the operator chose to save to (proposed: the file the dialog
    // starts on), or empty when cancelled.
    virtual QString chooseSaveFileName(const QString &title, const QString &proposed, const QString &filter,
                                       QWidget *parent) = 0;
    // An existing file the operator chose to open (the dialog starts in
    // startFolder), or empty when cancelled.
    virtual QString chooseOpenFileName(const QString &title, const QString &startFolder, const QString &filter,
                                       QWidget *parent) = 0;
    // One of items chosen by the operator from a list (a receipt printer,
    // say) that starts on items[current], or empty when cancelled.
    virtual QString chooseItem(const QString &title, const QString &label, const QStringList &items, int current,
                               QWidget *parent) = 0;
    // The program's print dialog: the operator picks one of the installed
    // printers and the copies, pages (of pageCount) and sides. The printers
    // are read off the window's thread; while the print system is slow the
    // dialog says it waits and lets the operator stop waiting, and a list
    // that cannot be read says why. True when the operator prints, choice
    // then holding what they chose; false when they cancel.
    virtual bool choosePrinter(const QString &title, int pageCount, PrintChoice *choice, QWidget *parent) = 0;
    // A print preview titled title, of the given size, showing the pages
    // (one picture each, first page first). Its Print asks choosePrinter;
    // true when the operator prints, choice then holding what they chose.
    // Returns when the preview closes. drawPage, when given, draws a page
    // (0 first) again at a width in pixels, off the window's thread, so the
    // preview shows it as sharp as it is shown; it may run after the
    // preview closed and holds copies of what it reads.
    virtual bool previewPrint(const QString &title, const QSize &size, const QVector<QImage> &pages,
                              PrintChoice *choice, QWidget *parent,
                              const std::function<QImage(int page, int pixelWidth)> &drawPage) = 0;
    virtual WorkstationSettings &settings() = 0;

    void showMessage(MessagePresenter::Kind kind, const QString &title, const QString &text, QWidget *parent = nullptr)
    {
        messages().showMessage(kind, title, text, parent);
    }

    // Opens a saved file or a link with the program the desktop has for it.
    // When no program takes it (no PDF viewer installed, say), the operator
    // gets a warning with failedTitle and failedText, whose %1 names the
    // file's path (or the link): a saved file is never left without notice.
    // True when a program took it.
    bool openExternally(const QUrl &url, const QString &failedTitle, const QString &failedText, QWidget *parent);

    // The file path of a local URL in the platform's separators, else the
    // URL as text: what the warning names.
    static QString displayedLocation(const QUrl &url);

protected:
    // Hands the URL to the desktop; true when a program took it.
    virtual bool openWithDesktop(const QUrl &url) = 0;
};
