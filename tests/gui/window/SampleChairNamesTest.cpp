// What a dealer reads of the simulated sample chair, in English and in
// German: its whole parameter tree (names, help, options), the home page,
// the chair log and the system summary. Every name is a word, never one
// made of an id ("Page 406323", "Option 1"), never a raw text key, never
// empty, and under German never the English text where the sample has a
// German one.
#include "tests/gui/window/ShownTexts.h"
#include "tests/gui/window/StudioRun.h"
#include "tests/gui/window/WindowTestSupport.h"

#include "gui/bridge/GuiIO.h"
#include "gui/controller/ParameterModelController.h"
#include "gui/startup/StudioApplication.h"
#include "gui/tree/TreeNodeSink.h"
#include "gui/tree/TreeSink.h"

#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/qdx/EnumItem.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTest>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

namespace {

using Role = Kivo::ParameterPropertyRole;

// A text and where it was read.
struct Shown
{
    QString text;
    QString where;
    // Read from the sample's texts alone (the home page mixes in the program's own).
    bool sampleOnly = true;
};

// The forms the sample's generated texts had, and raw keys of its texts.
const QRegularExpression& generatedForm()
{
    static const QRegularExpression pattern(
        QStringLiteral("\\b(page|parameter|option|module|section|application|event|channel|input group|"
                       "output group|statistic|about parameter|about statistic|event message) \\d+\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& rawKey()
{
    static const QRegularExpression pattern(QStringLiteral("\\b(kpcd|qdx)\\.[A-Za-z_]"));
    return pattern;
}

// English texts of the sample that are no German text of it: under German
// each of them on screen is a German text missed.
QSet<QString> englishOnlyTexts()
{
    KivoQDX::Rows rows;
    KivoQDX::instance().sqlQuery(
        QStringLiteral("SELECT text FROM translatable_text WHERE language = 'en' EXCEPT "
                       "SELECT text FROM translatable_text WHERE language = 'de'"),
        rows);
    QSet<QString> texts;
    for (const QVariantHash& row : rows)
        texts.insert(row.value(QStringLiteral("text")).toString());
    return texts;
}

// The names, help and option labels of every node of the mirrored tree.
bool isOwnMenu(const TreeNodeSink& node)
{
    return node.property(Role::TreeDisplayType).toInt() == CommonDefs::TreeNodeDisplayType_Menu
           && node.property(Role::Identifier).toInt() <= CommonDefs::MetaProfileId_Custom_ChairLogs;
}

void collectTree(const TreeNodeSink& node, const QString& path, QList<Shown>& into)
{
    const QString name = node.property(Role::Name).toString();
    const QString here = path + QLatin1Char('/') + name;
    // The program's own menus (functions, modules, chair log) and their
    // groups are named by the views.
    const bool own = isOwnMenu(node)
                     || (name.isEmpty() && node.parent() && isOwnMenu(*node.parent())
                         && node.property(Role::TreeDisplayType).toInt() == CommonDefs::TreeNodeDisplayType_Section);
    if (node.parent() && !own)
        into.append({name, QStringLiteral("tree %1 (uid %2, kind %3, id %4)")
                               .arg(here)
                               .arg(node.uid())
                               .arg(node.property(Role::TreeDisplayType).toInt())
                               .arg(node.property(Role::Identifier).toInt())});
    const QString help = node.property(Role::HelpText).toString();
    if (!help.isEmpty())
        into.append({help, QStringLiteral("help of ") + here});
    for (const Kivo::EnumItem& item : node.property(Role::AllEnumItems).value<Kivo::EnumItems>())
        into.append({item.label, QStringLiteral("option of ") + here});
    for (const auto& child : node.children())
        collectTree(*child, here, into);
}

void collectShown(QQuickItem* item, const QString& where, QList<Shown>& into, bool sampleOnly = true)
{
    for (const QString& text : shownTexts(item)) {
        const QString plain = QTextDocumentFragment::fromHtml(text).toPlainText().simplified();
        if (!plain.isEmpty())
            into.append({plain, where, sampleOnly});
    }
}

void menuRows(QQuickItem* item, QList<QQuickItem*>& into)
{
    if (!item)
        return;
    if (item->objectName().startsWith(QLatin1String("menuRow_")))
        into.append(item);
    for (QQuickItem* child : item->childItems())
        menuRows(child, into);
}

QQuickItem* chairLogEntry(QQuickItem* doc, ParameterModelController* controller)
{
    QList<QQuickItem*> rows;
    menuRows(findItem(doc, QStringLiteral("menuList")), rows);
    for (QQuickItem* row : rows) {
        const uint uid = row->objectName().mid(int(qstrlen("menuRow_"))).toUInt();
        if (controller->data(uid, QStringLiteral("identifier"), -1).toInt() == CommonDefs::MetaProfileId_Custom_ChairLogs)
            return row;
    }
    return nullptr;
}

// Reads the sample chair in the language and returns what the views show.
QList<Shown> readTheSampleChair(const QString& language)
{
    QSettings().setValue(QStringLiteral("language"), language);
    QList<Shown> shown;
    StudioRun run;
    EXPECT_TRUE(run.start());
    EXPECT_TRUE(run.connectAndRead());
    QQuickWindow* window = run.studio().window();
    if (!window)
        return shown;
    EXPECT_TRUE(QTest::qWaitFor([&] { return run.lightbox()->property("depth").toInt() == 0; }, 20000));
    QQuickItem* doc = findItem(window->contentItem(), QStringLiteral("documentWindow"));
    EXPECT_NE(doc, nullptr);
    if (!doc)
        return shown;
    auto* controller = qobject_cast<ParameterModelController*>(doc->property("parameterController").value<QObject*>());
    QQuickItem* home = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        home = findItem(doc, QStringLiteral("homePage"));
        QQuickItem* programName = findItem(doc, QStringLiteral("homeProgramName"));
        return home && programName && !programName->property("text").toString().isEmpty();
    }, 20000));
    EXPECT_NE(controller, nullptr);
    if (!controller || !home)
        return shown;

    collectTree(*controller->mirror()->root(), QString(), shown);
    EXPECT_GT(shown.size(), 200) << "the tree of the sample's program";
    collectShown(home, QStringLiteral("home page"), shown, false);

    QQuickItem* logEntry = chairLogEntry(doc, controller);
    EXPECT_NE(logEntry, nullptr);
    if (logEntry) {
        clickItem(window, logEntry);
        QQuickItem* page = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            page = findItem(doc, QStringLiteral("diagnosticsPage"));
            QQuickItem* events = page ? findItem(page, QStringLiteral("eventsList")) : nullptr;
            QQuickItem* stats = page ? findItem(page, QStringLiteral("statsList")) : nullptr;
            return events && stats && events->property("count").toInt() > 0 && stats->property("count").toInt() > 0;
        }, 20000));
        if (page) {
            QTest::qWait(300);
            collectShown(page, QStringLiteral("chair log"), shown);
        }
    }

    const int remote = run.studio().io()->remoteHandle();
    QQuickItem* summary =
        run.showItem(QStringLiteral("summary/NewSystemSummaryDialog.qml"), {{"sysHandle", remote}, {"allowFUG", true}});
    EXPECT_NE(summary, nullptr);
    if (summary) {
        auto* rows = qobject_cast<QAbstractItemModel*>(summary->property("listModel").value<QObject*>());
        EXPECT_TRUE(QTest::qWaitFor([&] { return rows && rows->rowCount() >= 3; }, 5000));
        QTest::qWait(300);
        collectShown(summary, QStringLiteral("system summary"), shown);
        run.clearLightbox();
    }
    EXPECT_EQ(run.studio().shutdown(), 0);
    return shown;
}

void expectEveryNameAWordIn(const QString& language)
{
    const QSet<QString> englishOnly = englishOnlyTexts();
    ASSERT_GT(englishOnly.size(), 300);
    const QList<Shown> shown = readTheSampleChair(language);
    QSettings().remove(QStringLiteral("language"));
    QStringList problems;
    for (const Shown& s : shown) {
        if (s.text.trimmed().isEmpty())
            problems << QStringLiteral("empty: ") + s.where;
        else if (generatedForm().match(s.text).hasMatch())
            problems << QStringLiteral("generated \"%1\": %2").arg(s.text, s.where);
        else if (rawKey().match(s.text).hasMatch())
            problems << QStringLiteral("raw key \"%1\": %2").arg(s.text, s.where);
        else if (language == QLatin1String("de") && s.sampleOnly && englishOnly.contains(s.text))
            problems << QStringLiteral("English \"%1\": %2").arg(s.text, s.where);
    }
    problems.removeDuplicates();
    EXPECT_TRUE(problems.isEmpty()) << problems.size() << " texts:\n"
                                    << problems.mid(0, 80).join(QLatin1Char('\n')).toStdString();
}

} // namespace

// Each language in a process of its own: the program takes its language at
// start and reads the metadata's texts once.
TEST(SampleChairNames, DISABLED_InEnglish)
{
    expectEveryNameAWordIn(QStringLiteral("en"));
}

TEST(SampleChairNames, DISABLED_InGerman)
{
    expectEveryNameAWordIn(QStringLiteral("de"));
}

TEST(SampleChairNames, EveryNameShownIsAWordInTheLanguageChosen)
{
    for (const char* language : {"InEnglish", "InGerman"}) {
        SCOPED_TRACE(language);
        const OwnProcessRun child
            = runTestInOwnProcess(QStringLiteral("SampleChairNames.DISABLED_") + QLatin1String(language));
        ASSERT_TRUE(child.finished) << child.output.toStdString();
        // Its findings, without the program's log lines.
        QStringList findings;
        for (const QString& line : child.output.split(QLatin1Char('\n')))
            if (!line.startsWith(QLatin1String("log.")) && !line.contains(QLatin1String(" [")))
                findings << line;
        EXPECT_TRUE(child.passed()) << "exit " << child.exitCode << "\n" << findings.join(QLatin1Char('\n')).toStdString();
    }
}
