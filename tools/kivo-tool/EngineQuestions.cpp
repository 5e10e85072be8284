#include "EngineQuestions.h"

#include "ToolConsole.h"

#include "engine/core/KivoEngine.h"

#include <QRegularExpression>

#include <atomic>

namespace {

std::atomic<bool> answerYes{false};

// Questions and notices are written for a dialog: their markup goes.
QString plain(const QString& text)
{
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    QString result = text;
    result.replace(QRegularExpression(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption),
                   QStringLiteral(" "));
    result.remove(tags);
    return result.simplified();
}

QString titled(const QString& title, const QString& message)
{
    return title.isEmpty() ? plain(message) : QStringLiteral("%1: %2").arg(plain(title), plain(message));
}

} // namespace

namespace EngineQuestions {

void take(QStringList& args)
{
    answerYes = args.removeAll(QStringLiteral("--yes")) > 0;
}

void attach(KivoEngine& engine)
{
    if (!answerYes)
        return;
    engine.setCliMode(false);
    const auto direct = Qt::DirectConnection;
    QObject::connect(&engine, &KivoEngine::question, &engine,
                     [](QString title, QString message, QStringList options, uint, std::function<void(int)> setResult,
                        CommonDefs::DialogType) {
                         ToolConsole::printLine(QStringLiteral("question: %1").arg(titled(title, message)));
                         // Every question of the engine puts its action first.
                         if (!options.isEmpty())
                             ToolConsole::printLine(QStringLiteral("answer: %1").arg(plain(options.first())));
                         setResult(0);
                     },
                     direct);
    QObject::connect(&engine, &KivoEngine::notification, &engine,
                     [](CommonDefs::DialogType, QString title, QString message, std::function<void()> acknowledge) {
                         ToolConsole::printLine(QStringLiteral("notice: %1").arg(titled(title, message)));
                         acknowledge();
                     },
                     direct);
    // A file name the engine asks for is never given: the task is cancelled,
    // as when the dialog is closed (the request's own default).
}

QString declinedSentence(const QString& what, const QString& notDone)
{
    return QStringLiteral("%1: %2 (answered no); --yes answers the questions").arg(what, notDone);
}

} // namespace EngineQuestions
