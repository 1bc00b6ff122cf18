#include "support/connectproxy.h"

#include "support/formtext.h"

#include <openssl/evp.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

// Poll slice: the longest a blocked wait goes before m_stopping is looked at again, so shutdown
// costs about this much per loop.
constexpr int kPollMs = 50;

std::string base64(const std::string &in)
{
    // EVP_EncodeBlock writes 4 characters per started 3-byte group plus a NUL. For example, 5
    // bytes get 4*((5+2)/3)+1 = 9 bytes of room, and the resize to the returned count drops the
    // NUL and leaves 8 characters.
    std::string out(4 * ((in.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char *>(out.data()),
                                  reinterpret_cast<const unsigned char *>(in.data()), int(in.size()));
    out.resize(size_t(n));
    return out;
}

// Loops because send may take only part of the buffer. MSG_NOSIGNAL turns a write to a closed peer
// into an error return instead of a SIGPIPE that would end the test process; a return of zero is
// treated as failure too.
bool sendAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool sendAll(int fd, const std::string &text)
{
    return sendAll(fd, text.data(), text.size());
}

// Waits for `fd` to be readable while the proxy runs; false when it stops.
bool waitReadable(int fd, const std::atomic_bool &stopping)
{
    // A zero return is a timeout and loops to recheck stopping. A positive return also covers
    // hang-up or error; the caller's recv then returns 0 or -1 and it stops.
    while (!stopping.load()) {
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, kPollMs);
        if (r > 0)
            return true;
        if (r < 0)
            return false;
    }
    return false;
}

int connectLoopback(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(uint16_t(port));
    if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

ConnectProxy::ConnectProxy(Mode mode, std::string user, std::string password, Loopback on) : m_mode(mode)
{
    // Precomputes the header value to expect: user "u" and password "p" give "Basic " plus the
    // base64 of "u:p". When both are empty it stays empty, and every request is admitted.
    if (!user.empty() || !password.empty())
        m_expectedAuthorization = "Basic " + base64(user + ":" + password);
    // sockaddr_storage fits either family. The port is left at zero so the kernel picks a free
    // one, which getsockname reads back below.
    sockaddr_storage addr{};
    socklen_t len = 0;
    if (on == Loopback::IPv6) {
        auto &in6 = reinterpret_cast<sockaddr_in6 &>(addr);
        in6.sin6_family = AF_INET6;
        in6.sin6_addr = in6addr_loopback;
        len = sizeof in6;
    } else {
        auto &in4 = reinterpret_cast<sockaddr_in &>(addr);
        in4.sin_family = AF_INET;
        in4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        len = sizeof in4;
    }
    m_listener = ::socket(addr.ss_family, SOCK_STREAM, 0);
    // Any failing step closes the socket and throws, so a constructed proxy always has a listening
    // socket and a running accept thread.
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&addr), len) != 0 ||
        ::listen(m_listener, 64) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
        if (m_listener >= 0)
            ::close(m_listener);
        throw std::runtime_error(on == Loopback::IPv6 ? "ConnectProxy: no port on ::1"
                                                      : "ConnectProxy: no port on 127.0.0.1");
    }
    // getsockname leaves the port in network byte order, hence ntohs.
    m_port = ntohs(on == Loopback::IPv6 ? reinterpret_cast<sockaddr_in6 &>(addr).sin6_port
                                        : reinterpret_cast<sockaddr_in &>(addr).sin_port);
    // Started last, once m_listener and m_port are set, since acceptLoop reads the listener.
    m_acceptThread = std::thread([this] { acceptLoop(); });
}

ConnectProxy::~ConnectProxy()
{
    // Setting m_stopping first makes every loop leave within a poll slice. The accept thread is
    // joined before m_connections is taken, so no thread can be appended after the swap. The
    // threads are joined outside the lock because serve takes m_mutex to record what it saw.
    m_stopping = true;
    m_acceptThread.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(m_mutex);
        connections.swap(m_connections);
    }
    for (std::thread &t : connections)
        t.join();
    ::close(m_listener);
}

std::vector<ConnectProxy::Seen> ConnectProxy::seen() const
{
    std::lock_guard lock(m_mutex);
    // Returns a copy under the lock, so callers can read it while connections still append.
    return m_seen;
}

size_t ConnectProxy::tunnels() const
{
    std::lock_guard lock(m_mutex);
    size_t n = 0;
    for (const Seen &s : m_seen)
        n += s.tunnelled;
    return n;
}

void ConnectProxy::acceptLoop()
{
    // Ends when the proxy stops or poll fails; a failed accept is skipped. Each client thread
    // closes its own socket once serve returns, and is stored under the lock so the destructor can
    // join it.
    while (waitReadable(m_listener, m_stopping)) {
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            continue;
        std::lock_guard lock(m_mutex);
        m_connections.emplace_back([this, client] {
            serve(client);
            ::close(client);
        });
    }
}

void ConnectProxy::serve(int client)
{
    // The request head, up to the empty line.
    std::string head;
    size_t end = std::string::npos;
    char buffer[4096];
    // Bytes may arrive in any split, so it reads until the CRLF CRLF shows up. If the client
    // closes or the proxy stops first, it returns without recording a Seen entry.
    while ((end = head.find("\r\n\r\n")) == std::string::npos) {
        if (!waitReadable(client, m_stopping))
            return;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        head.append(buffer, size_t(n));
    }
    // Whatever came in behind the head (a client may send its TLS hello right after the CONNECT)
    // is kept and forwarded first in relay.
    std::string pending = head.substr(end + 4);
    head.resize(end);

    Seen seen;
    const size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const size_t firstSpace = requestLine.find(' ');
    const size_t secondSpace = requestLine.find(' ', firstSpace + 1);
    seen.method = requestLine.substr(0, firstSpace);
    seen.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    // `at` points at the CRLF before each header line. Names are compared case-insensitively,
    // leading spaces of the value are skipped, and a later Proxy-Authorization replaces an earlier
    // one.
    size_t at = lineEnd;
    while (at != std::string::npos && at < head.size()) {
        const size_t next = head.find("\r\n", at + 2);
        const std::string line =
            head.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
        const size_t colon = line.find(':');
        if (colon != std::string::npos && FormText::lower(line.substr(0, colon)) == "proxy-authorization") {
            size_t value = colon + 1;
            while (value < line.size() && line[value] == ' ')
                ++value;
            seen.proxyAuthorization = line.substr(value);
        }
        at = next;
    }
    seen.admitted = m_expectedAuthorization.empty() || seen.proxyAuthorization == m_expectedAuthorization;
    size_t index = 0;
    {
        std::lock_guard lock(m_mutex);
        // The index lets the tunnelled flag be set on this entry later; m_seen is only ever
        // appended to, so it stays valid.
        index = m_seen.size();
        m_seen.push_back(seen);
    }

    // Stall reads and discards until the client closes or the proxy stops, and never replies.
    if (m_mode == Mode::Stall) {
        while (waitReadable(client, m_stopping))
            if (::recv(client, buffer, sizeof buffer, 0) <= 0)
                return;
        return;
    }
    // The order of checks matters: the method comes first, then credentials, then the mode. So a
    // Refuse or ErrorStatus proxy still answers 407 to wrong credentials.
    if (seen.method != "CONNECT") {
        sendAll(client, "HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return;
    }
    if (!seen.admitted) {
        sendAll(client, "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic "
                        "realm=\"fake\"\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return;
    }
    if (m_mode == Mode::Refuse) {
        sendAll(client, "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return;
    }
    if (m_mode == Mode::ErrorStatus) {
        sendAll(client, "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return;
    }
    const std::string loopback = "127.0.0.1:";
    const int server = seen.target.rfind(loopback, 0) == 0
                           ? connectLoopback(std::stoi(seen.target.substr(loopback.size())))
                           : -1;
    if (server < 0) {
        sendAll(client, "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return;
    }
    // tunnelled is set only once the 200 has been written.
    if (sendAll(client, "HTTP/1.1 200 Connection established\r\n\r\n")) {
        {
            std::lock_guard lock(m_mutex);
            m_seen[index].tunnelled = true;
        }
        relay(client, server, std::move(pending));
    }
    ::close(server);
}

void ConnectProxy::relay(int client, int server, std::string pending)
{
    // Pending bytes go first, so what the client sent behind the head reaches the server before
    // anything else.
    if (!pending.empty() && !sendAll(server, pending))
        return;
    char buffer[16384];
    while (!m_stopping.load()) {
        pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        const int r = ::poll(p, 2, kPollMs);
        if (r < 0)
            return;
        // Each readable side is read and written to the other (1 - i). A hang-up or error also
        // triggers the read, whose 0 or -1 ends the relay; serve and the client thread then close
        // the sockets.
        for (int i = 0; i < 2; ++i) {
            if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = ::recv(p[i].fd, buffer, sizeof buffer, 0);
            if (n <= 0 || !sendAll(p[1 - i].fd, buffer, size_t(n)))
                return;
        }
    }
}
