/*
 * Presents one target field of a packed position word as a parameter of its own, while the word
 * itself stays with the channel parameter. An edit is snapped, checked and packed into the
 * channel's word, and the new value comes back when the update hook sees that word change. Both
 * directions find the word through the same row lookup, and both compare the actuator's control
 * type with this parameter's kind before they act.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Integer_PositionTarget.h"

#include "KivoCommon/kivoparams/kinds/PositionWord.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

namespace Kivo {

void Parameter_Integer_PositionTarget::setFromScalar(ScalarData& result, ScalarValue value)
{
    // A null edit leaves the result as it came, so neither validity nor word changes.
    if (value.isNull())
        return;
    // Snapping comes before the range check because the snapped number is the one that gets
    // packed.
    snapValue(value);
    // Packed, a number the field cannot hold would come back as another one.
    if (!PositionWord::holdsTarget(value.raw())) {
        result.validity = Validity::OutOfRange;
        return;
    }
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    const PositionWord::Row* row = PositionWord::rowOfDerived(pid().baseId());
    if (!set || !row)
        return;
    // An empty type means the control type is unknown; the edit then goes through, as it does for
    // a matching type.
    const std::optional<uint32_t> type = PositionWord::controlType(*set, *row);
    // A target of another kind would not be what the actuator is controlled by.
    if (type && *type != m_targetKind)
        return;
    // The channel's current word is the base for the new one, so it is read right before the
    // write.
    if (const std::shared_ptr<Parameter> channel = PositionWord::channelAt(*set, *row, pid().prefix()))
        PositionWord::writeWord(*channel,
                                PositionWord::withTarget(channel->wordValue().toUInt(), m_targetKind, value.raw()));
}

void Parameter_Integer_PositionTarget::setFromRaw(ScalarData& result, int raw)
{
    setFromScalar(result, ScalarValue::fromRaw(raw));
}

void Parameter_Integer_PositionTarget::doPropertiesHook(Kivo::ParameterProperties& properties) const
{
    Parameter_Q1516::doPropertiesHook(properties);
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    const std::shared_ptr<Parameter> channel = set ? PositionWord::channelOfDerived(*set, pid()) : nullptr;
    if (!channel)
        return;
    // Just the low 16 bits are compared: 0x00021234 against 0x00011234 is not dirty here,
    // 0x00021235 is.
    const bool dirty = channel->isDirty()
                       && (channel->wordValue().toUInt() & 0xFFFFu) != (channel->writtenWordValue().toUInt() & 0xFFFFu);
    updatePropertyIfChanged(properties, ParameterPropertyRole::Dirty, dirty);
}

void Parameter_Integer_PositionTarget::doUpdateWordValueHook(ScalarData& data, Parameter* changed,
                                                             const ParameterPropertyRoles* roles)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    const PositionWord::Row* row = PositionWord::rowOfDerived(pid().baseId());
    if (!set || !row)
        return;
    if (!changed) {
        const std::shared_ptr<Parameter> channel = PositionWord::channelAt(*set, *row, pid().prefix());
        if (!channel)
            return;
        const uint32_t word = channel->wordValue().toUInt();
        // With a word of another kind data.value stays null, and the validity is then judged on
        // the value already held.
        if (PositionWord::targetKind(word) == m_targetKind)
            data.value = ScalarValue::fromRaw(PositionWord::target(word));
        // The value in effect afterwards is the one to judge.
        data.validity = validateValue(set.get(), data.value.isNull() ? wordValue() : data.value);
        return;
    }
    if (!PositionWord::isWordChange(*row, pid().prefix(), changed, roles))
        return;
    const std::optional<uint32_t> type = PositionWord::controlType(*set, *row);
    if (!type)
        return;
    // The control type decides here, not the word's kind. If the word was made for another kind,
    // validateValue() reports None for the number taken.
    if (*type == m_targetKind) {
        data.value = ScalarValue::fromRaw(PositionWord::target(changed->wordValue().toUInt()));
        data.validity = validateValue(set.get(), data.value);
    } else {
        data.value = metaData().defaultValue;
        data.validity = Validity::Valid;
    }
}

Validity Parameter_Integer_PositionTarget::validateValue(const ParameterSet_ParameterInterface* set,
                                                         ScalarValue value) const
{
    if (!set)
        return Validity::Orphan;
    // The kind check precedes the limits, since a number from a word of another kind could lie
    // within them by chance.
    if (const PositionWord::Row* row = PositionWord::rowOfDerived(pid().baseId())) {
        const std::optional<uint32_t> type = PositionWord::controlType(*set, *row);
        const std::shared_ptr<Parameter> channel = PositionWord::channelAt(*set, *row, pid().prefix());
        if (type && *type == m_targetKind && channel
            && PositionWord::targetKind(channel->wordValue().toUInt()) != m_targetKind)
            return Validity::None;
    }
    const ScalarValue minimum = metaData().minimum;
    const ScalarValue maximum = metaData().maximum;
    // A null limit leaves that side open, and a value equal to a limit is valid.
    if ((!minimum.isNull() && value.raw() < minimum.raw()) || (!maximum.isNull() && value.raw() > maximum.raw()))
        return Validity::OutOfRange;
    return Validity::Valid;
}

} // namespace Kivo
