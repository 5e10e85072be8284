// kivo-tool qdx: asks the metadata database what the program would (without --db the program's
// copy, databases/qdx.db in the program folder, which KIVO_PROGRAM_DIR can move).
// What each action does and takes is the group's help text (kHelp below).
#include "QdxToolActions.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/kinds/ParameterFactory.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/qdx/ParameterDefinitionCache.h"
#include "sqlext/NapiTableCodec.h"

#include <QFile>
#include <QJsonDocument>
#include <QLocale>
#include <QMetaEnum>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include <cstdio>

namespace {

using Kivo::ParameterDefinition;
using Kivo::ScalarValue;

template<typename E>
QString enumText(E value)
{
    const char* key = QMetaEnum::fromType<E>().valueToKey(int(value));
    return QStringLiteral("%1 (%2)").arg(QLatin1String(key ? key : "?")).arg(int(value));
}

QString valueText(const ScalarValue& value, bool fixedPoint)
{
    if (value.isNull())
        return QStringLiteral("null");
    const QString shown = fixedPoint ? QString::number(value.toDouble()) : QString::number(value.raw());
    return QStringLiteral("%1 (raw %2)").arg(shown).arg(value.raw());
}

bool isFixedPoint(const ParameterDefinition& d)
{
    switch (d.dataType) {
    case Enums::DataType_Q15_16:
    case Enums::DataType_Q1516_SeatingSpeed:
    case Enums::DataType_Q1516_ActuatorAngleLimit:
    case Enums::DataType_Q1516_ActuatorLinearLimit:
        return true;
    default:
        return false;
    }
}

QString napisText(const std::vector<KivoComms::Blobs::NapiData>& napis)
{
    QStringList parts;
    for (const KivoComms::Blobs::NapiData& napi : napis)
        parts.append(QStringLiteral("%1.%2").arg(uint32_t(napi.name)).arg(napi.version));
    return parts.join(QLatin1Char(' '));
}

void printDefinition(const ParameterDefinition& d, QTextStream& out)
{
    const auto yes = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    const bool fixed = isFixedPoint(d);
    out << "id: " << d.id << "\n"
        << "virtualBaseId: " << d.virtualBaseId << "\n"
        << "isVirtual: " << yes(d.isVirtual) << "\n"
        << "name: " << d.name << "\n"
        << "units: " << d.units << "\n"
        << "dataType: " << enumText(d.dataType) << "\n"
        << "displayType: " << enumText(d.displayType) << "\n"
        << "editableAccessLevel: " << d.editableAccessLevel << "\n"
        << "visibleAccessLevel: " << d.visibleAccessLevel << "\n"
        << "liveUpdatable: " << yes(d.liveUpdatable) << "\n"
        << "profiled: " << yes(d.profiled) << "\n"
        << "minimum: " << valueText(d.minimum, fixed) << "\n"
        << "maximum: " << valueText(d.maximum, fixed) << "\n"
        << "defaultValue: " << valueText(d.defaultValue, fixed) << "\n"
        << "resolution: " << d.resolution << "\n"
        << "scaler: " << d.scaler << "\n"
        << "offset: " << d.offset << "\n"
        << "help: " << d.help << "\n"
        << "sortOrder: " << d.sortOrder << "\n"
        << "constraintMax: " << d.constraintMax << "\n"
        << "constraintMin: " << d.constraintMin << "\n"
        << "section: " << d.sectionId << " " << d.sectionName << " (order " << d.sectionSortOrder << ")\n"
        << "profile: " << d.profileId << " " << d.profileName << " (order " << d.profileSortOrder << ")\n"
        << "advancedParamID: " << d.advancedParamID << "\n"
        << "wellFormednessExempt: " << yes(d.wellFormednessExempt) << "\n"
        << "enumItems: " << d.enumItems.size() << "\n";
    for (const Kivo::EnumItem& item : d.enumItems)
        out << "  " << item.value << " " << item.label << (item.icon.isEmpty() ? QString() : QStringLiteral(" [%1]").arg(item.icon))
            << "\n";
}

int definition(KivoQDX& qdx, const QStringList& args, QTextStream& out)
{
    const uint32_t id = toolNumber(args, 0, "parameter id", 0xFFFFFF);
    const Kivo::ParameterDefinitions stored = qdx.parameterDefinitions();
    std::vector<const ParameterDefinition*> found;
    for (const ParameterDefinition& d : stored)
        if (d.id == id)
            found.push_back(&d);
    const Kivo::ParameterDefinitions derived = found.empty()
        ? buildDerivedParameterDefinitions(qdx.derivedParameterDefinitions(), stored)
        : Kivo::ParameterDefinitions();
    for (const ParameterDefinition& d : derived)
        if (d.virtualBaseId == id)
            found.push_back(&d);
    if (found.empty()) {
        throw ToolFailure(QStringLiteral("no definition of %1").arg(id));
    }
    for (size_t i = 0; i < found.size(); ++i) {
        if (i > 0)
            out << "\n";
        printDefinition(*found[i], out);
    }
    return 0;
}

int enumItems(KivoQDX& qdx, const QStringList& args, QTextStream& out)
{
    const uint32_t id = toolNumber(args, 0, "parameter id", 0xFFFFFF);
    for (const Kivo::EnumItem& item : qdx.enumItems(int(id)))
        out << item.value << "\t" << item.label << "\t" << item.accessLevel << "\t" << napisText(item.napis) << "\n";
    return 0;
}

int translate(KivoQDX& qdx, const QStringList& args, QTextStream& out)
{
    const QString key = ToolArgs::at(args, 0, "translation key");
    if (args.size() > 1) {
        const QLocale locale(args.at(1));
        if (locale.language() == QLocale::C)
            throw ToolUsageError(QStringLiteral("not a locale: %1").arg(args.at(1)));
        QLocale::setDefault(locale);
    }
    out << qdx.translate(key) << "\n";
    return 0;
}

// The store-size input: one stored parameter per line, "<full id>,<value>".
// The full id is decimal or 0x-hex with the channel prefix in its top byte;
// a scalar's value is its raw word (decimal, negative allowed, or 0x-hex), a
// blob's value its bytes in hex (none for an empty blob). The line with id
// 0x01800006 gives the NAPI table; without it every NAPI of the database
// counts at its highest version. Blank lines and lines starting with "#" are
// skipped. A malformed line or an id the database has no stored definition
// of: one line on stderr, exit 1.
constexpr uint32_t napiTableFullId = 0x01800006;

struct StoreInput
{
    QByteArray napiTable;
    std::vector<std::shared_ptr<Kivo::Parameter>> parameters;
};

class InputError : public std::runtime_error
{
public:
    InputError(int line, const QString& message)
        : std::runtime_error(QStringLiteral("line %1: %2").arg(line).arg(message).toStdString())
    {
    }
};

std::optional<uint32_t> fullIdOf(const QString& text)
{
    bool ok = false;
    const qulonglong id = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toULongLong(&ok, 16)
                                                                                    : text.toULongLong(&ok, 10);
    if (!ok || id > 0xFFFFFFFFull)
        return std::nullopt;
    return uint32_t(id);
}

std::optional<int32_t> rawWordOf(const QString& text)
{
    bool ok = false;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const qulonglong word = text.mid(2).toULongLong(&ok, 16);
        return ok && word <= 0xFFFFFFFFull ? std::optional<int32_t>(int32_t(uint32_t(word))) : std::nullopt;
    }
    const qlonglong word = text.toLongLong(&ok, 10);
    if (!ok || word < INT32_MIN || word > qlonglong(UINT32_MAX))
        return std::nullopt;
    return int32_t(uint32_t(word));
}

std::shared_ptr<Kivo::Parameter> storeParameter(const Kivo::ParameterDefinition& definition, uint32_t fullId,
                                                const QString& value, int line)
{
    const auto meta = std::make_shared<Kivo::Store::MetaParameter>(nullptr, definition);
    std::shared_ptr<Kivo::Parameter> parameter = Kivo::createParameter(meta, uint8_t(fullId >> 24));
    if (!parameter)
        throw InputError(line, QStringLiteral("no parameter class for %1").arg(definition.id));
    if (definition.dataType == Enums::DataType_Blob) {
        try {
            parameter->setBlobValue(ToolArgs::hex(value, "the blob value"));
        } catch (const ToolUsageError& error) {
            throw InputError(line, QString::fromStdString(error.what()));
        }
    } else {
        const std::optional<int32_t> raw = rawWordOf(value);
        if (!raw)
            throw InputError(line, QStringLiteral("not a raw 32-bit value: %1").arg(value));
        parameter->setWordValue(Kivo::ScalarValue::fromRaw(*raw));
    }
    return parameter;
}

StoreInput readStoreInput(KivoQDX& qdx, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(QStringLiteral("cannot read %1").arg(path).toStdString());
    std::map<uint32_t, Kivo::ParameterDefinition> definitions;
    for (const Kivo::ParameterDefinition& d : qdx.parameterDefinitions())
        definitions.emplace(d.id, d); // the first definition of an id
    StoreInput input;
    int line = 0;
    while (!file.atEnd()) {
        ++line;
        const QString text = QString::fromUtf8(file.readLine()).trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        const int comma = text.indexOf(QLatin1Char(','));
        if (comma < 0)
            throw InputError(line, QStringLiteral("expected <id>,<value>: %1").arg(text));
        const QString idText = text.left(comma).trimmed();
        const QString value = text.mid(comma + 1).trimmed();
        const std::optional<uint32_t> fullId = fullIdOf(idText);
        if (!fullId)
            throw InputError(line, QStringLiteral("not a 32-bit parameter id: %1").arg(idText));
        if (*fullId == napiTableFullId) {
            try {
                input.napiTable = ToolArgs::hex(value, "the NAPI table");
            } catch (const ToolUsageError& error) {
                throw InputError(line, QString::fromStdString(error.what()));
            }
            // Checked here, so a bad table is named by its line.
            const KivoSql::CodecResult<KivoSql::NapiTable> table = KivoSql::NapiTableCodec::decode(input.napiTable);
            if (!input.napiTable.isEmpty() && !table.ok())
                throw InputError(line, QStringLiteral("the NAPI table does not decode: %1").arg(table.error));
            continue;
        }
        const auto found = definitions.find(*fullId & 0xFFFFFFu);
        if (found == definitions.end())
            throw InputError(line, QStringLiteral("no stored parameter %1 in the database").arg(*fullId & 0xFFFFFFu));
        input.parameters.push_back(storeParameter(found->second, *fullId, value, line));
    }
    return input;
}

int storeSize(KivoQDX& qdx, const QStringList& args, QTextStream& out)
{
    const QString path = ToolArgs::at(args, 0, "file of id,value lines");
    StoreInput input;
    try {
        input = readStoreInput(qdx, path);
    } catch (const std::runtime_error& error) {
        throw ToolFailure(QStringLiteral("store-size: %1").arg(QString::fromStdString(error.what())));
    }
    const QJsonObject size = qdx.storeSize(input.napiTable, input.parameters);
    if (size.isEmpty()) {
        throw ToolFailure(QStringLiteral("store-size: the store size cannot be computed"));
    }
    out << QJsonDocument(size).toJson(QJsonDocument::Indented);
    return 0;
}

int run(const QStringList& arguments, QTextStream& out)
{
    return runQdxToolAction("qdx",
                            {
                                {"definition", &definition, 1},
                                {"enum-items", &enumItems, 1},
                                {"translate", &translate, 2},
                                {"store-size", &storeSize, 1},
                            },
                            arguments, out);
}

const char* const kHelp = R"help(Asks the metadata database what the program would (without --db the
program's copy, databases/qdx.db in the program folder, which
KIVO_PROGRAM_DIR can move).
  definition <id>          the definitions of a stored id, or of a derived (virtual) id
  enum-items <id>          value, label, access bits and NAPIs of each option
  translate <key> [locale] the text of a key (locale such as de_DE; default en_US)
  store-size <file>        the store-size JSON of the parameters listed in the file,
                           one "id,value" line each (ids and raw values decimal or 0x-hex)
Example:
  kivo-tool qdx enum-items 209
)help";

const ToolCommandRegistration registration({
    QStringLiteral("qdx"),
    QStringLiteral("qdx [--db <file>] definition <id>     (stored id, or a derived virtual base id)\n"
                   "qdx [--db <file>] enum-items <id>\n"
                   "qdx [--db <file>] translate <key> [locale]   (locale e.g. de_DE)\n"
                   "qdx [--db <file>] store-size <file>   (lines <full id>,<raw value or blob hex>)"),
    run,
    QString::fromUtf8(kHelp),
});

} // namespace
