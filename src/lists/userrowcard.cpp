#include "lists/userrowcard.h"

#include "lists/listlinks.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/eventhooks.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/pictures.h"
#include "store/module1.h"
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

QColor rgb(unsigned v)
{
    return QColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

} // namespace

RoundRectangle::RoundRectangle(QWidget *parent) : QWidget(parent) {}

void RoundRectangle::setFillColor(const QColor &colour)
{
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
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

UserRowCard::UserRowCard(ListRole role, QWidget *parent)
    : QWidget(parent), m_role(role), m_controls(this, kDesignSize)
{
    setObjectName(QString::fromLatin1(roleTraits(role).cardClass));
    resize(kDesignSize);
    m_controls.setTextResolver([](const QString &key) { return Text::get(key); });
    m_controls.addFactory(QStringLiteral("RoundRectangle"), [](QWidget *p) { return new RoundRectangle(p); });
    const std::vector<ControlRow> rows = userRowCardLayout(role);
    m_controls.build(rows);
    // Names, tweets and descriptions are the service's text, never markup.
    for (QLabel *label : findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    connectControls();
}

PictureButton *UserRowCard::button(RowButton button) const
{
    const CardButton *b = cardButton(m_role, button);
    return b ? m_controls.get<PictureButton>(QString::fromLatin1(b->name)) : nullptr;
}

bool UserRowCard::highlighted() const
{
    return m_controls.get<RoundRectangle>(QStringLiteral("RoundRectangle1"))->fillColor() == rgb(kHighlight);
}

void UserRowCard::connectControls()
{
    for (const CardButton &b : roleTraits(m_role).buttons) {
        const RowButton which = b.button;
        connect(button(which), &PictureButton::Action, this, [this, which] { emit buttonPressed(which); });
    }
    for (const char *name : {"Canvas1", "Label1", "Label7", "Canvas2"}) {
        QWidget *w = control(QString::fromLatin1(name));
        const bool profile = qstrcmp(name, "Canvas2") != 0;
        EventHooks::onMouseEnter(w, [this, w, profile] { pointTo(w, profile); });
        EventHooks::onMouseExit(w, [w] { w->setCursor(Qt::ArrowCursor); });
    }
    EventHooks::onMouseEnter(control(QStringLiteral("Label5")), [this] {
        const QString tip = toolTipFor(QStringLiteral("Label5"));
        if (!tip.isEmpty())
            QToolTip::showText(QCursor::pos() + QPoint(0, 20), tip);
    });
    for (const char *name : {"Canvas1", "Label1", "Label6", "Label7", "Canvas2"}) {
        const QString n = QString::fromLatin1(name);
        EventHooks::onMouseDown(control(n), [this, n](int, int, bool contextual) {
            mouseDown(n, contextual);
            return false;
        });
    }
}

void UserRowCard::pointTo(QWidget *control, bool profile)
{
    control->setCursor(Qt::PointingHandCursor);
    if (!m_data)
        return;
    const QString tip = profile ? ListLinks::profileAddress(m_data->screenname()) : m_data->url();
    QToolTip::showText(QCursor::pos() + QPoint(0, 20), tip);
}

QString UserRowCard::toolTipFor(const QString &controlName) const
{
    if (!m_data)
        return QString();
    if (controlName == u"Canvas1" || controlName == u"Label1" || controlName == u"Label7")
        return ListLinks::profileAddress(m_data->screenname());
    if (controlName == u"Canvas2")
        return m_data->url();
    if (controlName == u"Label5") {
        const QLabel *label = m_controls.get<QLabel>(controlName);
        const int needed = QFontMetrics(label->font()).horizontalAdvance(label->text());
        return label->width() < needed ? m_data->location() : QString();
    }
    return QString();
}

std::vector<UserRowCard::MenuEntry> UserRowCard::menuFor(const QString &controlName) const
{
    std::vector<MenuEntry> entries;
    if (!m_data)
        return entries;
    if (controlName == u"Label1")
        entries.push_back({Text::get(u"Lists.Copy_Name"), kCopyTag});
    else if (controlName == u"Label7")
        entries.push_back({Text::get(u"Lists.Copy_Username"), kCopyTag});
    else if (controlName == u"Canvas2")
        entries.push_back({Text::get(u"Lists.Copy_URL"), kCopyTag});
    else if (controlName == u"Label6") {
        entries.push_back({Text::get(u"Lists.Copy_Tweet"), kCopyTag});
        for (const QString &word : ListLinks::linkWords(m_controls.get<QLabel>(controlName)->text()))
            entries.push_back({Text::get(u"Lists.Visit_URL") + word, kUrlTag + word});
    }
    return entries;
}

bool UserRowCard::buildMenu(QMenu &menu, const QString &controlName) const
{
    const std::vector<MenuEntry> entries = menuFor(controlName);
    for (const MenuEntry &e : entries) {
        // An action's text takes "&" as its shortcut mark: a link's "&" is
        // doubled so that it shows as it stands.
        QString shown = e.text;
        menu.addAction(shown.replace(QLatin1Char('&'), QStringLiteral("&&")))->setData(e.tag);
    }
    return !entries.empty();
}

QString UserRowCard::copyTextFor(const QString &controlName) const
{
    if (!m_data)
        return QString();
    if (controlName == u"Label7")
        return m_data->screenname();
    if (controlName == u"Canvas2")
        return m_data->url();
    if (const QLabel *label = m_controls.get<QLabel>(controlName))
        return label->text();
    return QString();
}

bool UserRowCard::mouseDown(const QString &controlName, bool contextual)
{
    if (!m_data)
        return false;
    if (!contextual) {
        if (controlName == u"Canvas2")
            open(m_data->url());
        else if (controlName != u"Label6")
            open(ListLinks::profileAddress(m_data->screenname()));
        return false;
    }
    QMenu menu;
    if (!buildMenu(menu, controlName))
        return false;
    const QAction *chosen = menu.exec(QCursor::pos());
    if (!chosen || !m_data)
        return false;
    const QString tag = chosen->data().toString();
    if (tag == kCopyTag)
        QApplication::clipboard()->setText(copyTextFor(controlName));
    else if (tag.startsWith(kUrlTag))
        open(tag.mid(kUrlTag.size()));
    return false;
}

void UserRowCard::open(const QString &address)
{
    const QUrl url = ListLinks::openable(address);
    if (url.isValid() && m_opener)
        m_opener(url);
}

void UserRowCard::fill(const ItemPtr &user, int index, int displayMode)
{
    m_data = user;
    m_index = index;
    if (!user)
        return;
    // Every label but the tweet or description (Label6) holds one line.
    auto setText = [this](const char *name, const QString &text) {
        m_controls.get<QLabel>(QString::fromLatin1(name))->setText(ListLinks::oneLine(text));
    };
    setText("labelrow", QString::number(qint64(index) + 1));
    setText("Label1", user->name());
    setText("Label2", Text::get(u"Lists.Friends_") + user->friends());
    setText("Label3", Text::get(u"Lists.Followers_") + user->followers());
    setText("Label4", Text::get(u"Lists.Tweets_") + user->updates());
    setText("Label5", user->location());
    setText("Label7", QLatin1Char('@') + user->screenname());
    control(QStringLiteral("Canvas2"))->setVisible(!user->isEmpty(itemdata::Url));
    const bool tweet = displayMode == 0;
    setText("Label8", ListLinks::dateText(tweet ? user->lasttweetdate() : user->joined()));
    m_controls.get<QLabel>(QStringLiteral("Label6"))->setText(tweet ? user->lasttweet() : user->description());
    for (const CardButton &b : roleTraits(m_role).buttons)
        button(b.button)->setEnabled(true);
}

void UserRowCard::setPicture(const QPixmap &picture)
{
    m_controls.get<Canvas>(QStringLiteral("Canvas1"))->setBackdrop(picture.isNull() ? Pictures::get(QStringLiteral("nopic")) : picture);
}

void UserRowCard::setButtonEnabled(RowButton which, bool enabled)
{
    if (PictureButton *b = button(which))
        b->setEnabled(enabled);
}

void UserRowCard::enterEvent(QEnterEvent *event)
{
    m_controls.get<RoundRectangle>(QStringLiteral("RoundRectangle1"))->setFillColor(rgb(kHighlight));
    QWidget::enterEvent(event);
}

void UserRowCard::leaveEvent(QEvent *event)
{
    m_controls.get<RoundRectangle>(QStringLiteral("RoundRectangle1"))->setFillColor(rgb(kFace));
    QWidget::leaveEvent(event);
}
