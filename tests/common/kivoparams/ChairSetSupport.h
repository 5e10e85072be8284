#pragma once

// A parameter set that answers the chair questions (NAPIs, instances by
// base id) from what a test puts into it, for the applicability rules and
// the enum-item providers; and small builders of definitions and items.
#include "KivoCommon/Enums.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum.h"
#include "tests/common/kivoparams/ParameterTestSupport.h"

#include <QByteArray>

#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace KivoTest {

// A definition with only what the rules and the providers read: the id, the
// virtual flag, the display kind and the items. Profiled.
Kivo::ParameterDefinition definitionOf(uint32_t baseId, bool isVirtual,
                                       Enums::ParamDisplayType display = Enums::ParamDisplayType_Q15_16,
                                       Kivo::EnumItems items = {});

// Items with these values, labelled "Option <value>".
Kivo::EnumItems itemsOf(std::initializer_list<uint32_t> values);
std::vector<uint32_t> valuesOf(const Kivo::EnumItems& items);

KivoComms::Blobs::NapiData napiOf(uint32_t name, uint8_t version);

// An enum parameter of that PId in no set, for the providers' own parameter.
std::shared_ptr<Kivo::Parameter_Enum> detachedEnum(uint32_t baseId, bool isVirtual, uint8_t prefix);

// Made in a shared pointer (its parameters hold it weakly).
class ChairParameterSet : public TestParameterSet, public std::enable_shared_from_this<ChairParameterSet>
{
public:
    bool supportsNAPI(KivoComms::Blobs::NapiData napi) const override;
    bool supportsMinimumNAPI(KivoComms::Blobs::NapiName name, uint8_t version) const override;
    bool supportsNapi13() const override;
    bool hasMetaProfile868257AtPrefix3() const override { return primaryInputAtPrefix3; }
    std::vector<std::shared_ptr<Kivo::Parameter>> parametersForBaseId(uint32_t baseId) const override;
    std::vector<std::shared_ptr<Kivo::Parameter>> parametersForVirtualBaseId(uint32_t virtualBaseId) const override;

    // The chair's NAPI table: one vector per list.
    void chair(std::vector<std::vector<KivoComms::Blobs::NapiData>> vectors);

    // The one record of (base id, virtual flag), made from definitionOf (or
    // the given definition) on first use; instances list in order added.
    std::shared_ptr<Kivo::Store::MetaParameter> record(uint32_t baseId, bool isVirtual,
                                                       std::optional<Kivo::ParameterDefinition> definition = {});

    // A parameter of the kind on the record, at the prefix, in this set;
    // with a value when one is given.
    template<typename Kind = TestParameter>
    std::shared_ptr<Kind> put(uint32_t baseId, bool isVirtual, uint8_t prefix, std::optional<uint32_t> value = {},
                              std::optional<Kivo::ParameterDefinition> definition = {})
    {
        auto parameter = std::make_shared<Kind>(record(baseId, isVirtual, std::move(definition)));
        placed(parameter, prefix, value);
        return parameter;
    }
    std::shared_ptr<Kivo::Parameter_Enum> putEnum(uint32_t baseId, bool isVirtual, uint8_t prefix,
                                                  Kivo::EnumItems items = {});

    // The user profile table (0x80002A at prefix 1) holding the blob.
    void userProfileTable(const QByteArray& blob);

    // A NAPI entry of the store carrying the records, in order.
    std::shared_ptr<Kivo::Store::Napi> storeNapi(uint32_t name, uint8_t version,
                                                 std::vector<std::shared_ptr<Kivo::Store::MetaParameter>> records);

    bool primaryInputAtPrefix3 = false;

private:
    void placed(const std::shared_ptr<Kivo::Parameter>& parameter, uint8_t prefix, std::optional<uint32_t> value);
    std::vector<std::shared_ptr<Kivo::Parameter>> instancesOf(uint32_t baseId, bool isVirtual) const;
};

// The weak reference a provider is handed.
inline std::weak_ptr<Kivo::ParameterSet_ParameterInterface> weakOf(const std::shared_ptr<ChairParameterSet>& set)
{
    return set;
}

} // namespace KivoTest
