#include "EngineMachine.h"

#include "EngineQuestions.h"
#include "ToolConsole.h"

#include "engine/core/EngineErrorText.h"
#include "engine/core/NullTracing.h"

#include "bluetooth/power/KeepAwake.h"
#include "comms/link/KivoTransportManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

EngineMachine::EngineMachine(ToolKit::Kind kind, const KivoChairSim::ChairProfile& profile)
    : m_radio(kind, profile)
    , m_stack(KivoBluetooth::BtStackSetup{m_radio.kit(), nullptr, std::make_shared<KivoBluetooth::KeepAwake>(nullptr)})
{
    m_thread.setObjectName(QStringLiteral("thread_engine"));
    m_engine.setShowDisclaimerOnStart(false);
    m_engine.setTracing(std::make_shared<NullTracing>());
    EngineQuestions::attach(m_engine);
    QtBluetoothWCLTask* task = m_stack.task();
    m_engine.setTransportFactory([task] { return KivoComms::KivoTransportManager::create(task); });
    m_engine.moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::started, &m_engine, &KivoEngine::setup);
    m_progress.follow(m_engine);
}

EngineMachine::~EngineMachine()
{
    m_engine.quit();
    QElapsedTimer timer;
    timer.start();
    while (m_engine.isRunning() && timer.elapsed() < 10000)
        QThread::msleep(5);
    m_thread.quit();
    m_thread.wait(10000);
    m_progress.end();
}

bool EngineMachine::start()
{
    m_thread.start();
    if (!m_engine.engineStarted().wait(std::chrono::seconds(10)))
        return false;
    m_engine.startGate().set();
    return true;
}

bool EngineMachine::startOrReport(QTextStream& out)
{
    if (m_radio.reportUnavailable(out))
        return false;
    if (start())
        return true;
    out.flush();
    ToolConsole::printError(QStringLiteral("engine"), QStringLiteral("the engine did not start within 10 s"));
    return false;
}

int EngineMachine::runStep(std::function<bool(KivoEngine*)> step, QTextStream& out, const char* what)
{
    if (!startOrReport(out))
        return 1;
    m_stepExit = -1;
    m_engine.enqueue(QueueItem::function([this, step = std::move(step)](KivoEngine* engine) {
        const bool ok = step(engine);
        m_progress.end();
        m_stepExit = ok ? 0 : 1;
    }));
    return waitForExitCode(m_stepExit, out, what);
}

int waitForExitCode(const std::atomic<int>& exitCode, QTextStream& out, const char* what)
{
    QElapsedTimer timer;
    timer.start();
    while (exitCode < 0 && timer.elapsed() < EngineTaskLimitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    if (exitCode < 0) {
        out.flush();
        ToolConsole::printError(QStringLiteral("engine"),
                                QStringLiteral("%1 did not end within %2 s").arg(QLatin1String(what)).arg(EngineTaskLimitMs / 1000));
        return 1;
    }
    return exitCode;
}

void printFinished(QTextStream& out, const QString& name)
{
    out << "finished " << name << " ok\n";
}

QString engineFailureSentence(const QString& what, int code, const QVariant& data, const QString& taskText)
{
    QString meaning = engineErrorText(code, data);
    if (meaning.isEmpty())
        meaning = taskText.isEmpty() ? QStringLiteral("the task gave no reason") : taskText;
    QString sentence = QStringLiteral("%1: %2 (%3)").arg(what, meaning).arg(code);
    if (!taskText.isEmpty() && taskText != meaning)
        sentence += QStringLiteral("; ") + taskText;
    return sentence;
}

void printEngineFailure(const QString& what, int code, const QVariant& data, const QString& taskText)
{
    ToolConsole::printError(QStringLiteral("engine"), engineFailureSentence(what, code, data, taskText));
}

QString engineMessageSentence(const QString& task, const QVariant& message)
{
    const bool ownStep = task == QLatin1String("functor");
    switch (message.userType()) {
    case QMetaType::Bool:
        if (task == QLatin1String("checkIfConfigOversized"))
            return message.toBool() ? QStringLiteral("the configuration is too large for the chair")
                                    : QStringLiteral("the configuration fits the chair");
        if (task.startsWith(QLatin1String("migrate")))
            return message.toBool() ? QStringLiteral("a migration to that release applies")
                                    : QStringLiteral("no migration to that release applies at this level");
        return QString();
    case QMetaType::Int:
        if (message.toInt() == 1)
            return QStringLiteral("no module of the chair fits the firmware file");
        if (message.toInt() == 2)
            return QStringLiteral("the firmware on the chair is up to date: nothing was sent");
        return QString();
    default:
        break;
    }
    const QString text = message.toString();
    if (text.isEmpty())
        return QString();
    if (task == QLatin1String("open"))
        return QStringLiteral("parameters not valid: %1").arg(text);
    // A save or an export names the file it wrote.
    if (task.startsWith(QLatin1String("save")) || task.startsWith(QLatin1String("export")))
        return QStringLiteral("written: %1").arg(QFileInfo(text).absoluteFilePath());
    if (ownStep && !QFileInfo(text).suffix().isEmpty())
        return QString();
    return text;
}

void followEngineMessages(KivoEngine& engine, std::function<void(const QString&)> print)
{
    QObject::connect(&engine, &KivoEngine::cliTaskMessage, &engine,
                     [&engine, print = std::move(print)](const QVariant& message) {
                         const QString sentence = engineMessageSentence(engine.currentTaskName(), message);
                         if (!sentence.isEmpty())
                             print(sentence);
                     },
                     Qt::DirectConnection);
}
