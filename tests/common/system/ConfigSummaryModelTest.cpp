/*
 * Checks the list model that sums up a chair configuration as rows of a text id and a count. The
 * tests build a System, give it a parameter set with hand-made user profiles, and read the rows
 * back through the model's roles. Counted rows come first and rows that merely state support, with
 * count 0, follow. The model takes its data from the system's current parameter set and ends up
 * empty when there is no set or the system is gone.
 */
#include "KivoCommon/system/ConfigSummaryModel.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/navigation/UserNavManager.h"
#include "KivoCommon/kivoparams/navigation/UserProfileTable.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"
#include "tests/common/migration/MigrationTestSupport.h"
#include "tests/common/system/SystemTestSupport.h"

#include <gtest/gtest.h>

using namespace KivoTest::MigrationVectors;
using Kivo::ConfigSummaryModel;

namespace {

// (name, count) of every row; the names are the text ids (no translator).
std::vector<std::pair<QString, quint64>> rowsOf(const ConfigSummaryModel& model)
{
    std::vector<std::pair<QString, quint64>> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        rows.emplace_back(model.data(index, ConfigSummaryModel::NameRole).toString(),
                          model.data(index, ConfigSummaryModel::CountRole).value<quint64>());
    }
    return rows;
}

Kivo::UserProfileTable::Function function(uint8_t id, uint8_t purpose)
{
    Kivo::UserProfileTable::Function f;
    f.id = id;
    f.purpose = purpose;
    f.prefix = id;
    return f;
}

// The profile table exists twice, as the blob value of a parameter and as the parsed table of the
// navigation manager. Both are filled from the same bytes so that they agree. The set must hold
// the parameter, since the lookup result is used unchecked. ASSERT_TRUE needs a function returning
// void and leaves just this helper, not the calling test.
void setProfiles(Kivo::ParameterSet& set, const std::vector<Kivo::UserProfileTable::Profile>& profiles)
{
    const QByteArray blob = Kivo::UserProfileTable(profiles).toBytes();
    set.findParameter(Kivo::PId(0x80002A, 1, false))->setBlobValue(blob);
    ASSERT_TRUE(set.userNavManager().userProfileTable().fromBytes(blob));
}

Kivo::UserProfileTable::Profile profile(uint8_t id, std::vector<Kivo::UserProfileTable::Function> functions)
{
    Kivo::UserProfileTable::Profile p;
    p.id = id;
    p.functions = std::move(functions);
    return p;
}

} // namespace

TEST(ConfigSummaryModel, CountsFunctionsChannelsAndSupportCountedRowsFirst)
{
    const std::shared_ptr<Kivo::System> system = Kivo::System::create();
    const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::migrationSet({a62, b62});
    ASSERT_TRUE(set);
    // Two drive functions in profile 1, one in profile 2, one in the template 254; one utility function.
    setProfiles(*set, {profile(1, {function(1, 0), function(2, 0), function(3, 3)}), profile(2, {function(4, 0)}),
                       profile(254, {function(5, 0)})});
    // No trigger-angle channel is left: the kind reads as supported only.
    set->removeAndForget(set->findParameter(Kivo::PId(1010, 1, false)));
    // The set is complete before the system gets it and the model is created, so the rows reflect
    // the edited profiles and the removed parameter.
    system->setParameterSet(set);
    ConfigSummaryModel model(system);
    const auto rows = rowsOf(model);
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(rows[0], std::make_pair(QStringLiteral("KivoCommon.profileName.drive"), quint64(3)));
    EXPECT_EQ(rows[1], std::make_pair(QStringLiteral("KivoCommon.profileName.utility"), quint64(1)));
    // Counted rows, then the rows of count 0 in the order of appending.
    std::size_t firstZero = 0;
    // Finds the border between the two parts. The next loop then shows that no counted row comes
    // after it.
    while (firstZero < rows.size() && rows[firstZero].second != 0)
        ++firstZero;
    for (std::size_t i = firstZero; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].second, 0u) << rows[i].first.toStdString();
    QStringList zeroNames;
    for (std::size_t i = firstZero; i < rows.size(); ++i)
        zeroNames << rows[i].first;
    EXPECT_EQ(zeroNames, QStringList({"KivoCommon.triggerAngleName.trigger_angle_supported", "KivoCommon.supported.gyro",
                                      "KivoCommon.supported.lighting"}));
    EXPECT_EQ(rows[2].first, QStringLiteral("KivoCommon.motionName.motion")); // NAPI 9's channels
}

TEST(ConfigSummaryModel, WithoutDriveFunctionsAVariant1Or2MainNodeStillDrives)
{
    // Variant 2 yields a drive row of count 1 although the profile has no function of purpose 0;
    // variant 3 does not, so seating moves up to row 0.
    for (const uint16_t variant : {uint16_t(2), uint16_t(3)}) {
        const std::shared_ptr<Kivo::System> system = Kivo::System::create();
        system->addNode(KivoTest::node(1, 1001, variant));
        const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::migrationSet({a62});
        ASSERT_TRUE(set);
        setProfiles(*set, {profile(1, {function(1, 1)})});
        system->setParameterSet(set);
        ConfigSummaryModel model(system);
        const auto rows = rowsOf(model);
        ASSERT_FALSE(rows.empty());
        if (variant == 2) {
            EXPECT_EQ(rows[0], std::make_pair(QStringLiteral("KivoCommon.profileName.drive"), quint64(1)));
            EXPECT_EQ(rows[1], std::make_pair(QStringLiteral("KivoCommon.profileName.seating"), quint64(1)));
        } else {
            EXPECT_EQ(rows[0], std::make_pair(QStringLiteral("KivoCommon.profileName.seating"), quint64(1)));
        }
    }
}

TEST(ConfigSummaryModel, RolesOutsideTheThreeAndRowsPastTheEndReadInvalid)
{
    const std::shared_ptr<Kivo::System> system = Kivo::System::create();
    system->setParameterSet(KivoTest::migrationSet({a62, b62}));
    ConfigSummaryModel model(system);
    ASSERT_GT(model.rowCount(), 0);
    const QModelIndex first = model.index(0);
    // 256 and 260 are the direct neighbours of the three roles 257 to 259, so a range check that
    // is off by one would show here.
    EXPECT_FALSE(model.data(first, 256).isValid());
    EXPECT_FALSE(model.data(first, 260).isValid());
    EXPECT_FALSE(model.data(QModelIndex(), ConfigSummaryModel::NameRole).isValid());
    // An empty string is still a valid QVariant, unlike the answers for unknown roles above.
    EXPECT_EQ(model.data(first, ConfigSummaryModel::NamesRole), QVariant(QString()));
    // The type is checked as well as the value, because a view or rowsOf() reads the count as a
    // 64-bit unsigned number.
    EXPECT_EQ(model.data(first, ConfigSummaryModel::CountRole).userType(), int(QMetaType::ULongLong));
    EXPECT_EQ(model.roleNames().value(257), QByteArray("name"));
    EXPECT_EQ(model.roleNames().value(258), QByteArray("names"));
    EXPECT_EQ(model.roleNames().value(259), QByteArray("count"));
}

TEST(ConfigSummaryModel, FollowsTheSystemsSetAndSurvivesTheSystem)
{
    std::shared_ptr<Kivo::System> system = Kivo::System::create();
    ConfigSummaryModel model(system);
    EXPECT_EQ(model.rowCount(), 0); // no parameter set
    // The model already exists at this point and refills without a call to build() from the test.
    system->setParameterSet(KivoTest::migrationSet({a62, b62}));
    EXPECT_GT(model.rowCount(), 0);
    // A rebuild queued before the system went away finds nothing.
    system.reset();
    // Called directly in place of the queued call. The test's pointer was released just before,
    // and the model must cope with a system that no longer exists.
    model.build();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.data(model.index(0), ConfigSummaryModel::NameRole).isValid());
}
