/*
 * Paints an upright piano from rectangles, ellipses and gradients, with no image file. The entry
 * point sets up the painter's transform and then has the cabinet, the keys with the music desk,
 * and the lower front painted in that order, later parts covering earlier ones. All parts use the
 * same fixed coordinates and share the small fill helpers. The wood grain is drawn from generators
 * with fixed seeds, so a repaint gives the same grain again.
 */
#include "windows/PianoPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace rollavox {
namespace {

constexpr double kWidth = 330;
constexpr double kHeight = 308;

constexpr QColor kWoodDark(52, 20, 12);
constexpr QColor kWood(104, 42, 24);
constexpr QColor kWoodLight(150, 70, 40);
constexpr QColor kPanel(84, 32, 18);
constexpr QColor kBrass(214, 170, 72);
constexpr QColor kBrassDark(128, 94, 34);
constexpr QColor kIvory(246, 240, 222);
constexpr QColor kKeyGap(70, 60, 52);
constexpr QColor kEbony(18, 16, 16);
constexpr QColor kFelt(120, 16, 24);
constexpr QColor kPaper(238, 232, 208);
constexpr QColor kInk(40, 36, 32);

// Blends channel by channel: t = 0 gives a, t = 1 gives b. The clamp matters to FillWood, whose
// light plus streak can fall below 0 on the dark side of a board. The result is opaque whatever
// the alpha of a and b.
QColor Mix(const QColor& a, const QColor& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

QRectF Box(double x0, double y0, double x1, double y1) {
    return {x0, y0, x1 - x0, y1 - y0};
}

void Fill(QPainter& p, double x0, double y0, double x1, double y1, const QBrush& brush) {
    p.fillRect(Box(x0, y0, x1, y1), brush);
}

// Leaves the painter without a pen and with this brush, so code that draws lines afterwards must
// set a pen of its own.
void Ellipse(QPainter& p, double cx, double cy, double rx, double ry, const QBrush& brush) {
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawEllipse(QPointF(cx, cy), rx, ry);
}

// Wood lit from the upper left, with faint vertical grain: the grain and the light across the
// board in one gradient, the light from above laid over it.
void FillWood(QPainter& p, const QRectF& box, const QColor& base, double shine, unsigned seed) {
    // Each call has its own generator, so a board's grain depends on its seed alone and not on
    // what was painted before it.
    std::mt19937 grain(seed);
    const auto uniform = [&grain](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(grain);
    };
    struct Wave {
        double frequency, phase, amplitude;
    };
    std::array<Wave, 4> waves{};
    for (Wave& wave : waves) {
        // A braced list is evaluated from left to right, so the three draws are taken in a fixed
        // order and the same seed gives the same wave.
        wave = {uniform(8, 30), uniform(0, 6.3), uniform(0.02, 0.06)};
    }
    constexpr int kStops = 96;
    QLinearGradient across(box.left(), 0, box.right(), 0);
    // Runs to kStops inclusive, giving 97 stops with one on each edge of the box. The gradient
    // joins them linearly, so they must be dense enough to follow the fastest wave.
    for (int i = 0; i <= kStops; ++i) {
        const double u = static_cast<double>(i) / kStops;
        double streak = 0;
        for (const Wave& wave : waves) {
            // As 6.3 is about one full turn, the frequency is roughly the number of streaks across
            // the box, whatever its width.
            streak += wave.amplitude * std::sin(wave.frequency * u * 6.3 + wave.phase + 1.5);
        }
        // Falls evenly from the full shine at the left edge to a fifth of it at the right: a shine
        // of 0.3 ends at 0.06.
        const double light = shine * (1 - u) * 0.8 + shine * 0.2;
        across.setColorAt(u, Mix(Mix(base, kWoodDark, 0.35 * u), kWoodLight, light + streak));
    }
    p.fillRect(box, across);
    QLinearGradient down(0, box.top(), 0, box.bottom());
    QColor lit = kWoodLight;
    // Keeps the second layer thin enough for the grain to show through: a shine of 0.3 gives an
    // alpha of 0.12.
    lit.setAlphaF(static_cast<float>(std::min(1.0, shine * 0.4)));
    QColor shade = kWoodDark;
    shade.setAlphaF(static_cast<float>(std::min(1.0, shine * 0.4)));
    down.setColorAt(0, lit);
    down.setColorAt(0.5, Qt::transparent);
    down.setColorAt(1, shade);
    p.fillRect(box, down);
}

void Wood(QPainter& p, double x0, double y0, double x1, double y1, const QColor& base, double shine,
          unsigned seed) {
    FillWood(p, Box(x0, y0, x1, y1), base, shine, seed);
}

// A sunken panel: light lower-right edge, dark upper-left edge, wood inside.
void BevelledPanel(QPainter& p, double x0, double y0, double x1, double y1, unsigned seed) {
    // The edges are what later rectangles leave uncovered: two units of dark at the top and left,
    // then two of light at the right and bottom once the wood is in.
    Fill(p, x0, y0, x1, y1, kWoodDark);
    Fill(p, x0 + 2, y0 + 2, x1, y1, kWoodLight);
    Wood(p, x0 + 2, y0 + 2, x1 - 2, y1 - 2, kPanel, 0.3, seed);
}

void SheetMusic(QPainter& p, double x0, double y0, double x1, double y1) {
    QLinearGradient paper(x0, 0, x1, 0);
    paper.setColorAt(0, kPaper);
    paper.setColorAt(1, Mix(kPaper, QColor(200, 190, 160), 0.5));
    Fill(p, x0, y0, x1, y1, paper);
    for (int staff = 0; staff < 3; ++staff) {
        const double top = y0 + 6 + staff * 12;
        for (int k = 0; k < 5; ++k) {
            Fill(p, x0 + 4, top + k * 1.6, x1 - 4, top + k * 1.6 + 0.5, kInk);
        }
        for (int n = 0; n < 5; ++n) {
            const double x = x0 + 10 + n * (x1 - x0 - 18) / 5;
            const double y = top + ((n * 7 + staff * 3) % 5) * 1.6;
            Ellipse(p, x, y + 0.8, 1.6, 1.1, kInk);
            Fill(p, x + 1.2, y - 5, x + 1.7, y + 0.8, kInk);
        }
    }
}

void Keyboard(QPainter& p, double x0, double y0, double x1, double y1) {
    constexpr int kWhites = 36;
    const double key = (x1 - x0) / kWhites;
    // The gap colour goes down first and shows as thin lines, because each white key is drawn 0.35
    // narrower on both sides.
    Fill(p, x0, y0, x1, y1, kKeyGap);
    QLinearGradient ivory(0, y0, 0, y1);
    ivory.setColorAt(0, kIvory);
    ivory.setColorAt(0.75, kIvory);
    ivory.setColorAt(1, Mix(kIvory, QColor(196, 188, 168), 0.75));
    for (int i = 0; i < kWhites; ++i) {
        const double left = x0 + i * key;
        Fill(p, left + 0.35, y0, left + key - 0.35, y1, ivory);
    }
    const double blackLength = (y1 - y0) * 0.62;
    const QColor shine = Mix(kEbony, QColor(90, 86, 84), 0.5);
    // Step i stands for the boundary between white keys i and i + 1, counted from a C, so 36 white
    // keys have 35 boundaries. Leaving out two in seven gives 25 black keys, each centred on its
    // boundary.
    for (int i = 0; i < kWhites - 1; ++i) {
        if (i % 7 == 2 || i % 7 == 6) {  // no black key between E-F and B-C
            continue;
        }
        const double left = x0 + (i + 1) * key - key * 0.3;
        const double width = key * 0.6;
        Fill(p, left, y0, left + width, y0 + blackLength, kEbony);
        Fill(p, left + 0.3 * width, y0, left + 0.5 * width, y0 + 0.85 * blackLength, shine);
    }
    // Painted last, so it covers the tops of white and black keys alike.
    Fill(p, x0, y0, x1, y0 + 1.5, kFelt);  // the felt strip under the fallboard
}

void Cabinet(QPainter& p) {
    // Sides, top lid with a moulding, upper front.
    Wood(p, 38, 36, 292, 272, kWood, 0.3, 1);
    Wood(p, 30, 26, 300, 38, kWoodLight, 0.35, 2);
    Fill(p, 30, 26, 300, 28, Mix(kWoodLight, QColor(255, 220, 180), 0.4));
    Fill(p, 34, 38, 296, 42, kWoodDark);
    BevelledPanel(p, 52, 50, 278, 146, 3);
    // A carved medallion and fretwork in the upper panel.
    Ellipse(p, 165, 70, 26, 12, kWoodDark);
    // The wood fill is a rectangle, so the clip cuts it to the oval. Without the restore
    // everything painted later would be confined to the oval too.
    p.save();
    QPainterPath medallion;
    medallion.addEllipse(QPointF(165, 70), 23, 10);
    p.setClipPath(medallion);
    Wood(p, 142, 60, 188, 80, kWoodLight, 0.2, 4);
    p.restore();
    Ellipse(p, 165, 70, 12, 5, kPanel);
    // Needed because Ellipse has just switched the pen off.
    p.setPen(QPen(kWoodDark, 1.2, Qt::SolidLine, Qt::SquareCap));
    for (const int side : {-1, 1}) {
        // The side mirrors the strokes about the centre line at 165. They lean outwards, and the
        // last one ends 110 from the centre, still inside the panel.
        for (int k = 0; k < 4; ++k) {
            p.drawLine(QPointF(165 + side * (40 + k * 20), 60),
                       QPointF(165 + side * (50 + k * 20), 80));
        }
    }
    // Candle sconces of brass at both sides of the front.
    for (const double x : {64.0, 266.0}) {
        Fill(p, x - 1, 92, x + 1, 112, kBrassDark);
        Ellipse(p, x, 112, 7, 2.5, kBrass);
        Fill(p, x - 2.5, 100, x + 2.5, 111, QColor(236, 228, 206));
        Ellipse(p, x, 97, 1.5, 3, QColor(255, 214, 120));
    }
}

void KeysAndDesk(QPainter& p) {
    // Music desk with a sheet of music, then the open fallboard.
    SheetMusic(p, 118, 100, 212, 146);
    Wood(p, 56, 146, 274, 154, kWoodLight, 0.3, 5);
    Fill(p, 56, 153, 274, 155, kWoodDark);
    Wood(p, 44, 156, 286, 166, kWoodDark, 0.4, 6);
    Fill(p, 150, 159, 180, 161, kBrass);  // the name plate
    // Cheek blocks and the keys.
    Wood(p, 32, 154, 46, 206, kWood, 0.35, 7);
    Wood(p, 284, 154, 298, 206, kWood, 0.2, 8);
    // The keys fill the space between the cheek blocks exactly, from 46 to 284, which makes a
    // white key about 6.6 units wide. If one moves, the other must follow.
    Keyboard(p, 46, 166, 284, 198);
    Wood(p, 32, 198, 298, 208, kWoodLight, 0.3, 9);  // the key slip
    Fill(p, 32, 207, 298, 209, kWoodDark);
}

void LowerFront(QPainter& p) {
    BevelledPanel(p, 60, 216, 270, 258, 10);
    for (const int x : {36, 278}) {
        // The position goes into the seed, so the two legs do not show the same grain.
        Wood(p, x, 209, x + 16, 262, kWood, 0.35, 11 + x);
        Wood(p, x - 2, 256, x + 18, 266, kWoodLight, 0.3, 12 + x);
    }
    Wood(p, 34, 262, 296, 278, kWood, 0.25, 13);
    Fill(p, 34, 262, 296, 264, kWoodLight);
    Fill(p, 34, 276, 296, 278, kWoodDark);
    for (const double x : {42.0, 288.0}) {  // castors
        Ellipse(p, x, 281, 5, 4, kBrassDark);
        Ellipse(p, x - 1, 280, 2, 1.5, kBrass);
    }
    // Three brass pedals, lit on their upper left.
    for (const double x : {145.0, 165.0, 185.0}) {
        Fill(p, x - 1.5, 258, x + 1.5, 266, kBrassDark);
        Ellipse(p, x, 268, 5, 3, kBrass);
        p.save();
        // The lighter ellipse has the pedal's own shape; the clip keeps only its upper left part,
        // which reads as a highlight.
        p.setClipRect(Box(x - 5, 265, x + 1, 267.4));
        Ellipse(p, x, 268, 5, 3, Mix(kBrass, QColor(255, 236, 170), 0.6));
        p.restore();
    }
}

}  // namespace

// The save and restore give the caller its transform, pen and brush back. Width and height are
// scaled separately, so an area of other proportions stretches the piano.
void DrawPiano(QPainter& painter, const QRectF& area) {
    painter.save();
    painter.fillRect(area, Qt::black);
    // The move comes before the scaling, so the offset counts in the caller's units and is not
    // scaled itself.
    painter.translate(area.topLeft());
    painter.scale(area.width() / kWidth, area.height() / kHeight);
    // A faint pool of light on the floor under the piano.
    QRadialGradient pool(0.5, 0.5, 0.5);
    // In this mode the gradient's 0 to 1 spans the shape it fills, so a round pool is flattened to
    // fit the wide ellipse.
    pool.setCoordinateMode(QGradient::ObjectMode);
    pool.setColorAt(0, QColor(28, 24, 22));
    pool.setColorAt(1, Qt::black);
    Ellipse(painter, 165, 286, 150, 12, pool);
    Cabinet(painter);
    KeysAndDesk(painter);
    LowerFront(painter);
    painter.restore();
}

}  // namespace rollavox
