#include "KivoCommon/update/HttpsGetter.h"

#include "KivoCommon/update/ProxySettings.h"

#include <QFile>

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

namespace {

struct CurlGlobal
{
    CurlGlobal() { curl_global_init(CURL_GLOBAL_ALL); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

void ensureCurlInitialised()
{
    static CurlGlobal global;
    (void)global;
}

struct CaFile
{
    std::mutex mutex;
    QString path;
};

CaFile& caFile()
{
    static CaFile instance;
    return instance;
}

// How much later the library's own overall time-out comes.
constexpr long kBackstopMarginMs = 5000;

// Fewer, larger writes for the big downloads.
constexpr long kReceiveBufferBytes = 256 * 1024;

struct EasyHandle
{
    CURL* handle = curl_easy_init();
    ~EasyHandle()
    {
        if (handle)
            curl_easy_cleanup(handle);
    }
};

// Header lines that carry credentials are replaced before a trace sees them.
QByteArray maskedHeaders(const char* data, size_t size)
{
    const QByteArray block(data, int(size));
    QByteArray out;
    for (const QByteArray& line : block.split('\n')) {
        if (!out.isEmpty())
            out += '\n';
        const int colon = line.indexOf(':');
        const QByteArray name = colon > 0 ? line.left(colon).trimmed().toLower() : QByteArray();
        if (name == "authorization" || name == "proxy-authorization")
            out += line.left(colon + 1) + " ***";
        else
            out += line;
    }
    return out;
}

} // namespace

HttpsGetter::HttpsGetter(const QUrl& url)
    : m_url(url)
{
    ensureCurlInitialised();
}

HttpsGetter::~HttpsGetter() = default;

void HttpsGetter::setProgressCallback(ProgressFunction progress)
{
    m_progress = std::move(progress);
}

void HttpsGetter::setTraceCallback(TraceFunction trace)
{
    m_trace = std::move(trace);
}

void HttpsGetter::setLowSpeedLimit(long bytesPerSecond, long seconds)
{
    m_lowSpeedBytes = bytesPerSecond;
    m_lowSpeedSeconds = seconds;
}

void HttpsGetter::setExtraCaFile(const QString& path)
{
    std::lock_guard<std::mutex> lock(caFile().mutex);
    caFile().path = path;
}

QString HttpsGetter::extraCaFile()
{
    std::lock_guard<std::mutex> lock(caFile().mutex);
    return caFile().path;
}

QString HttpsGetter::transferResultText() const
{
    return QString::fromUtf8(curl_easy_strerror(CURLcode(m_transferResult)));
}

std::chrono::milliseconds HttpsGetter::timeLimitFor(qint64 bytes)
{
    const qint64 seconds = kTimeLimitBaseSeconds + std::max<qint64>(bytes, 0) / kSlowestBytesPerSecond;
    return std::chrono::seconds(seconds);
}

QString HttpsGetter::getString(int& status)
{
    m_body.clear();
    m_file = nullptr;
    status = perform(m_maxTextSize);
    // Decoded once: a multi-byte character may span two blocks.
    const QString text = QString::fromUtf8(m_body);
    m_body.clear();
    return text;
}

int HttpsGetter::downloadToFile(const QString& path)
{
    QFile file(path);
    // Unbuffered, so a failed write is seen by the block that caused it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return FileOpenFailed;
    m_file = &file;
    const int result = perform(m_maxFileSize);
    m_file = nullptr;
    file.close();
    return result;
}

std::chrono::steady_clock::time_point HttpsGetter::deadlineFor(qint64 expectedBytes) const
{
    return m_start + (m_timeLimit.count() > 0 ? m_timeLimit : timeLimitFor(expectedBytes));
}

int HttpsGetter::perform(qint64 maxSize)
{
    m_tlsResult = -1;
    m_maxSize = maxSize;
    m_taken = 0;
    m_sizeLimitExceeded = m_timeLimitExceeded = m_cancelled = false;
    m_start = std::chrono::steady_clock::now();
    m_deadline = deadlineFor(maxSize);
    EasyHandle easy;
    CURL* curl = easy.handle;
    if (!curl)
        return NoHandle;

    const QByteArray url = m_url.toEncoded();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &HttpsGetter::writeThunk);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &HttpsGetter::progressThunk);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

    // Explicit, whatever the library's build defaults are.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, m_connectTimeout);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, m_lowSpeedBytes);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, m_lowSpeedSeconds);
    // Refuses a too long Content-Length at once; the write counts the rest.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maxSize));
    // A backstop a little after the progress function's deadline, which
    // decides (and may come sooner once a Content-Length is known).
    const auto limit = std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - m_start);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(limit.count() + kBackstopMarginMs));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);

    const QByteArray ca = QFile::encodeName(extraCaFile());
    if (!ca.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());

    if (m_trace) {
        curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, &HttpsGetter::traceThunk);
        curl_easy_setopt(curl, CURLOPT_DEBUGDATA, this);
        curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    }

    // Kept alive until the transfer is done: libcurl copies them, but only
    // when set, so the buffers must outlive the calls.
    QByteArray proxyAddress, proxyUser, proxyPassword;
    const ProxySettings proxy;
    if (proxy.enabled()) {
        proxyAddress = proxy.address().toUtf8();
        proxyUser = proxy.username().toUtf8();
        proxyPassword = proxy.password().toUtf8();
        curl_easy_setopt(curl, CURLOPT_PROXY, proxyAddress.constData());
        curl_easy_setopt(curl, CURLOPT_PROXYPORT, long(proxy.portNumber()));
        curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, proxyUser.constData());
        curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, proxyPassword.constData());
    }

    const CURLcode code = curl_easy_perform(curl);
    proxyPassword.fill('\0');
    m_transferResult = int(code);
    if (code == CURLE_OPERATION_TIMEDOUT && std::chrono::steady_clock::now() >= m_deadline)
        m_timeLimitExceeded = true;
    if (code == CURLE_FILESIZE_EXCEEDED)
        m_sizeLimitExceeded = true;
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    long tls = -1;
    if (curl_easy_getinfo(curl, CURLINFO_SSL_VERIFYRESULT, &tls) == CURLE_OK)
        m_tlsResult = tls;

    if (m_tlsResult != 0 && m_tlsResult != -1)
        return TlsFailed;
    if (code == CURLE_PEER_FAILED_VERIFICATION)
        return TlsFailed;
    if (code != CURLE_OK)
        return TransferFailed;
    return int(status);
}

size_t HttpsGetter::write(const char* data, size_t size)
{
    // A short count makes libcurl fail the transfer.
    if (qint64(size) > m_maxSize - m_taken) {
        m_sizeLimitExceeded = true;
        return 0;
    }
    m_taken += qint64(size);
    if (!m_file) {
        m_body.append(data, int(size));
        return size;
    }
    // Also for a bad write, which is not hidden.
    const qint64 written = m_file->write(data, qint64(size));
    return written < 0 ? 0 : size_t(written);
}

bool HttpsGetter::progress(qint64 total, qint64 received)
{
    if (m_progress)
        m_progress(total, received);
    // The library calls this at least once a second, also while nothing comes.
    if (m_cancel && m_cancel->load()) {
        m_cancelled = true;
        return false;
    }
    // A Content-Length within the limit sizes the time limit anew.
    if (total > 0 && total <= m_maxSize)
        m_deadline = std::min(m_deadline, deadlineFor(total));
    if (std::chrono::steady_clock::now() >= m_deadline) {
        m_timeLimitExceeded = true;
        return false;
    }
    return true;
}

void HttpsGetter::trace(int type, const char* data, size_t size)
{
    switch (type) {
    case CURLINFO_TEXT:
    case CURLINFO_HEADER_IN:
    case CURLINFO_HEADER_OUT:
        m_trace(maskedHeaders(data, size));
        break;
    default:
        break; // bodies and raw TLS data stay out of the trace
    }
}

size_t HttpsGetter::writeThunk(char* data, size_t size, size_t count, void* self)
{
    return static_cast<HttpsGetter*>(self)->write(data, size * count);
}

int HttpsGetter::progressThunk(void* self, long long total, long long received, long long, long long)
{
    return static_cast<HttpsGetter*>(self)->progress(total, received) ? 0 : 1;
}

int HttpsGetter::traceThunk(void*, int type, char* data, size_t size, void* self)
{
    static_cast<HttpsGetter*>(self)->trace(type, data, size);
    return 0;
}
