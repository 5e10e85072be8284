// kivo-tool version: dotted version lists.
// What each action does and takes is the group's help text (kHelp below).
#include "ToolCommand.h"

#include "KivoCommon/VersionList.h"

#include <QRegularExpression>

namespace {

// The library reads any text (non-numbers as 0); here a typo is an error.
VersionList parseVersion(const QString& text)
{
    static const QRegularExpression dotted(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9})*$"));
    if (!dotted.match(text).hasMatch())
        throw ToolUsageError(QStringLiteral("not a dotted version: %1").arg(text));
    return parseVersionList(text);
}

QString compare(const VersionList& a, const VersionList& b)
{
    if (versionListGreater(a, b))
        return QStringLiteral("1");
    if (versionListLess(a, b))
        return QStringLiteral("-1");
    return versionListEqual(a, b) ? QStringLiteral("0") : QStringLiteral("different-length");
}

int run(const QStringList& args, QTextStream& out)
{
    const QString action = ToolArgs::at(args, 0, "action (compare)");
    if (action != QLatin1String("compare"))
        throw ToolUsageError(QStringLiteral("unknown action: %1").arg(action));
    const VersionList a = parseVersion(ToolArgs::at(args, 1, "first version"));
    const VersionList b = parseVersion(ToolArgs::at(args, 2, "second version"));
    if (args.size() > 3)
        throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(args.at(3)));
    out << compare(a, b) << "\n";
    return 0;
}

const char* const kHelp = R"help(Dotted version lists.
  compare <a> <b>   1 (a newer), -1 (a older), 0 (equal), or different-length
                    (equal over the common length only)
Example:
  kivo-tool version compare 7.3.2 7.3.1
)help";

const ToolCommandRegistration registration({
    QStringLiteral("version"),
    QStringLiteral("version compare <a> <b>   (dotted versions, e.g. 7.3.2 7.3.1)"),
    run,
    QString::fromUtf8(kHelp),
});

} // namespace
