/*
 * Presents one field of a packed position word as a number of its own. An edit is packed into the
 * channel's word, and the shown value follows when that word reports its change to
 * doUpdateWordValueHook.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Integer_DerivedPositionSequenceOrder.h"

#include "KivoCommon/kivoparams/kinds/PositionWord.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

namespace Kivo {

void Parameter_Integer_DerivedPositionSequenceOrder::setFromScalar(ScalarData& result, ScalarValue value)
{
    if (value.isNull())
        return;
    snapValue(value);
    // Packed, a number the field cannot hold would come back as another one.
    if (!PositionWord::holdsSequenceOrder(value.raw())) {
        result.validity = Validity::OutOfRange;
        return;
    }
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set)
        return;
    // The current word is passed in because the order is only one part of it; an order of 3 puts
    // 0x03 into bits 24-31.
    if (const std::shared_ptr<Parameter> channel = PositionWord::channelOfDerived(*set, pid()))
        PositionWord::writeWord(*channel, PositionWord::withSequenceOrder(channel->wordValue().toUInt(), value.raw()));
}

void Parameter_Integer_DerivedPositionSequenceOrder::setFromRaw(ScalarData& result, int raw)
{
    setFromScalar(result, ScalarValue::fromRaw(raw));
}

void Parameter_Integer_DerivedPositionSequenceOrder::doUpdateWordValueHook(ScalarData& data, Parameter* changed,
                                                                           const ParameterPropertyRoles* roles)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    const PositionWord::Row* row = PositionWord::rowOfDerived(pid().baseId());
    if (!set || !row)
        return;
    std::shared_ptr<Parameter> channel;
    if (!changed)
        channel = PositionWord::channelAt(*set, *row, pid().prefix());
    else if (PositionWord::isWordChange(*row, pid().prefix(), changed, roles))
        channel = changed->shared_from_this();
    else
        return;
    // Without a channel the shown value stays as it is and the validity is that of order 0, which
    // is Valid in a set.
    ScalarValue order = ScalarValue::fromRaw(0);
    if (channel) {
        order = ScalarValue::fromRaw(PositionWord::sequenceOrder(channel->wordValue().toUInt()));
        data.value = order;
    }
    data.validity = validateValue(set.get(), order);
}

Validity Parameter_Integer_DerivedPositionSequenceOrder::validateValue(const ParameterSet_ParameterInterface* set,
                                                                       ScalarValue value) const
{
    if (!set)
        return Validity::Orphan;
    if (value.raw() == 0)
        return Validity::Valid;
    const PositionWord::Row* row = PositionWord::rowOfDerived(pid().baseId());
    const std::optional<uint32_t> type = row ? PositionWord::controlType(*set, *row) : std::nullopt;
    // An unknown control type does not count against the order: 3 is None with type 0, but Valid
    // with type 1 or with no type found.
    return type && *type == 0 ? Validity::None : Validity::Valid;
}

} // namespace Kivo
