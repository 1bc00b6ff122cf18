#pragma once
#include <QString>

// The fixed texts of the authorization, login and proxy steps that the text
// catalogue does not hold (the catalogue's keyed texts are looked up with
// Text::get). English, as the program shows them.
//
// Thread: any.
namespace AuthText {

// Request token: no reply or an empty one.
QString blankPageMessage();
QString blankPageActivity();
// Request token refused while the computer's clock is more than 5 minutes off.
QString clockMessage();
// Request token refused otherwise.
QString connectionMessage();

// Login check: refused without a message of the service.
QString unableToLogin();
// Login check: a fault while checking.
QString loginErrorActivity();
QString loginErrorMessage(); // followed by the login

// Consumer credentials missing: no request goes out.
QString consumerMissingActivity();

// Authorization windows.
QString windowTitle();
QString signInLabel(); // followed by the login
QString pinLabel();
QString submitCaption();
QString loadInBrowserCaption();
QString openInBrowserCaption();
QString emptyPinEmbedded();
QString emptyPinBrowser();
QString pinRefused();
QString returnHereNotice();

} // namespace AuthText
