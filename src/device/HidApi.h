#pragma once

#include <cstddef>
#include <cwchar>

// The public hidapi C interface, as far as the monitor calls it. The library
// is loaded at run time, so only the types and entry-point signatures live
// here.
extern "C" {

struct hid_device_;
typedef struct hid_device_ hid_device;

struct hid_device_info
{
    char *path;
    unsigned short vendor_id;
    unsigned short product_id;
    wchar_t *serial_number;
    unsigned short release_number;
    wchar_t *manufacturer_string;
    wchar_t *product_string;
    unsigned short usage_page;
    unsigned short usage;
    int interface_number;
    struct hid_device_info *next;
};

typedef int (*HidInitFn)(void);
typedef int (*HidExitFn)(void);
typedef hid_device *(*HidOpenPathFn)(const char *path);
typedef hid_device *(*HidOpenFn)(unsigned short vendorId, unsigned short productId, const wchar_t *serial);
typedef hid_device_info *(*HidEnumerateFn)(unsigned short vendorId, unsigned short productId);
typedef void (*HidFreeEnumerationFn)(hid_device_info *devices);
typedef void (*HidCloseFn)(hid_device *device);
typedef int (*HidReadTimeoutFn)(hid_device *device, unsigned char *data, size_t length, int milliseconds);
typedef int (*HidSetNonblockingFn)(hid_device *device, int nonblock);
typedef const wchar_t *(*HidErrorFn)(hid_device *device);
}
