#pragma once

#include "KivoCommon/kivoparams/values/PId.h"

#include <QString>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// The value types of the module queries of KivoQDX (known there as
// KivoQDX::ModuleChannels, KivoQDX::AddableModule and
// KivoQDX::ModuleParameter) and the table of the modules a user may add.
//
// A module is named by its module display name id; one module can be fitted
// more than once, the fittings told apart by a module key (0, 1, ...).
//
// Value types, reentrant; the table is a constant.
namespace KivoQdxModules {

// (metaprofile id, prefix): one page of a module's channel.
using MetaProfileChannel = std::pair<int32_t, int32_t>;

// One module (or one fitting of it) with its profiled channels.
struct ModuleChannels
{
    int32_t moduleDisplayNameId = 0;
    QString moduleName;   // translated; "<name>-<key + 1>" when the module has several keys
    std::vector<MetaProfileChannel> channels;           // query order, fixed pairs in front
    int32_t moduleKey = 0;
    std::map<MetaProfileChannel, QString> channelNames; // translated channel display names
    int32_t sortOrder = 0; // the module's sort order, plus the key when it has several keys
};

// One module a user can add to a chair.
struct AddableModule
{
    uint32_t moduleDisplayNameId = 0;
    int32_t hardwareVariantIndex = 0;
    QString name;         // translated; "<name>-<key + 1>" when the module has several keys
    int32_t sortOrder = 0;
    int32_t moduleKey = 0;
    int32_t accessLevel = 0; // access bits a user needs to add it

    bool operator==(const AddableModule& other) const
    {
        return moduleDisplayNameId == other.moduleDisplayNameId
            && hardwareVariantIndex == other.hardwareVariantIndex && name == other.name
            && sortOrder == other.sortOrder && moduleKey == other.moduleKey && accessLevel == other.accessLevel;
    }
};

// One parameter of a module channel.
struct ModuleParameter
{
    int32_t channelReasonId = 0;
    Kivo::PId pid;

    bool operator==(const ModuleParameter& other) const
    {
        return channelReasonId == other.channelReasonId && pid == other.pid;
    }
};

struct AddableModuleRow
{
    int32_t hardwareVariantIndex = 0;
    int32_t accessLevel = 0;
};

// (module display name id, module key) -> the variant and the access bits:
// the only modules the program offers to add.
const std::map<std::pair<uint32_t, int32_t>, AddableModuleRow>& addableModuleTable();

} // namespace KivoQdxModules
