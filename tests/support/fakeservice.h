#pragma once
#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

using FakeFields = std::vector<std::pair<std::string, std::string>>;

// One scripted reply of the fake service.
struct FakeReply
{
    int status = 200;
    // Extra header lines, sent with the names as given (lower case, like the
    // real service). A "content-type" here replaces the default content type.
    FakeFields headers;
    std::string body;
    std::string contentType = "application/json;charset=utf-8";
    // Wait this long before answering (cut short when the service stops).
    std::chrono::milliseconds delay{0};
    // Send the status line and headers, then hang until the service stops.
    bool stall = false;
    // When not empty, the body is sent chunked, one chunk per element (`body` is
    // then ignored), with chunkDelay between chunks.
    std::vector<std::string> chunks;
    std::chrono::milliseconds chunkDelay{0};

    static FakeReply json(std::string body, int status = 200);
    // A reply of another content type ("text/html", "image/png", ...).
    static FakeReply typed(std::string contentType, std::string body, int status = 200);
    // The service's reply to an unknown path.
    static FakeReply notFound();
};

// One part of a multipart/form-data body.
struct FakePart
{
    std::string name;
    std::string filename;
    std::string contentType;
    std::string data;
};

// One request as the fake service received it.
struct FakeRequest
{
    std::string method;
    std::string path;            // decoded, without the query
    std::string target;          // the request target as sent
    std::string rawQuery;        // the text after "?", as sent ("" when none)
    FakeFields query;            // decoded query parameters, in order
    FakeFields headers;          // name and value as sent, in order (HTTPS: decoded by the library, sorted)
    std::string body;            // empty for a multipart/form-data body: see parts
    std::vector<FakePart> parts; // a multipart/form-data body, part by part, as the library parsed it
    FakeFields form;             // decoded parameters of a form-encoded body, in order

    // The first value of a header, looked up without regard to case; "" if absent.
    std::string header(const std::string &name) const;
    bool hasHeader(const std::string &name) const;
    // The first value of a query or form parameter; "" if absent.
    std::string queryValue(const std::string &name) const;
    std::string formValue(const std::string &name) const;
};

using FakeHandler = std::function<FakeReply(const FakeRequest &)>;

// A fake of the microblogging service (and of any other host a test points at
// it) on 127.0.0.1, on a port chosen at run time, served from its own threads.
//
// Routes are matched against method and path (the path without the query);
// the route registered last wins, so a test can override an earlier reply.
// Unknown paths get 404 with the service's error body. Every request is
// recorded, matched or not. The destructor stops the service, ending delayed
// and stalled replies.
//
// Thread: configure routes from the test thread before requests that need them
// are sent; requests() and the wait functions may be called from any thread.
class FakeService final
{
public:
    enum class Scheme { Http, Https };

    // Https serves a self-signed certificate made at run time for 127.0.0.1,
    // which a verifying client must refuse.
    explicit FakeService(Scheme scheme = Scheme::Http);
    ~FakeService();
    FakeService(const FakeService &) = delete;
    FakeService &operator=(const FakeService &) = delete;

    int port() const { return m_port; }
    // Https: the served certificate as PEM, for a client told to trust it
    // (CertificateStore::trustOnly); "" for Http.
    const std::string &certificatePem() const { return m_certificatePem; }
    // "http://127.0.0.1:PORT" (or https).
    QString baseUrl() const;
    std::string baseUrlStd() const;

    // Exact path.
    void on(const std::string &method, const std::string &path, FakeReply reply);
    void on(const std::string &method, const std::string &path, FakeHandler handler);
    // A sequence: the first request gets replies[0], the next replies[1]; the last one repeats.
    void onSequence(const std::string &method, const std::string &path, std::vector<FakeReply> replies);
    // Paths that begin with the prefix, such as "/1.1/statuses/retweet/".
    void onPrefix(const std::string &method, const std::string &prefix, FakeReply reply);
    void onPrefix(const std::string &method, const std::string &prefix, FakeHandler handler);
    // Paths that match the whole regular expression.
    void onRegex(const std::string &method, const std::string &pattern, FakeReply reply);
    void onRegex(const std::string &method, const std::string &pattern, FakeHandler handler);
    void clearRoutes();

    std::vector<FakeRequest> requests() const;
    size_t requestCount() const;
    // The last request received; an empty request when none arrived.
    FakeRequest lastRequest() const;
    void clearRequests();
    // Waits until at least n requests arrived; false after the time-out.
    bool waitForRequests(size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

private:
    enum class Match { Exact, Prefix, Regex };
    struct Route
    {
        std::string method;
        Match match;
        std::string pattern;
        std::regex regex;
        FakeHandler handler;
    };

    void addRoute(const std::string &method, Match match, const std::string &pattern, FakeHandler handler);
    FakeReply answer(const FakeRequest &request);
    // Waits until the service stops or the time passed; true when it stops.
    bool waitForStop(std::chrono::milliseconds duration);

    Scheme m_scheme;
    std::string m_certificatePem;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_stopping = false;
    std::vector<Route> m_routes;
    std::vector<FakeRequest> m_requests;
};

// A recorded reply of the real service (NAME.body and NAME.headers in
// fixturesDir()/service-replies) as a FakeReply: the status from the status
// line, the header lines without length and hop-by-hop headers (the fake sends
// its own), the body byte for byte. Empty when the fixtures are absent.
std::optional<FakeReply> fixtureReply(const QString &name);
// The bytes of one fixture file (NAME.body or NAME.headers); empty when absent.
QByteArray fixtureFile(const QString &fileName);
