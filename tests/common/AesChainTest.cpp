/*
 * Checks an AES-256 chaining in which an output block is the encrypted input block XORed with the
 * previous input block, or with the IV for the first one. Expected values come from one known pair
 * of plain and cipher block, with xorBytes doing the chaining by hand. The key is either passed in
 * or put into QSettings, where the overloads without a key argument look for it. Both ways are
 * also tried with arguments that must fail, and an output buffer that was given must then hold
 * zeros.
 */
#include "KivoCommon/AesChain.h"

#include <QSettings>
#include <gtest/gtest.h>

#include <vector>

namespace {

// FIPS-197 appendix C.3: AES-256 of one block.
const QString kFipsKey = QStringLiteral("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
const QString kZeroIv = QStringLiteral("00000000000000000000000000000000");
const QByteArray kFipsPlain = QByteArray::fromHex("00112233445566778899aabbccddeeff");
const QByteArray kFipsCipher = QByteArray::fromHex("8ea2b7ca516745bfeafc49904b496089");

// The size of a sets the loop, so b must be at least as long.
QByteArray xorBytes(const QByteArray& a, const QByteArray& b)
{
    QByteArray out(a.size(), '\0');
    for (int i = 0; i < a.size(); ++i)
        out[i] = char(a[i] ^ b[i]);
    return out;
}

CertificateCipherKey fipsKey(const QString& iv = kZeroIv)
{
    const std::optional<CertificateCipherKey> key = CertificateCipherKey::fromHex(kFipsKey, iv);
    EXPECT_TRUE(key.has_value());
    // After a failed parse the expectation above has already marked the test as failed; a
    // well-formed fallback lets the caller carry on without an empty optional.
    return key.value_or(*CertificateCipherKey::fromHex(QString(64, QLatin1Char('0')), kZeroIv));
}

// Encrypts into a separate, zero-filled buffer of the input's size, so a trailing partial block
// would stay zero.
QByteArray chain(const CertificateCipherKey& key, const QByteArray& input)
{
    QByteArray output(input.size(), '\0');
    EXPECT_TRUE(aes256ChainEncrypt(key, reinterpret_cast<const uint8_t*>(input.constData()), std::size_t(input.size()),
                                   reinterpret_cast<uint8_t*>(output.data())));
    return output;
}

// Tests own the two settings; they are removed again afterwards.
class AesChainSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { removeSettings(); }
    void TearDown() override { removeSettings(); }

    // With both settings absent the cipher works with its default key, which
    // WorksOutOfTheBoxWithTheDefaultKey relies on.
    static void removeSettings()
    {
        QSettings settings;
        settings.remove(QLatin1String(CertificateCipherKey::kKeySetting));
        settings.remove(QLatin1String(CertificateCipherKey::kIvSetting));
    }
    static void setSettings(const QString& key, const QString& iv)
    {
        QSettings settings;
        settings.setValue(QLatin1String(CertificateCipherKey::kKeySetting), key);
        settings.setValue(QLatin1String(CertificateCipherKey::kIvSetting), iv);
    }
};

// A Qt message handler is a plain function and cannot carry state, so the messages are collected
// in this variable.
QStringList captured;
void capture(QtMsgType, const QMessageLogContext&, const QString& message)
{
    captured << message;
}

} // namespace

TEST(AesChain, FirstBlockIsTheCipherXorTheIv)
{
    EXPECT_EQ(chain(fipsKey(), kFipsPlain).toHex(), kFipsCipher.toHex());
    // The IV is applied after the encryption, so another IV shows as a plain XOR on the same
    // cipher block.
    const QString iv = QStringLiteral("0f0e0d0c0b0a09080706050403020100");
    EXPECT_EQ(chain(fipsKey(iv), kFipsPlain).toHex(), xorBytes(kFipsCipher, QByteArray::fromHex(iv.toLatin1())).toHex());
}

TEST(AesChain, LaterBlocksAreXoredWithThePreviousInputBlock)
{
    // Block 2 = E(in2) XOR in1: the previous *input*, not the previous output.
    const QByteArray in1 = QByteArray::fromHex("dfe1c2a3b4958677685940312213f4e5");
    // Blocks 2 and 3 have the same plain text but different predecessors, in1 and kFipsPlain, so
    // their outputs must differ by exactly those.
    const QByteArray out = chain(fipsKey(), in1 + kFipsPlain + kFipsPlain);
    ASSERT_EQ(out.size(), 48);
    EXPECT_EQ(out.mid(16, 16).toHex(), xorBytes(kFipsCipher, in1).toHex());
    EXPECT_EQ(out.mid(32, 16).toHex(), xorBytes(kFipsCipher, kFipsPlain).toHex());
}

TEST(AesChain, InPlaceGivesTheSameAsSeparateBuffers)
{
    QByteArray data;
    for (int i = 0; i < 112; ++i) // one certificate
        data.append(char(i * 37 + 11));
    const QByteArray expected = chain(fipsKey(), data);
    auto* bytes = reinterpret_cast<uint8_t*>(data.data());
    // Writing a block in place overwrites the input that the next block is XORed with, so that
    // input has to be kept aside first. The 112 bytes are seven blocks, which gives six such
    // steps.
    ASSERT_TRUE(aes256ChainEncrypt(fipsKey(), bytes, std::size_t(data.size()), bytes));
    EXPECT_EQ(data.toHex(), expected.toHex());
}

TEST(AesChain, WritesOnlyWholeBlocks)
{
    // 17 bytes are one block and one byte over; the odd byte must keep its 0xAA filler.
    std::vector<uint8_t> in(17, 0x11);
    std::vector<uint8_t> out(17, 0xAA);
    ASSERT_TRUE(aes256ChainEncrypt(fipsKey(), in.data(), 17, out.data()));
    EXPECT_EQ(out[16], 0xAA);
    EXPECT_NE(out[0], 0xAA);

    // Less than a whole block, even no bytes, counts as success and leaves the output as it was.
    std::vector<uint8_t> untouched(16, 0xAA);
    EXPECT_TRUE(aes256ChainEncrypt(fipsKey(), in.data(), 0, untouched.data()));
    EXPECT_TRUE(aes256ChainEncrypt(fipsKey(), in.data(), 15, untouched.data()));
    EXPECT_EQ(untouched, std::vector<uint8_t>(16, 0xAA));
}

TEST(AesChain, HexKeyMustBeExactlyTheRightDigits)
{
    const QString good = kFipsKey;
    // A key has 64 digits and an IV 32. Both 63 and 65 key digits are refused, and so is the right
    // length with a 'g' or a space in it.
    const QString bad[][2] = {
        {good.left(63), kZeroIv},
        {good + QLatin1Char('0'), kZeroIv},
        {good.left(63) + QLatin1Char('g'), kZeroIv},
        {good.left(62) + QStringLiteral(" 1"), kZeroIv},
        {good, kZeroIv.left(31)},
        {good, kZeroIv.left(31) + QChar(0x0660)}, // a digit, but not a hex digit
        {QString(), QString()},
    };
    for (const auto& pair : bad) {
        SCOPED_TRACE(pair[0].toStdString() + " / " + pair[1].toStdString());
        EXPECT_FALSE(CertificateCipherKey::fromHex(pair[0], pair[1]).has_value());
    }
    EXPECT_TRUE(CertificateCipherKey::fromHex(good.toUpper(), kZeroIv).has_value());
}

TEST_F(AesChainSettingsTest, UsesTheKeyAndIvFromTheSettings)
{
    setSettings(kFipsKey, kZeroIv);
    EXPECT_EQ(aes256ChainEncrypt(kFipsPlain).toHex(), kFipsCipher.toHex());
}

TEST_F(AesChainSettingsTest, WorksOutOfTheBoxWithTheDefaultKey)
{
    const QByteArray input = kFipsPlain + kFipsPlain;
    QByteArray output(32, '\0');
    EXPECT_TRUE(aes256ChainEncrypt(reinterpret_cast<const uint8_t*>(input.constData()), 32,
                                   reinterpret_cast<uint8_t*>(output.data())));
    // The default key is not pinned here. The output just has to differ from the input, from zeros
    // and from the block that the published example key gives.
    EXPECT_NE(output, input);
    EXPECT_NE(output, QByteArray(32, '\0'));
    EXPECT_NE(output.left(16), kFipsCipher);
}

TEST_F(AesChainSettingsTest, MalformedKeySettingGivesFalseAndZeros)
{
    const QString cases[][2] = {
        {QStringLiteral("abc"), kZeroIv},
        {kFipsKey.left(63), kZeroIv},
        {kFipsKey.left(63) + QLatin1Char('z'), kZeroIv},
        {kFipsKey, QStringLiteral("00")},
        {QString(), kZeroIv},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0].toStdString() + " / " + c[1].toStdString());
        setSettings(c[0], c[1]);
        std::vector<uint8_t> in(17, 0x11);
        std::vector<uint8_t> out(17, 0xAA);
        EXPECT_FALSE(aes256ChainEncrypt(in.data(), 17, out.data()));
        // A failure clears all 17 bytes, also the odd last one that a successful run leaves alone.
        EXPECT_EQ(out, std::vector<uint8_t>(17, 0));
        // In place as well: the input is not left behind.
        EXPECT_FALSE(aes256ChainEncrypt(in.data(), 17, in.data()));
        EXPECT_EQ(in, std::vector<uint8_t>(17, 0));
        // This overload returns no flag, so zeros of the input's length stand for the failure.
        EXPECT_EQ(aes256ChainEncrypt(QByteArray(17, 'x')), QByteArray(17, '\0'));
    }
}

TEST_F(AesChainSettingsTest, KeyIsNeverLogged)
{
    // A key that is one digit short is still nearly the whole secret.
    const QString almost = kFipsKey.left(63);
    setSettings(almost, kZeroIv);
    captured.clear();
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    EXPECT_EQ(aes256ChainEncrypt(kFipsPlain), QByteArray(16, '\0'));
    // Put back before the expectations, so that later messages go to the usual handler again.
    qInstallMessageHandler(previous);
    ASSERT_FALSE(captured.isEmpty()); // the failure is reported ...
    // Looking for the first 16 digits instead of all 63 also catches a message that prints a
    // shortened key.
    for (const QString& line : captured)
        EXPECT_FALSE(line.contains(almost.left(16), Qt::CaseInsensitive)) << line.toStdString(); // ... without the key
}

TEST(AesChain, NullBuffersFailWithoutWriting)
{
    std::vector<uint8_t> out(16, 0xAA);
    // With a null input the output is still cleared; with a null output there is nothing to clear,
    // and the result alone tells.
    EXPECT_FALSE(aes256ChainEncrypt(fipsKey(), nullptr, 16, out.data()));
    EXPECT_EQ(out, std::vector<uint8_t>(16, 0));
    std::vector<uint8_t> in(16, 0x11);
    EXPECT_FALSE(aes256ChainEncrypt(fipsKey(), in.data(), 16, nullptr));
}
