// The engine's shared operations, documents, snapshots and tracing facade.
#include "tests/engine/EngineRig.h"

#include "engine/core/EngineError.h"
#include "engine/core/EngineException.h"
#include "engine/core/InstallationIdHash.h"
#include "engine/core/ReportFileTracing.h"
#include "engine/program/FileSha1.h"
#include "engine/program/LocalPath.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/bundle/Bundle.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"
#include "KivoCommon/update/UpdateManager.h"
#include "comms/link/Connection.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSettings>
#include <QTemporaryDir>

#include <atomic>

#include <gtest/gtest.h>

// The queue invokes slots by name, so every argument type must be known by
// the name the slots are written with.
TEST(EngineMetaTypes, EveryTypeNameOfTheSlotsIsRegistered)
{
    // Has to come before the lookups, because QMetaType finds a type by name only after it has
    // been registered.
    KivoEngine::registerMetaTypes();
    for (const char* name :
         {"QVector<int>", "Status", "KivoComms::KivoWheelchairConnection::State", "KivoEngine", "ProgressType",
          "TaskType", "size_t", "uint8_t", "std::shared_ptr<const Kivo::Parameter>", "ParameterProperties",
          "Kivo::System", "KivoEngine::ReadOptions", "KivoEngine::WriteOptions", "std::vector<QObject *>",
          "std::shared_ptr<Kivo::Firmware>", "std::shared_ptr<Kivo::Node>", "std::shared_ptr<QObject>",
          "std::vector<KivoComms::LDValue>"}) {
        SCOPED_TRACE(name);
        // Qt compares type names in normalized form, so each name is normalized first;
        // "std::vector<QObject *>", for example, loses its space. An unregistered name yields
        // UnknownType.
        EXPECT_NE(QMetaType::type(QMetaObject::normalizedType(name).constData()), int(QMetaType::UnknownType));
    }
    // The write options travel in a QVariant as they are.
    KivoEngine::WriteOptions options;
    options.fullWrite = true;
    EXPECT_TRUE(QVariant::fromValue(options).value<KivoEngine::WriteOptions>().fullWrite);
}

TEST(EngineErrorState, CleanErrorStateMergesAnEarlierFailureFieldByField)
{
    KivoEngine engine;
    engine.setTaskErrorCode(11)->setTaskErrorString(QStringLiteral("comms"));
    // The body starts from a clean state, although code 11 and "comms" are set outside, so
    // taskSucceeded() inside tells only about the body's own work.
    engine.withCleanErrorState([&] {
        EXPECT_TRUE(engine.taskSucceeded());
        engine.setTaskErrorCode(22);
    });
    EXPECT_TRUE(engine.taskFailed());
    // The body set a code but no text. Its 22 therefore replaces the earlier 11, while the earlier
    // "comms" is kept for the field it left empty.
    EXPECT_EQ(engine.taskErrorCode(), 22);
    EXPECT_EQ(engine.taskErrorString(), QStringLiteral("comms"));

    engine.clearTaskError();
    engine.setTaskErrorCode(11);
    // An exception passes through, and the earlier state is put back on the way out. The engine
    // shows 11 afterwards, not the exception's 5: storing that is left to whoever catches it.
    EXPECT_THROW(engine.withCleanErrorState([]() -> int { throw EngineException(5); }), EngineException);
    EXPECT_EQ(engine.taskErrorCode(), 11);
    EXPECT_TRUE(engine.taskFailed());

    engine.clearTaskError();
    // With no earlier failure and none in the body, the result is handed through and the state
    // stays clean.
    EXPECT_EQ(engine.withCleanErrorState([] { return 7; }), 7);
    EXPECT_TRUE(engine.taskSucceeded());
}

TEST(EngineErrorState, ExceptionsCarryTheTaskStateBothWays)
{
    KivoEngine engine;
    // A code of 0 is replaced by Unknown, so an exception never carries the value that stands for
    // no error.
    EXPECT_EQ(EngineException(0).code(), EngineError::Unknown);
    engine.setTaskErrorString(QStringLiteral("no code"));
    // The state holds a text but no code. The exception takes the text over and fills in Unknown
    // for the code.
    const EngineException fromState(&engine);
    EXPECT_EQ(fromState.code(), EngineError::Unknown);
    EXPECT_EQ(fromState.message(), QStringLiteral("no code"));
    engine.clearTaskError();
    EngineException(15, QStringLiteral("open"), QStringLiteral("a.kci")).saveTo(&engine);
    EXPECT_TRUE(engine.taskFailed());
    EXPECT_EQ(engine.taskErrorCode(), 15);
    EXPECT_EQ(engine.taskErrorData().toString(), QStringLiteral("a.kci"));
}

TEST(EngineDocuments, LookupsByHandleAndTheRemoteEntry)
{
    EngineRig rig;
    // The one document present from the start is the remote entry. It exists before any system is
    // set, which is why remoteParameterSet() has to cope with an empty entry and returns null.
    EXPECT_EQ(rig.engine().documents().size(), 1u);
    EXPECT_EQ(rig.engine().remoteParameterSet(), nullptr);
    auto remote = Kivo::System::create();
    auto file = Kivo::System::create();
    auto set = Kivo::ParameterSet::createEmpty();
    file->setParameterSet(set);
    rig.engine().setRemoteSystem(remote);
    rig.engine().addDocument(file);
    EXPECT_EQ(rig.engine().getSystem(remote->handle()), remote);
    EXPECT_EQ(rig.engine().getSystem(file->handle()), file);
    EXPECT_EQ(rig.engine().getSystem(file->handle() + 1000), nullptr);
    EXPECT_EQ(rig.engine().parameterSet(file->handle()), set);
    // A known system without a parameter set gives null as well, so a null result does not prove
    // that the handle is unknown.
    EXPECT_EQ(rig.engine().parameterSet(remote->handle()), nullptr);

    auto bundle = std::make_shared<Kivo::Bundle>();
    rig.engine().addBundle(bundle);
    // An extra bit far above the handle's own value does not disturb the lookup, so callers may
    // pass a handle with bit 40 set.
    EXPECT_EQ(rig.engine().getBundle(bundle->handle() | (size_t(1) << 40)), bundle);
    EXPECT_EQ(rig.engine().getBundle(bundle->handle() + 1000), nullptr);

    rig.engine().enqueue(QueueItem::make(QStringLiteral("closeAll"), 0, QueueNotify::DEFAULT, true));
    ASSERT_TRUE(rig.waitFor(QStringLiteral("finished closeAll ok 0")));
    // Last opened first, the chair last; the chair's entry stays, empty.
    const auto log = rig.log();
    // Both searches run over one local copy of the log; iterators from two separate rig.log()
    // calls could not be compared.
    const auto fileClosed = std::find(log.begin(), log.end(), QStringLiteral("closed %1").arg(file->handle()));
    const auto remoteClosed = std::find(log.begin(), log.end(), QStringLiteral("closed %1").arg(remote->handle()));
    // If the file's line were missing, fileClosed would be end() and this would fail. A missing
    // line for the remote would pass here, hence the separate check after it.
    EXPECT_LT(fileClosed, remoteClosed);
    EXPECT_NE(remoteClosed, log.end());
    ASSERT_EQ(rig.engine().documents().size(), 1u);
    EXPECT_EQ(rig.engine().remoteSystem(), nullptr);
}

TEST(EngineSession, WriteVersionAndCertificateIdComeFromTheRecord)
{
    KivoEngine engine;
    // Without a connection record the getters fall back to 0 and an empty id, so they may be
    // called while no chair is connected.
    EXPECT_EQ(engine.writeVersion(), 0);
    EXPECT_TRUE(engine.sessionCertificateId().empty());
    auto record = std::make_shared<Kivo::Connection>();
    record->writeVersion = Kivo::Connection::WriteParamsV2Version;
    engine.setConnectionRecord(record);
    EXPECT_EQ(engine.writeVersion(), 3);
    // A record alone is not enough: until a certificate has been put into it, the id stays empty.
    EXPECT_TRUE(engine.sessionCertificateId().empty());
    KivoComms::ByteVector identity(20);
    for (size_t i = 0; i < identity.size(); ++i)
        identity[i] = static_cast<uint8_t>(i + 1);
    auto certificate = KivoComms::Certificate::decode(identity);
    ASSERT_TRUE(certificate);
    *record->lockedCertificate() = certificate;
    // The certificate was stored in the record after the record had been handed to the engine.
    // That it shows up here means the engine reads the shared record at each call and keeps no
    // copy from setConnectionRecord.
    EXPECT_EQ(engine.sessionCertificateId(), KivoComms::certificateId(*certificate));
    EXPECT_EQ(engine.sessionCertificateId().size(), 20u);
}

TEST(EngineShared, AttachingASetTwiceKeepsOneConnectionOfEachSignal)
{
    EngineRig rig;
    rig.engine().unsetCliMode();
    rig.answerDialogs({{1, 1}});
    auto set = Kivo::ParameterSet::createEmpty();
    rig.runTask([&rig, set](KivoEngine* engine) {
        engine->attachParameterSet(set);
        // A second set of connections would make each emit below arrive twice, which the counts of
        // 1 at the end would reveal.
        engine->attachParameterSet(set);
        // Null is accepted and leaves the earlier connections alone, since the signals of the
        // first set are still expected to arrive.
        engine->attachParameterSet(nullptr);
        // Starts at 7, which differs from the expected 1, so an answer that was never written
        // would be noticed.
        uint answer = 7;
        // The answer comes back through a reference argument, so the question must be settled
        // before emit returns; the value is read on the very next line.
        emit set->askQuestion(QStringLiteral("fix"), QString(), {"a", "b"}, 0, answer, 3);
        rig.record(QStringLiteral("answer %1").arg(answer));
        int updates = 0;
        int executed = 0;
        // Connected without a receiver object, the lambdas run directly inside the emit, so both
        // counters are final when they are recorded.
        QObject::connect(engine, &KivoEngine::parameterUpdated, [&updates] { ++updates; });
        QObject::connect(engine, &KivoEngine::transactionsExecuted, [&executed] { ++executed; });
        emit set->parameterChanged(nullptr);
        emit set->transactionsExecuted();
        rig.record(QStringLiteral("relayed %1 %2").arg(updates).arg(executed));
    });
    EXPECT_EQ(rig.count(QStringLiteral("question fix")), 1);
    EXPECT_EQ(rig.count(QStringLiteral("answer 1")), 1);
    EXPECT_EQ(rig.count(QStringLiteral("relayed 1 1")), 1);
}

TEST(EngineShared, AccessLevelBelowTheMinimumFailsTheTask)
{
    KivoEngine engine;
    // AccessLevels is one instance for the whole process. A key level left by an earlier test
    // could satisfy the Dealer requirement, so it is cleared first.
    AccessLevels::instance()->clearKeyAccessLevel();
    try {
        engine.requireAccessLevel(Enums::AccessLevel_Dealer);
        FAIL() << "no exception";
    } catch (const EngineException& e) {
        EXPECT_EQ(e.code(), EngineError::GenericOperationError);
        EXPECT_EQ(e.message(), QStringLiteral("insufficient access level"));
    }
    // AccessLevel_Any is met even with no key level set.
    EXPECT_NO_THROW(engine.requireAccessLevel(Enums::AccessLevel_Any));
}

TEST(EngineShared, FileDigestAndLocalPaths)
{
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty.kfiz"));
    QFile file(empty);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // An empty file has a real digest, the SHA-1 of zero bytes. Only a file that cannot be read
    // gives an empty array, so callers can tell the two apart.
    EXPECT_EQ(fileSha1(empty), QCryptographicHash::hash(QByteArray(), QCryptographicHash::Sha1));
    EXPECT_TRUE(fileSha1(dir.filePath(QStringLiteral("missing"))).isEmpty());

    // A file URL loses its scheme, has its percent escapes decoded ("%20" becomes a space) and
    // gets the platform's separators.
    EXPECT_EQ(localPathFromUrl(QStringLiteral("file:///tmp/a%20b.kci")), QDir::toNativeSeparators("/tmp/a b.kci"));
    EXPECT_EQ(localPathFromUrl(QStringLiteral("/tmp/plain.kci")), QDir::toNativeSeparators("/tmp/plain.kci"));
    // A URL with another scheme has no local path and comes back unchanged.
    EXPECT_EQ(localPathFromUrl(QStringLiteral("https://example.invalid/x")), QStringLiteral("https://example.invalid/x"));
}

TEST(EngineTracing, TransactionsContinueTheTraceOfTheirHeaders)
{
    KivoEngine engine;
    auto tracing = std::make_shared<RecordingTracing>();
    engine.setTracing(tracing);
    // Empty headers carry no trace to join, so this transaction starts one of its own.
    const auto first = engine.startTransactionFromHeaders(QStringLiteral("read"), QStringLiteral("read"), {});
    // The headers of the first transaction carry its trace id and span id. The nested one adopts
    // the trace id and records the span id as its parent.
    const auto nested = engine.startTransactionFromHeaders(QStringLiteral("fug"), QStringLiteral("fug"),
                                                           KivoEngine::traceHeaders(first));
    ASSERT_EQ(tracing->transactions().size(), 2u);
    EXPECT_EQ(tracing->transactions()[1]->traceId(), tracing->transactions()[0]->traceId());
    EXPECT_EQ(tracing->transactions()[1]->parentSpanId(), tracing->transactions()[0]->spanId());
    EXPECT_TRUE(KivoEngine::traceHeaders(nullptr).isEmpty());

    // With a transaction at hand the failure is noted on it, as an error status and a tag whose
    // key is the title. No separate event is sent, so one failure is not reported twice.
    engine.reportFailure(QStringLiteral("FUG failed"), QStringLiteral("No connection"), nested);
    EXPECT_EQ(tracing->transactions()[1]->status(), TraceSpan::Status::InternalError);
    EXPECT_EQ(tracing->transactions()[1]->tags().value(QStringLiteral("FUG failed")), QStringLiteral("No connection"));
    EXPECT_TRUE(tracing->events().empty());
    // Without a transaction there is nothing to attach the failure to, so it becomes an event of
    // its own.
    engine.reportFailure(QStringLiteral("FUG failed"), QStringLiteral("No connection"), nullptr);
    ASSERT_EQ(tracing->events().size(), 1u);
    EXPECT_EQ(tracing->events()[0].type, QStringLiteral("FUG failed"));
}

TEST(EngineTracing, ReportFilesHoldFileNamesAndHashedIdsOnly)
{
    QTemporaryDir dir;
    ReportFileTracing tracing(dir.path());
    const auto transaction = tracing.startTransaction(QStringLiteral("open"), QStringLiteral("open"), QString());
    // Neither the folders nor the file exist. The tag is cut from the path text alone, which
    // leaves "a.kci".
    transaction->setFileTag(QStringLiteral("file"), dir.filePath(QStringLiteral("secret/place/a.kci")));
    transaction->setIdTag(QStringLiteral("hardware.uniqueId"), QStringLiteral("12345"));
    transaction->setStatus(TraceSpan::Status::InternalError);
    transaction->finish();
    // A repeated finish() must not write again: of the two reports counted below, one is the
    // transaction's and the other comes from captureException.
    transaction->finish();
    tracing.captureException(QStringLiteral("Open failed"), QStringLiteral("a.kci"));

    // Sorted by name, because the code below takes the first entry to be the transaction's report.
    const QStringList reports = QDir(tracing.reportsDirectory()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(reports.size(), 2);
    QFile report(QDir(tracing.reportsDirectory()).filePath(reports.first()));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QByteArray text = report.readAll();
    // The raw text is searched rather than just the tags, so a path or id that slipped into any
    // other field would be caught too.
    EXPECT_FALSE(text.contains(dir.path().toUtf8()));
    EXPECT_FALSE(text.contains("12345"));
    const QVariantMap tags = QJsonDocument::fromJson(text).toVariant().toMap()
                                 .value(QStringLiteral("transaction")).toMap().value(QStringLiteral("tags")).toMap();
    EXPECT_EQ(tags.value(QStringLiteral("file")).toString(), QStringLiteral("a.kci"));
    const QString hashed = InstallationIdHash::hash(QStringLiteral("12345"));
    EXPECT_EQ(tags.value(QStringLiteral("hardware.uniqueId")).toString(), hashed);
    // The same id gives the same hash again, so reports that concern one device can still be
    // matched.
    EXPECT_EQ(hashed, InstallationIdHash::hash(QStringLiteral("12345")));
    // The result differs from a bare SHA-256 of the id, so it cannot be reproduced by hashing the
    // id alone.
    EXPECT_NE(hashed, QString::fromLatin1(QCryptographicHash::hash("12345", QCryptographicHash::Sha256).toHex()));
}

TEST(EngineShared, TheUpdateManagerIsMadeOnceAndForwardsItsNews)
{
    // Nowhere to reach, should a check start.
    QSettings().setValue(QStringLiteral("UpdateUrl"), QStringLiteral("https://127.0.0.1:1/manifest.json"));
    KivoEngine engine;
    UpdateManager* manager = engine.ensureUpdateManager();
    ASSERT_NE(manager, nullptr);
    // Later calls return the manager made by the first one.
    EXPECT_EQ(engine.ensureUpdateManager(), manager);
    int forwarded = 0;
    QObject::connect(&engine, &KivoEngine::updatesAvailable, [&forwarded] { ++forwarded; });
    emit manager->updatesAvailable();
    // ensureUpdateManager() has run twice by now. Had the second call connected the signal again,
    // the count would be 2.
    EXPECT_EQ(forwarded, 1);
}

// Meant for the thread sanitizer build (KIVO_TSAN): the reads race the replacements.
TEST(EngineDocuments, OtherThreadsReadSnapshotsWhileTheEngineReplacesThem)
{
    EngineRig rig;
    // Written by the engine thread and polled by this one, so it has to be atomic for the loop
    // below to end without a data race of its own.
    std::atomic<bool> done{false};
    rig.engine().enqueue(QueueItem::function([&done](KivoEngine* engine) {
        // Odd rounds clear the remote system again, so over the 2000 rounds the reader can meet
        // both a system and an empty entry.
        for (int i = 0; i < 2000; ++i) {
            auto system = Kivo::System::create();
            system->setParameterSet(Kivo::ParameterSet::createEmpty());
            engine->setRemoteSystem(system);
            engine->setConnectionRecord(std::make_shared<Kivo::Connection>());
            if (i % 2)
                engine->setRemoteSystem(nullptr);
        }
        done = true;
    }));
    while (!done) {
        // The pointer is fetched once and held for both the null test and the handle. A second
        // call to remoteSystem() might already return null or another system. The lookup's result
        // is not checked, since the system may have been replaced by then.
        if (const auto system = rig.engine().remoteSystem())
            rig.engine().getSystem(system->handle());
        rig.engine().remoteParameterSet();
        rig.engine().writeVersion();
        rig.engine().documents();
    }
    // The flag is set inside the task, which is therefore still running when the loop ends. This
    // waits for its actual finish.
    EXPECT_TRUE(rig.waitFor(QStringLiteral("finished functor ok 0")));
}
