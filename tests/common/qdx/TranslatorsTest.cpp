/*
 * Checks how the language setting and the program folder steer the texts a program shows.
 * installTranslators() reads the setting "language", sets the default locale and installs the
 * translation files, which these tests observe through QLocale, KivoQDX::translate() and
 * QCoreApplication::translate(). The ProgramFolder tests cover where the program looks for its
 * files: the environment variable KIVO_PROGRAM_DIR first, then a folder derived from the
 * executable's. Locale, settings, environment and installed translators are shared by the whole
 * process, so each test that changes them has to put them back.
 */
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/qdx/ProgramFolder.h"
#include "KivoCommon/qdx/Translators.h"
#include "tests/support/SampleQdx.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs installTranslators with the setting "language" (absent when null) and
// the program folder pointed at folder; restores both afterwards.
QLocale installWith(const QString& language, const QString& folder = QString())
{
    // An unset and an empty variable both read as an empty array here, and both end as unset when
    // the function restores it.
    const QByteArray previousFolder = qgetenv("KIVO_PROGRAM_DIR");
    if (!folder.isEmpty())
        qputenv("KIVO_PROGRAM_DIR", folder.toLocal8Bit());
    QSettings settings;
    if (language.isNull())
        settings.remove(QStringLiteral("language"));
    else
        settings.setValue(QStringLiteral("language"), language);
    // A default-constructed QLocale takes the default locale of that moment. This one must
    // therefore be made before installTranslators() and the next one after it, but before the
    // default is put back.
    const QLocale before;
    installTranslators();
    const QLocale chosen;
    // The locale goes back, yet the translators stay installed. A caller can still look up texts
    // after the return and has to call removeTranslators() itself.
    QLocale::setDefault(before);
    settings.remove(QStringLiteral("language"));
    if (previousFolder.isEmpty())
        qunsetenv("KIVO_PROGRAM_DIR");
    else
        qputenv("KIVO_PROGRAM_DIR", previousFolder);
    return chosen;
}

// Writes a one-message source file and compiles it to a .qm file with lrelease. The result is
// false when the tool is not found, the file cannot be opened or the tool fails.
bool writeTranslation(const QString& folder, const QString& baseName, const QString& text)
{
    const QString lrelease = QStandardPaths::findExecutable(QStringLiteral("lrelease"));
    if (lrelease.isEmpty())
        return false;
    const QString ts = QDir(folder).filePath(baseName + QStringLiteral(".ts"));
    QFile file(ts);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                              "<TS version=\"2.1\" language=\"de_DE\"><context><name>probe</name><message>"
                              "<source>gui.probe</source><translation>%1</translation></message></context></TS>\n")
                   .arg(text)
                   .toUtf8());
    // Closing flushes the buffered text to disk; lrelease runs as another process and would
    // otherwise find an incomplete file.
    file.close();
    // execute() waits for the tool to end and gives a negative value when it cannot start or
    // crashes, so 0 alone means success.
    return QProcess::execute(lrelease, {QStringLiteral("-silent"), ts, QStringLiteral("-qm"),
                                        QDir(folder).filePath(baseName + QStringLiteral(".qm"))})
        == 0;
}

} // namespace

TEST(Translators, LanguageSettingChoosesTheDefaultLocale)
{
    const QLocale german = installWith(QStringLiteral("de_DE"));
    EXPECT_EQ(german.language(), QLocale::German);
    EXPECT_EQ(german.country(), QLocale::Germany);
    EXPECT_EQ(KivoQDX::languageCode(german.language(), german.script()), QStringLiteral("de"));

    const QLocale chinese = installWith(QStringLiteral("zh_TW"));
    // The language alone would not tell the two Chinese scripts apart. zh_TW implies the
    // traditional one, which is why languageCode() is given the script as well.
    EXPECT_EQ(KivoQDX::languageCode(chinese.language(), chinese.script()), QStringLiteral("zh-Hant"));

    // A text that names no language leaves the default locale alone.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // Italian is set first so that an untouched default can be told from one that was reset to
    // English or German. installWith() returns to Italian too, hence the explicit reset at the end
    // of the test.
    EXPECT_EQ(installWith(QStringLiteral("no language")).language(), QLocale::Italian);
    // Without the setting: the system locale.
    EXPECT_EQ(installWith(QString()).name(), QLocale::system().name());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    removeTranslators(); // later tests of this process read untranslated ids
}

TEST(Translators, DatabaseTextsFollowTheInstalledLanguage)
{
    KivoQDX qdx(KivoTest::sampleQdxPath());
    // QSettings objects for the same application share their values within a process, so this
    // temporary one is enough for installTranslators() to see the language.
    QSettings().setValue(QStringLiteral("language"), QStringLiteral("de_DE"));
    installTranslators();
    // The database object was created before the language changed and is used again after the
    // change back, so the language is looked up at each translate() call.
    EXPECT_EQ(qdx.translate(QStringLiteral("kpcd.parameter.name.10")), QStringLiteral("Vorwärtsgeschwindigkeit"));
    QSettings().remove(QStringLiteral("language"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    removeTranslators();
    EXPECT_EQ(qdx.translate(QStringLiteral("kpcd.parameter.name.10")), QStringLiteral("Forward speed"));
}

TEST(Translators, ProgramTranslationWinsOverTheRegionalOne)
{
    QTemporaryDir program;
    ASSERT_TRUE(QDir(program.path()).mkpath(QStringLiteral("i18n")));
    const QString i18n = QDir(program.path()).filePath(QStringLiteral("i18n"));
    // Both files translate the same source text, each with its own file's kind as the result, so
    // the text found later names the file that won.
    if (!writeTranslation(i18n, QStringLiteral("kivostudiopc-en_NZ-de_DE"), QStringLiteral("regional"))
        || !writeTranslation(i18n, QStringLiteral("kivostudiopc-de_DE"), QStringLiteral("program")))
        GTEST_SKIP() << "lrelease is not available";
    installWith(QStringLiteral("de_DE"), program.path());
    EXPECT_EQ(QCoreApplication::translate("probe", "gui.probe"), QStringLiteral("program"));
    removeTranslators();
    // Without a translator Qt returns the source text, which proves that removeTranslators() took
    // both files out.
    EXPECT_EQ(QCoreApplication::translate("probe", "gui.probe"), QStringLiteral("gui.probe"));
}

TEST(ProgramFolder, EnvironmentVariableMovesItAndDatabasesFolderIsOptional)
{
    QTemporaryDir folder;
    const QByteArray previous = qgetenv("KIVO_PROGRAM_DIR");
    qputenv("KIVO_PROGRAM_DIR", folder.path().toLocal8Bit());
    EXPECT_EQ(programFolder(), QDir(folder.path()).absolutePath());
    // No qdx.db is ever written in this folder: the path depends on whether databases/ exists, not
    // on the file, and is worked out again at each call.
    EXPECT_EQ(qdxProgramCopyPath(), QDir(folder.path()).absoluteFilePath(QStringLiteral("qdx.db")));
    QDir(folder.path()).mkpath(QStringLiteral("databases"));
    EXPECT_EQ(qdxProgramCopyPath(), QDir(folder.path()).absoluteFilePath(QStringLiteral("databases/qdx.db")));
    if (previous.isEmpty())
        qunsetenv("KIVO_PROGRAM_DIR");
    else
        qputenv("KIVO_PROGRAM_DIR", previous);
    // Without the variable, this test executable (in the build tree) uses the build's top folder.
    EXPECT_EQ(programFolder(), previous.isEmpty() ? programFolderBeside(QCoreApplication::applicationDirPath())
                                                  : QDir(QString::fromLocal8Bit(previous)).absolutePath());
}

TEST(ProgramFolder, WithoutTheVariableAProgramOfTheBuildTreeUsesTheBuildsTopFolder)
{
    const QString build = QDir(QStringLiteral(KIVO_BINARY_DIR)).absolutePath();
    // kivo-tool's folder holds neither databases/ nor i18n/: the build writes them at the top.
    EXPECT_EQ(programFolderBeside(QDir(build).filePath(QStringLiteral("tools/kivo-tool"))), build);
    EXPECT_EQ(programFolderBeside(QCoreApplication::applicationDirPath()), build);
    EXPECT_EQ(programFolderBeside(build), build);
    const QString program = programFolderBeside(QCoreApplication::applicationDirPath());
    EXPECT_TRUE(QFileInfo::exists(QDir(program).filePath(QStringLiteral("databases/qdx.db"))));
}

TEST(ProgramFolder, AnInstalledLayoutUsesTheExecutablesFolder)
{
    // Outside the build tree: the executable's folder, with or without files beside it.
    QTemporaryDir outside;
    // The temporary folder is still empty, so the answer cannot come from files found in it.
    EXPECT_EQ(programFolderBeside(outside.path()), QDir(outside.path()).absolutePath());
    // Inside the build tree, a folder laid out as installed (databases/ beside the program) is its own.
    QTemporaryDir inside(QDir(QStringLiteral(KIVO_BINARY_DIR)).filePath(QStringLiteral("program-folder-test-XXXXXX")));
    ASSERT_TRUE(inside.isValid());
    // Has to exist before the lookup: this folder lies inside the build tree, and databases/ is
    // what makes it count as a program folder of its own.
    ASSERT_TRUE(QDir(inside.path()).mkpath(QStringLiteral("databases")));
    EXPECT_EQ(programFolderBeside(inside.path()), QDir(inside.path()).absolutePath());
}
