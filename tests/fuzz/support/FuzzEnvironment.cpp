#include "tests/fuzz/support/FuzzEnvironment.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>

namespace KivoFuzz {

void prepareProcess()
{
    static const bool prepared = [] {
        KivoTest::prepareProcessEnvironment();
        KivoTest::prepareApplication();
        // A decoder's refusals would otherwise be printed for every input.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
        return true;
    }();
    (void)prepared;
}

QString scratchFolder()
{
    prepareProcess();
    // In memory where the system has it: the database target writes and
    // syncs files for every input.
    static const QTemporaryDir memory(QStringLiteral("/dev/shm/kivo-fuzz-XXXXXX"));
    static const QString folder = [] {
        if (memory.isValid())
            return memory.path();
        const QString path = KivoTest::testHome() + QStringLiteral("/scratch");
        QDir().mkpath(path);
        return path;
    }();
    return folder;
}

QByteArray databaseKey(int choice)
{
    switch (choice % databaseKeyCount) {
    case 0:
        return QByteArrayLiteral("aes256:fuzz-seed-key-0123456789abcdef");
    case 1:
        return QByteArrayLiteral("aes128:fuzz-seed-key");
    case 2:
        return QByteArrayLiteral("rc4:fuzz-seed-key");
    default:
        // Not the seeds' key: every page decodes to noise.
        return QByteArrayLiteral("aes256:another-key-0123456789abcdef");
    }
}

QString logKeyText()
{
    return QStringLiteral("fuzz seed log key");
}

} // namespace KivoFuzz
