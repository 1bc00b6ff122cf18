#include "mainwindow/layout_frame.h"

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

std::span<const ControlRow> frameRows()
{
    static const std::vector<ControlRow> rows = {
        // The screen container fills the content area; page 1 (the accounts
        // overview) is shown at construction.
        {.name = "PagePanel1",
         .kind = Kind::PagePanel,
         .place = {-1, 0, 800, 530},
         .anchors = LTRB,
         .set = {.pageCount = ScreenCount, .value = ScreenOverview}},
        // Assigned to page 12 of a ten-page container: built, never shown.
        {.name = "PushButton1",
         .kind = Kind::PushButton,
         .parent = "PagePanel1",
         .page = 11,
         .place = {367, 103, 80, 22},
         .key = "Module1.Start1",
         .text = "Start"},
        {.name = "PushButton2",
         .kind = Kind::PushButton,
         .parent = "PagePanel1",
         .page = 11,
         .place = {459, 103, 80, 22},
         .key = "Module1.Stop1",
         .text = "Stop"},
        // Hidden lookup lists, read by row index; their designer places lie
        // outside the content area.
        {.name = "ListBox1",
         .kind = Kind::ListBox,
         .place = {873, -102, 64, 225},
         .items = languageRows(),
         .set = {.visible = false}},
        {.name = "Listbox2",
         .kind = Kind::ListBox,
         .place = {961, -102, 64, 66},
         .key = "Module1.yes_no",
         .set = {.visible = false}},
    };
    return rows;
}

} // namespace Layout
