#include "KivoCommon/kivoparams/values/FailFast.h"
#include "KivoCommon/kivoparams/navigation/NavEntityNames.h"
#include "tests/common/kivoparams/ParameterTestSupport.h"

#include <QLocale>

#include <gtest/gtest.h>

using Kivo::placeholderNavEntityName;
using KivoTest::makeTestParameter;
using KivoTest::sampleDefinition;
using KivoTest::TestParameterSet;

namespace {

class NavEntityNames : public ::testing::Test
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // A stored enum of the sample at a prefix, holding value.
    void addEnum(uint32_t id, uint8_t prefix, int value)
    {
        auto parameter = makeTestParameter(set->addMetaParameter(sampleDefinition(id)), prefix);
        parameter->setParameterSet(set);
        set->add(parameter);
        parameter->setValue(value);
    }

    std::shared_ptr<TestParameterSet> set = std::make_shared<TestParameterSet>();
};

} // namespace

TEST_F(NavEntityNames, PlaceholderByMetaProfile)
{
    const struct
    {
        uint32_t metaProfile;
        uint8_t prefix;
        const char* name;
    } cases[] = {
        {455241, 3, "KivoCommon.functionName.default.drive"},
        {946445, 1, "KivoCommon.functionName.default.mousemover"},
        {971423, 1, "KivoCommon.functionName.default.utility"},
        {993777, 1, "KivoCommon.functionName.default.switchcontrol"},
        {857440, 1, "KivoCommon.profileName.default"},
        {857440, 255, "KivoCommon.profileName.default.attendant"},
        {857440, 254, ""},
        {1138375, 3, "Trigger angle C"}, // the channel names of the sample
        {1429226, 2, "Rest position"},
        {1429687, 4, "Chair angle D"},
        {0, 1, "--"},
        {675441, 1, "--"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.metaProfile);
        EXPECT_EQ(placeholderNavEntityName(set.get(), c.metaProfile, 1000, c.prefix), QString::fromUtf8(c.name));
        EXPECT_EQ(placeholderNavEntityName(nullptr, c.metaProfile, 1000, c.prefix), QString::fromUtf8(c.name));
    }
}

TEST_F(NavEntityNames, HomeNamesAreTheParameterNameCut)
{
    // The sample's text for 0x800036 has 60 characters.
    EXPECT_EQ(placeholderNavEntityName(nullptr, 461901, 0x800036, 1),
              QStringLiteral("Name of the chair as it is shown on the remote and the t"));
    EXPECT_EQ(placeholderNavEntityName(nullptr, 1556746, 10, 1), QStringLiteral("Forward speed"));
}

TEST_F(NavEntityNames, SeatingNamesNeedTheSet)
{
    EXPECT_THROW(placeholderNavEntityName(nullptr, 406323, 0x800031, 1), Kivo::FailFast);
    EXPECT_THROW(placeholderNavEntityName(nullptr, 412550, 0x800032, 1), Kivo::FailFast);
    EXPECT_EQ(placeholderNavEntityName(set.get(), 406323, 0x800031, 1), QString()); // no motion type there
    addEnum(744, 1, 4);
    EXPECT_EQ(placeholderNavEntityName(set.get(), 406323, 0x800031, 1), QStringLiteral("item 4"));
}

TEST_F(NavEntityNames, SeatingFunctionIsNamedAfterItsCommonMotion)
{
    const QString generic = QStringLiteral("KivoCommon.functionName.default.seating");
    EXPECT_EQ(Kivo::seatingFunctionName(*set, 2), generic);
    addEnum(739, 2, 2);
    addEnum(740, 2, 2);
    addEnum(741, 2, 255);
    addEnum(742, 2, 255);
    EXPECT_EQ(placeholderNavEntityName(set.get(), 412550, 0x800032, 2), QStringLiteral("item 2"));
    addEnum(739, 3, 2);
    addEnum(740, 3, 3);
    EXPECT_EQ(Kivo::seatingFunctionName(*set, 3), generic);
    addEnum(741, 4, 255);
    EXPECT_EQ(Kivo::seatingFunctionName(*set, 4), generic);
}
