#include "KivoCommon/qdx/EnumItemIcons.h"

#include <map>

namespace {

const std::map<uint32_t, const char*>& seatingIcons()
{
    static const std::map<uint32_t, const char*> icons = {
        {0, "icon-seating-tilt-light-pc"},
        {1, "icon-seating-recline-light-pc"},
        {2, "icon-seating-elevate-light-pc"},
        {3, "icon-seating-leftleg-light-pc"},
        {4, "icon-seating-rightleg-light-pc"},
        {5, "icon-seating-bothlegs-light-pc"},
        {6, "icon-seating-reclineandlegs-light-pc"},
        {7, "icon-seating-anteriortilt-light-pc"},
        {8, "icon-seating-flipupfootplate-light-pc"},
        {9, "icon-seating-armrest-light-pc"},
        {10, "icon-seating-deviceswingarm-light-pc"},
        {11, "icon-seating-elevatefootplate-light-pc"},
        {12, "icon-seating-stand-light-pc"},
        {13, "icon-seating-uplift-light-pc"},
        {14, "icon-seating-headrest-light-pc"},
        {15, "icon-seating-lateraltilt-light-pc"},
        {16, "icon-seating-pressurerelief-light-pc"},
        {17, "icon-seating-flat-light-pc"},
        {18, "icon-seating-a-light-pc"},
        {19, "icon-seating-b-light-pc"},
        {20, "icon-seating-c-light-pc"},
        {21, "icon-seating-d-light-pc"},
        {254, "icon-seating-unspecified-light-pc"},
        {255, "icon-seating-none-light-pc"},
    };
    return icons;
}

const std::map<uint32_t, const char*>& utilityIcons()
{
    static const std::map<uint32_t, const char*> icons = {
        {0, ""},
        {1, "i-util-number-1"},
        {2, "i-util-number-2"},
        {3, "i-util-number-3"},
        {4, "i-util-number-4"},
        {5, "i-util-number-5"},
        {6, "i-util-number-6"},
        {7, "i-util-number-7"},
        {8, "i-util-number-8"},
        {9, "i-util-arrow-left"},
        {10, "i-util-arrow-forward"},
        {11, "i-util-arrow-right"},
        {12, "i-util-arrow-reverse"},
        {13, "i-util-select"},
        {14, "i-util-next"},
        {15, "i-util-previous"},
        {16, "i-util-home"},
        {17, "i-util-position-lights"},
        {18, "i-util-left-turn"},
        {19, "i-util-right-turn"},
        {20, "i-util-hazard-lights"},
        {21, "i-util-horn"},
        {22, "i-util-momentary-left"},
        {23, "i-util-momentary-up"},
        {24, "i-util-momentary-right"},
        {25, "i-util-momentary-down"},
        {26, "i-util-latched-left"},
        {27, "i-util-latched-up"},
        {28, "i-util-latched-right"},
        {29, "i-util-latched-down"},
        {30, "i-util-arrow-left-right"},
        {31, "i-util-arrow-up-down"},
        {32, "i-util-mouse-click-left"},
        {33, "i-util-mouse-click-right"},
        {34, "i-util-light"},
        {35, "i-util-electic"},
        {36, "i-util-temp"},
        {37, "i-util-key"},
        {38, "i-util-camera"},
        {39, "i-util-door"},
        {40, "i-util-curtain"},
        {41, "i-util-emergencyphone"},
        {42, "i-util-plus"},
        {43, "i-util-minus"},
    };
    return icons;
}

const std::map<uint32_t, const char*>* iconTableFor(uint32_t parameterId)
{
    if (parameterId == 744 || parameterId == 1100)
        return &seatingIcons();
    if (parameterId >= 400 && parameterId <= 414 && parameterId % 2 == 0)
        return &utilityIcons();
    return nullptr;
}

} // namespace

void applyEnumItemIcons(uint32_t parameterId, Kivo::EnumItems& items)
{
    const std::map<uint32_t, const char*>* table = iconTableFor(parameterId);
    if (!table)
        return;
    for (Kivo::EnumItem& item : items) {
        const auto it = table->find(item.value);
        if (it != table->end())
            item.icon = QString::fromLatin1(it->second);
    }
}
