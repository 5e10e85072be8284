/*
 * Brings up the program with a simulated chair connected and read, then finds items for the tests
 * by object name. SetUp asks the virtual profile() for the chair, so a derived fixture swaps it
 * without repeating the start. The lookups poll through serveUntil up to their limit and give null
 * when time runs out, so callers must check the result.
 */
#include "tests/gui/window/RealWindowFixture.h"

#include "tests/gui/window/WindowTestSupport.h"
#include "tests/support/SampleQdx.h"

#include <QQuickItem>
#include <QQuickWindow>

void RealWindowFixture::SetUp()
{
    KivoTest::sampleQdx();
    StudioApplication::Options options = run.windowTestOptions();
    options.simProfile = profile();
    // A failed ASSERT leaves SetUp with window still null; gtest then skips the test body.
    ASSERT_TRUE(run.start(options));
    ASSERT_TRUE(run.connectAndRead());
    window = run.studio().window();
    window->resize(1024, 750);
}

KivoChairSim::ChairProfile RealWindowFixture::profile() const
{
    return KivoChairSim::ChairProfile::engineeringSample();
}

KivoChairSim::ChairProfile RealWindowFixture::oemChair()
{
    QString error;
    const auto chair = KivoChairSim::ChairProfile::fromFile(QStringLiteral(KIVO_OEM_CHAIR_PROFILE), &error);
    EXPECT_TRUE(chair.has_value()) << error.toStdString();
    return chair ? *chair : KivoChairSim::ChairProfile::sample();
}

QQuickItem* RealWindowFixture::shown(const QString& name, int limitMs)
{
    QQuickItem* found = nullptr;
    serveUntil([&] {
        QObject* box = run.lightbox();
        // depth is read anew on each poll, so an item pushed meanwhile is found. The lowest match
        // wins.
        for (int i = 0; i < box->property("depth").toInt() && !found; ++i) {
            QVariant item;
            QMetaObject::invokeMethod(box, "_itemAt", Q_RETURN_ARG(QVariant, item), Q_ARG(QVariant, i));
            auto* candidate = item.value<QQuickItem*>();
            if (candidate && (candidate->objectName() == name || findItem(candidate, name)))
                found = candidate;
        }
        return found != nullptr;
    }, limitMs);
    return found;
}

QQuickItem* RealWindowFixture::topNamed(const QString& name, int limitMs)
{
    QQuickItem* top = nullptr;
    serveUntil([&] { return (top = run.top()) && top->objectName() == name; }, limitMs);
    // After a timeout top may hold another item, so the name is checked again.
    return top && top->objectName() == name ? top : nullptr;
}

QQuickItem* RealWindowFixture::enabledNamed(QQuickItem* in, const QString& name, int limitMs)
{
    QQuickItem* item = nullptr;
    serveUntil([&] { return (item = findVisibleItem(in, name)) && item->isEnabled(); }, limitMs);
    return item && item->isVisible() && item->isEnabled() ? item : nullptr;
}
