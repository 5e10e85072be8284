#pragma once

#include "simulator/ChairProfile.h"
#include "tests/gui/window/StudioRun.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class QQuickItem;
class QQuickWindow;

// The program on the real engine, as main starts it, connected to a
// simulated chair (the engineering chair unless profile() says otherwise)
// with the chair's program read, its main window at the start size: the
// fixture of the window tests that work through the real menus.
class RealWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override;

    virtual KivoChairSim::ChairProfile profile() const;
    // The shipped chair behind an OEM key: it tunes, shapes and keeps chair
    // configurations in slots.
    static KivoChairSim::ChairProfile oemChair();

    // The light box's item of that name, or the one holding an item of it,
    // wherever on its stack (a dialog may have a warning over it).
    QQuickItem* shown(const QString& name, int limitMs = 10000);
    // The light box's top item once it has that name, or null.
    QQuickItem* topNamed(const QString& name, int limitMs = 10000);
    // The visible and enabled item of that name below in, or null.
    QQuickItem* enabledNamed(QQuickItem* in, const QString& name, int limitMs = 10000);

    StudioRun run;
    QQuickWindow* window = nullptr;
    QTemporaryDir dir;
};

// The same on the OEM chair.
class RealWindowOnTheOemChair : public RealWindowFixture
{
protected:
    KivoChairSim::ChairProfile profile() const override { return oemChair(); }
};
