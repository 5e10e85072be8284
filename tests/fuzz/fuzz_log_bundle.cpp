// Fuzzes reading an exported log bundle: gunzipping under a size limit, the
// container and its member names. A bundle that reads is written again and
// must read back the same; nothing may crash or read out of bounds.
// Input: the bundle file's bytes (also taken as a container without gzip).
#include "KivoCommon/logging/LogBundle.h"

#include <cstdint>
#include <cstdlib>

using namespace Kivo;

namespace {

// Small, so that the fuzzer spends its time on the format, not on gzip bombs.
constexpr qint64 limit = 1 << 20;

bool sameMembers(const std::vector<LogBundleMember>& a, const std::vector<LogBundleMember>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].data != b[i].data)
            return false;
    }
    return true;
}

void checkDecoded(LogBundle::Status status, const std::vector<LogBundleMember>& members)
{
    if (LogBundle::statusText(status).isEmpty())
        std::abort();
    if (status != LogBundle::Status::Ok)
        return;
    for (const LogBundleMember& member : members) {
        // The names become output file names.
        if (!LogBundle::isValidMemberName(member.name))
            std::abort();
    }
    std::vector<LogBundleMember> again;
    if (LogBundle::decodeContainer(LogBundle::encodeContainer(members), &again) != LogBundle::Status::Ok
        || !sameMembers(members, again))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));

    std::vector<LogBundleMember> members;
    const LogBundle::Status status = LogBundle::decode(bytes, &members, limit);
    checkDecoded(status, members);
    if (status == LogBundle::Status::Ok) {
        QByteArray file;
        std::vector<LogBundleMember> again;
        if (!LogBundle::encode(members, &file, limit) || LogBundle::decode(file, &again, limit) != LogBundle::Status::Ok
            || !sameMembers(members, again))
            std::abort();
    }

    std::vector<LogBundleMember> contained;
    checkDecoded(LogBundle::decodeContainer(bytes, &contained), contained);
    return 0;
}
