// kivo-tool db: copies a database into or out of the encrypted page format.
//   db encrypt <in> <out> --key <key string>   plain database -> new encrypted file
//   db decrypt <in> <out> --key <key string>   encrypted database -> new plain file
// The copy is SQLite's VACUUM INTO through the page codec, so any page size
// and reserved-byte count come in; what goes out has 12 reserved bytes per
// page (the nonce of an encrypted page). Only "aes256:" keys are written;
// any key string reads. The output must not exist yet. The key is never
// echoed. A file that cannot be read or written: one line on stderr, exit 1.
#include "ToolCommand.h"
#include "ToolConsole.h"

#include "KivoCommon/files/PageCodec.h"
#include "KivoCommon/files/PageCodecKeying.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

namespace {

struct Arguments
{
    QString input;
    QString output;
    QByteArray key;
};

Arguments parse(const QStringList& args)
{
    Arguments parsed;
    QStringList paths;
    bool haveKey = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--key")) {
            parsed.key = ToolArgs::at(args, ++i, "value of --key").toUtf8();
            haveKey = true;
        } else if (arg.startsWith(QLatin1String("--"))) {
            throw ToolUsageError(QStringLiteral("unknown option: %1").arg(arg));
        } else {
            paths << arg;
        }
    }
    if (paths.size() < 2)
        throw ToolUsageError(paths.isEmpty() ? QStringLiteral("missing input database")
                                             : QStringLiteral("missing output file"));
    if (paths.size() > 2)
        throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(paths.at(2)));
    if (!haveKey)
        throw ToolUsageError(QStringLiteral("missing --key"));
    parsed.input = paths.at(0);
    parsed.output = paths.at(1);
    ToolArgs::distinctOutput(parsed.output, {parsed.input});
    return parsed;
}

class Failure : public std::runtime_error
{
public:
    explicit Failure(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};

struct Connection
{
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close_v2(db); }
};

// "file:" URI of the output with its key parameter, percent-encoded.
QByteArray outputUri(const QString& path, const QByteArray& key)
{
    const QByteArray absolute = QFileInfo(path).absoluteFilePath().toUtf8();
    return "file:" + absolute.toPercentEncoding("/") + "?key=" + key.toPercentEncoding();
}

void copy(const Arguments& a, bool encrypt)
{
    if (!QFileInfo(a.input).isFile())
        throw Failure(QStringLiteral("no such database file: %1").arg(a.input));
    if (QFileInfo::exists(a.output))
        throw Failure(QStringLiteral("the output exists already: %1").arg(a.output));

    PageCodecKeying::registerPageCodec();
    Connection in;
    if (sqlite3_open_v2(QFile::encodeName(a.input).constData(), &in.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                        nullptr)
        != SQLITE_OK)
        throw Failure(QStringLiteral("cannot open %1").arg(a.input));
    if (!encrypt && sqlite3_key(in.db, a.key.constData(), a.key.size()) != SQLITE_OK)
        throw Failure(QStringLiteral("cannot key %1").arg(a.input));
    if (sqlite3_exec(in.db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw Failure(encrypt ? QStringLiteral("not a plain database: %1").arg(a.input)
                              : QStringLiteral("wrong key, or not an encrypted database: %1").arg(a.input));

    // The copy takes its reserved bytes from the source's wish.
    int reserve = PageCodec::minimumWrittenNonce;
    sqlite3_file_control(in.db, "main", SQLITE_FCNTL_RESERVE_BYTES, &reserve);

    const QByteArray uri = outputUri(a.output, encrypt ? a.key : QByteArray());
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(in.db, "VACUUM INTO ?", -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, uri.constData(), uri.size(), SQLITE_TRANSIENT);
        rc = sqlite3_step(statement);
    }
    // The code's text, not the connection's message: that may quote the
    // output's URI, whose key must not be shown.
    const QString message = QString::fromUtf8(sqlite3_errstr(sqlite3_extended_errcode(in.db)));
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        QFile::remove(a.output);
        throw Failure(QStringLiteral("cannot write %1: %2").arg(a.output, message));
    }
}

int run(const QStringList& args, QTextStream& out)
{
    const QString action = ToolArgs::at(args, 0, "action (encrypt or decrypt)");
    if (action != QLatin1String("encrypt") && action != QLatin1String("decrypt"))
        throw ToolUsageError(QStringLiteral("unknown action: %1").arg(action));
    const Arguments parsed = parse(args.mid(1));
    const bool encrypt = action == QLatin1String("encrypt");
    if (encrypt && (!parsed.key.startsWith("aes256:") || parsed.key.size() <= 7))
        throw ToolUsageError(QStringLiteral("files are written with \"aes256:\" keys only"));
    try {
        copy(parsed, encrypt);
    } catch (const Failure& failure) {
        out.flush();
        ToolConsole::printError(QStringLiteral("db"), QString::fromStdString(failure.what()));
        return 1;
    }
    out << parsed.output << "\n";
    return 0;
}

const char* const kHelp = R"help(Copies a database into or out of the encrypted page format.
  encrypt <in> <out> --key <key string>   a plain database into a new encrypted file
  decrypt <in> <out> --key <key string>   an encrypted database into a new plain file
The copy is SQLite's VACUUM INTO through the page codec; what goes out has 12
reserved bytes per page (the nonce of an encrypted page). Only "aes256:" keys
are written ("aes256:" and 32 printable characters); any key string reads. The output
must not exist yet. The key is never echoed.
Example:
  kivo-tool db encrypt plain.db secret.db --key aes256:0123456789abcdef0123456789abcdef
)help";

const ToolCommandRegistration registration({
    QStringLiteral("db"),
    QStringLiteral("db encrypt <plain db> <new encrypted file> --key <key string>\n"
                   "db decrypt <encrypted db> <new plain file> --key <key string>"),
    run,
    QString::fromUtf8(kHelp),
});

} // namespace
