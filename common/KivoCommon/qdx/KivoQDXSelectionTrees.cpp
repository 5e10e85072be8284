// Virtual-I/O selection trees: the full and the NAPI-restricted trees of the
// virtual inputs and outputs, and the per-virtual-I/O attributes the rule
// editor asks for again and again (activation, NAPIs, user function,
// selection node, channel of an output node, control-I/O base id).
#include "KivoCommon/qdx/KivoQDX.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/qdx/SqlBinding.h"

#include <QMutexLocker>

#include <sqlite3.h>

#include <algorithm>
#include <set>
#include <utility>

namespace {

using Kivo::SelectionNodeNameType;
using Kivo::ControlIO::VIDRole;
using Kivo::ControlIO::VIDRole_Input;
using Kivo::ControlIO::VirtualId;
using KivoComms::Blobs::NapiData;
using Node = Kivo::VirtualIOSelectionNode;
using NodeData = Kivo::VirtualIOSelectionNodeData;

// The channel_reason_id by which cioVirtualInputBaseId picks its channel instances.
constexpr int32_t cioReason = 8;

// Index into the per-role pairs of caches and prepared statements: 0 for inputs, 1 for any other
// role. Mixing up the two would return input answers for output ids, as both number ranges are
// plain integers.
int roleIndex(VIDRole role)
{
    return role == VIDRole_Input ? 0 : 1;
}

// A query written for the input tables, as the role's: output tables (and
// the output alias) in place of the input ones.
QString forRole(const char* inputSql, VIDRole role)
{
    // Plain text replacement, which also reaches longer names: virtual_input__napi becomes
    // virtual_output__napi and virtual_input_id becomes virtual_output_id. A query passed here
    // must therefore want every such occurrence swapped.
    QString sql = QString::fromLatin1(inputSql);
    if (role != VIDRole_Input) {
        sql.replace(QLatin1String("virtual_input"), QLatin1String("virtual_output"));
        sql.replace(QLatin1String("visn"), QLatin1String("vosn"));
    }
    return sql;
}

// The alias vio hides the role's column name, so selectionNodeDataFromRow reads rows of both roles
// alike. tr() per row is affordable here, as these queries fetch single nodes or the children of
// one node.
const char* const nodeColumns = "SELECT id, tr(name) AS name, virtual_input as vio, name_type, display_order, "
                                "access_level FROM virtual_input_selection_node ";

// Only the column part is adapted to the role. A condition that names a role's column has to go
// through forRole before it is passed in.
QString nodeQuery(VIDRole role, const QString& where)
{
    return forRole(nodeColumns, role) + where;
}

// Every column of a node, its name translated as tr() translates it (the
// preferred language, else English, else the key itself), by joins rather
// than one tr() call per row: a tree is thousands of rows.
const char* const treeNodeColumns =
    "SELECT n.id, n.parent, CASE WHEN preferred.key IS NOT NULL THEN preferred.text WHEN english.key IS NOT NULL "
    "THEN english.text ELSE n.name END AS name, n.virtual_input AS vio, n.name_type, n.display_order, "
    "n.access_level FROM virtual_input_selection_node AS n ";
// Left joins, so that a node without a translation keeps its row and falls back to its key.
const char* const treeNodeTranslation =
    "LEFT JOIN translatable_text AS preferred ON preferred.key = n.name AND preferred.language = "
    "preferredLanguage() LEFT JOIN translatable_text AS english ON english.key = n.name AND english.language = "
    "'en' ";

// Every node, roots (NULL parents) first.
QString fullTreeQuery(VIDRole role)
{
    // SQLite sorts NULL before any number, which brings the roots to the front. Ordering by id
    // after that makes the root with the lowest id the first row, and siblings follow in id order,
    // not in display order.
    return forRole(treeNodeColumns, role) + forRole(treeNodeTranslation, role)
        + QStringLiteral("ORDER BY n.parent, n.id;");
}

// The nodes whose virtual I/O has a NAPI of the table (?1), and all their
// ancestors (UNION keeps each once), roots first.
QString napiTreeQuery(VIDRole role)
{
    // Starts at the nodes whose own virtual I/O matches and climbs through the parent links. If
    // only node 30 matches, below 20 and root 1, the result is 30, 20 and 1; siblings that do not
    // match are absent.
    const char* const related =
        "WITH RECURSIVE related_nodes(id, parent) AS ( SELECT id, parent FROM virtual_input_selection_node JOIN "
        "virtual_input__napi ON virtual_input_selection_node.virtual_input == virtual_input__napi.virtual_input_id "
        "WHERE napi_id in napiVersion UNION SELECT visn.id, visn.parent FROM virtual_input_selection_node AS visn "
        "JOIN related_nodes ON visn.id = related_nodes.parent ), napiVersion AS( SELECT DISTINCT id FROM "
        "napi_versions(?) JOIN napi ON (napi_versions.napi, napi_versions.version) == (napi.type, napi.version)) ";
    // The join with related_nodes cuts the full node list down to that set. The recursive part
    // supplies the single parameter, the encoded NAPI table.
    return forRole(related, role) + forRole(treeNodeColumns, role)
        + QStringLiteral("JOIN related_nodes ON related_nodes.id = n.id ") + forRole(treeNodeTranslation, role)
        + QStringLiteral("ORDER BY n.parent;");
}

// The remembered answer for key, else the answer of the rows of the query
// sql() gives (the text is made only when it is asked): answer(rows, value)
// fills in the value and tells whether it is definite and so remembered. A
// failed query, and an answer that is not definite, give `unremembered` and
// are asked again next time. The caller holds the metadata lock.
template<typename Map, typename Sql, typename Answer>
typename Map::mapped_type rememberedAnswer(KivoQDX& qdx, Map& cache, const typename Map::key_type& key,
                                           const Sql& sql, const typename Map::mapped_type& unremembered,
                                           const Answer& answer)
{
    // A hit returns before sql() is called, so no query text is built for it.
    const auto cached = cache.find(key);
    if (cached != cache.end())
        return cached->second;
    KivoQDX::Rows rows;
    typename Map::mapped_type value{};
    // The order matters: answer() sees rows only after a successful query, so an empty row list
    // means that nothing was found, not that the read failed.
    if (qdx.sqlQuery(sql(), rows, KivoQDX::StepErrors::Fail) != KivoQDX::OK || !answer(rows, value))
        return unremembered;
    // The result is returned by value, so the caller can go on using it after the lock is
    // released.
    return cache.emplace(key, std::move(value)).first->second;
}

// Expands the tree below root depth first: children(node) lists the data
// of a node's children, in the order they are to be added. A node id is
// taken once only, so parent links that loop (possible in a replaced
// database whose ids repeat) cannot make the walk endless.
template<typename Children>
void expandTree(Node& root, const Children& children)
{
    // The root's id counts as taken from the start, so a node that names the root as its child
    // again is refused.
    std::set<int32_t> taken{root.data().id};
    // An explicit stack instead of recursion, so a deep tree does not use up the call stack.
    std::vector<Node*> pending{&root};
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        for (NodeData& child : children(node->data().id)) {
            // With repeated ids the first place reached keeps the node, and later ones are skipped
            // along with their subtree.
            if (taken.insert(child.id).second)
                node->addChild(std::move(child));
        }
        // The pointers are taken once all children are added. A node is visited once, so its child
        // list does not change while they wait on the stack.
        const std::vector<Node*> added = node->childPointers();
        // Pushed in reverse, so the first child is popped first: for children A and B, everything
        // below A is expanded before B. This decides which place wins when an id occurs twice.
        pending.insert(pending.end(), added.rbegin(), added.rend());
    }
}

} // namespace

// Exact, case-sensitive comparison; an empty or unknown text counts as Fixed.
Kivo::SelectionNodeNameType KivoQDX::nameTypeFromText(const QString& text)
{
    if (text == QLatin1String("User Function"))
        return SelectionNodeNameType::UserFunction;
    if (text == QLatin1String("Motion"))
        return SelectionNodeNameType::Motion;
    if (text == QLatin1String("Position"))
        return SelectionNodeNameType::Position;
    return SelectionNodeNameType::Fixed;
}

KivoQDX::SelectionNodeData KivoQDX::selectionNodeDataFromRow(const QVariantHash& row)
{
    SelectionNodeData data;
    data.id = row.value(QStringLiteral("id")).toInt();
    data.name = row.value(QStringLiteral("name")).toString();
    data.displayOrder = row.value(QStringLiteral("displayOrder")).toInt();
    data.accessLevel = accessLevelFromName(row.value(QStringLiteral("accessLevel")).toString());
    data.nameType = nameTypeFromText(row.value(QStringLiteral("nameType")).toString());
    // A node with no virtual I/O of its own has NULL here and keeps vio unset, which is different
    // from virtual I/O 0.
    const QVariant vio = row.value(QStringLiteral("vio"));
    if (vio.isValid() && !vio.isNull())
        data.vio = uint16_t(vio.toInt() & 0xFFFF);
    return data;
}

// A failed query and a missing root both give default data, so the caller cannot tell the two
// apart. Nothing is remembered; each call queries again.
KivoQDX::SelectionNodeData KivoQDX::selectionNodeRoot(VIDRole role)
{
    Rows rows;
    if (sqlQuery(nodeQuery(role, QStringLiteral("WHERE parent IS NULL")), rows) != OK || rows.isEmpty())
        return SelectionNodeData();
    return selectionNodeDataFromRow(rows.first());
}

// Direct children only, in display order. The list is empty for a leaf and also after a failed
// query.
std::vector<KivoQDX::SelectionNodeData> KivoQDX::selectionNodeChildren(int32_t parentId, VIDRole role)
{
    Rows rows;
    const QString where = QStringLiteral("WHERE parent == %1 ORDER BY display_order").arg(QString::number(parentId));
    if (sqlQuery(nodeQuery(role, where), rows) != OK)
        return {};
    std::vector<SelectionNodeData> children;
    children.reserve(size_t(rows.size()));
    for (const QVariantHash& row : rows)
        children.push_back(selectionNodeDataFromRow(row));
    return children;
}

// Builds a tree from flat rows: the first row becomes the root, and the others are attached by
// parent id. With rootMustBeARoot the first row must have a NULL parent, otherwise the result is a
// childless root with default data; without it any first row is taken.
std::unique_ptr<KivoQDX::SelectionNode> KivoQDX::selectionTreeFromRows(const Rows& rows, bool rootMustBeARoot)
{
    // (parent id, data), NULL parents as 0; the rows come roots first.
    std::vector<std::pair<int32_t, SelectionNodeData>> nodes;
    nodes.reserve(size_t(rows.size()));
    // toInt() turns a NULL parent into 0. Further roots are thus listed under parent 0 and stay
    // out of the tree unless the walk reaches a node with id 0.
    for (const QVariantHash& row : rows)
        nodes.emplace_back(row.value(QStringLiteral("parent")).toInt(), selectionNodeDataFromRow(row));
    const bool hasRoot = !rows.isEmpty()
        && (!rootMustBeARoot || rows.first().value(QStringLiteral("parent")).isNull());
    // Copied before the sort below, which can bring a node with a negative parent to the front in
    // place of the root.
    auto root = std::make_unique<SelectionNode>(hasRoot ? nodes.front().second : SelectionNodeData());
    if (!hasRoot)
        return root;
    // Sorted again after NULL became 0, so negative parents cannot break the search.
    const auto byParent = [](const auto& a, const auto& b) { return a.first < b.first; };
    // The stable sort keeps siblings in the order of the query, and expandTree adds them in that
    // order.
    std::stable_sort(nodes.begin(), nodes.end(), byParent);
    expandTree(*root, [&](int32_t id) {
        // Binary search for the children of id; the empty data only completes the pair and is not
        // compared. With (0, 1), (1, 20), (1, 21), (20, 30) as parent and node, id 1 finds nodes
        // 20 and 21.
        const auto range = std::equal_range(nodes.begin(), nodes.end(), std::make_pair(id, SelectionNodeData()), byParent);
        std::vector<SelectionNodeData> children;
        for (auto it = range.first; it != range.second; ++it)
            children.push_back(it->second);
        return children;
    });
    return root;
}

// The childless tree handed out when a query failed, made once per role and then shared. It is
// kept apart from the real trees so that a failure is not taken for a cached result. Both callers
// hold m_lock.
const KivoQDX::SelectionNode& KivoQDX::unreadableTree(VIDRole role)
{
    RulesCaches::Tree& tree = m_rules.unreadableTree[roleIndex(role)];
    if (!tree)
        tree = std::make_unique<SelectionNode>(SelectionNodeData());
    return *tree;
}

const KivoQDX::SelectionNode& KivoQDX::getVirtualIOSelectionNodeTree(VIDRole role)
{
    // The lock covers the test and the filling, so two threads cannot both build the tree. The
    // reference is used after the lock is released and is good only as long as m_rules keeps the
    // tree.
    QMutexLocker locker(&m_lock);
    RulesCaches::Tree& tree = m_rules.fullTree[roleIndex(role)];
    if (tree)
        return *tree;
    // One query for the whole tree; the first root and what hangs below it.
    Rows rows;
    // fullTree stays unset here, so the next call tries the query again.
    if (sqlQuery(fullTreeQuery(role), rows, StepErrors::Fail) != OK)
        return unreadableTree(role);
    tree = selectionTreeFromRows(rows, true);
    return *tree;
}

const KivoQDX::SelectionNode* KivoQDX::inputSelectionTreeForNapis(const KivoComms::Blobs::NapiTableData& table)
{
    return selectionTreeForNapis(Kivo::ControlIO::VIDRole_Input, table);
}

const KivoQDX::SelectionNode* KivoQDX::outputSelectionTreeForNapis(const KivoComms::Blobs::NapiTableData& table)
{
    return selectionTreeForNapis(Kivo::ControlIO::VIDRole_Output, table);
}

const KivoQDX::SelectionNode* KivoQDX::selectionTreeForNapis(VIDRole role,
                                                             const KivoComms::Blobs::NapiTableData& table)
{
    // The encoded table is both the cache key and the blob bound to the query, so tables with the
    // same encoding share one tree. It is encoded before the lock is taken, which keeps the locked
    // part short.
    const QByteArray key = table.encode();
    const int r = roleIndex(role);
    QMutexLocker locker(&m_lock);
    // The map owns each tree through a pointer, so trees already handed out stay where they are
    // when entries for other tables are added.
    auto& trees = m_rules.napiTrees[r];
    const auto cached = trees.find(key);
    if (cached != trees.end())
        return cached->second.get();

    Rows rows;
    const QByteArray sql = napiTreeQuery(role).toUtf8();
    const auto bind = [&key](sqlite3_stmt* s) { return KivoQdxSql::bindBlob(s, 1, key); };
    // Nothing is stored under the key, so the same table is queried again next time.
    if (boundQuery(sql.constData(), bind, rows, StepErrors::Fail) != OK)
        return &unreadableTree(role);
    // No rows: a childless root from empty data.
    return trees.emplace(key, selectionTreeFromRows(rows, false)).first->second.get();
}

std::optional<KivoQDX::SelectionNodeData> KivoQDX::selectionNodeForVirtualIo(VirtualId id)
{
    QMutexLocker locker(&m_lock);
    const auto sql = [id] {
        // The condition names the role's own column, so it is adapted here; nodeQuery does not do
        // that for it.
        return nodeQuery(id.role, forRole("WHERE virtual_input = %1", id.role).arg(QString::number(id.id)));
    };
    return rememberedAnswer(*this, m_rules.selectionNodeForVirtualIo[roleIndex(id.role)], id.id, sql, std::nullopt,
                            [](const Rows& rows, std::optional<SelectionNodeData>& node) {
                                if (rows.isEmpty())
                                    return false; // not found: asked again
                                node = selectionNodeDataFromRow(rows.first());
                                return true;
                            });
}

// Takes the id of a selection node, not of a virtual output; the query goes from the node to its
// output and on to the channel instance.
std::optional<KivoQDX::NapiChannel> KivoQDX::outputSelectionNodeNapiChannel(uint16_t nodeId)
{
    QMutexLocker locker(&m_lock);
    const auto sql = [nodeId] {
        // The instance is matched by reason and prefix together, as the same reason can occur
        // under several prefixes. Only rows with has_parameters set count.
        return QStringLiteral("SELECT napi_type_id, prefix FROM virtual_output_selection_node JOIN "
                              "channel_instance__virtual_output ON virtual_output == virtual_output_id JOIN "
                              "channel_instance USING(channel_reason_id, prefix) JOIN napi_name__channel_reason "
                              "USING (channel_reason_id) WHERE has_parameters == 1 AND id == %1")
            .arg(QString::number(nodeId));
    };
    return rememberedAnswer(*this, m_rules.outputNodeNapiChannel, nodeId, sql, std::nullopt,
                            [](const Rows& rows, std::optional<NapiChannel>& channel) {
                                // No row is a definite answer here: "no channel" is remembered,
                                // unlike a node not found in selectionNodeForVirtualIo.
                                if (!rows.isEmpty())
                                    channel = NapiChannel{rows.first().value(QStringLiteral("napiTypeId")).toInt(),
                                                          uint8_t(rows.first().value(QStringLiteral("prefix")).toInt()
                                                                  & 0xFF)};
                                return true;
                            });
}

// True means event-activated, false state-activated. Whatever cannot be determined also gives
// true, but is not cached; addChannelInputRules then adds no rules for that input.
bool KivoQDX::supportedActivation(VirtualId id)
{
    QMutexLocker locker(&m_lock);
    std::map<uint16_t, bool>& cache = m_rules.supportedActivation[roleIndex(id.role)];
    const auto cached = cache.find(id.id);
    if (cached != cache.end())
        return cached->second;
    // A reference to the member, so the statement prepared below is kept for later calls. One per
    // role is needed because the table name cannot be a bound parameter.
    sqlite3_stmt*& statement = m_activationStatements[size_t(roleIndex(id.role))];
    if (!statement) {
        const QByteArray sql = forRole("SELECT supported_activation FROM virtual_input WHERE id == ?1", id.role).toUtf8();
        if (!m_db || sqlite3_prepare_v2(m_db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK) {
            qCWarning(logKivoCommon()).noquote() << kivoTag("KivoQDX::supportedActivation", __LINE__)
                                                 << "sqlQuery Error:" << QString::fromUtf8(sqlite3_errmsg(m_db));
            // The slot is set back to null so that the next call prepares the statement anew;
            // finalizing a null statement does nothing.
            sqlite3_finalize(statement);
            statement = nullptr;
            return true;
        }
    }
    Rows rows;
    // The statement is shared by later calls, so a failed bind must not leave values or a started
    // run behind.
    if (!KivoQdxSql::bindInts(statement, 1, {int64_t(id.id)})) {
        sqlite3_clear_bindings(statement);
        sqlite3_reset(statement);
        return true;
    }
    if (fetchRows(statement, rows, StepErrors::Fail) != OK)
        return true;
    // No row, NULL or another text: event, asked again next time.
    const QString activation = rows.value(0).value(QStringLiteral("supportedActivation")).toString();
    const bool event = activation.compare(QLatin1String("event"), Qt::CaseInsensitive) == 0;
    // Only the two known texts are definite, in any case: "Event" gives true and "STATE" gives
    // false.
    if (!event && activation.compare(QLatin1String("state"), Qt::CaseInsensitive) != 0)
        return true;
    cache.emplace(id.id, event);
    return event;
}

std::vector<KivoComms::Blobs::NapiData> KivoQDX::virtualIoNapis(VirtualId id)
{
    // Link ids are answered at once, without lock, query or cache entry.
    if (Kivo::ControlIO::isLinkId(id.id))
        return {};
    QMutexLocker locker(&m_lock);
    const auto sql = [id] {
        return forRole("SELECT type, version FROM virtual_input__napi JOIN napi ON "
                       "virtual_input__napi.napi_id = napi.id WHERE virtual_input_id == %1",
                       id.role)
            .arg(QString::number(id.id));
    };
    // An id without NAPIs is remembered with its empty list; only a failed query is repeated.
    return rememberedAnswer(*this, m_rules.virtualIoNapis[roleIndex(id.role)], id.id, sql, {},
                            [](const Rows& rows, std::vector<NapiData>& napis) {
                                for (const QVariantHash& row : rows) {
                                    NapiData napi;
                                    napi.name = KivoComms::Blobs::NapiName(row.value(QStringLiteral("type")).toUInt());
                                    napi.version = uint8_t(row.value(QStringLiteral("version")).toUInt() & 0xFF);
                                    napis.push_back(napi);
                                }
                                // The query states no order, so sorting here gives callers the
                                // same sequence each time.
                                std::sort(napis.begin(), napis.end());
                                return true;
                            });
}

std::optional<uint8_t> KivoQDX::virtualIoUserFunction(VirtualId id)
{
    if (Kivo::ControlIO::isLinkId(id.id))
        return std::nullopt;
    QMutexLocker locker(&m_lock);
    const auto sql = [id] {
        return forRole("SELECT user_function_id FROM virtual_input WHERE id == %1", id.role)
            .arg(QString::number(id.id));
    };
    return rememberedAnswer(*this, m_rules.virtualIoUserFunction[roleIndex(id.role)], id.id, sql, std::nullopt,
                            [](const Rows& rows, std::optional<uint8_t>& function) {
                                // No row at all still counts as an answer, "no user function", and
                                // is remembered.
                                if (rows.size() > 1)
                                    return false; // no single answer: asked again
                                const QVariant value = rows.value(0).value(QStringLiteral("userFunctionId"));
                                // NULL leaves the result unset, where a plain conversion would
                                // report user function 0.
                                if (value.isValid() && !value.isNull())
                                    function = uint8_t(value.toUInt() & 0xFF);
                                return true;
                            });
}

std::optional<uint16_t> KivoQDX::cioVirtualInputBaseId(uint8_t prefix)
{
    QMutexLocker locker(&m_lock);
    const auto sql = [prefix] {
        // The inputs of one channel can share a base id; DISTINCT folds them into a single row.
        return QStringLiteral("SELECT DISTINCT base_id FROM channel_instance__virtual_input JOIN virtual_input ON "
                              "channel_instance__virtual_input.virtual_input_id = virtual_input.id WHERE prefix == %1 "
                              "and channel_reason_id == %2")
            .arg(QString::number(prefix), QString::number(cioReason));
    };
    // An empty result means either that the prefix has no base id, which is remembered, or that
    // the query failed, which is not. addChannelInputRules throws in both cases.
    return rememberedAnswer(*this, m_rules.cioVirtualInputBaseId, prefix, sql, std::nullopt,
                            [](const Rows& rows, std::optional<uint16_t>& baseId) {
                                if (!rows.isEmpty())
                                    baseId = uint16_t(rows.first().value(QStringLiteral("baseId")).toUInt() & 0xFFFF);
                                return true;
                            });
}
