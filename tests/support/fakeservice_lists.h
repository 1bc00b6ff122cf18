#pragma once
#include "support/fakeservice.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The service's error body with one code and message.
std::string fakeErrorBody(int code, const std::string &message);

// How the fake serves one id list.
struct FakeListOptions
{
    size_t pageSize = 5000;
    // This page (from 0) answers with `failReply` instead of its ids.
    int failPage = -1;
    FakeReply failReply = FakeReply::json(fakeErrorBody(131, "Internal error"), 500);
    // x-rate-limit-remaining and x-rate-limit-reset of page n (from 0);
    // without one: remaining 14, reset an hour from now.
    std::function<std::pair<long long, long long>(int page)> rateLimit;
};

// The follow and list side of the fake service, added to a FakeService
// through its public routes:
//   POST /1.1/friendships/create.json   follows `screen_name` or `user_id`
//   POST /1.1/friendships/destroy.json  unfollows `screen_name`
//   POST /1.1/blocks/create.json        blocks `screen_name`
//   GET  /1.1/followers/ids.json        the follower ids, page by page (`cursor`)
//   GET  /1.1/friends/ids.json          the friend ids, page by page
//   POST /1.1/users/lookup.json         the profiles of `user_id` (ids joined by ",")
//
// Actions answer 200 with the user object of a known user and 404 with the
// service's error body for an unknown one; a reply set for a target replaces
// that. Id lists answer with the service's ids-and-cursor shape and its
// x-rate-limit-* headers; lists of any length are served page by page.
//
// The state lives apart from this object, so replies stay valid while the
// service runs even after the object is gone.
//
// Thread: configure from the test thread before the requests that need it;
// the accessors may be called from any thread.
class FakeLists final
{
public:
    // The body of the follow-limit refusal (403).
    static std::string followLimitBody();
    // The service's error body with one code and message.
    static std::string errorBody(int code, const std::string &message);

    explicit FakeLists(FakeService &service);

    // --- users and actions ---
    // A user the service knows by id and screen name (matched without regard
    // to case, as the service does).
    void addUser(long long id, const std::string &screenName);
    // The reply of one endpoint ("/1.1/friendships/create.json", ...) for one
    // target, the parameter's value as sent; it replaces the normal answer.
    void setActionReply(const std::string &path, const std::string &target, FakeReply reply);
    // The actions carried out, in order: "follow:NAME", "unfollow:NAME",
    // "block:NAME" (the target as sent).
    std::vector<std::string> actions() const;

    // --- id lists ---
    using ListOptions = FakeListOptions;
    void setFollowers(std::vector<long long> ids, ListOptions options = {});
    void setFriends(std::vector<long long> ids, ListOptions options = {});
    // The cursor the fake hands out for page n (n >= 1).
    static std::string cursorOf(int page);

    // --- users/lookup ---
    // The user object the lookup gives for this id (JSON as it stands); any
    // other id gets a made-up profile "user<ID>".
    void setProfile(long long id, std::string json);
    // Ids the lookup leaves out of its answer.
    void omitProfile(long long id);
    // x-rate-limit-remaining and x-rate-limit-reset of lookup n (from 0).
    void setLookupRateLimit(std::function<std::pair<long long, long long>(int request)> rateLimit);
    // The made-up profile of an id.
    static std::string madeUpProfile(long long id);

private:
    struct State;
    std::shared_ptr<State> m_state;
};

// A listener on 127.0.0.1 that takes each connection and closes it at once
// without a reply: a dropped connection, for a client.
//
// Thread: any; the destructor stops it.
class DroppingListener final
{
public:
    DroppingListener();
    ~DroppingListener();
    DroppingListener(const DroppingListener &) = delete;
    DroppingListener &operator=(const DroppingListener &) = delete;

    QString baseUrl() const;
    int connections() const { return m_connections.load(); }

private:
    int m_socket = -1;
    int m_port = 0;
    std::atomic_bool m_stop{false};
    std::atomic_int m_connections{0};
    std::thread m_thread;
};
