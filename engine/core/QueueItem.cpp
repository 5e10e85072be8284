/*
 * Builds, moves and destroys queue items whose arguments are untyped copies made by QMetaType. The
 * factory functions here fill a fresh item, takeFrom hands its raw pointers to another item, and
 * clear destroys them through the type name stored beside each one.
 */
#include "engine/core/QueueItem.h"

#include <utility>

QueueItem::~QueueItem()
{
    clear();
}

QueueItem::QueueItem(QueueItem&& other) noexcept
{
    takeFrom(other);
}

QueueItem& QueueItem::operator=(QueueItem&& other) noexcept
{
    if (this != &other) {
        // The values held so far must be destroyed first, as takeFrom overwrites the list that
        // holds their only pointers.
        clear();
        takeFrom(other);
    }
    return *this;
}

void QueueItem::takeFrom(QueueItem& other) noexcept
{
    m_name = std::move(other.m_name);
    other.m_name.clear();
    m_arguments = std::move(other.m_arguments);
    // The source must end with no arguments, or both destructors would destroy the same values.
    other.m_arguments.clear();
    m_function = std::move(other.m_function);
    other.m_function = nullptr;
    m_priority = std::exchange(other.m_priority, QueuePriority::DEFAULT);
    m_notify = std::exchange(other.m_notify, QueueNotify::DEFAULT);
}

QueueItem QueueItem::function(Function function, int priority, int notify)
{
    QueueItem item;
    item.m_name = QStringLiteral("functor");
    item.m_function = std::move(function);
    item.m_priority = priority;
    item.m_notify = notify;
    return item;
}

QueueItem QueueItem::fromVariants(const QString& name, int priority, int notify, const QVariantList& values)
{
    QueueItem item;
    item.m_name = name;
    item.m_priority = priority;
    item.m_notify = notify;
    for (int i = 0; i < values.size() && i < ArgumentSlots; ++i)
        item.addArgument(values.at(i).userType(), values.at(i).constData());
    // Pads with null entries up to ten: three values give three filled slots and seven null ones,
    // which clear and genericArguments skip.
    item.m_arguments.resize(ArgumentSlots);
    return item;
}

void QueueItem::addArgument(int typeId, const void* value)
{
    m_arguments.push_back({QMetaType::create(typeId, value), QMetaType::typeName(typeId)});
}

std::array<QGenericArgument, QueueItem::ArgumentSlots> QueueItem::genericArguments() const
{
    std::array<QGenericArgument, ArgumentSlots> generic;
    for (size_t i = 0; i < m_arguments.size() && i < generic.size(); ++i)
        if (m_arguments[i].typeName)
            generic[i] = QGenericArgument(m_arguments[i].typeName, m_arguments[i].data);
    return generic;
}

void QueueItem::clear()
{
    m_name.clear();
    for (Argument& argument : m_arguments)
        if (argument.data)
            QMetaType::destroy(QMetaType::type(argument.typeName), argument.data);
    m_arguments.clear();
}
