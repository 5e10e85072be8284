/*
 * Checks that the QML proxies keep a copy of a parameter's texts up to date and pass writes on to
 * it, including when the parameter lives on another thread. EngineSide owns such a parameter and
 * runs work on its thread, while the test thread holds the proxy, which gets a weak pointer.
 * Changes come back through the test thread's event loop, so a test waits on a signal spy or
 * processes events before it compares. Writes also need a sufficient key level, which KeyLevel
 * sets for a scope.
 */
#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Blob.h"
#include "KivoCommon/kivoparams/kinds/Parameter_QmlProxy.h"
#include "KivoCommon/kivoparams/kinds/Parameter_QmlWritableTextBlobProxy.h"
#include "tests/common/kivoparams/ParameterTestSupport.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

namespace {

using Kivo::Parameter_Blob;
using Kivo::Parameter_QmlProxy;
using Kivo::Parameter_QmlWritableTextBlobProxy;

constexpr int waitMs = 5000;
constexpr uint32_t freeTextId = 0x800002;

// The engine's side: a parameter and its set living on a thread of their own.
template<typename Kind>
class EngineSide
{
public:
    explicit EngineSide(Kivo::ParameterDefinition definition)
        : m_inSet(std::move(definition))
        , m_context(std::make_unique<QObject>())
    {
        // Qt lets an object be moved only from the thread it lives in, so the handover happens
        // here. From then on the parameter may be touched only through run().
        m_inSet.parameter->moveToThread(&m_thread);
        m_context->moveToThread(&m_thread);
        m_thread.start();
    }
    // The order matters: destroyParameter() needs the engine's event loop still running, and a
    // QThread must have finished before it is destroyed. If the test already let the parameter go,
    // the call clears an empty set and resets a null pointer.
    ~EngineSide()
    {
        destroyParameter();
        m_thread.quit();
        m_thread.wait();
    }

    // Runs on the parameter's thread and waits for it.
    void run(const std::function<void(Kind&)>& work)
    {
        // Capturing work by reference is fine because the call blocks until it has run. The
        // parameter is dereferenced unchecked, so run() must not follow destroyParameter().
        onEngineThread([this, &work] { work(*m_inSet.parameter); });
    }
    // The set lets go of the parameter on its own thread.
    void destroyParameter()
    {
        // Both owning references, the set's and this one, are dropped on the engine thread, so the
        // parameter's destructor runs on the thread it lives in.
        onEngineThread([this] {
            m_inSet.set->parameters.clear();
            m_inSet.parameter.reset();
        });
    }

    std::weak_ptr<Kind> weak() const { return m_inSet.parameter; }
    QThread* thread() { return &m_thread; }

private:
    void onEngineThread(const std::function<void()>& work)
    {
        // Blocks the caller until the engine thread has done the work, so results can be read
        // right afterwards. Called from the engine thread itself it would deadlock.
        QMetaObject::invokeMethod(m_context.get(), work, Qt::BlockingQueuedConnection);
    }

    KivoTest::InSet<Kind> m_inSet;
    QThread m_thread;
    std::unique_ptr<QObject> m_context; // deleted once the thread has ended
};

// The user holds a key of that level while it exists.
class KeyLevel
{
public:
    explicit KeyLevel(int level) { AccessLevels::instance()->setKeyAccessLevel(level); }
    // Clears the level instead of restoring an earlier one, so these objects are not meant to be
    // nested. Copying is deleted because the copy's end would clear the level too early.
    ~KeyLevel() { AccessLevels::instance()->clearKeyAccessLevel(); }
    KeyLevel(const KeyLevel&) = delete;
    KeyLevel& operator=(const KeyLevel&) = delete;
};

// Waits until the proxy's copy shows the condition, up to waitMs.
template<typename Proxy, typename Condition>
bool waitFor(Proxy& proxy, QSignalSpy& spy, Condition condition)
{
    // The condition is tested before waiting, as the wanted state may already be there and no
    // further signal would come. The time limit starts again with each signal; spy.wait() runs the
    // event loop that delivers the copies.
    while (!condition(proxy)) {
        if (!spy.wait(waitMs))
            return condition(proxy);
    }
    return true;
}

} // namespace

TEST(Parameter_QmlProxy, ShowsTheDisplayValueFromTheParametersThreadAndNotifies)
{
    EngineSide<KivoTest::TestParameter> engine(KivoTest::sampleDefinition(10));
    engine.run([](KivoTest::TestParameter& p) { p.setValue(QVariant(7)); });

    Parameter_QmlProxy proxy(engine.weak());
    EXPECT_EQ(proxy.parent(), nullptr);
    QSignalSpy spy(&proxy, &Parameter_QmlProxy::displayValueChanged);
    ASSERT_TRUE(waitFor(proxy, spy, [](Parameter_QmlProxy& p) { return p.displayValue() == QLatin1String("item 7"); }));
    // The first text is announced as well, so a binding made before it arrived is updated.
    EXPECT_GE(spy.count(), 1);

    // A change made on the engine thread reaches the copy with the signal.
    spy.clear();
    // run() blocks without processing events on this thread, so the signal cannot slip by before
    // spy.wait() starts.
    engine.run([](KivoTest::TestParameter& p) { p.setValue(QVariant(9)); });
    ASSERT_TRUE(spy.wait(waitMs));
    EXPECT_EQ(proxy.displayValue(), QStringLiteral("item 9"));
    EXPECT_EQ(proxy.property("displayValue").toString(), QStringLiteral("item 9"));

    // The parameter goes away: the empty text, announced.
    spy.clear();
    engine.destroyParameter();
    ASSERT_TRUE(waitFor(proxy, spy, [](Parameter_QmlProxy& p) { return p.displayValue().isEmpty(); }));
    EXPECT_EQ(spy.count(), 1);
}

TEST(Parameter_QmlProxy, ProxyOfAParameterAlreadyGoneShowsTheFallbacks)
{
    std::weak_ptr<Kivo::Parameter> gone;
    {
        KivoTest::InSet<Parameter_Blob> inSet(KivoTest::sampleDefinition(freeTextId));
        gone = inSet.parameter;
    }
    ASSERT_TRUE(gone.expired());
    Parameter_QmlProxy plain(gone);
    Parameter_QmlWritableTextBlobProxy writable(gone);
    QSignalSpy spy(&writable, &Parameter_QmlWritableTextBlobProxy::displayValueChanged);
    writable.setDisplayValue(QStringLiteral("ignored"));
    // Gives anything queued by the constructors or the ignored write its chance to run. The text
    // was empty before and remains so, hence no signal.
    QCoreApplication::processEvents();
    EXPECT_EQ(plain.displayValue(), QString());
    EXPECT_EQ(writable.displayValue(), QString());
    EXPECT_FALSE(writable.dirty());
    EXPECT_EQ(writable.name(), qtTrId("gui.general.unknown"));
    EXPECT_EQ(writable.property("name").toString(), qtTrId("gui.general.unknown"));
    EXPECT_EQ(spy.count(), 0);
}

TEST(Parameter_QmlWritableTextBlobProxy, WritesAreMadeOnTheParametersThread)
{
    const KeyLevel dealer(Enums::AccessLevel_Dealer); // the sample's blobs are edited by dealers
    EngineSide<Parameter_Blob> engine(KivoTest::sampleDefinition(freeTextId));
    engine.run([](Parameter_Blob& p) {
        p.setReadBlobValue(QByteArray("Chair A"));
    });
    // Set on the engine thread and read on this one, hence atomic. The direct connection runs the
    // lambda on whichever thread emits, which is what identifies the writer; it is connected after
    // the initial read value, so that change is not recorded.
    std::atomic<QThread*> writer{nullptr};
    engine.run([&writer](Parameter_Blob& p) {
        QObject::connect(
            &p, &Kivo::Parameter::dataChanged, &p, [&writer] { writer = QThread::currentThread(); },
            Qt::DirectConnection);
    });

    Parameter_QmlWritableTextBlobProxy proxy(engine.weak());
    QSignalSpy spy(&proxy, &Parameter_QmlWritableTextBlobProxy::displayValueChanged);
    ASSERT_TRUE(waitFor(proxy, spy, [](auto& p) { return p.displayValue() == QLatin1String("Chair A"); }));
    EXPECT_FALSE(proxy.dirty());
    QString name;
    engine.run([&name](Parameter_Blob& p) { name = p.name(); });
    EXPECT_FALSE(name.isEmpty());
    EXPECT_EQ(proxy.name(), name);

    // Through the QML property: the text goes to the engine thread, the
    // parameter stores its UTF-8 bytes and the copy follows.
    const QString text = QStringLiteral("Stuhl \u00e4");
    ASSERT_TRUE(proxy.setProperty("displayValue", text));
    EXPECT_EQ(proxy.displayValue(), QStringLiteral("Chair A")); // shown once the parameter has published it
    ASSERT_TRUE(waitFor(proxy, spy, [&text](auto& p) { return p.displayValue() == text && p.dirty(); }));
    EXPECT_EQ(writer.load(), engine.thread());
    QByteArray stored;
    engine.run([&stored](Parameter_Blob& p) { stored = p.blobValue(); });
    // The text has 7 characters but 8 bytes, as its last letter takes two in UTF-8; a Latin-1
    // conversion would be noticed.
    EXPECT_EQ(stored, text.toUtf8());

    // Gone: fallbacks, announced, and writes are ignored.
    engine.destroyParameter();
    // The fallbacks arrive together: once the name has changed, text and dirty state are checked
    // without waiting again.
    ASSERT_TRUE(waitFor(proxy, spy, [](auto& p) { return p.name() == qtTrId("gui.general.unknown"); }));
    EXPECT_EQ(proxy.displayValue(), QString());
    EXPECT_FALSE(proxy.dirty());
    proxy.setDisplayValue(QStringLiteral("later"));
    QCoreApplication::processEvents();
    EXPECT_EQ(proxy.displayValue(), QString());
}

TEST(Parameter_QmlWritableTextBlobProxy, EntryNameIsNormalisedLikeAnyWrite)
{
    // A home name blob: clearing it restores the default name with its marker.
    const KeyLevel dealer(Enums::AccessLevel_Dealer);
    EngineSide<Parameter_Blob> engine(KivoTest::sampleDefinition(0x800036));
    engine.run([](Parameter_Blob& p) { p.setReadBlobValue(QByteArray("My chair")); });
    Parameter_QmlWritableTextBlobProxy proxy(engine.weak());
    QSignalSpy spy(&proxy, &Parameter_QmlWritableTextBlobProxy::displayValueChanged);
    ASSERT_TRUE(waitFor(proxy, spy, [](auto& p) { return p.displayValue() == QLatin1String("My chair"); }));

    const QString longName = QString(60, QLatin1Char('n'));
    proxy.setDisplayValue(longName);
    // Waits for the dirty state and not for the text, because the 60 characters sent never come
    // back. The parameter keeps 56, and the proxy shows what was stored, not what it was given.
    ASSERT_TRUE(waitFor(proxy, spy, [](auto& p) { return p.dirty(); }));
    QByteArray stored;
    engine.run([&stored](Parameter_Blob& p) { stored = p.blobValue(); });
    EXPECT_EQ(stored, QByteArray(56, 'n')); // cut as every name written to the chair
    EXPECT_EQ(proxy.displayValue(), QString(56, QLatin1Char('n')));
}

TEST(Parameter_QmlProxy, ProxyOnTheParametersOwnThreadFollowsToo)
{
    KivoTest::InSet<KivoTest::TestParameter> inSet(KivoTest::sampleDefinition(10));
    inSet.parameter->setValue(QVariant(3));
    Parameter_QmlProxy proxy(inSet.parameter);
    QSignalSpy spy(&proxy, &Parameter_QmlProxy::displayValueChanged);
    // The first copy may still need the event loop, since the proxy attaches later than its
    // constructor; after that, changes on the same thread arrive within the call.
    ASSERT_TRUE(waitFor(proxy, spy, [](auto& p) { return p.displayValue() == QLatin1String("item 3"); }));
    spy.clear();
    inSet.parameter->setValue(QVariant(4));
    EXPECT_EQ(spy.count(), 1); // same thread: at once
    EXPECT_EQ(proxy.displayValue(), QStringLiteral("item 4"));
}

// A write needs both a key level that reaches the parameter's and a parameter that is not
// read-only; the engineering key does not lift read-only. A refused write leaves the bytes as they
// were.
TEST(Parameter_QmlWritableTextBlobProxy, RefusesWritesTheUserMayNotMake)
{
    const struct
    {
        const char* name;
        int keyLevel;
        bool readOnly;
        bool written;
    } cases[] = {
        {"dealer key, editable", Enums::AccessLevel_Dealer, false, true},
        {"no key: below the parameter's level", Enums::AccessLevel_Any, false, false},
        {"factory key: below Dealer", Enums::AccessLevel_Factory, false, false},
        {"dealer key, read-only", Enums::AccessLevel_Dealer, true, false},
        {"engineering key, read-only", Enums::AccessLevel_HVREngineering, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one round only, so no case inherits the key level of the one before.
        const KeyLevel key(c.keyLevel);
        KivoTest::InSet<Parameter_Blob> inSet(KivoTest::sampleDefinition(freeTextId));
        inSet.parameter->setReadBlobValue(QByteArray("Chair A"));
        inSet.parameter->setReadOnly(c.readOnly);
        Parameter_QmlWritableTextBlobProxy proxy(inSet.parameter);
        QCoreApplication::processEvents(); // the proxy attaches
        proxy.setDisplayValue(QStringLiteral("Chair B"));
        QCoreApplication::processEvents(); // the write arrives
        EXPECT_EQ(inSet.parameter->blobValue(), c.written ? QByteArray("Chair B") : QByteArray("Chair A"));
    }
}
