#include "KivoCommon/system/ContainerBase.h"

ContainerBase::ContainerBase(QObject* parent)
    : QObject(parent)
{
    registerMetaTypes();
}

ContainerBase::~ContainerBase() = default;

void ContainerBase::registerMetaTypes()
{
    // Thread-safe initialisation of a local static: once per process.
    static const bool registered = [] {
        qRegisterMetaType<std::shared_ptr<QObject>>("std::shared_ptr<QObject>");
        qRegisterMetaType<size_t>("size_t");
        return true;
    }();
    (void)registered;
}
