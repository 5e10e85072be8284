#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Q1516.h"

namespace Kivo::ControlIO {

// The settle time of a control input (stored 163). A number like any other,
// but read-only while a rule cell of its channel is read-only or restricted,
// or while the channel's input type is read-only. The two flags are taken at
// finalisation and refreshed only when one of those parameters reports a
// change of exactly those roles.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Q1516_SettleTime : public Kivo::Parameter_Q1516
{
    Q_OBJECT

public:
    explicit Parameter_Q1516_SettleTime(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter);

    void doUpdateHook(Parameter* changed, const ParameterPropertyRoles* roles) override;
    void doPropertiesHook(Kivo::ParameterProperties& properties) const override;

    bool ruleCellLocked() const { return m_ruleCellLocked; }
    bool inputTypeReadOnly() const { return m_inputTypeReadOnly; }

    // Some rule cell (100041-100073, 100100-100106) at the channel is
    // read-only or restricted; false without a set.
    static bool anyRuleCellLocked(const ParameterSet_ParameterInterface* set, uint8_t channel);
    // The channel's input type (100036) is read-only; false without a set or one.
    static bool isInputTypeReadOnly(const ParameterSet_ParameterInterface* set, uint8_t channel);

private:
    bool m_ruleCellLocked = false;
    bool m_inputTypeReadOnly = false;
};

} // namespace Kivo::ControlIO
