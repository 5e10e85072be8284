// The chair's stored configurations: the slots as the remote system lists
// them, storing the current configuration into a slot (and making it the
// default), restoring a slot, and restoring the default slot.
#include "engine/core/KivoEngine.h"

#include "engine/core/EngineException.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/values/FeatureVersion.h"
#include "KivoCommon/kivoparams/values/ScalarValue.h"
#include "KivoCommon/system/System.h"
#include "comms/link/Connection.h"
#include "comms/link/KivoWheelchairConnection.h"
#include "comms/messages/ChairConfigMessages.h"
#include "comms/messages/ParameterStoreMessages.h"

#include <cmath>

namespace {

// Used both to find the default-slot parameter in the document and to build the id written to the
// chair, so the two must agree.
constexpr uint8_t ProgramPrefix = 1;
// One packet, one scalar; the heartbeat adds the user-function and gyro fields.
constexpr uint8_t OneScalarFlags = KivoComms::WriteFirstPacket | KivoComms::WriteLastPacket;

// Has to pass before a slot number is cast to int for a request. A negative number converted to
// uint arrives here as a huge one and fails the upper bound.
bool isSlotNumber(uint slot)
{
    return slot >= uint(Kivo::ChairConfigSlot::FirstSlot) && slot <= uint(Kivo::ChairConfigSlot::LastSlot);
}

// The chair acknowledged a store or restore: any status reply that decoded,
// whatever its code (the copy itself tells how it went).
bool acknowledged(const std::unique_ptr<KivoComms::GenericStatusResponse>& reply)
{
    return reply && reply->status == KivoComms::RecvType::Decoded;
}

// The slot's entry, or null: the container holds all eight only after a read.
std::shared_ptr<Kivo::ChairConfigSlot> slotEntry(const Kivo::System& system, int slot)
{
    for (const auto& entry : system.chairConfigs()->snapshot())
        if (entry && entry->chairConfigSlotID() == slot)
            return entry;
    return nullptr;
}

} // namespace

// The common gate of storing and of both restores. The two checks report by throwing; the
// exception is turned into the task's error here, so a caller just returns on false. The access
// level is checked first, so a refused user never gets as far as the normal-mode step.
bool KivoEngine::normalModeAt(int accessLevel)
{
    try {
        requireAccessLevel(accessLevel);
        init_normalMode(true);
    } catch (const EngineException& failure) {
        failure.saveTo(this);
        return false;
    }
    return true;
}

// Hands out the remote system only if it supports chair configurations. The argument is the code
// reported when there is no system at all: storing and restoring pass GenericOperationError and
// leave early, while reading passes ChairConfigsNotSupported, which sends a missing system through
// the same warnings as an unsupported one.
std::shared_ptr<Kivo::System> KivoEngine::chairConfigSystem(int noSystemCode)
{
    const auto system = remoteSystem();
    if (!system && noSystemCode != EngineError::ChairConfigsNotSupported) {
        setTaskErrorCode(noSystemCode);
        return nullptr;
    }
    // The version must match exactly; a higher one is refused just like a lower one.
    if (!system || system->featureVersion()->chairConfigurationFeatureVersion() != ChairConfigFeatureVersion) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::chairConfigSystem", 6419)
                                         << "Chair configs function requested but system doesn't support it.";
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::chairConfigSystem", 6421)
                                         << "This system does not support Chair Configuration operations.";
        setTaskErrorCode(EngineError::ChairConfigsNotSupported);
        return nullptr;
    }
    return system;
}

// Asks the chair once which slots are used, then once per used slot for its name. It needs no
// access level, so it enters normal mode directly instead of through normalModeAt.
bool KivoEngine::readChairConfigs()
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::readChairConfigs", 6410) << "KivoEngine::readChairConfigs";
    try {
        init_normalMode(true);
    } catch (const EngineException& failure) {
        failure.saveTo(this);
        return false;
    }
    const auto system = chairConfigSystem(EngineError::ChairConfigsNotSupported);
    if (!system)
        return false;
    const auto link = connection();
    const auto valid = link ? link->sync_transaction<KivoComms::RequestValidChairConfigs>() : nullptr;
    std::vector<std::shared_ptr<Kivo::ChairConfigSlot>> configs;
    // No answer is no failure: the configs stay as they were.
    if (KivoComms::isReplyOk(valid)) {
        for (int slot = Kivo::ChairConfigSlot::FirstSlot; slot <= Kivo::ChairConfigSlot::LastSlot; ++slot) {
            // The used flags are counted from one below the slot number: slot 3 is looked up at 2.
            const bool empty = !valid->slotUsed(slot - 1);
            QString name;
            if (!empty) {
                const auto reply = link->sync_transaction<KivoComms::RequestChairConfigName>(slot);
                // A name that does not arrive does not stop the read: the slot is listed as used
                // but unnamed, a case restoreChairConfig has its own wording for.
                if (KivoComms::isReplyOk(reply))
                    name = QString::fromStdString(reply->name).trimmed();
            }
            configs.push_back(std::make_shared<Kivo::ChairConfigSlot>(slot, empty, name));
        }
    }
    system->updateChairConfigs(std::move(configs));
    return taskSucceeded();
}

// Works in two stages: the chair copies its current configuration into the slot, then the slot
// number is written as the default. If the second stage fails, the operation is reported as failed
// although the copy has been made.
bool KivoEngine::storeChairConfig(uint toSlot)
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::storeChairConfig", 6460) << "KivoEngine::storeChairConfig";
    if (!normalModeAt(ChairConfigStoreAccessLevel))
        return false;
    if (!isSlotNumber(toSlot)) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::storeChairConfig", 6469)
                                         << "Invalid slot specified for storing";
        setTaskErrorCode(EngineError::GenericOperationError);
        return false;
    }
    if (!chairConfigSystem(EngineError::GenericOperationError))
        return false;
    const auto link = connection();
    // Without a link the reply is null, which takes the same path as a chair that did not
    // acknowledge. An acknowledgement only means the request was received; the outcome comes from
    // the tracking below.
    if (!acknowledged(link ? link->sync_transaction<KivoComms::StoreChairConfig>(int(toSlot)) : nullptr)) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::storeChairConfig", 6479)
                                         << "Store chair config failed to start";
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::storeChairConfig", 6481) << "store config not started";
        setTaskErrorCode(EngineError::ChairConfigOperationFailed);
        return false;
    }
    qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::storeChairConfig", 6485) << "Storing chair config to slot"
                                   << toSlot;
    startProgress(qtTrId("KivoEngine.status.store.config").arg(toSlot), Progress);
    // The task's state is asked as well as the result, so an error recorded during the copy also
    // keeps the default from being changed.
    if (!chairConfigsTracking(false) || taskFailed())
        return false;
    // The copy is done; only now does the slot become the default.
    if (!writeDefaultChairConfigSlot(toSlot)) {
        setTaskErrorCode(EngineError::ChairConfigOperationFailed);
        return false;
    }
    return taskSucceeded();
}

// Writes the slot number to the chair as a single scalar, in the message form the session's write
// version calls for, and then records it in the document's parameter. It sets no error code
// itself; storeChairConfig does that on false.
bool KivoEngine::writeDefaultChairConfigSlot(uint slot)
{
    KivoComms::HeartbeatStateInfo state;
    // Without a session record this value stays, neither write below is sent, and the null reply
    // ends in the refusal branch.
    int32_t version = Kivo::Connection::WriteVersionUnknown;
    if (const auto record = connectionRecord()) {
        version = record->writeVersion.load();
        // The heartbeat reply is locked only within this block. Its state is copied out, so the
        // lock is released before any transaction goes out.
        const auto last = record->lockedHeartbeatReply();
        if (*last)
            state = (*last)->stateInfo();
    }
    // Comes before the slot number is sent, so a failure here leaves the chair's default
    // untouched.
    if (!writeProgramModificationParameters(state))
        return false;
    uint8_t flags = OneScalarFlags;
    // The optional fields are flagged only when the last heartbeat vouched for them. With a valid
    // active function but flag5Bit1 clear, the flags are first packet, last packet and user
    // function.
    if (state.activeFunctionValid)
        flags |= KivoComms::WriteUserFunction;
    if (state.flag5Bit1)
        flags |= KivoComms::WriteGyroState;
    // The chair's document must hold the parameter to record what it wrote;
    // its kind says how the slot number is put in the word.
    const auto system = remoteSystem();
    const auto set = system ? system->parameterSet() : nullptr;
    const auto parameter = set ? set->findParameter(Kivo::PId(DefaultChairConfigBaseId, ProgramPrefix, false)) : nullptr;
    if (!parameter)
        return false;
    // Converts from the displayed number to the stored word; restoreOEMDefaults makes the opposite
    // conversion when it reads the slot back.
    const Kivo::ScalarValue word = Kivo::Parameter::fromDisplayDouble(parameter.get(), double(slot));
    std::vector<KivoComms::ScalarParameter> scalar{
        {Kivo::PId::fullId(DefaultChairConfigBaseId, ProgramPrefix), uint32_t(word.raw())}};
    const auto link = connection();
    std::unique_ptr<KivoComms::WriteParamsReply> reply;
    if (link && version == Kivo::Connection::WriteParamsVersion) {
        reply = link->sync_transaction<KivoComms::WriteParams>(uint16_t(0), uint16_t(1), flags, std::move(scalar));
    } else if (link && version == Kivo::Connection::WriteParamsV2Version) {
        // This form also carries the function index, active user function and gyro state from the
        // heartbeat; the one above sends only the flags and the scalar.
        reply = link->sync_transaction<KivoComms::WriteParamsV2>(
            uint16_t(1), KivoComms::DataFlowControl(5), uint8_t(state.functionIndex), flags, std::move(scalar),
            uint8_t(state.activeUserFunction), KivoComms::GyroState(state.gyroState));
    }
    // A refusal leaves the chair's default as it was.
    if (!KivoComms::isWriteAccepted(reply)) {
        parameter->clearWrittenValue();
        return false;
    }
    // The document changes only after the chair accepted the write, so it does not show a default
    // the chair refused. After a store to slot 4, restoreOEMDefaults finds 4 here.
    parameter->setWordValue(word);
    parameter->markWritten();
    return true;
}

// Nothing on the chair is overwritten until the user has agreed. From then on the order matters:
// live update goes off, the restore is requested, and the tracking decides the result.
bool KivoEngine::restoreChairConfig(uint fromSlot)
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::restoreChairConfig", 6545)
                                      << "KivoEngine::restoreChairConfig";
    if (!normalModeAt(ChairConfigRestoreAccessLevel))
        return false;
    const auto system = chairConfigSystem(EngineError::GenericOperationError);
    if (!system)
        return false;
    if (!isSlotNumber(fromSlot)) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::restoreChairConfig", 6559)
                                         << "Invalid slot specified for restoring";
        setTaskErrorCode(EngineError::GenericOperationError);
        return false;
    }
    // Only the question's wording needs the name: a slot not read yet is unnamed.
    const auto entry = slotEntry(*system, int(fromSlot));
    const QString name = entry ? entry->chairConfigSlotName() : QString();
    const QString overwrite = qtTrId("gui.button.overwrite");
    const QString cancel = qtTrId("gui.button.cancel");
    // In the named text the slot name takes the first placeholder and the two buttons move to the
    // second and third, so the two messages number their placeholders differently.
    const QString message = name.isEmpty()
        ? qtTrId("gui.dialog.confirm.chair_configs_load_unnamed_as_current").arg(overwrite, cancel)
        : qtTrId("gui.dialog.confirm.chair_configs_load_named_as_current").arg(name, overwrite, cancel);
    // Button 1 is cancel and also the default answer, so a restore that nobody confirms does not
    // go ahead.
    if (askQuestion(qtTrId("gui.dialog.confirm.chair_configs_load_as_current.title"), message, {overwrite, cancel}, 1,
                    CommonDefs::DialogType_Query)
        == 1) {
        setTaskErrorCode(EngineError::OperationCancelled);
        return false;
    }
    // The chair's program is about to change under the document: no edit
    // goes to it from here on.
    setLiveUpdate(false, false);
    const auto link = connection();
    if (!acknowledged(link ? link->sync_transaction<KivoComms::RestoreChairConfig>(int(fromSlot)) : nullptr)) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::restoreChairConfig", 6580)
                                         << "Restore chair config failed to start";
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::restoreChairConfig", 6582)
                                         << "restore config not started";
        setTaskErrorCode(EngineError::ChairConfigOperationFailed);
        return false;
    }
    qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::restoreChairConfig", 6587)
                                   << "Restoring chair config from slot" << fromSlot;
    startProgress(qtTrId("KivoEngine.status.restore.config").arg(fromSlot), Progress);
    return chairConfigsTracking(true);
}

// Shared ending for the cases where restoreOEMDefaults has no usable default slot. The dialog
// carries the explanation, and the constant false lets the caller return the call directly.
bool KivoEngine::unableToRestore()
{
    showNotification(CommonDefs::DialogType_Info, qtTrId("gui.dialog.unable_to_restore_title"),
                     qtTrId("gui.dialog.unable_to_restore"));
    setTaskFailed();
    return false;
}

// Takes the default slot from the document rather than asking the chair, so it depends on an
// earlier read of the program and of the slot list. If either is missing it ends in
// unableToRestore before any question is asked.
bool KivoEngine::restoreOEMDefaults()
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::restoreOEMDefaults", 6601)
                                      << "KivoEngine::restoreOEMDefaults";
    if (!normalModeAt(ChairConfigRestoreAccessLevel))
        return false;
    const auto system = chairConfigSystem(EngineError::GenericOperationError);
    if (!system)
        return false;
    // A program held as the invalid set can still name its default slot, so that set serves as the
    // fallback.
    std::shared_ptr<Kivo::ParameterSet> set = system->parameterSet();
    if (!set)
        set = system->invalidParameterSet();
    if (!set) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::restoreOEMDefaults", 6617)
                                         << "you must read from the system first";
        return unableToRestore();
    }
    const auto parameter = set->findParameter(Kivo::PId(DefaultChairConfigBaseId, ProgramPrefix, false));
    if (!parameter)
        return unableToRestore();
    // Rounding to the nearest whole number keeps a conversion result such as 2.9999 from being cut
    // down to slot 2.
    const long slot = std::lround(Kivo::Parameter::toDisplayDouble(parameter.get(), parameter->wordValue()));
    // A negative number is raised to 0 before the unsigned conversion: -2 is tested as 0, not as
    // 4294967294. The entry is null if the number is out of range or the slot list has not been
    // read.
    const auto entry = isSlotNumber(uint(std::max(slot, 0L))) ? slotEntry(*system, int(slot)) : nullptr;
    if (!entry || entry->isChairConfigSlotEmpty())
        return unableToRestore();
    const QString overwrite = qtTrId("gui.button.overwrite");
    const QString cancel = qtTrId("gui.button.cancel");
    if (askQuestion(qtTrId("gui.dialog.confirm.chair_configs_reset_to_default.title"),
                    qtTrId("gui.dialog.confirm.chair_configs_reset_to_default").arg(overwrite, cancel),
                    {overwrite, cancel}, 1, CommonDefs::DialogType_Query)
        == 1) {
        setTaskErrorCode(EngineError::OperationCancelled);
        return false;
    }
    // Switched off only after the user agreed, so cancelling leaves live update as it was, and
    // before the request, so no edit meets a program that is being replaced.
    setLiveUpdate(false, false);
    const auto link = connection();
    if (!acknowledged(link ? link->sync_transaction<KivoComms::RestoreChairConfig>(int(slot)) : nullptr)) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::restoreOEMDefaults", 6639)
                                         << "Restore to OEM defaults failed to start";
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::restoreOEMDefaults", 6641) << "restoration not started";
        setTaskErrorCode(EngineError::ChairConfigOperationFailed);
        return false;
    }
    qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::restoreOEMDefaults", 6645) << "Restore to OEM defaults started";
    startProgress(qtTrId("KivoEngine.status.restoring.oem.default"), Progress);
    // The acknowledgement only started the copy; the tracking's result is the result of the whole
    // restore.
    return chairConfigsTracking(true);
}
