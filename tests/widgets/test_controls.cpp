#include "platform/widgets/canvas.h"
#include "platform/widgets/eventhooks.h"
#include "platform/widgets/listbox.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/pictures.h"
#include "platform/widgets/progresswheel.h"
#include "platform/widgets/textfield.h"
#include "platform/widgets/timecontrol.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct MaskCase
{
    const char *mask;
    const char *text;
    bool accepted;
};

class MaskTest : public ::testing::TestWithParam<MaskCase>
{
};

// Names of the table's cases for ctest.
std::string maskCaseName(const ::testing::TestParamInfo<MaskCase> &info)
{
    std::string name = std::string(info.param.mask) + "_" + info.param.text;
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name + (info.param.accepted ? "_ok" : "_refused") + std::to_string(info.index);
}

} // namespace

TEST_P(MaskTest, Accepts)
{
    const MaskCase &c = GetParam();
    EXPECT_EQ(TextField::maskAccepts(c.mask, c.text), c.accepted)
        << TextField::maskPattern(c.mask).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Masks, MaskTest,
                         ::testing::Values(MaskCase{"####", "", true}, MaskCase{"####", "1234", true},
                                           MaskCase{"####", "12345", false}, MaskCase{"####", "12a", false},
                                           MaskCase{"###", "-1", false}, MaskCase{"999.9", "123.4", true},
                                           MaskCase{"999.9", "12.", true}, MaskCase{"999.9", ".5", true},
                                           MaskCase{"999.9", "1234", false}, MaskCase{"999.9", "1.23", false},
                                           MaskCase{"99.9", "1,5", false}, MaskCase{"", "anything", true}),
                         maskCaseName);

TEST(TextField, MaskRefusesTypedAndPastedInput)
{
    TextField field;
    field.setMask("999.9");
    field.show();
    QTest::keyClicks(&field, "12a3.45");
    EXPECT_EQ(field.text(), "123.4"); // "a" and the second decimal were refused

    field.clear();
    QApplication::clipboard()->setText("77x");
    field.paste();
    EXPECT_EQ(field.text(), ""); // the paste as a whole is refused
    QApplication::clipboard()->setText("77");
    QTest::keySequence(&field, QKeySequence::Paste);
    EXPECT_EQ(field.text(), "77");
}

TEST(TextField, LimitTextCutsTypingAndPasteButNotCode)
{
    TextField field;
    field.setLimitText(5);
    field.show();
    QTest::keyClicks(&field, "abcdefg");
    EXPECT_EQ(field.text(), "abcde");

    // A paste is cut to the room left, also in place of a selection.
    field.setText("ab");
    field.setCursorPosition(2);
    QApplication::clipboard()->setText("123456");
    QTest::keySequence(&field, QKeySequence::Paste);
    EXPECT_EQ(field.text(), "ab123");
    field.setSelection(0, 2);
    field.paste();
    EXPECT_EQ(field.text(), "12123");

    // Code may set a longer text; the user still cannot add to it, but can delete.
    field.setText("0123456789");
    EXPECT_EQ(field.text(), "0123456789");
    field.end(false);
    QTest::keyClicks(&field, "x");
    EXPECT_EQ(field.text(), "0123456789");
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), "012345678");
}

// The middle button pastes the selection (X11), cut to the room left as
// every other paste. Offscreen has no selection: the test skips there, and
// ctest runs it again under a virtual X display, where it must run.
TEST(TextField, MiddleButtonPasteOfTheSelectionIsCutToTheLimit)
{
    QClipboard *clipboard = QApplication::clipboard();
    if (!clipboard->supportsSelection()) {
        if (qEnvironmentVariableIsSet("PLUMORA_REQUIRE_SELECTION"))
            FAIL() << "the platform " << QGuiApplication::platformName().toStdString() << " has no selection";
        GTEST_SKIP() << "the platform has no selection to paste";
    }
    TextField field;
    field.setLimitText(5);
    field.resize(200, 24);
    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    field.setText("ab");
    clipboard->setText(QStringLiteral("123456"), QClipboard::Selection);
    const QPoint end(field.width() - 4, field.height() / 2); // the press puts the cursor after "ab"
    QTest::mouseClick(&field, Qt::MiddleButton, {}, end);
    EXPECT_EQ(field.text(), "ab123");
    QTest::mouseClick(&field, Qt::MiddleButton, {}, end);
    EXPECT_EQ(field.text(), "ab123") << "full: nothing more is taken";
    field.setLimitText(0);
    field.setText("ab");
    QTest::mouseClick(&field, Qt::MiddleButton, {}, end);
    EXPECT_EQ(field.text(), "ab123456") << "without a limit the whole selection";
    field.setReadOnly(true);
    QTest::mouseClick(&field, Qt::MiddleButton, {}, end);
    EXPECT_EQ(field.text(), "ab123456");
}

// The limit counts characters as the service does (code points after NFC
// normalization), as the composers' counters do: an emoji (two UTF-16 units)
// and "e" with a combining accent are one each, a flag and a Devanagari
// syllable two; a cut falls between letters, never leaving part of one.
TEST(TextField, LimitTextCountsCharactersAsTheServiceDoes)
{
    const struct
    {
        const char *name;
        QString letter;
        int letters;       // of the letter that fit in 5 characters
        const char *typed; // what typing "xy" then adds
    } cases[] = {
        {"emoji", QString::fromUtf8("\xF0\x9F\x98\x80"), 5, ""},
        {"e and a combining accent", QString::fromUtf8("e\xCC\x81"), 5, ""},
        {"flag", QString::fromUtf8("\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"), 2, "x"},
        {"consonant and vowel sign", QString::fromUtf8("\xE0\xA4\x95\xE0\xA4\xBF"), 2, "x"},
    };
    for (const auto &c : cases) {
        TextField field;
        field.setLimitText(5);
        field.show();
        QApplication::clipboard()->setText(c.letter.repeated(9));
        field.paste();
        EXPECT_EQ(field.text(), c.letter.repeated(c.letters)) << c.name;
        field.end(false);
        QTest::keyClicks(&field, "xy");
        EXPECT_EQ(field.text(), c.letter.repeated(c.letters) + QLatin1String(c.typed)) << c.name;
    }

    TextField field;
    field.setLimitText(3);
    field.show();
    // At the limit, a combining accent after the "e" it composes with is taken;
    // a second one, which composes no further, is not.
    const QString acute = QString::fromUtf8("\xCC\x81");
    const QString grave = QString::fromUtf8("\xCC\x80");
    field.setText("abe");
    field.end(false);
    QTest::sendKeyEvent(QTest::Click, &field, Qt::Key_unknown, acute, Qt::NoModifier);
    EXPECT_EQ(field.text(), "abe" + acute);
    QTest::sendKeyEvent(QTest::Click, &field, Qt::Key_unknown, grave, Qt::NoModifier);
    EXPECT_EQ(field.text(), "abe" + acute);
    // A paste is cut before a letter that does not fit, with its accent ("x"
    // with an acute accent has no composed form: two characters).
    field.setText("a");
    field.end(false);
    QApplication::clipboard()->setText("bx" + acute + "c");
    field.paste();
    EXPECT_EQ(field.text(), "ab");
}

TEST(TextField, KeyDownHandlerCanSwallowKeys)
{
    TextField field;
    field.show();
    QStringList seen;
    field.onKeyDown = [&](const QString &key) {
        seen << key;
        return key == "x";
    };
    QTest::keyClicks(&field, "axb");
    EXPECT_EQ(field.text(), "ab");
    EXPECT_EQ(seen, QStringList({"a", "x", "b"}));
}

TEST(TimeControl, ReadsAndWritesHoursAndMinutes)
{
    TimeControl time;
    EXPECT_EQ(time.text(), "0:00");
    time.setHours(8);
    time.setMinutes(5);
    EXPECT_EQ(time.text(), "8:05");
    EXPECT_TRUE(time.setText("20:0"));
    EXPECT_EQ(time.hours(), 20);
    EXPECT_EQ(time.minutes(), 0);
    EXPECT_EQ(time.text(), "20:00");
    for (const char *bad : {"", "8", "8:0:0", "x:10", "24:00", "7:60"}) {
        EXPECT_FALSE(time.setText(bad)) << bad;
        EXPECT_EQ(time.text(), "20:00") << bad;
    }
    time.setHours(30);
    time.setMinutes(-4);
    EXPECT_EQ(time.text(), "23:00");
    EXPECT_EQ(time.displayFormat(), "H:mm");
}

TEST(PictureButton, RaisesActionAndTakesNoFocus)
{
    PictureButton button("Search Now", "no-such-picture");
    QSignalSpy action(&button, &PictureButton::Action);
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(action.count(), 1);
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(button.hasFocus());
    EXPECT_TRUE(button.icon().isNull()); // works without its picture
    EXPECT_EQ(button.caption(), "Search Now");
}

TEST(HelpIcon, SwapsPictureWhileHovered)
{
    Pictures::setResolver([](const QString &name) {
        QPixmap p(32, 32);
        p.fill(name == "help21" ? Qt::red : Qt::blue);
        return p;
    });
    QWidget top;
    top.resize(100, 100);
    auto *icon = new HelpIcon(&top);
    icon->setGeometry(10, 10, 32, 32);
    int presses = 0;
    EventHooks::onMouseDown(icon, [&](int x, int y, bool contextual) {
        EXPECT_EQ(x, 5);
        EXPECT_EQ(y, 6);
        EXPECT_FALSE(contextual);
        ++presses;
        return false;
    });
    top.show();
    EXPECT_EQ(icon->backdropName(), "help1");
    QEnterEvent enter(QPointF(5, 5), QPointF(15, 15), QPointF(15, 15));
    QApplication::sendEvent(icon, &enter);
    EXPECT_EQ(icon->backdropName(), "help21");
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(icon, &leave);
    EXPECT_EQ(icon->backdropName(), "help1");
    QTest::mouseClick(icon, Qt::LeftButton, {}, QPoint(5, 6));
    EXPECT_EQ(presses, 1);
    Pictures::setResolver({});
}

TEST(EventHooks, MouseDownReturningTrueSkipsTheControl)
{
    TextField field;
    field.setText("abc");
    field.show();
    bool contextual = false;
    EventHooks::onMouseDown(&field, [&](int, int, bool ctx) {
        contextual = ctx;
        return true;
    });
    field.setCursorPosition(3);
    QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(2, 5));
    EXPECT_EQ(field.cursorPosition(), 3); // the field never saw the press
    QTest::mouseClick(&field, Qt::LeftButton, Qt::ControlModifier, QPoint(2, 5));
    EXPECT_TRUE(contextual);
}

TEST(ProgressWheel, TurnsOnlyWhileShown)
{
    QWidget top;
    auto *wheel = new ProgressWheel(&top);
    wheel->hide();
    top.show();
    EXPECT_FALSE(wheel->spinning());
    wheel->show();
    EXPECT_TRUE(wheel->spinning());
    EXPECT_EQ(wheel->focusPolicy(), Qt::NoFocus);
    wheel->hide();
    EXPECT_FALSE(wheel->spinning());
}

TEST(ListBox, PercentageColumnWidths)
{
    EXPECT_EQ(ListBox::computeColumnWidths("30%,10%,30%,30%", 4, 400), QList<int>({120, 40, 120, 120}));
    EXPECT_EQ(ListBox::computeColumnWidths("50,*,*", 3, 250), QList<int>({50, 100, 100}));
    EXPECT_EQ(ListBox::computeColumnWidths("", 2, 300), QList<int>({150, 150}));

    ListBox list;
    list.setColumnCount(4);
    list.setColumnWidths("30%,10%,30%,30%");
    list.resize(400, 200);
    list.show();
    EXPECT_EQ(list.columnWidth(0), list.viewport()->width() * 30 / 100);
    list.addRow({"127.0.0.1", "8080", "", ""});
    list.addRow({"10.0.0.1", "3128", "u", "p"});
    EXPECT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.cell(1, 2), "u");
    EXPECT_EQ(list.listIndex(), -1);
    list.setListIndex(1);
    EXPECT_EQ(list.listIndex(), 1);
}

// A list that shows its owner's model reads its rows, headings and selection
// from it, moves its selection by keyboard from row to row (Home and End: the
// first and last row), and leaves it alone on the row calls; without it, the
// list's own rows come back as they were.
TEST(ListBox, ShowsAModelOfItsOwner)
{
    ListBox list;
    list.setHasHeading(true);
    list.setColumnCount(2);
    list.setColumnWidths("50%,50%");
    list.addRow({"own", "row"});
    list.setRowData(0, 7);

    QStandardItemModel model(0, 3);
    for (const char *host : {"a", "b", "c"})
        model.appendRow({new QStandardItem(host), new QStandardItem("80"), new QStandardItem("u")});
    list.setModel(&model);
    list.resize(300, 200);
    list.show();
    EXPECT_EQ(list.rowCount(), 3);
    EXPECT_EQ(list.columnCount(), 3);
    EXPECT_EQ(list.cell(2, 0), "c");
    list.setHeading(1, "Port");
    EXPECT_EQ(list.heading(1), "Port");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Port");
    EXPECT_EQ(list.columnWidth(0), list.viewport()->width() / 2);

    list.setListIndex(0);
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.listIndex(), 1);
    QTest::keyClick(&list, Qt::Key_End);
    EXPECT_EQ(list.listIndex(), 2);
    QTest::keyClick(&list, Qt::Key_Left);
    EXPECT_EQ(list.listIndex(), 2);
    QTest::keyClick(&list, Qt::Key_Home);
    EXPECT_EQ(list.listIndex(), 0);
    list.setListIndex(5);
    EXPECT_EQ(list.listIndex(), -1);

    list.addRow({"x"});
    list.removeRow(0);
    list.deleteAllRows();
    list.setCell(0, 0, "y");
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.item(0)->text(), "a");
    EXPECT_FALSE(list.rowData(0).isValid());

    list.setModel(nullptr);
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.cell(0, 1), "row");
    EXPECT_EQ(list.rowData(0), QVariant(7));
    list.deleteAllRows();
    EXPECT_EQ(list.rowCount(), 0);
}

// Rows reloaded while the list has the focus leave no row current: End then
// selects the last row, and the other keys enter the list at its first row.
TEST(ListBox, KeysAfterTheRowsWereReloaded)
{
    const struct
    {
        Qt::Key key;
        int selects;
    } cases[] = {{Qt::Key_End, 3}, {Qt::Key_Home, 0}, {Qt::Key_Down, 0}, {Qt::Key_Up, 0}};
    for (const bool ownRows : {true, false}) {
        for (const auto &c : cases) {
            ListBox list;
            QStandardItemModel model(0, 1);
            if (!ownRows)
                list.setModel(&model);
            const auto reload = [&] {
                if (ownRows) {
                    list.deleteAllRows();
                    list.addRows({{"a"}, {"b"}, {"c"}, {"d"}});
                } else {
                    model.clear();
                    for (const char *host : {"a", "b", "c", "d"})
                        model.appendRow(new QStandardItem(host));
                }
            };
            list.resize(300, 200);
            list.show();
            list.setFocus();
            reload();
            list.setListIndex(1);
            reload();
            ASSERT_EQ(list.listIndex(), -1);
            QTest::keyClick(&list, c.key);
            EXPECT_EQ(list.listIndex(), c.selects) << (ownRows ? "own rows, key " : "model, key ") << c.key;
        }
    }
}
