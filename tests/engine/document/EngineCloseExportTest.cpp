// Closing documents (the chair's last, a cancel stops the rest) and the
// plain-file exports: CSV at no more than the user's level, the texts for
// translation, the developers' parameter dump, free file names, the log
// bundle.
#include "DocumentFiles.h"

#include "tests/common/system/SystemTestSupport.h"
#include "tests/engine/ConnectedChair.h"

#include "engine/document/ParameterDump.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/Enums.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int Dealer = 16;
constexpr int Engineering = 64;
// Sample parameters: one the dealer sees (level 16), one above (level 64).
const Kivo::PId Visible(0x00000A, 1, false);
const Kivo::PId Hidden(0x000015, 1, false);

// Makes a document count as changed, so that closing it brings up a question. Adding to the value
// found, instead of writing a constant, gives a change whatever the sample program holds;
// updateState then lets the set take the edit into account.
void markModified(Kivo::ParameterSet& set)
{
    const auto parameter = set.findParameter(Visible);
    ASSERT_TRUE(parameter);
    parameter->setWordValue(Kivo::ScalarValue::fromRaw(parameter->wordValue().raw() + 0x10000));
    set.updateState();
}

// The first blob parameter of the set that extractStrings writes, and its text.
std::shared_ptr<Kivo::Parameter> firstText(Kivo::ParameterSet& set)
{
    // Blobs with base ids 0x800000 to 0x800030, both ends included, are passed over. The NAPI
    // table's id 0x800006, which the dump test below meets as 8388614, is one of them.
    for (const auto& parameter : set.parametersOfType(Enums::DataType_Blob))
        if (parameter->pid().baseId() < 0x800000 || parameter->pid().baseId() > 0x800030)
            return parameter;
    // Callers assert on the result, since a set without such a blob gives null.
    return nullptr;
}

} // namespace

TEST(EngineClose, ClosingTheChairsDocumentDropsTheLinkAndKeepsAnEmptyFirstEntry)
{
    ConnectedChair session;
    ASSERT_TRUE(session.begin());
    // The handle is kept as a number because the document is gone from the list once it is closed,
    // while the log lines and the second close still need it.
    const uint remote = session.remote()->handle();
    const Outcome closed = session.run([remote](KivoEngine* e) { return e->close(remote); });
    EXPECT_TRUE(closed.result) << closed.code;
    const auto list = session.rig.engine().documents();
    // The list does not become empty: one null entry stays at the front. Whoever walks documents()
    // must expect it.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_FALSE(list.front());
    EXPECT_FALSE(session.rig.engine().isConnected());
    EXPECT_EQ(session.rig.count(QStringLiteral("closed %1").arg(remote)), 1);

    // Again: no document and no bundle, only the announcement.
    const Outcome again = session.run([remote](KivoEngine* e) { return e->close(remote); });
    EXPECT_TRUE(again.result);
    // The log is cumulative, so 2 means that the second close added exactly one announcement.
    EXPECT_EQ(session.rig.count(QStringLiteral("closed %1").arg(remote)), 2);
    EXPECT_EQ(session.rig.engine().documents().size(), 1u);
}

TEST(EngineClose, CloseAllGoesFromTheLastToTheChairAndStopsWhereTheUserKeepsChanges)
{
    ConnectedChair session;
    ASSERT_TRUE(session.begin());
    session.run([](KivoEngine* e) {
        e->unsetCliMode();
        return true;
    });
    // With the chair at index 0 the list is now chair, first, edited, last. Closing from the back
    // removes the last one without a question and stops at the edited one, which leaves three
    // entries with the edited document at index 2.
    const auto first = addSampleDocument(session.rig);
    const auto edited = addSampleDocument(session.rig, markModified);
    const auto last = addSampleDocument(session.rig);
    // The edited document's question is answered with cancel (1).
    session.rig.answerDialogs(DialogAnswers{{1}});
    Outcome outcome = session.run([](KivoEngine* e) { return e->closeAll(true); });
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(outcome.code, EngineError::OperationCancelled);
    auto list = session.rig.engine().documents();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.at(2), edited);
    EXPECT_EQ(session.rig.count(QStringLiteral("closed %1").arg(last->handle())), 1);
    // The chair is the final one to go, so a cancel at any file before it must leave the link up.
    EXPECT_TRUE(session.rig.engine().isConnected());

    // Without the chair: only the files go.
    session.rig.answerDialogs(DialogAnswers{{0}});
    // The edited document's question is answered with 0 this time, so the run gets past it and on
    // to the first file.
    outcome = session.run([](KivoEngine* e) { return e->closeAll(false); });
    EXPECT_TRUE(outcome.result) << outcome.code;
    list = session.rig.engine().documents();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list.front());
    EXPECT_TRUE(session.rig.engine().isConnected());
    // Picks the announcements out of the rig's log in the order they happened, over both closeAll
    // calls.
    const auto closedLines = [&] {
        std::vector<QString> lines;
        for (const QString& line : session.rig.log())
            if (line.startsWith(QLatin1String("closed ")))
                lines.push_back(line);
        return lines;
    };
    // The last document's line comes from the cancelled run, the other two from the second. The
    // edited document appears once, so the cancelled attempt did not announce it as closed.
    EXPECT_EQ(closedLines(), (std::vector<QString>{QStringLiteral("closed %1").arg(last->handle()),
                                                    QStringLiteral("closed %1").arg(edited->handle()),
                                                    QStringLiteral("closed %1").arg(first->handle())}));

    // Only the chair's document left and not to be closed: nothing to do.
    outcome = session.run([](KivoEngine* e) { return e->closeAll(false); });
    EXPECT_TRUE(outcome.result);
    EXPECT_TRUE(session.rig.engine().isConnected());
    // Now the chair is included: the link drops and the null first entry is left, the same end
    // state as closing its document by handle.
    outcome = session.run([](KivoEngine* e) { return e->closeAll(true); });
    EXPECT_TRUE(outcome.result);
    EXPECT_FALSE(session.rig.engine().isConnected());
    EXPECT_FALSE(session.rig.engine().documents().front());
}

TEST(EngineExportCsv, RefusesUnknownTablesMissingDocumentsAndUnwritableTargets)
{
    KivoTest::AccessLevelScope level(Dealer);
    EngineRig rig;
    QTemporaryDir folder;
    const auto document = addSampleDocument(rig);
    // A document that never gets a parameter set, for the row that asks for its logs.
    std::shared_ptr<Kivo::System> empty;
    rig.runTask([&](KivoEngine* e) {
        empty = Kivo::System::create();
        empty->setIsFile(true);
        e->addDocument(empty);
    });
    const QString target = folder.filePath(QStringLiteral("out.csv"));
    const QString unwritable = folder.filePath(QStringLiteral("missing/out.csv"));
    // Only the failed save carries data, namely the path it could not write. The refusals before
    // it carry an invalid QVariant, so a reader of the outcome can't count on a path there.
    const struct
    {
        const char* what;
        uint handle;
        const char* table;
        QString file;
        int code;
        QVariant data;
    } cases[] = {
        {"a table name in another case", document->handle(), "Logs", target, EngineError::GenericOperationError, {}},
        {"an unknown table", document->handle(), "statistics", target, EngineError::GenericOperationError, {}},
        {"no document", 4242, "parameters", target, EngineError::GenericOperationError, {}},
        {"logs of a document without parameters", empty->handle(), "logs", target, EngineError::GenericOperationError,
         {}},
        {"a folder that does not exist", document->handle(), "parameters", unwritable, EngineError::FileSaveFailed,
         unwritable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The failure shows in two places: exportCSV returns false inside the step, and the task's
        // outcome holds the code and data checked below.
        const auto outcome = rig.runSteps([&](KivoEngine* e) {
            EXPECT_FALSE(e->exportCSV(c.handle, QString::fromLatin1(c.table), c.file, Dealer));
        });
        EXPECT_TRUE(outcome.failed);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(outcome.data, c.data);
        // The rows share one target, and the successful export at the end writes to it as well, so
        // no refused row may leave a file behind.
        EXPECT_FALSE(QFile::exists(c.file));
    }
    // The counterpart to the first row: the same table name in lower case, on a document with
    // parameters, is accepted.
    const auto logs = rig.runSteps([&](KivoEngine* e) { e->exportCSV(document->handle(), "logs", target, Dealer); });
    EXPECT_FALSE(logs.failed) << logs.code;
    // The finished export announces its path. A count of 1 also shows that none of the refused
    // rows with this target did so.
    EXPECT_EQ(rig.count(QStringLiteral("message %1").arg(target)), 1);
}

// The level the caller names is a wish: a dealer asking for more gets the
// dealer's export.
TEST(EngineExportCsv, NeverExportsAboveTheCurrentLevel)
{
    EngineRig rig;
    QTemporaryDir folder;
    QString hiddenName;
    const auto document = addSampleDocument(rig, [&](Kivo::ParameterSet& set) {
        hiddenName = set.findParameter(Hidden)->name();
    });
    // An empty name would make the test meaningless, because every text contains the empty string.
    ASSERT_FALSE(hiddenName.isEmpty());
    // The lower of the two levels wins. Dealer 16 asking for 64 gets 16 and misses the parameter
    // of level 64; 64 asking for 64 shows it; 64 asking for 16 misses it again, so a smaller wish
    // is respected.
    const struct
    {
        int current;
        int asked;
        bool hiddenShown;
    } cases[] = {{Dealer, Engineering, false}, {Engineering, Engineering, true}, {Engineering, Dealer, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.current << " asks " << c.asked);
        KivoTest::AccessLevelScope level(c.current);
        // One file for each row, such as 16-64.csv, so a row can't pass on what an earlier one
        // wrote.
        const QString path = folder.filePath(QStringLiteral("%1-%2.csv").arg(c.current).arg(c.asked));
        const auto outcome
            = rig.runSteps([&](KivoEngine* e) { e->exportCSV(document->handle(), "parameters", path, c.asked); });
        ASSERT_FALSE(outcome.failed) << outcome.code;
        EXPECT_EQ(QString::fromUtf8(fileBytes(path)).contains(hiddenName), c.hiddenShown);
    }
}

// The chair's texts may start like a formula: the export guards them
// unless the setting is off.
TEST(EngineExportCsv, GuardsTextsThatStartLikeAFormulaUnlessSwitchedOff)
{
    KivoTest::AccessLevelScope level(Engineering);
    EngineRig rig;
    QTemporaryDir folder;
    QString shown;
    const auto document = addSampleDocument(rig, [&](Kivo::ParameterSet& set) {
        const auto text = firstText(set);
        ASSERT_TRUE(text);
        text->setBlobValue(QByteArrayLiteral("=1+2"));
        shown = text->displayValue();
    });
    // The display text, not the raw blob, is what the expected cells are built from. If it no
    // longer began with the equals sign, there would be nothing to guard and both rows would say
    // little.
    ASSERT_TRUE(shown.startsWith(QLatin1Char('='))) << shown.toStdString();
    // The guard is an apostrophe just inside the opening quote. For a display text of =1+2 the
    // cell is "'=1+2" with the guard and "=1+2" without it.
    const struct
    {
        bool guard;
        QString cell;
    } cases[] = {{true, QStringLiteral("\"'") + shown + QLatin1Char('"')},
                 {false, QStringLiteral("\"") + shown + QLatin1Char('"')}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.guard);
        // The same engine and document serve both rows, so the export has to pick up the setting
        // as it stands at the time of the call, not once at start.
        QSettings().setValue(QStringLiteral("Export/CsvFormulaGuard"), c.guard);
        const QString path = folder.filePath(QStringLiteral("guard-%1.csv").arg(c.guard));
        const auto outcome
            = rig.runSteps([&](KivoEngine* e) { e->exportCSV(document->handle(), "parameters", path, Engineering); });
        ASSERT_FALSE(outcome.failed) << outcome.code;
        const QString written = QString::fromUtf8(fileBytes(path));
        // The comma before and the newline after pin the cell down as the whole last column.
        // Without the comma and quote in front, the plain text would also be found inside the
        // guarded cell.
        EXPECT_TRUE(written.contains(QLatin1Char(',') + c.cell + QLatin1Char('\n'))) << written.toStdString();
    }
    // QSettings outlive the test, so the key is removed to give later tests the default again.
    QSettings().remove(QStringLiteral("Export/CsvFormulaGuard"));
}

TEST(EngineExtractStrings, WritesTheHeadingOnceAndQuotedUtf8CellsGuardedUnlessSwitchedOff)
{
    EngineRig rig;
    QTemporaryDir folder;
    // One text for all the cases: a formula's first character, quotes to be doubled, a comma that
    // must not split the cell, and a letter outside ASCII for the UTF-8 check.
    const QString text = QStringLiteral("=Fahrt \"schnell\", öffnen");
    std::shared_ptr<Kivo::Parameter> chosen;
    const auto document = addSampleDocument(rig, [&](Kivo::ParameterSet& set) {
        chosen = firstText(set);
        ASSERT_TRUE(chosen);
        chosen->setBlobValue(text.toUtf8());
    });
    // The assertion inside the edit leaves only the lambda, so the pointer is checked again here
    // before it is used.
    ASSERT_TRUE(chosen);
    const QString shown = chosen->displayValue();
    ASSERT_TRUE(shown.contains(QStringLiteral("öffnen"))) << shown.toStdString();
    const QString path = folder.filePath(QStringLiteral("strings.csv"));

    bool first = false;
    bool second = false;
    // Both calls write to the same path, the first with the guard at its default and the second
    // with it off. The second adds to the file, which is why the heading must be counted and both
    // forms of the cell are found in it.
    rig.runTask([&](KivoEngine* e) { first = e->extractStrings(document->handle(), path); });
    QSettings().setValue(QStringLiteral("Export/CsvFormulaGuard"), false);
    rig.runTask([&](KivoEngine* e) { second = e->extractStrings(document->handle(), path); });
    QSettings().remove(QStringLiteral("Export/CsvFormulaGuard"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    const QByteArray bytes = fileBytes(path);
    const QString written = QString::fromUtf8(bytes);
    EXPECT_TRUE(bytes.startsWith("original,context\n"));
    EXPECT_EQ(written.count(QStringLiteral("original,context")), 1);
    QString quoted = shown;
    // CSV doubles a quote inside a quoted cell, so "schnell" is expected as ""schnell"" in the
    // file.
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    EXPECT_EQ(written.count(QStringLiteral("\"'") + quoted + QStringLiteral("\",")), 1) << written.toStdString();
    // Anchored at the start of a line: the guarded cell has an apostrophe after its opening quote
    // and can't match here, so the one hit belongs to the second call.
    EXPECT_EQ(written.count(QStringLiteral("\n\"") + quoted + QStringLiteral("\",")), 1);
    // Every line but the heading is two quoted cells.
    const QStringList lines = written.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (int i = 1; i < lines.size(); ++i) {
        SCOPED_TRACE(lines.at(i).toStdString());
        EXPECT_TRUE(lines.at(i).startsWith(QLatin1Char('"')));
        EXPECT_TRUE(lines.at(i).endsWith(QLatin1Char('"')));
    }

    // Starts as true so that the false expected below can only come from the call.
    bool missing = true;
    rig.runTask([&](KivoEngine* e) { missing = e->extractStrings(4242, path); });
    EXPECT_FALSE(missing);
    rig.runTask([&](KivoEngine* e) {
        missing = e->extractStrings(document->handle(), folder.filePath(QStringLiteral("none/strings.csv")));
    });
    EXPECT_FALSE(missing);
}

// No key grants the Developer level: the engine refuses the dump to
// everybody else, before it looks at the document.
TEST(EngineDumpParameters, IsRefusedBelowTheDeveloperLevel)
{
    EngineRig rig;
    const auto document = addSampleDocument(rig);
    const QString path = KivoEngine::parameterDumpPath();
    // The path is the same for every run, so a dump left by an earlier one has to go first;
    // otherwise the check for a missing file at the end would prove nothing.
    QFile::remove(path);
    KivoTest::AccessLevelScope level(Engineering);
    const auto refused = rig.runSteps([&](KivoEngine* e) { e->dumpParameters(document->handle()); });
    EXPECT_TRUE(refused.failed);
    EXPECT_EQ(refused.code, EngineError::GenericOperationError);
    EXPECT_EQ(refused.text, QStringLiteral("insufficient access level"));
    EXPECT_FALSE(QFile::exists(path));
}

// At the Developer level, which the test grants itself, the engine writes the
// document's every value in clear as the dump's text lists it, an edit included.
TEST(EngineDumpParameters, AtTheDeveloperLevelWritesEveryValueOfTheDocument)
{
    EngineRig rig;
    const auto document = addSampleDocument(rig);
    const auto set = document->parameterSet();
    const QString path = KivoEngine::parameterDumpPath();
    QFile::remove(path);
    // The level is held by the AccessLevels singleton and not by a scope object, so it stays until
    // it is cleared by hand after the dump.
    AccessLevels::instance()->setKeyAccessLevelUnchecked(Enums::AccessLevel_ZaDDeveloper);
    int32_t edited = 0;
    QByteArray expected;
    // The edit, the expected text and the dump are made in this order in one step on the engine's
    // thread. Taking the expected text before the edit would make the comparison fail.
    const auto dumped = rig.runSteps([&](KivoEngine* e) {
        const auto parameter = set->findParameter(Visible);
        parameter->setWordValue(Kivo::ScalarValue::fromRaw(parameter->wordValue().raw() + 0x10000));
        edited = parameter->wordValue().raw();
        expected = ParameterDump::text(*set);
        e->dumpParameters(document->handle());
    });
    // Cleared before the first assertion that can leave the test, so a failure does not carry the
    // Developer level into the tests that follow.
    AccessLevels::instance()->clearKeyAccessLevel();
    EXPECT_FALSE(dumped.failed) << dumped.code << " " << dumped.text.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray written = file.readAll();
    EXPECT_EQ(written, expected);
    // A line is prefix, base id and raw value, so 0x00000A at prefix 1 starts with 1,10. Whole
    // lines are compared, because a plain search for the text would also hit a line such as 11,10
    // or a longer number.
    EXPECT_TRUE(written.split('\n').contains("1,10," + QByteArray::number(edited))) << written.left(400).toStdString();
    file.close();
    QFile::remove(path);
}

TEST(ParameterDump, ListsScalarsThenBlobsEachSortedWithTheNapiTableAmongTheBlobs)
{
    EngineRig rig;
    const auto document = addSampleDocument(rig);
    const auto set = document->parameterSet();
    QByteArray text;
    rig.runTask([&](KivoEngine*) { text = ParameterDump::text(*set); });
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 2);
    bool inBlobs = false;
    std::pair<uint, uint> previous{0, 0};
    int napiLines = 0;
    size_t scalars = 0;
    size_t stored = 0;
    // Virtual parameters are not counted, as the dump need not list them. The count is the lower
    // bound for the number of lines checked at the end.
    for (const auto& parameter : set->parameters())
        stored += parameter->pid().isVirtual() ? 0 : 1;
    for (const QString& line : lines) {
        const QStringList parts = line.split(QLatin1Char(','));
        ASSERT_EQ(parts.size(), 3) << line.toStdString();
        const std::pair<uint, uint> id{parts.at(0).toUInt(), parts.at(1).toUInt()};
        const auto parameter = set->findParameter(Kivo::PId(id.second, uint8_t(id.first), false));
        // A line whose id the set does not know is taken for a blob, which lets the NAPI table
        // through even if no parameter stands for it.
        const bool blob = !parameter || parameter->metaData().dataType == Enums::DataType_Blob;
        // The blobs have an order of their own that starts again at the lowest id, so the previous
        // id is reset once, at the change from scalars to blobs.
        if (blob && !inBlobs) {
            inBlobs = true;
            previous = {0, 0};
        }
        ASSERT_EQ(blob, inBlobs) << "a scalar after the blobs: " << line.toStdString();
        // Pairs compare by prefix first and then by base id: 1,900 comes before 2,5.
        EXPECT_LE(previous, id) << line.toStdString();
        previous = id;
        if (!blob) {
            bool isNumber = false;
            EXPECT_EQ(parts.at(2).toInt(&isNumber), parameter->wordValue().raw());
            EXPECT_TRUE(isNumber) << line.toStdString();
            ++scalars;
        } else if (id == std::pair<uint, uint>{1, 8388614}) {
            // 8388614 is 0x800006. This line is checked against the table encoded by the set, not
            // against a parameter's blob value.
            ++napiLines;
            EXPECT_EQ(QByteArray::fromBase64(parts.at(2).toLatin1()), set->napiTable().encode());
        } else {
            EXPECT_EQ(QByteArray::fromBase64(parts.at(2).toLatin1()), parameter->blobValue());
        }
    }
    EXPECT_GT(scalars, 0u);
    EXPECT_EQ(napiLines, 1);
    // At least, not exactly: the dump may hold lines beyond the stored parameters.
    EXPECT_GE(size_t(lines.size()), stored);

    // A dump that cannot be written fails and leaves nothing.
    QTemporaryDir folder;
    // A folder already has the name of the dump, so the file can't be put there whatever rights
    // the test runs with.
    const QString busy = folder.filePath(QStringLiteral("dump.dat"));
    ASSERT_TRUE(QDir().mkpath(busy));
    bool written = true;
    rig.runTask([&](KivoEngine*) { written = ParameterDump::write(busy, *set); });
    EXPECT_FALSE(written);
    {
        // With room for only 64 bytes the write fails because of the size and not the path. The
        // braces end the limit before anything else is written, since it holds for the whole
        // process.
        FileSizeLimit limit(64);
        rig.runTask([&](KivoEngine*) { written = ParameterDump::write(folder.filePath(QStringLiteral("cut.dat")), *set); });
    }
    EXPECT_FALSE(written);
    // Only the folder made above is left: no cut-off dump and, as hidden names are listed too, no
    // temporary file.
    EXPECT_EQ(folderEntries(folder.path()), QStringList{QStringLiteral("dump.dat")});
}

TEST(EngineUniqueFilename, TakesTheFirstFreeNameAndKeepsAllButTheLastSuffix)
{
    EngineRig rig;
    QTemporaryDir folder;
    const QDir dir(folder.path());
    // Only the last suffix is replaced by the extension, and the number goes in front of it. For
    // a.b.kci with csv the first try is a.b.csv; that exists, so the result is a.b (1).csv. A name
    // without a suffix simply gets the extension.
    const struct
    {
        const char* given;
        const char* extension;
        std::vector<const char*> existing;
        const char* expected;
    } cases[] = {
        {"chair.kci", "kci", {}, "chair.kci"},
        {"chair.kci", "kci", {"chair.kci"}, "chair (1).kci"},
        {"chair.kci", "kci", {"chair.kci", "chair (1).kci"}, "chair (2).kci"},
        {"a.b.kci", "kci", {}, "a.b.kci"},
        {"a.b.kci", "csv", {"a.b.csv"}, "a.b (1).csv"},
        {"chair", "kci", {}, "chair.kci"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        // A fresh folder for each row, as the files created for one would otherwise count as taken
        // names in the next.
        QTemporaryDir inner(dir.filePath(QStringLiteral("case-XXXXXX")));
        for (const char* name : c.existing) {
            QFile file(QDir(inner.path()).filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        QString name;
        rig.runTask([&](KivoEngine* e) {
            name = e->getUniqueFilename(QDir(inner.path()).filePath(QString::fromLatin1(c.given)),
                                        QString::fromLatin1(c.extension));
        });
        EXPECT_EQ(name, QDir(inner.path()).filePath(QString::fromLatin1(c.expected)));
    }
}

TEST(EngineExportLogs, AnEmptyNameFromTheLogServiceFailsTheTaskInBoundedTime)
{
    EngineRig rig;
    // The log service is not running here and has no files to export: it
    // answers with an empty name at once.
    QElapsedTimer elapsed;
    elapsed.start();
    const auto outcome = rig.runSteps([](KivoEngine* e) { e->exportLogs(); });
    // Finishing below the limit shows that the empty answer itself ended the task, not the wait
    // running out.
    EXPECT_LT(elapsed.elapsed(), KivoEngine::ExportLogsLimitMs);
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.result.toString(), QString());
}
