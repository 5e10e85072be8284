#include "tests/common/files/DocumentSupport.h"
#include "tests/common/kivoparams/ParameterTestSupport.h"
#include "tests/common/kivoparams/tree/TreeTestSupport.h"
#include "tests/common/system/ImageTestSupport.h"
#include "tests/support/SampleQdx.h"

#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/files/CsvExport.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

using Role = Kivo::ParameterPropertyRole;

// A parameter whose display text and hidden flag the test chooses.
class CsvParameter : public KivoTest::TestParameter
{
public:
    using TestParameter::TestParameter;
    QString text;
    bool hidden = false;

    void doPropertiesHook(Kivo::ParameterProperties& properties) const override
    {
        properties[Role::DisplayValue] = text;
        properties[Role::Hidden] = hidden;
    }
};

struct CsvTree
{
    std::shared_ptr<KivoTest::TestParameterSet> set = std::make_shared<KivoTest::TestParameterSet>();
    std::shared_ptr<Kivo::TreeSource> tree = KivoTest::treeWithRoot();

    std::shared_ptr<Kivo::TreeNodeSource> parameter(const std::shared_ptr<Kivo::TreeNodeSource>& parent, uint32_t id,
                                                    const QString& name, const QString& text, bool hidden = false,
                                                    int visibleLevel = 0, uint32_t profileId = 1)
    {
        Kivo::ParameterDefinition definition = KivoTest::sampleDefinition(10);
        definition.id = id;
        definition.name = name;
        definition.visibleAccessLevel = visibleLevel;
        definition.profileId = profileId;
        auto made = std::make_shared<CsvParameter>(set->addMetaParameter(std::move(definition)));
        made->setPrefix(1);
        made->setParameterSet(set);
        made->text = text;
        made->hidden = hidden;
        made->refreshProperties();
        auto node = std::make_shared<Kivo::TreeNodeSource>(tree, made);
        parent->appendChild(node);
        return node;
    }

    std::shared_ptr<Kivo::TreeNodeSource> group(const std::shared_ptr<Kivo::TreeNodeSource>& parent, int32_t type,
                                                const QString& name)
    {
        auto node = KivoTest::groupNode(tree, type, 0, name);
        parent->appendChild(node);
        return node;
    }

    std::shared_ptr<Kivo::TreeNodeSource> root() const
    {
        return std::shared_ptr<Kivo::TreeNodeSource>(tree, tree->root());
    }
};

QString walk(const CsvTree& csv, int level, bool guard)
{
    QString text;
    QTextStream out(&text);
    Kivo::writeParameterTreeCsv(out, *csv.tree->root(), level, {}, {}, guard);
    out.flush();
    return text;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

using CsvExport = DocumentTest;

TEST_F(CsvExport, TextCellsAreQuotedEscapedAndGuardedOnlyWhenTheyAreNoNumber)
{
    struct Case
    {
        QString text;
        QString guarded;
        QString plain;
    };
    const Case cases[] = {
        {QStringLiteral("Seat \"A\""), QStringLiteral("\"Seat \"\"A\"\"\""), QStringLiteral("\"Seat \"\"A\"\"\"")},
        {QStringLiteral("=SUM(A1)"), QStringLiteral("\"'=SUM(A1)\""), QStringLiteral("\"=SUM(A1)\"")},
        {QStringLiteral("+cmd"), QStringLiteral("\"'+cmd\""), QStringLiteral("\"+cmd\"")},
        {QStringLiteral("-x"), QStringLiteral("\"'-x\""), QStringLiteral("\"-x\"")},
        {QStringLiteral("@a"), QStringLiteral("\"'@a\""), QStringLiteral("\"@a\"")},
        {QStringLiteral("\tb"), QStringLiteral("\"'\tb\""), QStringLiteral("\"\tb\"")},
        {QStringLiteral("\rc"), QStringLiteral("\"'\rc\""), QStringLiteral("\"\rc\"")},
        {QStringLiteral("-5"), QStringLiteral("\"-5\""), QStringLiteral("\"-5\"")},
        {QStringLiteral("+1.25"), QStringLiteral("\"+1.25\""), QStringLiteral("\"+1.25\"")},
        {QStringLiteral("Fahrstuhl \u00fc"), QStringLiteral("\"Fahrstuhl \u00fc\""), QStringLiteral("\"Fahrstuhl \u00fc\"")},
        {QString(), QStringLiteral("\"\""), QStringLiteral("\"\"")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(Kivo::csvTextCell(c.text, true), c.guarded);
        EXPECT_EQ(Kivo::csvTextCell(c.text, false), c.plain);
    }
    EXPECT_TRUE(Kivo::csvFormulaGuardEnabled());
    QSettings().setValue(QStringLiteral("Export/CsvFormulaGuard"), false);
    EXPECT_FALSE(Kivo::csvFormulaGuardEnabled());
    QSettings().remove(QStringLiteral("Export/CsvFormulaGuard"));
}

TEST_F(CsvExport, TheTreeWalkWritesLocationsSectionsAndTheExportedParameters)
{
    CsvTree csv;
    const auto profile = csv.group(csv.root(), CommonDefs::TreeNodeDisplayType_Profile, QStringLiteral("Profile 1"));
    const auto function = csv.group(profile, CommonDefs::TreeNodeDisplayType_Function, QStringLiteral("Drive"));
    const auto menu = csv.group(function, CommonDefs::TreeNodeDisplayType_Menu, QStringLiteral("Menu name"));
    const auto section = csv.group(menu, CommonDefs::TreeNodeDisplayType_Section, QStringLiteral("Speeds"));
    csv.parameter(section, 10, QStringLiteral("Forward speed"), QStringLiteral("50 %"));
    csv.parameter(section, 11, QStringLiteral("Shown as placeholder"), QStringLiteral("Display value"));
    csv.parameter(section, 12, QStringLiteral("Hidden one"), QStringLiteral("1"), true);
    csv.parameter(section, 0x800002, QStringLiteral("Hidden but always"), QStringLiteral("x"), true);
    csv.parameter(section, 0x800003, QStringLiteral("Too high a level"), QStringLiteral("y"), false, 64);
    csv.parameter(section, 13, QStringLiteral("On the home page"), QStringLiteral("-5"), false, 0,
                  CommonDefs::MetaProfileId_Home);
    const auto advanced = csv.parameter(section, 100075, QStringLiteral("Advanced"), QStringLiteral("adv"));
    csv.parameter(advanced, 20, QStringLiteral("Child one"), QStringLiteral("=1+1"), true);
    csv.parameter(advanced, 21, QStringLiteral("Child two"), QStringLiteral("2"));
    // Outside the section again: the location and section end with their groups.
    csv.parameter(csv.root(), 14, QStringLiteral("Top"), QStringLiteral("t"));

    const QString expected = QStringLiteral(
        "\"Profile 1 > Drive\",\"Speeds\",\"Forward speed\",\"50 %\"\n"
        "\"Profile 1 > Drive\",\"Speeds\",\"Hidden but always\",\"x\"\n"
        "\"Profile 1 > Drive\",\"\",\"On the home page\",\"-5\"\n"
        "\"Profile 1 > Drive\",\"Speeds\",\"Child one\",\"'=1+1\"\n"
        "\"Profile 1 > Drive\",\"Speeds\",\"Child two\",\"2\"\n"
        "\"\",\"\",\"Top\",\"t\"\n");
    EXPECT_EQ(walk(csv, 16, true), expected);
    // At a high enough level the always-exported id passes its level check too.
    EXPECT_TRUE(walk(csv, 64, true).contains(QStringLiteral("\"Too high a level\"")));
    EXPECT_TRUE(walk(csv, 16, false).contains(QStringLiteral("\"Child one\",\"=1+1\"")));
}

TEST_F(CsvExport, LogsFileIsUtf8WithAMarkAndLineFeeds)
{
    const std::shared_ptr<Kivo::System> system = KivoTest::fullImageSystem();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("logs.csv"));
    ASSERT_TRUE(Kivo::exportLogsCsv(path, *system));
    const QByteArray bytes = fileBytes(path);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_FALSE(bytes.contains('\r'));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 6); // heading, 2 + 1 + 1 records, the empty text after the last line feed
    EXPECT_EQ(lines.at(0), QStringLiteral("log_type,sort_order,hw_variant,module_key,manufacture_year,"
                                          "manufacture_month,serial,code,subcode,time_stamp,state,event_specific"));
    const std::shared_ptr<Kivo::SystemLog> first = system->eventLog()->at(0);
    EXPECT_EQ(lines.at(1), QStringLiteral("2,1,108,1,13,11,4026531850,10,11,\"%1\",5,\"0x0A0A\"")
                               .arg(Kivo::csvEscapeQuotes(first->timestamp())));
    EXPECT_TRUE(lines.at(3).startsWith(QStringLiteral("1,0,")));
    EXPECT_TRUE(lines.at(4).startsWith(QStringLiteral("3,0,")));
    EXPECT_TRUE(lines.at(5).isEmpty());
}

TEST_F(CsvExport, AParameterSetWithoutATreeWritesNothingAtAll)
{
    KivoTest::sampleQdx();
    const std::shared_ptr<Kivo::ParameterSet> set = Kivo::ParameterSet::create(Kivo::Napis::vosk2NapiTable());
    ASSERT_TRUE(set);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("parameters.csv"));
    ASSERT_TRUE(Kivo::exportParametersCsv(path, *set, 16));
    EXPECT_EQ(fileBytes(path), QByteArray("\xEF\xBB\xBF"));
}

TEST_F(CsvExport, AReadProgramExportsItsTreeAsUtf8)
{
    const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::chairValueSet(Kivo::Napis::vosk2NapiTable());
    ASSERT_TRUE(set);
    ASSERT_TRUE(set->treeSource() && set->treeSource()->root());
    const std::shared_ptr<Kivo::Parameter> name = set->findParameter(Kivo::PId(0x800001, 1, false));
    ASSERT_TRUE(name);
    name->setBlobValue(QByteArray("Stuhl \xC3\xBC \"A\""));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("parameters.csv"));
    ASSERT_TRUE(Kivo::exportParametersCsv(path, *set, Enums::AccessLevel_ZaDDeveloper));
    const QByteArray bytes = fileBytes(path);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_FALSE(bytes.contains('\r'));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QLatin1Char('\n'));
    ASSERT_GT(lines.size(), 3);
    EXPECT_EQ(lines.first(), QStringLiteral("\"KivoEngine.csv.heading.location\",\"KivoEngine.csv.heading.section\","
                                            "\"KivoEngine.csv.heading.name\",\"KivoEngine.csv.heading.value\""));
    EXPECT_TRUE(lines.last().isEmpty());
    for (int i = 1; i + 1 < lines.size(); ++i)
        EXPECT_TRUE(lines.at(i).startsWith(QLatin1Char('"')) && lines.at(i).endsWith(QLatin1Char('"'))) << i;
    EXPECT_FALSE(lines.filter(QStringLiteral("Stuhl \u00fc \"\"A\"\"")).isEmpty()) << bytes.toStdString();
}
