#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstddef>

// One HTTP(S) transfer over libcurl: the common base of MyCURL (reply kept in
// memory) and DownloadCURL (reply body written to a device).
//
// Options keep libcurl's names: option `OptionX` is set with `setOptionX(...)`
// (setOptionURL, setOptionPostFields, setOptionCustomRequest, setOptionProxy,
// setOptionProxyPort, setOptionProxyUsername, setOptionProxyPassword,
// setOptionHTTPHeader, setOptionTimeOut, setOptionTimeOutMs,
// setOptionHttpProxyTunnel, setOptionFollowLocation). Set them
// before the transfer; a transfer is run with Perform(), PerformMT() or
// performAuto(), which return libcurl's result code (0, CURLE_OK, on success).
//
// What every transfer does, whatever the caller sets:
// - TLS peers and host names are verified; there is no option to turn that off
//   (no setOptionSSLVerifyPeer/Host). The certificates come from the one
//   CertificateStore that all transfers share.
// - No trace is written anywhere (no setOptionVerbose, no debug-message
//   handler), so no header, token or password reaches a log.
// - Threads run truly in parallel, so there is no YieldTime option: a waiting
//   transfer never holds up another thread.
// - Only http and https addresses are fetched, also on redirects; redirects are
//   followed only after setOptionFollowLocation(true).
// - A total time-out (TransferSettings::defaultTimeOutSeconds unless the caller
//   sets one), a connect time-out and a low-speed limit end a hung transfer.
// - abort() from any thread, or the calling thread's stop flag (Cancel, read
//   when the transfer starts), ends a running transfer within about a second;
//   the result is then CURLE_ABORTED_BY_CALLBACK.
// - Proxy credentials go only through setOptionProxyUsername/Password, which
//   reach the proxy for http and https addresses alike. A "Proxy-Authorization"
//   line in the header list is dropped: for an https address libcurl sends the
//   header list through the tunnel to the server, so such a line would hand
//   the proxy's credentials to the server.
// - Without setOptionProxy no proxy is used (proxy environment variables are
//   ignored); proxies are chosen per account.
//
// Thread: one object serves one transfer and is used by one thread; abort() may
// be called from any thread. Both performs run the transfer on the calling
// thread, which is a worker or a Task (never the GUI thread); results are read
// after they return.
class CurlTransfer
{
public:
    CurlTransfer();
    virtual ~CurlTransfer();
    CurlTransfer(const CurlTransfer &) = delete;
    CurlTransfer &operator=(const CurlTransfer &) = delete;

    // The full address, with the query string for requests that are not POST.
    void setOptionURL(const QString &url);
    // The request body of a POST (form-encoded text); an empty body is sent as such.
    void setOptionPostFields(const QByteArray &fields);
    // The request method, for instance "POST" or "GET".
    void setOptionCustomRequest(const QString &method);
    void setOptionProxy(const QString &host);
    void setOptionProxyPort(int port);
    void setOptionProxyUsername(const QString &user);
    void setOptionProxyPassword(const QString &password);
    // Through the proxy by a tunnel (CONNECT) also for http addresses (https
    // addresses always tunnel).
    void setOptionHttpProxyTunnel(bool on);
    // Complete request header lines ("Name: value"), sent in this order.
    void setOptionHTTPHeader(const QStringList &lines);
    // Total time-out in seconds; 0 or less keeps the default.
    void setOptionTimeOut(int seconds);
    // The same in milliseconds.
    void setOptionTimeOutMs(long milliseconds);
    void setOptionFollowLocation(bool on);

    // Runs the transfer on the calling thread.
    int Perform();
    // The threaded perform: the transfer runs on the calling worker or Task
    // while the calling code waits and the program's other threads go on; as
    // with Perform, the calling thread's stop flag aborts it.
    int PerformMT();
    // PerformMT when the `multithread` setting is on, Perform otherwise.
    int performAuto();
    // Ends a running transfer soon; a transfer started afterwards ends at once.
    // Thread: any.
    void abort();
    // Marks a transfer that must not be sent at all, for `reason`: performing
    // it sends nothing and ends as an abort whose errorText() is `reason`
    // (what the user reads), not libcurl's text. Before any perform.
    void refuse(const QString &reason);
    // The reason given to refuse(), or "".
    QString refusal() const { return m_refusal; }

    // The HTTP status of the reply (0 when no reply arrived).
    int GetInfoResponseCode() const { return m_responseCode; }
    // libcurl's description of the last failure ("" after success). It never
    // holds header values.
    QString errorText() const { return m_errorText; }

protected:
    // A piece of reply body; returns how many bytes were taken (fewer ends the
    // transfer with CURLE_WRITE_ERROR).
    virtual size_t Write(const char *data, size_t size) = 0;
    // One header line of the reply with its line end. Default: ignored.
    virtual size_t Header(const char *data, size_t size);
    // Upload data, asked for when uploadSize() is not negative; the empty result
    // ends the upload.
    virtual QByteArray Read(qsizetype count);
    // Bytes to upload through Read, or -1 when there is nothing to upload.
    virtual qint64 uploadSize() const { return -1; }
    // The reply's announced body length while a transfer runs, or -1.
    qint64 expectedBodySize() const;

private:
    int run(const std::atomic_bool *stop);
    static size_t writeCallback(char *ptr, size_t size, size_t nmemb, void *self);
    static size_t headerCallback(char *ptr, size_t size, size_t nmemb, void *self);
    static size_t readCallback(char *buffer, size_t size, size_t nitems, void *self);
    static int progressCallback(void *self, long long, long long, long long, long long);

    QByteArray m_url;
    QByteArray m_postFields;
    bool m_hasPostFields = false;
    QByteArray m_customRequest;
    QByteArray m_proxy;
    int m_proxyPort = 0;
    QByteArray m_proxyUser;
    QByteArray m_proxyPassword;
    QList<QByteArray> m_headers;
    bool m_proxyTunnel = false;
    long m_timeOutMs = 0;
    bool m_followLocation = false;

    std::atomic_bool m_abort{false};
    const std::atomic_bool *m_stop = nullptr;
    void *m_handle = nullptr;
    QByteArray m_readBuffer;
    qsizetype m_readPos = 0;
    int m_responseCode = 0;
    QString m_errorText;
    QString m_refusal;
};

// The header block or header line with the values of Authorization and
// Proxy-Authorization masked (the scheme word is kept), for anywhere headers
// might be shown or logged. Line ends are kept.
QByteArray redactHeaders(const QByteArray &headers);
