/*
 * Loads chair profiles from JSON and looks up their nodes and hardware parameters. Built-in
 * samples take the same path as a file on disk: fromFile() checks and reads, fromJson() parses.
 * Each sample is loaded on first use and then shared as a constant.
 */
#include "simulator/ChairProfile.h"

#include "KivoCommon/files/FileChecks.h"

#include <QFile>

#include <algorithm>

// Resources of a static library are registered by hand, outside any namespace.
static void registerChairSimResources()
{
    Q_INIT_RESOURCE(chairsim);
}

namespace KivoChairSim {

std::optional<int32_t> NodeProfile::hardwareParameter(uint16_t id) const
{
    // The first match wins if an id occurs twice. An empty optional tells a missing parameter from
    // one whose value is 0.
    for (const auto& parameter : hardwareParameters)
        if (parameter.id == id)
            return parameter.value;
    return std::nullopt;
}

const NodeProfile* ChairProfile::node(uint8_t id) const
{
    const auto found = std::find_if(nodes.begin(), nodes.end(), [id](const NodeProfile& n) { return n.id == id; });
    return found == nodes.end() ? nullptr : &*found;
}

NodeProfile* ChairProfile::node(uint8_t id)
{
    // The cast to const picks the other overload; without it this would call itself forever.
    // Removing const afterwards is allowed because this object is not const here.
    return const_cast<NodeProfile*>(static_cast<const ChairProfile*>(this)->node(id));
}

std::optional<ChairProfile> ChairProfile::fromFile(const QString& path, QString* error)
{
    const QString refusal = FileChecks::notReadable(path);
    QFile file(path);
    // The file can pass the check and still fail to open, so the message comes from whichever step
    // failed.
    if (!refusal.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = refusal.isEmpty() ? QStringLiteral("%1: %2").arg(path, file.errorString()) : refusal;
        return std::nullopt;
    }
    QString reason;
    std::optional<ChairProfile> profile = fromJson(file.readAll(), &reason);
    if (!profile && error)
        *error = QStringLiteral("%1: %2").arg(path, reason);
    return profile;
}

namespace {

// The built-in profiles are part of the program: they always read.
ChairProfile builtIn(const QString& name)
{
    // This has to come before fromFile(), or the resource path may not be found.
    registerChairSimResources();
    QString error;
    std::optional<ChairProfile> loaded = ChairProfile::fromFile(QStringLiteral(":/chairsim/") + name, &error);
    // The assertion is compiled out of release builds, where a failed load yields a default
    // profile instead.
    Q_ASSERT_X(loaded, "ChairProfile::builtIn", qPrintable(error));
    return loaded ? *loaded : ChairProfile();
}

} // namespace

const ChairProfile& ChairProfile::sample()
{
    // The static is initialised once, even with concurrent first callers.
    static const ChairProfile profile = builtIn(QStringLiteral("sample-chair.json"));
    return profile;
}

const ChairProfile& ChairProfile::engineeringSample()
{
    static const ChairProfile profile = builtIn(QStringLiteral("engineering-chair.json"));
    return profile;
}

const ChairProfile& ChairProfile::registerSample()
{
    static const ChairProfile profile = builtIn(QStringLiteral("register-chair.json"));
    return profile;
}

} // namespace KivoChairSim
