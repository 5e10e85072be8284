// The bridge's actions: each one engine task, enqueued and left to run.
#include "gui/bridge/GuiIO.h"

#include "gui/platform/CrashReporter.h"

#include "engine/core/QueueItem.h"

#include <QMetaObject>

#include <cstdlib>

// One action: the debug line names the call as written, the item carries
// the slot's name and copies of the arguments with their meta-type names.
#define ENQUEUE_IN_ENGINE(method, options, slot, call, ...)                                                  \
    enqueueAction(method, __LINE__, call,                                                                    \
                  QueueItem::make(QStringLiteral(slot), (options).priority, (options).notify, ##__VA_ARGS__), \
                  (options))

namespace {
// Turns calls from the GUI into tasks for the engine. A method packs its arguments into a
// QueueItem that names an engine slot, hands it to enqueueAction with its queue options and
// returns nothing, so the caller learns of the outcome elsewhere. The slot name, the argument
// order and the argument types are an agreement held in text and meta-type names, so a change to
// an engine slot has to be repeated here by hand. Two methods take another way:
// interruptChairTuning calls its slot directly, and crash enqueues a function instead of a slot
// name.
const QueueOptions Defaults;
// The braces fill the fields by position: priority, notify, flags. The macro hands priority and
// notify to the item and the whole set to enqueueAction, so a changed field can act in both
// places.
const QueueOptions Mute{QueuePriority::DEFAULT, QueueNotify::MUTE, QueueFlags::NONE};
} // namespace

// ---- connection and devices

void GuiIO::connect(QString macAddress)
{
    // The second argument is fixed to true here; a GUI caller chooses only the address. The call
    // text repeats the constant so that the debug line shows it.
    ENQUEUE_IN_ENGINE("GuiIO::connect", Defaults, "connect", "connect(macAddress, true)", macAddress, true);
}

void GuiIO::connectWithoutOpening(QString macAddress)
{
    ENQUEUE_IN_ENGINE("GuiIO::connectWithoutOpening", Defaults, "connectWithoutOpening",
                      "connectWithoutOpening(macAddress)", macAddress);
}

void GuiIO::disconnectRemoteConnection()
{
    // The slot takes a flag that the GUI does not offer; from here it is false each time.
    ENQUEUE_IN_ENGINE("GuiIO::disconnectRemoteConnection", Defaults, "disconnectRemoteConnection",
                      "disconnectRemoteConnection(false)", false);
}

void GuiIO::deviceSearch(QString message)
{
    ENQUEUE_IN_ENGINE("GuiIO::deviceSearch", Defaults, "deviceSearch", "deviceSearch(message)", message);
}

void GuiIO::forgetDevice(QString macAddress)
{
    ENQUEUE_IN_ENGINE("GuiIO::forgetDevice", Defaults, "forgetDevice", "forgetDevice(macAddress)", macAddress);
}

void GuiIO::repairDevice(QString macAddress)
{
    ENQUEUE_IN_ENGINE("GuiIO::repairDevice", Defaults, "repairDevice", "repairDevice(macAddress)", macAddress);
}

void GuiIO::setFriendlyName(QString name)
{
    ENQUEUE_IN_ENGINE("GuiIO::setFriendlyName", Defaults, "setFriendlyName", "setFriendlyName(name)", name);
}

void GuiIO::reboot()
{
    ENQUEUE_IN_ENGINE("GuiIO::reboot", Defaults, "reboot", "reboot()");
}

void GuiIO::runBluetoothBenchmark(uint size, uint latency, uint repeatCount)
{
    // All three values are uint, so swapping two of them would still compile. Keep them in the
    // order of the slot's parameters.
    ENQUEUE_IN_ENGINE("GuiIO::runBluetoothBenchmark", Defaults, "runBluetoothBenchmark",
                      "runBluetoothBenchmark(size, latency, repeatCount)", size, latency, repeatCount);
}

// ---- documents and files

void GuiIO::openFile(QString filename)
{
    // The slot is called "open", not openFile. This name must follow the engine, while the first
    // string only labels the debug line.
    ENQUEUE_IN_ENGINE("GuiIO::openFile", Defaults, "open", "open(filename)", filename);
}

void GuiIO::close(size_t handle)
{
    ENQUEUE_IN_ENGINE("GuiIO::close", Defaults, "close", "close(handle)", handle);
}

void GuiIO::saveFile(size_t handle)
{
    ENQUEUE_IN_ENGINE("GuiIO::saveFile", Defaults, "save", "save(handle)", handle);
}

void GuiIO::saveFileAs(size_t handle, QString filename)
{
    // The handle says which document is saved and the file name goes on as given, without the
    // URL-to-path step that importFirmware does.
    ENQUEUE_IN_ENGINE("GuiIO::saveFileAs", Defaults, "saveAs", "saveAs(handle, filename)", handle, filename);
}

void GuiIO::createBundleFile(QString bundleFilename, QList<QUrl> kciFileNames, QList<QUrl> firmwareFileNames)
{
    // The engine turns the URLs into paths itself.
    const QList<QUrl>& urlKciFileNames = kciFileNames;
    // These references copy nothing. They give the lists the names used in the call text, and the
    // copies are made when the item is built.
    const QList<QUrl>& urlFirmwareFileNames = firmwareFileNames;
    ENQUEUE_IN_ENGINE("GuiIO::createBundleFile", Defaults, "createBundleFileFromGui",
                      "createBundleFileFromGui(bundleFilename, urlKciFileNames, urlFirmwareFileNames)", bundleFilename,
                      urlKciFileNames, urlFirmwareFileNames);
}

void GuiIO::openWriteCloseBundleFile(QString filename)
{
    ENQUEUE_IN_ENGINE("GuiIO::openWriteCloseBundleFile", Defaults, "openWriteCloseBundleFile",
                      "openWriteCloseBundleFile(filename)", filename);
}

void GuiIO::dumpParameters(size_t handle)
{
    ENQUEUE_IN_ENGINE("GuiIO::dumpParameters", Defaults, "dumpParameters", "dumpParameters(handle)", handle);
}

// ---- chair program

void GuiIO::read(size_t handle)
{
    ENQUEUE_IN_ENGINE("GuiIO::read", Defaults, "read", "read(handle)", handle);
}

void GuiIO::write(size_t handle)
{
    ENQUEUE_IN_ENGINE("GuiIO::write", Defaults, "write", "write(handle)", handle);
}

void GuiIO::rebootInNormalMode()
{
    // The slot behind this is rebootAndRead, so the task covers a read as well as the reboot.
    ENQUEUE_IN_ENGINE("GuiIO::rebootInNormalMode", Defaults, "rebootAndRead", "rebootAndRead()");
}

void GuiIO::setLiveUpdate(bool state)
{
    // The slot takes two flags and the caller's state is the second one; the first is fixed to
    // false. Both are bool, so the compiler would not notice a swap.
    ENQUEUE_IN_ENGINE("GuiIO::setLiveUpdate", Defaults, "setLiveUpdate", "setLiveUpdate(false, state)", false, state);
}

void GuiIO::setTemporaryAccessLevel(int level)
{
    // The call returns without waiting for the slot, so code that follows it directly cannot count
    // on the new level yet.
    ENQUEUE_IN_ENGINE("GuiIO::setTemporaryAccessLevel", Defaults, "setTemporaryAccessLevel",
                      "setTemporaryAccessLevel(level)", level);
}

void GuiIO::migrateConfiguration(size_t handle, QString mrVersion)
{
    ENQUEUE_IN_ENGINE("GuiIO::migrateConfiguration", Defaults, "migrateConfiguration",
                      "migrateConfiguration(handle, mrVersion)", handle, mrVersion);
}

void GuiIO::checkIfConfigOversized(uint handle)
{
    // The handle is a uint here, while read and write take a size_t. The item records the type's
    // name along with the value, so the parameter type must stay the one the slot expects.
    ENQUEUE_IN_ENGINE("GuiIO::checkIfConfigOversized", Defaults, "checkIfConfigOversized",
                      "checkIfConfigOversized(handle)", handle);
}

void GuiIO::addChannel(uint handle, uint channelType, uint moduleKey, bool updateSelectedUID)
{
    // The handle, channelType and moduleKey are all uint, so only their order tells the slot which
    // is which.
    ENQUEUE_IN_ENGINE("GuiIO::addChannel", Defaults, "addChannel",
                      "addChannel(handle, channelType, moduleKey, updateSelectedUID)", handle, channelType, moduleKey,
                      updateSelectedUID);
}

void GuiIO::deleteChannel(uint handle, int section, uint UID, uint sortOrderID, bool updateSelectedUID)
{
    // UID and sortOrderID are neighbours of the same type; section is the one signed number among
    // them.
    ENQUEUE_IN_ENGINE("GuiIO::deleteChannel", Defaults, "deleteChannel",
                      "deleteChannel(handle, section, UID, sortOrderID, updateSelectedUID)", handle, section, UID,
                      sortOrderID, updateSelectedUID);
}

void GuiIO::updatePosition(uint handle, uint UID)
{
    ENQUEUE_IN_ENGINE("GuiIO::updatePosition", Defaults, "updatePosition", "updatePosition(handle, UID)", handle, UID);
}

void GuiIO::infoScreenForFunctionAndProfiles(QString info)
{
    ENQUEUE_IN_ENGINE("GuiIO::infoScreenForFunctionAndProfiles", Defaults, "infoScreenForFunctionAndProfiles",
                      "infoScreenForFunctionAndProfiles(info)", info);
}

void GuiIO::clearStore()
{
    ENQUEUE_IN_ENGINE("GuiIO::clearStore", Defaults, "clearStore", "clearStore()");
}

// ---- chair configurations

void GuiIO::storeChairConfig(uint slot)
{
    // The last argument is this method's slot number. The macro has a parameter of the same name,
    // but that one stands for the slot-name string, and the number travels in the variable
    // arguments, so the two do not mix.
    ENQUEUE_IN_ENGINE("GuiIO::storeChairConfig", Defaults, "storeChairConfig", "storeChairConfig(slot)", slot);
}

void GuiIO::restoreChairConfig(uint slot)
{
    ENQUEUE_IN_ENGINE("GuiIO::restoreChairConfig", Defaults, "restoreChairConfig", "restoreChairConfig(slot)", slot);
}

void GuiIO::deleteChairConfig(uint slot)
{
    ENQUEUE_IN_ENGINE("GuiIO::deleteChairConfig", Defaults, "deleteChairConfig", "deleteChairConfig(slot)", slot);
}

void GuiIO::resetToOEMDefaults()
{
    // The engine's slot says restore where this method says reset; the string has to keep the
    // engine's word.
    ENQUEUE_IN_ENGINE("GuiIO::resetToOEMDefaults", Defaults, "restoreOEMDefaults", "restoreOEMDefaults()");
}

// ---- firmware

void GuiIO::upgrade(QString nodeSerialNumber)
{
    // Upgrades the one node with this serial number; upgradeAll uses a slot of its own and is not
    // a loop over this one.
    ENQUEUE_IN_ENGINE("GuiIO::upgrade", Defaults, "firmwareUpgradeNode", "firmwareUpgradeNode(nodeSerialNumber)",
                      nodeSerialNumber);
}

void GuiIO::upgradeAll()
{
    ENQUEUE_IN_ENGINE("GuiIO::upgradeAll", Defaults, "firmwareUpgradeAll", "firmwareUpgradeAll()");
}

void GuiIO::rebootInFirmwareUpgradeMode()
{
    ENQUEUE_IN_ENGINE("GuiIO::rebootInFirmwareUpgradeMode", Defaults, "rebootInFirmwareUpgradeMode",
                      "rebootInFirmwareUpgradeMode()");
}

void GuiIO::importFirmware(QList<QUrl> urlFilenames)
{
    // Only local files reach the engine; anything else is dropped quietly.
    QStringList localfilenames;
    for (const QUrl& url : urlFilenames)
        if (url.isLocalFile())
            localfilenames.append(url.toLocalFile());
    ENQUEUE_IN_ENGINE("GuiIO::importFirmware", Defaults, "importFirmware", "importFirmware(localfilenames)",
                      localfilenames);
}

// ---- tuning

void GuiIO::configureALCTuning()
{
    ENQUEUE_IN_ENGINE("GuiIO::configureALCTuning", Defaults, "configureALCTuning", "configureALCTuning()");
}

void GuiIO::startALCTuning()
{
    // Enqueues the start alone. It does not call configureALCTuning first; that is a separate task
    // for the caller to request.
    ENQUEUE_IN_ENGINE("GuiIO::startALCTuning", Defaults, "startALCTuning", "startALCTuning()");
}

void GuiIO::configureGyroTuning()
{
    ENQUEUE_IN_ENGINE("GuiIO::configureGyroTuning", Defaults, "configureGyroTuning", "configureGyroTuning()");
}

void GuiIO::startGyroTuning()
{
    // As with the ALC pair, configuring and starting are two independent items.
    ENQUEUE_IN_ENGINE("GuiIO::startGyroTuning", Defaults, "startGyroTuning", "startGyroTuning()");
}

void GuiIO::startSipAndPuffTuning()
{
    ENQUEUE_IN_ENGINE("GuiIO::startSipAndPuffTuning", Defaults, "startSipAndPuffTuning", "startSipAndPuffTuning()");
}

void GuiIO::startJoystickShaping(uint8_t nodeId)
{
    // The id is a uint8_t, so 0 to 255 can be passed on; a C++ caller giving 256 would send 0.
    ENQUEUE_IN_ENGINE("GuiIO::startJoystickShaping", Defaults, "startJoystickShaping", "startJoystickShaping(nodeId)",
                      nodeId);
}

void GuiIO::queuedInterruptChairTuning()
{
    // The interruption takes its turn in the queue like other work, and it is the one slot call
    // here that uses the Mute options.
    ENQUEUE_IN_ENGINE("GuiIO::queuedInterruptChairTuning", Mute, "interruptChairTuning", "interruptChairTuning()");
}

void GuiIO::interruptChairTuning()
{
    // A direct connection runs the slot at once on the calling thread, past the queue, and returns
    // when the slot has ended. The slot must therefore cope with running beside the engine's own
    // thread. It is looked up by name at run time, so it has to stay invokable under this name.
    QMetaObject::invokeMethod(m_engine->engineObject(), "interruptChairTuning", Qt::DirectConnection);
}

// ---- logs and statistics

void GuiIO::clearLog()
{
    ENQUEUE_IN_ENGINE("GuiIO::clearLog", Defaults, "clearLog", "clearLog()");
}

void GuiIO::resetStats(QString group)
{
    ENQUEUE_IN_ENGINE("GuiIO::resetStats", Defaults, "resetStats", "resetStats(group)", group);
}

void GuiIO::exportLogs()
{
    ENQUEUE_IN_ENGINE("GuiIO::exportLogs", Defaults, "exportLogs", "exportLogs()");
}

// ---- settings and application

void GuiIO::setLanguage(QString localeName)
{
    ENQUEUE_IN_ENGINE("GuiIO::setLanguage", Defaults, "setLanguage", "setLanguage(localeName)", localeName);
}

void GuiIO::checkForUpdates()
{
    ENQUEUE_IN_ENGINE("GuiIO::checkForUpdates", Defaults, "checkForUpdates", "checkForUpdates()");
}

void GuiIO::applicationWantsToClose()
{
    // This only passes the wish on; nothing is closed when the call returns.
    ENQUEUE_IN_ENGINE("GuiIO::applicationWantsToClose", Defaults, "applicationWantsToClose",
                      "applicationWantsToClose()");
}

void GuiIO::crash()
{
    // The crash comes when the item is run, not inside this call. The lambda captures nothing, so
    // it does not depend on the bridge, and the item goes to the engine without enqueueAction and
    // its debug line.
    m_engine->enqueue(QueueItem::function(
        [](KivoEngine*) { CrashReporter::crashNow(QStringLiteral("requested from the developer menu")); },
        QueuePriority::DEFAULT, QueueNotify::MUTE));
}
