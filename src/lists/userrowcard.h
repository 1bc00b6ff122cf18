#pragma once
#include "lists/itemdata.h"
#include "lists/listrole.h"
#include "platform/widgets/layoutbuilder.h"

#include <QColor>
#include <QPixmap>
#include <QUrl>
#include <QWidget>

#include <array>
#include <functional>
#include <span>

class QLabel;
class QMenu;
class Canvas;
class PictureButton;

// The face of a card: a rounded rectangle with a fill colour and a 1-pixel
// black border; the card's other controls lie on it.
class RoundRectangle final : public QWidget
{
    Q_OBJECT
public:
    explicit RoundRectangle(QWidget *parent = nullptr);
    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill{Qt::white};
};

// One row card of a user list (549 x 85): picture, position number, name,
// "@" name, location, counts, last tweet or description with its date, link
// icon, and the action buttons of the list's role. The list makes 15 of them
// once and gives each the user it shows at every redraw; a card never holds
// a user the list has not given it.
//
// The card shows its highlight while the pointer is over it, the pointing
// hand and the profile address as a tool tip over the picture, name and
// "@" name, the stored web address over the link icon, and the whole
// location when it does not fit its label. Clicks open the profile page or
// the web address (through the list's opener); contextual clicks offer
// copies and the text's links. A button press is handed to the list, which
// runs the action.
//
// Thread: GUI thread only.
class UserRowCard final : public QWidget
{
    Q_OBJECT
public:
    static constexpr unsigned kFace = 0xFFFFFF;
    static constexpr unsigned kHighlight = 0xEBF5FF;
    using Opener = std::function<void(const QUrl &)>;

    explicit UserRowCard(ListRole role, QWidget *parent = nullptr);
    // What its table (userRowCardLayout) is laid out in.
    static constexpr QSize kDesignSize{549, 85};

    // The user shown (null before the first fill) and its index in the list.
    const ItemPtr &data() const { return m_data; }
    int index() const { return m_index; }
    // Fills every text from `user` for position `index`, in display mode 0
    // (last tweet) or 1 (description), and enables every button.
    void fill(const ItemPtr &user, int index, int displayMode);
    void setPicture(const QPixmap &picture);
    void setButtonEnabled(RowButton button, bool enabled);
    void setOpener(Opener opener) { m_opener = std::move(opener); }

    // The card's controls by role (bound in userrowcard_layout.cpp).
    struct Controls
    {
        RoundRectangle *faceRect = nullptr; // the card's face, under the rest
        Canvas *pictureCanvas = nullptr;    // the profile picture
        QLabel *positionLabel = nullptr;    // the position number
        QLabel *nameLabel = nullptr;
        QLabel *screenNameLabel = nullptr; // "@" name
        QLabel *friendsLabel = nullptr, *followersLabel = nullptr, *tweetsLabel = nullptr;
        QLabel *locationLabel = nullptr;
        QLabel *textLabel = nullptr;  // the last tweet or the description
        QLabel *dateLabel = nullptr;  // its date
        Canvas *linkCanvas = nullptr; // the stored web address
        // The action buttons, by RowButton; null where the role has none.
        std::array<PictureButton *, kRowButtonCount> buttons{};
        void bind(const ControlMap &map, ListRole role);
    } c;

    // The controls by object name, for tests.
    const ControlMap &controls() const { return m_controls; }
    QWidget *control(const QString &name) const { return m_controls.widget(name); }
    template <class T> T *get(const QString &name) const { return m_controls.get<T>(name); }
    PictureButton *button(RowButton button) const { return c.buttons[size_t(button)]; }
    bool highlighted() const;
    // The tool tip `control` shows on entry ("" for none).
    QString toolTipFor(const QWidget *control) const;

    // The entries of the contextual menu of a control: shown text and what
    // choosing it does ("copy" or "url <address>"); empty for no menu.
    struct MenuEntry
    {
        QString text;
        QString tag;
    };
    std::vector<MenuEntry> menuFor(const QWidget *control) const;
    // Puts those entries into `menu` as the contextual press pops it up;
    // false when the control has no menu.
    bool buildMenu(QMenu &menu, const QWidget *control) const;
    // The text a copy entry of that control puts on the clipboard.
    QString copyTextFor(const QWidget *control) const;

signals:
    void buttonPressed(RowButton button);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void connectControls();
    void pointTo(QWidget *control, bool profile);
    bool mouseDown(const QWidget *control, bool contextual);
    void open(const QString &address);

    ListRole m_role;
    ControlMap m_controls;
    ItemPtr m_data;
    int m_index = 0;
    Opener m_opener;
};

// The control table of a card of `role`, in stacking order (card coordinates).
std::vector<ControlRow> userRowCardLayout(ListRole role);
