// Configuration images opened as documents: what each kind of file becomes,
// the same file opened twice, the notifications and codes of a troubled
// program, the hand-over from outside behind the user-interface lock, and
// the reload of a document's own set. The images are written by the
// system's own writer from the chair-value generator's sample program.
#include "tests/engine/EngineRig.h"

#include "tests/common/system/SystemTestSupport.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"

#include "engine/core/UILock.h"

#include "KivoCommon/files/KivoKCI.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

constexpr int Dealer = 16;
// A scalar the dealer may edit, and a plain blob the store counts by length.
constexpr uint32_t EditableScalar = 0x0100000A;
constexpr uint32_t FreeBlob = 0x01800002;

struct Opened
{
    bool ok = false;
    int code = 0;
    QVariant data;
    QVariant result;
    uint handle = 0;
    size_t documents = 0;
};

class EngineOpen : public ::testing::Test
{
protected:
    EngineOpen()
        : level(Dealer)
    {
        rig.answerDialogs({});
    }

    // The sample program as an image, with the rows' values changed first.
    QString writeImage(const QString& name, const std::function<void(QVariantHash&)>& edit = {},
                       const KivoComms::Blobs::NapiTableData& table = KivoTest::sampleChairNapiTable())
    {
        const auto system = Kivo::System::create();
        system->setParameterSet(KivoTest::populatedSet(table));
        QVariantHash tables = system->toDict();
        if (edit)
            edit(tables);
        const QString path = folder.filePath(name);
        KivoKCI image;
        EXPECT_TRUE(image.writeTables(tables));
        EXPECT_TRUE(image.saveAs(path));
        return path;
    }

    static void setRow(QVariantHash& tables, const char* table, uint32_t id, const QVariant& value)
    {
        QVariantList rows = tables.value(QLatin1String(table)).toList();
        for (QVariant& row : rows) {
            QVariantHash hash = row.toHash();
            if (hash.value(QStringLiteral("id")).toUInt() == id)
                hash.insert(QStringLiteral("value"), value);
            row = hash;
        }
        tables.insert(QLatin1String(table), rows);
    }

    Opened open(const std::function<bool(KivoEngine*, uint*)>& call)
    {
        Opened outcome;
        rig.runTask([&](KivoEngine* e) {
            e->setTaskResult(QStringLiteral("before"));
            outcome.ok = call(e, &outcome.handle);
            outcome.code = e->taskErrorCode();
            outcome.data = e->taskErrorData();
            outcome.result = e->taskResult();
            outcome.documents = e->documents().size();
        });
        return outcome;
    }

    Opened open(const QString& fname, bool treatInvalidAsError = false)
    {
        return open([&](KivoEngine* e, uint* handle) { return e->open(fname, handle, treatInvalidAsError); });
    }

    KivoTest::AccessLevelScope level;
    EngineRig rig;
    QTemporaryDir folder;
};

} // namespace

TEST_F(EngineOpen, AnImageBecomesADocumentOnceAndItsKindFollowsTheSystemName)
{
    const QString path = writeImage(QStringLiteral("chair.kci"));
    const Opened first = open(path);
    ASSERT_TRUE(first.ok) << first.code;
    EXPECT_EQ(first.result.toLongLong(), qint64(first.handle));
    EXPECT_EQ(first.documents, 2u);
    EXPECT_EQ(rig.count(QStringLiteral("opened %1").arg(first.handle)), 1);
    const auto document = rig.engine().getSystem(first.handle);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->systemKind(), CommonDefs::KivoSystem);
    ASSERT_TRUE(document->parameterSet());
    EXPECT_TRUE(document->treeSource());

    // The same path, plainly or as a local-file URL: the same document,
    // announced again, the task result left as it was.
    for (const QString& again : {path, QUrl::fromLocalFile(path).toString()}) {
        SCOPED_TRACE(again.toStdString());
        const Opened second = open(again);
        EXPECT_TRUE(second.ok);
        EXPECT_EQ(second.handle, first.handle);
        EXPECT_EQ(second.result.toString(), QStringLiteral("before"));
        EXPECT_EQ(second.documents, 2u);
    }
    EXPECT_EQ(rig.count(QStringLiteral("opened %1").arg(first.handle)), 3);

    // Without the system-name parameter the program is of the register family;
    // this one is not well formed for the engine's program model, so the open
    // fails and leaves no document.
    KivoComms::Blobs::NapiTableData registerTable;
    registerTable.version = 1;
    registerTable.vectors.push_back({{KivoComms::Blobs::NapiName(41), 1}});
    const Opened family = open(writeImage(QStringLiteral("registers.kci"), {}, registerTable));
    EXPECT_EQ(family.code, EngineError::FileIsIncompatible);
    EXPECT_EQ(family.documents, 2u);
    EXPECT_EQ(family.handle, 0u);
}

TEST_F(EngineOpen, MissingAndBrokenFilesFailWithTheirPath)
{
    const QString missing = folder.filePath(QStringLiteral("missing.kci"));
    const Opened none = open(missing);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.code, EngineError::FileDoesNotExist);
    EXPECT_EQ(none.data.toString(), QDir::toNativeSeparators(missing));
    EXPECT_EQ(none.documents, 1u);

    const QString broken = folder.filePath(QStringLiteral("broken.kci"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is no configuration image");
    file.close();
    // No document of it, and nothing announced: opened again, it is read again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        const Opened refused = open(broken);
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.code, EngineError::FileIsIncompatible);
        EXPECT_EQ(refused.data.toString(), QDir::toNativeSeparators(broken));
        EXPECT_EQ(refused.documents, 1u);
        EXPECT_EQ(refused.handle, 0u);
    }
    for (const QString& line : rig.log())
        EXPECT_FALSE(line.startsWith(QLatin1String("opened "))) << line.toStdString();
}

TEST_F(EngineOpen, ATroubledProgramIsToldAndFailsOnlyWhenAskedTo)
{
    const QString invalid = writeImage(QStringLiteral("invalid.kci"), [](QVariantHash& tables) {
        setRow(tables, "scalar", EditableScalar, QVariant(qint64(0x7FFFFFFF)));
    });
    const QString big = writeImage(QStringLiteral("big.kci"), [](QVariantHash& tables) {
        setRow(tables, "blob", FreeBlob, QByteArray(60000, 'k'));
    });
    const struct
    {
        const char* what;
        QString path;
        bool treatInvalidAsError;
        bool ok;
        int code;
        const char* notification;
    } cases[] = {
        {"invalid, editable", invalid, false, true, 0, "KivoEngine.configuration.invalid_on_load.title"},
        {"invalid, editable, as an error", invalid, true, false, EngineError::FileIsIncompatible,
         "KivoEngine.configuration.invalid_on_load.title"},
        {"oversized", big, false, true, 0, "gui.error.config_too_big.title"},
        {"oversized, as an error", big, true, false, EngineError::OversizedConfig, "gui.error.config_too_big.title"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EngineRig local;
        local.engine().setCliMode(false);
        local.answerDialogs({});
        const int notes = local.count(QStringLiteral("notification %1").arg(c.notification));
        Opened outcome;
        local.runTask([&](KivoEngine* e) {
            outcome.ok = e->open(c.path, &outcome.handle, c.treatInvalidAsError);
            outcome.code = e->taskErrorCode();
            outcome.data = e->taskErrorData();
            outcome.documents = e->documents().size();
        });
        EXPECT_EQ(outcome.ok, c.ok);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(outcome.data.toString(), c.code ? c.path : QString());
        // A refused file leaves no document.
        EXPECT_EQ(outcome.documents, c.ok ? 2u : 1u);
        EXPECT_EQ(local.count(QStringLiteral("notification %1").arg(c.notification)), notes + 1);
        EXPECT_EQ(outcome.handle != 0, c.ok);
        if (c.ok) {
            EXPECT_EQ(local.count(QStringLiteral("opened %1").arg(outcome.handle)), 1);
        }
    }
    // The invalid parameters' names go to the command line.
    std::shared_ptr<Kivo::ParameterSet> set;
    uint handle = 0;
    rig.runTask([&](KivoEngine* e) {
        e->open(invalid, &handle, false);
        set = e->parameterSet(handle);
    });
    ASSERT_TRUE(set);
    ASSERT_EQ(set->invalidParameters().size(), 1u);
    EXPECT_EQ(rig.count(QStringLiteral("message %1").arg(set->invalidParameters().inOrder().front()->name())), 1);
}

TEST_F(EngineOpen, AFileHandedOverFromOutsideOpensOnlyWhenItIsADocumentAndTheLockIsFree)
{
    const QString good = writeImage(QStringLiteral("handed.kci"));
    const QString other = folder.filePath(QStringLiteral("notes.txt"));
    QFile::copy(good, other);
    const QString directory = folder.filePath(QStringLiteral("folder.kci"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.kci")));
    const QString device = folder.filePath(QStringLiteral("device.kci"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), device));
    const struct
    {
        const char* what;
        QString path;
        int code;
    } refused[] = {
        {"no such file", folder.filePath(QStringLiteral("none.kci")), EngineError::FileDoesNotExist},
        {"a folder", directory, EngineError::FileIsIncompatible},
        {"another kind of file", other, EngineError::FileIsIncompatible},
        {"a link to a device", device, EngineError::FileIsIncompatible},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        const Opened outcome = open([&](KivoEngine* e, uint*) { return e->openWithLock(c.path); });
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(outcome.documents, 1u);
    }

    // Someone else holds the lock: nothing opens, and nothing is reported.
    UILock dialog;
    ASSERT_TRUE(dialog.tryLock(QStringLiteral("dialog")));
    const Opened locked = open([&](KivoEngine* e, uint*) { return e->openWithLock(good); });
    EXPECT_TRUE(locked.ok);
    EXPECT_EQ(locked.code, EngineError::SilentAbort);
    EXPECT_EQ(locked.documents, 1u);
    dialog.release();

    const Opened opened = open([&](KivoEngine* e, uint*) { return e->openWithLock(good); });
    EXPECT_TRUE(opened.ok) << opened.code;
    EXPECT_EQ(opened.documents, 2u);
    // The open's lock went with it.
    EXPECT_TRUE(uiLockOwner().isEmpty());
}

TEST_F(EngineOpen, AReloadInstallsAFreshCopyThatKeepsWhatWasChanged)
{
    const Opened opened = open(writeImage(QStringLiteral("reload.kci")));
    ASSERT_TRUE(opened.ok);
    std::shared_ptr<Kivo::ParameterSet> before;
    std::shared_ptr<Kivo::ParameterSet> after;
    bool unknown = true;
    bool reloaded = false;
    int code = -1;
    rig.runTask([&](KivoEngine* e) {
        e->setTaskErrorCode(EngineError::Unknown);
        unknown = e->reloadDocument(opened.handle + 100);
        code = e->taskErrorCode();
        e->clearTaskError();
        before = e->parameterSet(opened.handle);
        before->findParameter(Kivo::PId::fromFullId(EditableScalar, false))->setWordValue(Kivo::ScalarValue::fromRaw(2 << 16));
        reloaded = e->reloadDocument(opened.handle);
        after = e->parameterSet(opened.handle);
    });
    EXPECT_FALSE(unknown);
    EXPECT_EQ(code, EngineError::Unknown);
    EXPECT_TRUE(reloaded);
    ASSERT_TRUE(after);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->findParameter(Kivo::PId::fromFullId(EditableScalar, false))->wordValue().raw(), 2 << 16);
    EXPECT_EQ(after->modifiedParameters().size(), 1u);
    EXPECT_EQ(rig.count(QStringLiteral("opened %1").arg(opened.handle)), 2);
}
