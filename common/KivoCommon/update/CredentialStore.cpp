// glib's headers use "signals" as a member name, which Qt defines as a
// keyword: libsecret comes before any Qt header.
#include <libsecret/secret.h>

#include "KivoCommon/update/CredentialStore.h"

#include <QByteArray>
#include <QHash>

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace {

// The attribute name must match the "target" argument passed in write(), read() and remove(). With
// SECRET_SCHEMA_NONE the schema name takes part in the match too, so changing it would leave
// stored secrets unfound.
const SecretSchema* schema()
{
    static const SecretSchema instance = {
        "com.kivo.Studio.Credential",
        SECRET_SCHEMA_NONE,
        {
            {"target", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &instance;
}

// Leaves Undecided once, by the first use or by forceMemoryBackend(), and no code here sets it
// back.
enum State { Undecided, UseSecretService, UseMemory };
std::atomic<int> g_state{Undecided};
std::mutex g_decideMutex;

// Secrets held here last only as long as the process.
struct MemoryStore
{
    std::mutex mutex;
    QHash<QString, QByteArray> secrets;
};

MemoryStore& memory()
{
    static MemoryStore instance;
    return instance;
}

bool secretServiceAnswers()
{
    // Without a session bus GDBus would try to start one.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // An empty variable counts as no bus.
    if (!bus || !*bus)
        return false;
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    if (error)
        g_error_free(error);
    if (!service)
        return false;
    // Only the answer matters, so the reference is dropped at once.
    g_object_unref(service);
    return true;
}

// Decides on first use and keeps the answer, so writes and later reads go to the same place. Later
// calls need only the atomic load.
bool useSecretService()
{
    int state = g_state.load();
    if (state == Undecided) {
        std::lock_guard<std::mutex> lock(g_decideMutex);
        // Read again under the lock: another thread may have decided while this one waited, and
        // the probe should not run twice.
        state = g_state.load();
        if (state == Undecided) {
            state = secretServiceAnswers() ? UseSecretService : UseMemory;
            g_state = state;
        }
    }
    return state == UseSecretService;
}

// Overwritten before release, so the cleartext does not linger on the heap.
void wipe(QByteArray& bytes)
{
    bytes.fill('\0');
    bytes.clear();
}

} // namespace

CredentialStore::Backend CredentialStore::backend()
{
    return useSecretService() ? Backend::SecretService : Backend::Memory;
}

void CredentialStore::forceMemoryBackend()
{
    // Waits for a probe in progress, whose result would otherwise overwrite the forced choice.
    std::lock_guard<std::mutex> lock(g_decideMutex);
    g_state = UseMemory;
}

bool CredentialStore::write(const QString& target, const QString& secret)
{
    QByteArray bytes = secret.toUtf8();
    if (!useSecretService()) {
        std::lock_guard<std::mutex> lock(memory().mutex);
        QByteArray& slot = memory().secrets[target];
        // Clears the bytes of an earlier secret for the same target before they are replaced.
        wipe(slot);
        slot = bytes;
        // QByteArray shares its buffer on assignment. Detaching gives the slot its own copy, so
        // the wipe below overwrites the buffer of bytes itself.
        slot.detach();
        wipe(bytes);
        return true;
    }
    const QByteArray targetBytes = target.toUtf8();
    GError* error = nullptr;
    // The target serves as both the item's label and its lookup attribute; the null ends the
    // attribute list.
    const gboolean stored = secret_password_store_sync(
        schema(), SECRET_COLLECTION_DEFAULT, targetBytes.constData(), bytes.constData(),
        nullptr, &error, "target", targetBytes.constData(), nullptr);
    wipe(bytes);
    if (error)
        g_error_free(error);
    return stored;
}

// A null string means that nothing was found or that the lookup failed; the two are not told
// apart.
QString CredentialStore::read(const QString& target) const
{
    if (!useSecretService()) {
        std::lock_guard<std::mutex> lock(memory().mutex);
        const auto found = memory().secrets.constFind(target);
        return found == memory().secrets.constEnd() ? QString() : QString::fromUtf8(*found);
    }
    const QByteArray targetBytes = target.toUtf8();
    GError* error = nullptr;
    gchar* secret = secret_password_lookup_sync(schema(), nullptr, &error,
                                                "target", targetBytes.constData(), nullptr);
    if (error)
        g_error_free(error);
    if (!secret)
        return QString();
    const QString text = QString::fromUtf8(secret);
    // The lookup result belongs to the caller, and this call clears it before freeing.
    secret_password_free(secret);
    return text;
}

bool CredentialStore::remove(const QString& target)
{
    if (!useSecretService()) {
        std::lock_guard<std::mutex> lock(memory().mutex);
        auto found = memory().secrets.find(target);
        if (found != memory().secrets.end()) {
            wipe(*found);
            memory().secrets.erase(found);
        }
        return true;
    }
    const QByteArray targetBytes = target.toUtf8();
    GError* error = nullptr;
    secret_password_clear_sync(schema(), nullptr, &error, "target", targetBytes.constData(), nullptr);
    // Success is judged by the error, not by the return value, which is also false when nothing
    // matched. Removing an unknown target therefore succeeds, as in the memory branch.
    const bool ok = !error;
    if (error)
        g_error_free(error);
    return ok;
}
