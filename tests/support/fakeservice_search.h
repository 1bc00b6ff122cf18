#pragma once
#include "support/fakeservice.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MyCURL;

// A request builder without signing, for runs against the fake service: GET
// asks url + "?" + parameters, POST sends them as the form body.
std::function<std::unique_ptr<MyCURL>(const QString &, const QString &, const QString &)> unsignedRequests();

// The search side of the fake service, added to a FakeService through its
// public routes:
//   GET  /1.1/search/tweets.json    the stored tweets matching nothing in
//                                   particular, newest first, `count` per page,
//                                   at most `max_id`
//   POST /1.1/users/lookup.json     the users of `user_id` or `screen_name`
//                                   (comma-separated) in the order asked; none
//                                   found: 404 with error code 17
//   GET  /1.1/followers/ids.json    {"ids":[...]} of `screen_name`
//   GET  /1.1/friends/ids.json      likewise
//   GET  /1.1/lists/members.json    members of `slug` owned by `owner_screen_name`,
//                                   `pageSize` per page, by `cursor`
//   GET  /search.php                the profile-search service's records,
//                                   joined by "!|!"
// Every API reply carries x-rate-limit-remaining and x-rate-limit-reset
// (remaining 100 and reset an hour ahead unless a test sets its own).
//
// The state lives apart from this object, so replies stay valid while the
// service runs. Thread: configure from the test thread before the requests.
class FakeSearch final
{
public:
    explicit FakeSearch(FakeService &service);

    // A user object as the service writes it, with a last status.
    static std::string userJson(long long id, const std::string &screenName, const std::string &name = {});
    // The service's error body with one code and message.
    static std::string errorBody(int code, const std::string &message);

    // A user known by id and screen name (names match without regard to case).
    void addUser(long long id, const std::string &screenName);
    // A user whose object is the given JSON text (anything, for broken replies).
    void addRawUser(long long id, const std::string &screenName, std::string json);

    // A tweet by a known user; found by every search.
    void addTweet(long long tweetId, long long userId, const std::string &text);

    void setFollowers(const std::string &screenName, std::vector<long long> ids);
    void setFriends(const std::string &screenName, std::vector<long long> ids);

    void setListMembers(const std::string &owner, const std::string &slug, std::vector<long long> ids,
                        size_t pageSize = 20);

    // The profile-search service's records (each one "|"-separated text).
    void setBioRecords(std::vector<std::string> records);

    // The rate-limit headers of API request n (from 0, counted over every
    // API path): {remaining, reset}.
    void setRateLimit(std::function<std::pair<long long, long long>(int request)> rateLimit);
    // Answers API request n (from 0) with the returned reply instead, when
    // there is one (a 429, an over-capacity reply, a broken body).
    void intercept(std::function<std::optional<FakeReply>(const FakeRequest &request, int n)> interceptor);

private:
    struct State;
    std::shared_ptr<State> m_state;
};
