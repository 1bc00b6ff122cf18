// The check behind the layout walk's events: a control built from a row that
// lists events counts as wired only once its window connects or hooks each of
// them, whatever Qt connects inside the control itself.
#include "platform/widgets/layouttable.h"
#include "platform/widgets/listbox.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/stylegrid.h"
#include "platform/widgets/textfield.h"
#include "support/eventwiring.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

// Ten controls are built from rows, each row listing the events its window is expected to handle.
// Nothing is connected here, so every test starts from an unwired state.
struct Built
{
    QWidget root;
    // root is declared first, so it exists when the map is given it and is destroyed after the
    // map.
    ControlMap map{&root};
    Built()
    {
        const LayoutScope s;
        // clang-format off
        const std::vector<ControlRow> rows = {
            s.button("PictureButton1", {0, 0, 80, 30}, nullptr, "check").on({"Action"}),
            s.field("TextField1", {0, 40, 80, 22}).on({"TextChange", "KeyDown", "MouseDown"}),
            s.area("TextArea1", {0, 70, 80, 60}).on({"TextChange", "MouseDown"}),
            s.popup("PopupMenu1", {0, 140, 80, 20}).items({"a", "b"}).on({"Change"}),
            s.check("CheckBox1", {0, 170, 80, 20}).on({"Action"}),
            s.slider("Slider1", {0, 200, 80, 20}).on({"ValueChanged"}),
            s.grid("StyleGrid1", {100, 0, 200, 200}, {}).on({"MouseDown", "CellDblClick", "ControlResized"}),
            s.label("StaticText1", {100, 210, 80, 20}).on({"MouseDown", "MouseEnter", "MouseExit"}),
            s.helpIcon("Canvas1", {200, 210, 32, 32}),
            s.listBox("Listbox1", {300, 0, 200, 100}).on({"CellBackgroundPaint"}),
        };
        // clang-format on
        map.build(rows);
    }
    // The control is looked up by its row name, and the answer comes from EventWiring alone, not
    // from the map.
    bool wired(const char *name, const char *event) const
    {
        return EventWiring::wired(map.widget(QString::fromLatin1(name)), QString::fromLatin1(event));
    }
};

} // namespace

// The help icon wires its own hover events, since its picture swaps under the pointer. So on a
// fresh build, the only event expected to be unwired for it is MouseDown; for every other control,
// all listed events are unwired.
TEST(EventWiring, NothingListedIsWiredUntilTheWindowConnectsIt)
{
    Built b;
    for (const QString &name : b.map.names()) {
        const ControlRow *row = b.map.row(name);
        for (const QString &event : row->events) {
            // A help icon's picture follows the pointer by itself.
            const bool own = row->kind == Kind::HelpIcon && event != QLatin1String("MouseDown");
            EXPECT_EQ(EventWiring::wired(b.map.widget(name), event), own)
                << name.toStdString() << " " << event.toStdString();
        }
    }
}

// Each handler is an empty lambda: only the existence of a connection or hook counts.
TEST(EventWiring, SignalsHooksAndGridHandlersCountAsWired)
{
    Built b;
    QObject receiver;
    // The connections end when the receiver is destroyed at the end of the test.
    QObject::connect(b.map.get<PictureButton>("PictureButton1"), &PictureButton::Action, &receiver, [] {});
    QObject::connect(b.map.get<TextField>("TextField1"), &QLineEdit::textChanged, &receiver, [] {});
    // KeyDown counts as wired through the field's function member, not through a signal.
    b.map.get<TextField>("TextField1")->onKeyDown = [](const QString &) { return false; };
    EventHooks::onMouseDown(b.map.widget("TextField1"), [](int, int, bool) { return false; });
    QObject::connect(b.map.get<QPlainTextEdit>("TextArea1"), &QPlainTextEdit::textChanged, &receiver, [] {});
    QObject::connect(b.map.get<QComboBox>("PopupMenu1"), &QComboBox::currentIndexChanged, &receiver, [] {});
    QObject::connect(b.map.get<QCheckBox>("CheckBox1"), &QCheckBox::clicked, &receiver, [] {});
    QObject::connect(b.map.get<QSlider>("Slider1"), &QSlider::valueChanged, &receiver, [] {});
    auto *grid = b.map.get<StyleGrid>("StyleGrid1");
    // The grid's MouseDown is wired through its handler member, while CellDblClick is wired
    // through a signal connection.
    grid->onMouseDown = [](int, int, bool) { return false; };
    QObject::connect(grid, &StyleGrid::CellDblClick, &receiver, [] {});
    EventHooks::onMouseDown(b.map.widget("Canvas1"), [](int, int, bool) { return false; });
    b.map.get<ListBox>("Listbox1")->onCellBackgroundPaint = [](QPainter *, int, int, const QRect &, bool) {
        return true;
    };

    for (const auto &[name, event] :
         std::vector<std::pair<const char *, const char *>>{{"PictureButton1", "Action"},
                                                            {"TextField1", "TextChange"},
                                                            {"TextField1", "KeyDown"},
                                                            {"TextField1", "MouseDown"},
                                                            {"TextArea1", "TextChange"},
                                                            {"PopupMenu1", "Change"},
                                                            {"CheckBox1", "Action"},
                                                            {"Slider1", "ValueChanged"},
                                                            {"StyleGrid1", "MouseDown"},
                                                            {"StyleGrid1", "CellDblClick"},
                                                            {"Canvas1", "MouseDown"},
                                                            {"Listbox1", "CellBackgroundPaint"}})
        EXPECT_TRUE(b.wired(name, event)) << name << " " << event;
    // A grid's other event stays unwired: its signal has no receiver.
    EXPECT_FALSE(b.wired("StyleGrid1", "ControlResized"));
    // The area's TextChange is connected but its MouseDown is not hooked. Each event is checked
    // separately, so the area still has an unwired event.
    EXPECT_FALSE(b.wired("TextArea1", "MouseDown"));

    // Taking the handler away again shows at once.
    QObject::disconnect(b.map.get<PictureButton>("PictureButton1"), &PictureButton::Action, nullptr, nullptr);
    EXPECT_FALSE(b.wired("PictureButton1", "Action"));

    // Code that handles an event itself says so.
    EventHooks::markHandled(b.map.widget("StaticText1"), "MouseEnter");
    EXPECT_TRUE(b.wired("StaticText1", "MouseEnter"));
    EXPECT_FALSE(b.wired("StaticText1", "MouseExit"));
}

// Names are matched exactly and case-sensitively: "action" is refused even though "Action" is
// known, and "Clicked" is not an event name.
TEST(EventWiring, OnlyKnownEventNames)
{
    EXPECT_TRUE(EventWiring::known(QStringLiteral("Action")));
    EXPECT_TRUE(EventWiring::known(QStringLiteral("CellBackgroundPaint")));
    EXPECT_FALSE(EventWiring::known(QStringLiteral("Clicked")));
    EXPECT_FALSE(EventWiring::known(QStringLiteral("action")));
}
