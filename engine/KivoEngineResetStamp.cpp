// The chair side of a statistics reset's dealer-data stamp: the stamp blob
// goes out in one write of the link's write version, then the statistics are
// read again by the caller.
#include "engine/KivoEngine.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"
#include "comms/link/Connection.h"
#include "comms/link/KivoWheelchairConnection.h"
#include "comms/messages/ParameterStoreMessages.h"

namespace {

constexpr uint8_t BlobWriteFlags = KivoComms::WriteFirstPacket | KivoComms::WriteLastPacket | KivoComms::WriteBlob;

std::unique_ptr<KivoComms::WriteParamsReply> sendBlob(KivoComms::KivoWheelchairConnection& link, int32_t writeVersion,
                                                      const KivoComms::HeartbeatStateInfo& state, uint32_t fullId,
                                                      KivoComms::ByteVector bytes)
{
    switch (writeVersion) {
    case Kivo::Connection::WriteParamsVersion:
        return link.sync_transaction<KivoComms::WriteParams>(uint16_t(1), uint16_t(0), BlobWriteFlags, fullId,
                                                             std::move(bytes));
    case Kivo::Connection::WriteParamsV2Version:
        return link.sync_transaction<KivoComms::WriteParamsV2>(KivoComms::DataFlowControl(1),
                                                               uint8_t(state.functionIndex), BlobWriteFlags, fullId,
                                                               std::move(bytes));
    default:
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::writeResetStamp", 6305)
                                         << "Unknown write version when trying to write program modification parameters";
        return nullptr;
    }
}

} // namespace

bool KivoEngine::writeResetStamp(uint32_t fullId)
{
    init_writeVersion();
    const auto record = connectionRecord();
    const auto link = connection();
    const auto set = remoteParameterSet();
    const auto parameter = set ? set->findParameter(Kivo::PId::fromFullId(fullId, false)) : nullptr;
    if (!record || !link || !parameter) {
        setTaskFailed();
        return false;
    }
    KivoComms::HeartbeatStateInfo state;
    {
        const auto last = record->lockedHeartbeatReply();
        if (*last)
            state = (*last)->stateInfo();
    }
    const QByteArray blob = parameter->blobValue();
    const auto reply = sendBlob(*link, record->writeVersion.load(), state, fullId,
                                KivoComms::ByteVector(blob.begin(), blob.end()));
    return KivoComms::isReplyOk(reply);
}
