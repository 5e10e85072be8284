#include "KivoCommon/logging/LogCipher.h"
#include "KivoCommon/logging/LogKeySetting.h"

#include <QSettings>

#include <gtest/gtest.h>

using Kivo::LogCipher;
using Kivo::LogKeySetting;

TEST(LogKeySetting, KeyIsDerivedFromTheSetting)
{
    QSettings().setValue(QStringLiteral("loggingKey"), QStringLiteral("shared by every installation"));
    EXPECT_EQ(LogKeySetting::key(), LogCipher::deriveKey(QStringLiteral("shared by every installation")));
}

TEST(LogKeySetting, MissingSettingIsMadeOnceAndKept)
{
    QSettings().remove(QStringLiteral("loggingKey"));
    const QByteArray first = LogKeySetting::key();
    const QString stored = QSettings().value(QStringLiteral("loggingKey")).toString();
    EXPECT_EQ(stored.size(), 64);
    EXPECT_EQ(first, LogCipher::deriveKey(stored));
    EXPECT_EQ(LogKeySetting::key(), first);

    // Another installation makes another key.
    QSettings().remove(QStringLiteral("loggingKey"));
    EXPECT_NE(LogKeySetting::key(), first);
}
