#include "engine/diagnostics/SystemTextDump.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/ActiveError.h"
#include "KivoCommon/system/ChairConfigSlot.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/Statistic.h"
#include "KivoCommon/system/System.h"
#include "KivoCommon/system/SystemLog.h"

#include <QTextStream>

namespace {

const QString ShortRule = QStringLiteral("==========");
const QString LongRule = QStringLiteral("=============");

void title(QTextStream& out, const QString& name, const QString& rule)
{
    out << "\n" << name << "\n" << rule << "\n";
}

} // namespace

QString SystemTextDump::text(const Kivo::System& system, const KivoEngine::ShowOptions& options)
{
    QString text;
    QTextStream out(&text);
    const std::shared_ptr<Kivo::ParameterSet> set = system.parameterSet();
    const auto wanted = [&options](bool flag) { return flag || options.all; };

    if (wanted(options.parameters)) {
        title(out, QStringLiteral("Parameters"), ShortRule);
        if (set) {
            out << "Parameter set is " << (set->allParametersValid() ? "valid" : "invalid") << "\n";
            for (const auto& parameter : set->parameters())
                out << parameter->debugString() << "\n";
        } else {
            out << "no parameters\n";
        }
    }
    if (wanted(options.dirtyParameters)) {
        title(out, QStringLiteral("Dirty Parameters"), ShortRule);
        if (!set)
            out << "no parameters in set\n";
        else
            for (const auto& parameter : set->parameters())
                if (parameter->isDirty())
                    out << parameter->debugString() << "\n";
    }
    if (wanted(options.invalidParameters)) {
        title(out, QStringLiteral("Invalid Parameters"), ShortRule);
        if (!set)
            out << "no parameters in set\n";
        else
            for (const auto& parameter : set->parameters())
                if (parameter->validate(set.get()) != Kivo::Validity::Valid)
                    out << parameter->debugString() << "\n";
    }
    if (wanted(options.eventLog)) {
        title(out, QStringLiteral("Event Log"), ShortRule);
        for (const auto& entry : system.eventLog()->snapshot())
            out << entry->toString() << "\n";
        title(out, QStringLiteral("Active Errors"), LongRule);
        for (const auto& error : system.activeErrors()->snapshot())
            out << error->toString() << "\n";
    }
    if (wanted(options.statistics)) {
        title(out, QStringLiteral("Statistics"), ShortRule);
        for (const auto& statistic : system.statistics()->snapshot())
            out << QStringLiteral("%1: %2").arg(statistic->definition().name, statistic->value()) << "\n";
    }
    if (wanted(options.nodes)) {
        title(out, QStringLiteral("Nodes"), ShortRule);
        for (const auto& node : system.nodeSnapshot())
            out << node->hardwareParametersSummary() << "\n";
    }
    if (wanted(options.chairConfigs)) {
        title(out, QStringLiteral("Chair Configs"), LongRule);
        for (const auto& slot : system.chairConfigs()->snapshot())
            out << QStringLiteral("%1: %2").arg(slot->chairConfigSlotID())
                       .arg(slot->isChairConfigSlotEmpty() ? QStringLiteral("-- empty --") : slot->chairConfigSlotName())
                << "\n";
    }
    if (set)
        for (const int id : options.parameterIds) {
            const uint32_t fullId = uint32_t(id);
            const auto parameter = set->findParameter(Kivo::PId::fromFullId(fullId, false));
            if (parameter && parameter->pid().fullId() == fullId)
                out << parameter->debugString() << "\n";
            else
                out << "parameter " << id << " does not exist\n";
        }
    out.flush();
    return text;
}
