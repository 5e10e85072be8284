/*
 * Stores byte arrays and derives the shown texts from them according to the blob kind of the base
 * id. An edit is converted to bytes, judged by blobValidity and, for entry names, normalised. A
 * marker inside a name blob tells a default name from the user's own, and the update hook relies
 * on it to decide which names it may replace. Derived classes change the verdict by overriding
 * blobValidity, which serves both edits and doValidate.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Blob.h"

#include "KivoCommon/kivoparams/kinds/BlobKind.h"
#include "KivoCommon/kivoparams/kinds/DealerDataTimestamp.h"
#include "KivoCommon/kivoparams/values/FailFast.h"
#include "KivoCommon/kivoparams/kinds/NameBlob.h"
#include "KivoCommon/kivoparams/navigation/NavEntityNames.h"
#include "KivoCommon/kivoparams/kinds/ParameterDebugLine.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

namespace Kivo {

namespace {
using Role = ParameterPropertyRole;
} // namespace

Parameter_Blob::Parameter_Blob(std::shared_ptr<Store::MetaParameter> metaParameter)
    : Parameter(std::move(metaParameter))
{
}

// Turns the edit into bytes first and judges it second. A variant that is neither a text nor
// convertible to a byte array leaves the value null, and a null value is not normalised.
Parameter::BlobData Parameter_Blob::doSetBlobValueHook(const QVariant& value)
{
    BlobData data;
    if (value.userType() == QMetaType::QString) {
        // A text is always a value, an empty one too.
        data.value = value.toString().toUtf8();
        // A null QByteArray stands for no value here, so an empty text must become empty but
        // non-null bytes.
        if (data.value.isNull())
            data.value = QByteArray("");
    } else if (value.canConvert<QByteArray>())
        data.value = value.toByteArray();
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    data.validity = blobValidity(set.get(), data.value);
    // The verdict was reached on the bytes as entered; normalising comes after it and only for
    // entry names judged valid.
    if (data.validity == Validity::Valid && !data.value.isNull() && blobKindOf(metaData().id) == BlobKind::EntryName)
        data.value = normaliseNameBlob(data.value);
    return data;
}

// Chooses the bytes to store for an entry name: a blob with the marker stays as it is, a non-empty
// name is truncated, and an empty one brings back the default.
QByteArray Parameter_Blob::normaliseNameBlob(const QByteArray& value) const
{
    if (defaultMarkerIndex(value) >= 0)
        return value;
    if (!value.isEmpty()) {
        // The user's own name, without marker.
        QByteArray own = truncateName(utf8Text(value)).toUtf8();
        // Truncation may leave nothing, and the result must still count as a value, hence
        // non-null.
        return own.isNull() ? QByteArray("") : own;
    }
    // Clearing the field restores the default name.
    if (defaultMarkerIndex(blobValue()) >= 0)
        return blobValue();
    // Reached when the user's own name, or no name, was stored before. defaultNameBlob returns
    // null bytes without a set, so they are replaced by empty ones.
    QByteArray fallback = defaultNameBlob(this);
    return fallback.isNull() ? QByteArray("") : fallback;
}

// Leaves data untouched unless a default name has to be written, so other blob kinds and the
// user's own names pass through unchanged.
void Parameter_Blob::doUpdateBlobValueHook(BlobData& data, Parameter*, const ParameterPropertyRoles*)
{
    if (blobKindOf(metaData().id) != BlobKind::EntryName)
        return;
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set)
        return;
    // An empty name is filled at once, but a marked one is recomputed only when the set is
    // populated; before that, the existing default is kept.
    const QByteArray current = blobValue();
    // A default name follows the set's current default; the user's own never changes.
    if (current.isEmpty() || (defaultMarkerIndex(current) >= 0 && set->isPopulated())) {
        QByteArray fallback = defaultNameBlob(this);
        data.value = fallback.isNull() ? QByteArray("") : fallback;
        data.validity = Validity::Valid;
    }
}

void Parameter_Blob::doPropertiesHook(ParameterProperties& properties) const
{
    const ParameterDefinition& definition = metaData();
    const QByteArray blob = blobValue();
    switch (blobKindOf(definition.id)) {
    case BlobKind::EntryName:
    case BlobKind::NamedText: {
        putTextIfChanged(properties, Role::DisplayValue, textFromBlob(blob));
        const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
        // Without a set no placeholder can be looked up, so the text before the blob's own marker
        // serves instead.
        const QString placeholder =
            set ? placeholderNavEntityName(set.get(), definition.profileId, definition.id, pid().prefix())
                : textBeforeMarker(blob);
        putTextIfChanged(properties, Role::PlaceHolderValue, placeholder);
        break;
    }
    case BlobKind::FreeText:
        putTextIfChanged(properties, Role::DisplayValue, truncateName(utf8Text(blob)));
        break;
    case BlobKind::ServiceTimestamp:
        putTextIfChanged(properties, Role::DisplayValue, stampText(blob));
        break;
    case BlobKind::ControlInputRules:
        // Raw bytes are shown as upper-case hex: the two bytes 0x0A 0xFF appear as "0AFF".
        putTextIfChanged(properties, Role::DisplayValue, QString::fromLatin1(blob.toHex().toUpper()));
        break;
    case BlobKind::Other:
        break;
    }
}

QString Parameter_Blob::displayValue() const
{
    // Reads the properties that doPropertiesHook fills, not the blob, so the text is as recent as
    // the last property refresh.
    const QString shown = property(Role::DisplayValue).toString();
    return shown.isEmpty() ? property(Role::PlaceHolderValue).toString() : shown;
}

QString Parameter_Blob::debugString() const
{
    return parameterDebugLine(*this, QStringLiteral("D"));
}

QString Parameter_Blob::debugInfo() const
{
    return QStringLiteral("Manually editable blob parameters can contain any text");
}

Validity Parameter_Blob::doValidate(const ParameterSet_ParameterInterface* set) const
{
    return blobValidity(set, blobValue());
}

Validity Parameter_Blob::blobValidity(const ParameterSet_ParameterInterface* set, const QByteArray&) const
{
    return set ? Validity::Valid : Validity::Orphan;
}

// Works for any parameter, not only blobs, since it needs just the set, the profile id and the
// parameter's pid.
QByteArray defaultNameBlob(const Parameter* parameter)
{
    const Parameter& p = *notNull(parameter, "defaultNameBlob parameter");
    const std::shared_ptr<ParameterSet_ParameterInterface> set = p.parameterSet();
    if (!set)
        return QByteArray();
    return defaultNameBlobFromText(
        placeholderNavEntityName(set.get(), p.metaData().profileId, p.pid().baseId(), p.pid().prefix()));
}

} // namespace Kivo
