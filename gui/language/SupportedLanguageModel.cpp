/*
 * Builds two parallel lists, shown names and locale names, from the translation files in a folder.
 * build runs once from the constructor and appends to both lists together, so one index addresses
 * the same language in each.
 */
#include "gui/language/SupportedLanguageModel.h"

#include "KivoCommon/qdx/ProgramFolder.h"

#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QSettings>

SupportedLanguageModel::SupportedLanguageModel(QObject* parent)
    : SupportedLanguageModel(QDir(programFolder()).absoluteFilePath(QStringLiteral("i18n")), parent)
{
}

SupportedLanguageModel::SupportedLanguageModel(const QString& i18nFolder, QObject* parent)
    : QObject(parent)
{
    build(i18nFolder);
}

QString SupportedLanguageModel::localeNameAt(int index) const
{
    return index >= 0 && index < m_localeNames.size() ? m_localeNames.at(index) : QString();
}

QString SupportedLanguageModel::localeNameOf(const QString& fileName)
{
    // Cutting at the last dot and the first dash keeps dashes inside the locale:
    // "kivostudiopc-pt-BR.qm" gives "pt-BR".
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? fileName : fileName.left(dot);
    const int dash = stem.indexOf(QLatin1Char('-'));
    return dash < 0 ? stem : stem.mid(dash + 1);
}

QString SupportedLanguageModel::displayNameOf(const QString& localeName)
{
    // QLocale reads past what is no locale name ("fr.backup" as French with
    // a code set): only language[_script][_country] counts.
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z]{2,3}([_-][A-Za-z0-9]{2,4}){0,2}$"));
    const QLocale locale(localeName);
    QString name;
    // QLocale falls back to the C locale for a name it does not know, so that language means there
    // is no native name to show.
    if (shape.match(localeName).hasMatch() && locale.language() != QLocale::C)
        name = locale.nativeLanguageName();
    if (name.isEmpty())
        return localeName;
    name.replace(0, 1, name.at(0).toUpper());
    return name;
}

void SupportedLanguageModel::build(const QString& i18nFolder)
{
    const QString setting = QSettings().value(QStringLiteral("language")).toString();
    // Entry 0 has an empty locale name, which stands for the system's language.
    m_localeNames << QString();
    m_languages << qtTrId("gui.dialog.set_language.system_default");
    const QStringList files = QDir(i18nFolder).entryList(QStringList{QStringLiteral("kivostudiopc-*.qm")},
                                                         QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const QString localeName = localeNameOf(file);
        m_localeNames << localeName;
        m_languages << displayNameOf(localeName);
        // Without the test for an empty setting, a file named "kivostudiopc-.qm" would match when
        // no language is set. The index is taken after the append, so it already counts the system
        // entry.
        if (!setting.isEmpty() && localeName == setting)
            m_activeIndex = m_localeNames.size() - 1;
    }
}
