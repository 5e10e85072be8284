// kivo-tool log: the application log's files, with this installation's key
// (the setting "loggingKey"; never printed).
//   log decrypt <file>          a log file (".kvo0" ... ".kvo9") into <file>.txt, or an
//                               exported bundle (".kvo") into one combined <file>.txt;
//                               prints the text file's path
//   log write <file> <line>...  writes a log file (".kvo0" ... ".kvo9") holding the lines,
//                               replacing the file only when all are written; prints its path
//   log export                  packs this installation's log files into a bundle in the
//                               documents folder; prints its path
// A file that cannot be read, decrypted or written: one line on stderr, exit code 1.
#include "ToolCommand.h"

#include "KivoCommon/logging/LogDecryption.h"
#include "KivoCommon/logging/LogFileSet.h"
#include "KivoCommon/logging/LogFileWriter.h"
#include "KivoCommon/logging/LogKeySetting.h"
#include "KivoCommon/logging/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <limits>

namespace {

// ".kvo" and one digit: the index of a single log file, or -1.
int logFileIndex(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const int at = name.lastIndexOf(QLatin1String(".kvo"));
    if (at < 1 || at + 5 != name.size() || !name.back().isDigit() || name.back().unicode() > '9')
        return -1;
    return name.back().unicode() - '0';
}

bool isBundle(const QString& path)
{
    return path.endsWith(QLatin1String(".kvo")) && QFileInfo(path).fileName().size() > 4;
}

QString logFileArgument(const QStringList& args)
{
    const QString path = ToolArgs::at(args, 1, "log file");
    if (logFileIndex(path) < 0)
        throw ToolUsageError(QStringLiteral("not a log file name (.kvo0 ... .kvo9): %1").arg(path));
    return path;
}

int decrypt(const QStringList& args, QTextStream& out)
{
    const QString path = ToolArgs::at(args, 1, "log file or bundle");
    if (args.size() > 2)
        throw ToolUsageError(QStringLiteral("one file at a time"));
    QString error;
    int result = -1;
    if (isBundle(path))
        result = Kivo::LogDecryption::decryptBundle(path, true, Kivo::LogKeySetting::key(), &error);
    else if (logFileIndex(path) >= 0)
        result = Kivo::LogDecryption::decryptFile(path, Kivo::LogKeySetting::key(), &error);
    else
        throw ToolUsageError(QStringLiteral("not a log file (.kvo0 ... .kvo9) or bundle (.kvo): %1").arg(path));
    if (result < 0)
        throw std::runtime_error(error.toStdString());
    out << path << ".txt\n";
    return 0;
}

int write(const QStringList& args, QTextStream& out)
{
    const QString path = logFileArgument(args);
    if (args.size() < 3)
        throw ToolUsageError(QStringLiteral("missing line"));
    const QFileInfo info(path);
    const QString name = info.fileName();
    // Written in a folder of its own beside the file, which it replaces only
    // once every line is written: a failed write leaves nothing behind.
    QDir().mkpath(info.absolutePath());
    const QTemporaryDir staging(info.absolutePath() + QStringLiteral("/.log-write-XXXXXX"));
    if (!staging.isValid())
        throw std::runtime_error(QStringLiteral("cannot write in the folder of %1").arg(path).toStdString());
    // No size limit: every line goes into the one file named.
    const Kivo::LogFileSet files(staging.path(), name.left(name.size() - 5), Kivo::LogFileSet::kMaxNumFiles,
                                 std::numeric_limits<qint64>::max());
    const int index = logFileIndex(path);
    {
        Kivo::LogFileWriter writer(files, Kivo::LogKeySetting::key());
        // The writer's message names the staged file; the user knows the target.
        const auto fail = [&] {
            return std::runtime_error(QString(writer.errorString()).replace(files.filePath(index), path).toStdString());
        };
        if (!writer.start(index))
            throw fail();
        for (const QString& line : args.mid(2)) {
            if (!writer.append(line.toUtf8() + '\n'))
                throw fail();
        }
        if (!writer.flush())
            throw fail();
    }
    // rename() replaces the file in one step, which QFile::rename does not.
    if (std::rename(QFile::encodeName(files.filePath(index)).constData(), QFile::encodeName(path).constData()) != 0)
        throw std::runtime_error(QStringLiteral("cannot write %1").arg(path).toStdString());
    out << path << "\n";
    return 0;
}

QString& exportWarning()
{
    static QString text;
    return text;
}

int exportLogs(const QStringList& args, QTextStream& out)
{
    if (args.size() > 1)
        throw ToolUsageError(QStringLiteral("export takes no arguments"));
    // The log does not run here, so the answer comes before exportLogs returns.
    // Its warning on failure becomes the one error line.
    QString exported;
    Kivo::Logging* log = Kivo::Logging::instance();
    const QMetaObject::Connection connection = QObject::connect(
        log, &Kivo::Logging::logsExported, [&](const QString& path) { exported = path; });
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { exportWarning() = message; });
    log->exportLogs();
    qInstallMessageHandler(previous);
    QObject::disconnect(connection);
    // The warning names the log's function first; the reason follows it.
    if (exported.isEmpty())
        throw ToolFailure(QStringLiteral("cannot export the logs: %1").arg(exportWarning().section(QLatin1Char(' '), 1)));
    out << exported << "\n";
    return 0;
}

int run(const QStringList& args, QTextStream& out)
{
    const QString action = ToolArgs::at(args, 0, "action (decrypt, write or export)");
    if (action == QLatin1String("decrypt"))
        return decrypt(args, out);
    if (action == QLatin1String("write"))
        return write(args, out);
    if (action == QLatin1String("export"))
        return exportLogs(args, out);
    throw ToolUsageError(QStringLiteral("unknown action: %1").arg(action));
}

const char* const kHelp = R"help(The application log's files, with this installation's key (the "loggingKey"
setting; never printed).
  decrypt <file>          a log file (".kvo0" ... ".kvo9") into <file>.txt, or an
                          exported bundle (".kvo") into one combined <file>.txt;
                          prints the text file's path
  write <file> <line>...  writes a log file (".kvo0" ... ".kvo9") holding the
                          lines; prints its path
  export                  packs this installation's log files into a bundle in
                          the documents folder; prints its path
A file that cannot be read, decrypted or written: one line on stderr, exit 1.
Example:
  kivo-tool log export
)help";

const ToolCommandRegistration registration({
    QStringLiteral("log"),
    QStringLiteral("log decrypt <log file .kvo0 ... .kvo9, or exported bundle .kvo>\n"
                   "log write <log file .kvo0 ... .kvo9> <line>...\n"
                   "log export"),
    run,
    QString::fromUtf8(kHelp),
});

} // namespace
