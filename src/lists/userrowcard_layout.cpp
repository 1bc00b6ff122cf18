#include "lists/userrowcard.h"

std::vector<ControlRow> userRowCardLayout(ListRole role)
{
    using namespace AnchorSet;
    const RoleTraits &traits = roleTraits(role);
    const CardColumns &c = traits.columns;
    const QString face = QStringLiteral("RoundRectangle1");
    std::vector<ControlRow> rows = {
        {.name = face, .kind = Kind::Custom, .place = {0, 0, 548, 83}, .anchors = LTRB, .className = "RoundRectangle"},
        {.name = "Canvas1", .kind = Kind::Canvas, .parent = face, .place = {14, 3, 48, 49}, .picture = "nopic"},
        {.name = "labelrow", .kind = Kind::Label, .parent = face, .place = {14, 57, 48, 20}, .text = "999",
         .set = {.align = 1}},
        {.name = "Label1", .kind = Kind::Label, .parent = face, .place = {79, 0, 103, 18},
         .text = "First Last Name", .set = {.bold = true}},
        {.name = "Label2", .kind = Kind::Label, .parent = face, .place = {c.countsLeft, 33, 118, 18}, .anchors = TR,
         .text = "Friends: 100", .set = {.align = 2}},
        {.name = "Label3", .kind = Kind::Label, .parent = face, .place = {c.countsLeft, 48, 118, 18}, .anchors = TR,
         .text = "Followers: 100", .set = {.align = 2}},
        {.name = "Label4", .kind = Kind::Label, .parent = face, .place = {c.countsLeft, 63, 118, 18}, .anchors = TR,
         .text = "Tweets: 100", .set = {.align = 2}},
        {.name = "Label5", .kind = Kind::Label, .parent = face, .place = {c.countsLeft, 18, 118, 18}, .anchors = TR,
         .text = "San Francisco, CA", .set = {.align = 2}},
        {.name = "Label6", .kind = Kind::Label, .parent = face, .place = {77, 18, c.textWidth, 65}, .anchors = LTR,
         .text = "I am a tweet.", .set = {.multiline = true}},
        {.name = "Label7", .kind = Kind::Label, .parent = face, .place = {188, 0, 103, 18}, .text = "@username",
         .set = {.underline = true, .textColor = 0x0900FF}},
        {.name = "Label8", .kind = Kind::Label, .parent = face, .place = {c.dateLeft, 3, 124, 18}, .anchors = LTR,
         .text = "February 28, 2013", .set = {.align = 2}},
        {.name = "Canvas2", .kind = Kind::Canvas, .parent = face, .place = {c.linkLeft, 3, 18, 18}, .anchors = TR,
         .picture = "link"},
    };
    for (const CardButton &b : traits.buttons) {
        rows.push_back({.name = b.name, .kind = Kind::PictureButton, .parent = face,
                        .place = {b.place.x(), b.place.y(), b.place.width(), b.place.height()}, .anchors = TR,
                        .key = b.key, .text = b.caption, .picture = b.picture, .set = {.align = b.captionAlign}});
    }
    return rows;
}
