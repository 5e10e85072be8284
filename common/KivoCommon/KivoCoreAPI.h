#pragma once

#include <QString>
#include <QStringList>

// The core services: paths and version texts. Every operation returns a
// fresh value and never fails.
//
// Start-up publishes the one implementation (KivoCore) as the application
// property "KivoCoreAPI"; readers fetch it with kivoCoreApi() and must cope
// with null (no core, e.g. in tools and tests).
// Implementations are callable from any thread.
class KivoCoreAPI
{
public:
    virtual ~KivoCoreAPI() = default;

    // The per-user writable application-data folder, absolute; created with
    // its parents when missing (returned even when that fails).
    virtual QString dataDirectory() const = 0;

    // "<appProgramIdentifier> <application version>", e.g. "Kivo Studio PC 2025.2.0".
    virtual QString applicationIdentifier() const = 0;

    // The existing folders that hold firmware image files, without duplicates,
    // in a fixed order: the data folder's "firmware" (created when missing),
    // then the documents folder's "Kivo Studio/firmware" and the program
    // folder's "firmware" when they exist.
    virtual QStringList firmwareDirectories() const = 0;

    // The first of firmwareDirectories(), where downloads go; never empty.
    virtual QString firmwareDirectory() const = 0;
};

// The application property that carries the core (a void* in a QVariant).
constexpr const char* kKivoCoreApiProperty = "KivoCoreAPI";

// Stores api (or null) as the application property; call on the main thread.
void publishKivoCoreApi(KivoCoreAPI* api);

// The published core, or null when there is none (or no application object).
KivoCoreAPI* kivoCoreApi();
