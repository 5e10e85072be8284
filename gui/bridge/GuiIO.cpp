/*
 * Carries the engine's requests to the user interface and the user's answers back. A request arms
 * its slot, emits a show signal and blocks its thread in wait() until an answer, a dismissal or a
 * failure arrives from the GUI side. Progress calls become QML signals, rescaled to an overall
 * percentage while a multiple progress is active. A finished task stores its result under
 * m_resultMutex before it is announced, so that receivers can fetch it through the getters.
 * Actions travel the other way, through enqueueAction into the engine's queue.
 */
#include "gui/bridge/GuiIO.h"

#include "gui/bridge/RecentFilesSink.h"
#include "gui/platform/TaskbarProgress.h"
#include "gui/platform/WindowCloseGuard.h"

#include "engine/core/EngineError.h"
#include "engine/core/EngineErrorText.h"
#include "engine/core/EngineException.h"
#include "engine/state/GlobalState.h"

#include "KivoCommon/Enums.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/system/System.h"

#include <QSortFilterProxyModel>
#include <QWindow>

#include <cmath>

GuiIO::GuiIO(EngineClient* engine, GlobalState* globalState, std::shared_ptr<RecentFilesSink> recentFiles,
             QSortFilterProxyModel* recentFilesProxy, std::function<bool()> isServiceRunning)
    : QObject(nullptr)
    , m_isBluetoothServiceRunning(isServiceRunning ? isServiceRunning() : false)
    , m_engine(engine)
    , m_globalState(globalState)
    , m_recentFiles(std::move(recentFiles))
    , m_recentFilesProxy(recentFilesProxy)
{
    // qFatal ends the process, so the rest of the class uses m_engine without a null check.
    if (!m_engine)
        qFatal("GuiIO needs an engine");
    if (m_globalState) {
        // With a direct connection the check runs in the thread that emits stateChanged, without
        // waiting for an event loop to deliver it.
        QObject::connect(m_globalState, &GlobalState::stateChanged, m_globalState,
                         [this] { abortOnConnectionLoss(m_globalState->state()); }, Qt::DirectConnection);
    }
    // Queued signals store their arguments by metatype, so the types are registered here, before
    // the finished bridge can be wired to an engine.
    qRegisterMetaType<InputType>("InputType");
    qRegisterMetaType<CommonDefs::DialogType>("CommonDefs::DialogType");
    qRegisterMetaType<Enums::RecentFilesFilter>("Enums::RecentFilesFilter");
    qRegisterMetaType<PBType>("PBType");
    qRegisterMetaType<Enums::Purpose>("Enums::Purpose");
    qRegisterMetaType<Enums::RuleCellList>("Enums::RuleCellList");
    qRegisterMetaType<TaskType>("TaskType");
    qRegisterMetaType<size_t>("size_t");
    qRegisterMetaType<uint8_t>("uint8_t");
    qRegisterMetaType<QList<QUrl>>("QList<QUrl>");
    m_engine->unsetCliMode();
}

GuiIO::~GuiIO() = default;

int GuiIO::connectionLossError(int connectionState)
{
    switch (connectionState) {
    case CommonDefs::ConnectionState_NotConnected:
        return EngineError::ConnectionLost;
    case CommonDefs::ConnectionState_PoweredOff:
        return EngineError::PowerLost;
    default:
        return EngineError::None;
    }
}

// With stepIndex 1 of 4 and progress 50, the completed step gives 25 and the current one 12.5, so
// the result is 37. A progress of -1 (no known percentage) counts the current step as complete,
// giving 50 for the same step.
int GuiIO::overallProgress(int stepIndex, int stepCount, int progress)
{
    double overall = (stepIndex + (progress == -1 ? 1 : 0)) * 100.0 / stepCount;
    if (progress >= 0)
        overall += static_cast<double>(progress) / stepCount;
    // A step count of 0 makes the floating-point division give infinity or NaN, and converting
    // either to int would be undefined behaviour.
    if (!std::isfinite(overall))
        return 0;
    overall = std::trunc(overall);
    return overall < 0 ? 0 : overall > 100 ? 100 : static_cast<int>(overall);
}

void GuiIO::enqueueAction(const char* method, int line, const char* call, QueueItem item, const QueueOptions& options)
{
    qCDebug(logEngine()).noquote() << kivoTag(method, line)
                                   << QLatin1String("ENQUEUE_IN_ENGINE macro: m_engine->") + QLatin1String(call)
                                          + (options.isDefault() ? QString() : QStringLiteral(" [%1]").arg(options.text()));
    // Only the UNIQUE bit of the flags is handed on. The item is moved from, so it must not be
    // used after this call.
    m_engine->enqueue(std::move(item), options.flags & QueueFlags::UNIQUE);
}

// ---- blocking requests

void GuiIO::question(QString title, QString message, QStringList options, uint default_option,
                     std::function<void(int)> setResult, CommonDefs::DialogType type)
{
    const int answer = waitForAnswer(title, message, options, default_option, type);
    // The callback may be empty, and calling an empty std::function would throw. The engine gets
    // its answer only here, after the wait has ended.
    if (setResult)
        setResult(answer);
}

void GuiIO::notification(CommonDefs::DialogType type, QString title, QString message, std::function<void()> acknowledge)
{
    waitForAcknowledgement(type, title, message);
    if (acknowledge)
        acknowledge();
}

void GuiIO::saveFileNameRequest(std::function<void(QString)> setFilename)
{
    QString name;
    const bool chosen = waitForInput(InputType_SaveFile, name);
    // A cancelled request is reported as a null QString, whatever text came with the answer.
    if (setFilename)
        setFilename(chosen ? name : QString());
}

int GuiIO::waitForAnswer(const QString& title, const QString& message, const QStringList& options,
                         uint defaultOption, CommonDefs::DialogType type)
{
    // Arm before emitting: the answer can arrive before this thread reaches wait(), and the slot
    // must already be expecting it. The other two waits keep the same order.
    m_questionSlot.arm(static_cast<int>(defaultOption));
    emit showQuestion(title, message, options, defaultOption, type);
    return m_questionSlot.wait();
}

// Returns whether the user gave a valid name; name is left untouched when not.
bool GuiIO::waitForInput(InputType type, QString& name)
{
    m_inputSlot.arm({QString(), false});
    emit showInput(type);
    const auto answer = m_inputSlot.wait();
    if (answer.second)
        name = answer.first;
    return answer.second;
}

void GuiIO::waitForAcknowledgement(CommonDefs::DialogType type, const QString& title, const QString& message)
{
    m_acknowledgeSlot.arm();
    emit showMessage(type, title, message);
    m_acknowledgeSlot.wait();
}

void GuiIO::ansQuestion(uint index)
{
    m_questionSlot.answer(static_cast<int>(index));
}

void GuiIO::ackMessage()
{
    m_acknowledgeSlot.acknowledge();
}

void GuiIO::ansInput(QString input, bool valid)
{
    m_inputSlot.answer({input, valid});
}

void GuiIO::dismissQuestion()
{
    m_questionSlot.answerDefault();
}

void GuiIO::dismissInput()
{
    m_inputSlot.answerDefault();
}

void GuiIO::dismissMessage()
{
    if (m_acknowledgeSlot.isPending())
        m_acknowledgeSlot.acknowledge();
}

void GuiIO::answerAllPending()
{
    dismissQuestion();
    dismissInput();
    dismissMessage();
}

void GuiIO::abortOnConnectionLoss(int connectionState)
{
    const int code = connectionLossError(connectionState);
    if (code == EngineError::None)
        return;
    const auto failure = std::make_exception_ptr(EngineException(code, QString(), QVariant()));
    // Only the question and the file-name request are failed; a pending message keeps waiting
    // until it is acknowledged or dismissed.
    m_questionSlot.fail(failure);
    m_inputSlot.fail(failure);
}

// ---- progress

void GuiIO::setupPB(QString title, int pbtype)
{
    // Only a setup of kind Progress begins a new step. A Spinner stays within the current one, and
    // its -1 below shows that step as complete.
    if (pbtype == Progress)
        ++m_stepIndex;
    TaskType type;
    {
        // The type is copied under the lock and the signal emitted after its release, because a
        // directly connected receiver may call a getter that takes the same non-recursive mutex.
        std::lock_guard<std::mutex> lock(m_resultMutex);
        type = m_taskType;
    }
    emit setupPB_qml(type, title, static_cast<PBType>(pbtype));
    updatePB(pbtype == Spinner ? -1 : 0, -2, QString());
}

void GuiIO::updatePB(int progress, int subprogress, QString title)
{
    if (!m_multipleProgress) {
        emit updatePB_qml(progress, subprogress, title);
        return;
    }
    // In a multiple progress the step's own value moves to the second place and replaces the
    // caller's subprogress. Step 0 of 2 at 40 is sent as (20, 40).
    emit updatePB_qml(overallProgress(m_stepIndex, m_stepCount, progress), progress, title);
}

void GuiIO::startMultiplePB()
{
    m_multipleProgress = true;
    m_stepCount = 1;
    // Starts at -1 so that the first Progress setup raises it to 0. The count of 1 holds until
    // setMultiplePBStepCount, which must therefore be called after this method.
    m_stepIndex = -1;
}

void GuiIO::finishMultiplePB()
{
    m_multipleProgress = false;
    m_stepCount = 0;
    m_stepIndex = -1;
}

void GuiIO::setMultiplePBStepCount(int count)
{
    m_stepCount = count;
}

// ---- tasks

void GuiIO::taskStarted(TaskType type)
{
    std::lock_guard<std::mutex> lock(m_resultMutex);
    // Clears the previous task's error, while m_data keeps the earlier result until taskFinished
    // replaces it.
    m_errorData = QVariant();
    m_errorCode = 0;
    m_errorString.clear();
    m_taskType = type;
}

void GuiIO::taskFinished(bool success, QVariant data, int errorCode, QString errorString, QVariant errorData,
                         QString /*taskName*/)
{
    {
        std::lock_guard<std::mutex> lock(m_resultMutex);
        // Error text and details are stored only on failure; after a success they stay as
        // taskStarted cleared them. Data and code are stored in both cases.
        if (!success) {
            m_errorString = errorString;
            m_errorData = errorData;
        }
        m_data = data;
        m_errorCode = errorCode;
    }
    // Called outside the locked block, so that receivers of success() can read the result without
    // a deadlock.
    finishTask(success);
}

void GuiIO::finishTask(bool succeeded)
{
    emit clearPB();
    emit success(succeeded);
}

QVariant GuiIO::data() const
{
    std::lock_guard<std::mutex> lock(m_resultMutex);
    return m_data;
}

int GuiIO::getErrorCode() const
{
    std::lock_guard<std::mutex> lock(m_resultMutex);
    return m_errorCode;
}

QString GuiIO::getErrorStr() const
{
    std::lock_guard<std::mutex> lock(m_resultMutex);
    return m_errorString;
}

QVariant GuiIO::getErrorSpecificData() const
{
    std::lock_guard<std::mutex> lock(m_resultMutex);
    return m_errorData;
}

QString GuiIO::getEngineErrorAsString(int errorCode, QVariant specificdata) const
{
    return engineErrorText(errorCode, specificdata);
}

QString GuiIO::getEngineErrorAsString(int errorCode) const
{
    return engineErrorText(errorCode, QVariant());
}

// ---- window

void GuiIO::setWindow(QWindow* window)
{
    m_window = window;
    if (!window)
        return;
    m_taskbar = new TaskbarProgress(window, this);
    m_closeGuard = new WindowCloseGuard(window, this);
    // m_taskbar is the context object, so signals emitted on the engine thread are queued to the
    // thread it lives in, and the connections end when it is destroyed.
    QObject::connect(this, &GuiIO::setupPB_qml, m_taskbar,
                     [this](TaskType, QString, PBType pbtype) { m_taskbar->start(pbtype == Spinner); });
    QObject::connect(this, &GuiIO::updatePB_qml, m_taskbar,
                     [this](int progress, int, QString) { m_taskbar->setValue(progress); });
    QObject::connect(this, &GuiIO::success, m_taskbar, [this](bool) {
        m_taskbar->stop();
        m_taskbar->alert();
    });
    QObject::connect(this, &GuiIO::showMessage, m_taskbar, &TaskbarProgress::alert);
    QObject::connect(this, &GuiIO::showQuestion, m_taskbar, &TaskbarProgress::alert);
    QObject::connect(this, &GuiIO::showInput, m_taskbar, &TaskbarProgress::alert);
}

void GuiIO::disableCloseButton(bool disable)
{
    if (m_closeGuard)
        m_closeGuard->setCloseDisabled(disable);
}

// ---- documents and recent files

void GuiIO::engineDocumentOpened(uint handle)
{
    // The notification can arrive queued, by which time the handle may no longer be known; then
    // nothing is announced.
    const auto system = m_engine->getSystem(handle);
    if (!system)
        return;
    emit documentOpened(handle);
    const QString path = system->path();
    // A document without a path is announced but leaves the recent files alone.
    if (!path.isEmpty() && m_recentFiles)
        m_recentFiles->touch(path);
}

void GuiIO::fileOpened(QString filename)
{
    if (m_recentFiles)
        m_recentFiles->touch(filename);
    resortRecentFiles();
}

void GuiIO::addRecentFile(QString filename)
{
    if (m_recentFiles)
        m_recentFiles->add(filename);
}

void GuiIO::removeRecentFile(QString filename)
{
    if (m_recentFiles)
        m_recentFiles->removeFile(filename);
}

void GuiIO::resortRecentFiles()
{
    if (m_recentFilesProxy)
        m_recentFilesProxy->sort(0, Qt::DescendingOrder);
}
