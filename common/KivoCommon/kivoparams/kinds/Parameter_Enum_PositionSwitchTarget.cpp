/*
 * Keeps a switch setting and the target bits of a position word in step in both directions. A
 * choice is written into the word and handed to the base enum as well; a change of the word comes
 * back through the update hook, which copies the setting out or, for a word of another kind,
 * writes the default in. Both directions locate the word through the row found for this base id,
 * and without a row the word is not touched.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_PositionSwitchTarget.h"

#include "KivoCommon/kivoparams/kinds/PositionWord.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

#include <optional>

namespace Kivo {

namespace {

// The item value the enum would take from the variant; none for a type it declines.
std::optional<uint32_t> offeredItem(const QVariant& value)
{
    if (value.userType() == QMetaType::Int)
        return uint32_t(value.toInt());
    if (value.userType() == ScalarValue::metaTypeId()) {
        const ScalarValue scalar = value.value<ScalarValue>();
        // A null scalar gives no item, so the word is left alone.
        if (!scalar.isNull())
            return scalar.toUInt();
    }
    return std::nullopt;
}

void writeSwitchTarget(Parameter& channel, uint32_t item)
{
    const uint32_t word = channel.wordValue().toUInt();
    PositionWord::writeWord(channel, PositionWord::withTarget(word, PositionWord::switchKind, int32_t(item)));
}

} // namespace

Parameter::ScalarData Parameter_Enum_PositionSwitchTarget::doSetWordValueHook(const QVariant& value)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set)
        return Parameter_Enum::doSetWordValueHook(value);
    const PositionWord::Row* row = PositionWord::rowOfDerived(pid().baseId());
    if (!row)
        return {};
    const std::optional<uint32_t> type = PositionWord::controlType(*set, *row);
    // Only a known other type blocks the choice; a channel whose type cannot be found still
    // accepts it.
    if (type && *type != PositionWord::switchKind)
        return {};
    const std::shared_ptr<Parameter> channel = PositionWord::channelAt(*set, *row, pid().prefix());
    const std::optional<uint32_t> item = offeredItem(value);
    if (channel && item)
        writeSwitchTarget(*channel, *item);
    return Parameter_Enum::doSetWordValueHook(value);
}

void Parameter_Enum_PositionSwitchTarget::doUpdateWordValueHook(ScalarData& data, Parameter* changed,
                                                                const ParameterPropertyRoles* roles)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    const PositionWord::Row* row = PositionWord::rowOfDerived(pid().baseId());
    if (!set || !row)
        return;
    // A general update only reads. A word of another kind leaves the value as it was and is not
    // reset here.
    if (!changed) {
        const std::shared_ptr<Parameter> channel = PositionWord::channelAt(*set, *row, pid().prefix());
        const uint32_t word = channel ? channel->wordValue().toUInt() : 0;
        // The setting is the low 16 bits: a low half of 0x0003 gives 3.
        if (channel && PositionWord::targetKind(word) == PositionWord::switchKind)
            data.value = ScalarValue::fromRaw(int32_t(word & 0xFFFFu));
        // The value in effect afterwards is the one to judge.
        data.validity = validityOf(set.get(), data.value.isNull() ? wordValue() : data.value);
        return;
    }
    const std::optional<uint32_t> type = PositionWord::controlType(*set, *row);
    // A missing type also ends here, since an empty optional is unequal to any kind.
    if (!PositionWord::isWordChange(*row, pid().prefix(), changed, roles) || type != PositionWord::switchKind)
        return;
    const uint32_t word = changed->wordValue().toUInt();
    if (PositionWord::targetKind(word) == PositionWord::switchKind) {
        // The word was changed elsewhere (or by this parameter's own choice): follow it.
        data.value = ScalarValue::fromRaw(int32_t(word & 0xFFFFu));
        data.validity = validityOf(set.get(), data.value);
        return;
    }
    data.value = metaData().defaultValue;
    data.validity = validityOf(set.get(), data.value);
    // The rewritten word has the switch kind, so the change it causes takes the branch above and
    // does not reset again.
    writeSwitchTarget(*changed, data.value.toUInt());
}

} // namespace Kivo
