// System: the node queries and write compatibility.
#include "KivoCommon/system/System.h"

#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/values/FeatureVersion.h"

#include <algorithm>

namespace Kivo {

namespace {

constexpr uint32_t kMainModuleGroup = 0;
constexpr uint16_t kGyroVariants[] = {50, 51};
constexpr uint16_t kSipAndPuffVariant = 151;
constexpr KivoComms::Blobs::NapiName kJoystickShapingNapi = KivoComms::Blobs::NapiName(6);

// Null entries are skipped before the predicate runs, so the predicates below may dereference
// freely. List order decides between several matches, and null means no match.
template <typename Predicate>
std::shared_ptr<Node> firstOf(const System::Nodes& nodes, Predicate predicate)
{
    const auto it = std::find_if(nodes.begin(), nodes.end(), [&](const std::shared_ptr<Node>& node) {
        return node && predicate(*node);
    });
    return it == nodes.end() ? nullptr : *it;
}

// Merges the entries of the given nodes into one ascending list without duplicates: nodes holding
// {a, c} and {a, b} give {a, b, c}.
std::vector<KivoComms::Blobs::NapiData> sortedNapiEntries(const System::Nodes& nodes)
{
    std::vector<KivoComms::Blobs::NapiData> entries;
    for (const std::shared_ptr<Node>& node : nodes) {
        const std::vector<KivoComms::Blobs::NapiData> own = node->napiEntries();
        entries.insert(entries.end(), own.begin(), own.end());
    }
    // std::unique drops only adjacent equals, so the sort has to come first.
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    return entries;
}

} // namespace

// The mutex is held only while the list is copied. Callers then walk their own copy without the
// lock, though the nodes in it are still the shared ones.
System::Nodes System::nodeSnapshot() const
{
    std::lock_guard<std::mutex> lock(m_nodes->mutex);
    return m_nodes->items;
}

void System::addNode(std::shared_ptr<Node> node)
{
    // Taken before the list is touched: shared_from_this() throws when no shared pointer owns the
    // system, and the list is then left unchanged.
    const std::shared_ptr<System> self = shared_from_this();
    m_nodes->add(node);
    if (node)
        node->setSystem(self);
}

std::shared_ptr<Node> System::mainNode() const
{
    return firstOf(nodeSnapshot(), [](const Node& node) { return node.isHardwareVariantInGroup(kMainModuleGroup); });
}

// Keeps the order of the node list; the result is empty when nothing matches.
System::Nodes System::nodesInVariantGroup(int base) const
{
    Nodes group;
    for (const std::shared_ptr<Node>& node : nodeSnapshot()) {
        if (node && node->isHardwareVariantInGroup(uint32_t(base)))
            group.push_back(node);
    }
    return group;
}

std::shared_ptr<Node> System::findNodeById(uint8_t id) const
{
    return firstOf(nodeSnapshot(), [id](const Node& node) { return node.nodeId() == id; });
}

std::shared_ptr<Node> System::findNodeByIdentity(const std::shared_ptr<Node>& other) const
{
    if (!other)
        return nullptr;
    return firstOf(nodeSnapshot(), [&](const Node& node) { return Node::isSameModule(node, *other); });
}

std::shared_ptr<Node> System::findNodeBySerialNumber(const QString& serial) const
{
    return firstOf(nodeSnapshot(), [&](const Node& node) { return node.serialNumberText() == serial; });
}

// Never returns null. Without a main node, or when that node has no version, every caller gets the
// same default-constructed object.
std::shared_ptr<FeatureVersion> System::featureVersion() const
{
    if (const std::shared_ptr<Node> main = mainNode()) {
        if (std::shared_ptr<FeatureVersion> version = main->featureVersion())
            return version;
    }
    static const std::shared_ptr<FeatureVersion> fallback = std::make_shared<FeatureVersion>();
    return fallback;
}

std::vector<KivoComms::Blobs::NapiData> System::napiEntries() const
{
    return sortedNapiEntries(nodeSnapshot());
}

bool System::hasGyroNode() const
{
    return firstOf(nodeSnapshot(), [](const Node& node) {
               return std::find(std::begin(kGyroVariants), std::end(kGyroVariants), node.nameHardwareVariant())
                      != std::end(kGyroVariants);
           })
           != nullptr;
}

bool System::hasSipAndPuffNode() const
{
    return firstOf(nodeSnapshot(), [](const Node& node) { return node.nameHardwareVariant() == kSipAndPuffVariant; })
           != nullptr;
}

// Looks at the entry's name alone, whatever its version; shapeableJoystickNodes() is stricter.
bool System::hasNapi6Node() const
{
    return firstOf(nodeSnapshot(), [](const Node& node) {
               const std::vector<KivoComms::Blobs::NapiData> entries = node.napiEntries();
               return std::any_of(entries.begin(), entries.end(), [](const KivoComms::Blobs::NapiData& entry) {
                   return KivoComms::Blobs::napiDataHasName(entry, kJoystickShapingNapi);
               });
           })
           != nullptr;
}

// Two conditions must hold: the parameter set supports the joystick shaping NAPI at 2 or above,
// and the node itself reports a shaping version of exactly 1. A node reporting 0 or 2 is left out,
// and without a parameter set the result is empty.
std::vector<std::shared_ptr<Node>> System::shapeableJoystickNodes() const
{
    Nodes shapeable;
    const std::shared_ptr<ParameterSet> set = parameterSet();
    if (!set || !set->supportsMinimumNAPI(kJoystickShapingNapi, 2))
        return shapeable;
    for (const std::shared_ptr<Node>& node : nodeSnapshot()) {
        const std::shared_ptr<FeatureVersion> version = node ? node->featureVersion() : nullptr;
        if (version && version->joystickShapingFeatureVersion() == 1)
            shapeable.push_back(node);
    }
    return shapeable;
}

// Judges one vector in two passes. First each node is asked whether it accepts the vector, then
// the vector's pairs are looked up among what the nodes list. Both passes use the same copy of the
// node list, so a node added meanwhile cannot make them disagree.
WriteCompatibility::Type System::writeCompatibility(const std::vector<KivoComms::Blobs::NapiData>& vector) const
{
    // One copy of the list, taken under the lock; the checks run without it.
    const Nodes nodes = nodeSnapshot();
    // With no nodes the loops below would find nothing to object to and report Ok.
    if (nodes.empty())
        return WriteCompatibility::Unknown;
    WriteCompatibility::Type result = WriteCompatibility::Ok;
    for (const std::shared_ptr<Node>& node : nodes) {
        if (node->isCompatibleWithNapis(vector))
            continue;
        // A refusal by a node of the main module group weighs more than one by another node.
        const WriteCompatibility::Type level = node->isHardwareVariantInGroup(kMainModuleGroup)
                                                   ? WriteCompatibility::Incompatible
                                                   : WriteCompatibility::Partial;
        // Relies on the enum's numbering, where a greater value is worse. If another node refuses
        // (Partial, 1) and the main one does too (Incompatible, 2), the result is 2 in either
        // order.
        result = std::max(result, level);
    }
    if (result != WriteCompatibility::Ok)
        return result;
    // Reached only when every node accepted the vector. A pair that no node lists exactly still
    // lowers the result to Partial.
    const std::vector<KivoComms::Blobs::NapiData> entries = sortedNapiEntries(nodes);
    for (const KivoComms::Blobs::NapiData& pair : vector) {
        if (std::find(entries.begin(), entries.end(), pair) == entries.end())
            return WriteCompatibility::Partial;
    }
    return result;
}

// The best result over the table's vectors: Incompatible (2) and Partial (1) give Partial. Unknown
// has the greatest value, so it is a neutral start for std::min and also the answer for a table
// without vectors.
WriteCompatibility::Type System::bestWriteCompatibility(const KivoComms::Blobs::NapiTableData& table) const
{
    WriteCompatibility::Type result = WriteCompatibility::Unknown;
    for (const KivoComms::Blobs::NapiVector& vector : table.vectors)
        result = std::min(result, writeCompatibility(vector));
    return result;
}

WriteCompatibility::Type System::parameterSetWriteCompatibility() const
{
    const std::shared_ptr<ParameterSet> set = parameterSet();
    return set ? bestWriteCompatibility(set->napiTable()) : WriteCompatibility::Unknown;
}

} // namespace Kivo
