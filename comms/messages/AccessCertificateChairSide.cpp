#include "comms/messages/AccessCertificateChairSide.h"

#include "comms/messages/AesChainInverse.h"

#include <algorithm>

namespace KivoComms {

ByteVector encodeReply(const ReadAccessCertificateReply& reply)
{
    ByteVector bytes{reply.headerA, reply.headerB};
    ByteVector certificate = reply.certificateBytes;
    certificate.resize(ReadAccessCertificateReply::CertificateSize, 0);
    bytes.insert(bytes.end(), certificate.begin(), certificate.end());
    return bytes;
}

ByteVector sealCertificate(const DecodedCertificate& certificate, const CertificateCipherKey& key)
{
    ByteVector plain = certificate.encode();
    plain.resize(ReadAccessCertificateReply::CertificateSize, 0);
    ByteVector sealed(plain.size());
    aes256ChainDecrypt(key, plain.data(), plain.size(), sealed.data());
    std::fill(plain.begin(), plain.end(), 0);
    return sealed;
}

} // namespace KivoComms
