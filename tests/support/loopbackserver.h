#pragma once
#include <thread>

namespace httplib {
class Server;
}

// Running a fake's HTTP server on the loopback interface.

// Binds `server` to a free port of 127.0.0.1, starts it listening on `thread`
// and waits (up to about 5 s) until it runs. Returns the port; throws
// std::runtime_error naming `who` when no port could be bound.
int startOnLoopback(httplib::Server &server, std::thread &thread, const char *who);

// Stops `server` and joins its `thread`.
void stopOnLoopback(httplib::Server &server, std::thread &thread);
