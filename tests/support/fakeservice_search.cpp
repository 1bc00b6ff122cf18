/*
 * Serves the search-side routes of a FakeService from a State that the FakeSearch object and every
 * route lambda it registers share, so the lambdas keep the data alive after the object is gone.
 * Each API route passes its answer through State::api, which takes the one mutex, counts the
 * request, lets a test interceptor reply instead, and otherwise adds rate-limit headers to the
 * reply it built. The setters fill the same State under the same mutex, and the routes read it
 * while api holds that lock. Reply bodies are built as text, so a user's stored JSON is spliced in
 * as it stands, valid or not.
 */
#include "support/fakeservice_search.h"

#include "support/formtext.h"

#include "platform/mycurl.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <mutex>
#include <set>
#include <sstream>

namespace {

using FormText::lower;

// Splits at each comma with getline: "a,,b" gives "a", "" and "b", a trailing comma adds no empty
// last piece, and empty text gives no pieces.
std::vector<std::string> splitCommas(const std::string &text)
{
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string piece;
    while (std::getline(in, piece, ','))
        out.push_back(piece);
    return out;
}

} // namespace

// Each call builds a new transfer. POST puts the parameters in the body. Any other method appends
// them after '?' only when there are some, so empty parameters leave the URL bare. The custom
// request carries the method itself, and the form content type is set whatever the method.
std::function<std::unique_ptr<MyCURL>(const QString &, const QString &, const QString &)> unsignedRequests()
{
    return [](const QString &method, const QString &url, const QString &parameters) {
        auto transfer = std::make_unique<MyCURL>();
        if (method == u"POST") {
            transfer->setOptionURL(url);
            transfer->setOptionPostFields(parameters.toUtf8());
        } else {
            transfer->setOptionURL(parameters.isEmpty() ? url : url + u'?' + parameters);
        }
        transfer->setOptionCustomRequest(method);
        transfer->setOptionHTTPHeader({QStringLiteral("Content-Type: application/x-www-form-urlencoded")});
        return transfer;
    };
}

// Everything the routes read, owned jointly through shared_ptr by the FakeSearch and by each route
// lambda; its members are read and written under mutex.
struct FakeSearch::State
{
    struct User
    {
        long long id;
        std::string screenName;
        std::string json;
    };
    struct Tweet
    {
        long long id;
        long long userId;
        std::string text;
    };
    struct List
    {
        std::vector<long long> ids;
        // Ids per members page: page n covers positions n*pageSize up to, but not including,
        // (n+1)*pageSize.
        size_t pageSize;
    };

    std::mutex mutex;
    std::vector<User> users;
    std::vector<Tweet> tweets;
    // Keyed by lower-case screen name, as setFollowers and setFriends store it and the id routes
    // look it up.
    std::map<std::string, std::vector<long long>> followers;
    std::map<std::string, std::vector<long long>> friends;
    std::map<std::string, List> lists; // "owner/slug", owner in lower case
    std::vector<std::string> bioRecords;
    std::function<std::pair<long long, long long>(int)> rateLimit;
    std::function<std::optional<FakeReply>(const FakeRequest &, int)> interceptor;
    // Counts every request through api, intercepted ones included; this is the n given to the
    // interceptor and to the rate-limit function, starting at 0.
    int apiRequests = 0;

    // Linear search; when two users share an id, the one added first wins.
    const User *byId(long long id) const
    {
        for (const User &u : users)
            if (u.id == id)
                return &u;
        return nullptr;
    }
    // Compares both sides in lower case, so "Alice" finds "alice"; with duplicate names the one
    // added first wins.
    const User *byName(const std::string &name) const
    {
        for (const User &u : users)
            if (lower(u.screenName) == lower(name))
                return &u;
        return nullptr;
    }

    // Counts the request, adds the rate-limit headers, and lets the test's
    // interceptor answer instead.
    FakeReply api(const FakeRequest &request, const std::function<FakeReply()> &answer)
    {
        // The lock is held until return, so the interceptor, the answer and the rate-limit
        // function all run under it. A setter called from any of them would wait on this
        // non-recursive mutex forever.
        std::unique_lock lock(mutex);
        const int n = apiRequests++;
        if (interceptor) {
            // An intercepted reply is returned as the test built it, without rate-limit headers.
            if (std::optional<FakeReply> reply = interceptor(request, n))
                return *reply;
        }
        FakeReply reply = answer();
        // Defaults when no rate-limit function is set: 100 requests left, and a reset one hour
        // from now in epoch seconds.
        long long remaining = 100;
        long long reset = QDateTime::currentSecsSinceEpoch() + 3600;
        if (rateLimit)
            std::tie(remaining, reset) = rateLimit(n);
        reply.headers.emplace_back("x-rate-limit-remaining", std::to_string(remaining));
        reply.headers.emplace_back("x-rate-limit-reset", std::to_string(reset));
        return reply;
    }

    // Both cursors are always 0, so every id list is one complete page.
    std::string idsBody(const std::vector<long long> &ids) const
    {
        std::string body = "{\"ids\":[";
        for (size_t i = 0; i < ids.size(); ++i) {
            if (i)
                body += ",";
            body += std::to_string(ids[i]);
        }
        return body + "],\"next_cursor\":0,\"next_cursor_str\":\"0\",\"previous_cursor\":0,"
                      "\"previous_cursor_str\":\"0\"}";
    }
};

FakeSearch::FakeSearch(FakeService &service) : m_state(std::make_shared<State>())
{
    auto state = m_state;

    service.on("GET", "/1.1/search/tweets.json", [state](const FakeRequest &request) {
        return state->api(request, [&] {
            const std::string maxId = request.queryValue("max_id");
            // No max_id means no upper bound. max_id is inclusive, so max_id=5 still finds tweet
            // 5.
            const long long limit = maxId.empty() ? std::numeric_limits<long long>::max() : std::stoll(maxId);
            size_t count = 15;
            if (const std::string c = request.queryValue("count"); !c.empty())
                count = std::stoul(c);
            std::vector<State::Tweet> found;
            for (const State::Tweet &t : state->tweets)
                if (t.id <= limit)
                    found.push_back(t);
            // Newest first by id: ids 3, 9 and 5 with count 2 give 9, then 5.
            std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.id > b.id; });
            std::string body = "{\"statuses\":[";
            for (size_t i = 0; i < found.size() && i < count; ++i) {
                const State::User *user = state->byId(found[i].userId);
                nlohmann::ordered_json tweet;
                tweet["created_at"] = "Fri Jul 12 23:40:37 +0000 2019";
                tweet["id"] = found[i].id;
                tweet["id_str"] = std::to_string(found[i].id);
                tweet["text"] = found[i].text;
                if (i)
                    body += ",";
                body += tweet.dump();
                // Drops the dumped object's closing brace so that the user's stored JSON can be
                // appended as raw text, which lets addRawUser plant a broken object. A tweet whose
                // user is unknown gets null.
                body.pop_back();
                body += ",\"user\":" + (user ? user->json : std::string("null")) + "}";
            }
            // count echoes what was asked, not how many statuses the body holds.
            return FakeReply::json(body + "],\"search_metadata\":{\"count\":" + std::to_string(count) + "}}");
        });
    });

    service.on("POST", "/1.1/users/lookup.json", [state](const FakeRequest &request) {
        return state->api(request, [&] {
            // Like the service, a user asked for more than once is answered once.
            std::string body = "[";
            bool any = false;
            // Keyed by the stored user's address, so "Alice,alice" writes that user once.
            std::set<const State::User *> answered;
            const std::string ids = request.formValue("user_id");
            const std::string names = request.formValue("screen_name");
            // A non-empty user_id wins, and screen_name is then ignored.
            for (const std::string &entry : splitCommas(ids.empty() ? names : ids)) {
                const State::User *user = nullptr;
                if (!ids.empty()) {
                    char *end = nullptr;
                    // An entry counts only when all of it parses as a base-10 number; "12x" or an
                    // empty entry is skipped rather than failing the request.
                    const long long id = std::strtoll(entry.c_str(), &end, 10);
                    if (!entry.empty() && *end == '\0')
                        user = state->byId(id);
                } else {
                    user = state->byName(entry);
                }
                if (user && answered.insert(user).second) {
                    if (any)
                        body += ",";
                    body += user->json;
                    any = true;
                }
            }
            // Only when no entry matched; a partial match is a 200 with the users that were found.
            if (!any)
                return FakeReply::json(errorBody(17, "No user matches for specified terms."), 404);
            return FakeReply::json(body + "]");
        });
    });

    // Builds one handler per map; the flag chooses between followers and friends.
    const auto idList = [state](bool followers) {
        return [state, followers](const FakeRequest &request) {
            return state->api(request, [&] {
                const auto &lists = followers ? state->followers : state->friends;
                // The query name is lowered to match the lower-case keys.
                const auto it = lists.find(lower(request.queryValue("screen_name")));
                if (it == lists.end())
                    return FakeReply::json(errorBody(34, "Sorry, that page does not exist."), 404);
                return FakeReply::json(state->idsBody(it->second));
            });
        };
    };
    service.on("GET", "/1.1/followers/ids.json", idList(true));
    service.on("GET", "/1.1/friends/ids.json", idList(false));

    service.on("GET", "/1.1/lists/members.json", [state](const FakeRequest &request) {
        return state->api(request, [&] {
            // The owner is lowered but the slug is not, so slugs match case-sensitively, just as
            // setListMembers stores them.
            const auto it = state->lists.find(lower(request.queryValue("owner_screen_name")) + "/" +
                                              request.queryValue("slug"));
            if (it == state->lists.end())
                return FakeReply::json(errorBody(34, "Sorry, that page does not exist."), 404);
            const std::string cursor = request.queryValue("cursor");
            // The cursor of page n (from 0) is "-1" for the first and 1000 + n after.
            const size_t page = cursor == "-1" || cursor.empty() ? 0 : size_t(std::stoll(cursor) - 1000);
            const State::List &list = it->second;
            // With 45 ids and pageSize 20, page 0 answers positions 0 to 19 with next cursor 1001,
            // page 1 answers 20 to 39 with 1002, and page 2 answers 40 to 44 with next cursor 0,
            // which ends the listing.
            const size_t from = page * list.pageSize;
            std::string body = "{\"users\":[";
            for (size_t i = from; i < list.ids.size() && i < from + list.pageSize; ++i) {
                const State::User *user = state->byId(list.ids[i]);
                if (i > from)
                    body += ",";
                // A member who was never added as a user still gets a generated object with screen
                // name member<id>.
                body += (user ? user->json : userJson(list.ids[i], "member" + std::to_string(list.ids[i])));
            }
            const bool more = from + list.pageSize < list.ids.size();
            const std::string next = more ? std::to_string(1000 + page + 1) : "0";
            return FakeReply::json(body + "],\"next_cursor\":" + next + ",\"next_cursor_str\":\"" + next +
                                   "\",\"previous_cursor\":0,\"previous_cursor_str\":\"0\"}");
        });
    });

    // Not routed through api, so this request is not counted, cannot be intercepted and carries no
    // rate-limit headers.
    service.on("GET", "/search.php", [state](const FakeRequest &) {
        std::lock_guard lock(state->mutex);
        std::string body;
        for (size_t i = 0; i < state->bioRecords.size(); ++i) {
            if (i)
                body += "!|!";
            body += state->bioRecords[i];
        }
        FakeReply reply = FakeReply::json(body);
        // Replaces the content type, so the joined records go out as plain text.
        reply.contentType = "text/plain; charset=utf-8";
        return reply;
    });
}

// The fields that depend on the id let tests tell users apart: id 7 gives followers_count 7,
// friends_count 7 and verified false, while id 1002 gives 2, 2 and true. ordered_json keeps the
// members in insertion order.
std::string FakeSearch::userJson(long long id, const std::string &screenName, const std::string &name)
{
    nlohmann::ordered_json status;
    status["created_at"] = "Sat Jul 13 01:15:00 +0000 2019";
    status["id"] = 1149849000000000000LL + id;
    status["id_str"] = std::to_string(1149849000000000000LL + id);
    status["text"] = "Last words of " + screenName;

    nlohmann::ordered_json user;
    user["id"] = id;
    user["id_str"] = std::to_string(id);
    // An empty name becomes "User " followed by the screen name.
    user["name"] = name.empty() ? "User " + screenName : name;
    user["screen_name"] = screenName;
    user["location"] = "Somewhere";
    user["description"] = "About " + screenName;
    user["url"] = nullptr;
    user["protected"] = false;
    user["followers_count"] = id % 1000;
    user["friends_count"] = id % 500;
    user["listed_count"] = 3;
    user["created_at"] = "Tue Mar 20 15:50:21 +0000 2007";
    user["verified"] = id % 2 == 0;
    user["statuses_count"] = 1234;
    user["lang"] = "en";
    user["status"] = status;
    user["profile_image_url"] = "http://pbs.twimg.com/profile_images/" + std::to_string(id) + "/a_normal.jpg";
    return user.dump();
}

// Gives {"errors":[{"code":17,"message":"..."}]}, with code before message because ordered_json
// keeps insertion order.
std::string FakeSearch::errorBody(int code, const std::string &message)
{
    nlohmann::ordered_json error;
    error["code"] = code;
    error["message"] = message;
    nlohmann::ordered_json body;
    body["errors"] = nlohmann::ordered_json::array({error});
    return body.dump();
}

void FakeSearch::addUser(long long id, const std::string &screenName)
{
    addRawUser(id, screenName, userJson(id, screenName));
}

// Appends even when the id or name is already known, and the lookups then find the earlier entry.
void FakeSearch::addRawUser(long long id, const std::string &screenName, std::string json)
{
    std::lock_guard lock(m_state->mutex);
    m_state->users.push_back({id, screenName, std::move(json)});
}

void FakeSearch::addTweet(long long tweetId, long long userId, const std::string &text)
{
    std::lock_guard lock(m_state->mutex);
    m_state->tweets.push_back({tweetId, userId, text});
}

// Replaces any earlier list for the name. The key is lowered, so "Bob" and "bob" share one entry.
void FakeSearch::setFollowers(const std::string &screenName, std::vector<long long> ids)
{
    std::lock_guard lock(m_state->mutex);
    m_state->followers[lower(screenName)] = std::move(ids);
}

void FakeSearch::setFriends(const std::string &screenName, std::vector<long long> ids)
{
    std::lock_guard lock(m_state->mutex);
    m_state->friends[lower(screenName)] = std::move(ids);
}

void FakeSearch::setListMembers(const std::string &owner, const std::string &slug, std::vector<long long> ids,
                                size_t pageSize)
{
    std::lock_guard lock(m_state->mutex);
    // A second call for the same owner and slug replaces both the ids and the page size.
    m_state->lists[lower(owner) + "/" + slug] = {std::move(ids), pageSize};
}

void FakeSearch::setBioRecords(std::vector<std::string> records)
{
    std::lock_guard lock(m_state->mutex);
    m_state->bioRecords = std::move(records);
}

// Applies from the next request through api; the request count is not reset.
void FakeSearch::setRateLimit(std::function<std::pair<long long, long long>(int)> rateLimit)
{
    std::lock_guard lock(m_state->mutex);
    m_state->rateLimit = std::move(rateLimit);
}

// Replaces any earlier interceptor; the request count keeps running from where it is.
void FakeSearch::intercept(std::function<std::optional<FakeReply>(const FakeRequest &, int)> interceptor)
{
    std::lock_guard lock(m_state->mutex);
    m_state->interceptor = std::move(interceptor);
}
