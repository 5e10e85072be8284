// The program's own files are the user's alone whatever the umask; a file the
// user saves where he chooses follows his umask.
#include "KivoCommon/files/SaveFile.h"
#include "KivoCommon/logging/LogDecryption.h"
#include "KivoCommon/logging/LogExport.h"
#include "KivoCommon/logging/LogFileSet.h"
#include "KivoCommon/logging/LogFileWriter.h"
#include "KivoCommon/logging/LogKeySetting.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The permission bits of a file or folder; -1 when there is none.
int modeOf(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

class Umask
{
public:
    explicit Umask(mode_t mask)
        : m_saved(::umask(mask))
    {
    }
    ~Umask() { ::umask(m_saved); }

private:
    mode_t m_saved;
};

} // namespace

TEST(OwnFiles, ALoggedRunLeavesEveryFileToTheUserAloneWhateverTheUmask)
{
    // A process of its own, with a home of its own: every folder is new.
    QTemporaryDir home;
    const QString settings = home.filePath(QStringLiteral("settings"));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    child.setProcessEnvironment(environment);
    {
        const Umask open(0);
        child.start(QStringLiteral(KIVO_LOG_WRITER_CHILD), {settings, QStringLiteral("run")});
    }
    ASSERT_TRUE(child.waitForFinished(30000));
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().constData();

    const QString settingsFile = settings + QStringLiteral("/KivoTest/KivoTest.ini");
    QFile file(settingsFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("loggingKey=")) << "the generated log key is in the settings file";
    const QString data = home.filePath(QStringLiteral(".qttest/share/KivoTest/KivoTest"));
    const struct
    {
        QString path;
        int mode;
    } expected[] = {
        {settingsFile, 0600},
        {settings + QStringLiteral("/KivoTest"), 0700},
        {data, 0700},
        {data + QStringLiteral("/logs"), 0700},
        {data + QStringLiteral("/logs/child.kvo0"), 0600},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.path.toStdString());
        EXPECT_EQ(modeOf(e.path), e.mode);
    }
}

// What the log makes from its files outside its folder: the exported bundle
// and a log decrypted into text.
TEST(OwnFiles, ALogBundleAndADecryptedLogAreTheUsersAlone)
{
    QTemporaryDir folder;
    const Kivo::LogFileSet files(folder.path(), QStringLiteral("kspc"), 5, 0);
    {
        Kivo::LogFileWriter writer(files, Kivo::LogKeySetting::key());
        ASSERT_TRUE(writer.start(0));
        ASSERT_TRUE(writer.append("a line\n"));
        ASSERT_TRUE(writer.flush());
    }
    const Umask open(0);
    QString error;
    const QString bundle = Kivo::LogExport::write(files, 0, &error);
    ASSERT_FALSE(bundle.isEmpty()) << error.toStdString();
    EXPECT_EQ(modeOf(bundle), 0600);
    ASSERT_EQ(Kivo::LogDecryption::decryptFile(files.filePath(0), Kivo::LogKeySetting::key(), &error), 0)
        << error.toStdString();
    EXPECT_EQ(modeOf(files.filePath(0) + QStringLiteral(".txt")), 0600);
    QFile::remove(bundle);
}

TEST(OwnFiles, AFileTheUserSavesFollowsHisUmask)
{
    QTemporaryDir folder;
    const Umask usual(022);
    SaveFile file(folder.filePath(QStringLiteral("chair.csv")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a,b\n");
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(modeOf(file.fileName()), 0644);
}
