#pragma once

#include <QByteArray>
#include <QHash>

// Role names of the parameter tree and list models, as QML names them.
// Role 257 is the row's selection flag; every other role is 258 + the number
// of a parameter property, named after the property in lower case. The
// properties 10, 17, 36, 37 and 51 have no role (268, 275, 294, 295, 309).
//
// Thread affinity: none; built on first use (thread-safe) and never changed.
const QHash<int, QByteArray>& parameterTreeRoleNames();
