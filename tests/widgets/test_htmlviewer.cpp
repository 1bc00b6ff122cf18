// The HTML viewer: the browser plug-in's web view draws the pages, the text
// browser stands in without it.
#include "platform/widgets/browserplugin.h"
#include "platform/widgets/htmlviewer.h"
#include "support/fakebrowser.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

// The web view is made on the first load, takes the text browser's place, and
// loads every address it is given, the same one again included.
TEST(HTMLViewer, ThePluginsWebViewDrawsThePagesFromTheFirstLoad)
{
    FakeBrowsers browsers;
    BrowserPlugin::setFactory(&browsers);
    HTMLViewer viewer;
    EXPECT_EQ(browsers.made, 0);
    EXPECT_EQ(viewer.webView(), nullptr);
    const QUrl page(QStringLiteral("https://example.invalid/tutorial"));
    viewer.load(page);
    viewer.load(page);
    EXPECT_EQ(browsers.made, 1);
    ASSERT_NE(viewer.webView(), nullptr);
    EXPECT_EQ(viewer.webView()->parentWidget(), &viewer);
    EXPECT_EQ(viewer.textView(), nullptr);
    EXPECT_EQ(browsers.loaded, QList<QUrl>({page, page}));
    EXPECT_EQ(viewer.address(), page);
    BrowserPlugin::setFactory(nullptr);
}

// Without the plug-in the text browser shows what it can, and a second load
// of the same address reads it again.
TEST(HTMLViewer, WithoutThePluginTheTextBrowserStandsIn)
{
    QTemporaryDir noPlugins;
    BrowserPlugin::setFolder(noPlugins.path());
    const QString path = noPlugins.filePath(QStringLiteral("page.html"));
    const auto write = [&path](const char *html) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html);
    };
    write("<p>first</p>");
    HTMLViewer viewer;
    viewer.load(QUrl::fromLocalFile(path));
    EXPECT_EQ(viewer.webView(), nullptr);
    ASSERT_NE(viewer.textView(), nullptr);
    EXPECT_EQ(viewer.textView()->toPlainText(), QStringLiteral("first"));
    write("<p>second</p>");
    viewer.load(QUrl::fromLocalFile(path));
    EXPECT_EQ(viewer.textView()->toPlainText(), QStringLiteral("second"));
    BrowserPlugin::setFolder(QString());
}

// The web engine's sandbox refuses to start as root and ends the process: as
// root it starts only where the user turned the sandbox off.
struct EngineStartCase
{
    const char *name;
    bool root;
    bool disableSandboxSet;
    const char *chromiumFlags;
    bool starts;
};

class WebEngineStart : public ::testing::TestWithParam<EngineStartCase>
{
};

TEST_P(WebEngineStart, OnlyWhereItsSandboxLetsIt)
{
    const EngineStartCase &c = GetParam();
    EXPECT_EQ(BrowserPlugin::webEngineCanStart(c.root, c.disableSandboxSet, c.chromiumFlags), c.starts);
}

INSTANTIATE_TEST_SUITE_P(HTMLViewer, WebEngineStart,
                         ::testing::Values(EngineStartCase{"AnotherUser", false, false, "", true},
                                           EngineStartCase{"RootWithoutTheSwitch", true, false, "", false},
                                           EngineStartCase{"RootWithTheVariableSet", true, true, "", true},
                                           EngineStartCase{"RootWithNoSandboxAmongTheFlags", true, false,
                                                           "--disable-gpu  --no-sandbox", true},
                                           EngineStartCase{"RootWithOtherFlagsOnly", true, false,
                                                           "--disable-gpu --no-sandboxes", false}),
                         [](const ::testing::TestParamInfo<EngineStartCase> &info) {
                             return std::string(info.param.name);
                         });
