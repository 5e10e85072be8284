// The language table behind text substitution: how a data line splits into
// fields, what a load takes and where it stops, and how a text is cut to a
// parameter's size.
#include "engine/edit/QuotedCsvLine.h"
#include "engine/edit/SubstitutionMapping.h"
#include "engine/edit/Utf8Cut.h"

#include <QTextStream>

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(QuotedCsvLine, CommasSplitOnlyOutsideQuotedText)
{
    const struct
    {
        const char* line;
        QStringList fields;
    } cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"", {""}},
        {",", {"", ""}},
        {"\"Seat, front\",Home,Sitz", {"\"Seat, front\"", "Home", "Sitz"}},
        {"\"\",,x", {"\"\"", "", "x"}},
        {"a,\"b,\"\"c\"\",d\",e", {"a", "\"b,\"\"c\"\",d\"", "e"}},
        // A stray quote: each comma looks at the quotes after it.
        {"a\",b,c", {"a\"", "b", "c"}},
        {"a,b\",c", {"a,b\"", "c"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitQuotedCsvLine(QString::fromUtf8(c.line)), c.fields) << c.line;
}

TEST(Utf8Cut, ATextIsCutBetweenCharacters)
{
    const QByteArray text = QStringLiteral("a\u00e9\u20ac\U0001F600").toUtf8(); // 1 + 2 + 3 + 4 bytes
    const std::map<int, int> kept{{0, 0}, {1, 1}, {2, 1}, {3, 3}, {4, 3}, {5, 3}, {6, 6}, {9, 6}, {10, 10}, {56, 10}};
    for (const auto& [limit, size] : kept)
        EXPECT_EQ(cutUtf8(text, limit), text.left(size)) << limit;
    EXPECT_EQ(cutUtf8(text, -1), QByteArray());
}

// A load from text, its console and log lines, and contexts by a small table
// ("Home" 1, "Seat" 2, anything else 0).
struct Load
{
    bool ok = false;
    QString console;
    QStringList log;
};

class Substitution : public ::testing::Test
{
protected:
    Load load(const QString& table, const QString& target = QStringLiteral("de"), bool verbose = false)
    {
        QString text = table;
        QTextStream in(&text, QIODevice::ReadOnly);
        Load result;
        SubstitutionMapping::Sinks sinks;
        sinks.console = [&result](const QString& line) { result.console += line; };
        sinks.log = [&result](const QString& line) { result.log << line; };
        const auto contextOf = [](const QString& name) {
            return name == QLatin1String("Home") ? 1 : name == QLatin1String("Seat") ? 2 : 0;
        };
        result.ok = mapping.load(in, target, verbose, contextOf, sinks);
        return result;
    }

    QString target(const QString& text, int context) const
    {
        const QString* found = mapping.find(text, context);
        return found ? *found : QStringLiteral("<none>");
    }

    SubstitutionMapping mapping;
};

TEST_F(Substitution, ATableLoadsItsTargetColumnByContext)
{
    const Load loaded = load(QStringLiteral("original,context,fr,de\n"
                                            "Drive,Home,Conduite,Fahren\n"
                                            "\"Seat, front\",Seat,\"Siège, avant\",\"Sitz, vorn\"\n"
                                            "Drive,,Conduite,Antrieb\n"
                                            "Empty,Home,x,\"\"\n"),
                             QStringLiteral("DE"), true);
    ASSERT_TRUE(loaded.ok) << loaded.console.toStdString();
    EXPECT_EQ(mapping.size(), 4);
    EXPECT_EQ(target(QStringLiteral("Drive"), 1), QStringLiteral("Fahren"));
    EXPECT_EQ(target(QStringLiteral("Drive"), 0), QStringLiteral("Antrieb"));
    EXPECT_EQ(target(QStringLiteral("Seat, front"), 2), QStringLiteral("Sitz, vorn"));
    EXPECT_EQ(target(QStringLiteral("Empty"), 1), QString());
    EXPECT_EQ(target(QStringLiteral("Drive"), 2), QStringLiteral("<none>"));
    EXPECT_EQ(loaded.console, QStringLiteral("\nFound the following 4 columns:\noriginal\ncontext\nfr\nde\n"
                                             "\nLoaded 4 strings for substitution into \"DE\".\n"));
    EXPECT_TRUE(loaded.log.contains(QStringLiteral("language support file has a context column")));

    // Without a context column every entry is of context 0; a second load adds.
    ASSERT_TRUE(load(QStringLiteral("en,de\nBrake,Bremse\n")).ok);
    EXPECT_EQ(target(QStringLiteral("Brake"), 0), QStringLiteral("Bremse"));
    EXPECT_EQ(mapping.size(), 5);
}

TEST_F(Substitution, EveryFaultStopsTheLoadAndKeepsWhatCameBefore)
{
    const struct
    {
        const char* name;
        QString table;
        QString console;
        int kept;
    } cases[] = {
        {"empty file", QString(), "Language substitution column names cannot be empty\n", 0},
        {"empty name", "en,,de\n", "Language substitution column names cannot be empty\n", 0},
        {"same name", "en,de,de\n", "Language substitution column names must be unique: de\n", 0},
        {"no target", "en,fr\nA,B\n",
         "Did not find the target column \"de\". Please check you have given the correct header name of the target "
         "column.\n",
         0},
        {"short row", "en,de\nA,B\nC\nD,E\n", "Incorrect csv format, expected 2 columns for row 3: C\n", 1},
        {"blank line", "en,de\nA,B\n\n", "Incorrect csv format, expected 2 columns for row 3: \n", 1},
        {"empty value", "en,context,de\nA,,B\nC,Home,\n", "Language Option values cannot be empty, see row 3: C,Home,\n",
         1},
        {"duplicate", "en,context,de\nA,Home,B\nA,Home,C\n",
         "Found duplicate entry for \"A\", maps to both \"B\" and \"C\"\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mapping = SubstitutionMapping();
        const Load loaded = load(c.table);
        EXPECT_FALSE(loaded.ok);
        EXPECT_EQ(loaded.console, c.console);
        EXPECT_EQ(mapping.size(), c.kept);
    }
}

TEST_F(Substitution, TheSameTableTwiceStopsAtItsFirstRow)
{
    const QString table = QStringLiteral("en,context,de\nA,Home,B\nA,Seat,C\n");
    ASSERT_TRUE(load(table).ok);
    const Load again = load(table);
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.console, QStringLiteral("Found duplicate entry for \"A\", maps to both \"B\" and \"B\"\n"));
    EXPECT_EQ(mapping.size(), 2);
}

TEST_F(Substitution, PlaceholdersInTextsStayText)
{
    ASSERT_TRUE(load(QStringLiteral("en,de\n%1,%2 x\n")).ok);
    const Load clash = load(QStringLiteral("en,de\n%1,%3\n"));
    EXPECT_EQ(clash.console, QStringLiteral("Found duplicate entry for \"%1\", maps to both \"%2 x\" and \"%3\"\n"));
}

} // namespace
