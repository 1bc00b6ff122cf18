#include "support/loopbackserver.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>
#include <string>

int startOnLoopback(httplib::Server &server, std::thread &thread, const char *who)
{
    // httplib returns the bound port, or a value of zero or below when no port could be bound.
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0)
        throw std::runtime_error(std::string(who) + ": no port to listen on");
    // The thread holds `server` by reference, so the server must outlive it; stopOnLoopback joins
    // the thread for that reason.
    thread = std::thread([&server] { server.listen_after_bind(); });
    // Polls every millisecond, at most 5000 times; if the server never reports running, the port
    // is returned anyway.
    for (int i = 0; i < 5000 && !server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port;
}

void stopOnLoopback(httplib::Server &server, std::thread &thread)
{
    // listen_after_bind returns only once the server is stopped, so stop must come before the join
    // or the join would wait forever.
    server.stop();
    if (thread.joinable())
        thread.join();
}
