#pragma once
#include "windows/toolwindow.h"

class Database;
class ListBox;
class PictureButton;

// The link history, a composer tool: lists the account's recorded links
// (long link, short link); Insert or a double-click appends the selected
// short link to the composer target and closes the window; Remove deletes the
// selected row only (by its rowid) and takes it off the list.
//
// The window works on the connection it is given (the account's session's),
// which must outlive it (the opener closes the window with the account).
//
// Thread: GUI thread only.
class frmurlhistory final : public ToolWindow
{
    Q_OBJECT
public:
    explicit frmurlhistory(Database &db, QWidget *parent = nullptr);

    static std::span<const ControlRow> rows(); // frmurlhistory_layout.cpp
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
    Database &m_db;
};
