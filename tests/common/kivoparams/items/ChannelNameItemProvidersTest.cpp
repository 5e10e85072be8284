/*
 * Checks how the item providers narrow and relabel a list of enum items from the names, input
 * types and profiles that a chair set holds. Each test puts related parameters into the set,
 * passes a fixed item list to a provider and compares the values, labels or icons that come back.
 * The providers are called again after each change, so later expectations build on the values set
 * before them.
 */
#include "KivoCommon/kivoparams/items/ChannelNameItemProviders.h"

#include "KivoCommon/kivoparams/kinds/Parameter_Blob.h"
#include "sqlext/UserNavigationCodec.h"
#include "tests/common/kivoparams/ChairSetSupport.h"

#include <gtest/gtest.h>

using Kivo::EnumItems;
using Kivo::ParameterPropertyRole;
using KivoTest::ChairParameterSet;
using KivoTest::definitionOf;
using KivoTest::itemsOf;
using KivoTest::valuesOf;
using KivoTest::weakOf;
using Values = std::vector<uint32_t>;

namespace {

// The prefix picks the entry: motionNames at prefix 5 holds the name of motion 5.
constexpr uint32_t channelNames = 0x800037;
constexpr uint32_t motionNames = 0x80002B;
constexpr uint32_t functionNames = 0x800036;

// An entry name the user gave.
void putName(ChairParameterSet& set, uint32_t id, uint8_t prefix, const QString& name)
{
    // Uses the real blob kind, so the texts a provider reads come from the value that is set.
    // nameWithTexts writes the text roles directly instead.
    auto blob = set.put<Kivo::Parameter_Blob>(id, false, prefix, std::nullopt,
                                              definitionOf(id, false, Enums::ParamDisplayType_Blob));
    blob->setValue(name);
}

// A name parameter holding exactly these texts (none: the role is not held).
std::shared_ptr<Kivo::Parameter> nameWithTexts(ChairParameterSet& set, uint8_t prefix,
                                               std::optional<QString> shown, std::optional<QString> placeholder)
{
    auto name = set.put(channelNames, false, prefix, std::nullopt,
                        definitionOf(channelNames, false, Enums::ParamDisplayType_Blob));
    // QVariant(QString()) is a valid variant with an empty text, while QVariant() is invalid and
    // stands for no text at all. The prefix cases rely on this difference.
    name->updateProperty(ParameterPropertyRole::DisplayValue, shown ? QVariant(*shown) : QVariant());
    if (placeholder)
        name->updateProperty(ParameterPropertyRole::PlaceHolderValue, *placeholder);
    return name;
}

QStringList labels(const EnumItems& items)
{
    QStringList out;
    for (const Kivo::EnumItem& item : items)
        out << item.label;
    return out;
}

// A user profile table whose profile 255 holds one function of the purpose at the prefix.
QByteArray profile255With(uint8_t purpose, uint8_t prefix)
{
    // An empty profile 1 comes before 255, so the function is found only by looking for the
    // profile's id, not by taking the first entry.
    KivoSql::UserNavigationTable table;
    KivoSql::UserNavigationProfile first;
    first.id = 1;
    KivoSql::UserNavigationProfile all;
    all.id = 255;
    KivoSql::UserNavigationFunction function;
    function.id = 7;
    function.purpose = purpose;
    function.prefix = prefix;
    all.functions.push_back(function);
    table.profiles = {first, all};
    return KivoSql::UserNavigationCodec::encode(table);
}

} // namespace

// An empty display text falls through to the placeholder, and an empty placeholder is still an
// answer: prefix 3 gives an empty string, prefix 4, which has no placeholder, gives nothing. At
// prefix 5 the first parameter decides, although the second one has a display text.
TEST(ChannelNameItemProviders, ChannelNameIsTheDisplayTextThenThePlaceholder)
{
    auto set = std::make_shared<ChairParameterSet>();
    nameWithTexts(*set, 1, QStringLiteral("Lamp"), QStringLiteral("Default 1"));
    nameWithTexts(*set, 2, QString(), QStringLiteral("Default 2"));
    nameWithTexts(*set, 3, QString(), QString());
    nameWithTexts(*set, 4, QString(), std::nullopt);
    nameWithTexts(*set, 5, std::nullopt, QStringLiteral("Default 5"));
    nameWithTexts(*set, 5, QStringLiteral("Second at 5"), std::nullopt);
    const auto names = set->parametersForBaseId(channelNames);
    const struct
    {
        uint8_t prefix;
        std::optional<QString> expected;
    } cases[] = {
        {1, QStringLiteral("Lamp")}, {2, QStringLiteral("Default 2")}, {3, QString()},
        {4, std::nullopt},           {5, QStringLiteral("Default 5")}, {6, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.prefix));
        EXPECT_EQ(Kivo::channelNameAtPrefix(names, c.prefix), c.expected);
    }
}

// An item value n means channel n, and 0x100 + n the input of channel n, so 0x103 depends on
// 100036 at prefix 3. Item 0 stays under types 1, 2 and 3, but when 690 is missing at the prefix
// even that is dropped.
TEST(ChannelNameItemProviders, ChairAngleControlOffersNamedChannelsOrAngleInputsByType)
{
    auto set = std::make_shared<ChairParameterSet>();
    auto type = set->put(690, false, 4, 1);
    const auto parameter = set->putEnum(691, false, 4);
    const EnumItems items = itemsOf({0, 3, 5, 0x103, 0x105});
    const auto offered = [&] { return Kivo::enumItemsForPositionControlChairAngle(parameter.get(), weakOf(set), items); };

    // Type 1: channels with a name, none yet.
    EXPECT_EQ(valuesOf(offered()), (Values{0}));
    putName(*set, channelNames, 3, QStringLiteral("Headlight"));
    EXPECT_EQ(valuesOf(offered()), (Values{0, 3}));
    EXPECT_EQ(labels(offered()), (QStringList{QStringLiteral("Option 0"), QStringLiteral("Headlight")}));

    // Type 3: the inputs of channels whose input type is the chair angle (11).
    type->setValue(3);
    set->put(100036, true, 3, 11);
    set->put(100036, true, 5, 10);
    EXPECT_EQ(valuesOf(offered()), (Values{0, 0x103}));
    type->setValue(2);
    EXPECT_EQ(valuesOf(offered()), (Values{0}));

    // Without the control type nothing is offered.
    const auto elsewhere = set->putEnum(691, false, 6);
    EXPECT_TRUE(Kivo::enumItemsForPositionControlChairAngle(elsewhere.get(), weakOf(set), items).empty());
}

TEST(ChannelNameItemProviders, NamedChannelsKeepEmptyNamesAndTheirLabels)
{
    auto set = std::make_shared<ChairParameterSet>();
    nameWithTexts(*set, 2, QString(), QString()); // present but empty: the label stays
    putName(*set, channelNames, 3, QStringLiteral("Horn"));
    set->put(100036, true, 4, 11);
    const EnumItems items = itemsOf({0, 1, 2, 3, 0x104, 0x105});
    // Here a name that is present but empty keeps its item, unlike channel 1, which has no name
    // parameter. 0x104 stays because the input type of channel 4 is 11, and it keeps its own
    // label, with 0x104 written as 260.
    const EnumItems offered = Kivo::enumItemsForNamedChannels(nullptr, weakOf(set), items);
    EXPECT_EQ(valuesOf(offered), (Values{0, 2, 3, 0x104}));
    EXPECT_EQ(labels(offered), (QStringList{QStringLiteral("Option 0"), QStringLiteral("Option 2"),
                                            QStringLiteral("Horn"), QStringLiteral("Option 260")}));
}

// The item value tells motions from functions: 5 is motion 5, while function values start after
// 32, so 40 - 32 = 8 and 33 - 32 = 1. Icons come from 744 at the motion's prefix and from 1100 at
// the function's.
TEST(ChannelNameItemProviders, SeatingInputsOfferNamedMotionsAndWithType2Functions)
{
    auto set = std::make_shared<ChairParameterSet>();
    auto type = set->put(743, false, 6, 2);
    putName(*set, motionNames, 5, QStringLiteral("Tilt"));
    putName(*set, functionNames, 8, QStringLiteral("Seat up"));
    set->put(744, false, 5)->updateProperty(ParameterPropertyRole::IconSource, QStringLiteral("tilt.svg"));
    set->put(1100, false, 8)->updateProperty(ParameterPropertyRole::IconSource, QStringLiteral("seat.svg"));
    const auto parameter = set->putEnum(739, false, 6);
    // 5: motion 5; 40: function 8; 33: function 1, unnamed; 7: motion 7, unnamed.
    const EnumItems items = itemsOf({255, 5, 7, 33, 40});
    EnumItems offered = Kivo::enumItemsForSeatingInputs(parameter.get(), weakOf(set), items);
    EXPECT_EQ(valuesOf(offered), (Values{255, 5, 40}));
    // Stops the test on a wrong size, because the lines below index the list up to 2.
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_EQ(offered[0].label, QStringLiteral("Option 255"));
    EXPECT_EQ(offered[1].label, QStringLiteral("Tilt"));
    EXPECT_EQ(offered[1].icon, QStringLiteral("tilt.svg"));
    EXPECT_EQ(offered[2].label, QStringLiteral("Seat up"));
    EXPECT_EQ(offered[2].icon, QStringLiteral("seat.svg"));

    // Functions need type 2 and no actuator function of profile 255 at the prefix.
    type->setValue(1);
    EXPECT_EQ(valuesOf(Kivo::enumItemsForSeatingInputs(parameter.get(), weakOf(set), items)), (Values{255, 5}));
    type->setValue(2);
    // The type is 2 again, so it is the profile's function of purpose 1 at prefix 6, the
    // parameter's own, that removes item 40.
    set->userProfileTable(profile255With(1, 6));
    EXPECT_EQ(valuesOf(Kivo::enumItemsForSeatingInputs(parameter.get(), weakOf(set), items)), (Values{255, 5}));
}

// 741 at the same prefix chooses the options: 255 offers the full list, a function 6, 7, 8 and
// 255, a motion 0, 1, 5, 6 and 255. Without 741 the list is empty, 255 included.
TEST(ChannelNameItemProviders, SeatingInputOptionsFollowTheirInput)
{
    auto set = std::make_shared<ChairParameterSet>();
    const EnumItems items = itemsOf({0, 1, 5, 6, 7, 8, 9, 255});
    const auto options = set->putEnum(733, false, 2);
    const auto offered = [&] { return valuesOf(Kivo::enumItemsForSeatingInputOptions(options.get(), weakOf(set), items)); };
    EXPECT_EQ(offered(), Values{}); // 741 is missing

    auto input = set->put(741, false, 2, 255);
    EXPECT_EQ(offered(), valuesOf(items));
    input->setValue(40); // a function
    EXPECT_EQ(offered(), (Values{6, 7, 8, 255}));
    input->setValue(5); // a motion
    EXPECT_EQ(offered(), (Values{0, 1, 5, 6, 255}));
    // An actuator function of profile 255 at the prefix counts as a motion.
    input->setValue(40);
    set->userProfileTable(profile255With(1, 2));
    EXPECT_EQ(offered(), (Values{0, 1, 5, 6, 255}));
    // One of another purpose, or at another prefix, does not.
    set->findParameter(Kivo::PId(0x80002A, 1, false))->setValue(profile255With(0, 2));
    EXPECT_EQ(offered(), (Values{6, 7, 8, 255}));
    set->findParameter(Kivo::PId(0x80002A, 1, false))->setValue(profile255With(1, 3));
    EXPECT_EQ(offered(), (Values{6, 7, 8, 255}));
}
