/*
 * Returns fixed English texts for the authorization, login and proxy steps as string literals,
 * with no catalogue lookup, so they stay the same whatever texts the catalogue holds. The paired
 * Message and Activity texts describe the same failure in two wordings. The double spaces between
 * sentences are part of the texts as shown.
 */
#include "worker/authtext.h"

namespace AuthText {

QString blankPageMessage()
{
    return QStringLiteral(
        "There was an error connecting with Twitter.  A blank page was returned.  Please check your "
        "internet and proxy settings and try again.");
}

QString blankPageActivity()
{
    return QStringLiteral("Login failed.  A blank page was returned.  Bad proxy?");
}

QString clockMessage()
{
    return QStringLiteral(
        "Please check your computer date/clock and timezone settings.  They appear to be incorrect "
        "and it is preventing Twitter from being able to authenticate");
}

QString connectionMessage()
{
    return QStringLiteral("There was an error connecting with Twitter.  Please check your internet and proxy "
                          "settings and try again.");
}

QString unableToLogin()
{
    return QStringLiteral(
        "Account was unable to login.  If proxies are enabled, the proxy may not be working correctly");
}

QString loginErrorActivity()
{
    return QStringLiteral("An error occurred while attempting to login");
}

QString loginErrorMessage()
{
    // The text ends in ": " so that the caller can append the login directly.
    return QStringLiteral("An error occurred while attempting to login to account: ");
}

QString consumerMissingActivity()
{
    return QStringLiteral("Login skipped - the application's consumer key and secret are not set");
}

QString windowTitle()
{
    return QStringLiteral("Twitter Login");
}

QString signInLabel()
{
    // Like loginErrorMessage, this ends in ": " so the login follows with no separator added by
    // the caller.
    return QStringLiteral("Sign into Twitter with account: ");
}

QString pinLabel()
{
    return QStringLiteral("Authorization Pin:");
}

QString submitCaption()
{
    return QStringLiteral("Submit");
}

QString loadInBrowserCaption()
{
    return QStringLiteral("Not Working?  Load in Default Browser");
}

QString openInBrowserCaption()
{
    return QStringLiteral("Open Twitter oAuth Login In Default Browser");
}

QString emptyPinEmbedded()
{
    // The escaped quotes put the form's button name in quotation marks in the shown text.
    return QStringLiteral(
        "You must submit the \"Authorize App\" form on the webpage above, and then enter the "
        "Authorization Pin before you can Submit.");
}

QString emptyPinBrowser()
{
    return QStringLiteral("You must enter the Authorization Pin before you can Submit.");
}

QString pinRefused()
{
    return QStringLiteral("There was an error submitting the Authorization Pin.  Please try again.");
}

QString returnHereNotice()
{
    // The "\n\n" puts a blank line between the two sentences.
    return QStringLiteral(
        "You will need to return to this screen to enter the Authorization Pin below\n\nUsing "
        "copy/paste is recommended to avoid errors");
}

} // namespace AuthText
