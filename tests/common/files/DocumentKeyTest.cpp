#include "tests/common/files/DocumentSupport.h"
#include "tests/support/LogCapture.h"

#include "KivoCommon/files/DocumentKey.h"
#include "KivoCommon/files/KivoSQL.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

CryptoPP::SecByteBlock block(const QByteArray& text)
{
    return CryptoPP::SecByteBlock(reinterpret_cast<const CryptoPP::byte*>(text.constData()), size_t(text.size()));
}

const QByteArray otherKey("aes256:0123456789abcdefghijKLMNOPQRST#!");

} // namespace

TEST(DocumentKey, SettingOverridesTheProgramsDefault)
{
    QSettings settings;
    settings.remove(DocumentKey::settingName());
    EXPECT_EQ(DocumentKey::settingName(), QStringLiteral("Security/DocumentKey"));
    const CryptoPP::SecByteBlock standard = DocumentKey::keyText();
    EXPECT_EQ(standard.size(), 39u);
    EXPECT_TRUE(DocumentKey::isWellFormed(standard));
    EXPECT_EQ(standard, DocumentKey::defaultKeyText());

    ASSERT_TRUE(DocumentKey::isWellFormed(block(otherKey)));
    settings.setValue(DocumentKey::settingName(), QString::fromLatin1(otherKey));
    EXPECT_EQ(DocumentKey::keyText(), block(otherKey));
    settings.remove(DocumentKey::settingName());
}

// A setting of another shape is refused with one warning, and the default
// does not stand in for it: no document opens or is made with it.
TEST(DocumentKey, SettingOfAnotherShapeIsRefusedAndNoDocumentUsesTheDefault)
{
    QTemporaryDir dir;
    const QString written = dir.filePath(QStringLiteral("default.kcb"));
    {
        QSettings().remove(DocumentKey::settingName());
        KivoSQL document;
        ASSERT_TRUE(document.isValid());
        ASSERT_TRUE(document.saveAs(written));
    }
    struct Case
    {
        const char* name;
        QString value;
    };
    const Case cases[] = {
        {"empty", QString()},
        {"one key byte", QStringLiteral("aes256:x")},
        {"31 characters", QStringLiteral("aes256:") + QString(31, QLatin1Char('k'))},
        {"33 characters", QStringLiteral("aes256:") + QString(33, QLatin1Char('k'))},
        {"another cipher", QStringLiteral("aes128:") + QString(32, QLatin1Char('k'))},
        {"upper-case prefix", QStringLiteral("AES256:") + QString(32, QLatin1Char('k'))},
        {"a space", QStringLiteral("aes256:") + QString(16, QLatin1Char('k')) + QLatin1Char(' ')
                        + QString(15, QLatin1Char('k'))},
        {"a control character", QStringLiteral("aes256:") + QString(31, QLatin1Char('k')) + QLatin1Char('\t')},
        {"a letter outside ASCII", QStringLiteral("aes256:") + QString(31, QLatin1Char('k')) + QChar(0xE9)},
        {"no prefix", QString(39, QLatin1Char('k'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSettings().setValue(DocumentKey::settingName(), c.value);
        LogCapture log;
        EXPECT_EQ(DocumentKey::keyText().size(), 0u);
        KivoSQL created;
        EXPECT_FALSE(created.isValid());
        KivoSQL opened(written);
        EXPECT_FALSE(opened.isValid());
        const QStringList warnings = log.messages(QtWarningMsg);
        EXPECT_EQ(warnings.size(), 3); // one line for each refusal
        EXPECT_TRUE(warnings.value(0).contains(QStringLiteral("\"Security/DocumentKey\" is not \"aes256:\" followed by "
                                                              "32 printable characters")))
            << warnings.value(0).toStdString();
        if (!c.value.isEmpty()) {
            EXPECT_FALSE(log.joined().contains(c.value)); // the value is never logged
        }
    }
    QSettings().remove(DocumentKey::settingName());
    EXPECT_TRUE(KivoSQL(written).isValid());
}
