// The home page's statistics figures (a table on the counters alone), and
// the home page's and the document title's data types bound to documents of
// a real engine that never starts: what they show and how they follow the
// document's signals.
#include "gui/home/HomeScreenData.h"
#include "gui/home/HomeStatistics.h"
#include "gui/home/MenuTabsData.h"

#include "tests/common/system/ImageTestSupport.h"
#include "tests/common/system/SystemTestSupport.h"

#include "engine/core/KivoEngine.h"

#include "KivoCommon/PackedTimestamp.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/Statistic.h"
#include "KivoCommon/system/System.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// Every "unknown" expectation compares with this raw translation key, so these tests need to run
// with no translator installed that turns it into words.
const QString Unknown = QStringLiteral("gui.general.unknown");

// A negative hour count gives a date ahead of now: -30 adds 108000 seconds. The product is taken
// in 64 bits, so large counts do not overflow int.
QByteArray stampHoursAgo(const QDateTime& now, int hours)
{
    return toPackedTimestamp(now.addSecs(-qint64(hours) * 3600));
}

// One row of the table: the counters and battery date go in, the four figure texts come out. The
// row's text names it in the trace when it fails.
struct FiguresCase
{
    const char* what;
    std::vector<HomeStatistics::Counter> counters;
    std::optional<int> batteryHoursAgo; // none: the set lacks the battery date
    QStringList expected;               // drive, average, cycles, charging
};

// The order here must match that of the expected lists, since the two are compared position by
// position. The drive time's label is left out; it has a test of its own.
QStringList texts(const HomeStatistics& figures)
{
    return {figures.driveTime, figures.averageDriveTime, figures.numberOfChargeCycles,
            figures.batteryChargingHoursPerDay};
}

} // namespace

TEST(HomeStatistics, FiguresFromTheCountersAndTheBatteryDate)
{
    // A fixed time serves both to make the stamp and to compute from it, so the age of the battery
    // is exact and the day limits can be tested to the hour.
    const QDateTime now = QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
    // The locale is passed in, so the grouping comma and decimal point expected below do not
    // depend on the machine's settings.
    const QLocale english(QLocale::English, QLocale::NewZealand);
    // Pairs of counter id and value. 34: 5500 s is 1.53 h, shown as 2. 54: 7199 s is 1.9997 h,
    // shown as 2.0. 39: 12.7 cycles are cut to 12. 36: 7200 s of charging is 2 h, and over 48
    // hours, or 2 days, that makes 1.0 a day.
    const std::vector<HomeStatistics::Counter> sample = {{34, 5500}, {54, 7199}, {39, 12.7}, {36, 7200}};
    // The limits are tested from both sides: 5399 s is 1.4997 h and rounds down to 1, and 23 hours
    // give no per-day figure where 24 hours give 2 h / 1 day = 2.0. In the row with doubled ids,
    // taking the later values would give 10 hours instead of 1. In the last row 20000 h over 3
    // days is 6,666.7.
    const std::vector<FiguresCase> cases = {
        {"hours rounded, average to a tenth, cycles truncated, 2 h over 2 days", sample, 48, {"2", "2.0", "12", "1.0"}},
        {"an average of 01:30:00 is an hour and a half", {{54, 5400}, {36, 7200}}, 48, {Unknown, "1.5", Unknown, "1.0"}},
        {"without the charging counter every figure is unknown",
         {{34, 5500}, {54, 7199}, {39, 12.7}}, 48, {Unknown, Unknown, Unknown, Unknown}},
        {"a battery date under a day old has no per-day figure", sample, 10, {"2", "2.0", "12", Unknown}},
        {"23 whole hours are still under a day", sample, 23, {"2", "2.0", "12", Unknown}},
        {"one whole day", sample, 24, {"2", "2.0", "12", "2.0"}},
        {"a battery date ahead of now", sample, -30, {"2", "2.0", "12", Unknown}},
        {"no battery date in the program", sample, std::nullopt, {"2", "2.0", "12", Unknown}},
        {"no charging time yet", {{34, 5500}, {54, 7199}, {39, 12.7}, {36, 0}}, 48, {"2", "2.0", "12", Unknown}},
        {"5399 s rounds to one hour", {{34, 5399}, {36, 7200}}, 48, {"1", Unknown, Unknown, "1.0"}},
        {"the first counter of an id counts",
         {{34, 3600}, {34, 36000}, {36, 7200}, {36, 1}}, 48, {"1", Unknown, Unknown, "1.0"}},
        {"digit grouping of the locale", {{34, 3600.0 * 12345}, {39, 23456}, {36, 3600.0 * 20000}}, 72,
         {"12,345", Unknown, "23,456", "6,666.7"}},
    };
    for (const FiguresCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<QByteArray> stamp;
        // Without an age the optional stays empty, which is a different input from a stamp that is
        // present but holds no bytes.
        if (c.batteryHoursAgo)
            stamp = stampHoursAgo(now, *c.batteryHoursAgo);
        EXPECT_EQ(texts(HomeStatistics::compute(c.counters, stamp, now, english)), c.expected);
    }
}

TEST(HomeStatistics, TheDriveTimesWordFollowsItsNumber)
{
    QTranslator english;
    // Asserted before the translator is installed, so a failed load ends the test without leaving
    // anything installed. Without the catalogue the words below could not be compared.
    ASSERT_TRUE(english.load(QStringLiteral("kivostudiopc-en_NZ"), QStringLiteral(KIVO_I18N_DIR)));
    QCoreApplication::installTranslator(&english);
    const QDateTime now = QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
    // The word goes by the rounded number, not by the seconds: 5399 s shows as 1 and takes the
    // singular, while 0 and 2 take the plural.
    const struct
    {
        double seconds;
        const char* label;
    } cases[] = {{3600, "hour driving"}, {5399, "hour driving"}, {0, "hours driving"}, {7200, "hours driving"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        // Counter 36 has to be there even though only the label is checked, because without it
        // every figure is unknown. The missing battery date affects the per-day figure alone.
        EXPECT_EQ(HomeStatistics::compute({{34, c.seconds}, {36, 7200}}, std::nullopt, now).driveTimeLabel,
                  QString::fromLatin1(c.label));
    }
    EXPECT_EQ(HomeStatistics::unknown().driveTimeLabel, QStringLiteral("hours driving"));
    // Translators are installed for the whole application, so this one must go again before other
    // tests compare raw keys.
    QCoreApplication::removeTranslator(&english);
}

TEST(HomeStatistics, ABatteryDateThatDoesNotDecodeIsUnknown)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The stamp is given but empty. It must end in the same unknown text as a missing stamp.
    const HomeStatistics figures = HomeStatistics::compute({{36, 7200}}, QByteArray(), now);
    EXPECT_EQ(figures.batteryChargingHoursPerDay, Unknown);
    // The stamp's certificate identity after the time is not part of the date.
    const QByteArray withWriter = stampHoursAgo(now, 48) + QByteArray(20, '\x7f');
    // 2 h over 2 days gives 1.0 in spite of the 20 trailing bytes. The C locale fixes the decimal
    // point.
    EXPECT_EQ(HomeStatistics::compute({{36, 7200}}, withWriter, now, QLocale::c()).batteryChargingHoursPerDay, "1.0");
}

namespace {

// Definitions for the four counters the figures use, all with scale 1.0, so that the raw numbers a
// test sets are the seconds and cycles the figures are computed from.
Kivo::StatisticDefinitions plainCounters()
{
    Kivo::StatisticDefinitions definitions;
    for (uint32_t id : {34u, 54u, 39u, 36u}) {
        Kivo::StatisticDefinition definition;
        definition.id = id;
        definition.dataType = QStringLiteral("uint32");
        definition.scale = 1.0;
        definitions.push_back(definition);
    }
    return definitions;
}

// Holds an engine with one document from the full image. GoogleTest builds a new fixture for each
// test, so documents that one test adds to its engine are not there in the next.
class HomeDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        system = KivoTest::fullImageSystem();
        engine.addDocument(system);
    }

    // A template because HomeScreenData and MenuTabsData are bound by the same two setters: the
    // engine, then the handle that picks one of its documents.
    template <typename Data>
    void bind(Data& data)
    {
        data.set_kivoEngine(&engine);
        data.set_handle(int(system->handle()));
    }

    // Gives null when the sample program has no such parameter, so callers must check before they
    // use it.
    std::shared_ptr<Kivo::Parameter> stamp(uint32_t baseId) const
    {
        return system->parameterSet()->findParameter(Kivo::PId(baseId, 1, false));
    }

    // Replaces all statistics of the document rather than adding to them. An id needs an entry in
    // plainCounters() to have a definition. No signal is emitted by hand, yet the figures read
    // afterwards are the new ones.
    void setCounters(std::initializer_list<std::pair<uint32_t, uint32_t>> values)
    {
        const Kivo::StatisticDefinitions definitions = plainCounters();
        std::vector<std::shared_ptr<Kivo::Statistic>> statistics;
        for (const auto& value : values)
            statistics.push_back(std::make_shared<Kivo::Statistic>(value.first, value.second, definitions));
        system->setStatistics(std::move(statistics));
    }

    KivoEngine engine; // never started
    std::shared_ptr<Kivo::System> system;
};

} // namespace

TEST_F(HomeDataTest, BoundToADocumentItShowsItsNameErrorsLogSummaryAndStamps)
{
    HomeScreenData data;
    // Before binding, the name is already the unknown text and the models are null, but the
    // figures are empty. Empty means nothing was read, whereas Unknown means a read gave no
    // figure.
    EXPECT_EQ(data.name(), Unknown);
    EXPECT_EQ(data.eventLog(), nullptr);
    EXPECT_EQ(data.configSummaryModel(), nullptr);
    EXPECT_EQ(data.batterySince(), nullptr);
    EXPECT_TRUE(data.driveTime().isEmpty()) << "nothing read yet";
    bind(data);
    EXPECT_EQ(data.name(), system->name());
    EXPECT_EQ(data.activeLogCount(), int(system->activeErrors()->size()));
    // Makes sure the comparison above is not merely zero against zero.
    EXPECT_GT(data.activeLogCount(), 0);
    ASSERT_NE(data.eventLog(), nullptr);
    EXPECT_EQ(data.eventLog()->rowCount(), int(system->eventLog()->size()));
    EXPECT_TRUE(data.eventLog()->roleNames().values().contains("grouping"));
    ASSERT_NE(data.configSummaryModel(), nullptr);
    EXPECT_TRUE(data.configSummaryModel()->roleNames().values().contains("count"));
    for (QObject* proxy : {data.firstCreated(), data.lastModified(), data.drivingSince(), data.batterySince()})
        ASSERT_NE(proxy, nullptr);
    // The full image's program has no dealer stamps: unknown figures.
    EXPECT_EQ(data.driveTime(), Unknown);
}

TEST_F(HomeDataTest, StatisticsAndTheBatteryDateOfTheProgramGiveTheFigures)
{
    std::shared_ptr<Kivo::Parameter> battery = stamp(HomeScreenData::BatterySinceId);
    if (!battery)
        GTEST_SKIP() << "the sample program has no battery date";
    // Set before binding, so the date is in place when the counters arrive. The moments that pass
    // until then leave the age at 2 whole days.
    battery->setBlobValue(stampHoursAgo(QDateTime::currentDateTimeUtc(), 48));
    HomeScreenData data;
    bind(data);
    // Both spies start after binding, so they count only the changes the new counters cause.
    QSignalSpy charging(&data, &HomeScreenData::batteryChargingHoursPerDayChanged);
    QSignalSpy drive(&data, &HomeScreenData::driveTimeChanged);
    setCounters({{34, 5500}, {54, 7199}, {39, 12}, {36, 7200}});
    // The expected texts are built with the default locale, because here no locale can be passed
    // in as it is to compute().
    EXPECT_EQ((QStringList{data.driveTime(), data.averageDriveTime(), data.numberOfChargeCycles(),
                           data.batteryChargingHoursPerDay()}),
              (QStringList{QLocale().toString(2), QLocale().toString(2.0, 'f', 1), QLocale().toString(12),
                           QLocale().toString(1.0, 'f', 1)}));
    // One signal, for the step from the unknown text to 1.0.
    EXPECT_EQ(charging.size(), 1);
    // The same counters again change no text, so no signal.
    setCounters({{34, 5500}, {54, 7199}, {39, 12}, {36, 7200}});
    EXPECT_EQ(drive.size(), 1);
    // A new read without the charging counter: every figure unknown.
    setCounters({{34, 5500}});
    EXPECT_EQ(data.driveTime(), Unknown);
    EXPECT_EQ(data.batteryChargingHoursPerDay(), Unknown);
}

TEST_F(HomeDataTest, ClearedErrorsAndRenamesAreFollowed)
{
    HomeScreenData data;
    bind(data);
    QSignalSpy count(&data, &HomeScreenData::activeLogCountChanged);
    QSignalSpy log(&data, &HomeScreenData::eventLogChanged);
    // The test emits diagnosticsChanged itself after the logs are emptied; the count of one below
    // covers both steps together.
    system->clearLogs(true);
    emit system->diagnosticsChanged();
    EXPECT_EQ(data.activeLogCount(), 0);
    EXPECT_EQ(count.size(), 1);
    EXPECT_EQ(data.eventLog()->rowCount(), 0);
    EXPECT_EQ(log.size(), 0) << "the same proxy shows the new log";

    QSignalSpy summary(&data, &HomeScreenData::configSummaryModelChanged);
    emit system->configSummaryChanged();
    EXPECT_EQ(summary.size(), 1);

    QSignalSpy name(&data, &HomeScreenData::nameChanged);
    // The shown name is the last part of the path, so a new path followed by nameChanged is a
    // rename.
    system->setPath(QStringLiteral("/tmp/renamed.kci"));
    emit system->nameChanged();
    EXPECT_EQ(data.name(), QStringLiteral("renamed.kci"));
    EXPECT_EQ(name.size(), 1);
}

TEST_F(HomeDataTest, AnotherDocumentReplacesTheFirstOnesSignals)
{
    auto other = KivoTest::fullImageSystem();
    other->setPath(QStringLiteral("/tmp/other.kci"));
    engine.addDocument(other);
    HomeScreenData data;
    bind(data);
    // Only the handle changes; the engine stays the same and holds both documents.
    data.set_handle(int(other->handle()));
    EXPECT_EQ(data.name(), QStringLiteral("other.kci"));
    system->setPath(QStringLiteral("/tmp/first-renamed.kci"));
    emit system->nameChanged();
    system->clearLogs(true);
    emit system->diagnosticsChanged();
    EXPECT_EQ(data.name(), QStringLiteral("other.kci")) << "the document shown before is not followed";
    // The errors were cleared in the first document only, so a count above zero is that of the
    // second.
    EXPECT_GT(data.activeLogCount(), 0);
}

TEST_F(HomeDataTest, AHandleOfNoDocumentShowsTheUnknownName)
{
    HomeScreenData home;
    MenuTabsData title;
    home.set_kivoEngine(&engine);
    // The engine does hold a document, the one from SetUp, so this also shows that an unmatched
    // handle does not fall back to it.
    home.set_handle(987654);
    title.set_kivoEngine(&engine);
    title.set_handle(987654);
    EXPECT_EQ(home.name(), Unknown);
    EXPECT_EQ(home.eventLog(), nullptr);
    EXPECT_EQ(title.name(), Unknown);
    EXPECT_TRUE(title.fullPath().isEmpty());
}

TEST_F(HomeDataTest, DocumentTitleFollowsRenamesOfTheDocumentShown)
{
    MenuTabsData title;
    QSignalSpy names(&title, &MenuTabsData::nameChanged);
    QSignalSpy paths(&title, &MenuTabsData::fullPathChanged);
    bind(title);
    EXPECT_EQ(title.name(), system->name());
    EXPECT_EQ(title.fullPath(), system->path());

    // Saved under another name.
    system->setPath(QStringLiteral("/data/configs/Saved as.kci"));
    // This one signal refreshes both the name and the full path.
    emit system->nameChanged();
    EXPECT_EQ(title.name(), QStringLiteral("Saved as.kci"));
    EXPECT_EQ(title.fullPath(), QStringLiteral("/data/configs/Saved as.kci"));
    // Binding may have emitted too, so the count is compared with its value at this point, not
    // with a fixed number.
    const int namesBefore = names.size();
    emit system->nameChanged();
    EXPECT_EQ(names.size(), namesBefore) << "an unchanged name emits nothing";
    // The signal carries the new path as its argument.
    EXPECT_EQ(paths.last().value(0).toString(), title.fullPath());

    // A chair's document: its name, no path.
    auto chair = std::make_shared<Kivo::System>();
    chair->setRemoteChair(QStringLiteral("02:4B:C1:DA:71:13"), QStringLiteral("Power chair A"));
    engine.addDocument(chair);
    title.set_handle(int(chair->handle()));
    EXPECT_EQ(title.name(), QStringLiteral("Power chair A"));
    EXPECT_TRUE(title.fullPath().isEmpty());
    // The file shown before no longer renames the title.
    system->setPath(QStringLiteral("/data/configs/again.kci"));
    emit system->nameChanged();
    EXPECT_EQ(title.name(), QStringLiteral("Power chair A"));
}
