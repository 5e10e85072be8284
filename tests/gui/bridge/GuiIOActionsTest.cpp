/*
 * Calls the bridge's actions against a fake engine and inspects the queue items they leave behind,
 * without running them. The table in actionCases() gives the expected slot name, argument types
 * and values for an action. One test compares that table with the queued items, another compares
 * it with the meta-object of the real engine, so a bridge call and an engine slot that drift apart
 * show up here. The remaining tests cover the item layout, the debug log line, repeated calls and
 * the actions that do not follow the usual path.
 */
#include "tests/gui/FakeKivoEngine.h"
#include "tests/support/LogCapture.h"

#include "gui/bridge/GuiIO.h"

#include "engine/core/KivoEngine.h"

#include <QLoggingCategory>
#include <QMetaMethod>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One bridge on a fake engine of its own. The engine is declared first because the bridge takes
// its address: it is built before the bridge and destroyed after it.
struct Bridge
{
    FakeKivoEngine engine;
    GuiIO io{&engine, nullptr, nullptr, nullptr};

    // Expects exactly one queued item and hands it over. A wrong count is recorded as a failure
    // but does not stop the test, so an empty queue yields a default item instead of calling
    // front() on an empty vector.
    QueueItem only()
    {
        auto items = engine.takeItems();
        EXPECT_EQ(items.size(), 1u);
        return items.empty() ? QueueItem() : std::move(items.front());
    }
};

// Lists the type names of the filled argument slots. Unused slots have a null type name and are
// skipped, so the item of read(4) gives a list with one name.
QStringList typeNames(const QueueItem& item)
{
    QStringList names;
    for (const auto& argument : item.arguments())
        if (argument.typeName)
            names << QString::fromLatin1(argument.typeName);
    return names;
}

// Rebuilds a stored argument as a QVariant from its type name and raw data pointer. The variant
// holds its own copy of the value. The name must be known to QMetaType, otherwise the id is 0 and
// the variant comes out invalid.
QVariant argumentValue(const QueueItem& item, int index)
{
    const auto& argument = item.arguments().at(index);
    return QVariant(QMetaType::type(argument.typeName), argument.data);
}

// The engine slot that invokeMethod would pick for the item: the same name
// and, argument by argument, the same meta-type (as typedefs resolve).
bool engineTakes(const QMetaObject& meta, const QString& name, const QStringList& types, bool* nameExists)
{
    *nameExists = false;
    // Starts at 0 and not at methodOffset(), so inherited methods are searched too.
    for (int i = 0; i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        if (QString::fromLatin1(method.name()) != name)
            continue;
        *nameExists = true;
        // A mismatch moves on to the next method instead of giving up, because a name can occur
        // several times: as overloads, and once more for each default argument, since moc lists a
        // slot with defaults again with fewer parameters.
        if (method.parameterCount() != types.size())
            continue;
        // Both sides are turned into meta-type ids before comparing. Custom type names therefore
        // have to be registered before this function is called; an unregistered one has no id of
        // its own to compare.
        bool same = true;
        for (int p = 0; p < types.size() && same; ++p)
            same = QMetaType::type(method.parameterTypes().at(p)) == QMetaType::type(types.at(p).toLatin1());
        if (same)
            return true;
    }
    // With nameExists set, this means the slot is there but takes other types; with it unset,
    // there is no method of that name. The caller treats the two cases differently.
    return false;
}

// Qt's own name for size_t, asked for at run time because it depends on the platform: "ulong"
// where size_t is unsigned long, "qulonglong" where it is unsigned long long. A literal in the
// table would hold on only some platforms.
const char* const SizeType = QMetaType::typeName(qMetaTypeId<size_t>());

// One row of the action table. The types must cover all filled slots, but the values may be fewer:
// only as many leading arguments as there are values get compared. The rows with a size_t handle
// leave the values empty and so check types alone.
struct ActionCase
{
    const char* action;
    std::function<void(GuiIO&)> call;
    const char* slot;
    QStringList types;
    QVariantList values; // the fixed and passed arguments, in order
    int notify = QueueNotify::DEFAULT;
};

// The slot name often differs from the action, as with saveFile and "save". Some values are added
// by the bridge and not passed by the caller: connect() gets an address and queues it with true,
// and setLiveUpdate(true) queues false before the passed true. A new action needs a row here to be
// covered by both table tests.
std::vector<ActionCase> actionCases()
{
    const QString s = QStringLiteral("QString");
    const QString size = QLatin1String(SizeType);
    // The lambdas below capture this by value, because they run after this function has returned.
    // importFirmware is expected to turn it into the plain path "/tmp/fw/a.kfw" and to drop the
    // https URL beside it.
    const QUrl local = QUrl::fromLocalFile(QStringLiteral("/tmp/fw/a.kfw"));
    return {
        {"connect", [](GuiIO& io) { io.connect("02:00:00:00:00:01"); }, "connect", {s, "bool"}, {"02:00:00:00:00:01", true}},
        {"connectWithoutOpening", [](GuiIO& io) { io.connectWithoutOpening("m"); }, "connectWithoutOpening", {s}, {"m"}},
        {"disconnectRemoteConnection", [](GuiIO& io) { io.disconnectRemoteConnection(); }, "disconnectRemoteConnection", {"bool"}, {false}},
        {"deviceSearch()", [](GuiIO& io) { io.deviceSearch(); }, "deviceSearch", {s}, {QString()}},
        {"forgetDevice", [](GuiIO& io) { io.forgetDevice("m"); }, "forgetDevice", {s}, {"m"}},
        {"repairDevice", [](GuiIO& io) { io.repairDevice("m"); }, "repairDevice", {s}, {"m"}},
        {"setFriendlyName", [](GuiIO& io) { io.setFriendlyName("n"); }, "setFriendlyName", {s}, {"n"}},
        {"reboot", [](GuiIO& io) { io.reboot(); }, "reboot", {}, {}},
        {"runBluetoothBenchmark", [](GuiIO& io) { io.runBluetoothBenchmark(1, 2, 3); }, "runBluetoothBenchmark", {"uint", "uint", "uint"}, {1u, 2u, 3u}},
        {"openFile", [](GuiIO& io) { io.openFile("f.kci"); }, "open", {s}, {"f.kci"}},
        {"close", [](GuiIO& io) { io.close(4); }, "close", {size}, {}},
        {"saveFile", [](GuiIO& io) { io.saveFile(4); }, "save", {size}, {}},
        {"saveFileAs", [](GuiIO& io) { io.saveFileAs(4, "x.csv"); }, "saveAs", {size, s}, {}},
        {"createBundleFile", [local](GuiIO& io) { io.createBundleFile("b.kcb", {local}, {}); }, "createBundleFileFromGui", {s, "QList<QUrl>", "QList<QUrl>"}, {"b.kcb"}},
        {"openWriteCloseBundleFile", [](GuiIO& io) { io.openWriteCloseBundleFile("b.kcb"); }, "openWriteCloseBundleFile", {s}, {"b.kcb"}},
        {"dumpParameters", [](GuiIO& io) { io.dumpParameters(4); }, "dumpParameters", {size}, {}},
        {"read", [](GuiIO& io) { io.read(4); }, "read", {size}, {}},
        {"write", [](GuiIO& io) { io.write(4); }, "write", {size}, {}},
        {"rebootInNormalMode", [](GuiIO& io) { io.rebootInNormalMode(); }, "rebootAndRead", {}, {}},
        {"setLiveUpdate", [](GuiIO& io) { io.setLiveUpdate(true); }, "setLiveUpdate", {"bool", "bool"}, {false, true}},
        {"setTemporaryAccessLevel", [](GuiIO& io) { io.setTemporaryAccessLevel(8); }, "setTemporaryAccessLevel", {"int"}, {8}},
        {"migrateConfiguration()", [](GuiIO& io) { io.migrateConfiguration(4); }, "migrateConfiguration", {size, s}, {}},
        {"checkIfConfigOversized", [](GuiIO& io) { io.checkIfConfigOversized(4); }, "checkIfConfigOversized", {"uint"}, {4u}},
        {"addChannel", [](GuiIO& io) { io.addChannel(4, 6, 0, true); }, "addChannel", {"uint", "uint", "uint", "bool"}, {4u, 6u, 0u, true}},
        {"deleteChannel", [](GuiIO& io) { io.deleteChannel(4, -1, 9, 2, false); }, "deleteChannel", {"uint", "int", "uint", "uint", "bool"}, {4u, -1, 9u, 2u, false}},
        {"updatePosition", [](GuiIO& io) { io.updatePosition(4, 9); }, "updatePosition", {"uint", "uint"}, {4u, 9u}},
        {"infoScreenForFunctionAndProfiles", [](GuiIO& io) { io.infoScreenForFunctionAndProfiles("i"); }, "infoScreenForFunctionAndProfiles", {s}, {"i"}},
        {"clearStore", [](GuiIO& io) { io.clearStore(); }, "clearStore", {}, {}},
        {"storeChairConfig", [](GuiIO& io) { io.storeChairConfig(2); }, "storeChairConfig", {"uint"}, {2u}},
        {"restoreChairConfig", [](GuiIO& io) { io.restoreChairConfig(2); }, "restoreChairConfig", {"uint"}, {2u}},
        {"deleteChairConfig", [](GuiIO& io) { io.deleteChairConfig(2); }, "deleteChairConfig", {"uint"}, {2u}},
        {"resetToOEMDefaults", [](GuiIO& io) { io.resetToOEMDefaults(); }, "restoreOEMDefaults", {}, {}},
        {"upgrade", [](GuiIO& io) { io.upgrade("SN1"); }, "firmwareUpgradeNode", {s}, {"SN1"}},
        {"upgradeAll", [](GuiIO& io) { io.upgradeAll(); }, "firmwareUpgradeAll", {}, {}},
        {"rebootInFirmwareUpgradeMode", [](GuiIO& io) { io.rebootInFirmwareUpgradeMode(); }, "rebootInFirmwareUpgradeMode", {}, {}},
        {"importFirmware", [local](GuiIO& io) { io.importFirmware({local, QUrl("https://example.org/b.kfw")}); }, "importFirmware", {"QStringList"}, {QStringList{"/tmp/fw/a.kfw"}}},
        {"configureALCTuning", [](GuiIO& io) { io.configureALCTuning(); }, "configureALCTuning", {}, {}},
        {"startALCTuning", [](GuiIO& io) { io.startALCTuning(); }, "startALCTuning", {}, {}},
        {"configureGyroTuning", [](GuiIO& io) { io.configureGyroTuning(); }, "configureGyroTuning", {}, {}},
        {"startGyroTuning", [](GuiIO& io) { io.startGyroTuning(); }, "startGyroTuning", {}, {}},
        {"startSipAndPuffTuning", [](GuiIO& io) { io.startSipAndPuffTuning(); }, "startSipAndPuffTuning", {}, {}},
        {"startJoystickShaping", [](GuiIO& io) { io.startJoystickShaping(3); }, "startJoystickShaping", {"uchar"}, {}},
        {"queuedInterruptChairTuning", [](GuiIO& io) { io.queuedInterruptChairTuning(); }, "interruptChairTuning", {}, {}, QueueNotify::MUTE},
        {"clearLog", [](GuiIO& io) { io.clearLog(); }, "clearLog", {}, {}},
        {"resetStats", [](GuiIO& io) { io.resetStats("g"); }, "resetStats", {s}, {"g"}},
        {"exportLogs", [](GuiIO& io) { io.exportLogs(); }, "exportLogs", {}, {}},
        {"setLanguage", [](GuiIO& io) { io.setLanguage("de_DE"); }, "setLanguage", {s}, {"de_DE"}},
        {"checkForUpdates", [](GuiIO& io) { io.checkForUpdates(); }, "checkForUpdates", {}, {}},
        {"applicationWantsToClose", [](GuiIO& io) { io.applicationWantsToClose(); }, "applicationWantsToClose", {}, {}},
    };
}

} // namespace

TEST(GuiIOEnqueue, ReadCarriesTheHandleAsSizeTypeInTheFirstOfTenSlotsWithDefaultOptions)
{
    Bridge bridge;
    bridge.io.read(7);
    const QueueItem item = bridge.only();
    EXPECT_EQ(item.name(), QStringLiteral("read"));
    // Stops the test on a wrong size, since the lines below index the slots directly.
    ASSERT_EQ(item.arguments().size(), size_t(QueueItem::ArgumentSlots));
    // Compares the text of the names, not the pointers. The cast on the next line relies on this
    // type being right.
    EXPECT_STREQ(item.arguments()[0].typeName, SizeType);
    EXPECT_EQ(*static_cast<const size_t*>(item.arguments()[0].data), 7u);
    // Slots 1 and up must be null in both fields; typeNames() depends on that to find where the
    // arguments end.
    for (int i = 1; i < QueueItem::ArgumentSlots; ++i) {
        EXPECT_EQ(item.arguments()[i].data, nullptr);
        EXPECT_EQ(item.arguments()[i].typeName, nullptr);
    }
    EXPECT_EQ(item.priority(), QueuePriority::DEFAULT);
    EXPECT_EQ(item.notify(), QueueNotify::DEFAULT);
    EXPECT_FALSE(item.hasFunction());
    // The fake records one flag per enqueued item, so this also confirms a single enqueue, made
    // without asking for uniqueness.
    EXPECT_EQ(bridge.engine.uniqueFlags(), std::vector<bool>{false});
}

TEST(GuiIOEnqueue, LogsTheCallAsWrittenOnlyWhenEngineDebugIsOn)
{
    Bridge bridge;
    LogCapture capture("log.engine");
    // Filter rules apply to the whole process, so the test sets them explicitly for each half
    // instead of relying on what was there.
    QLoggingCategory::setFilterRules(QStringLiteral("log.engine.debug=false"));
    bridge.io.read(7);
    EXPECT_TRUE(capture.messages().isEmpty());
    QLoggingCategory::setFilterRules(QStringLiteral("log.engine.debug=true"));
    bridge.io.read(7);
    bridge.io.queuedInterruptChairTuning();
    // Comes before the assertions because a failing ASSERT returns at once and would leave the
    // debug rule on for later tests.
    QLoggingCategory::setFilterRules(QString());
    ASSERT_EQ(capture.messages().size(), 2);
    // The logged text is the call as written in the source: it shows the word handle and not the
    // value 7. The number after the @ may vary.
    EXPECT_TRUE(capture.messages().at(0).contains(
        QRegularExpression(QStringLiteral("^GuiIO::read@\\d+ ENQUEUE_IN_ENGINE macro: m_engine->read\\(handle\\)$"))))
        << capture.messages().at(0).toStdString();
    EXPECT_TRUE(capture.messages().at(1).endsWith(
        QStringLiteral("ENQUEUE_IN_ENGINE macro: m_engine->interruptChairTuning() [QueueNotify::MUTE]")))
        << capture.messages().at(1).toStdString();
    // Three items for two log lines: the read made while debug was off was queued as well, so
    // logging has no influence on queueing.
    EXPECT_EQ(bridge.engine.takeItems().size(), 3u);
}

// Equal name and equal argument must not merge the calls. Both flags are false, so the bridge does
// not ask the queue to drop a duplicate.
TEST(GuiIOEnqueue, TwoEqualActionsBecomeTwoTasks)
{
    Bridge bridge;
    bridge.io.read(3);
    bridge.io.read(3);
    EXPECT_EQ(bridge.engine.takeItems().size(), 2u);
    EXPECT_EQ(bridge.engine.uniqueFlags(), (std::vector<bool>{false, false}));
}

TEST(GuiIOActions, EachActionEnqueuesItsEngineSlotWithTypedAndFixedArguments)
{
    for (const ActionCase& c : actionCases()) {
        SCOPED_TRACE(c.action);
        // A fresh bridge for each row, so that only() counts just the item of this action.
        Bridge bridge;
        c.call(bridge.io);
        const QueueItem item = bridge.only();
        EXPECT_EQ(item.name(), QLatin1String(c.slot));
        EXPECT_EQ(typeNames(item), c.types);
        EXPECT_EQ(item.notify(), c.notify);
        EXPECT_EQ(item.priority(), QueuePriority::DEFAULT);
        // Runs over the expected values, not over the types, so a row without values passes this
        // loop untested.
        for (int i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(argumentValue(item, i), c.values.at(i)) << "argument " << i;
    }
}

TEST(GuiIOActions, EverySlotTheEngineHasTakesTheArgumentTypesTheBridgeStores)
{
    // engineTakes() compares meta-type ids, so the engine's types have to be registered before the
    // first lookup.
    KivoEngine::registerMetaTypes();
    QStringList missing;
    for (const ActionCase& c : actionCases()) {
        SCOPED_TRACE(c.action);
        bool nameExists = false;
        const bool takes = engineTakes(KivoEngine::staticMetaObject, QLatin1String(c.slot), c.types, &nameExists);
        // A name the engine lacks is only collected, while a name it has with other argument types
        // is a failure.
        if (!nameExists) {
            missing << QLatin1String(c.slot);
            continue;
        }
        EXPECT_TRUE(takes) << c.slot << "(" << c.types.join(',').toStdString() << ") is not an engine slot";
    }
    // The slots still to come show here rather than failing.
    std::cout << "engine slots not there yet: " << missing.join(' ').toStdString() << std::endl;
    // read and open must be present. Without these two checks the test would also pass if no slot
    // name were found at all.
    EXPECT_FALSE(missing.contains(QStringLiteral("read")));
    // A handle stored as a 64-bit "qulonglong" would find no slot here: the
    // engine's size_t is another meta-type on this platform.
    bool exists = false;
    // Where size_t is itself unsigned long long, "qulonglong" is the right type and the check
    // would be wrong, so it is left out there.
    if (QMetaType::type("size_t") != QMetaType::ULongLong) {
        EXPECT_FALSE(engineTakes(KivoEngine::staticMetaObject, QStringLiteral("read"), {"qulonglong"}, &exists));
    }
    EXPECT_FALSE(missing.contains(QStringLiteral("open")));
}

TEST(GuiIOActions, ImportFirmwareWithoutLocalFilesStillEnqueuesAnEmptyList)
{
    Bridge bridge;
    // Neither URL counts as a local file: one has the https scheme, and the other has no scheme at
    // all, while QUrl requires "file". The task is queued all the same, with nothing in its list.
    bridge.io.importFirmware({QUrl(QStringLiteral("https://example.org/a.kfw")), QUrl(QStringLiteral("b.kfw"))});
    const QueueItem item = bridge.only();
    EXPECT_EQ(argumentValue(item, 0).toStringList(), QStringList());
}

TEST(GuiIOActions, CrashEnqueuesAMutedFunctionWithoutALogLine)
{
    Bridge bridge;
    LogCapture capture("log.engine");
    // Debug output is switched on so that the empty capture at the end proves the action logs
    // nothing, and is not just the effect of a filter.
    QLoggingCategory::setFilterRules(QStringLiteral("log.engine.debug=true"));
    bridge.io.crash();
    QLoggingCategory::setFilterRules(QString());
    const QueueItem item = bridge.only();
    // The item carries a function in place of a slot name with arguments. The test looks only at
    // its properties and does not call it.
    EXPECT_EQ(item.name(), QStringLiteral("functor"));
    EXPECT_TRUE(item.hasFunction());
    EXPECT_EQ(item.notify(), QueueNotify::MUTE);
    EXPECT_TRUE(typeNames(item).isEmpty());
    EXPECT_TRUE(capture.messages().isEmpty());
}

// The direct counterpart of queuedInterruptChairTuning(): the engine method has run by the time
// the call returns, and nothing goes through the queue, so it does not wait behind queued tasks.
TEST(GuiIOActions, InterruptIsCalledDirectlyWithoutAQueueItem)
{
    Bridge bridge;
    bridge.io.interruptChairTuning();
    EXPECT_EQ(bridge.engine.interruptCalls, 1);
    EXPECT_TRUE(bridge.engine.takeItems().empty());
}
