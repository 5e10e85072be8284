#include "KivoCommon/SetPropertyInvoker.h"

#include <QThread>
#include <gtest/gtest.h>

#include <atomic>

namespace {

// A target with one declared property that notes where it was set.
class Dial : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int level READ level WRITE setLevel)

public:
    int level() const { return m_level; }
    void setLevel(int level)
    {
        m_level = level;
        setOnThread = QThread::currentThread();
    }

    std::atomic<QThread*> setOnThread{nullptr};

private:
    int m_level = 0;
};

// A dial living on a running worker thread.
class SetPropertyOnObjectThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        worker.start();
        dial.moveToThread(&worker);
    }
    void TearDown() override
    {
        worker.quit();
        worker.wait();
    }

    QThread worker;
    Dial dial;
};

} // namespace

TEST_F(SetPropertyOnObjectThreadTest, SetsOnTheTargetsThreadAndWaitsForIt)
{
    EXPECT_TRUE(setPropertyOnObjectThread(&dial, "level", 7));
    // The call has returned only after the setter ran.
    EXPECT_EQ(dial.setOnThread.load(), &worker);
    EXPECT_EQ(dial.level(), 7);
}

TEST_F(SetPropertyOnObjectThreadTest, UndeclaredPropertyIsFalseButStoredDynamically)
{
    EXPECT_FALSE(setPropertyOnObjectThread(&dial, "colour", QStringLiteral("red")));
    EXPECT_EQ(dial.property("colour").toString(), QStringLiteral("red"));
}

TEST(SetPropertyOnObjectThread, TargetOnTheCallersThreadIsSetDirectly)
{
    // No event loop runs here: a queued call would never be served.
    Dial dial;
    EXPECT_TRUE(setPropertyOnObjectThread(&dial, "level", 3));
    EXPECT_EQ(dial.level(), 3);
    EXPECT_EQ(dial.setOnThread.load(), QThread::currentThread());
    EXPECT_FALSE(setPropertyOnObjectThread(&dial, "colour", 1));
}

TEST(SetPropertyOnObjectThread, RefusesWhatCanNeverBeSet)
{
    Dial dial;
    EXPECT_FALSE(setPropertyOnObjectThread(nullptr, "level", 1));
    EXPECT_FALSE(setPropertyOnObjectThread(&dial, nullptr, 1));

    // A thread that has finished runs no queued call; answer instead of hanging.
    QThread finished;
    finished.start();
    dial.moveToThread(&finished);
    finished.quit();
    finished.wait();
    EXPECT_FALSE(setPropertyOnObjectThread(&dial, "level", 1));
    EXPECT_EQ(dial.level(), 0);
}

#include "SetPropertyInvokerTest.moc"
