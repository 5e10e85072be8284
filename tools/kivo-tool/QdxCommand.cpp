// kivo-tool qdx: asks the metadata database what the program would.
//   qdx [--db <file>] definition <id>       the definitions of a stored id, or of a derived (virtual) id
//   qdx [--db <file>] enum-items <id>       value, label, access bits and NAPIs of each option
//   qdx [--db <file>] translate <key> [locale]   the text of a key (locale such as de_DE; default en_US)
// Without --db the program's copy is read (databases/qdx.db in the program
// folder, which KIVO_PROGRAM_DIR can move).
#include "ToolCommand.h"

#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/qdx/ParameterDefinitionCache.h"
#include "KivoCommon/qdx/ProgramFolder.h"

#include <QFileInfo>
#include <QLocale>
#include <QMetaEnum>

#include <cstdio>

namespace {

using Kivo::ParameterDefinition;
using Kivo::ScalarValue;

uint32_t parseId(const QString& text)
{
    bool ok = false;
    const uint32_t id = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toUInt(&ok, 16)
                                                                                    : text.toUInt(&ok, 10);
    if (!ok || id > 0xFFFFFF)
        throw ToolUsageError(QStringLiteral("not a parameter id: %1").arg(text));
    return id;
}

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
    const uint32_t id = parseId(ToolArgs::at(args, 0, "parameter id"));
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
        QTextStream(stderr) << "kivo-tool qdx: no definition of " << id << "\n";
        return 1;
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
    const uint32_t id = parseId(ToolArgs::at(args, 0, "parameter id"));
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

int run(const QStringList& arguments, QTextStream& out)
{
    QStringList args = arguments;
    QString database;
    if (!args.isEmpty() && args.first() == QLatin1String("--db")) {
        // Absolute before anything can change the current directory.
        database = QFileInfo(ToolArgs::at(args, 1, "database file")).absoluteFilePath();
        args = args.mid(2);
    }
    const QString action = ToolArgs::at(args, 0, "action (definition, enum-items, translate)");
    int (*handler)(KivoQDX&, const QStringList&, QTextStream&) = nullptr;
    int maxArguments = 1;
    if (action == QLatin1String("definition")) {
        handler = &definition;
    } else if (action == QLatin1String("enum-items")) {
        handler = &enumItems;
    } else if (action == QLatin1String("translate")) {
        handler = &translate;
        maxArguments = 2;
    } else {
        throw ToolUsageError(QStringLiteral("unknown action: %1").arg(action));
    }
    const QStringList rest = args.mid(1);
    if (rest.size() > maxArguments)
        throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(rest.at(maxArguments)));

    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    KivoQDX qdx(database.isEmpty() ? qdxProgramCopyPath() : database);
    if (!qdx.isOpen()) {
        QTextStream(stderr) << "kivo-tool qdx: cannot open the metadata database " << qdx.databasePath() << "\n";
        return 1;
    }
    return handler(qdx, rest, out);
}

const ToolCommandRegistration registration({
    QStringLiteral("qdx"),
    QStringLiteral("qdx [--db <file>] definition <id>     (stored id, or a derived virtual base id)\n"
                   "qdx [--db <file>] enum-items <id>\n"
                   "qdx [--db <file>] translate <key> [locale]   (locale e.g. de_DE)"),
    run,
});

} // namespace
