/*
 * Implements the posting side of the fake service: status updates that refuse duplicates,
 * users/show, retweets, direct messages, static feeds and three URL-shortener endpoints with
 * different reply formats. FakePosting keeps its data in a shared State that each route lambda
 * captures and that one mutex guards. The setters fill this state from the test thread, and the
 * accessors copy out what the routes recorded. Success bodies for updates and retweets come from
 * recorded fixtures when present, otherwise from built-in JSON, and every shortener route goes
 * through State::shorten, which records each attempt and hands out numbered links.
 */
#include "support/fakeservice_posting.h"

#include "support/formtext.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <optional>
#include <set>

namespace {

using FormText::lower;

// The same error shape as fakeErrorBody, wrapped in a JSON reply with the given HTTP status.
FakeReply errorReply(int status, int code, const std::string &message)
{
    nlohmann::json body = {{"errors", nlohmann::json::array({{{"code", code}, {"message", message}}})}};
    return FakeReply::json(body.dump(), status);
}

// Returns the recorded body when the fixture file exists and is not empty, otherwise the fallback.
std::string fixtureBody(const char *name, const std::string &fallback)
{
    const QByteArray bytes = fixtureFile(QString::fromLatin1(name));
    return bytes.isEmpty() ? fallback : bytes.toStdString();
}

} // namespace

// Shared by FakePosting and every route lambda; each member is touched only under mutex.
struct FakePosting::State
{
    mutable std::mutex mutex;
    // Every accepted status text, in order; the update route compares new ones against it to
    // refuse duplicates.
    std::vector<std::string> statuses;
    // When set, every update returns this reply and nothing is recorded.
    std::optional<FakeReply> postFailure;
    std::map<std::string, std::string> users; // lower-case screen name -> body
    std::vector<std::string> retweeted;
    std::vector<DirectMessage> messages;
    std::map<std::string, std::string> screenNames;
    std::map<std::string, std::pair<std::string, std::string>> feeds; // name -> bytes, content type
    bool shortenersFail = false;
    // Every shortening attempt, failed or not, in arrival order.
    std::vector<Shortening> shortenings;

    // Records a shortening and returns its link, or nothing when failing.
    std::optional<std::string> shorten(Shortening s)
    {
        std::lock_guard lock(mutex);
        // The attempt is recorded before the failure check, and the link number counts failed
        // attempts too: the third call gives shortLink(3).
        shortenings.push_back(std::move(s));
        if (shortenersFail)
            return std::nullopt;
        return FakePosting::shortLink(int(shortenings.size()));
    }
};

FakePosting::FakePosting(FakeService &service)
    : m_state(std::make_shared<State>()), m_base(service.baseUrlStd())
{
    auto state = m_state;
    // Both fixtures are read once, here, so later changes to the files do not reach the routes.
    const std::string updateOk = fixtureBody("statuses-update.body", R"({"id_str":"1","text":"posted"})");
    const std::string retweetOk = fixtureBody("statuses-retweet.body", R"({"id_str":"2","text":"RT"})");

    service.on("POST", "/1.1/statuses/update.json", [state, updateOk](const FakeRequest &r) {
        std::lock_guard lock(state->mutex);
        // The failure override is checked before the duplicate test, so a failed post is neither
        // counted nor recorded.
        if (state->postFailure)
            return *state->postFailure;
        const std::string status = r.formValue("status");
        // Statuses are compared as exact text; a second identical status gets 403 with code 187.
        if (std::find(state->statuses.begin(), state->statuses.end(), status) != state->statuses.end())
            return errorReply(403, 187, "Status is a duplicate.");
        state->statuses.push_back(status);
        return FakeReply::json(updateOk);
    });

    service.on("GET", "/1.1/users/show.json", [state](const FakeRequest &r) {
        std::lock_guard lock(state->mutex);
        // Looked up lower-cased to match setUserBody; unknown names get 404 with code 50.
        const auto it = state->users.find(lower(r.queryValue("screen_name")));
        if (it == state->users.end())
            return errorReply(404, 50, "User not found.");
        return FakeReply::json(it->second);
    });

    service.onRegex(
        "POST", R"(/1\.1/statuses/retweet/[^/]+\.json)", [state, retweetOk](const FakeRequest &r) {
            const std::string prefix = "/1.1/statuses/retweet/";
            // Cuts the prefix and the 5 characters of ".json": for
            // "/1.1/statuses/retweet/123.json" the id is "123". The regex guarantees at least one
            // character there.
            const std::string id = r.path.substr(prefix.size(), r.path.size() - prefix.size() - 5);
            std::lock_guard lock(state->mutex);
            // A non-numeric id gets 404 with code 144; a repeated id gets 403 with code 327 and is
            // not recorded again.
            if (id.empty() ||
                !std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c); }))
                return errorReply(404, 144, "No status found with that ID.");
            if (std::find(state->retweeted.begin(), state->retweeted.end(), id) != state->retweeted.end())
                return errorReply(403, 327, "You have already retweeted this Tweet.");
            state->retweeted.push_back(id);
            return FakeReply::json(retweetOk);
        });

    service.on("POST", "/1.1/direct_messages/new.json", [state](const FakeRequest &r) {
        std::lock_guard lock(state->mutex);
        const std::string userId = r.formValue("user_id");
        const std::string text = r.formValue("text");
        // Both user_id and text are required; if either is empty, the reply is 403 with code 151.
        if (userId.empty() || text.empty())
            return errorReply(403, 151, "There was an error sending your message.");
        state->messages.push_back({userId, text});
        // id_str is the message count including this one, so the first message gets "1";
        // recipient_screen_name appears only for ids given to setScreenName.
        const auto name = state->screenNames.find(userId);
        nlohmann::json body = {
            {"id_str", std::to_string(state->messages.size())}, {"text", text}, {"recipient_id_str", userId}};
        if (name != state->screenNames.end())
            body["recipient_screen_name"] = name->second;
        return FakeReply::json(body.dump());
    });

    service.onPrefix("GET", "/feeds/", [state](const FakeRequest &r) {
        std::lock_guard lock(state->mutex);
        // Drops the 7 characters of "/feeds/", so the key is the rest of the path, as feedUrl
        // builds it.
        const auto it = state->feeds.find(r.path.substr(7));
        if (it == state->feeds.end()) {
            FakeReply missing;
            missing.status = 404;
            missing.body = "<html><body>Not Found</body></html>";
            missing.contentType = "text/html";
            return missing;
        }
        FakeReply feed;
        feed.body = it->second.first;
        feed.contentType = it->second.second;
        return feed;
    });

    service.on("POST", "/urlshortener/v1/url", [state](const FakeRequest &r) {
        // Parses without throwing; malformed JSON yields a discarded value, which fails is_object.
        const nlohmann::json request = nlohmann::json::parse(r.body, nullptr, false);
        // The content type must be exactly application/json, so one with a charset parameter
        // counts as malformed.
        const bool wellFormed = request.is_object() && request.contains("longUrl") &&
                                request["longUrl"].is_string() &&
                                r.header("content-type") == "application/json";
        const std::string longUrl = wellFormed ? request["longUrl"].get<std::string>() : r.body;
        // Recorded with tag 0 even when the request is malformed, with the raw body as the long
        // URL. The reply is the 400 parse error when the request is malformed or the shorteners
        // fail.
        const auto link = state->shorten({0, longUrl, {}, {}});
        if (!link || !wellFormed) {
            return FakeReply::json(R"({
 "error": {
  "errors": [{"domain": "global", "reason": "parseError", "message": "Parse Error"}],
  "code": 400,
  "message": "Parse Error"
 }
})",
                                   400);
        }
        nlohmann::ordered_json body = {{"kind", "urlshortener#url"}, {"id", *link}, {"longUrl", longUrl}};
        // Indented by one space.
        return FakeReply::json(body.dump(1));
    });

    service.on("GET", "/v3/shorten", [state](const FakeRequest &r) {
        // Tag 1; login and apiKey are recorded as sent.
        const auto link =
            state->shorten({1, r.queryValue("longUrl"), r.queryValue("login"), r.queryValue("apiKey")});
        FakeReply reply;
        // Failures still come with HTTP 200; the error is carried in the XML as status_code 500
        // with a status_txt.
        reply.contentType = "application/xml; charset=utf-8";
        reply.body = R"(<?xml version="1.0" encoding="UTF-8"?>)"
                     "\n<response>";
        if (link) {
            reply.body += "<status_code>200</status_code><status_txt>OK</status_txt><data><url>" + *link +
                          "</url><hash>x</hash><long_url>" + r.queryValue("longUrl") +
                          "</long_url><new_hash>0</new_hash></data>";
        } else {
            reply.body += "<status_code>500</status_code><status_txt>INVALID_APIKEY</status_txt><data/>";
        }
        reply.body += "</response>\n";
        return reply;
    });

    service.on("GET", "/api/shorten", [state](const FakeRequest &r) {
        const std::string longUrl = r.queryValue("longUrl");
        // Tag 2; a failure also answers HTTP 200, with errorCode 203 in the body.
        const auto link = state->shorten({2, longUrl, r.queryValue("login"), r.queryValue("apiKey")});
        if (!link) {
            return FakeReply::json(
                R"({"errorCode":203,"errorMessage":"You must be authenticated to access shorten","statusCode":"ERROR"})");
        }
        // The service writes slashes escaped, as "\/".
        std::string escaped;
        for (char c : *link) {
            if (c == '/')
                escaped += '\\';
            escaped += c;
        }
        // The long URL becomes a JSON object key through dump, so it arrives quoted and escaped.
        return FakeReply::json(R"({"errorCode":0,"errorMessage":"","results":{)" +
                               nlohmann::json(longUrl).dump() + R"(:{"hash":"x","shortUrl":")" + escaped +
                               R"("}},"statusCode":"OK"})");
    });
}

std::vector<std::string> FakePosting::statuses() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->statuses;
}

void FakePosting::failPosts(FakeReply reply)
{
    std::lock_guard lock(m_state->mutex);
    m_state->postFailure = std::move(reply);
}

void FakePosting::setLatestStatus(const std::string &screenName, const std::string &idStr,
                                  const std::string &text)
{
    // The screen name is JSON-escaped through dump; the user id is always 7 and created_at is
    // fixed.
    setUserBody(screenName, R"({"id":7,"id_str":"7","screen_name":)" + nlohmann::json(screenName).dump() +
                                R"(,"status":{"created_at":"Sat Jul 13 02:27:54 +0000 2019","id_str":")" +
                                idStr + R"(","text":")" + text + R"(","truncated":false}})");
}

void FakePosting::setUserWithoutStatus(const std::string &screenName)
{
    setUserBody(screenName,
                R"({"id":7,"id_str":"7","screen_name":)" + nlohmann::json(screenName).dump() + "}");
}

// Stores the body verbatim under the lower-cased name, so a later call with any case of the name
// replaces it.
void FakePosting::setUserBody(const std::string &screenName, const std::string &body)
{
    std::lock_guard lock(m_state->mutex);
    m_state->users[lower(screenName)] = body;
}

std::vector<std::string> FakePosting::retweetedIds() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->retweeted;
}

std::vector<FakePosting::DirectMessage> FakePosting::messages() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->messages;
}

void FakePosting::setScreenName(const std::string &userId, const std::string &screenName)
{
    std::lock_guard lock(m_state->mutex);
    m_state->screenNames[userId] = screenName;
}

void FakePosting::setFeed(const std::string &name, std::string bytes, std::string contentType)
{
    std::lock_guard lock(m_state->mutex);
    m_state->feeds[name] = {std::move(bytes), std::move(contentType)};
}

std::string FakePosting::feedUrl(const std::string &name) const
{
    // Uses the base URL captured at construction, which matches the "/feeds/" prefix route.
    return m_base + "/feeds/" + name;
}

void FakePosting::setShortenersFail(bool fail)
{
    std::lock_guard lock(m_state->mutex);
    m_state->shortenersFail = fail;
}

std::vector<FakePosting::Shortening> FakePosting::shortenings() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->shortenings;
}

std::string FakePosting::shortLink(int n)
{
    // Link n belongs to the nth shortening attempt, counted from 1.
    return "http://sho.rt/s" + std::to_string(n);
}
