#pragma once
#include "support/fakeservice.h"

#include <memory>
#include <string>
#include <vector>

// The posting side of the fake service, added to a FakeService through its
// public routes:
//   POST /1.1/statuses/update.json     posts `status`; a status posted before
//                                      gets 403 "Status is a duplicate."
//   GET  /1.1/users/show.json          the user set for `screen_name`, 404 otherwise
//   POST /1.1/statuses/retweet/ID.json retweets ID; an id retweeted before gets 403
//   POST /1.1/direct_messages/new.json sends `text` to `user_id`
//   GET  /feeds/NAME                   a feed set with setFeed
//   POST /urlshortener/v1/url          service 0: JSON body {"longUrl": ...}
//   GET  /v3/shorten                   service 1: XML reply
//   GET  /api/shorten                  service 2: JSON reply with an escaped shortUrl
// The 200 bodies of posts and retweets are the recorded replies of the real
// service when the fixtures are present.
//
// The state lives apart from this object, so replies stay valid while the
// service runs even after the object is gone.
//
// Thread: configure from the test thread; the accessors may be called from any thread.
class FakePosting final
{
public:
    struct DirectMessage
    {
        std::string userId;
        std::string text;
    };
    struct Shortening
    {
        int service = 0; // 0, 1 or 2
        std::string longUrl;
        std::string login;  // services 1 and 2
        std::string apiKey; // services 1 and 2
    };

    explicit FakePosting(FakeService &service);

    // --- statuses/update ---
    // Every accepted status text, in order.
    std::vector<std::string> statuses() const;
    // Replaces the reply of every later post (a status is then not recorded).
    void failPosts(FakeReply reply);

    // --- users/show ---
    // A user whose latest status has this id and text (`text` is JSON string
    // content as the service writes it, escapes included).
    void setLatestStatus(const std::string &screenName, const std::string &idStr, const std::string &text);
    // A user without a "status" member.
    void setUserWithoutStatus(const std::string &screenName);
    // A user whose reply body is given as it stands (for instance a fixture).
    void setUserBody(const std::string &screenName, const std::string &body);

    // --- statuses/retweet ---
    std::vector<std::string> retweetedIds() const;

    // --- direct_messages/new ---
    std::vector<DirectMessage> messages() const;
    // The recipient_screen_name of replies to messages for this user id.
    void setScreenName(const std::string &userId, const std::string &screenName);

    // --- feeds ---
    // GET /feeds/NAME answers these bytes with this content type.
    void setFeed(const std::string &name, std::string bytes, std::string contentType = "application/rss+xml");
    // The address of a feed on the service.
    std::string feedUrl(const std::string &name) const;

    // --- shorteners ---
    // When set, every shortener answers with its service's error reply.
    void setShortenersFail(bool fail);
    std::vector<Shortening> shortenings() const;
    // The short link the fake gives for the n-th shortening (from 1).
    static std::string shortLink(int n);

private:
    struct State;
    std::shared_ptr<State> m_state;
    std::string m_base;
};
