// The baseline for the start-up benchmark: the same application set-up as
// the workstation (high-DPI attributes, a widget application), one empty
// full-screen widget, and the workstation's probe line at its first paint.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class FirstPaint : public QObject
{
public:
    explicit FirstPaint(const QElapsedTimer &since)
        : m_since(since)
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_done && event->type() == QEvent::Paint) {
            m_done = true;
            QTimer::singleShot(0, this, [this] {
                std::printf("VORNEXA_STARTUP_PROBE first_paint_ms=%lld font_point_size=%d\n",
                            static_cast<long long>(m_since.elapsed()), QApplication::font().pointSize());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QElapsedTimer m_since;
    bool m_done = false;
};

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer since;
    since.start();
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication application(argc, argv);
    QWidget window;
    FirstPaint probe(since);
    window.installEventFilter(&probe);
    // As the workstation does: the screen's size also without a window manager.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->geometry());
    window.setWindowState(Qt::WindowFullScreen);
    window.show();
    return application.exec();
}
