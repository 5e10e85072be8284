#pragma once

// The program's own translation of one language, from the build tree
// (<build>/i18n/kivostudiopc-<language>.qm), installed while the object
// exists and removed afterwards, so the next test sees the ids again.
#include <QString>
#include <QTranslator>

namespace KivoTest {

class ProgramTranslation
{
public:
    explicit ProgramTranslation(const QString& language);
    ~ProgramTranslation();
    ProgramTranslation(const ProgramTranslation&) = delete;
    ProgramTranslation& operator=(const ProgramTranslation&) = delete;

    // False when the file is missing (lrelease was not found at build time).
    bool loaded() const { return m_loaded; }
    static QString filePath(const QString& language);

private:
    QTranslator m_translator;
    bool m_loaded = false;
};

} // namespace KivoTest
