#pragma once
#include "lists/itemdata.h"

#include <QBuffer>
#include <QImage>
#include <QString>
#include <QStringList>

// Test tables name only the fields they set.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// A record with the fields a test cares about; every other field empty.
struct TestUser
{
    QString id, screenname, name, followers, friends, updates, joined, lasttweetdate, location, url, imageurl,
        lasttweet, description;
};

inline ItemPtr testItem(const TestUser &u)
{
    itemdata::Columns c;
    c[itemdata::Id] = u.id;
    c[itemdata::ScreenName] = u.screenname;
    c[itemdata::Name] = u.name;
    c[itemdata::ImageUrl] = u.imageurl;
    c[itemdata::Joined] = u.joined;
    c[itemdata::Url] = u.url;
    c[itemdata::Location] = u.location;
    c[itemdata::Description] = u.description;
    c[itemdata::Followers] = u.followers;
    c[itemdata::Friends] = u.friends;
    c[itemdata::Updates] = u.updates;
    c[itemdata::LastTweet] = u.lasttweet;
    c[itemdata::LastTweetDate] = u.lasttweetdate;
    return makeItem(c);
}

// User number n: id "100n", screen name "user_n", name "User n".
inline ItemPtr numberedItem(int n)
{
    return testItem({.id = QString::number(1000 + n),
                     .screenname = QStringLiteral("user_%1").arg(n),
                     .name = QStringLiteral("User %1").arg(n)});
}

// A 48 x 48 picture of one colour, as PNG bytes (the fake service's body).
inline std::string pngBytes(Qt::GlobalColor colour = Qt::red)
{
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}
