/*
 * Supplies a square image for a command number. Commands listed in kStandardIcons take a theme
 * icon by their standard name, falling back to a PNG in the bundled command_icons resource. Every
 * other command is painted by Draw on a 24 by 24 grid scaled to the requested size, and a command
 * that Draw does not know gives a fully transparent image. The helpers share one painter, so each
 * sets its own pen, and its brush where it fills, before drawing.
 */
#include "shell/ui/command_glyphs.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

// Q_INIT_RESOURCE cannot be used inside a namespace, so this global wrapper registers the bundled
// icons.
static void InitCommandIcons() { Q_INIT_RESOURCE(command_icons); }

namespace lum {

namespace {

// Pairs a command number with a standard icon name; CommandIconName takes the first matching
// entry.
struct TStandardIcon {
    int command;
    const char* name;
};

// Standard names of the desktop's icon naming scheme.
constexpr TStandardIcon kStandardIcons[] = {
    {1, "document-new"},      {4, "document-open"},   {6, "document-save"},
    {9, "window-close"},      {11, "document-print"}, {12, "document-print-preview"},
    {13, "application-exit"}, {16, "edit-cut"},       {17, "edit-copy"},
    {18, "edit-paste"},       {19, "edit-delete"},    {22, "zoom-in"},
    {23, "zoom-out"},         {34, "help-contents"},
};

// The drawings work on a 24 x 24 grid, scaled to the size asked for.
const QColor kInk(46, 52, 54);
const QColor kPaper(250, 250, 247);
const QColor kBlue(52, 101, 164);
const QColor kGreen(78, 154, 6);
const QColor kRed(204, 0, 0);
const QColor kYellow(237, 212, 0);
const QColor kGrey(136, 138, 133);

// Draws a paper-filled rectangle with a one-unit ink outline, used as a page under other parts of
// a glyph.
void Page(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(r);
}

// Draws count grey lines, step apart, from top down: Lines(p, 6, 15, 9, 4, 3) draws at y 9, 12, 15
// and 18, from x 6 to 15.
void Lines(QPainter& p, qreal left, qreal right, qreal top, int count, qreal step)
{
    p.setPen(QPen(kGrey, 1));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(left, top + i * step), QPointF(right, top + i * step));
}

void Disk(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(kBlue);
    p.drawRect(r);
    p.setBrush(kPaper);
    // The label area is inset 3 on each side and 40% of the height tall, so for {2, 2, 15, 15} it
    // starts at x 5, is 9 wide and is 6 high.
    p.drawRect(QRectF(r.left() + 3, r.top(), r.width() - 6, r.height() * 0.4));
    p.setBrush(kGrey);
    // The bottom shutter is inset 4 on each side, 35% of the height tall, and ends at the bottom
    // edge.
    p.drawRect(QRectF(r.left() + 4, r.bottom() - r.height() * 0.35, r.width() - 8, r.height() * 0.35));
}

void Window(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(r);
    p.setBrush(kBlue);
    // A blue title strip 3 units high runs along the top edge.
    p.drawRect(QRectF(r.left(), r.top(), r.width(), 3));
}

void Cross(QPainter& p, const QPointF& c, qreal half, const QColor& color)
{
    // half is the distance from the centre to each end on both axes, so a half of 3 gives a 6 by 6
    // cross.
    p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-half, -half), c + QPointF(half, half));
    p.drawLine(c + QPointF(-half, half), c + QPointF(half, -half));
}

void CurvedArrow(QPainter& p, bool left)
{
    QPainterPath path;
    const qreal s = left ? 1 : -1;
    // Mirrors x about 12 for redo: with left false, x(18) becomes 6, so the same path points the
    // other way.
    const auto x = [s](qreal v) { return 12 + s * (v - 12); };
    path.moveTo(x(18), 18);
    path.cubicTo(x(20), 10, x(12), 5, x(6), 9);
    p.setPen(QPen(kBlue, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    QPolygonF head;
    head << QPointF(x(3), 6) << QPointF(x(9), 5) << QPointF(x(7), 12);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawPolygon(head);
}

void Stack(QPainter& p, bool frontOnTop)
{
    // Two 12-unit squares are offset by 6 in each direction, so they overlap in a 6 by 6 corner.
    const QRectF back(3, 3, 12, 12);
    const QRectF front(9, 9, 12, 12);
    const auto draw = [&p](const QRectF& r, const QColor& fill) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(fill);
        p.drawRect(r);
    };
    // The square that moves is the blue one: on top, or under the other.
    if (frontOnTop) {
        draw(back, kPaper);
        draw(front, kBlue);
    } else {
        draw(front, kBlue);
        draw(back, kPaper);
    }
}

void Gear(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kGrey);
    // Drawing around the grid centre lets each rotate turn the next tooth into place, and eight
    // 45-degree turns make a full circle.
    p.translate(12, 12);
    for (int i = 0; i < 8; ++i) {
        // Each tooth runs from radius 6 to 11, partly under the body of radius 7.5 that is drawn
        // afterwards.
        p.drawRect(QRectF(-2, -11, 4, 5));
        p.rotate(45);
    }
    p.setPen(QPen(kInk, 1));
    p.drawEllipse(QPointF(0, 0), 7.5, 7.5);
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(0, 0), 3, 3);
    // resetTransform clears the translation, the rotation and the scale set in CommandGlyph; case
    // 28 draws nothing after Gear.
    p.resetTransform();
}

void Star(QPainter& p, const QPointF& c, qreal outer)
{
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        // Even points lie on the outer radius and odd points on 0.45 of it, alternating tips and
        // inner corners.
        const qreal r = i % 2 ? outer * 0.45 : outer;
        // The points start straight up and step 36 degrees, so ten points make five tips.
        const qreal a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        star << c + QPointF(r * std::cos(a), r * std::sin(a));
    }
    p.setPen(QPen(kInk.lighter(150), 0.8));
    p.setBrush(kYellow);
    p.drawPolygon(star);
}

// The drawn glyphs, one per command without a standard icon.
void Draw(int command, QPainter& p)
{
    switch (command) {
    case 2:  // new data module: a database
        p.setPen(QPen(kInk, 1));
        p.setBrush(kYellow.darker(110));
        p.drawRect(QRectF(5, 6, 14, 13));
        p.drawEllipse(QRectF(5, 15, 14, 6));
        p.setPen(Qt::NoPen);
        // A penless fill inside the body covers the rectangle's top edge and the upper arc of the
        // bottom ellipse, so only the sides and the lower curve stay outlined.
        p.drawRect(QRectF(5.5, 6, 13, 12));
        p.setPen(QPen(kInk, 1));
        p.drawEllipse(QRectF(5, 3, 14, 6));
        Star(p, {19, 19}, 5);
        break;
    case 3:  // wizard: a wand with a spark
        p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 20), QPointF(15, 9));
        Star(p, {17, 7}, 6);
        break;
    case 5:  // reopen: a folder and a turning arrow
        p.setPen(QPen(kInk, 1));
        p.setBrush(kYellow.darker(115));
        p.drawRect(QRectF(2, 8, 15, 12));
        p.drawRect(QRectF(2, 6, 6, 2));
        p.setPen(QPen(kGreen, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt arc angles are in sixteenths of a degree, so the arc starts at the top and sweeps 270
        // degrees counterclockwise.
        p.drawArc(QRectF(11, 4, 10, 10), 90 * 16, 270 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        // The arrowhead sits at the arc's start near (16, 4), with its tip pointing right.
        p.drawPolygon(QPolygonF({QPointF(14, 1), QPointF(18, 4), QPointF(14, 7)}));
        break;
    case 7:  // save as: a disk and a pen
        Disk(p, {2, 2, 15, 15});
        p.setPen(QPen(kRed, 3, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(12, 21), QPointF(21, 12));
        p.setPen(QPen(kInk, 1));
        p.drawLine(QPointF(10, 23), QPointF(12, 21));
        break;
    case 8:  // save all: two disks
        Disk(p, {8, 2, 14, 14});
        // The second disk is drawn last, so it covers the first.
        Disk(p, {2, 8, 14, 14});
        break;
    case 10:  // close all: two windows, each crossed
        Window(p, {7, 2, 15, 13});
        Window(p, {2, 9, 15, 13});
        Cross(p, {9.5, 16.5}, 3, kRed);
        break;
    case 14: CurvedArrow(p, true); break;   // undo
    case 15: CurvedArrow(p, false); break;  // redo
    case 20: Stack(p, false); break;        // send to back
    case 21: Stack(p, true); break;         // bring to front
    case 24:                                // tables: a grid of rows
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        p.drawRect(QRectF(2, 4, 20, 16));
        p.setBrush(kBlue);
        p.drawRect(QRectF(2, 4, 20, 4));
        // The column and row lines use the ink pen set at the start of this case.
        p.drawLine(QPointF(9, 4), QPointF(9, 20));
        p.drawLine(QPointF(15, 4), QPointF(15, 20));
        p.drawLine(QPointF(2, 12), QPointF(22, 12));
        p.drawLine(QPointF(2, 16), QPointF(22, 16));
        break;
    case 25:  // window list: windows in a row behind each other
        Window(p, {10, 2, 12, 10});
        Window(p, {6, 7, 12, 10});
        Window(p, {2, 12, 12, 10});
        break;
    case 26:  // alignment: bars lined up on a left edge
        p.setPen(QPen(kInk, 1.5));
        p.drawLine(QPointF(4, 2), QPointF(4, 22));
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawRect(QRectF(5, 5, 14, 4));
        p.drawRect(QRectF(5, 11, 9, 4));
        p.drawRect(QRectF(5, 17, 16, 4));
        break;
    case 27:  // report manager: pages listed
        Page(p, {7, 2, 14, 17});
        Page(p, {3, 5, 14, 17});
        Lines(p, 6, 15, 9, 4, 3);
        break;
    case 28: Gear(p); break;  // configuration
    case 29:                  // speed bar: a bar of buttons
        p.setPen(QPen(kInk, 1));
        p.setBrush(kGrey.lighter(140));
        p.drawRect(QRectF(1, 7, 22, 10));
        p.setBrush(kBlue);
        for (int i = 0; i < 3; ++i)
            p.drawRect(QRectF(3 + i * 7, 9, 5, 6));
        break;
    case 30:  // report setup: a page with its margins
        Page(p, {4, 2, 16, 20});
        p.setPen(QPen(kBlue, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        // The dashed margin is inset 3 from the page on every side: the page {4, 2, 16, 20} gives
        // {7, 5, 10, 14}.
        p.drawRect(QRectF(7, 5, 10, 14));
        break;
    case 31:  // new report defaults: a page with a star
        Page(p, {3, 2, 15, 19});
        Lines(p, 6, 15, 6, 3, 3);
        Star(p, {17, 17}, 6);
        break;
    case 33:  // language: a globe
        p.setPen(QPen(kBlue, 1.5));
        p.setBrush(kBlue.lighter(170));
        p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        p.setBrush(Qt::NoBrush);
        // A narrow ellipse, 4 units wide and as tall as the globe, serves as a meridian, and the
        // three horizontal lines serve as latitudes.
        p.drawEllipse(QPointF(12, 12), 4, 9.5);
        p.drawLine(QPointF(2.5, 12), QPointF(21.5, 12));
        p.drawLine(QPointF(4, 7), QPointF(20, 7));
        p.drawLine(QPointF(4, 17), QPointF(20, 17));
        break;
    case 35:  // form file: a form with its fields, and a page behind
        Page(p, {9, 1, 13, 17});
        Window(p, {2, 6, 15, 16});
        p.setPen(QPen(kGrey, 1));
        // The fields are filled pure white, which sets them apart from the paper colour of the
        // form.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5, 12, 9, 3));
        p.drawRect(QRectF(5, 17, 9, 3));
        break;
    case 36:  // labels: a tag with its hole
        p.setPen(QPen(kInk, 1));
        p.setBrush(kYellow);
        // The tag is a pentagon pointing left to (2, 12), with its hole centred at (8, 12).
        p.drawPolygon(QPolygonF({QPointF(2, 12), QPointF(8, 5), QPointF(22, 5), QPointF(22, 19), QPointF(8, 19)}));
        p.setBrush(kPaper);
        p.drawEllipse(QPointF(8, 12), 2, 2);
        Lines(p, 12, 19, 10, 2, 4);
        break;
    default: break;
    }
}

}  // namespace

// Searches the table in order; an empty result means the command has no standard icon, and
// CommandGlyph then draws it instead.
QString CommandIconName(int command)
{
    for (const TStandardIcon& icon : kStandardIcons)
        if (icon.command == command)
            return QLatin1String(icon.name);
    return {};
}

QImage CommandGlyph(int command, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // Starting transparent keeps unknown commands, and everything outside a glyph, clear.
    image.fill(Qt::transparent);
    if (const QString name = CommandIconName(command); !name.isEmpty()) {
        // The static runs InitCommandIcons once, on the first standard-icon request, before any
        // bundled path is resolved.
        static const bool initialised = (InitCommandIcons(), true);
        (void)initialised;
        const QIcon bundled(QStringLiteral(":/shell/icons/%1.png").arg(name));
        // The theme's icon is used when the theme has one of that name; otherwise the bundled PNG
        // is used.
        const QIcon icon = QIcon::fromTheme(name, bundled);
        QPainter p(&image);
        icon.paint(&p, QRect(0, 0, size, size));
        return image;
    }
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The scale maps the 24-unit grid onto the size: at 48 each unit is 2 pixels, and at 16 each
    // unit is two thirds of a pixel.
    p.scale(size / 24.0, size / 24.0);
    Draw(command, p);
    return image;
}

}  // namespace lum
