#pragma once

#include <QString>

#include <utility>

namespace KivoSql {

// What a decoder or encoder gives back: the value and, when it failed, a
// message naming what was wrong and where. On failure the value holds what
// was complete before the fault (each codec says what that is); callers that
// need all or nothing look at ok() only. Value type, reentrant.
template <typename T>
struct CodecResult
{
    T value{};
    QString error;

    bool ok() const { return error.isEmpty(); }

    static CodecResult success(T v) { return CodecResult{std::move(v), QString()}; }
    static CodecResult failure(T partial, QString message) { return CodecResult{std::move(partial), std::move(message)}; }
};

} // namespace KivoSql
