// A channel added to or deleted from the sample image's program, saved and
// opened again: the program must come back installed (well formed) with the
// edit in it.
#include "tests/common/system/SystemTestSupport.h"
#include "tests/support/SampleQdx.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UserFunctions.h"

#include "KivoCommon/Enums.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"
#include "KivoCommon/system/System.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Kivo::PId;

constexpr int Oem = 32;
constexpr uint32_t motionMarker = 0x80002B;
constexpr uint32_t positionMarker = 0x800036;
constexpr uint32_t triggerAngleMarker = 0x800035;
constexpr uint32_t chairAngleMarker = 0x800037;

PId stored(uint32_t id, uint8_t prefix)
{
    return PId(id, prefix, false);
}

// The tree node of the given kind above the parameter's node; 0 when none.
unsigned nodeAbove(const Kivo::ParameterSet& set, PId id, int displayType)
{
    const std::shared_ptr<Kivo::Parameter> parameter = set.findParameter(id);
    const Kivo::TreeNodeSource* node = parameter ? parameter->treeNodeSource() : nullptr;
    while (node && (!node->data() || node->data()->displayType() != displayType))
        node = node->parent();
    return node ? node->uid() : 0;
}

using Edit = std::function<bool(Kivo::ParameterSet&)>;
using Check = std::function<bool(const Kivo::ParameterSet&)>;

bool addMotion(Kivo::ParameterSet& set)
{
    return set.addChannel(CommonDefs::Motion, 0) != 0;
}

bool addPosition(Kivo::ParameterSet& set)
{
    return set.addChannel(CommonDefs::Position, 0) != 0;
}

// The tree node of the control-I/O module fitted at prefix 1; 0 when none.
unsigned moduleUid(const Kivo::ParameterSet& set)
{
    return nodeAbove(set, stored(163, 1), CommonDefs::TreeNodeDisplayType_Module);
}

bool deleteModule(Kivo::ParameterSet& set)
{
    const unsigned uid = moduleUid(set);
    return uid != 0 && set.deleteModuleChannel(CommonDefs::ZOR7xxModule, 0, uid) != 0;
}

// The sample's utility function, at prefix 1; null when the table has none.
const Kivo::UserProfileTable::Function* utilityFunction(const Kivo::ParameterSet& set)
{
    return KivoTest::userFunction(set, Enums::Purpose_Utility, 1);
}

bool addChairAngle(Kivo::ParameterSet& set)
{
    return set.addChannel(CommonDefs::ChairAngle, 0) != 0;
}

bool addTriggerAngle(Kivo::ParameterSet& set)
{
    return set.addChannel(CommonDefs::TriggerAngle, 0) != 0;
}

// The sample's second motion, at prefix 2.
bool deleteMotion(Kivo::ParameterSet& set)
{
    const unsigned uid = nodeAbove(set, stored(motionMarker, 2), CommonDefs::TreeNodeDisplayType_Motion);
    return uid != 0 && set.deleteChannel(CommonDefs::Motion, uid) != 0;
}

// The sample image is keyed with the default key.
class SampleImageChannelEdits : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSettings().remove(QStringLiteral("Security/DocumentKey"));
        KivoTest::sampleQdx();
        ASSERT_TRUE(folder.isValid());
    }

    static std::shared_ptr<Kivo::System> opened(const QString& path)
    {
        const std::shared_ptr<Kivo::System> system = Kivo::System::create();
        EXPECT_TRUE(system->openFile(path)) << path.toStdString();
        return system;
    }

    // Each edit on the sample image's program, saved and opened again: the
    // program must come back installed, with the edit in it.
    void expectEditsOpenAgain(const std::vector<std::pair<const char*, std::pair<Edit, Check>>>& cases)
    {
        const QString sample = KivoTest::buildPath(QStringLiteral("samples/sample.kci"));
        for (const auto& [name, step] : cases) {
            SCOPED_TRACE(name);
            const std::shared_ptr<Kivo::System> system = opened(sample);
            const std::shared_ptr<Kivo::ParameterSet> set = system->parameterSet();
            ASSERT_TRUE(set);
            ASSERT_TRUE(step.first(*set));
            const QString path = folder.filePath(QString::fromLatin1(name) + QStringLiteral(".kci"));
            ASSERT_TRUE(system->writeToFile(path));

            const std::shared_ptr<Kivo::System> again = opened(path);
            EXPECT_FALSE(again->invalidParameterSet());
            const std::shared_ptr<Kivo::ParameterSet> reopened = again->parameterSet();
            EXPECT_TRUE(reopened);
            if (reopened) {
                EXPECT_TRUE(step.second(*reopened));
            }
        }
    }

    QTemporaryDir folder;
    const KivoTest::AccessLevelScope oem{Oem};
};

bool hasMarker(const Kivo::ParameterSet& set, uint32_t marker, uint8_t prefix)
{
    return bool(set.findParameter(stored(marker, prefix)));
}

} // namespace

TEST_F(SampleImageChannelEdits, AddedAndDeletedChannelsOpenAgain)
{
    expectEditsOpenAgain({
        {"position added",
         {addPosition, [](const Kivo::ParameterSet& set) { return hasMarker(set, positionMarker, 2); }}},
        {"chair angle added",
         {addChairAngle, [](const Kivo::ParameterSet& set) { return hasMarker(set, chairAngleMarker, 2); }}},
        {"trigger angle added",
         {addTriggerAngle, [](const Kivo::ParameterSet& set) { return hasMarker(set, triggerAngleMarker, 2); }}},
        {"motion deleted",
         {deleteMotion, [](const Kivo::ParameterSet& set) { return !hasMarker(set, motionMarker, 2); }}},
        {"motion added", {addMotion, [](const Kivo::ParameterSet& set) { return hasMarker(set, motionMarker, 3); }}},
    });
}

// The sample's utility function keeps its settings in NAPI 7 at prefix 1,
// on the channel of the control-I/O module fitted there: deleting the module
// would take them and leave the function listed without its settings. The
// deletion is refused, naming the function, and the program stays as it was;
// once the function is deleted the module goes, and either way the saved
// file opens again.
TEST_F(SampleImageChannelEdits, AModuleWhosePrefixAFunctionSharesOpensAgain)
{
    expectEditsOpenAgain({
        {"module refused",
         {[](Kivo::ParameterSet& set) {
              const unsigned uid = moduleUid(set);
              // Unnamed, the function is shown by its kind's name.
              const QStringList users = set.functionsWithSettingsOnModule(CommonDefs::ZOR7xxModule, 0);
              EXPECT_EQ(users, QStringList{qtTrId("KivoCommon.functionName.default.utility")});
              return uid != 0 && !users.isEmpty() && set.deleteModuleChannel(CommonDefs::ZOR7xxModule, 0, uid) == 0
                  && moduleUid(set) == uid;
          },
          [](const Kivo::ParameterSet& set) {
              return set.findParameter(stored(163, 1)) && utilityFunction(set) != nullptr;
          }}},
        {"function deleted, then module",
         {[](Kivo::ParameterSet& set) {
              return KivoTest::deleteUserFunction(set, Enums::Purpose_Utility, 1)
                  && set.functionsWithSettingsOnModule(CommonDefs::ZOR7xxModule, 0).isEmpty() && deleteModule(set);
          },
          [](const Kivo::ParameterSet& set) {
              return !set.findParameter(stored(163, 1)) && utilityFunction(set) == nullptr;
          }}},
    });
}
