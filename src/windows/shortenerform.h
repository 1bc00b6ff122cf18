#pragma once
#include "account/accountsettings.h"
#include "jobs/shortener.h"

#include <QString>
#include <QStringList>
#include <QUrl>

// What the shortener service panel decides, without a window: the services of
// its menu, the stored choice read back, the settings each service keeps its
// API key and login in, the check of the typed fields and what a Save or an
// Insert stores.
//
// Services, by menu index: 0 the Google URL shortener (no key, no login),
// 1 Bitly (bitlyapi, bitlylogin), 2 the third service (suprapi, suprlogin).
//
// Thread: any (plain values).
namespace ShortenerForm {

constexpr int kServices = 3;
// The service a stored choice outside the menu (a number other than 0, 1
// or 2) gets: the one the account worker stores when it finds no choice.
constexpr int kDefaultService = 1;

// The menu's items: each service's short-link domain.
QStringList items();
// The menu index of a stored `shortener` value, read as its leading number:
// an empty or non-numeric value reads as 0, the Google URL shortener; a
// number other than 0, 1 or 2 gives the default service.
int indexOf(const QString &stored);
// The settings keys of a service's API key and login ("" for service 0).
QString keySetting(int index);
QString loginSetting(int index);
// The page that gives a service's API key (empty for service 0).
QUrl keyPage(int index);

// False for a service this build has no host for (Endpoints::hosted): the
// windows then say so instead of asking for its key and login.
bool hosted(int index);

enum class Missing { Nothing, Key, Login };
// Service 1 and 2 need both fields, tested as typed (a blank counts): the key
// first, then the login.
Missing check(int index, const QString &key, const QString &login);
// The catalogue key of the message for a missing field.
const char16_t *missingText(Missing missing);

// What a Save or an Insert stores: the choice, then (services 1 and 2) the
// key and login exactly as typed.
AccountSettings::Pairs settingsToSave(int index, const QString &key, const QString &login);
// The shortening request's choice for the typed fields.
Posting::ShortenerChoice choice(int index, const QString &key, const QString &login);
// A short link worth keeping: not empty or blank. The shortener gives the
// empty text when its reply holds no short link, the word "none" in its place
// included, in any letter case (Posting::shortenURL).
bool usable(const QString &shortLink);

} // namespace ShortenerForm
