/*
 * Implements the follow, block, id-list and users/lookup routes of the fake service, plus a
 * listener that drops each connection. FakeLists keeps all its data in a shared State that each
 * route lambda captures by shared_ptr, so the routes keep answering after the FakeLists object is
 * gone. Setters and route handlers all take State's one mutex. Actions resolve a target through
 * the user maps, id lists are cut into pages addressed by cursors built from kCursorBase, and
 * lookups return stored or made-up profiles with rate-limit headers. DroppingListener runs its own
 * accept loop on a loopback socket until its destructor stops it.
 */
#include "support/fakeservice_lists.h"

#include "support/formtext.h"

#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>

namespace {

// Cursors handed out are kCursorBase plus the page index, so page 1 gets kCursorBase + 1; page()
// subtracts it back and rejects any value not above it.
constexpr long long kCursorBase = 1600000000000000000LL;

using FormText::lower;

// Seconds since the Unix epoch, the unit the x-rate-limit-reset header carries.
long long nowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The three rate-limit headers, with a fixed limit of 15; remaining and reset come from the
// caller.
FakeFields rateLimitHeaders(long long remaining, long long reset)
{
    return {{"x-rate-limit-limit", "15"},
            {"x-rate-limit-remaining", std::to_string(remaining)},
            {"x-rate-limit-reset", std::to_string(reset)}};
}

// The short user object that a successful follow, unfollow or block answers with; the counts are
// fixed.
std::string userObject(long long id, const std::string &screenName)
{
    nlohmann::ordered_json user = {{"id", id},
                                   {"id_str", std::to_string(id)},
                                   {"name", "User " + screenName},
                                   {"screen_name", screenName},
                                   {"protected", false},
                                   {"followers_count", 10},
                                   {"friends_count", 20}};
    return user.dump();
}

} // namespace

// Shared between FakeLists and the route lambdas; every member is read and written under mutex.
struct FakeLists::State
{
    // One id list together with the options that set its page size, failing page and rate-limit
    // headers.
    struct IdList
    {
        std::vector<long long> ids;
        ListOptions options;
    };

    mutable std::mutex mutex;
    std::map<std::string, long long> idsByName; // lower-case screen name -> id
    std::map<long long, std::string> namesById;
    // Keyed by endpoint path and the target exactly as sent, so a reply set for "alice" does not
    // apply to "Alice" or to the same user named by id.
    std::map<std::pair<std::string, std::string>, FakeReply> actionReplies; // (path, target)
    // Entries "word:target", appended only when an action succeeds normally, not when an override
    // reply or a 404 is returned.
    std::vector<std::string> actions;
    IdList followers;
    IdList friends;
    // Stored user JSON per id, which lookup sends verbatim instead of madeUpProfile.
    std::map<long long, std::string> profiles;
    // Ids that lookup skips entirely, even when a profile is stored for them.
    std::set<long long> omitted;
    std::function<std::pair<long long, long long>(int)> lookupRateLimit;
    // Counts every lookup, including those answered with 404.
    int lookups = 0;

    // The user a target names: by screen name, or by id for `user_id`.
    bool find(const FakeRequest &r, long long &id, std::string &name) const
    {
        // A non-empty user_id wins over screen_name and is matched by number; screen_name is
        // lower-cased to match idsByName. Runs with the mutex already held by act.
        if (const std::string byId = r.formValue("user_id"); !byId.empty()) {
            const auto it = namesById.find(std::atoll(byId.c_str()));
            if (it == namesById.end())
                return false;
            id = it->first;
            name = it->second;
            return true;
        }
        const auto it = idsByName.find(lower(r.formValue("screen_name")));
        if (it == idsByName.end())
            return false;
        id = it->second;
        // The id came from idsByName, and addUser always inserts the same id into namesById, so
        // at() finds it.
        name = namesById.at(id);
        return true;
    }

    FakeReply act(const std::string &path, const std::string &word, const FakeRequest &r)
    {
        std::lock_guard lock(mutex);
        // The target is the parameter as sent: user_id when present, else screen_name. Both the
        // override key and the recorded action use it.
        const std::string target =
            r.formValue("user_id").empty() ? r.formValue("screen_name") : r.formValue("user_id");
        // An override is checked before the user lookup, so it also applies to unknown users, and
        // it records no action.
        if (const auto it = actionReplies.find({path, target}); it != actionReplies.end())
            return it->second;
        long long id = 0;
        std::string name;
        // An unknown user gets 404 with code 108.
        if (!find(r, id, name))
            return FakeReply::json(errorBody(108, "Cannot find specified user."), 404);
        actions.push_back(word + ":" + target);
        return FakeReply::json(userObject(id, name));
    }

    FakeReply page(const IdList &list, const FakeRequest &r) const
    {
        // Runs under the lock held by the route lambda. Cursor -1 asks for page 0; any other
        // value, including an absent or zero cursor, must exceed kCursorBase or the reply is 400
        // with code 44.
        const std::string cursor = r.queryValue("cursor");
        int index = 0;
        if (cursor != "-1") {
            const long long value = std::atoll(cursor.c_str());
            if (value <= kCursorBase)
                return FakeReply::json(errorBody(44, "cursor parameter is invalid"), 400);
            index = int(value - kCursorBase);
        }
        // The failing page is checked before paging, so it applies even to a page past the end.
        // With failPage -1 no page fails, since index is 0 or above.
        if (index == list.options.failPage)
            return list.options.failReply;
        // A page size of 0 is treated as 1.
        const size_t size = std::max<size_t>(1, list.options.pageSize);
        const size_t first = size_t(index) * size;
        // Example with 12 ids and page size 5: page 0 gives ids 0-4 and next cursorOf(1); page 2
        // gives ids 10-11, next 0 and previous -cursorOf(2). A page past the end has first beyond
        // last and yields an empty array.
        const size_t last = std::min(list.ids.size(), first + size);
        std::string body = "{\"ids\":[";
        for (size_t i = first; i < last; ++i) {
            if (i != first)
                body += ',';
            body += std::to_string(list.ids[i]);
        }
        const bool more = last < list.ids.size();
        const std::string next = more ? cursorOf(index + 1) : "0";
        // The previous cursor is the negated cursor of the current page; page 0 reports 0.
        const std::string previous = index > 0 ? "-" + cursorOf(index) : "0";
        body += "],\"next_cursor\":" + next + ",\"next_cursor_str\":\"" + next +
                "\",\"previous_cursor\":" + previous + ",\"previous_cursor_str\":\"" + previous +
                "\",\"total_count\":null}";
        FakeReply reply = FakeReply::json(std::move(body));
        // Without a rateLimit callback, a page reports 14 remaining and a reset one hour ahead.
        const auto [remaining, reset] =
            list.options.rateLimit ? list.options.rateLimit(index) : std::pair{14LL, nowSeconds() + 3600};
        reply.headers = rateLimitHeaders(remaining, reset);
        return reply;
    }

    FakeReply lookup(const FakeRequest &r)
    {
        std::lock_guard lock(mutex);
        // Post-increment: the first lookup passes 0 to lookupRateLimit.
        const int n = lookups++;
        std::string body = "[";
        bool first = true;
        std::set<long long> answered; // like the service, each user once
        // Ids come from the comma-separated user_id form value. Omitted ids and repeats are
        // skipped, and ids without a stored profile get madeUpProfile rather than being dropped.
        for (const std::string &piece : FormText::pieces(r.formValue("user_id"), ',')) {
            const long long id = std::atoll(piece.c_str());
            if (omitted.count(id) || !answered.insert(id).second)
                continue;
            if (!first)
                body += ',';
            first = false;
            const auto it = profiles.find(id);
            body += it != profiles.end() ? it->second : madeUpProfile(id);
        }
        body += ']';
        if (first) // the service answers a lookup without any known user with 404
            return FakeReply::json(errorBody(17, "No user matches for specified terms."), 404);
        FakeReply reply = FakeReply::json(std::move(body));
        // Default headers: 899 remaining, and a reset 15 minutes ahead.
        const auto [remaining, reset] =
            lookupRateLimit ? lookupRateLimit(n) : std::pair{899LL, nowSeconds() + 900};
        reply.headers = rateLimitHeaders(remaining, reset);
        return reply;
    }
};

// Builds {"errors":[{"code":...,"message":...}]}, the error shape the fake routes here use.
std::string fakeErrorBody(int code, const std::string &message)
{
    const nlohmann::json body = {{"errors", nlohmann::json::array({{{"code", code}, {"message", message}}})}};
    return body.dump();
}

std::string FakeLists::errorBody(int code, const std::string &message)
{
    return fakeErrorBody(code, message);
}

std::string FakeLists::followLimitBody()
{
    // Code 161 with the refusal text the real service sends, its link included.
    return errorBody(161, "You are unable to follow more people at this time. Learn more "
                          "<a href='http://support.twitter.com/articles/66885'>here</a>.");
}

std::string FakeLists::cursorOf(int page)
{
    // Page n maps to kCursorBase + n; page 0 needs no cursor because it is asked for with -1.
    return std::to_string(kCursorBase + page);
}

std::string FakeLists::madeUpProfile(long long id)
{
    const std::string ids = std::to_string(id);
    nlohmann::ordered_json user = {
        {"id", id},
        {"id_str", ids},
        {"name", "User " + ids},
        {"screen_name", "user" + ids},
        {"location", "Town"},
        {"description", "About " + ids},
        {"url", nullptr},
        {"protected", false},
        {"followers_count", 100},
        {"friends_count", 50},
        {"listed_count", 1},
        {"created_at", "Sat Jun 16 00:14:36 +0000 2007"},
        {"verified", false},
        {"statuses_count", 7},
        {"lang", nullptr},
        {"status", {{"created_at", "Mon Aug 19 16:55:31 +0000 2019"}, {"text", "Hello from " + ids}}},
        {"profile_image_url", "http://pbs.example/" + ids + ".jpg"}};
    return user.dump();
}

// Registers six exact routes, each capturing the shared state by value so that it lives as long as
// the service holds the handler. Routes added later for the same method and path on the service
// replace these, since the last route wins.
FakeLists::FakeLists(FakeService &service) : m_state(std::make_shared<State>())
{
    auto state = m_state;
    service.on("POST", "/1.1/friendships/create.json", [state](const FakeRequest &r) {
        return state->act("/1.1/friendships/create.json", "follow", r);
    });
    service.on("POST", "/1.1/friendships/destroy.json", [state](const FakeRequest &r) {
        return state->act("/1.1/friendships/destroy.json", "unfollow", r);
    });
    service.on("POST", "/1.1/blocks/create.json",
               [state](const FakeRequest &r) { return state->act("/1.1/blocks/create.json", "block", r); });
    service.on("GET", "/1.1/followers/ids.json", [state](const FakeRequest &r) {
        // page() takes no lock itself, so the lambda holds the mutex around it.
        std::lock_guard lock(state->mutex);
        return state->page(state->followers, r);
    });
    service.on("GET", "/1.1/friends/ids.json", [state](const FakeRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->page(state->friends, r);
    });
    service.on("POST", "/1.1/users/lookup.json", [state](const FakeRequest &r) { return state->lookup(r); });
}

// The screen-name key is lower-cased so that matching ignores case; namesById keeps the name as
// given, and action replies echo that name.
void FakeLists::addUser(long long id, const std::string &screenName)
{
    std::lock_guard lock(m_state->mutex);
    m_state->idsByName[lower(screenName)] = id;
    m_state->namesById[id] = screenName;
}

// The target must match the parameter exactly as the request will send it; a later call for the
// same pair replaces the reply.
void FakeLists::setActionReply(const std::string &path, const std::string &target, FakeReply reply)
{
    std::lock_guard lock(m_state->mutex);
    m_state->actionReplies[{path, target}] = std::move(reply);
}

std::vector<std::string> FakeLists::actions() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->actions;
}

// Replaces the list and its options together under the mutex that page() also runs under, so a
// page sees either the old pair or the new one.
void FakeLists::setFollowers(std::vector<long long> ids, ListOptions options)
{
    std::lock_guard lock(m_state->mutex);
    m_state->followers = {std::move(ids), std::move(options)};
}

void FakeLists::setFriends(std::vector<long long> ids, ListOptions options)
{
    std::lock_guard lock(m_state->mutex);
    m_state->friends = {std::move(ids), std::move(options)};
}

void FakeLists::setProfile(long long id, std::string json)
{
    std::lock_guard lock(m_state->mutex);
    m_state->profiles[id] = std::move(json);
}

void FakeLists::omitProfile(long long id)
{
    std::lock_guard lock(m_state->mutex);
    m_state->omitted.insert(id);
}

void FakeLists::setLookupRateLimit(std::function<std::pair<long long, long long>(int)> rateLimit)
{
    std::lock_guard lock(m_state->mutex);
    m_state->lookupRateLimit = std::move(rateLimit);
}

// ---------------------------------------------------------------- dropping listener

DroppingListener::DroppingListener()
{
    // Port 0 on the loopback address lets the kernel pick a free port, which getsockname then
    // reads back into addr.
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_socket < 0)
        throw std::runtime_error("DroppingListener: no socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(m_socket, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 ||
        ::listen(m_socket, 8) != 0 ||
        ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
        ::close(m_socket);
        throw std::runtime_error("DroppingListener: cannot listen");
    }
    m_port = ntohs(addr.sin_port);
    // The accept loop polls in 50 ms steps, so it sees m_stop soon after the destructor sets it.
    m_thread = std::thread([this] {
        while (!m_stop.load()) {
            pollfd fd{m_socket, POLLIN, 0};
            if (::poll(&fd, 1, 50) <= 0)
                continue;
            const int client = ::accept(m_socket, nullptr, nullptr);
            if (client < 0)
                continue;
            // Counted as soon as the connection is accepted, before it is closed.
            ++m_connections;
            // Take what the client sent so that the close is a plain end of
            // the connection, not a reset.
            pollfd in{client, POLLIN, 0};
            char buffer[4096];
            // Waits up to one second for the request, so stopping can take that long while a
            // connection is open.
            if (::poll(&in, 1, 1000) > 0)
                (void)::recv(client, buffer, sizeof buffer, 0);
            ::shutdown(client, SHUT_RDWR);
            ::close(client);
        }
    });
}

DroppingListener::~DroppingListener()
{
    // Sets the flag and joins first, so the thread no longer uses m_socket when it is closed.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_socket);
}

QString DroppingListener::baseUrl() const
{
    // Always plain http on the loopback address, with the port the kernel chose.
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}
