#pragma once
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

// The HTML viewer of the authorization window: it loads an address and
// reports each completed document with the page's source.
//
// With Qt WebEngine in the build (PLUMORA_HAVE_WEBENGINE) the default viewer
// is a web view; without it, a notice that points to the default browser.
// Tests install a factory of their own (the web engine needs a GPU context
// that the offscreen test platform does not give).
//
// Thread: GUI thread only.
class AuthPageView : public QWidget
{
    Q_OBJECT
public:
    using Factory = std::function<AuthPageView *(QWidget *parent)>;

    explicit AuthPageView(QWidget *parent = nullptr) : QWidget(parent) {}

    virtual void load(const QUrl &url) = 0;

    // The viewer the authorization window makes; an empty factory restores
    // the default.
    static void setFactory(Factory factory);
    static AuthPageView *create(QWidget *parent);

signals:
    // A document finished loading; `source` is its HTML ("" when the viewer
    // has none to give).
    void documentComplete(const QString &source);
};
