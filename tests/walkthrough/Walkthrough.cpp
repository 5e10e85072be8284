#include "tests/support/QueuedSignalSpy.h"
#include "tests/walkthrough/Walkthrough.h"

#include "tests/gui/window/ScreenshotCheck.h"
#include "tests/gui/window/ShownTexts.h"
#include "tests/gui/window/WindowTestSupport.h"
#include "tests/walkthrough/WindowUser.h"

#include "gui/bridge/GuiIO.h"
#include "gui/controller/ParameterModelController.h"
#include "gui/startup/StudioApplication.h"
#include "gui/tree/TreeNodeSink.h"
#include "gui/tree/TreeSink.h"

#include "engine/state/GlobalState.h"
#include "simulator/ChairRadioSetup.h"
#include "simulator/SimulatedChair.h"

#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/Enums.h"
#include "KivoCommon/kivoparams/kinds/ParameterProperties.h"

#include <QDir>
#include <QCoreApplication>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocumentFragment>

#include <cmath>
#include <cstdio>

namespace {

using Role = Kivo::ParameterPropertyRole;

// Bounded waits: a read of the sample chair takes seconds, a view a moment.
constexpr int ReadLimitMs = 60000;
constexpr int ViewLimitMs = 10000;

int displayType(QQuickItem* row)
{
    return row->property("parameterDisplayType").toInt();
}

// A number as the window shows it: in the user's locale.
double shownNumber(const QVariant& text, bool* ok = nullptr)
{
    return QLocale().toDouble(text.toString(), ok);
}

bool isNumberRow(QQuickItem* row)
{
    if (displayType(row) != CommonDefs::ParamDisplayType_Q15_16)
        return false;
    bool minOk = false;
    bool maxOk = false;
    const double min = row->property("minvalue").toString().toDouble(&minOk);
    const double max = row->property("maxvalue").toString().toDouble(&maxOk);
    return minOk && maxOk && min < max;
}

// A Q15.16 word of a number as the chair stores it.
uint32_t wordOf(double value)
{
    return uint32_t(int32_t(std::llround(value * 65536.0)));
}

// The items that show one of the names, with the format they render it in
// when that is not plain text.
QStringList namesNotPlain(QQuickItem* item, const QStringList& names)
{
    QStringList found;
    if (!item->isVisible())
        return found;
    const QString text = item->property("text").toString();
    const QVariant format = item->property("textFormat");
    for (const QString& name : names) {
        if (!name.isEmpty() && text.contains(name) && format.isValid() && format.toInt() != 0)
            found << QStringLiteral("\"%1\" in %2 (format %3)")
                         .arg(name, item->objectName().isEmpty() ? QLatin1String(item->metaObject()->className())
                                                                 : item->objectName())
                         .arg(format.toInt());
    }
    for (QQuickItem* child : item->childItems())
        found += namesNotPlain(child, names);
    return found;
}

QQuickItem* itemWithTextShown(QQuickWindow* window, const QString& text)
{
    return itemWithText(window->contentItem(), text);
}

bool showsText(QQuickItem* item, const QString& text)
{
    if (!item->isVisible())
        return false;
    if (item->property("text").toString().contains(text))
        return true;
    for (QQuickItem* child : item->childItems())
        if (showsText(child, text))
            return true;
    return false;
}

} // namespace

Walkthrough::Walkthrough(Options options) : m_options(std::move(options)), m_out(stdout)
{
    m_out.setCodec("UTF-8");
}

Walkthrough::~Walkthrough()
{
    stopProgram();
}

int Walkthrough::run()
{
    if (!m_home.isValid()) {
        m_out << "walkthrough: no temporary folder\n";
        return 1;
    }
    QDir().mkpath(m_options.screenshotDir);
    if (m_options.secondRunOnly)
        return secondRun() ? 0 : 1;
    if (!firstRun() || !secondRunInItsOwnProcess())
        return 1;
    m_out << "walkthrough: every step appeared\n";
    return 0;
}

bool Walkthrough::firstRun()
{
    if (!startProgram(m_options.profile)) {
        m_out << "step a: the program starts" << QStringLiteral(" … ") << "did not appear: " << m_user->lastFailure()
              << "\n";
        return false;
    }
    const bool ok = step('a', QStringLiteral("the program starts; the device list shows the simulated chair"),
                         &Walkthrough::deviceList)
        && step('b', QStringLiteral("connect and read: the home page and the program's menu"),
                &Walkthrough::readToHomePage)
        && step('c', QStringLiteral("a value edited in live edit reaches the chair"), &Walkthrough::liveEdit)
        && step('d', QStringLiteral("unlock, edit, write: a fresh read shows the value"),
                &Walkthrough::writeAndReadAgain)
        && step('e', QStringLiteral("the diagnostics page of the chair just read"), &Walkthrough::diagnosticsPage);
    stopProgram();
    return ok;
}

bool Walkthrough::secondRun()
{
    const QString what = QStringLiteral("a second run on the engineering chair: live diagnostics stream");
    if (!startProgram(KivoChairSim::ChairProfile::engineeringSample())) {
        m_out << "step f: " << what << QStringLiteral(" … ") << "did not appear: " << m_user->lastFailure() << "\n";
        return false;
    }
    const bool ok = step('f', what, &Walkthrough::liveDiagnostics);
    stopProgram();
    return ok;
}

bool Walkthrough::secondRunInItsOwnProcess()
{
    m_out.flush();
    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--second-run"), QStringLiteral("--screenshots"), m_options.screenshotDir});
    // Its own steps bound their waits; this bounds a program that hangs.
    if (!second.waitForFinished(180000)) {
        second.kill();
        second.waitForFinished();
        m_out << "step f: the second run did not end within 180 s\n";
        return false;
    }
    if (second.exitStatus() != QProcess::NormalExit) {
        m_out << "step f: the second run crashed\n";
        return false;
    }
    return second.exitCode() == 0;
}

bool Walkthrough::step(char letter, const QString& what, Outcome (Walkthrough::*body)())
{
    m_lastShot.clear();
    m_out << "step " << letter << ": " << what << QStringLiteral(" … ") << Qt::flush;
    const Outcome outcome = (this->*body)();
    if (!outcome.ok) {
        // What the window showed instead.
        shot(QStringLiteral("walkthrough-%1-failed").arg(QLatin1Char(letter)));
        m_out << "did not appear: " << outcome.note << ", screenshot " << m_lastShot << "\n" << Qt::flush;
        return false;
    }
    m_out << "ok";
    if (!outcome.note.isEmpty())
        m_out << " (" << outcome.note << ")";
    m_out << ", screenshot " << m_lastShot << "\n" << Qt::flush;
    return true;
}

Walkthrough::Outcome Walkthrough::fail(const QString& reason)
{
    return {false, reason};
}

Walkthrough::Outcome Walkthrough::failedWait()
{
    return fail(m_user->lastFailure());
}

QString Walkthrough::shot(const QString& name, QQuickWindow* window)
{
    // A grab shows the last frame drawn: let the views settle first.
    WindowUser::pause(400);
    if (!window)
        window = m_user->window();
    const QImage image = saveScreenshotIn(window, m_options.screenshotDir, name);
    m_lastShot = QDir(m_options.screenshotDir).absoluteFilePath(name + QStringLiteral(".png"));
    if (image.size() != window->size() * window->devicePixelRatio() || distinctColours(image) < 16)
        return QStringLiteral("the picture %1 is blank or of the wrong size").arg(m_lastShot);
    return QString();
}

bool Walkthrough::startProgram(const KivoChairSim::ChairProfile& profile)
{
    m_studio = std::make_unique<StudioApplication>();
    StudioApplication::Options options;
    options.simProfile = profile;
    options.instanceLockPath = m_home.filePath(QStringLiteral("instance.lock"));
    options.showSplash = false;
    // Nothing is started at the exit.
    options.exitLaunch = [](const QString&) { return true; };
    const bool started = m_studio->start(options);
    QQuickWindow* window = m_studio->window();
    m_user = std::make_unique<WindowUser>(window);
    if (!started || !window || !QTest::qWaitForWindowExposed(window)) {
        m_user->setFailure(QStringLiteral("the program did not start"));
        return false;
    }
    // The size the README's picture has; grabs show it once a frame is drawn at it.
    window->resize(1280, 800);
    QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
    if (!m_user->waitFor(QStringLiteral("window at its size"),
                         [&] { return window->contentItem()->width() == 1280 && !swapped.isEmpty(); }, ViewLimitMs))
        return false;
    // The start-up disclaimer (not asked again once agreed): agreed.
    GuiIO* io = m_studio->io();
    const QString agree = qtTrId("gui.button.agree");
    if (!m_user->waitFor(QStringLiteral("disclaimer or device list"),
                         [&] { return itemWithTextShown(window, agree) || chairRow(); }, 20000))
        return false;
    if (QQuickItem* button = itemWithTextShown(window, agree)) {
        m_user->click(button);
        if (!m_user->waitFor(QStringLiteral("end of the disclaimer"), [io] { return !io->isQuestionPending(); },
                             ViewLimitMs))
            return false;
    }
    return true;
}

void Walkthrough::stopProgram()
{
    if (m_studio)
        m_studio->shutdown();
    m_studio.reset();
}

QQuickItem* Walkthrough::chairRow() const
{
    QQuickItem* list = m_user->item(QStringLiteral("deviceList"));
    const QString address = m_studio->radio()->chairAddress();
    for (QQuickItem* row : m_user->itemsStartingWith(list, QStringLiteral("deviceDelegate_")))
        if (row->property("deviceAddress").toString().compare(address, Qt::CaseInsensitive) == 0)
            return row;
    return nullptr;
}

ParameterModelController* Walkthrough::controller() const
{
    QQuickItem* doc = m_user->item(QStringLiteral("documentWindow"));
    return doc ? qobject_cast<ParameterModelController*>(doc->property("parameterController").value<QObject*>())
               : nullptr;
}

Walkthrough::Outcome Walkthrough::deviceList()
{
    if (!m_user->waitFor(QStringLiteral("row of the simulated chair in the device list"),
                         [this] { return chairRow() != nullptr; }, 20000))
        return failedWait();
    const QString name = chairRow()->property("deviceName").toString();
    if (name.isEmpty())
        return fail(QStringLiteral("the chair's row has no name"));
    const QStringList raw = rawIdsShown(m_user->root());
    if (!raw.isEmpty())
        return fail(QStringLiteral("raw ids on screen: ") + raw.join(QStringLiteral(", ")));
    const QString problem = shot(QStringLiteral("walkthrough-a-device-list"));
    return {problem.isEmpty(), problem.isEmpty() ? QStringLiteral("\"%1\"").arg(name) : problem};
}

bool Walkthrough::connectAndRead()
{
    GuiIO* io = m_studio->io();
    GlobalState* state = m_studio->globalState();
    QueuedSignalSpy read(io, &GuiIO::documentRead);
    QueuedSignalSpy results(io, &GuiIO::success);
    // A row the list makes again as the search goes on can miss a double
    // click: it is tried again while no connection has begun.
    QObject* lightbox = m_user->window()->findChild<QObject*>(QStringLiteral("lightbox"));
    const auto connecting = [&] {
        return !read.isEmpty() || (lightbox && lightbox->property("visible").toBool()) || state->connected();
    };
    for (int attempt = 0; attempt < 3 && !connecting(); ++attempt) {
        WindowUser::pause(300);
        QQuickItem* row = chairRow();
        if (!row) {
            m_user->setFailure(QStringLiteral("no row of the simulated chair"));
            return false;
        }
        m_user->doubleClick(row);
        m_user->waitFor(QStringLiteral("connection"), connecting, 3000);
    }
    // Results from here on are the connection's, not those of tasks before it.
    QQuickItem* top = lightbox ? lightbox->property("currentItem").value<QQuickItem*>() : nullptr;
    if (top && top->objectName() == QLatin1String("connectDialog"))
        results.clear();
    // A failed task (the connection's) ends the wait at once, with what the
    // program shows about it.
    const auto failed = [&] {
        for (const QList<QVariant>& result : results)
            if (!result.value(0).toBool())
                return true;
        return false;
    };
    const bool ended = m_user->waitFor(QStringLiteral("read of the chair"),
                                       [&] { return (!read.isEmpty() && state->connected()) || failed(); },
                                       ReadLimitMs);
    if (ended && failed()) {
        WindowUser::pause(500);
        QQuickItem* shown = lightbox ? lightbox->property("currentItem").value<QQuickItem*>() : nullptr;
        QStringList texts;
        for (const QString& text : shown ? shownTexts(shown) : QStringList()) {
            // Messages are rich text: their words only.
            const QString plain = QTextDocumentFragment::fromHtml(text).toPlainText().simplified();
            if (!plain.isEmpty() && !texts.contains(plain))
                texts << plain;
        }
        m_user->setFailure(QStringLiteral("the connection failed (error %1): %2")
                               .arg(io->getErrorCode())
                               .arg(texts.join(QStringLiteral(" | "))));
        return false;
    }
    return ended
        && m_user->waitFor(QStringLiteral("document window"),
                           [this] { return m_user->item(QStringLiteral("documentWindow")) != nullptr; }, ViewLimitMs);
}

Walkthrough::Outcome Walkthrough::readToHomePage()
{
    if (!connectAndRead())
        return failedWait();
    QObject* lightbox = m_user->window()->findChild<QObject*>(QStringLiteral("lightbox"));
    if (!m_user->waitFor(QStringLiteral("end of the connect dialog"),
                         [lightbox] { return lightbox && !lightbox->property("visible").toBool(); }, ViewLimitMs))
        return failedWait();
    QQuickItem* doc = m_user->item(QStringLiteral("documentWindow"));
    if (!m_user->waitFor(QStringLiteral("home page"), [&] { return m_user->item(QStringLiteral("homePage"), doc); },
                         ViewLimitMs))
        return failedWait();
    QQuickItem* menu = m_user->item(QStringLiteral("menuList"), doc);
    if (!m_user->waitFor(QStringLiteral("menu of the read program"),
                         [&] { return m_user->itemsStartingWith(menu, QStringLiteral("menuRow_")).size() > 2; },
                         ViewLimitMs))
        return failedWait();
    QQuickItem* programName = m_user->item(QStringLiteral("homeProgramName"), doc);
    if (!m_user->waitFor(QStringLiteral("program name on the home page"),
                         [&] { return programName && !programName->property("text").toString().isEmpty(); },
                         ViewLimitMs))
        return failedWait();

    // The names that come from the chair render as plain text wherever they show.
    ParameterModelController* parameters = controller();
    const QString chairName = QString::fromStdString(m_studio->radio()->chair()->friendlyName());
    const QStringList names{chairName, parameters->property("programNameDisplayValue").toString(),
                            parameters->property("systemNameDisplayValue").toString()};
    if (!showsText(m_user->root(), chairName))
        return fail(QStringLiteral("the chair's name \"%1\" is not shown").arg(chairName));
    const QStringList notPlain = namesNotPlain(m_user->root(), names);
    if (!notPlain.isEmpty())
        return fail(QStringLiteral("names not in plain text: ") + notPlain.join(QStringLiteral(", ")));
    const QStringList raw = rawIdsShown(m_user->root());
    if (!raw.isEmpty())
        return fail(QStringLiteral("raw ids on screen: ") + raw.join(QStringLiteral(", ")));
    const QString problem = shot(QStringLiteral("walkthrough-b-home-page"));
    const int entries = m_user->itemsStartingWith(menu, QStringLiteral("menuRow_")).size();
    return {problem.isEmpty(),
            problem.isEmpty() ? QStringLiteral("program \"%1\", %2 menu entries").arg(programName->property("text").toString()).arg(entries)
                              : problem};
}

QList<QQuickItem*> Walkthrough::pageRows() const
{
    QQuickItem* screen = m_user->item(QStringLiteral("parameterTreeScreen"));
    return m_user->itemsStartingWith(m_user->item(QStringLiteral("parameterList"), screen),
                                     QStringLiteral("parameterRow_"));
}

bool Walkthrough::showPage(int menuIndex, int secondIndex)
{
    QQuickItem* doc = m_user->item(QStringLiteral("documentWindow"));
    QObject* navigation = doc ? doc->property("navigation").value<QObject*>() : nullptr;
    if (!navigation)
        return false;
    // A click while the read program's menu is being made again can miss,
    // and its rows go: each try finds the entry anew.
    uint entryUid = 0;
    const auto entry = [&]() -> QQuickItem* {
        const QList<QQuickItem*> entries =
            m_user->itemsStartingWith(m_user->item(QStringLiteral("menuList"), doc), QStringLiteral("menuRow_"));
        if (menuIndex >= entries.size())
            return nullptr;
        entryUid = entries[menuIndex]->objectName().mid(int(qstrlen("menuRow_"))).toUInt();
        return entries[menuIndex];
    };
    const auto selected = [&] { return entryUid != 0 && navigation->property("menuUID").toUInt() == entryUid; };
    for (int attempt = 0; attempt < 3; ++attempt) {
        QQuickItem* row = entry();
        if (!row)
            return false;
        if (selected())
            break;
        m_user->click(row);
        if (m_user->waitFor(QStringLiteral("menu entry"), selected, 1000))
            break;
    }
    WindowUser::pause(250);
    QQuickItem* second = m_user->item(QStringLiteral("parameterTreeSecondMenu"), doc);
    if (secondIndex >= 0) {
        const QList<QQuickItem*> rows = second && second->property("hasContents").toBool()
            ? m_user->itemsStartingWith(m_user->item(QStringLiteral("secondMenuList"), second),
                                        QStringLiteral("secondMenuRow_"))
            : QList<QQuickItem*>();
        if (secondIndex >= rows.size())
            return false;
        m_user->click(m_user->item(QStringLiteral("secondMenuRowMouse"), rows[secondIndex]));
    }
    // A page of parameters shows its rows; other pages (home, diagnostics) none.
    return m_user->waitFor(QStringLiteral("page of parameters"), [this] { return !pageRows().isEmpty(); }, 1500);
}

QQuickItem* Walkthrough::findRow(const std::function<bool(QQuickItem*)>& fits)
{
    QQuickItem* doc = m_user->item(QStringLiteral("documentWindow"));
    const int entries =
        m_user->itemsStartingWith(m_user->item(QStringLiteral("menuList"), doc), QStringLiteral("menuRow_")).size();
    for (int menuIndex = 0; menuIndex < entries; ++menuIndex) {
        showPage(menuIndex, -1);
        QQuickItem* second = m_user->item(QStringLiteral("parameterTreeSecondMenu"), doc);
        const int secondRows = second && second->property("hasContents").toBool()
            ? m_user->itemsStartingWith(m_user->item(QStringLiteral("secondMenuList"), second),
                                        QStringLiteral("secondMenuRow_")).size()
            : 0;
        for (int secondIndex = secondRows > 0 ? 0 : -1; secondIndex < secondRows; ++secondIndex) {
            if (secondIndex >= 0 && !showPage(menuIndex, secondIndex))
                continue;
            for (QQuickItem* row : pageRows()) {
                if (fits(row)) {
                    m_menuIndex = menuIndex;
                    m_secondIndex = secondIndex;
                    return row;
                }
            }
            if (secondIndex < 0)
                break;
        }
    }
    return nullptr;
}

bool Walkthrough::showRememberedPage()
{
    return showPage(m_menuIndex, -1) && (m_secondIndex < 0 || showPage(m_menuIndex, m_secondIndex));
}

uint32_t Walkthrough::qualifiedId(QQuickItem* row) const
{
    const std::shared_ptr<TreeNodeSink> node = controller()->mirror()->node(row->property("treeUID").toUInt());
    return node ? node->property(Role::ParameterQualifiedId).toUInt() : 0;
}

std::optional<uint32_t> Walkthrough::storedValue(QQuickItem* row) const
{
    return m_studio->radio()->chair()->store().matchingScalar(qualifiedId(row));
}

QString Walkthrough::typeOtherValue(QQuickItem* row)
{
    QQuickItem* field = m_user->item(QStringLiteral("numberField"), row);
    if (!field)
        return QString();
    const int decimals = row->property("decimals").toInt();
    const double current = shownNumber(row->property("displayValue"));
    const double max = row->property("maxvalue").toString().toDouble();
    const double min = row->property("minvalue").toString().toDouble();
    double value = std::abs(max - current) > 1e-9 ? max : min;
    // With decimals, a value whose last place is not 0, typed as the user would.
    if (decimals > 0) {
        const double place = std::pow(10.0, -decimals);
        long steps = std::lround((min + (max - min) * 0.37) / place);
        if (steps % 10 == 0)
            ++steps;
        if (std::abs(double(steps) * place - current) < place / 2)
            steps += steps % 10 == 9 ? 2 : 1;
        value = double(steps) * place;
    }
    const QString text = QLocale().toString(value, 'f', decimals);
    m_user->typeInto(field, text);
    return text;
}

Walkthrough::Outcome Walkthrough::liveEdit()
{
    GlobalState* state = m_studio->globalState();
    if (!m_user->waitFor(QStringLiteral("live edit"),
                         [state] { return state->state() == CommonDefs::ConnectionState_LiveUpdate; }, ViewLimitMs))
        return failedWait();
    QQuickItem* row = findRow([this](QQuickItem* candidate) {
        return candidate->property("isLive").toBool() && candidate->property("isEditable").toBool()
            && isNumberRow(candidate) && candidate->property("decimals").toInt() > 0
            && storedValue(candidate).has_value();
    });
    if (!row)
        return fail(QStringLiteral("no number with decimals in live edit that this user may change"));
    const QString name = row->property("name").toString();
    m_liveEdited = qualifiedId(row);
    const QString typed = typeOtherValue(row);
    if (typed.isEmpty())
        return fail(QStringLiteral("no number field in the row of \"%1\"").arg(name));
    const uint32_t expected = wordOf(shownNumber(typed));
    if (!m_user->waitFor(QStringLiteral("value %1 of \"%2\" in the chair's store").arg(typed, name),
                         [&] { return storedValue(row) == expected; }, ViewLimitMs))
        return failedWait();
    if (!m_user->waitFor(QStringLiteral("row of \"%1\" showing %2").arg(name, typed),
                         [&] { return shownNumber(row->property("displayValue")) == shownNumber(typed); },
                         ViewLimitMs))
        return failedWait();
    const QString problem = shot(QStringLiteral("walkthrough-c-live-edit"));
    return {problem.isEmpty(), problem.isEmpty() ? QStringLiteral("\"%1\" = %2 on the chair").arg(name, typed) : problem};
}

Walkthrough::Outcome Walkthrough::writeAndReadAgain()
{
    GuiIO* io = m_studio->io();
    GlobalState* state = m_studio->globalState();
    QQuickItem* unlock = m_user->item(QStringLiteral("unlockButton"));
    if (!unlock)
        return fail(QStringLiteral("no unlock button on the toolbar"));
    m_user->click(unlock);
    if (!m_user->waitFor(QStringLiteral("bulk edit after the unlock"),
                         [state] { return state->state() == CommonDefs::ConnectionState_BulkEdit; }, ViewLimitMs))
        return failedWait();
    QQuickItem* row = findRow([this](QQuickItem* candidate) {
        return candidate->property("isEditable").toBool() && isNumberRow(candidate)
            && qualifiedId(candidate) != m_liveEdited && storedValue(candidate).has_value();
    });
    if (!row)
        return fail(QStringLiteral("no other number that this user may change"));
    const QString name = row->property("name").toString();
    const uint32_t id = qualifiedId(row);
    const std::optional<uint32_t> before = storedValue(row);
    const QString typed = typeOtherValue(row);
    if (typed.isEmpty())
        return fail(QStringLiteral("no number field in the row of \"%1\"").arg(name));
    if (!m_user->waitFor(QStringLiteral("changed row of \"%1\"").arg(name),
                         [&] { return row->property("isDirty").toBool(); }, ViewLimitMs))
        return failedWait();
    if (storedValue(row) != before)
        return fail(QStringLiteral("the chair took \"%1\" before the write").arg(name));

    QueuedSignalSpy finished(io, &GuiIO::success);
    QQuickItem* write = m_user->item(QStringLiteral("writeButton"));
    if (!write)
        return fail(QStringLiteral("no write button on the toolbar"));
    m_user->click(write);
    const uint32_t expected = wordOf(shownNumber(typed));
    const auto stored = [&] { return m_studio->radio()->chair()->store().matchingScalar(id) == expected; };
    if (!m_user->waitFor(QStringLiteral("write of %1 to \"%2\"").arg(typed, name),
                         [&] { return !finished.isEmpty() && stored(); }, ReadLimitMs)) {
        const auto held = m_studio->radio()->chair()->store().matchingScalar(id);
        return fail(m_user->lastFailure()
                    + QStringLiteral(" (%1 tasks ended; the chair holds 0x%2 under 0x%3, expected 0x%4)")
                          .arg(finished.count())
                          .arg(held ? *held : 0u, 0, 16)
                          .arg(id, 0, 16)
                          .arg(expected, 0, 16));
    }
    if (!finished.last().at(0).toBool())
        return fail(QStringLiteral("the write failed: ") + io->getErrorStr());

    QObject* lightbox = m_user->window()->findChild<QObject*>(QStringLiteral("lightbox"));
    if (!m_user->waitFor(QStringLiteral("end of the write's progress"),
                         [lightbox] { return lightbox && !lightbox->property("visible").toBool(); }, ViewLimitMs))
        return failedWait();
    // A fresh read, from the toolbar; it offers the read in bulk edit only,
    // which the write may have left.
    if (!m_user->item(QStringLiteral("readButton")) && (unlock = m_user->item(QStringLiteral("unlockButton"))))
        m_user->click(unlock);
    QQuickItem* readButton = nullptr;
    if (!m_user->waitFor(QStringLiteral("read button on the toolbar"),
                         [&] { return (readButton = m_user->item(QStringLiteral("readButton"))) != nullptr; },
                         ViewLimitMs))
        return failedWait();
    QueuedSignalSpy read(io, &GuiIO::documentRead);
    if (!readButton)
        return fail(QStringLiteral("no read button on the toolbar"));
    m_user->click(readButton);
    if (!m_user->waitFor(QStringLiteral("fresh read"), [&] { return !read.isEmpty(); }, ReadLimitMs))
        return failedWait();
    if (!m_user->waitFor(QStringLiteral("end of the read's progress"),
                         [lightbox] { return lightbox && !lightbox->property("visible").toBool(); }, ViewLimitMs))
        return failedWait();
    if (!showRememberedPage())
        return fail(QStringLiteral("the page of \"%1\" after the read").arg(name));
    QQuickItem* shown = nullptr;
    if (!m_user->waitFor(QStringLiteral("row of \"%1\" showing %2 after the read").arg(name, typed), [&] {
            shown = nullptr;
            for (QQuickItem* candidate : pageRows())
                if (qualifiedId(candidate) == id)
                    shown = candidate;
            return shown && shownNumber(shown->property("displayValue")) == shownNumber(typed)
                && !shown->property("isDirty").toBool();
        }, ViewLimitMs))
        return failedWait();
    const QString problem = shot(QStringLiteral("walkthrough-d-written-and-read"));
    return {problem.isEmpty(),
            problem.isEmpty() ? QStringLiteral("\"%1\" = %2 written and read back").arg(name, typed) : problem};
}

Walkthrough::Outcome Walkthrough::diagnosticsPage()
{
    ParameterModelController* parameters = controller();
    QQuickItem* doc = m_user->item(QStringLiteral("documentWindow"));
    QQuickItem* entry = nullptr;
    for (QQuickItem* row :
         m_user->itemsStartingWith(m_user->item(QStringLiteral("menuList"), doc), QStringLiteral("menuRow_"))) {
        const uint uid = row->objectName().mid(int(qstrlen("menuRow_"))).toUInt();
        if (parameters->data(uid, QStringLiteral("identifier"), -1).toInt() == CommonDefs::MetaProfileId_Custom_ChairLogs)
            entry = row;
    }
    if (!entry)
        return fail(QStringLiteral("no chair log entry in the menu"));
    m_user->click(entry);
    QQuickItem* page = nullptr;
    if (!m_user->waitFor(QStringLiteral("diagnostics page"),
                         [&] { return (page = m_user->item(QStringLiteral("diagnosticsPage"), doc)) != nullptr; },
                         ViewLimitMs))
        return failedWait();
    QQuickItem* events = m_user->item(QStringLiteral("eventsList"), page);
    QQuickItem* stats = m_user->item(QStringLiteral("statsList"), page);
    QObject* data = page->property("diagnosticsData").value<QObject*>();
    if (!m_user->waitFor(QStringLiteral("events and statistics of the chair"), [&] {
            return events && stats && data && events->property("count").toInt() > 0
                && stats->property("count").toInt() > 0;
        }, ViewLimitMs))
        return failedWait();
    const int active = data->property("numberOfActiveEvents").toInt();
    const int expectedActive = int(m_options.profile.errors.size());
    if (active != expectedActive)
        return fail(QStringLiteral("%1 active errors shown, the chair has %2").arg(active).arg(expectedActive));
    const QStringList raw = rawIdsShown(m_user->root());
    if (!raw.isEmpty())
        return fail(QStringLiteral("raw ids on screen: ") + raw.join(QStringLiteral(", ")));
    const QString problem = shot(QStringLiteral("walkthrough-e-diagnostics-page"));
    const auto counted = [](int n, const char* one, const char* many) {
        return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    return {problem.isEmpty(), problem.isEmpty() ? QStringLiteral("%1, %2, %3")
                                                       .arg(counted(events->property("count").toInt(), "event", "events"),
                                                            counted(active, "active error", "active errors"),
                                                            counted(stats->property("count").toInt(), "statistic",
                                                                    "statistics"))
                                                 : problem};
}

Walkthrough::Outcome Walkthrough::liveDiagnostics()
{
    if (!m_user->waitFor(QStringLiteral("row of the engineering chair in the device list"),
                         [this] { return chairRow() != nullptr; }, 20000))
        return failedWait();
    GlobalState* state = m_studio->globalState();
    if (!connectAndRead())
        return failedWait();
    if (!m_user->waitFor(QStringLiteral("live or bulk edit"), [state] {
            return state->state() == CommonDefs::ConnectionState_LiveUpdate
                || state->state() == CommonDefs::ConnectionState_BulkEdit;
        }, ViewLimitMs))
        return failedWait();
    if (state->highestAccessLevel() < Enums::AccessLevel_HVREngineering)
        return fail(QStringLiteral("the key gives level %1, not engineering").arg(state->highestAccessLevel()));

    // The engineering menu, then its live-diagnostics entry. The menu bar
    // takes that menu only when it is made at the engineering level, and the
    // key's level arrives with the connection; without the menu the home
    // page's own button opens the window.
    QQuickWindow* main = m_user->window();
    QObject* menu = main->findChild<QObject*>(QStringLiteral("engineeringMenu"));
    QQuickItem* title = m_user->item(QStringLiteral("engineeringMenuTitle"));
    QString openedFrom;
    if (menu && title) {
        // A press just after a popup closed may only end that popup.
        for (int attempt = 0; attempt < 3 && !menu->property("visible").toBool(); ++attempt) {
            m_user->click(title);
            WindowUser::pause(300);
        }
        QQuickItem* entry = nullptr;
        if (!m_user->waitFor(QStringLiteral("live-diagnostics entry of the open engineering menu"), [&] {
                entry = m_user->item(QStringLiteral("liveDiagnosticsEntry"));
                return entry && entry->isEnabled();
            }, ViewLimitMs))
            return failedWait();
        m_user->click(entry);
        openedFrom = QStringLiteral("the engineering menu");
    } else {
        QQuickItem* button = nullptr;
        if (!m_user->waitFor(QStringLiteral("live-diagnostics button of the home page"), [&] {
                button = m_user->item(QStringLiteral("homeLiveDiagnosticsButton"));
                return button && button->isEnabled();
            }, ViewLimitMs))
            return failedWait();
        m_user->click(button);
        openedFrom = QStringLiteral("the home page; the menu bar was made before the key's level came");
    }
    QQuickWindow* window = nullptr;
    if (!m_user->waitFor(QStringLiteral("live-diagnostics window"), [&] {
            window = qobject_cast<QQuickWindow*>(main->property("liveDiagnosticsWindow").value<QObject*>());
            return window && window->isExposed();
        }, ViewLimitMs))
        return failedWait();
    WindowUser view(window);
    QObject* series = nullptr;
    if (!view.waitFor(QStringLiteral("samples in the first chart"), [&] {
            QQuickItem* chart = view.item(QStringLiteral("chart"), view.item(QStringLiteral("chartGrid")));
            series = chart ? chart->property("lineSeries").value<QObject*>() : nullptr;
            return series && series->property("count").toInt() >= 40;
        }, 20000))
        return fail(view.lastFailure());
    // Values stream in: a later picture differs from the first.
    const QImage before = window->grabWindow();
    const int pointsBefore = series->property("count").toInt();
    if (!view.waitFor(QStringLiteral("change in the charts"),
                      [&] { return window->grabWindow() != before; }, ViewLimitMs))
        return fail(view.lastFailure());
    const QStringList raw = rawIdsShown(window->contentItem());
    if (!raw.isEmpty())
        return fail(QStringLiteral("raw ids on screen: ") + raw.join(QStringLiteral(", ")));
    const QString problem = shot(QStringLiteral("walkthrough-f-live-diagnostics"), window);
    const QString note = QStringLiteral("opened from %1; %2 points in the first chart, then %3")
                             .arg(openedFrom)
                             .arg(pointsBefore)
                             .arg(series->property("count").toInt());
    window->close();
    return {problem.isEmpty(), problem.isEmpty() ? note : problem};
}
