/*
 * Builds the control table of a row card and binds its rows to the card's typed pointers.
 * userRowCardLayout() lists the face first, then the picture, labels and link icon placed on it,
 * then the role's action buttons, each placed and captioned from roleTraits(). Controls::bind()
 * looks the same object names up again, so the names in the table and in bind() must stay equal.
 */
#include "lists/userrowcard.h"

#include "platform/widgets/canvas.h"
#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"

#include <QLabel>

namespace {

constexpr int kButtonFontPx = 11;

// The object name of each action button; a role's cards show some of them.
const char *buttonName(RowButton button)
{
    // The name is a slot shared by a group of buttons, so a card's buttons are named
    // PictureButton1 to PictureButton4 whichever actions they carry.
    switch (button) {
    case RowButton::Follow:
    case RowButton::UnFollow:
    case RowButton::FollowBack:
        return "PictureButton1";
    case RowButton::Later:
    case RowButton::Remove:
    case RowButton::Whitelist:
        return "PictureButton2";
    case RowButton::Discard:
    case RowButton::BlackList:
        return "PictureButton3";
    case RowButton::Block:
        return "PictureButton4";
    }
    // A value outside the switch gets an empty name.
    return "";
}

} // namespace

std::vector<ControlRow> userRowCardLayout(ListRole role)
{
    using namespace AnchorSet;
    const RoleTraits &traits = roleTraits(role);
    // The role's columns move the counts, text width, date and link icon, so each role's buttons
    // get room.
    const CardColumns &c = traits.columns;
    const LayoutScope s;
    // Rows made through `f` are placed within the face, RoundRectangle1.
    const LayoutScope f = s.in("RoundRectangle1");
    // clang-format off
    std::vector<ControlRow> rows = {
        s.custom("RoundRectangle1", {0, 0, 548, 83}, "RoundRectangle", LTRB).none({"MouseDown", "MouseEnter", "MouseExit"}),
        f.canvas("Canvas1", {14, 3, 48, 49}, "nopic").on({"MouseDown", "MouseEnter", "MouseExit"}),
        f.label("labelrow", {14, 57, 48, 20}).text("999").set({.align = 1}),
        f.label("Label1", {79, 0, 103, 18}).text("First Last Name").set({.bold = true}).on({"MouseDown", "MouseEnter", "MouseExit"}),
        f.label("Label2", {c.countsLeft, 33, 118, 18}, nullptr, TR).text("Friends: 100").set({.align = 2}),
        f.label("Label3", {c.countsLeft, 48, 118, 18}, nullptr, TR).text("Followers: 100").set({.align = 2}),
        f.label("Label4", {c.countsLeft, 63, 118, 18}, nullptr, TR).text("Tweets: 100").set({.align = 2}),
        f.label("Label5", {c.countsLeft, 18, 118, 18}, nullptr, TR).text("San Francisco, CA").set({.align = 2}).on({"MouseEnter"}),
        f.label("Label6", {77, 18, c.textWidth, 65}, nullptr, LTR).text("I am a tweet. I have exactly 140 characters. If you want to make sure that I only have 140 characters you can check for yourself. 0123456789").set({.multiline = true}).on({"MouseDown"}),
        f.label("Label7", {188, 0, 103, 18}).text("@username").set({.underline = true, .textColor = 0x0900FF}).on({"MouseDown", "MouseEnter", "MouseExit"}),
        f.label("Label8", {c.dateLeft, 3, 124, 18}, nullptr, LTR).text("February 28, 2013").set({.align = 2}),
        f.canvas("Canvas2", {c.linkLeft, 3, 18, 18}, "link", TR).on({"MouseDown", "MouseEnter", "MouseExit"}),
    };
    // clang-format on
    // The action buttons' captions take 11 px, so that the longest
    // ("Follow Back") fits whole beside its icon in its 89 px.
    for (const CardButton &b : traits.buttons) {
        // The trait's rectangle is copied into the Place that the button row takes.
        const Place place{b.place.x(), b.place.y(), b.place.width(), b.place.height()};
        // The buttons come after the fixed rows, so they lie above the face and labels; anchored
        // top and right, they follow the card's right edge.
        rows.push_back(f.button(buttonName(b.button), place, b.key, b.picture, TR)
                           .text(b.caption)
                           .set({.fontPx = kButtonFontPx, .align = b.captionAlign})
                           .on({"Action"}));
    }
    return rows;
}

void UserRowCard::Controls::bind(const ControlMap &map, ListRole role)
{
    ControlBinder binder(map);
    BIND_AS(faceRect, "RoundRectangle1");
    BIND_AS(pictureCanvas, "Canvas1");
    BIND_AS(positionLabel, "labelrow");
    BIND_AS(nameLabel, "Label1");
    BIND_AS(friendsLabel, "Label2");
    BIND_AS(followersLabel, "Label3");
    BIND_AS(tweetsLabel, "Label4");
    BIND_AS(locationLabel, "Label5");
    BIND_AS(textLabel, "Label6");
    BIND_AS(screenNameLabel, "Label7");
    BIND_AS(dateLabel, "Label8");
    BIND_AS(linkCanvas, "Canvas2");
    // Clearing first leaves the slot of every button the role lacks null, which button() and
    // setButtonEnabled() rely on.
    buttons.fill(nullptr);
    // Only the role's buttons are taken, by the same buttonName() the layout gave them.
    for (const CardButton &b : roleTraits(role).buttons)
        binder.take(buttons[size_t(b.button)], buttonName(b.button));
}
