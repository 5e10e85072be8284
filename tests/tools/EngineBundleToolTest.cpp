// kivo-tool engine save, export-csv, bundle-create and bundle-write on the
// simulated chair: the chair's program saved and made into a bundle that
// goes back onto a chair, and what each form reports when it cannot.
#include "ToolRunner.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The expected text of the bundle-write case spells this address out again, so the two must change
// together.
const QString Chair = QStringLiteral("02:4B:56:20:00:01");

// The first bytes of a file, fewer if it is shorter. A file that cannot be opened gives an empty
// array, so a missing file shows up as a failed comparison in the caller.
QByteArray head(const QString& path, int bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
}

} // namespace

// Each step feeds the next: bundle-create needs the saved image and bundle-write needs the bundle.
// The exit codes of the earlier steps are therefore asserted, which ends the test before later
// steps fail for want of a file.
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
    // The same save action, told apart only by the .csv ending of the output path. The three bytes
    // checked below are the UTF-8 byte order mark.
    const ToolResult exported = runKivoTool({"engine", "save", Chair, csv});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_EQ(head(csv, 3), QByteArray("\xEF\xBB\xBF"));

    // The image is named twice on purpose: the count of 2 shows that an identical configuration is
    // counted again, not merged.
    const ToolResult created = runKivoTool({"engine", "bundle-create", bundle, image, image});
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    EXPECT_TRUE(created.err.contains(QStringLiteral("(2 configurations, 0 firmware sets)"))) << created.err.toStdString();

    const struct
    {
        QString profile;
        int exitCode;
        const char* says;
    } cases[] = {
        {QStringLiteral(KIVO_OEM_CHAIR_PROFILE), 0, "written: chairs.kcb to the chair at 02:4B:56:20:00:01"},
        // The sample key grants Dealer: refused before the chair is changed,
        // with the level's own code, not 45.
        {QStringLiteral(KIVO_SAMPLE_CHAIR_PROFILE), 1, "(12); insufficient access level"},
    };
    // Command and bundle are the same in both cases, so the profile alone decides between exit 0
    // and exit 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile.toStdString());
        const ToolResult written = runKivoTool({"engine", "bundle-write", Chair, bundle, "--profile", c.profile}, 120000);
        EXPECT_EQ(written.exitCode, c.exitCode) << written.err.toStdString();
        EXPECT_TRUE(written.err.contains(QString::fromLatin1(c.says))) << written.err.toStdString();
    }
}

TEST(EngineBundleTool, SavesThatCannotBeWrittenSayWhereAndWhy)
{
    QTemporaryDir folder;
    // The folder "none" is not created, so the save has no directory to put its file in.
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
