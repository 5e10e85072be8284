/*
 * Turns questions raised by the engine into signals and blocks the asking thread until a reply
 * arrives. Each request creates a shared ReplyState with a fallback answer, registers it in
 * m_pendingReplies, emits a signal carrying the reply callback, then waits. With m_modes.cliMode
 * set, no request is emitted. The closing, disclaimer and language steps build on this and report
 * their outcome through the task error state or readyForApplicationClose.
 */
#include "engine/core/KivoEngine.h"

#include "engine/core/ReplyState.h"

#include "KivoCommon/ExitLauncher.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"

#include <QSettings>

namespace {

constexpr uint32_t kModifiedState = 1;

} // namespace

int KivoEngine::askQuestion(const QString& title, const QString& message, const QStringList& options,
                            uint defaultOption, CommonDefs::DialogType type)
{
    if (m_modes.cliMode)
        return static_cast<int>(defaultOption);
    auto reply = std::make_shared<ReplyState<int>>(static_cast<int>(defaultOption));
    // Registered before the signal goes out, so a cancelAll() during the emit still finds it. If
    // replies are already closed, add() cancels it at once and the wait ends with defaultOption.
    // The list holds it weakly, so this local keeps it alive for the wait.
    m_pendingReplies.add(reply);
    emit question(title, message, options, defaultOption, reply->replyFunction(), type);
    return reply->wait();
}

QString KivoEngine::getSaveFileName()
{
    // Nobody could answer in command-line mode; an empty name cancels.
    if (m_modes.cliMode)
        return QString();
    auto reply = std::make_shared<ReplyState<QString>>(QString());
    m_pendingReplies.add(reply);
    emit saveFileNameRequest(reply->replyFunction());
    return reply->wait();
}

void KivoEngine::showNotification(CommonDefs::DialogType type, const QString& title, const QString& message)
{
    if (m_modes.cliMode)
        return;
    auto reply = std::make_shared<ReplyState<bool>>(true);
    m_pendingReplies.add(reply);
    emit notification(type, title, message, reply->acknowledgeFunction(true));
    reply->wait();
}

void KivoEngine::onAskQuestionRequested(const QString& title, const QString& message, const QStringList& options,
                                        int defaultOption, uint& result, int type)
{
    // In command-line mode result keeps the value the caller put there; defaultOption is not
    // written to it.
    if (m_modes.cliMode)
        return;
    result = static_cast<uint>(askQuestion(title, message, options, static_cast<uint>(defaultOption),
                                           static_cast<CommonDefs::DialogType>(type)));
}

bool KivoEngine::handleConnectionModified(const std::shared_ptr<Kivo::System>& document)
{
    const auto set = document ? document->parameterSet() : nullptr;
    // Only the lowest bit of the state counts: 3 & 1 gives 1 and asks, 2 & 1 gives 0 and passes. A
    // null document or set also passes.
    if (!set || !(set->state() & kModifiedState) || m_modes.cliMode)
        return true;
    const QString continueText = qtTrId("gui.button.continue");
    const QString cancelText = qtTrId("gui.button.cancel");
    const bool remote = document == remoteSystem();
    const QString title = qtTrId(remote ? "gui.dialog.document.connection_modified.title"
                                        : "gui.dialog.document.close_unsaved.title");
    // The three-argument arg() substitutes in one pass, so a "%2" inside a document name stays
    // literal.
    const QString message = qtTrId(remote ? "gui.dialog.document.connection_modified.message"
                                          : "gui.dialog.document.close_unsaved.message")
                                .arg(document->name(), continueText, cancelText);
    // Option 1 is the default, so a wait ended by quitting counts as Cancel.
    if (askQuestion(title, message, {continueText, cancelText}, 1, CommonDefs::DialogType_Query) == 0) {
        emit connectionStateChanged();
        return true;
    }
    setTaskErrorCode(EngineError::OperationCancelled);
    return false;
}

bool KivoEngine::showDisclaimer()
{
    const QStringList options = {qtTrId("gui.button.agree"), qtTrId("gui.button.quit")};
    const QString message = qtTrId("gui.disclaimer.main_text").arg(qtTrId("gui.disclaimer.privacy_policy"));
    // Agreement needs an explicit 0: the default 1 means quit, also in command-line mode.
    if (askQuestion(qtTrId("gui.title.disclaimer"), message, options, 1, CommonDefs::DialogType_Plain) == 1) {
        quit();
        emit readyForApplicationClose(0);
    }
    return true;
}

bool KivoEngine::infoScreenForFunctionAndProfiles(const QString& info)
{
    showNotification(CommonDefs::DialogType_Info, qtTrId("gui.title.info"), info);
    return true;
}

bool KivoEngine::setLanguage(const QString& locale)
{
    QSettings settings;
    if (locale.isEmpty())
        settings.remove(QStringLiteral("language"));
    else
        settings.setValue(QStringLiteral("language"), locale);
    // Flushed before the restart question, so a relaunched process reads the new locale. The
    // setting stays even if the answer is no.
    settings.sync();
    const int answer = askQuestion(qtTrId("gui.dialog.set_language.reboot.title"),
                                   qtTrId("gui.dialog.set_language.reboot.message"),
                                   {qtTrId("gui.button.yes"), qtTrId("gui.button.no")}, 0,
                                   CommonDefs::DialogType_Query);
    if (answer == 0) {
        // Armed before closing, because applicationWantsToClose() itself announces the exit;
        // disarmed again if closing fails.
        executeSelfOnExit(true);
        if (!applicationWantsToClose()) {
            clearExecuteOnExit();
            setTaskFailed();
        }
    }
    return taskSucceeded();
}

bool KivoEngine::applicationWantsToClose()
{
    if (closeAll(true))
        emit readyForApplicationClose(0);
    else
        setTaskFailed();
    return taskSucceeded();
}

bool KivoEngine::factoryCliWantsToClose(bool result)
{
    if (!closeAll(true)) {
        setTaskFailed();
        return false;
    }
    quit();
    // Computed before SilentAbort is set, since that changes the state taskSucceeded() reads. Exit
    // code 0 needs both a succeeded task and a true result.
    const int exitResult = taskSucceeded() && result ? 0 : 1;
    // Ends the task without taskFinished: the front end is closing.
    setTaskErrorCode(EngineError::SilentAbort);
    emit readyForApplicationClose(exitResult);
    return taskSucceeded();
}
