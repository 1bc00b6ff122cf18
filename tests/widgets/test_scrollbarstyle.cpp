// The style that keeps scroll bars as drawn: a bar looks as its base style
// draws it in every state, also when its picture was kept from before.
#include "platform/widgets/scrollbarstyle.h"
#include "support/pixels.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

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

// A bar drawn onto an image of `ratio` at 5, 7, as a widget there draws it
// (the painter moved there and clipped to the bar, the bar at its own
// origin): a place that falls between device pixels at ratios such as 1.25
// and 1.5 (6.25, 8.75 at 1.25).
QImage drawnAt(const QStyle &style, const QStyleOptionSlider &bar, qreal ratio)
{
    const QPoint at(5, 7);
    QImage image((bar.rect.size() + QSize(2 * at.x(), 2 * at.y())) * ratio,
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(at);
    painter.setClipRect(bar.rect);
    style.drawComplexControl(QStyle::CC_ScrollBar, &bar, &painter);
    painter.end();
    image.setDevicePixelRatio(1);
    return image;
}

// At every ratio, and at a place between device pixels, the kept picture is
// pixel for pixel what the base style draws there, the first time and when
// it is copied.
TEST(ScrollBarStyle, ABarLooksAsItsBaseDrawsItAtEveryRatio)
{
    const std::unique_ptr<QStyle> plain{QStyleFactory::create(QStringLiteral("Fusion"))};
    ScrollBarStyle keeping{QStyleFactory::create(QStringLiteral("Fusion"))};
    QStyleOptionSlider bar;
    bar.rect = QRect(0, 0, 16, 240);
    bar.state = QStyle::State_Enabled;
    bar.subControls = QStyle::SC_All;
    bar.orientation = Qt::Vertical;
    bar.minimum = 0;
    bar.maximum = 100;
    bar.pageStep = 20;
    bar.singleStep = 1;
    bar.sliderPosition = bar.sliderValue = 30;
    bar.palette = QApplication::palette();
    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0}) {
        for (const char *pass : {"drawn", "copied"}) {
            SCOPED_TRACE(testing::Message() << "ratio " << ratio << ", " << pass);
            EXPECT_EQ(differingPixels(drawnAt(keeping, bar, ratio), drawnAt(*plain, bar, ratio)), 0);
        }
    }
    EXPECT_EQ(keeping.copied(), 4);
}

// A widget rendered into an image of another ratio than its screen's gets
// its bar drawn at the image's ratio: as sharp as the base style draws it
// onto such an image, not a picture of the screen's ratio scaled up.
TEST(ScrollBarStyle, ABarRenderedIntoAnImageIsDrawnAtTheImagesRatio)
{
    struct Bar : QScrollBar
    {
        using QScrollBar::initStyleOption;
    };
    const std::unique_ptr<QStyle> plain{QStyleFactory::create(QStringLiteral("Fusion"))};
    ScrollBarStyle keeping{QStyleFactory::create(QStringLiteral("Fusion"))};
    Bar bar;
    bar.setStyle(&keeping);
    bar.resize(16, 240);
    bar.setRange(0, 100);
    bar.setPageStep(20);
    bar.setValue(30);
    QStyleOptionSlider option;
    bar.initStyleOption(&option);
    option.subControls = QStyle::SC_All; // as the bar's paint asks
    for (const qreal ratio : {1.25, 2.0}) {
        for (const char *pass : {"drawn", "copied"}) {
            SCOPED_TRACE(testing::Message() << "ratio " << ratio << ", " << pass);
            QImage image((bar.size() + QSize(10, 14)) * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::white);
            bar.render(&image, QPoint(5, 7), QRegion(), QWidget::DrawChildren);
            image.setDevicePixelRatio(1);
            EXPECT_EQ(differingPixels(image, drawnAt(*plain, option, ratio)), 0);
        }
    }
    EXPECT_EQ(keeping.copied(), 2);
}

} // namespace

namespace {
bool imagePluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}
} // namespace

// The toolbar and menu bar extension arrows are the base style's pictures,
// in each direction and size, read without loading an image-format plug-in.
TEST(ScrollBarStyle, ExtensionArrowsAreTheBasesPicturesReadWithoutPlugins)
{
    if (imagePluginLoaded())
        GTEST_SKIP() << "an earlier test of this process loaded an image-format plug-in";
    std::unique_ptr<QStyle> plainStyle{QStyleFactory::create(QStringLiteral("Fusion"))};
    ScrollBarStyle keeping{QStyleFactory::create(QStringLiteral("Fusion"))};
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;
    struct Case
    {
        QStyle::StandardPixmap icon;
        const QStyleOption *option;
        QIcon kept;
    };
    std::vector<Case> cases;
    for (const auto icon :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton})
        for (const QStyleOption *option : std::initializer_list<const QStyleOption *>{nullptr, &rightToLeft})
            cases.push_back({icon, option, keeping.standardIcon(icon, option)});
    EXPECT_FALSE(imagePluginLoaded());
    // The plain style's reads may load them.
    for (const Case &c : cases) {
        const QIcon plain = plainStyle->standardIcon(c.icon, c.option);
        ASSERT_EQ(c.kept.availableSizes(), plain.availableSizes()) << c.icon;
        for (const QSize size : plain.availableSizes())
            EXPECT_EQ(c.kept.pixmap(size).toImage(), plain.pixmap(size).toImage())
                << c.icon << " " << size.width();
    }
}
