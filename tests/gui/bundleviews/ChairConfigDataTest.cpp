// The chair-configuration dialog's data: the slot list through its stable
// proxy, and the slot in use from the chair's selected-slot parameter.
#include "gui/chairconfig/ChairConfigData.h"

#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/support/SampleQdx.h"

#include "engine/core/KivoEngine.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class ChairConfigDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KivoTest::sampleQdx();
        system = Kivo::System::create();
        // Slots 1 to 8 go in by number, so slot n is at row n - 1. Slots 3 and 7 are marked empty.
        for (int slot = 1; slot <= 8; ++slot)
            system->chairConfigs()->add(std::make_shared<Kivo::ChairConfigSlot>(
                slot, slot == 3 || slot == 7, QStringLiteral("Configuration %1").arg(slot)));
        engine.addDocument(system);
    }

    KivoEngine engine; // never started
    std::shared_ptr<Kivo::System> system;
};

} // namespace

// The -0.5 case separates this from adding one half and rounding down, which would give 0 instead
// of -1.
TEST(ChairConfigSlotValue, HalvesRoundAwayFromZero)
{
    const struct
    {
        double value;
        int slot;
    } cases[] = {{2.5, 3}, {2.49, 2}, {0.0, 0}, {7.5, 8}, {3.5000001, 4}, {-0.5, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(ChairConfigData::slotOfValue(c.value), c.slot) << c.value;
}

TEST_F(ChairConfigDataTest, TheSlotsModelIsNullUntilASystemAndThenOneProxyForGood)
{
    ChairConfigData data;
    // Created before the handle is set, so it counts the one change from null to the proxy.
    QSignalSpy models(&data, &ChairConfigData::slotsModelChanged);
    EXPECT_EQ(data.slotsModel(), nullptr);
    data.set_kivoEngine(&engine);
    data.set_handle(int(system->handle()));
    ASSERT_NE(data.slotsModel(), nullptr);
    EXPECT_EQ(models.count(), 1);
    // The trailing underscore avoids Qt's slots keyword, which is a macro.
    QAbstractItemModel* slots_ = data.slotsModel();
    ASSERT_EQ(slots_->rowCount(), 8);
    // roleNames() maps numbers to names. The search by name goes the other way, so the test uses
    // the names a view sees and no role numbers.
    const int idRole = slots_->roleNames().key("chairConfigSlotID");
    const int emptyRole = slots_->roleNames().key("isChairConfigSlotEmpty");
    const int nameRole = slots_->roleNames().key("chairConfigSlotName");
    EXPECT_EQ(slots_->data(slots_->index(2, 0), idRole).toInt(), 3);
    EXPECT_TRUE(slots_->data(slots_->index(2, 0), emptyRole).toBool());
    EXPECT_EQ(slots_->data(slots_->index(3, 0), nameRole).toString(), QStringLiteral("Configuration 4"));

    // Another System swaps the proxy's source; the pointer stays.
    auto other = Kivo::System::create();
    other->chairConfigs()->add(std::make_shared<Kivo::ChairConfigSlot>(1, false, QStringLiteral("Only")));
    engine.addDocument(other);
    // The rows are swapped below the same proxy, so a view learns of it by a reset and not by
    // slotsModelChanged. How many resets it takes is left open.
    QSignalSpy reset(slots_, &QAbstractItemModel::modelReset);
    data.set_handle(int(other->handle()));
    EXPECT_EQ(data.slotsModel(), slots_);
    EXPECT_EQ(models.count(), 1);
    EXPECT_GE(reset.count(), 1);
    EXPECT_EQ(slots_->rowCount(), 1);
    // A slot the engine adds later reaches the list.
    other->chairConfigs()->add(std::make_shared<Kivo::ChairConfigSlot>(2, true, QString()));
    EXPECT_EQ(slots_->rowCount(), 2);

    // Handle 0 stands for no document: the model is null again, which is the second and last
    // change.
    data.set_handle(0);
    EXPECT_EQ(data.slotsModel(), nullptr);
    EXPECT_EQ(models.count(), 2);
}

TEST_F(ChairConfigDataTest, TheDefaultSlotFollowsTheSelectedSlotParameter)
{
    auto set = KivoTest::populatedSet(KivoTest::sampleChairNapiTable());
    ASSERT_TRUE(set);
    const std::shared_ptr<Kivo::Parameter> parameter =
        set->findParameter(Kivo::PId(ChairConfigData::DefaultSlotParameterId, 1, false));
    // An assertion that stops the test, since the pointer is used on the next line.
    ASSERT_TRUE(parameter) << "the sample chair's program has the selected-slot parameter";
    // Set before the data object exists, so the first check covers reading a value already there;
    // the later ones cover following a change.
    parameter->setWordValue(Kivo::ScalarValue::fromDouble(4));
    system->setParameterSet(set);

    ChairConfigData data;
    QSignalSpy slotSpy(&data, &ChairConfigData::defaultSlotChanged);
    data.set_kivoEngine(&engine);
    data.set_handle(int(system->handle()));
    EXPECT_EQ(data.defaultSlot(), 4);
    EXPECT_EQ(slotSpy.count(), 1);

    parameter->setWordValue(Kivo::ScalarValue::fromDouble(2.5));
    // Read straight after the write with no event loop between, so the new value must arrive
    // within the call.
    EXPECT_EQ(data.defaultSlot(), 3);
    parameter->setWordValue(Kivo::ScalarValue::fromDouble(2.49));
    EXPECT_EQ(data.defaultSlot(), 2);

    // A document without a program has no slot in use.
    auto without = Kivo::System::create();
    engine.addDocument(without);
    data.set_handle(int(without->handle()));
    EXPECT_EQ(data.defaultSlot(), 0);
}
