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
        ListBox *ListBox1 = nullptr;
        PictureButton *PictureButton1 = nullptr;
        PictureButton *PictureButton2 = nullptr;
        PictureButton *PictureButton3 = nullptr;
        void bind(const ControlMap &map);
    } c;

    void loadlist();
    void appendlink();
    void PictureButton1_Action(); // Cancel
    void PictureButton2_Action(); // Insert
    void PictureButton3_Action(); // Remove

private:
    Database &m_db;
};
