#pragma once

#include "engine/core/QueueOptions.h"

#include <QGenericArgument>
#include <QMetaType>
#include <QString>
#include <QVariantList>

#include <array>
#include <functional>
#include <vector>

class KivoEngine;

// One task of the engine's queue: the name of the engine slot to invoke with
// up to ten arguments, or a function object run instead ("functor"). The
// item owns copies of its arguments, made and destroyed through the Qt
// meta-type system by type name; it is moved, never copied.
class QueueItem
{
public:
    static constexpr int ArgumentSlots = 10;
    using Function = std::function<void(KivoEngine*)>;

    // {data, name}: the layout of a generic argument, handed on unchanged.
    struct Argument
    {
        void* data = nullptr;
        const char* typeName = nullptr;
    };

    QueueItem() = default;
    ~QueueItem();
    QueueItem(QueueItem&& other) noexcept;
    QueueItem& operator=(QueueItem&& other) noexcept;
    QueueItem(const QueueItem&) = delete;
    QueueItem& operator=(const QueueItem&) = delete;

    // A slot call; every argument type must be a registered meta-type.
    template <typename... Args>
    static QueueItem make(const QString& name, int priority, int notify, const Args&... args)
    {
        static_assert(sizeof...(Args) <= ArgumentSlots, "an engine slot takes at most ten arguments");
        QueueItem item;
        item.m_name = name;
        item.m_priority = priority;
        item.m_notify = notify;
        item.m_arguments.reserve(ArgumentSlots);
        (item.addArgument(qMetaTypeId<Args>(), &args), ...);
        item.m_arguments.resize(ArgumentSlots);
        return item;
    }
    // A slot call from values known at run time (a command line, a script);
    // each value's own type is the argument's type. At most ten.
    static QueueItem fromVariants(const QString& name, int priority, int notify, const QVariantList& values);
    static QueueItem function(Function function, int priority = QueuePriority::DEFAULT,
                              int notify = QueueNotify::DEFAULT);

    const QString& name() const { return m_name; }
    const std::vector<Argument>& arguments() const { return m_arguments; }
    // The arguments as the meta-object system takes them; empty slots are null.
    std::array<QGenericArgument, ArgumentSlots> genericArguments() const;
    bool hasFunction() const { return static_cast<bool>(m_function); }
    const Function& callable() const { return m_function; }
    int priority() const { return m_priority; }
    int notify() const { return m_notify; }
    void setNotify(int notify) { m_notify = notify; }

    // Empties the name and destroys every argument value; the function,
    // priority and notify stay.
    void clear();

private:
    void addArgument(int typeId, const void* value);
    void takeFrom(QueueItem& other) noexcept;

    QString m_name;
    std::vector<Argument> m_arguments;
    Function m_function;
    int m_priority = QueuePriority::DEFAULT;
    int m_notify = QueueNotify::DEFAULT;
};
