#pragma once
#include "windows/toolwindow.h"

class AccountSession;
class ListBox;
class PictureButton;

// The link history, a composer tool: lists the account's recorded links
// (long link, short link); Insert or a double-click appends the selected
// short link to the composer target and closes the window; Remove deletes the
// selected row only (by its rowid) and takes it off the list.
//
// The window reads and writes the account of the session it is given, off
// the GUI thread, in the order of the session's queued writes (a link just
// recorded is listed); the session must outlive it (the opener closes the
// window with the account). A remembered link is recorded the same way
// (remember()).
//
// Thread: GUI thread only.
class frmurlhistory final : public ToolWindow
{
    Q_OBJECT
public:
    explicit frmurlhistory(AccountSession *session, QWidget *parent = nullptr);

    // Records a link made for the account, off the GUI thread; a failure is
    // told in a message box over `parent`.
    static void remember(AccountSession &session, QWidget *parent, const QString &longurl,
                         const QString &shorturl);

    static std::span<const ControlRow> rows();    // frmurlhistory_layout.cpp
    static constexpr QSize kDesignSize{553, 258}; // what the table is laid out in

    ComposerTarget target;

    struct Controls
    {
        ListBox *linkList = nullptr;
        PictureButton *cancelButton = nullptr;
        PictureButton *insertButton = nullptr;
        PictureButton *removeButton = nullptr;
        void bind(const ControlMap &map);
    } c;

    void loadlist();
    // Insert and a double-click: appends the selected short link and closes.
    void appendlink();
    // Remove: deletes the selected link.
    void removeLink();

private:
    AccountSession *m_session;
};
