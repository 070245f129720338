/*
 * Loads the fake library by path and turns its exported C control functions into members that
 * tests call like methods. The constructor does all the loading and resolving, so a test
 * constructs the object, checks isValid() and then calls through the pointers. The device state
 * itself lives inside the loaded library, not in this object.
 */
#pragma once

#include <QLibrary>
#include <QString>

#include <cstddef>

// The control side of the fake hidapi library, resolved from the same loaded
// file the monitor loads, so both see one set of fake devices.
class FakeHidControl
{
public:
    explicit FakeHidControl(const QString &libraryFile)
        : m_library(libraryFile)
    {
        if (!m_library.load())
            return;
        // The casts spell out each signature by hand and nothing checks them, so a changed
        // parameter list in the library must be repeated here and in the member declaration.
        reset = reinterpret_cast<void (*)()>(m_library.resolve("fake_hid_reset"));
        add = reinterpret_cast<void (*)(const char *, unsigned short, unsigned short, unsigned short, const char *)>(
            m_library.resolve("fake_hid_add"));
        unplug = reinterpret_cast<void (*)(const char *)>(m_library.resolve("fake_hid_unplug"));
        plug = reinterpret_cast<void (*)(const char *)>(m_library.resolve("fake_hid_plug"));
        feedRaw =
            reinterpret_cast<void (*)(const char *, const unsigned char *, size_t)>(m_library.resolve("fake_hid_feed"));
        fail = reinterpret_cast<void (*)(const char *, int)>(m_library.resolve("fake_hid_fail"));
        failInit = reinterpret_cast<void (*)(int)>(m_library.resolve("fake_hid_fail_init"));
        openHandles = reinterpret_cast<int (*)()>(m_library.resolve("fake_hid_open_handles"));
        opens = reinterpret_cast<int (*)(const char *)>(m_library.resolve("fake_hid_opens"));
        lastOpened = reinterpret_cast<const char *(*)()>(m_library.resolve("fake_hid_last_opened"));
        initCalls = reinterpret_cast<int (*)()>(m_library.resolve("fake_hid_init_calls"));
        exitCalls = reinterpret_cast<int (*)()>(m_library.resolve("fake_hid_exit_calls"));
        pendingReports = reinterpret_cast<int (*)(const char *)>(m_library.resolve("fake_hid_pending_reports"));
        enumerateCalls = reinterpret_cast<int (*)()>(m_library.resolve("fake_hid_enumerate_calls"));
    }

    bool isValid() const
    {
        // One unresolved name is enough to make the object invalid. A failed load leaves all the
        // pointers null and ends here too.
        return reset && add && unplug && plug && feedRaw && fail && failInit && openHandles && opens && lastOpened
               && initCalls && exitCalls && pendingReports && enumerateCalls;
    }

    void feed(const char *path, const QByteArray &report)
    {
        // The length travels with the data, so zero bytes inside a report survive.
        feedRaw(path, reinterpret_cast<const unsigned char *>(report.constData()), size_t(report.size()));
    }

    void (*reset)() = nullptr;
    void (*add)(const char *, unsigned short, unsigned short, unsigned short, const char *) = nullptr;
    void (*unplug)(const char *) = nullptr;
    void (*plug)(const char *) = nullptr;
    void (*feedRaw)(const char *, const unsigned char *, size_t) = nullptr;
    void (*fail)(const char *, int) = nullptr;
    void (*failInit)(int) = nullptr;
    int (*openHandles)() = nullptr;
    int (*opens)(const char *) = nullptr;
    // The returned text belongs to the library and changes with the next successful open or reset,
    // so copy it to keep it.
    const char *(*lastOpened)() = nullptr;
    int (*initCalls)() = nullptr;
    int (*exitCalls)() = nullptr;
    int (*pendingReports)(const char *) = nullptr;
    int (*enumerateCalls)() = nullptr;

private:
    QLibrary m_library;
};
