/*
 * Loads and installs a translation for the lifetime of one object. Installing is tried only after
 * a successful load, and the destructor removes the translator only if both steps worked.
 */
#include "tests/common/ProgramTranslation.h"

#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>

namespace KivoTest {

ProgramTranslation::ProgramTranslation(const QString& language)
{
    m_loaded = m_translator.load(filePath(language)) && QCoreApplication::installTranslator(&m_translator);
}

ProgramTranslation::~ProgramTranslation()
{
    if (m_loaded)
        QCoreApplication::removeTranslator(&m_translator);
}

QString ProgramTranslation::filePath(const QString& language)
{
    return buildPath(QStringLiteral("i18n/kivostudiopc-%1.qm").arg(language));
}

} // namespace KivoTest
