/*
 * Writes a system's logs or a parameter set's tree as CSV, to a given stream or to a UTF-8 file.
 * The export functions hand a writer callback to writeCsvFile, which opens the file, runs the
 * callback and commits only if all the text was written. Text cells are quoted and, if the setting
 * is on, guarded against being read as formulas by a spreadsheet. The setting is read once per
 * export and passed down, so one export treats all its cells alike.
 */
#include "KivoCommon/files/CsvExport.h"

#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/files/SaveFile.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/tree/TreeNodeData.h"
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"
#include "KivoCommon/system/System.h"

#include <QSettings>
#include <QTextStream>

#include <functional>

namespace Kivo {

namespace {

const char* const formulaGuardKey = "Export/CsvFormulaGuard";
// The twelve names match the order in which writeLogCsvRow writes its values; change both
// together.
const char* const logHeading =
    "log_type,sort_order,hw_variant,module_key,manufacture_year,manufacture_month,serial,code,subcode,time_stamp,"
    "state,event_specific";
// The advanced settings of a control input: its children are exported in its place.
constexpr uint32_t kAdvancedSettingsId = 100075;
// Base ids that are exported even when the parameter is marked Hidden. The access level still
// applies to them.
const uint32_t alwaysExportedIds[] = {0x800002, 0x800003, 0x800005, 0xC00000, 0xC00001};
const QString hiddenDisplayValue = QStringLiteral("Display value");

// Plain signed numbers are exempt, so that they stay usable as numbers: "-5.2" gives false, while
// "-5 A" and "=1" give true.
bool startsLikeAFormula(const QString& text)
{
    if (text.isEmpty())
        return false;
    const QChar first = text.at(0);
    if (first != QLatin1Char('=') && first != QLatin1Char('+') && first != QLatin1Char('-') && first != QLatin1Char('@')
        && first != QLatin1Char('\t') && first != QLatin1Char('\r'))
        return false;
    bool isNumber = false;
    text.toDouble(&isNumber);
    return !isNumber;
}

// Groups of these types add their name to the location column. Sections fill a column of their
// own, and groups of other types leave both columns as they are.
bool isLocationGroupType(int32_t displayType)
{
    switch (displayType) {
    case CommonDefs::TreeNodeDisplayType_Profile:
    case CommonDefs::TreeNodeDisplayType_Function:
    case CommonDefs::TreeNodeDisplayType_Motion:
    case CommonDefs::TreeNodeDisplayType_Module:
    case CommonDefs::TreeNodeDisplayType_TriggerAngle:
    case CommonDefs::TreeNodeDisplayType_Position:
    case CommonDefs::TreeNodeDisplayType_ChairAngle:
        return true;
    default:
        return false;
    }
}

QString displayValueOf(const Parameter& parameter)
{
    return parameter.property(ParameterPropertyRole::DisplayValue).toString();
}

// Quotes each cell, numbers and headings included, so a comma or line break in a name or value
// cannot shift the columns.
void writeParameterRow(QTextStream& out, const QStringList& cells, bool formulaGuard)
{
    QStringList quoted;
    for (const QString& cell : cells)
        quoted << csvTextCell(cell, formulaGuard);
    out << quoted.join(QLatin1Char(',')) << '\n';
}

// Returns false if opening, writing or committing fails. The callback does not run unless the file
// is open.
bool writeCsvFile(const QString& path, const std::function<void(QTextStream&)>& write)
{
    SaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QTextStream out(&file);
    out.setCodec("UTF-8");
    // Written by hand: the stream's own mark waits for the first text, and an empty export has none.
    out << QChar(0xFEFF);
    write(out);
    // The stream buffers its text, so errors may show only after this flush. Without it the status
    // check and the commit could come before the last rows reach the file.
    out.flush();
    if (out.status() != QTextStream::Ok || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

// The guard is on unless the setting turns it off.
bool csvFormulaGuardEnabled()
{
    return QSettings().value(QLatin1String(formulaGuardKey), true).toBool();
}

// Only doubles the quotes; the caller adds the enclosing pair.
QString csvEscapeQuotes(const QString& text)
{
    QString escaped = text;
    return escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
}

QString csvTextCell(const QString& text, bool formulaGuard)
{
    // The guard looks at the raw text and so comes before the quoting. With the guard on, =A1&"x"
    // becomes "'=A1&""x""".
    const QString guarded = formulaGuard && startsLikeAFormula(text) ? QLatin1Char('\'') + text : text;
    return QLatin1Char('"') + csvEscapeQuotes(guarded) + QLatin1Char('"');
}

// Undoes the guard on a field whose CSV quotes are already removed. The apostrophe goes only where
// the guard would have put one: '=A1 becomes =A1, while 'tis and '-5 stay as they are.
QString csvWithoutFormulaGuard(const QString& text)
{
    if (text.startsWith(QLatin1Char('\'')) && startsLikeAFormula(text.mid(1)))
        return text.mid(1);
    return text;
}

// Like csvTextCell, but leaves plain text bare: abc stays abc, and a,b becomes "a,b".
QString csvFieldWhereNeeded(const QString& text, bool formulaGuard)
{
    const QString guarded = formulaGuard && startsLikeAFormula(text) ? QLatin1Char('\'') + text : text;
    const bool needsQuotes = guarded.contains(QLatin1Char(',')) || guarded.contains(QLatin1Char('"'))
                             || guarded.contains(QLatin1Char('\n')) || guarded.contains(QLatin1Char('\r'));
    return needsQuotes ? QLatin1Char('"') + csvEscapeQuotes(guarded) + QLatin1Char('"') : guarded;
}

void writeLogCsvRow(QTextStream& out, int logType, const SystemLog& entry, bool formulaGuard)
{
    const EventLogRecord& record = entry.record();
    // Packs three flags into one number: a record that is shown and has clockSet, but not
    // firstPowerUp, gives 1 + 4 = 5.
    const int state = (record.shown ? 1 : 0) | (record.firstPowerUp ? 2 : 0) | (record.clockSet ? 4 : 0);
    out << logType << ',' << entry.sortOrder() << ',' << uint(record.hardwareVariant) << ',' << uint(record.moduleKey)
        << ',' << uint(record.manufactureYear) << ',' << uint(record.manufactureMonth) << ',' << uint(record.serial)
        << ',' << entry.code() << ',' << entry.subcode() << ',' << csvTextCell(entry.timestamp(), formulaGuard) << ','
        << state << ',' << csvTextCell(entry.eventDataText(), formulaGuard) << '\n';
}

void writeLogsCsv(QTextStream& out, const System& system)
{
    const bool guard = csvFormulaGuardEnabled();
    out << logHeading << '\n';
    // The number is the log_type value of the rows. The logs follow one another in this order,
    // event, error, configuration, and are not merged by time.
    const std::pair<int, const Container<SystemLog>*> logs[] = {
        {2, system.eventLog().get()}, {1, system.errorLog().get()}, {3, system.configurationLog().get()}};
    for (const auto& log : logs) {
        for (const std::shared_ptr<SystemLog>& entry : log.second->snapshot())
            writeLogCsvRow(out, log.first, *entry, guard);
    }
}

// The access level is tested first, so it also holds back the ids that override Hidden.
bool isParameterExportable(const Parameter& parameter, int accessLevel)
{
    if (accessLevel < parameter.property(ParameterPropertyRole::VisibleAccessLevel).toInt())
        return false;
    const uint32_t baseId = parameter.pid().baseId();
    for (const uint32_t id : alwaysExportedIds) {
        if (baseId == id)
            return true;
    }
    return !parameter.property(ParameterPropertyRole::Hidden).toBool();
}

// Walks the tree depth first. Path and section are passed by value, so a group's name reaches its
// own descendants but not its siblings. A parameter below Profile "Drive", Function "Seat" and
// Section "Speed" gets the location "Drive > Seat" and the section "Speed"; a nested section
// replaces the outer one.
void writeParameterTreeCsv(QTextStream& out, const TreeNodeSource& node, int accessLevel, QStringList path,
                           QString section, bool formulaGuard)
{
    TreeNodeData* data = node.data();
    if (dynamic_cast<TreeNodeData_Parameter*>(data)) {
        const std::shared_ptr<Parameter> parameter = node.parameter();
        if (!parameter || !isParameterExportable(*parameter, accessLevel))
            return;
        const QString value = displayValueOf(*parameter);
        // A parameter showing exactly this text gets no row.
        if (value == hiddenDisplayValue)
            return;
        const QString location = path.join(QStringLiteral(" > "));
        // Comes before the branch below, so rows written for the children of the advanced settings
        // lose the section too.
        if (parameter->metaData().profileId == uint32_t(CommonDefs::MetaProfileId_Home))
            section.clear();
        if (parameter->pid().baseId() != kAdvancedSettingsId) {
            writeParameterRow(out, {location, section, parameter->name(), value}, formulaGuard);
            return;
        }
        // The parameter itself gets no row. Its direct parameter children are written with its
        // location and section, and deeper levels are not visited.
        for (const std::shared_ptr<TreeNodeSource>& child : node.children()) {
            if (!child || !dynamic_cast<TreeNodeData_Parameter*>(child->data()))
                continue;
            if (const std::shared_ptr<Parameter> childParameter = child->parameter())
                writeParameterRow(out, {location, section, childParameter->name(), displayValueOf(*childParameter)},
                                  formulaGuard);
        }
        return;
    }
    if (const auto* group = dynamic_cast<TreeNodeData_Group*>(data)) {
        if (isLocationGroupType(group->displayType()))
            path << group->name();
        else if (group->displayType() == CommonDefs::TreeNodeDisplayType_Section)
            section = group->name();
    }
    for (const std::shared_ptr<TreeNodeSource>& child : node.children()) {
        if (child)
            writeParameterTreeCsv(out, *child, accessLevel, path, section, formulaGuard);
    }
}

void writeParametersCsv(QTextStream& out, const ParameterSet& set, int accessLevel)
{
    const std::shared_ptr<TreeSource> tree = set.treeSource();
    // Without a tree not even the heading is written. For exportParametersCsv that is still a
    // success, with a file holding just the byte order mark.
    if (!tree || !tree->root())
        return;
    const bool guard = csvFormulaGuardEnabled();
    writeParameterRow(out,
                      {qtTrId("KivoEngine.csv.heading.location"), qtTrId("KivoEngine.csv.heading.section"),
                       qtTrId("KivoEngine.csv.heading.name"), qtTrId("KivoEngine.csv.heading.value")},
                      guard);
    writeParameterTreeCsv(out, *tree->root(), accessLevel, {}, {}, guard);
}

bool exportLogsCsv(const QString& path, const System& system)
{
    // Capturing by reference works because writeCsvFile runs the callback before it returns.
    return writeCsvFile(path, [&](QTextStream& out) { writeLogsCsv(out, system); });
}

bool exportParametersCsv(const QString& path, const ParameterSet& set, int accessLevel)
{
    return writeCsvFile(path, [&](QTextStream& out) { writeParametersCsv(out, set, accessLevel); });
}

} // namespace Kivo
