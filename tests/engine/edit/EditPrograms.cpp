/*
 * Builds a sample migration set, drops the parameters it reports as invalid, validates the rest,
 * and returns the set only if its refreshed state no longer carries the invalid bit.
 */
#include "tests/engine/edit/EditPrograms.h"

#include "tests/common/migration/MigrationTestSupport.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"

namespace KivoTest {

std::shared_ptr<Kivo::ParameterSet> validProgram(const std::vector<int32_t>& vectorIds)
{
    const std::shared_ptr<Kivo::ParameterSet> set = migrationSet(vectorIds);
    if (!set)
        return nullptr;
    // A copy of the list, so that removing parameters from the set cannot disturb the loop.
    const std::vector<std::shared_ptr<Kivo::Parameter>> invalid = set->invalidParameters().inOrder();
    for (const std::shared_ptr<Kivo::Parameter>& parameter : invalid) {
        if (parameter && !parameter->isValid())
            set->removeAndForget(parameter);
    }
    for (const std::shared_ptr<Kivo::Parameter>& parameter : set->parameters()) {
        if (parameter)
            parameter->validate(nullptr);
    }
    set->updateState();
    return (set->state() & 2u) == 0 ? set : nullptr;
}

} // namespace KivoTest
