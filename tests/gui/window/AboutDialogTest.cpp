/*
 * Runs the real program window to check the about dialog, the acknowledgements opened from it, and
 * the confirmation for a saved support file. The first test connects to the simulated chair, then
 * waits for the connection, the document read and the end of the progress display, in that order,
 * before it opens the dialog. It compares the dialog's text with the program's global state, and
 * the acknowledgements with the JSON resource built into the program. The second test needs no
 * chair: it passes a file name full of markup and looks at how it is shown and what stays hidden.
 */
#include "tests/support/QueuedSignalSpy.h"
#include "tests/gui/window/ShownTexts.h"
#include "tests/gui/window/ScreenshotCheck.h"
#include "tests/gui/window/StudioRun.h"
#include "tests/gui/window/WindowTestSupport.h"

#include "gui/bridge/GuiIO.h"

#include "engine/state/GlobalState.h"
#include "simulator/ChairRadioSetup.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Waits a moment before the grab so the window can draw its latest state, then also checks the
// whole window for raw text ids and for buttons too narrow for their texts.
void expectScreenshot(QQuickWindow* window, const QString& name)
{
    QTest::qWait(200);
    const QImage shot = saveScreenshot(window, name);
    EXPECT_EQ(shot.size(), window->size() * window->devicePixelRatio());
    EXPECT_GE(distinctColours(shot), 16);
    expectNoRawIds(window);
    expectDialogButtonsFitTheirTexts(window);
}

} // namespace

TEST(AboutDialog, ShowsTheSixFactsOfTheConnectedProgramAndTheLinkedLibrariesLicences)
{
    StudioRun run;
    ASSERT_TRUE(run.start());
    StudioApplication& studio = run.studio();
    QQuickWindow* window = studio.window();

    // Connected to the simulated chair, so the Bluetooth stack is known.
    QueuedSignalSpy done(studio.io(), &GuiIO::success);
    QueuedSignalSpy read(studio.io(), &GuiIO::documentRead);
    studio.io()->connect(studio.radio()->chairAddress());
    ASSERT_TRUE(serveUntil([&] { return !done.isEmpty(); }, 60000));
    // The signal also comes when connecting fails; its first argument tells which, and the error
    // code then explains the failure.
    ASSERT_TRUE(done.last().at(0).toBool()) << "error " << studio.io()->getErrorCode();
    ASSERT_TRUE(serveUntil([&] { return !read.isEmpty() && studio.globalState()->connected(); }));
    // The read's progress goes with its task.
    ASSERT_TRUE(serveUntil([&] { return !run.lightbox()->property("visible").toBool(); }));

    QQuickItem* about = run.showItem(QStringLiteral("periphery/AboutDialog.qml"));
    ASSERT_NE(about, nullptr);
    const GlobalState* state = studio.globalState();
    const QString description = findItem(about, QStringLiteral("aboutDescription"))->property("text").toString();
    // Without an OEM database its version is empty.
    for (const QString& fact : {state->nameAndVersion(), state->qdxVersion(), state->btStack(), state->appYear()})
        EXPECT_FALSE(fact.isEmpty());
    // contains() is true for an empty string, so an empty OEM version passes here. The loop above
    // makes sure that the other four facts are not empty, or their check would prove nothing.
    for (const QString& fact : {state->nameAndVersion(), state->qdxVersion(), state->oemVersion(), state->btStack(),
                                state->appYear()}) {
        EXPECT_TRUE(description.contains(fact)) << fact.toStdString() << " in " << description.toStdString();
    }
    // Captures the rest of the line after the label. Without a match captured(1) is empty, so the
    // check below fails for a missing label as well as for a missing level.
    const QString level =
        QRegularExpression(QStringLiteral("Access level: (.+)")).match(description).captured(1).trimmed();
    EXPECT_FALSE(level.isEmpty()) << description.toStdString();
    EXPECT_FALSE(description.contains(QLatin1Char('%'))) << "every argument filled";
    EXPECT_EQ(findItem(about, QStringLiteral("dialogPanel"))->width(), 500);
    // The site link in the look of every link: the links colour, underlined.
    const QString link = findItem(about, QStringLiteral("aboutSiteLink"))->property("text").toString();
    EXPECT_TRUE(link.contains(QStringLiteral("text-decoration:underline"))) << link.toStdString();
    EXPECT_TRUE(link.contains(QStringLiteral("color:#057ae1"), Qt::CaseInsensitive)) << link.toStdString();
    window->resize(1024, 750);
    expectScreenshot(window, QStringLiteral("about-dialog"));

    // The acknowledgements, one level up, list what the build found linked.
    const QJsonArray listed =
        QJsonDocument::fromJson(
            [] {
                // If the resource cannot be opened, the empty bytes parse to an empty array, which
                // the size check below turns into a failure.
                QFile file(QStringLiteral(":/gui/acknowledgements.json"));
                return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            }())
            .array();
    // Keeps the loop over the entries from passing on an empty or nearly empty list.
    ASSERT_GT(listed.size(), 5);
    QQuickItem* button = findItem(about, QStringLiteral("acknowledgementsButton"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    clickItem(window, button);
    // The acknowledgements open over the about dialog, so the wait is for a top item other than
    // it.
    ASSERT_TRUE(serveUntil([&] { return run.top() && run.top() != about; }));
    QQuickItem* acknowledgements = run.top();
    EXPECT_EQ(acknowledgements->objectName(), QStringLiteral("acknowledgementsDialog"));
    // The texts are collected once, right after this; taken before every entry is counted, they
    // could miss some.
    ASSERT_TRUE(serveUntil(
        [&] { return acknowledgements->property("entryCount").toInt() == listed.size(); }, 5000));
    const QStringList texts = shownTexts(acknowledgements);
    for (const QJsonValue& entry : listed) {
        EXPECT_TRUE(texts.contains(entry.toObject().value(QStringLiteral("title")).toString()));
        EXPECT_TRUE(texts.contains(entry.toObject().value(QStringLiteral("license")).toString()));
    }
    EXPECT_EQ(findItem(acknowledgements, QStringLiteral("acknowledgementsScroll"))->height(), 400);
    expectScreenshot(window, QStringLiteral("acknowledgements"));
    run.clearLightbox();
}

TEST(SupportRequestConfirmation, ShowsTheSavedFileAsTextAndNothingToSendOutsideEngineeringSamples)
{
    StudioRun run;
    ASSERT_TRUE(run.start());
    // The name holds a tag and an ampersand, so showing it unescaped would change the text or make
    // part of it bold.
    const QString file = QStringLiteral("/home/user/logs/<b>Stuhl</b> & co.kvo");
    QQuickItem* confirmation =
        run.showItem(QStringLiteral("periphery/SupportRequestConfirmation.qml"), {{QStringLiteral("filename"), file}});
    ASSERT_NE(confirmation, nullptr);
    const QString instructions =
        findItem(confirmation, QStringLiteral("supportInstructions"))->property("text").toString();
    // The property holds the marked-up source, so the angle brackets must appear there as
    // entities. The ampersand may be escaped once or twice; both forms are accepted.
    EXPECT_TRUE(instructions.contains(QStringLiteral("&lt;b&gt;Stuhl&lt;/b&gt; &amp;amp; co.kvo")) ||
                instructions.contains(QStringLiteral("&lt;b&gt;Stuhl&lt;/b&gt; &amp; co.kvo")))
        << instructions.toStdString();
    // These items exist in the dialog but must be hidden, so each is found first and then asked
    // for its visibility.
    for (const char* name : {"supportNote", "supportSend", "supportEmail", "supportPrivacy"})
        EXPECT_FALSE(findItem(confirmation, QLatin1String(name))->isVisible()) << name;
    EXPECT_TRUE(findItem(confirmation, QStringLiteral("supportDisclaimer"))->isVisible());
    expectScreenshot(run.studio().window(), QStringLiteral("support-request-confirmation"));
    run.clearLightbox();
}
