#include "KivoCommon/KivoCoreAPI.h"

#include <QCoreApplication>
#include <QVariant>

void publishKivoCoreApi(KivoCoreAPI* api)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->setProperty(kKivoCoreApiProperty, QVariant::fromValue(static_cast<void*>(api)));
}

KivoCoreAPI* kivoCoreApi()
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    // Stored as the interface pointer itself, so the cast back is exact.
    return static_cast<KivoCoreAPI*>(app->property(kKivoCoreApiProperty).value<void*>());
}
