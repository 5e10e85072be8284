// Saving documents: which writer a name picks, the name asked for a new
// bundle, names that do not exist yet for the chair's program, the module
// list as CSV, and saves that fail part way (a file-size limit) leaving the
// old file exactly as it was and nothing beside it.
#include "DocumentFiles.h"

#include "tests/common/system/SystemTestSupport.h"
#include "tests/engine/ConnectedChair.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"

#include "KivoCommon/bundle/Bundle.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

constexpr int Dealer = 16;
const Kivo::PId Visible(0x00000A, 1, false);
const QByteArray Bom("\xEF\xBB\xBF");

// A bundle of one sample configuration in the engine's list; its handle.
uint addSampleBundle(EngineRig& rig)
{
    uint handle = 0;
    rig.runTask([&](KivoEngine* e) {
        ASSERT_TRUE(e->newBundle(&handle));
        const auto set = KivoTest::populatedSet(KivoTest::sampleChairNapiTable(), KivoTest::sampleChairOptions());
        ASSERT_TRUE(e->getBundle(handle)->addConfiguration(set));
    });
    return handle;
}

} // namespace

TEST(EngineSave, OnlyALowerCaseCsvEndingExportsTheParameters)
{
    KivoTest::AccessLevelScope level(Dealer);
    EngineRig rig;
    QTemporaryDir folder;
    const struct
    {
        const char* name;
        bool csv;
    } cases[] = {{"program.CSV", false}, {"program.csv", true}, {"program.kci", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto document = addSampleDocument(rig);
        const QString path = folder.filePath(QString::fromLatin1(c.name));
        const auto outcome = rig.runSteps([&](KivoEngine* e) { e->saveAs(document->handle(), path); });
        ASSERT_FALSE(outcome.failed) << outcome.code;
        const QByteArray bytes = fileBytes(path);
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_EQ(bytes.startsWith(Bom), c.csv);
        if (c.csv) {
            // An export changes nothing of the document.
            EXPECT_TRUE(document->path().isEmpty());
            continue;
        }
        const auto reread = Kivo::System::create();
        ASSERT_TRUE(reread->openFile(path));
        EXPECT_TRUE(reread->parameterSet());
        // The document now is that file: a later save goes there.
        EXPECT_EQ(document->path(), path);
    }
}

TEST(EngineSave, ANewBundleAsksForANameAndIsNeverSavedWithPrimaryZero)
{
    EngineRig rig;
    QTemporaryDir folder;
    const uint handle = addSampleBundle(rig);
    rig.runTask([&](KivoEngine* e) { e->getBundle(handle)->setPrimaryConfigId(0); });

    // Command-line mode answers the name request with nothing: cancelled.
    auto outcome = rig.runSteps([&](KivoEngine* e) { e->save(handle); });
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.code, EngineError::OperationCancelled);
    EXPECT_TRUE(folderEntries(folder.path()).isEmpty());

    const QString path = folder.filePath(QStringLiteral("chairs.kcb"));
    rig.runTask([](KivoEngine* e) { e->unsetCliMode(); });
    rig.answerDialogs(DialogAnswers{{}, QUrl::fromLocalFile(path).toString()});
    outcome = rig.runSteps([&](KivoEngine* e) { e->save(handle); });
    ASSERT_FALSE(outcome.failed) << outcome.code;
    EXPECT_EQ(rig.count(QStringLiteral("saveFileNameRequest")), 1);
    Kivo::Bundle reread;
    ASSERT_TRUE(reread.loadFromFile(path).ok());
    EXPECT_EQ(reread.primaryConfigId(), 1);
    EXPECT_EQ(reread.configs().size(), 1u);

    // Saved once, it keeps its name.
    outcome = rig.runSteps([&](KivoEngine* e) { e->save(handle); });
    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(rig.count(QStringLiteral("saveFileNameRequest")), 1);
}

TEST(EngineSave, AHandleOfNoDocumentFailsEachSaveWithItsOwnCode)
{
    EngineRig rig;
    const auto save = rig.runSteps([](KivoEngine* e) { e->save(4242); });
    EXPECT_EQ(save.code, EngineError::GenericOperationError);
    const auto saveAs = rig.runSteps([](KivoEngine* e) { e->saveAs(4242, QStringLiteral("/tmp/x.kci")); });
    EXPECT_EQ(saveAs.code, EngineError::FileSaveFailed);
    EXPECT_EQ(saveAs.data.toString(), QStringLiteral("/tmp/x.kci"));
}

// Every writer goes through a file beside the target that is renamed into
// place: a write cut short by the file-size limit keeps the old file.
TEST(EngineSave, ASaveCutShortLeavesTheOldFileByteForByteAndNothingBeside)
{
    KivoTest::AccessLevelScope level(Dealer);
    EngineRig rig;
    const struct
    {
        const char* what;
        const char* name;
        bool bundle;
    } cases[] = {
        {"an image", "program.kci", false},
        {"a parameter export", "program.csv", false},
        {"a bundle", "chairs.kcb", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const QString path = folder.filePath(QString::fromLatin1(c.name));
        const uint handle = c.bundle ? addSampleBundle(rig) : addSampleDocument(rig)->handle();
        ASSERT_FALSE(rig.runSteps([&](KivoEngine* e) { e->saveAs(handle, path); }).failed);
        const QByteArray before = fileBytes(path);
        ASSERT_GT(before.size(), 4096);
        const QStringList entries = folderEntries(folder.path());

        EngineRig::TaskOutcome outcome;
        {
            FileSizeLimit limit(2048);
            outcome = rig.runSteps([&](KivoEngine* e) { e->saveAs(handle, path); });
        }
        EXPECT_TRUE(outcome.failed);
        EXPECT_EQ(outcome.code, EngineError::FileSaveFailed);
        EXPECT_EQ(outcome.data.toString(), path);
        EXPECT_TRUE(fileBytes(path) == before);
        EXPECT_EQ(folderEntries(folder.path()), entries);
    }
}

// A save puts a regular file of its own in the target's place: a FIFO or a
// device there, or a link (which would lead it into another folder), is
// left as it was and the save fails; so does an export over the document's
// own file.
TEST(EngineSave, ATargetThatIsNoRegularFileOrALinkOrTheDocumentItselfIsLeftAlone)
{
    KivoTest::AccessLevelScope level(Dealer);
    EngineRig rig;
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("outside.kci"));
    {
        QFile file(outside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    const auto document = addSampleDocument(rig);
    const QString own = folder.filePath(QStringLiteral("own.CSV")); // an image, by its ending
    ASSERT_FALSE(rig.runSteps([&](KivoEngine* e) { e->saveAs(document->handle(), own); }).failed);
    const QByteArray ownBytes = fileBytes(own);
    const auto fifo = [&folder](const char* name) {
        const QString path = folder.filePath(QLatin1String(name));
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return path;
    };
    const QString link = folder.filePath(QStringLiteral("link.kci"));
    ASSERT_TRUE(QFile::link(outside, link));
    const QString csvLink = folder.filePath(QStringLiteral("link.csv"));
    ASSERT_TRUE(QFile::link(outside, csvLink));
    enum Action { SaveAs, ExportCsv, ExtractStrings };
    const struct
    {
        const char* what;
        QString target;
        Action action;
    } cases[] = {
        {"a FIFO for an image", fifo("fifo.kci"), SaveAs},
        {"a FIFO for an export", fifo("fifo.csv"), SaveAs},
        {"a FIFO for the texts to translate", fifo("texts.csv"), ExtractStrings},
        {"a link for an image", link, SaveAs},
        {"a link for an export", csvLink, SaveAs},
        {"a link for the texts to translate", csvLink, ExtractStrings},
        {"the document's own file for an export", own, ExportCsv},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QFileInfo before(c.target);
        bool extracted = true;
        const auto outcome = rig.runSteps([&](KivoEngine* e) {
            if (c.action == ExportCsv)
                e->exportCSV(document->handle(), QStringLiteral("parameters"), c.target, Dealer);
            else if (c.action == SaveAs)
                e->saveAs(document->handle(), c.target);
            else
                extracted = e->extractStrings(document->handle(), c.target);
        });
        if (c.action == ExtractStrings) {
            EXPECT_FALSE(extracted);
        } else {
            EXPECT_TRUE(outcome.failed);
            EXPECT_EQ(outcome.code, EngineError::FileSaveFailed);
            EXPECT_EQ(outcome.data.toString(), c.target);
        }
        const QFileInfo after(c.target);
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        EXPECT_EQ(after.isFile(), before.isFile());
    }
    EXPECT_EQ(fileBytes(outside), QByteArray("kept"));
    EXPECT_EQ(fileBytes(own), ownBytes);
    EXPECT_EQ(document->path(), own);
}

// The chair's document saved under a name stays the chair's (a later save
// asks again); the program goes to a name that does not exist yet.
TEST(EngineSaveRemote, TheChairsProgramGoesToTheFirstFreeNameAndStaysTheChairs)
{
    ConnectedChair session;
    ASSERT_TRUE(session.begin());
    const Outcome read = session.run([](KivoEngine* e) { return e->read(e->remoteSystem()->handle()); });
    ASSERT_TRUE(read.result) << read.code;
    session.settle();
    QTemporaryDir folder;
    writeSampleImage(folder.filePath(QStringLiteral("chair.kci")));
    writeSampleImage(folder.filePath(QStringLiteral("chair (1).kci")));
    const QByteArray first = fileBytes(folder.filePath(QStringLiteral("chair.kci")));

    const Outcome saved
        = session.run([&](KivoEngine* e) { return e->saveRemoteToFile(folder.filePath(QStringLiteral("chair.kci"))); });
    ASSERT_TRUE(saved.result) << saved.code;
    const QString expected = folder.filePath(QStringLiteral("chair (2).kci"));
    EXPECT_EQ(session.rig.count(QStringLiteral("message %1").arg(expected)), 1);
    EXPECT_TRUE(QFile::exists(expected));
    EXPECT_TRUE(fileBytes(folder.filePath(QStringLiteral("chair.kci"))) == first);
    const auto remote = session.remote();
    ASSERT_TRUE(remote);
    EXPECT_FALSE(remote->isFile());
    EXPECT_TRUE(remote->path().isEmpty());
    EXPECT_EQ(session.rig.engine().documents().front(), remote);
}

TEST(EngineSaveRemote, WithoutAChairNothingIsSavedAndTheTaskSaysNotConnected)
{
    EngineRig rig;
    QTemporaryDir folder;
    const std::function<void(KivoEngine*)> saves[] = {
        [&](KivoEngine* e) { e->saveRemoteToFile(folder.filePath(QStringLiteral("chair.kci"))); },
        [&](KivoEngine* e) { e->saveRemoteModuleInfoToFile(folder.filePath(QStringLiteral("modules.csv"))); },
    };
    for (const auto& save : saves) {
        const auto outcome = rig.runSteps(save);
        EXPECT_TRUE(outcome.failed);
        EXPECT_EQ(outcome.code, EngineError::WriteFailedNotConnected);
    }
    EXPECT_TRUE(folderEntries(folder.path()).isEmpty());
}

// The module list: the heading, one line per module, chair text quoted
// only where it would break the row, and guarded against formulas unless
// the setting is off.
TEST(EngineSaveRemote, TheModuleListQuotesAndGuardsTheChairsText)
{
    ConnectedChair session;
    ASSERT_TRUE(session.begin());
    // A module whose type the database does not know: its name is the
    // chair's own description.
    session.rig.runTask([](KivoEngine* e) {
        auto record = std::make_shared<Kivo::AppVersions>(*KivoTest::versions(
            977, {KivoTest::appSlot(2, 7, {3, 4, 0, 17}), KivoTest::appSlot(3, 12, {1, 2, 0, 5})}, 2));
        record->description = QStringLiteral("=1+2,\"x\"\nq");
        record->hardwareVersionMajor = 3;
        record->hardwareVersionMinor = 7;
        e->remoteSystem()->addNode(std::make_shared<Kivo::Node>(KivoTest::identity(9, 90009), record));
    });

    const struct
    {
        bool guard;
        const char* name;
    } cases[] = {{true, "\"'=1+2,\"\"x\"\"\nq\""}, {false, "\"=1+2,\"\"x\"\"\nq\""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.guard);
        QSettings().setValue(QStringLiteral("Export/CsvFormulaGuard"), c.guard);
        QTemporaryDir folder;
        const QString asked = folder.filePath(QStringLiteral("modules.csv"));
        const Outcome saved = session.run([&](KivoEngine* e) { return e->saveRemoteModuleInfoToFile(asked); });
        ASSERT_TRUE(saved.result) << saved.code;
        EXPECT_EQ(session.rig.count(QStringLiteral("message %1").arg(asked)), 1);
        const QString text = QString::fromUtf8(fileBytes(asked));
        const QStringList lines = text.split(QLatin1Char('\n'));
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines.front(), QStringLiteral("hardware_variant,serial_number,hardware_version,firmware_versions"));
        // One line per module, in the system's order; the odd one last.
        std::vector<std::shared_ptr<Kivo::Node>> nodes;
        session.rig.runTask([&](KivoEngine* e) { nodes = e->remoteSystem()->nodes()->items; });
        EXPECT_EQ(lines.size(), int(nodes.size()) + 3); // heading, modules, the break inside the name, the end
        const int at = text.indexOf(QString::fromLatin1(c.name));
        ASSERT_GE(at, 0) << text.toStdString();
        const QString rest = text.mid(at + int(strlen(c.name)));
        const QStringList fields = rest.left(rest.indexOf(QLatin1Char('\n'))).split(QLatin1Char(','));
        ASSERT_EQ(fields.size(), 5) << rest.toStdString();
        EXPECT_EQ(fields.at(1), nodes.back()->serialNumberText());
        EXPECT_EQ(fields.at(2), QStringLiteral("3.7"));
        EXPECT_EQ(fields.mid(3), nodes.back()->firmwareVersionTextsPlain());
    }
    QSettings().remove(QStringLiteral("Export/CsvFormulaGuard"));
}
