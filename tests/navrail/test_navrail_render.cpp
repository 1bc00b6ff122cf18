// The control drawn to an image and compared with the committed reference.
#include "navrailfixture.h"
#include "support/pixels.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

namespace {

// A round 16 x 16 switch icon drawn here, in the given colour.
QPixmap switchIcon(const QColor &color)
{
    QPixmap icon(16, 16);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(color.darker(150));
    painter.setBrush(color);
    painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    return icon;
}

QString referencePath()
{
    return QDir::cleanPath(QStringLiteral(PLUMORA_TEST_DATA_DIR "/../navrail/data/navrail_reference.png"));
}

QString artefactPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("navrail_render.png"));
}

// Share of pixels whose colour differs by more than threshold in any channel.
double differingShare(const QImage &a, const QImage &b, int threshold)
{
    return double(differingPixels(a, b, threshold)) / (double(a.width()) * a.height());
}

using NavrailRenderTest = NavrailFixture;

TEST_F(NavrailRenderTest, MatchesTheReferencePicture)
{
    const QPixmap on = switchIcon(QColor(0x3CB043));
    const QPixmap off = switchIcon(QColor(0xD03030));

    auto account = factory->CreateCategory(QStringLiteral("Account"), false);
    account->AddNode(factory->CreateNode(QStringLiteral("Settings"), QPixmap()));
    control->AddCategory(account);

    auto follow = addCategory(QStringLiteral("Follow / Follow Back"), true,
                              {QStringLiteral("Follow Back List"), QStringLiteral("Tweet Search"),
                               QStringLiteral("Followers of a User with a long name")});
    auto disabled = factory->CreateNode(QStringLiteral("Disabled"), QPixmap());
    disabled->setEnabled(false);
    follow->AddNode(disabled);
    auto caption = factory->CreateNode(QStringLiteral("Coloured caption"), 2);
    caption->setHasTextColor(true);
    caption->setTextColor(QColor(0x8B0000));
    caption->setFontBold(true);
    follow->AddNode(caption);

    auto tweets = factory->CreateCategory(QStringLiteral("Tweets"), true);
    tweets->AddNode(factory->CreateNode(QStringLiteral("Tweets"), off));
    tweets->AddNode(factory->CreateNode(QStringLiteral("RSS Feed"), on));
    tweets->AddNode(factory->CreateNode(QStringLiteral("Re-Tweets"), off));
    tweets->AddNode(factory->CreateNode(QStringLiteral("Thank You Message"), on));
    control->AddCategory(tweets);

    control->setOS9BackColorStyle(1);
    control->setOS9BackColor(QColor(0x69A6E3));
    control->setDrawBorder(true);
    widget->resize(220, 260);
    showAndPaint();
    ASSERT_TRUE(control->ScrollBarNeeded());

    // The pointer over the first node of the second category: the hover look.
    // It comes there from the host window off the control: a move to where
    // the pointer already stands (an earlier run in this process left it
    // there) reaches no one.
    QTest::mouseMove(host.get(), QPoint(250, 300));
    recorder.take();
    QTest::mouseMove(widget, QPoint(60, 10 + 23 + 8 + 25 + 2));
    ASSERT_EQ(recorder.take(), QStringList{QStringLiteral("NodeMouseEnter Follow Back List")});

    const QImage rendered = widget->grab().toImage();
    ASSERT_EQ(rendered.size(), QSize(220, 260));
    EXPECT_TRUE(rendered.save(artefactPath())) << artefactPath().toStdString();

    const QImage reference(referencePath());
    ASSERT_FALSE(reference.isNull()) << "no reference at " << referencePath().toStdString()
                                     << "; the render is at " << artefactPath().toStdString();
    ASSERT_EQ(reference.size(), rendered.size());
    // Glyph edges may differ a little between font builds; layout, colours
    // and the scroll bar must not.
    EXPECT_LE(differingShare(rendered, reference, 48), 0.003) << "render at " << artefactPath().toStdString();
}

} // namespace
