#include "KivoCommon/Enums.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/navigation/NavOperationData.h"
#include "KivoCommon/kivoparams/navigation/NavTransactionSequence.h"
#include "KivoCommon/kivoparams/navigation/UserNavManager.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "tests/common/kivoparams/set/NavigationSetSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using KivoTest::functionOf;
using KivoTest::Navigation;
using Profile = Kivo::UserProfileTable::Profile;

// A function at prefix 3 brings a Fyx6xx remote on the sample (see
// UserNavManagerIssuesTest.cpp); these sets keep their prefixes below it
// unless they want one.

namespace {

const Kivo::PId driveName(uint8_t prefix)
{
    return Kivo::PId(0x80002D, prefix, false);
}

std::vector<uint8_t> profileIds(const Kivo::UserProfileTable& table)
{
    std::vector<uint8_t> ids;
    for (const Profile& profile : table.profiles())
        ids.push_back(profile.id);
    return ids;
}

QByteArray tableBlob(const KivoTest::NavigationSet& nav)
{
    return nav.set->findParameter(Kivo::PId(0x80002A, 1, false))->blobValue();
}

Kivo::AddFunctionData named(const QByteArray& name)
{
    Kivo::AddFunctionData data;
    data.name = name;
    return data;
}

} // namespace

TEST(UserNavManagerExecution, AProfileAddedAtTheTemplateOrAttendantGoesAfterTheLastOrdinaryProfile)
{
    for (uint8_t at : {254, 255}) {
        SCOPED_TRACE(int(at));
        const KivoTest::NavigationSet nav({{1, 0, {functionOf(1, Enums::Purpose_Drive, 1)}}, {2, 0, {}}, {254, 0, {}},
                                           {255, 0, {}}});
        ASSERT_EQ(nav.set->userNavManager().issuesAddProfile(3, {at}), 0u);
        nav.set->userNavManager().executeAddProfile(3, {at});
        EXPECT_EQ(profileIds(nav.table()), (std::vector<uint8_t>{1, 2, 3, 254, 255}));
    }
}

TEST(UserNavManagerExecution, BesideAFyx6xxAProfileAddedAtTheFirstGoesAfterTheSecond)
{
    const KivoTest::NavigationSet nav({{1, 0, {functionOf(1, Enums::Purpose_Drive, 3)}}, {2, 0, {}}, {4, 0, {}}});
    ASSERT_TRUE(nav.set->hasMetaProfile868257AtPrefix3());
    nav.set->userNavManager().executeAddProfile(3, {1});
    EXPECT_EQ(profileIds(nav.table()), (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST(UserNavManagerExecution, AFunctionAddedInFlexibleNavigationFollowsItsProfileUnlessGivenAnInput)
{
    const struct
    {
        const char* name;
        Kivo::ScalarValue input;
        bool follows;
        uint8_t entry; // 0xFF: the profile's input type
    } cases[] = {
        {"no input", Kivo::ScalarValue(), true, 0xFF},
        {"input 0", Kivo::ScalarValue::fromRaw(0), true, 0xFF},
        {"input 7", Kivo::ScalarValue::fromRaw(7), false, 7},
        {"an input beyond the entry's six bits", Kivo::ScalarValue::fromRaw(0x47), false, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KivoTest::NavigationSet nav({{1, 0, {functionOf(1, Enums::Purpose_Drive, 1)}}});
        Kivo::UserNavManager& manager = nav.set->userNavManager();
        const std::optional<uint8_t> profileInput = manager.functionTypeIndex(1);
        ASSERT_TRUE(profileInput);
        Kivo::AddFunctionData data;
        data.input = c.input;
        QSignalSpy changes(&nav.table(), &Kivo::UserProfileTable::changed);
        manager.executeAddFunction(2, {1, 1}, Enums::Purpose_Drive, data);
        EXPECT_EQ(changes.count(), 1);
        ASSERT_TRUE(nav.table().findFunction(2));
        EXPECT_EQ(nav.table().isFlagSet(2, 2), c.follows);
        EXPECT_EQ(nav.table().entryValue(2), c.entry == 0xFF ? *profileInput : c.entry);
        EXPECT_EQ(tableBlob(nav), nav.table().toBytes());
    }
}

TEST(UserNavManagerExecution, TheTableBlobIsWrittenBeforeTheSequencesAreSpent)
{
    const KivoTest::NavigationSet nav({{1, 0, {functionOf(1, Enums::Purpose_Drive, 1)}}, {2, 0, {}}});
    std::unique_ptr<Kivo::NavTransactionSequence> earlier(
        qobject_cast<Kivo::NavTransactionSequence*>(nav.set->createAddProfileSequence(nav.profileUid(1))));
    ASSERT_TRUE(earlier && earlier->isSupported());
    const std::shared_ptr<Kivo::Parameter> blob = nav.set->findParameter(Kivo::PId(0x80002A, 1, false));
    std::vector<bool> supportedWhenWritten;
    QObject::connect(blob.get(), &Kivo::Parameter::dataChanged,
                     [&] { supportedWhenWritten.push_back(earlier->isSupported()); });
    nav.set->userNavManager().executeDeleteProfile(2);
    ASSERT_FALSE(supportedWhenWritten.empty());
    EXPECT_TRUE(supportedWhenWritten.front());
    EXPECT_FALSE(earlier->isSupported());
    EXPECT_EQ(profileIds(nav.table()), (std::vector<uint8_t>{1}));
}

TEST(UserNavManagerExecution, ANewFunctionsNameIsWrittenOnlyWhenItsBlobCanHoldIt)
{
    const struct
    {
        const char* name;
        QByteArray typed;
        bool written;
    } cases[] = {
        {"plain", "Drive C", true},
        {"56 bytes", QByteArray(56, 'x'), true},
        {"28 two-byte characters", QString(28, QChar(0xE9)).toUtf8(), true},
        {"57 bytes", QByteArray(57, 'x'), false},
        {"a broken sequence", "Drive \xC3\x28", false},
        {"a cut-off character", "Drive \xE2\x82", false},
        {"an encoded surrogate", "\xED\xA0\x80", false},
        {"an overlong slash", "\xC0\xAF", false},
    };
    // The name blob a new function gets when the user typed none.
    const auto nameAfterAdd = [](const Kivo::AddFunctionData& data) {
        const KivoTest::NavigationSet nav({{1, 0, {functionOf(1, Enums::Purpose_Drive, 1)}}});
        // The sample's name blobs are not profiled: the one of prefix 2 is added by hand.
        EXPECT_TRUE(nav.set->addParameterById(driveName(2)));
        nav.set->userNavManager().executeAddFunction(2, {1, 1}, Enums::Purpose_Drive, data);
        EXPECT_TRUE(nav.table().findFunction(2));
        const std::shared_ptr<Kivo::Parameter> name = nav.set->findParameter(driveName(2));
        return name ? name->blobValue() : QByteArray("(no name parameter)");
    };
    const QByteArray untouched = nameAfterAdd(Kivo::AddFunctionData());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nameAfterAdd(named(c.typed)), c.written ? c.typed : untouched);
    }
}

TEST(UserNavManagerExecution, ATemplateIsOnlyAFunctionNodeOfTheTemplateProfile)
{
    // Template 2 is a seating function; function 3 (prefix 2) an ordinary drive function.
    const KivoTest::NavigationSet nav({{1, 0, {functionOf(1, Enums::Purpose_Drive, 1),
                                               functionOf(3, Enums::Purpose_Drive, 2)}},
                                       {2, 0, {}}, {254, 0, {functionOf(2, Enums::Purpose_Actuators, 1)}}});
    Kivo::UserNavManager& manager = nav.set->userNavManager();
    ASSERT_NE(nav.functionUid(2), 0u);
    ASSERT_NE(nav.profileUid(2), 0u);
    const auto fromTemplate = [](uint uid) {
        Kivo::TemplateFunctionData data;
        data.name = "Tilt";
        data.input = uid;
        return data;
    };
    // Not templates: an ordinary function, profile 2's node (whose id is
    // also the template's), and no node at all.
    for (uint uid : {nav.functionUid(3), nav.profileUid(2), 999999u}) {
        SCOPED_TRACE(uid);
        manager.executeDuplicationFromTemplate(10, {1, 0}, fromTemplate(uid));
        EXPECT_FALSE(nav.table().findFunction(10));
    }

    const Kivo::PId seatingName(0x80002E, 2, false);
    ASSERT_TRUE(nav.set->addParameterById(driveName(2)) && nav.set->addParameterById(seatingName));
    const QByteArray driveNameAt2 = nav.set->findParameter(driveName(2))->blobValue();
    manager.executeDuplicationFromTemplate(10, {1, 0}, fromTemplate(nav.functionUid(2)));
    const Kivo::UserProfileTable::Function* copy = nav.table().findFunction(10);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->purpose, Enums::Purpose_Actuators);
    EXPECT_EQ(copy->prefix, 2);
    EXPECT_EQ(nav.table().profileOfFunction(10), 1);
    // The name is the seating copy's; the drive function at prefix 2 keeps its own.
    EXPECT_EQ(nav.set->findParameter(seatingName)->blobValue(), QByteArray("Tilt"));
    EXPECT_EQ(nav.set->findParameter(driveName(2))->blobValue(), driveNameAt2);
}

TEST(UserNavManagerExecution, SmallTableOperations)
{
    const KivoTest::NavigationSet nav({{1, 0, {functionOf(1, Enums::Purpose_Drive, 1)}},
                                       {2, 0, {functionOf(2, Enums::Purpose_Actuators, 1),
                                               functionOf(3, Enums::Purpose_Actuators, 2)}}});
    Kivo::UserNavManager& manager = nav.set->userNavManager();
    QSignalSpy changes(&nav.table(), &Kivo::UserProfileTable::changed);

    manager.setFunctionFlagAndValue(1, true, 0x45);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(nav.table().isFlagSet(2, 1));
    EXPECT_EQ(nav.table().entryValue(1), 5); // six bits

    manager.setFunctionField3(Enums::Purpose_Actuators, 2, 0x0D);
    EXPECT_EQ(manager.functionField3(Enums::Purpose_Actuators, 2), 5); // three bits
    EXPECT_EQ(manager.functionField3(Enums::Purpose_Actuators, 1), 0);
    manager.setFunctionField3ForAll(3);
    EXPECT_EQ(manager.functionField3(Enums::Purpose_Drive, 1), 3);
    EXPECT_EQ(manager.functionField3(Enums::Purpose_Actuators, 1), 3);

    changes.clear();
    manager.removeSecondProfile();
    EXPECT_EQ(profileIds(nav.table()), (std::vector<uint8_t>{1}));
    EXPECT_EQ(changes.count(), 3); // each function, then the profile
    EXPECT_TRUE(nav.set->findParameter(driveName(1))); // parameters stay
    manager.removeSecondProfile();
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(tableBlob(nav), nav.table().toBytes());

    EXPECT_TRUE(manager.refreshDerivedParameters());
}
