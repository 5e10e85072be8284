#include "tests/support/UserFunctions.h"

#include "KivoCommon/kivoparams/navigation/NavTransactionSequence.h"
#include "KivoCommon/kivoparams/navigation/UserNavManager.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"

#include <memory>

namespace KivoTest {

namespace {

constexpr int functionEntity = 1; // the tree's entity kind of a user function

} // namespace

const Kivo::UserProfileTable::Function* userFunction(const Kivo::ParameterSet& set, int32_t purpose, uint8_t prefix)
{
    return set.userNavManager().userProfileTable().findFunctionByPurposeAndPrefix(purpose, prefix);
}

bool deleteUserFunction(Kivo::ParameterSet& set, int32_t purpose, uint8_t prefix)
{
    const Kivo::UserProfileTable::Function* function = userFunction(set, purpose, prefix);
    const std::shared_ptr<Kivo::TreeSource> tree = set.treeSource();
    const Kivo::TreeNodeSource* node =
        function && tree && tree->root() ? Kivo::TreeSource::findNode(tree->root(), functionEntity, function->id) : nullptr;
    const std::unique_ptr<QObject> made(node ? set.createDeleteFunctionOrProfileSequence(node->uid()) : nullptr);
    auto* sequence = qobject_cast<Kivo::NavTransactionSequence*>(made.get());
    if (!sequence || sequence->issues() != 0)
        return false;
    sequence->execute();
    return !userFunction(set, purpose, prefix);
}

} // namespace KivoTest
