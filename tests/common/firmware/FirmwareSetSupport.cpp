#include "tests/common/firmware/FirmwareSetSupport.h"

namespace FirmwareSetTest {

std::shared_ptr<Kivo::Firmware> image(int app, const VersionList& v, int type, bool engSample)
{
    auto record = std::make_unique<Kivo::FirmwareRecord>();
    record->app = app;
    record->major = v.value(0);
    record->minor = v.value(1);
    record->rev = v.value(2);
    record->build = v.value(3);
    record->type = type;
    record->engSample = engSample;
    auto firmware = std::make_shared<Kivo::Firmware>(std::move(record));
    firmware->addRequirement(std::make_shared<Kivo::FirmwareReq>(1, 0, 9, 0, 0, 0, -1));
    return firmware;
}

Kivo::FirmwareSet set(std::initializer_list<std::shared_ptr<Kivo::Firmware>> images)
{
    return Kivo::FirmwareSet(images);
}

} // namespace FirmwareSetTest
