/*
 * Pins down the answers the bare parameter interface gives, how a position channel is found to use
 * a prefix, and the byte form of a napi table. The prefix lookup runs from a napi in the set's
 * store to its meta parameters and on to their live instances, so that test fills all three. The
 * other two tests need no populated set.
 */
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "tests/common/kivoparams/ParameterTestSupport.h"

#include <gtest/gtest.h>

using Kivo::ParameterSet_ParameterInterface;
using KivoTest::makeTestParameter;
using KivoTest::sampleDefinition;
using KivoTest::TestParameterSet;

TEST(ParameterSetInterface, EveryOperationHasAnEmptyAnswer)
{
    ParameterSet_ParameterInterface set;
    // The answer is an engaged optional holding false, which is not the same as an empty optional.
    EXPECT_EQ(set.hasModule(60, 0), std::optional<bool>(false));
    EXPECT_EQ(set.hasModuleWithHardwareMajor(60, 0, VersionList{1, 2}), std::optional<bool>(false));
    EXPECT_FALSE(set.addParameter(nullptr, nullptr));
    EXPECT_EQ(set.createParameter(100036, 1), nullptr);
    EXPECT_EQ(set.findParameter(Kivo::PId(10, 1, false)), nullptr);
    EXPECT_TRUE(set.parametersForBaseId(10).empty());
    EXPECT_TRUE(set.parametersForVirtualBaseId(2).empty());
    EXPECT_EQ(set.treeSource(), nullptr);
    EXPECT_TRUE(set.napiTable().vectors.empty());
    EXPECT_TRUE(set.napiTableBytes().isEmpty());
    EXPECT_FALSE(set.supportsNapi13());
    EXPECT_FALSE(set.isPopulated());
    EXPECT_EQ(set.functionEnumParameter(1), nullptr);
    EXPECT_FALSE(set.hasMetaParameterForBaseId(10));
    EXPECT_FALSE(set.hasMetaProfile868257AtPrefix3());
    EXPECT_FALSE(set.hasMetaProfile417990AtPrefix79To86());
    EXPECT_TRUE(set.napiVectors().empty());
    EXPECT_FALSE(set.anyParameterModified({Kivo::PId(10, 1, false)}));
    // The call keeps no state here: the query after it still answers false.
    set.setMigrating();
    EXPECT_FALSE(set.isMigrating());
}

TEST(ParameterSetInterface, ChannelOfTypeUsesPrefixLooksAtLiveProfiledInstances)
{
    TestParameterSet set;
    auto positions = std::make_shared<Kivo::Store::Napi>();
    positions->napi.name = KivoComms::Blobs::NapiName(15);
    positions->napi.version = 1;
    // The store shares this object, so the meta parameters assigned further down reach it without
    // another insert.
    set.store().napis.push_back(positions);

    auto profiled = set.addMetaParameter(sampleDefinition(1110)); // not profiled in the sample
    profiled->editDefinition().profiled = true;
    auto flat = set.addMetaParameter(sampleDefinition(1121));
    positions->metaParameters = {flat, profiled};
    auto onThree = makeTestParameter(profiled, 3);
    auto flatOnFour = makeTestParameter(flat, 4);
    set.add(onThree);
    set.add(flatOnFour);

    EXPECT_TRUE(Kivo::positionChannelUsesPrefix(set, 3));
    EXPECT_FALSE(Kivo::positionChannelUsesPrefix(set, 4)); // only an unprofiled definition there
    // Prefix 3 is in use, but the store holds no napi of name 9, so the name must match as well.
    EXPECT_FALSE(Kivo::channelOfTypeUsesPrefix(set, KivoComms::Blobs::NapiName(9), 3));
    set.parameters.clear();
    // The set and this local both own the instance; unless both let go it stays alive and the
    // answer would remain true.
    onThree.reset();
    EXPECT_FALSE(Kivo::positionChannelUsesPrefix(set, 3)); // the instance is gone
}

TEST(NapiTableData, BlobFormRoundTrips)
{
    KivoComms::Blobs::NapiTableData table;
    table.version = 1;
    KivoComms::Blobs::NapiData a;
    a.name = KivoComms::Blobs::NapiName(7);
    a.version = 5;
    KivoComms::Blobs::NapiData b;
    b.name = KivoComms::Blobs::NapiName(27);
    b.version = 2;
    table.vectors = {{a, b}, {b}};
    const QByteArray bytes = table.encode();
    // Version 1, two vectors, then each vector's length followed by its name and version pairs: 02
    // 07 05 1b 02 is {a, b}, since 27 is 0x1b, and 01 1b 02 is {b}.
    EXPECT_EQ(bytes, QByteArray::fromHex("01020207051b02011b02"));
    EXPECT_EQ(KivoComms::Blobs::NapiTableData::decode(bytes), std::optional<KivoComms::Blobs::NapiTableData>(table));
    // The one vector announces three entries and the bytes end there, so decoding yields nothing
    // instead of a partial table.
    EXPECT_FALSE(KivoComms::Blobs::NapiTableData::decode(QByteArray::fromHex("010103")).has_value());
}
