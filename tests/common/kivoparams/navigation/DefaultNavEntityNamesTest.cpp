#include "KivoCommon/kivoparams/values/FailFast.h"
#include "KivoCommon/kivoparams/navigation/NavEntityNames.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Blob.h"
#include "tests/common/ProgramTranslation.h"
#include "tests/common/kivoparams/ParameterTestSupport.h"

#include <gtest/gtest.h>

using Kivo::defaultNavEntityName;
using KivoComms::Blobs::NapiData;
using KivoComms::Blobs::NapiName;
using KivoComms::Blobs::NapiTableData;
using KivoTest::TestParameterSet;

namespace {

constexpr uint32_t profiles = 857440;
constexpr uint32_t driveFunction = 455241;
constexpr uint32_t seatingFunction = 412550;

NapiTableData table(std::vector<std::vector<std::pair<uint32_t, uint8_t>>> vectors)
{
    NapiTableData data;
    data.version = 1;
    for (const auto& vector : vectors) {
        data.vectors.emplace_back();
        for (const auto& [name, version] : vector)
            data.vectors.back().push_back(NapiData{NapiName(name), version});
    }
    return data;
}

// A set of a navigation generation: 0 (NAPI 8 v1), 1 (8 v3) or 2 (8 v3, 11 v3).
std::shared_ptr<TestParameterSet> setOfGeneration(int generation)
{
    auto set = std::make_shared<TestParameterSet>();
    set->table = generation == 0 ? table({{{8, 1}, {11, 3}}})
        : generation == 1        ? table({{{1, 3}, {8, 3}, {11, 2}}})
                                 : table({{{8, 3}}, {{11, 3}}});
    return set;
}

class DefaultNavEntityNames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!english.loaded())
            GTEST_SKIP() << "the program's translations were not built";
    }

    KivoTest::ProgramTranslation english{QStringLiteral("en_NZ")};
};

} // namespace

TEST(NavigationGeneration, FollowsNapi8AndThen11FromVersion3)
{
    struct Case
    {
        const char* name;
        NapiTableData napis;
        int generation;
    };
    const Case cases[] = {
        {"no table", NapiTableData(), 0},
        {"joystick 2, seating 3", table({{{8, 2}, {11, 3}}}), 0},
        {"seating 3 alone", table({{{11, 4}}}), 0},
        {"joystick 3", table({{{8, 3}}}), 1},
        {"joystick 3, seating 2", table({{{8, 3}, {11, 2}}}), 1},
        {"both in different vectors", table({{{8, 1}, {11, 3}}, {{8, 4}}}), 2},
        {"a newer joystick in another vector", table({{{8, 1}}, {{8, 200}, {11, 3}}}), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestParameterSet set;
        set.table = c.napis;
        EXPECT_EQ(set.navigationGeneration(), c.generation);
    }
}

TEST_F(DefaultNavEntityNames, FunctionsAndProfilesFollowTheGeneration)
{
    struct Case
    {
        int generation;
        uint32_t metaProfile;
        uint8_t prefix;
        const char* name;
    };
    const Case cases[] = {
        {0, driveFunction, 3, "Drive 3"},
        {1, driveFunction, 3, "Drive"},
        {2, driveFunction, 3, "Drive"},
        {0, seatingFunction, 4, "Seating 4"},
        {1, seatingFunction, 4, "Seating"},
        {0, profiles, 1, "Drive profile"},
        {0, profiles, 2, "Drive profile"},
        {1, profiles, 1, "Drive profile"},
        {1, profiles, 2, "Seating profile"},
        {1, profiles, 255, "Seating profile"},
        {2, profiles, 1, "Profile"},
        {0, 406323, 2, "Seating"},          // seating motion
        {0, 946445, 1, "Mouse mover"},
        {0, 971423, 1, "Utility"},
        {0, 993777, 1, "Switch control"},
        {0, 1138375, 3, "Trigger angle C"}, // the sample's channel names
        {0, 1429226, 2, "Rest position"},
        {0, 1429687, 4, "Chair angle D"},
        {0, 0, 1, "--"},
        {2, 461901, 1, "--"},               // Home has a placeholder but no default name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2/%3").arg(c.generation).arg(c.metaProfile).arg(c.prefix).toStdString());
        EXPECT_EQ(defaultNavEntityName(setOfGeneration(c.generation).get(), c.metaProfile, c.prefix),
                  QString::fromUtf8(c.name));
    }
}

TEST_F(DefaultNavEntityNames, FunctionsAndProfilesNeedTheSet)
{
    for (uint32_t metaProfile : {driveFunction, seatingFunction, profiles}) {
        SCOPED_TRACE(metaProfile);
        EXPECT_THROW(defaultNavEntityName(nullptr, metaProfile, 1), Kivo::FailFast);
    }
    EXPECT_EQ(defaultNavEntityName(nullptr, 971423, 1), QStringLiteral("Utility"));
    EXPECT_EQ(defaultNavEntityName(nullptr, 0, 1), QStringLiteral("--"));
}

TEST(DefaultNavEntityNamesUntranslated, ALegacyIdIsShownUnchanged)
{
    EXPECT_EQ(defaultNavEntityName(setOfGeneration(0).get(), driveFunction, 3),
              QStringLiteral("KivoCommon.functionName.default.drive.legacy"));
}

TEST_F(DefaultNavEntityNames, NodeNameFromTheNameParametersProperties)
{
    using Role = Kivo::ParameterPropertyRole;
    auto set = setOfGeneration(0);
    const auto nameOf = [&](uint32_t metaProfile, uint8_t prefix) {
        Kivo::ParameterDefinition definition = KivoTest::sampleDefinition(0x80002D);
        definition.profileId = metaProfile;
        auto name = std::make_shared<Kivo::Parameter_Blob>(set->addMetaParameter(definition));
        name->setPrefix(prefix);
        name->setParameterSet(set);
        set->add(name);
        name->refreshProperties();
        return name;
    };
    const Kivo::ParameterProperties shown{{Role::DisplayValue, QString()}};
    const Kivo::ParameterProperties placeholder{{Role::PlaceHolderValue, QString()}};
    const Kivo::ParameterProperties other{{Role::Dirty, true}};

    const auto drive = nameOf(driveFunction, 3);
    EXPECT_EQ(navEntityNameFromProperties(drive.get(), shown), QStringLiteral("Drive"));     // the placeholder
    drive->setValue(QStringLiteral("Fast"));
    EXPECT_EQ(navEntityNameFromProperties(drive.get(), placeholder), QStringLiteral("Fast")); // the user's own
    EXPECT_FALSE(navEntityNameFromProperties(drive.get(), other));

    // The profile at 254 has an empty placeholder: the default name then.
    const auto hidden = nameOf(profiles, 254);
    EXPECT_EQ(navEntityNameFromProperties(hidden.get(), shown), QStringLiteral("Drive profile"));

    // Without both cached texts there is no name yet.
    KivoTest::InSet<> scalar;
    scalar.parameter->refreshProperties();
    EXPECT_FALSE(navEntityNameFromProperties(scalar.parameter.get(), shown));

    EXPECT_THROW(navEntityNameFromProperties(nullptr, shown), Kivo::FailFast);
    set.reset();
    EXPECT_THROW(navEntityNameFromProperties(hidden.get(), shown), Kivo::FailFast); // the set is gone
}
