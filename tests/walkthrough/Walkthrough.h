#pragma once

#include "simulator/ChairProfile.h"

#include <QString>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class ParameterModelController;
class QQuickItem;
class QQuickWindow;
class StudioApplication;
class WindowUser;

// The program as a user meets it: it starts on a simulated chair over the
// simulated radio, is driven through its window by clicks and keys, and
// each step prints one line and leaves a screenshot. The first run takes
// the chair it is given through the device list, the read, live edit,
// a bulk write and a fresh read, to the diagnostics page; the second runs
// on the engineering chair to the live-diagnostics window.
//
// Thread affinity: the GUI thread (it runs the program's own event loop).
class Walkthrough
{
public:
    struct Options
    {
        KivoChairSim::ChairProfile profile = KivoChairSim::ChairProfile::sample();
        // Where the screenshots go.
        QString screenshotDir;
        // Only the second run (the program started again, in a process of
        // its own: a program is started once per process).
        bool secondRunOnly = false;
    };

    explicit Walkthrough(Options options);
    ~Walkthrough();

    // 0 when every step appeared, 1 at the first that did not.
    int run();

private:
    // Where the step's picture is and what it showed beside it.
    struct Outcome
    {
        bool ok = false;
        QString note;
    };

    bool firstRun();
    bool secondRun();
    // The second run in a process of its own: this program again.
    bool secondRunInItsOwnProcess();
    bool step(char letter, const QString& what, Outcome (Walkthrough::*body)());
    Outcome fail(const QString& reason);
    Outcome failedWait();
    // Saves the picture of the window (the main one when null); what is wrong with it, or empty.
    QString shot(const QString& name, QQuickWindow* window = nullptr);

    bool startProgram(const KivoChairSim::ChairProfile& profile);
    void stopProgram();
    // The simulated chair's row of the device list, or null.
    QQuickItem* chairRow() const;
    bool connectAndRead();
    ParameterModelController* controller() const;

    // Goes through the menu and the second menu, page by page, and stops at
    // the first visible row that fits; it remembers where that was.
    QQuickItem* findRow(const std::function<bool(QQuickItem*)>& fits);
    // Shows the page findRow last stopped at.
    bool showRememberedPage();
    bool showPage(int menuIndex, int secondIndex);
    QList<QQuickItem*> pageRows() const;
    // The chair's stored value of the row's parameter.
    std::optional<uint32_t> storedValue(QQuickItem* row) const;
    uint32_t qualifiedId(QQuickItem* row) const;
    // Types a value other than the row's own into its number field; the
    // value typed, empty when it has none.
    QString typeOtherValue(QQuickItem* row);

    Outcome deviceList();
    Outcome readToHomePage();
    Outcome liveEdit();
    Outcome writeAndReadAgain();
    Outcome diagnosticsPage();
    Outcome liveDiagnostics();

    Options m_options;
    QTemporaryDir m_home;
    QTextStream m_out;
    std::unique_ptr<StudioApplication> m_studio;
    std::unique_ptr<WindowUser> m_user;
    QString m_lastShot;
    int m_menuIndex = -1;
    int m_secondIndex = -1;
    uint32_t m_liveEdited = 0;
};
