// Text substitution through the engine: a language table from a file, its
// texts put into a document's, a set's or the open bundle's text
// parameters, and what the command line is told.
#include "tests/engine/edit/EditRig.h"

#include "tests/fixtures/chair/ChairValueGenerator.h"

#include "KivoCommon/bundle/Bundle.h"
#include "KivoCommon/kivoparams/kinds/NameBlob.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Kivo::PId;

// Texts of the sample program: two on the home page, a motion's name (its
// own page context), one the program keeps for itself.
const PId HomeName(0x800004, 1, false);
const PId HomeText(0x800009, 1, false);
const PId MotionName(0x80002B, 1, false);
const PId OtherText(0x800031, 1, false);
const PId KeptText(0x800002, 1, false);
// The sample's text parameters that are not kept (21 less 8).
constexpr int CountedTexts = 13;

const char* const Table = "original,context,fr,de\n"
                          "Drive,Home,Conduite,Fahren\n"
                          "Drive,,Conduite,Antrieb\n"
                          "\"Seat, front\",Home,\"Siège, avant\",\"Sitz, vorn\"\n";

class EngineSubstitution : public ::testing::Test
{
protected:
    QString file(const QString& name, const QByteArray& content)
    {
        const QString path = folder.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        return path;
    }

    static std::shared_ptr<Kivo::ParameterSet> program()
    {
        const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::populatedSet(KivoTest::sampleChairNapiTable());
        const std::pair<PId, const char*> texts[] = {{HomeName, "Drive"},
                                                     {HomeText, "Seat, front"},
                                                     {MotionName, "Drive"},
                                                     {OtherText, "Unmatched"},
                                                     {KeptText, "Drive"}};
        for (const auto& [id, text] : texts)
            set->findParameter(id)->setBlobValue(QByteArray(text));
        return set;
    }

    static QString text(const std::shared_ptr<Kivo::ParameterSet>& set, PId id)
    {
        return Kivo::textFromBlob(set->findParameter(id)->blobValue());
    }

    bool load(const QString& path, const QString& column, QString* console = nullptr)
    {
        bool loaded = false;
        edit.run([&](KivoEngine* e) { loaded = e->setSubstitutionMapping(path, column, false); }, console);
        return loaded;
    }

    EditRig edit;
    QTemporaryDir folder;
};

} // namespace

TEST_F(EngineSubstitution, ADocumentTakesTheTargetTextsAndItsOwnContextWins)
{
    QString console;
    ASSERT_TRUE(load(file(QStringLiteral("de.csv"), Table), QStringLiteral("DE"), &console));
    EXPECT_EQ(console, QStringLiteral("\nLoaded 3 strings for substitution into \"DE\".\n"));
    const uint handle = edit.addDocument(program);
    const EngineRig::TaskOutcome outcome =
        edit.run([&](KivoEngine* e) { e->substituteStrings(size_t(handle), true); }, &console);
    EXPECT_FALSE(outcome.failed);
    const std::shared_ptr<Kivo::ParameterSet> set = edit.set(handle);
    EXPECT_EQ(text(set, HomeName), QStringLiteral("Fahren"));
    EXPECT_EQ(text(set, MotionName), QStringLiteral("Antrieb"));
    EXPECT_EQ(text(set, HomeText), QStringLiteral("Sitz, vorn"));
    EXPECT_EQ(text(set, OtherText), QStringLiteral("Unmatched"));
    EXPECT_EQ(text(set, KeptText), QStringLiteral("Drive"));
    EXPECT_TRUE(console.contains(QStringLiteral("\nFound no match for \"Unmatched\" which has context \"Home\"")))
        << console.toStdString();
    EXPECT_TRUE(console.endsWith(QStringLiteral("\nSubstituted text for 3/%1 parameters.\n").arg(CountedTexts)))
        << console.toStdString();
}

TEST_F(EngineSubstitution, AnUnknownContextNameMatchesEveryContext)
{
    QString console;
    ASSERT_TRUE(load(file(QStringLiteral("de.csv"), "en,context,de\nDrive,home,Fahren\n"), QStringLiteral("de"),
                     &console));
    EXPECT_TRUE(console.startsWith(QStringLiteral("home is not a known context, leaving context as empty.\n")));
    const uint handle = edit.addDocument(program);
    edit.run([&](KivoEngine* e) { e->substituteStrings(size_t(handle), false); }, &console);
    EXPECT_EQ(text(edit.set(handle), HomeName), QStringLiteral("Fahren"));
    EXPECT_EQ(text(edit.set(handle), MotionName), QStringLiteral("Fahren"));
    EXPECT_EQ(console, QStringLiteral("\nSubstituted text for 2/%1 parameters.\n").arg(CountedTexts));
}

TEST_F(EngineSubstitution, ATextLongerThanTheParameterTakesIsCutBetweenCharacters)
{
    const QString umlauts(30, QChar(0x00FC)); // 60 bytes of UTF-8
    ASSERT_TRUE(load(file(QStringLiteral("long.csv"), QStringLiteral("en,de\nUnmatched,%1\n").arg(umlauts).toUtf8()),
                     QStringLiteral("de")));
    const uint handle = edit.addDocument(program);
    QString console;
    edit.run([&](KivoEngine* e) { e->substituteStrings(size_t(handle), false); }, &console);
    const QByteArray stored = edit.set(handle)->findParameter(OtherText)->blobValue();
    EXPECT_EQ(stored, QString(28, QChar(0x00FC)).toUtf8());
    EXPECT_TRUE(console.contains(QStringLiteral("cut to 56 bytes"))) << console.toStdString();
}

TEST_F(EngineSubstitution, FileAndDocumentFaultsAreReported)
{
    QString console;
    const QString missing = folder.filePath(QStringLiteral("none.csv"));
    EXPECT_FALSE(load(missing, QStringLiteral("de"), &console));
    EXPECT_EQ(console, QStringLiteral("Unable to open the language substitution file \"%1\"\n").arg(missing));
    EXPECT_FALSE(load(file(QStringLiteral("empty.csv"), QByteArray()), QStringLiteral("de"), &console));
    EXPECT_EQ(console, QStringLiteral("Language substitution column names cannot be empty\n"));

    // Nothing loaded: a document is left alone, a bundle is not looked for.
    const uint handle = edit.addDocument(program);
    bool inBundle = false;
    EngineRig::TaskOutcome outcome = edit.run([&](KivoEngine* e) {
        e->substituteStrings(size_t(handle), false);
        inBundle = e->substituteStringsInBundle(false);
    }, &console);
    EXPECT_FALSE(outcome.failed);
    EXPECT_TRUE(inBundle);
    EXPECT_TRUE(console.isEmpty());
    EXPECT_EQ(text(edit.set(handle), HomeName), QStringLiteral("Drive"));

    ASSERT_TRUE(load(file(QStringLiteral("de.csv"), Table), QStringLiteral("de")));
    outcome = edit.run([](KivoEngine* e) { e->substituteStrings(size_t(4242), false); });
    EXPECT_EQ(outcome.code, EngineError::FileOpenFailed);
    outcome = edit.run([&](KivoEngine* e) { inBundle = e->substituteStringsInBundle(false); });
    EXPECT_FALSE(inBundle);
    EXPECT_EQ(outcome.code, EngineError::FileOpenFailed);
}

TEST_F(EngineSubstitution, EveryConfigurationOfTheOpenBundleIsSubstituted)
{
    ASSERT_TRUE(load(file(QStringLiteral("de.csv"), Table), QStringLiteral("de")));
    const auto empty = std::make_shared<Kivo::Bundle>();
    bool ok = false;
    edit.run([&](KivoEngine* e) {
        e->addBundle(empty);
        ok = e->substituteStringsInBundle(true);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(edit.messages(), QStringList{QStringLiteral("Bundle file contains no configurations, skipping substitution")});

    // The last bundle is the open one.
    const auto bundle = std::make_shared<Kivo::Bundle>();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(bundle->addConfiguration(program()));
    QString console;
    edit.run([&](KivoEngine* e) {
        e->addBundle(bundle);
        ok = e->substituteStringsInBundle(false);
    }, &console);
    EXPECT_TRUE(ok);
    for (const Kivo::Bundle::Configuration& configuration : bundle->configs())
        EXPECT_EQ(text(configuration.parameterSet, HomeName), QStringLiteral("Fahren")) << configuration.slot;
    const QString line = QStringLiteral("\nSubstituted text for 3/%1 parameters.\n").arg(CountedTexts);
    EXPECT_EQ(console, line + line + line);
    EXPECT_EQ(text(bundle->configs().front().parameterSet, HomeName), QStringLiteral("Fahren"));

    edit.run([&](KivoEngine* e) { ok = e->substituteStringsInBundle(true); }, &console);
    EXPECT_TRUE(console.startsWith(
        QStringLiteral("Starting substitution of text for 3 configuration(s) in bundle file %1\nSlot 1 configuration")
            .arg(bundle->path())))
        << console.toStdString();
}

// What extractStrings writes is the source side of a language table: with a
// translator's column added, it loads back and every text finds its row.
TEST_F(EngineSubstitution, TheTextsWrittenForTranslationLoadBackInTheirContexts)
{
    const PId FunctionText(0x80002D, 1, false);
    const std::pair<PId, const char*> texts[] = {{HomeName, "Drive"},
                                                 {MotionName, "Drive"},
                                                 {FunctionText, "Seat \"A\", front"},
                                                 {OtherText, "-Sport"}};
    const uint handle = edit.addDocument([&texts] {
        const std::shared_ptr<Kivo::ParameterSet> set = program();
        for (const auto& [id, text] : texts)
            set->findParameter(id)->setBlobValue(QByteArray(text));
        return set;
    });
    const QString path = folder.filePath(QStringLiteral("texts.csv"));
    bool extracted = false;
    edit.run([&](KivoEngine* e) { extracted = e->extractStrings(handle, path); });
    ASSERT_TRUE(extracted);

    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(written.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 1);
    QString table = lines.front() + QStringLiteral(",de\n");
    for (int row = 1; row < lines.size(); ++row)
        table += lines.at(row) + QStringLiteral(",\"de %1\"\n").arg(row);
    QString console;
    ASSERT_TRUE(load(file(QStringLiteral("de.csv"), table.toUtf8()), QStringLiteral("de"), &console))
        << console.toStdString();

    const std::shared_ptr<Kivo::ParameterSet> set = edit.set(handle);
    QStringList targets;
    for (const auto& [id, text] : texts) {
        SCOPED_TRACE(text);
        const int context = int(set->findParameter(id)->metaData().profileId);
        ASSERT_NE(context, 0);
        const QString* target = edit.rig.engine().substitutionMapping().find(QString::fromUtf8(text), context);
        ASSERT_NE(target, nullptr);
        targets << *target;
    }
    // One text in two contexts is two entries.
    EXPECT_NE(targets.at(0), targets.at(1));
    edit.run([&](KivoEngine* e) { e->substituteStrings(size_t(handle), false); }, &console);
    EXPECT_EQ(text(set, OtherText), targets.at(3));
}

TEST_F(EngineSubstitution, ATableLargerThanTheLimitIsRefusedBeforeItIsRead)
{
    const QString path = folder.filePath(QStringLiteral("huge.csv"));
    {
        QFile huge(path);
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        huge.write(Table);
        // Sparse: the rest reads as zero bytes, none of them written.
        ASSERT_TRUE(huge.resize(SubstitutionMapping::MaxTableBytes + 1));
    }
    QString console;
    EXPECT_FALSE(load(path, QStringLiteral("de"), &console));
    EXPECT_EQ(console, QStringLiteral("%1 is larger than 16777216 bytes\n").arg(path));
    EXPECT_TRUE(edit.rig.engine().substitutionMapping().isEmpty());
}
