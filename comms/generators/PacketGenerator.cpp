#include "comms/generators/PacketGenerator.h"

namespace KivoComms {

PacketGenerator::~PacketGenerator() = default;

int PacketGenerator::progress() const
{
    return -1;
}

void PacketGenerator::fail(int code)
{
    if (const std::shared_ptr<KivoTransaction> served = transaction())
        served->setError(code);
}

std::shared_ptr<KivoTransaction> PacketGenerator::transaction() const
{
    return m_transaction.lock();
}

} // namespace KivoComms
