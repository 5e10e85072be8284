#include "comms/generators/CheckWriteVersionGenerator.h"

#include "comms/generators/WriteVersionRule.h"
#include "comms/link/Connection.h"
#include "comms/messages/ParameterStoreMessages.h"

#include "KivoCommon/LogCategories.h"

namespace KivoComms {

namespace {

constexpr uint8_t NoSuchParameter = 0x34;
constexpr uint8_t WriteV2Only = 0x50;

} // namespace

CheckWriteVersionGenerator::CheckWriteVersionGenerator(std::shared_ptr<Kivo::Connection> connection)
    : m_connection(std::move(connection))
{
}

bool CheckWriteVersionGenerator::doNextPacket()
{
    const std::shared_ptr<KivoTransaction> served = transaction();
    if (!served || !m_connection)
        return false;
    if (m_step == 0) {
        m_step = 1;
        addRequest(std::make_unique<WriteParams>(1, 0, WriteFirstPacket | WriteLastPacket,
                                                 std::vector<ScalarParameter>{{ProbeId, 0}}));
        return true;
    }
    if (served->replyCount() == 0)
        return false;
    const std::unique_ptr<WriteParamsReply> reply = served->takeReply<WriteParamsReply>(0);
    if (!reply)
        return false;
    switch (reply->statusCode) {
    case NoSuchParameter:
        m_connection->writeVersion.exchange(Kivo::Connection::WriteParamsVersion);
        break;
    case WriteV2Only:
        if (WriteVersionRule::keyOffersProgramming(*m_connection)) {
            m_connection->writeVersion.exchange(Kivo::Connection::WriteParamsV2Version);
        } else {
            qCWarning(logTransport()).noquote()
                << kivoTag("KivoComms::CheckWriteVersionGenerator::doNextPacket", 43)
                << WriteVersionRule::NoV2WriteWarning;
            m_connection->writeVersion.exchange(Kivo::Connection::NoWriteVersion);
        }
        break;
    default:
        break;
    }
    return true;
}

} // namespace KivoComms
