#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

// A forward HTTP proxy on 127.0.0.1 for plain http:// addresses: it takes a
// request in absolute form ("GET http://host:port/path HTTP/1.1"), checks the
// Proxy-Authorization it got when it was given credentials (407 otherwise),
// and passes the request on to the host without the Proxy-* headers, or
// answers with a fixed body of its own.
//
// Thread: configure before requests arrive; seen() from any thread.
class FakeProxy final
{
public:
    struct Seen
    {
        std::string method;
        std::string target;             // as sent to the proxy (absolute form)
        std::string proxyAuthorization; // the header the proxy got ("" when none)
        bool admitted = false;          // the credentials were right (or none were needed)
    };

    // Empty user and password: the proxy needs no credentials.
    explicit FakeProxy(std::string user = {}, std::string password = {});
    ~FakeProxy();
    FakeProxy(const FakeProxy &) = delete;
    FakeProxy &operator=(const FakeProxy &) = delete;

    int port() const { return m_port; }
    // Answer every admitted request with this body (status 200) instead of passing it on.
    void answerWith(std::string body);

    std::vector<Seen> seen() const;

    // A port on 127.0.0.1 on which nothing listens (a dead proxy).
    static int deadPort();

private:
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    std::string m_expectedAuthorization;
    std::string m_fixedBody;
    bool m_fixed = false;

    mutable std::mutex m_mutex;
    std::vector<Seen> m_seen;
};
