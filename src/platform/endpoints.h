#pragma once
#include <QString>

// The hosts of every outside service the program talks to, in one place.
// Tests point them at the fake service on 127.0.0.1; users get no option for
// them. A service this build has no host for (the program's own web service,
// the profile-search and MP3 services) has an address under the reserved
// ".invalid" domain, which never resolves: hosted() is false for it, and its
// features ask nothing and say that this build has no such service instead
// of blaming the user's connection. A build that names a real server for it
// gets the features as they are, connection failures included.
//
// Thread: any. Reads take a lock; tests set them before starting workers.
struct EndpointSet
{
    QString api = QStringLiteral("https://api.twitter.com");   // REST API 1.1
    QString oauth = QStringLiteral("https://api.twitter.com"); // /oauth/*
    QString web = QStringLiteral("https://twitter.com");       // public profile pages
    QString profileSearch = QStringLiteral("https://profilesearch.plumora.invalid");
    QString googleShortener = QStringLiteral("https://www.googleapis.com");
    QString bitly = QStringLiteral("https://api-ssl.bitly.com");
    QString shortener3 = QStringLiteral("https://shortener.plumora.invalid");
    QString geocoder = QStringLiteral("https://nominatim.openstreetmap.org");
    QString mp3Host = QStringLiteral("https://mp3.plumora.invalid");
    QString webService = QStringLiteral("https://www.plumora.invalid");
};

class Endpoints final
{
public:
    static EndpointSet get();
    static void set(const EndpointSet &e);
    // Points every host at one base address such as "http://127.0.0.1:4711".
    static void pointAllAt(const QString &base);
    static void reset();
    // True when the address names a host this build has: not empty and not
    // under ".invalid".
    static bool hosted(const QString &address);
};
