#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A tunnelling HTTP proxy on 127.0.0.1 (or on ::1), as an account's proxy for an https
// service: it takes "CONNECT 127.0.0.1:PORT HTTP/1.1", checks the
// Proxy-Authorization it got when it was given credentials (407 otherwise),
// answers 200 and then copies the bytes both ways (the TLS of the client and
// the server pass through it untouched) until either side closes. Other
// modes behave as broken proxies do. Only 127.0.0.1 is reached through it.
//
// Thread: seen() from any thread; the destructor ends every connection.
class ConnectProxy final
{
public:
    enum class Mode {
        Tunnel,      // a working proxy
        Refuse,      // "403 Forbidden" to every CONNECT
        ErrorStatus, // "502 Bad Gateway" to every CONNECT
        Stall,       // reads the CONNECT and never answers
    };

    struct Seen
    {
        std::string method;
        std::string target;             // as sent ("127.0.0.1:PORT" for a CONNECT)
        std::string proxyAuthorization; // the header the proxy got ("" when none)
        bool admitted = false;          // the credentials were right (or none were needed)
        bool tunnelled = false;         // it answered 200 and copied the bytes
    };

    // The loopback address the proxy listens on.
    enum class Loopback { IPv4, IPv6 };

    // Empty user and password: the proxy needs no credentials. Throws
    // std::runtime_error when it gets no port (IPv6: no ::1 on this machine).
    explicit ConnectProxy(Mode mode = Mode::Tunnel, std::string user = {}, std::string password = {},
                          Loopback on = Loopback::IPv4);
    ~ConnectProxy();
    ConnectProxy(const ConnectProxy &) = delete;
    ConnectProxy &operator=(const ConnectProxy &) = delete;

    int port() const { return m_port; }
    // Every request the proxy got, in order.
    std::vector<Seen> seen() const;
    // The tunnels it opened.
    size_t tunnels() const;

private:
    void acceptLoop();
    void serve(int client);
    void relay(int client, int server, std::string pending);

    Mode m_mode;
    std::string m_expectedAuthorization;
    int m_listener = -1;
    int m_port = 0;
    std::atomic_bool m_stopping{false};
    std::thread m_acceptThread;

    mutable std::mutex m_mutex;
    std::vector<std::thread> m_connections;
    std::vector<Seen> m_seen;
};
