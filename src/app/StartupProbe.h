#pragma once

#include <QElapsedTimer>
#include <QObject>

class QWidget;

// A test and benchmark aid, off unless VORNEXA_STARTUP_PROBE=1: once the
// watched window has finished its first paint, prints one line
//   VORNEXA_STARTUP_PROBE first_paint_ms=<ms> font_point_size=<pt>
// to standard output; once the scanner panel has loaded its body-system
// pictures (which it does in an idle moment after its first paint), a
// second line
//   VORNEXA_STARTUP_PROBE pictures_loaded_ms=<ms>
// (-1 when the window has no panel or it did not load them within 20 s),
// and then quits the event loop (exit code 0). Times are counted from the
// process start (from the entry when the kernel's figure is unavailable);
// the point size is the application font's.
class StartupProbe : public QObject
{
    Q_OBJECT

public:
    static bool requested();
    // The probe watches the window and deletes itself with it.
    static void watch(QWidget *window, const QElapsedTimer &sinceEntry);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    StartupProbe(QWidget *window, const QElapsedTimer &sinceEntry);
    void report();
    void waitForPictures();
    qint64 elapsedMs() const;

    QElapsedTimer m_sinceEntry;
    bool m_painted = false;
    QWidget *m_window = nullptr;
};

// Milliseconds since this process started, from /proc/self/stat; -1 when
// it cannot be read.
qint64 millisecondsSinceProcessStart();
