// kivo-tool engine save, export-csv, bundle-create and bundle-write on the
// simulated chair: the chair's program saved and made into a bundle that
// goes back onto a chair, and what each form reports when it cannot.
#include "ToolRunner.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString Chair = QStringLiteral("02:4B:56:20:00:01");

// The sample chair whose key grants the level, as a profile file.
QString chairAtLevel(const QTemporaryDir& folder, int level)
{
    QFile sample(QStringLiteral(KIVO_SAMPLE_CHAIR_PROFILE));
    EXPECT_TRUE(sample.open(QIODevice::ReadOnly));
    QJsonObject profile = QJsonDocument::fromJson(sample.readAll()).object();
    QJsonObject certificate = profile.value(QStringLiteral("certificate")).toObject();
    certificate.insert(QStringLiteral("accessLevel"), level);
    profile.insert(QStringLiteral("certificate"), certificate);
    // A main module that keeps chair configurations (feature 1, version 1).
    QJsonArray nodes = profile.value(QStringLiteral("nodes")).toArray();
    QJsonObject main = nodes.at(1).toObject();
    main.insert(QStringLiteral("id"), 4);
    main.insert(QStringLiteral("variant"), 20);
    main.insert(QStringLiteral("moduleType"), 20);
    main.insert(QStringLiteral("serial"), 80004);
    main.insert(QStringLiteral("features"), QJsonArray{QJsonArray{1, 1}, QJsonArray{2, 2}});
    nodes.append(main);
    profile.insert(QStringLiteral("nodes"), nodes);
    const QString path = folder.filePath(QStringLiteral("chair-%1.json").arg(level));
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QJsonDocument(profile).toJson());
    return path;
}

QByteArray head(const QString& path, int bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
}

} // namespace

TEST(EngineBundleTool, TheChairsProgramSavedBundledAndWrittenBack)
{
    QTemporaryDir folder;
    const QString image = folder.filePath(QStringLiteral("chair.kci"));
    const QString csv = folder.filePath(QStringLiteral("chair.csv"));
    const QString bundle = folder.filePath(QStringLiteral("chairs.kcb"));

    const ToolResult saved = runKivoTool({"engine", "save", Chair, image});
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    EXPECT_TRUE(saved.err.contains(QStringLiteral("saved: ") + image)) << saved.err.toStdString();
    EXPECT_TRUE(saved.out.isEmpty());
    const ToolResult exported = runKivoTool({"engine", "save", Chair, csv});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_EQ(head(csv, 3), QByteArray("\xEF\xBB\xBF"));

    const ToolResult created = runKivoTool({"engine", "bundle-create", bundle, image, image});
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    EXPECT_TRUE(created.err.contains(QStringLiteral("(2 configurations, 0 firmware sets)"))) << created.err.toStdString();

    const struct
    {
        int level;
        int exitCode;
        const char* says;
    } cases[] = {
        {32, 0, "written: chairs.kcb to the chair at 02:4B:56:20:00:01"},
        // Refused before the chair is changed: the level's own code, not 45.
        {16, 1, "(12); insufficient access level"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const ToolResult written
            = runKivoTool({"engine", "bundle-write", Chair, bundle, "--profile", chairAtLevel(folder, c.level)}, 120000);
        EXPECT_EQ(written.exitCode, c.exitCode) << written.err.toStdString();
        EXPECT_TRUE(written.err.contains(QString::fromLatin1(c.says))) << written.err.toStdString();
    }
}

TEST(EngineBundleTool, SavesThatCannotBeWrittenSayWhereAndWhy)
{
    QTemporaryDir folder;
    const QString nowhere = folder.filePath(QStringLiteral("none/chair.kci"));
    const QStringList forms[] = {
        {"engine", "save", Chair, nowhere},
        {"engine", "read", Chair, "--save", nowhere},
    };
    for (const QStringList& form : forms) {
        SCOPED_TRACE(form.join(QLatin1Char(' ')).toStdString());
        const ToolResult result = runKivoTool(form);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains(QStringLiteral("kivo-tool engine: cannot save %1: ").arg(nowhere)))
            << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QStringLiteral("(17)"))) << result.err.toStdString();
        EXPECT_FALSE(QFile::exists(nowhere));
    }
}
