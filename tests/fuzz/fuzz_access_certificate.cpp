// Fuzzes the access certificate from the key: the reply, its opening with the
// settings key and the record, and the 20-byte identity that writes carry on
// as CertificateIdentity. The identity of a record must decode to the
// record's own fields on both sides; nothing may crash or read out of bounds.
// Input: the payload of reply 0x35 (headerA, headerB, 112 enciphered bytes);
// the same bytes are also taken as an opened certificate and as an identity.
#include "tests/fuzz/support/FuzzEnvironment.h"

#include "comms/messages/AccessCertificateMessages.h"

#include "KivoCommon/kivoparams/kinds/CertificateIdentity.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace KivoComms;

namespace {

void checkIdentity(const ByteVector& bytes)
{
    const QByteArray identity(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
    const std::optional<Kivo::CertificateIdentity> decoded = Kivo::CertificateIdentity::decode(identity);
    if (bytes.size() < Kivo::CertificateIdentity::size) {
        if (decoded)
            std::abort();
        return;
    }
    const bool allZero = std::all_of(bytes.begin(), bytes.begin() + Kivo::CertificateIdentity::size,
                                     [](uint8_t b) { return b == 0; });
    if (decoded.has_value() == allZero)
        std::abort();
    const std::shared_ptr<Certificate> record = Certificate::decode(bytes);
    if (!record)
        std::abort();
    if (!decoded)
        return;
    (void)decoded->descriptionText();
    // Both layers read the same fields from the same bytes.
    const DecodedCertificate& c = record->certificate;
    if (decoded->year != c.manufactureYear || decoded->month != c.manufactureMonth || decoded->serial != c.serial
        || decoded->description != QByteArray(c.description.data(), int(c.description.size())))
        std::abort();
    // The stored form keeps the kept bits; when only bits that are not kept
    // were set, it is the form of "no certificate".
    const QByteArray stored = decoded->encode();
    const std::optional<Kivo::CertificateIdentity> again = Kivo::CertificateIdentity::decode(stored);
    if (!again) {
        if (stored != QByteArray(Kivo::CertificateIdentity::size, '\0'))
            std::abort();
        return;
    }
    if (again->year != decoded->year || again->month != decoded->month || again->serial != decoded->serial
        || again->description != decoded->description)
        std::abort();
}

void checkRecord(const Certificate& record)
{
    (void)record.userAccessLevel();
    const ByteVector id = certificateId(record);
    if (id.size() != Certificate::IdSize)
        std::abort();
    checkIdentity(id);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KivoFuzz::prepareProcess(); // the settings key: the installation default
    const ByteVector payload(data, data + size);

    const std::unique_ptr<ReadAccessCertificateReply> reply = decodeReply(payload, ReadAccessCertificate());
    if (!reply)
        std::abort();
    if (reply->status == RecvType::Decoded) {
        if (reply->certificateBytes.size() != ReadAccessCertificateReply::CertificateSize)
            std::abort();
        const std::optional<Certificate> record = openAccessCertificate(*reply);
        if (!record)
            std::abort();
        checkRecord(*record);
    }

    if (size >= 2) {
        const Certificate opened = Certificate::fromBytes(ByteVector(data + 2, data + size), data[0], data[1]);
        checkRecord(opened);
    }
    checkIdentity(payload);
    return 0;
}
