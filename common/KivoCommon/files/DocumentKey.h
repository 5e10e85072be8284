#pragma once

#include <cryptopp/secblock.h>

#include <QString>

// The key string of every document file (bundles, configuration images,
// firmware image files) and of the OEM restrictions database: "aes256:"
// followed by 32 printable ASCII characters (letters, digits, punctuation;
// no space), 39 bytes passed with their length, so that new files are
// AES-256 with 12 reserved bytes per page.
//
// It comes from the setting "Security/DocumentKey"; without it, from the
// program's own default, defined here and nowhere else. A setting of any
// other shape is refused: keyText() is then empty, no document opens or is
// made, and one warning says why (files written with it would be unreadable
// elsewhere, and falling back to the default would hide the mistake). Files
// are readable only by installations that use the same key. The key is held
// in wiped memory and never logged, shown or put in a message.
//
// Free functions, reentrant.
namespace DocumentKey {

QString settingName();

// The key string in force: the setting's value when set, else the default;
// empty when the setting has the wrong shape.
CryptoPP::SecByteBlock keyText();
CryptoPP::SecByteBlock defaultKeyText();

// Whether a key string has the document key's shape.
bool isWellFormed(const CryptoPP::SecByteBlock& keyString);

// The setting is there and has another shape, so no document opens or is
// made: what the user is told instead of a damaged or unsaved file.
bool settingIsMalformed();

} // namespace DocumentKey
