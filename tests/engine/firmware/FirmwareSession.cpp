#include "FirmwareSession.h"

#include "tests/common/system/SystemTestSupport.h"
#include "tests/fixtures/firmware/FirmwareImageWriter.h"

#include "KivoCommon/firmware/KivoFirmwareEngine.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/System.h"
#include "comms/messages/FirmwareUpgradeChairSide.h"
#include "comms/messages/FirmwareUpgradeMessages.h"
#include "simulator/FirmwareImageHeader.h"

#include <gtest/gtest.h>

FirmwareSession::FirmwareSession() = default;

FirmwareSession::~FirmwareSession()
{
    // The catalogue is the process's: the next test starts without ours.
    KivoFirmwareEngine::instance().useScannedFirmware();
    KivoFirmwareEngine::instance().scanFolders({});
}

bool FirmwareSession::begin(int accessLevel, KivoChairSim::ChairProfile profile, bool normalMode)
{
    // The key grants the level: the upgrade's reboots read its certificate again.
    profile.certificate.accessLevel = uint8_t(accessLevel);
    if (normalMode && !ConnectedChair::begin(std::move(profile)))
        return false;
    if (!normalMode) {
        chair = std::make_shared<KivoChairSim::SimulatedChair>(std::move(profile));
        if (!rig.startWith(chair)) {
            ADD_FAILURE() << "the simulated chair could not be connected";
            return false;
        }
        // The modules, as the mode check needs them.
        if (!run([](KivoEngine* e) {
                 e->init_versionInfo();
                 return true;
             }).result) {
            ADD_FAILURE() << "the modules could not be read";
            return false;
        }
    }
    level.emplace(accessLevel);
    return true;
}

QString FirmwareSession::addFile(const QString& name, uint8_t nodeId, const std::vector<ImageSpec>& images,
                                 int hardwareMajor)
{
    const KivoChairSim::NodeProfile* module = nullptr;
    const KivoChairSim::ChairProfile profile = chair->snapshot();
    for (const auto& each : profile.nodes)
        if (each.id == nodeId)
            module = &each;
    EXPECT_TRUE(module) << "no node " << int(nodeId);
    if (!module)
        return QString();
    KivoTest::FirmwareImageWriter writer;
    for (const ImageSpec& spec : images) {
        KivoTest::FirmwareImageWriter::Image image;
        image.app = spec.app;
        image.type = spec.type;
        image.major = spec.version[0];
        image.minor = spec.version[1];
        image.rev = spec.version[2];
        image.build = spec.version[3];
        image.upgradeType = spec.upgradeType;
        KivoChairSim::FirmwareImageHeader header;
        header.applicationId = spec.app;
        header.imageType = uint16_t(spec.type);
        header.major = uint8_t(spec.version[0]);
        header.minor = uint8_t(spec.version[1]);
        header.revision = uint16_t(spec.version[2]);
        header.build = uint16_t(spec.version[3]);
        const KivoComms::ByteVector bytes = header.image(spec.size);
        image.bytes = QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
        writer.add(image);
    }
    KivoTest::FirmwareImageWriter::Requirement requirement;
    requirement.hwVariant = module->version.hardwareVariant;
    const int major = hardwareMajor >= 0 ? hardwareMajor : module->version.hardwareVersionMajor;
    requirement.hwVersionMin = major;
    requirement.hwVersionMax = major;
    writer.add(requirement);
    const QString path = folder.filePath(name);
    EXPECT_TRUE(writer.write(path)) << path.toStdString();
    return path;
}

void FirmwareSession::scan()
{
    KivoFirmwareEngine::instance().useScannedFirmware();
    KivoFirmwareEngine::instance().scanFolders({folder.path()});
}

std::vector<std::shared_ptr<Kivo::Firmware>> FirmwareSession::imagesOf(const QString& path) const
{
    std::vector<std::shared_ptr<Kivo::Firmware>> images;
    for (const Kivo::FirmwareSet& set : *KivoFirmwareEngine::instance().activeFirmwareSets())
        for (const auto& image : set)
            if (image->sourceFile() == path)
                images.push_back(image);
    return images;
}

std::shared_ptr<Kivo::Node> FirmwareSession::node(uint8_t id)
{
    const auto system = remote();
    return system ? system->findNodeById(id) : nullptr;
}

std::optional<std::array<int, 4>> FirmwareSession::chairSlot(uint8_t nodeId, int slot, bool asset) const
{
    const KivoChairSim::ChairProfile profile = chair->snapshot();
    for (const auto& each : profile.nodes) {
        if (each.id != nodeId)
            continue;
        for (const auto& record : asset ? each.assets : each.version.applications)
            if (record.slot == slot)
                return std::array<int, 4>{record.softwareVersionMajor, record.softwareVersionMinor,
                                          record.softwareRevision, record.softwareBuild};
    }
    return std::nullopt;
}

std::size_t FirmwareSession::enables(uint8_t nodeId) const
{
    std::size_t count = 0;
    for (const auto& request : requests(KivoComms::FUGWriteEnable::Type)) {
        KivoComms::FUGWriteEnable enable;
        if (KivoComms::decodeRequest(request.payload, enable) && enable.node == nodeId)
            ++count;
    }
    return count;
}

std::size_t FirmwareSession::memoryWrites() const
{
    return chair->requestCount(KivoComms::FUGWriteMemory::Type);
}
