#include "comms/messages/AccessCertificateMessages.h"
#include "comms/messages/AesChainInverse.h"
#include "comms/messages/PacketFunctions.h"

#include "KivoCommon/AesChain.h"

#include "HexBytes.h"

#include <QSettings>
#include <gtest/gtest.h>

using namespace KivoComms;

namespace {

// A key of the tests' own, provisioned through the settings as a deployment would.
const char testKeyHex[] = "2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe";
const char testIvHex[] = "000102030405060708090a0b0c0d0e0f";

// FIPS-197 appendix C.3: one AES-256 block.
const char fipsKeyHex[] = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
const char fipsPlain[] = "00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF";
const char fipsCipher[] = "8E A2 B7 CA 51 67 45 BF EA FC 49 90 4B 49 60 89";

CertificateCipherKey keyOf(const char* keyHex, const char* ivHex)
{
    return *CertificateCipherKey::fromHex(QLatin1String(keyHex), QLatin1String(ivHex));
}

// An opened certificate: format 1, the level, byte 2 0x77 (not used), year
// 5 with the top bits set, month 3, serial 0x4BCDE, description
// "Dealer Key 0042 " and 89 remaining bytes counting up from 0x30.
ByteVector openedCertificate(uint8_t level = 16, uint8_t format = Certificate::KnownFormat)
{
    ByteVector bytes{format, level, 0x77, 0xE5, 0x34, 0xBC, 0xDE};
    const std::string description = "Dealer Key 0042 ";
    bytes.insert(bytes.end(), description.begin(), description.end());
    for (uint8_t i = 0; bytes.size() < ReadAccessCertificateReply::CertificateSize; ++i)
        bytes.push_back(static_cast<uint8_t>(0x30 + i));
    return bytes;
}

ByteVector replyPayload(const ByteVector& certificate, std::size_t extra = 0)
{
    ByteVector payload(2 + certificate.size() + extra, 0xEE);
    payload[0] = 0xA1;
    payload[1] = 0xB2;
    std::copy(certificate.begin(), certificate.end(), payload.begin() + 2);
    return payload;
}

class CertificateKeySettings : public ::testing::Test
{
protected:
    void SetUp() override { setKey(testKeyHex, testIvHex); }
    void TearDown() override
    {
        QSettings settings;
        settings.remove(QLatin1String(CertificateCipherKey::kKeySetting));
        settings.remove(QLatin1String(CertificateCipherKey::kIvSetting));
    }
    static void setKey(const char* key, const char* iv)
    {
        QSettings settings;
        settings.setValue(QLatin1String(CertificateCipherKey::kKeySetting), QLatin1String(key));
        settings.setValue(QLatin1String(CertificateCipherKey::kIvSetting), QLatin1String(iv));
    }
};

} // namespace

TEST(AccessCertificateMessages, ReplyWithoutTheWholeCertificateIsUnusable)
{
    struct Case {
        std::size_t certificateBytes;
        int32_t status;
    };
    const Case cases[] = {{0, 3}, {111, 3}, {112, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.certificateBytes);
        const ByteVector payload = replyPayload(ByteVector(c.certificateBytes, 0x42));
        const auto reply = decodeReply(payload, ReadAccessCertificate());
        EXPECT_EQ(reply->status, c.status);
        EXPECT_EQ(reply->certificateBytes.size(), c.status == 0 ? 112u : 0u);
        EXPECT_EQ(reply->headerA, c.status == 0 ? 0xA1 : 0);
    }
    EXPECT_EQ(decodeReply({}, ReadAccessCertificate())->status, 3);
}

TEST(AccessCertificateMessages, ReplyTakesTheHundredTwelveBytesAfterTheHeader)
{
    const ByteVector certificate = openedCertificate();
    const auto reply = decodeReply(replyPayload(certificate, 6), ReadAccessCertificate()); // 120 bytes
    ASSERT_EQ(reply->status, 0);
    EXPECT_EQ(reply->headerA, 0xA1);
    EXPECT_EQ(reply->headerB, 0xB2);
    EXPECT_EQ(reply->certificateBytes, certificate);
    EXPECT_FALSE(openAccessCertificate(ReadAccessCertificateReply()));
}

TEST(AccessCertificateMessages, OpenedBytesGiveTheCertificateFields)
{
    const ByteVector opened = openedCertificate();
    const Certificate record = Certificate::fromBytes(opened, 0xA1, 0xB2);
    EXPECT_FALSE(record.notDecoded);
    EXPECT_EQ(record.headerA, 0xA1);
    EXPECT_EQ(record.headerB, 0xB2);
    const DecodedCertificate& c = record.certificate;
    EXPECT_EQ(c.format, 1);
    EXPECT_EQ(c.accessLevel, 16);
    EXPECT_EQ(c.manufactureYear, 5);
    EXPECT_EQ(c.manufactureMonth, 3);
    EXPECT_EQ(c.serial, 0x4BCDEu);
    EXPECT_EQ(c.description, "Dealer Key 0042 ");
    EXPECT_EQ(c.remaining, ByteVector(opened.begin() + 23, opened.end()));
    EXPECT_EQ(record.userAccessLevel(), Enums::AccessLevel_Dealer);

    // Encoding gives the opened bytes back, with byte 2 zero and the top bits
    // of byte 3 cleared.
    ByteVector expected = opened;
    expected[2] = 0x00;
    expected[3] = 0x05;
    EXPECT_EQ(toHex(c.encode()), toHex(expected));
}

TEST(AccessCertificateMessages, OnlyKnownAccessLevelsAreGranted)
{
    struct Case {
        uint8_t level;
        Enums::Parameter_AccessLevel granted;
    };
    const Case cases[] = {
        {0, Enums::AccessLevel_Any},     {8, Enums::AccessLevel_Factory},      {16, Enums::AccessLevel_Dealer},
        {32, Enums::AccessLevel_OEM},    {64, Enums::AccessLevel_HVREngineering}, {1, Enums::AccessLevel_Any},
        {24, Enums::AccessLevel_Any},    {128, Enums::AccessLevel_Any},        {255, Enums::AccessLevel_Any},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.level));
        const Certificate record = Certificate::fromBytes(openedCertificate(c.level), 0, 0);
        EXPECT_EQ(record.userAccessLevel(), c.granted);
        EXPECT_EQ(record.certificate.accessLevel, uint8_t(c.granted));
        EXPECT_NE(record.userAccessLevel(), Enums::AccessLevel_ZaDDeveloper);
    }
}

TEST(AccessCertificateMessages, ShortOrUnknownCertificatesAreNotDecoded)
{
    const ByteVector full = openedCertificate(64);
    const ByteVector cases[] = {
        ByteVector(full.begin(), full.end() - 1), // 111 bytes
        ByteVector(),
        openedCertificate(64, 0),
        openedCertificate(64, 2),
    };
    for (const ByteVector& opened : cases) {
        SCOPED_TRACE(opened.size());
        const Certificate record = Certificate::fromBytes(opened, 0xA1, 0xB2);
        EXPECT_TRUE(record.notDecoded);
        EXPECT_EQ(record.headerA, 0xA1);
        EXPECT_EQ(record.userAccessLevel(), Enums::AccessLevel_Any);
        EXPECT_TRUE(record.certificate.description.empty());
        EXPECT_EQ(certificateId(record), ByteVector(20, 0));
    }
}

TEST(AccessCertificateMessages, IdentityIsBytesThreeToTwentyTwoWithoutTheTopBits)
{
    const ByteVector opened = openedCertificate();
    ByteVector expected(opened.begin() + 3, opened.begin() + 23);
    expected[0] &= 0x1F;
    EXPECT_EQ(toHex(certificateId(Certificate::fromBytes(opened, 0, 0))), toHex(expected));

    // A description of another length shifts what follows it.
    Certificate shortened = Certificate::fromBytes(opened, 0, 0);
    shortened.certificate.description = "Dealer";
    EXPECT_EQ(certificateId(shortened).size(), 20u);
    EXPECT_NE(certificateId(shortened), expected);
    shortened.certificate.remaining.clear();
    EXPECT_EQ(certificateId(shortened), ByteVector(20, 0)); // 13 bytes encoded
}

TEST(AccessCertificateMessages, DecodeBuildsARecordFromTwentyIdentityBytes)
{
    const ByteVector opened = openedCertificate();
    const ByteVector identity(opened.begin() + 3, opened.begin() + 23);
    EXPECT_FALSE(Certificate::decode(ByteVector(identity.begin(), identity.end() - 1)));

    const std::shared_ptr<Certificate> record = Certificate::decode(identity);
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->notDecoded);
    EXPECT_EQ(record->certificate.description, "Dealer Key 0042 ");
    EXPECT_EQ(record->certificate.manufactureYear, 5);
    EXPECT_EQ(record->certificate.manufactureMonth, 3);
    EXPECT_EQ(record->certificate.serial, 0x4BCDEu);
    EXPECT_EQ(record->certificate.format, 0);
    EXPECT_EQ(record->userAccessLevel(), Enums::AccessLevel_Any);
    // Its identity is the one it came from.
    ByteVector expected = identity;
    expected[0] &= 0x1F;
    EXPECT_EQ(certificateId(*record), expected);
}

TEST(AesChainInverse, FirstBlockIsTheInverseCipherOfTheBlockXorTheIv)
{
    const CertificateCipherKey fips = keyOf(fipsKeyHex, "00000000000000000000000000000000");
    const ByteVector cipher = hexBytes(fipsCipher);
    ByteVector plain(cipher.size());
    ASSERT_TRUE(aes256ChainDecrypt(fips, cipher.data(), cipher.size(), plain.data()));
    EXPECT_EQ(toHex(plain), fipsPlain);
    EXPECT_FALSE(aes256ChainDecrypt(fips, nullptr, 16, plain.data()));
}

TEST(AesChainInverse, UndoesTheChainOverWholeBlocksInPlace)
{
    const CertificateCipherKey key = keyOf(testKeyHex, testIvHex);
    ByteVector original(116);
    for (std::size_t i = 0; i < original.size(); ++i)
        original[i] = static_cast<uint8_t>(i * 37 + 11);
    ByteVector sealed = original;
    ASSERT_TRUE(aes256ChainDecrypt(key, sealed.data(), sealed.size(), sealed.data()));
    EXPECT_NE(ByteVector(sealed.begin(), sealed.begin() + 112), ByteVector(original.begin(), original.begin() + 112));
    EXPECT_EQ(ByteVector(sealed.begin() + 112, sealed.end()), ByteVector(original.begin() + 112, original.end()));
    ByteVector opened(sealed.size(), 0);
    ASSERT_TRUE(aes256ChainEncrypt(key, sealed.data(), 112, opened.data()));
    EXPECT_EQ(ByteVector(opened.begin(), opened.begin() + 112), ByteVector(original.begin(), original.begin() + 112));
}

TEST_F(CertificateKeySettings, CertificateSealedByTheKeyOpensWithTheSettingsKey)
{
    const ByteVector opened = openedCertificate(32);
    const std::optional<ByteVector> sealed = aes256ChainDecrypt(opened);
    ASSERT_TRUE(sealed);
    EXPECT_NE(*sealed, opened);

    const auto packet = makePacket(std::make_unique<ReadAccessCertificate>());
    packet->fromRaw(packet.get(), ReadAccessCertificateReply::Type, replyPayload(*sealed, 6), packet->request.get());
    const auto reply = packet->takeReply<ReadAccessCertificateReply>();
    ASSERT_TRUE(isReplyOk(reply));
    EXPECT_EQ(reply->certificateBytes, *sealed);

    const std::optional<Certificate> record = openAccessCertificate(*reply);
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->notDecoded);
    EXPECT_EQ(record->headerA, 0xA1);
    EXPECT_EQ(record->headerB, 0xB2);
    EXPECT_EQ(record->certificate.description, "Dealer Key 0042 ");
    EXPECT_EQ(record->userAccessLevel(), Enums::AccessLevel_OEM);
    EXPECT_EQ(record->certificate.encode(), Certificate::fromBytes(opened, 0, 0).certificate.encode());
}

TEST_F(CertificateKeySettings, AnotherKeyOpensNothingUsable)
{
    const std::optional<ByteVector> sealed = aes256ChainDecrypt(openedCertificate(64));
    ASSERT_TRUE(sealed);
    ReadAccessCertificateReply reply;
    reply.certificateBytes = *sealed;

    setKey("ff7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe", testIvHex);
    const std::optional<Certificate> wrongKey = openAccessCertificate(reply);
    ASSERT_TRUE(wrongKey);
    EXPECT_EQ(wrongKey->userAccessLevel(), Enums::AccessLevel_Any);

    setKey("not hex", testIvHex);
    EXPECT_FALSE(aes256ChainDecrypt(openedCertificate()));
    const std::optional<Certificate> noKey = openAccessCertificate(reply);
    ASSERT_TRUE(noKey);
    EXPECT_TRUE(noKey->notDecoded);
    EXPECT_EQ(noKey->userAccessLevel(), Enums::AccessLevel_Any);
}
