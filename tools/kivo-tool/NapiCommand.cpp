// kivo-tool napi: the NAPI tables of the metadata database (without --db the program's copy).
// What each action does and takes is the group's help text (kHelp below).
#include "QdxToolActions.h"

#include "KivoCommon/qdx/KivoQDX.h"

#include <algorithm>

namespace {

template<typename T>
QString listText(const std::vector<T>& values)
{
    QStringList parts;
    for (const T& value : values)
        parts.append(QString::number(value));
    return parts.join(QLatin1Char(' '));
}

int vectors(KivoQDX& qdx, const QStringList&, QTextStream& out)
{
    const QHash<int32_t, KivoQDX::NapiVectorInfo> all = qdx.napiVectors();
    QList<int32_t> ids = all.keys();
    std::sort(ids.begin(), ids.end());
    for (int32_t id : ids)
        out << "vector " << id << " " << all.value(id).mrName << ": " << all.value(id).rawVector.toHex(' ') << "\n";
    return 0;
}

int release(KivoQDX& qdx, const QStringList& args, QTextStream& out)
{
    const QString name = ToolArgs::at(args, 0, "market release name");
    const int32_t order = qdx.marketReleaseOrder(name);
    if (order < 0)
        throw ToolUsageError(QStringLiteral("no market release %1 (napi vectors lists them)").arg(name));
    out << order << "\n";
    return 0;
}

int ids(KivoQDX& qdx, const QStringList& args, QTextStream& out)
{
    const uint8_t type = uint8_t(toolNumber(args, 0, "NAPI type", 255));
    const uint8_t version = uint8_t(toolNumber(args, 1, "NAPI version", 255));
    out << "stored: " << listText(qdx.storedParameterIds(type, version)) << "\n";
    out << "derived: " << listText(qdx.derivedParameterIds(type, version)) << "\n";
    return 0;
}

int keys(KivoQDX& qdx, const QStringList& args, QTextStream& out)
{
    const QByteArray table = ToolArgs::napiTable(ToolArgs::at(args, 0, "NAPI table hex"));
    for (uint32_t key : qdx.parameterKeys(table))
        out << "0x" << QString::number(key, 16).rightJustified(8, QLatin1Char('0')) << "\n";
    return 0;
}

int run(const QStringList& arguments, QTextStream& out)
{
    return runQdxToolAction("napi",
                            {{"vectors", &vectors, 0}, {"release", &release, 1}, {"ids", &ids, 2}, {"keys", &keys, 1}},
                            arguments, out);
}

const char* const kHelp = R"help(The NAPI tables of the metadata database (without --db the program's copy).
  vectors                   the vectors of the market releases
  release <name>            the order of a market release (a name "vectors" shows)
  ids <type> <version>      stored and derived parameter ids of a NAPI version (0 to 255 each)
  keys <napi table hex>     the parameter keys a chair read asks for
%NAPITABLE%
Example:
  kivo-tool napi keys "01 01 06 01 01 05 01 07 01 08 01 09 01 0b 02"
)help";

const ToolCommandRegistration registration({
    QStringLiteral("napi"),
    QStringLiteral("napi [--db <file>] vectors\n"
                   "napi [--db <file>] release <market release name>\n"
                   "napi [--db <file>] ids <napi type> <napi version>\n"
                   "napi [--db <file>] keys <napi table hex>"),
    run,
    QString::fromUtf8(kHelp),
});

} // namespace
