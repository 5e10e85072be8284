/*
 * Checks the signals and the contents of a list that owns its elements through shared pointers.
 * SignalLog writes each signal down as a short text, so a test can compare the whole sequence,
 * order included, with one list of lines. Clearing, replacing and destroying announce the elements
 * from last to first, whereas additions are announced in list order. The last test sends the
 * signals to another thread and checks that the elements survive until they are delivered there.
 */
#include "KivoCommon/system/ChairConfigSlot.h"
#include "KivoCommon/system/Container.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using Kivo::ChairConfigSlot;
using Slots = Container<ChairConfigSlot>;

std::shared_ptr<ChairConfigSlot> slotNamed(const char* name)
{
    return std::make_shared<ChairConfigSlot>(1, false, QString::fromLatin1(name));
}

// Every signal of a container as "added:a", "removed:b", "inserted:c@2".
class SignalLog
{
public:
    // The lambdas capture this, so the log must stay where it was constructed. The connections end
    // with m_context or with the container, whichever goes first.
    explicit SignalLog(ContainerBase& container)
    {
        QObject::connect(&container, &ContainerBase::added, &m_context, [this](std::shared_ptr<QObject> item) {
            lines.push_back("added:" + nameOf(item));
        });
        QObject::connect(&container, &ContainerBase::removed, &m_context, [this](std::shared_ptr<QObject> item) {
            lines.push_back("removed:" + nameOf(item));
        });
        QObject::connect(&container, &ContainerBase::inserted, &m_context, [this](std::shared_ptr<QObject> item, size_t pos) {
            lines.push_back("inserted:" + nameOf(item) + "@" + std::to_string(pos));
        });
        // Emitted by QObject's own destructor, which runs after that of the derived container; the
        // removals of a dying container are therefore logged before this line.
        QObject::connect(&container, &QObject::destroyed, &m_context, [this] { lines.push_back("destroyed"); });
    }

    std::vector<std::string> lines;

private:
    // Declared after lines and so destroyed before it, which means no signal can write to a vector
    // that is already gone.
    QObject m_context; // disconnects the log when it goes first

    static std::string nameOf(const std::shared_ptr<QObject>& item)
    {
        // The signals carry plain QObject pointers; the cast recovers the slot and gives null for
        // another type, logged as "?".
        const auto slot = std::dynamic_pointer_cast<ChairConfigSlot>(item);
        return slot ? slot->chairConfigSlotName().toStdString() : "?";
    }
};

using Lines = std::vector<std::string>;

} // namespace

TEST(Container, ReplaceAllRemovesTheOldElementsLastFirstThenAddsTheNewInOrder)
{
    Slots container;
    for (const char* name : {"1", "2", "3"})
        container.add(slotNamed(name));
    SignalLog log(container);
    std::vector<std::shared_ptr<ChairConfigSlot>> replacement = {slotNamed("a"), slotNamed("b")};
    container.replaceAll(std::move(replacement));
    EXPECT_EQ(log.lines, (Lines{"removed:3", "removed:2", "removed:1", "added:a", "added:b"}));
    // The vector was handed over by move, so the caller's copy is left empty.
    EXPECT_TRUE(replacement.empty());
    ASSERT_EQ(container.size(), 2u);
    EXPECT_EQ(container.at(1)->chairConfigSlotName(), QStringLiteral("b"));
}

TEST(Container, ClearingOrReplacingAnEmptyListEmitsNothing)
{
    Slots container;
    SignalLog log(container);
    container.clear();
    container.replaceAll({});
    EXPECT_TRUE(log.lines.empty());
    container.add(slotNamed("x"));
    container.replaceAll({});
    EXPECT_EQ(log.lines, (Lines{"added:x", "removed:x"}));
    EXPECT_TRUE(container.isEmpty());
}

TEST(Container, InsertReportsTheIndexTheElementTakes)
{
    Slots container;
    container.add(slotNamed("a"));
    container.add(slotNamed("b"));
    SignalLog log(container);
    // An index equal to the size appends. From a, b the list becomes a, b, end; then front, a, b,
    // end; then front, a, mid, b, end.
    container.insert(container.size(), slotNamed("end"));
    container.insert(0, slotNamed("front"));
    container.insert(2, slotNamed("mid"));
    EXPECT_EQ(log.lines, (Lines{"inserted:end@2", "inserted:front@0", "inserted:mid@2"}));
    std::vector<QString> names;
    // The loop runs over a shared pointer to the container. The container lives on the stack, so
    // the deleter does nothing; a normal one would delete an object that was never allocated with
    // new.
    for (const auto& slot : std::shared_ptr<Slots>(&container, [](Slots*) {}))
        names.push_back(slot->chairConfigSlotName());
    EXPECT_EQ(names, (std::vector<QString>{"front", "a", "mid", "b", "end"}));
}

TEST(Container, RemoveTakesTheFirstSameObjectAndIgnoresOthers)
{
    Slots container;
    const auto a = slotNamed("a");
    container.add(a);
    container.add(slotNamed("b"));
    container.add(a);
    SignalLog log(container);
    container.remove(slotNamed("a")); // another object of the same name is not an element
    EXPECT_TRUE(log.lines.empty());
    // The list is a, b, a. One call takes out the first a and leaves b, a, so the same object is
    // still an element at index 1.
    container.remove(a);
    EXPECT_EQ(log.lines, (Lines{"removed:a"}));
    ASSERT_EQ(container.size(), 2u);
    EXPECT_EQ(container.at(0)->chairConfigSlotName(), QStringLiteral("b"));
    EXPECT_EQ(container.at(1), a);
    EXPECT_EQ(container.at(2), nullptr);
}

TEST(Container, DestructionAnnouncesEveryElementLastFirstBeforeDestroyed)
{
    std::weak_ptr<ChairConfigSlot> survivor;
    Lines lines;
    {
        auto container = std::make_unique<Slots>();
        container->add(slotNamed("1"));
        container->add(slotNamed("2"));
        // A weak pointer watches the element without keeping it alive.
        survivor = container->at(0);
        SignalLog log(*container);
        container.reset();
        // The lines are copied out because the log ends with this block.
        lines = log.lines;
    }
    EXPECT_EQ(lines, (Lines{"removed:2", "removed:1", "destroyed"}));
    EXPECT_TRUE(survivor.expired()); // the container held the only reference
}

TEST(Container, AReceiverOnAnotherThreadGetsTheSignalsQueuedWithTheElement)
{
    QThread worker;
    QObject receiver;
    // From here on, queued slots of the receiver run in the worker's event loop, not in the test's
    // thread.
    receiver.moveToThread(&worker);
    worker.start();

    auto container = std::make_shared<Slots>();
    std::mutex mutex;
    std::vector<std::string> heard;
    std::atomic<bool> otherThread{true};
    // Runs on the worker while the test polls the list, hence the mutex and the atomic flag. Once
    // a call arrives on a wrong thread, the flag stays false.
    auto note = [&](const char* what, const std::shared_ptr<QObject>& item) {
        otherThread = otherThread && QThread::currentThread() == &worker;
        const auto slot = std::dynamic_pointer_cast<ChairConfigSlot>(item);
        std::lock_guard<std::mutex> lock(mutex);
        heard.push_back(std::string(what) + (slot ? slot->chairConfigSlotName().toStdString() : "?"));
    };
    QObject::connect(container.get(), &ContainerBase::added, &receiver,
                     [&](std::shared_ptr<QObject> item) { note("added:", item); }, Qt::QueuedConnection);
    QObject::connect(container.get(), &ContainerBase::removed, &receiver,
                     [&](std::shared_ptr<QObject> item) { note("removed:", item); }, Qt::QueuedConnection);
    QObject::connect(container.get(), &ContainerBase::inserted, &receiver,
                     [&](std::shared_ptr<QObject> item, size_t) { note("inserted:", item); }, Qt::QueuedConnection);

    // Inserting b at the front gives b, a. Clearing goes from last to first, so a is removed
    // before b: four signals in total.
    container->add(slotNamed("a"));
    container->insert(0, slotNamed("b"));
    container->clear(); // the queued signals keep the elements alive

    QElapsedTimer timer;
    timer.start();
    // Waits until the four signals have arrived or ten seconds have passed. The lock is released
    // before the sleep, so the worker can append in the meantime.
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (heard.size() >= 4 || timer.elapsed() > 10000)
                break;
        }
        QThread::msleep(5);
    }
    worker.quit();
    // After the wait no handler can run any more, so the results are read without the lock and the
    // captured locals may be destroyed.
    worker.wait();
    EXPECT_EQ(heard, (Lines{"added:a", "inserted:b", "removed:a", "removed:b"}));
    EXPECT_TRUE(otherThread);
}
