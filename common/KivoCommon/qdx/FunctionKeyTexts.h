#pragma once

#include <QString>
#include <QStringList>

// Texts of the function-key summary, translated through the Qt translator
// (an id without a translation comes back as the id itself).
//
// Function-key types: 1 joystick MAS, 2 direct MAS, 3 joystick SAS, 4 direct
// SAS. State codes 65536..65539: key missing, key invalid, several keys,
// parameter not received.
//
// Keep no state; callable from any thread once the translators are installed.

// The two detail texts of a type; empty for any other number.
QStringList functionKeyDetailTexts(int functionKeyType);
// The label of a type or a state code; empty for any other number.
QString functionKeyLabelText(int functionKeyTypeOrState);
