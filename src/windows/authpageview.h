#pragma once
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

// The HTML viewer of the authorization window: it loads an address and
// reports each completed document with the page's source.
//
// The default viewer is a web view from the browser plug-in (see
// platform/widgets/browserplugin.h), loaded when the first viewer is asked
// for; without the plug-in, available() is false and the viewer is a notice
// that points to the default browser. Tests install a factory of their own
// (the web engine needs a GPU context that the offscreen test platform does
// not give).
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
    // True when create() makes a working viewer: a factory is installed or
    // the browser plug-in loads (it is loaded here, on the first call).
    static bool available();
    static AuthPageView *create(QWidget *parent);

signals:
    // A document finished loading; `source` is its HTML ("" when the viewer
    // has none to give).
    void documentComplete(const QString &source);
};
