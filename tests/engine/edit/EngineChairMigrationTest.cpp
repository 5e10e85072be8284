// Migrating the connected chair's own program: the chair is read, an older
// well-formed program stands in as what it holds, and the migration converts
// it, then writes it to the chair or refuses the write with the write's own
// code before anything reaches the chair.
#include "tests/engine/edit/EditPrograms.h"
#include "tests/engine/program/WriteSession.h"

#include "tests/common/migration/MigrationTestSupport.h"

#include "engine/core/EngineError.h"

#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"

#include <gtest/gtest.h>

using namespace KivoTest::MigrationVectors;

TEST(EngineChairMigration, TheChairsOwnOlderProgramIsConvertedThenWrittenOrRefusedWithTheWritesCode)
{
    WriteSession session(DealerLevel);
    ASSERT_TRUE(session.begin());
    const uint remote = session.remoteHandle();
    session.onEngine([](KivoEngine* e) { e->remoteSystem()->setParameterSet(KivoTest::validProgram({a42})); });
    const std::size_t writesBefore = session.writeRequests();
    const std::optional<uint32_t> forwardSpeed = session.chairScalar(0x0100000A);

    std::vector<int32_t> vectors;
    bool wellFormed = false;
    const Outcome migrated = session.run([&](KivoEngine* e) {
        const bool ok = e->migrateConfiguration(remote, QString(), KivoEngine::MigrationType::CLI);
        if (const auto set = e->parameterSet(remote)) {
            vectors = KivoTest::vectorIdsOf(*set);
            wellFormed = set->invalidParameters().empty();
        }
        return ok;
    });
    // Converted in any case: the chair's document holds the new release.
    EXPECT_NE(vectors, std::vector<int32_t>{a42});
    if (wellFormed) {
        EXPECT_TRUE(migrated.result) << migrated.code << " " << migrated.text.toStdString();
        EXPECT_GT(session.writeRequests(), writesBefore);
        return;
    }
    // The sample metadata leaves parameters the conversion adds invalid: the
    // write refuses such a program before it sends anything.
    EXPECT_FALSE(migrated.result);
    EXPECT_EQ(migrated.code, EngineError::WriteFailedInvalid);
    EXPECT_EQ(session.writeRequests(), writesBefore);
    EXPECT_EQ(session.chairScalar(0x0100000A), forwardSpeed);
}
