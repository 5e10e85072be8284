/*
 * Reads and edits the parked input modes held in a blob, looked up by channel prefix. Each
 * operation has the codec decode or rebuild the whole blob, and nothing is cached, so the
 * parameter's current value is the only state. The edits build a new blob first and store it with
 * setBlobValue only when the codec succeeded.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Blob_RuleMetadata.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/values/FailFast.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

#include "sqlext/RuleMetadataCodec.h"

namespace Kivo::ControlIO {

namespace {

constexpr uint32_t ruleMetadataBaseId = 0x800009;

void warnRefused(const Parameter_Blob_RuleMetadata& parameter, const char* operation, const QString& reason)
{
    qCWarning(logKivoCommon()).noquote() << QStringLiteral("Kivo::ControlIO::%1").arg(QLatin1String(operation))
                                         << "rule metadata of" << parameter.pid().prefix() << "left as it is:" << reason;
}

} // namespace

Validity Parameter_Blob_RuleMetadata::blobValidity(const ParameterSet_ParameterInterface*, const QByteArray& blob) const
{
    return ruleMetadataIsWellFormed(blob) ? Validity::Valid : Validity::None;
}

bool ruleMetadataIsWellFormed(const QByteArray& blob)
{
    return KivoSql::RuleMetadataCodec::decode(blob).ok();
}

std::shared_ptr<Parameter_Blob_RuleMetadata> findRuleMetadataParameter(const ParameterSet_ParameterInterface& set)
{
    // The cast gives null both for a missing parameter and for one of another class, so notNull
    // stops on either and callers may dereference the result unchecked.
    return notNull(std::dynamic_pointer_cast<Parameter_Blob_RuleMetadata>(
                       set.findParameter(PId(ruleMetadataBaseId, 1, false))),
                   "rule metadata parameter");
}

std::optional<RuleMetadataEntry> entryFor(const Parameter_Blob_RuleMetadata& parameter, uint8_t prefix)
{
    const KivoSql::CodecResult<std::vector<KivoSql::RuleMetadataEntry>> decoded =
        KivoSql::RuleMetadataCodec::decode(parameter.blobValue());
    if (!decoded.ok())
        return std::nullopt;
    for (const KivoSql::RuleMetadataEntry& entry : decoded.value) {
        // The first match wins, as in the edits, so a later duplicate of the prefix is not seen
        // here.
        if (entry.prefix == prefix)
            return RuleMetadataEntry{ScalarValue::fromRaw(entry.portMode), ScalarValue::fromRaw(entry.inputType)};
    }
    return std::nullopt;
}

void setEntry(Parameter_Blob_RuleMetadata& parameter, uint8_t prefix, const RuleMetadataEntry& entry)
{
    // The input type precedes the port mode in this initializer, the reverse of the field order in
    // Kivo::ControlIO::RuleMetadataEntry. Both are raw words, so swapping them would compile
    // unnoticed.
    const KivoSql::CodecResult<QByteArray> edited = KivoSql::RuleMetadataCodec::withEntry(
        parameter.blobValue(), {prefix, entry.inputType.raw(), entry.portMode.raw()});
    if (!edited.ok()) {
        warnRefused(parameter, "setEntry", edited.error);
        return;
    }
    parameter.setBlobValue(edited.value);
}

void removeEntry(Parameter_Blob_RuleMetadata& parameter, uint8_t prefix)
{
    const QByteArray blob = parameter.blobValue();
    const KivoSql::CodecResult<QByteArray> edited = KivoSql::RuleMetadataCodec::withoutEntry(blob, prefix);
    // A removal always shortens the blob; the same size means no entry.
    if (!edited.ok() || edited.value.size() == blob.size())
        return;
    parameter.setBlobValue(edited.value);
}

} // namespace Kivo::ControlIO
