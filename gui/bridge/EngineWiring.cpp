/*
 * Connects an engine's signals to the bridge by name at run time, so the engine may lack some of
 * them. Signals relayed unchanged come from a table, and three more are wired by hand because
 * their target differs. Each pair is looked up before it is connected, and the names that
 * succeeded are returned in that order.
 */
#include "gui/bridge/EngineWiring.h"

#include <QMetaMethod>

namespace EngineWiring {

namespace {

// Engine signal → bridge signal of the same arguments.
constexpr const char* Relays[][2] = {
    {"documentClosed(uint)", "documentClosed(uint)"},
    {"documentRead(uint)", "documentRead(uint)"},
    {"migrationStatusChanged()", "migrationStatusChanged()"},
    {"usingNewParameterSet()", "usingNewParameterSet()"},
    {"parameterUpdated()", "parameterUpdated()"},
    {"transactionsExecuted()", "transactionsExecuted()"},
    {"sipAndPuffError()", "sipAndPuffError()"},
    {"joystickShapingError()", "joystickShapingError()"},
    {"joystickShapingCommitComplete()", "joystickShapingCommitComplete()"},
    {"benchmarkResultReady(double,double)", "benchmarkResultReady(double,double)"},
    {"channelAdded(uint)", "channelAdded(uint)"},
    {"channelDeleted(uint)", "channelDeleted(uint)"},
    {"connectionStateChanged()", "connectionStateChanged()"},
};

QMetaMethod signalOf(const QObject* object, const char* signature)
{
    const int index = object->metaObject()->indexOfSignal(signature);
    // An unknown signature has index -1 and yields a default QMetaMethod, whose isValid() is
    // false; callers test for that.
    return index < 0 ? QMetaMethod() : object->metaObject()->method(index);
}

} // namespace

QStringList connectNotifications(QObject* engine, GuiIO* io)
{
    QStringList connected;
    for (const auto& relay : Relays) {
        const QMetaMethod from = signalOf(engine, relay[0]);
        const QMetaMethod to = signalOf(io, relay[1]);
        // A missing signal on either side skips just this row, and the loop goes on with the next.
        if (!from.isValid() || !to.isValid() || !QObject::connect(engine, from, io, to))
            continue;
        // name() holds no parameter list, so "documentClosed(uint)" is reported as
        // "documentClosed".
        connected.append(QString::fromLatin1(from.name()));
    }
    // Relays that change or drop what the engine says.
    if (signalOf(engine, "documentOpened(uint)").isValid()
        && QObject::connect(engine, SIGNAL(documentOpened(uint)), io, SLOT(engineDocumentOpened(uint))))
        connected.append(QStringLiteral("documentOpened"));
    // The bridge's signal takes no argument, so the engine's int is dropped on the way.
    if (signalOf(engine, "readyForApplicationClose(int)").isValid()
        && QObject::connect(engine, SIGNAL(readyForApplicationClose(int)), io, SIGNAL(readyForApplicationClose())))
        connected.append(QStringLiteral("readyForApplicationClose"));
    if (signalOf(engine, "updatesAvailable()").isValid()
        && QObject::connect(engine, SIGNAL(updatesAvailable()), io, SLOT(checkForUpdates())))
        connected.append(QStringLiteral("updatesAvailable"));
    return connected;
}

} // namespace EngineWiring
