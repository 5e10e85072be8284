#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter.h"

namespace Kivo {

// The parameter kind of byte-array values: names of profiles, functions and
// channels (with a default name, see NameBlob.h), free texts, service time
// stamps and the control-input rules blob, each shown as its base id says
// (BlobKind.h). The rules-blob, rule-metadata and profile-table kinds derive
// from it.
//
// Thread affinity: that of its parameter set, like every parameter.
class Parameter_Blob : public Parameter
{
    Q_OBJECT

public:
    explicit Parameter_Blob(std::shared_ptr<Store::MetaParameter> metaParameter);

    BlobData doSetBlobValueHook(const QVariant& value) override;
    void doPropertiesHook(ParameterProperties& properties) const override;
    // The texts are made from the current bytes and the set, never the written ones.
    bool propertiesFollowWrittenState() const override { return false; }
    void doUpdateBlobValueHook(BlobData& data, Parameter* changed, const ParameterPropertyRoles* roles) override;
    // The display value, or the placeholder while it is empty.
    QString displayValue() const override;
    QString debugString() const override;
    QString debugInfo() const override;
    Validity doValidate(const ParameterSet_ParameterInterface* set) const override;
    // Valid with a set, Orphan without; the content is not examined.
    virtual Validity blobValidity(const ParameterSet_ParameterInterface* set, const QByteArray& blob) const;

private:
    QByteArray normaliseNameBlob(const QByteArray& value) const;
};

// The default name blob of a parameter: its set's placeholder name with the
// marker; empty when the set is gone or the name is empty. A null parameter
// is a FailFast.
QByteArray defaultNameBlob(const Parameter* parameter);

} // namespace Kivo
