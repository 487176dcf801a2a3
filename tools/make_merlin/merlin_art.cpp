/*
 * Paints the wizard figure for one Pose into a square transparent image of kFrameSize pixels, in
 * body coordinates where the feet rest near y = 123. Figure binds the pose to a painter and draws
 * back to front: rear sparkles and ring, a leaning staff, shoes and robe, head, book, arms and
 * props, then motion lines, front sparkles and a floating symbol. Nested save and restore calls
 * keep each transform local: whole-figure offset, lean and scale, robe shear, head tilt and hat
 * lift. lerp blends two poses so that frames between key poses can be made.
 */
#include "merlin_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QtMath>
#include <cmath>

namespace {

// The shared outline color; ink() builds pens from it for nearly every shape.
const QColor kInk(0x1c, 0x14, 0x30);
const QColor kRobe(0x34, 0x54, 0xbc);
const QColor kRobeDark(0x1a, 0x24, 0x6c);
const QColor kRobeLight(0x70, 0x94, 0xf0);
const QColor kHat(0x6a, 0x38, 0xb0);
const QColor kHatDark(0x34, 0x18, 0x64);
const QColor kHatLight(0xa0, 0x74, 0xe0);
const QColor kGold(0xe8, 0xb0, 0x28);
const QColor kGoldLight(0xff, 0xec, 0x90);
const QColor kGoldDark(0x90, 0x60, 0x08);
const QColor kSkin(0xf0, 0xb8, 0x98);
const QColor kSkinDark(0xc8, 0x84, 0x68);
const QColor kRosy(0xe0, 0x60, 0x6c);
const QColor kBeard(0xf4, 0xf4, 0xf8);
const QColor kBeardShade(0xb8, 0xb8, 0xc8);
const QColor kWood(0x8c, 0x54, 0x28);
const QColor kWoodDark(0x50, 0x2c, 0x10);
const QColor kMagic(0x40, 0xd0, 0xf8);
const QColor kMagicLight(0xe0, 0xff, 0xff);
const QColor kMouth(0x70, 0x10, 0x20);
const QColor kTongue(0xe0, 0x70, 0x98);
const QColor kLeather(0x2c, 0x8c, 0x58);
const QColor kLeatherDark(0x10, 0x40, 0x28);
const QColor kPaper(0xf4, 0xea, 0xc8);
const QColor kPaperShade(0xc8, 0xb4, 0x88);

constexpr double kPi = 3.14159265358979323846;

// The angle is measured from straight down, and y grows downward as in Qt. For example, 0° gives
// (0, length), 90° gives (length, 0), and leftSide mirrors x to -length.
QPointF polar(double degFromDown, double length, bool leftSide)
{
    const double a = qDegreesToRadians(degFromDown);
    return {(leftSide ? -1 : 1) * std::sin(a) * length, std::cos(a) * length};
}

// A round-ended bar from a to b, as a fillable outline.
QPainterPath capsule(QPointF a, QPointF b, double width)
{
    QPainterPath line;
    line.moveTo(a);
    line.lineTo(b);
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    // The stroke becomes a closed outline that can be filled and united with other paths.
    // simplified() merges its overlapping parts.
    return stroker.createStroke(line).simplified();
}

QPen ink(double width = 1.0)
{
    return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Makes 2 × points vertices that alternate between the outer and inner radius, each π/points
// apart. The first vertex points straight up when rotDeg is 0; a five-point star has ten vertices
// 36° apart.
QPainterPath star(QPointF c, double outer, double inner, int points, double rotDeg)
{
    QPainterPath p;
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2) ? inner : outer;
        const double a = qDegreesToRadians(rotDeg) + i * kPi / points - kPi / 2;
        const QPointF pt = c + QPointF(std::cos(a) * r, std::sin(a) * r);
        if (i == 0)
            p.moveTo(pt);
        else
            p.lineTo(pt);
    }
    p.closeSubpath();
    return p;
}

void sparkleAt(QPainter& p, QPointF c, double size, const QColor& color)
{
    // Smaller stars would quantise to dark specks.
    if (size < 2.5)
        return;
    p.setPen(ink(0.8));
    p.setBrush(color);
    p.drawPath(star(c, size, size * 0.35, 4, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(kMagicLight);
    p.drawEllipse(c, size * 0.22, size * 0.22);
}

// Deterministic pseudo-random numbers for effect layouts.
double hash01(int i, int salt)
{
    // The same (i, salt) always gives the same value, so a sparkle keeps its place from frame to
    // frame. Different salts give that sparkle independent angle, radius and size values.
    unsigned v = unsigned(i) * 2654435761u + unsigned(salt) * 40503u + 12345u;
    v ^= v >> 13;
    v *= 0x5bd1e995u;
    v ^= v >> 15;
    // The result lies in [0, 0.9999] in steps of 0.0001.
    return (v % 10000) / 10000.0;
}

// Holds references only and is built as a temporary in drawMerlin, so the pose and painter outlive
// it.
struct Figure
{
    const Pose& pose;
    QPainter& p;

    // Body anchor points in body space (before the whole-figure transform).
    static constexpr QPointF kLeftShoulder {51, 69};
    static constexpr QPointF kRightShoulder {77, 69};
    static constexpr double kUpper = 14;
    static constexpr double kFore = 13;
    static constexpr QPointF kNeck {64, 64};

    QPointF elbow(const Arm& a, bool left) const
    {
        return (left ? kLeftShoulder : kRightShoulder) + polar(a.upper, kUpper, left);
    }
    QPointF hand(const Arm& a, bool left) const
    {
        // The hand sits 3 px past the forearm length, so it lies beyond the cuff that arm() draws
        // at kFore.
        return elbow(a, left) + polar(a.fore, kFore + 3, left);
    }

    void shoes()
    {
        p.setPen(ink());
        p.setBrush(kHatDark);
        // Side -1 is the left shoe and +1 the right.
        for (int side : {-1, 1}) {
            QPainterPath s;
            // Walking: the shoe on the stepping side lifts and both slide with the step.
            const double x = 64 + side * 10 + 2 * pose.step;
            // The lift is a translate, so save and restore keep it from carrying over to the next
            // shoe.
            p.save();
            p.translate(0, -3 * std::max(0.0, side * pose.step));
            s.moveTo(x - side * 6, 123);
            s.cubicTo(x - side * 6, 117, x + side * 5, 117, x + side * 10, 119);
            s.quadTo(x + side * 13, 118, x + side * 12, 115);
            s.quadTo(x + side * 14, 121, x + side * 8, 123);
            s.closeSubpath();
            p.drawPath(s);
            p.restore();
        }
    }

    void robe()
    {
        QPainterPath r;
        r.moveTo(56, 62);
        r.cubicTo(46, 63, 43, 68, 42, 78);
        r.cubicTo(40, 95, 36, 108, 33, 119);
        // wavy hem
        r.quadTo(40, 123, 48, 120);
        r.quadTo(56, 124, 64, 120);
        r.quadTo(72, 124, 80, 120);
        r.quadTo(88, 123, 95, 119);
        r.cubicTo(92, 108, 88, 95, 86, 78);
        r.cubicTo(85, 68, 82, 63, 72, 62);
        r.closeSubpath();
        QLinearGradient g(40, 70, 92, 110);
        g.setColorAt(0, kRobeLight);
        g.setColorAt(0.45, kRobe);
        g.setColorAt(1, kRobeDark);
        p.setPen(ink(1.2));
        p.setBrush(g);
        p.drawPath(r);

        p.save();
        // Folds, hem band and emblems are clipped to the robe outline. That is why the hem band
        // can run wider than the robe, from x 30 to 98.
        p.setClipPath(r);
        // folds
        p.setPen(QPen(kRobeDark, 1.2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(50, 100), QPointF(46, 119));
        p.drawLine(QPointF(78, 100), QPointF(82, 119));
        p.drawLine(QPointF(64, 104), QPointF(64, 121));
        // gold hem band
        QPainterPath hem;
        hem.moveTo(30, 116);
        hem.quadTo(40, 119, 48, 116);
        hem.quadTo(56, 120, 64, 116);
        hem.quadTo(72, 120, 80, 116);
        hem.quadTo(88, 119, 98, 116);
        hem.lineTo(98, 126);
        hem.lineTo(30, 126);
        hem.closeSubpath();
        p.setPen(ink(0.9));
        p.setBrush(kGold);
        p.drawPath(hem);
        // stars and a moon on the cloth, rimmed in dark gold so small ones stay bright
        p.setPen(QPen(kGoldDark, 0.7));
        p.setBrush(kGoldLight);
        p.drawPath(star({45, 92}, 3.2, 1.3, 5, 10));
        p.drawPath(star({82, 104}, 3.0, 1.2, 5, -8));
        p.drawPath(star({56, 110}, 2.4, 1.0, 5, 0));
        QPainterPath moon;
        moon.addEllipse(QPointF(75, 90), 3.6, 3.6);
        QPainterPath bite;
        bite.addEllipse(QPointF(77, 88.8), 3.0, 3.0);
        // Subtracting a smaller, offset circle from the moon disc leaves a crescent.
        p.drawPath(moon.subtracted(bite));
        p.restore();
    }

    void beard(double sway)
    {
        QPainterPath b;
        // Sway moves the beard tip fully and the middle strand by 0.3 to 0.6 of that, so the beard
        // bends rather than sliding.
        const double tipX = 64 + sway;
        b.moveTo(49, 52);
        b.cubicTo(47, 62, 50, 74, 55, 82);
        b.quadTo(56, 86, 59, 87);
        b.quadTo(61, 93, tipX, 97);
        b.quadTo(67, 93, 69, 87);
        b.quadTo(72, 86, 73, 82);
        b.cubicTo(78, 74, 81, 62, 79, 52);
        b.quadTo(72, 58, 64, 58);
        b.quadTo(56, 58, 49, 52);
        b.closeSubpath();
        QLinearGradient g(50, 55, 76, 95);
        g.setColorAt(0, kBeard);
        g.setColorAt(1, kBeardShade);
        p.setPen(ink(1.1));
        p.setBrush(g);
        p.drawPath(b);
        p.setPen(QPen(kBeardShade, 1.0, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath strands;
        strands.moveTo(56, 70);
        strands.quadTo(57, 78, 60, 84);
        strands.moveTo(72, 70);
        strands.quadTo(71, 78, 68, 84);
        strands.moveTo(64, 76);
        strands.quadTo(64 + sway * 0.3, 84, 64 + sway * 0.6, 91);
        p.drawPath(strands);
    }

    void mouthShape(int type, double smile)
    {
        const QPointF c(64, 63.5);
        // For a positive smile, the corners rise by 1.2 × smile and the control point drops, so
        // the line curves up at the ends.
        if (type == 0) {
            // closed: a curved line whose bend follows the smile
            QPainterPath m;
            m.moveTo(c + QPointF(-4.5, -smile * 1.2));
            m.quadTo(c + QPointF(0, smile * 2.6), c + QPointF(4.5, -smile * 1.2));
            p.setPen(QPen(kMouth, 1.4, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawPath(m);
            return;
        }
        struct Shape { double w, h; bool teeth; };
        // Entry 0 is never read because type 0 returns above. Columns are half width, height and
        // whether teeth show.
        static const Shape shapes[] = {
            {0, 0, false}, {6.5, 2.6, false}, {7.0, 3.8, true}, {7.5, 5.0, true}, {8.0, 6.2, true},
            {5.5, 3.6, false}, {3.4, 3.0, false}, {6.0, 7.0, false},
        };
        // Types above 7 draw as shape 7 and negative types as shape 1.
        const Shape s = shapes[qBound(1, type, 7)];
        QPainterPath m;
        // The center moves down by half the height minus 1, so taller mouths open downward from
        // about the closed line.
        const QPointF mc = c + QPointF(0, s.h / 2 - 1);
        m.moveTo(mc + QPointF(-s.w, -s.h / 2 + smile * -0.5));
        m.cubicTo(mc + QPointF(-s.w * 0.6, -s.h / 2 - 0.4), mc + QPointF(s.w * 0.6, -s.h / 2 - 0.4),
                  mc + QPointF(s.w, -s.h / 2 + smile * -0.5));
        m.cubicTo(mc + QPointF(s.w * 0.9, s.h / 2 + 1), mc + QPointF(-s.w * 0.9, s.h / 2 + 1),
                  mc + QPointF(-s.w, -s.h / 2 + smile * -0.5));
        m.closeSubpath();
        p.setPen(QPen(kInk, 0.9));
        p.setBrush(kMouth);
        p.drawPath(m);
        p.save();
        // Tongue and teeth are clipped to the lips. The tongue appears only for heights above 2.8,
        // which excludes shape 1 (height 2.6).
        p.setClipPath(m);
        p.setPen(Qt::NoPen);
        if (s.h > 2.8) {
            p.setBrush(kTongue);
            p.drawEllipse(mc + QPointF(0, s.h / 2 + 0.6), s.w * 0.6, s.h * 0.4);
        }
        if (s.teeth) {
            p.setBrush(Qt::white);
            p.drawRect(QRectF(mc.x() - s.w * 0.55, mc.y() - s.h / 2 - 1, s.w * 1.1, 2.0));
        }
        p.restore();
    }

    void mustache()
    {
        p.setPen(ink(1.0));
        QLinearGradient g(56, 55, 64, 62);
        g.setColorAt(0, Qt::white);
        g.setColorAt(1, kBeardShade);
        p.setBrush(g);
        for (int side : {-1, 1}) {
            QPainterPath m;
            m.moveTo(64, 57);
            m.cubicTo(64 + side * 4, 54.5, 64 + side * 10, 55, 64 + side * 12, 60);
            m.quadTo(64 + side * 13, 62.5, 64 + side * 11.5, 63);
            m.cubicTo(64 + side * 9, 60.5, 64 + side * 5, 61.5, 64, 60);
            m.closeSubpath();
            p.drawPath(m);
        }
    }

    // Eyes shift sideways by 3.5 px per unit of headTurn, more than the 2.5 px shift of the beard
    // and nose in head(), so the face seems to turn.
    void eyes()
    {
        const double turn = pose.headTurn * 3.5;
        for (int side : {-1, 1}) {
            const QPointF c(64 + side * 6 + turn, 48.5);
            const double rx = 3.6 * pose.eyeSize, ry = 4.6 * pose.eyeSize;
            // Happy eyes win over closed ones: with happyEyes above 0.5, the upward arc below is
            // drawn even when the lids are shut.
            if (pose.lids > 0.92 && pose.happyEyes < 0.5) {
                // Closed: a lash line curving down, so a sleeping face stays a face.
                QPainterPath lash;
                lash.moveTo(c + QPointF(-3.4, 0.2));
                lash.quadTo(c + QPointF(0, 3.2), c + QPointF(3.4, 0.2));
                p.setPen(QPen(kInk, 1.5, Qt::SolidLine, Qt::RoundCap));
                p.setBrush(Qt::NoBrush);
                p.drawPath(lash);
                continue;
            }
            if (pose.happyEyes > 0.5) {
                QPainterPath arc;
                arc.moveTo(c + QPointF(-3.2, 1.2));
                arc.quadTo(c + QPointF(0, -3.5), c + QPointF(3.2, 1.2));
                p.setPen(QPen(kInk, 1.5, Qt::SolidLine, Qt::RoundCap));
                p.setBrush(Qt::NoBrush);
                p.drawPath(arc);
                continue;
            }
            QPainterPath white;
            white.addEllipse(c, rx, ry);
            p.setPen(ink(1.0));
            p.setBrush(Qt::white);
            p.drawPath(white);
            p.save();
            p.setClipPath(white);
            // The pupil moves up to 1.6 px sideways and 2 px vertically per unit of eyeX or eyeY.
            // The clip set above keeps it inside the white.
            const QPointF pc = c + QPointF(pose.eyeX * 1.6, pose.eyeY * 2.0 + 0.6);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x30, 0x50, 0x90));
            p.drawEllipse(pc, 2.5, 2.8);
            p.setBrush(kInk);
            p.drawEllipse(pc, 1.5, 1.7);
            p.setBrush(Qt::white);
            p.drawEllipse(pc + QPointF(-0.9, -1.0), 0.8, 0.8);
            // eyelid comes down from the top
            if (pose.lids > 0.01) {
                // The lid edge drops from the top of the eye (lids 0) to the bottom (lids 1). At
                // lids 0.5 it sits on the eye's center line.
                const double lidY = c.y() - ry + 2 * ry * pose.lids;
                p.setBrush(kSkin);
                p.setPen(Qt::NoPen);
                // The skin rectangle starts 1 px above and outside the eye so that it covers the
                // outline's antialiased edge.
                p.drawRect(QRectF(c.x() - rx - 1, c.y() - ry - 1, 2 * rx + 2, lidY - (c.y() - ry) + 1));
                p.setPen(QPen(kInk, 1.2, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(c.x() - rx, lidY + 0.3), QPointF(c.x() + rx, lidY + 0.3));
            }
            p.restore();
        }
    }

    void brows()
    {
        const double turn = pose.headTurn * 3.5;
        p.setPen(ink(0.8));
        p.setBrush(kBeard);
        for (int side : {-1, 1}) {
            // Each unit of brow raises both brows by 2.2 px.
            const double y = 42.5 - pose.brow * 2.2;
            // Each unit of browSad lifts the inner end by 2.5 px and lowers the outer end by 0.5
            // px, tilting the brow.
            const double inner = -pose.browSad * 2.5;
            QPainterPath b;
            const double xi = 64 + side * 2.0 + turn, xo = 64 + side * 11.5 + turn;
            b.moveTo(xi, y + inner + 1.0);
            b.quadTo((xi + xo) / 2, y - 2.6 + inner * 0.4, xo, y + 1.8 + pose.browSad * 0.5);
            b.quadTo((xi + xo) / 2, y + 1.2 + inner * 0.4, xi, y + inner + 1.0);
            b.closeSubpath();
            p.drawPath(b);
        }
    }

    void hat()
    {
        p.save();
        // Lifted by the brim: up and tipped back, baring the top of the head.
        p.translate(64, 38.5);
        p.rotate(-pose.hatLift * 1.6);
        p.translate(-64 - pose.hatLift * 0.3, -38.5 - pose.hatLift);
        hatShape();
        p.restore();
    }

    void hatShape()
    {
        const double sway = pose.hatSway;
        // cone
        QPainterPath cone;
        cone.moveTo(48, 38);
        cone.cubicTo(52, 26, 58 + sway * 0.3, 14, 62 + sway * 0.7, 6);
        cone.quadTo(64 + sway, 1, 70 + sway * 1.4, 3 + std::abs(sway) * 0.2);
        cone.quadTo(67 + sway * 0.9, 6, 67 + sway * 0.6, 12);
        cone.cubicTo(70 + sway * 0.3, 22, 76, 30, 80, 38);
        cone.closeSubpath();
        QLinearGradient g(50, 10, 80, 38);
        g.setColorAt(0, kHatLight);
        g.setColorAt(0.5, kHat);
        g.setColorAt(1, kHatDark);
        // brim first, the cone stands on it
        QPainterPath brim;
        // The brim is drawn before the cone so that the cone's base covers the back half of the
        // brim ellipse.
        brim.addEllipse(QPointF(64, 38.5), 25, 5.2);
        QLinearGradient gb(40, 34, 88, 44);
        gb.setColorAt(0, kHatLight);
        gb.setColorAt(0.4, kHat);
        gb.setColorAt(1, kHatDark);
        p.setPen(ink(1.2));
        p.setBrush(gb);
        p.drawPath(brim);
        p.setBrush(g);
        p.drawPath(cone);
        p.save();
        // Band and stars are clipped to the cone, so the band's wide ends do not spill over the
        // brim.
        p.setClipPath(cone);
        // gold band and decorations
        p.setPen(ink(0.8));
        p.setBrush(kGold);
        QPainterPath band;
        band.moveTo(40, 33.5);
        band.quadTo(64, 38.5, 88, 33.5);
        band.lineTo(88, 39);
        band.quadTo(64, 43, 40, 39);
        band.closeSubpath();
        p.drawPath(band);
        p.setBrush(kGoldLight);
        p.setPen(QPen(kGoldDark, 0.7));
        p.drawPath(star({58.5 + sway * 0.2, 24}, 3.8, 1.6, 5, 0));
        p.drawPath(star({68.5 + sway * 0.25, 15}, 2.6, 1.1, 5, 12));
        p.drawPath(star({72, 29}, 2.4, 1.0, 5, -10));
        p.restore();
        // tip bobble
        p.setPen(ink(0.8));
        p.setBrush(kGoldLight);
        // The bobble is drawn outside the clip at the cone's tip and follows the tip's sway, 1.4
        // px per unit.
        p.drawPath(star({70 + sway * 1.4, 3.5 + std::abs(sway) * 0.2}, 3.2, 1.4, 5, sway * 4));
    }

    void head()
    {
        const double turn = pose.headTurn;
        p.setPen(ink(1.1));
        p.setBrush(kSkin);
        // ears slide opposite the turn
        p.drawEllipse(QPointF(49.5 - turn * 1.5, 51), 3.2, 4.4);
        p.drawEllipse(QPointF(78.5 - turn * 1.5, 51), 3.2, 4.4);
        QRadialGradient g(QPointF(59, 45), 18);
        g.setColorAt(0, QColor(0xff, 0xd8, 0xbc));
        g.setColorAt(0.7, kSkin);
        g.setColorAt(1, kSkinDark);
        p.setBrush(g);
        p.drawEllipse(QPointF(64, 50), 14.5, 14);
        // rosy cheeks
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf0, 0x90, 0x90));
        p.drawEllipse(QPointF(54.5 + turn * 3, 55), 3.0, 2.0);
        p.drawEllipse(QPointF(73.5 + turn * 3, 55), 3.0, 2.0);

        p.save();
        // Beard, mouth, mustache and nose shift together by 2.5 px per unit of turn. The beard
        // goes first so the mouth sits on it, and the mouth goes before the mustache so the
        // mustache overlaps its top edge.
        p.translate(turn * 2.5, 0);
        // The beard tip swings against the head tilt, at 0.15 px per degree.
        beard(-pose.headTilt * 0.15);
        mouthShape(pose.mouth, pose.smile);
        mustache();
        // nose
        p.setPen(ink(1.0));
        QRadialGradient ng(QPointF(63, 53), 5);
        ng.setColorAt(0, QColor(0xff, 0xb0, 0xa8));
        ng.setColorAt(1, kRosy);
        p.setBrush(ng);
        p.drawEllipse(QPointF(64 + turn * 1.2, 55), 4.2, 3.6);
        p.restore();
        eyes();
        brows();
        // The hat is drawn last in the head so it covers the top of the face.
        hat();
    }

    void staffAt(QPointF grip, double angleDeg)
    {
        // The grip is 66 px below the top along the staff's direction.
        const double a = qDegreesToRadians(angleDeg);
        // At 0° dir is straight up (0, -1). Positive angles tip the top toward +x.
        const QPointF dir(std::sin(a), -std::cos(a));
        // The staff reaches 56 px above the grip and 26 px below it. The crystal sits 5 px further
        // along, 61 px from the grip; draw() aims the burst at the same spot.
        const QPointF top = grip + dir * 56.0;
        const QPointF bottom = grip - dir * 26.0;
        p.setPen(QPen(kInk, 5.2, Qt::SolidLine, Qt::RoundCap));
        // A wide dark stroke under a narrower wood stroke gives the shaft its outline.
        p.drawLine(top, bottom);
        p.setPen(QPen(kWood, 3.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(top, bottom);
        p.setPen(QPen(QColor(0xc0, 0x88, 0x50), 1.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(top - QPointF(dir.y(), -dir.x()) * 0.8, bottom - QPointF(dir.y(), -dir.x()) * 0.8);
        // crystal in a curl of wood
        const QPointF gem = top + dir * 5.0;
        if (pose.staffGlow > 0.01) {
            p.setPen(Qt::NoPen);
            for (int i = 0; i < 8; ++i) {
                // Eight rays 45° apart, turning with sparklePhase. They lengthen from 6 to 12 px
                // as staffGlow goes from 0 to 1.
                const double ang = i * kPi / 4 + pose.sparklePhase * 0.7;
                const double len = 6 + 6 * pose.staffGlow;
                QPainterPath ray;
                ray.moveTo(gem + QPointF(std::cos(ang + 0.18), std::sin(ang + 0.18)) * 4.0);
                ray.lineTo(gem + QPointF(std::cos(ang), std::sin(ang)) * len);
                ray.lineTo(gem + QPointF(std::cos(ang - 0.18), std::sin(ang - 0.18)) * 4.0);
                ray.closeSubpath();
                p.setPen(ink(0.8));
                p.setBrush(i % 2 ? kGoldLight : kMagicLight);
                p.drawPath(ray);
            }
        }
        p.setPen(ink(1.0));
        p.setBrush(kWood);
        p.drawEllipse(top + dir * 1.5, 4.2, 4.2);
        QRadialGradient g(gem - QPointF(1.2, 1.2), 4.5);
        g.setColorAt(0, kMagicLight);
        g.setColorAt(0.6, kMagic);
        g.setColorAt(1, QColor(0x10, 0x70, 0xb0));
        p.setBrush(g);
        // The crystal star is rotated by the staff angle so it stays aligned with the shaft.
        p.drawPath(star(gem, 4.6, 3.0, 4, angleDeg));
    }

    void handAt(QPointF c, double dirDeg, bool left, int shape)
    {
        // d is a unit vector along the forearm, in the same angle convention as the arm.
        const QPointF d = polar(dirDeg, 1, left);
        p.setPen(ink(1.0));
        p.setBrush(kSkin);
        switch (shape) {
        case HandPoint: {
            // A fist with the index finger out, outlined once as one shape.
            QPainterPath shape;
            shape.addEllipse(c, 3.6, 3.6);
            // The finger is united into the fist before drawing, so the shape gets one outline
            // with no seam where they join.
            shape = shape.united(capsule(c, c + d * 7.5, 2.6));
            p.setPen(ink(0.9));
            p.drawPath(shape);
            break;
        }
        case HandOpen:
        case HandPalm: {
            // A mitten of a palm with three fingers and a thumb, outlined once.
            const QPointF n(-d.y(), d.x());
            QPainterPath shape;
            shape.addEllipse(c + d * 0.8, 3.7, 3.7);
            for (int i = -1; i <= 1; ++i)
                shape = shape.united(capsule(c + d * 2.0, c + d * 6.4 + n * (i * 1.9), 2.5));
            // The thumb lies along the normal n, on the opposite side of n for the two hands, so
            // the hands mirror each other.
            shape = shape.united(capsule(c, c + n * (left ? 4.6 : -4.6) + d * 1.5, 2.4));
            p.setPen(ink(0.9));
            p.drawPath(shape);
            p.setPen(QPen(kSkinDark, 0.7));
            p.drawLine(c + d * 3.6 + n * 0.95, c + d * 5.8 + n * 0.95);
            p.drawLine(c + d * 3.6 - n * 0.95, c + d * 5.8 - n * 0.95);
            break;
        }
        // Any other shape, including the grip draw() uses while holding the staff, is a plain
        // round fist with a crease.
        default:
            p.drawEllipse(c, 4.0, 4.0);
            p.setPen(QPen(kSkinDark, 0.9));
            p.drawLine(c + QPointF(-1.5, -0.5), c + QPointF(1.5, -0.5));
            break;
        }
    }

    // With drawHand false the caller draws the hand itself, which lets draw() put a staff between
    // sleeve and hand and choose the hand shape.
    void arm(const Arm& a, bool left, bool drawHand = true)
    {
        const QPointF s = left ? kLeftShoulder : kRightShoulder;
        const QPointF e = elbow(a, left);
        const QPointF cuffDir = polar(a.fore, 1, left);
        const QPointF cuff = e + cuffDir * kFore;
        // upper sleeve
        p.setPen(QPen(kInk, 11.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(s, e);
        p.setPen(QPen(kRobe, 9.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(s, e);
        // bell-shaped lower sleeve
        const QPointF n(-cuffDir.y(), cuffDir.x());
        QPainterPath sl;
        // The lower sleeve flares from a half-width of 4.8 at the elbow to 7.5 at the cuff.
        sl.moveTo(e + n * 4.8);
        sl.lineTo(cuff + n * 7.5 + cuffDir * 0.5);
        sl.quadTo(cuff + cuffDir * 2.5, cuff - n * 7.5 + cuffDir * 0.5);
        sl.lineTo(e - n * 4.8);
        sl.closeSubpath();
        QLinearGradient g(e, cuff);
        g.setColorAt(0, kRobe);
        g.setColorAt(1, kRobeLight);
        p.setPen(ink(1.1));
        p.setBrush(g);
        p.drawPath(sl);
        p.setPen(Qt::NoPen);
        p.setBrush(kRobe);
        // The disc covers the seam where the upper sleeve meets the flared lower sleeve.
        p.drawEllipse(e, 4.2, 4.2);
        // cuff trim
        p.setPen(QPen(kInk, 3.6, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(cuff + n * 7.2 - cuffDir * 1.5, cuff - n * 7.2 - cuffDir * 1.5);
        p.setPen(QPen(kGold, 1.8, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(cuff + n * 6.6 - cuffDir * 1.5, cuff - n * 6.6 - cuffDir * 1.5);
        if (drawHand)
            handAt(hand(a, left), a.fore, left, a.hand);
    }

    void book()
    {
        const QPointF c(64, 88);
        const double open = pose.bookOpen;
        // The half width grows from 9 (closed) to 17 (bookOpen 1).
        const double w = 9 + 8 * open;  // half width
        p.setPen(ink(1.1));
        p.setBrush(kLeather);
        p.drawRoundedRect(QRectF(c.x() - w - 1.5, c.y() - 10.5, 2 * w + 3, 22), 2, 2);
        // Below 0.25 open the book shows only its cover, with a darker spine strip and a star.
        // Pages and lines are skipped.
        if (open < 0.25) {
            p.setBrush(kLeatherDark);
            p.setPen(Qt::NoPen);
            p.drawRect(QRectF(c.x() - w - 1.5, c.y() - 10.5, 3, 22));
            p.setPen(ink(0.7));
            p.setBrush(kGold);
            p.drawPath(star(c + QPointF(1, 0), 3.5, 1.4, 5, 0));
            return;
        }
        // pages
        p.setPen(ink(0.9));
        QLinearGradient g(c.x() - w, 0, c.x() + w, 0);
        g.setColorAt(0, kPaperShade);
        g.setColorAt(0.45, kPaper);
        g.setColorAt(0.5, kPaperShade);
        g.setColorAt(0.55, kPaper);
        g.setColorAt(1, kPaperShade);
        p.setBrush(g);
        QPainterPath pages;
        pages.moveTo(c.x() - w, c.y() - 8);
        pages.quadTo(c.x() - w / 2, c.y() - 10, c.x(), c.y() - 8);
        pages.quadTo(c.x() + w / 2, c.y() - 10, c.x() + w, c.y() - 8);
        pages.lineTo(c.x() + w, c.y() + 9);
        pages.quadTo(c.x() + w / 2, c.y() + 7, c.x(), c.y() + 9);
        pages.quadTo(c.x() - w / 2, c.y() + 7, c.x() - w, c.y() + 9);
        pages.closeSubpath();
        p.drawPath(pages);
        p.drawLine(QPointF(c.x(), c.y() - 8), QPointF(c.x(), c.y() + 9));
        // lines of writing
        p.setPen(QPen(QColor(0x90, 0x80, 0x70), 0.8));
        for (int i = 0; i < 4; ++i) {
            const double y = c.y() - 4 + i * 3.5;
            p.drawLine(QPointF(c.x() - w + 2.5, y), QPointF(c.x() - 2, y));
            // While the quill is held, the last line on the right page is left out.
            if (i < 3 || pose.quill < 0.5)
                p.drawLine(QPointF(c.x() + 2, y), QPointF(c.x() + w - 2.5, y));
        }
        // A negative pageTurn means no page is turning.
        if (pose.pageTurn >= 0) {
            // a page swinging from right to left
            const double t = pose.pageTurn;
            // At t 0 the page edge lies on the right edge, at t 0.5 it stands upright over the
            // spine, and at t 1 it reaches the left edge. Its lift is greatest mid-turn.
            const double px = c.x() + w * std::cos(t * kPi);
            QPainterPath page;
            page.moveTo(c.x(), c.y() - 8);
            page.quadTo((c.x() + px) / 2, c.y() - 11 - 4 * std::sin(t * kPi), px, c.y() - 8 - 3 * std::sin(t * kPi));
            page.lineTo(px, c.y() + 9 - 3 * std::sin(t * kPi));
            page.quadTo((c.x() + px) / 2, c.y() + 6 - 4 * std::sin(t * kPi), c.x(), c.y() + 9);
            page.closeSubpath();
            p.setPen(ink(0.9));
            p.setBrush(kPaper);
            p.drawPath(page);
        }
    }

    void quill(QPointF handPos)
    {
        // The nib wobbles ±2 px sideways over each unit of quillPhase.
        const double wiggle = std::sin(pose.quillPhase * kPi * 2) * 2.0;
        const QPointF nib = handPos + QPointF(-2 + wiggle, 4);
        const QPointF top = nib + QPointF(9, -17);
        QPainterPath f;
        f.moveTo(nib);
        f.quadTo(nib + QPointF(8, -6), top);
        f.quadTo(nib + QPointF(1, -9), nib);
        f.closeSubpath();
        p.setPen(ink(0.9));
        p.setBrush(Qt::white);
        p.drawPath(f);
        p.setPen(QPen(kBeardShade, 0.8));
        p.drawLine(nib, top);
    }

    void glassAt(QPointF handPos)
    {
        const QPointF lens = handPos + QPointF(-6, -9);
        p.setPen(QPen(kInk, 4.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(handPos, lens);
        p.setPen(QPen(kWood, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(handPos, lens);
        p.setPen(ink(1.0));
        p.setBrush(kGold);
        // The gold disc is 2 px larger than the glass drawn over it, which leaves a rim.
        p.drawEllipse(lens + QPointF(-2.5, -3.5), 7.5, 7.5);
        QRadialGradient g(lens + QPointF(-4.5, -6), 7);
        g.setColorAt(0, kMagicLight);
        g.setColorAt(1, QColor(0x90, 0xd8, 0xf0));
        p.setBrush(g);
        p.drawEllipse(lens + QPointF(-2.5, -3.5), 5.5, 5.5);
    }

    void symbol()
    {
        // Symbols fade in by scale, so values of symbolT below 0.05 draw nothing.
        if (pose.symbol == SymbolNone || pose.symbolT < 0.05)
            return;
        const double s = pose.symbolT;
        // The symbol rises by 4 px as it grows. At symbolT 1 it is centered at (34, 20) and drawn
        // at 1.3 times its local size.
        const QPointF c(34, 24 - 4 * s);
        p.save();
        p.translate(c);
        p.scale(1.3 * s, 1.3 * s);
        p.setPen(ink(1.2));
        switch (pose.symbol) {
        case SymbolQuestion: {
            QPainterPath q;
            q.moveTo(-5, -5);
            q.cubicTo(-5, -12, 6, -12, 6, -5);
            q.cubicTo(6, -1, 1, -1, 1, 4);
            // Each stroke symbol is drawn twice, wide in ink and then narrower in color, which
            // outlines it.
            p.setPen(QPen(kInk, 5.0, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawPath(q);
            p.setPen(QPen(kGold, 2.8, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(q);
            p.setPen(ink(1.0));
            p.setBrush(kGold);
            p.drawEllipse(QPointF(1, 10), 2.4, 2.4);
            break;
        }
        case SymbolExclaim: {
            QPainterPath e;
            e.moveTo(-3, -12);
            e.lineTo(3, -12);
            e.lineTo(1.2, 4);
            e.lineTo(-1.2, 4);
            e.closeSubpath();
            p.setBrush(kGold);
            p.drawPath(e);
            p.drawEllipse(QPointF(0, 9), 2.4, 2.4);
            break;
        }
        case SymbolSleep: {
            p.setBrush(Qt::NoBrush);
            const double sizes[] = {5, 3.8, 2.8};
            const QPointF at[] = {{-8, 6}, {0, -2}, {7, -9}};
            for (int i = 0; i < 3; ++i) {
                const double z = sizes[i];
                QPainterPath zz;
                zz.moveTo(at[i] + QPointF(-z, -z));
                zz.lineTo(at[i] + QPointF(z, -z));
                zz.lineTo(at[i] + QPointF(-z, z));
                zz.lineTo(at[i] + QPointF(z, z));
                p.setPen(QPen(kInk, 3.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.drawPath(zz);
                p.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.drawPath(zz);
            }
            break;
        }
        case SymbolBulb: {
            QRadialGradient g(QPointF(-2, -6), 9);
            g.setColorAt(0, Qt::white);
            g.setColorAt(1, kGoldLight);
            p.setBrush(g);
            QPainterPath b;
            b.addEllipse(QPointF(0, -4), 7, 7);
            b.addRect(QRectF(-3.5, 1, 7, 5));
            p.drawPath(b.simplified());
            p.setBrush(kBeardShade);
            p.drawRect(QRectF(-3.5, 5, 7, 4));
            p.setPen(QPen(kGold, 1.2));
            for (int i = 0; i < 5; ++i) {
                const double a = kPi + i * kPi / 4;
                p.drawLine(QPointF(std::cos(a), std::sin(a)) * 9 + QPointF(0, -4),
                           QPointF(std::cos(a), std::sin(a)) * 12 + QPointF(0, -4));
            }
            break;
        }
        case SymbolNote: {
            p.setBrush(kGold);
            p.drawEllipse(QPointF(-3, 6), 3.4, 2.6);
            p.drawEllipse(QPointF(6, 3), 3.4, 2.6);
            QPainterPath stem;
            stem.moveTo(-0.2, 6);
            stem.lineTo(-0.2, -8);
            stem.lineTo(8.8, -11);
            stem.lineTo(8.8, 3);
            p.setPen(QPen(kInk, 2.0));
            p.setBrush(Qt::NoBrush);
            p.drawPath(stem);
            break;
        }
        case SymbolHeart: {
            QPainterPath h;
            h.moveTo(0, 8);
            h.cubicTo(-12, 0, -7, -10, 0, -4);
            h.cubicTo(7, -10, 12, 0, 0, 8);
            p.setBrush(kRosy);
            p.drawPath(h);
            break;
        }
        case SymbolThought: {
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(13, 16), 2, 2);
            p.drawEllipse(QPointF(8, 10), 3, 3);
            QPainterPath cloud;
            cloud.addEllipse(QPointF(2, -4), 9, 6);
            for (int i = 0; i < 6; ++i) {
                const double a = i * kPi / 3;
                QPainterPath puff;
                puff.addEllipse(QPointF(std::cos(a) * 8, std::sin(a) * 4.5) + QPointF(2, -4), 5, 4.5);
                // Six puffs around an ellipse are united into one cloud so that it gets a single
                // outline.
                cloud = cloud.united(puff);
            }
            p.drawPath(cloud);
            p.setPen(ink(0.7));
            p.setBrush(kGoldLight);
            p.drawPath(star(QPointF(2, -4), 3.2, 1.3, 5, 0));
            break;
        }
        default:
            break;
        }
        p.restore();
    }

    void sparkles(bool front)
    {
        if (pose.sparkle < 0.01)
            return;
        for (int i = 0; i < 14; ++i) {
            // Even-numbered sparkles go in the front pass and odd ones behind the figure, so
            // draw() calls this twice.
            if ((i % 2 == 0) != front)
                continue;
            const double a = hash01(i, 1) * 2 * kPi + pose.sparklePhase * (0.6 + hash01(i, 2));
            // Sparkles sit on a ring 30 to 52 px out from (64, 64), squashed vertically to 0.8.
            const double r = 30 + 22 * hash01(i, 3);
            const QPointF c(64 + std::cos(a) * r * 1.0, 64 + std::sin(a) * r * 0.8);
            const double twinkle = 0.5 + 0.5 * std::sin(pose.sparklePhase * 3 + i * 1.7);
            // The size ranges from sparkle × 1.5 to sparkle × 7.2. sparkleAt drops anything under
            // 2.5, so faint sparkle levels show fewer stars.
            const double size = pose.sparkle * (2.5 + 3.5 * hash01(i, 4)) * (0.6 + 0.6 * twinkle);
            sparkleAt(p, c, size, i % 3 ? kGoldLight : kMagic);
        }
    }

    void burst(QPointF at)
    {
        if (pose.burst < 0.01)
            return;
        const double b = pose.burst;
        for (int i = 0; i < 10; ++i) {
            const double a = i * kPi / 5 + hash01(i, 7) * 0.4;
            // Sparks travel outward from 5 px to about 17 to 20 px as b goes from 0 to 1.
            const double r = 5 + 15 * b * (0.7 + 0.3 * hash01(i, 8));
            // The sparks shrink as they spread. Once b passes about 0.675 their size falls below
            // 2.5 and sparkleAt no longer draws them.
            const double size = 4.2 * (1 - b * 0.6);
            const QPointF c = at + QPointF(std::cos(a) * r, std::sin(a) * r);
            sparkleAt(p, c, size, i % 2 ? kGoldLight : kMagic);
        }
        sparkleAt(p, at, 6 * (1 - b) + 2, kMagicLight);
    }

    void motionLines()
    {
        p.setPen(QPen(kInk, 2.4, Qt::SolidLine, Qt::RoundCap));
        if (std::abs(pose.motion) > 0.05) {
            // Lines sit on the side opposite the travel and extend away from it. For motion above
            // 0 they are at x 30 or 26 and run toward smaller x.
            const double side = pose.motion > 0 ? 1 : -1;
            const double len = 8 * std::abs(pose.motion);
            for (int i = 0; i < 3; ++i) {
                const double y = 70 + i * 16;
                const double x = 64 - side * (34 + (i % 2) * 4);
                p.setPen(QPen(kInk, 3.0, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(x, y), QPointF(x - side * len, y));
                p.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(x, y), QPointF(x - side * len, y));
            }
        }
        if (std::abs(pose.motionV) > 0.05) {
            const double side = pose.motionV > 0 ? 1 : -1;  // positive: moving down
            const double len = 8 * std::abs(pose.motionV);
            // Speed lines along both sides, trailing behind the travel.
            for (int i = 0; i < 4; ++i) {
                const double x = i < 2 ? 30 - i * 6 : 98 + (i - 2) * 6;
                // For downward travel the lines are placed 10 px higher and extend upward,
                // trailing behind.
                const double y = 62 + (i % 2) * 14 - side * 10;
                p.setPen(QPen(kInk, 3.0, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(x, y), QPointF(x, y - side * len));
                p.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(x, y), QPointF(x, y - side * len));
            }
        }
    }

    void magicRing()
    {
        if (pose.ring < 0.01)
            return;
        for (int i = 0; i < 12; ++i) {
            const double a = i * kPi / 6 + pose.sparklePhase;
            // Twelve sparkles circle the feet at y 118 on an ellipse 34 wide by 6 tall per unit of
            // ring.
            const QPointF c(64 + std::cos(a) * 34 * pose.ring, 118 + std::sin(a) * 6 * pose.ring);
            // Sizes swing between 1 and 4, and those under 2.5 are skipped, so sparkles around the
            // ring blink in and out.
            sparkleAt(p, c, 2.5 + 1.5 * std::sin(a * 2 + pose.sparklePhase), i % 2 ? kGoldLight : kMagic);
        }
    }

    void draw()
    {
        p.setRenderHint(QPainter::Antialiasing, true);
        // Leaves head-room above the hat for hops and a swaying tip.
        p.translate(64, 124);
        p.scale(0.94, 0.94);
        p.translate(-64, -124);
        sparkles(false);
        magicRing();
        // With the figure hidden, only the sparkles and ring are drawn.
        if (pose.figure < 0.5) {
            sparkles(true);
            return;
        }
        p.save();
        const QPointF feet(64, 123);
        // The offset applies first. Rotation and scaling then happen about the feet, so lean
        // pivots there and squash keeps the feet on the ground.
        p.translate(pose.x, pose.y);
        p.translate(feet);
        p.rotate(pose.lean);
        p.scale(pose.scaleX, pose.scaleY);
        p.translate(-feet);

        const bool holdStaff = pose.staffInHand > 0.5;
        if (!holdStaff)
            staffAt(QPointF(97, 96), 4);
        p.save();
        // The robe swings with a step, most at the hem.
        p.translate(0, 62);
        // The shear is relative to y = 62, so the shift grows toward the hem. At step 1 the hem at
        // y = 120 moves about 2.3 px.
        p.shear(pose.step * 0.04, 0);
        p.translate(0, -62);
        shoes();
        robe();
        p.restore();
        p.save();
        p.translate(kNeck);
        // The head rotates about the neck point, and headDy is applied after the rotation.
        p.rotate(pose.headTilt);
        p.translate(-kNeck);
        p.translate(0, pose.headDy);
        head();
        p.restore();

        if (pose.book > 0.5)
            book();
        // The staff hand's arm first, so a crossing free arm covers it.
        const QPointF rightHand = hand(pose.right, false);
        if (holdStaff)
            staffAt(rightHand, pose.staffTilt);
        arm(pose.right, false, false);
        // A held staff overrides the planned right-hand shape with the grip.
        handAt(rightHand, pose.right.fore, false, holdStaff ? HandGrip : pose.right.hand);
        if (pose.quill > 0.5)
            quill(rightHand);
        arm(pose.left, true);
        if (pose.glass > 0.5)
            glassAt(hand(pose.left, true));
        if (!holdStaff && pose.burst > 0.01)
            burst(QPointF(64, 86));
        if (holdStaff && pose.burst > 0.01) {
            const double a = qDegreesToRadians(pose.staffTilt);
            // The burst is centered on the crystal, 61 px along the staff from the hand.
            burst(rightHand + QPointF(std::sin(a), -std::cos(a)) * 61.0);
        }
        p.restore();
        // Drawn after the figure transform is restored, so motion lines, front sparkles and the
        // symbol follow neither offset nor lean, only the overall 0.94 scale.
        motionLines();
        sparkles(true);
        symbol();
    }
};

} // namespace

Pose lerp(const Pose& a, const Pose& b, double t)
{
    auto l = [t](double x, double y) { return x + (y - x) * t; };
    // Arm angles interpolate, while the hand shape switches at t 0.5.
    auto la = [&](const Arm& x, const Arm& y) { return Arm {l(x.upper, y.upper), l(x.fore, y.fore), t < 0.5 ? x.hand : y.hand}; };
    // Fields not listed below, such as mouth, symbol, hand shapes and prop flags, are copied from
    // a when t is below 0.5 and from b from 0.5 on.
    Pose r = t < 0.5 ? a : b;  // discrete fields switch half-way
#define L(f) r.f = l(a.f, b.f)
    L(x); L(y); L(lean); L(scaleX); L(scaleY);
    L(headTilt); L(headTurn); L(headDy); L(eyeX); L(eyeY); L(lids); L(eyeSize); L(brow); L(browSad); L(smile); L(hatSway);
    L(staffTilt); L(staffGlow); L(step); L(hatLift); L(bookOpen); L(quillPhase);
    L(sparkle); L(sparklePhase); L(burst); L(symbolT); L(motion); L(motionV); L(ring); L(figure);
#undef L
    r.left = la(a.left, b.left);
    r.right = la(a.right, b.right);
    // pageTurn blends only when both poses have a turning page. Otherwise it keeps the value
    // copied above; with a at -1, b at 0.3 and t 0.4, the result is -1.
    if (a.pageTurn >= 0 && b.pageTurn >= 0)
        r.pageTurn = l(a.pageTurn, b.pageTurn);
    return r;
}

QImage drawMerlin(const Pose& pose)
{
    // The image starts fully transparent in premultiplied ARGB. Only painted areas become opaque.
    QImage img(kFrameSize, kFrameSize, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    Figure {pose, p}.draw();
    // Painting is ended before the image is returned, so the painter no longer uses it.
    p.end();
    return img;
}
