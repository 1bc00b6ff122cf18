#pragma once
#include "windows/toolwindow.h"

#include <functional>

class AccountSession;
class PictureButton;
class ShortenerPanel;
class TaskList;
class TextField;

// The URL shortener, a composer tool: the shortener service panel, the long
// link field, Insert and Cancel. Insert stores the service choice (and
// the key and login it needs), shortens the link on a Task, records a usable
// short link in the account's link history and appends it to the composer
// target, then closes. A failed shortening (no reply, an error reply, no
// short link in it: Posting::shortenURL gives the empty text, also for the
// word "none" in the link's place) shows the message and stores no history
// row; the window stays open. Closing the window while the request runs stops it; its
// result is dropped.
//
// Thread: GUI thread only. The session is held weakly; `tasks` (the main
// window's) may go first at the end of the program.
class frmurl final : public ToolWindow
{
    Q_OBJECT
public:
    frmurl(AccountSession *session, TaskList &tasks, std::function<void(const QUrl &)> openUrl,
           QWidget *parent = nullptr);

    static std::span<const ControlRow> rows();    // frmurl_layout.cpp
    static constexpr QSize kDesignSize{530, 127}; // what the table is laid out in

    ComposerTarget target;
    ShortenerPanel &panel() { return *m_panel; }
    // True while a shortening request runs.
    bool isShortening() const { return m_running; }

    struct Controls
    {
        TextField *longLinkField = nullptr;
        PictureButton *cancelButton = nullptr;
        PictureButton *insertButton = nullptr;
        void bind(const ControlMap &map);
    } c;

    // Insert: shortens the long link and inserts the short one.
    void shortenLink();

private:
    void shortened(const QString &longUrl, const QString &shortUrl);

    ShortenerPanel *m_panel;
    bool m_running = false;
};
