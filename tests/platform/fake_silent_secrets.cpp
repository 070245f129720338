// A Secret Service stand-in that takes the bus name and then never answers a
// call: what a hung keyring daemon looks like to its clients. Prints "ready"
// once the name is owned and runs until its bus goes away.

#include <gio/gio.h>

#include <cstdio>

namespace {

// Swallows every incoming method call, so no reply (not even an error) is sent.
GDBusMessage *swallowCalls(GDBusConnection *, GDBusMessage *message, gboolean incoming, gpointer)
{
    if (incoming && g_dbus_message_get_message_type(message) == G_DBUS_MESSAGE_TYPE_METHOD_CALL) {
        g_object_unref(message);
        return nullptr;
    }
    return message;
}

} // namespace

int main()
{
    GError *error = nullptr;
    GDBusConnection *bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus)
        return 1;
    GVariant *reply =
        g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                    "RequestName", g_variant_new("(su)", "org.freedesktop.secrets", 4u),
                                    G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    if (!reply)
        return 1;
    g_variant_unref(reply);
    g_dbus_connection_add_filter(bus, swallowCalls, nullptr, nullptr);
    std::printf("ready\n");
    std::fflush(stdout);
    GMainLoop *loop = g_main_loop_new(nullptr, FALSE);
    g_main_loop_run(loop);
    return 0;
}
