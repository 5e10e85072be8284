/*
 * Replays the source's tree events on a local node tree and keeps three lookups beside it: uid to
 * node, word to nodes, and the list of search matches. Source events enter through the onSource
 * slots, which look up the nodes, compare positions where the event has them, and then either
 * apply the event between its signals or ask for the whole tree again. A root arrives as an added
 * event with parent 0 and replaces everything. The lookups hold nodes weakly, so an entry has to
 * be locked before use, and words must leave the index before the properties they came from
 * change.
 */
#include "gui/tree/TreeSink.h"

#include "gui/tree/SearchWords.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/Enums.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"

#include <QLoggingCategory>

#include <algorithm>
#include <unordered_set>

using Kivo::ParameterProperties;
using Role = Kivo::ParameterPropertyRole;

namespace {

// Decides which nodes enter the word index and can be marked at registration; the others are only
// in the uid map.
bool isIndexed(const TreeNodeSink& node)
{
    const int type = node.treeDisplayType();
    return type == Enums::TreeNodeDisplayType_Parameter || type == Enums::TreeNodeDisplayType_Section;
}

bool isMarked(const TreeNodeSink& node)
{
    return node.searchResult() & Enums::InheritedState_Self;
}

// Adds the Self bit and keeps the bits derived from descendants. applyChanges passes the change on
// to the parent, which is how ancestors learn of a match.
void mark(TreeNodeSink& node)
{
    node.applyChanges({{Role::SearchResult, node.searchResult() | Enums::InheritedState_Self}});
}

// Sorted and without repeats, for the intersections of the search.
using NodeSet = std::vector<TreeNodeSink*>;

// Pointer order means nothing in itself, but set_intersection and binary_search in setFilter need
// both sides sorted the same way.
void normalise(NodeSet& nodes)
{
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
}

} // namespace

// The filter text is only stored here; resetRoot applies it once the first root has arrived.
TreeSink::TreeSink(Kivo::TreeSource* source, QString filterText)
    : m_accessLevel(AccessLevels::instance()->currentAccessLevel())
    , m_filterText(std::move(filterText))
{
    // Queued signals carry copies of their arguments, which needs the argument types registered
    // with Qt.
    Kivo::registerTreeMetaTypes();
    connect(source, &Kivo::TreeSource::added, this, &TreeSink::onSourceAdded);
    connect(source, &Kivo::TreeSource::removed, this, &TreeSink::onSourceRemoved);
    connect(source, &Kivo::TreeSource::changed, this, &TreeSink::onSourceChanged);
    connect(source, &Kivo::TreeSource::moved, this, &TreeSink::onSourceMoved);
    connect(AccessLevels::instance(), &AccessLevels::currentAccessLevelChanged, this, &TreeSink::onAccessLevelChanged);
    // Queued into the source's thread: events the source emits after taking
    // the snapshot arrive after it.
    connect(this, &TreeSink::rootRequested, source, &Kivo::TreeSource::requestRoot, Qt::QueuedConnection);
    // Being queued, the request can't bring a root back during construction, when weak_from_this
    // would still be empty and new nodes would get no owner.
    emit rootRequested();
}

TreeSink::~TreeSink() = default;

std::shared_ptr<TreeNodeSink> TreeSink::node(UID uid) const
{
    const auto found = m_nodes.constFind(uid);
    return found == m_nodes.constEnd() ? nullptr : found->lock();
}

QVariant TreeSink::data(UID uid, Role role) const
{
    const std::shared_ptr<TreeNodeSink> found = node(uid);
    return found ? found->property(role) : QVariant();
}

TreeSink::UID TreeSink::rootUid() const
{
    return m_root ? m_root->uid() : 0;
}

TreeSink::UID TreeSink::parentUid(UID uid) const
{
    const std::shared_ptr<TreeNodeSink> found = node(uid);
    if (!found)
        return 0;
    // The root is its own parent here, so 0 remains free to mean that there is none.
    if (found == m_root)
        return m_root->uid();
    return found->parent() ? found->parent()->uid() : 0;
}

// A node without the property reads as 0, so id 0 finds such a node. QHash has no fixed order, so
// with several nodes of one id any of them may be returned.
std::shared_ptr<TreeNodeSink> TreeSink::nodeByQualifiedId(uint32_t id) const
{
    for (const std::weak_ptr<TreeNodeSink>& entry : m_nodes) {
        std::shared_ptr<TreeNodeSink> found = entry.lock();
        if (found && found->property(Role::ParameterQualifiedId).toUInt() == id)
            return found;
    }
    return nullptr;
}

void TreeSink::onSourceAdded(UID parent, const DataMap& map, uint position)
{
    if (parent == 0) {
        resetRoot(map);
        return;
    }
    const std::shared_ptr<TreeNodeSink> parentNode = node(parent);
    if (!parentNode)
        return;
    // A position equal to the child count appends: with 3 children, 0 to 3 are accepted and 4 asks
    // for the tree again.
    if (position > parentNode->childCount()) {
        resynchronise("TreeSink::onSourceAdded",
                      QStringLiteral("node %1 at %2 under %3, which has %4 children")
                          .arg(map.uid())
                          .arg(position)
                          .arg(parent)
                          .arg(parentNode->childCount()));
        return;
    }
    insertNode(parentNode, map, position);
}

void TreeSink::resetRoot(const DataMap& map)
{
    // The filter is set aside while the new nodes register. With m_filterText empty each indexed
    // node lands in m_matches, and the setFilter call at the end can then find and clear the marks
    // of those the real filter misses.
    const QString filter = m_filterText;
    m_filterText.clear();
    m_wordIndex.clear();
    m_matches.clear();
    // The word index and the matches are already empty, so only the uids need to go.
    if (m_root)
        unregisterNode(m_root.get(), false);
    std::shared_ptr<TreeNodeSink> fresh = TreeNodeSink::create(weak_from_this(), map);
    registerNode(fresh);
    // Replacing m_root drops this class's hold on the old tree, so the new nodes are registered by
    // now and reset finds the new root in place.
    m_root = std::move(fresh);
    emit reset();
    // Registration under the empty filter marked every indexed node, which is
    // what an empty filter means; only a real filter changes that.
    if (!filter.trimmed().isEmpty())
        setFilter(filter);
}

void TreeSink::insertNode(const std::shared_ptr<TreeNodeSink>& parent, const DataMap& map, uint position)
{
    // The local pointer keeps the child usable after insertChild has received its own copy.
    std::shared_ptr<TreeNodeSink> child = TreeNodeSink::create(weak_from_this(), map);
    emit aboutToInsert(parent.get(), child.get(), int(position));
    // In place before registration, so that its marks reach the ancestors.
    parent->insertChild(child, position);
    registerNode(child);
    // Comes after registration, so a slot can already look up the uids of the new subtree.
    emit inserted(parent.get(), child.get(), int(position));
}

// Works through the subtree children first. Callers pass the top node only.
void TreeSink::registerNode(const std::shared_ptr<TreeNodeSink>& node)
{
    for (const TreeNodeSink::Pointer& child : node->children())
        registerNode(child);
    m_nodes.insert(node->uid(), node);
    if (!isIndexed(*node))
        return;
    indexNode(node);
    // matchesFilter has to stand first: it also enters the node in m_matches, which must happen
    // even when the node is marked already.
    if (matchesFilter(node) && !isMarked(*node))
        mark(*node);
}

// Needs the subtree still linked and its properties unchanged, since it walks the children and
// recomputes their words. The nodes themselves aren't altered, and their search marks stay.
void TreeSink::unregisterNode(TreeNodeSink* node, bool withIndex)
{
    std::vector<TreeNodeSink*> pending{node};
    // Addresses are collected first so that m_matches is swept once for the whole subtree, not
    // once for each node.
    std::unordered_set<const TreeNodeSink*> gone;
    while (!pending.empty()) {
        TreeNodeSink* at = pending.back();
        pending.pop_back();
        for (const TreeNodeSink::Pointer& child : at->children())
            pending.push_back(child.get());
        // A newer node under the same uid keeps its entry.
        const auto entry = m_nodes.find(at->uid());
        if (entry != m_nodes.end()) {
            const std::shared_ptr<TreeNodeSink> held = entry->lock();
            if (!held || held.get() == at)
                m_nodes.erase(entry);
        }
        if (withIndex) {
            if (isIndexed(*at))
                unindexNode(at);
            gone.insert(at);
        }
    }
    if (!withIndex || m_matches.empty())
        return;
    m_matches.erase(std::remove_if(m_matches.begin(), m_matches.end(),
                                   [&gone](const std::weak_ptr<TreeNodeSink>& match) {
                                       // Expired entries are dropped in the same sweep.
                                       const std::shared_ptr<TreeNodeSink> alive = match.lock();
                                       return !alive || gone.count(alive.get());
                                   }),
                    m_matches.end());
}

// A word found in both name and help text gets an entry for each kind; setFilter removes the
// resulting duplicates with normalise.
void TreeSink::indexNode(const std::shared_ptr<TreeNodeSink>& node)
{
    const int kinds[] = {int(SearchWords::Kind::Name), int(SearchWords::Kind::HelpText)};
    const QStringList texts[] = {SearchWords::nameWords(node->properties()),
                                 SearchWords::helpTextWords(node->properties())};
    for (int k = 0; k < 2; ++k)
        for (const QString& word : texts[k])
            m_wordIndex[word].push_back({node, kinds[k]});
}

// The words are recomputed from the node's current properties, so this must run before a new name
// or help text is stored. Otherwise the entries under the old words would remain.
void TreeSink::unindexNode(const TreeNodeSink* node)
{
    QStringList words = SearchWords::nameWords(node->properties()) + SearchWords::helpTextWords(node->properties());
    for (const QString& word : words) {
        const auto key = m_wordIndex.find(word);
        // A word that occurs in both lists can have lost its key on the first pass.
        if (key == m_wordIndex.end())
            continue;
        std::vector<SearchIndexEntry>& entries = key->second;
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [node](const SearchIndexEntry& entry) {
                                         const std::shared_ptr<TreeNodeSink> alive = entry.node.lock();
                                         return !alive || alive.get() == node;
                                     }),
                      entries.end());
        if (entries.empty())
            m_wordIndex.erase(key);
    }
}

// Tests the node's own words only and, on success, appends it to m_matches, so a caller must not
// treat this as a plain query. With filter words "mo" and "sp", a node with the words "motor" and
// "speed" matches; one with only "motor" fails at "sp". An empty filter matches without looking at
// words.
bool TreeSink::matchesFilter(const std::shared_ptr<TreeNodeSink>& node)
{
    bool matches = true;
    if (!m_filterText.isEmpty()) {
        const QStringList own =
            SearchWords::nameWords(node->properties()) + SearchWords::helpTextWords(node->properties());
        for (const QString& word : SearchWords::split(m_filterText)) {
            matches = std::any_of(own.begin(), own.end(), [&word](const QString& mine) { return mine.startsWith(word); });
            if (!matches)
                break;
        }
    }
    if (matches)
        m_matches.push_back(node);
    return matches;
}

void TreeSink::setFilter(const QString& text)
{
    // A separate copy, because onAccessLevelChanged passes m_filterText itself and
    // clearSearchMarks empties that member.
    const QString filter = text.trimmed().toLower();
    if (filter.isEmpty()) {
        clearSearchMarks(m_matches);
        return;
    }
    QStringList words = SearchWords::split(filter);
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());

    NodeSet hits;
    bool first = true;
    for (const QString& word : words) {
        NodeSet candidates;
        // Keys with a common prefix are neighbours in the sorted map. For "te" among "tap", "tea",
        // "temp" and "tip", the scan starts at "tea" and stops at "tip".
        for (auto key = m_wordIndex.lower_bound(word); key != m_wordIndex.end() && key->first.startsWith(word); ++key) {
            for (const SearchIndexEntry& entry : key->second) {
                const std::shared_ptr<TreeNodeSink> hit = entry.node.lock();
                if (!hit || hit->isHidden() || !hit->isAccessLevelCompliant())
                    continue;
                candidates.push_back(hit.get());
                // Children inherit their parent's words. If a section is named "pump" and its
                // parameter "speed", the word "pump" yields both nodes and "speed" yields the
                // parameter, so the two words together leave the parameter.
                for (const TreeNodeSink::Pointer& child : hit->children())
                    candidates.push_back(child.get());
            }
        }
        normalise(candidates);
        // The first word's candidates are taken whole; intersecting them with the initially empty
        // set would always give nothing.
        if (first) {
            hits = std::move(candidates);
            first = false;
        } else {
            NodeSet both;
            std::set_intersection(hits.begin(), hits.end(), candidates.begin(), candidates.end(),
                                  std::back_inserter(both));
            hits = std::move(both);
        }
        // Further words can only shrink the set.
        if (hits.empty())
            break;
    }

    std::vector<std::weak_ptr<TreeNodeSink>> matches;
    matches.reserve(hits.size());
    for (TreeNodeSink* hit : hits) {
        // Marking may run model slots; hold the node while it changes.
        const std::shared_ptr<TreeNodeSink> held = hit->shared_from_this();
        if (!isMarked(*held))
            mark(*held);
        matches.push_back(held);
    }
    // Former matches that aren't hits now. The binary search works because hits is still sorted
    // after the intersections.
    std::vector<std::weak_ptr<TreeNodeSink>> stale;
    for (const std::weak_ptr<TreeNodeSink>& match : m_matches) {
        const std::shared_ptr<TreeNodeSink> alive = match.lock();
        if (alive && !std::binary_search(hits.begin(), hits.end(), alive.get()))
            stale.push_back(match);
    }
    // Must precede the two assignments below: it clears m_filterText, which would otherwise lose
    // the new filter.
    clearSearchMarks(stale);
    m_matches = std::move(matches);
    m_filterText = filter;
}

// Removes only the Self bit, so bits derived from descendants stay. It also empties the filter
// text but leaves m_matches to the caller.
void TreeSink::clearSearchMarks(const std::vector<std::weak_ptr<TreeNodeSink>>& nodes)
{
    for (const std::weak_ptr<TreeNodeSink>& entry : nodes) {
        const std::shared_ptr<TreeNodeSink> node = entry.lock();
        if (node && isMarked(*node))
            node->applyChanges({{Role::SearchResult, node->searchResult() & ~Enums::InheritedState_Self}});
    }
    m_filterText.clear();
}

void TreeSink::onSourceRemoved(UID parent, UID child, uint position)
{
    const std::shared_ptr<TreeNodeSink> parentNode = node(parent);
    const std::shared_ptr<TreeNodeSink> childNode = node(child);
    if (!parentNode || !childNode)
        return;
    // Both parent and index must agree; a right parent with a shifted index already means that the
    // sibling order differs from the source's.
    if (childNode->parent() != parentNode.get() || parentNode->indexOf(childNode.get()) != int(position)) {
        resynchronise("TreeSink::onSourceRemoved",
                      QStringLiteral("node %1 at %2 under %3; the mirror has it at %4 under %5")
                          .arg(child)
                          .arg(position)
                          .arg(parent)
                          .arg(childNode->indexInParent())
                          .arg(childNode->parent() ? childNode->parent()->uid() : 0));
        return;
    }
    emit aboutToRemove(parentNode.get(), childNode.get(), int(position));
    // Done while the child is still attached, and before its uid could be looked up by a slot of
    // removed. The local childNode keeps the node alive until that signal has been delivered.
    unregisterNode(childNode.get(), true);
    parentNode->removeChild(childNode.get());
    emit removed(parentNode.get(), childNode.get(), int(position));
    // Follows removed, so the ancestors' property changes are announced when the structural change
    // is complete.
    parentNode->recomputeDerived();
}

void TreeSink::onSourceMoved(UID sourceParent, uint sourcePosition, UID destinationParent, uint destinationPosition,
                             UID child)
{
    const std::shared_ptr<TreeNodeSink> from = node(sourceParent);
    const std::shared_ptr<TreeNodeSink> to = node(destinationParent);
    const std::shared_ptr<TreeNodeSink> moving = node(child);
    if (!from || !to || !moving)
        return;
    // Stays empty when the event fits. Together the three tests cover the cases in which moveChild
    // refuses, so its result needs no check below.
    QString disagreement;
    if (moving->parent() != from.get() || from->indexOf(moving.get()) != int(sourcePosition))
        disagreement = QStringLiteral("node %1 is at %2 under %3, not at %4 under %5")
                           .arg(child)
                           .arg(moving->indexInParent())
                           .arg(moving->parent() ? moving->parent()->uid() : 0)
                           .arg(sourcePosition)
                           .arg(sourceParent);
    else if (destinationPosition > to->childCount())
        disagreement = QStringLiteral("position %1 under %2, which has %3 children")
                           .arg(destinationPosition)
                           .arg(destinationParent)
                           .arg(to->childCount());
    else if (to->isSameOrBelow(moving.get()))
        disagreement = QStringLiteral("node %1 into its own subtree (%2)").arg(child).arg(destinationParent);
    if (!disagreement.isEmpty()) {
        resynchronise("TreeSink::onSourceMoved", disagreement);
        return;
    }
    emit aboutToMove(from.get(), to.get(), moving.get(), int(sourcePosition), int(destinationPosition));
    // The node keeps its uid and its words, so neither the uid map nor the word index needs an
    // update.
    TreeNodeSink::moveChild(*from, sourcePosition, *to, destinationPosition);
    emit moved(from.get(), to.get(), moving.get(), int(sourcePosition), int(destinationPosition));
    // A move within one parent recomputes that parent once, through the call for the destination.
    if (from != to)
        from->recomputeDerived();
    to->recomputeDerived();
}

void TreeSink::onSourceChanged(UID uid, const ParameterProperties& changes)
{
    const std::shared_ptr<TreeNodeSink> changing = node(uid);
    if (!changing)
        return;
    // A copy, so that a changed search mark can travel with the source's changes in one
    // applySourceChanges call.
    ParameterProperties applied = changes;
    const bool indexed = isIndexed(*changing);
    const bool wordsChange = indexed && (changes.count(Role::Name) || changes.count(Role::HelpText));
    // Has to come before the new texts are stored, as the old words are read from the node;
    // indexNode follows after the change.
    if (wordsChange)
        unindexNode(changing.get());
    const auto hidden = changes.find(Role::Hidden);
    if (indexed && hidden != changes.end()) {
        // Hiding a marked node takes away its mark and its place in m_matches. Showing an unmarked
        // one tests it against the current filter, and matchesFilter adds it to the list again.
        if (hidden->second.toBool()) {
            if (isMarked(*changing)) {
                applied[Role::SearchResult] = changing->searchResult() & ~Enums::InheritedState_Self;
                m_matches.erase(std::remove_if(m_matches.begin(), m_matches.end(),
                                               [&changing](const std::weak_ptr<TreeNodeSink>& match) {
                                                   return match.lock() == changing;
                                               }),
                                m_matches.end());
            }
        } else if (!isMarked(*changing) && matchesFilter(changing)) {
            applied[Role::SearchResult] = changing->searchResult() | Enums::InheritedState_Self;
        }
    }
    changing->applySourceChanges(std::move(applied));
    if (wordsChange)
        indexNode(changing);
}

void TreeSink::onAccessLevelChanged()
{
    // Stored even without a root, so that a tree arriving later finds the current level in its
    // owner.
    m_accessLevel = AccessLevels::instance()->currentAccessLevel();
    if (!m_root)
        return;
    applyAccessLevel(*m_root);
    // Compliance decides what the search may select; setFilter sets the new
    // marks before it clears the stale ones.
    if (!m_filterText.isEmpty())
        setFilter(m_filterText);
}

// Children come before their parent, so a node's own update runs after those of its whole subtree.
void TreeSink::applyAccessLevel(TreeNodeSink& node)
{
    for (const TreeNodeSink::Pointer& child : node.children())
        applyAccessLevel(*child);
    node.setAccessLevel(m_accessLevel);
}

// The present mirror stays in use until the new root arrives. The request is queued, so the tree
// isn't replaced while the calling slot still runs, and further events that don't fit will each
// request it again.
void TreeSink::resynchronise(const char* where, const QString& what)
{
    qCWarning(logMain()).noquote() << kivoTag(where, __LINE__) << "the tree mirror disagrees with its source:" << what
                                   << "- event dropped, the whole tree is requested again";
    emit rootRequested();
}
