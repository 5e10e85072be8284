/*
 * Tests what KivoQDX knows about modules: the catalogue of modules with their profiled channels,
 * the modules a chair's NAPI table allows to be added, and the parameters and derived channels of
 * one module. A module is identified by its display name id together with a key that separates
 * several fittings of the same kind. Most answers depend on an encoded NAPI table, and
 * wholeChair() supplies a broad one. Statement counts show which answers are kept and when another
 * table displaces them.
 */
#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "tests/common/qdx/QdxTestSupport.h"
#include "tests/support/SampleQdx.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using Kivo::PId;
using KivoTest::napi;
using KivoTest::napiTable;
using KivoTest::StatementCounter;

namespace {

// Every NAPI version of the sample's market release 7.2 and the older control-I/O ones.
QByteArray wholeChair()
{
    KivoComms::Blobs::NapiTableData table;
    // NAPI 7 is listed in version 6 in one vector and in version 5 in the other, so the lookups
    // meet a chair whose modules do not agree on a version.
    table.version = 1;
    table.vectors = {{napi(1, 3), napi(5, 3), napi(7, 6), napi(8, 1), napi(9, 1), napi(11, 3), napi(13, 1)},
                     {napi(7, 5), napi(15, 1), napi(19, 2), napi(27, 2), napi(29, 1), napi(31, 1)}};
    return table.encode();
}

// Each test gets a reader of its own, so every cache starts empty.
class KivoQDXModules : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The expected module and channel names are English, so the locale is fixed before
        // anything is asked.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        qdx = std::make_unique<KivoQDX>(KivoTest::sampleQdxPath());
        ASSERT_TRUE(qdx->isOpen());
    }

    // Finds an entry by id and key, or gives nullptr. The pointer refers into the vector passed
    // in, so the caller has to keep that catalogue alive and unchanged while using it.
    const KivoQDX::ModuleChannels* module(const std::vector<KivoQDX::ModuleChannels>& catalogue, int32_t id,
                                          int32_t key)
    {
        const auto it = std::find_if(catalogue.begin(), catalogue.end(), [id, key](const auto& entry) {
            return entry.moduleDisplayNameId == id && entry.moduleKey == key;
        });
        return it == catalogue.end() ? nullptr : &*it;
    }

    std::unique_ptr<KivoQDX> qdx;
};

} // namespace

TEST_F(KivoQDXModules, ACatalogueEntryPerFittingNumberedWhenAModuleHasSeveral)
{
    const std::vector<KivoQDX::ModuleChannels> catalogue = qdx->profiledModuleChannels();
    ASSERT_FALSE(catalogue.empty());
    EXPECT_TRUE(std::is_sorted(catalogue.begin(), catalogue.end(),
                               [](const auto& a, const auto& b) { return a.sortOrder < b.sortOrder; }));

    const auto* first = module(catalogue, 1105525, 0);
    const auto* second = module(catalogue, 1105525, 1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->moduleName, QStringLiteral("Input/output module A-1"));
    EXPECT_EQ(second->moduleName, QStringLiteral("Input/output module A-2"));
    EXPECT_EQ(first->sortOrder, 40);
    EXPECT_EQ(second->sortOrder, 41);
    // The channel key pairs a page id with a prefix. Prefix 3 belongs to the second fitting, so it
    // has to be in that entry's list and also have a name in its map.
    const KivoQdxModules::MetaProfileChannel cio{CommonDefs::MetaProfileId_Control_Inputs_Outputs, 3};
    EXPECT_NE(std::find(second->channels.begin(), second->channels.end(), cio), second->channels.end());
    EXPECT_EQ(second->channelNames.at(cio), QStringLiteral("Input/output 3"));

    // Fitted with key 0 on a variant of its own and key 1 on another.
    ASSERT_TRUE(module(catalogue, 1132719, 0) && module(catalogue, 1132719, 1));
    EXPECT_EQ(module(catalogue, 1132719, 1)->moduleName, QStringLiteral("Seating module-2"));

    // Without a profiled channel: once, with key 0 and no channels.
    const auto* charger = module(catalogue, 1105530, 0);
    ASSERT_TRUE(charger);
    EXPECT_TRUE(charger->channels.empty());
    EXPECT_EQ(charger->moduleName, QStringLiteral("Charger"));
    // Counts over all keys, since finding key 0 alone would not rule out a second entry for the
    // same module.
    EXPECT_EQ(std::count_if(catalogue.begin(), catalogue.end(),
                            [](const auto& entry) { return entry.moduleDisplayNameId == 1105530; }),
              1);
}

TEST_F(KivoQDXModules, SomeModulesOpenOnAFixedPage)
{
    const std::vector<KivoQDX::ModuleChannels> catalogue = qdx->profiledModuleChannels();
    const auto* gyro = module(catalogue, 1105524, 0);
    ASSERT_TRUE(gyro);
    // More than one channel is needed here: with a single one, being first in the list would say
    // nothing about the fixed page having been moved to the front.
    ASSERT_GT(gyro->channels.size(), 1u); // the catalogue gives it trigger-angle pages too
    EXPECT_EQ(gyro->channels.front(), (KivoQdxModules::MetaProfileChannel{675421, 1}));
    EXPECT_EQ(module(catalogue, 1105517, 0)->channels.front(), (KivoQdxModules::MetaProfileChannel{623861, 1}));
    EXPECT_EQ(module(catalogue, 1106813, 0)->channels.front(), (KivoQdxModules::MetaProfileChannel{675391, 1}));
}

TEST_F(KivoQDXModules, TheCatalogueIsReadOnce)
{
    const std::vector<KivoQDX::ModuleChannels> first = qdx->profiledModuleChannels();
    // Created after the first call, so the whole second catalogue has to come from memory.
    StatementCounter statements(*qdx);
    const std::vector<KivoQDX::ModuleChannels> again = qdx->profiledModuleChannels();
    EXPECT_EQ(statements.count(), 0);
    EXPECT_EQ(again.size(), first.size());
}

TEST_F(KivoQDXModules, ModuleNameCarriesTheKeyWhereTheVariantHasSeveral)
{
    // Gives the module's name and the channel's name for a reason and a prefix. The number after
    // the dash is the key plus one: prefix 1 lies on key 0 and gives A-1, prefix 3 on key 1 and
    // gives A-2. Module B has one fitting and gets no number. An unknown prefix gives two empty
    // strings.
    EXPECT_EQ(qdx->moduleName(8, 1),
              std::make_pair(QStringLiteral("Input/output module A-1"), QStringLiteral("Input/output 1")));
    EXPECT_EQ(qdx->moduleName(8, 3).first, QStringLiteral("Input/output module A-2"));
    EXPECT_EQ(qdx->moduleName(8, 5).first, QStringLiteral("Input/output module B"));
    EXPECT_EQ(qdx->moduleName(8, 99), std::make_pair(QString(), QString()));
}

TEST_F(KivoQDXModules, OnlyTheAddableModulesAreOfferedAndTheSeatingModuleWithKey1)
{
    const std::vector<KivoQDX::AddableModule> modules = qdx->modulesForNapis(wholeChair());
    ASSERT_EQ(modules.size(), 9u);
    EXPECT_TRUE(std::is_sorted(modules.begin(), modules.end(),
                               [](const auto& a, const auto& b) { return a.sortOrder < b.sortOrder; }));
    for (const KivoQDX::AddableModule& offered : modules) {
        SCOPED_TRACE(offered.moduleDisplayNameId);
        // The offers are checked against the fixed table of addable modules, keyed by id and key.
        // The ASSERT below must come before row is read, as the end iterator cannot be
        // dereferenced.
        const auto row = KivoQdxModules::addableModuleTable().find({offered.moduleDisplayNameId, offered.moduleKey});
        ASSERT_NE(row, KivoQdxModules::addableModuleTable().end());
        EXPECT_EQ(offered.hardwareVariantIndex, row->second.hardwareVariantIndex);
        EXPECT_EQ(offered.accessLevel, row->second.accessLevel);
    }
    const auto seatingModule = std::find_if(modules.begin(), modules.end(),
                                    [](const auto& m) { return m.moduleDisplayNameId == CommonDefs::VornaModule; });
    ASSERT_NE(seatingModule, modules.end());
    // This module is fitted with key 0 and key 1, but is offered once, with key 1; the name
    // therefore ends in 2.
    EXPECT_EQ(seatingModule->moduleKey, 1);
    EXPECT_EQ(seatingModule->name, QStringLiteral("Seating module-2"));
    EXPECT_EQ(seatingModule->sortOrder, 61);
    const auto ioModule = std::find_if(modules.begin(), modules.end(),
                                   [](const auto& m) { return m.moduleDisplayNameId == CommonDefs::ZOR7xxModule; });
    ASSERT_NE(ioModule, modules.end());
    EXPECT_EQ(ioModule->name, QStringLiteral("Input/output module A-1"));

    // Seating motions only (NAPI 9): the modules with seating channels.
    std::vector<uint32_t> seating;
    // The range loop keeps the returned temporary vector alive until it ends. The order of the ids
    // matters in the comparison, so it checks the sorting too.
    for (const KivoQDX::AddableModule& offered : qdx->modulesForNapis(napiTable({napi(9, 1)})))
        seating.push_back(offered.moduleDisplayNameId);
    EXPECT_EQ(seating, (std::vector<uint32_t>{CommonDefs::VornaModule, CommonDefs::VQ310Module}));
}

TEST_F(KivoQDXModules, TheLastTableIsRemembered)
{
    {
        // The inner block ends this counter before the next one is created, so the query for the
        // whole chair falls between the two and is counted by neither.
        StatementCounter statements(*qdx);
        EXPECT_TRUE(qdx->modulesForNapis(QByteArray()).empty()); // the answer remembered at start
        EXPECT_EQ(statements.count(), 0);
    }
    const std::vector<KivoQDX::AddableModule> first = qdx->modulesForNapis(wholeChair());
    StatementCounter statements(*qdx);
    EXPECT_EQ(qdx->modulesForNapis(wholeChair()), first);
    EXPECT_EQ(statements.count(), 0);
    // A different table must not be answered with the remembered one, so this call has to run a
    // statement.
    qdx->modulesForNapis(napiTable({napi(9, 1)}));
    EXPECT_GT(statements.count(), 0);
}

TEST_F(KivoQDXModules, ChannelAndModuleParameters)
{
    EXPECT_EQ(qdx->cioChannelModuleDisplayNameId(3), 1105525);
    EXPECT_EQ(qdx->cioChannelModuleDisplayNameId(124), 1105578);
    EXPECT_EQ(qdx->cioChannelModuleDisplayNameId(200), 0);

    const QByteArray chair = wholeChair();
    const std::vector<PId> channel = qdx->profiledChannelParameters(chair, 8, 2);
    EXPECT_NE(std::find(channel.begin(), channel.end(), PId(160, 2, false)), channel.end());
    EXPECT_NE(std::find(channel.begin(), channel.end(), PId(100036, 2, true)), channel.end());
    // With reason 8 and prefix 2, both stored and derived parameters are returned, and all of them
    // must carry the prefix that was asked for.
    EXPECT_TRUE(std::all_of(channel.begin(), channel.end(), [](const PId& id) { return id.prefix() == 2; }));
    EXPECT_TRUE(qdx->profiledChannelParameters(chair, 8, 77).empty());

    // Key 1 of this module has the prefixes 3 and 4, so one call gives the parameters of both
    // channels, each with its reason. Derived ones must not appear here.
    const std::vector<KivoQDX::ModuleParameter> stored = qdx->moduleParameters(1105525, 1, chair);
    ASSERT_FALSE(stored.empty());
    EXPECT_TRUE(std::all_of(stored.begin(), stored.end(), [](const KivoQDX::ModuleParameter& p) {
        return p.channelReasonId == 8 && (p.pid.prefix() == 3 || p.pid.prefix() == 4) && p.pid.isStored();
    }));
    EXPECT_NE(std::find(stored.begin(), stored.end(), KivoQDX::ModuleParameter{8, PId(163, 4, false)}), stored.end());

    const std::vector<KivoQDX::ModuleParameter> derived = qdx->moduleDerivedParameters(1105525, 0, chair, 1);
    EXPECT_NE(std::find(derived.begin(), derived.end(), KivoQDX::ModuleParameter{8, PId(100036, 1, true)}),
              derived.end());
    // With 0 in place of the channel prefix the answer is empty for this module, yet filled for
    // module 1105578 below, whose channel has no parameters of its own.
    EXPECT_TRUE(qdx->moduleDerivedParameters(1105525, 0, chair, 0).empty());
    // Module 1105578's only channel (124) has no parameters of its own.
    const std::vector<KivoQDX::ModuleParameter> ownless = qdx->moduleDerivedParameters(1105578, 0, chair, 0);
    EXPECT_FALSE(ownless.empty());
    EXPECT_EQ(qdx->moduleCioDerivedChannels(1105578, 0, chair), (std::vector<uint8_t>{124}));
    EXPECT_TRUE(qdx->moduleCioDerivedChannels(1105525, 0, chair).empty());
    // A table without the module's NAPI versions gives nothing.
    EXPECT_TRUE(qdx->moduleParameters(1105525, 1, napiTable({napi(1, 3)})).empty());
}

TEST_F(KivoQDXModules, DerivedControlChannelsAreKeptForTheLastTable)
{
    // Every populate of a store asks for each fitted module with one table.
    const QByteArray chair = wholeChair();
    const QByteArray other = napiTable({napi(1, 3)});
    EXPECT_EQ(qdx->moduleCioDerivedChannels(1105578, 0, chair), (std::vector<uint8_t>{124}));
    {
        // Of the three questions the first is already known, the second runs the one statement,
        // and the third finds the empty list that the second left behind.
        StatementCounter statements(*qdx);
        EXPECT_EQ(qdx->moduleCioDerivedChannels(1105578, 0, chair), (std::vector<uint8_t>{124}));
        EXPECT_TRUE(qdx->moduleCioDerivedChannels(1105525, 0, chair).empty());
        EXPECT_TRUE(qdx->moduleCioDerivedChannels(1105525, 0, chair).empty());
        EXPECT_EQ(statements.count(), 1); // the empty answer is kept too
    }
    // Another table has answers of its own, and the first one's are asked again.
    EXPECT_TRUE(qdx->moduleCioDerivedChannels(1105578, 0, other).empty());
    StatementCounter statements(*qdx);
    EXPECT_EQ(qdx->moduleCioDerivedChannels(1105578, 0, chair), (std::vector<uint8_t>{124}));
    EXPECT_EQ(statements.count(), 1);
}

TEST_F(KivoQDXModules, MetaProfileOrdersAndNames)
{
    const QHash<uint32_t, uint32_t> orders = qdx->metaProfileSortOrders();
    EXPECT_EQ(orders.value(461901), 1u);
    EXPECT_EQ(orders.value(CommonDefs::MetaProfileId_Custom_Functions), 5u);
    EXPECT_EQ(orders.value(CommonDefs::MetaProfileId_Custom_ChairLogs), 12u);
    EXPECT_EQ(orders.value(CommonDefs::MetaProfileId_Custom_Modules), 13u);
    EXPECT_EQ(qdx->metaProfileName(461901), QStringLiteral("Home"));
    EXPECT_EQ(qdx->metaProfileName(4242), QString());

    // Declared before the reader, so it is destroyed after it: the database is closed before the
    // folder is removed. A database with the schema but no rows must give an empty hash, without
    // entries added by the program.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("qdx.db"));
    ASSERT_TRUE(KivoTest::writeDatabase(path, KivoTest::qdxSchemaSql()));
    KivoQDX empty(path);
    EXPECT_TRUE(empty.metaProfileSortOrders().isEmpty()); // no fixed pages either
}

TEST_F(KivoQDXModules, FileHashIsTheSha1OfTheOpenedFile)
{
    QFile file(KivoTest::sampleQdxPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray expected = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
    EXPECT_EQ(qdx->databaseFileHash(), expected);
    EXPECT_EQ(expected.size(), 20);

    // The file is removed after the reader has opened it. The empty result shows that the file is
    // read when the hash is asked for, and that a file which cannot be read gives an empty array
    // and no failure.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("qdx.db"));
    ASSERT_TRUE(KivoTest::writeDatabase(path, KivoTest::qdxSchemaSql()));
    KivoQDX gone(path);
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(gone.databaseFileHash().isEmpty());
}
