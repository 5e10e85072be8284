#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

// The CSV exports of a document: its chair logs (the columns of the image's
// event_log table) and its parameter tree (location, section, name, display
// value). Text cells are quoted with their double quotes doubled; numbers
// are bare decimals. exportLogsCsv and exportParametersCsv write a whole
// file: UTF-8 with a byte-order mark, every line ending in one line feed,
// replacing the target only when all is written.
//
// Formula guard (setting "Export/CsvFormulaGuard", on unless false): a text
// cell that a spreadsheet would run as a formula (first character = + - @,
// a tab or a carriage return) and that is no number ("-5" stays) gets a
// leading apostrophe.
//
// Free functions; the document's thread.
namespace Kivo {

class Parameter;
class ParameterSet;
class System;
class SystemLog;
class TreeNodeSource;

// Whether the formula guard is on ("Export/CsvFormulaGuard").
bool csvFormulaGuardEnabled();
// Every double quote doubled.
QString csvEscapeQuotes(const QString& text);
// The text escaped, guarded when asked, in double quotes.
QString csvTextCell(const QString& text, bool formulaGuard);
// The text of a cell read back: a leading apostrophe is the guard's, and
// dropped, when what follows it is a text the guard would have guarded.
QString csvWithoutFormulaGuard(const QString& text);
// The text guarded when asked, in double quotes only when it holds a comma,
// a double quote or a line break (RFC 4180).
QString csvFieldWhereNeeded(const QString& text, bool formulaGuard);

// The heading, then the event log (type 2), the error log (1) and the configuration log (3).
void writeLogsCsv(QTextStream& out, const System& system);
void writeLogCsvRow(QTextStream& out, int logType, const SystemLog& entry, bool formulaGuard);

// Nothing without a tree; else the heading and the walk from the root.
void writeParametersCsv(QTextStream& out, const ParameterSet& set, int accessLevel);
// One node and its descendants; a node's location and section reach only them.
void writeParameterTreeCsv(QTextStream& out, const TreeNodeSource& node, int accessLevel, QStringList path,
                           QString section, bool formulaGuard);
// Visible at the level, and not hidden unless one of the always-exported ids.
bool isParameterExportable(const Parameter& parameter, int accessLevel);

bool exportLogsCsv(const QString& path, const System& system);
bool exportParametersCsv(const QString& path, const ParameterSet& set, int accessLevel);

} // namespace Kivo
