// The counted keep-awake and its login-manager hold.
#include "bluetooth/power/KeepAwake.h"
#include "bluetooth/power/LogindSleepInhibitor.h"

#include <QDBusConnection>

#include <gtest/gtest.h>

using namespace KivoBluetooth;

namespace {
// The counters live outside the inhibitor because that object is handed over to KeepAwake. Each
// test declares its Calls first, so the reference in the inhibitor stays valid until KeepAwake is
// gone.
struct Calls
{
    int acquired = 0;
    int released = 0;
    bool refuse = false;
};

class CountingInhibitor : public SleepInhibitor
{
public:
    explicit CountingInhibitor(Calls& calls)
        : m_calls(calls)
    {
    }
    bool acquire() override
    {
        // A refused hold is not counted, so acquired is the number of holds that were really
        // taken.
        if (m_calls.refuse)
            return false;
        ++m_calls.acquired;
        return true;
    }
    void release() override { ++m_calls.released; }

private:
    Calls& m_calls;
};
} // namespace

TEST(KeepAwake, OneLinkGoingDownDoesNotEndTheHoldOfAnother)
{
    Calls calls;
    KeepAwake keepAwake(std::make_unique<CountingInhibitor>(calls));
    keepAwake.request(); // a chair link
    keepAwake.request(); // a firmware upgrade on a second link
    // The second request joins the hold that exists instead of taking another one.
    EXPECT_EQ(calls.acquired, 1);
    keepAwake.release();
    EXPECT_TRUE(keepAwake.isHeld());
    EXPECT_EQ(calls.released, 0);
    keepAwake.release();
    EXPECT_FALSE(keepAwake.isHeld());
    EXPECT_EQ(calls.released, 1);
}

// A surplus release must not push the count below zero. At -1 the next request would only bring it
// back to 0 and the machine could go to sleep during a link.
TEST(KeepAwake, AReleaseWithoutARequestIsIgnored)
{
    Calls calls;
    KeepAwake keepAwake(std::make_unique<CountingInhibitor>(calls));
    keepAwake.release();
    EXPECT_EQ(keepAwake.requestCount(), 0);
    keepAwake.request();
    EXPECT_TRUE(keepAwake.isHeld());
    keepAwake.release();
    // The second release has no request left to match, so the inhibitor must not be released
    // twice.
    keepAwake.release();
    EXPECT_EQ(calls.released, 1);
    EXPECT_EQ(keepAwake.requestCount(), 0);
}

TEST(KeepAwake, ARefusedHoldIsTriedAgainWithTheNextRequest)
{
    Calls calls;
    calls.refuse = true;
    KeepAwake keepAwake(std::make_unique<CountingInhibitor>(calls));
    keepAwake.request();
    EXPECT_FALSE(keepAwake.isHeld());
    calls.refuse = false;
    // Requests count even when the hold is refused, so this is the second one. It finds no hold
    // and tries again, and two releases are then needed to end it.
    keepAwake.request();
    EXPECT_TRUE(keepAwake.isHeld());
    keepAwake.release();
    keepAwake.release();
    EXPECT_EQ(calls.acquired, 1);
    EXPECT_EQ(calls.released, 1);
}

TEST(KeepAwake, WithoutASystemBusTheLoginManagerHoldFailsQuietly)
{
    const QDBusConnection noBus =
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/kivo-test-bus"), QStringLiteral("kivo-no-bus"));
    ASSERT_FALSE(noBus.isConnected());
    KeepAwake keepAwake(std::make_unique<LogindSleepInhibitor>(noBus));
    keepAwake.request();
    EXPECT_FALSE(keepAwake.isHeld());
    keepAwake.release();
    // Requests and releases stay balanced although no hold was ever obtained.
    EXPECT_EQ(keepAwake.requestCount(), 0);
}
