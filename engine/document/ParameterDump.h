#pragma once

#include <QByteArray>
#include <QString>

namespace Kivo {
class ParameterSet;
}

// The raw dump of a parameter set for developers: one line per stored
// parameter, "prefix,baseId,value" (decimal ids; a scalar's Q15.16 word as
// signed decimal, a blob's bytes as Base64), the scalars first and then the
// blobs, each part sorted by prefix and base id. The set's NAPI table is one
// of the blobs (prefix 1, base id 0x800006), in place of any stored copy.
//
// Static functions; the set's thread.
class ParameterDump
{
public:
    static QByteArray text(const Kivo::ParameterSet& set);
    // Through a file beside path renamed into place; false when any of it fails.
    static bool write(const QString& path, const Kivo::ParameterSet& set);
};
