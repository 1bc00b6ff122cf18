/*
 * Builds the common test bed for the side panel: a factory loaded once per process, a host widget
 * holding one control, and an EventRecorder attached as that control's event handler. Each SetUp
 * creates a fresh host and control, sets a fixed style, palette and font, and attaches the
 * recorder. TearDown detaches the recorder and then destroys the host. Tests add categories with
 * addCategory and call showAndPaint before reading any height. They then drain the recorder with
 * take and compare its event lines.
 */
#pragma once
// Shared set-up of the side-panel tests: the plug-in loaded from the build
// tree, a host window with one control at its top-left corner, a fixed font
// and style, and an event recorder.

#include "navrail/navrailapi.h"

#include <QApplication>
#include <QStringList>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable failure output for texts and lists of texts.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// Function-local statics make the load happen on the first call only; later calls return the same
// pointer and copy out the message that first load left, whether or not it failed.
inline NavrailFactory *navrailFactory(QString *error = nullptr)
{
    static QString loadError;
    static NavrailFactory *factory = loadNavrailFactory(QStringLiteral(PLUMORA_PLUGIN_DIR), &loadError);
    if (error)
        *error = loadError;
    return factory;
}

// Writes every event as one line, e.g. "NodeMouseUp Followers".
class EventRecorder final : public NavrailEvents
{
public:
    QStringList log;
    // Must be set before either cancel flag is turned on, because the handlers call through it
    // without a check.
    Navrail *control = nullptr;
    bool mouseDownResult = false;
    // When set, MouseDown asks the control to cancel the press after the line is logged.
    bool cancelOnMouseDown = false;
    bool cancelOnCategoryMouseDown = false;
    std::function<void()> onNodeMouseUp;

    void CategoryExpanded(const std::shared_ptr<NavrailCategory> &c) override { add("CategoryExpanded", c); }
    void CategoryMouseEnter(const std::shared_ptr<NavrailCategory> &c) override
    {
        add("CategoryMouseEnter", c);
    }
    void CategoryMouseExit(const std::shared_ptr<NavrailCategory> &c) override
    {
        add("CategoryMouseExit", c);
    }
    void CategoryMouseDown(const std::shared_ptr<NavrailCategory> &c) override
    {
        add("CategoryMouseDown", c);
        if (cancelOnCategoryMouseDown)
            control->setCancelEventAction(true);
    }
    void NodeMouseDown(const std::shared_ptr<NavrailNode> &n) override { add("NodeMouseDown", n); }
    void NodeMouseUp(const std::shared_ptr<NavrailNode> &n) override
    {
        add("NodeMouseUp", n);
        // The line is logged before the callback runs, so a test can change the control's nodes
        // from inside the handler and still see this event.
        if (onNodeMouseUp)
            onNodeMouseUp();
    }
    void NodeMouseEnter(const std::shared_ptr<NavrailNode> &n) override { add("NodeMouseEnter", n); }
    void NodeMouseExit(const std::shared_ptr<NavrailNode> &n) override { add("NodeMouseExit", n); }
    void MouseExit() override { log << QStringLiteral("MouseExit"); }
    bool MouseDown(int x, int y) override
    {
        log << QStringLiteral("MouseDown %1,%2").arg(x).arg(y);
        if (cancelOnMouseDown)
            control->setCancelEventAction(true);
        return mouseDownResult;
    }
    void BodyMouseDown(int x, int y) override { log << QStringLiteral("BodyMouseDown %1,%2").arg(x).arg(y); }

    // Hands back the log and leaves it empty, so each check sees only the events since the last
    // take.
    QStringList take() { return std::exchange(log, {}); }

private:
    // Writes the event name and the item's text; a null item is written as <null>.
    template <class T> void add(const char *event, const std::shared_ptr<T> &item)
    {
        log << QStringLiteral("%1 %2").arg(QLatin1String(event),
                                           item ? item->Text() : QStringLiteral("<null>"));
    }
};

class NavrailFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        factory = navrailFactory(&error);
        // A fatal failure here ends SetUp, and gtest then skips the test body, so no test runs
        // without a factory.
        ASSERT_NE(factory, nullptr) << error.toStdString();
        // The static flag makes the style and palette be set once per process; later SetUp calls
        // skip the lambda.
        static const bool styled = [] {
            QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
            QApplication::setPalette(QApplication::style()->standardPalette());
            return true;
        }();
        (void)styled;
        host = std::make_unique<QWidget>();
        host->resize(300, 400);
        control = factory->CreateControl(QStringLiteral("Navrail"), host.get());
        ASSERT_NE(control, nullptr);
        widget = control->widget();
        // The layout tests measure text in this same widget font, so they can recompute the
        // control's heights.
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setHintingPreference(QFont::PreferFullHinting);
        widget->setFont(font);
        widget->move(0, 0);
        recorder.control = control;
        control->setEventHandler(&recorder);
    }

    void TearDown() override
    {
        // SetUp can stop before the control exists. Detaching the recorder before the host is
        // destroyed keeps teardown from reporting into it.
        if (control)
            control->setEventHandler(nullptr);
        host.reset();
    }

    // Shows the host window and draws the control once.
    void showAndPaint()
    {
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        // repaint draws at once rather than scheduling a draw, so the heights measured while
        // drawing are ready when this returns.
        widget->repaint();
    }

    std::shared_ptr<NavrailCategory> addCategory(const QString &text, bool expanded, const QStringList &nodes)
    {
        auto category = factory->CreateCategory(text, expanded);
        for (const QString &node : nodes)
            category->AddNode(factory->CreateNode(node, QPixmap()));
        control->AddCategory(category);
        return category;
    }

    NavrailFactory *factory = nullptr;
    std::unique_ptr<QWidget> host;
    Navrail *control = nullptr;
    QWidget *widget = nullptr;
    EventRecorder recorder;
};
