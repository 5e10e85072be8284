#include "KivoCommon/files/DocumentKey.h"

#include <QSettings>

#include <gtest/gtest.h>

namespace {

CryptoPP::SecByteBlock block(const char* text)
{
    return CryptoPP::SecByteBlock(reinterpret_cast<const CryptoPP::byte*>(text), strlen(text));
}

} // namespace

TEST(DocumentKey, SettingOverridesTheProgramsAes256Default)
{
    QSettings settings;
    settings.remove(DocumentKey::settingName());
    EXPECT_EQ(DocumentKey::settingName(), QStringLiteral("Security/DocumentKey"));
    const CryptoPP::SecByteBlock standard = DocumentKey::keyText();
    EXPECT_EQ(standard.size(), 39u);
    EXPECT_TRUE(DocumentKey::isAes256(standard));
    EXPECT_EQ(standard, DocumentKey::defaultKeyText());

    settings.setValue(DocumentKey::settingName(), QStringLiteral("aes256:a key of this test"));
    EXPECT_EQ(DocumentKey::keyText(), block("aes256:a key of this test"));
    settings.remove(DocumentKey::settingName());
}

TEST(DocumentKey, OnlyAes256KeyStringsWriteFiles)
{
    EXPECT_TRUE(DocumentKey::isAes256(block("aes256:x")));
    EXPECT_FALSE(DocumentKey::isAes256(block("aes256:")));
    EXPECT_FALSE(DocumentKey::isAes256(block("aes128:abcdef")));
    EXPECT_FALSE(DocumentKey::isAes256(block("rc4:abcdef")));
    EXPECT_FALSE(DocumentKey::isAes256(block("AES256:abcdef")));
}
