#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// Where the log window's lines come from: the current log file on request
// and each new line as it is written. ApplicationLogFeed is the program's
// log; tests give their own lines.
//
// Thread affinity: a QObject of the GUI thread; its signals are emitted
// there, so receivers on the GUI thread are called in order.
class LogFeed : public QObject
{
    Q_OBJECT

public:
    explicit LogFeed(QObject* parent = nullptr);
    ~LogFeed() override;

    // Asks for the current file's lines; latestLogData answers, later.
    virtual void requestLatestLogData() = 0;

signals:
    void latestLogData(const QStringList& lines);
    void newMessage(const QString& line);
};
