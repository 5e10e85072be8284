/*
 * Turns hand-made event records into log entries and active errors, then checks the types, texts,
 * flags and signals they derive, with names and messages looked up in the sample metadata
 * database. A record goes through record(), is adjusted where a case needs it, and is wrapped by
 * logEntry(), since toString() and eventData() work only on an entry that a shared pointer owns.
 * The fixture stops a test when the database is not open. The last test changes Qt's process-wide
 * default locale and leaves it at US English.
 */
#include "KivoCommon/PackedTimestamp.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/system/ActiveError.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/SystemLog.h"
#include "tests/common/system/SystemTestSupport.h"
#include "tests/support/SampleQdx.h"

#include <QLocale>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>

using Kivo::ActiveError;
using Kivo::EventBase;
using Kivo::EventLogRecord;
using Kivo::SystemLog;

namespace {

// The fixed values matter to the tests: 250 milliseconds give the " (ms: 250)" text, and hardware
// variant 60 is the one the sample database names "IOA". Tests that need other flags change the
// record before it is wrapped.
EventLogRecord record(uint8_t code, uint8_t subcode, uint32_t seconds, bool clockSet,
                      std::vector<uint8_t> data = {})
{
    EventLogRecord r;
    r.code = code;
    r.subcode = subcode;
    r.seconds = seconds;
    r.milliseconds = 250;
    r.clockSet = clockSet;
    r.shown = true;
    r.hardwareVariant = 60;
    r.data = std::move(data);
    return r;
}

std::shared_ptr<SystemLog> logEntry(EventLogRecord r, int sortOrder = 0)
{
    return std::make_shared<SystemLog>(std::move(r), sortOrder);
}

class LogEntries : public ::testing::Test
{
protected:
    // A fatal failure in SetUp() makes the test framework skip the test body, so no test compares
    // texts against a database that did not open.
    void SetUp() override { ASSERT_TRUE(KivoTest::sampleQdx().isOpen()); }
};

} // namespace

TEST_F(LogEntries, EventTypeZeroIsGeneralAndEveryOtherTypeAnError)
{
    struct Case { uint8_t code; uint8_t subcode; EventBase::KivoEventType type; bool isError; int id; };
    // For a known event the expected id is code * 100 + subcode, so 2.43 gives 243. The unknown
    // pair 200.9 gives 0 instead of 20009. A known event without a type counts as an error, while
    // an unknown one counts as general.
    const Case cases[] = {
        {6, 0, EventBase::General, false, 600}, // type 0
        {1, 0, EventBase::Error, true, 100},    // type 1
        {2, 43, EventBase::Error, true, 243},   // type 2
        {6, 1, EventBase::Error, true, 601},    // no type
        {200, 9, EventBase::General, false, 0}, // unknown to the database
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.code) << "." << int(c.subcode));
        const auto entry = logEntry(record(c.code, c.subcode, 0, true));
        EXPECT_EQ(entry->type(), c.type);
        EXPECT_EQ(entry->isError(), c.isError);
        EXPECT_EQ(entry->eventId(), c.id);
        EXPECT_EQ(entry->property("type").toInt(), int(c.type));
    }
    const auto known = logEntry(record(6, 0, 0, true));
    EXPECT_EQ(known->name(), QStringLiteral("Clock set"));
    EXPECT_EQ(known->message(), QStringLiteral("The chair's clock was set."));
    EXPECT_EQ(known->objectName(), QStringLiteral("600"));
    EXPECT_TRUE(logEntry(record(200, 9, 0, true))->name().isEmpty());
}

TEST_F(LogEntries, EventDataIsUpperCaseHexAndFormattedByTheDatabase)
{
    // Two digits are written for each byte in record order, leading zeros kept: 0x0A, 0x1B becomes
    // 0x0A1B. Without data just the prefix remains.
    EXPECT_EQ(logEntry(record(6, 2, 0, true, {0x0A, 0x1B}))->eventDataText(), QStringLiteral("0x0A1B"));
    const auto empty = logEntry(record(6, 2, 0, true));
    EXPECT_EQ(empty->eventDataText(), QStringLiteral("0x"));
    EXPECT_EQ(empty->eventData(), QByteArray());
    const auto formatted = logEntry(record(6, 2, 0, true, {1, 2, 3}));
    EXPECT_EQ(formatted->eventFormatData(), QStringLiteral("bytes 3"));
    EXPECT_EQ(formatted->eventData(), QByteArray("\x01\x02\x03", 3));
    EXPECT_EQ(formatted->module(), QStringLiteral("IOA"));
}

TEST_F(LogEntries, WithoutASetClockTheTimeIsTheSpanSinceTheReset)
{
    const KivoTest::PlaceholderTranslator translator;
    // 90061 seconds are 86400 + 3600 + 60 + 1, hence 1 day and 01:01:01.
    auto r = record(6, 0, 90061, false);
    r.shown = false;
    r.firstPowerUp = true;
    const auto entry = logEntry(std::move(r));
    EXPECT_EQ(entry->timestamp(), QStringLiteral("reset 1 day(s) 01:01:01"));
    EXPECT_EQ(entry->grouping(), QStringLiteral("@Lost time"));
    EXPECT_TRUE(entry->isHidden());
    EXPECT_TRUE(entry->isFirstPower());
    // toString() prints the same seconds as a date although the clock was not set: one day and
    // 01:01:01 after the start of 2010/01/01.
    EXPECT_EQ(entry->toString(), QStringLiteral("2010/01/02 01:01:01, 6:0 Clock set:The chair's clock was set. (600)"));
}

TEST_F(LogEntries, MillisecondsAreShownFromTheEngineeringLevelOn)
{
    const QDateTime utc(QDate(2011, 3, 4), QTime(5, 6, 7, 250), Qt::UTC);
    // Records count whole seconds from the packed timestamp epoch. The division drops the 250
    // milliseconds, so those shown later come from the record's own field.
    const uint32_t seconds = uint32_t((utc.toMSecsSinceEpoch() - kPackedTimestampEpochMs) / 1000);
    // The expected text uses the system's locale and time zone, as the entry does, so the test
    // holds wherever it runs.
    const QString local = QLocale::system().toString(utc.toLocalTime(), QLocale::ShortFormat);
    {
        const KivoTest::AccessLevelScope oem(32);
        EXPECT_EQ(logEntry(record(6, 0, seconds, true))->timestamp(), local);
    }
    const KivoTest::AccessLevelScope engineering(64);
    const auto entry = logEntry(record(6, 0, seconds, true));
    EXPECT_EQ(entry->timestamp(), local + QStringLiteral(" (ms: 250)"));
    EXPECT_FALSE(entry->grouping().isEmpty());
    // The group title of entries without a set clock starts with '@' under the placeholder
    // translator ("@Lost time"); a record with a set clock must not land there.
    EXPECT_FALSE(entry->grouping().startsWith(QLatin1Char('@')));
}

TEST_F(LogEntries, ARecordWithoutATimeHasNoTimeTexts)
{
    auto r = record(6, 0, 0, true);
    r.hasTimeStamp = false;
    // In a record with a time this setting goes with a hidden entry. Here it must have no effect,
    // as the last check shows.
    r.shown = false;
    const auto entry = logEntry(std::move(r));
    EXPECT_EQ(entry->toString(), QStringLiteral("---"));
    EXPECT_TRUE(entry->timestamp().isEmpty());
    EXPECT_TRUE(entry->grouping().isEmpty());
    EXPECT_FALSE(entry->isHidden()); // the flags stay as they were
}

TEST_F(LogEntries, ReadersOfAnEntryNoSharedPointerOwnsThrow)
{
    // An object on the stack has no shared pointer owner, which is what makes these two readers
    // throw.
    const SystemLog entry(record(6, 0, 0, true, {1}), 0);
    EXPECT_THROW(entry.toString(), std::bad_weak_ptr);
    EXPECT_THROW(entry.eventData(), std::bad_weak_ptr);
    EXPECT_EQ(entry.eventDataText(), QStringLiteral("0x01")); // properties need no owner
}

TEST_F(LogEntries, ALogSortsGreatestSortOrderFirst)
{
    std::vector<std::shared_ptr<SystemLog>> log;
    for (int order : {1, 3, 0, 2})
        log.push_back(logEntry(record(6, 0, 0, true), order));
    std::sort(log.begin(), log.end(), Kivo::systemLogBySortOrderDescending);
    std::vector<int> orders;
    for (const auto& entry : log)
        orders.push_back(entry->sortOrder());
    EXPECT_EQ(orders, (std::vector<int>{3, 2, 1, 0}));
}

TEST_F(LogEntries, ActiveErrorsNameTheirModuleWithoutKeepingItAlive)
{
    auto node = KivoTest::node(5, 4711, 60);
    // The record is code 1, subcode 0, node address 5. The raw code 0x0001 therefore carries the
    // code in its low byte.
    const auto error = std::make_shared<ActiveError>(Kivo::ActiveErrorRecord{1, 0, 5}, node);
    EXPECT_EQ(error->module(), QStringLiteral("IOA"));
    EXPECT_EQ(error->address(), 5);
    EXPECT_EQ(error->property("address").toInt(), 5);
    EXPECT_EQ(error->rawCode(), 0x0001);
    EXPECT_EQ(error->grouping(), QStringLiteral("gui.screens.chair_log.title.active_errors"));
    EXPECT_TRUE(error->isError());
    EXPECT_EQ(error->toString(), QStringLiteral("1:0 %1:%2 (100)").arg(error->name(), error->message()));
    EXPECT_FALSE(error->name().isEmpty());
    EXPECT_EQ(error->node(), node);
    // This releases the last owner. An error that held its node by a shared pointer would still
    // return it below.
    node.reset();
    EXPECT_EQ(error->node(), nullptr);

    // Without a node there is no variant to name a module from. Being active does not make an
    // event an error either: 6.0 has type 0 and stays general.
    const auto orphan = std::make_shared<ActiveError>(Kivo::ActiveErrorRecord{6, 0, 9}, nullptr);
    EXPECT_TRUE(orphan->module().isEmpty());
    EXPECT_FALSE(orphan->isError());
}

TEST_F(LogEntries, SetModuleSignalsOnlyAChange)
{
    const auto entry = logEntry(record(6, 0, 0, true));
    QSignalSpy spy(entry.get(), &EventBase::moduleChanged);
    // The entry already took "IOA" from its hardware variant, so this call changes nothing,
    // returns false and emits nothing. The one counted signal is from the next call.
    EXPECT_FALSE(entry->setModule(QStringLiteral("IOA")));
    EXPECT_TRUE(entry->setModule(QStringLiteral("Other")));
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(LogEntries, EventTextsFollowTheLanguageAfterTheyWereReadInAnother)
{
    // Each language is read twice: the second read of each comes from the cache.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A new entry is made on each call, so the name is looked up under the default locale of that
    // moment and not kept from an earlier entry.
    const auto english = [] { return logEntry(record(1, 0, 0, true))->name(); };
    const auto german = [] {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString name = logEntry(record(1, 0, 0, true))->name();
        // English is put back before returning, so the next english() call and the tests that run
        // later do not see German.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        return name;
    };
    EXPECT_EQ(english(), QStringLiteral("Power on"));
    EXPECT_EQ(german(), QStringLiteral("Eingeschaltet"));
    EXPECT_EQ(english(), QStringLiteral("Power on"));
    EXPECT_EQ(german(), QStringLiteral("Eingeschaltet"));
    // The module names share the cache's scopes.
    EXPECT_EQ(logEntry(record(1, 0, 0, true))->module(), QStringLiteral("IOA"));
}
