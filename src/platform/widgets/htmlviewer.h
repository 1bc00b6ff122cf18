#pragma once
#include <QUrl>
#include <QWidget>

class AuthBrowserFactory;
class QTextBrowser;

// The HTML viewer of a layout (Kind::HTMLViewer): shows a page by its address.
//
// A web view of the embedded browser plug-in (platform/widgets/browserplugin.h)
// draws the pages; it is made on the first load(), so that a window that never
// loads a page pays nothing for the web engine. Without the plug-in a text
// browser stands in: it shows local files and text, and fetches nothing from
// the network.
//
// Thread: GUI thread only.
class HTMLViewer final : public QWidget
{
    Q_OBJECT
public:
    explicit HTMLViewer(QWidget *parent = nullptr);

    // Loads the address; again when it is the one shown.
    void load(const QUrl &url);
    // The address last loaded; empty before the first load().
    QUrl address() const { return m_address; }
    // The plug-in's web view, once one shows the pages; null before and
    // without the plug-in.
    QWidget *webView() const { return m_web; }
    // The stand-in text browser; null once a web view took its place.
    QTextBrowser *textView() const { return m_text; }

private:
    QUrl m_address;
    QTextBrowser *m_text = nullptr;
    AuthBrowserFactory *m_plugin = nullptr;
    QWidget *m_web = nullptr;
};
