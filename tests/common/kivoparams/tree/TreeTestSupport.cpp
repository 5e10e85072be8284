/*
 * Records the signals of a tree source in the order they arrive and builds the small trees that
 * the tests start from. Each signal has its own vector, so the order within one kind is kept but
 * not the order between kinds.
 */
#include "tests/common/kivoparams/tree/TreeTestSupport.h"

#include "KivoCommon/CommonDefs.h"

namespace KivoTest {

// The handlers capture this recorder, and no receiver object ends the connections with it. It must
// therefore stay in place, uncopied, for as long as the tree source may still emit.
TreeEvents::TreeEvents(Kivo::TreeSource& tree)
{
    QObject::connect(&tree, &Kivo::TreeSource::added, [this](UID parent, const Kivo::TreeNodeSource::DataMap& map,
                                                             uint position) { added.push_back({parent, map, position}); });
    QObject::connect(&tree, &Kivo::TreeSource::removed,
                     [this](UID parent, UID node, uint position) { removed.push_back({parent, node, position}); });
    QObject::connect(&tree, &Kivo::TreeSource::moved,
                     [this](UID from, uint fromPosition, UID to, uint toPosition, UID node) {
                         moved.push_back({from, fromPosition, to, toPosition, node});
                     });
    QObject::connect(&tree, &Kivo::TreeSource::changed, [this](UID node, const Kivo::ParameterProperties& changes) {
        changed.push_back({node, changes});
    });
}

std::shared_ptr<Kivo::TreeNodeSource> groupNode(const std::shared_ptr<Kivo::TreeSource>& tree, int32_t displayType,
                                                int32_t identifier, const QString& name)
{
    return std::make_shared<Kivo::TreeNodeSource>(
        tree, std::make_unique<Kivo::TreeNodeData_Group>(displayType, name, identifier, QString(), false));
}

std::shared_ptr<Kivo::TreeNodeSource> entityNode(const std::shared_ptr<Kivo::TreeSource>& tree, uint8_t entityId,
                                                 bool isFunction)
{
    // The flag picks the kind of entry, while the id tells entries of one kind apart, so a profile
    // and a function may carry the same id.
    const int32_t metaProfile =
        isFunction ? CommonDefs::MetaProfileId_Drive_Function : CommonDefs::MetaProfileId_Profiles;
    return std::make_shared<Kivo::TreeNodeSource>(
        tree, std::make_unique<Kivo::TreeNodeData_NavEntity>(metaProfile, QString(), entityId, QString()));
}

std::shared_ptr<Kivo::TreeSource> treeWithRoot()
{
    // The shared pointer has to exist before the root is created, since createRoot throws on a
    // tree source that none owns.
    auto tree = std::make_shared<Kivo::TreeSource>();
    tree->createRoot();
    return tree;
}

} // namespace KivoTest
