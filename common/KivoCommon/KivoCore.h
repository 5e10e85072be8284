#pragma once

#include "KivoCommon/KivoCoreAPI.h"

// The program's one core service object.
//
// create() makes it (a second call returns the same object) and publishes it
// as the application property "KivoCoreAPI"; instance() is null before that.
// The object lives until the process ends. Stateless: every call works out
// its answer afresh, so any thread may use it.
class KivoCore final : public KivoCoreAPI
{
public:
    // Call on the main thread, once the application object exists.
    static KivoCore* create();
    static KivoCore* instance();

    QString dataDirectory() const override;
    QString applicationIdentifier() const override;
    QStringList firmwareDirectories() const override;
    QString firmwareDirectory() const override;

private:
    KivoCore() = default;
};
