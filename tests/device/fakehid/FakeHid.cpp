// A stand-in hidapi library for the tests: exports the entry points the HID
// monitor resolves plus control functions the tests call from the same loaded
// handle. Devices can also be preset through FAKE_HID_DEVICES, read at
// hid_init: "vid:pid:path:product[:usage_page]" entries (hex ids) separated
// by ';'. A handle that is used after it was closed aborts the process.

#include "device/HidApi.h"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <set>
#include <string>
#include <vector>

namespace {

// Identified by path. Unplugging only clears the present flag and the queue, so the open count and
// failure switches survive a replug.
struct FakeDevice
{
    std::string path;
    unsigned short vendorId = 0;
    unsigned short productId = 0;
    unsigned short usagePage = 0;
    std::wstring product;
    bool present = true;
    bool failOpen = false;
    bool failNonblocking = false;
    // One string of raw bytes per report, oldest first. The queue belongs to the device, so two
    // handles on one path take reports from each other.
    std::deque<std::string> reports;
    int opens = 0;
};

// Keeps the path instead of a FakeDevice pointer, because g_devices may move its elements when it
// grows. Calls that need the device look it up again.
struct FakeHandle
{
    std::string path;
    std::wstring error;
};

std::vector<FakeDevice> g_devices;
// Owns the open handles: hid_open_path() inserts them, hid_close() or fake_hid_reset() deletes
// them.
std::set<FakeHandle *> g_handles;
std::wstring g_globalError;
std::string g_lastOpened;
bool g_failInit = false;
// Not cleared by fake_hid_reset(), so preset devices do not return at a later hid_init().
bool g_environmentRead = false;
int g_initCalls = 0;
int g_enumerateCalls = 0;
int g_exitCalls = 0;
int g_nonblockingCalls = 0;

// The result is valid until addDevice() appends or the list is cleared. The path must not be a
// null pointer, since it becomes a std::string.
FakeDevice *findDevice(const std::string &path)
{
    for (FakeDevice &device : g_devices)
        if (device.path == path)
            return &device;
    return nullptr;
}

FakeHandle *checked(hid_device *device)
{
    FakeHandle *handle = reinterpret_cast<FakeHandle *>(device);
    // Looks up the pointer value before anything reads through it, so a stale handle is not
    // dereferenced. Null aborts too, as it is never inserted.
    if (g_handles.count(handle) == 0)
        std::abort();
    return handle;
}

std::wstring widen(const char *text)
{
    std::wstring out;
    // Going through unsigned char keeps byte E9 at 0xE9 instead of a sign-extended value. UTF-8
    // sequences are not decoded; null gives an empty string.
    for (const char *p = text; p && *p; ++p)
        out.push_back(wchar_t(static_cast<unsigned char>(*p)));
    return out;
}

void addDevice(const char *path, unsigned short vendorId, unsigned short productId, unsigned short usagePage,
               const char *product)
{
    // Adding a known path updates that device and makes it present again, but leaves its queue,
    // open count and failure switches alone.
    FakeDevice *existing = findDevice(path);
    if (!existing) {
        g_devices.emplace_back();
        existing = &g_devices.back();
    }
    existing->path = path;
    existing->vendorId = vendorId;
    existing->productId = productId;
    existing->usagePage = usagePage;
    existing->product = widen(product);
    existing->present = true;
}

void readEnvironment()
{
    if (g_environmentRead)
        return;
    g_environmentRead = true;
    const char *value = std::getenv("FAKE_HID_DEVICES");
    if (!value)
        return;
    std::string all(value);
    size_t start = 0;
    // Without a further ';' end becomes the size and start passes it, which ends the loop. A
    // trailing ';' gives one empty entry, skipped below for having a single field.
    while (start <= all.size()) {
        size_t end = all.find(';', start);
        if (end == std::string::npos)
            end = all.size();
        std::string entry = all.substr(start, end - start);
        std::vector<std::string> fields;
        size_t from = 0;
        // Empty fields are kept so positions hold: "1:2:p::ff" has an empty product and usage page
        // 0xff. A path cannot contain ':'.
        while (true) {
            const size_t colon = entry.find(':', from);
            fields.push_back(entry.substr(from, colon == std::string::npos ? std::string::npos : colon - from));
            if (colon == std::string::npos)
                break;
            from = colon + 1;
        }
        if (fields.size() >= 3) {
            // Text that is not hex reads as 0, and the cast keeps the low 16 bits, so "12345"
            // becomes 0x2345.
            const unsigned short vid = static_cast<unsigned short>(std::strtoul(fields[0].c_str(), nullptr, 16));
            const unsigned short pid = static_cast<unsigned short>(std::strtoul(fields[1].c_str(), nullptr, 16));
            const unsigned short usage =
                fields.size() >= 5 ? static_cast<unsigned short>(std::strtoul(fields[4].c_str(), nullptr, 16)) : 0;
            addDevice(fields[2].c_str(), vid, pid, usage, fields.size() >= 4 ? fields[3].c_str() : "");
        }
        start = end + 1;
    }
}

} // namespace

// C linkage keeps the names unmangled and default visibility exports them, so they can be resolved
// by name.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

FAKE_EXPORT int hid_init(void)
{
    ++g_initCalls;
    // Runs before the failure switch is looked at, so presets are loaded even when this call
    // returns -1.
    readEnvironment();
    return g_failInit ? -1 : 0;
}

FAKE_EXPORT int hid_exit(void)
{
    ++g_exitCalls;
    return 0;
}

FAKE_EXPORT hid_device_info *hid_enumerate(unsigned short vendorId, unsigned short productId)
{
    ++g_enumerateCalls;
    hid_device_info *head = nullptr;
    // Points at the link to fill next, which keeps the list in g_devices order without a special
    // case for the first node. An id of 0 matches any vendor or product.
    hid_device_info **tail = &head;
    for (const FakeDevice &device : g_devices) {
        if (!device.present)
            continue;
        if ((vendorId && device.vendorId != vendorId) || (productId && device.productId != productId))
            continue;
        // Zeroed memory makes next null, which ends the list, and leaves product_string null for a
        // device without a product name.
        hid_device_info *info = static_cast<hid_device_info *>(std::calloc(1, sizeof(hid_device_info)));
        info->path = strdup(device.path.c_str());
        info->vendor_id = device.vendorId;
        info->product_id = device.productId;
        info->usage_page = device.usagePage;
        if (!device.product.empty()) {
            info->product_string = static_cast<wchar_t *>(std::calloc(device.product.size() + 1, sizeof(wchar_t)));
            std::wmemcpy(info->product_string, device.product.c_str(), device.product.size());
        }
        *tail = info;
        tail = &info->next;
    }
    return head;
}

FAKE_EXPORT void hid_free_enumeration(hid_device_info *devices)
{
    while (devices) {
        // Read before the node is freed. A null product_string is fine for std::free().
        hid_device_info *next = devices->next;
        std::free(devices->path);
        std::free(devices->product_string);
        std::free(devices);
        devices = next;
    }
}

FAKE_EXPORT hid_device *hid_open(unsigned short, unsigned short, const wchar_t *)
{
    g_globalError = L"hid_open is not supported here";
    return nullptr;
}

FAKE_EXPORT hid_device *hid_open_path(const char *path)
{
    FakeDevice *device = findDevice(path ? path : "");
    if (!device || !device->present) {
        g_globalError = L"No such device";
        return nullptr;
    }
    // Tested after presence, so an unplugged device reports "No such device" even when it is set
    // to refuse opening.
    if (device->failOpen) {
        g_globalError = L"Permission denied";
        return nullptr;
    }
    // Counts successful opens; refused ones returned above.
    ++device->opens;
    g_lastOpened = device->path;
    FakeHandle *handle = new FakeHandle{device->path, std::wstring()};
    g_handles.insert(handle);
    return reinterpret_cast<hid_device *>(handle);
}

FAKE_EXPORT int hid_set_nonblocking(hid_device *device, int)
{
    FakeHandle *handle = checked(device);
    ++g_nonblockingCalls;
    const FakeDevice *fake = findDevice(handle->path);
    // The handle stays open after this failure and the caller still has to close it.
    if (fake && fake->failNonblocking) {
        handle->error = L"Cannot switch to non-blocking mode";
        return -1;
    }
    return 0;
}

// Never waits: the timeout is ignored and an empty queue returns 0 at once. An absent device
// returns -1.
FAKE_EXPORT int hid_read_timeout(hid_device *device, unsigned char *data, size_t length, int)
{
    FakeHandle *handle = checked(device);
    FakeDevice *fake = findDevice(handle->path);
    if (!fake || !fake->present) {
        handle->error = L"Input/output error";
        return -1;
    }
    if (fake->reports.empty())
        return 0;
    const std::string report = fake->reports.front();
    fake->reports.pop_front();
    // A report longer than the buffer is cut and its rest is lost: 64 bytes read into 8 return 8,
    // and the next read starts with the next report.
    const size_t n = report.size() < length ? report.size() : length;
    std::memcpy(data, report.data(), n);
    return static_cast<int>(n);
}

FAKE_EXPORT void hid_close(hid_device *device)
{
    FakeHandle *handle = checked(device);
    g_handles.erase(handle);
    delete handle;
}

#ifndef FAKE_HID_WITHOUT_ERROR
// Null asks for the global error, set by failed opens; a handle gives its own. Defining
// FAKE_HID_WITHOUT_ERROR builds a library that lacks this entry point.
FAKE_EXPORT const wchar_t *hid_error(hid_device *device)
{
    if (!device)
        return g_globalError.empty() ? nullptr : g_globalError.c_str();
    FakeHandle *handle = checked(device);
    return handle->error.empty() ? nullptr : handle->error.c_str();
}
#endif

// Control functions for the tests.

FAKE_EXPORT void fake_hid_reset(void)
{
    // Deletes handles that are still open, so users must close theirs first; a later hid_close()
    // on one would fail the handle check.
    for (FakeHandle *handle : g_handles)
        delete handle;
    g_handles.clear();
    g_devices.clear();
    g_globalError.clear();
    g_lastOpened.clear();
    g_failInit = false;
    g_initCalls = 0;
    g_enumerateCalls = 0;
    g_exitCalls = 0;
    g_nonblockingCalls = 0;
}

FAKE_EXPORT void fake_hid_add(const char *path, unsigned short vendorId, unsigned short productId,
                              unsigned short usagePage, const char *product)
{
    addDevice(path, vendorId, productId, usagePage, product);
}

FAKE_EXPORT void fake_hid_unplug(const char *path)
{
    // Open handles stay open, but their reads fail with -1 until the path is plugged in again.
    if (FakeDevice *device = findDevice(path)) {
        device->present = false;
        device->reports.clear();
    }
}

FAKE_EXPORT void fake_hid_plug(const char *path)
{
    if (FakeDevice *device = findDevice(path))
        device->present = true;
}

FAKE_EXPORT void fake_hid_feed(const char *path, const unsigned char *data, size_t length)
{
    // Also queues for an unplugged device; such reports become readable after a replug.
    if (FakeDevice *device = findDevice(path))
        device->reports.emplace_back(reinterpret_cast<const char *>(data), length);
}

// what: 0 clears, 1 makes opening fail, 2 makes the non-blocking switch fail.
FAKE_EXPORT void fake_hid_fail(const char *path, int what)
{
    if (FakeDevice *device = findDevice(path)) {
        // The two switches exclude each other: setting 2 turns off an earlier 1.
        device->failOpen = what == 1;
        device->failNonblocking = what == 2;
    }
}

FAKE_EXPORT void fake_hid_fail_init(int fail)
{
    g_failInit = fail != 0;
}
FAKE_EXPORT int fake_hid_open_handles(void)
{
    return static_cast<int>(g_handles.size());
}
FAKE_EXPORT int fake_hid_opens(const char *path)
{
    // An unknown path gives 0, the same as a device that was never opened.
    const FakeDevice *device = findDevice(path);
    return device ? device->opens : 0;
}
FAKE_EXPORT const char *fake_hid_last_opened(void)
{
    return g_lastOpened.c_str();
}
// Every look for devices, the monitor's retries included.
FAKE_EXPORT int fake_hid_enumerate_calls(void)
{
    return g_enumerateCalls;
}

FAKE_EXPORT int fake_hid_init_calls(void)
{
    return g_initCalls;
}
FAKE_EXPORT int fake_hid_exit_calls(void)
{
    return g_exitCalls;
}
FAKE_EXPORT int fake_hid_pending_reports(const char *path)
{
    const FakeDevice *device = findDevice(path);
    return device ? static_cast<int>(device->reports.size()) : 0;
}
