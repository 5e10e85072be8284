/*
 * A table of cases checks how ChannelSelectors reads the channel an enum parameter names, once as
 * the id of a marker blob and once as a pair of two numbers. Each case builds its own detached
 * parameter, writes the raw value and asks both questions, so no state passes between cases.
 */
#include "KivoCommon/kivoparams/set/ChannelSelectors.h"

#include "KivoCommon/kivoparams/kinds/Parameter_Enum.h"
#include "tests/common/kivoparams/ChairSetSupport.h"

#include <gtest/gtest.h>

using Kivo::PId;
using Reference = std::optional<std::pair<int32_t, uint8_t>>;

TEST(ChannelSelectors, ValuesNameTheirChannelByKindAndPrefix)
{
    const struct
    {
        uint32_t baseId;
        bool isVirtual;
        uint32_t value;
        // The marker's prefix is the channel number, which need not be the value itself: 739 with
        // 20 gives prefix 20, but 100084 with 35 gives 3 and 740 with 64 gives 32.
        std::optional<PId> marker;
        // A reference can exist without a marker: 1010 with 269, which is 256 + 13, gives channel
        // 13 and no marker.
        Reference reference;
    } cases[] = {
        {691, false, 3, PId(0x800037, 3, false), Reference({16, 3})},
        {1101, false, 0, std::nullopt, std::nullopt},
        {739, false, 20, PId(0x80002B, 20, false), Reference({6, 20})},
        {742, false, 21, std::nullopt, std::nullopt},
        {100084, true, 35, PId(0x800036, 3, false), Reference({15, 3})},
        {740, false, 64, PId(0x800036, 32, false), Reference({15, 32})},
        {741, false, 255, std::nullopt, std::nullopt},
        // The actuator channels are named by the parameter, whatever its value.
        {716, false, 0, std::nullopt, Reference({7, 1})},
        {1120, false, 9, std::nullopt, Reference({7, 10})},
        {729, false, 0, std::nullopt, Reference({7, 14})},
        {748, false, 0, std::nullopt, Reference({7, 15})},
        {1004, false, 2, std::nullopt, Reference({8, 2})},
        {1010, false, 269, std::nullopt, Reference({9, 13})},
        {1011, false, 21, std::nullopt, std::nullopt},
        {100005, true, 2, std::nullopt, Reference({10, 2})},
        {733, false, 3, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.baseId << " = " << c.value);
        const auto parameter = KivoTest::detachedEnum(c.baseId, c.isVirtual, 1);
        parameter->setWordValue(Kivo::ScalarValue::fromRaw(int32_t(c.value)));
        EXPECT_EQ(Kivo::ChannelSelectors::channelMarkerOf(*parameter), c.marker);
        EXPECT_EQ(Kivo::ChannelSelectors::channelReferenceOf(*parameter), c.reference);
    }
}
