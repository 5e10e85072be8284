// The "view as" level: what AccessLevels takes, and every open document's
// set showing what the level now current allows.
#include "tests/engine/ConnectedChair.h"
#include "tests/common/system/SystemTestSupport.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/values/ScalarValue.h"
#include "KivoCommon/system/System.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using Kivo::PId;

namespace {

// A taught position whose flag 1103 is off locks its 1102 at Dealer and
// below; that lock is what a refresh for the level recomputes.
std::shared_ptr<Kivo::Parameter> lockedPositionTarget(Kivo::ParameterSet& set)
{
    for (const auto& parameter : set.parameters()) {
        if (parameter->pid().isVirtual() || parameter->pid().baseId() != 1103)
            continue;
        const auto target = set.findParameter(PId(1102, parameter->pid().prefix(), false));
        if (!target)
            continue;
        parameter->setWordValue(Kivo::ScalarValue::fromRaw(0));
        return target;
    }
    return nullptr;
}

bool readOnly(const std::shared_ptr<Kivo::Parameter>& parameter)
{
    return parameter->property(Kivo::ParameterPropertyRole::ReadOnly).toBool();
}

} // namespace

TEST(EngineAccess, TheViewAsLevelIsTakenUpToTheHighestAndEveryOpenSetFollowsTheCurrentLevel)
{
    using Level = Enums::Parameter_AccessLevel;
    KivoTest::AccessLevelScope key(Enums::AccessLevel_OEM);
    ConnectedChair session;
    ASSERT_TRUE(session.begin());
    session.rig.answerDialogs({});
    ASSERT_TRUE(session.run([](KivoEngine* e) { return e->readRemote(); }).result);
    // The chair's program, and a copy of it opened from a file.
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("copy.kci"));
    ASSERT_TRUE(session.run([&copy](KivoEngine* e) {
        return e->remoteSystem()->writeToFile(copy) && e->open(copy);
    }).result);
    const auto documents = session.rig.engine().documents();
    ASSERT_EQ(documents.size(), 2u);
    std::vector<std::shared_ptr<Kivo::Parameter>> targets;
    for (const auto& document : documents) {
        ASSERT_TRUE(document && document->parameterSet());
        targets.push_back(lockedPositionTarget(*document->parameterSet()));
        ASSERT_TRUE(targets.back()) << "no taught position in the program";
    }

    AccessLevels& levels = *AccessLevels::instance();
    const struct
    {
        const char* what;
        int keyLevel; // the key's level before the call (set without a refresh)
        int asked;
        bool taken;
        Level current;
        bool locked; // the sets' lock after the call
    } cases[] = {
        {"below the highest", Enums::AccessLevel_OEM, Enums::AccessLevel_Dealer, true, Enums::AccessLevel_Dealer, true},
        {"the highest clears it", Enums::AccessLevel_OEM, Enums::AccessLevel_OEM, true, Enums::AccessLevel_OEM, false},
        {"above the highest", Enums::AccessLevel_OEM, Enums::AccessLevel_HVREngineering, false,
         Enums::AccessLevel_OEM, false},
        // The key came back lower meanwhile: refused, and still refreshed.
        {"refused after the key fell", Enums::AccessLevel_Dealer, Enums::AccessLevel_OEM, false,
         Enums::AccessLevel_Dealer, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        levels.setKeyAccessLevel(c.keyLevel);
        bool taken = !c.taken;
        session.rig.runTask([&](KivoEngine* e) { taken = e->setTemporaryAccessLevel(c.asked); });
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(levels.currentAccessLevel(), c.current);
        for (const auto& target : targets)
            EXPECT_EQ(readOnly(target), c.locked);
    }
    // Cleared, not kept: a higher key shows its own level at once.
    levels.setKeyAccessLevel(Enums::AccessLevel_OEM);
    session.rig.runTask([](KivoEngine* e) {
        e->setTemporaryAccessLevel(Enums::AccessLevel_Dealer);
        e->setTemporaryAccessLevel(Enums::AccessLevel_OEM);
    });
    levels.setKeyAccessLevel(Enums::AccessLevel_HVREngineering);
    EXPECT_EQ(levels.currentAccessLevel(), Enums::AccessLevel_HVREngineering);
}
