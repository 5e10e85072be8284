/*
 * Tests how a second start finds the running instance, hands its file over and ends, or goes on by
 * itself. A start first tries the lock; if another holds it, the start connects to the local
 * socket belonging to the same base name and sends the path, trying again while there is no
 * answer. Most tests play the first instance in this process, with a held lock and a real
 * receiver, a socket file without a listener, or a thread that listens late. The timing tests
 * depend on the ratio of delays to attempts, so those numbers must be changed together.
 */
#include "tests/gui/FakeKivoEngine.h"
#include "tests/support/TestEnvironment.h"

#include "gui/bridge/GuiIO.h"
#include "gui/handover/HandOverReceiver.h"
#include "gui/instance/HandOverSender.h"
#include "gui/instance/SingleInstance.h"
#include "gui/instance/SingleInstanceLock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

// The process id keeps parallel test runs apart and the counter keeps tests in one run apart, for
// example "kivo-instance-lock-4711-1". A shared name would let one test meet another's lock.
QString uniqueBase(const char* what)
{
    static int counter = 0;
    return QStringLiteral("kivo-instance-%1-%2-%3")
        .arg(QLatin1String(what))
        .arg(QCoreApplication::applicationPid())
        .arg(++counter);
}

QString touch(const QDir& dir, const QString& name)
{
    QFile file(dir.absoluteFilePath(name));
    file.open(QIODevice::WriteOnly);
    file.write("x");
    // The canonical path can be asked for only now, since it is empty for a file that does not
    // exist. It also resolves a temporary folder reached through a symlink, so that it can be
    // compared with a path built from the current folder.
    return QFileInfo(file).canonicalFilePath();
}

// A socket file nobody listens on: what a crashed instance leaves.
void leaveStaleSocket(const QString& path)
{
    // bind() creates the socket file and close() does not remove it. As listen() was not called
    // and the descriptor is gone, a later connect is refused.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    ::strncpy(address.sun_path, name.constData(), sizeof(address.sun_path) - 1);
    // A failed assertion returns from this helper only; the calling test goes on and is marked as
    // failed.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(path));
}

// Listens on path after a delay from its own thread, takes one connection
// and keeps what arrived.
struct LateListener
{
    LateListener(const QString& path, int delayMs)
        : name(QFile::encodeName(path))
        , thread([this, delayMs] { run(delayMs); })
    {
    }
    // Joins only if take() has not done so already. Once the thread listens, it ends after a peer
    // has connected and closed, so a test must make that connection or the join waits.
    ~LateListener()
    {
        if (thread.joinable())
            thread.join();
        ::unlink(name.constData());
    }
    // What arrived, once the connection has ended.
    QByteArray take()
    {
        // The join comes before the read: after it the thread no longer writes, so the bytes need
        // no mutex. A thread can be joined once, so call this once.
        thread.join();
        return received;
    }
    void run(int delayMs)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ::strncpy(address.sun_path, name.constData(), sizeof(address.sun_path) - 1);
        ::unlink(name.constData());
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd, 1) != 0)
            return;
        const int peer = ::accept(fd, nullptr, nullptr);
        char buffer[512];
        ssize_t n;
        // read() gives 0 when the sender closes its end, which is what marks the payload as
        // complete.
        while ((n = ::read(peer, buffer, sizeof(buffer))) > 0)
            received.append(buffer, int(n));
        ::close(peer);
        ::close(fd);
    }
    QByteArray name;
    QByteArray received;
    // Declared last because members are built in this order: the thread starts at once and uses
    // the name and the buffer, which must exist by then.
    std::thread thread;
};

} // namespace

TEST(SingleInstanceLock, IsTheUsersOwnAndNeverTakesALiveInstancesLockHoweverOld)
{
    const QString base = uniqueBase("lock");
    SingleInstanceLock first(base);
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    EXPECT_EQ(QFileInfo(first.path()).absolutePath(), QFileInfo(runtime).absoluteFilePath());
    // Masks out the owner's bits; what is left must be empty, so 0700 passes and 0750 does not.
    EXPECT_EQ(QFileInfo(runtime).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther |
                                                  QFile::WriteOther | QFile::ExeGroup | QFile::ExeOther),
              QFile::Permissions())
        << "the runtime folder is this user's alone";
    // Lock and receiver each derive the socket name from the base. If the two differed, a second
    // start would connect to a name nobody listens on.
    EXPECT_EQ(first.serverName(), HandOverReceiver::serverName(base));

    ASSERT_EQ(first.tryAcquire(), SingleInstanceLock::State::Held);
    SingleInstanceLock second(base);
    EXPECT_EQ(second.tryAcquire(), SingleInstanceLock::State::HeldElsewhere);
    // An instance that has run for an hour is still running.
    QFile lockFile(first.path());
    ASSERT_TRUE(lockFile.open(QIODevice::ReadWrite));
    // Age alone must not make a lock stale. The file has to be open for its time to be set.
    ASSERT_TRUE(lockFile.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    lockFile.close();
    EXPECT_EQ(second.tryAcquire(), SingleInstanceLock::State::HeldElsewhere);
    EXPECT_FALSE(second.isHeld());

    first.release();
    EXPECT_FALSE(first.isHeld());
    EXPECT_EQ(second.tryAcquire(), SingleInstanceLock::State::Held);
    second.release();

    // The lock of a process that is gone (a crash) is taken over: this
    // process's own lock file with the pid of one that has ended.
    {
        // Taking the lock once gives a genuine lock file to copy. Releasing it first makes room
        // for the altered file.
        ASSERT_EQ(first.tryAcquire(), SingleInstanceLock::State::Held);
        QByteArray content = KivoTest::readFile(first.path());
        first.release();
        QProcess gone;
        gone.start(QStringLiteral("true"), QStringList());
        ASSERT_TRUE(gone.waitForStarted(5000));
        const qint64 pid = gone.processId();
        // Waiting for the end also collects the process, so its id no longer belongs to a running
        // one when the lock is tried.
        ASSERT_TRUE(gone.waitForFinished(5000));
        // Only the first line, the process id, is replaced; the rest from the first line break on
        // stays as the lock wrote it.
        content = QByteArray::number(pid) + content.mid(content.indexOf('\n'));
        QFile stale(first.path());
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write(content);
    }
    ASSERT_TRUE(QFileInfo::exists(first.path()));
    EXPECT_EQ(first.tryAcquire(), SingleInstanceLock::State::Held);
}

TEST(SingleInstanceLock, RemovesAStaleSocketOnlyWhenItTakesTheLock)
{
    const QString base = uniqueBase("socket");
    SingleInstanceLock holder(base);
    ASSERT_EQ(holder.tryAcquire(), SingleInstanceLock::State::Held);
    HandOverReceiver running;
    // The receiver is opened after the lock is held, the same order a first instance follows.
    ASSERT_TRUE(running.listen(base));
    SingleInstanceLock late(base);
    EXPECT_EQ(late.tryAcquire(), SingleInstanceLock::State::HeldElsewhere);
    // The failed attempt above must not have touched the socket file, or the running instance
    // could no longer be reached.
    EXPECT_TRUE(QFileInfo::exists(holder.serverName())) << "a live instance keeps its server";
    holder.release();

    const QString crashed = uniqueBase("crashed");
    SingleInstanceLock next(crashed);
    leaveStaleSocket(next.serverName());
    // With the lock held nobody else can be serving this name, so the leftover file may go. If it
    // stayed, it would be in the way of the new server's bind.
    ASSERT_EQ(next.tryAcquire(), SingleInstanceLock::State::Held);
    EXPECT_FALSE(QFileInfo::exists(next.serverName()));
}

TEST(HandOverSender, SendsTheAbsoluteCleanedNameAsUtf8AndNothingForAnOption)
{
    struct Case
    {
        QString argument;
        QByteArray payload;
    };
    const QString folder = QStringLiteral("/home/user/Dokumente");
    // Relative names are joined to the folder and then cleaned: "sub/../other/./chair.kci" loses
    // "sub/.." and "." and becomes "/home/user/Dokumente/other/chair.kci". A file URL is turned
    // into a path with %20 decoded. Arguments starting with a dash, and an empty one, give an
    // empty payload.
    const Case cases[] = {
        {QStringLiteral("chair.kci"), "/home/user/Dokumente/chair.kci"},
        {QStringLiteral("sub/../other/./chair.kci"), "/home/user/Dokumente/other/chair.kci"},
        {QStringLiteral("../Stuhl Ä 椅子.kci"), QStringLiteral("/home/user/Stuhl Ä 椅子.kci").toUtf8()},
        {QStringLiteral("/configs//a.kci"), "/configs/a.kci"},
        {QStringLiteral("file:///configs/with%20space.kci"), "/configs/with space.kci"},
        {QStringLiteral("-x"), QByteArray()},
        {QStringLiteral("--sim-profile"), QByteArray()},
        {QString(), QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument.toStdString());
        EXPECT_EQ(HandOverSender::payloadFor(c.argument, folder), c.payload);
    }
}

namespace {

// A first instance in this process: the lock held elsewhere and the
// bridge's receiver on the fake engine.
struct FirstInstance
{
    FirstInstance()
        : base(uniqueBase("first"))
        , lock(base)
        , io(&engine, nullptr, nullptr, nullptr)
    {
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_EQ(lock.tryAcquire(), SingleInstanceLock::State::Held);
        EXPECT_TRUE(io.listenForHandOver(base));
        received = std::make_unique<QSignalSpy>(io.handOverReceiver(), &HandOverReceiver::received);
    }
    QString base;
    SingleInstanceLock lock;
    FakeKivoEngine engine;
    // Holds a pointer to the engine, so it is declared after it and destroyed before it.
    GuiIO io;
    std::unique_ptr<QSignalSpy> received;
};

QString firstArgument(const QueueItem& item)
{
    const auto& argument = item.arguments().at(0);
    // The queue item stores a type name and a raw pointer. The registered type's id lets QVariant
    // copy the value, which is then read as a string.
    return QVariant(QMetaType::type(argument.typeName), argument.data).toString();
}

} // namespace

TEST(AcquireSingleInstance, ASecondStartHandsItsRelativeFileToTheFirstAndEnds)
{
    FirstInstance first;
    QTemporaryDir dir;
    const QString file = touch(QDir(dir.path()), QStringLiteral("Zweiter Start ä.kci"));
    const QString before = QDir::currentPath();
    // The argument is a bare file name, so it has to be completed with the current folder of the
    // second start. The old folder is restored right after the call, before any assertion can end
    // the test.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const SingleInstanceOutcome outcome = acquireSingleInstance(first.base, QStringLiteral("Zweiter Start ä.kci"));
    QDir::setCurrent(before);
    EXPECT_EQ(outcome.kind, SingleInstanceOutcome::Kind::HandedOver);
    EXPECT_EQ(outcome.lock, nullptr);

    // The receiver lives in this same thread. Waiting on the spy runs the event loop, in which the
    // receiver can read the connection.
    ASSERT_TRUE(first.received->wait(3000));
    EXPECT_EQ(first.received->takeFirst().at(0).toByteArray(), file.toUtf8());
    const auto items = first.engine.takeItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.front().name(), QStringLiteral("openWithLock"));
    EXPECT_EQ(firstArgument(items.front()), file);
}

TEST(AcquireSingleInstance, AnOptionOrNoArgumentGivesTheFirstAnEmptyConnection)
{
    FirstInstance first;
    for (const QString& argument : {QStringLiteral("-x"), QString()}) {
        SCOPED_TRACE(argument.toStdString());
        // The start still counts as handed over: the first instance gets a connection without
        // bytes, and the check after the loop shows that this queues nothing in the engine.
        EXPECT_EQ(acquireSingleInstance(first.base, argument).kind, SingleInstanceOutcome::Kind::HandedOver);
        ASSERT_TRUE(first.received->wait(3000));
        EXPECT_EQ(first.received->takeFirst().at(0).toByteArray(), QByteArray());
    }
    EXPECT_TRUE(first.engine.takeItems().empty());
}

TEST(AcquireSingleInstance, NoAnswerIsRetriedThenTheStartGoesOnWithoutTheLock)
{
    const QString base = uniqueBase("silent");
    SingleInstanceLock hung(base);
    ASSERT_EQ(hung.tryAcquire(), SingleInstanceLock::State::Held);
    // The lock is held but nobody listens, so connecting fails at once. That lets the test tell a
    // start that waits between attempts from one that uses them up immediately.
    leaveStaleSocket(hung.serverName());
    SingleInstanceTiming timing;
    timing.attempts = 3;
    timing.connectWaitMs = 150;
    QElapsedTimer timer;
    timer.start();
    const SingleInstanceOutcome outcome = acquireSingleInstance(base, QStringLiteral("/tmp/x.kci"), timing);
    EXPECT_EQ(outcome.kind, SingleInstanceOutcome::Kind::Unguarded);
    EXPECT_EQ(outcome.lock, nullptr);
    // Three attempts of 150 ms are set, and two whole waits, 300 ms, are required at least. A run
    // without pauses would end far below that.
    EXPECT_GE(timer.elapsed(), 2 * timing.connectWaitMs) << "each attempt gets its whole wait";
    EXPECT_LT(timer.elapsed(), 3000);
    EXPECT_TRUE(hung.isHeld());
}

TEST(AcquireSingleInstance, ARetryReachesAnInstanceThatOpensItsServerLate)
{
    const QString base = uniqueBase("late");
    SingleInstanceLock starting(base);
    ASSERT_EQ(starting.tryAcquire(), SingleInstanceLock::State::Held);
    SingleInstanceTiming timing;
    timing.attempts = 5;
    timing.connectWaitMs = 100;
    {
        // The server opens after 250 ms, while five attempts of 100 ms cover about 500 ms. The
        // first tries fail and a later one gets through.
        LateListener listener(starting.serverName(), 250);
        const SingleInstanceOutcome outcome = acquireSingleInstance(base, QStringLiteral("/configs/late.kci"), timing);
        EXPECT_EQ(outcome.kind, SingleInstanceOutcome::Kind::HandedOver);
        EXPECT_EQ(listener.take(), QByteArray("/configs/late.kci"));
    }
}

TEST(AcquireSingleInstance, AnInstanceThatEndsMeanwhileLeavesTheStartTheFirst)
{
    const QString base = uniqueBase("ending");
    auto ending = std::make_unique<SingleInstanceLock>(base);
    ASSERT_EQ(ending->tryAcquire(), SingleInstanceLock::State::Held);
    // The lock becomes free after 150 ms, within the 500 ms of attempts. To end as First, the
    // start has to try the lock again between attempts and not just the connection.
    std::thread exiting([&ending] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        ending->release();
    });
    SingleInstanceTiming timing;
    timing.attempts = 5;
    timing.connectWaitMs = 100;
    const SingleInstanceOutcome outcome = acquireSingleInstance(base, QString(), timing);
    // Joined before the assertions, because a thread still joinable when an ASSERT leaves the test
    // would end the whole program.
    exiting.join();
    EXPECT_EQ(outcome.kind, SingleInstanceOutcome::Kind::First);
    ASSERT_NE(outcome.lock, nullptr);
    EXPECT_TRUE(outcome.lock->isHeld());
}

TEST(AcquireSingleInstance, ALockThatCannotBeMadeLetsTheProgramStartUnguarded)
{
    // A folder that does not exist in the runtime folder.
    const QString base = uniqueBase("missing") + QStringLiteral("/inside");
    SingleInstanceLock lock(base);
    EXPECT_EQ(lock.tryAcquire(), SingleInstanceLock::State::Unavailable);
    QElapsedTimer timer;
    timer.start();
    const SingleInstanceOutcome outcome = acquireSingleInstance(base, QStringLiteral("/configs/a.kci"));
    EXPECT_EQ(outcome.kind, SingleInstanceOutcome::Kind::Unguarded);
    EXPECT_EQ(outcome.lock, nullptr);
    EXPECT_LT(timer.elapsed(), 500) << "no waiting for an instance that cannot exist";
}

TEST(HandOverSender, SendsNothingToAServerOfAnotherUser)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "a server of another user needs root to make";
    // A temporary folder is open to its owner only. The mode set next lets the child create its
    // socket there after it has changed its user.
    QTemporaryDir dir;
    ::chmod(QFile::encodeName(dir.path()).constData(), 0777);
    const QByteArray path = QFile::encodeName(QDir(dir.path()).filePath(QStringLiteral("s")));
    // Two pipes keep the processes in step: the child writes to the first once it listens, and to
    // the second whether any byte arrived.
    int ready[2];
    int report[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // The user is changed before the socket is made, so the server belongs to the other user.
        // The child leaves through _exit, which skips the test framework's and the parent's exit
        // handlers.
        if (::setuid(65534) != 0)
            ::_exit(1);
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(listener, 1) != 0)
            ::_exit(2);
        (void)::write(ready[1], "r", 1);
        const int accepted = ::accept(listener, nullptr, nullptr);
        char buffer[256];
        ssize_t total = 0;
        ssize_t n;
        // Counts bytes until the sender closes. A connection that was opened and closed without
        // data gives 0 and reports 'n'.
        while ((n = ::read(accepted, buffer, sizeof(buffer))) > 0)
            total += n;
        const char got = total > 0 ? 'y' : 'n';
        (void)::write(report[1], &got, 1);
        ::_exit(0);
    }
    char c = 0;
    // Blocks until the child listens; without this the sender could find no socket yet and give a
    // different result.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    HandOverSender sender(QFile::decodeName(path));
    EXPECT_EQ(sender.send("/home/user/secret plans.kci"), HandOverSender::Result::Stranger);
    // The report comes only after the child has accepted a connection and read it to its end. The
    // test therefore covers a sender that does connect, sees whose server it is and closes without
    // writing the name.
    ASSERT_EQ(::read(report[0], &c, 1), 1);
    EXPECT_EQ(c, 'n') << "the stranger got the file's name";
    int status = 0;
    ::waitpid(child, &status, 0);
    for (int fd : {ready[0], ready[1], report[0], report[1]})
        ::close(fd);
}
