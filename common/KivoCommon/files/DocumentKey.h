#pragma once

#include <cryptopp/secblock.h>

#include <QString>

// The key string of every document file (bundles, configuration images,
// firmware image files) and of the OEM restrictions database: "aes256:"
// followed by the key characters, passed with its length, so that new files
// are AES-256 with 12 reserved bytes per page.
//
// It comes from the setting "Security/DocumentKey"; without it, from the
// program's own default, defined here and nowhere else. Files are readable
// only by installations that use the same key. The key is held in wiped
// memory and never logged, shown or put in a message.
//
// Free functions, reentrant.
namespace DocumentKey {

QString settingName();

// The key string in force: the setting's value when set, else the default.
CryptoPP::SecByteBlock keyText();
CryptoPP::SecByteBlock defaultKeyText();

// Whether a key string writes AES-256 files: "aes256:" and at least one more byte.
bool isAes256(const CryptoPP::SecByteBlock& keyString);

} // namespace DocumentKey
