#pragma once

#include <QString>

namespace Kivo {

// The outcome of reading a configuration bundle: domain "kivo.bundle" and a code.
//   0 success
//   1 the file could not be opened (missing, unreadable, wrong key, not a
//     database) or turned out damaged while it was read
//   2 unsupported schema version (meta key 1 neither 1 nor 2)
//   3 the tables cannot be taken: a table or column could not be queried,
//     or the content is damaged or breaks a bundle's limits (more images or
//     configurations than a bundle may hold, a slot outside 0 to 8 or taken
//     twice, an image stream that does not inflate or holds no bytes)
//   4 the parameter set of a configuration could not be made
//   5 a firmware image has no requirement row
// Value type.
struct BundleLoadResult
{
    enum Code { Success = 0, OpenFailed = 1, UnsupportedVersion = 2, QueryFailed = 3, ParameterSetFailed = 4,
                ImageWithoutRequirement = 5 };

    QString domain = QStringLiteral("kivo.bundle");
    int code = Success;

    bool ok() const { return code == Success; }
    static BundleLoadResult withCode(int code)
    {
        BundleLoadResult result;
        result.code = code;
        return result;
    }
};

} // namespace Kivo
