// A clone must go on as a fresh populate of the same values would: the same
// edits reach the same dependents, validation finds the same issues and a
// write sends the same values. A clone that copied its source's derived state
// wrongly (a hook left pointing at the source, a dependency not re-pointed)
// looks equal right after cloning and differs only once something changes.
#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/set/WriteV3Plan.h"
#include "KivoCommon/kivoparams/set/WriteV3Values.h"
#include "KivoCommon/qdx/EnumItem.h"
#include "tests/common/kivoparams/set/SetStateDump.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/support/SampleQdx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

using Kivo::ParameterSet;
using Kivo::PId;
using Role = Kivo::ParameterPropertyRole;

namespace {

void expectSameState(const ParameterSet& clone, const ParameterSet& fresh, const char* when)
{
    SCOPED_TRACE(when);
    const QStringList cloned = KivoTest::SetStateDump::of(clone).split(QLatin1Char('\n'));
    const QStringList populated = KivoTest::SetStateDump::of(fresh).split(QLatin1Char('\n'));
    for (int line = 0; line < std::min(cloned.size(), populated.size()); ++line)
        ASSERT_EQ(cloned[line], populated[line]) << "first difference at line " << line + 1;
    EXPECT_EQ(cloned.size(), populated.size());
}

Kivo::WriteV3Values writeValues(ParameterSet& set)
{
    std::lock_guard<std::recursive_mutex> locker(set.mutex());
    const KivoComms::Blobs::CentralDirectory present = set.savedCentralDirectory();
    const Kivo::WriteV3Plan plan = Kivo::planWriteV3(present, Kivo::collectStoreObjects(set.store()));
    return Kivo::collectParameterSetObjects(set.parameters(), plan, present);
}

// The value a user's edit gives: another selectable item, the other state, a
// step up (or down at the top); none where the user cannot change it.
std::optional<QVariant> editedValue(const Kivo::Parameter& parameter)
{
    if (parameter.pid().isVirtual() || parameter.pid().isBlob() || !parameter.isValid()
        || parameter.property(Role::ReadOnly).toBool() || parameter.property(Role::Hidden).toBool())
        return std::nullopt;
    const uint32_t current = parameter.wordValue().toUInt();
    switch (parameter.metaData().dataType) {
    case Enums::DataType_Enum: {
        const QVariant items = parameter.property(Role::SelectableEnumItems);
        if (items.userType() != qMetaTypeId<Kivo::EnumItems>())
            return std::nullopt;
        for (const Kivo::EnumItem& item : items.value<Kivo::EnumItems>()) {
            if (item.value != current)
                return QVariant(int(item.value));
        }
        return std::nullopt;
    }
    case Enums::DataType_Boolean:
        return QVariant(current == 0);
    case Enums::DataType_Q15_16:
        if (parameter.property(Role::CanBeIncremented).toBool())
            return QVariant(QStringLiteral("up"));
        if (parameter.property(Role::CanBeDecremented).toBool())
            return QVariant(QStringLiteral("down"));
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// One parameter of each scalar data type, and the stored parameter that the
// most others follow: its edit reaches the most hooks.
std::vector<PId> editsOf(const ParameterSet& set)
{
    std::vector<PId> edits;
    for (int32_t type : {Enums::DataType_Q15_16, Enums::DataType_Boolean, Enums::DataType_Enum}) {
        const auto& all = set.parameters();
        const auto found = std::find_if(all.begin(), all.end(), [type](const auto& parameter) {
            return parameter->metaData().dataType == type && editedValue(*parameter);
        });
        if (found != all.end())
            edits.push_back((*found)->pid());
    }
    std::size_t most = 0;
    PId busiest;
    for (const Kivo::DependencyList::Entry& entry : set.dependencies().entries()) {
        const std::shared_ptr<Kivo::Parameter> source = set.findParameter(entry.source);
        if (source && editedValue(*source) && entry.dependents.size() > most) {
            most = entry.dependents.size();
            busiest = entry.source;
        }
    }
    if (most > 0 && std::find(edits.begin(), edits.end(), busiest) == edits.end())
        edits.push_back(busiest);
    return edits;
}

void edit(ParameterSet& set, PId id, const QVariant& value)
{
    const std::shared_ptr<Kivo::Parameter> parameter = set.findParameter(id);
    ASSERT_TRUE(parameter) << std::hex << id.fullId();
    if (value == QVariant(QStringLiteral("up")))
        parameter->increment();
    else if (value == QVariant(QStringLiteral("down")))
        parameter->decrement();
    else
        parameter->setValue(value);
}

} // namespace

TEST(CloneWithReference, ACloneEditsValidatesAndWritesAsAFreshPopulateOfItsValues)
{
    KivoTest::sampleQdx();
    // The user may add channels; the level goes back however the test ends.
    struct OemUser
    {
        OemUser() { AccessLevels::instance()->setKeyAccessLevel(Enums::AccessLevel_OEM); }
        ~OemUser() { AccessLevels::instance()->clearKeyAccessLevel(); }
    } user;
    bool complete = false;
    const std::shared_ptr<ParameterSet> source =
        KivoTest::populatedSet(KivoTest::sampleChairNapiTable(), KivoTest::sampleChairOptions(), nullptr, &complete);
    ASSERT_TRUE(source);
    ASSERT_TRUE(complete);
    std::vector<KivoComms::ScalarParameter> scalars;
    std::vector<KivoComms::BlobParameter> blobs;
    for (const std::shared_ptr<Kivo::Parameter>& parameter : source->parameters()) {
        if (parameter->pid().isVirtual())
            continue;
        if (parameter->pid().isBlob()) {
            const QByteArray bytes = parameter->blobValue();
            blobs.push_back({parameter->pid().fullId(), std::vector<uint8_t>(bytes.cbegin(), bytes.cend())});
        } else {
            scalars.push_back({parameter->pid().fullId(), parameter->wordValue().toUInt()});
        }
    }
    const std::shared_ptr<ParameterSet> fresh = ParameterSet::create(source->napiTable());
    ASSERT_TRUE(fresh);
    ASSERT_TRUE(fresh->populate(scalars, blobs, source->centralDirectory(), 3));
    const std::shared_ptr<ParameterSet> clone = ParameterSet::cloneWithReference(source, source, 3);
    ASSERT_TRUE(clone);
    expectSameState(*clone, *fresh, "after the clone");

    const std::vector<PId> edits = editsOf(*fresh);
    ASSERT_GE(edits.size(), 3u) << "the sample program has editable values of several kinds";
    int taken = 0;
    for (PId id : edits) {
        SCOPED_TRACE(testing::Message() << "edit of 0x" << std::hex << id.fullId());
        const std::optional<QVariant> value = editedValue(*fresh->findParameter(id));
        ASSERT_TRUE(value);
        edit(*fresh, id, *value);
        edit(*clone, id, *value);
        taken += fresh->findParameter(id)->isModified() ? 1 : 0;
        expectSameState(*clone, *fresh, "after an edit");
    }
    // A kind may refuse a value (a rule of its own): both sets must agree.
    ASSERT_GE(taken, 2) << "the edits change values";
    // A structural change: a new channel with its parameters, dependencies and node.
    ASSERT_NE(fresh->addChannel(CommonDefs::Motion, 0), 0u);
    ASSERT_NE(clone->addChannel(CommonDefs::Motion, 0), 0u);
    expectSameState(*clone, *fresh, "after a channel was added");

    EXPECT_EQ(clone->allParametersValid(), fresh->allParametersValid());
    QString cloneMessages;
    QString freshMessages;
    EXPECT_EQ(clone->allWellFormednessIssues(&cloneMessages, 0), fresh->allWellFormednessIssues(&freshMessages, 0));
    EXPECT_EQ(cloneMessages, freshMessages);
    const Kivo::WriteV3Values written = writeValues(*fresh);
    EXPECT_FALSE(written.scalars.empty()) << "the edits are to be written";
    EXPECT_TRUE(writeValues(*clone) == written);

    // After the write both hold the chair's state.
    fresh->markAllSaved();
    clone->markAllSaved();
    expectSameState(*clone, *fresh, "after the write");
}
