#include "WriteTestSupport.h"

#include "comms/messages/ParameterStoreChairSide.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/values/Version.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/support/SampleQdx.h"

#include <QLocale>

#include <cstdio>

namespace KivoTest {

using namespace KivoComms;

namespace {

const ChairValues& defaults()
{
    static const ChairValues values = [] {
        sampleQdx();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        return generateChairValues(Kivo::Napis::vosk2NapiTable());
    }();
    return values;
}

std::string hex(uint32_t value, int width)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", width, value);
    return text;
}

template <typename Write>
std::string writeText(const char* kind, const Write& write)
{
    const bool blob = write.flags & WriteBlob;
    std::string text = std::string(kind) + (blob ? "b " + hex(write.blobID, 1) : std::to_string(write.params.size()));
    return text + " flags " + hex(write.flags, 2) + " total " + std::to_string(write.totalParams);
}

} // namespace

std::vector<Kivo::PId> writableScalars(std::size_t count)
{
    std::vector<Kivo::PId> ids;
    for (const Kivo::ScalarParameterValue& value : defaults().scalars)
        if (value.pid.prefix() == 1 && ids.size() < count)
            ids.push_back(value.pid);
    return ids;
}

std::vector<Kivo::PId> writableBlobs(std::size_t count)
{
    std::vector<Kivo::PId> ids;
    for (const Kivo::BlobParameterValue& value : defaults().blobs) {
        const uint32_t base = value.pid.baseId();
        if ((base & 0x800000u) && base != 0x800002 && base != 0x800003 && base != 0x800005 && base != 0x800006
            && ids.size() < count)
            ids.push_back(value.pid);
    }
    return ids;
}

std::shared_ptr<Kivo::ParameterSet> setOf(const std::vector<Kivo::PId>& ids,
                                          const KivoComms::Blobs::NapiTableData& table)
{
    defaults();
    std::shared_ptr<Kivo::ParameterSet> set = Kivo::ParameterSet::create(table);
    if (!set)
        return nullptr;
    for (const Kivo::PId& id : ids)
        if (!set->addParameterById(id))
            return nullptr;
    // Validated, so that the parameters take the values written.
    set->finalise();
    return set;
}

KivoChairSim::ChairProfile chairFor(const Kivo::ParameterSet& set, const ByteVector& originStamp)
{
    KivoChairSim::ChairProfile profile = KivoChairSim::ChairProfile::sample();
    KivoChairSim::StoreProfile store;
    KivoChairSim::StoreObject object;
    object.napiName = 7;
    object.napiVersion = 6;
    for (const auto& parameter : set.parameters())
        if (!parameter->pid().isVirtual() && !parameter->pid().isBlob())
            object.baseIds.push_back(parameter->pid().baseId());
    store.objects.push_back(object);
    if (!originStamp.empty())
        store.blobs[0x01800005] = originStamp;
    profile.store = store;
    return profile;
}

std::shared_ptr<Kivo::Connection> connectionRecord(bool programming, int32_t writeVersion)
{
    auto record = std::make_shared<Kivo::InterfaceVersionRecord>();
    record->programming = programming ? 1 : Kivo::InterfaceVersionRecord::Absent;
    auto connection = std::make_shared<Kivo::Connection>();
    connection->version = std::make_shared<Kivo::Version>(record);
    connection->writeVersion.store(writeVersion);
    return connection;
}

std::vector<std::string> storeRequests(const KivoChairSim::SimulatedChair& chair)
{
    std::vector<std::string> texts;
    for (const auto& request : chair.requests()) {
        switch (request.type) {
        case ReadParams::Type: {
            ReadParams read;
            if (decodeRequest(request.payload, read))
                texts.push_back("read " + hex(read.ids.empty() ? 0 : read.ids.front(), 1));
            break;
        }
        case ClearParamStore::Type:
            texts.push_back("clear");
            break;
        case AddParamID::Type: {
            AddParamID add;
            if (decodeRequest(request.payload, add))
                texts.push_back("add " + hex(add.id, 1));
            break;
        }
        case WriteParams::Type: {
            WriteParams write;
            if (decodeRequest(request.payload, write))
                texts.push_back(writeText("w", write));
            break;
        }
        case WriteParamsV2::Type: {
            WriteParamsV2 write;
            if (decodeRequest(request.payload, write))
                texts.push_back(writeText("v", write));
            break;
        }
        default:
            break;
        }
    }
    return texts;
}

} // namespace KivoTest
