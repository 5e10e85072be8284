/*
 * Checks how rule metadata entries are written into, read from and removed from one blob, mostly
 * by comparing exact bytes. The fixture holds a set and the metadata parameter made in it;
 * setEntry, entryFor and removeEntry work on that parameter, and its blob is the state they share.
 * A blob that cannot be parsed has validity None, yields no entries and is left byte for byte as
 * it was. The lookup function is tried last, on sets where the parameter is absent, misplaced or
 * of another class.
 */
#include "KivoCommon/kivoparams/values/FailFast.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Blob_RuleMetadata.h"
#include "tests/common/kivoparams/RelayingParameterSet.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using Kivo::ScalarValue;
using Kivo::Validity;
using Kivo::ControlIO::findRuleMetadataParameter;
using Kivo::ControlIO::Parameter_Blob_RuleMetadata;
using Kivo::ControlIO::RuleMetadataEntry;
using KivoTest::ChangeSpy;
using KivoTest::RelayingParameterSet;

namespace {

// Spaces and bars are dropped before decoding, so literals can set header and records apart: "00
// 0001 | 00 09 05" gives the six bytes 00 00 01 00 09 05.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', "").replace('|', ""));
}

// Takes the port mode first, while a record stores the input type first: entry(3, 9) ends in
// 00000009 00000003.
RuleMetadataEntry entry(int32_t portMode, int32_t inputType)
{
    return {ScalarValue::fromRaw(portMode), ScalarValue::fromRaw(inputType)};
}

class RuleMetadata : public ::testing::Test
{
protected:
    std::shared_ptr<RelayingParameterSet> set = std::make_shared<RelayingParameterSet>();
    // Made by the set declared above it, so the two members must keep this order.
    std::shared_ptr<Parameter_Blob_RuleMetadata> metadata = set->make<Parameter_Blob_RuleMetadata>(0x800009, false);
};

} // namespace

TEST_F(RuleMetadata, EntriesAreSetOverwrittenAndReadBack)
{
    // No bytes at all is a valid start; the first setEntry then writes the header along with the
    // record.
    metadata->setBlobValue(QByteArray("", 0));
    ASSERT_EQ(metadata->validity(), Validity::Valid);
    setEntry(*metadata, 5, entry(3, 9));
    // A zero byte and a two-byte count form the header. The record has kind 00, then length 09,
    // which covers the prefix and two four-byte values: 1 + 4 + 4.
    EXPECT_EQ(metadata->blobValue().toHex(), hex("00 0001 | 00 09 05 00000009 00000003").toHex());

    // The same prefix again: the record is overwritten, the count stays.
    setEntry(*metadata, 5, entry(4, 1));
    EXPECT_EQ(metadata->blobValue().toHex(), hex("00 0001 | 00 09 05 00000001 00000004").toHex());
    // 0x10000 does not fit in two bytes, so reading it back below shows that the full width is
    // kept.
    setEntry(*metadata, 7, entry(0x10000, 2));
    EXPECT_EQ(metadata->blobValue().size(), 3 + 2 * 11);

    const std::optional<RuleMetadataEntry> five = entryFor(*metadata, 5);
    ASSERT_TRUE(five);
    EXPECT_EQ(five->portMode, ScalarValue::fromRaw(4));
    EXPECT_EQ(five->inputType, ScalarValue::fromRaw(1));
    EXPECT_EQ(entryFor(*metadata, 7)->portMode.raw(), 0x10000);
    EXPECT_FALSE(entryFor(*metadata, 6));
    EXPECT_EQ(metadata->validity(), Validity::Valid);
}

TEST_F(RuleMetadata, RemovingTheLastEntryLeavesTheHeaderAndAMissingEntrySetsNothing)
{
    metadata->setBlobValue(hex("00 0001 | 00 09 05 00000009 00000003"));
    removeEntry(*metadata, 5);
    EXPECT_EQ(metadata->blobValue(), hex("00 0000"));
    EXPECT_EQ(metadata->validity(), Validity::Valid);
    EXPECT_FALSE(entryFor(*metadata, 5));

    // Created after the real removal, so it hears just the two calls that find no entry.
    ChangeSpy spy(*metadata);
    removeEntry(*metadata, 5);
    removeEntry(*metadata, 6);
    EXPECT_FALSE(spy.anyHas(Kivo::ParameterPropertyRole::ValueRevision));
}

TEST_F(RuleMetadata, MalformedBlobsAreNoneAndNeverEdited)
{
    // In order: a header two bytes short, a header one byte short, a first byte other than 0, a
    // record of kind 00 whose length is 8 instead of 9, and a byte left over after the counted
    // records.
    const char* const malformed[] = {
        "00",
        "00 00",
        "01 0000",
        "00 0001 | 00 08 0000000000000000",
        "00 0001 | 00 09 05 00000009 00000003 | 00",
    };
    for (const char* text : malformed) {
        SCOPED_TRACE(text);
        const QByteArray blob = hex(text);
        metadata->setBlobValue(blob);
        EXPECT_EQ(metadata->validity(), Validity::None);
        EXPECT_FALSE(entryFor(*metadata, 5));
        LogCapture log;
        setEntry(*metadata, 5, entry(1, 1));
        removeEntry(*metadata, 5);
        EXPECT_EQ(metadata->blobValue(), blob);
        // The capture covers both edits, which together log exactly one warning.
        EXPECT_EQ(log.messages(QtWarningMsg).size(), 1);
    }
    // Records of other kinds are skipped by their length, and kept by edits.
    metadata->setBlobValue(hex("00 0001 | 05 02 aaaa"));
    EXPECT_EQ(metadata->validity(), Validity::Valid);
    setEntry(*metadata, 5, entry(3, 9));
    // The count rises from 1 to 2 and the new record goes behind the unknown one.
    EXPECT_EQ(metadata->blobValue(), hex("00 0002 | 05 02 aaaa | 00 09 05 00000009 00000003"));
}

TEST_F(RuleMetadata, ValidityIgnoresTheSet)
{
    Parameter_Blob_RuleMetadata detached(
        std::make_shared<Kivo::Store::MetaParameter>(nullptr, KivoTest::sampleDefinition(0x800009)));
    // A null set does not make this kind an orphan; the bytes alone decide.
    EXPECT_EQ(detached.blobValidity(nullptr, QByteArray()), Validity::Valid);
    EXPECT_EQ(detached.blobValidity(nullptr, hex("00 0000")), Validity::Valid);
    EXPECT_EQ(detached.blobValidity(nullptr, hex("00 00")), Validity::None);
    EXPECT_EQ(metadata->blobValidity(set.get(), hex("01 0000")), Validity::None);
}

TEST_F(RuleMetadata, ItIsFoundAtPrefixOneAsItsOwnClassOnly)
{
    EXPECT_EQ(findRuleMetadataParameter(*set), metadata);

    auto elsewhere = std::make_shared<RelayingParameterSet>();
    EXPECT_THROW(findRuleMetadataParameter(*elsewhere), Kivo::FailFast);
    elsewhere->make<Parameter_Blob_RuleMetadata>(0x800009, false, 2);
    EXPECT_THROW(findRuleMetadataParameter(*elsewhere), Kivo::FailFast);

    auto plain = std::make_shared<RelayingParameterSet>();
    // Same id and prefix as the real one but of the base class, so the class alone makes the
    // lookup throw.
    plain->adopt(std::make_shared<Kivo::Parameter_Blob>(plain->addMetaParameter(KivoTest::sampleDefinition(0x800009))),
                 1);
    EXPECT_THROW(findRuleMetadataParameter(*plain), Kivo::FailFast);
}
