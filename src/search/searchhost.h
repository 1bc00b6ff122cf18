#pragma once
#include <QString>

// The five searches that fill the search results, each with its own page,
// controls and stop flag in the main window.
enum class SearchKind {
    Keyword,   // keyword and location search over recent tweets
    Bio,       // profile text search on the profile-search service
    Followers, // followers of a screen name
    Following, // friends of a screen name
    List,      // members of a list
};

// Everything the search threads and the profile downloader touch in the
// windows, in one place: the search page's busy wheel, status label and start
// button, the search-results list and page, the raw reply view, message boxes,
// the stop flags, and the progress window of a profile download.
//
// Thread: every function is called on the search thread. The window's
// implementation posts each change to the GUI thread through UiBridge, in
// order, and never blocks the caller (a message box is shown, not waited
// for). The stop-flag reads must be safe from any thread (atomics).
class SearchHost
{
public:
    virtual ~SearchHost() = default;

    // --- a search page (controls of the page of `kind`) ---
    virtual void setBusyVisible(SearchKind kind, bool visible) = 0;
    virtual void setStatusVisible(SearchKind kind, bool visible) = 0;
    virtual void setStatusText(SearchKind kind, const QString &text) = 0;
    virtual void setStartEnabled(SearchKind kind, bool enabled) = 0;
    // The user pressed the page's Stop button (the main window's flag of `kind`).
    virtual bool stopRequested(SearchKind kind) const = 0;

    // --- shared by every search ---
    // Empties the search-results list and redraws it.
    virtual void clearSearchResults() = 0;
    // Refills the search-results list from `tempsearch` without filters
    // (FilterSearchResults(false)) and shows the search-results page. Called
    // after the rows are committed.
    virtual void showSearchResults() = 0;
    // The raw reply view: its whole text becomes `body`.
    virtual void showRawReply(const QString &body) = 0;
    // A message box with the text.
    virtual void showMessage(const QString &text) = 0;

    // --- the progress window of a profile download ---
    virtual void setDownloadMaximum(int maximum) = 0;
    virtual void setDownloadValue(int value) = 0;
    virtual void setDownloadLabel(const QString &text) = 0;
    // The Cancel button was pressed (the main window's `stopdownload`).
    virtual bool downloadStopRequested() const = 0;
    // Closes the progress window, which lets the list loader go on. Called
    // exactly once at the end of every download that started, however it
    // ends, also when it could not open the account's database (the
    // window then tells AccountRun::notConnectedMessage()). When begin()
    // refuses to start (no current account), the window shows the returned
    // message and closes itself.
    virtual void closeDownloadWindow() = 0;
};
