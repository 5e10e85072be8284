#pragma once

#include <QByteArray>

#include <functional>
#include <memory>

class QObject;
class QSocketNotifier;

namespace KivoBluetooth {

// One open RFCOMM link as BlueZ hands it over: a stream socket's file
// descriptor, owned here and closed by close() or the destructor. Reads are
// driven by a socket notifier on the thread that made the link, which
// receives the callbacks; a remote close or a read error ends the link once.
class BlueZSocketLink
{
public:
    struct Callbacks
    {
        std::function<void(const QByteArray&)> data;
        std::function<void(int reason)> closed; // the remote side left
    };

    BlueZSocketLink(int fd, Callbacks callbacks);
    ~BlueZSocketLink();

    BlueZSocketLink(const BlueZSocketLink&) = delete;
    BlueZSocketLink& operator=(const BlueZSocketLink&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // 0 when every byte was taken; a full send buffer is waited on for a
    // bounded time.
    int write(const QByteArray& bytes);
    // Closes from this side, without callbacks.
    void close();

private:
    void readable();

    int m_fd = -1;
    Callbacks m_callbacks;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace KivoBluetooth
