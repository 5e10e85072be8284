// The chair's stored configuration configs as the remote system lists them.
#include "engine/core/KivoEngine.h"

#include "engine/core/EngineException.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/values/FeatureVersion.h"
#include "KivoCommon/system/System.h"
#include "comms/link/KivoWheelchairConnection.h"
#include "comms/messages/ChairConfigMessages.h"

bool KivoEngine::readChairConfigs()
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::readChairConfigs", 6410) << "KivoEngine::readChairConfigs";
    try {
        init_normalMode(true);
    } catch (const EngineException& failure) {
        failure.saveTo(this);
        return false;
    }
    const auto system = remoteSystem();
    if (!system || system->featureVersion()->chairConfigurationFeatureVersion() != 1) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::readChairConfigs", 6419)
                                         << "Chair configs function requested but system doesn't support it.";
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::readChairConfigs", 6421)
                                         << "This system does not support Chair Configuration operations.";
        setTaskErrorCode(EngineError::ChairConfigsNotSupported);
        return false;
    }
    const auto link = connection();
    const auto valid = link ? link->sync_transaction<KivoComms::RequestValidChairConfigs>() : nullptr;
    std::vector<std::shared_ptr<Kivo::ChairConfigSlot>> configs;
    // No answer is no failure: the configs stay as they were.
    if (KivoComms::isReplyOk(valid)) {
        for (int slot = Kivo::ChairConfigSlot::FirstSlot; slot <= Kivo::ChairConfigSlot::LastSlot; ++slot) {
            const bool empty = !valid->slotUsed(slot - 1);
            QString name;
            if (!empty) {
                const auto reply = link->sync_transaction<KivoComms::RequestChairConfigName>(slot);
                if (KivoComms::isReplyOk(reply))
                    name = QString::fromStdString(reply->name).trimmed();
            }
            configs.push_back(std::make_shared<Kivo::ChairConfigSlot>(slot, empty, name));
        }
    }
    system->updateChairConfigs(std::move(configs));
    return taskSucceeded();
}
