#pragma once
#include "windows/toolwindow.h"

class ListBox;
class PictureButton;
class QLabel;

// The symbol picker, a composer tool: a fixed list of symbol characters;
// Insert (or a double-click) appends the selected one to the composer target
// and closes the window. No database, no setting.
//
// Thread: GUI thread only.
class frmChars final : public ToolWindow
{
    Q_OBJECT
public:
    explicit frmChars(QWidget *parent = nullptr);

    // The 210 characters of the list, one per row, ascending by code point.
    static QStringList symbolList();
    static std::span<const ControlRow> rows();    // frmchars_layout.cpp
    static constexpr QSize kDesignSize{334, 401}; // what the table is laid out in

    ComposerTarget target;

    struct Controls
    {
        ListBox *characterList = nullptr;
        QLabel *attentionLabel = nullptr;
        PictureButton *insertButton = nullptr;
        PictureButton *cancelButton = nullptr;
        void bind(const ControlMap &map);
    } c;

    // Insert and a double-click: appends the selected character and closes.
    void doinsert();
};
