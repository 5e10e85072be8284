#pragma once

// Sets, chairs and connection records of the parameter-write tests, made on
// the sample metadata database and the chair-value generator.
#include "comms/generators/WriteOptions.h"
#include "comms/link/Connection.h"
#include "comms/messages/ByteVector.h"
#include "simulator/ChairProfile.h"
#include "simulator/SimulatedChair.h"

#include "KivoCommon/KivoCoreAPI.h"
#include "KivoCommon/NapiTableData.h"
#include "KivoCommon/kivoparams/values/PId.h"

#include <memory>
#include <string>
#include <vector>

namespace Kivo {
class ParameterSet;
}

namespace KivoTest {

// A core that names the tool; publish it with publishKivoCoreApi.
class IdentifierCore : public KivoCoreAPI
{
public:
    explicit IdentifierCore(QString identifier)
        : m_identifier(std::move(identifier))
    {
    }
    QString dataDirectory() const override { return QString(); }
    QString applicationIdentifier() const override { return m_identifier; }
    QStringList firmwareDirectories() const override { return {}; }
    QString firmwareDirectory() const override { return QString(); }

private:
    QString m_identifier;
};

// The first count stored chair-wide scalars (prefix 1) of the VOSK2 table's
// default values, and blobs besides those the writer makes itself.
std::vector<Kivo::PId> writableScalars(std::size_t count);
std::vector<Kivo::PId> writableBlobs(std::size_t count);

// A set of that table holding the ids, in that order.
std::shared_ptr<Kivo::ParameterSet> setOf(const std::vector<Kivo::PId>& ids,
                                          const KivoComms::Blobs::NapiTableData& table);

// The sample chair whose store holds the scalars of the set under one
// chair-wide NAPI and the origin stamp blob (none when empty).
KivoChairSim::ChairProfile chairFor(const Kivo::ParameterSet& set, const KivoComms::ByteVector& originStamp);

// The sample chair whose store holds exactly what the set needs (the ID and
// value objects of its parameters' NAPIs, its blobs) with the set's values.
KivoChairSim::ChairProfile chairHolding(const Kivo::ParameterSet& set);

// The sample chair holding the generated program of the table (every
// parameter at its default, chair-values generator): a complete program of
// the sample metadata, with its NAPI table and a version-3 store layout.
KivoChairSim::ChairProfile chairWithProgram(const KivoComms::Blobs::NapiTableData& table);

// The set as a read from the chair leaves it: the chair's directory, every
// value counted as written.
void markReadFrom(Kivo::ParameterSet& set, const KivoChairSim::SimulatedChair& chair);

// A record as the ladder leaves it: the key's programming interface present
// or absent, and the write version.
std::shared_ptr<Kivo::Connection> connectionRecord(bool programming, int32_t writeVersion);

// The store requests the chair received, one text each: "read 1800005",
// "clear", "add 1800006", "w15 flags 01 total 33" (WriteParams, pairs),
// "vb 1800002 flags 06 total 0" (WriteParamsV2, a blob), "v3 napi 7.0 flags
// 09 total 4" (WriteParamsV2, pairs of NAPI 7, chair-wide), "remove 1030700",
// "addv3 7.6 kind 0 ids 12".
std::vector<std::string> storeRequests(const KivoChairSim::SimulatedChair& chair);

} // namespace KivoTest
