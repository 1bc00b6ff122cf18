#pragma once
#include "windows/toolwindow.h"

class PictureButton;

// The help viewer: one help text in a read-only, scrolling area with a Close
// button. One shared instance: Close hides it (the next help icon finds it
// again), the title bar's close button ends it (the next use makes a new one).
// It knows no pages: the caller gives the text.
//
// Thread: GUI thread only.
class frmhelp final : public ToolWindow
{
    Q_OBJECT
public:
    // The shared instance, made on first use (and after it was closed).
    static frmhelp &shared(QWidget *parent);
    // Puts `text` into the help area (replacing the earlier one) and shows the
    // window modally; returns at once.
    static void showText(QWidget *parent, const QString &text);

    static std::span<const ControlRow> rows();    // frmhelp_layout.cpp
    static constexpr QSize kDesignSize{538, 272}; // what the table is laid out in

    struct Controls
    {
        QPlainTextEdit *helpArea = nullptr;
        PictureButton *closeButton = nullptr;
        void bind(const ControlMap &map);
    } c;

private:
    explicit frmhelp(QWidget *parent);
};
