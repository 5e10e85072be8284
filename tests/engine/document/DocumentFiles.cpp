/*
 * Builds documents of the sample program, either added to a running engine or written to disk, and
 * reads back what a test left in a folder. Both builders use the same table and options and apply
 * the caller's edit last, so two documents differ only by their edits. The file-size limit lasts
 * from its constructor to its destructor.
 */
#include "DocumentFiles.h"

#include "tests/fixtures/chair/ChairValueGenerator.h"

#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>

std::shared_ptr<Kivo::System> addSampleDocument(EngineRig& rig, const std::function<void(Kivo::ParameterSet&)>& edit)
{
    std::shared_ptr<Kivo::System> document;
    rig.runTask([&](KivoEngine* e) {
        document = Kivo::System::create();
        document->setIsFile(true);
        const auto set = KivoTest::populatedSet(KivoTest::sampleChairNapiTable(), KivoTest::sampleChairOptions());
        document->setParameterSet(set);
        if (edit && set)
            edit(*set);
        e->addDocument(document);
    });
    return document;
}

void writeSampleImage(const QString& path, const std::function<void(Kivo::ParameterSet&)>& edit)
{
    const auto system = Kivo::System::create();
    system->setIsFile(true);
    const auto set = KivoTest::populatedSet(KivoTest::sampleChairNapiTable(), KivoTest::sampleChairOptions());
    // A failed assertion leaves only this helper; the caller runs on and finds no new file at the
    // path.
    ASSERT_TRUE(set);
    system->setParameterSet(set);
    if (edit)
        edit(*set);
    ASSERT_TRUE(system->writeToFile(path)) << path.toStdString();
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened and an empty one give the same result, so a test that must tell
    // them apart has to check for existence itself.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    // Comes before the limit is lowered, because the signal's default action would end the test
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_old);
    // Only the soft limit changes. The hard limit is copied along, so the destructor can raise the
    // soft one again without privileges.
    rlimit limit = m_old;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_old);
}
