// kivo-tool update: the update transfers and decisions by hand.
//   update check <manifest url> [--cafile <pem>]
//       fetches the manifest and prints what a check would decide, one line
//       each ("offered <url>", "background <url>", "interval <s>"); fetches
//       no files and stores no setting. Exit 1 when the manifest fails.
//   update get <url> <file> [--cafile <pem>]
//       downloads into file; prints the result, then SHA-1 and SHA-256. The
//       file is replaced only by a complete transfer (status 200). Exit 1
//       when the transfer fails.
//   update verify <installer>
//       the installer signature check: status, signer, trusted yes/no. Exit
//       1 when the installer is not trusted, 2 when there is no such file.
// --cafile trusts an extra certificate authority (a test service).
#include "ToolCommand.h"

#include "KivoCommon/KivoCore.h"
#include "KivoCommon/update/FileDigest.h"
#include "KivoCommon/update/HttpsGetter.h"
#include "KivoCommon/update/InstallerVerifier.h"
#include "KivoCommon/update/ReplacingFile.h"
#include "KivoCommon/update/UpdateManifest.h"

#include <QFileInfo>
#include <QJsonDocument>

namespace {

const char* const kUsage =
    "update check <manifest url> [--cafile <pem>]\n"
    "update get <url> <file> [--cafile <pem>]\n"
    "update verify <installer>";

// Removes "--cafile <pem>" from args and installs it.
void takeCaFile(QStringList& args)
{
    const int at = args.indexOf(QStringLiteral("--cafile"));
    if (at < 0)
        return;
    HttpsGetter::setExtraCaFile(ToolArgs::at(args, at + 1, "certificate file after --cafile"));
    args.erase(args.begin() + at, args.begin() + at + 2);
}

void expectCount(const QStringList& args, int count)
{
    if (args.size() > count)
        throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(args.at(count)));
}

int check(const QStringList& args, QTextStream& out)
{
    const QUrl url(ToolArgs::at(args, 1, "manifest url"));
    expectCount(args, 2);
    HttpsGetter getter(url);
    int status = 0;
    const QString text = getter.getString(status);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    out << "status " << status << "\n";
    if (status != 200 || error.error != QJsonParseError::NoError) {
        out << "error " << getter.transferResultText() << ", json " << int(error.error) << "\n";
        return 1;
    }
    const KivoCore* core = KivoCore::create();
    UpdateManifest manifest(updateProgramVersion(), core->dataDirectory(), core->firmwareDirectories());
    manifest.read(document.object());
    for (const UpdateEntry& entry : manifest.offeredUpdates())
        out << "offered " << entry.url.toDisplayString(QUrl::RemoveUserInfo) << "\n";
    for (const UpdateEntry& entry : manifest.backgroundUpdates())
        out << "background " << entry.url.toDisplayString(QUrl::RemoveUserInfo) << "\n";
    out << "interval " << manifest.updateInterval() << "\n";
    return 0;
}

int get(const QStringList& args, QTextStream& out)
{
    const QUrl url(ToolArgs::at(args, 1, "url"));
    const QString path = ToolArgs::at(args, 2, "target file");
    expectCount(args, 3);
    // Written beside the target, which only a complete transfer replaces.
    ReplacingFile replacement(path);
    if (!replacement.create()) {
        QTextStream(stderr) << "kivo-tool update: cannot save " << path << ": " << replacement.errorString() << "\n";
        return 1;
    }
    HttpsGetter getter(url);
    const int result = getter.downloadToFile(replacement.temporaryPath());
    out << "result " << result << "\n";
    if (result != 200)
        return 1;
    if (!replacement.commit()) {
        out.flush();
        QTextStream(stderr) << "kivo-tool update: cannot move the download into place: " << path << "\n";
        return 1;
    }
    out << "sha1 " << FileDigest::sha1(path) << "\n";
    out << "sha256 " << FileDigest::sha256(path) << "\n";
    return 0;
}

int verify(const QStringList& args, QTextStream& out)
{
    const QString path = ToolArgs::at(args, 1, "installer");
    expectCount(args, 2);
    if (!QFileInfo(path).isFile())
        throw ToolUsageError(QStringLiteral("no such file: %1").arg(path));
    out << "status " << InstallerVerifier::verifyFileSignature(path) << "\n";
    out << "signer " << InstallerVerifier::installerSignerName(path) << "\n";
    const bool trusted = InstallerVerifier::isTrusted(path);
    out << "trusted " << (trusted ? "yes" : "no") << "\n";
    if (trusted)
        return 0;
    out.flush();
    QTextStream(stderr) << "kivo-tool update: the installer is not trusted: " << path << "\n";
    return 1;
}

int run(const QStringList& arguments, QTextStream& out)
{
    QStringList args = arguments;
    if (args.isEmpty() || args.first() == QLatin1String("--help")) {
        if (args.isEmpty())
            throw ToolUsageError(QStringLiteral("action missing (check, get, verify)"));
        out << QString::fromLatin1(kUsage) << "\n";
        return 0;
    }
    takeCaFile(args);
    const QString action = args.first();
    if (action == QLatin1String("check"))
        return check(args, out);
    if (action == QLatin1String("get"))
        return get(args, out);
    if (action == QLatin1String("verify"))
        return verify(args, out);
    throw ToolUsageError(QStringLiteral("unknown action: %1").arg(action));
}

const char* const kHelp = R"help(The update transfers and decisions.
  check <manifest url> [--cafile <pem>]
      fetches the manifest and prints what a check would decide ("offered <url>",
      "background <url>", "interval <s>"); fetches no files, stores no setting
  get <url> <file> [--cafile <pem>]
      downloads into the file; prints the result, then SHA-1 and SHA-256
  verify <installer>
      the installer signature check: status, signer, trusted yes/no
--cafile trusts an extra certificate authority (a test service).
Example:
  kivo-tool update verify kivo-studio-setup.exe
)help";

const ToolCommandRegistration registration({
    QStringLiteral("update"),
    QString::fromLatin1(kUsage),
    run,
    QString::fromUtf8(kHelp),
});

} // namespace
