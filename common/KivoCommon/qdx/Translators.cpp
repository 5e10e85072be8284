#include "KivoCommon/qdx/Translators.h"

#include "KivoCommon/qdx/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

void installTranslators()
{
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
        // Alive for the whole process; installed even when no file was found.
        auto* translator = new QTranslator;
        (void)translator->load(QLocale(), QLatin1String(baseName), QStringLiteral("-"), folder, QStringLiteral(".qm"));
        QCoreApplication::installTranslator(translator);
    }
}
