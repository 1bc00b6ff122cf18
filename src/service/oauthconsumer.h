#pragma once
#include "service/oauth.h"

#include <QString>

#include <functional>

class GlobalDb;

// The application's OAuth consumer key and secret: two global settings,
// `oauthconsumerkey` and `oauthconsumersecret`, in the encrypted global
// database, held in memory while the program runs.
//
// When they are not set, no request to the service goes out: the signing
// code returns an aborted transfer and the authorization code reports
// "missing credentials" through the handler below, which the application sets
// to open the dialog that asks for them. The handler is called at most once
// until credentials are stored again (several accounts turning on at once ask
// once).
//
// The values are never logged or shown.
//
// Thread: any. The values and the handler sit behind a lock; the handler is
// called on the thread that found them missing (post to the GUI thread).
class OAuthConsumer final
{
public:
    using MissingHandler = std::function<void(const QString &login)>;

    static constexpr const char *keySetting = "oauthconsumerkey";
    static constexpr const char *secretSetting = "oauthconsumersecret";

    static ConsumerCredentials get();
    static void set(const ConsumerCredentials &credentials);

    // The values used while no row is stored. The application's own
    // registration with the service supplies them; the build has none, so
    // they are empty and the program asks for them.
    static ConsumerCredentials builtIn();

    // Reads both settings into memory; a setting without a row reads as
    // builtIn()'s. Writes nothing: the rows are written when entered (save).
    static void load(GlobalDb &db);
    // Stores both settings (one transaction) and keeps them in memory;
    // false when the database refused them (memory keeps them for this run).
    static bool save(GlobalDb &db, const ConsumerCredentials &credentials);

    static void setMissingHandler(MissingHandler handler);
    // True when the credentials are complete. Otherwise calls the handler
    // (once, see above) with the account's login and returns false.
    static bool ready(const QString &login);
    // The dialog was dismissed without credentials: the next account that
    // finds them missing asks again.
    static void askAgainLater();
};
