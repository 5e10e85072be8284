#pragma once

// The engine connected to a simulated chair with a firmware catalogue of
// image files written by the fixture writer into a folder of the test's
// own, for the tests of the firmware upgrade.
#include "tests/common/system/SystemTestSupport.h"
#include "tests/engine/ConnectedChair.h"

#include "simulator/ChairProfile.h"

#include <QString>
#include <QTemporaryDir>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Kivo {
class Firmware;
class Node;
} // namespace Kivo

// One image of a firmware file: what it is, and the module it requires.
struct ImageSpec
{
    uint16_t app = 7;
    int type = 2; // 1 programmer, 2 application, 256+ asset
    std::array<int, 4> version{9, 0, 0, 1};
    int upgradeType = 0;
    std::size_t size = 4096;
};

struct FirmwareSession : ConnectedChair
{
    // The sample chair's modules (KeyNode is the access key).
    static constexpr uint8_t KeyNode = 16;
    static constexpr uint8_t PowerModule = 1; // variant 108, hardware 2
    static constexpr uint8_t Remote = 2;      // variant 109, hardware 1, block size 2048
    static constexpr uint8_t IoModule = 3;    // variant 60, hardware 1, no block size

    FirmwareSession();
    ~FirmwareSession();

    // Connected and the ladder climbed in normal mode (firmware-upgrade mode
    // is for the upgrade to enter), at the access level given; without
    // normalMode only the modules are read (a chair that cannot run normal
    // mode).
    [[nodiscard]] bool begin(int accessLevel = 64, KivoChairSim::ChairProfile profile = withFeatures(1, 2),
                             bool normalMode = true);
    // A firmware file of these images for the node's variant and hardware
    // major version (or the one given), in the catalogue folder; its path.
    QString addFile(const QString& name, uint8_t node, const std::vector<ImageSpec>& images, int hardwareMajor = -1);
    // The catalogue becomes the folder's files.
    void scan();
    // The catalogue's images for the node (engine thread), in file order.
    std::vector<std::shared_ptr<Kivo::Firmware>> imagesOf(const QString& path) const;
    std::shared_ptr<Kivo::Node> node(uint8_t id);
    // The chair's record (version {major, minor, revision, build}) of the
    // node's slot, or of its asset slot.
    std::optional<std::array<int, 4>> chairSlot(uint8_t node, int slot, bool asset = false) const;
    // Write-enable requests the chair got for the node so far.
    std::size_t enables(uint8_t node) const;
    std::size_t memoryWrites() const;

    QTemporaryDir folder;
    std::vector<std::pair<QString, std::vector<std::shared_ptr<Kivo::Firmware>>>> files;
    std::optional<KivoTest::AccessLevelScope> level;
};
