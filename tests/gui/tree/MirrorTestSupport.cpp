/*
 * Supplies the tree tests with a fixed program tree, a text recorder of the mirror's signals and a
 * fixture that ties source, mirror and access level together. SetUp sets the level and the
 * source's root, and mirror() then builds a sink on that source and runs the pending events before
 * the root is used. The access level belongs to a process-wide object, so TearDown clears it for
 * the next test.
 */
#include "tests/gui/tree/MirrorTestSupport.h"

#include "KivoCommon/AccessLevels.h"

#include <QCoreApplication>
#include <QMetaEnum>

#include <algorithm>

namespace MirrorTest {

using DataMap = Kivo::TreeNodeSource::DataMap;

DataMap sampleTree()
{
    using F = FakeTreeSource;
    const Kivo::ParameterProperties help{{Role::HelpText, QStringLiteral("Top <b>speed</b> (when driving).")}};
    // The order within each list gives the child index that tests pass to the source's signals: 20
    // is index 0 under menu 10 and 21 is index 1.
    return F::group(2, Root, "Program",
                    {F::group(10, Menu, "Drive settings",
                              {F::group(20, Section, "Speed limits",
                                        {F::parameter(30, "Forward speed", 16, help),
                                         F::parameter(31, "Reverse speed", 32),
                                         F::parameter(32, "Hidden thing", 0, {{Role::Hidden, true}})}),
                               F::group(21, Section, "Acceleration", {F::parameter(33, "Forward acceleration", 16)})}),
                     F::group(11, Menu, "Functions",
                              {F::group(40, Profile, "Profile one",
                                        {F::group(50, Function, "Drive one", {F::parameter(70, "Gain", 16)}),
                                         F::group(51, Function, "Drive two", {F::parameter(71, "Gain", 16)})}),
                               F::group(41, Profile, "Profile two",
                                        {F::group(52, Function, "Drive three", {F::parameter(72, "Gain", 16)})}),
                               F::group(42, Profile, "Profile three")})});
}

namespace {

// A missing node is written as "null", so a signal without a parent still gives a complete line.
std::string uidOf(const TreeNodeSink* node)
{
    return node ? std::to_string(node->uid()) : std::string("null");
}

// Gives each change as " name=value" with a leading space, so the text can follow the uid
// directly. A role without a name here appears as its number: a new name on node 30 reads "changed
// 30 0=Top speed".
std::string describe(const Kivo::ParameterProperties& changes)
{
    std::vector<std::string> parts;
    for (const auto& [role, value] : changes) {
        std::string name = std::to_string(int(role));
        if (role == Role::SearchResult)
            name = "SearchResult";
        else if (role == Role::IsAccessLevelCompliant)
            name = "Compliant";
        else if (role == Role::VisibleAccessLevel)
            name = "Level";
        else if (role == Role::Hidden)
            name = "Hidden";
        else if (role == Role::ValidChildren)
            name = "ValidChildren";
        parts.push_back(name + "=" + value.toString().toStdString());
    }
    // Sorting by text makes the line independent of the order in which the changes are iterated.
    std::sort(parts.begin(), parts.end());
    std::string joined;
    for (const std::string& part : parts)
        joined += " " + part;
    return joined;
}

} // namespace

// The connected lambdas keep this recorder's address and have no context object that would end the
// connection. The recorder must therefore stay where it is while the sink emits, and a copy of it
// receives no further lines.
MirrorEvents::MirrorEvents(TreeSink& sink)
{
    // Builds one slot per signal name. The slot stores the pointer and not the text, so what must
    // be a string literal or live equally long.
    const auto structural = [this](const char* what) {
        return [this, what](const TreeNodeSink* parent, const TreeNodeSink* child, int index) {
            lines.push_back(std::string(what) + " " + uidOf(parent) + " " + uidOf(child) + " " + std::to_string(index));
        };
    };
    const auto moving = [this](const char* what) {
        return [this, what](const TreeNodeSink* from, const TreeNodeSink* to, const TreeNodeSink* child, int src,
                            int dest) {
            lines.push_back(std::string(what) + " " + uidOf(from) + " " + uidOf(to) + " " + uidOf(child) + " "
                            + std::to_string(src) + " " + std::to_string(dest));
        };
    };
    QObject::connect(&sink, &TreeSink::aboutToInsert, structural("aboutToInsert"));
    QObject::connect(&sink, &TreeSink::inserted, structural("inserted"));
    QObject::connect(&sink, &TreeSink::aboutToRemove, structural("aboutToRemove"));
    QObject::connect(&sink, &TreeSink::removed, structural("removed"));
    QObject::connect(&sink, &TreeSink::aboutToMove, moving("aboutToMove"));
    QObject::connect(&sink, &TreeSink::moved, moving("moved"));
    QObject::connect(&sink, &TreeSink::changed, [this](UID uid, const Kivo::ParameterProperties& changes) {
        lines.push_back("changed " + std::to_string(uid) + describe(changes));
    });
    QObject::connect(&sink, &TreeSink::reset, [this] { lines.push_back("reset"); });
}

std::vector<std::string> MirrorEvents::starting(const std::string& prefix) const
{
    std::vector<std::string> found;
    // rfind with position 0 tries the start of the line only. The prefix is plain text, so
    // "changed 3" also finds "changed 30".
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
                 [&prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    return found;
}

void MirrorFixture::SetUp()
{
    AccessLevels::instance()->setKeyAccessLevel(64);
    source->setRoot(sampleTree());
}

void MirrorFixture::TearDown()
{
    // The fixture lets go of its sink before the level changes, so the mirror of a finished test
    // need not follow that change.
    sink.reset();
    AccessLevels::instance()->clearKeyAccessLevel();
}

// Each call replaces the sink, so nodes fetched earlier belong to the previous mirror. A failed
// assertion here leaves this function only; the calling test runs on.
void MirrorFixture::mirror(const QString& filter)
{
    // The sink gets a bare pointer to the source. The fixture declares source before sink, so the
    // source is destroyed after it.
    sink = std::make_shared<TreeSink>(source.get(), filter);
    QCoreApplication::processEvents();
    ASSERT_TRUE(sink->root());
}

std::vector<UID> MirrorFixture::marked() const
{
    std::vector<UID> found;
    // A fixed list: a parameter or section with a new uid must be added here to be reported. Some
    // of these uids are not in the sample tree, hence the check that the node exists.
    for (const UID uid : {20u, 21u, 30u, 31u, 32u, 33u, 34u, 60u, 61u, 70u, 71u, 72u})
        if (sink->node(uid) && (bits(uid) & 1))
            found.push_back(uid);
    return found;
}

// Runs the pending events, so the caller sees the mirror's state after the change and not before
// it.
void MirrorFixture::setAccessLevel(int level)
{
    AccessLevels::instance()->setKeyAccessLevel(level);
    QCoreApplication::processEvents();
}

} // namespace MirrorTest
