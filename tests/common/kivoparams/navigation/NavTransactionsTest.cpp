#include "KivoCommon/Enums.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/navigation/NavOperationData.h"
#include "KivoCommon/kivoparams/navigation/NavTransactionSequence.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "tests/common/kivoparams/set/NavigationSetSupport.h"

#include <QVariantList>

#include <gtest/gtest.h>

#include <memory>

using KivoTest::functionOf;
using KivoTest::Navigation;
using Kivo::NavTransactionSequence;

namespace {

constexpr uint notSupported = Enums::NavOperationIssues_NOT_SUPPORTED;

std::unique_ptr<NavTransactionSequence> sequenceOf(QObject* made)
{
    auto* sequence = qobject_cast<NavTransactionSequence*>(made);
    EXPECT_EQ(sequence != nullptr, made != nullptr);
    return std::unique_ptr<NavTransactionSequence>(sequence);
}

std::vector<Kivo::UserProfileTable::Profile> twoProfiles()
{
    return {{1, 0x01, {functionOf(1, Enums::Purpose_Drive, 1), functionOf(2, Enums::Purpose_Drive, 2)}},
            {2, 0x00, {functionOf(3, Enums::Purpose_Actuators, 1)}}};
}

std::vector<uint8_t> profileIds(const Kivo::UserProfileTable& table)
{
    std::vector<uint8_t> ids;
    for (const auto& profile : table.profiles())
        ids.push_back(profile.id);
    return ids;
}

class NavTransactions : public ::testing::Test
{
protected:
    NavTransactions()
    {
        QObject::connect(set.get(), &Kivo::ParameterSet::transactionsExecuted, [this] { ++executed; });
    }

    KivoTest::NavigationSet nav{twoProfiles()};
    std::shared_ptr<Kivo::ParameterSet> set = nav.set;
    int executed = 0;
};

} // namespace

TEST(NavTransactionsFixed, AProfileAddOutsideFlexibleNavigationIsShownButBlocked)
{
    KivoTest::NavigationSet nav(twoProfiles(), Navigation::Fixed);
    const auto sequence = sequenceOf(nav.set->createAddProfileSequence(nav.profileUid(1)));
    ASSERT_TRUE(sequence);
    EXPECT_EQ(sequence->issues(), uint(Enums::NavOperationIssues_PROFILE_CONSTRAINT_VIOLATION) | notSupported);
    EXPECT_EQ(sequence->issues(), 16385u);
    EXPECT_FALSE(sequence->isSupported());
    const std::vector<uint8_t> before = profileIds(nav.table());
    sequence->execute();
    EXPECT_EQ(profileIds(nav.table()), before);
    // Only the rule manager's side, which has no issue, was registered.
    EXPECT_EQ(sequence->ids(), (QVector<int>{0, 1}));
}

TEST_F(NavTransactions, RegistryIdsGrowAndABlockedRegistrationTakesNone)
{
    const auto first = sequenceOf(set->createAddProfileSequence(nav.profileUid(2)));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->ids(), (QVector<int>{1, 2}));
    EXPECT_EQ(first->issues(), 0u);
    EXPECT_EQ(first->category(), QStringLiteral("kivo.usernav"));

    // Profile 1 still holds functions: the navigation side is blocked.
    const auto blocked = sequenceOf(set->createDeleteFunctionOrProfileSequence(nav.profileUid(1)));
    ASSERT_TRUE(blocked);
    EXPECT_EQ(blocked->issues(), uint(Enums::NavOperationIssues_PROFILE_NOT_EMPTY) | notSupported);
    EXPECT_EQ(blocked->ids(), (QVector<int>{0, 3}));
    EXPECT_FALSE(blocked->isSupported());

    const auto next = sequenceOf(set->createDuplicateFunctionSequence(nav.functionUid(2)));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->ids(), (QVector<int>{4, 5}));

    EXPECT_TRUE(set->areTransactionsSupported({}));
    EXPECT_FALSE(set->areTransactionsSupported({0}));
    EXPECT_TRUE(set->areTransactionsSupported({1, 2, 4, 5}));
}

TEST_F(NavTransactions, ASequenceExecutesOnceAndLaterSequencesGoStale)
{
    const auto add = sequenceOf(set->createAddProfileSequence(nav.profileUid(2)));
    const auto other = sequenceOf(set->createAddProfileSequence(nav.profileUid(1)));
    ASSERT_TRUE(add && other);
    ASSERT_TRUE(add->isSupported());
    ASSERT_TRUE(other->isSupported());

    add->execute();
    add->execute();
    EXPECT_EQ(executed, 1);
    EXPECT_EQ(profileIds(nav.table()), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(set->registeredTransactionCount(), 2u); // the other sequence's, spent
    // The table blob holds the new table.
    std::vector<uint8_t> fromBlob;
    for (const auto& profile : nav.profilesFromBlob())
        fromBlob.push_back(profile.id);
    EXPECT_EQ(fromBlob, (std::vector<uint8_t>{1, 2, 3}));

    EXPECT_FALSE(other->isSupported());
    other->execute();
    EXPECT_EQ(executed, 1);
    EXPECT_EQ(profileIds(nav.table()), (std::vector<uint8_t>{1, 2, 3}));
    // The purge dropped the spent navigation side; the rules side is never
    // spent by a table change.
    EXPECT_EQ(set->registeredTransactionCount(), 1u);
}

TEST_F(NavTransactions, AMoveOntoItsOwnPlaceHasNoTransactionsButStillExecutes)
{
    // Function 2 dropped right after function 1, where it already is.
    const auto move = sequenceOf(set->createMoveFunctionSequence(nav.functionUid(2), nav.functionUid(1)));
    ASSERT_TRUE(move);
    EXPECT_TRUE(move->ids().isEmpty());
    EXPECT_EQ(move->issues(), 0u);
    EXPECT_TRUE(move->isSupported());
    const QByteArray blob = set->findParameter(Kivo::PId(0x80002A, 1, false))->blobValue();
    move->execute();
    EXPECT_EQ(executed, 1);
    EXPECT_EQ(set->findParameter(Kivo::PId(0x80002A, 1, false))->blobValue(), blob);

    // A real move within the profile.
    const auto reorder = sequenceOf(set->createMoveFunctionSequence(nav.functionUid(1), nav.functionUid(2)));
    ASSERT_TRUE(reorder);
    EXPECT_EQ(reorder->ids().size(), 2);
    reorder->execute();
    EXPECT_EQ(executed, 2);
    EXPECT_EQ(nav.table().profiles().front().functions.front().id, 2);
}

TEST_F(NavTransactions, NoSequenceWithoutAnEntityOrAFreeId)
{
    EXPECT_EQ(set->createAddProfileSequence(0), nullptr);
    EXPECT_EQ(set->createAddFunctionSequence(123456, Enums::Purpose_Drive), nullptr);
    // Duplicates and moves need a function.
    EXPECT_EQ(set->createDuplicateFunctionSequence(nav.profileUid(1)), nullptr);
    EXPECT_EQ(set->createMoveFunctionSequence(nav.profileUid(1), nav.functionUid(1)), nullptr);
    EXPECT_EQ(set->createMoveFunctionSequence(nav.functionUid(1), 0), nullptr);

    // Every function id up to 63 taken.
    std::vector<Kivo::UserProfileTable::Function> many;
    for (uint8_t id = 1; id <= 63; ++id)
        many.push_back(functionOf(id, Enums::Purpose_Drive, 1));
    KivoTest::NavigationSet full({{1, 0x01, many}});
    const uint anchor = full.functionUid(1);
    ASSERT_NE(anchor, 0u);
    EXPECT_EQ(full.set->createAddFunctionSequence(anchor, Enums::Purpose_Drive), nullptr);
    EXPECT_EQ(full.set->createDuplicateFunctionSequence(anchor), nullptr);
    EXPECT_EQ(full.set->createFunctionFromTemplateSequence(anchor), nullptr);
    EXPECT_NE(full.set->createDeleteFunctionOrProfileSequence(anchor), nullptr);
}

TEST_F(NavTransactions, AddedAndDeletedFunctionsReachTheTableAndTheTree)
{
    const auto add = sequenceOf(set->createAddFunctionSequence(nav.functionUid(2), Enums::Purpose_Drive));
    ASSERT_TRUE(add);
    ASSERT_EQ(add->issues(), 0u);
    add->execute(QVariantList{QStringLiteral("Drive C")});
    const Kivo::UserProfileTable::Function* added = nav.table().findFunction(4);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->prefix, 3);
    EXPECT_EQ(nav.table().profileOfFunction(4), 1);
    EXPECT_NE(nav.functionUid(4), 0u);
    EXPECT_TRUE(set->findParameter(Kivo::PId(10, 3, false)));

    const auto remove = sequenceOf(set->createDeleteFunctionOrProfileSequence(nav.functionUid(4)));
    ASSERT_TRUE(remove);
    remove->execute();
    EXPECT_FALSE(nav.table().findFunction(4));
    EXPECT_EQ(nav.functionUid(4), 0u);
    EXPECT_FALSE(set->findParameter(Kivo::PId(10, 3, false)));
    EXPECT_EQ(executed, 2);
}

TEST(NavOperationData, TheUserInterfaceListsConvertByTheirLength)
{
    const Kivo::AddFunctionData nameOnly = Kivo::AddFunctionData::fromList({QStringLiteral("Ä")});
    EXPECT_EQ(nameOnly.name, QStringLiteral("Ä").toUtf8());
    EXPECT_TRUE(nameOnly.input.isNull());
    const Kivo::AddFunctionData both = Kivo::AddFunctionData::fromList({QStringLiteral("A"), 7});
    EXPECT_EQ(both.input, Kivo::ScalarValue::fromRaw(7));
    const Kivo::AddFunctionData none = Kivo::AddFunctionData::fromList({1, 2, 3});
    EXPECT_TRUE(none.name.isEmpty());
    EXPECT_TRUE(none.input.isNull());

    const Kivo::TemplateFunctionData templ = Kivo::TemplateFunctionData::fromList({QStringLiteral("T"), 42});
    EXPECT_EQ(templ.name, QByteArray("T"));
    EXPECT_EQ(templ.input, 42u);
    EXPECT_EQ(Kivo::TemplateFunctionData::fromList({QStringLiteral("T")}).input, 0u);
    EXPECT_TRUE(Kivo::TemplateFunctionData::fromList({QStringLiteral("T")}).name.isEmpty());
}
