// Each registered migration run, as the program runs it, on the chair-value
// generator's program of its source release: the converted program must be
// one a dealer can write, well formed and without a value the conversion
// made invalid.
#include "KivoCommon/migration/Migration.h"
#include "KivoCommon/migration/MigrationRegistry.h"
#include "KivoCommon/migration/MigrationRun.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"
#include "tests/common/migration/MigrationTestSupport.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace KivoTest::MigrationVectors;

namespace {

using Profile = KivoTest::ChairProgram::Profile;

// The set's invalid parameters as "id@prefix", in the set's order.
std::set<std::string> invalidOf(const Kivo::ParameterSet& set)
{
    std::set<std::string> invalid;
    for (const std::shared_ptr<Kivo::Parameter>& parameter : set.invalidParameters().inOrder())
        invalid.insert(std::to_string(parameter->pid().baseId()) + "@" + std::to_string(parameter->pid().prefix()));
    return invalid;
}

std::string joined(const std::set<std::string>& ids)
{
    std::string text;
    for (const std::string& id : ids)
        text += " " + id;
    return text;
}

const Migration* registeredMigrationTo(const QString& target)
{
    for (const Migration* migration : migrationRegistry())
        if (migration->targetVersion() == target)
            return migration;
    return nullptr;
}

} // namespace

TEST(ConvertedPrograms, EachMigrationTurnsTheGeneratorsProgramOfItsSourceIntoAWellFormedValidOne)
{
    const struct
    {
        const char* what;
        std::vector<int32_t> source;
        std::vector<Profile> profiles;
        QString target;
        // What the generator's source program already holds invalid, which
        // the conversion must not add to: the 4.2 to 6.2 vectors carry the
        // function type (2008) but no joystick rotation NAPI, whose channels
        // are that enum's only options; the 4.2 program's control input type
        // (100036) is 0.
        std::set<std::string> invalidInTheSource;
    } cases[] = {
        {"3.1, one profile", {v31}, {{1, 0, 0}}, QStringLiteral("3.4"), {}},
        // NAPI 14 (actuators) asks for a second profile with a seating function.
        {"3.0, two profiles", {v30}, {{1, 0, 0}, {0, 1, 0}}, QStringLiteral("3.4"), {}},
        {"4.2", {a42, b42}, {{1, 0, 0}}, QStringLiteral("4.3"), {"2008@1", "100036@1"}},
        {"5.0", {a50, b50}, {{1, 0, 0}}, QStringLiteral("5.1"), {"2008@1"}},
        {"5.1", {a51, b51}, {{1, 0, 0}}, QStringLiteral("5.1.10"), {"2008@1"}},
        {"6.0", {a60, b60}, {{1, 0, 0}}, QStringLiteral("6.1"), {"2008@1"}},
        {"6.1", {a61, b61}, {{1, 0, 0}}, QStringLiteral("6.2"), {"2008@1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KivoTest::ChairValueOptions options;
        options.program = KivoTest::ChairProgram();
        options.program->profiles = c.profiles;
        bool populated = false;
        const std::shared_ptr<Kivo::ParameterSet> source =
            KivoTest::populatedSet(KivoTest::tableOf(c.source), options, nullptr, &populated);
        ASSERT_TRUE(source);
        ASSERT_TRUE(populated);
        const std::shared_ptr<Kivo::System> system = Kivo::System::create();
        system->setParameterSet(source);
        QString messages;
        ASSERT_EQ(source->firstWellFormednessIssue(&messages), Kivo::ParameterSet::WellFormed::Ok)
            << messages.toStdString();
        ASSERT_EQ(invalidOf(*source), c.invalidInTheSource) << joined(invalidOf(*source));

        // The registry's migration, as the program finds and runs it.
        const Migration* migration = registeredMigrationTo(c.target);
        ASSERT_NE(migration, nullptr);
        ASSERT_TRUE(migration->napiTableIsMigratable(source->napiTable()));
        const std::shared_ptr<Kivo::ParameterSet> converted = Kivo::migrateSystemSet(*system, *migration);
        ASSERT_TRUE(converted);
        EXPECT_EQ(Kivo::Napis::highestMarketReleaseName(converted->napiTable()), c.target);
        messages.clear();
        EXPECT_EQ(converted->firstWellFormednessIssue(&messages), Kivo::ParameterSet::WellFormed::Ok)
            << messages.toStdString();
        EXPECT_EQ(invalidOf(*converted), c.invalidInTheSource) << joined(invalidOf(*converted));
    }
}
