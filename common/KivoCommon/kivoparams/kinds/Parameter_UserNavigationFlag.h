#pragma once

#include "KivoCommon/kivoparams/kinds/DerivedParameter.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Bool.h"
#include "KivoCommon/kivoparams/validation/Validation.h"

#include <cstdint>
#include <optional>

namespace Kivo {

class Parameter_Blob_UserProfileTable;

// The entry a navigation flag mirrors. The kind is the table's flag id and
// says which entry carries it and which issue list of the user-profile
// validation names the entry:
//   4  function flag   issue list 4   access level from the rules
//   5  profile flag    issue list 3   access level from the rules
//   6  profile flag    issue list 6
//   7  profile flag    issue list 7
struct NavFlagEntity
{
    int32_t kind = 5;
    uint8_t id = 0;

    bool operator==(const NavFlagEntity& other) const { return kind == other.kind && id == other.id; }
};

// An on/off setting of a user profile or function (derived 100000 to 100019,
// 100078, 100079) that the chair keeps as a flag bit of the user profile
// table. Once bound to its entry (attachToEntity, by the parameter set) the
// flag and the table follow each other: a table change (the table
// parameter's DisplayValue) is copied into the value, a change of the value
// is written into the table. Its validation comes from the table's
// user-profile validation; its editable level rises to OEM while
// control-input rules force the entry's function(s), and never drops below
// the definition's own level.
//
// Unbound after construction: it validates as Valid, keeps its value and
// never touches the table.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_UserNavigationFlag : public Parameter_Bool, public DerivedParameter
{
    Q_OBJECT

public:
    struct TableState
    {
        NavFlagEntity entity;
        bool current = false;   // the parameter's value
        bool tableFlag = false; // the table's bit
    };

    explicit Parameter_UserNavigationFlag(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Bool(std::move(metaParameter))
    {
    }

    // Unbinds, then binds to (kind, entity id) when the set has a user
    // profile table parameter: takes the table's bit, the validation and the
    // access level. A null set is a FailFast.
    void attachToEntity(ParameterSet_ParameterInterface* set, uint8_t entityId, int32_t kind);

    bool isAttached() const override { return m_entity.has_value(); }
    // The bound entry; kind 5, id 0 while unbound.
    NavFlagEntity entityOrDefault() const;

    // The pending difference between value and table; none while unbound,
    // without a set or table, or when the value equals the bit.
    std::optional<TableState> desiredTableState() const;
    // Takes the table's bit when the two differ; true when a value was set.
    bool syncFromTable();
    // The first failed rule when it names the entry in the kind's list.
    std::optional<int32_t> issueOfFlag(const Parameter_Blob_UserProfileTable* table) const;
    Validation validationOfFlag(const Parameter_Blob_UserProfileTable* table) const;

    void doUpdateHook(Parameter* changed, const ParameterPropertyRoles* roles) override;
    void doValueChangedHook() override;
    Validity doValidateValueHook(const ParameterSet_ParameterInterface* set, bool value) const override;

private:
    void updateAccessLevel(const ParameterSet_ParameterInterface& set, const QByteArray& rules);

    std::optional<NavFlagEntity> m_entity;
};

} // namespace Kivo
