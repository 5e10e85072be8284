#include "ParameterValueLines.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

QString hex32(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return QString::fromLatin1(text);
}

} // namespace

void printParameterValues(const Kivo::ParameterSet& set, QTextStream& out)
{
    std::vector<std::shared_ptr<Kivo::Parameter>> stored;
    for (const std::shared_ptr<Kivo::Parameter>& parameter : set.parameters())
        if (!parameter->pid().isVirtual())
            stored.push_back(parameter);
    std::stable_sort(stored.begin(), stored.end(),
                     [](const auto& a, const auto& b) { return a->pid().fullId() < b->pid().fullId(); });
    for (const std::shared_ptr<Kivo::Parameter>& parameter : stored) {
        out << hex32(parameter->pid().fullId());
        if (parameter->pid().isBlob())
            out << " blob " << parameter->blobValue().toHex().toUpper() << "\n";
        else
            out << " " << hex32(uint32_t(parameter->wordValue().raw())) << "\n";
    }
}
