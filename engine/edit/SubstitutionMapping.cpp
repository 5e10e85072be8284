#include "engine/edit/SubstitutionMapping.h"

#include "engine/edit/QuotedCsvLine.h"

#include "KivoCommon/files/CsvExport.h"

#include <QSet>
#include <QStringList>
#include <QTextStream>

namespace {

void say(const std::function<void(const QString&)>& sink, const QString& text)
{
    if (sink)
        sink(text);
}

int columnNamed(const QStringList& names, const QString& wanted)
{
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The dialect the texts for translation are written in, read back: a field
// in double quotes is its inside with doubled quotes made single; elsewhere
// every double quote goes. A formula guard's apostrophe goes too.
QString cellText(const QString& field)
{
    const QChar quote(QLatin1Char('"'));
    QString text;
    if (field.size() >= 2 && field.startsWith(quote) && field.endsWith(quote))
        text = field.mid(1, field.size() - 2).replace(QStringLiteral("\"\""), QString(quote));
    else
        text = QString(field).remove(quote);
    return Kivo::csvWithoutFormulaGuard(text);
}

} // namespace

bool SubstitutionMapping::load(QTextStream& in, const QString& targetColumnName, bool verbose,
                               const ContextOf& contextOf, const Sinks& sinks)
{
    const auto report = [&sinks](const QString& text) {
        say(sinks.console, text);
        say(sinks.log, text);
    };

    // Every comma of the header separates: an empty file is one empty name.
    const QStringList names = in.readLine().split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (verbose)
        say(sinks.console, QStringLiteral("\nFound the following %1 columns:\n").arg(names.size()));
    QSet<QString> seen;
    for (const QString& name : names) {
        if (name.isEmpty()) {
            report(QStringLiteral("Language substitution column names cannot be empty\n"));
            return false;
        }
        if (seen.contains(name)) {
            report(QStringLiteral("Language substitution column names must be unique: %1\n").arg(name));
            return false;
        }
        seen.insert(name);
        if (verbose)
            say(sinks.console, name + QLatin1Char('\n'));
    }

    const int contextColumn = columnNamed(names, QStringLiteral("context"));
    if (contextColumn >= 0)
        say(sinks.log, QStringLiteral("language support file has a context column"));
    const int targetColumn = columnNamed(names, targetColumnName);
    if (targetColumn < 0) {
        const QString advice =
            QStringLiteral("Please check you have given the correct header name of the target column.\n");
        say(sinks.console, QStringLiteral("Did not find the target column \"%1\". ").arg(targetColumnName) + advice);
        say(sinks.log, advice);
        return false;
    }

    for (int row = 2; !in.atEnd(); ++row) {
        const QString line = in.readLine();
        const QStringList fields = splitQuotedCsvLine(line);
        if (fields.size() != names.size()) {
            report(QStringLiteral("Incorrect csv format, expected %1 columns for row %2: ").arg(names.size()).arg(row)
                   + line + QLatin1Char('\n'));
            return false;
        }
        for (int i = 0; i < fields.size(); ++i) {
            if (i != contextColumn && fields.at(i).isEmpty()) {
                report(QStringLiteral("Language Option values cannot be empty, see row %1: ").arg(row) + line
                       + QLatin1Char('\n'));
                return false;
            }
        }
        const QString source = cellText(fields.at(0));
        const QString target = cellText(fields.at(targetColumn));
        const QString contextName = contextColumn >= 0 ? cellText(fields.at(contextColumn)) : QString(QLatin1String(""));
        const int context = contextOf ? contextOf(contextName) : 0;
        if (const QString* held = find(source, context)) {
            say(sinks.console, QStringLiteral("Found duplicate entry for \"%1\", maps to both \"%2\" and \"%3\"\n")
                                   .arg(source, *held, target));
            return false;
        }
        insert(source, context, target);
    }

    report(QStringLiteral("\nLoaded %1 strings for substitution into \"%2\".\n").arg(size()).arg(targetColumnName));
    return true;
}

const QString* SubstitutionMapping::find(const QString& text, int context) const
{
    const auto it = m_targets.constFind(qMakePair(text, context));
    return it == m_targets.constEnd() ? nullptr : &it.value();
}

void SubstitutionMapping::insert(const QString& text, int context, const QString& target)
{
    m_targets.insert(qMakePair(text, context), target);
}
