/*
 * Checks generated chair values at rising levels: first the sorted value lists against the central
 * directory built with them, then the same ids added to a ParameterSet, then the user profile
 * table as bytes and as parsed functions, and last whole programs in a set that is given to a
 * System and asked for invalid parameters, failed rules and well-formedness issues. Each test
 * calls sampleQdx before it generates values, and builds its own values and sets.
 */
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Blob_UserProfileTable.h"
#include "KivoCommon/kivoparams/navigation/UserProfileTable.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/validation/RuleId.h"
#include "KivoCommon/system/System.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/support/SampleQdx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using Kivo::ParameterSet;
using KivoComms::Blobs::CentralDirectory;

TEST(ChairValues, DefaultsAndDirectoryOfATableAgree)
{
    // The returned reference is dropped; the call is made for its effect, ahead of the generator.
    KivoTest::sampleQdx();
    KivoTest::ChairValueOptions options;
    // Three functions are what the count at the end of this test expects to find again, as one
    // value object per function.
    options.functions = 3;
    const KivoTest::ChairValues values = KivoTest::generateChairValues(Kivo::Napis::vosk2NapiTable(), options);
    // An empty range counts as sorted, so without these two stops the order checks below would
    // pass on nothing.
    ASSERT_FALSE(values.scalars.empty());
    ASSERT_FALSE(values.blobs.empty());
    const auto byFullId = [](const auto& a, const auto& b) { return a.pid.fullId() < b.pid.fullId(); };
    EXPECT_TRUE(std::is_sorted(values.scalars.begin(), values.scalars.end(), byFullId));
    EXPECT_TRUE(std::is_sorted(values.blobs.begin(), values.blobs.end(), byFullId));

    bool ok = false;
    // The flag starts false, so the second check passes only if decode itself set it.
    EXPECT_EQ(CentralDirectory::decode(values.directoryBytes, &ok), values.directory);
    EXPECT_TRUE(ok);
    // The directory lists the blobs a V3 store holds (id bit 23 set), not
    // the older ones such as 0x3FF080 of the first core version.
    const KivoTest::ChairValues older = KivoTest::generateChairValues(Kivo::Napis::vosk1NapiTable());
    // Both tables go through the same filter: the newer one with three functions, the older one
    // with default options.
    for (const KivoTest::ChairValues* generated : {&values, &older}) {
        std::vector<uint32_t> storeBlobs;
        for (const Kivo::BlobParameterValue& blob : generated->blobs) {
            // Only bit 23 is tested, whatever lies above it. 0x80002A has it and is collected; the
            // highest bit of 0x3FF080 is bit 21, so that id is left out.
            if (blob.pid.fullId() & 0x800000u)
                storeBlobs.push_back(blob.pid.fullId());
        }
        // Comparing whole lists checks order and repeats too: the directory must name the blobs in
        // the order in which the generator lists them.
        EXPECT_EQ(generated->directory.blobs, storeBlobs);
    }
    // Proves that the older table really has a blob the filter drops; otherwise the comparison
    // above would say nothing about ids without bit 23.
    EXPECT_TRUE(std::any_of(older.blobs.begin(), older.blobs.end(), [](const Kivo::BlobParameterValue& b) {
        return b.pid == Kivo::PId(0x3FF080, 1, false);
    }));
    EXPECT_LT(older.directory.blobs.size(), older.blobs.size());
    // A NAPI with profiled parameters holds values for every function.
    ASSERT_FALSE(values.directory.valueObjects.empty());
    const int32_t name = values.directory.valueObjects.front().napiName;
    // The NAPI of the first value object serves as the sample, and it must appear once for each of
    // the three functions asked for.
    EXPECT_EQ(std::count_if(values.directory.valueObjects.begin(), values.directory.valueObjects.end(),
                            [name](const KivoComms::Blobs::ValueObject& v) { return v.napiName == name; }),
              3);
}

TEST(ChairValues, ASetTakesEveryGeneratedValue)
{
    KivoTest::sampleQdx();
    const KivoTest::ChairValues values = KivoTest::generateChairValues(Kivo::Napis::vosk2NapiTable());
    // The set is created from the table that the values were generated for, so both work from the
    // same NAPIs.
    const std::shared_ptr<ParameterSet> set = ParameterSet::create(Kivo::Napis::vosk2NapiTable());
    ASSERT_TRUE(set);
    std::size_t added = 0;
    for (const Kivo::ScalarParameterValue& value : values.scalars)
        added += set->addParameterById(value.pid) ? 1 : 0;
    for (const Kivo::BlobParameterValue& value : values.blobs)
        added += set->addParameterById(value.pid) ? 1 : 0;
    // The sum matches only if every call reported success; a single refusal among scalars or blobs
    // leaves it short.
    EXPECT_EQ(added, values.scalars.size() + values.blobs.size());
    // Only ids are given to the set, so what is compared here is the parameter's identity and not
    // its value.
    for (const Kivo::ScalarParameterValue& value : values.scalars) {
        const std::shared_ptr<Kivo::Parameter> parameter = set->findParameter(value.pid);
        ASSERT_TRUE(parameter) << value.pid.fullId();
        EXPECT_EQ(parameter->pid(), value.pid);
    }

    // Setting the directory changes the current one alone. The saved one stays empty until
    // markAllSaved takes the current one over, so the order of these steps is what the test is
    // about.
    set->setCentralDirectory(values.directory);
    EXPECT_TRUE(set->savedCentralDirectory().isEmpty());
    set->markAllSaved();
    EXPECT_EQ(set->savedCentralDirectory(), values.directory);
}

TEST(ChairValues, TheUserProfileTableHoldsOneDriveFunctionPerPrefix)
{
    // fromHex skips the spaces, so the grouping in the expected strings adds no bytes.
    EXPECT_EQ(KivoTest::userProfileTableBlob(1), QByteArray::fromHex("01 01 01 01 01 01 00 01 00 02"));
    EXPECT_EQ(KivoTest::userProfileTableBlob(2),
              QByteArray::fromHex("01 01 01 02  01 01 00 01 00 02  02 01 00 02 00 02"));

    KivoTest::sampleQdx();
    KivoTest::ChairValueOptions options;
    options.benchmarkScale = true;
    const KivoTest::ChairValues values = KivoTest::generateChairValues(Kivo::Napis::vosk2NapiTable(), options);
    const auto blob = std::find_if(values.blobs.begin(), values.blobs.end(), [](const Kivo::BlobParameterValue& b) {
        return b.pid == Kivo::PId(0x80002A, 1, false);
    });
    ASSERT_NE(blob, values.blobs.end());
    Kivo::UserProfileTable table;
    // QByteArray copies the bytes it is given, so the table is parsed from its own buffer and not
    // from the generator's.
    ASSERT_TRUE(table.fromBytes(QByteArray(reinterpret_cast<const char*>(blob->value.data()), int(blob->value.size()))));
    // 40 drive functions first, then the other purposes up to 63 functions.
    EXPECT_EQ(table.functionCount(), 63);
    // Prefixes count from 1, so 40 drive functions end at prefix 40 and prefix 41 finds nothing.
    // As the drive functions come first, the id of the last one equals its prefix.
    EXPECT_EQ(table.findFunctionByPurposeAndPrefix(Enums::Purpose_Drive, 40)->id, 40);
    EXPECT_FALSE(table.findFunctionByPurposeAndPrefix(Enums::Purpose_Drive, 41));
}

TEST(ChairValues, TheSampleChairsProgramsAreCompleteValidAndWellFormed)
{
    KivoTest::sampleQdx();
    const KivoComms::Blobs::NapiTableData table = KivoTest::sampleChairNapiTable();
    ASSERT_EQ(table.vectors.size(), 1u);
    ASSERT_EQ(table.vectors.front().size(), 12u);
    // The most functions a program holds, each in a profile of its own; 15
    // seating functions, as many as the sample's motions (one each) may be
    // beside its one position.
    KivoTest::ChairValueOptions atTheLimit;
    // The program is optional and absent by default; it has to exist before profiles can be
    // appended to it.
    atTheLimit.program.emplace();
    // Indexes 0 to 22 give 23 profiles with the first count set, 23 to 37 give 15 with the second,
    // and 38 and 39 give two with the third: 40 in all, one function each.
    for (int function = 0; function < 40; ++function)
        atTheLimit.program->profiles.push_back({function < 23 ? 1 : 0, function >= 23 && function < 38 ? 1 : 0,
                                                function >= 38 ? 1 : 0});
    const struct
    {
        const char* what;
        KivoTest::ChairValueOptions options;
        int profiles;
        // Counts the functions of the whole table, whatever their purpose, so it can exceed the
        // number in the case's name: the first case expects 3.
        int functions;
    } cases[] = {
        {"one function", {}, 1, 3},
        {"four drive functions in two profiles, two seating functions", KivoTest::sampleChairOptions(), 2, 7},
        {"forty functions in forty profiles", atTheLimit, 40, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // These values serve the list checks; the set further down is built from the same table
        // and options.
        const KivoTest::ChairValues values = KivoTest::generateChairValues(table, c.options);
        // The program name is among the values, so populate forgives no missing one.
        EXPECT_TRUE(std::any_of(values.blobs.begin(), values.blobs.end(), [](const Kivo::BlobParameterValue& b) {
            return b.pid == Kivo::PId(0x800001, 1, false);
        }));
        // A version-3 directory lists every blob of the program.
        for (const Kivo::BlobParameterValue& blob : values.blobs)
            EXPECT_TRUE(std::count(values.directory.blobs.begin(), values.directory.blobs.end(), blob.pid.fullId()))
                << std::hex << blob.pid.fullId();

        bool ok = false;
        const std::shared_ptr<ParameterSet> set = KivoTest::populatedSet(table, c.options, nullptr, &ok);
        ASSERT_TRUE(set);
        EXPECT_TRUE(ok);
        // The set is given to a system before its parameters and rules are questioned, and the
        // local variable keeps that system alive through the checks.
        const std::shared_ptr<Kivo::System> system = Kivo::System::create();
        system->setParameterSet(set);
        // Ids are gathered into one string, so a failure shows all invalid parameters at once
        // instead of the first.
        std::string invalid;
        for (const std::shared_ptr<Kivo::Parameter>& parameter : set->invalidParameters().inOrder())
            invalid += " " + std::to_string(parameter->pid().fullId());
        EXPECT_TRUE(invalid.empty()) << invalid;
        // The cast gives null both when the parameter is missing and when it is of another kind,
        // so the one assertion below covers both.
        const auto profileTable = std::dynamic_pointer_cast<Kivo::Parameter_Blob_UserProfileTable>(
            set->findParameter(Kivo::PId(0x80002A, 1, false)));
        ASSERT_TRUE(profileTable);
        std::string failed;
        for (const auto& rule : profileTable->failedRules())
            failed += " " + Kivo::ConfigurationValidation::ruleName(rule.ruleId).toStdString();
        EXPECT_TRUE(failed.empty()) << failed;
        // Parsed from the blob the set holds, so the counts below show what reached the set and
        // not what the options asked for.
        Kivo::UserProfileTable profiles;
        ASSERT_TRUE(profiles.fromBytes(profileTable->blobValue()));
        EXPECT_EQ(int(profiles.profiles().size()), c.profiles);
        EXPECT_EQ(profiles.functionCount(), c.functions);
        // A profile's parameters are a dealer's: the OEM level of the seating
        // module channels, which navigation brings too, does not hide them.
        for (const Kivo::PId id : {Kivo::PId(2008, 1, false), Kivo::PId(100003, 1, true)}) {
            const std::shared_ptr<Kivo::Parameter> parameter = set->findParameter(id);
            ASSERT_TRUE(parameter) << id.fullId();
            EXPECT_EQ(parameter->visibleAccessLevel(), Enums::AccessLevel_Any) << id.fullId();
        }
        // The utility function has its rehab remote: Remote A's channel 42.
        EXPECT_TRUE(set->findParameter(Kivo::PId(212, 42, false)));
        // The message is filled by the call and printed only when the comparison fails.
        QString messages;
        EXPECT_EQ(set->firstWellFormednessIssue(&messages), ParameterSet::WellFormed::Ok) << messages.toStdString();
    }
}
