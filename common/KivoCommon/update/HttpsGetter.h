#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

class QFile;

// One HTTPS GET with libcurl: the body as text or into a file.
//
// Only https is allowed, also on redirects, which are not followed (a
// redirect's status is the result). Peer and host are verified. Limits: a
// connect time-out; a stall rule; a size limit counted over the bytes taken
// (a small one for text), since the library checks only a Content-Length; an
// overall time limit sized to the body (its Content-Length, else the size
// limit). The user's proxy settings (ProxySettings) are used when enabled.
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
    void setMaxTextSize(qint64 bytes) { m_maxTextSize = bytes; }
    // The whole transfer's limit; 0 (the default) sizes it by timeLimitFor.
    void setTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit; }
    // While *flag is true the transfer stops within about a second (another
    // thread sets it; it must outlive the transfer). Null for none.
    void setCancelFlag(const std::atomic<bool>* flag) { m_cancel = flag; }

    // Why the last transfer failed, besides the library's result.
    bool sizeLimitExceeded() const { return m_sizeLimitExceeded; }
    bool timeLimitExceeded() const { return m_timeLimitExceeded; }
    bool cancelled() const { return m_cancelled; }

    // The time a body of this many bytes may take: a base for the round trips
    // and the bytes at a slow link's rate.
    static std::chrono::milliseconds timeLimitFor(qint64 bytes);

    // Extra certificate authorities (PEM file) trusted besides the system's,
    // for every getter of the process; empty for none. Never a user setting.
    static void setExtraCaFile(const QString& path);
    static QString extraCaFile();

    static constexpr long kDefaultConnectTimeout = 30;
    static constexpr long kDefaultLowSpeedBytes = 1;
    static constexpr long kDefaultLowSpeedSeconds = 60;
    static constexpr qint64 kDefaultMaxFileSize = qint64(2) * 1024 * 1024 * 1024;
    // Text is the manifest: kept in memory, and small.
    static constexpr qint64 kDefaultMaxTextSize = 4 * 1024 * 1024;
    static constexpr long kTimeLimitBaseSeconds = 60;
    static constexpr qint64 kSlowestBytesPerSecond = 16 * 1024;

private:
    int perform(qint64 maxSize);
    // The deadline for a body of expectedBytes, from the transfer's start.
    std::chrono::steady_clock::time_point deadlineFor(qint64 expectedBytes) const;
    size_t write(const char* data, size_t size);
    // False stops the transfer.
    bool progress(qint64 total, qint64 received);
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
    qint64 m_maxTextSize = kDefaultMaxTextSize;
    std::chrono::milliseconds m_timeLimit{0};
    const std::atomic<bool>* m_cancel = nullptr;

    // Of the running transfer.
    qint64 m_maxSize = 0;
    qint64 m_taken = 0;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_sizeLimitExceeded = false;
    bool m_timeLimitExceeded = false;
    bool m_cancelled = false;
};
