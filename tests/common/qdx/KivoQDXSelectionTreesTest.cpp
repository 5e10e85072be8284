/*
 * Asks a KivoQDX reader for selection-node trees and for facts on single virtual I/Os, and checks
 * both the answers and which of them are kept in memory. The expected ids, orders and counts are
 * those of the sample database; one test writes a small database of its own. To see whether an
 * answer was kept, a test asks once, creates a StatementCounter, asks again and looks at the
 * number of SQL statements run since. Trees come back as addresses inside the reader, so equal
 * addresses stand for the same tree, and two small helpers read child order and find nodes in
 * them.
 */
#include "KivoCommon/NapiTableData.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "tests/common/qdx/QdxTestSupport.h"
#include "tests/common/qdx/RulesTestSupport.h"
#include "tests/support/SampleQdx.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

using Kivo::SelectionNodeNameType;
using Kivo::VirtualIOSelectionNode;
using Kivo::ControlIO::VIDRole_Input;
using Kivo::ControlIO::VIDRole_Output;
using Kivo::ControlIO::VirtualId;
using KivoComms::Blobs::NapiData;
using KivoComms::Blobs::NapiTableData;
using KivoTest::napi;
using KivoTest::StatementCounter;

namespace {

// Puts all the given NAPIs into one vector of a new table. Two calls with the same entries give
// two separate objects, which is how the tests show that a kept tree is found by the table's
// contents and not by its address.
NapiTableData table(const std::vector<NapiData>& napis)
{
    NapiTableData data;
    data.version = 1;
    data.vectors.push_back(napis);
    return data;
}

// Keeps the order of childPointers(), so comparing the result with a list checks display order as
// well as membership.
std::vector<int32_t> childIds(const VirtualIOSelectionNode& node)
{
    std::vector<int32_t> ids;
    for (const VirtualIOSelectionNode* child : node.childPointers())
        ids.push_back(child->data().id);
    return ids;
}

// Searches depth first and looks at a node before its children, so with repeated ids the first one
// on that path wins. The result points into the tree and is null when the id is absent. Most
// callers dereference it at once, so ask only for ids that the tree must hold.
const VirtualIOSelectionNode* findNode(const VirtualIOSelectionNode& root, int32_t id)
{
    if (root.data().id == id)
        return &root;
    for (const VirtualIOSelectionNode* child : root.childPointers()) {
        if (const VirtualIOSelectionNode* found = findNode(*child, id))
            return found;
    }
    return nullptr;
}

// Adds nothing to its base, which supplies the qdx reader; it only gives the tests their suite
// name.
class SelectionTrees : public KivoTest::FreshSampleQdxTest
{
};

} // namespace

TEST_F(SelectionTrees, FullTreeIsBuiltOnceWithEveryNodeInDisplayOrder)
{
    const VirtualIOSelectionNode& inputs = qdx->getVirtualIOSelectionNodeTree(VIDRole_Input);
    EXPECT_EQ(inputs.data().id, 1);
    EXPECT_EQ(inputs.nodeCount(), 26u); // with the no-condition node of sample-selection.sql
    EXPECT_EQ(childIds(inputs).front(), 16); // display order 0
    // Children are sorted by ascending display order: 103 with order 1 comes first and 100 with
    // order 3 last. The two nodes that share order 2 lie between them, and their order relative to
    // each other is not checked.
    EXPECT_EQ(childIds(*findNode(inputs, 10)).front(), 103); // display orders 3, 2, 2, 1
    EXPECT_EQ(childIds(*findNode(inputs, 10)).back(), 100);
    EXPECT_EQ(findNode(inputs, 1201)->parent()->data().id, 120);

    // Created after the first build, so that it counts only what the second request runs. Zero
    // statements and an unchanged address together show that the tree was not built anew.
    StatementCounter statements(*qdx);
    EXPECT_EQ(&qdx->getVirtualIOSelectionNodeTree(VIDRole_Input), &inputs);
    EXPECT_EQ(statements.count(), 0);

    const VirtualIOSelectionNode& outputs = qdx->getVirtualIOSelectionNodeTree(VIDRole_Output);
    EXPECT_NE(&outputs, &inputs);
    EXPECT_EQ(outputs.nodeCount(), 27u); // with the seating step of sample-selection.sql
    EXPECT_EQ(childIds(*findNode(outputs, 14)), (std::vector<int32_t>{140, 141}));
}

// Checks how columns become node data: a group has no virtual I/O, a leaf has one, and the access
// level and name type follow the row.
TEST_F(SelectionTrees, NodeDataComesFromTheRow)
{
    const VirtualIOSelectionNode& inputs = qdx->getVirtualIOSelectionNodeTree(VIDRole_Input);
    const auto& group = findNode(inputs, 12)->data();
    EXPECT_FALSE(group.vio.has_value());
    EXPECT_EQ(group.accessLevel, 16);
    EXPECT_EQ(group.name, QStringLiteral("Control inputs"));
    const auto& leaf = findNode(inputs, 110)->data();
    // Comparing an optional with a plain value is false when the optional is empty, so this line
    // also proves that the leaf has a virtual I/O.
    EXPECT_EQ(leaf.vio, uint16_t(257));
    EXPECT_EQ(leaf.nameType, SelectionNodeNameType::UserFunction);
    EXPECT_EQ(findNode(inputs, 15)->data().accessLevel, 64);

    // Node ids are unique only within a role. Node 110 is a UserFunction node among the inputs and
    // a Position node among the outputs, so an id must always be used together with its role.
    const VirtualIOSelectionNode& outputs = qdx->getVirtualIOSelectionNodeTree(VIDRole_Output);
    EXPECT_EQ(findNode(outputs, 110)->data().nameType, SelectionNodeNameType::Position);
    EXPECT_EQ(findNode(outputs, 111)->data().nameType, SelectionNodeNameType::Fixed); // "position"
    EXPECT_EQ(findNode(outputs, 100)->data().nameType, SelectionNodeNameType::Motion);

    EXPECT_EQ(qdx->selectionNodeRoot(VIDRole_Output).id, 1);
    // A parent id that does not exist gives an empty list, not an error.
    EXPECT_TRUE(qdx->selectionNodeChildren(9999, VIDRole_Input).empty());
    const auto children = qdx->selectionNodeChildren(13, VIDRole_Output);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0].vio, uint16_t(16389));
}

// Walks the whole output tree and compares each node's children with what selectionNodeChildren
// gives for the same id, so that both ways of reading the nodes must agree on the translated
// names.
TEST_F(SelectionTrees, TreeNamesAreTranslatedAsTrTranslatesThem)
{
    // German: the same texts as the node queries that call tr() give.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const VirtualIOSelectionNode& outputs = qdx->getVirtualIOSelectionNodeTree(VIDRole_Output);
    EXPECT_EQ(findNode(outputs, 141)->data().name, QStringLiteral("Ausgänge des Erweiterungsmoduls"));
    EXPECT_EQ(findNode(outputs, 140)->data().name, QStringLiteral("Ausgänge des Steuermoduls"));
    // Nodes still to visit. Taking from the back makes the walk depth first; the order does not
    // matter here, because each node is checked on its own.
    std::vector<const VirtualIOSelectionNode*> pending{&outputs};
    while (!pending.empty()) {
        const VirtualIOSelectionNode* node = pending.back();
        pending.pop_back();
        const auto children = qdx->selectionNodeChildren(node->data().id, VIDRole_Output);
        // With equal sizes, finding each queried child in the tree below means that neither side
        // has an extra one. The order of the children is not compared.
        ASSERT_EQ(children.size(), node->childCount());
        for (const auto& child : children)
            EXPECT_EQ(findNode(*node, child.id)->data(), child);
        for (const VirtualIOSelectionNode* child : node->childPointers())
            pending.push_back(child);
    }
    // A tree restricted to some NAPIs must carry the same node data, translated name included, as
    // the full tree.
    const VirtualIOSelectionNode* restricted = qdx->outputSelectionTreeForNapis(table({napi(7, 1)}));
    EXPECT_EQ(findNode(*restricted, 14)->data(), findNode(outputs, 14)->data());
}

// A restricted tree keeps the leaves that the table supports plus the groups between them and the
// root; groups left without a leaf are gone.
TEST_F(SelectionTrees, NapiTreeHoldsOnlyTheSupportedLeavesAndTheirPath)
{
    // Only switch input 7993 (node 141, under group 14) is in NAPI 13 version
    // 1, besides the no-condition node 16 that every NAPI offers.
    const VirtualIOSelectionNode* tree = qdx->inputSelectionTreeForNapis(table({napi(13, 1)}));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->data().id, 1);
    // The four nodes are root 1, node 16, group 14 and leaf 141.
    EXPECT_EQ(tree->nodeCount(), 4u);
    EXPECT_EQ(childIds(*tree), (std::vector<int32_t>{16, 14}));
    EXPECT_EQ(childIds(*findNode(*tree, 14)), (std::vector<int32_t>{141}));

    // Control-I/O version 5: the cio inputs of both modules, the switch
    // input 7992 is in version 1 and 2 only.
    const VirtualIOSelectionNode* cio = qdx->inputSelectionTreeForNapis(table({napi(7, 5)}));
    EXPECT_EQ(childIds(*cio), (std::vector<int32_t>{16, 12}));
    EXPECT_EQ(childIds(*findNode(*cio, 12)), (std::vector<int32_t>{120, 121}));
    // Root 1, node 16, group 12 and its groups 120 and 121 make five, so three more nodes lie
    // below those two groups.
    EXPECT_EQ(cio->nodeCount(), 8u);
}

// The key is the table's contents plus the role: an equal table finds the same tree, while another
// version or the other role gets its own.
TEST_F(SelectionTrees, NapiTreesAreKeptPerTableBlobAndRole)
{
    const VirtualIOSelectionNode* first = qdx->inputSelectionTreeForNapis(table({napi(13, 1)}));
    StatementCounter statements(*qdx);
    EXPECT_EQ(qdx->inputSelectionTreeForNapis(table({napi(13, 1)})), first);
    EXPECT_EQ(statements.count(), 0);

    // The earlier tree is still kept at this point, so a different address really means a
    // different tree.
    const VirtualIOSelectionNode* other = qdx->inputSelectionTreeForNapis(table({napi(13, 2)}));
    EXPECT_NE(other, first);
    const VirtualIOSelectionNode* outputs = qdx->outputSelectionTreeForNapis(table({napi(13, 1)}));
    EXPECT_NE(outputs, first);
    EXPECT_EQ(childIds(*findNode(*outputs, 13)), (std::vector<int32_t>{130, 131}));
}

// A readable table that matches no row is a valid answer: the result is a root with default data,
// never null, and it is kept like any other tree.
TEST_F(SelectionTrees, NapiTreeWithoutRowsIsAChildlessRoot)
{
    const VirtualIOSelectionNode* none = qdx->inputSelectionTreeForNapis(table({napi(99, 9)}));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->data(), Kivo::VirtualIOSelectionNodeData());
    EXPECT_EQ(none->childCount(), 0u);
    StatementCounter statements(*qdx);
    EXPECT_EQ(qdx->inputSelectionTreeForNapis(table({napi(99, 9)})), none);
    EXPECT_EQ(statements.count(), 0);
}

// Differs from a table without matching rows in one point: the failure is not remembered, so the
// next call tries again.
TEST_F(SelectionTrees, UnreadableNapiTableGivesAChildlessRootThatIsNotKept)
{
    NapiTableData broken;
    broken.version = 1;
    broken.vectors.push_back({}); // a vector without entries does not decode
    const VirtualIOSelectionNode* tree = qdx->outputSelectionTreeForNapis(broken);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->childCount(), 0u);
    EXPECT_EQ(tree->data().id, 0);
    StatementCounter statements(*qdx);
    // The address is the same as before although nothing was kept for this table. Only the
    // statement count below tells the two cases apart.
    EXPECT_EQ(qdx->outputSelectionTreeForNapis(broken), tree);
    EXPECT_GT(statements.count(), 0); // asked again
}

// Building a tree must end even when the parent links form a circle. Without a check for ids
// already taken, the walk would go 2, 3, 2, 3 and so on for ever.
TEST(SelectionTreesOnALoopingDatabase, ParentLinksThatLoopEnd)
{
    // Node ids repeat in this copy: a second node 2 hangs below node 3, which
    // hangs below node 2, and a second root-id node hangs below the root.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("looping.db"));
    QString schema = KivoTest::qdxSchemaSql();
    // The primary key has to go, because SQLite would otherwise refuse the second rows with id 1
    // and id 2.
    schema.replace(QStringLiteral("CREATE TABLE virtual_input_selection_node (\n    id            INTEGER PRIMARY KEY,"),
                   QStringLiteral("CREATE TABLE virtual_input_selection_node (\n    id            INTEGER,"));
    // QString::replace changes nothing when the text is not found, so this looks for the column
    // definition without its key.
    ASSERT_TRUE(schema.contains(QStringLiteral("id            INTEGER,")));
    QString error;
    // Only node 3 has a virtual input, 7993, and that is linked to NAPI row 1301, which is type
    // 13, version 1. The restricted tree therefore needs node 3 and its path over 2 to 1, which is
    // again three nodes.
    ASSERT_TRUE(KivoTest::writeDatabase(
        path,
        schema
            + QStringLiteral(
                "INSERT INTO napi (id, type, version) VALUES (1301, 13, 1);"
                "INSERT INTO virtual_input_selection_node (id, parent, name, virtual_input, name_type, display_order, "
                "access_level) VALUES (1, NULL, 'root', NULL, 'Fixed', 0, NULL), (2, 1, 'a', NULL, 'Fixed', 1, NULL), "
                "(3, 2, 'b', 7993, 'Fixed', 1, NULL), (2, 3, 'again', NULL, 'Fixed', 1, NULL), "
                "(1, 1, 'self', NULL, 'Fixed', 2, NULL);"
                "INSERT INTO virtual_input__napi (virtual_input_id, napi_id) VALUES (7993, 1301);"),
        &error))
        << error.toStdString();
    // Declared after the temporary directory, so the reader is destroyed first and the database is
    // no longer in use when the directory is removed.
    KivoQDX qdx(path);
    ASSERT_TRUE(qdx.isOpen());

    const VirtualIOSelectionNode& full = qdx.getVirtualIOSelectionNodeTree(VIDRole_Input);
    EXPECT_EQ(full.nodeCount(), 3u); // 1, 2, 3: each id once
    EXPECT_EQ(full.data().name, QStringLiteral("root")); // no text: the key itself
    const VirtualIOSelectionNode* restricted = qdx.inputSelectionTreeForNapis(table({napi(13, 1)}));
    EXPECT_EQ(restricted->nodeCount(), 3u);
}

// Only the texts "Event" and "State" count as answers worth keeping. A NULL, another text or a
// missing row all give true as the fallback and are asked for again each time.
TEST_F(SelectionTrees, ActivationKeepsEventAndStateOnly)
{
    const struct
    {
        VirtualId id;
        // Expected result of supportedActivation: true for event, false for state.
        bool event;
        // Whether the second call is expected to run no statement.
        bool kept;
    } cases[] = {
        {{VIDRole_Input, 1028}, true, true},   // "Event"
        {{VIDRole_Input, 1024}, false, true},  // "State"
        {{VIDRole_Input, 7999}, true, false},  // NULL
        {{VIDRole_Input, 8000}, true, false},  // "Toggle"
        {{VIDRole_Input, 9999}, true, false},  // no row
        {{VIDRole_Output, 14}, true, true},
        {{VIDRole_Output, 35}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.id);
        EXPECT_EQ(qdx->supportedActivation(c.id), c.event);
        // A new counter for each case, started after the first call, so that only the repeated
        // call is measured.
        StatementCounter statements(*qdx);
        EXPECT_EQ(qdx->supportedActivation(c.id), c.event);
        EXPECT_EQ(statements.count() == 0, c.kept);
    }
}

// NAPIs are sorted by type and then by version, whatever order the rows are stored in.
TEST_F(SelectionTrees, VirtualIoNapisAreSortedAndLinksAskNothing)
{
    const auto napis = qdx->virtualIoNapis(VirtualId(VIDRole_Input, 7992)); // stored as (7,2), (1,3), (7,1)
    EXPECT_EQ(napis, (std::vector<NapiData>{napi(1, 3), napi(7, 1), napi(7, 2)}));
    EXPECT_EQ(qdx->virtualIoNapis(VirtualId(VIDRole_Output, 16389)), (std::vector<NapiData>{napi(13, 1)}));

    // The ids 0xF800 and 0xFFFD were not asked for before in this test, so zero statements means
    // that they are answered without the database.
    StatementCounter statements(*qdx);
    EXPECT_TRUE(qdx->virtualIoNapis(VirtualId(VIDRole_Input, 0xF800)).empty());
    EXPECT_FALSE(qdx->virtualIoUserFunction(VirtualId(VIDRole_Output, 0xFFFD)).has_value());
    EXPECT_EQ(qdx->virtualIoNapis(VirtualId(VIDRole_Input, 7992)), napis);
    EXPECT_EQ(statements.count(), 0);
    EXPECT_TRUE(qdx->virtualIoNapis(VirtualId(VIDRole_Input, 9999)).empty());
    // The first request for 9999 may run statements, so the number is noted here and only the
    // repeat is measured against it.
    const int asked = statements.count();
    EXPECT_TRUE(qdx->virtualIoNapis(VirtualId(VIDRole_Input, 9999)).empty()); // kept empty
    EXPECT_EQ(statements.count(), asked);
}

// A missing user function is remembered, but an ambiguous one is not: each of the two requests for
// 29955 runs one statement, which makes the count 2.
TEST_F(SelectionTrees, UserFunctionNeedsExactlyOneRow)
{
    EXPECT_EQ(qdx->virtualIoUserFunction(VirtualId(VIDRole_Input, 261)), uint8_t(5));
    EXPECT_EQ(qdx->virtualIoUserFunction(VirtualId(VIDRole_Output, 29957)), uint8_t(5));
    EXPECT_FALSE(qdx->virtualIoUserFunction(VirtualId(VIDRole_Input, 1024)).has_value());

    StatementCounter statements(*qdx);
    EXPECT_FALSE(qdx->virtualIoUserFunction(VirtualId(VIDRole_Input, 1024)).has_value()); // kept
    EXPECT_EQ(statements.count(), 0);
    // 29955 is in the table twice: no single answer, asked every time.
    EXPECT_FALSE(qdx->virtualIoUserFunction(VirtualId(VIDRole_Output, 29955)).has_value());
    EXPECT_FALSE(qdx->virtualIoUserFunction(VirtualId(VIDRole_Output, 29955)).has_value());
    EXPECT_EQ(statements.count(), 2);
}

// A node that was found is kept; a virtual I/O without a node costs one statement per request.
TEST_F(SelectionTrees, SelectionNodeOfAVirtualIo)
{
    const auto input = qdx->selectionNodeForVirtualIo(VirtualId(VIDRole_Input, 257));
    ASSERT_TRUE(input.has_value());
    EXPECT_EQ(input->id, 110);
    const auto output = qdx->selectionNodeForVirtualIo(VirtualId(VIDRole_Output, 26505));
    ASSERT_TRUE(output.has_value());
    EXPECT_EQ(output->nameType, SelectionNodeNameType::Position);

    StatementCounter statements(*qdx);
    EXPECT_EQ(qdx->selectionNodeForVirtualIo(VirtualId(VIDRole_Input, 257)), input);
    EXPECT_EQ(statements.count(), 0);
    EXPECT_FALSE(qdx->selectionNodeForVirtualIo(VirtualId(VIDRole_Input, 1030)).has_value());
    EXPECT_FALSE(qdx->selectionNodeForVirtualIo(VirtualId(VIDRole_Input, 1030)).has_value());
    EXPECT_EQ(statements.count(), 2); // not found is asked again
}

TEST_F(SelectionTrees, OutputNodeChannelIsThatOfAChannelWithParameters)
{
    using Channel = KivoQDX::NapiChannel;
    EXPECT_EQ(qdx->outputSelectionNodeNapiChannel(100), (Channel{9, 1})); // seating motion 1
    EXPECT_EQ(qdx->outputSelectionNodeNapiChannel(1400), (Channel{7, 1})); // control-I/O output at prefix 1
    EXPECT_FALSE(qdx->outputSelectionNodeNapiChannel(1410).has_value()); // prefix 124 has no parameters
    EXPECT_FALSE(qdx->outputSelectionNodeNapiChannel(150).has_value());  // the horn has no channel

    // Both kinds of answer are kept here, the missing channel of 1410 as well as the channel of
    // 100.
    StatementCounter statements(*qdx);
    EXPECT_FALSE(qdx->outputSelectionNodeNapiChannel(1410).has_value());
    EXPECT_EQ(qdx->outputSelectionNodeNapiChannel(100), (Channel{9, 1}));
    EXPECT_EQ(statements.count(), 0);
}

// The argument is a channel prefix. The answer is kept both when there is a base id and when there
// is none.
TEST_F(SelectionTrees, ControlIoBaseIdIsThatOfTheControlIoChannel)
{
    EXPECT_EQ(qdx->cioVirtualInputBaseId(1), uint16_t(1024)); // prefix 1 also holds a profile and a joystick channel
    EXPECT_EQ(qdx->cioVirtualInputBaseId(124), uint16_t(1204));
    EXPECT_FALSE(qdx->cioVirtualInputBaseId(44).has_value()); // the switch channel (reason 9)
    StatementCounter statements(*qdx);
    EXPECT_FALSE(qdx->cioVirtualInputBaseId(44).has_value());
    EXPECT_EQ(qdx->cioVirtualInputBaseId(1), uint16_t(1024));
    EXPECT_EQ(statements.count(), 0);
}

TEST_F(SelectionTrees, ThreadsAskingAtOnceGetOneTree)
{
    // The GUI and the engine thread may ask for the same tree at once.
    const NapiTableData cio = table({napi(7, 5)});
    // Sized before the threads start, so each thread writes only its own element and no element
    // moves meanwhile.
    std::vector<const VirtualIOSelectionNode*> full(4);
    std::vector<const VirtualIOSelectionNode*> restricted(4);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < full.size(); ++t) {
        // The index is captured by value because the loop goes on changing it; everything else is
        // shared by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            restricted[t] = qdx->inputSelectionTreeForNapis(cio);
            full[t] = &qdx->getVirtualIOSelectionNodeTree(VIDRole_Input);
            // Each thread asks for another id, 1024 to 1027, so that other lookups run on the same
            // reader while the trees are built.
            qdx->supportedActivation(VirtualId(VIDRole_Input, uint16_t(1024 + t)));
        });
    }
    // Results are compared only after all threads have ended, which makes their writes visible
    // here.
    for (std::thread& thread : threads)
        thread.join();
    for (size_t t = 1; t < full.size(); ++t) {
        EXPECT_EQ(full[t], full[0]);
        EXPECT_EQ(restricted[t], restricted[0]);
    }
    EXPECT_EQ(full[0]->nodeCount(), 26u);
}
