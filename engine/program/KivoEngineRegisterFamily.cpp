// Controllers of the register family: the parameter table, the program read
// in one bulk register read, and the write of a program's changed values in
// one register write.
#include "engine/core/KivoEngine.h"

#include "engine/core/EngineException.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"
#include "comms/link/Connection.h"
#include "comms/link/KivoWheelchairConnection.h"
#include "comms/messages/ParameterStoreMessages.h"

#include <algorithm>

namespace {

constexpr uint32_t ParameterTableRegister = 0x013FF081;
// Not requested by name: it is found in the bulk reply only when the chair's own parameter table
// lists it.
constexpr uint32_t NapiTableRegister = 0x013FF082;
// Its full id closes every register write; it is never written as a value.
constexpr uint32_t CommitRegisterBaseId = 0x3FF11E;
// Older keys cannot carry the register requests.
constexpr int MinimumProgrammingVersion = 3;

// A null reply, as from a missing link, is simply not usable, so callers can dereference the reply
// once this has returned true.
template <typename Reply>
bool usable(const std::unique_ptr<Reply>& reply)
{
    return reply && reply->status == KivoComms::RecvType::Decoded && !reply->gsr;
}

} // namespace

// Fetches the list of register ids that the controller offers. The argument is changed only on
// success, and no error code is set on failure. An empty table still counts as success;
// readZephraProgram tests for that itself.
bool KivoEngine::readZephraParameterTable(QByteArray& table)
{
    const auto link = connection();
    const auto reply = link ? link->sync_transaction<KivoComms::QvkReadRegistersRequest>(
                                  std::vector<uint32_t>{ParameterTableRegister})
                            : nullptr;
    if (!usable(reply) || !reply->failedObjects.empty()) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::readZephraParameterTable", 7310)
                                         << "QWF Parameter Table Read bad reply";
        return false;
    }
    if (reply->blobs.empty() || reply->blobs.front().id != ParameterTableRegister)
        return false;
    const auto& bytes = reply->blobs.front().data;
    // Copies the bytes, which is needed because the reply that owns them is destroyed on return.
    table = QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
    return true;
}

// Reads the table of ids, requests all of them in one transaction and fills a new set from the
// answer. As with readKivoProgram, the caller must look at both results: a set can come back with
// populated false when filling it failed.
std::shared_ptr<Kivo::ParameterSet> KivoEngine::readZephraProgram(bool& populated)
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::readZephraProgram", 7330) << "KivoEngine::readZephraProgram";
    populated = false;
    const auto record = connectionRecord();
    if (record && record->interfaceReply && record->interfaceReply->programming < MinimumProgrammingVersion) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::readZephraProgram", 7335)
                                         << "Old ksk, please upgrade your KSK and try again";
        setTaskErrorCode(EngineError::ReadFailedKSKTooOld);
        showNotification(CommonDefs::DialogType_Warning, QString(), qtTrId("gui.error.ksk_too_old"));
        return nullptr;
    }
    startProgress(qtTrId("KivoEngine.status.reading_program"), Spinner);

    QByteArray table;
    if (!readZephraParameterTable(table) || table.isEmpty())
        return nullptr;
    // Whole little-endian ids from the start; a short remainder is no id.
    std::vector<uint32_t> ids;
    // A table of 10 bytes gives two ids, at 0 and 4; at 8 the test 12 <= 10 fails and the last two
    // bytes are dropped.
    for (int at = 0; at + 4 <= table.size(); at += 4) {
        // The cast to uint8_t comes first because char may be signed: 0x81 would otherwise widen
        // to 0xFFFFFF81 and spoil the upper bytes of the id.
        const auto byte = [&](int i) { return uint32_t(uint8_t(table[at + i])); };
        ids.push_back(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
    }

    const auto link = connection();
    const auto reply = link ? link->sync_transaction<KivoComms::QvkReadRegistersRequest>(std::move(ids)) : nullptr;
    // A single failed register rejects the whole read, so a set is never filled from a partial
    // reply.
    if (!usable(reply) || !reply->failedObjects.empty()) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::readZephraProgram", 7358)
                                         << "QWF Parameters Read bad reply";
        setTaskErrorCode(EngineError::ReadFailedEmptyStore);
        return nullptr;
    }
    QByteArray napiBytes;
    // Searched by id, since its place among the blobs depends on the controller's table. If it is
    // absent, napiBytes stays empty and createFromNapiTableBytes decides what comes of it.
    const auto napi = std::find_if(reply->blobs.begin(), reply->blobs.end(),
                                   [](const KivoComms::BlobParameter& blob) { return blob.id == NapiTableRegister; });
    if (napi != reply->blobs.end())
        napiBytes = QByteArray(reinterpret_cast<const char*>(napi->data.data()), int(napi->data.size()));

    if (!remoteSystem()) {
        setTaskErrorCode(EngineError::ReadFailedNotConnected);
        return nullptr;
    }
    auto set = Kivo::ParameterSet::createFromNapiTableBytes(napiBytes);
    if (!set) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::readZephraProgram", 7375)
                                         << "Zephra napi table param exists but is empty";
        setTaskErrorCode(EngineError::ReadFailedParameterError);
        return nullptr;
    }
    constexpr int PopulateMode = 3;
    // The scalars and blobs of the bulk reply fill the set directly. This family has no directory
    // step here, so a default-built one is passed.
    populated = set->populate(reply->scalars, reply->blobs, KivoComms::Blobs::CentralDirectory(), PopulateMode);
    return set;
}

// Collects the changed values in one pass, sends them in one request closed by the commit id, and
// accepts the write only if the controller confirms the full count. Nothing is sent unless the set
// contains the commit parameter.
bool KivoEngine::writeZephraProgram(const std::shared_ptr<Kivo::ParameterSet>& set, const KivoComms::WriteOptions&)
{
    if (!set) {
        setTaskErrorCode(EngineError::GenericCommsError);
        return false;
    }
    emit connectionStateChanged();
    if (!connectionRecord())
        return false;
    startGenericProgress();

    std::vector<KivoComms::BlobParameter> blobs;
    std::vector<KivoComms::ScalarParameter> scalars;
    std::optional<uint32_t> commitId;
    for (const auto& parameter : set->parameters()) {
        // Derived parameters live in the program only, never in a register.
        if (!parameter || parameter->pid().isVirtual())
            continue;
        const Kivo::PId id = parameter->pid();
        // Tested before the dirty check, because the commit id is needed even when that parameter
        // was not changed. It is recognised by its base id, but the full id is what gets sent. The
        // continue keeps it out of the value lists.
        if (id.baseId() == CommitRegisterBaseId) {
            commitId = id.fullId();
            continue;
        }
        if (!parameter->isDirty())
            continue;
        // The kind of the id decides the list: raw bytes for a blob, one unsigned 32-bit word for
        // the rest.
        if (id.isBlob()) {
            const QByteArray bytes = parameter->blobValue();
            blobs.push_back(KivoComms::BlobParameter{id.fullId(), KivoComms::ByteVector(bytes.begin(), bytes.end())});
        } else {
            scalars.push_back(KivoComms::ScalarParameter{id.fullId(), parameter->wordValue().toUInt()});
        }
    }
    // Without it the write would close on an id the controller never named.
    if (!commitId) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::writeZephraProgram", 7420)
                                         << "QWF Write Registers: the program has no closing register";
        setTaskErrorCode(EngineError::GenericCommsError);
        return false;
    }
    // Counted before the lists are moved into the request, as their sizes mean nothing afterwards.
    // The extra one is the commit register: 2 blobs and 5 scalars give 8, and a set without
    // changes still gives 1.
    const int32_t expected = int32_t(blobs.size() + scalars.size() + 1);
    const auto link = connection();
    const auto reply = link ? link->sync_transaction<KivoComms::QvkWriteRegistersRequest>(std::move(blobs),
                                                                                           std::move(scalars), *commitId)
                            : nullptr;
    if (!usable(reply)) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::writeZephraProgram", 7431) << "QWF Write Registers bad reply";
        setTaskErrorCode(EngineError::GenericCommsError);
        return false;
    }
    if (reply->statusCode != 0) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::writeZephraProgram", 7436)
                                         << "QWF Write Registers bad statusCode";
        setTaskErrorCode(EngineError::GenericCommsError);
        return false;
    }
    // A good status is not enough: a count below or above the expected one also fails the write.
    if (reply->processed != expected) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::writeZephraProgram", 7442)
                                         << "QWF Write Registers unexpected number of params written";
        setTaskErrorCode(EngineError::GenericCommsError);
        return false;
    }
    return true;
}

// Finds out whether the connected controller belongs to this family by reading its parameter
// table, and loads the certificate only after that has worked. False can come with an error saved
// from an exception, or without one from here when the controller just does not fit.
bool KivoEngine::init_zephraSystem()
{
    try {
        init_minimum();
        const auto record = connectionRecord();
        if (!record) {
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::init_zephraSystem", 7456) << "mlc is null";
            // Caught by the handler below, so a missing record ends like a failure in the init
            // steps: saved to the engine, with false returned.
            throw EngineException(this);
        }
        // A powered chair on the bus is one of our own family.
        if (countsAsPowered(*record))
            return false;
        QByteArray table;
        // Only the success of the read counts; the table itself is discarded, and
        // readZephraProgram fetches it again.
        if (!readZephraParameterTable(table))
            return false;
        init_certificate();
        return true;
    } catch (const EngineException& failure) {
        failure.saveTo(this);
        return false;
    }
}
