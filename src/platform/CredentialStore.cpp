/*
 * Reads and writes secrets by target name through libsecret, without ever unlocking a keyring or
 * prompting. Each operation creates a watchdog, opens the service with the watchdog's cancellable,
 * and passes the same cancellable to the calls that follow, so one time limit covers them
 * together. When that limit passes, a process-wide time stamp makes later operations fail at once
 * for a while. Failures come back as an empty string or false, and small holder types release the
 * GLib objects on the early returns.
 */
#include "platform/CredentialStore.h"

#include <QByteArray>

#include <libsecret/secret.h>

// After the glib headers: Qt's "signals" keyword would break theirs.
#include "platform/PlatformLogging.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Every call into the Secret Service is bounded by this time; after it the
// pending D-Bus call is cancelled and the operation counts as failed.
constexpr auto kCallBound = std::chrono::milliseconds(2000);
// Given to the D-Bus calls themselves, as a second limit beside the watchdog's.
constexpr int kDbusTimeoutMs = 2000;
constexpr char kSecretsBusName[] = "org.freedesktop.secrets";
// After a call ran out of time the service is taken as hung for this long:
// further calls fail at once instead of each waiting out its own bound.
constexpr qint64 kHungPauseMs = 60000;

// A point on the clock of nowMs(), 0 until a first timeout. It is atomic because watchdog threads
// write it while other threads may read it.
std::atomic<qint64> hungUntilMs{0};

qint64 nowMs()
{
    // The steady clock does not jump when the system time is changed, so the pause keeps its
    // length.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool serviceKnownHung()
{
    return nowMs() < hungUntilMs.load();
}

const SecretSchema *credentialSchema()
{
    // Static, because callers keep using the returned pointer after this function has ended.
    static const SecretSchema schema = {
        "org.halcyrentix.Credential",
        SECRET_SCHEMA_NONE,
        {
            {"target", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    return &schema;
}

// Cancels a GCancellable when the bound passes before it is released.
class CallWatchdog
{
public:
    // The thread is started in the body, once the mutex, the condition variable and the flag it
    // uses have been constructed.
    CallWatchdog()
        : m_cancellable(g_cancellable_new())
    {
        m_thread = std::thread([this] {
            std::unique_lock<std::mutex> lock(m_mutex);
            // False only when the time ran out with m_finished still unset; the predicate also
            // covers spurious wake-ups and a finish set before the wait began.
            if (!m_done.wait_for(lock, kCallBound, [this] { return m_finished; })) {
                // Stored before the cancel, so by the time the cancelled call returns, the next
                // operation already finds the service marked as hung.
                hungUntilMs.store(nowMs() + kHungPauseMs);
                g_cancellable_cancel(m_cancellable);
            }
        });
    }
    ~CallWatchdog()
    {
        {
            // Setting the flag under the lock keeps the thread from missing the wake-up between
            // its check and its wait.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        // The join has to come before the unref, since the thread may still be cancelling
        // m_cancellable.
        m_thread.join();
        g_object_unref(m_cancellable);
    }
    CallWatchdog(const CallWatchdog &) = delete;
    CallWatchdog &operator=(const CallWatchdog &) = delete;

    GCancellable *cancellable() const { return m_cancellable; }

private:
    GCancellable *m_cancellable;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

// Takes over one reference and drops it at scope end. Copying is disabled because two holders
// would each release the same reference.
template<typename T> struct GObjectPtr
{
    T *ptr = nullptr;
    GObjectPtr() = default;
    explicit GObjectPtr(T *p)
        : ptr(p)
    { }
    ~GObjectPtr()
    {
        if (ptr)
            g_object_unref(ptr);
    }
    GObjectPtr(const GObjectPtr &) = delete;
    GObjectPtr &operator=(const GObjectPtr &) = delete;
    T *get() const { return ptr; }
    explicit operator bool() const { return ptr != nullptr; }
};

struct ErrorHolder
{
    GError *error = nullptr;
    ~ErrorHolder() { g_clear_error(&error); }
    // GLib expects the error pointer to be null before a call, so an earlier error is freed first
    // and one holder can serve several calls in turn.
    GError **out()
    {
        g_clear_error(&error);
        return &error;
    }
};

// True when a session bus is reachable and a Secret Service already runs on
// it. The service is not activated on demand: a freshly started keyring
// would be locked and would want to prompt.
bool secretServiceRunning(GCancellable *cancellable)
{
    // Without an address glib would try to launch a bus through X11.
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // With no address set, the socket named "bus" in the runtime directory must exist; otherwise
    // the check ends here, before GLib is asked for a connection.
    if (address.isEmpty()) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty() || !g_file_test((runtime + "/bus").constData(), G_FILE_TEST_EXISTS))
            return false;
    }
    ErrorHolder error;
    GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, cancellable, error.out()));
    if (!bus)
        return false;
    // The shared connection must never end the process when the bus goes away.
    g_dbus_connection_set_exit_on_close(bus.get(), FALSE);
    // The bus daemon itself answers this question, so the check does not involve the Secret
    // Service or start it.
    GVariant *reply =
        g_dbus_connection_call_sync(bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                    "NameHasOwner", g_variant_new("(s)", kSecretsBusName), G_VARIANT_TYPE("(b)"),
                                    G_DBUS_CALL_FLAGS_NO_AUTO_START, kDbusTimeoutMs, cancellable, error.out());
    if (!reply)
        return false;
    gboolean hasOwner = FALSE;
    g_variant_get(reply, "(b)", &hasOwner);
    g_variant_unref(reply);
    return hasOwner;
}

SecretService *openService(GCancellable *cancellable)
{
    // The hung check comes first because it costs no D-Bus traffic. Null means hung, not running
    // or failed to open; otherwise the caller owns the returned reference.
    if (serviceKnownHung() || !secretServiceRunning(cancellable))
        return nullptr;
    ErrorHolder error;
    SecretService *service = secret_service_open_sync(
        SECRET_TYPE_SERVICE, nullptr, SecretServiceFlags(SECRET_SERVICE_OPEN_SESSION | SECRET_SERVICE_LOAD_COLLECTIONS),
        cancellable, error.out());
    if (service)
        g_dbus_proxy_set_default_timeout(G_DBUS_PROXY(service), kDbusTimeoutMs);
    return service;
}

GHashTable *newAttributes()
{
    // The table frees its keys and values with g_free, so both must be inserted as g_strdup
    // copies.
    return g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free);
}

void insertAttribute(GHashTable *attributes, const char *name, const QString &value)
{
    g_hash_table_insert(attributes, g_strdup(name), g_strdup(value.toUtf8().constData()));
}

// Unlocked items of target, with their secrets loaded; never unlocks.
GList *searchTarget(SecretService *service, const QString &target, GCancellable *cancellable)
{
    GHashTable *attributes = newAttributes();
    insertAttribute(attributes, "target", target);
    ErrorHolder error;
    // The search names only the target, so items of different users match. Nothing here asks for
    // an unlock, and both callers test the lock on each item themselves. A failed search gives
    // null, which is an empty GList, so their loops simply do not run.
    GList *items = secret_service_search_sync(service, credentialSchema(), attributes,
                                              SecretSearchFlags(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS),
                                              cancellable, error.out());
    g_hash_table_unref(attributes);
    return items;
}

void freeItems(GList *items)
{
    g_list_free_full(items, g_object_unref);
}

} // namespace

QString CredentialStore::read(const QString &target)
{
    if (target.isEmpty())
        return {};
    // Declared before the service holder and so destroyed after it, which keeps the cancellable
    // alive for all the calls below.
    CallWatchdog watchdog;
    GObjectPtr<SecretService> service(openService(watchdog.cancellable()));
    if (!service) {
        qCInfo(lcKeyring) << "Secret Service not available; nothing read from the keyring";
        return {};
    }
    GList *items = searchTarget(service.get(), target, watchdog.cancellable());
    QString value;
    for (GList *it = items; it; it = it->next) {
        auto *item = static_cast<SecretItem *>(it->data);
        // The first item that is unlocked and has a loaded secret supplies the value; the others
        // are passed over.
        if (secret_item_get_locked(item))
            continue;
        SecretValue *secret = secret_item_get_secret(item);
        if (!secret)
            continue;
        gsize length = 0;
        const gchar *data = secret_value_get(secret, &length);
        // The bytes belong to the SecretValue, so they are copied into the QString before the
        // reference is released.
        value = QString::fromUtf8(data, int(length));
        secret_value_unref(secret);
        break;
    }
    freeItems(items);
    // Empty also stands for no match or a failed search, so a caller cannot tell those from a
    // stored empty value.
    return value;
}

bool CredentialStore::write(const QString &target, const QString &userName, const QString &value)
{
    if (target.isEmpty())
        return false;
    CallWatchdog watchdog;
    GCancellable *cancellable = watchdog.cancellable();
    GObjectPtr<SecretService> service(openService(cancellable));
    if (!service) {
        qCWarning(lcKeyring) << "Secret Service not available; the secret was not stored";
        return false;
    }

    ErrorHolder error;
    GObjectPtr<SecretCollection> collection(
        secret_collection_for_alias_sync(service.get(), "default", SECRET_COLLECTION_NONE, cancellable, error.out()));
    // A locked collection is left alone: unlocking it would prompt.
    if (!collection || secret_collection_get_locked(collection.get())) {
        // A locked collection sets no error, so the message part may be empty.
        qCWarning(lcKeyring).noquote() << "Default keyring collection unavailable or locked; the secret was not stored"
                                       << (error.error ? QString::fromUtf8(error.error->message) : QString());
        return false;
    }

    GHashTable *attributes = newAttributes();
    insertAttribute(attributes, "target", target);
    insertAttribute(attributes, "user", userName);
    const QByteArray utf8 = value.toUtf8();
    // The length is passed explicitly, and libsecret makes its own copy of the bytes.
    SecretValue *secret = secret_value_new(utf8.constData(), utf8.size(), "text/plain");
    const QByteArray label = target.toUtf8();
    // REPLACE overwrites an item with the same attributes, which here means the same target and
    // user. The same target under a second user therefore creates another item, which the loop
    // below deals with.
    GObjectPtr<SecretItem> created(secret_item_create_sync(collection.get(), credentialSchema(), attributes,
                                                           label.constData(), secret, SECRET_ITEM_CREATE_REPLACE,
                                                           cancellable, error.out()));
    secret_value_unref(secret);
    g_hash_table_unref(attributes);
    if (!created) {
        qCWarning(lcKeyring).noquote() << "The keyring did not store the secret:"
                                       << (error.error ? QString::fromUtf8(error.error->message) : QString());
        return false;
    }

    // One item per target: drop earlier items of the target under another user.
    const char *createdPath = g_dbus_proxy_get_object_path(G_DBUS_PROXY(created.get()));
    // The search returns the new item too, so it is recognised by its object path and kept. The
    // path string belongs to the created item, whose holder lives until the function returns.
    GList *items = searchTarget(service.get(), target, cancellable);
    for (GList *it = items; it; it = it->next) {
        auto *item = static_cast<SecretItem *>(it->data);
        const char *path = g_dbus_proxy_get_object_path(G_DBUS_PROXY(item));
        // Locked items stay, since deleting them could call for a prompt.
        if (g_strcmp0(path, createdPath) != 0 && !secret_item_get_locked(item))
            secret_item_delete_sync(item, cancellable, nullptr);
    }
    freeItems(items);
    // True reports that the new secret was stored; the outcome of the deletions does not affect
    // it.
    return true;
}
