#include "KivoCommon/qdx/Translators.h"

#include "KivoCommon/qdx/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

#include <memory>
#include <vector>

namespace {

// The translators installTranslators put in; owned here for the process.
std::vector<std::unique_ptr<QTranslator>>& installed()
{
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

} // namespace

void removeTranslators()
{
    for (const std::unique_ptr<QTranslator>& translator : installed())
        QCoreApplication::removeTranslator(translator.get());
    installed().clear();
}

void installTranslators()
{
    // A second call replaces the first set instead of stacking another.
    removeTranslators();
    const QSettings settings;
    if (settings.contains(QStringLiteral("language"))) {
        const QLocale chosen(settings.value(QStringLiteral("language")).toString());
        if (chosen.language() != QLocale::C)
            QLocale::setDefault(QLocale(chosen.language(), chosen.script(), chosen.country()));
    } else {
        QLocale::setDefault(QLocale(QLocale::system().name()));
    }
    const QString folder = QDir(programFolder()).absoluteFilePath(QStringLiteral("i18n"));
    for (const char* baseName : {"qt", "kivostudiopc-en_NZ", "kivostudiopc"}) {
        // Installed even when no file was found.
        auto translator = std::make_unique<QTranslator>();
        (void)translator->load(QLocale(), QLatin1String(baseName), QStringLiteral("-"), folder, QStringLiteral(".qm"));
        QCoreApplication::installTranslator(translator.get());
        installed().push_back(std::move(translator));
    }
}
