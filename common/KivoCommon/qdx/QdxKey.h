#pragma once

#include <QByteArray>
#include <QString>

// The key text of the metadata database's page codec: 39 characters, a
// seven-character scheme prefix that selects AES-256 and 32 key characters.
// It comes from the setting "Database/QdxKey"; without it, from our built-in
// default, which is kept masked so the binary holds no copy of it.
// Never log it, show it or put it in a crash tag.
//
// Free functions, reentrant.
namespace QdxKey {

// The setting that overrides the built-in key.
QString settingName();

// The key text in force: the setting's value when set, else the default.
QByteArray keyText();

// The built-in default, assembled at run time.
QByteArray defaultKeyText();

} // namespace QdxKey
