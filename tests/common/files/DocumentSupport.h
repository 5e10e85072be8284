#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>

#include <gtest/gtest.h>

// Document tests run with a key of their own in "Security/DocumentKey".
class DocumentTest : public ::testing::Test
{
protected:
    static QByteArray testKey() { return QByteArrayLiteral("aes256:test-key-of-the-document-tests!!"); }

    void SetUp() override { QSettings().setValue(QStringLiteral("Security/DocumentKey"), QString::fromLatin1(testKey())); }
    void TearDown() override { QSettings().remove(QStringLiteral("Security/DocumentKey")); }

    // Number of files in this process's private temporary folder.
    static int privateFileCount();
};
