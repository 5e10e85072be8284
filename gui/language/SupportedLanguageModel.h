#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The languages the user can choose: a first entry for the system's
// language, then one per translation file "kivostudiopc-<locale>.qm" in the
// "i18n" folder beside the program, sorted by file name, each shown by its
// own native name (a locale Qt does not know shows as its name). The lists
// are built once, when the model is made; activeIndex is the entry of the
// setting "language" (0 when no file matches it).
//
// Thread affinity: GUI thread (a QML type).
class SupportedLanguageModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int activeIndex READ activeIndex CONSTANT)
    Q_PROPERTY(QStringList languages READ languages CONSTANT)

public:
    explicit SupportedLanguageModel(QObject* parent = nullptr);
    // For tests: the translations of another folder.
    SupportedLanguageModel(const QString& i18nFolder, QObject* parent);

    int activeIndex() const { return m_activeIndex; }
    const QStringList& languages() const { return m_languages; }
    // The locale name of an entry ("" for the system's language, and for an
    // index out of range).
    Q_INVOKABLE QString localeNameAt(int index) const;

    // The locale name in a translation file's name: after the first "-",
    // before the last ".".
    static QString localeNameOf(const QString& fileName);
    // The locale's native language name with a capital first letter; the
    // locale name itself when Qt has none for it.
    static QString displayNameOf(const QString& localeName);

private:
    void build(const QString& i18nFolder);

    int m_activeIndex = 0;
    QStringList m_languages;
    QStringList m_localeNames;
};
