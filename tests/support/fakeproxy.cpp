/*
 * Runs the forward proxy as an httplib server on 127.0.0.1. One handler, registered for GET and
 * POST, records each request's method, target and Proxy-Authorization under the mutex, then
 * answers 407, answers with the fixed body, or forwards the request through a new httplib::Client
 * to the host named in the absolute target. The expected Basic credential is built once, in the
 * constructor. answerWith must be called before requests arrive, because the handler thread reads
 * m_fixed and m_fixedBody without the lock. deadPort finds a loopback port by binding a socket and
 * then closing it.
 */
#include "support/fakeproxy.h"

#include "support/formtext.h"
#include "support/loopbackserver.h"

#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using FormText::lower;

// Base64 with '=' padding, used here only for the Basic credential. For example, "ab" skips the
// loop with i = 0, takes the two-byte branch and gives "YWI=".
std::string base64(const std::string &in)
{
    static const char table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        const unsigned v =
            (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8 | (unsigned char)in[i + 2];
        out += {table[v >> 18], table[(v >> 12) & 63], table[(v >> 6) & 63], table[v & 63]};
    }
    // One leftover byte gives two characters and "=="; two leftover bytes give three characters
    // and "=".
    if (i + 1 == in.size()) {
        const unsigned v = (unsigned char)in[i] << 16;
        out += {table[v >> 18], table[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == in.size()) {
        const unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8;
        out += {table[v >> 18], table[(v >> 12) & 63], table[(v >> 6) & 63], '='};
    }
    return out;
}

// Names of headers left off the forwarded request: Proxy-* headers, Host and Content-Length (the
// forwarding client writes its own), Connection, and the peer-address pseudo-headers the server
// library adds. The caller passes the name in lower case.
bool isHopHeader(const std::string &lowerName)
{
    return lowerName.rfind("proxy-", 0) == 0 || lowerName == "host" || lowerName == "content-length" ||
           lowerName == "connection" || lowerName == "remote_addr" || lowerName == "remote_port" ||
           lowerName == "local_addr" || lowerName == "local_port";
}

} // namespace

FakeProxy::FakeProxy(std::string user, std::string password) : m_server(std::make_unique<httplib::Server>())
{
    // Checking is on when either part is non-empty, and the received header must equal "Basic "
    // plus base64("user:password") byte for byte.
    if (!user.empty() || !password.empty())
        m_expectedAuthorization = "Basic " + base64(user + ":" + password);

    const auto handle = [this](const httplib::Request &req, httplib::Response &res) {
        Seen seen;
        seen.method = req.method;
        seen.target = req.target;
        seen.proxyAuthorization = req.get_header_value("Proxy-Authorization");
        // Rejected requests are recorded too, so tests can see which credentials were sent.
        seen.admitted = m_expectedAuthorization.empty() || seen.proxyAuthorization == m_expectedAuthorization;
        {
            std::lock_guard lock(m_mutex);
            m_seen.push_back(seen);
        }
        if (!seen.admitted) {
            res.status = 407;
            res.set_header("Proxy-Authenticate", "Basic realm=\"fake\"");
            return;
        }
        if (m_fixed) {
            res.set_content(m_fixedBody, "text/plain");
            return;
        }
        // Only absolute http:// targets are passed on.
        const std::string prefix = "http://";
        if (req.target.rfind(prefix, 0) != 0) {
            res.status = 400;
            return;
        }
        const size_t slash = req.target.find('/', prefix.size());
        const std::string hostPort = req.target.substr(0, slash);
        httplib::Request forward;
        forward.method = req.method;
        forward.path = slash == std::string::npos ? "/" : req.target.substr(slash);
        forward.body = req.body;
        for (const auto &[name, value] : req.headers)
            if (!isHopHeader(lower(name)))
                forward.headers.emplace(name, value);
        httplib::Client client(hostPort);
        client.set_connection_timeout(5);
        client.set_read_timeout(10);
        // A new client for each request; when no reply arrives within the 5 s connect or 10 s read
        // limits, the proxy answers 502.
        auto result = client.send(forward);
        if (!result) {
            res.status = 502;
            return;
        }
        res.status = result->status;
        std::string type = result->get_header_value("Content-Type");
        // Only the upstream status, body and Content-Type (text/plain when there is none) are
        // passed back; other upstream headers are dropped.
        res.set_content(result->body, type.empty() ? "text/plain" : type.c_str());
    };
    m_server->Get(".*", handle);
    m_server->Post(".*", handle);
    m_server->set_keep_alive_timeout(1);

    m_port = startOnLoopback(*m_server, m_thread, "FakeProxy");
}

FakeProxy::~FakeProxy()
{
    stopOnLoopback(*m_server, m_thread);
}

void FakeProxy::answerWith(std::string body)
{
    m_fixedBody = std::move(body);
    m_fixed = true;
}

std::vector<FakeProxy::Seen> FakeProxy::seen() const
{
    std::lock_guard lock(m_mutex);
    return m_seen;
}

int FakeProxy::deadPort()
{
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = 0;
    if (sock >= 0 && ::bind(sock, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0 &&
        ::getsockname(sock, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    if (sock >= 0)
        ::close(sock);
    return port;
}
