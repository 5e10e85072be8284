// Small chair writes outside a program write: the program's modification
// stamp with the tool's identifier, one blob in one packet, and the key's
// friendly name.
#include "engine/core/KivoEngine.h"

#include "engine/core/EngineException.h"

#include "KivoCommon/KivoCoreAPI.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"
#include "comms/link/Connection.h"
#include "comms/link/KivoWheelchairConnection.h"
#include "comms/messages/ChairServiceMessages.h"
#include "comms/messages/ParameterStoreMessages.h"
#include "comms/messages/TimeStamp.h"

#include <QVector>

namespace {

constexpr uint32_t ProgramLastModifiedId = 0x800003;
constexpr uint32_t ProgrammerIdentifierId = 0x800002;
constexpr uint8_t ProgramPrefix = 1;
// The whole value in one packet.
constexpr int WholeBlob = KivoComms::WriteFirstPacket | KivoComms::WriteLastPacket | KivoComms::WriteBlob;

QByteArray toByteArray(const KivoComms::ByteVector& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

} // namespace

bool KivoEngine::writeProgramModificationParameters(const KivoComms::HeartbeatStateInfo& state)
{
    const auto system = remoteSystem();
    const auto set = system ? system->parameterSet() : nullptr;
    if (!set)
        return false;
    KivoComms::ByteVector stamp = KivoComms::TimeStamp::now().encode();
    const KivoComms::ByteVector certificate = sessionCertificateId();
    stamp.insert(stamp.end(), certificate.begin(), certificate.end());
    const auto identifier = set->findParameter(Kivo::PId(ProgrammerIdentifierId, ProgramPrefix, false));

    qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::writeProgramModificationParameters", 9402)
                                   << "writing Parameter_PROGRAM_LAST_MODIFIED";
    // A refusal (the store full, say) is no more written than a lost reply.
    if (!KivoComms::isWriteAccepted(
            sendBlobParameter(state, WholeBlob, Kivo::PId::fullId(ProgramLastModifiedId, ProgramPrefix), stamp))) {
        if (identifier)
            identifier->clearWrittenValue();
        return false;
    }
    if (const auto lastModified = set->findParameter(Kivo::PId(ProgramLastModifiedId, ProgramPrefix, false))) {
        lastModified->setBlobValue(toByteArray(stamp));
        lastModified->markWritten();
    }
    // The stamp stays on the chair, but without an identifier parameter the
    // tool cannot say it made the change.
    if (!identifier)
        return false;

    const KivoCoreAPI* core = kivoCoreApi();
    const QString text = core ? core->applicationIdentifier() : QString();
    if (text == QString::fromUtf8(identifier->blobValue()))
        return true;
    qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::writeProgramModificationParameters", 9431)
                                   << "writing Parameter_PROGRAMMER_IDENTIFIER";
    const QByteArray bytes = text.toUtf8();
    if (!KivoComms::isWriteAccepted(sendBlobParameter(state, WholeBlob,
                                                      Kivo::PId::fullId(ProgrammerIdentifierId, ProgramPrefix),
                                                      KivoComms::ByteVector(bytes.begin(), bytes.end())))) {
        identifier->clearWrittenValue();
        return false;
    }
    identifier->setBlobValue(bytes);
    identifier->markWritten();
    return true;
}

std::unique_ptr<KivoComms::WriteParamsReply> KivoEngine::sendBlobParameter(const KivoComms::HeartbeatStateInfo& state,
                                                                          int flags, uint32_t fullId,
                                                                          std::vector<uint8_t> bytes)
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::sendBlobParameter", 9455) << "KivoEngine::sendBlobParameter";
    const auto link = connection();
    switch (writeVersion()) {
    case Kivo::Connection::WriteParamsVersion:
        return link ? link->sync_transaction<KivoComms::WriteParams>(uint16_t(1), uint16_t(0), uint8_t(flags), fullId,
                                                                      std::move(bytes))
                    : nullptr;
    case Kivo::Connection::WriteParamsV2Version:
        return link ? link->sync_transaction<KivoComms::WriteParamsV2>(
                          KivoComms::DataFlowControl(1), uint8_t(state.functionIndex), uint8_t(flags), fullId,
                          std::move(bytes), uint8_t(0), KivoComms::GyroStateNotSet)
                    : nullptr;
    default:
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::sendBlobParameter", 9470)
                                         << "Unknown write version when trying to write program modification parameters";
        return nullptr;
    }
}

QString KivoEngine::fittedFriendlyName(const QString& name)
{
    // Code points, not UTF-16 units: a cut never splits a surrogate pair.
    QVector<uint> codePoints = name.toUcs4();
    if (codePoints.size() > FriendlyNameMax)
        codePoints.resize(FriendlyNameMax);
    QString fitted = QString::fromUcs4(codePoints.constData(), codePoints.size());
    while (fitted.toUtf8().size() > FriendlyNameMax) {
        codePoints.removeLast();
        fitted = QString::fromUcs4(codePoints.constData(), codePoints.size());
    }
    return fitted;
}

bool KivoEngine::setFriendlyName(const QString& name)
{
    try {
        init_minimum();
    } catch (const EngineException& failure) {
        failure.saveTo(this);
        return false;
    }
    const QByteArray utf8 = fittedFriendlyName(name).toUtf8();
    const auto link = connection();
    const auto reply = link ? link->sync_transaction<KivoComms::SetFriendlyName>(std::string(utf8.constData(), size_t(utf8.size())))
                            : nullptr;
    if (!reply || reply->status != KivoComms::RecvType::Decoded) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::setFriendlyName", 9510) << "no reply";
        setTaskFailed();
        return false;
    }
    if (reply->statusCode != KivoComms::GenericStatusResponse::Success) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::setFriendlyName", 9515) << "invalid reply";
        setTaskFailed();
        return false;
    }
    if (!connectionRecord()) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::setFriendlyName", 9520) << "connection lost";
        setTaskFailed();
        return false;
    }
    return true;
}
