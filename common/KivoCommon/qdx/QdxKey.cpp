#include "KivoCommon/qdx/QdxKey.h"

#include <QSettings>

#include <cstdint>

namespace {

// The 32 key characters, each XOR-ed with (0xA5 + 29 * index) mod 256.
// Volatile, so the compiler cannot fold the unmasking into plain constants.
const volatile uint8_t maskedKey[32] = {
    0xC7, 0x80, 0x88, 0x8A, 0x5C, 0x42, 0x36, 0x09, 0xC2, 0xC3, 0xA8, 0xD3, 0x66, 0x48, 0x7F, 0x3D,
    0x3B, 0xF7, 0xC6, 0x9D, 0xBB, 0x73, 0x59, 0x79, 0x29, 0x31, 0xA0, 0xE7, 0x95, 0x9B, 0x60, 0x41,
};

} // namespace

namespace QdxKey {

QString settingName()
{
    return QStringLiteral("Database/QdxKey");
}

QByteArray defaultKeyText()
{
    // Seven blanks where the scheme prefix goes, filled in below.
    QByteArray key(7, ' ');
    const char scheme[] = {'a', 'e', 's', '2', '5', '6', ':'};
    for (int i = 0; i < 7; ++i)
        key[i] = scheme[i];
    for (int i = 0; i < int(sizeof maskedKey); ++i)
        key.append(char(maskedKey[i] ^ uint8_t(0xA5 + 29 * i)));
    return key;
}

QByteArray keyText()
{
    const QSettings settings;
    const QString configured = settings.value(settingName()).toString();
    return configured.isEmpty() ? defaultKeyText() : configured.toUtf8();
}

} // namespace QdxKey
