#pragma once

#include <QMetaType>
#include <QObject>

#include <cstddef>
#include <memory>

Q_DECLARE_METATYPE(std::shared_ptr<QObject>)

// The signals of every Container<T>: observers connect here and receive each
// element as a std::shared_ptr<QObject>, so one observer serves every element
// type. The argument shares ownership of the element, so it stays alive while
// a receiver handles it even after it left the list.
//
// The first container made registers "std::shared_ptr<QObject>" and "size_t"
// with Qt's type system, so queued receivers work without the engine's set-up.
//
// Thread affinity: belongs to the thread that made it (the owner changes the
// list there); receivers on other threads get the signals queued.
class ContainerBase : public QObject
{
    Q_OBJECT

public:
    explicit ContainerBase(QObject* parent = nullptr);
    ~ContainerBase() override;

    // Registers the signal argument types once per process; any thread.
    static void registerMetaTypes();

signals:
    void added(std::shared_ptr<QObject> item);
    void removed(std::shared_ptr<QObject> item);
    void inserted(std::shared_ptr<QObject> item, size_t pos);
};
