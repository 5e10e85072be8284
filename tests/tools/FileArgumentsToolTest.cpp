// The files a command line names, over every command that reads or writes
// one: a writer never replaces one of its inputs, a reader refuses anything
// but a regular file before opening it, and a save never turns a device, a
// FIFO or a link into a file of its own.
#include "ToolRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const QString Chair = QStringLiteral("02:4B:56:20:00:01");
// Far beyond any of these runs; a reader waiting on a FIFO is stopped here.
constexpr int HangLimitMs = 30000;

// A file that cannot be opened reads as empty, just like one with nothing in it. Callers therefore
// compare against content they know is not empty.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// lstat looks at the name itself and does not follow a link, so a link to a FIFO does not count.
// Nothing is opened, so the check cannot block on a FIFO without a writer.
bool isFifo(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}

// Each test gets its own folder holding an image, a chair profile, a table and an SQL file. Paths
// are expanded only when a test runs, so the case tables can be written with placeholders.
class FileArgumentsTool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The image comes from the tool itself. An ASSERT that fails in SetUp keeps the test body
        // from running, so no case runs against missing inputs.
        ASSERT_EQ(runKivoTool({"kci", "sample", sample}).exitCode, 0);
        // The cases get a copy, so a writer that wrongly replaced its input would damage only this
        // folder and not the shared profile.
        ASSERT_TRUE(QFile::copy(QStringLiteral(KIVO_SAMPLE_CHAIR_PROFILE), profile));
        QFile table(path("table.csv"));
        ASSERT_TRUE(table.open(QIODevice::WriteOnly));
        table.write("original,de\n\"Sample program\",Name\n");
        table.close();
        QFile sql(path("schema.sql"));
        ASSERT_TRUE(sql.open(QIODevice::WriteOnly));
        sql.write("CREATE TABLE t (x);\n");
        sql.close();
    }

    QString path(const QString& name) const { return folder.filePath(name); }
    // EXPECT is used because ASSERT cannot appear in a function that returns a value. mkfifo fails
    // on a name that exists, so a case must remove its FIFO before the next one reuses the name.
    QString fifo(const QString& name) const
    {
        const QString made = path(name);
        EXPECT_EQ(::mkfifo(QFile::encodeName(made).constData(), 0600), 0);
        return made;
    }
    // %SAMPLE% the sample image, %PROFILE% a chair profile, %TABLE% a language
    // table, %SQL% an SQL file, %LINK% a link to the sample, %DOTS% the sample
    // through "..", %F% the case's file.
    QStringList expanded(const QStringList& args, const QString& file = QString()) const
    {
        QStringList out;
        // Taken by value because replace() edits the string in place. Placeholders are also found
        // inside an argument: "%SAMPLE%.csv" becomes the path of sample.kci with ".csv" after it.
        // Without a file, %F% turns into nothing.
        for (QString arg : args)
            out << arg.replace(QLatin1String("%SAMPLE%"), sample)
                       .replace(QLatin1String("%PROFILE%"), profile)
                       .replace(QLatin1String("%TABLE%"), path(QStringLiteral("table.csv")))
                       .replace(QLatin1String("%SQL%"), path(QStringLiteral("schema.sql")))
                       .replace(QLatin1String("%LINK%"), path(QStringLiteral("link.kci")))
                       .replace(QLatin1String("%DOTS%"), folder.path() + QStringLiteral("/x/../sample.kci"))
                       .replace(QLatin1String("%F%"), file);
        return out;
    }

    QTemporaryDir folder;
    // This and the profile path are built from folder, so folder has to stay declared above them:
    // members are initialised in order of declaration.
    const QString sample = folder.filePath(QStringLiteral("sample.kci"));
    const QString profile = folder.filePath(QStringLiteral("chair.json"));
};

} // namespace

TEST_F(FileArgumentsTool, EveryWriterRefusesAnOutputThatIsOneOfItsInputs)
{
    // The system resolves "x/.." by walking through x, so without this folder the %DOTS% path
    // would lead nowhere and would not be the sample.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("x")));
    ASSERT_TRUE(QFile::link(sample, path(QStringLiteral("link.kci"))));
    // The output is the input under the same path, under a path through "..", and through a link
    // on either side. Comparing the two arguments as text would catch only the first kind. For
    // migrate the output is the link, but the file watched is the sample behind it.
    const struct
    {
        QStringList args;
        const char* input; // the file that must stay as it was
    } cases[] = {
        {{"engine", "export-csv", "%SAMPLE%", "%SAMPLE%"}, "sample.kci"},
        {{"engine", "export-csv", "%SAMPLE%", "%DOTS%"}, "sample.kci"},
        {{"engine", "bundle-create", "%SAMPLE%", "%SAMPLE%"}, "sample.kci"},
        {{"engine", "bundle-create", "%LINK%", "%SAMPLE%"}, "sample.kci"},
        {{"engine", "substitute", "%SAMPLE%", "%TABLE%", "--language", "de", "--out", "%TABLE%"}, "table.csv"},
        {{"engine", "migrate", "%SAMPLE%", "--to", "7.2", "--out", "%LINK%"}, "sample.kci"},
        {{"engine", "save", Chair, "%PROFILE%", "--profile", "%PROFILE%"}, "chair.json"},
        {{"engine", "read", Chair, "--profile", "%PROFILE%", "--save", "%PROFILE%"}, "chair.json"},
        {{"db", "encrypt", "%SAMPLE%", "%SAMPLE%", "--key", "aes256:0123456789abcdef0123456789abcdef"},
         "sample.kci"},
        {{"make-qdx", "%SQL%", "%SQL%"}, "schema.sql"},
    };
    for (const auto& c : cases) {
        const QStringList args = expanded(c.args);
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const QString input = path(QLatin1String(c.input));
        const QByteArray before = contentOf(input);
        // Without this, a missing input would read as empty before and after, and the comparison
        // below would pass without testing anything.
        ASSERT_FALSE(before.isEmpty());
        expectUsageError(runKivoTool(args), QStringLiteral("names the input file"));
        // Checked in addition to the message, because a tool that truncated the file first and
        // refused afterwards would still print the right words.
        EXPECT_EQ(contentOf(input), before);
    }
}

TEST_F(FileArgumentsTool, EveryReaderRefusesAFifoBeforeOpeningIt)
{
    // The two decrypt cases differ in name only: a numbered log file and an exported bundle are
    // both accepted by that action. Where a command also needs an output, it gets a name beside
    // the sample that nothing else uses.
    const struct
    {
        QStringList args;
        const char* file; // made as a FIFO
    } cases[] = {
        {{"bundle", "info", "%F%"}, "in.kcb"},
        {{"engine", "bundle-write", Chair, "%F%"}, "in.kcb"},
        {{"engine", "import", "%F%"}, "in.kfiz"},
        {{"engine", "read", Chair, "--profile", "%F%"}, "chair-fifo.json"},
        {{"engine", "save", Chair, "%SAMPLE%.csv", "--profile", "%F%"}, "chair-fifo.json"},
        {{"chair", "read", Chair, "--profile", "%F%"}, "chair-fifo.json"},
        {{"kci", "sample", "%SAMPLE%.new", "--profile", "%F%"}, "chair-fifo.json"},
        {{"engine", "substitute", "%SAMPLE%", "%F%", "--language", "de", "--out", "%SAMPLE%.out"}, "table-fifo.csv"},
        {{"log", "decrypt", "%F%"}, "kspc.kvo0"},
        {{"log", "decrypt", "%F%"}, "exported.kvo"},
        {{"sql", "%F%", "select 1"}, "in.db"},
    };
    for (const auto& c : cases) {
        const QString file = fifo(QLatin1String(c.file));
        const QStringList args = expanded(c.args, file);
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        // No process holds the writing end, so a plain open for reading would wait until the
        // limit. The message has to carry the full path of the FIFO, which ties the refusal to
        // that argument and not to another one.
        expectFailure(runKivoTool(args, HangLimitMs), file + QStringLiteral(" is not a regular file"));
        EXPECT_TRUE(isFifo(file));
        // Four cases use the name chair-fifo.json, and fifo() cannot make it again while the old
        // one is there.
        ASSERT_TRUE(QFile::remove(file));
    }
    // A folder is no file either.
    expectFailure(runKivoTool({"sql", folder.path(), "select 1"}),
                  folder.path() + QStringLiteral(" is not a regular file"));
}

TEST_F(FileArgumentsTool, ASaveLeavesAFifoOrALinkAsItWas)
{
    // The link targets live in a second folder, so a write that follows a link shows up there,
    // apart from whatever happens to the link itself.
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("outside.kci"));
    {
        // The inner block closes the file at its end, so the text is on disk before the first run
        // of the tool.
        QFile file(outside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not to be replaced");
    }
    const QString link = path(QStringLiteral("link-out.kci"));
    ASSERT_TRUE(QFile::link(outside, link));
    // A link to a name that does not exist. A plain existence test follows the link and reports
    // nothing there, so a writer relying on that would take the name for free.
    const QString dangling = path(QStringLiteral("dangling.kci"));
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("none.kci")), dangling));
    const struct
    {
        QStringList args;
        const char* target; // %F%: a FIFO of that name unless it is one of the links
    } cases[] = {
        {{"engine", "save", Chair, "%F%"}, "out.kci"},
        {{"engine", "save", Chair, "%F%"}, "out.csv"},
        {{"engine", "read", Chair, "--save", "%F%"}, "out.kci"},
        {{"engine", "export-csv", "%SAMPLE%", "%F%"}, "out.csv"},
        {{"engine", "channel-add", "%SAMPLE%", "Position", "--out", "%F%"}, "out.kci"},
        {{"engine", "save", Chair, "%F%"}, "link-out.kci"},
        {{"engine", "save", Chair, "%F%"}, "dangling.kci"},
        {{"engine", "export-csv", "%SAMPLE%", "%F%"}, "link-out.kci"},
        {{"update", "get", "https://127.0.0.1:9/none", "%F%"}, "download.bin"},
        {{"update", "get", "https://127.0.0.1:9/none", "%F%"}, "link-out.kci"},
    };
    for (const auto& c : cases) {
        const QString name = QLatin1String(c.target);
        // The two links are made once and serve several cases, so they must outlive each run. A
        // FIFO is made for its case and removed after it.
        const bool isLink = name == QLatin1String("link-out.kci") || name == QLatin1String("dangling.kci");
        const QString target = isLink ? path(name) : fifo(name);
        const QStringList args = expanded(c.args, target);
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const ToolResult r = runKivoTool(args, HangLimitMs);
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        // The message must name the target, so an update that failed only because its download did
        // would not pass. Either "Save" or "save" is accepted.
        EXPECT_TRUE(r.err.contains(QStringLiteral("save ") + target, Qt::CaseInsensitive)) << r.err.toStdString();
        if (isLink) {
            // isSymLink looks at the link itself, so it holds for the dangling one too. It turns
            // false if the save put a regular file in its place.
            EXPECT_TRUE(QFileInfo(target).isSymLink());
        } else {
            EXPECT_TRUE(isFifo(target));
            ASSERT_TRUE(QFile::remove(target));
        }
        EXPECT_EQ(contentOf(outside), QByteArray("not to be replaced"));
        // exists() follows links, so the target's own path is asked for: it would appear if a save
        // had written through the dangling link.
        EXPECT_FALSE(QFile::exists(elsewhere.filePath(QStringLiteral("none.kci"))));
    }
}

// The tool's own settings, as the program keeps them, with the document key
// setting of another shape while it lives.
class MalformedDocumentKey
{
public:
    MalformedDocumentKey()
    {
        m_settings.setValue(QStringLiteral("Security/DocumentKey"), QStringLiteral("aes256:too short"));
        // The tool is another process and reads the settings from disk, so the value has to be
        // written out before it starts.
        m_settings.sync();
    }
    // Runs on every way out of the test, a failed ASSERT included, so that later runs of the tool
    // do not meet the malformed key.
    ~MalformedDocumentKey()
    {
        m_settings.remove(QStringLiteral("Security/DocumentKey"));
        m_settings.sync();
    }

private:
    QSettings m_settings{qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Kivo/Kivo Studio.conf"),
                         QSettings::IniFormat};
};

TEST_F(FileArgumentsTool, AMalformedDocumentKeySettingIsWhatAFailedOpenOrSaveNames)
{
    // This has to be a named object: an unnamed one would be destroyed at the end of the statement
    // and put the setting right before the tool ran. SetUp made the sample earlier, without this
    // value.
    const MalformedDocumentKey key;
    const QString says = QStringLiteral("The setting \"Security/DocumentKey\" is malformed");
    const QString saved = path(QStringLiteral("chair.kci"));
    const QStringList forms[] = {{"engine", "open", sample}, {"engine", "read", Chair, "--save", saved}};
    for (const QStringList& args : forms) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const ToolResult r = runKivoTool(args);
        EXPECT_EQ(r.exitCode, 1);
        // After the engine's progress, the one line that says why.
        EXPECT_TRUE(r.err.contains(says)) << r.err.toStdString();
        // The image is sound and only the setting is wrong, so the message must not blame the
        // file.
        EXPECT_FALSE(r.err.contains(QLatin1String("damaged"))) << r.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(saved));
}
