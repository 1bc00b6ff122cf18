#include "support/fakeservice.h"

#include "support/formtext.h"
#include "support/loopbackserver.h"
#include "support/tempdatadir.h"
#include "support/tlscert.h"
#include "support/waitbound.h"

#include <QFile>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

using FormText::lower;
using FormText::parseForm;

// Returns the first matching value, or "" when there is none, so a missing name and an empty value
// look the same. ignoreCase lower-cases both sides (used for header names); query and form names
// must match exactly.
std::string firstValue(const FakeFields &fields, const std::string &name, bool ignoreCase)
{
    const std::string wanted = ignoreCase ? lower(name) : name;
    for (const auto &[key, value] : fields) {
        if ((ignoreCase ? lower(key) : key) == wanted)
            return value;
    }
    return {};
}

// The server library decodes percent escapes in header values, which would
// hide what a client really sent (an OAuth header must carry its signature
// percent-encoded). This stream hands the library the bytes it reads and keeps
// the raw header block of the request being read, for the handler.
class CaptureStream final : public httplib::Stream
{
public:
    explicit CaptureStream(socket_t sock) : m_sock(sock) {}

    // Called before each request on a connection. Only the header capture restarts; buffered bytes
    // are kept, because one recv may already hold the start of the next keep-alive request.
    void beginRequest()
    {
        m_header.clear();
        m_headerDone = false;
    }
    const std::string &rawHeader() const { return m_header; }
    bool hasBuffered() const { return m_pos < m_end; }

    // Waits for the next request's first bytes; false on time-out or when `stop` says so.
    template <typename Stop> bool waitForData(int timeoutMs, Stop stop)
    {
        // Polls in 50 ms slices so a server stop is noticed within about 50 ms; 2000 ms means up
        // to 40 slices. Bytes already buffered count as data at once, since poll cannot see them.
        for (int waited = 0; waited < timeoutMs; waited += 50) {
            if (hasBuffered())
                return true;
            if (stop())
                return false;
            if (pollFor(POLLIN, 50))
                return true;
        }
        return false;
    }

    bool is_readable() const override { return hasBuffered() || pollFor(POLLIN, 5000); }
    bool is_writable() const override { return pollFor(POLLOUT, 5000); }

    // Refills the 16 KiB buffer with a single recv only when it is empty. Returns -1 when 5 s pass
    // with nothing to read, and passes recv's 0 or negative result through. Each call returns at
    // most what is buffered, so it can return fewer bytes than asked for.
    ssize_t read(char *ptr, size_t size) override
    {
        if (!hasBuffered()) {
            if (!pollFor(POLLIN, 5000))
                return -1;
            const ssize_t n = ::recv(m_sock, m_buffer, sizeof m_buffer, 0);
            if (n <= 0)
                return n;
            m_pos = 0;
            m_end = size_t(n);
        }
        const size_t n = std::min(size, m_end - m_pos);
        std::memcpy(ptr, m_buffer + m_pos, n);
        m_pos += n;
        // Collects bytes until a read leaves the collected text ending in CRLF CRLF, the blank
        // line after the headers; body bytes read after that point are not kept.
        if (!m_headerDone) {
            m_header.append(ptr, n);
            m_headerDone = m_header.size() >= 4 && m_header.compare(m_header.size() - 4, 4, "\r\n\r\n") == 0;
        }
        return ssize_t(n);
    }

    ssize_t write(const char *ptr, size_t size) override
    {
        if (!is_writable())
            return -1;
        // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising
        // SIGPIPE.
        return ::send(m_sock, ptr, size, MSG_NOSIGNAL);
    }

    void get_remote_ip_and_port(std::string &ip, int &port) const override { address(false, ip, port); }
    void get_local_ip_and_port(std::string &ip, int &port) const override { address(true, ip, port); }
    socket_t socket() const override { return m_sock; }

private:
    bool pollFor(short events, int timeoutMs) const
    {
        pollfd fd{m_sock, events, 0};
        return ::poll(&fd, 1, timeoutMs) > 0;
    }

    // Sets ip and port only for an IPv4 address; otherwise the caller's values are left as they
    // were.
    void address(bool local, std::string &ip, int &port) const
    {
        sockaddr_in addr{};
        socklen_t len = sizeof addr;
        const int rc = local ? ::getsockname(m_sock, reinterpret_cast<sockaddr *>(&addr), &len)
                             : ::getpeername(m_sock, reinterpret_cast<sockaddr *>(&addr), &len);
        char text[INET_ADDRSTRLEN] = {};
        if (rc == 0 && addr.sin_family == AF_INET &&
            ::inet_ntop(AF_INET, &addr.sin_addr, text, sizeof text)) {
            ip = text;
            port = ntohs(addr.sin_port);
        }
    }

    socket_t m_sock;
    // m_buffer[m_pos, m_end) holds bytes that were received but not yet given to the library.
    char m_buffer[16384];
    size_t m_pos = 0;
    size_t m_end = 0;
    std::string m_header;
    bool m_headerDone = false;
};

// The stream of the request that the current thread is serving.
thread_local const CaptureStream *t_stream = nullptr;

class CaptureServer final : public httplib::Server
{
private:
    // Serves up to 100 requests on one connection, waiting at most 2 s for each. It stops early
    // when the library reports the connection closed or the request failed, or when the listening
    // socket has become INVALID_SOCKET, which marks a server stop.
    bool process_and_close_socket(socket_t sock) override
    {
        {
            CaptureStream strm(sock);
            const auto stopped = [this] { return svr_sock_ == INVALID_SOCKET; };
            bool closed = false;
            for (int count = 0; count < 100 && !closed && strm.waitForData(2000, stopped); ++count) {
                strm.beginRequest();
                // Set only for the duration of process_request, so handlers on this worker thread
                // read this connection's header, and cleared before strm is destroyed.
                t_stream = &strm;
                const bool ok = process_request(strm, false, closed, [](httplib::Request &) {});
                t_stream = nullptr;
                if (!ok)
                    break;
            }
        }
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        return true;
    }
};

// The header lines of a raw request header block, values as sent.
FakeFields rawHeaderFields(const std::string &block)
{
    FakeFields fields;
    size_t start = block.find("\r\n"); // skip the request line
    // For example, "GET / HTTP/1.1\r\nAuthorization: OAuth a=\"b%2C\"\r\n\r\n" gives the single
    // field Authorization = OAuth a="b%2C", with %2C kept. Parsing stops at the blank line or at a
    // line with no CRLF after it; lines without a colon are skipped.
    while (start != std::string::npos) {
        start += 2;
        const size_t end = block.find("\r\n", start);
        if (end == std::string::npos || end == start)
            break;
        const std::string line = block.substr(start, end - start);
        const size_t colon = line.find(':');
        if (colon != std::string::npos) {
            const size_t first = line.find_first_not_of(" \t", colon + 1);
            const size_t last = line.find_last_not_of(" \t");
            // Blanks and tabs around the value are trimmed; a value made only of blanks becomes
            // "".
            fields.emplace_back(line.substr(0, colon), first == std::string::npos
                                                           ? std::string()
                                                           : line.substr(first, last - first + 1));
        }
        start = end;
    }
    return fields;
}

// rawQuery is the text after the first '?', kept undecoded; query is that text parsed. Headers are
// the raw ones when this thread is serving a CaptureStream, and otherwise (HTTPS) the library's
// decoded ones.
FakeRequest toFakeRequest(const httplib::Request &req, std::string body)
{
    FakeRequest r;
    r.method = req.method;
    r.path = req.path;
    r.target = req.target;
    if (const size_t q = req.target.find('?'); q != std::string::npos)
        r.rawQuery = req.target.substr(q + 1);
    r.query = parseForm(r.rawQuery);
    if (t_stream) {
        r.headers = rawHeaderFields(t_stream->rawHeader());
    } else {
        for (const auto &[name, value] : req.headers) {
            // The server library adds the peer's address as pseudo-headers.
            if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
                name == "LOCAL_PORT")
                continue;
            r.headers.emplace_back(name, value);
        }
    }
    r.body = std::move(body);
    // The content-type check ignores case and any parameters, so
    // "application/x-www-form-urlencoded; charset=utf-8" still fills form.
    if (lower(r.header("content-type")).rfind("application/x-www-form-urlencoded", 0) == 0)
        r.form = parseForm(r.body);
    return r;
}

} // namespace

FakeReply FakeReply::json(std::string body, int status)
{
    FakeReply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

FakeReply FakeReply::typed(std::string contentType, std::string body, int status)
{
    FakeReply r = json(std::move(body), status);
    r.contentType = std::move(contentType);
    return r;
}

FakeReply FakeReply::notFound()
{
    return json(R"({"errors":[{"code":34,"message":"Sorry, that page does not exist."}]})", 404);
}

std::string FakeRequest::header(const std::string &name) const
{
    return firstValue(headers, name, true);
}

bool FakeRequest::hasHeader(const std::string &name) const
{
    const std::string wanted = lower(name);
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto &h) { return lower(h.first) == wanted; });
}

std::string FakeRequest::queryValue(const std::string &name) const
{
    return firstValue(query, name, false);
}

std::string FakeRequest::formValue(const std::string &name) const
{
    return firstValue(form, name, false);
}

FakeService::FakeService(Scheme scheme) : m_scheme(scheme)
{
    if (scheme == Scheme::Https) {
        const TlsCert cert("127.0.0.1");
        m_certificatePem = cert.pem();
        // The server takes its own references to the certificate and key.
        m_server = std::make_unique<httplib::SSLServer>(cert.cert(), cert.key());
    } else {
        m_server = std::make_unique<CaptureServer>();
    }
    // Setup failure is thrown at once rather than leaving a server with no port.
    if (!m_server->is_valid())
        throw std::runtime_error("FakeService: server could not be set up");

    const auto serve = [this](const httplib::Request &req, httplib::Response &res, std::string body,
                              std::vector<FakePart> parts = {}) {
        // The request is recorded and waiters are woken before the handler runs, so
        // waitForRequests sees it even when the reply is delayed.
        FakeRequest request = toFakeRequest(req, std::move(body));
        request.parts = std::move(parts);
        {
            std::lock_guard lock(m_mutex);
            m_requests.push_back(request);
        }
        m_changed.notify_all();

        FakeReply reply;
        try {
            reply = answer(request);
        } catch (const std::exception &e) {
            // A handler exception becomes a 500 in the service's error format, with code 131 and
            // the exception text inserted as is.
            reply = FakeReply::json(std::string(R"({"errors":[{"code":131,"message":")") + e.what() + "\"}]}",
                                    500);
        }
        // A delayed reply waits out its delay; when the service starts stopping first, it answers
        // 503 instead.
        if (reply.delay.count() > 0 && waitForStop(reply.delay)) {
            res.status = 503;
            return;
        }

        res.status = reply.status;
        if (reply.stall) {
            // The provider blocks until the destructor sets m_stopping and then returns false,
            // which ends the body without completing it.
            res.set_chunked_content_provider(reply.contentType, [this](size_t, httplib::DataSink &) {
                waitForStop(std::chrono::milliseconds::max());
                return false;
            });
        } else if (!reply.chunks.empty()) {
            // The chunks are copied into the provider because reply is local. The pause comes only
            // between written chunks: {"a", "", "b"} with 100 ms writes "a", waits 100 ms, then
            // writes "b". A stop during a pause aborts the body.
            res.set_chunked_content_provider(
                reply.contentType,
                [this, chunks = reply.chunks, pause = reply.chunkDelay](size_t, httplib::DataSink &sink) {
                    bool first = true;
                    for (const std::string &chunk : chunks) {
                        if (chunk.empty())
                            continue; // an empty chunk would end the body
                        if (!first && pause.count() > 0 && waitForStop(pause))
                            return false;
                        first = false;
                        if (!sink.write(chunk.data(), chunk.size()))
                            return false;
                    }
                    sink.done();
                    return true;
                });
        } else {
            res.body = reply.body;
        }
        // The library names its own content type "Content-Type"; send ours in
        // lower case like the real service, once.
        res.headers.erase("content-type");
        // When reply.headers has its own content-type (any case), reply.contentType is not added,
        // so only one is sent.
        bool hasType = false;
        for (const auto &[name, value] : reply.headers) {
            hasType = hasType || lower(name) == "content-type";
            res.headers.emplace(name, value);
        }
        if (!hasType && !reply.contentType.empty())
            res.headers.emplace("content-type", reply.contentType);
    };
    const httplib::Server::Handler handler = [serve](const httplib::Request &req, httplib::Response &res) {
        serve(req, res, req.body);
    };
    // Bodies are read through a content reader: the library's own reading
    // refuses form-encoded bodies above 8 KiB.
    const httplib::Server::HandlerWithContentReader withBody =
        [serve](const httplib::Request &req, httplib::Response &res, const httplib::ContentReader &reader) {
            // For multipart bodies, each part's header callback adds a FakePart, and the data
            // callbacks that follow append to that last part.
            std::string body;
            std::vector<FakePart> parts;
            if (req.is_multipart_form_data()) {
                // The library reads such a body only part by part.
                reader(
                    [&parts](const httplib::MultipartFormData &part) {
                        parts.push_back({part.name, part.filename, part.content_type, {}});
                        return true;
                    },
                    [&parts](const char *data, size_t size) {
                        parts.back().data.append(data, size);
                        return true;
                    });
            } else {
                reader([&body](const char *data, size_t size) {
                    body.append(data, size);
                    return true;
                });
            }
            serve(req, res, std::move(body), std::move(parts));
        };
    // GET and OPTIONS use the body the library already read; the other methods read theirs through
    // withBody.
    m_server->Get(".*", handler);
    m_server->Options(".*", handler);
    m_server->Post(".*", withBody);
    m_server->Put(".*", withBody);
    m_server->Patch(".*", withBody);
    m_server->Delete(".*", withBody);
    m_server->set_keep_alive_timeout(1);

    m_port = startOnLoopback(*m_server, m_thread, "FakeService");
}

FakeService::~FakeService()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    stopOnLoopback(*m_server, m_thread);
}

std::string FakeService::baseUrlStd() const
{
    return std::string(m_scheme == Scheme::Https ? "https" : "http") +
           "://127.0.0.1:" + std::to_string(m_port);
}

QString FakeService::baseUrl() const
{
    return QString::fromStdString(baseUrlStd());
}

void FakeService::addRoute(const std::string &method, Match match, const std::string &pattern,
                           FakeHandler handler)
{
    Route route{method, match, pattern, {}, std::move(handler)};
    // The regex is compiled once, at registration, so an invalid pattern throws std::regex_error
    // on the caller's thread.
    if (match == Match::Regex)
        route.regex = std::regex(pattern);
    std::lock_guard lock(m_mutex);
    m_routes.push_back(std::move(route));
}

namespace {
FakeHandler fixed(FakeReply reply)
{
    return [reply = std::move(reply)](const FakeRequest &) { return reply; };
}
} // namespace

void FakeService::on(const std::string &method, const std::string &path, FakeReply reply)
{
    addRoute(method, Match::Exact, path, fixed(std::move(reply)));
}

void FakeService::on(const std::string &method, const std::string &path, FakeHandler handler)
{
    addRoute(method, Match::Exact, path, std::move(handler));
}

// Replies are handed out in order, and the last one repeats: {A, B} answers A, B, B, B. An empty
// list becomes a single notFound.
void FakeService::onSequence(const std::string &method, const std::string &path,
                             std::vector<FakeReply> replies)
{
    if (replies.empty())
        replies.push_back(FakeReply::notFound());
    struct State
    {
        std::mutex mutex;
        size_t next = 0;
        std::vector<FakeReply> replies;
    };
    auto state = std::make_shared<State>();
    state->replies = std::move(replies);
    addRoute(method, Match::Exact, path, [state](const FakeRequest &) {
        // The state has its own mutex because answer runs handlers without m_mutex, possibly on
        // several server threads.
        std::lock_guard lock(state->mutex);
        const size_t i = std::min(state->next, state->replies.size() - 1);
        ++state->next;
        return state->replies[i];
    });
}

void FakeService::onPrefix(const std::string &method, const std::string &prefix, FakeReply reply)
{
    addRoute(method, Match::Prefix, prefix, fixed(std::move(reply)));
}

void FakeService::onPrefix(const std::string &method, const std::string &prefix, FakeHandler handler)
{
    addRoute(method, Match::Prefix, prefix, std::move(handler));
}

void FakeService::onRegex(const std::string &method, const std::string &pattern, FakeReply reply)
{
    addRoute(method, Match::Regex, pattern, fixed(std::move(reply)));
}

void FakeService::onRegex(const std::string &method, const std::string &pattern, FakeHandler handler)
{
    addRoute(method, Match::Regex, pattern, std::move(handler));
}

void FakeService::clearRoutes()
{
    std::lock_guard lock(m_mutex);
    m_routes.clear();
}

FakeReply FakeService::answer(const FakeRequest &request)
{
    FakeHandler handler;
    {
        std::lock_guard lock(m_mutex);
        // Routes are searched newest first, so a later registration overrides an earlier one for
        // the same request, and a HEAD request also matches GET routes. The handler is copied out
        // and called after the lock is released.
        for (auto it = m_routes.rbegin(); it != m_routes.rend(); ++it) {
            const bool methodMatches =
                it->method == request.method || (request.method == "HEAD" && it->method == "GET");
            if (!methodMatches)
                continue;
            bool pathMatches = false;
            switch (it->match) {
            case Match::Exact:
                pathMatches = request.path == it->pattern;
                break;
            case Match::Prefix:
                pathMatches = request.path.rfind(it->pattern, 0) == 0;
                break;
            case Match::Regex:
                pathMatches = std::regex_match(request.path, it->regex);
                break;
            }
            if (pathMatches) {
                handler = it->handler;
                break;
            }
        }
    }
    // Called without the lock, so a handler may look at the recorded requests.
    return handler ? handler(request) : FakeReply::notFound();
}

bool FakeService::waitForStop(std::chrono::milliseconds duration)
{
    std::unique_lock lock(m_mutex);
    // max() waits without a limit, because wait_for adds the duration to the current time and
    // max() would overflow. The return value is true when stopping began, and false when the
    // duration passed first.
    if (duration == std::chrono::milliseconds::max()) {
        m_changed.wait(lock, [this] { return m_stopping; });
        return true;
    }
    return m_changed.wait_for(lock, duration, [this] { return m_stopping; });
}

std::vector<FakeRequest> FakeService::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

size_t FakeService::requestCount() const
{
    std::lock_guard lock(m_mutex);
    return m_requests.size();
}

FakeRequest FakeService::lastRequest() const
{
    std::lock_guard lock(m_mutex);
    // With nothing recorded, the result is a default FakeRequest.
    return m_requests.empty() ? FakeRequest() : m_requests.back();
}

void FakeService::clearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

bool FakeService::waitForRequests(size_t n, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    // Counts every request recorded since the last clearRequests, so callers that cleared must
    // count from zero.
    return m_changed.wait_for(lock, waitBound(timeout), [&] { return m_requests.size() >= n; });
}

// Returns empty when there is no fixtures directory or the file cannot be opened, the same as for
// an empty file.
QByteArray fixtureFile(const QString &fileName)
{
    const QString dir = fixturesDir();
    if (dir.isEmpty())
        return {};
    QFile file(dir + QStringLiteral("/service-replies/") + fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Returns nullopt only when the .headers file is missing or empty; a missing .body gives an empty
// body.
std::optional<FakeReply> fixtureReply(const QString &name)
{
    const QByteArray headers = fixtureFile(name + QStringLiteral(".headers"));
    if (headers.isEmpty())
        return std::nullopt;
    FakeReply reply;
    reply.body = fixtureFile(name + QStringLiteral(".body")).toStdString();

    // The fake frames the body itself, so the recorded framing must not be repeated.
    static const char *const dropped[] = {"content-length",
                                          "transfer-encoding",
                                          "content-encoding",
                                          "connection",
                                          "keep-alive",
                                          "proxy-connection",
                                          "te",
                                          "trailer",
                                          "upgrade"};
    const QList<QByteArray> lines = headers.split('\n');
    bool statusLine = true;
    for (QByteArray line : lines) {
        line = line.trimmed();
        // The first line is the status line: "HTTP/1.1 429 Too Many Requests" gives 429, and a
        // line with a single word gives 200.
        if (statusLine) {
            statusLine = false;
            const QList<QByteArray> parts = line.split(' ');
            reply.status = parts.size() > 1 ? parts[1].toInt() : 200;
            continue;
        }
        if (line.isEmpty())
            break;
        const qsizetype colon = line.indexOf(':');
        // Lines without a colon, or with the colon first, are skipped; reading stops at the first
        // blank line after the status line.
        if (colon <= 0)
            continue;
        const std::string name = line.left(colon).trimmed().toStdString();
        const std::string value = line.mid(colon + 1).trimmed().toStdString();
        const std::string key = lower(name);
        if (std::find(std::begin(dropped), std::end(dropped), key) != std::end(dropped))
            continue;
        // content-type goes to contentType; other headers keep their recorded name and case.
        if (key == "content-type")
            reply.contentType = value;
        else
            reply.headers.emplace_back(name, value);
    }
    return reply;
}
