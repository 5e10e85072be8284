#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>

// Calls a slot named at run time (the name without its signature); the
// slot's return value is not taken. False when no slot of that name takes
// these argument types.
inline bool invokeMethodByName(QObject* object, const QString& name,
                               Qt::ConnectionType type = Qt::AutoConnection)
{
    return QMetaObject::invokeMethod(object, name.toLocal8Bit().constData(), type);
}

template <typename A, typename B, typename C>
bool invokeMethodByName(QObject* object, const QString& name, Qt::ConnectionType type, const A& a, const B& b,
                        const C& c)
{
    return QMetaObject::invokeMethod(object, name.toLocal8Bit().constData(), type,
                                     QArgument<A>(QMetaType::typeName(qMetaTypeId<A>()), a),
                                     QArgument<B>(QMetaType::typeName(qMetaTypeId<B>()), b),
                                     QArgument<C>(QMetaType::typeName(qMetaTypeId<C>()), c));
}
