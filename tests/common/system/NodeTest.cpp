/*
 * Checks the module node: the texts made from its serial number, slot and version lookups, the
 * signals its changes emit, and its hardware parameters and NAPI compatibility. Most tests build a
 * node with the support helpers, change it, and compare what its getters return or how often
 * NodeSignals counted a signal. Changes that emit need a node owned by a shared pointer, which one
 * test proves with a node on the stack. The last test replaces version records in one thread while
 * another reads them, so a reader must get a whole record at a time.
 */
#include "KivoCommon/firmware/Firmware.h"
#include "KivoCommon/kivoparams/kinds/FactoryParameter.h"
#include "KivoCommon/system/Container.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/SerialNumberHash.h"
#include "tests/common/system/SystemTestSupport.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QSettings>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using Kivo::Node;
using KivoTest::appSlot;
using KivoTest::node;

namespace {

// Counts of the node's three signals, received directly.
struct NodeSignals
{
    // The lambdas capture this and are connected without a context object, so the connections last
    // as long as the node. A NodeSignals object must therefore stay at its address, and the node
    // must emit nothing after it is gone.
    explicit NodeSignals(Node& node)
    {
        QObject::connect(&node, &Node::angleSensorsChanged, [this] { ++angleSensors; });
        QObject::connect(&node, &Node::firmwareVersionsChanged, [this] { ++firmwareVersions; });
        QObject::connect(&node, &Node::missingFirmwareStatusChanged, [this] { ++missingFirmware; });
    }
    int angleSensors = 0;
    int firmwareVersions = 0;
    int missingFirmware = 0;
};

// The version is fixed at 7.1.2.3. The type decides where a node files the image: 3 ends up as
// firmware slot 3, while 257 goes to the assets as slot 1.
std::shared_ptr<Kivo::Firmware> firmwareImage(int app, int type, bool engSample)
{
    auto record = std::make_unique<Kivo::FirmwareRecord>();
    record->app = app;
    record->type = type;
    record->major = 7;
    record->minor = 1;
    record->rev = 2;
    record->build = 3;
    record->engSample = engSample;
    return std::make_shared<Kivo::Firmware>(std::move(record));
}

} // namespace

TEST(Node, SerialNumberTextsAndTheirLimits)
{
    struct Case { uint8_t month; uint8_t year; uint32_t serial; const char* text; };
    // The text is a letter for the zero-based month, the year plus 11 in two digits, and the
    // serial padded to six: month 2, year 12, serial 4711 give C, 23 and 004711. The third case
    // holds the greatest valid values, and each invalid case exceeds just one of those limits.
    const Case cases[] = {
        {2, 12, 4711, "C23004711"},
        {0, 0, 0, "A11000000"},
        {11, 31, 999999, "L42999999"},
        {12, 0, 0, "KivoCommon.module.serial_number.invalid"},
        {0, 32, 0, "KivoCommon.module.serial_number.invalid"},
        {0, 0, 1000000, "KivoCommon.module.serial_number.invalid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Node n(KivoTest::identity(1, c.serial, c.month, c.year), KivoTest::versions(60, {}));
        EXPECT_EQ(n.serialNumberText(), QString::fromLatin1(c.text));
    }
    // The stored month counts from 0 and the stored year from 2011, so month 0 is shown as 01 and
    // year 12 as 2023.
    const Node first(KivoTest::identity(1, 0, 0, 12), KivoTest::versions(60, {}));
    EXPECT_EQ(first.manufactureMonthText(), QStringLiteral("01"));
    EXPECT_EQ(first.manufactureYearText(), QStringLiteral("2023"));
    const Node last(KivoTest::identity(1, 0, 11, 0), KivoTest::versions(60, {}));
    EXPECT_EQ(last.manufactureMonthText(), QStringLiteral("12"));
}

TEST(Node, SerialNumberHashIsKeyedByTheInstallationsSetting)
{
    // With no stored key the first hash has to make one and store it, whatever an earlier run left
    // in the settings.
    QSettings().remove(QLatin1String(Kivo::SerialNumberHash::kSettingName));
    const Node n(KivoTest::identity(1, 4711, 2, 12), KivoTest::versions(60, {}));
    const QString hash = n.serialNumberHash();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(hash).hasMatch()) << hash.toStdString();
    EXPECT_EQ(n.serialNumberHash(), hash); // the key made once is kept
    // Not the plain digest that trying every serial would reverse.
    EXPECT_NE(hash, QString::fromLatin1(QCryptographicHash::hash("C23004711", QCryptographicHash::Sha256).toHex()));
    // A known key of 32 bytes, stored as hex, lets the test compute the expected HMAC itself. The
    // same node must now give a different hash, so neither the key nor the hash may be cached in
    // the node.
    const QByteArray key = QByteArray(32, '\x5a');
    QSettings().setValue(QLatin1String(Kivo::SerialNumberHash::kSettingName), QString::fromLatin1(key.toHex()));
    EXPECT_EQ(n.serialNumberHash(),
              QString::fromLatin1(
                  QMessageAuthenticationCode::hash("C23004711", key, QCryptographicHash::Sha256).toHex()));
    // Settings outlive the process, so the test key is taken out again.
    QSettings().remove(QLatin1String(Kivo::SerialNumberHash::kSettingName));
}

TEST(Node, VariantGroupsAreFiftyWideFromTheirBase)
{
    struct Case { uint16_t variant; uint32_t base; bool in; };
    // A group runs from its base up to, but not including, base + 50. For base 200 that makes 249
    // the last member and 250 the first outside, while 199 checks the lower edge.
    const Case cases[] = {{0, 0, true},     {49, 0, true},     {50, 0, false},   {200, 200, true},
                          {249, 200, true}, {199, 200, false}, {250, 200, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.variant << " in " << c.base);
        EXPECT_EQ(node(1, 1, c.variant)->isHardwareVariantInGroup(c.base), c.in);
    }
}

TEST(Node, SameModuleMeansTheSameSerial)
{
    // The first pair differs in address and hardware variant, which do not count. The second pair
    // shares both and differs in the serial alone.
    EXPECT_TRUE(Node::isSameModule(*node(1, 4711, 60), *node(9, 4711, 108)));
    EXPECT_FALSE(Node::isSameModule(*node(1, 4711), *node(1, 4712)));
}

TEST(Node, RemovingAnEqualModuleFromAContainerEmitsTheErasedNode)
{
    // The container's destructor emits removed() for what it still holds:
    // the context object, which ends first, takes the connection with it.
    std::shared_ptr<QObject> emitted;
    const auto stored = node(1, 4711);
    Container<Node> nodes;
    QObject context;
    nodes.add(node(2, 1000));
    nodes.add(stored);
    QObject::connect(&nodes, &ContainerBase::removed, &context,
                     [&](std::shared_ptr<QObject> item) { emitted = item; });
    nodes.remove(node(1, 4711)); // the same module read again: another object
    // Pointers are compared here: listeners must receive the object the container held, not the
    // equal one passed to remove().
    EXPECT_EQ(emitted, std::static_pointer_cast<QObject>(stored));
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes.at(0)->serial(), 1000u);
}

TEST(Node, SlotLookupsAndVersionLists)
{
    // Slot numbers are not positions in the list: slot 3 is the third entry, and slot 1 does not
    // exist. A lookup has to search by number and return a zeroed slot when nothing matches, as
    // for slot 5.
    const auto n = node(1, 1, 60,
                        {appSlot(0, 1, {1, 0, 0, 0}), appSlot(2, 7, {5, 2, 3, 4}), appSlot(3, 9, {6, 0, 0, 1})});
    EXPECT_EQ(Node::firmwareVersionList(n, 2), (VersionList{5, 2, 3, 4}));
    EXPECT_EQ(Node::firmwareVersionList(n, -1), (VersionList{5, 2, 3, 4})); // the running slot
    EXPECT_EQ(Node::firmwareVersionList(n, 5), zeroVersionList());
    EXPECT_EQ(Node::firmwareVersionList(nullptr, 2), zeroVersionList());
    EXPECT_EQ(n->firmwareSlot(5).applicationId, 0);
    // Slot 2 of a mapped application (22 stands for 7) reports no version.
    const auto mapped = node(1, 1, 60, {appSlot(2, 22, {5, 2, 3, 4})});
    EXPECT_EQ(Node::firmwareVersionList(mapped, 2), zeroVersionList());
}

TEST(Node, UpgradeStateSignalsOnlyOnChange)
{
    const auto n = node(1, 1);
    NodeSignals heard(*n);
    n->setAvailableUpgrade(2, 7, false, QStringLiteral("5.3.0"));
    n->setAvailableUpgrade(2, 7, false, QStringLiteral("5.3.0"));
    EXPECT_EQ(heard.firmwareVersions, 1);
    // The entry is stored, as the count of 1 for application 8 shows, but its empty text equals
    // that of an entry not there before, so nothing visible changed and no signal follows.
    n->setAvailableUpgrade(0, 8, true, QString()); // a new entry with no text
    EXPECT_EQ(heard.firmwareVersions, 1);
    EXPECT_EQ(n->assetUpgrades().count(8), 1u);

    n->setFirmwareMissing(true);
    n->setFirmwareMissing(true);
    EXPECT_EQ(heard.missingFirmware, 1);
    // A change of the missing flag emits both signals, because the version texts depend on it too:
    // this count goes from 1 to 2 here and to 3 when the flag is cleared.
    EXPECT_EQ(heard.firmwareVersions, 2);
    EXPECT_TRUE(n->isFirmwareMissing());
    n->setFirmwareMissing(false);
    EXPECT_EQ(heard.missingFirmware, 2);

    n->clearAvailableUpgrades();
    n->clearAvailableUpgrades(); // emits also when already empty
    // Three signals so far plus one for each of the two clear calls.
    EXPECT_EQ(heard.firmwareVersions, 5);
    EXPECT_TRUE(n->firmwareUpgrades().empty());
}

TEST(Node, RecordInstalledFirmwareAppendsOnlyAnApplicationNotReported)
{
    const auto n = node(1, 1, 60, {appSlot(2, 7, {5, 2, 0, 0})});
    n->setAssets(std::make_shared<Kivo::AssetVersions>());
    // Counting starts after setAssets(), so a signal from the setup cannot disturb the counts
    // below.
    NodeSignals heard(*n);

    n->recordInstalledFirmware(*firmwareImage(7, 2, false)); // already there
    EXPECT_EQ(heard.firmwareVersions, 0);
    EXPECT_EQ(n->firmwareSlotCount(), 1u);

    n->recordInstalledFirmware(*firmwareImage(9, 3, true));
    ASSERT_EQ(n->firmwareSlotCount(), 2u);
    const Kivo::AppSlot added = n->firmwareSlot(3);
    EXPECT_EQ(added.applicationId, 9);
    EXPECT_EQ(added.flags, 1);
    EXPECT_EQ(added.supportsFug, 0);
    EXPECT_EQ(added.timeStampSeconds, 0u);
    EXPECT_EQ(added.notProductionRelease, 1); // an engineering sample
    EXPECT_EQ(makeVersionList(added.major, added.minor, added.revision, added.build), (VersionList{7, 1, 2, 3}));
    // The record's own count has to grow together with its list of applications. The asset count
    // is checked in the same way below.
    EXPECT_EQ(n->appSlotsUsed(), 2);

    n->recordInstalledFirmware(*firmwareImage(40, 257, false));
    ASSERT_EQ(n->assets().size(), 1u);
    EXPECT_EQ(n->assets()[0].slot, 1);
    EXPECT_EQ(n->assetRecord()->assetCount, 1);
    // One signal for the appended application and one for the asset.
    EXPECT_EQ(heard.firmwareVersions, 2);
}

TEST(Node, ChangesOfANodeNoSharedPointerOwnsThrowAndReleaseTheLock)
{
    Node n(KivoTest::identity(1, 1), KivoTest::versions(60, {}));
    // The failed change must also leave no trace: the flag still reads false afterwards, and the
    // parameter list further down is still empty.
    EXPECT_THROW(n.setFirmwareMissing(true), std::bad_weak_ptr);
    EXPECT_FALSE(n.isFirmwareMissing()); // takes the lock: it was released
    EXPECT_THROW(n.setVersionInfo(KivoTest::versions(60, {})), std::bad_weak_ptr);
    EXPECT_THROW(n.setAvailableUpgrade(2, 7, false, QStringLiteral("1.0.0")), std::bad_weak_ptr);
    EXPECT_THROW(n.clearAvailableUpgrades(), std::bad_weak_ptr);
    EXPECT_THROW(n.addHardwareParameter(std::make_shared<Kivo::FactoryParameter>(std::make_pair(2u, 0u))),
                 std::bad_weak_ptr);
    EXPECT_TRUE(n.hardwareParameters().empty());
    EXPECT_TRUE(n.firmwareVersionTextsPlain().isEmpty());
}

TEST(Node, RemoveHardwareParametersKeepsTheOrderOfThoseStillLinked)
{
    const auto n = node(1, 1);
    std::vector<std::shared_ptr<Kivo::FactoryParameter>> parameters;
    for (uint32_t id : {1u, 2u, 3u, 4u}) {
        parameters.push_back(std::make_shared<Kivo::FactoryParameter>(std::make_pair(id, id * 10)));
        n->addHardwareParameter(parameters.back());
    }
    EXPECT_EQ(parameters[1]->node(), n);
    // Parameters 2 and 3 lose their link to the node but stay in its list until
    // removeHardwareParameters() runs. They are neighbours, so a loop that skips an element after
    // erasing one would leave 3 behind.
    parameters[1]->setNode({});
    parameters[2]->setNode({});
    n->removeHardwareParameters();
    std::vector<uint> kept;
    for (const auto& p : n->hardwareParameters())
        kept.push_back(p->id());
    EXPECT_EQ(kept, (std::vector<uint>{1, 4}));
    uint32_t value = 0;
    EXPECT_TRUE(n->hardwareParameterValue(4, value));
    // Each raw value is ten times the id, so 40 proves that the lookup goes by id and not by
    // position, which has shifted for parameter 4.
    EXPECT_EQ(value, 40u);
    EXPECT_FALSE(n->hardwareParameterValue(2, value));
}

TEST(Node, NapiCompatibility)
{
    using KivoComms::Blobs::NapiData;
    using KivoComms::Blobs::NapiName;
    const auto napi = [](uint32_t name, uint8_t version) { return NapiData{NapiName(name), version}; };
    const auto n = node(1, 1);
    EXPECT_TRUE(n->isCompatibleWithNapis({napi(3, 1)})); // no entries: compatible with anything
    n->setNapiData(std::make_shared<Kivo::NodeNapis>(Kivo::NodeNapis{{napi(3, 2)}}));
    struct Case { std::vector<NapiData> list; bool compatible; };
    // The node holds name 3 at version 2. A list conflicts only when it has the same name at
    // another version, as 3 at version 1 does; names found on one side alone, such as 7, are
    // ignored.
    const Case cases[] = {
        {{napi(3, 2), napi(7, 1)}, true},
        {{napi(3, 1)}, false},
        {{napi(7, 1)}, true},
        {{}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(n->isCompatibleWithNapis(c.list), c.compatible);
}

TEST(Node, ReadersSeeWholeRecordsWhileTheEngineReplacesThem)
{
    const auto n = node(1, 1);
    // The reader may run before the first replacement: start from a record
    // that already keeps the invariant it checks.
    auto first = std::make_shared<Kivo::AppVersions>();
    first->description = QStringLiteral("0");
    n->setVersionInfo(first);
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!done) {
            // Each record's description names its slot count.
            const auto info = n->versionInfo();
            // The shared pointer keeps this record alive and unchanged even when the writer
            // replaces it between the two reads.
            if (info && info->description != QString::number(info->applications.size()))
                ++torn;
            (void)n->firmwareSlots();
        }
    });
    // The slot count cycles through 0 to 6, so neighbouring records differ and a mixed one would
    // show. A record is filled completely before it is handed over and not touched afterwards.
    for (int i = 0; i < 2000; ++i) {
        auto record = std::make_shared<Kivo::AppVersions>();
        for (int s = 0; s < i % 7; ++s)
            record->applications.push_back(appSlot(uint8_t(s), 7, {1}));
        record->description = QString::number(record->applications.size());
        n->setVersionInfo(record);
    }
    // The flag must be set before join(), or the reader would loop forever and join() would not
    // return.
    done = true;
    reader.join();
    EXPECT_EQ(torn, 0);
}
