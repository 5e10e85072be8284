#include "KivoCommon/files/WipedBuffer.h"

#include <cryptopp/misc.h>

#include <new>

WipedBuffer::~WipedBuffer()
{
    wipe();
}

bool WipedBuffer::grow(size_t size)
{
    if (m_data && m_size >= size)
        return true;
    wipe();
    m_data.reset(new (std::nothrow) uint8_t[size]);
    m_size = m_data ? size : 0;
    return m_data != nullptr;
}

void WipedBuffer::wipe()
{
    if (m_data)
        CryptoPP::SecureWipeBuffer(m_data.get(), m_size);
}
