/*
 * Runs KivoQDX's channel lookups against the sample database and compares them with known rows or
 * with plain SQL on the same connection. Beside the answers, the tests watch the cost: a
 * StatementCounter placed on the reader shows whether a repeated question reaches SQLite again.
 * Where it is created matters, since questions asked before it are not counted and may already
 * have filled a cache. Names depend on the default QLocale, which belongs to the whole process, so
 * tests that change it set it back to US English.
 */
#include "KivoCommon/NapiTableData.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "tests/common/qdx/QdxTestSupport.h"
#include "tests/support/SampleQdx.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

using Kivo::ControlIO::VIDRole_Input;
using Kivo::ControlIO::VIDRole_Output;
using Kivo::ControlIO::VirtualId;
using KivoTest::napi;
using KivoTest::napiTable;
using KivoTest::StatementCounter;

namespace {

// Each test gets a reader of its own, so every cache starts empty.
class ChannelLookups : public ::testing::Test
{
protected:
    // The locale is set before the reader is built because the expected names are the English
    // ones. A failed ASSERT here keeps the test body from running, so the bodies can use qdx
    // without checking it.
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        qdx = std::make_unique<KivoQDX>(KivoTest::sampleQdxPath());
        ASSERT_TRUE(qdx->isOpen());
    }

    std::unique_ptr<KivoQDX> qdx;
};

} // namespace

TEST_F(ChannelLookups, ControlIoChannelCarriesItsRow)
{
    const auto first = qdx->channelInstance(1);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->channelReasonId, 8);
    EXPECT_EQ(first->prefix, 1);
    EXPECT_EQ(first->features, 0x2u);
    EXPECT_TRUE(first->hasParameters);
    EXPECT_EQ(first->accessLevel, 0);

    const auto oem = qdx->channelInstance(121);
    ASSERT_TRUE(oem.has_value());
    EXPECT_EQ(oem->features, 0x4u);
    EXPECT_EQ(oem->accessLevel, 32);
    // Channel 124 exists but has no parameters, which differs from a channel that is not there:
    // the optional is filled and only the flag is false.
    const auto withoutParameters = qdx->channelInstance(124);
    ASSERT_TRUE(withoutParameters.has_value());
    EXPECT_FALSE(withoutParameters->hasParameters);
    EXPECT_EQ(qdx->channelInstance(123)->accessLevel, 64);
}

TEST_F(ChannelLookups, AnswersAreCachedNegativeOnesIncluded)
{
    StatementCounter statements(*qdx);
    EXPECT_FALSE(qdx->channelInstance(7).has_value()); // prefix 7 has no control-I/O channel
    // Taken after the first miss: the check for more than 0 proves that the miss really ran a
    // statement, so the equal counts further down mean something.
    const int afterFirst = statements.count();
    EXPECT_GT(afterFirst, 0);
    EXPECT_FALSE(qdx->channelInstance(7).has_value());
    ASSERT_TRUE(qdx->channelInstance(2).has_value());
    // Also covers the second question for prefix 7. It is larger than afterFirst because prefix 2
    // had not been asked for yet, which shows that a remembered miss does not answer for another
    // prefix.
    const int afterPositive = statements.count();
    EXPECT_EQ(qdx->channelInstance(2)->features, 0x4u);
    EXPECT_EQ(statements.count(), afterPositive);
    EXPECT_GT(afterPositive, afterFirst);

    // An empty list is an answer worth keeping as well: the second call for the same variant must
    // not raise the count.
    EXPECT_TRUE(qdx->channelPrefixesForVariant(8, 63).empty()); // a power module has no control-I/O channel
    const int afterVariant = statements.count();
    EXPECT_TRUE(qdx->channelPrefixesForVariant(8, 63).empty());
    EXPECT_EQ(statements.count(), afterVariant);
}

TEST_F(ChannelLookups, ChannelQueriesBindTheirNumbers)
{
    StatementCounter statements(*qdx);
    EXPECT_EQ(qdx->channelPrefixesForVariant(7, 62), (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(qdx->channelPrefixesForVariantAndModuleKey(8, 60, 1), (std::vector<uint8_t>{3, 4}));
    EXPECT_FALSE(qdx->channelVariants(3).empty());
    qdx->channelVariantIndexes(3);
    qdx->metaProfileSortOrder(4242);
    // Five calls on a fresh reader give five statements, one each. This must be an ASSERT because
    // the loop below would prove nothing if a lookup had run no statement.
    ASSERT_EQ(statements.texts().size(), 5);
    // As prepared, before any value is bound: no number of the call is in the text.
    for (const QString& sql : statements.texts()) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_TRUE(sql.contains(QLatin1Char('?')));
        for (const char* number : {"62", "60", "4242", "= 3", "=3", "= 8", "=8", "= 10"})
            EXPECT_FALSE(sql.contains(QLatin1String(number))) << number;
    }
}

TEST_F(ChannelLookups, TheParameterIdsOfANapiVersionAreAskedOnce)
{
    StatementCounter statements(*qdx);
    const std::vector<int32_t> stored = qdx->storedParameterIds(7, 1);
    const std::vector<int32_t> derived = qdx->derivedParameterIds(7, 1);
    // A pair the database does not hold gives an empty list, and it is asked before the count is
    // taken so that its repeat shows that empty lists are kept too.
    const std::vector<int32_t> unknown = qdx->storedParameterIds(250, 250);
    const int asked = statements.count();
    EXPECT_GT(asked, 0);
    EXPECT_FALSE(stored.empty());
    EXPECT_TRUE(unknown.empty());
    // The three repeats have to return the same lists without moving the count. Stored and derived
    // ids are separate answers for the same pair 7 and 1, so both are asked again.
    EXPECT_EQ(qdx->storedParameterIds(7, 1), stored);
    EXPECT_EQ(qdx->derivedParameterIds(7, 1), derived);
    EXPECT_EQ(qdx->storedParameterIds(250, 250), unknown);
    EXPECT_EQ(statements.count(), asked);
    EXPECT_NE(qdx->storedParameterIds(7, 2), stored); // another version is another answer
}

TEST_F(ChannelLookups, LinkIdsAreNeverChannelsAndAreTheirOwnBase)
{
    StatementCounter statements(*qdx);
    // Samples from 0xF800 up to 0xFFFD. For these the reader must answer from the number alone: no
    // channel in either role, and the id itself as its base, so 0xFA00 gives 0xFA00. The count of
    // 0 after the loop covers all six questions for the three ids.
    for (const uint16_t link : {uint16_t(0xF800), uint16_t(0xFA00), uint16_t(0xFFFD)}) {
        SCOPED_TRACE(link);
        EXPECT_FALSE(qdx->virtualIoChannel(VirtualId(VIDRole_Input, link)).has_value());
        EXPECT_FALSE(qdx->virtualIoChannel(VirtualId(VIDRole_Output, link)).has_value());
        EXPECT_FALSE(qdx->virtualInputCioChannel(link).has_value());
        EXPECT_FALSE(qdx->virtualOutputCioChannel(link).has_value());
        EXPECT_FALSE(qdx->reason9ChannelOfVirtualInput(link).has_value());
        EXPECT_EQ(qdx->virtualIoBaseId(VirtualId(VIDRole_Input, link)), link);
    }
    EXPECT_EQ(statements.count(), 0);
    // Just outside the range the database is asked.
    EXPECT_EQ(qdx->virtualIoBaseId(VirtualId(VIDRole_Input, 0xF7FF)), 0);
    EXPECT_GT(statements.count(), 0);
}

// An id found on more than one channel gives no channel rather than an arbitrary one. Unlike the
// misses of channelInstance, this outcome is not kept, so the second question must run a statement
// again.
TEST_F(ChannelLookups, VirtualIdOnTwoChannelsHasNoChannelAndIsAskedAgain)
{
    StatementCounter statements(*qdx);
    const VirtualId shared(VIDRole_Input, 2000); // on control-I/O channels 5 and 6
    EXPECT_FALSE(qdx->virtualIoChannel(shared).has_value());
    const int afterFirst = statements.count();
    EXPECT_FALSE(qdx->virtualIoChannel(shared).has_value());
    EXPECT_GT(statements.count(), afterFirst);

    // The control-I/O lookup takes the first channel.
    const auto first = qdx->virtualInputCioChannel(2000);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->prefix, 5);
}

TEST_F(ChannelLookups, VirtualIdChannelCarriesItsReason)
{
    // Each row holds an id with its role, then the reason and the prefix expected for it. Several
    // reasons are covered, so the lookup cannot be limited to the control-I/O channels of reason
    // 8: input 7993, for instance, must give reason 9 at prefix 44.
    const struct
    {
        VirtualId id;
        int32_t reason;
        uint8_t prefix;
    } cases[] = {
        {{VIDRole_Input, 1024}, 8, 1},  {{VIDRole_Input, 1190}, 8, 122}, {{VIDRole_Input, 514}, 5, 3},
        {{VIDRole_Input, 7993}, 9, 44}, {{VIDRole_Output, 25601}, 6, 2}, {{VIDRole_Output, 28679}, 16, 4},
        {{VIDRole_Output, 4209}, 8, 122},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.id);
        const auto channel = qdx->virtualIoChannel(c.id);
        ASSERT_TRUE(channel.has_value());
        EXPECT_EQ(channel->channelReasonId, c.reason);
        EXPECT_EQ(channel->prefix, c.prefix);
    }
    // Inputs and outputs are looked up apart: 14 is an output only.
    EXPECT_FALSE(qdx->virtualIoChannel(VirtualId(VIDRole_Input, 14)).has_value());
    EXPECT_FALSE(qdx->virtualIoChannel(VirtualId(VIDRole_Output, 14)).has_value()); // on no channel

    // The narrower lookups filter by kind. Output 4097 is found at prefix 1, but 25600 gives
    // nothing although it is a known kind of output, and input 1024 is refused by the reason 9
    // lookup though virtualIoChannel finds it under reason 8.
    const auto cioOutput = qdx->virtualOutputCioChannel(4097);
    ASSERT_TRUE(cioOutput.has_value());
    EXPECT_EQ(cioOutput->prefix, 1);
    EXPECT_FALSE(qdx->virtualOutputCioChannel(25600).has_value()); // a seating motion, not control I/O
    const auto switches = qdx->reason9ChannelOfVirtualInput(7992);
    ASSERT_TRUE(switches.has_value());
    EXPECT_EQ(switches->channelReasonId, 9);
    EXPECT_EQ(switches->prefix, 44);
    EXPECT_FALSE(qdx->reason9ChannelOfVirtualInput(1024).has_value());
}

// The role is part of the question: 1030 has the base 1024 as an input and 0 as an output. A
// result of 0 stands for an id that is not known in that role.
TEST_F(ChannelLookups, BaseIdOfVirtualIds)
{
    EXPECT_EQ(qdx->virtualIoBaseId(VirtualId(VIDRole_Input, 1030)), 1024);
    EXPECT_EQ(qdx->virtualIoBaseId(VirtualId(VIDRole_Input, 1200)), 1192);
    EXPECT_EQ(qdx->virtualIoBaseId(VirtualId(VIDRole_Output, 29955)), 29952); // a duplicated row
    EXPECT_EQ(qdx->virtualIoBaseId(VirtualId(VIDRole_Output, 1030)), 0);     // an input id only

    // Created after 1030 has been asked once, so the repeat must come from memory and leave the
    // count at 0.
    StatementCounter statements(*qdx);
    EXPECT_EQ(qdx->virtualIoBaseId(VirtualId(VIDRole_Input, 1030)), 1024);
    EXPECT_EQ(statements.count(), 0);
    // An id the database does not hold is asked for again.
    EXPECT_EQ(qdx->virtualIoBaseId(VirtualId(VIDRole_Input, 9000)), 0);
    const int afterMissing = statements.count();
    EXPECT_EQ(qdx->virtualIoBaseId(VirtualId(VIDRole_Input, 9000)), 0);
    EXPECT_GT(statements.count(), afterMissing);
}

// Two results must be kept apart. A level of 0 means that a channel was found and asks for no
// level, while an empty optional means that there is no channel at the prefix or that its channels
// disagree.
TEST_F(ChannelLookups, ParameterChannelAccessLevel)
{
    // 1160 is in NAPIs 27 and 31, whose channels both require OEM.
    EXPECT_EQ(qdx->parameterChannelAccessLevel(Kivo::PId(1160, 3, false)), std::optional<int32_t>(32));
    // 98 (NAPIs 1 and 8) at prefix 255: only the attendant profile, Dealer.
    EXPECT_EQ(qdx->parameterChannelAccessLevel(Kivo::PId(98, 255, false)), std::optional<int32_t>(16));
    // ... at prefix 3: only a profile channel without a level.
    EXPECT_EQ(qdx->parameterChannelAccessLevel(Kivo::PId(98, 3, false)), std::optional<int32_t>(0));
    // Derived parameters are in the NAPI tables under their own id.
    EXPECT_EQ(qdx->parameterChannelAccessLevel(Kivo::PId(100036, 121, true)), std::optional<int32_t>(32));
    EXPECT_FALSE(qdx->parameterChannelAccessLevel(Kivo::PId(98, 200, false)).has_value()); // no channel there

    // Asked for every parameter of every set: the table is read once, so no
    // further answer, an ambiguous one included, runs a statement.
    StatementCounter statements(*qdx);
    // At prefix 1 a profile channel (no level) and a joystick channel (Dealer) disagree.
    EXPECT_FALSE(qdx->parameterChannelAccessLevel(Kivo::PId(98, 1, false)).has_value());
    // Repeats the ambiguous question to show that an unsettled answer costs no statement either,
    // unlike the ambiguous virtual id above.
    EXPECT_FALSE(qdx->parameterChannelAccessLevel(Kivo::PId(98, 1, false)).has_value());
    EXPECT_FALSE(qdx->parameterChannelAccessLevel(Kivo::PId(98, 200, false)).has_value());
    EXPECT_EQ(qdx->parameterChannelAccessLevel(Kivo::PId(1160, 3, false)), std::optional<int32_t>(32));
    // The same number and prefix with the derived flag set gives the same level, so the flag does
    // not take part in the lookup.
    EXPECT_EQ(qdx->parameterChannelAccessLevel(Kivo::PId(1160, 3, true)), std::optional<int32_t>(32));
    EXPECT_EQ(statements.count(), 0);
}

// The answer of the per-parameter query: the distinct levels of the channels
// at the prefix whose reason a NAPI type of the parameter brings.
std::optional<int32_t> levelByItsOwnQuery(sqlite3* db, int64_t parameterId, int64_t prefix)
{
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT DISTINCT access_level FROM param_napi JOIN napi ON param_napi.napi_id = napi.id "
                                 "JOIN napi_name__channel_reason ON napi.type = napi_name__channel_reason.napi_type_id "
                                 "JOIN channel_instance ON channel_instance.channel_reason_id = "
                                 "napi_name__channel_reason.channel_reason_id WHERE param_napi.parameter_id == ?1 and "
                                 "channel_instance.prefix == ?2",
                                 -1, &statement, nullptr),
              SQLITE_OK);
    // SQLite numbers bound parameters from 1, matching ?1 and ?2 in the text.
    sqlite3_bind_int64(statement, 1, parameterId);
    sqlite3_bind_int64(statement, 2, prefix);
    std::vector<QString> levels;
    // A NULL level is kept as a null QString, so it still counts as one row. fromUtf8 copies the
    // text, which is needed because SQLite's pointer does not outlive the next step.
    while (sqlite3_step(statement) == SQLITE_ROW)
        levels.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))));
    sqlite3_finalize(statement);
    // Covers both none and several; front() below relies on there being exactly one entry.
    if (levels.size() != 1)
        return std::nullopt;
    return KivoQDX::accessLevelFromName(levels.front());
}

// Collects the first column of every row as integers. If the statement cannot be prepared, it
// stays null, sqlite3_step returns an error at once and the list comes back empty; for the
// parameters, the size check in the test below then stops the run.
std::vector<int64_t> column(sqlite3* db, const char* sql)
{
    std::vector<int64_t> values;
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK);
    while (sqlite3_step(statement) == SQLITE_ROW)
        values.push_back(sqlite3_column_int64(statement, 0));
    sqlite3_finalize(statement);
    return values;
}

// Compares the reader's prebuilt table with the reference query for every pairing of a parameter
// and a prefix in the sample. This guards against a table that gets the hand-picked cases right
// but joins or merges wrongly elsewhere.
TEST_F(ChannelLookups, TheChannelAccessLevelTableAnswersAsEachParametersOwnQuery)
{
    sqlite3* db = qdx->connection();
    const std::vector<int64_t> parameters = column(db, "SELECT DISTINCT parameter_id FROM param_napi ORDER BY 1");
    std::vector<int64_t> prefixes = column(db, "SELECT DISTINCT prefix FROM channel_instance ORDER BY 1");
    // Adds a prefix without channels, so that the missing answer is compared for every parameter
    // too.
    prefixes.push_back(200); // no channel there
    ASSERT_GT(parameters.size(), 300u);
    int withLevel = 0;
    for (const int64_t parameter : parameters) {
        for (const int64_t prefix : prefixes) {
            const std::optional<int32_t> expected = levelByItsOwnQuery(db, parameter, prefix);
            // The flag follows the number: 100036 is passed as derived and 98 as stored. The casts
            // narrow the database integers to what PId takes.
            const Kivo::PId id(uint32_t(parameter), uint8_t(prefix), parameter >= 100000);
            ASSERT_EQ(qdx->parameterChannelAccessLevel(id), expected) << parameter << " at " << prefix;
            // Counts the pairings that have a level. Without this the loop would also pass if both
            // sides answered nothing everywhere.
            withLevel += expected.has_value() ? 1 : 0;
        }
    }
    EXPECT_GT(withLevel, 1000); // the sample reaches many channels, not only the few the cases above name
}

TEST_F(ChannelLookups, ChannelNames)
{
    EXPECT_EQ(qdx->channelName(8, 1), QStringLiteral("Input/output 1"));
    EXPECT_EQ(qdx->channelName(13, 2), QStringLiteral("Trigger angle B"));
    EXPECT_TRUE(qdx->channelName(8, 99).isEmpty());
    // The reader was built under English and is not built anew, so the German name shows that the
    // locale is read at the time of the question. The default is put back before the test ends
    // because it would otherwise reach later tests in the same process.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(qdx->channelName(8, 1), QStringLiteral("Ein-/Ausgang 1"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST_F(ChannelLookups, EveryChannelNameIsItsOwnTranslatedKeyReadOncePerLanguage)
{
    // The statement has to be prepared on the reader's own connection because tr() is not an
    // SQLite function; it is known only where it has been registered.
    sqlite3* db = qdx->connection();
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT channel_reason_id, prefix, tr(display_name_key) FROM channel_instance", -1,
                                 &statement, nullptr),
              SQLITE_OK);
    // Runs the one prepared statement from its first row to its last and collects the names as
    // tr() gives them under the current locale. It captures the statement pointer by value, so the
    // statement must not be finalized before the last call.
    const auto expectedNames = [statement] {
        std::vector<std::tuple<int32_t, uint8_t, QString>> names;
        while (sqlite3_step(statement) == SQLITE_ROW)
            names.emplace_back(sqlite3_column_int(statement, 0), uint8_t(sqlite3_column_int(statement, 1)),
                               QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 2))));
        // Rewinds the statement; the next language then steps through all rows again instead of
        // going on from the end.
        sqlite3_reset(statement);
        return names;
    };
    for (const QLocale::Language language : {QLocale::English, QLocale::German}) {
        QLocale::setDefault(QLocale(language));
        const std::vector<std::tuple<int32_t, uint8_t, QString>> names = expectedNames();
        ASSERT_GT(names.size(), 50u);
        // Asking for one name makes the reader load the names of this language. The counter comes
        // after it, so every further name, and the missing one at prefix 99, must be answered
        // without a statement.
        EXPECT_EQ(qdx->channelName(std::get<0>(names.front()), std::get<1>(names.front())), std::get<2>(names.front()));
        StatementCounter statements(*qdx);
        for (const auto& [reason, prefix, name] : names)
            EXPECT_EQ(qdx->channelName(reason, prefix), name) << reason << "/" << int(prefix);
        EXPECT_TRUE(qdx->channelName(8, 99).isEmpty());
        EXPECT_EQ(statements.count(), 0);
    }
    // Done while the connection is still open: the fixture destroys the reader only after this
    // body has returned.
    sqlite3_finalize(statement);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST_F(ChannelLookups, NamesAskedAgainComeInTheLanguageOfTheMoment)
{
    // The tree names every channel and page each time it is built; the
    // language can change between two builds.
    struct Step
    {
        QLocale::Language language;
        const char* channel;
        const char* page;
    };
    // English comes twice with German in between, so names left over from the previous language
    // would show in the second or the third step.
    const Step steps[] = {{QLocale::English, "Input/output 1", "Home"},
                          {QLocale::German, "Ein-/Ausgang 1", "Start"},
                          {QLocale::English, "Input/output 1", "Home"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.channel);
        QLocale::setDefault(QLocale(step.language));
        // The first round may load the names and the second asks what is already known; both must
        // agree, for names that exist as well as for the missing ones.
        for (int ask = 0; ask < 2; ++ask) {
            EXPECT_EQ(qdx->channelName(8, 1), QString::fromUtf8(step.channel));
            EXPECT_EQ(qdx->metaProfileName(461901), QString::fromUtf8(step.page));
            EXPECT_TRUE(qdx->channelName(8, 99).isEmpty());
            EXPECT_TRUE(qdx->metaProfileName(4242).isEmpty());
        }
    }
    // The last step was English and all three questions were asked in it, so the reader must now
    // answer from memory.
    StatementCounter statements(*qdx);
    EXPECT_EQ(qdx->channelName(8, 1), QStringLiteral("Input/output 1"));
    EXPECT_EQ(qdx->metaProfileName(461901), QStringLiteral("Home"));
    EXPECT_TRUE(qdx->metaProfileName(4242).isEmpty());
    EXPECT_EQ(statements.count(), 0);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST_F(ChannelLookups, ChannelsOfHardwareVariants)
{
    // The module key narrows the list: variant 60 carries prefixes 1 to 4, key 1 leaves 3 and 4,
    // and a key that is not fitted leaves nothing.
    EXPECT_EQ(qdx->channelPrefixesForVariant(8, 60), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(qdx->channelPrefixesForVariantAndModuleKey(8, 60, 1), (std::vector<uint8_t>{3, 4}));
    EXPECT_TRUE(qdx->channelPrefixesForVariantAndModuleKey(8, 60, 2).empty());
    EXPECT_EQ(qdx->channelPrefixesForVariant(7, 62), (std::vector<uint8_t>{1, 2}));

    // Asks the other way round, from channel to variant. Prefix 3 leads back to variant 60 with
    // key 1, which agrees with the lists above.
    const std::vector<KivoQDX::ChannelVariant> variants = qdx->channelVariants(3);
    ASSERT_EQ(variants.size(), 1u);
    EXPECT_EQ(variants.front().variantIndex, 60);
    EXPECT_EQ(variants.front().moduleKey, 1);
    EXPECT_TRUE(qdx->channelVariants(200).empty());
    // Two variant rows with index 109 carry joystick channel 1; the rows are not merged.
    EXPECT_EQ(qdx->channelVariantIndexes(1), (std::vector<uint16_t>{109, 109}));
    EXPECT_EQ(qdx->channelVariantIndexes(2), (std::vector<uint16_t>{113}));
}

// Three things have to hold together: the table can be read, one of its NAPIs in that version
// brings the reason, and a channel with that reason exists at the prefix. Each negative case
// breaks one of them.
TEST_F(ChannelLookups, ActiveChannelNeedsANapiOfTheTableThatBringsTheReason)
{
    const QByteArray controlIo = napiTable({napi(1, 3), napi(7, 5)});
    EXPECT_TRUE(qdx->hasActiveChannel(controlIo, 8, 121));
    EXPECT_TRUE(qdx->hasActiveChannel(controlIo, 5, 255));
    EXPECT_FALSE(qdx->hasActiveChannel(controlIo, 8, 200)); // no such channel
    EXPECT_FALSE(qdx->hasActiveChannel(controlIo, 9, 44));  // NAPI 13 is not in the table
    EXPECT_FALSE(qdx->hasActiveChannel(napiTable({napi(7, 99)}), 8, 1)); // a version qdx.db does not know
    EXPECT_FALSE(qdx->hasActiveChannel(QByteArray("\x01", 1), 8, 1));    // a malformed table
}

TEST_F(ChannelLookups, MetaProfileSortOrder)
{
    EXPECT_EQ(qdx->metaProfileSortOrder(406323), 17u);
    EXPECT_EQ(qdx->metaProfileSortOrder(1429687), 20u);
    EXPECT_EQ(qdx->metaProfileSortOrder(1), 0u); // a page of the program's own
}

TEST_F(ChannelLookups, TriggerAngleLimitsFollowTheNapiVersion)
{
    // Uses EXPECT because a gtest ASSERT can only stand in a function returning void. The empty
    // check then keeps front() from being called on an empty list, and a default line is compared
    // instead.
    const auto only = [this](const QByteArray& table) {
        const std::vector<KivoQDX::NapiChannelReason> reasons = qdx->napiChannelReasons(table);
        EXPECT_EQ(reasons.size(), 1u);
        return reasons.empty() ? KivoQDX::NapiChannelReason() : reasons.front();
    };
    const KivoQDX::NapiChannelReason v1 = only(napiTable({napi(27, 1)}));
    EXPECT_EQ(v1.channelReasonId, 13);
    EXPECT_EQ(v1.napiName, 27u);
    EXPECT_EQ(v1.napiVersion, 1u);
    EXPECT_EQ(v1.maxCount, 7);
    EXPECT_STREQ(v1.menuTextId, "gui.menu.add.trigger_angle");
    EXPECT_EQ(v1.accessLevel, 32);
    EXPECT_EQ(v1.sortOrder, 19);
    // Only the version differs from the table above, and the limit rises from 7 to 16.
    EXPECT_EQ(only(napiTable({napi(27, 2)})).maxCount, 16);
}

// Version 0 of NAPI 27 is admitted nowhere, yet the menu line must not vanish or lose its text:
// reason, text id, level and sort order equal those of version 1, and just the count drops to 0.
TEST_F(ChannelLookups, UnadmittedVersionStillHasACompleteMenuLine)
{
    const std::vector<KivoQDX::NapiChannelReason> reasons = qdx->napiChannelReasons(napiTable({napi(27, 0)}));
    ASSERT_EQ(reasons.size(), 1u);
    EXPECT_EQ(reasons.front().channelReasonId, 13);
    EXPECT_EQ(reasons.front().maxCount, 0);
    EXPECT_STREQ(reasons.front().menuTextId, "gui.menu.add.trigger_angle");
    EXPECT_EQ(reasons.front().accessLevel, 32);
    EXPECT_EQ(reasons.front().sortOrder, 19);
}

TEST_F(ChannelLookups, OneMenuLinePerChannelKindSortedByPage)
{
    // Two modules of different releases: NAPI 27 in versions 1 and 2.
    KivoComms::Blobs::NapiTableData table;
    table.version = 1;
    // The vectors are deliberately out of page order, and NAPI 27 appears in both. The answer must
    // sort the lines and fold the two versions into one line.
    table.vectors = {{napi(31, 1), napi(27, 1), napi(7, 5)}, {napi(27, 2), napi(29, 1), napi(9, 1)}};
    const std::vector<KivoQDX::NapiChannelReason> reasons = qdx->napiChannelReasons(table.encode());
    std::vector<std::pair<int32_t, int32_t>> reasonsAndCounts;
    for (const KivoQDX::NapiChannelReason& reason : reasons)
        reasonsAndCounts.emplace_back(reason.channelReasonId, reason.maxCount);
    // Motion (page 17), position (18), trigger angle (19), chair angle (20);
    // the control-I/O channels of NAPI 7 are not added through this menu.
    const std::vector<std::pair<int32_t, int32_t>> expected = {{6, 16}, {15, 16}, {13, 16}, {16, 16}};
    EXPECT_EQ(reasonsAndCounts, expected);
    // Index 2 is the trigger angle line and index 1 the position line, by the order just compared.
    EXPECT_EQ(reasons.at(2).napiVersion, 2u);
    EXPECT_EQ(reasons.at(1).accessLevel, 16);
}

TEST_F(ChannelLookups, EqualTableBlobsRunOneQuery)
{
    StatementCounter statements(*qdx);
    // The empty blob is remembered from the start.
    EXPECT_TRUE(qdx->napiChannelReasons(QByteArray()).empty());
    EXPECT_EQ(statements.count(), 0);

    // Two NAPIs give two lines, while the table asked in between gives one, so a stale answer
    // would be seen in the size as well as in the count.
    const QByteArray table = napiTable({napi(9, 1), napi(29, 1)});
    EXPECT_EQ(qdx->napiChannelReasons(table).size(), 2u);
    const int afterFirst = statements.count();
    EXPECT_GT(afterFirst, 0);
    EXPECT_EQ(qdx->napiChannelReasons(QByteArray(table)).size(), 2u);
    EXPECT_EQ(statements.count(), afterFirst);
    // Only the last blob is remembered.
    EXPECT_EQ(qdx->napiChannelReasons(napiTable({napi(31, 1)})).size(), 1u);
    const int afterOther = statements.count();
    // The table in between took the single remembered place, so the first table has to be queried
    // again although it was answered before.
    EXPECT_EQ(qdx->napiChannelReasons(table).size(), 2u);
    EXPECT_GT(statements.count(), afterOther);
}
