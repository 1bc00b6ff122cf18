// Raw reply text (PagePanel1 page 9).
#include "pages/rawreply.h"

#include <QPlainTextEdit>

using namespace AnchorSet;

std::span<const ControlRow> RawReplyPage::rows()
{
    const LayoutScope s;
    // clang-format off
    static const std::vector<ControlRow> rows = {
        // Editable: every reply written into it replaces the whole text.
        s.area("TextArea1", {0, 1, 793, 515}, LTRB).set({.textColor = 0xFFFFFF, .backColor = 0x000000}).on({"MouseDown"}),
    };
    // clang-format on
    return rows;
}

void RawReplyPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND_AS(replyArea, "TextArea1");
}
