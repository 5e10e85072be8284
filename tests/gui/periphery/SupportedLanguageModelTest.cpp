/*
 * Checks which translation files in a folder become language entries, in what order they are
 * listed and which entry counts as active. Most tests fill a temporary folder with empty files,
 * put a value under "language" in QSettings and then construct the model, so folder and setting
 * are in place before it exists. The setting is shared by the whole process, so a scope object
 * removes it again and the next test starts without one.
 */
#include "gui/language/SupportedLanguageModel.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The files are created empty, so an entry can come from a file's name alone. The folder lies
// inside dir and goes when dir is destroyed, so dir must outlive each model that reads it.
QString folderWith(const QTemporaryDir& dir, const QStringList& files)
{
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("i18n"));
    QDir().mkpath(folder);
    for (const QString& name : files) {
        QFile file(QDir(folder).filePath(name));
        file.open(QIODevice::WriteOnly);
    }
    return folder;
}

// Needs a non-empty name, because at(0) has no character to read otherwise. "deutsch" becomes
// "Deutsch"; the rest of the text keeps its case.
QString capitalised(QString name)
{
    name.replace(0, 1, name.at(0).toUpper());
    return name;
}

// Holds the "language" setting for one scope. The destructor removes the key and does not bring an
// earlier value back.
struct LanguageSetting
{
    explicit LanguageSetting(const QString& value)
    {
        // Null and empty are different cases here: a null string removes the key, while
        // QString("") is not null and is stored as an empty value.
        if (value.isNull())
            QSettings().remove(QStringLiteral("language"));
        else
            QSettings().setValue(QStringLiteral("language"), value);
    }
    ~LanguageSetting() { QSettings().remove(QStringLiteral("language")); }
};

} // namespace

TEST(SupportedLanguageModel, ListsTheSystemLanguageThenEachTranslationByItsNativeName)
{
    QTemporaryDir dir;
    // Six files, four entries: "other-it.qm" lacks the prefix and "kivostudiopc-es.ts" has the
    // wrong ending.
    const QString folder =
        folderWith(dir, {QStringLiteral("kivostudiopc-en_NZ.qm"), QStringLiteral("kivostudiopc-de.qm"),
                         QStringLiteral("kivostudiopc-fr.backup.qm"), QStringLiteral("other-it.qm"),
                         QStringLiteral("kivostudiopc-es.ts"), QStringLiteral("kivostudiopc-zz.qm")});
    const LanguageSetting setting(QStringLiteral("en_NZ"));
    const SupportedLanguageModel model(folder, nullptr);
    // en_NZ is created before de but expected after it, so the order is not that of creation.
    // "fr.backup" and "zz" are expected as the bare code from the file name, without a native
    // name.
    const QStringList expected{qtTrId("gui.dialog.set_language.system_default"),
                               capitalised(QLocale(QStringLiteral("de")).nativeLanguageName()),
                               capitalised(QLocale(QStringLiteral("en_NZ")).nativeLanguageName()),
                               QStringLiteral("fr.backup"), QStringLiteral("zz")};
    EXPECT_EQ(model.languages(), expected);
    // A literal beside the computed names, so an error shared by capitalised() and the model would
    // still show.
    EXPECT_EQ(model.languages().at(1), QStringLiteral("Deutsch"));
    EXPECT_EQ(model.activeIndex(), 2);
    EXPECT_EQ(model.localeNameAt(0), QString());
    EXPECT_EQ(model.localeNameAt(1), QStringLiteral("de"));
    EXPECT_EQ(model.localeNameAt(2), QStringLiteral("en_NZ"));
    EXPECT_EQ(model.localeNameAt(3), QStringLiteral("fr.backup"));
    EXPECT_EQ(model.localeNameAt(4), QStringLiteral("zz"));
    // The five entries have indexes 0 to 4. An index outside them gives the same empty name as
    // entry 0, so an empty name alone does not tell the system language from a bad index.
    EXPECT_EQ(model.localeNameAt(5), QString()) << "out of range";
    EXPECT_EQ(model.localeNameAt(-1), QString());
}

TEST(SupportedLanguageModel, TheActiveEntryIsTheSystemsWhenNoFileMatchesTheSetting)
{
    QTemporaryDir dir;
    const QString folder = folderWith(dir, {QStringLiteral("kivostudiopc-de.qm")});
    // Absent, a language without a file, the wrong case and an empty value all fall back to entry
    // 0. "DE" does not match "de", so the comparison respects case.
    for (const QString& value : {QString(), QStringLiteral("fr"), QStringLiteral("DE"), QString("")}) {
        SCOPED_TRACE(value.isNull() ? std::string("(absent)") : value.toStdString());
        const LanguageSetting setting(value);
        EXPECT_EQ(SupportedLanguageModel(folder, nullptr).activeIndex(), 0);
    }
    // The counter-check: with the exact name the same folder gives entry 1, so the zeros above do
    // not come from a file that was never found.
    const LanguageSetting setting(QStringLiteral("de"));
    EXPECT_EQ(SupportedLanguageModel(folder, nullptr).activeIndex(), 1);
}

TEST(SupportedLanguageModel, AMissingFolderGivesOnlyTheSystemLanguage)
{
    QTemporaryDir dir;
    const SupportedLanguageModel model(QDir(dir.path()).filePath(QStringLiteral("no-i18n")), nullptr);
    EXPECT_EQ(model.languages(), QStringList{qtTrId("gui.dialog.set_language.system_default")});
    EXPECT_EQ(model.activeIndex(), 0);
}

TEST(SupportedLanguageModel, TheProgramsOwnTranslationsAreListed)
{
    // The build's i18n folder (beside the program in the installed layout).
    const SupportedLanguageModel model;
    // The system language plus two translations. Adding a translation to the build's folder
    // changes this count; the message then prints the list that was found.
    ASSERT_EQ(model.languages().size(), 3) << model.languages().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(model.localeNameAt(1), QStringLiteral("de"));
    EXPECT_EQ(model.localeNameAt(2), QStringLiteral("en_NZ"));
}
