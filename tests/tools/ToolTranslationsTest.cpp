// kivo-tool installs the program's translators at start, as the program
// does: users read texts, not translation ids, in the build tree and from an
// installed folder.
#include "ToolRunner.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// A NAPI table whose addable channels are positions and trigger angles.
const QString NapiTable = QStringLiteral("01 01 02 1b 00 1d 01");

QStringList reasonsArguments()
{
    return {QStringLiteral("channels"), QStringLiteral("--db"), KivoTest::buildPath(QStringLiteral("databases/qdx.db")),
            QStringLiteral("reasons"), NapiTable};
}

// The settings file kivo-tool reads with this test's environment.
QString toolSettingsFile()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Kivo/Kivo Studio.conf");
}

// Compiles a one-text translation by id into qm; false without lrelease.
bool writeTranslation(const QString& qm, const QString& id, const QString& text)
{
    QString lrelease = QStandardPaths::findExecutable(QStringLiteral("lrelease"));
    if (lrelease.isEmpty())
        lrelease = QStandardPaths::findExecutable(QStringLiteral("lrelease-qt5"));
    if (lrelease.isEmpty())
        return false;
    const QString ts = qm + QStringLiteral(".ts");
    QFile file(ts);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                              "<TS version=\"2.1\" language=\"en_NZ\"><context><name></name>"
                              "<message id=\"%1\"><source>%2</source><translation>%2</translation></message>"
                              "</context></TS>\n")
                   .arg(id, text)
                   .toUtf8());
    file.close();
    return QProcess::execute(lrelease, {QStringLiteral("-idbased"), QStringLiteral("-silent"), ts,
                                        QStringLiteral("-qm"), qm})
        == 0;
}

} // namespace

TEST(ToolTranslations, EnglishTextsFillInWhatTheChosenLanguageLacks)
{
    for (const char* language : {"", "de_DE"}) {
        SCOPED_TRACE(language);
        QSettings settings(toolSettingsFile(), QSettings::IniFormat);
        if (*language)
            settings.setValue(QStringLiteral("language"), QLatin1String(language));
        else
            settings.remove(QStringLiteral("language"));
        settings.sync();
        const ToolResult r = runKivoTool(reasonsArguments());
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // The German file has no text for the menu entries: English stands in.
        EXPECT_TRUE(r.out.contains(QStringLiteral("Add a position"))) << r.out.toStdString();
        EXPECT_FALSE(r.out.contains(QStringLiteral("gui."))) << r.out.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("QString::arg"))) << r.err.toStdString();
        settings.remove(QStringLiteral("language"));
    }
}

TEST(ToolTranslations, AnInstalledToolReadsTheTranslationsBesideIt)
{
    // Inside the build tree, a folder with i18n/ beside the program is its own
    // program folder, as an installed one is.
    QTemporaryDir installed(KivoTest::buildPath(QStringLiteral("tool-install-XXXXXX")));
    ASSERT_TRUE(installed.isValid());
    const QDir folder(installed.path());
    ASSERT_TRUE(folder.mkpath(QStringLiteral("i18n")));
    if (!writeTranslation(folder.filePath(QStringLiteral("i18n/kivostudiopc-en_NZ.qm")),
                          QStringLiteral("gui.menu.add.position"), QStringLiteral("Installed position text"))) {
        GTEST_SKIP() << "lrelease is not available";
    }
    // The executable's own path decides its folder: a hard link (a copy across file systems).
    const QString program = folder.filePath(QStringLiteral("kivo-tool"));
    if (::link(QFile::encodeName(kivoToolPath()).constData(), QFile::encodeName(program).constData()) != 0) {
        ASSERT_TRUE(QFile::copy(kivoToolPath(), program));
    }

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("KIVO_PROGRAM_DIR"));
    process.setProcessEnvironment(environment);
    process.start(program, reasonsArguments());
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Installed position text"))) << out.toStdString();
    // An id the file beside it lacks is shown as the id: nothing else was read.
    EXPECT_TRUE(out.contains(QStringLiteral("gui.menu.add.trigger_angle"))) << out.toStdString();
}
