// The program read of a chair's parameter store: one transaction driven by a
// parameter-search generator, then the caller's set populated from what it
// collected.
#include "engine/core/KivoEngine.h"

#include "engine/link/TransactionRun.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "comms/generators/ParamsSearchV2Generator.h"
#include "comms/link/KivoTransaction.h"

#include <QElapsedTimer>

#include <stdexcept>

// Takes over the generator, lends it to the transaction for the read and takes it back to get at
// the results. The caller's set is passed by reference because some failures clear it: a read that
// did not finish, or an error other than the two named in the switch. The other failures leave the
// pointer as it was.
template <typename Generator>
bool KivoEngine::readProgramWithGenerator(std::unique_ptr<Generator> generator,
                                          std::shared_ptr<Kivo::ParameterSet>& set, int waitLimitMs)
{
    using KivoComms::KivoTransaction;
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::readProgramWithGenerator", 3620)
                                      << "readProgramWithGenerator";
    auto transaction = std::make_shared<KivoTransaction>();
    // The handler runs on the link's worker: it sees the task's muted flag
    // as it was when the read began.
    const bool quiet = muted();
    // Captures the engine but no reference to locals of this function, since the worker may call
    // it after a timed-out read has returned.
    transaction->setReplyHandler([this, quiet](const KivoComms::Packet&, int progress) {
        if (!quiet)
            emit progressUpdate(progress, -2, QString());
        return false;
    });
    // A refusal is turned into an exception so that it shares one error path with whatever
    // setGenerator throws itself.
    try {
        if (!transaction->setGenerator(std::move(generator)))
            throw std::runtime_error("the transaction refused the generator");
    } catch (const std::exception& failure) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::readProgramWithGenerator", 3633)
                                         << "EXCEPTION CAUGHT: " << failure.what() << "\n";
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::readProgramWithGenerator", 3635)
                                         << "Reading program failed";
        setTaskErrorCode(EngineError::GenericCommsError);
        return false;
    }

    // Blocks until the transaction ends, the link is lost or waitLimitMs runs out. The
    // transaction's own error is looked at only after Finished.
    const TransactionEnd end = runAndWait(*this, connection(), transaction, waitLimitMs);
    if (end != TransactionEnd::Finished) {
        // The worker may still hold the transaction; it lets it go when done,
        // without telling this read any more.
        transaction->setReplyHandler({});
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::readProgramWithGenerator", 3644)
                                         << (end == TransactionEnd::LinkLost ? "the link went down during the read"
                                                                             : "the read did not end in time");
        setTaskErrorCode(EngineError::GenericCommsError);
        set.reset();
        return false;
    }
    switch (transaction->error()) {
    case KivoTransaction::NoError:
        break;
    // Giving up and an undecodable reply have error codes of their own, so the caller can tell
    // them from a general communication failure.
    case KivoTransaction::ReadGaveUp:
        setTaskErrorCode(EngineError::ReadFailedParameterError);
        return false;
    case KivoTransaction::ReplyNotAcceptable:
        setTaskErrorCode(EngineError::ReadFailedDecodeError);
        return false;
    default:
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::readProgramWithGenerator", 3661)
                                         << "transaction ended with an error: " << transaction->error();
        setTaskErrorCode(EngineError::GenericCommsError);
        set.reset();
        return false;
    }

    const std::unique_ptr<KivoComms::PacketGenerator> back = transaction->takeGenerator();
    if (!back) {
        setTaskErrorCode(EngineError::GenericCommsError);
        return false;
    }
    // The cast is unchecked. It holds because the generator given to this transaction above was a
    // Generator. The reference points into the object that back owns, so back has to live until
    // the set is populated.
    const auto& read = static_cast<const Generator&>(*back);
    QElapsedTimer timer;
    timer.start();
    // A read that collected no directory populates with an empty one instead of dereferencing
    // null.
    const KivoComms::Blobs::CentralDirectory directory
        = read.centralDirectory() ? *read.centralDirectory() : KivoComms::Blobs::CentralDirectory();
    // The null test comes first and short-circuits: a caller without a set gets the same error as
    // a store the set cannot take.
    if (!set || !set->populate(read.results().scalarRecords(), read.results().blobRecords(), directory, 3)) {
        setTaskErrorCode(EngineError::ConnectedStoreIsIncompatible);
        return false;
    }
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::readProgramWithGenerator", 3681)
                                      << "total populate time: " << timer.elapsed() << " ms";
    return true;
}

// The template's body is in this source file, so other files can link just the instantiations
// named here. Another generator type needs a line of its own.
template bool KivoEngine::readProgramWithGenerator<KivoComms::ParamsSearchV2Generator>(
    std::unique_ptr<KivoComms::ParamsSearchV2Generator>, std::shared_ptr<Kivo::ParameterSet>&, int);
