/*
 * Turns decoded chair replies into lines of text. A print overload takes a Fields writer and one
 * reply, and hands the reply's values to the writer's typed methods. Nested data gets its own
 * writer from item() or group(): it shares the stream but carries a longer prefix, so nesting
 * shows in the names and not as indentation. The writers keep only a reference to the stream, so
 * the stream must outlive them.
 */
#pragma once

// The field printers of kivo-tool decode: one "name: value" line per decoded
// field of a reply, list items as "name[i].field".
#include "comms/messages/Messages.h"

#include <QString>
#include <QTextStream>

#include <type_traits>

namespace ReplyFields {

// Writes "prefix.name: value" lines. Lives on the tool's one thread.
class Fields
{
public:
    // The prefix goes in front of each name as it stands, so it must bring its own separator, as
    // the ones from item() and group() do with their final dot.
    Fields(QTextStream& out, QString prefix = {})
        : m_out(out)
        , m_prefix(std::move(prefix))
    {
    }

    // Small integer types such as uint8_t promote to int here and print as digits, not as a
    // character. Ten digits keep neighbouring values apart: 32767.99998 and 32767.99997 would both
    // read 32768 with the default six.
    template <typename Number>
    void number(const char* name, Number value)
    {
        // Q15.16 values need up to 10 significant digits.
        if constexpr (std::is_floating_point_v<Number>)
            line(name, QString::number(value, 'g', 10));
        else
            line(name, QString::number(value));
    }
    void flag(const char* name, bool value) { line(name, value ? QStringLiteral("1") : QStringLiteral("0")); }
    // Printable ASCII as it is, everything else as \xNN, so no byte of a
    // chair reaches the terminal raw.
    void text(const char* name, const std::string& value);
    void bytes(const char* name, const KivoComms::ByteVector& value);
    // A parameter id as 0x and eight hex digits.
    void id(const char* name, uint32_t value);
    // The parts are joined as whole numbers without padding, so 1 and 10 give "1.10", which is a
    // later version than "1.9".
    void version(const char* name, unsigned major, unsigned minor) { line(name, QStringLiteral("%1.%2").arg(major).arg(minor)); }
    void time(const char* name, const KivoComms::TimeStamp& value);
    Fields item(const char* list, std::size_t index) const
    {
        // arg() is applied to the literal alone, before the joining, so a percent sign in the
        // prefix or list name is never taken for a place marker. List "a", index 2 and then list
        // "b", index 0 give "a[2].b[0].".
        return Fields(m_out, m_prefix + QLatin1String(list) + QStringLiteral("[%1].").arg(index));
    }
    Fields group(const char* name) const { return Fields(m_out, m_prefix + QLatin1String(name) + '.'); }

private:
    // The value is written without escaping, so callers must pass text that holds no line break.
    void line(const char* name, const QString& value) { m_out << m_prefix << name << ": " << value << "\n"; }

    // Not owned, and shared with the writers that item() and group() return.
    QTextStream& m_out;
    QString m_prefix;
};

// The count line comes first, so an empty list still leaves a trace: "name count: 0". The list
// type needs size() and operator[].
template <typename List, typename Print>
void each(Fields& f, const char* name, const List& list, Print print)
{
    // The temporary string lives until the end of this statement, so the pointer from c_str()
    // stays valid during the call.
    f.number((std::string(name) + " count").c_str(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The writer needs a name of its own because the print overloads take a non-const
        // reference, which can't bind to a temporary.
        Fields item = f.item(name, i);
        print(item, list[i]);
    }
}

// One overload per reply kind: its fields, in wire order.
void print(Fields& f, const KivoComms::GenericStatusResponse& r);
void print(Fields& f, const KivoComms::ProgrammingStatus& r);
void print(Fields& f, const KivoComms::InterfaceVersion& r);
void print(Fields& f, const KivoComms::ReplyNodeId& r);
void print(Fields& f, const KivoComms::HeartbeatReply& r);
void print(Fields& f, const KivoComms::ReplyVersionInfo& r);
void print(Fields& f, const KivoComms::FUGWriteEnableReply& r);
void print(Fields& f, const KivoComms::FUGWriteMemoryReply& r);
void print(Fields& f, const KivoComms::FUGWriteCompleteReply& r);
void print(Fields& f, const KivoComms::ESUpload& r);
void print(Fields& f, const KivoComms::ELUpload& r);
void print(Fields& f, const KivoComms::StatsRecorderReplyValues& r);
void print(Fields& f, const KivoComms::StatsRecorderReplyReset& r);
void print(Fields& f, const KivoComms::ReplyValidChairConfigs& r);
void print(Fields& f, const KivoComms::ReplyChairConfigName& r);
void print(Fields& f, const KivoComms::ReplyChairConfigCopyStatus& r);
void print(Fields& f, const KivoComms::ReadTimeReply& r);
void print(Fields& f, const KivoComms::ReplyUserFunctionStatus& r);
void print(Fields& f, const KivoComms::BenchmarkResponse& r);
void print(Fields& f, const KivoComms::ReadAccessCertificateReply& r);
void print(Fields& f, const KivoComms::LDReplyStreams& r);
void print(Fields& f, const KivoComms::ReadParamsReply& r);
// Both bulk reads (ReadParamsReplyV2, QvkReadRegistersResponse): their lists.
void print(Fields& f, const KivoComms::BulkReadLists& r);
void print(Fields& f, const KivoComms::QvkWriteRegistersResponse& r);
void print(Fields& f, const KivoComms::ParameterSearchReply& r);
void print(Fields& f, const KivoComms::WriteParamsReply& r);

// Type and command are template parameters here, so their names come from the reply's type and not
// from a field.
template <KivoComms::ChairTuning::TuningType T, KivoComms::ChairTuning::Command C>
void print(Fields& f, const KivoComms::ChairTuning::CommandResponse<T, C>& r)
{
    using namespace KivoComms::ChairTuning;
    f.text("tuningType", tuningTypeName(T));
    f.text("command", commandName(C));
    // Discarded branches are not instantiated, so a response without result or capability still
    // compiles and prints just the two names.
    if constexpr (C == Start)
        f.text("result", startResultName(r.result));
    else if constexpr (C == AnnounceCapability)
        f.text("capability", capabilityName(r.capability));
}

template <KivoComms::ChairTuning::TuningType T>
void print(Fields& f, const KivoComms::ChairTuning::DataResponse<T, KivoComms::ChairTuning::Status>& r)
{
    using namespace KivoComms::ChairTuning;
    f.text("tuningType", tuningTypeName(T));
    const auto& d = r.data;
    if constexpr (T == GyroTuning) {
        f.text("state", gyroCalibrationStateName(d.state));
        f.number("rotationalOffsetX", d.rotationalOffsetX);
        f.number("rotationalOffsetY", d.rotationalOffsetY);
        f.number("currentTurnDemand", d.currentTurnDemand);
        f.number("turnDemandPerDps", d.turnDemandPerDps);
        f.number("timeRemaining", d.timeRemaining);
        f.number("currentDps", d.currentDps);
    } else if constexpr (T == SipAndPuff) {
        f.number("pressurePercentage", d.pressurePercentage);
        // Printed as a number, while the gyro branch writes a name under the same key "state".
        f.number("state", d.state);
    } else if constexpr (T == JoystickShaping) {
        f.number("prefix", d.prefix);
        f.number("joystickX", d.joystickX);
        f.number("joystickY", d.joystickY);
    } else {
        // Takes every tuning type not named above. A new type whose data lacks these motor fields
        // fails to compile here until it gets its own branch.
        f.text("m1Status", alcMotorStatusName(d.m1Status));
        f.text("m2Status", alcMotorStatusName(d.m2Status));
        f.number("m1Progress", d.m1Progress);
        f.number("m2Progress", d.m2Progress);
        f.number("m1EstimatedResistance", d.m1EstimatedResistance);
        f.number("m2EstimatedResistance", d.m2EstimatedResistance);
    }
}

} // namespace ReplyFields
