// The bridge's queries on a real engine that never starts, with documents
// of the sample metadata: fallbacks without documents, the texts of
// validation problems, what a user's level may add, the blob dump, the
// developer services' level check and the recent-files filter.
#include "gui/bridge/GuiIO.h"
#include "gui/models/RecentFilesModel.h"

#include "tests/common/system/SystemTestSupport.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SampleQdx.h"
#include "tests/support/StatementTrace.h"

#include "engine/core/KivoEngine.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/values/FeatureVersion.h"
#include "KivoCommon/kivoparams/values/FeatureVersionRecord.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/system/System.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// Texts for the ids the validation texts use; any other id stays as it is.
class ValidationTexts : public QTranslator
{
public:
    // Installs itself for as long as the object lives, so a test that declares one locally gets
    // the plain ids back when it ends.
    ValidationTexts() { QCoreApplication::installTranslator(this); }
    ~ValidationTexts() override { QCoreApplication::removeTranslator(this); }
    QString translate(const char*, const char* id, const char*, int) const override
    {
        // The id arrives in the place of the source text, the second argument; the context is
        // ignored.
        const QString key = QString::fromLatin1(id);
        // Must be compared before the general prefix below, which this id also matches. It keeps a
        // %1, so the test can see that the label is filled in.
        if (key == QLatin1String("FunctionsAndProfiles.NonDriveQUFOrMultipleDriveQUFFunctions"))
            return QStringLiteral("One drive function must use %1");
        if (key == QLatin1String("validation.ControlIO.too_many_rules"))
            return QStringLiteral("Too many rules");
        if (key.startsWith(QLatin1String("FunctionsAndProfiles.")))
            return QStringLiteral("Rule text");
        // A null string tells Qt that this translator has no text, and the lookup then ends with
        // the id itself.
        return QString();
    }
    // No translation file is loaded, so the base class would report itself as empty.
    bool isEmpty() const override { return false; }
};

class GuiIOQueries : public ::testing::Test
{
protected:
    void SetUp() override { KivoTest::sampleQdx(); }
    // The access level belongs to a single shared object. Left set, it would decide what the next
    // test may see.
    void TearDown() override { AccessLevels::instance()->clearKeyAccessLevel(); }

    // A file document holding the sample chair's program.
    std::shared_ptr<Kivo::ParameterSet> openSampleProgram()
    {
        // Gives a null pointer when the sample table can't be loaded, so callers assert on the
        // result before they use document.
        auto set = KivoTest::populatedSet(KivoTest::sampleChairNapiTable());
        if (!set)
            return nullptr;
        document = Kivo::System::create();
        // The path is what makes this a file's document rather than the chair's.
        document->setPath(QStringLiteral("/data/sample.kci"));
        document->setParameterSet(set);
        engine.addDocument(document);
        return set;
    }

    // Declared before io, which keeps its address: members are built in this order and destroyed
    // in reverse, so the bridge goes first.
    KivoEngine engine; // never started: its document list only
    GuiIO io{&engine, nullptr, nullptr, nullptr};
    std::shared_ptr<Kivo::System> document;
};

QStringList names(const QVariantList& rows)
{
    QStringList list;
    for (const QVariant& row : rows)
        list << row.toMap().value(QStringLiteral("name")).toString();
    return list;
}

} // namespace

TEST_F(GuiIOQueries, WithoutDocumentsEveryQueryGivesItsFallback)
{
    EXPECT_EQ(io.remoteHandle(), 0);
    EXPECT_TRUE(io.getCurrentOpenHandles().isEmpty());
    EXPECT_FALSE(io.isConnectionDocument(0));
    // Neither 0 nor 7 belongs to a document here, so both must give the fallback and not crash.
    for (const uint h : {0u, 7u}) {
        SCOPED_TRACE(h);
        EXPECT_EQ(io.getSystemProxy(h), nullptr);
        EXPECT_EQ(io.getDocumentVersionString(h), QStringLiteral(" ?"));
        EXPECT_FALSE(io.systemHasParameters(h));
        EXPECT_FALSE(io.systemSupportsFeature(h, Enums::Feature_ChairConfiguration, 0));
        EXPECT_TRUE(io.addableChannels(h).isEmpty());
        EXPECT_EQ(io.addableModules(h), nullptr);
        EXPECT_TRUE(io.shapeableJoysticks(h).isEmpty());
        EXPECT_TRUE(io.getblobValuesAsHex(h).isEmpty());
        EXPECT_FALSE(io.isALCEnabled(h));
        EXPECT_FALSE(io.isFYX6xxModulePresent(h));
    }
    EXPECT_FALSE(io.missingFirmware());
    EXPECT_FALSE(io.moreUpgradesAvailable());
    EXPECT_FALSE(io.isLiveDiagnosticsAvailable());
}

TEST_F(GuiIOQueries, ADocumentWithoutAProgramSupportsNothing)
{
    auto remote = Kivo::System::create();
    auto file = Kivo::System::create();
    file->setPath(QStringLiteral("/data/empty.kci"));
    engine.setRemoteSystem(remote);
    engine.addDocument(file);
    // The connected chair's document comes first in the list, then the files.
    EXPECT_EQ(io.getCurrentOpenHandles(), (QList<int>{int(remote->handle()), int(file->handle())}));
    EXPECT_EQ(io.remoteHandle(), int(remote->handle()));
    EXPECT_TRUE(io.isConnectionDocument(remote->handle()));
    EXPECT_FALSE(io.isConnectionDocument(file->handle()));

    const uint h = file->handle();
    EXPECT_EQ(io.getDocumentVersionString(h), QStringLiteral(" ?"));
    EXPECT_FALSE(io.systemHasParameters(h));
    // The queries need two tables because they differ in the type of the handle, size_t here and
    // uint below, and pointers to them can't share one vector.
    const std::vector<std::pair<const char*, bool (GuiIO::*)(size_t) const>> sizedQueries = {
        {"stats", &GuiIO::systemSupportsStats},
        {"motion", &GuiIO::systemSupportsMotion},
        {"gyro", &GuiIO::systemSupportsGyro},
        {"lighting", &GuiIO::systemSupportsLighting},
        {"constrained", &GuiIO::systemSupportsConstrainedNavigation},
        {"fixed", &GuiIO::systemSupportsFixedNavigation},
        {"flexible", &GuiIO::systemSupportsFlexibleNavigation},
    };
    for (const auto& query : sizedQueries)
        EXPECT_FALSE((io.*query.second)(h)) << query.first;
    const std::vector<std::pair<const char*, bool (GuiIO::*)(uint) const>> handleQueries = {
        {"hid", &GuiIO::systemSupportsHID},
        {"utility", &GuiIO::systemSupportsUtility},
        {"switch control", &GuiIO::systemSupportsSwitchControl},
        {"profiles", &GuiIO::systemSupportsProfileModification},
        {"functions", &GuiIO::systemSupportsFunctionModification},
    };
    for (const auto& query : handleQueries)
        EXPECT_FALSE((io.*query.second)(h)) << query.first;
    EXPECT_TRUE(io.getblobValuesAsHex(h).isEmpty());
    // The proxy is handed over without a parent, so the caller has to delete it.
    std::unique_ptr<QObject> proxy(io.getSystemProxy(h));
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->parent(), nullptr);
}

// The feature table is the main node's: it answers without a program.
TEST_F(GuiIOQueries, FeaturesAreReadFromTheMainNodesTable)
{
    // The main node is added after another one, so the query has to look for the main node and
    // can't simply take the first.
    const auto withTable = [](uint8_t status) {
        auto record = std::make_shared<Kivo::FeatureVersionRecord>();
        record->status = status;
        record->entries = {{Enums::Feature_ChairConfiguration, 3}, {Enums::Feature_JoystickShaping, 1}};
        auto main = KivoTest::node(1, 1001, 2);
        main->setFeatureVersion(std::make_shared<Kivo::FeatureVersion>(record));
        auto system = Kivo::System::create();
        system->addNode(KivoTest::node(2, 1002, 60));
        system->addNode(main);
        return system;
    };
    const auto usable = withTable(Kivo::FeatureVersionRecord::Usable);
    // The same entries, but the record's status is not Usable: such a table must count as
    // supporting nothing.
    const auto unusable = withTable(0);
    engine.addDocument(usable);
    engine.addDocument(unusable);
    struct Case
    {
        uint8_t feature;
        uint8_t version;
        bool supported;
    };
    // The version asked for is a minimum. The table's 3 satisfies 3 and 0 but not 4, and a feature
    // missing from the table is unsupported even at version 0.
    for (const Case& c : {Case{Enums::Feature_ChairConfiguration, 3, true}, Case{Enums::Feature_ChairConfiguration, 0, true},
                          Case{Enums::Feature_ChairConfiguration, 4, false}, Case{Enums::Feature_JoystickShaping, 1, true},
                          Case{Enums::Feature_Log, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.feature) + "/" + std::to_string(c.version));
        EXPECT_EQ(io.systemSupportsFeature(usable->handle(), c.feature, c.version), c.supported);
        EXPECT_FALSE(io.systemSupportsFeature(unusable->handle(), c.feature, c.version));
    }
    // The table lists just chair configuration and joystick shaping, and the document has no
    // program, so statistics stay unsupported.
    EXPECT_FALSE(io.systemSupportsStats(usable->handle()));
}

TEST_F(GuiIOQueries, ValidationProblemsGetTheirRuleTexts)
{
    ValidationTexts texts;
    const QString labelA = KivoQDX::instance().translate(QStringLiteral("kpcd.enum.label.973666.12"));
    // Checks the sample metadata first, so a missing label is not mistaken for an error in the
    // validation text.
    ASSERT_EQ(labelA, QStringLiteral("Input label A"));
    struct Case
    {
        QVariantList status;
        QString text;
    };
    // The first number is the kind of problem, the second the rule code. Kind 2 has texts from 25
    // to 41, and 36 and 37 name the input label they concern. Kind 3 has texts from 1 to 3. Each
    // range is tried at its ends and just outside. A short or empty list gives no text, and must
    // not be read past its end.
    const std::vector<Case> cases = {
        {{2, 36, QVariant()}, QStringLiteral("One drive function must use Input label A")},
        {{2, 37}, QStringLiteral("One drive function must use Input label B")},
        {{2, 25}, QStringLiteral("Rule text")},
        {{2, 41}, QStringLiteral("Rule text")},
        // Rule codes outside the well-formedness range have no text, and
        // are no control-I/O codes either.
        {{2, 2}, QString()},
        {{2, 24}, QString()},
        {{2, 42}, QString()},
        {{3, 1}, QStringLiteral("Too many rules")},
        {{3, 3}, QStringLiteral("Too many rules")},
        {{3, 4}, QString()},
        {{3, 0}, QString()},
        {{1, 36}, QString()},
        {{0, 1}, QString()},
        {{5, 1}, QString()},
        {{2}, QString()},
        {{}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QVariant(c.status).toStringList().join(',').toStdString());
        EXPECT_EQ(io.toValidationErrorStr(c.status), c.text);
    }
    // The same numbers as a string are not a list, and give no text.
    EXPECT_EQ(io.toValidationErrorStr(QStringLiteral("2,36")), QString());
}

TEST_F(GuiIOQueries, WhatMayBeAddedFollowsTheUsersLevelAndFreePrefixes)
{
    const auto set = openSampleProgram();
    ASSERT_TRUE(set);
    const uint h = document->handle();

    AccessLevels::instance()->setKeyAccessLevel(Enums::AccessLevel_Dealer);
    // A dealer may add a position and nothing else.
    const QVariantList dealer = io.addableChannels(h);
    ASSERT_EQ(dealer.size(), 1);
    const QVariantMap position = dealer.front().toMap();
    EXPECT_EQ(position.value(QStringLiteral("name")).toString(), QStringLiteral("gui.menu.add.position"));
    EXPECT_EQ(position.value(QStringLiteral("value")).toUInt(), 15u);
    EXPECT_EQ(position.value(QStringLiteral("moduleKey")).toUInt(), 0u);
    EXPECT_TRUE(position.value(QStringLiteral("enabled")).toBool());
    // A level that may add no module gets a null pointer, not an empty model.
    EXPECT_EQ(io.addableModules(h), nullptr);

    AccessLevels::instance()->setKeyAccessLevel(Enums::AccessLevel_OEM);
    const QVariantList oem = io.addableChannels(h);
    EXPECT_EQ(names(oem), (QStringList{"gui.menu.add.motion", "gui.menu.add.position", "gui.menu.add.trigger_angle",
                                       "gui.menu.add.angle_source"}));
    // The program's first control-I/O module is fitted, the second is not;
    // once that is added as well it is offered no more.
    const auto offeredModules = [&] {
        // Modules are told apart by type and module key together, as the same type can be offered
        // again under another key.
        std::set<std::pair<uint, int>> offered;
        // Each call builds a new model that belongs to the caller. It is read into the set and
        // deleted here, so no stale list is compared later.
        std::unique_ptr<QObject> modules(io.addableModules(h));
        // The cast of a null pointer is null too, which leaves the set empty when no module is
        // offered.
        if (auto* model = qobject_cast<QStandardItemModel*>(modules.get())) {
            for (int row = 0; row < model->rowCount(); ++row) {
                EXPECT_FALSE(model->item(row)->text().isEmpty());
                offered.emplace(model->item(row)->data(Enums::ChannelTypeRole).toUInt(),
                                model->item(row)->data(Enums::ModuleKeyRole).toInt());
            }
        }
        return offered;
    };
    std::set<std::pair<uint, int>> offered = offeredModules();
    EXPECT_EQ(offered.count({uint(CommonDefs::ZOR7xxModule), 0}), 0u);
    // Also proves that a model was returned at all: the count of 0 above would hold for an empty
    // set as well.
    EXPECT_EQ(offered.count({uint(CommonDefs::ZOR8xxModule), 0}), 1u);
    // A result of 0 means that no channel was added.
    ASSERT_NE(set->addChannel(CommonDefs::ZOR8xxModule, 0), 0u);
    offered = offeredModules();
    EXPECT_EQ(offered.count({uint(CommonDefs::ZOR8xxModule), 0}), 0u);

    // Every prefix a position could take is used: still listed, not enabled.
    for (int prefix = 2; prefix <= 16; ++prefix)
        set->addParameterById(Kivo::PId(0x800036, uint8_t(prefix), false));
    // Makes sure the loop really used up the prefixes; with one still free, the entry would
    // rightly stay enabled.
    ASSERT_FALSE(set->getNextChannelPrefix(CommonDefs::Position));
    // Back to the dealer, whose list holds the position alone, so the one entry checked is the
    // right one.
    AccessLevels::instance()->setKeyAccessLevel(Enums::AccessLevel_Dealer);
    const QVariantList full = io.addableChannels(h);
    ASSERT_EQ(full.size(), 1);
    EXPECT_FALSE(full.front().toMap().value(QStringLiteral("enabled")).toBool());
}

TEST_F(GuiIOQueries, TheBlobDumpShowsTheProgramsKeyBlobsInUpperCaseHex)
{
    const auto set = openSampleProgram();
    ASSERT_TRUE(set);
    const QVariantList rows = io.getblobValuesAsHex(document->handle());
    ASSERT_EQ(names(rows), (QStringList{"NAPI table:", "Rules Blob:", "Profile table:"}));
    // Whole pairs of digits, so a byte that lost its leading zero is caught as well as a
    // lower-case letter.
    const QRegularExpression upperHex(QStringLiteral("^([0-9A-F]{2})+$"));
    const auto value = [&](int row) { return rows.at(row).toMap().value(QStringLiteral("value")).toString(); };
    EXPECT_EQ(value(0), QString::fromLatin1(set->napiTableBytes().toHex()).toUpper());
    // The profile table is read from the program by its parameter id, so the dump is compared with
    // the stored bytes and not with itself.
    const std::shared_ptr<Kivo::Parameter> profiles = set->findParameter(Kivo::PId(0x80002A, 1, false));
    ASSERT_TRUE(profiles);
    EXPECT_EQ(value(2), QString::fromLatin1(profiles->blobValue().toHex()).toUpper());
    for (int row = 0; row < 3; ++row) {
        // The rules blob may be empty in the sample program and is then passed over. The two
        // checks after the loop demand that the other rows have a value, so they can't be skipped
        // unnoticed.
        if (!value(row).isEmpty()) {
            EXPECT_TRUE(upperHex.match(value(row)).hasMatch()) << row << " " << value(row).toStdString();
        }
    }
    EXPECT_FALSE(value(0).isEmpty());
    EXPECT_FALSE(value(2).isEmpty());
}

TEST_F(GuiIOQueries, TheMetaprofileNameIsLookedUpWithTheIdBound)
{
    // Has to exist before the lookups, as it collects the statements run on the metadata
    // connection while it is there.
    StatementTrace trace(KivoQDX::instance().connection());
    EXPECT_EQ(io.getNameOfMetaProfile(406323), QStringLiteral("Seating motions"));
    EXPECT_EQ(io.getNameOfMetaProfile(999999), QString());
    // Without this flag the test would pass when no statement on the table was seen at all.
    bool asked = false;
    for (const QString& text : trace.texts()) {
        if (!text.contains(QLatin1String("FROM metaprofile")))
            continue;
        asked = true;
        // An id that was pasted into the statement would show up in its text; a bound one leaves a
        // placeholder there.
        EXPECT_FALSE(text.contains(QLatin1String("406323"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String("999999"))) << text.toStdString();
    }
    EXPECT_TRUE(asked);
}

TEST_F(GuiIOQueries, LogDecryptionIsForDevelopersAndTheSuffixChoosesTheKind)
{
    LogCapture log("log.kivo_common");
    AccessLevels::instance()->setKeyAccessLevel(Enums::AccessLevel_OEM);
    // Refusal and failure both return false, so the result can't tell them apart. The log does: a
    // refused call must not reach the decryption, and the shorter name counted next covers both
    // functions, as decryptLogs begins with it.
    EXPECT_FALSE(io.decryptLogs(QStringLiteral("file:///nowhere/logs/bundle.kvo")));
    EXPECT_EQ(log.count(QStringLiteral("Kivo::Logging::decryptLog")), 0);

    AccessLevels::instance()->setKeyAccessLevel(Enums::AccessLevel_HVREngineering);
    // Now the level is sufficient and the call is passed on; it still returns false, for want of a
    // file at that path.
    EXPECT_FALSE(io.decryptLogs(QStringLiteral("file:///nowhere/logs/bundle.kvo")));
    EXPECT_EQ(log.count(QStringLiteral("Kivo::Logging::decryptLogs")), 1) << log.joined().toStdString();
    // The suffix is compared with its case: .kvo goes to decryptLogs, .KVO to decryptLog. A plain
    // path is accepted as well as a file URL.
    EXPECT_FALSE(io.decryptLogs(QStringLiteral("/nowhere/logs/BUNDLE.KVO")));
    EXPECT_EQ(log.count(QStringLiteral("Kivo::Logging::decryptLogs")), 1) << log.joined().toStdString();
    // The space at the end matters: without it the text would also match the decryptLogs line from
    // the call before.
    EXPECT_EQ(log.count(QStringLiteral("Kivo::Logging::decryptLog ")), 1) << log.joined().toStdString();
}

TEST_F(GuiIOQueries, TheFilesFilterSwitchesTheSortProxyBetweenAllAndFavourites)
{
    // Two stored files, one of them a favourite, so the row count shows which filter is in force:
    // 1 for favourites, 2 for all. They are written before the model that lists them is built.
    QSettings().setValue(QString::fromLatin1(RecentFilesModel::SettingsKey),
                         QJsonArray{QJsonObject{{"filename", "/a.kci"}, {"lastOpened", ""}, {"favourite", true}},
                                    QJsonObject{{"filename", "/b.kci"}, {"lastOpened", ""}, {"favourite", false}}});
    RecentFilesModel files;
    QSortFilterProxyModel sorted;
    sorted.setSourceModel(&files);
    sorted.setFilterRole(RecentFilesModel::FavouriteRole);
    // The fixture's bridge has no sort proxy, so this test builds one of its own around the proxy
    // above.
    GuiIO bridge(&engine, nullptr, nullptr, &sorted);
    QSignalSpy changed(&bridge, &GuiIO::selectedFilesFilterChanged);
    EXPECT_EQ(bridge.selectedFilesFilter(), Enums::RecentFilesFilter_All);
    bridge.setSelectedFilesFilter(Enums::RecentFilesFilter_Favourites);
    EXPECT_EQ(sorted.rowCount(), 1);
    EXPECT_EQ(bridge.selectedFilesFilter(), Enums::RecentFilesFilter_Favourites);
    // 5 is no filter value: the call is ignored, favourites stay selected and no signal is sent.
    bridge.setSelectedFilesFilter(Enums::RecentFilesFilter(5));
    EXPECT_EQ(sorted.rowCount(), 1);
    EXPECT_EQ(changed.count(), 1);
    // Through the property, as QML writes it.
    EXPECT_TRUE(bridge.setProperty("selectedFilesFilter", int(Enums::RecentFilesFilter_All)));
    EXPECT_EQ(sorted.rowCount(), 2);
    EXPECT_EQ(changed.count(), 2);
    // A pattern of no filter value reads as all files.
    sorted.setFilterFixedString(QStringLiteral("other"));
    // The answer is worked out from the proxy's pattern, not from a stored choice, so changing the
    // proxy directly changes it too.
    EXPECT_EQ(bridge.selectedFilesFilter(), Enums::RecentFilesFilter_All);
    // Settings outlast the test, so the stored list is removed again before other tests can read
    // it.
    QSettings().remove(QString::fromLatin1(RecentFilesModel::SettingsKey));
}
