/*
 * Exercises the way a file name travels from a second program instance into the running one. A
 * peer writes UTF-8 bytes to a local socket and closes it; HandOverReceiver collects them and
 * emits received or refused. GuiIO turns accepted bytes into one openWithLock task for the engine,
 * provided that the UI lock is free. The tests take these steps one at a time and end with the
 * whole path, with FakeKivoEngine holding the queued tasks for inspection. The receiver needs a
 * running event loop, so its tests wait on spies or process events themselves.
 */
#include "tests/gui/FakeKivoEngine.h"
#include "tests/support/LogCapture.h"

#include "gui/bridge/GuiIO.h"
#include "gui/handover/HandOverReceiver.h"
#include "gui/handover/HandOverRequest.h"

#include "engine/core/UILock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Creates a one-byte file and returns its canonical path. The tests compare this path with the
// name a request gives, which has links resolved, so a temporary folder reached through a link
// would otherwise not compare equal.
QString touch(const QDir& dir, const QString& name)
{
    QFile file(dir.absoluteFilePath(name));
    file.open(QIODevice::WriteOnly);
    file.write("x");
    return QFileInfo(file).canonicalFilePath();
}

QString firstArgument(const QueueItem& item)
{
    const auto& argument = item.arguments().at(0);
    return QVariant(QMetaType::type(argument.typeName), argument.data).toString();
}

} // namespace

TEST(HandOverRequest, TakesOnlyAnAbsoluteNameOfAnExistingDocumentFile)
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    const QString kci = touch(d, QStringLiteral("Stuhl Ä – 椅子.kci"));
    const QString upper = touch(d, QStringLiteral("SHOUT.KCI"));
    const QString text = touch(d, QStringLiteral("notes.txt"));
    d.mkdir(QStringLiteral("folder.kci"));
    // The two links lead in opposite directions: disguised.kci has the right suffix but points to
    // notes.txt and is refused, while link-to-document.kci points to a real document and is opened
    // under the target's name.
    QFile::link(text, d.absoluteFilePath(QStringLiteral("disguised.kci")));
    QFile::link(kci, d.absoluteFilePath(QStringLiteral("link-to-document.kci")));

    struct Case
    {
        QByteArray bytes;
        QString opened; // empty: refused
        const char* reason;
    };
    // The line break is added to the name of an existing document, yet the reason is not "no such
    // file": control characters are looked for before the file is. The zero byte at index 3 does
    // not cut the name short, as a QByteArray carries its own length.
    const Case cases[] = {
        {kci.toUtf8(), kci, ""},
        {upper.toUtf8(), upper, ""},
        {QUrl::fromLocalFile(kci).toEncoded(), kci, ""},
        {d.absoluteFilePath(QStringLiteral("link-to-document.kci")).toUtf8(), kci, ""},
        {QByteArray(), QString(), "empty name"},
        {"relative.kci", QString(), "not an absolute file name"},
        {d.absoluteFilePath(QStringLiteral("missing.kci")).toUtf8(), QString(), "no such file"},
        {text.toUtf8(), QString(), "not a document file"},
        {d.absoluteFilePath(QStringLiteral("folder.kci")).toUtf8(), QString(), "not a document file"},
        {d.absoluteFilePath(QStringLiteral("disguised.kci")).toUtf8(), QString(), "not a document file"},
        {kci.toUtf8() + "\n", QString(), "name with control characters"},
        {kci.toUtf8().insert(3, '\0'), QString(), "name with control characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        const HandOverRequest request = HandOverRequest::fromBytes(c.bytes);
        EXPECT_EQ(request.isAcceptable(), !c.opened.isEmpty());
        EXPECT_EQ(request.fileName(), c.opened);
        EXPECT_EQ(request.reason(), QLatin1String(c.reason));
    }
}

TEST(HandOverRequest, PrintableStripsControlAndFormatCharactersOnly)
{
    struct Case
    {
        QString in;
        QString out;
    };
    // Only the escape byte itself goes, so the rest of a colour sequence stays as plain text:
    // [31mred. U+202E, which reverses the reading direction, goes as a format character. The emoji
    // is two UTF-16 code units and must stay, so surrogates may not be taken for control
    // characters.
    const Case cases[] = {
        {QStringLiteral("plain name.kci"), QStringLiteral("plain name.kci")},
        {QStringLiteral("a\nFAKE LOG LINE\r\n"), QStringLiteral("aFAKE LOG LINE")},
        {QStringLiteral("\x1b[31mred\x1b[0m"), QStringLiteral("[31mred[0m")},
        {QStringLiteral("abc\u202Eicx.exe"), QStringLiteral("abcicx.exe")},
        {QStringLiteral("Ä椅子 😀\t"), QStringLiteral("Ä椅子 😀")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HandOverRequest::printable(c.in), c.out) << c.in.toStdString();
}

TEST(GuiIOUiLock, IsNotRecursiveAndFreesOnlyWhatTheUserInterfaceTook)
{
    FakeKivoEngine engine;
    GuiIO io(&engine, nullptr, nullptr, nullptr);
    EXPECT_TRUE(io.tryGetUILock(QStringLiteral("a")));
    EXPECT_FALSE(io.tryGetUILock(QStringLiteral("a")));
    EXPECT_EQ(uiLockOwner(), QStringLiteral("a"));
    io.releaseUILock();
    EXPECT_EQ(uiLockOwner(), QString());

    // This lock is taken outside GuiIO but has the same single owner. io must neither get it nor
    // free it, so releaseUILock has to tell whether io itself holds the lock.
    UILock other;
    ASSERT_TRUE(other.tryLock(QStringLiteral("engine")));
    EXPECT_FALSE(io.tryGetUILock(QStringLiteral("b")));
    io.releaseUILock();
    EXPECT_EQ(uiLockOwner(), QStringLiteral("engine")) << "a release without an own hold frees nothing";
    other.release();
    EXPECT_TRUE(io.tryGetUILock(QStringLiteral("b")));
    io.releaseUILock();
}

TEST(GuiIOHandOver, OpensTheFileWithoutADialogAndDropsItDuringOne)
{
    QLoggingCategory::setFilterRules(QStringLiteral("log.main.debug=true\nlog.engine.debug=true"));
    QTemporaryDir dir;
    const QString file = touch(QDir(dir.path()), QStringLiteral("Fahrstuhl ü.kci"));
    FakeKivoEngine engine;
    GuiIO io(&engine, nullptr, nullptr, nullptr);
    {
        LogCapture log(QStringList{QStringLiteral("log.engine"), QStringLiteral("log.main")});
        io.handleOpenFileRequest(file.toUtf8());
        auto items = engine.takeItems();
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items.front().name(), QStringLiteral("openWithLock"));
        EXPECT_EQ(firstArgument(items.front()), file) << "the UTF-8 name arrives intact";
        EXPECT_EQ(engine.uniqueFlags(), std::vector<bool>{false});
        // The expected text is the call as source text, with the expression where a file name
        // might be expected, so rewording that expression in the logged call breaks this count.
        EXPECT_EQ(log.count(QStringLiteral("ENQUEUE_IN_ENGINE macro: m_engine->openWithLock(QString::fromUtf8(data))")),
                  1);
        EXPECT_EQ(uiLockOwner(), QString()) << "the hand-over gives the lock back at once";
    }
    {
        // The lock is held through the same GuiIO that gets the request, so the request cannot
        // succeed and the file is dropped. The line break in the holder's name checks that control
        // characters are stripped before the name reaches the log.
        ASSERT_TRUE(io.tryGetUILock(QStringLiteral("showMessage Title\n")));
        LogCapture log("log.main");
        QElapsedTimer timer;
        timer.start();
        io.handleOpenFileRequest(file.toUtf8());
        EXPECT_LT(timer.elapsed(), 1000) << "the wait for the lock is bounded";
        EXPECT_TRUE(engine.takeItems().empty());
        ASSERT_EQ(log.count(QStringLiteral("failed to get uilock showMessage Title")), 1) << log.joined().toStdString();
        EXPECT_FALSE(log.joined().contains(QStringLiteral("Title\n")));
        io.releaseUILock();
    }
    {
        LogCapture log("log.main");
        io.handleOpenFileRequest(QByteArray());
        io.handleOpenFileRequest("/etc/passwd\n\x1b[2Jgone");
        EXPECT_TRUE(engine.takeItems().empty());
        EXPECT_EQ(log.count(QStringLiteral("refused /etc/passwd[2Jgone - name with control characters")), 1)
            << log.joined().toStdString();
    }
    QLoggingCategory::setFilterRules(QString());
}

namespace {

// The address of a local socket at path.
sockaddr_un socketAddress(const QByteArray& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
    return address;
}

// A new socket connected to the one at path; -1 when that fails.
int connectedSocket(const QByteArray& path)
{
    const int peer = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = socketAddress(path);
    if (::connect(peer, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
        return peer;
    ::close(peer);
    return -1;
}

// A listening receiver with spies on both of its signals. Member order matters: the spies take the
// receiver's address, so they stand after it, are built after it and are destroyed before it. The
// constructor body listens last, so no signal can come before the spies are attached.
struct Server
{
    Server()
    {
        base = QStringLiteral("kivo-handover-test-%1").arg(QCoreApplication::applicationPid());
        EXPECT_TRUE(receiver.listen(base));
    }
    std::unique_ptr<QLocalSocket> connectPeer()
    {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(HandOverReceiver::serverName(base));
        EXPECT_TRUE(socket->waitForConnected(2000));
        return socket;
    }
    QString base;
    HandOverReceiver receiver;
    QSignalSpy received{&receiver, &HandOverReceiver::received};
    QSignalSpy refused{&receiver, &HandOverReceiver::refused};
};

} // namespace

TEST(HandOverReceiver, ListensOnAPerUserNameOpenToThisUserOnly)
{
    Server server;
    EXPECT_EQ(HandOverReceiver::serverName(QStringLiteral("x")),
              QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
                  .filePath(QStringLiteral("x.%1").arg(::getuid())));
    const QFileInfo socketFile(server.receiver.fullServerName());
    ASSERT_TRUE(socketFile.exists());
    EXPECT_EQ(socketFile.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    // A second receiver takes over a name left behind (only one instance runs).
    HandOverReceiver second;
    EXPECT_TRUE(second.listen(server.base));
}

TEST(HandOverReceiver, ReadsWithoutBlockingUntilThePeerClosesOrTheTimeOut)
{
    Server server;
    server.receiver.setReadTimeout(300);
    {
        auto peer = server.connectPeer();
        peer->write("/tmp/one");
        peer->flush();
        // Lets the receiver handle the first part before the second is written. 50 ms stays well
        // below the 300 ms time-out, so the parts must come out joined in a single signal.
        QTest::qWait(50);
        peer->write(".kci");
        peer->disconnectFromServer();
        ASSERT_TRUE(server.received.wait(2000));
        EXPECT_EQ(server.received.takeFirst().at(0).toByteArray(), QByteArray("/tmp/one.kci"));
    }
    {
        // This peer stays connected and writes nothing until the end of the block, so it is the
        // time-out that ends the read. The outcome is received with empty bytes, not refused.
        auto silent = server.connectPeer();
        QElapsedTimer timer;
        timer.start();
        int turns = 0;
        while (server.received.isEmpty() && timer.elapsed() < 3000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            ++turns;
        }
        ASSERT_EQ(server.received.size(), 1);
        EXPECT_EQ(server.received.takeFirst().at(0).toByteArray(), QByteArray()) << "nothing arrived";
        EXPECT_GE(timer.elapsed(), 250);
        // A read that blocked would spend the 300 ms inside one or two turns; many turns show that
        // control came back to the loop in between.
        EXPECT_GT(turns, 5) << "the event loop kept running while the peer said nothing";
    }
    EXPECT_TRUE(server.refused.isEmpty());
}

TEST(HandOverReceiver, RefusesAPayloadBeyondItsBoundWhole)
{
    Server server;
    {
        auto peer = server.connectPeer();
        peer->write(QByteArray(HandOverReceiver::MaxPayloadBytes, 'a'));
        peer->disconnectFromServer();
        ASSERT_TRUE(server.received.wait(2000));
        EXPECT_EQ(server.received.takeFirst().at(0).toByteArray().size(), HandOverReceiver::MaxPayloadBytes);
    }
    {
        auto peer = server.connectPeer();
        peer->write(QByteArray(HandOverReceiver::MaxPayloadBytes + 1, 'a'));
        // The peer stays connected until the refusal has come, so the receiver has to refuse
        // without waiting for the end of the data. One byte fewer passed in the block above: the
        // bound is inclusive.
        peer->flush();
        ASSERT_TRUE(server.refused.wait(2000));
        peer->disconnectFromServer();
    }
    // The next hand-over is the only one delivered: nothing of the refused one
    // came before it, not even once its peer had gone.
    {
        auto peer = server.connectPeer();
        peer->write("/tmp/next.kci");
        peer->disconnectFromServer();
        ASSERT_TRUE(server.received.wait(2000));
        ASSERT_EQ(server.received.size(), 1);
        EXPECT_EQ(server.received.takeFirst().at(0).toByteArray(), QByteArray("/tmp/next.kci"));
    }
}

TEST(HandOverReceiver, ChecksThePeersUserId)
{
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_TRUE(HandOverReceiver::peerIsThisUser(pair[0]));
    ::close(pair[0]);
    ::close(pair[1]);
    EXPECT_FALSE(HandOverReceiver::peerIsThisUser(-1)) << "unknown credentials count as a stranger";

    if (::getuid() != 0)
        GTEST_SKIP() << "a peer of another user needs root to make";
    // A listener of another user: the credentials of the connected socket
    // are the listener's.
    QTemporaryDir dir;
    const QByteArray path = QDir(dir.path()).absoluteFilePath(QStringLiteral("s")).toLocal8Bit();
    ::chmod(dir.path().toLocal8Bit().constData(), 0777);
    // Through this pipe the child reports with one byte that it is listening; the parent must not
    // connect earlier.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // The user changes before listen, because on Linux the connecting side sees the
        // credentials the listener had when it called listen. The child leaves by _exit
        // throughout, so it runs no destructors and cannot remove the temporary folder the parent
        // still uses.
        if (::setuid(65534) != 0)
            ::_exit(1);
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = socketAddress(path);
        if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0
            || ::listen(listener, 1) != 0)
            ::_exit(2);
        (void)::write(ready[1], "r", 1);
        // Accepts and then blocks in read until the parent closes its end, so the listener lives
        // while the parent checks the peer. The parent therefore has to close peer before it waits
        // for the child.
        const int accepted = ::accept(listener, nullptr, nullptr);
        char c;
        (void)::read(accepted, &c, 1);
        ::_exit(0);
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    const int peer = connectedSocket(path);
    ASSERT_GE(peer, 0);
    EXPECT_FALSE(HandOverReceiver::peerIsThisUser(peer));
    ::close(peer);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(HandOverReceiver, DropsWhatAPeerOfAnotherUserSends)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "a peer of another user needs root to make";
    Server server;
    // The folders on the socket's path and the socket itself are opened to
    // everyone, so that only the receiver's own check of the peer stands
    // between another user and the program; their modes come back afterwards.
    const QByteArray socketPath = QFile::encodeName(server.receiver.fullServerName());
    std::vector<std::pair<QByteArray, mode_t>> opened;
    // Walks from the socket file up to, but not including, the root folder. The new bits are added
    // to the old mode: a folder with 0700 becomes 0711, one with 0755 stays as it is, and a socket
    // with 0600 becomes 0666.
    for (QFileInfo entry(server.receiver.fullServerName()); entry.absoluteFilePath() != QDir::rootPath();
         entry = QFileInfo(entry.absolutePath())) {
        const QByteArray path = QFile::encodeName(entry.absoluteFilePath());
        struct stat status {};
        ASSERT_EQ(::stat(path.constData(), &status), 0);
        opened.emplace_back(path, status.st_mode & 07777);
        ::chmod(path.constData(), (status.st_mode & 07777) | (path == socketPath ? 0666 : 0711));
    }
    const pid_t child = ::fork();
    if (child == 0) {
        // Each step that can fail has its own exit code (1 user change, 2 connect, 3 write), so
        // the assertion on the status shows which one it was.
        if (::setuid(65534) != 0)
            ::_exit(1);
        const int peer = connectedSocket(socketPath);
        if (peer < 0)
            ::_exit(2);
        const char payload[] = "/tmp/planted.kci";
        if (::write(peer, payload, sizeof payload - 1) != ssize_t(sizeof payload - 1))
            ::_exit(3);
        ::close(peer);
        ::_exit(0);
    }
    int status = 0;
    // Waiting here without an event loop does not hang: the kernel queues the connection on the
    // listening socket and buffers the few bytes, so the child can finish before the receiver has
    // accepted.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    for (const auto& [path, mode] : opened)
        ::chmod(path.constData(), mode);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the peer of another user did not get through to the socket";
    // The connection and its bytes are there already: the receiver hears of
    // them on its next turns, and either drops or reads them.
    QElapsedTimer timer;
    timer.start();
    // Either signal ends the loop, so a payload wrongly delivered fails at once and not after ten
    // seconds.
    while (server.refused.isEmpty() && server.received.isEmpty() && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(server.refused.size(), 1);
    EXPECT_EQ(server.refused.takeFirst().at(0).toString(), QStringLiteral("peer of another user"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.received.isEmpty());
}

TEST(GuiIOHandOver, AFileSentByASecondInstanceBecomesOneOpenTask)
{
    QTemporaryDir dir;
    const QString file = touch(QDir(dir.path()), QStringLiteral("Ä second instance.kci"));
    FakeKivoEngine engine;
    GuiIO io(&engine, nullptr, nullptr, nullptr);
    const QString base = QStringLiteral("kivo-handover-bridge-%1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(io.listenForHandOver(base));

    QLocalSocket second;
    second.connectToServer(HandOverReceiver::serverName(base));
    ASSERT_TRUE(second.waitForConnected(2000));
    second.write(file.toUtf8());
    second.disconnectFromServer();
    std::vector<QueueItem> items;
    // qWaitFor runs the event loop between polls, which accepting and reading need. Polling stops
    // at the first non-empty result, so items keeps the tasks it took.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        items = engine.takeItems();
        return !items.empty();
    }, 3000));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.front().name(), QStringLiteral("openWithLock"));
    EXPECT_EQ(firstArgument(items.front()), file);
}
