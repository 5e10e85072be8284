// Every translation id that engine/, comms/ and common/ name has an English
// text, and the text's placeholders are the ones its call fills: a user never
// sees a raw id, an unfilled "%2" or a value dropped by an .arg() on a text
// without "%1". The ids are found by reading the sources, so a new id without
// a text fails here rather than on a user's screen.
#include "KivoCommon/qdx/KivoQDX.h"
#include "tests/common/ProgramTranslation.h"
#include "tests/support/SampleQdx.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace {

// How one place in the code uses an id.
struct IdUse
{
    QString id;
    QString where; // file:line
    // The placeholders the call fills; unknown when the id is handed on
    // (a table, a helper taking the id) and filled elsewhere.
    std::optional<int> filled;
    bool fromDatabase = false; // looked up in the metadata database, not the program's file
};

// Literals of the id families that are no ids.
const QSet<QString> notIds = {QStringLiteral("qdx.db")};

// The position just past the bracket that closes the one opened before from
// (from lies inside it); -1 when unbalanced. Skips string and character literals.
int closingBracket(const QString& text, int from, QChar open, QChar close)
{
    int depth = 1;
    for (int i = from; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            for (++i; i < text.size() && text.at(i) != c; ++i) {
                if (text.at(i) == QLatin1Char('\\'))
                    ++i;
            }
        } else if (c == open) {
            ++depth;
        } else if (c == close && --depth == 0) {
            return i + 1;
        }
    }
    return -1;
}

// The top-level items of a bracket's content.
QStringList topLevelItems(const QString& content)
{
    QStringList items;
    int depth = 0;
    int start = 0;
    for (int i = 0; i < content.size(); ++i) {
        const QChar c = content.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            for (++i; i < content.size() && content.at(i) != c; ++i) {
                if (content.at(i) == QLatin1Char('\\'))
                    ++i;
            }
        } else if (c == QLatin1Char('(') || c == QLatin1Char('{') || c == QLatin1Char('[')) {
            ++depth;
        } else if (c == QLatin1Char(')') || c == QLatin1Char('}') || c == QLatin1Char(']')) {
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            items << content.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    const QString last = content.mid(start).trimmed();
    if (!last.isEmpty())
        items << last;
    return items;
}

int skipSpace(const QString& text, int at)
{
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    return at;
}

// Placeholders filled by the .arg() calls chained at at: arg(a, b, ...)
// fills one per value, arg(value, width[, fill]) one.
int chainedArgs(const QString& text, int at)
{
    static const QRegularExpression number(QStringLiteral("^-?\\d+$"));
    int filled = 0;
    for (at = skipSpace(text, at); text.midRef(at, 5) == QLatin1String(".arg("); at = skipSpace(text, at)) {
        const int end = closingBracket(text, at + 5, QLatin1Char('('), QLatin1Char(')'));
        if (end < 0)
            break;
        const QStringList values = topLevelItems(text.mid(at + 5, end - 1 - (at + 5)));
        filled += values.size() >= 2 && number.match(values.at(1)).hasMatch() ? 1 : values.size();
        at = end;
    }
    return filled;
}

// How the literal at [start, end) (quotes included) is used.
std::optional<int> filledPlaceholders(const QString& text, int start, int end, bool* fromDatabase)
{
    const QString before = text.left(start).trimmed();
    if (before.endsWith(QLatin1String("translate(QStringLiteral("))) {
        *fromDatabase = true;
        return std::nullopt;
    }
    if (before.endsWith(QLatin1String("qtTrId("))) {
        const int close = closingBracket(text, end, QLatin1Char('('), QLatin1Char(')'));
        if (close < 0)
            return std::nullopt;
        // "text = qtTrId(id);": the variable's next .arg() fills it.
        static const QRegularExpression assigned(QStringLiteral("(\\w+)\\s*=\\s*qtTrId\\($"));
        const QRegularExpressionMatch variable = assigned.match(before);
        if (variable.hasMatch() && text.midRef(skipSpace(text, close), 1) == QLatin1String(";")) {
            const QRegularExpression use(QStringLiteral("\\b%1(?=\\.arg\\()").arg(variable.captured(1)));
            const QRegularExpressionMatch later = use.match(text, close);
            return later.hasMatch() ? chainedArgs(text, later.capturedEnd()) : 0;
        }
        return chainedArgs(text, close);
    }
    if (before.endsWith(QLatin1String("translatedText("))) {
        int at = skipSpace(text, end);
        if (text.midRef(at, 1) != QLatin1String(","))
            return std::nullopt;
        at = skipSpace(text, at + 1);
        if (text.midRef(at, 1) != QLatin1String("{"))
            return std::nullopt;
        const int close = closingBracket(text, at + 1, QLatin1Char('{'), QLatin1Char('}'));
        return close < 0 ? std::nullopt
                         : std::optional<int>(topLevelItems(text.mid(at + 1, close - 1 - (at + 1))).size());
    }
    // The error texts' table: {"id", takesData}, the data filling %1.
    static const QRegularExpression dataFlag(QStringLiteral("^\\s*,\\s*(true|false)\\s*\\}"));
    const QRegularExpressionMatch flag = dataFlag.match(text.mid(end, 40));
    if (flag.hasMatch())
        return flag.captured(1) == QLatin1String("true") ? 1 : 0;
    return std::nullopt;
}

std::vector<IdUse> idUsesInSources()
{
    static const QRegularExpression literal(QStringLiteral("\"((?:gui|KivoEngine|KivoCommon|qdx)\\.[A-Za-z0-9_.]*[A-Za-z0-9_])\""));
    const QDir root(QDir(KivoTest::fixturePath(QStringLiteral(".."))).absoluteFilePath(QStringLiteral("..")));
    std::vector<IdUse> uses;
    for (const char* folder : {"engine", "comms", "common"}) {
        QDirIterator files(root.absoluteFilePath(QLatin1String(folder)), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = literal.globalMatch(text); match.hasNext();) {
                const QRegularExpressionMatch found = match.next();
                if (notIds.contains(found.captured(1)))
                    continue;
                IdUse use;
                use.id = found.captured(1);
                use.where = QStringLiteral("%1:%2").arg(root.relativeFilePath(path))
                                .arg(text.leftRef(found.capturedStart()).count(QLatin1Char('\n')) + 1);
                use.filled = filledPlaceholders(text, found.capturedStart(), found.capturedEnd(), &use.fromDatabase);
                uses.push_back(use);
            }
        }
    }
    return uses;
}

// The numbers of the %1 ... %99 placeholders in the text.
QSet<int> placeholders(const QString& text)
{
    static const QRegularExpression marker(QStringLiteral("%(\\d{1,2})"));
    QSet<int> numbers;
    for (auto match = marker.globalMatch(text); match.hasNext();)
        numbers.insert(match.next().captured(1).toInt());
    return numbers;
}

class TranslationIdsInCode : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { uses = new std::vector<IdUse>(idUsesInSources()); }
    static void TearDownTestSuite()
    {
        delete uses;
        uses = nullptr;
    }

    static std::optional<int> filledAt(const QString& id, const QString& file)
    {
        for (const IdUse& use : *uses) {
            if (use.id == id && use.where.startsWith(file))
                return use.filled;
        }
        return std::nullopt;
    }

    static std::vector<IdUse>* uses;
};

std::vector<IdUse>* TranslationIdsInCode::uses = nullptr;

} // namespace

TEST_F(TranslationIdsInCode, TheWalkFindsTheIdsAndHowTheirCallsFillThem)
{
    ASSERT_GT(uses->size(), 150u);
    // One of each form the walk reads, so a change of form is not silently skipped.
    EXPECT_EQ(filledAt(QStringLiteral("KivoEngine.status.reading_program"), QStringLiteral("engine/")), 0);
    EXPECT_EQ(filledAt(QStringLiteral("gui.screens.chair_log.reset_stats_dialog"), QStringLiteral("engine/")), 1);
    EXPECT_EQ(filledAt(QStringLiteral("gui.error.alc.supported_disabled"), QStringLiteral("engine/")), 1);
    EXPECT_EQ(filledAt(QStringLiteral("KivoCommon.firmware_update.upgrade_arrow"), QStringLiteral("common/")), 2);
    EXPECT_EQ(filledAt(QStringLiteral("gui.status.failed_to_open_file"), QStringLiteral("engine/")), 1);
    EXPECT_EQ(filledAt(QStringLiteral("gui.status.power_lost"), QStringLiteral("engine/")), 0);
    EXPECT_EQ(filledAt(QStringLiteral("qdx.user_input.profile_user_input"), QStringLiteral("common/")), 1);
    EXPECT_EQ(filledAt(QStringLiteral("gui.menu.add.motion"), QStringLiteral("common/")), std::nullopt);
    bool fromDatabase = false;
    EXPECT_EQ(filledPlaceholders(QStringLiteral("qtTrId(\"a\").arg(x, y).arg(z, 0, QLatin1Char(','))"), 7, 10,
                                 &fromDatabase),
              3);
}

TEST_F(TranslationIdsInCode, EachIdHasAnEnglishTextWithThePlaceholdersItsCallFills)
{
    KivoTest::ProgramTranslation english{QStringLiteral("en_NZ")};
    ASSERT_TRUE(english.loaded()) << KivoTest::ProgramTranslation::filePath(QStringLiteral("en_NZ")).toStdString();
    KivoQDX qdx(KivoTest::sampleQdxPath());
    for (const IdUse& use : *uses) {
        SCOPED_TRACE((use.id + QStringLiteral(" at ") + use.where).toStdString());
        if (use.fromDatabase) {
            // The metadata database's own texts; their placeholders are its makers'.
            EXPECT_FALSE(qdx.translate(use.id).isEmpty()) << "no text in the metadata database";
            continue;
        }
        const QString text = qtTrId(use.id.toUtf8().constData());
        if (text == use.id) {
            ADD_FAILURE() << "no English text";
            continue;
        }
        EXPECT_FALSE(text.trimmed().isEmpty());
        const QSet<int> numbers = placeholders(text);
        for (int n = 1; n <= numbers.size(); ++n)
            EXPECT_TRUE(numbers.contains(n)) << "placeholders not numbered from %1 on: " << text.toStdString();
        if (use.filled) {
            EXPECT_EQ(numbers.size(), *use.filled) << text.toStdString();
        }
    }
}
