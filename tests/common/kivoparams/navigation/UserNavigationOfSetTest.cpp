/*
 * Checks that userNavigationOf() answers from the blob a set holds at that moment. Tables are
 * encoded from literals, stored in the set's table parameter, read back through the function and
 * flattened by shape() into a list of numbers. One test changes the blob of a single set again and
 * again, the other asks several sets in turn, so an answer left over from an earlier blob or
 * another set would show.
 */
#include "KivoCommon/kivoparams/navigation/UserNavigationOfSet.h"

#include "KivoCommon/kivoparams/kinds/Parameter_Blob_UserProfileTable.h"
#include "tests/common/kivoparams/validation/ValidationTestSupport.h"
#include "tests/support/SampleQdx.h"

#include <gtest/gtest.h>

namespace {

using KivoTest::fn;
using KivoTest::profile;

struct SetWithTable
{
    std::shared_ptr<KivoTest::GroupedTestSet> set = std::make_shared<KivoTest::GroupedTestSet>();
    std::shared_ptr<Kivo::Parameter_Blob_UserProfileTable> table;
};

// Each call makes its own set and parameter, so two results share no blob.
SetWithTable setWithTable()
{
    KivoTest::sampleQdx();
    SetWithTable made;
    made.set->table = KivoTest::flexibleTable();
    made.table = std::make_shared<Kivo::Parameter_Blob_UserProfileTable>(
        made.set->addMetaParameter(KivoTest::sampleDefinition(0x80002A)));
    made.table->setPrefix(1);
    made.table->setParameterSet(made.set);
    made.set->add(made.table);
    return made;
}

QByteArray encoded(std::vector<KivoSql::UserNavigationProfile> profiles)
{
    KivoSql::UserNavigationTable table;
    table.profiles = std::move(profiles);
    return KivoSql::UserNavigationCodec::encode(table);
}

// Profile ids, each followed by its functions' prefixes.
std::vector<int> shape(const KivoSql::UserNavigationTable& table)
{
    // The 100 keeps prefixes apart from the small profile ids used here: profile 3 with a function
    // at prefix 2, then profile 255 without functions, gives {3, 102, 255}.
    std::vector<int> out;
    for (const KivoSql::UserNavigationProfile& p : table.profiles) {
        out.push_back(p.id);
        for (const KivoSql::UserNavigationFunction& f : p.functions)
            out.push_back(100 + f.prefix);
    }
    return out;
}

const QByteArray tableA = encoded({profile(3, {fn({1, 0, 2, 1, true})}), profile(255)});
const QByteArray tableB = encoded({profile(4), profile(5, {fn({2, 0, 7, 1, true}), fn({3, 0, 8, 1, true})})});

TEST(UserNavigationOfSet, EveryChangeOfTheBlobIsDecodedAfresh)
{
    SetWithTable s = setWithTable();
    // The order matters: tableA comes back after tableB, and the changed prefix keeps the length,
    // so comparing lengths would not notice it. The cut blob gives an empty table, without even
    // the leading profile 3, and the last step shows that a good blob is read again after a bad
    // one.
    const std::vector<std::pair<QByteArray, std::vector<int>>> steps = {
        {tableA, {3, 102, 255}},
        {tableB, {4, 5, 107, 108}},
        {tableA, {3, 102, 255}},
        // Same length as tableA, one prefix changed in place.
        {encoded({profile(3, {fn({1, 0, 9, 1, true})}), profile(255)}), {3, 109, 255}},
        {tableA.left(tableA.size() - 1), {}},
        {tableB, {4, 5, 107, 108}},
    };
    for (const auto& [blob, expected] : steps) {
        s.table->setBlobValue(blob);
        // Makes sure the blob was stored as given, so that a wrong shape below points to the
        // decoding.
        ASSERT_EQ(s.table->blobValue(), blob);
        EXPECT_EQ(shape(*Kivo::userNavigationOf(*s.set)), expected) << blob.toHex().toStdString();
        // Asked again without a change: the same answer.
        EXPECT_EQ(shape(*Kivo::userNavigationOf(*s.set)), expected);
    }
}

TEST(UserNavigationOfSet, SetsAskedInTurnEachReadTheirOwnTable)
{
    SetWithTable first = setWithTable();
    SetWithTable second = setWithTable();
    SetWithTable same = setWithTable();
    first.table->setBlobValue(tableA);
    second.table->setBlobValue(tableB);
    // A plain assignment of tableA would share its buffer, as QByteArray copies do; this set must
    // give the right answer from equal bytes at another address.
    same.table->setBlobValue(QByteArray(tableA.constData(), tableA.size())); // its own copy of the bytes
    // The second round asks each set again after the others have been asked in between.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(shape(*Kivo::userNavigationOf(*first.set)), (std::vector<int>{3, 102, 255}));
        EXPECT_EQ(shape(*Kivo::userNavigationOf(*second.set)), (std::vector<int>{4, 5, 107, 108}));
        EXPECT_EQ(shape(*Kivo::userNavigationOf(*same.set)), (std::vector<int>{3, 102, 255}));
    }
    const auto empty = std::make_shared<KivoTest::GroupedTestSet>();
    // A set without the table parameter yields an empty table and not null, so callers can
    // dereference the result.
    ASSERT_NE(Kivo::userNavigationOf(*empty), nullptr);
    EXPECT_TRUE(Kivo::userNavigationOf(*empty)->profiles.empty());
    EXPECT_EQ(shape(*Kivo::userNavigationOf(*first.set)), (std::vector<int>{3, 102, 255}));
}

} // namespace
