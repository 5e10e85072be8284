/*
 * Checks the texts and default values a node derives with the help of other data: version lists
 * with upgrades, the hardware parameter summary, angle sensor details, defaults that depend on the
 * type of a parameter set, and function key information. The plain tests build nodes by hand, with
 * a placeholder translator or the sample metadata where needed. The SetTypeQdx tests write a small
 * database of their own, from which the kind of a set is recognised by its NAPI vectors before a
 * default is chosen. Access levels are set in scopes, as they decide how much of a version is
 * shown.
 */
#include "KivoCommon/kivoparams/kinds/FactoryParameter.h"
#include "KivoCommon/qdx/FunctionKeyTexts.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/system/Node.h"
#include "tests/common/kivoparams/ParameterTestSupport.h"
#include "tests/common/system/SystemTestSupport.h"
#include "tests/support/SampleQdx.h"
#include "tests/common/qdx/QdxTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using Kivo::Node;
using KivoComms::Blobs::NapiData;
using KivoComms::Blobs::NapiName;
using KivoComms::Blobs::NapiTableData;
using KivoTest::appSlot;
using KivoTest::napi;

namespace {

// Slots 0 and 1 and the mapped application 22 are never listed; 56 is the GUI.
std::shared_ptr<Node> upgradableNode()
{
    const auto n = KivoTest::node(1, 1, 60,
                                  {appSlot(0, 1, {1, 1, 1, 1}), appSlot(1, 2, {2, 2, 2, 2}), appSlot(2, 7, {5, 2, 3, 4}),
                                   appSlot(3, 56, {1, 0, 0, 9}), appSlot(4, 22, {9, 9, 9, 9})});
    auto assets = std::make_shared<Kivo::AssetVersions>();
    assets->assets = {appSlot(0, 40, {3, 1, 0, 0})};
    n->setAssets(assets);
    // This upgrade and the next share slot 2 and differ in the application. Both appear in the
    // expected lists, so the slot alone must not identify an upgrade.
    n->setAvailableUpgrade(2, 7, false, QStringLiteral("5.3.0"));
    n->setAvailableUpgrade(2, 30, false, QStringLiteral("2.0.0")); // an application the node lacks
    n->setAvailableUpgrade(0, 40, true, QStringLiteral("3.2.0"));
    // The node has no asset 41, so this one is listed as missing, unlike asset 40 above, which is
    // installed as 3.1.
    n->setAvailableUpgrade(1, 41, true, QStringLiteral("1.1.0"));
    return n;
}

NapiTableData table(std::vector<std::vector<NapiData>> vectors)
{
    NapiTableData t;
    t.version = 1;
    t.vectors = std::move(vectors);
    return t;
}

// A metadata database holding only the vectors of the parameter-set types.
class SetTypeQdx : public ::testing::Test
{
protected:
    // The rows tie together by id: vector 806408 is {1 v1, 8 v1}, the single vector of vosk1
    // below, while 806410 {7 v5, 1 v3} and 806409 {8 v1, 13 v1} are the first and second vector of
    // vosk2. Changing a row means changing the matching table too.
    void SetUp() override
    {
        const QString path = m_folder.filePath(QStringLiteral("qdx.db"));
        QString error;
        ASSERT_TRUE(KivoTest::writeDatabase(
            path,
            KivoTest::qdxSchemaSql()
                + QStringLiteral(
                    "INSERT INTO napi (id, type, version) VALUES (101, 1, 1), (801, 8, 1), (1301, 13, 1), "
                    "(103, 1, 3), (705, 7, 5);"
                    "INSERT INTO napi_vector (id, mr_name) VALUES (806408, '4.3'), (806409, '6.2'), (806410, '6.2');"
                    "INSERT INTO napivector_napi (napi_vector_id, napi_id) VALUES (806408, 101), (806408, 801), "
                    "(806409, 801), (806409, 1301), (806410, 705), (806410, 103);"),
            &error))
            << error.toStdString();
        // The database is opened only after the file has been written.
        qdx = std::make_unique<KivoQDX>(path);
        ASSERT_TRUE(qdx->isOpen());
    }

    const NapiTableData vosk1 = table({{napi(1, 1), napi(8, 1)}});
    const NapiTableData vosk2 = table({{napi(1, 3), napi(7, 5)}, {napi(8, 1), napi(13, 1)}});
    std::unique_ptr<KivoQDX> qdx;

private:
    QTemporaryDir m_folder;
};

double defaultOf(const std::shared_ptr<Node>& node, uint32_t id, const NapiTableData& setTable, KivoQDX& qdx)
{
    KivoTest::TestParameterSet set;
    set.table = setTable;
    const auto parameter = Kivo::hardwareParameterOrDefault(node, id, &set, qdx);
    // -1 stands for "no parameter returned"; none of the expected defaults is negative, so the two
    // cannot be confused.
    return parameter ? parameter->doubleValue() : -1.0;
}

} // namespace

TEST(NodeTexts, VersionTextsListFirmwareThenAssetsWithMissingUpgradesAlways)
{
    const KivoTest::PlaceholderTranslator translator;
    const auto n = upgradableNode();
    {
        const KivoTest::AccessLevelScope oem(32);
        // Firmware comes first, with the applications the node lacks after its own, then assets in
        // the same order. Slots 0 and 1 and application 22 leave no line.
        EXPECT_EQ(n->firmwareVersionTextsWithUpgrades(),
                  (QStringList{"FW 5.2.3 -> 5.3.0", "GUI 1.0.0", "FW missing -> 2.0.0", "Asset 3.1.0 -> 3.2.0",
                               "Asset missing -> 1.1.0"}));
        // The plain list drops the upgrade of what is installed but keeps it for what is missing,
        // as such a line has no other version to show.
        EXPECT_EQ(n->firmwareVersionTextsPlain(),
                  (QStringList{"FW 5.2.3", "GUI 1.0.0", "FW missing -> 2.0.0", "Asset 3.1.0", "Asset missing -> 1.1.0"}));
    }
    const KivoTest::AccessLevelScope engineering(64);
    // From the engineering level on, the build number is added as the fourth part: 5.2.3 becomes
    // 5.2.3.4. The comparison covers the two installed firmware lines.
    EXPECT_EQ(n->firmwareVersionTextsPlain().mid(0, 2), (QStringList{"FW 5.2.3.4", "GUI 1.0.0.9"}));
}

TEST(NodeTexts, ANodeWithoutRecordsListsNothing)
{
    const KivoTest::PlaceholderTranslator translator;
    // The version record is null. The upgrades set below must then not appear even as missing, and
    // the hardware variant falls back to 0.
    const auto n = std::make_shared<Node>(KivoTest::identity(1, 1), nullptr);
    n->setAvailableUpgrade(2, 7, false, QStringLiteral("5.3.0"));
    n->setAvailableUpgrade(0, 40, true, QStringLiteral("3.2.0"));
    EXPECT_TRUE(n->firmwareVersionTextsWithUpgrades().isEmpty());
    EXPECT_EQ(n->hardwareVariant(), 0);
}

TEST(NodeTexts, HardwareParametersSummaryListsEachParameter)
{
    Kivo::NodeIdentity id = KivoTest::identity(3, 77);
    // The log texts are set by hand because the summary repeats them unchanged, each on its own
    // line, before the parameter count and the indented "id: value" lines.
    id.logText = QStringLiteral("Node: id:   3 NodeName:");
    auto info = std::make_shared<Kivo::AppVersions>();
    info->logText = QStringLiteral("VersionInfo: reqType:0");
    const auto n = std::make_shared<Node>(id, info);
    // These raw values are fixed-point with 16 fraction bits: 0x00350000 / 65536 is 53, and
    // 0x00008000 / 65536 is 0.5.
    n->addHardwareParameter(std::make_shared<Kivo::FactoryParameter>(std::make_pair(2u, 0x00350000u)));
    n->addHardwareParameter(std::make_shared<Kivo::FactoryParameter>(std::make_pair(100u, 0x00008000u)));
    EXPECT_EQ(n->hardwareParametersSummary(),
              QStringLiteral("Node: id:   3 NodeName:\nVersionInfo: reqType:0\n2 hardware parameter(s)...\n"
                             "    2: 53\n    100: 0.5"));
}

TEST(NodeTexts, AngleSensorsAreDescribedFromTheMetadata)
{
    // Called for its effect: the variant name "IOA" expected below comes from the sample metadata.
    KivoTest::sampleQdx();
    auto sensors = std::make_shared<Kivo::AngleSensors>();
    Kivo::AngleSensor sensor;
    sensor.portPrefix = 1;
    sensor.softwareMajor = 2;
    sensor.softwareMinor = 3;
    sensor.softwareRevision = 4;
    sensor.hardwareVariant = 60;
    sensor.hardwareMajor = 5;
    sensor.hardwareMinor = 6;
    // Month, year and serial follow the same rule as a node's own serial number: month 2 is C,
    // year 12 is 23, and 4711 is padded to 004711.
    sensor.manufactureMonth = 2;
    sensor.manufactureYear = 12;
    sensor.serial = 4711;
    sensors->sensors = {sensor};
    const auto n = KivoTest::node(1, 1);
    EXPECT_TRUE(n->angleSensorsInfo().isEmpty());
    n->setAngleSensors(sensors);
    const QVariantList info = n->angleSensorsInfo();
    ASSERT_EQ(info.size(), 1);
    const QVariantMap entry = info.first().toMap();
    EXPECT_EQ(entry.value("serialNumber").toString(), QStringLiteral("C23004711"));
    EXPECT_EQ(entry.value("firmwareVersion").toString(), QStringLiteral("2.3.4"));
    EXPECT_EQ(entry.value("hardwareMajorVersion").toString(), QStringLiteral("5"));
    EXPECT_EQ(entry.value("hardwareMinorVersion").toString(), QStringLiteral("6"));
    EXPECT_EQ(entry.value("hwVariantName").toString(), QStringLiteral("IOA"));
    EXPECT_EQ(entry.value("portPrefix").toInt(), 1);
    // The location is checked by its start and by the separator, which shows that it joins at
    // least two parts.
    EXPECT_TRUE(entry.value("angleSensorLocation").toString().startsWith(QStringLiteral("gui.controlinput.port")));
    EXPECT_TRUE(entry.value("angleSensorLocation").toString().contains(QStringLiteral(", ")));
}

TEST_F(SetTypeQdx, HardwareDefaultsFollowTheParameterSetType)
{
    const auto n = KivoTest::node(1, 1);
    // Its single vector {1 v3} matches neither known kind, so parameters 2 and 1 get the plain
    // defaults 120 and 93 instead of the 53 or 43 of a recognised set.
    const NapiTableData other = table({{napi(1, 3)}});
    struct Case { uint32_t id; const NapiTableData* set; double value; };
    // Parameters 1 and 2 depend on the kind of set. Parameter 4 has no default, so the helper
    // returns -1.
    const Case cases[] = {
        {2, &vosk2, 53.0}, {1, &vosk2, 53.0}, {2, &vosk1, 43.0}, {1, &vosk1, 43.0}, {2, &other, 120.0},
        {1, &other, 93.0}, {3, &vosk2, 5.0},  {100, &vosk1, 0.15}, {4, &vosk2, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "id " << c.id << " default " << c.value);
        // The tolerance leaves room for fixed-point rounding: 0.15 has no exact value with 16
        // fraction bits, and 9830 / 65536 is about 0.149994.
        EXPECT_NEAR(defaultOf(n, c.id, *c.set, *qdx), c.value, 1e-4);
    }
    // Vectors compare as sets; the table's vector order counts.
    EXPECT_EQ(Kivo::parameterSetKind(table({{napi(7, 5), napi(1, 3)}, {napi(13, 1), napi(8, 1)}}), *qdx),
              QStringLiteral("VOSK2"));
    EXPECT_EQ(Kivo::parameterSetKind(table({{napi(8, 1), napi(13, 1)}, {napi(1, 3), napi(7, 5)}}), *qdx), QString());
}

TEST_F(SetTypeQdx, HardwareDefaultsWithoutANodeOrSetAreThePlainOnesAndOwnValuesWin)
{
    // Without a node the kind of the set is not used: vosk2 would give 53 for parameter 2, but the
    // plain 120 is expected.
    EXPECT_NEAR(defaultOf(nullptr, 2, vosk2, *qdx), 120.0, 1e-4);
    const auto n = KivoTest::node(1, 1);
    const auto plain = Kivo::hardwareParameterOrDefault(n, 2, nullptr, *qdx);
    ASSERT_TRUE(plain);
    EXPECT_NEAR(plain->doubleValue(), 120.0, 1e-4);
    // A default belongs to no node, so a caller cannot reach one through it.
    EXPECT_EQ(plain->node(), nullptr);
    EXPECT_TRUE(n->hardwareParameters().empty()); // a default is not added to the node
    const auto own = std::make_shared<Kivo::FactoryParameter>(std::make_pair(2u, 0x00070000u));
    n->addHardwareParameter(own);
    // This compares pointers: the node's own parameter, with value 7, is returned itself and not
    // as a copy or a default.
    EXPECT_EQ(Kivo::hardwareParameterOrDefault(n, 2, nullptr, *qdx), own);
}

TEST(NodeTexts, FunctionKeysNeedTheStateParameterAndAnEnabledKeyInTheSet)
{
    Kivo::ParameterDefinition enable;
    enable.id = 2010;
    enable.dataType = Enums::DataType_Integer;
    KivoTest::InSet<> inSet(enable, 1);
    const auto n = KivoTest::node(1, 1);
    EXPECT_TRUE(n->functionKeysInfo(inSet.set.get()).isEmpty()); // no parameter 150
    // The raw value 2 selects the function key whose label and details are expected below.
    auto state = std::make_shared<Kivo::FactoryParameter>(std::make_pair(150u, 2u));
    n->addHardwareParameter(state);
    EXPECT_TRUE(n->functionKeysInfo(nullptr).isEmpty());
    EXPECT_TRUE(n->functionKeysInfo(inSet.set.get()).isEmpty()); // (2010, 1) is 0

    // Enabling the key in the set is the one change between the empty result above and the filled
    // one below; the node stays as it was.
    inSet.parameter->setWordValue(Kivo::ScalarValue::fromRaw(1));
    QVariantMap info = n->functionKeysInfo(inSet.set.get());
    EXPECT_TRUE(info.value(QStringLiteral("required")).toBool());
    EXPECT_EQ(info.value(QStringLiteral("familyName")).toString(), QStringLiteral("qdx.moduleName.functionKey"));
    EXPECT_EQ(info.value(QStringLiteral("hwVariantName")).toString(), functionKeyLabelText(2));
    EXPECT_EQ(info.value(QStringLiteral("details")).toStringList(), functionKeyDetailTexts(2));

    const auto noKey = KivoTest::node(2, 2);
    noKey->addHardwareParameter(std::make_shared<Kivo::FactoryParameter>(std::make_pair(150u, 0u)));
    info = noKey->functionKeysInfo(inSet.set.get());
    // A stored 0 means that no key is required. The whole map is compared, so further entries such
    // as a name or details would fail the test.
    EXPECT_EQ(info, (QVariantMap{{QStringLiteral("required"), false}}));

    const auto missing = KivoTest::node(3, 3);
    // 65536 is 0x10000, whose low 16 bits are all zero. Cut to 16 bits it would look like the 0 of
    // the node before and give required = false, so the full value has to be tested. The key is
    // reported as required, but without details.
    missing->addHardwareParameter(std::make_shared<Kivo::FactoryParameter>(std::make_pair(150u, 65536u)));
    info = missing->functionKeysInfo(inSet.set.get());
    EXPECT_TRUE(info.value(QStringLiteral("required")).toBool());
    EXPECT_FALSE(info.contains(QStringLiteral("details")));
}
