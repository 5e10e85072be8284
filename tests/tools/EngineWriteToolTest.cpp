// kivo-tool engine write and the chair-configuration and store forms, on the
// simulated chair: an image read from one chair written onto another, what
// the chair holds afterwards, and the failures each form reports.
#include "ToolRunner.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString Chair = QStringLiteral("02:4B:56:20:00:01");
// The stamps a write renews.
const QStringList RenewedStamps = {QStringLiteral("0x01800002 "), QStringLiteral("0x01800003 "),
                                   QStringLiteral("0x01800005 ")};

// The sample chair's profile, edited, as a file in the folder.
QString profileFile(const QTemporaryDir& folder, const QString& name, const std::function<void(QJsonObject&)>& edit)
{
    QFile sample(QStringLiteral(KIVO_SAMPLE_CHAIR_PROFILE));
    EXPECT_TRUE(sample.open(QIODevice::ReadOnly));
    QJsonObject profile = QJsonDocument::fromJson(sample.readAll()).object();
    edit(profile);
    const QString path = folder.filePath(name);
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QJsonDocument(profile).toJson());
    return path;
}

// A scalar of the store set to another value (hex text).
void setStoreScalar(QJsonObject& profile, const QString& id, const QString& value)
{
    QJsonObject store = profile.value(QStringLiteral("store")).toObject();
    QJsonObject scalars = store.value(QStringLiteral("scalars")).toObject();
    scalars.insert(id, value);
    store.insert(QStringLiteral("scalars"), scalars);
    profile.insert(QStringLiteral("store"), store);
}

void setKeyLevel(QJsonObject& profile, int level)
{
    QJsonObject certificate = profile.value(QStringLiteral("certificate")).toObject();
    certificate.insert(QStringLiteral("accessLevel"), level);
    profile.insert(QStringLiteral("certificate"), certificate);
}

QStringList withoutStamps(QStringList lines)
{
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const QString& line) {
                                   return std::any_of(RenewedStamps.begin(), RenewedStamps.end(),
                                                      [&line](const QString& id) { return line.startsWith(id); });
                               }),
                lines.end());
    return lines;
}

} // namespace

TEST(EngineWriteTool, AnImageFromOneChairIsWrittenOntoAnotherAndReadBack)
{
    QTemporaryDir folder;
    const QString image = folder.filePath(QStringLiteral("chair.kci"));
    const ToolResult read = runKivoTool({"engine", "read", Chair, "--save", image, "--values"}, 120000);
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
    const QString other = profileFile(folder, QStringLiteral("other.json"), [](QJsonObject& profile) {
        setStoreScalar(profile, QStringLiteral("0x0100000A"), QStringLiteral("0x00280000"));
    });
    // The other chair holds 40 where the image says 50.
    const ToolResult before = runKivoTool({"engine", "read", Chair, "--profile", other, "--values"}, 120000);
    ASSERT_TRUE(before.lines().contains(QStringLiteral("0x0100000A 0x00280000"))) << before.out.toStdString();

    for (const char* mode : {"partial", "full"}) {
        SCOPED_TRACE(mode);
        QStringList args{"engine", "write", Chair, image, "--profile", other, "--values"};
        if (QLatin1String(mode) == QLatin1String("full"))
            args << QStringLiteral("--full");
        const ToolResult written = runKivoTool(args, 120000);
        ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
        EXPECT_TRUE(written.err.contains(QStringLiteral("written: chair.kci to the chair at %1 (%2 write)")
                                             .arg(Chair, QLatin1String(mode))))
            << written.err.toStdString();
        // stdout holds the values only: those of the image, but for the stamps.
        EXPECT_EQ(withoutStamps(written.lines()).join(QLatin1Char('\n')).toStdString(),
                  withoutStamps(read.lines()).join(QLatin1Char('\n')).toStdString());
    }
}

TEST(EngineWriteTool, EachFormReportsItsFailureInOneLineAndItsOutcomeInTheExitCode)
{
    QTemporaryDir folder;
    const QString oem = profileFile(folder, QStringLiteral("oem.json"), [](QJsonObject& p) { setKeyLevel(p, 32); });
    const struct
    {
        QStringList args;
        int exitCode;
        QString says;
    } cases[] = {
        {{"engine", "write", Chair, folder.filePath(QStringLiteral("none.kci"))}, 1, "cannot open"},
        // The sample key grants Dealer: storing needs OEM.
        {{"engine", "store", Chair, "3"}, 1, "insufficient access level"},
        // The sample chair has no module with chair configurations.
        {{"engine", "store", Chair, "3", "--profile", oem}, 1, "This chair keeps no stored chair configurations. (34)"},
        {{"engine", "restore", Chair, "1", "--profile", oem}, 1, "This chair keeps no stored chair configurations. (34)"},
        // Clearing the store is for the Developer level, which no key grants.
        {{"engine", "clear-store", Chair, "--profile", oem}, 1, "insufficient access level"},
        // Unanswered, the log clear's question is answered no: nothing done.
        {{"engine", "clear-log", Chair}, 1, "clear-log on the chair at " + Chair + ": not cleared (answered no)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const ToolResult r = runKivoTool(c.args, 120000);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        // The outcome is the last line on stderr, after the progress.
        const QStringList err = r.err.trimmed().split(QLatin1Char('\n'));
        EXPECT_TRUE(err.last().contains(c.says)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
    expectUsageError(runKivoTool({"engine", "write", Chair}), QStringLiteral("missing file"));
    for (const char* slot : {"x", "0", "9"})
        expectUsageError(runKivoTool({"engine", "store", Chair, slot}),
                         QStringLiteral("a chair-configuration slot takes 1 to 8: ") + QLatin1String(slot));
    expectUsageError(runKivoTool({"engine", "clear-log", Chair, "--full"}), QStringLiteral("unexpected argument"));
    expectUsageError(runKivoTool({"engine", "write", Chair, "a.kci", "--profile", folder.filePath("none.json")}),
                     QStringLiteral("not a chair profile"));
}

// The shipped OEM chair keeps chair configurations behind a key that may
// store them; a question is answered yes only with --yes, and says so.
TEST(EngineWriteTool, OnTheShippedOemChairEachConfigurationFormActs)
{
    const QString oem = QStringLiteral(KIVO_OEM_CHAIR_PROFILE);
    const struct
    {
        QStringList args;
        int exitCode;
        QString says;
        QStringList asked;
    } cases[] = {
        {{"engine", "store", Chair, "3"}, 0, "store done on the chair at " + Chair, {}},
        {{"engine", "delete", Chair, "2"}, 0, "delete done on the chair at " + Chair, {}},
        {{"engine", "restore", Chair, "1"}, 1, "restore on the chair at " + Chair + ": not restored (answered no)", {}},
        {{"engine", "restore", Chair, "1", "--yes"}, 0, "restore done on the chair at " + Chair,
         {"question: Restore a stored configuration: ", "answer: Overwrite"}},
        {{"engine", "clear-log", Chair, "--yes"}, 0, "clear-log done on the chair at " + Chair,
         {"question: Clear the chair's event log?", "answer: Yes"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const ToolResult r = runKivoTool(c.args + QStringList{"--profile", oem}, 120000);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        const QStringList err = r.err.trimmed().split(QLatin1Char('\n'));
        EXPECT_TRUE(err.last().contains(c.says)) << r.err.toStdString();
        for (const QString& line : c.asked)
            EXPECT_TRUE(r.err.contains(QLatin1Char('\n') + line)) << line.toStdString() << "\n" << r.err.toStdString();
        if (c.asked.isEmpty()) {
            EXPECT_FALSE(r.err.contains(QLatin1String("question: "))) << r.err.toStdString();
        }
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
}
