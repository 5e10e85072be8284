#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QFile;

// One HTTPS GET with libcurl: the body as text or into a file.
//
// Only https is allowed, also on redirects, which are not followed (a
// redirect's status is the result). Peer and host are verified; a connect
// time-out, a stall limit and a size limit apply. The user's proxy settings
// (ProxySettings) are used when enabled.
//
// Result of a transfer: the HTTP status (200 for success) or
//   -1 the transfer failed (time-out, refused protocol, short write, ...)
//   -2 the TLS verification result was not 0 (tested first)
//   -3 no transfer handle
//   -4 the target file could not be opened
//
// Thread affinity: a short-lived local object of one thread (the update
// worker); made, used and destroyed there. Logs nothing itself.
class HttpsGetter : public QObject
{
    Q_OBJECT

public:
    enum Result { TransferFailed = -1, TlsFailed = -2, NoHandle = -3, FileOpenFailed = -4 };

    using ProgressFunction = std::function<void(qint64 total, qint64 received)>;
    // Receives libcurl's informational text and headers, with credentials
    // masked; for diagnostics only.
    using TraceFunction = std::function<void(const QByteArray& text)>;

    explicit HttpsGetter(const QUrl& url);
    ~HttpsGetter() override;

    void setProgressCallback(ProgressFunction progress);
    void setTraceCallback(TraceFunction trace);

    // Text mode: the body decoded as UTF-8; status gets the result.
    QString getString(int& status);
    // File mode: path is emptied first, then written; returns the result.
    int downloadToFile(const QString& path);

    // libcurl's result code and the TLS verification result (-1 until the
    // library reports one) of the last transfer.
    int transferResult() const { return m_transferResult; }
    long tlsResult() const { return m_tlsResult; }
    QString transferResultText() const;

    // Limits; the defaults suit the update service.
    void setConnectTimeoutSeconds(long seconds) { m_connectTimeout = seconds; }
    // The transfer fails when fewer than bytesPerSecond arrive for seconds.
    void setLowSpeedLimit(long bytesPerSecond, long seconds);
    void setMaxFileSize(qint64 bytes) { m_maxFileSize = bytes; }

    // Extra certificate authorities (PEM file) trusted besides the system's,
    // for every getter of the process; empty for none. Never a user setting.
    static void setExtraCaFile(const QString& path);
    static QString extraCaFile();

    static constexpr long kDefaultConnectTimeout = 30;
    static constexpr long kDefaultLowSpeedBytes = 1;
    static constexpr long kDefaultLowSpeedSeconds = 60;
    static constexpr qint64 kDefaultMaxFileSize = qint64(2) * 1024 * 1024 * 1024;

private:
    int perform();
    size_t write(const char* data, size_t size);
    void progress(qint64 total, qint64 received);
    void trace(int type, const char* data, size_t size);

    static size_t writeThunk(char* data, size_t size, size_t count, void* self);
    static int progressThunk(void* self, long long total, long long received, long long, long long);
    static int traceThunk(void* handle, int type, char* data, size_t size, void* self);

    const QUrl m_url;
    ProgressFunction m_progress;
    TraceFunction m_trace;
    QByteArray m_body;
    QFile* m_file = nullptr;
    int m_transferResult = 0;
    long m_tlsResult = -1;
    long m_connectTimeout = kDefaultConnectTimeout;
    long m_lowSpeedBytes = kDefaultLowSpeedBytes;
    long m_lowSpeedSeconds = kDefaultLowSpeedSeconds;
    qint64 m_maxFileSize = kDefaultMaxFileSize;
};
