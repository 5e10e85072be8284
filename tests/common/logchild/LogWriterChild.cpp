// A process that runs the application log and keeps logging, for the tests
// that kill it or let it abort in the middle of writing.
//   kivo_log_writer_child <settings folder> lines   -> logs numbered lines until killed
//   kivo_log_writer_child <settings folder> fatal   -> logs three lines, then a fatal one
//   kivo_log_writer_child <settings folder> run     -> logs a line, stops the log and ends
// It prints "started" once the log runs. The environment (HOME, XDG folders)
// comes from the test that starts it, so both see the same log folder.
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/logging/Logging.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("KivoTest"));
    QCoreApplication::setApplicationName(QStringLiteral("KivoTest"));
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromLocal8Bit(argv[1]));
    const QByteArray mode = argv[2];

    Kivo::Logging* log = Kivo::Logging::instance(QStringLiteral("child"));
    QThread thread;
    thread.setObjectName(QStringLiteral("thread_logging"));
    log->moveToThread(&thread);
    QObject::connect(&thread, &QThread::started, log, &Kivo::Logging::start);
    thread.start();
    log->readyFlag().wait();
    std::puts("started");
    std::fflush(stdout);

    if (mode == "run") {
        qCWarning(logKivoCommon()).noquote() << "child ran";
        log->readyFlag().clear();
        log->stop();
        log->readyFlag().wait();
        thread.quit();
        thread.wait();
        return 0;
    }
    if (mode == "fatal") {
        for (int i = 0; i < 3; ++i)
            qCWarning(logKivoCommon()).noquote() << "child line" << i;
        qFatal("child gives up");
    }
    // Lines of changing length, some long, so that a kill may land inside a write.
    const QByteArray filler(20000, 'x');
    for (int i = 0;; ++i)
        qCWarning(logKivoCommon()).noquote() << "child line" << i << filler.left((i * 7919) % filler.size());
}
