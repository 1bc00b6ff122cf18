// The style that keeps scroll bars as drawn: a bar looks as its base style
// draws it in every state, also when its picture was kept from before.
#include "platform/widgets/scrollbarstyle.h"

#include <QImage>
#include <QScrollBar>
#include <QStyleFactory>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

QImage drawn(QScrollBar &bar)
{
    return bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The same bar twice, one drawn by a plain Fusion style and one by the
// keeping style over Fusion; each change is made to both.
struct TwoBars
{
    std::unique_ptr<QStyle> plainStyle{QStyleFactory::create(QStringLiteral("Fusion"))};
    ScrollBarStyle keeping{QStyleFactory::create(QStringLiteral("Fusion"))};
    QScrollBar plain{Qt::Vertical};
    QScrollBar kept{Qt::Vertical};

    TwoBars()
    {
        plain.setStyle(plainStyle.get());
        kept.setStyle(&keeping);
        both([](QScrollBar &bar) {
            bar.resize(16, 240);
            bar.setRange(0, 100);
            bar.setPageStep(20);
        });
    }
    void both(const std::function<void(QScrollBar &)> &change)
    {
        change(plain);
        change(kept);
    }
};

TEST(ScrollBarStyle, ABarLooksAsItsBaseDrawsItAlsoFromAKeptPicture)
{
    TwoBars bars;
    struct Step
    {
        const char *what;
        std::function<void(QScrollBar &)> change;
    };
    const Step steps[] = {
        {"at the top", [](QScrollBar &) {}},
        {"half way", [](QScrollBar &b) { b.setValue(50); }},
        {"at the top again", [](QScrollBar &b) { b.setValue(0); }},
        {"a longer range", [](QScrollBar &b) { b.setRange(0, 400); }},
        {"taller", [](QScrollBar &b) { b.resize(16, 300); }},
        {"disabled", [](QScrollBar &b) { b.setEnabled(false); }},
        {"enabled again", [](QScrollBar &b) { b.setEnabled(true); }},
        {"horizontal",
         [](QScrollBar &b) {
             b.setOrientation(Qt::Horizontal);
             b.resize(240, 16);
         }},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        bars.both(step.change);
        EXPECT_EQ(drawn(bars.kept), drawn(bars.plain));
    }
    EXPECT_GE(bars.keeping.copied(), 2) << "the top and the enabled bar were drawn before";
}

} // namespace
