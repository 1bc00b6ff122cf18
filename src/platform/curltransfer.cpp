/*
 * Runs one HTTP(S) transfer per perform: the setters only store UTF-8 copies in members, and run()
 * loads libcurl through CurlLibrary, makes a fresh easy handle, applies those copies plus fixed
 * options (http/https only, peer and host checks, time-outs, no proxy by default) and performs it
 * on the calling thread. The static callbacks get `this` as user data and forward to the
 * subclass's virtual Write, Header and Read. progressCallback polls m_abort and the caller's stop
 * flag, which is how abort() from another thread ends a running transfer. redactHeaders masks
 * credential values wherever headers are shown.
 */
#include "platform/curltransfer.h"

#include "platform/cancel.h"
#include "platform/certificatestore.h"
#include "platform/curllibrary.h"
#include "platform/transfersettings.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace {

// Lower-cased, trimmed text before the first colon, so "Proxy-Authorization : Basic x" gives
// "proxy-authorization"; a line without a colon gives an empty name, which matches no header
// check.
QByteArray headerName(const QByteArray &line)
{
    const qsizetype colon = line.indexOf(':');
    return colon < 0 ? QByteArray() : line.left(colon).trimmed().toLower();
}

bool isCredentialHeader(const QByteArray &lowerName)
{
    return lowerName == "authorization" || lowerName == "proxy-authorization";
}

struct SlistDeleter
{
    // Used only inside run, after CurlLibrary::get() was checked to be non-null, so the table is
    // loaded here; the same holds for EasyDeleter.
    void operator()(curl_slist *l) const { CurlLibrary::get()->slist_free_all(l); }
};
struct EasyDeleter
{
    void operator()(CURL *h) const { CurlLibrary::get()->easy_cleanup(h); }
};

// Gives a new TLS connection the shared certificate store in place of one
// loaded for it alone. libcurl asks for this after its own TLS set-up, which
// loaded nothing since the transfer names no CA file or folder.
CURLcode useSharedCertificates(CURL *handle, void *sslContext, void *)
{
    // Installed by run only when ssl_ctx_set_cert_store is non-null, so the call at the end has a
    // function to call.
    const CurlLibrary *curl = CurlLibrary::get();
    char *caFile = nullptr;
    char *caPath = nullptr;
    // The places libcurl was built to load its certificates from.
    if (curl->easy_getinfo(handle, CURLINFO_CAINFO, &caFile) != CURLE_OK)
        caFile = nullptr;
    if (curl->easy_getinfo(handle, CURLINFO_CAPATH, &caPath) != CURLE_OK)
        caPath = nullptr;
    X509_STORE *store =
        CertificateStore::acquire(QString::fromLocal8Bit(caFile), QString::fromLocal8Bit(caPath));
    // Failing here makes libcurl fail the connection rather than go on with an empty store.
    if (!store)
        return CURLE_SSL_CACERT_BADFILE;
    // The context takes over our reference and drops its own empty store.
    curl->ssl_ctx_set_cert_store(sslContext, store);
    return CURLE_OK;
}

} // namespace

CurlTransfer::CurlTransfer() = default;
CurlTransfer::~CurlTransfer() = default;

void CurlTransfer::setOptionURL(const QString &url)
{
    m_url = url.toUtf8();
}

void CurlTransfer::setOptionPostFields(const QByteArray &fields)
{
    m_postFields = fields;
    // The flag tells an empty body from no body: empty fields still make run send a POST of size
    // 0, and any fields take precedence over uploadSize().
    m_hasPostFields = true;
}

void CurlTransfer::setOptionCustomRequest(const QString &method)
{
    m_customRequest = method.toUtf8();
}

void CurlTransfer::setOptionProxy(const QString &host)
{
    m_proxy = host.toUtf8();
}

void CurlTransfer::setOptionProxyPort(int port)
{
    m_proxyPort = port;
}

void CurlTransfer::setOptionProxyUsername(const QString &user)
{
    m_proxyUser = user.toUtf8();
}

void CurlTransfer::setOptionProxyPassword(const QString &password)
{
    m_proxyPassword = password.toUtf8();
}

void CurlTransfer::setOptionHttpProxyTunnel(bool on)
{
    m_proxyTunnel = on;
}

void CurlTransfer::setOptionHTTPHeader(const QStringList &lines)
{
    // Replaces any earlier list. The name test is case-insensitive through headerName, so
    // "PROXY-AUTHORIZATION: x" is dropped too, while Authorization lines are kept.
    m_headers.clear();
    for (const QString &line : lines) {
        const QByteArray bytes = line.toUtf8();
        if (headerName(bytes) == "proxy-authorization")
            continue;
        m_headers.append(bytes);
    }
}

void CurlTransfer::setOptionTimeOut(int seconds)
{
    // 30 seconds become 30000 ms in a long; 0 or less stores 0, which run replaces with the
    // default time-out.
    m_timeOutMs = seconds > 0 ? long(seconds) * 1000 : 0;
}

void CurlTransfer::setOptionTimeOutMs(long milliseconds)
{
    m_timeOutMs = milliseconds > 0 ? milliseconds : 0;
}

void CurlTransfer::setOptionFollowLocation(bool on)
{
    m_followLocation = on;
}

int CurlTransfer::Perform()
{
    // The stop flag is fetched once here; run keeps the pointer in m_stop and the progress
    // callback polls it.
    return run(Cancel::currentFlag());
}

int CurlTransfer::PerformMT()
{
    // Every caller already runs on a thread of its own (an account worker,
    // the queue worker, a search, a download or a Task): that thread waits
    // while the transfer runs and every other thread goes on meanwhile, which
    // is all the threaded perform promises. A helper thread would only add a
    // thread that nothing stops or owns.
    return Perform();
}

int CurlTransfer::performAuto()
{
    return TransferSettings::multithread() ? PerformMT() : Perform();
}

void CurlTransfer::abort()
{
    m_abort.store(true);
}

// The reason is stored before the flag so that run, seeing the flag, reports it. Nothing resets
// m_abort, so every later perform of this object also ends at once.
void CurlTransfer::refuse(const QString &reason)
{
    m_refusal = reason;
    m_abort.store(true);
}

size_t CurlTransfer::Header(const char *, size_t size)
{
    // Taking every byte keeps the transfer going; returning less than size would make libcurl fail
    // it.
    return size;
}

QByteArray CurlTransfer::Read(qsizetype)
{
    return {};
}

qint64 CurlTransfer::expectedBodySize() const
{
    curl_off_t length = -1;
    // A handle exists only while the loaded library runs a transfer.
    if (!m_handle ||
        CurlLibrary::get()->easy_getinfo(static_cast<CURL *>(m_handle), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T,
                                         &length) != CURLE_OK)
        return -1;
    return length;
}

size_t CurlTransfer::writeCallback(char *ptr, size_t size, size_t nmemb, void *self)
{
    return static_cast<CurlTransfer *>(self)->Write(ptr, size * nmemb);
}

size_t CurlTransfer::headerCallback(char *ptr, size_t size, size_t nmemb, void *self)
{
    return static_cast<CurlTransfer *>(self)->Header(ptr, size * nmemb);
}

// Serves the subclass's Read results across calls. With room 16384 and Read returning 40000 bytes,
// the calls hand out 16384, 16384 and 7232 bytes; the next call asks Read again, and an empty
// result returns 0, which ends the upload.
size_t CurlTransfer::readCallback(char *buffer, size_t size, size_t nitems, void *self)
{
    auto *t = static_cast<CurlTransfer *>(self);
    const size_t room = size * nitems;
    if (t->m_readPos >= t->m_readBuffer.size()) {
        t->m_readBuffer = t->Read(qsizetype(room));
        t->m_readPos = 0;
        if (t->m_readBuffer.isEmpty())
            return 0;
    }
    const size_t n = std::min(room, size_t(t->m_readBuffer.size() - t->m_readPos));
    std::memcpy(buffer, t->m_readBuffer.constData() + t->m_readPos, n);
    t->m_readPos += qsizetype(n);
    return n;
}

int CurlTransfer::progressCallback(void *self, long long, long long, long long, long long)
{
    auto *t = static_cast<CurlTransfer *>(self);
    const bool stop = t->m_abort.load() || (t->m_stop && t->m_stop->load(std::memory_order_acquire));
    // A non-zero return makes libcurl stop with CURLE_ABORTED_BY_CALLBACK.
    return stop ? 1 : 0;
}

int CurlTransfer::run(const std::atomic_bool *stop)
{
    m_stop = stop;
    m_responseCode = 0;
    m_errorText.clear();
    // A refused or already stopped transfer returns before the library is loaded, so nothing is
    // sent; errorText is the refusal reason when one was given.
    if (m_abort.load() || (stop && stop->load())) {
        m_errorText = m_refusal.isEmpty() ? curlErrorText(CURLE_ABORTED_BY_CALLBACK) : m_refusal;
        return CURLE_ABORTED_BY_CALLBACK;
    }

    const CurlLibrary *curl = CurlLibrary::get();
    if (!curl) {
        m_errorText = CurlLibrary::loadError();
        return CURLE_FAILED_INIT;
    }
    // EasyDeleter frees the handle on every return below, including the out-of-memory return in
    // the header loop.
    std::unique_ptr<CURL, EasyDeleter> handle(curl->easy_init());
    if (!handle) {
        m_errorText = curlErrorText(CURLE_FAILED_INIT);
        return CURLE_FAILED_INIT;
    }
    CURL *h = handle.get();
    // libcurl writes its detailed failure text here; it is preferred over the generic text for the
    // code when the result is read.
    char errorBuffer[CURL_ERROR_SIZE] = {};

    curl->easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    // libcurl then raises no signals for its time-outs, which matters on worker threads.
    curl->easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(h, CURLOPT_VERBOSE, 0L);
    curl->easy_setopt(h, CURLOPT_URL, m_url.constData());
    curl->easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(h, CURLOPT_FOLLOWLOCATION, m_followLocation ? 1L : 0L);
    curl->easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    curl->easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 requires the certificate to match the host name.
    curl->easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    // One certificate store for all transfers (platform/certificatestore.h).
    // A libcurl whose TLS library takes no such hook, or that is not OpenSSL's,
    // or an OpenSSL whose store functions are not found, loads its own as
    // before.
    if (curl->ssl_ctx_set_cert_store && CertificateStore::available() &&
        curl->easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, &useSharedCertificates) == CURLE_OK) {
        // Clearing both means libcurl's TLS set-up loads no certificates; useSharedCertificates
        // then reads libcurl's built-in places and hands over the shared store.
        curl->easy_setopt(h, CURLOPT_CAINFO, static_cast<const char *>(nullptr));
        curl->easy_setopt(h, CURLOPT_CAPATH, static_cast<const char *>(nullptr));
    }
    curl->easy_setopt(h, CURLOPT_USERAGENT, "Plumora/" PLUMORA_VERSION);

    // With m_timeOutMs 0 the default seconds times 1000 apply; the connect time-out is the smaller
    // of the two, so a 2000 ms total also caps connecting at 2000 ms.
    const long timeOutMs = m_timeOutMs > 0 ? m_timeOutMs : TransferSettings::defaultTimeOutSeconds * 1000;
    curl->easy_setopt(h, CURLOPT_TIMEOUT_MS, timeOutMs);
    curl->easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS,
                      std::min(timeOutMs, TransferSettings::connectTimeOutSeconds * 1000));
    curl->easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, TransferSettings::lowSpeedLimitBytes);
    curl->easy_setopt(h, CURLOPT_LOW_SPEED_TIME, TransferSettings::lowSpeedTimeSeconds);
    // Without this libcurl never calls the progress function, and neither abort() nor the stop
    // flag would be noticed.
    curl->easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl->easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::progressCallback);
    curl->easy_setopt(h, CURLOPT_XFERINFODATA, this);

    curl->easy_setopt(h, CURLOPT_WRITEFUNCTION, &CurlTransfer::writeCallback);
    curl->easy_setopt(h, CURLOPT_WRITEDATA, this);
    curl->easy_setopt(h, CURLOPT_HEADERFUNCTION, &CurlTransfer::headerCallback);
    curl->easy_setopt(h, CURLOPT_HEADERDATA, this);

    if (m_hasPostFields) {
        // The size is set before the copy so libcurl copies exactly that many bytes rather than
        // measuring the body as a C string.
        curl->easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(m_postFields.size()));
        curl->easy_setopt(h, CURLOPT_COPYPOSTFIELDS, m_postFields.constData());
    } else if (const qint64 upload = uploadSize(); upload >= 0) {
        // Drops leftovers from an earlier run of this object before readCallback starts.
        m_readBuffer.clear();
        m_readPos = 0;
        curl->easy_setopt(h, CURLOPT_POST, 1L);
        curl->easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(upload));
        curl->easy_setopt(h, CURLOPT_READFUNCTION, &CurlTransfer::readCallback);
        curl->easy_setopt(h, CURLOPT_READDATA, this);
    }
    if (!m_customRequest.isEmpty())
        curl->easy_setopt(h, CURLOPT_CUSTOMREQUEST, m_customRequest.constData());

    if (m_proxy.isEmpty()) {
        // An empty proxy turns proxies off, including any from the environment.
        curl->easy_setopt(h, CURLOPT_PROXY, "");
    } else {
        curl->easy_setopt(h, CURLOPT_PROXY, m_proxy.constData());
        if (m_proxyPort > 0)
            curl->easy_setopt(h, CURLOPT_PROXYPORT, long(m_proxyPort));
        if (!m_proxyUser.isEmpty() || !m_proxyPassword.isEmpty()) {
            curl->easy_setopt(h, CURLOPT_PROXYUSERNAME, m_proxyUser.constData());
            curl->easy_setopt(h, CURLOPT_PROXYPASSWORD, m_proxyPassword.constData());
        }
        if (m_proxyTunnel)
            curl->easy_setopt(h, CURLOPT_HTTPPROXYTUNNEL, 1L);
        // The CONNECT reply of a proxy is not part of the server's header block.
        curl->easy_setopt(h, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    }

    std::unique_ptr<curl_slist, SlistDeleter> headers;
    bool hasExpect = false;
    // slist_append returns the list's head, which after the first line is the pointer already
    // held; release() comes before reset() so the live list is not freed. On failure the list held
    // so far is still owned and freed.
    for (const QByteArray &line : std::as_const(m_headers)) {
        hasExpect = hasExpect || headerName(line) == "expect";
        curl_slist *appended = curl->slist_append(headers.get(), line.constData());
        if (!appended) {
            m_errorText = curlErrorText(CURLE_OUT_OF_MEMORY);
            return CURLE_OUT_OF_MEMORY;
        }
        headers.release();
        headers.reset(appended);
    }
    // An "Expect:" line with no value stops libcurl adding its own; a caller's Expect line is sent
    // as given. If this append fails, the transfer goes on without it.
    if (!hasExpect) {
        // No "Expect: 100-continue" round trip before larger POST bodies.
        if (curl_slist *appended = curl->slist_append(headers.get(), "Expect:")) {
            headers.release();
            headers.reset(appended);
        }
    }
    curl->easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());

    m_handle = h;
    const CURLcode result = curl->easy_perform(h);
    m_handle = nullptr;

    long code = 0;
    // Read on failure too; it stays 0 when no reply arrived.
    curl->easy_getinfo(h, CURLINFO_RESPONSE_CODE, &code);
    m_responseCode = int(code);
    if (result != CURLE_OK)
        m_errorText = errorBuffer[0] ? QString::fromUtf8(errorBuffer) : curlErrorText(result);
    return result;
}

// Copies the block line by line, each with its '\n'; a last line without one runs to the end.
// "Authorization: Bearer abc\r\n" becomes "Authorization: Bearer [redacted]\r\n", and
// "Authorization: abc" becomes "Authorization: [redacted]".
QByteArray redactHeaders(const QByteArray &headers)
{
    QByteArray out;
    out.reserve(headers.size());
    qsizetype start = 0;
    while (start < headers.size()) {
        qsizetype end = headers.indexOf('\n', start);
        end = end < 0 ? headers.size() : end + 1;
        const QByteArray line = headers.mid(start, end - start);
        start = end;
        if (!isCredentialHeader(headerName(line))) {
            out += line;
            continue;
        }
        // The line end is cut off here and appended unchanged after the mask.
        qsizetype bodyEnd = line.size();
        while (bodyEnd > 0 && (line[bodyEnd - 1] == '\n' || line[bodyEnd - 1] == '\r'))
            --bodyEnd;
        const qsizetype colon = line.indexOf(':');
        const QByteArray value = line.mid(colon + 1, bodyEnd - colon - 1).trimmed();
        // The value is trimmed, so any space is past a non-empty first word, which is kept as the
        // scheme; a one-word value is masked whole.
        const qsizetype space = value.indexOf(' ');
        out += line.left(colon + 1);
        out += ' ';
        if (space > 0)
            out += value.left(space) + ' ';
        out += "[redacted]";
        out += line.mid(bodyEnd);
    }
    return out;
}
