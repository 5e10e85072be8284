#pragma once

// A small program tree on the scripted source, a mirror fixture and a
// recorder of the mirror's signals, for the tree tests.
#include "gui/tree/TreeSink.h"

#include "KivoCommon/Enums.h"
#include "tests/gui/FakeTreeSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace MirrorTest {

using UID = Kivo::TreeNodeSource::UID;
using Role = Kivo::ParameterPropertyRole;

// Types of the nodes below.
constexpr int Parameter = 14, Root = 15, Menu = 16, Profile = 18, Function = 19, Section = 21;

// root 2
//   menu 10 "Drive settings"
//     section 20 "Speed limits"
//       30 "Forward speed" (16; help "Top <b>speed</b> (when driving).")
//       31 "Reverse speed" (32)
//       32 "Hidden thing" (0, hidden)
//     section 21 "Acceleration"
//       33 "Forward acceleration" (16)
//   menu 11 "Functions"
//     profile 40 "Profile one": functions 50 "Drive one", 51 "Drive two"
//     profile 41 "Profile two": function 52 "Drive three"
//     (each function holds one parameter "Gain" (16): 70, 71, 72)
//     profile 42 "Profile three" (no functions)
Kivo::TreeNodeSource::DataMap sampleTree();

// Every signal of the mirror as one line, in order: "aboutToInsert 20 34 3",
// "changed 34 SearchResult=1", "aboutToMove 20 20 31 1 3", "reset".
class MirrorEvents
{
public:
    explicit MirrorEvents(TreeSink& sink);
    std::vector<std::string> lines;
    // Lines that begin with prefix.
    std::vector<std::string> starting(const std::string& prefix) const;
    void clear() { lines.clear(); }
};

// A mirror of sampleTree at access level 64 (the level is put back after).
class MirrorFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A new mirror with that filter text, its root delivered.
    void mirror(const QString& filter = QString());
    QVariant value(UID uid, Role role) const { return sink->data(uid, role); }
    int bits(UID uid) const { return value(uid, Role::SearchResult).toInt(); }
    // The uids of the parameters and sections that carry the search's own mark.
    std::vector<UID> marked() const;
    void setAccessLevel(int level);

    std::shared_ptr<FakeTreeSource> source = std::make_shared<FakeTreeSource>();
    std::shared_ptr<TreeSink> sink;
};

} // namespace MirrorTest
