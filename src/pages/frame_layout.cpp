// The main window's own controls: the screen container and the window-level
// objects that are controls (the two hidden lookup lists and the two push
// buttons on a page the container does not have).
#include "pages/frame_layout.h"
#include "pages/pagelist.h"
#include "platform/widgets/pagepanel.h"

#include <array>

using namespace AnchorSet;

namespace Layout {

namespace {
constexpr std::array<const char *, 30> kLanguageCodes = {
    "",   "ar", "da", "nl",  "en", "en-gb", "fa", "fil", "fi",    "fr", "de", "he", "hi",    "hu", "id",
    "it", "ja", "ko", "msa", "no", "pl",    "pt", "ru",  "zh-cn", "es", "sv", "th", "zh-tw", "tr", "ur",
};

QStringList languageRows()
{
    QStringList rows;
    for (const char *code : kLanguageCodes)
        rows.append(QString::fromLatin1(code));
    return rows;
}
} // namespace

std::span<const char *const> languageCodes()
{
    return kLanguageCodes;
}

PagePanel *screenPanel(const ControlMap &frame)
{
    PagePanel *panel = nullptr;
    ControlBinder binder(frame);
    binder.take(panel, "PagePanel1");
    return panel;
}

std::span<const ControlRow> frameRows()
{
    const LayoutScope s;
    // Page 12 of a ten-page container: built, never shown.
    const LayoutScope limbo("PagePanel1", 11);
    // clang-format off
    static const std::vector<ControlRow> rows = {
        // The screen container fills the content area; page 1 (the accounts
        // overview) is shown at construction.
        s.pagePanel("PagePanel1", {-1, 0, 800, 530}, Screen::Count, LTRB).set({.value = Screen::Overview}).none({"Change"}),
        limbo.pushButton("PushButton1", {367, 103, 80, 22}, "Module1.Start1"),
        limbo.pushButton("PushButton2", {459, 103, 80, 22}, "Module1.Stop1").none({"Action"}),
        // Hidden lookup lists, read by row index; their designer places lie
        // outside the content area.
        s.listBox("ListBox1", {873, -102, 64, 225}).items(languageRows()).set({.visible = false}),
        s.listBox("Listbox2", {961, -102, 64, 66}, "Module1.yes_no").set({.visible = false}),
    };
    // clang-format on
    return rows;
}

} // namespace Layout
