// Draws the program's named pictures into PNG files, one per name, and writes
// the resource file that lists them. Run through scripts/draw-pictures; the
// output is committed, so a build never runs this.
//
// One flat style for every picture: a few plain colours, round line ends, a
// white glyph on a coloured tile for the toolbar, a coloured glyph on a
// transparent ground for buttons and legends.
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// RGB components of the one palette every picture draws with; kPaper is the near-white fill used
// for sheets, clock faces and panels.
const QColor kBlue(0x2F, 0x80, 0xED), kDarkBlue(0x1C, 0x5D, 0xB8), kGreen(0x27, 0xAE, 0x60),
    kDarkGreen(0x1E, 0x8A, 0x4C), kRed(0xE0, 0x4B, 0x4B), kDarkRed(0xB0, 0x33, 0x33),
    kOrange(0xF2, 0x99, 0x4A), kYellow(0xF2, 0xC9, 0x4C), kGrey(0x82, 0x82, 0x82),
    kLightGrey(0xD9, 0xDE, 0xE4), kDark(0x33, 0x3D, 0x4A), kPurple(0x7B, 0x4F, 0xD6), kTeal(0x20, 0xA3, 0xA8),
    kWhite(Qt::white), kPaper(0xFA, 0xFB, 0xFD);

using Draw = std::function<void(QPainter &, double s)>; // s: the picture's scale against 32 px

// A picture to render: name gives both the PNG file name and its resource entry, w and h the image
// size in pixels, and draw paints it in that image's pixel coordinates.
struct Picture
{
    const char *name;
    int w, h;
    Draw draw;
};

// Round caps and joins give every stroke rounded ends; a zero-length stroke such as drawPoint
// comes out as a round dot as wide as the pen.
QPen pen(const QColor &c, double width)
{
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Clears the pen so the disc has no outline; the brush stays set to the colour for whatever the
// caller paints next.
void fillCircle(QPainter &p, QPointF c, double r, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(c, r, r);
}

// A rounded square inset 1.5 px on each side of a 32 px image (29 x 29, corner radius 7), painted
// in fixed pixel coordinates.
void tile(QPainter &p, double s, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29).adjusted(0, 0, 0, 0).translated(0, 0), 7, 7);
    (void)s;
}

// A circle of radius 14.5 on the centre of a 32 px image, which leaves the same 1.5 px margin as
// the toolbar tile.
void disc(QPainter &p, double s, const QColor &colour)
{
    fillCircle(p, {16 * s, 16 * s}, 14.5 * s, colour);
}

// A person: head and shoulders, centred at x, standing on `base`.
void person(QPainter &p, double x, double base, double size, const QColor &colour)
{
    // The head is a circle of radius 0.22 size whose centre is 0.72 size above the base; the
    // shoulder curve peaks at 0.36 size (three quarters of its 0.48 control height), leaving a gap
    // under the head. For size 12 on base 15: head centre y 6.36, head bottom y 9, shoulders top y
    // 10.68 and 10.08 px wide.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QPointF(x, base - size * 0.72), size * 0.22, size * 0.22);
    QPainterPath body;
    body.moveTo(x - size * 0.42, base);
    body.cubicTo(x - size * 0.42, base - size * 0.48, x + size * 0.42, base - size * 0.48, x + size * 0.42,
                 base);
    body.closeSubpath();
    p.drawPath(body);
}

// The tick starts on the left edge 55% down, drops to the bottom at 38% of the width and rises to
// the top-right corner; the stroke reaches half a pen width beyond r.
void checkMark(QPainter &p, QRectF r, const QColor &colour, double width)
{
    p.setPen(pen(colour, width));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(r.left(), r.top() + r.height() * 0.55);
    path.lineTo(r.left() + r.width() * 0.38, r.bottom());
    path.lineTo(r.right(), r.top());
    p.drawPath(path);
}

// Two strokes of length 2 * half crossing at c.
void plus(QPainter &p, QPointF c, double half, const QColor &colour, double width)
{
    p.setPen(pen(colour, width));
    p.drawLine(QPointF(c.x() - half, c.y()), QPointF(c.x() + half, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - half), QPointF(c.x(), c.y() + half));
}

void minus(QPainter &p, QPointF c, double half, const QColor &colour, double width)
{
    p.setPen(pen(colour, width));
    p.drawLine(QPointF(c.x() - half, c.y()), QPointF(c.x() + half, c.y()));
}

// The diagonals of a square of half-side half around c.
void cross(QPainter &p, QPointF c, double half, const QColor &colour, double width)
{
    p.setPen(pen(colour, width));
    p.drawLine(QPointF(c.x() - half, c.y() - half), QPointF(c.x() + half, c.y() + half));
    p.drawLine(QPointF(c.x() - half, c.y() + half), QPointF(c.x() + half, c.y() - half));
}

// An arrow from `from` to `to` with an open head.
void arrow(QPainter &p, QPointF from, QPointF to, double head, const QColor &colour, double width)
{
    p.setPen(pen(colour, width));
    p.setBrush(Qt::NoBrush);
    p.drawLine(from, to);
    const double a = std::atan2(to.y() - from.y(), to.x() - from.x());
    const double spread = 0.65;
    p.drawLine(to, to - QPointF(std::cos(a - spread), std::sin(a - spread)) * head);
    p.drawLine(to, to - QPointF(std::cos(a + spread), std::sin(a + spread)) * head);
}

void centredText(QPainter &p, QRectF r, const QString &text, const QColor &colour, double px,
                 bool bold = true)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(std::max(1, int(std::lround(px))));
    f.setBold(bold);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
}

// A sheet of paper with a folded corner.
void sheet(QPainter &p, QRectF r, const QColor &line, const QColor &fill)
{
    // The folded corner cuts 30% of the width off the top right: the 19 px wide "file" sheet loses
    // a 5.7 px corner and gets an outline of 19/14, about 1.36 px (never under 1).
    const double fold = r.width() * 0.3;
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(pen(line, std::max(1.0, r.width() / 14)));
    p.setBrush(fill);
    p.drawPath(path);
    // These two lines draw the crease of the fold inside the cut corner.
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

// The corner radius equals the pen width; the flap starts 0.6 pen widths in from the top corners
// so it meets the inside of the outline, and its point reaches 58% of the way down.
void envelope(QPainter &p, QRectF r, const QColor &line, const QColor &fill, double width)
{
    p.setPen(pen(line, width));
    p.setBrush(fill);
    p.drawRoundedRect(r, width, width);
    QPainterPath flap;
    flap.moveTo(r.topLeft() + QPointF(width * 0.6, width * 0.6));
    flap.lineTo(r.center().x(), r.top() + r.height() * 0.58);
    flap.lineTo(r.topRight() + QPointF(-width * 0.6, width * 0.6));
    // The flap is an open path; clearing the brush keeps it from being filled.
    p.setBrush(Qt::NoBrush);
    p.drawPath(flap);
}

// The handle starts at c + 0.72 r on both axes, which is about 1.02 r from the centre, so it
// begins just on the rim; it runs 0.8 r further on each axis, down and to the right, at 1.5 times
// the ring's width.
void magnifier(QPainter &p, QPointF c, double r, const QColor &colour, double width)
{
    p.setPen(pen(colour, width));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
    const QPointF edge = c + QPointF(r * 0.72, r * 0.72);
    p.setPen(pen(colour, width * 1.5));
    p.drawLine(edge, edge + QPointF(r * 0.8, r * 0.8));
}

void gear(QPainter &p, QPointF c, double r, const QColor &colour, const QColor &hole)
{
    // The outline goes round in 16 steps of π/8, alternating between radius r (a tooth) and 0.76 r
    // (a gap); each step adds both of its end points, so the radial edges between tooth and gap
    // come out straight. With r = 5 the teeth reach 5 px and the gaps 3.8 px.
    QPainterPath path;
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        const double a0 = i * M_PI / teeth, a1 = (i + 1) * M_PI / teeth;
        const double rr = (i % 2 == 0) ? r : r * 0.76;
        const QPointF q0 = c + QPointF(std::cos(a0), std::sin(a0)) * rr;
        const QPointF q1 = c + QPointF(std::cos(a1), std::sin(a1)) * rr;
        if (i == 0)
            path.moveTo(q0);
        else
            path.lineTo(q0);
        path.lineTo(q1);
    }
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
    // The hole is painted in the given colour, not cut out, so callers pass the colour of the
    // ground behind the gear, as manageusers does with its tile colour.
    fillCircle(p, c, r * 0.34, hole);
}

void circularArrows(QPainter &p, QPointF c, double r, const QColor &colour, double width)
{
    p.setPen(pen(colour, width));
    p.setBrush(Qt::NoBrush);
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    // Qt arc angles are in sixteenths of a degree, counter-clockwise from three o'clock; two 125°
    // arcs starting at 20° and 200° leave two 55° gaps and end at 145° and 325°, where the heads
    // go.
    p.drawArc(box, 20 * 16, 125 * 16);
    p.drawArc(box, 200 * 16, 125 * 16);
    // Filled heads where the arcs end, pointing along the turn.
    const auto head = [&](double deg) {
        // y is negated because screen y grows downward while the arc angles turn
        // counter-clockwise; this keeps the point on the arc that drawArc drew.
        const double a = deg * M_PI / 180;
        const QPointF at = c + QPointF(std::cos(a), -std::sin(a)) * r;
        // along is the tangent in the direction of growing angle, so each head points the way its
        // arc runs, and out is the radial direction; the triangle's tip lies 1.6 widths along the
        // tangent and its base 1.5 widths either side across the arc.
        const QPointF along(-std::sin(a), -std::cos(a));
        const QPointF out(std::cos(a), -std::sin(a));
        QPolygonF tri;
        tri << at + along * (width * 1.6) << at + out * (width * 1.5) << at - out * (width * 1.5);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPolygon(tri);
    };
    head(145);
    head(325);
}

// The tail starts 1 px above the bottom edge so it overlaps the body; united merges both into one
// outline that fills as a single shape.
void speechBubble(QPainter &p, QRectF r, const QColor &fill)
{
    QPainterPath path;
    path.addRoundedRect(r, r.height() * 0.35, r.height() * 0.35);
    QPainterPath tail;
    tail.moveTo(r.left() + r.width() * 0.22, r.bottom() - 1);
    tail.lineTo(r.left() + r.width() * 0.12, r.bottom() + r.height() * 0.38);
    tail.lineTo(r.left() + r.width() * 0.45, r.bottom() - 1);
    tail.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path.united(tail));
}

// The program's own mark: a plume, a curved feather with a quill.
void plume(QPainter &p, QPointF base, double size, const QColor &colour, const QColor &vein)
{
    // The tip lies 0.62 size to the right of and one size above the base; two cubic curves, out to
    // the tip and back, close the feather, and the quill is a quadratic curve from just below and
    // left of the base to near the tip, drawn at size/16 but at least 1 px.
    QPainterPath path;
    const QPointF tip = base + QPointF(size * 0.62, -size);
    path.moveTo(base);
    path.cubicTo(base + QPointF(-size * 0.05, -size * 0.6), tip + QPointF(-size * 0.45, size * 0.1), tip);
    path.cubicTo(tip + QPointF(size * 0.05, size * 0.45), base + QPointF(size * 0.55, -size * 0.15), base);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
    p.setPen(pen(vein, std::max(1.0, size / 16)));
    p.setBrush(Qt::NoBrush);
    QPainterPath quill;
    quill.moveTo(base + QPointF(-size * 0.08, size * 0.1));
    quill.quadTo(base + QPointF(size * 0.2, -size * 0.45), tip + QPointF(-size * 0.06, size * 0.08));
    p.drawPath(quill);
}

// Both hands use the rim pen: one points straight up 0.6 r, the other right and slightly down; the
// face brush is still set, which lines ignore.
void clockFace(QPainter &p, QPointF c, double r, const QColor &rim, const QColor &face, double width)
{
    p.setPen(pen(rim, width));
    p.setBrush(face);
    p.drawEllipse(c, r, r);
    p.drawLine(c, c + QPointF(0, -r * 0.6));
    p.drawLine(c, c + QPointF(r * 0.45, r * 0.2));
}

// The stand hangs from the bottom centre: a neck 18% of the screen height long and a foot bar 40%
// of the screen width, 20% below.
void monitor(QPainter &p, QRectF screen, const QColor &frame, const QColor &glass, double width)
{
    p.setPen(pen(frame, width));
    p.setBrush(glass);
    p.drawRoundedRect(screen, width, width);
    const QPointF foot(screen.center().x(), screen.bottom());
    p.drawLine(foot, foot + QPointF(0, screen.height() * 0.18));
    p.drawLine(foot + QPointF(-screen.width() * 0.2, screen.height() * 0.2),
               foot + QPointF(screen.width() * 0.2, screen.height() * 0.2));
}

// Three overlapping ellipses give the puffs and the rectangle fills in a flat bottom; every offset
// scales with size.
void cloud(QPainter &p, QPointF c, double size, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(c + QPointF(-size * 0.3, size * 0.05), size * 0.28, size * 0.22);
    p.drawEllipse(c + QPointF(size * 0.02, -size * 0.1), size * 0.32, size * 0.3);
    p.drawEllipse(c + QPointF(size * 0.32, size * 0.06), size * 0.24, size * 0.2);
    p.drawRect(QRectF(c.x() - size * 0.3, c.y() + size * 0.02, size * 0.62, size * 0.24));
}

// The outline runs from the top point to shoulders 0.45 size to each side and 0.15 down, then
// curves in to a point one size below the top, so the shield is 0.9 size wide.
void shield(QPainter &p, QPointF top, double size, const QColor &colour)
{
    QPainterPath path;
    path.moveTo(top);
    path.lineTo(top + QPointF(size * 0.45, size * 0.15));
    path.cubicTo(top + QPointF(size * 0.45, size * 0.7), top + QPointF(size * 0.2, size * 0.9),
                 top + QPointF(0, size));
    path.cubicTo(top + QPointF(-size * 0.2, size * 0.9), top + QPointF(-size * 0.45, size * 0.7),
                 top + QPointF(-size * 0.45, size * 0.15));
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

// The light sits half the box height in from the right edge; three slots 5 px apart, starting 6 px
// from the left, span the middle 40% of the height, and their spacing does not scale with r.
void serverBox(QPainter &p, QRectF r, const QColor &body, const QColor &light)
{
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawRoundedRect(r, 3, 3);
    fillCircle(p, QPointF(r.right() - r.height() * 0.5, r.center().y()), r.height() * 0.16, light);
    p.setPen(pen(kLightGrey, 1.5));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(r.left() + 6 + i * 5, r.top() + r.height() * 0.3),
                   QPointF(r.left() + 6 + i * 5, r.bottom() - r.height() * 0.3));
}

// A warning sign: a yellow triangle with an exclamation mark, drawn for 32 px
// and scaled to `size`.
void warningSign(QPainter &p, QPointF origin, double size)
{
    // save and restore confine the translate and scale to this sign; the 32-unit drawing is scaled
    // by size/32, so at 16 px the 2.5 outline becomes 1.25 px.
    p.save();
    p.translate(origin);
    p.scale(size / 32, size / 32);
    QPainterPath tri;
    tri.moveTo(16, 3);
    tri.lineTo(30, 28);
    tri.lineTo(2, 28);
    tri.closeSubpath();
    p.setPen(pen(kOrange, 2.5));
    p.setBrush(kYellow);
    p.drawPath(tri);
    p.setPen(pen(kDark, 3.2));
    p.drawLine(QPointF(16, 11.5), QPointF(16, 19));
    // With the round-capped pen this point is a dot 3.2 units across.
    p.drawPoint(QPointF(16, 24));
    p.restore();
}

// ---------------------------------------------------------------- the set

std::vector<Picture> pictures()
{
    std::vector<Picture> all;
    // Collects each entry in order; main sorts the names before writing the resource file, so this
    // order does not reach it.
    const auto add = [&all](const char *name, int w, int h, Draw d) {
        all.push_back({name, w, h, std::move(d)});
    };

    // Toolbar: white glyphs on coloured tiles, 32 x 32.
    add("detailsicon", 32, 32, [](QPainter &p, double s) {
        // Four rows 4.5 px apart, at y 9.5, 14, 18.5 and 23, each a dot and a line.
        tile(p, s, kBlue);
        p.setPen(pen(kWhite, 2.4));
        for (int i = 0; i < 4; ++i) {
            p.drawPoint(QPointF(9, 9.5 + i * 4.5));
            p.drawLine(QPointF(13, 9.5 + i * 4.5), QPointF(23, 9.5 + i * 4.5));
        }
    });
    add("switchusers", 32, 32, [](QPainter &p, double s) {
        tile(p, s, kTeal);
        person(p, 11, 19, 12, kWhite);
        person(p, 21, 19, 12, kWhite);
        // The two arrows share a line but point opposite ways, giving one shaft with heads at both
        // ends.
        arrow(p, {9, 24}, {23, 24}, 3.2, kWhite, 1.8);
        arrow(p, {23, 24}, {9, 24}, 3.2, kWhite, 1.8);
    });
    add("manageusers", 32, 32, [](QPainter &p, double s) {
        tile(p, s, kPurple);
        // White at alpha 170 sets the back figure off behind the front one.
        person(p, 11, 22, 11, QColor(255, 255, 255, 170));
        person(p, 16, 26, 14, kWhite);
        gear(p, {24, 10}, 5, kWhite, kPurple);
    });
    add("SystemControlPanelicon", 32, 32, [](QPainter &p, double s) {
        tile(p, s, kDark);
        p.setPen(pen(kWhite, 2));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(9 + i * 7, 8), QPointF(9 + i * 7, 24));
        // The knob height of each of the three sliders, in slider order.
        const double knobs[] = {19, 11, 16};
        for (int i = 0; i < 3; ++i) {
            fillCircle(p, {9.0 + i * 7, knobs[i]}, 3.2, kOrange);
        }
    });
    add("activity", 32, 32, [](QPainter &p, double s) {
        tile(p, s, kRed);
        p.setPen(pen(kWhite, 2.4));
        p.setBrush(Qt::NoBrush);
        QPainterPath pulse;
        pulse.moveTo(5, 17);
        pulse.lineTo(10, 17);
        pulse.lineTo(13, 9);
        pulse.lineTo(17, 24);
        pulse.lineTo(20, 14);
        pulse.lineTo(22, 17);
        pulse.lineTo(27, 17);
        p.drawPath(pulse);
    });
    add("servicesnew", 32, 32, [](QPainter &p, double s) {
        tile(p, s, kOrange);
        // A wrench across a screwdriver.
        p.setPen(pen(kWhite, 3.2));
        p.drawLine(QPointF(10, 22), QPointF(20, 12));
        p.setPen(Qt::NoPen);
        p.setBrush(kWhite);
        p.drawEllipse(QPointF(21.5, 10.5), 4.6, 4.6);
        p.setBrush(kOrange);
        p.drawRect(QRectF(21, 5, 3, 6.5));
        p.setPen(pen(QColor(255, 255, 255, 190), 2.4));
        p.drawLine(QPointF(9, 9), QPointF(22, 22));
        p.setPen(pen(kDark, 3.6));
        p.drawLine(QPointF(21, 21), QPointF(24.5, 24.5));
    });
    add("support1", 32, 32, [](QPainter &p, double s) {
        tile(p, s, kGreen);
        // A life ring.
        p.setPen(pen(kWhite, 5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(16, 16), 8.5, 8.5);
        p.setPen(pen(kRed, 5));
        // Four red 50° arcs, starting at 20°, 110°, 200° and 290°, lie on the same circle as the
        // white ring (centre 16, radius 8.5) and paint over it.
        for (int i = 0; i < 4; ++i)
            p.drawArc(QRectF(7.5, 7.5, 17, 17), (20 + i * 90) * 16, 50 * 16);
    });
    add("SymbolsHelpicon", 32, 32, [](QPainter &p, double s) {
        tile(p, s, kDarkBlue);
        // The text box is one pixel shorter than the image, so the centred glyph sits half a pixel
        // higher.
        centredText(p, QRectF(0, 0, 32, 31), QStringLiteral("?"), kWhite, 22);
    });

    // Legend and side-panel marks, 16 x 16.
    add("enableuser1", 16, 16, [](QPainter &p, double) {
        person(p, 7, 15, 12, kDarkBlue);
        fillCircle(p, {12.5, 4.5}, 3.3, kGreen);
    });
    add("disableuser1", 16, 16, [](QPainter &p, double) {
        person(p, 7, 15, 12, kGrey);
        fillCircle(p, {12.5, 4.5}, 3.3, kRed);
        minus(p, {12.5, 4.5}, 1.6, kWhite, 1.3);
    });
    add("loginfail", 16, 16, [](QPainter &p, double) {
        person(p, 7, 15, 12, kGrey);
        fillCircle(p, {12.5, 4.5}, 3.4, kOrange);
        // The 7 x 8 box is centred on the status dot at (12.5, 4.5), so the "!" lands in the dot.
        centredText(p, QRectF(9, 0.5, 7, 8), QStringLiteral("!"), kWhite, 7);
    });
    add("on", 16, 16, [](QPainter &p, double) {
        fillCircle(p, {8, 8}, 6.5, kGreen);
        checkMark(p, QRectF(5, 5.5, 6, 5), kWhite, 1.7);
    });
    add("off", 16, 16, [](QPainter &p, double) {
        fillCircle(p, {8, 8}, 6.5, kRed);
        minus(p, {8, 8}, 3, kWhite, 1.9);
    });

    // Button icons, 32 x 32.
    add("check", 32, 32, [](QPainter &p, double) {
        disc(p, 1, kGreen);
        checkMark(p, QRectF(9, 10, 14, 11), kWhite, 3.4);
    });
    add("user", 32, 32, [](QPainter &p, double) {
        disc(p, 1, kLightGrey);
        person(p, 16, 28, 22, kBlue);
    });
    add("password", 32, 32, [](QPainter &p, double) {
        // A key.
        p.setPen(pen(kOrange, 3.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(10, 16), 5.5, 5.5);
        p.drawLine(QPointF(15.5, 16), QPointF(28, 16));
        p.drawLine(QPointF(24, 16), QPointF(24, 21));
        p.drawLine(QPointF(28, 16), QPointF(28, 20));
    });
    add("file", 32, 32, [](QPainter &p, double) {
        sheet(p, QRectF(6.5, 3.5, 19, 25), kBlue, kPaper);
        p.setPen(pen(kBlue, 1.6));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(10.5, 15 + i * 4), QPointF(21.5, 15 + i * 4));
    });
    add("remove", 32, 32, [](QPainter &p, double) {
        disc(p, 1, kRed);
        minus(p, {16, 16}, 7.5, kWhite, 3.6);
    });
    // The 32-unit sign is shifted down 1 px inside the 32 px image.
    add("warning32", 32, 32, [](QPainter &p, double) { warningSign(p, {0, 1}, 32); });
    add("reload", 32, 32, [](QPainter &p, double) { circularArrows(p, {16, 16}, 10, kGreen, 3.2); });
    add("add", 32, 32, [](QPainter &p, double) {
        disc(p, 1, kGreen);
        plus(p, {16, 16}, 7.5, kWhite, 3.6);
    });
    add("switchuser", 32, 32, [](QPainter &p, double) {
        person(p, 13, 29, 22, kBlue);
        arrow(p, {20, 7}, {29, 7}, 3.6, kGreen, 2.6);
        arrow(p, {29, 13}, {20, 13}, 3.6, kOrange, 2.6);
    });
    add("login", 32, 32, [](QPainter &p, double) {
        // An arrow going through a door.
        p.setPen(pen(kDark, 2.6));
        p.setBrush(kLightGrey);
        p.drawRoundedRect(QRectF(15, 4, 13, 24), 2, 2);
        // The door is drawn first so the arrow passes over its left edge.
        arrow(p, {3, 16}, {20, 16}, 5, kGreen, 3.4);
    });
    add("twitter_icon", 32, 32, [](QPainter &p, double) {
        disc(p, 1, kBlue);
        speechBubble(p, QRectF(8, 9, 16, 11), kWhite);
        p.setPen(pen(kBlue, 1.6));
        for (int i = 0; i < 3; ++i)
            p.drawPoint(QPointF(12.5 + i * 3.5, 14.5));
    });
    add("help1", 32, 32, [](QPainter &p, double) {
        disc(p, 1, kBlue);
        centredText(p, QRectF(0, 0, 32, 31), QStringLiteral("?"), kWhite, 21);
    });
    add("help21", 32, 32, [](QPainter &p, double) {
        // Two stacked circles leave a 2.5 px yellow ring around the blue disc.
        fillCircle(p, {16, 16}, 15, kYellow);
        fillCircle(p, {16, 16}, 12.5, kDarkBlue);
        centredText(p, QRectF(0, 0, 32, 31), QStringLiteral("?"), kWhite, 21);
    });
    add("home", 32, 32, [](QPainter &p, double) {
        // The roof is an open path stroked with no brush, so only its two slopes show.
        QPainterPath roof;
        roof.moveTo(3, 16);
        roof.lineTo(16, 4);
        roof.lineTo(29, 16);
        p.setPen(pen(kRed, 3.4));
        p.setBrush(Qt::NoBrush);
        p.drawPath(roof);
        p.setPen(pen(kDarkBlue, 2.6));
        p.setBrush(kPaper);
        p.drawRect(QRectF(8, 15, 16, 13));
        p.setBrush(kDarkBlue);
        p.drawRect(QRectF(14, 20, 4, 8));
    });
    add("left1", 32, 32, [](QPainter &p, double) {
        disc(p, 1, kBlue);
        arrow(p, {24, 16}, {8.5, 16}, 7, kWhite, 3.4);
    });
    add("right1", 32, 32, [](QPainter &p, double) {
        disc(p, 1, kBlue);
        arrow(p, {8, 16}, {23.5, 16}, 7, kWhite, 3.4);
    });
    add("mail", 32, 32, [](QPainter &p, double) { envelope(p, QRectF(3, 7, 26, 18), kBlue, kPaper, 2.4); });

    // Illustrations.
    add("systemtray", 340, 45, [](QPainter &p, double) {
        // A task bar's notification area with the program's icon among others.
        p.setPen(Qt::NoPen);
        p.setBrush(kDark);
        p.drawRoundedRect(QRectF(0, 6, 340, 33), 4, 4);
        const QColor others[] = {kGrey, kTeal, kGrey, kOrange};
        for (int i = 0; i < 4; ++i)
            fillCircle(p, {22.0 + i * 30, 22.5}, 7, others[i]);
        p.setBrush(QColor(255, 255, 255, 40));
        // The translucent highlight spans x 136 to 166, behind the mark drawn next.
        p.drawRoundedRect(QRectF(136, 9, 30, 27), 4, 4);
        plume(p, {144, 31}, 18, kWhite, kPurple);
        // Passing false draws the time in normal weight.
        centredText(p, QRectF(180, 6, 150, 33), QStringLiteral("12:00"), kWhite, 15, false);
    });
    add("logo1", 184, 39, [](QPainter &p, double) {
        plume(p, {10, 34}, 30, kPurple, kWhite);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(26);
        f.setBold(true);
        p.setFont(f);
        p.setPen(kDarkBlue);
        // The word is left-aligned after the mark and centred in the top 30 px of the 39 px image.
        p.drawText(QRectF(36, 0, 148, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Plumora"));
    });
    add("mpp", 148, 104, [](QPainter &p, double) {
        // Private proxies: a stack of servers behind a shield.
        p.setPen(Qt::NoPen);
        p.setBrush(kPaper);
        p.drawRoundedRect(QRectF(0.5, 0.5, 147, 103), 8, 8);
        for (int i = 0; i < 3; ++i)
            serverBox(p, QRectF(14, 16 + i * 26, 76, 20), kDark, kGreen);
        shield(p, {112, 20}, 62, kBlue);
        checkMark(p, QRectF(102, 42, 20, 16), kWhite, 4.5);
    });
    add("vps", 176, 142, [](QPainter &p, double) {
        // A desktop reached through the cloud.
        p.setPen(Qt::NoPen);
        p.setBrush(kPaper);
        p.drawRoundedRect(QRectF(0.5, 0.5, 175, 141), 8, 8);
        cloud(p, {88, 34}, 70, kBlue);
        monitor(p, QRectF(42, 62, 92, 56), kDark, kLightGrey, 4);
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawRect(QRectF(48, 68, 80, 8));
        p.setPen(pen(kGreen, 3));
        // A green line joins the cloud to the monitor.
        p.drawLine(QPointF(88, 48), QPointF(88, 60));
    });

    // Pictures of the work pages and list rows.
    add("on1", 32, 32, [](QPainter &p, double) {
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        // The knob sits at the right end of the track for "on1" and at the left end for "off1".
        p.drawRoundedRect(QRectF(2, 9, 28, 14), 7, 7);
        fillCircle(p, {23, 16}, 5.2, kWhite);
    });
    add("off1", 32, 32, [](QPainter &p, double) {
        p.setPen(Qt::NoPen);
        p.setBrush(kGrey);
        p.drawRoundedRect(QRectF(2, 9, 28, 14), 7, 7);
        fillCircle(p, {9, 16}, 5.2, kWhite);
    });
    add("search", 32, 32, [](QPainter &p, double) { magnifier(p, {13, 13}, 8, kBlue, 3); });
    add("stop", 32, 32, [](QPainter &p, double) {
        QPainterPath oct;
        for (int i = 0; i < 8; ++i) {
            // Vertices at 22.5° plus multiples of 45°, radius 14, put flat edges at the top,
            // bottom and sides.
            const double a = (22.5 + i * 45) * M_PI / 180;
            const QPointF q(16 + 14 * std::cos(a), 16 + 14 * std::sin(a));
            i == 0 ? oct.moveTo(q) : oct.lineTo(q);
        }
        oct.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        p.drawPath(oct);
        p.setBrush(kWhite);
        p.drawRect(QRectF(9, 14, 14, 4));
    });
    add("cancel", 16, 16, [](QPainter &p, double) {
        fillCircle(p, {8, 8}, 7, kRed);
        cross(p, {8, 8}, 3, kWhite, 1.9);
    });
    add("import", 32, 32, [](QPainter &p, double) {
        sheet(p, QRectF(11, 3.5, 17, 24), kGrey, kPaper);
        arrow(p, {2, 16}, {17, 16}, 5, kGreen, 3.2);
    });
    add("export", 32, 32, [](QPainter &p, double) {
        sheet(p, QRectF(3, 3.5, 17, 24), kGrey, kPaper);
        arrow(p, {13, 16}, {29, 16}, 5, kBlue, 3.2);
    });
    add("csv", 32, 32, [](QPainter &p, double) {
        sheet(p, QRectF(5.5, 2.5, 21, 27), kGreen, kPaper);
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawRoundedRect(QRectF(2, 14, 25, 11), 2, 2);
        // The label band starts at x 2, left of the sheet at 5.5, so it overhangs the sheet's
        // edge.
        centredText(p, QRectF(2, 14, 25, 11), QStringLiteral("CSV"), kWhite, 8.5);
    });
    add("add1", 16, 16, [](QPainter &p, double) {
        fillCircle(p, {8, 8}, 7, kGreen);
        plus(p, {8, 8}, 3.6, kWhite, 2);
    });
    add("remove1", 16, 16, [](QPainter &p, double) {
        fillCircle(p, {8, 8}, 7, kRed);
        minus(p, {8, 8}, 3.6, kWhite, 2);
    });
    add("link", 16, 16, [](QPainter &p, double) {
        p.setPen(pen(kBlue, 1.8));
        p.setBrush(Qt::NoBrush);
        // The rotation by -45° about the centre is undone by restore; the two links overlap by 1
        // px at the centre.
        p.save();
        p.translate(8, 8);
        p.rotate(-45);
        p.drawRoundedRect(QRectF(-7.5, -2.6, 8, 5.2), 2.6, 2.6);
        p.drawRoundedRect(QRectF(-0.5, -2.6, 8, 5.2), 2.6, 2.6);
        p.restore();
    });
    add("musicnote", 16, 16, [](QPainter &p, double) {
        p.setPen(pen(kPurple, 1.6));
        p.drawLine(QPointF(6.5, 12), QPointF(6.5, 2.5));
        p.drawLine(QPointF(13, 10.5), QPointF(13, 1.5));
        p.setPen(pen(kPurple, 2.4));
        // A thicker stroke joins the two stems as the beam.
        p.drawLine(QPointF(6.5, 2.5), QPointF(13, 1.5));
        p.setPen(Qt::NoPen);
        p.setBrush(kPurple);
        p.drawEllipse(QPointF(4.5, 12.5), 2.6, 2.1);
        p.drawEllipse(QPointF(11, 11), 2.6, 2.1);
    });
    add("face", 16, 16, [](QPainter &p, double) {
        fillCircle(p, {8, 8}, 7, kYellow);
        fillCircle(p, {5.6, 6.2}, 1.1, kDark);
        fillCircle(p, {10.4, 6.2}, 1.1, kDark);
        p.setPen(pen(kDark, 1.3));
        p.setBrush(Qt::NoBrush);
        // The smile starts at 200° and sweeps 140° counter-clockwise through the bottom of the
        // face.
        p.drawArc(QRectF(4.5, 5, 7, 6), 200 * 16, 140 * 16);
    });
    add("history", 16, 16, [](QPainter &p, double) { clockFace(p, {8, 8}, 6.3, kDarkBlue, kPaper, 1.5); });
    add("dice", 32, 32, [](QPainter &p, double) {
        p.setPen(pen(kDark, 2));
        p.setBrush(kPaper);
        p.drawRoundedRect(QRectF(4, 4, 24, 24), 5, 5);
        // Five pips, the face of a five.
        const QPointF pips[] = {{10, 10}, {22, 10}, {16, 16}, {10, 22}, {22, 22}};
        for (const QPointF &q : pips)
            fillCircle(p, q, 2.3, kRed);
    });
    add("tweet", 32, 32, [](QPainter &p, double) {
        speechBubble(p, QRectF(3, 5, 26, 17), kBlue);
        plume(p, {11, 20}, 13, kWhite, kBlue);
    });
    add("rss", 32, 32, [](QPainter &p, double) {
        p.setPen(Qt::NoPen);
        p.setBrush(kOrange);
        p.drawRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
        fillCircle(p, {9.5, 22.5}, 2.8, kWhite);
        p.setPen(pen(kWhite, 3));
        p.setBrush(Qt::NoBrush);
        // Both arcs cover the quarter from 0° to 90° of circles centred on the dot at (9.5, 22.5),
        // with radii 12.5 and 19.5.
        p.drawArc(QRectF(-3, 10, 25, 25), 0, 90 * 16);
        p.drawArc(QRectF(-10, 3, 39, 39), 0, 90 * 16);
    });
    add("filter", 32, 32, [](QPainter &p, double) {
        QPainterPath funnel;
        funnel.moveTo(4, 5);
        funnel.lineTo(28, 5);
        funnel.lineTo(19, 16);
        funnel.lineTo(19, 26);
        funnel.lineTo(13, 29);
        funnel.lineTo(13, 16);
        funnel.closeSubpath();
        p.setPen(pen(kDarkBlue, 2));
        p.setBrush(kBlue);
        p.drawPath(funnel);
    });
    add("later", 32, 32, [](QPainter &p, double) {
        clockFace(p, {14, 16}, 11, kTeal, kPaper, 2.8);
        // A plus badge over the lower right of the clock.
        fillCircle(p, {25, 24}, 6, kGreen);
        plus(p, {25, 24}, 3, kWhite, 2);
    });
    add("later16", 16, 16, [](QPainter &p, double) { clockFace(p, {8, 8}, 6.3, kTeal, kPaper, 1.6); });
    add("twitterbird16x16", 16, 16, [](QPainter &p, double) {
        fillCircle(p, {8, 8}, 7.5, kBlue);
        plus(p, {8, 8}, 3.6, kWhite, 2);
    });
    add("whitelist", 16, 16, [](QPainter &p, double) {
        sheet(p, QRectF(2.5, 1.5, 10, 13), kGrey, kPaper);
        // The tick reaches past the sheet's right edge.
        checkMark(p, QRectF(6, 8, 9, 7), kGreen, 2.2);
    });
    add("blacklist", 16, 16, [](QPainter &p, double) {
        sheet(p, QRectF(2.5, 1.5, 10, 13), kDark, kGrey);
        fillCircle(p, {11.5, 11.5}, 4.2, kRed);
        minus(p, {11.5, 11.5}, 2.4, kWhite, 1.6);
    });
    add("checksmall", 16, 16,
        [](QPainter &p, double) { checkMark(p, QRectF(2.5, 4, 11, 8.5), kGreen, 2.6); });
    add("nopic", 48, 48, [](QPainter &p, double) {
        p.setPen(Qt::NoPen);
        p.setBrush(kLightGrey);
        // Unlike the glyphs, this picture covers its whole 48 px square.
        p.drawRect(QRectF(0, 0, 48, 48));
        person(p, 24, 48, 40, kWhite);
    });
    add("warning", 48, 46, [](QPainter &p, double) { warningSign(p, {0, 0}, 48); });
    add("warn", 16, 16, [](QPainter &p, double) { warningSign(p, {0, 0.5}, 16); });
    add("down", 32, 32, [](QPainter &p, double) {
        disc(p, 1, kGreen);
        arrow(p, {16, 7}, {16, 24}, 7, kWhite, 3.4);
    });
    add("tweettrans", 130, 107, [](QPainter &p, double) {
        // Blue at alpha 200 makes the bubble slightly see-through.
        speechBubble(p, QRectF(8, 10, 114, 68), QColor(0x2F, 0x80, 0xED, 200));
        plume(p, {40, 70}, 54, kWhite, kBlue);
    });
    return all;
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform is forced whatever the environment says, so the pictures render
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application exists before the usage check and before any painting, because fonts and
    // text drawing need a QGuiApplication.
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: draw-pictures <picture folder> <resource file>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QStringList names;
    for (const Picture &pic : pictures()) {
        // The image starts transparent, so only what the picture paints is opaque.
        QImage image(pic.w, pic.h, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // Scale 1.0: each picture draws directly in its own pixel coordinates.
        pic.draw(painter, 1.0);
        // Painting must end before the image is saved.
        painter.end();
        // The folder is not created here; if it is missing the save fails and the program exits
        // with 1.
        const QString file = out.filePath(QString::fromLatin1(pic.name) + QStringLiteral(".png"));
        if (!image.save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        names.append(QString::fromLatin1(pic.name));
    }
    // Sorting gives the resource file the same order however the pictures are listed.
    names.sort();
    QFile qrc(QString::fromLocal8Bit(argv[2]));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    QTextStream ts(&qrc);
    ts << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
    for (const QString &name : names)
        ts << "    <file>pictures/" << name << ".png</file>\n";
    ts << "</qresource>\n</RCC>\n";
    std::printf("%lld pictures written\n", static_cast<long long>(names.size()));
    return 0;
}
