// Live update when the chair refuses a packet or takes only part of it,
// and a value its own check refuses while the set's state still says valid.
#include "LiveUpdateSession.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "comms/messages/ParameterStoreMessages.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <thread>

using KivoChairSim::ChairFault;
using KivoComms::WriteParams;

namespace {

constexpr uint8_t WriteReplyType = KivoComms::WriteParamsReply::Type;
const char* const RefusedId = "KivoCommon.liveupdate.refused.message";

// Only the refusal's text, so the test sees the code it is given.
class RefusalText : public QTranslator
{
public:
    QString translate(const char*, const char* id, const char* = nullptr, int = -1) const override
    {
        return QString::fromLatin1(id) == QLatin1String(RefusedId) ? QStringLiteral("refused %1") : QString();
    }
    bool isEmpty() const override { return false; }
};

// The engine's notifications, answered at once; the session shows them.
struct Notices
{
    explicit Notices(LiveUpdateSession& session)
    {
        KivoEngine& engine = session.chair.rig.engine();
        engine.setCliMode(false);
        QObject::connect(&engine, &KivoEngine::notification, &engine,
                         [this](CommonDefs::DialogType, QString, QString message, std::function<void()> ack) {
                             {
                                 std::lock_guard<std::mutex> lock(mutex);
                                 messages.push_back(message);
                             }
                             ack();
                         },
                         Qt::DirectConnection);
    }
    std::vector<QString> taken()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return messages;
    }
    std::mutex mutex;
    std::vector<QString> messages;
};

// The session with its refresh behind it, so a fault meets the value packet.
void refreshSession(LiveUpdateSession& session)
{
    const auto warmUp = session.addScalars(1);
    session.edit(warmUp, 1);
    session.drain();
    ASSERT_FALSE(warmUp.front()->isDirty());
}

} // namespace

TEST(EngineLiveUpdateRefusal, ARefusedPacketIsNotWrittenAndSwitchesLiveUpdateOffWithOneNotice)
{
    RefusalText translator;
    QCoreApplication::installTranslator(&translator);
    struct Case
    {
        const char* name;
        bool idsInStore;                    // the chair's store holds the packet's ids
        std::optional<ChairFault> fault;    // else the chair's own answer
        const char* notice;
    };
    const Case cases[] = {
        {"ids the chair's store lacks", false, std::nullopt, "refused 0x34"},
        {"the store is full", true, ChairFault::replyInstead(WriteParams::Type, WriteReplyType, {0, 0x36}),
         "refused 0x36"},
        {"a refusal that counts pairs as processed", true,
         ChairFault::replyInstead(WriteParams::Type, WriteReplyType, {2, 0x34}).carriedOut(), "refused 0x34"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LiveUpdateSession session;
        ASSERT_TRUE(session.begin());
        Notices notices(session);
        refreshSession(session);
        const auto scalars = c.idsInStore ? session.addScalars(3) : session.addScalarsAt({0x7100, 0x7101, 0x7102}, 1);
        if (c.fault)
            session.chair.chair->addFault(*c.fault);
        const std::size_t from = session.requestCount();
        session.edit(scalars, 1);
        session.drain();

        EXPECT_EQ(withoutStamps(session.packets(from)).size(), 1u); // no follow-up
        EXPECT_FALSE(session.liveUpdate());
        for (const auto& parameter : scalars) {
            EXPECT_TRUE(parameter->isDirty());
            EXPECT_TRUE(parameter->writtenWordValue().isNull());
        }
        EXPECT_EQ(notices.taken(), std::vector<QString>{QString::fromLatin1(c.notice)});
    }
    QCoreApplication::removeTranslator(&translator);
}

TEST(EngineLiveUpdateRefusal, AnAcceptedPacketCountsOnlyThePairsTheChairProcessed)
{
    LiveUpdateSession session;
    ASSERT_TRUE(session.begin());
    Notices notices(session);
    refreshSession(session);
    const auto scalars = session.addScalars(3);
    session.chair.chair->addFault(ChairFault::replyInstead(WriteParams::Type, WriteReplyType, {2, 0}).carriedOut());
    session.edit(scalars, 1);
    session.drain();

    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(scalars[i]->isDirty());
        EXPECT_EQ(scalars[i]->writtenWordValue(), scalars[i]->wordValue());
    }
    EXPECT_TRUE(scalars[2]->isDirty());
    EXPECT_TRUE(scalars[2]->writtenWordValue().isNull());
    EXPECT_TRUE(session.liveUpdate());
    EXPECT_TRUE(notices.taken().empty());

    // The next change sends the one left with it.
    const std::size_t again = session.requestCount();
    session.edit({scalars[2]}, 1);
    session.drain();
    const auto packets = withoutStamps(session.packets(again));
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].ids, std::vector<uint32_t>{scalars[2]->pid().fullId()});
    EXPECT_FALSE(scalars[2]->isDirty());
}

// A change made off the set's thread reaches the set's state only when that
// thread gets to it; the packet then finds the value invalid on its own.
TEST(EngineLiveUpdateRefusal, AValueItsOwnCheckRefusesIsHeldBackWhileTheSetStillSaysValid)
{
    LiveUpdateSession session;
    ASSERT_TRUE(session.begin());
    refreshSession(session);
    const auto valid = session.addScalars(2);
    const auto invalid = session.addScalars(1);
    const std::size_t from = session.requestCount();
    bool setSaidValid = false;
    session.chair.run([&](KivoEngine* e) {
        for (const auto& parameter : valid)
            parameter->setWordValue(Kivo::ScalarValue::fromRaw(parameter->wordValue().raw() + 1));
        invalid.front()->setWordValue(Kivo::ScalarValue::fromRaw(invalid.front()->wordValue().raw() + 1));
        std::thread([&] {
            invalid.front()->validation = Kivo::Validity::OutOfRange;
            invalid.front()->validate(nullptr);
        }).join();
        setSaidValid = !(session.set()->state() & 2u);
        e->doLiveUpdatePacket();
        return true;
    });
    session.drain();

    ASSERT_TRUE(setSaidValid);
    EXPECT_TRUE(withoutStamps(session.packets(from)).empty());
    EXPECT_FALSE(session.liveUpdate());
    for (const auto& parameter : valid)
        EXPECT_TRUE(parameter->isDirty());
    EXPECT_TRUE(invalid.front()->isDirty());
}
