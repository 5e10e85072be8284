// The module catalogue's query against the plain join of every table it
// reads, which is what it must answer: the same rows in the same order, their
// names the tr() texts of the row's keys, on the sample and the scaled
// databases and on a small one made of the cases that tell a wrong rewrite.
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/qdx/ModuleQueryTexts.h"
#include "tests/common/qdx/QdxTestSupport.h"
#include "tests/support/SampleQdx.h"

#include <QLocale>
#include <QStringList>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Every table joined once per row, grouped and ordered as the catalogue is.
const char* const plainJoinSql =
    "SELECT module_display_name_id, tr(module_display_name.display_name) AS module_name, module_key, "
    "metaprofile_id, channel_instance__hardware_variant.prefix AS prefix, tr(channel_instance.display_name_key) AS "
    "channel_name, module_display_name.sort_order FROM module_display_name JOIN variant "
    "USING(module_display_name_id) JOIN channel_instance__hardware_variant ON variant.id == variant_id JOIN "
    "napi_name__channel_reason USING(channel_reason_id) JOIN napi ON napi.type == napi_type_id JOIN param_napi ON "
    "napi.id = param_napi.napi_id JOIN section_metaparameter ON param_napi.parameter_id == metaparameter_id JOIN "
    "metaprofile_section USING(section_id) JOIN metaprofile ON metaprofile.id == metaprofile_id JOIN metaparameter "
    "ON metaparameter.parameter_id == param_napi.parameter_id JOIN channel_instance USING(channel_reason_id, "
    "prefix) WHERE metaparameter.profiled == 1 GROUP BY module_display_name.display_name, module_key, "
    "metaprofile_id, channel_instance__hardware_variant.prefix, channel_instance.display_name_key ORDER BY "
    "module_display_name.sort_order, module_key, metaprofile.sort_order, channel_instance__hardware_variant.prefix;";

struct QueryRun
{
    std::vector<QStringList> rows; // each column as its type's name and its text
    int vmSteps = 0;
    bool ok = false;
};

// Runs sql on the reader's connection, where tr() is registered.
QueryRun run(KivoQDX& qdx, const char* sql)
{
    QueryRun result;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(qdx.connection(), sql, -1, &statement, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(qdx.connection());
        return result;
    }
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        QStringList row;
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            row << QString::number(sqlite3_column_type(statement, column))
                << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
        }
        result.rows.push_back(row);
    }
    result.ok = rc == SQLITE_DONE;
    result.vmSteps = sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_VM_STEP, 0);
    sqlite3_finalize(statement);
    return result;
}

// The rows with the name columns (1 and 5) as tr() gives them.
std::vector<QStringList> translated(KivoQDX& qdx, std::vector<QStringList> rows)
{
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(qdx.connection(), "SELECT tr(?1)", -1, &statement, nullptr), SQLITE_OK);
    for (QStringList& row : rows) {
        for (const int column : {1, 5}) {
            const QByteArray key = row.value(2 * column + 1).toUtf8();
            if (row.value(2 * column).toInt() == SQLITE_NULL)
                sqlite3_bind_null(statement, 1);
            else
                sqlite3_bind_text(statement, 1, key.constData(), key.size(), SQLITE_TRANSIENT);
            EXPECT_EQ(sqlite3_step(statement), SQLITE_ROW);
            row[2 * column] = QString::number(sqlite3_column_type(statement, 0));
            row[2 * column + 1] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
            sqlite3_reset(statement);
        }
    }
    sqlite3_finalize(statement);
    return rows;
}

// Every name of the reader's catalogue is the text the plain join's row
// gives it (the module's with the fitting's number where it has several).
void expectNamesOfTheRows(KivoQDX& qdx, const std::vector<QStringList>& rows)
{
    const std::vector<KivoQDX::ModuleChannels> catalogue = qdx.profiledModuleChannels();
    std::map<std::pair<int32_t, int32_t>, std::map<KivoQdxModules::MetaProfileChannel, QString>> channelNames;
    for (const QStringList& row : rows) {
        const int32_t id = row.value(1).toInt();
        const int32_t key = row.value(5).toInt();
        const auto entry = std::find_if(catalogue.begin(), catalogue.end(), [&](const auto& module) {
            return module.moduleDisplayNameId == id && module.moduleKey == key;
        });
        ASSERT_NE(entry, catalogue.end()) << id << "/" << key;
        const QString name = row.value(3);
        EXPECT_TRUE(entry->moduleName == name || entry->moduleName == QStringLiteral("%1-%2").arg(name).arg(key + 1))
            << entry->moduleName.toStdString() << " for " << name.toStdString();
        channelNames[{id, key}][{row.value(7).toInt(), row.value(9).toInt()}] = row.value(11); // the last row's
    }
    for (const auto& [module, names] : channelNames) {
        const auto entry = std::find_if(catalogue.begin(), catalogue.end(), [&wanted = module](const auto& m) {
            return m.moduleDisplayNameId == wanted.first && m.moduleKey == wanted.second;
        });
        EXPECT_EQ(entry->channelNames, names) << module.first << "/" << module.second;
    }
}

std::string shown(const std::vector<QStringList>& rows)
{
    std::string text;
    for (const QStringList& row : rows)
        text += row.join(QLatin1Char('|')).toStdString() + "\n";
    return text;
}

using Fitting = std::tuple<QString, QString, QString, QString>; // module, key, page, prefix

std::vector<Fitting> fittings(const std::vector<QStringList>& rows)
{
    std::vector<Fitting> out;
    for (const QStringList& row : rows) // columns 0, 2, 3, 4 of the query, each a (type, text) pair
        out.emplace_back(row.value(1), row.value(5), row.value(7), row.value(9));
    return out;
}

struct LargeCase
{
    const char* name;
    QString (*path)();
    // The catalogue's VM steps at most this share of the plain join's: the
    // fault was a plan whose work grew with every NAPI version times every
    // profiled parameter.
    double stepShare;
};

void PrintTo(const LargeCase& large, std::ostream* out)
{
    *out << large.name;
}

class ModuleCatalogueQueryOn : public ::testing::TestWithParam<LargeCase>
{
};

} // namespace

TEST_P(ModuleCatalogueQueryOn, GivesThePlainJoinsRowsAtAFractionOfItsWork)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    KivoQDX qdx(GetParam().path());
    ASSERT_TRUE(qdx.isOpen());
    const QueryRun expected = run(qdx, plainJoinSql);
    const QueryRun catalogue = run(qdx, KivoQdxModules::catalogueSql);
    ASSERT_TRUE(expected.ok && catalogue.ok);
    ASSERT_GT(expected.rows.size(), 40u);
    const std::vector<QStringList> named = translated(qdx, catalogue.rows);
    EXPECT_EQ(named, expected.rows) << "expected\n" << shown(expected.rows) << "got\n" << shown(named);
    expectNamesOfTheRows(qdx, expected.rows);
    EXPECT_LT(catalogue.vmSteps, GetParam().stepShare * expected.vmSteps)
        << catalogue.vmSteps << " against " << expected.vmSteps;
}

INSTANTIATE_TEST_SUITE_P(, ModuleCatalogueQueryOn,
                         ::testing::Values(LargeCase{"sample", &KivoTest::sampleQdxPath, 0.25},
                                           LargeCase{"scaled", &KivoTest::scaledQdxPath, 0.02}),
                         [](const auto& info) { return std::string(info.param.name); });

// Modules 1 and 2 on variants 11 and 12. NAPI type 50 (versions 1 and 2)
// brings reason 8, type 51 reason 6, type 53 reason 9; type 52 (reason 7)
// has no version. Parameters: 1 (type 50 version 2 only) and 4 (type 50
// version 1) on page 101; 2 (type 50) unprofiled on page 102; 3 (type 51) on
// page 103 and through section 5 on page 199, which does not exist; 5 (type
// 53) on page 101. Channel (6, 2) is fitted but has no instance; reasons 6
// and 9 share prefix 1 of module 2 under other names. Texts in German,
// English and French for some of the names.
const char* const edgeRows = R"SQL(
INSERT INTO module_display_name VALUES (1, 'm.one', 10), (2, 'm.two', 20), (3, 'm.none', 5);
INSERT INTO variant (id, name, short_name, variant_index, module_display_name_id) VALUES
  (11, 'V11', 'V11', 1, 1), (12, 'V12', 'V12', 2, 2);
INSERT INTO metaprofile VALUES (101, 'p.a', 1), (102, 'p.b', 2), (103, 'p.c', 3);
INSERT INTO section (id, name, sort_order) VALUES (1, 's1', 1), (2, 's2', 2), (3, 's3', 3), (5, 's5', 5);
INSERT INTO metaprofile_section VALUES (101, 1), (102, 2), (103, 3), (199, 5);
INSERT INTO napi VALUES (5001, 50, 1), (5002, 50, 2), (5101, 51, 1), (5301, 53, 1);
INSERT INTO napi_name__channel_reason VALUES (50, 8), (51, 6), (52, 7), (53, 9);
INSERT INTO metaparameter (parameter_id, name, data_type, profiled) VALUES
  (1, 'n1', 'Integer', 1), (2, 'n2', 'Integer', 0), (3, 'n3', 'Integer', 1), (4, 'n4', 'Integer', 1),
  (5, 'n5', 'Integer', 1);
INSERT INTO param_napi VALUES (1, 5002), (2, 5001), (2, 5002), (3, 5101), (4, 5001), (5, 5301);
INSERT INTO section_metaparameter VALUES (1, 1), (2, 2), (3, 3), (5, 3), (1, 4), (1, 5);
INSERT INTO channel_instance (channel_reason_id, prefix, display_name_key) VALUES
  (8, 1, 'c.8.1'), (8, 2, 'c.8.2'), (6, 1, 'c.6.1'), (7, 1, 'c.7.1'), (9, 1, 'c.9.1');
INSERT INTO channel_instance__hardware_variant VALUES
  (8, 1, 11, 0), (8, 2, 11, 1), (6, 1, 12, 0), (6, 2, 12, 0), (7, 1, 12, 0), (9, 1, 12, 0);
INSERT INTO translatable_text VALUES ('m.one', 'en', 'Module one'), ('m.one', 'de', 'Modul eins'),
  ('c.8.1', 'en', 'Channel 8.1'), ('c.6.1', 'de', 'Kanal 6.1'), ('m.two', 'fr', 'Module deux');
)SQL";

TEST(ModuleCatalogueQuery, FollowsThePlainJoinThroughProfiledParametersOfAnyVersionToExistingPages)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    KivoTest::SmallQdx small(QString::fromLatin1(edgeRows));
    ASSERT_TRUE(small.qdx->isOpen());
    const QueryRun expected = run(*small.qdx, plainJoinSql);
    const QueryRun catalogue = run(*small.qdx, KivoQdxModules::catalogueSql);
    ASSERT_TRUE(expected.ok && catalogue.ok);
    const std::vector<QStringList> named = translated(*small.qdx, catalogue.rows);
    EXPECT_EQ(named, expected.rows) << "expected\n" << shown(expected.rows) << "got\n" << shown(named);
    expectNamesOfTheRows(*small.qdx, expected.rows);
    const std::vector<Fitting> pages{{"1", "0", "101", "1"}, {"1", "1", "101", "2"}, {"2", "0", "101", "1"},
                                     {"2", "0", "103", "1"}};
    EXPECT_EQ(fittings(catalogue.rows), pages) << shown(catalogue.rows);
    // German where there is a German text, else English, else the key itself.
    ASSERT_EQ(expected.rows.size(), 4u);
    EXPECT_EQ(expected.rows.at(0).value(3), QStringLiteral("Modul eins"));
    EXPECT_EQ(expected.rows.at(0).value(11), QStringLiteral("Channel 8.1"));
    EXPECT_EQ(expected.rows.at(2).value(11), QStringLiteral("c.9.1"));
    EXPECT_EQ(expected.rows.at(3).value(11), QStringLiteral("Kanal 6.1"));
    QLocale::setDefault(before);
}
