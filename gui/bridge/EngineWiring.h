#pragma once

#include "gui/bridge/GuiIO.h"

#include <QObject>
#include <QStringList>

// The engine's signals into the bridge, for the engine and for any stand-in
// that declares the same signals.
namespace EngineWiring {

// Document and state notifications: automatic connections, so they reach
// the bridge queued on the GUI thread when the engine runs on its own. The
// relayed signals are connected by name: those the engine does not declare
// (yet) are left out. Returns the names of the relays connected.
QStringList connectNotifications(QObject* engine, GuiIO* io);

// The fourteen request, progress and task signals: direct connections, so
// the bridge's receivers run on the emitting (engine) thread and a request
// holds that thread until the user answers.
template <typename Engine>
void connectRequests(Engine* engine, GuiIO* io)
{
    const auto direct = Qt::DirectConnection;
    QObject::connect(engine, &Engine::question, io, &GuiIO::question, direct);
    QObject::connect(engine, &Engine::notification, io, &GuiIO::notification, direct);
    QObject::connect(engine, &Engine::saveFileNameRequest, io, &GuiIO::saveFileNameRequest, direct);
    QObject::connect(engine, &Engine::taskStarted, io, &GuiIO::taskStarted, direct);
    QObject::connect(engine, &Engine::taskFinished, io, &GuiIO::taskFinished, direct);
    QObject::connect(engine, &Engine::progressStart, io, &GuiIO::setupPB, direct);
    QObject::connect(engine, &Engine::progressFinish, io, &GuiIO::clearPB, direct);
    QObject::connect(engine, &Engine::progressUpdate, io, &GuiIO::updatePB, direct);
    QObject::connect(engine, &Engine::multipleProgressStart, io, &GuiIO::startMultiplePB, direct);
    QObject::connect(engine, &Engine::multipleProgressFinish, io, &GuiIO::finishMultiplePB, direct);
    QObject::connect(engine, &Engine::multipleProgressStepCountChanged, io, &GuiIO::setMultiplePBStepCount, direct);
    QObject::connect(engine, &Engine::startSequence, io, &GuiIO::startSequence, direct);
    QObject::connect(engine, &Engine::stopSequence, io, &GuiIO::stopSequence, direct);
    QObject::connect(engine, &Engine::enqueuedButBusy, io, &GuiIO::busy, direct);
}

template <typename Engine>
void connectAll(Engine* engine, GuiIO* io)
{
    connectNotifications(engine, io);
    connectRequests(engine, io);
}

} // namespace EngineWiring
