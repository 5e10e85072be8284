/*
 * Builds matching pairs of parameter sets and simulated chairs for the write tests, and turns the
 * requests a chair has recorded into short texts that a test can compare. Ids come from one cached
 * batch of generated chair values; setOf makes a set of them, and chairHolding derives a store
 * from that set once its values are in place. markReadFrom then puts the set in the state it has
 * after a read, so later changes stand out as modifications. After the write, storeRequests gives
 * the store traffic in the order it arrived.
 */
#include "WriteTestSupport.h"

#include "comms/messages/ParameterStoreChairSide.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/set/StoreNapi.h"
#include "KivoCommon/kivoparams/set/MetaParameter.h"
#include "KivoCommon/kivoparams/set/WriteV3Plan.h"
#include "KivoCommon/kivoparams/values/Version.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/support/SampleQdx.h"

#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace KivoTest {

using namespace KivoComms;

namespace {

// Generated once, on first use, and shared by the helpers. Some callers ignore the result and call
// it just for its side effects, the loaded sample and the default locale.
const ChairValues& defaults()
{
    static const ChairValues values = [] {
        sampleQdx();
        // The default locale is process-wide. Fixing it before the values are generated keeps them
        // independent of the machine's settings, and it stays in force afterwards.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        return generateChairValues(Kivo::Napis::vosk2NapiTable());
    }();
    return values;
}

// The width is a minimum: hex(5, 2) gives "05", while hex(0x01800006, 1) gives all seven digits,
// "1800006".
std::string hex(uint32_t value, int width)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", width, value);
    return text;
}

// Serves both WriteParams and WriteParamsV2, which share the fields used here. A blob write shows
// its id, as in "vb 1800006 flags 05 total 2"; any other shows how many parameters it carries, as
// in "v1 flags 09 total 4".
template <typename Write>
std::string writeText(const char* kind, const Write& write)
{
    const bool blob = write.flags & WriteBlob;
    std::string text = std::string(kind) + (blob ? "b " + hex(write.blobID, 1) : std::to_string(write.params.size()));
    return text + " flags " + hex(write.flags, 2) + " total " + std::to_string(write.totalParams);
}

std::string writeV2Text(const WriteParamsV2& write)
{
    std::string text = writeText("v", write);
    // The two fields are shown only when the flag says that they were sent. With 7 and 6 in them,
    // "v1 flags 09 total 4" becomes "v1 napi 7.6 flags 09 total 4".
    if (write.flags & WriteNapiFields) {
        const std::size_t at = text.find(" flags");
        text.insert(at, " napi " + std::to_string(write.napiName) + "." + std::to_string(write.paramType));
    }
    return text;
}

} // namespace

// Takes the first ids with prefix 1 in generated order, so a smaller count gives the start of a
// larger one. The result is shorter than count when there are not enough.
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
        // Bit 23 marks the ids that a version-3 store lists. The four excluded ones are those the
        // write sends on its own account, so a test that wants one in its set adds it itself.
        const uint32_t base = value.pid.baseId();
        if ((base & 0x800000u) && base != 0x800002 && base != 0x800003 && base != 0x800005 && base != 0x800006
            && ids.size() < count)
            ids.push_back(value.pid);
    }
    return ids;
}

// Gives nullptr when the set cannot be created or refuses any one id, so a caller does not get a
// set with ids missing.
std::shared_ptr<Kivo::ParameterSet> setOf(const std::vector<Kivo::PId>& ids,
                                          const KivoComms::Blobs::NapiTableData& table)
{
    // Called for its side effects: the sample has to be loaded before a set is created.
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

// Makes a chair with one object that lists the set's scalar ids but holds no values for them,
// unlike chairHolding, which stores the values too.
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
    // An empty stamp leaves the blob out of the store altogether, which is not the same as storing
    // an empty one.
    if (!originStamp.empty())
        store.blobs[0x01800005] = originStamp;
    profile.store = store;
    return profile;
}

// Works in two passes: first the objects with their functions and ids, as the set's own store data
// calls for them, then the current value of each parameter that a store can hold. Values set
// afterwards do not reach the profile.
KivoChairSim::ChairProfile chairHolding(const Kivo::ParameterSet& set)
{
    KivoChairSim::ChairProfile profile = KivoChairSim::ChairProfile::sample();
    KivoChairSim::StoreProfile store;
    Blobs::CentralDirectory wanted;
    {
        // The lock covers just the collecting; the loops below work on the collected copy.
        std::lock_guard<std::recursive_mutex> lock(set.mutex());
        wanted = Kivo::collectStoreObjects(set.store());
    }
    for (const Blobs::IdObject& object : wanted.idObjects) {
        KivoChairSim::StoreObject stored;
        stored.napiName = uint8_t(object.napi.name);
        stored.napiVersion = object.napi.version;
        stored.kind = object.kind;
        for (const Blobs::ValueObject& value : wanted.valueObjects)
            // Function 0 is the values of a chair-wide object of the same name.
            if (object.kind == Blobs::IdObject::PerFunction && value.napiName == int32_t(object.napi.name)
                && value.function != 0)
                stored.functions.push_back(value.function);
        for (const auto& parameter : set.parameters()) {
            const Kivo::PId id = parameter->pid();
            // Profiled parameters belong in per-function objects, kind 2, and the others in
            // chair-wide ones.
            if (id.isVirtual() || id.isBlob() || parameter->metaData().profiled != (object.kind == 2))
                continue;
            for (const auto& napi : parameter->metaParameter()->napis) {
                const auto alive = napi.lock();
                // An entry that has expired is skipped. The search keeps an id from being listed
                // twice when several entries of a parameter match the same object.
                if (alive && alive->napi == object.napi
                    && std::find(stored.baseIds.begin(), stored.baseIds.end(), id.baseId()) == stored.baseIds.end())
                    stored.baseIds.push_back(id.baseId());
            }
        }
        store.objects.push_back(stored);
    }
    for (const auto& parameter : set.parameters()) {
        const Kivo::PId id = parameter->pid();
        if (id.isVirtual())
            continue;
        if (id.isBlob()) {
            // A version-3 store lists only blobs whose id has bit 23 set.
            if (!(id.fullId() & 0x00800000u))
                continue;
            const QByteArray bytes = parameter->blobValue();
            store.blobs[id.fullId()] = ByteVector(bytes.begin(), bytes.end());
        } else {
            store.scalars[id.fullId()] = uint32_t(parameter->wordValue().raw());
        }
    }
    profile.store = store;
    return profile;
}

// Falls back to the plain sample chair when no set can be built for the table.
KivoChairSim::ChairProfile chairWithProgram(const KivoComms::Blobs::NapiTableData& table)
{
    defaults();
    const std::shared_ptr<Kivo::ParameterSet> set = populatedSet(table);
    if (!set)
        return KivoChairSim::ChairProfile::sample();
    // The set's objects hold the ids; the values are the generated ones (the
    // set drops some of them, such as the function names).
    KivoChairSim::ChairProfile profile = chairHolding(*set);
    KivoChairSim::StoreProfile& store = profile.store;
    store.scalars.clear();
    store.blobs.clear();
    // Generated again for the table passed in, since the cached values belong to the vosk2 table.
    const ChairValues values = generateChairValues(table);
    for (const Kivo::ScalarParameterValue& value : values.scalars)
        store.scalars[value.pid.fullId()] = uint32_t(value.value);
    for (const Kivo::BlobParameterValue& value : values.blobs) {
        const uint32_t id = value.pid.fullId();
        // A version-3 store lists only blobs whose id has bit 23 set; without
        // the program name a set forgives the others' absence.
        if ((id & 0x00800000u) && id != 0x01800001)
            store.blobs[id] = value.value;
    }
    // Stored after the loops, so the table and the version replace any generated values under the
    // same ids.
    const QByteArray bytes = table.encode();
    store.blobs[KivoChairSim::StoreProfile::NapiTableId] = ByteVector(bytes.begin(), bytes.end());
    store.scalars[KivoChairSim::StoreProfile::StoreVersionId] = 0x00030000;
    return profile;
}

// Call this before changing parameters: markAllSaved drops the modification marks, and a change
// made earlier would no longer count as one.
void markReadFrom(Kivo::ParameterSet& set, const KivoChairSim::SimulatedChair& chair)
{
    set.setCentralDirectory(chair.store().directory());
    set.markAllSaved();
}

std::shared_ptr<Kivo::Connection> connectionRecord(bool programming, int32_t writeVersion)
{
    auto record = std::make_shared<Kivo::InterfaceVersionRecord>();
    // Without programming the field is Absent, not 0.
    record->programming = programming ? 1 : Kivo::InterfaceVersionRecord::Absent;
    auto connection = std::make_shared<Kivo::Connection>();
    connection->version = std::make_shared<Kivo::Version>(record);
    connection->writeVersion.store(writeVersion);
    return connection;
}

// Requests of other types are left out, and so is one whose payload does not decode, which a test
// then sees as a missing entry.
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
                texts.push_back(writeV2Text(write));
            break;
        }
        case RemoveParamObject::Type: {
            RemoveParamObject remove;
            if (decodeRequest(request.payload, remove))
                texts.push_back("remove " + hex(remove.id, 1));
            break;
        }
        case AddV3ParamIDs::Type: {
            AddV3ParamIDs add;
            if (decodeRequest(request.payload, add))
                texts.push_back("addv3 " + std::to_string(add.objectId) + "." + std::to_string(add.prefix) + " kind "
                                + std::to_string(add.kind) + " ids " + std::to_string(add.ids.size()));
            break;
        }
        default:
            break;
        }
    }
    return texts;
}

} // namespace KivoTest
