// Read-only and visibility rules that hang on 1003 and 1103 and on the
// user's access level.
#include "KivoCommon/kivoparams/set/ParameterSet.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/qdx/EnumItem.h"

#include <algorithm>
#include <vector>

namespace Kivo {

namespace {

// Turns the values of stored 1003 and 1103, together with the current access level, into read-only
// and visibility states of other parameters at the same prefix. applyAccessRules walks the set and
// runs just these two rules, while refreshForAccessLevel first republishes enums and rule cells
// and runs a rule when it meets its trigger. The rules keep no state of their own, so running one
// again with the same value and level sets the same flags.
constexpr uint32_t dealerDataBlobId = 0x800035;

bool lowAccessLevel()
{
    // The comparison is inclusive, so a Dealer counts as low here.
    return int32_t(AccessLevels::instance()->currentAccessLevel()) <= int32_t(Enums::AccessLevel_Dealer);
}

// 1102, 1111-1140 stored; the derived position targets of 1141-1153 too, or
// a Dealer could edit those words through them.
const std::vector<PId>& lockedBy1103(uint8_t prefix, std::vector<PId>& ids)
{
    // The result is a reference to the caller's vector, which therefore has to outlive the loop
    // over it.
    ids.clear();
    ids.push_back(PId(1102, prefix, false));
    for (uint32_t id = 1111; id <= 1140; ++id)
        ids.push_back(PId(id, prefix, false));
    // Four blocks of thirteen virtual ids: 100111 to 100123, 100131 to 100143 and so on. The ids
    // between the blocks stay unlocked.
    for (uint32_t first : {100111u, 100131u, 100151u, 100171u}) {
        for (uint32_t id = first; id <= first + 12; ++id)
            ids.push_back(PId(id, prefix, true));
    }
    return ids;
}

} // namespace

// At a low level, value 0 locks 1001 and 1004 only, value 2 locks 1000 and 1002 as well, and value
// 3 also hides the four parameters below. At a higher level all of this is lifted again.
void ParameterSet::apply1003Rule(const Parameter& parameter)
{
    const uint8_t b = parameter.pid().prefix();
    const uint32_t v = parameter.wordValue().toUInt();
    const bool low = lowAccessLevel();
    for (uint32_t id : {1000u, 1002u, 1001u, 1004u}) {
        const std::shared_ptr<Parameter> target = findParameter(PId(id, b, false));
        if (!target)
            continue;
        target->updateVisibility();
        const bool byValue = id == 1000 || id == 1002;
        target->setReadOnly(low && (!byValue || v == 2 || v == 3));
    }
    const std::vector<std::shared_ptr<Parameter>> shown{
        findParameter(PId(dealerDataBlobId, b, false)), findParameter(PId(1003, b, false)),
        findParameter(PId(100076, b, true)), findParameter(PId(100077, b, true))};
    // Hiding is all or nothing: if one of the four is absent, the others keep the visibility they
    // have.
    if (std::any_of(shown.begin(), shown.end(), [](const std::shared_ptr<Parameter>& p) { return !p; }))
        return;
    const bool hide = low && v == 3;
    for (const std::shared_ptr<Parameter>& p : shown) {
        // Showing goes through updateVisibility, so a parameter's own conditions can still keep it
        // hidden.
        if (hide)
            p->setVisible(false);
        else
            p->updateVisibility();
    }
}

void ParameterSet::apply1103Rule(const Parameter& parameter)
{
    // Any raw value other than 0 unlocks, and the flag is written in both cases, so an earlier
    // lock does not linger.
    const bool locked = lowAccessLevel() && parameter.wordValue().raw() == 0;
    std::vector<PId> ids;
    for (const PId id : lockedBy1103(parameter.pid().prefix(), ids)) {
        if (const std::shared_ptr<Parameter> target = findParameter(id))
            target->setReadOnly(locked);
    }
}

void ParameterSet::applyAccessRules()
{
    const Parameters all = m_parameters;
    for (const std::shared_ptr<Parameter>& parameter : all) {
        if (!parameter || parameter->pid().isVirtual())
            continue;
        if (parameter->pid().baseId() == 1003)
            apply1003Rule(*parameter);
        else if (parameter->pid().baseId() == 1103)
            apply1103Rule(*parameter);
    }
}

void ParameterSet::refreshForAccessLevel()
{
    using Role = ParameterPropertyRole;
    const Parameters all = m_parameters;
    for (const std::shared_ptr<Parameter>& parameter : all) {
        if (!parameter)
            continue;
        const ParameterDefinition& definition = parameter->metaData();
        if (definition.displayType == Enums::ParamDisplayType_Enum) {
            ParameterProperties fresh = parameter->properties();
            if (!fresh.empty()) {
                // Items missing from the fresh map have not changed: the published ones hold.
                const QVariant items = fresh.count(Role::SelectableEnumItems) ? fresh[Role::SelectableEnumItems]
                                                                                : parameter->property(Role::SelectableEnumItems);
                // Stays false when the items are no EnumItems, so such a parameter counts as
                // having an unknown value.
                bool known = false;
                if (items.canConvert<EnumItems>()) {
                    const EnumItems list = items.value<EnumItems>();
                    const uint32_t current = parameter->wordValue().toUInt();
                    known = std::any_of(list.begin(), list.end(),
                                        [&](const EnumItem& item) { return item.value == current; });
                }
                // emplace does not overwrite: a ReadOnly entry already in the map wins over this
                // one.
                fresh.emplace(Role::ReadOnly, !known);
                parameter->emitDataChanged(fresh);
            }
        } else if (definition.displayType == Enums::ParamDisplayType_NewRuleCell) {
            parameter->doUpdateHook(nullptr, nullptr);
            parameter->refreshProperties();
        }
        if (!parameter->pid().isVirtual() && parameter->pid().baseId() == 1003)
            apply1003Rule(*parameter);
        else if (!parameter->pid().isVirtual() && parameter->pid().baseId() == 1103)
            apply1103Rule(*parameter);
    }
    // A second pass, because these types depend on rule cells that the first pass may refresh
    // after them. A null entry gets -1, which has to lie below the range, as the body dereferences
    // without a further check.
    for (const std::shared_ptr<Parameter>& parameter : all) {
        const int32_t type = parameter ? int32_t(parameter->metaData().dataType) : -1;
        if (type >= Enums::DataType_ControlIOEnableInputType && type <= Enums::DataType_ControlIOInputTypeNormallyClosed)
            parameter->refreshProperties();
    }
}

} // namespace Kivo
