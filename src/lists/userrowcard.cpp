/*
 * Draws a card's rounded face and fills a row card from a user record, and turns pointer events on
 * the card's controls into highlights, tool tips, link openings and contextual menus. The
 * constructor builds the controls from userRowCardLayout(), binds them into `c`, then hooks them
 * up. A card shows nothing and acts on nothing until fill() gives it a user; every handler checks
 * m_data first. Button presses only emit buttonPressed(); the list that owns the card runs the
 * action.
 */
#include "lists/userrowcard.h"

#include "lists/listlinks.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/eventhooks.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/pictures.h"

#include "text/catalogue.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolTip>

namespace {

const QString kCopyTag = QStringLiteral("copy");
const QString kUrlTag = QStringLiteral("url ");

// Splits a 0xRRGGBB value into its three bytes, red from bits 16 to 23 down to blue in bits 0 to
// 7.
QColor rgb(unsigned v)
{
    return QColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

} // namespace

RoundRectangle::RoundRectangle(QWidget *parent) : QWidget(parent) {}

void RoundRectangle::setFillColor(const QColor &colour)
{
    // An unchanged colour skips the repaint; enter and leave events set the colour over and over.
    if (colour == m_fill)
        return;
    m_fill = colour;
    update();
}

void RoundRectangle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(m_fill);
    // The half-pixel inset puts the 1-pixel pen on pixel centres, so the border is not clipped at
    // the widget's edges; the corners have an 8-pixel radius.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

UserRowCard::UserRowCard(ListRole role, QWidget *parent)
    : QWidget(parent), m_role(role), m_controls(this, kDesignSize)
{
    setObjectName(QString::fromLatin1(roleTraits(role).cardClass));
    resize(kDesignSize);
    m_controls.setTextResolver([](const QString &key) { return Text::get(key); });
    // The factory must exist before build(), because the face row of the layout asks for a
    // "RoundRectangle" control.
    m_controls.addFactory(QStringLiteral("RoundRectangle"), [](QWidget *p) { return new RoundRectangle(p); });
    const std::vector<ControlRow> rows = userRowCardLayout(role);
    m_controls.build(rows);
    // Binding needs the built map, so it comes after build(); the hooks in connectControls() need
    // the bound pointers.
    c.bind(m_controls, role);
    // Names, tweets and descriptions are the service's text, never markup.
    for (QLabel *label : findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    connectControls();
}

bool UserRowCard::highlighted() const
{
    // The highlight is read back from the face's fill, which only enterEvent() and leaveEvent()
    // set.
    return c.faceRect->fillColor() == rgb(kHighlight);
}

void UserRowCard::connectControls()
{
    // Only the role's buttons are connected; `which` is captured by value so each lambda reports
    // its own button.
    for (const CardButton &b : roleTraits(m_role).buttons) {
        const RowButton which = b.button;
        connect(button(which), &PictureButton::Action, this, [this, which] { emit buttonPressed(which); });
    }
    // The flag picks the tool tip: true shows the profile address, false the stored web address.
    const std::pair<QWidget *, bool> links[] = {
        {c.pictureCanvas, true}, {c.nameLabel, true}, {c.screenNameLabel, true}, {c.linkCanvas, false}};
    for (const auto &[w, profile] : links) {
        EventHooks::onMouseEnter(w, [this, w, profile] { pointTo(w, profile); });
        EventHooks::onMouseExit(w, [w] { w->setCursor(Qt::ArrowCursor); });
    }
    // The location tip appears only while the label cuts its text short; toolTipFor() gives ""
    // otherwise.
    EventHooks::onMouseEnter(c.locationLabel, [this] {
        const QString tip = toolTipFor(c.locationLabel);
        if (!tip.isEmpty())
            QToolTip::showText(QCursor::pos() + QPoint(0, 20), tip);
    });
    // The text label takes presses but gets no pointing hand or tip: a plain click on it opens
    // nothing, only its contextual menu does something.
    for (QWidget *w : std::initializer_list<QWidget *>{c.pictureCanvas, c.nameLabel, c.textLabel,
                                                       c.screenNameLabel, c.linkCanvas}) {
        // The hook is always told false, whatever mouseDown() did.
        EventHooks::onMouseDown(w, [this, w](int, int, bool contextual) {
            mouseDown(w, contextual);
            return false;
        });
    }
}

void UserRowCard::pointTo(QWidget *control, bool profile)
{
    control->setCursor(Qt::PointingHandCursor);
    // The cursor changes even on a card not filled yet; only the tip needs a user.
    if (!m_data)
        return;
    const QString tip = profile ? ListLinks::profileAddress(m_data->screenname()) : m_data->url();
    QToolTip::showText(QCursor::pos() + QPoint(0, 20), tip);
}

QString UserRowCard::toolTipFor(const QWidget *control) const
{
    if (!m_data)
        return QString();
    if (control == c.pictureCanvas || control == c.nameLabel || control == c.screenNameLabel)
        return ListLinks::profileAddress(m_data->screenname());
    if (control == c.linkCanvas)
        return m_data->url();
    if (control == c.locationLabel) {
        const QLabel *label = c.locationLabel;
        // Example: a location that needs 150 px in a 118-px label returns the whole location; one
        // that fits returns "".
        const int needed = QFontMetrics(label->font()).horizontalAdvance(label->text());
        return label->width() < needed ? m_data->location() : QString();
    }
    return QString();
}

std::vector<UserRowCard::MenuEntry> UserRowCard::menuFor(const QWidget *control) const
{
    std::vector<MenuEntry> entries;
    // The picture canvas falls through every branch, so it gets no menu and buildMenu() reports
    // false.
    if (!m_data)
        return entries;
    if (control == c.nameLabel)
        entries.push_back({Text::get(u"Lists.Copy_Name"), kCopyTag});
    else if (control == c.screenNameLabel)
        entries.push_back({Text::get(u"Lists.Copy_Username"), kCopyTag});
    else if (control == c.linkCanvas)
        entries.push_back({Text::get(u"Lists.Copy_URL"), kCopyTag});
    else if (control == c.textLabel) {
        entries.push_back({Text::get(u"Lists.Copy_Tweet"), kCopyTag});
        // Each link word adds one entry whose tag is "url " followed by the word; mouseDown()
        // strips that prefix again before opening.
        for (const QString &word : ListLinks::linkWords(c.textLabel->text()))
            entries.push_back({Text::get(u"Lists.Visit_URL") + word, kUrlTag + word});
    }
    return entries;
}

bool UserRowCard::buildMenu(QMenu &menu, const QWidget *control) const
{
    const std::vector<MenuEntry> entries = menuFor(control);
    for (const MenuEntry &e : entries) {
        // An action's text takes "&" as its shortcut mark: a link's "&" is
        // doubled so that it shows as it stands.
        QString shown = e.text;
        menu.addAction(shown.replace(QLatin1Char('&'), QStringLiteral("&&")))->setData(e.tag);
    }
    return !entries.empty();
}

QString UserRowCard::copyTextFor(const QWidget *control) const
{
    if (!m_data)
        return QString();
    // The "@" name copies without its "@": the label shows "@bob", the clipboard gets "bob".
    if (control == c.screenNameLabel)
        return m_data->screenname();
    if (control == c.linkCanvas)
        return m_data->url();
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    return QString();
}

bool UserRowCard::mouseDown(const QWidget *control, bool contextual)
{
    if (!m_data)
        return false;
    // A plain click opens the web address on the link icon, nothing on the text label, and the
    // profile page elsewhere.
    if (!contextual) {
        if (control == c.linkCanvas)
            open(m_data->url());
        else if (control != c.textLabel)
            open(ListLinks::profileAddress(m_data->screenname()));
        return false;
    }
    QMenu menu;
    if (!buildMenu(menu, control))
        return false;
    const QAction *chosen = menu.exec(QCursor::pos());
    // exec() runs a nested event loop, so the card may have been filled again, or emptied, before
    // a choice comes back.
    if (!chosen || !m_data)
        return false;
    const QString tag = chosen->data().toString();
    if (tag == kCopyTag)
        QApplication::clipboard()->setText(copyTextFor(control));
    else if (tag.startsWith(kUrlTag))
        open(tag.mid(kUrlTag.size()));
    return false;
}

void UserRowCard::open(const QString &address)
{
    const QUrl url = ListLinks::openable(address);
    // An address that yields no valid URL, or a card without an opener, opens nothing.
    if (url.isValid() && m_opener)
        m_opener(url);
}

void UserRowCard::fill(const ItemPtr &user, int index, int displayMode)
{
    m_data = user;
    m_index = index;
    if (!user)
        return;
    // Every label but the tweet or description holds one line.
    const auto setText = [](QLabel *label, const QString &text) { label->setText(ListLinks::oneLine(text)); };
    // The widening to 64 bits keeps index + 1 from overflowing; index 0 shows "1".
    setText(c.positionLabel, QString::number(qint64(index) + 1));
    setText(c.nameLabel, user->name());
    setText(c.friendsLabel, Text::get(u"Lists.Friends_") + user->friends());
    setText(c.followersLabel, Text::get(u"Lists.Followers_") + user->followers());
    setText(c.tweetsLabel, Text::get(u"Lists.Tweets_") + user->updates());
    setText(c.locationLabel, user->location());
    setText(c.screenNameLabel, QLatin1Char('@') + user->screenname());
    // The link icon hides when the record's Url column is empty.
    c.linkCanvas->setVisible(!user->isEmpty(itemdata::Url));
    // Mode 0 shows the last tweet and its date; every other mode shows the description and the
    // join date.
    const bool tweet = displayMode == 0;
    setText(c.dateLabel, ListLinks::dateText(tweet ? user->lasttweetdate() : user->joined()));
    c.textLabel->setText(tweet ? user->lasttweet() : user->description());
    // A card reused for another user starts with every button of its role enabled, whatever the
    // previous user left.
    for (const CardButton &b : roleTraits(m_role).buttons)
        button(b.button)->setEnabled(true);
}

void UserRowCard::setPicture(const QPixmap &picture)
{
    // A null picture shows the "nopic" placeholder.
    c.pictureCanvas->setBackdrop(picture.isNull() ? Pictures::get(QStringLiteral("nopic")) : picture);
}

void UserRowCard::setButtonEnabled(RowButton which, bool enabled)
{
    // A button the role lacks is null and is skipped.
    if (PictureButton *b = button(which))
        b->setEnabled(enabled);
}

void UserRowCard::enterEvent(QEnterEvent *event)
{
    c.faceRect->setFillColor(rgb(kHighlight));
    QWidget::enterEvent(event);
}

void UserRowCard::leaveEvent(QEvent *event)
{
    c.faceRect->setFillColor(rgb(kFace));
    QWidget::leaveEvent(event);
}
